#pragma once
// An action record: what the effect queue carries. `name` selects the handler; the other
// fields are the union of what the handlers read. Build them with designated initializers:
//   add_effect({.name = "magic_damage_target", .target = u, .caster = c, .damage = 3, .damage_type = "fire"});
#include <string>

#include "core/box.h"
#include "core/handles.h"
#include "core/records.h"
#include "platform/json_util.h"

namespace quelm {

struct Action {
    std::string name;
    std::string msg;  // the cause; empty when none is given

    // Units
    UnitRef target, caster, attacker, defender, unit, healer_unit, healed_unit, summoner, origin;
    // Tiles
    TileRef tile, tile_target, tile_start, tile_end, target_tile;
    // Numbers
    double damage = 0, amount = 0, hit = 0;
    int64_t duration = 0;
    int effect_range = 0, number_of_targets = 0, tile_range = 0;
    double position_x = 0, position_y = 0;
    // Texts
    std::string damage_type, effect_sprite = "none", bonus_type, tileset, alliance, tag, color, message;
    std::string display_type;  // "display_generic": "tab" or "preta"
    // Flags
    bool external = false, is_allied = false;
    // Records, boxed: a record without them stays small to queue and move
    Box<Buff> buff;
    Box<Item> weapon;
    Box<Item> item;
    Box<UnitType> summon_type;  // "type" of a summon
    int delayed_node = 0;                 // id of a delayed event on the board
    Json data;                            // "display_generic" payload
};

// A unit-action queue entry: kind first, then its operands.
struct QueueEntry {
    std::string kind;  // "player_move", "player_attack_enemy", "unit_move", "unit_attack_enemy", "take_action", "new_level", "none"
    TileRef start, end;
    int range = 1;
    UnitRef actor, target;
    Box<Item> weapon;
};

}  // namespace quelm
