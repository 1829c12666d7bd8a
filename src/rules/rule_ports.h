#pragma once
// What the routers need of services that other layers own (the player unit, the world
// map, the board's pictures). Each is a function the app fills; the
// defaults keep the game logic whole on a bare level (the pictures and pop-ups are then
// skipped, the player-only figures come from the character sheet).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/handles.h"
#include "core/records.h"

namespace quelm {

class Unit;

struct RulePorts {
    // Views the routers still reach directly (pictures and sounds go through the outbox).
    std::function<void()> write_buffs;  // the player's buff drawer

    // The player unit.
    std::function<double(const Unit& player)> player_level;
    std::function<std::vector<Invoke>*(Unit& player)> invokes;
    std::function<bool(const Unit& player)> wears_chest;
    std::function<void(Unit& player, double amount)> gain_xp;
    std::function<void(Unit& player, const std::string& type)> death_popup;  // "death" or "victory"
    std::function<void(Unit& player)> starting_gear;  // the start-of-run reshaping of worn items
    // A non-player unit's own stat bonus (its log line included).
    std::function<void(Unit& unit, const std::string& type, double amount, const std::string& msg)> unit_bonus;
    // Makes a unit of the kind on the tile (the spawn rules run inside).
    std::function<void(const std::string& alliance, const UnitType& type, TileRef tile, Unit& summoner,
                       const std::string& msg)>
        spawn_unit;
    std::function<void(Unit& unit)> create_speech;

    // The world.
    std::function<void()> change_to_void;
    std::function<void()> victory_feats;
    std::function<void()> fade_in;
};

}  // namespace quelm
