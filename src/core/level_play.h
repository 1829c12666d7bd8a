#pragma once
// The play state of the level in play and the rules that change it: the board's pause, the
// level-up choice pending, the delayed events and the game-turn count, the
// kinds of unit met here, where the player came in and the stairs, the floor cleared once,
// and what pressing a tile or the stairs does. `CurrentLevel` owns it; the level screen
// only reads it and commands it, and hears through `ILevelScreen` what it has to redraw.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/delayed_events.h"
#include "core/handles.h"
#include "core/records.h"

namespace quelm {

struct Services;
class Level;
class ILevelScreen;

// Counted across floors (the bot's summary).
struct LevelRunStats {
    int64_t game_turns = 0, floors = 0, kills = 0;
};

class LevelPlay {
public:
    LevelPlay(Services& s, uint32_t level_id);

    bool paused = true;        // the board's controls are blocked
    bool leveling_up = false;  // the level-up choice is pending
    DelayedEvents delayed_events;
    std::vector<UnitType> enemy_types, ally_types;  // a summon adds its own
    TileRef tile_start, tile_exit;                  // where the player came in, the stairs
    double tick_new = 1.0;                          // the game's clock
    bool enemy_placed = false;                      // the enemy stage ran or a foe was placed
    LevelRunStats* run_stats = nullptr;             // counted across floors; null: this level's own
    ILevelScreen* view = nullptr;                   // the screen that shows this level, if any

    bool in_play() const;  // the current level's play state
    Level* level() const;  // its level while that is the current one
    std::vector<UnitType>& unit_kinds(bool allies) { return allies ? ally_types : enemy_types; }
    bool floor_cleared() const { return floor_cleared_; }
    int turn_number() const { return turn_number_; }
    LevelRunStats& stats() { return run_stats ? *run_stats : own_stats_; }

    // After every record and unit action: runs a due game turn (clearing is_game_active of
    // TurnScheduler), counts the kills, tests whether the level is cleared, updates the units.
    void new_turn();
    void run_game_turn();
    // Declares the floor cleared once: its line, the player's reach, vines and bleeding undone.
    void level_cleared();
    // Cleared from the start (the path, a floor drawn without foes): no line, nothing undone.
    void mark_cleared() { floor_cleared_ = true; }
    void pause() { paused = true; }
    void unpause();
    // Every unit on the board updates itself (deaths, buffs run out, the player's figures).
    void update_units();

    // A press on a tile's click area (`interact`: its interaction area): a step, a route's
    // first step or, on the player's own tile, a pick-up and a stand-still.
    void tile_pressed(TileRef tile, bool interact);
    // The player on the stairs takes them.
    void tile_enter(TileRef tile);
    // What fits of the tile's pile goes into the player's bag.
    void pickup_pile(TileRef tile);
    // A pick-up was tried on this tile and left items behind (the bag was full).
    bool pile_refused(TileRef tile) const;

private:
    Services& s_;
    uint32_t level_id_ = 0;
    bool floor_cleared_ = false;
    int turn_number_ = 0;
    size_t kills_seen_ = 0;
    std::vector<TileRef> refused_piles_;
    LevelRunStats own_stats_;
};

}  // namespace quelm
