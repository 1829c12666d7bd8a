/*
 * Turns a summon request into a unit on the level. Spawner::spawn_unit checks the request, marks
 * its own copy of the kind, updates score and unit lists from that copy, then moves it into the
 * create_unit hook; the log line and spawn event follow only when a unit came back. enemy_factory
 * builds a function that fits that hook and gives the level ownership of the unit.
 */
#include "board/spawner.h"

#include "board/enemy.h"
#include "board/unit_world.h"
#include "core/current_level.h"
#include "core/interfaces.h"
#include "core/level.h"
#include "core/message_log.h"
#include "core/outbox.h"
#include "core/services.h"
#include "core/settings.h"
#include "core/sheet.h"
#include "core/text.h"
#include "core/unit.h"
#include "core/world_state.h"

namespace quelm {

// On "dust" neither cycle nor day is looked at. Elsewhere both must hold: cycle 2 on day 1 is due,
// but cycle 2 on day 0 and cycle 1 on day 5 are not.
bool amplification_due(const std::string& land, double cycle_current, int64_t day) {
    if (land == "dust") return true;
    return saturate_i64(cycle_current) > 1 && day > 0;
}

UnitType& compose_amplification(UnitType& type, const std::string& land, double cycle_current, int64_t day) {
    if (amplification_due(land, cycle_current, day)) type.abilities.insert(type.abilities.begin(), "Amplification");
    return type;
}

// The returned function holds `world` by reference, so the world must outlive it. The level is
// asked for at each call, so one factory goes on working after the current level changes.
std::function<Unit*(const std::string&, UnitType, TileRef)> enemy_factory(UnitWorld& world) {
    return [&world](const std::string& alliance, UnitType type, TileRef tile) -> Unit* {
        Level* level = world.level();
        if (!level) return nullptr;
        const Tile* t = level->get(tile);
        // Tested before the unit is built, so a refusal leaves nothing to undo in the level.
        if (!t || !t->is_ground() || level->resident(tile)) return nullptr;
        auto unit = std::make_unique<Enemy>(world, std::move(type));
        unit->object_type = alliance;
        // Ownership passes to the level here and `unit` is empty afterwards, hence the lookup by
        // handle below. The cast holds because that handle was just given to an Enemy.
        const UnitRef ref = level->add_unit(std::move(unit));
        level->place(ref, tile);
        auto* e = static_cast<Enemy*>(level->get(ref));
        e->initiate_summoned();
        return e;
    };
}

// Without a world the day is 0, and without settings the cycle is 1, so neither fallback makes the
// mark due outside "dust". The call needs its quelm:: prefix because this method's name hides the
// free function.
UnitType& Spawner::compose_amplification(UnitType& type) const {
    const std::string land = s_.world ? s_.world->land : "quelm";
    const int64_t day = s_.world ? s_.world->day : 0;
    const double cycle = s_.settings ? s_.settings->get_real("cycle_current") : 1.0;
    return quelm::compose_amplification(type, land, cycle, day);
}

std::string Spawner::cause_suffix(const std::string& msg) {
    if (msg.empty()) return "";
    return "[color=#707070] <- " + textstrip::strip_bbcode(msg) + "[/color]";
}

// Ally titles are scored whoever summoned them, but the "allies_summoned" total grows only for the
// player's own summons.
void Spawner::add_score(const UnitType& type, const std::string& alliance, const Unit& summoner) {
    if (alliance != "ally" || !s_.sheet) return;
    if (summoner.object_type == "player") s_.sheet->score_add("allies_summoned", 1);
    s_.sheet->score_add_unique("allies", type.title);
}

void Spawner::update_info_buttons(const std::string& alliance, const UnitType& type) {
    std::vector<UnitType>* list = alliance == "enemy" ? hooks_.enemy_types : hooks_.ally_types;
    if (list) {
        bool listed = false;
        for (const UnitType& u : *list) listed = listed || u.title == type.title;
        // The first copy listed under a title stays, with the abilities it had then; later spawns
        // of that title leave it unchanged.
        if (!listed) list->push_back(type);
    }
    if (hooks_.rebuild_unit_list) hooks_.rebuild_unit_list();
}

void Spawner::spawn_message(const Unit& unit, const Unit& summoner, const std::string& msg) {
    if (!s_.messages) return;
    const std::string suffix = cause_suffix(msg);
    if (summoner.is_player())
        s_.messages->add_message("[color=#c0c0c0]", "You summon " + translate::a_or_an(unit.get_name_color()) + unit.get_name_color() + suffix);
    else
        s_.messages->add_message("[color=#707070]",
                                 summoner.get_name_color() + " summons " + translate::a_or_an(unit.get_name_color()) + unit.get_name_color() + suffix);
}

Unit* Spawner::spawn_unit(const std::string& alliance, const UnitType& type, TileRef target_tile, Unit& summoner,
                          const std::string& msg) {
    if (target_tile.is_none()) return nullptr;
    if (alliance != "enemy" && alliance != "ally") {
        s_.console.warn("spawn: unknown side '" + alliance + "'; nothing spawned");
        return nullptr;
    }
    Level* level = s_.current ? s_.current->level() : nullptr;
    const bool by_other = !summoner.is_player();
    // Caps summons not made by the player at the number of ground tiles: with 40 tiles the count
    // may reach 40, and the next request is refused. The player's summons are neither limited nor
    // counted.
    if (by_other && level && level->summons_by_others >= static_cast<int64_t>(level->Tile_Ground.size())) {
        s_.console.warn_once("spawn-floor-full", "spawn: this floor has taken as many summons as it has ground");
        return nullptr;
    }
    UnitType copy = type;  // records are values: the copy shares nothing with the table
    if (alliance == "enemy") compose_amplification(copy);
    else copy.abilities.insert(copy.abilities.begin(), "Summoned");
    // Score and lists read `copy`, so they must run before it is moved into create_unit.
    add_score(copy, alliance, summoner);
    s_.outbox->animation_on(target_tile, "Summon");
    update_info_buttons(alliance, copy);
    if (!hooks_.create_unit) {
        s_.console.fault("spawn-no-factory", "spawn: no unit factory installed; the unit is not made");
        return nullptr;
    }
    Unit* unit = hooks_.create_unit(alliance, std::move(copy), target_tile);
    if (!unit) return nullptr;
    // Counted only once a unit exists, so a refused tile uses up none of the floor's allowance.
    if (by_other && level) ++level->summons_by_others;
    spawn_message(*unit, summoner, msg);
    if (s_.events) s_.events->spawn(*unit, alliance);
    else s_.console.fault("spawn-no-events", "spawn: no event routers installed; the spawn rules are skipped");
    return unit;
}

}  // namespace quelm
