// Teleports: the Stasis gate, the jump, the mark, the line and the teleport rules.
#include "core/data_tables.h"
#include "core/level.h"
#include "core/outbox.h"
#include "core/services.h"
#include "core/tile.h"
#include "core/text.h"
#include "rules/rule_kit.h"
#include "rules/routers.h"
#include "rules/traits/registry.h"

namespace quelm {

std::string EventTeleport::message_teleport(RuleKit& k, Unit& unit, const std::string& msg) {
    std::string line = k.is_player(unit) ? std::string("You [color=#a030b0]teleport[/color]!")
                                         : unit.get_name_color() + " [color=#a030b0]teleports[/color]!";
    if (!msg.empty()) line += "[color=#707070] <- " + textstrip::strip_bbcode(msg);
    return line;
}

void EventTeleport::check(RuleKit& k, Unit& unit, TileRef target, const std::string& msg) {
    // Only a unit under Stasis is put to the gate, and only a trait hook can set held. A held unit
    // leaves here with nothing moved, queued or logged.
    if (unit.has_buff("Stasis")) {
        TeleportGateEvent gate{unit};
        if (k.traits) k.traits->run(k, gate);
        if (gate.held) return;
    }
    k.animate(unit, "Summon");
    const bool is_player = k.is_player(unit);
    if (is_player) k.recharge("teleport");
    // The mark is a Stasis buff from the unit on itself, lasting as long as the data table says.
    // It is queued, so it cannot affect this jump. Without the table entry there is no mark.
    if (const Buff* rec = k.s.tables ? k.s.tables->buff("Stasis") : nullptr)
        k.push(k.buff_on("Stasis", unit, unit, static_cast<double>(rec->duration), "Teleporting"));
    Level* l = k.level();
    Tile* to = l ? l->get(target) : nullptr;
    // The unit moves only onto an existing tile with no resident, so nobody is overwritten.
    if (to && to->resident.is_none()) {
        // The old tile is released only if it still names this unit. This must happen before
        // residence changes, since residence is what finds the old tile.
        if (Tile* from = l->get(unit.residence); from && from->resident == unit.self) from->resident = {};
        to->resident = unit.self;
        unit.residence = target;
        k.s.outbox->snap(unit.self);  // the jump stops any running slide
        k.animate(target, "Summon");
    }
    k.popup(unit, "Teleport", "[color=#a030b0]");
    k.log("[color=#c0c0c0]", message_teleport(k, unit, msg));

    if (!k.traits) return;
    TeleportEvent e{unit, is_player};
    k.traits->run(k, e);
}

}  // namespace quelm
