// Teleports: the Stasis gate, the jump, the mark, the line and the nine teleport rules.
#include "core/data_tables.h"
#include "core/level.h"
#include "core/services.h"
#include "core/tile.h"
#include "core/text.h"
#include "rules/rule_kit.h"
#include "rules/routers.h"

namespace quelm {

std::string EventTeleport::message_teleport(RuleKit& k, Unit& unit, const std::string& msg) {
    std::string line = k.is_player(unit) ? std::string("You [color=#a030b0]teleport[/color]!")
                                         : unit.get_name_color() + " [color=#a030b0]teleports[/color]!";
    if (!msg.empty()) line += "[color=#707070] <- " + textstrip::strip_bbcode(msg);
    return line;
}

void EventTeleport::check(RuleKit& k, Unit& unit, TileRef target, const std::string& msg) {
    if (unit.has_buff("Stasis") && !k.has(unit, "Starjumper")) return;
    k.animate(unit, "Summon");
    const bool is_player = k.is_player(unit);
    if (is_player) k.recharge("teleport");
    if (const Buff* rec = k.s.tables ? k.s.tables->buff("Stasis") : nullptr)
        k.push(k.buff_on("Stasis", unit, unit, static_cast<double>(rec->duration), "Teleporting"));
    Level* l = k.level();
    Tile* to = l ? l->get(target) : nullptr;
    if (to && to->resident.is_none()) {
        if (Tile* from = l->get(unit.residence); from && from->resident == unit.self) from->resident = {};
        to->resident = unit.self;
        unit.residence = target;
        const double x = target.x * kTilePixels, y = target.y * kTilePixels;
        unit.slide(x, y, x, y);
        unit.visual.slide_time = 0;  // the jump stops any running slide
        k.animate(target, "Summon");
    }
    k.popup(unit, "Teleport", "[color=#a030b0]");
    k.log("[color=#c0c0c0]", message_teleport(k, unit, msg));

    Unit* player = k.player();
    auto mine = [&](const char* t) { return k.held(unit, t); };
    auto players = [&](const char* t) { return player ? k.held(*player, t) : Held{}; };
    if (Held h = mine("Shimmergang"))
        for (int64_t i = 0; i < whole(h.level()) && i < 100; ++i) k.push(k.summon("Blinksnake", unit, h.name()));
    if (Held h = mine("Qamar")) {
        const int n = is_player ? 5 - k.armour_pieces(unit) : 1;
        for (int i = 0; i < n; ++i) k.push(k.damage_path_range(unit, 100, "astral", "Astral", 1, 3, h.name()));
    }
    if (Held h = players("CosmicDiscplate")) {
        k.push(k.buff_on("Meditate", *player, *player, 5, h.name()));
        k.push(k.buff_on("Poise", *player, *player, 5, h.name()));
    }
    if (Held h = players("Fawdaa")) {
        static const char* const kTypes[4] = {"poison", "death", "psychic", "astral"};
        const double dmg = static_cast<double>(k.roll(1, 400));
        const std::string type = kTypes[k.roll(0, 3)];
        k.push(k.damage_path_range(*player, dmg, type, translate::dmgtype_to_animation(type), 1, 99, h.name()));
    }
    if (Held h = mine("Autoblink")) k.push(k.heal(h.base(), unit, unit, h.name()));
    if (Held h = players("TransalChakram")) k.push(k.damage_range(*player, 50, "astral", "Astral", 1, 99, h.name()));
    if (Held h = players("AstralSeeking")) {
        k.push(k.damage_range(*player, 25.0 * h.level(), "astral", "Astral", 1, 99, h.name()));
        k.push(k.buff_on("Meditate", *player, *player, 2.0 * h.level(), h.name()));
    }
    if (Held h = mine("Starjumper"))
        k.push(k.damage_tiles(unit, unit.get_total_WIL() * unit.get_total_DEX(), "astral", "Astral", 3, h.name()));
    if (Held h = mine("Psychonaut")) k.push(k.buff_on("Repulsion", unit, unit, 7, h.name()));
}

}  // namespace quelm
