#include "rules/board_ports.h"

#include "board/enemy.h"
#include "board/player.h"
#include "board/spawner.h"
#include "board/speech.h"
#include "board/unit_world.h"
#include "core/level_play.h"
#include "core/current_level.h"
#include "core/level.h"
#include "core/services.h"
#include "core/sheet.h"
#include "rules/event_routers.h"
#include "rules/gear_reshaping.h"

namespace quelm {

void install_board_ports(EventRouters& events, Services& s, UnitWorld& world) {
    RulePorts& p = events.ports;
    Services* sp = &s;
    UnitWorld* wp = &world;

    p.gain_xp = [](Unit& player, double amount) {
        if (auto* pl = as_player(&player)) pl->gain_xp(amount);
    };
    // On a level the player unit holds the live charges and Glory level; the sheet has
    // them back only when the level is left.
    p.invokes = [sp](Unit& player) -> std::vector<Invoke>* {
        if (auto* pl = as_player(&player)) return &pl->invokes;
        return sp->sheet ? &sp->sheet->invokes : nullptr;
    };
    p.player_level = [sp](const Unit& player) {
        if (const auto* pl = as_player(&player)) return static_cast<double>(pl->level);
        return sp->sheet ? sp->sheet->level : 0.0;
    };
    p.death_popup = [](Unit& player, const std::string& type) {
        if (auto* pl = as_player(&player)) pl->death_popup(type);
    };
    // The start-of-run reshaping acts on the worn gear itself; the stats follow it.
    RuleKit* kit = &events.kit;
    p.starting_gear = [kit](Unit& player) {
        auto* pl = as_player(&player);
        if (!pl) return;
        auto worn = [](std::optional<Item>& slot) { return slot ? &*slot : nullptr; };
        reshape_starting_gear(*kit, *pl, worn(pl->weapon_main), worn(pl->weapon_off), worn(pl->armor_legs));
        pl->update();
    };
    p.unit_bonus = [](Unit& unit, const std::string& type, double amount, const std::string& msg) {
        if (auto* e = as_enemy(&unit)) e->apply_bonus(type, amount, msg);
    };
    p.create_speech = [sp](Unit& unit) { speak(*sp, unit); };
    // Summons and spawns go through the spawner: amplification, score, summon line and
    // the spawn rules come with the unit.
    p.spawn_unit = [sp, wp](const std::string& alliance, const UnitType& type, TileRef tile, Unit& summoner,
                            const std::string& msg) {
        if (!sp->current->level() || !tile) return;
        const std::string side = alliance == "enemy" || alliance == "Enemies" ? "enemy" : "ally";
        SpawnHooks hooks;
        hooks.create_unit = enemy_factory(*wp);
        // The level's kind lists and the HUD's unit-type list follow each new kind.
        if (LevelPlay* play = sp->current->play()) {
            hooks.enemy_types = &play->enemy_types;
            hooks.ally_types = &play->ally_types;
        }
        hooks.rebuild_unit_list = [sp] {
            if (sp->display) sp->display->unit_kinds_changed();
        };
        Spawner(*sp, std::move(hooks)).spawn_unit(side, type, tile, summoner, msg);
    };
}

}  // namespace quelm
