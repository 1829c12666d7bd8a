#pragma once
// Turns the player's commands into board actions: the eight directions, "pass", "enter"
// and the auto-play decision. It never decides a fight or a move itself: it presses tiles
// and units as a click would, or appends unit-action entries and starts the queue.
// The caller checks that the board is idle first (LevelScreen::board_idle).
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/action.h"
#include "core/handles.h"

namespace quelm {

struct Services;
class Unit;
class Continent;
struct EnterResult;

// What a click on the board does; the level screen implements it.
class IBoardPress {
public:
    virtual ~IBoardPress() = default;
    virtual void tile_pressed(TileRef tile, bool interact) = 0;
    virtual void tile_enter(TileRef tile) = 0;
    virtual void pickup_pile(TileRef tile) = 0;
    // Whether the tile's main (or interaction) click area takes the mouse.
    virtual bool takes_mouse(TileRef tile, bool interact) const = 0;
    // A pick-up was tried on this tile and left items behind (the bag was full).
    virtual bool pile_refused(TileRef tile) const = 0;
};

// What the controller asks around it. The game's own units answer a press and an attack
// themselves (`Enemy::pressed`, `Enemy::standard_attack`, the player's target and main
// weapon); any other unit gets the plain rules below (default_press_unit,
// default_standard_attack). A set hook stands in for the units' own answer.
struct ControllerHooks {
    std::function<void(Unit& target, TileRef from, TileRef to)> standard_attack;
    std::function<UnitRef(const Unit& player)> target_enemy;  // the player's current target
    // The world map entered a tile on "enter" (the map screen slides the player and starts the floor).
    std::function<void(const EnterResult&)> map_entered;
};

class PlayerController {
public:
    PlayerController(Services& s, IBoardPress& board, ControllerHooks hooks = {});

    Continent* continent = nullptr;  // the world map, for the path landing

    // Direction offsets, x to the right, y downward; none for "pass", "enter" and the rest.
    static std::optional<std::pair<int, int>> direction_offset(const std::string& label);

    void move(const std::string& label);
    void autoattack();

    UnitRef get_enemy_in_range(const Unit& actor, const std::vector<UnitRef>& enemy_array) const;
    TileRef translate_direction(const std::string& label) const;
    TileRef get_coordinates_from_label(const std::string& label, TileRef start_tile) const;
    TileRef get_enemy_location_global(const Unit& actor, const std::vector<UnitRef>& enemy_array) const;
    TileRef find_stairs() const;
    TileRef find_items() const;
    void move_to_closest();
    void move_to_tile(TileRef tile_start, TileRef tile_end);

    // A click on a unit: the game's enemies answer it themselves, any other unit by the plain rule.
    void press_unit(Unit& unit);
    // The plain rules of a click on a unit and of the standard attack.
    void default_press_unit(Unit& unit);
    void default_standard_attack(Unit& target, TileRef from, TileRef to);

    // What the last autoattack() did, for tests and the bot's summary:
    // "attack_target", "attack_in_range", "approach", "to_items", "pickup", "to_stairs",
    // "descend", "none".
    std::string last_decision = "none";

private:
    bool on_path() const;
    Unit* player() const;
    const Item* weapon(const Unit& p) const;
    void attack(Unit& target, TileRef from, TileRef to);
    void append(QueueEntry e);

    Services& s_;
    IBoardPress& board_;
    ControllerHooks hooks_;
};

}  // namespace quelm
