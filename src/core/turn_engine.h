#pragma once
// The turn engine: the unit-action queue, the effect queue and the engine step.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/action.h"
#include "core/setting_flags.h"
#include "core/unit_decisions.h"

namespace quelm {

struct Services;
class Unit;
class IMagic;

// What the engine asks of the board queries, the unit decisions, the run state and the
// settings, which other services answer. Each is a function the app (or a test) swaps;
// the defaults are plain stand-ins so the engine runs on a bare level.
struct EngineHooks {
    // range_queries
    std::function<bool(TileRef a, TileRef b, int range)> tile_is_in_range;
    std::function<bool(TileRef a, TileRef b, int range)> tile_is_in_range_unblocked;
    std::function<bool(Unit& unit)> is_turn_passed;
    std::function<std::vector<UnitRef>(const Unit& unit)> get_enemy_alliance;
    std::function<std::vector<UnitRef>(const Unit& unit)> get_allied_alliance;
    std::function<std::vector<TileRef>(TileRef t, int range)> get_border_tiles_occupied_in_range;
    std::function<TileRef(TileRef near)> closest_open_tile;  // get_closest_tile over get_open_tiles
    std::function<TileRef()> get_random_open_tile;
    std::function<bool(Unit& unit, const std::vector<UnitRef>& list)> is_adjacent_enemy;
    // UnitDecisions
    std::function<QueueEntry(Unit& actor)> determine_action;
    std::function<void(Unit& actor)> take_action;  // appends ["take_action", actor]
    // translate
    std::function<bool(Unit& target, Unit& caster)> check_immune;
    // WorldState and PlayerSheet, for "new_level"
    std::function<void()> floor_up;
    std::function<void()> sheet_update;
    // the profile's flags ("log_detail", "short_animation")
    std::function<bool(SettingFlag flag)> setting;
    // The effect primitives (EffectPrimitives once it implements IMagic).
    IMagic* magic = nullptr;
};

class TurnEngine {
public:
    explicit TurnEngine(Services& s);
    TurnEngine(const TurnEngine&) = delete;  // the default hooks point at this object
    TurnEngine& operator=(const TurnEngine&) = delete;

    std::deque<QueueEntry> queue;       // first in, first out
    std::deque<Action> queue_effects;   // newest at the front
    bool ACTIVE = false;
    bool STOP = false;
    EngineHooks hooks;

    // Records raised by one event run last-pushed-first, before every older record.
    void add_effect(Action action);
    // Starts the engine after a command: flags, then one step at once.
    void run_queue();
    // One engine step: the newest record, else the head entry, else the due game turn,
    // else the search for the next actor.
    void step_once();
    // The immediate effect step of the pick-ups: one record, no game-turn hook.
    void step_effect_only();

    // Whether a due unit lets its turn pass: its decision, asked of `determine_action`
    // and kept. A unit that acts in the very next step acts on the kept decision: nothing
    // but speed ticks changed since, so deciding again would give the same.
    bool decide_passes(Unit& unit);
    int64_t decisions_reused = 0;
    // The units' decisions, given again while nothing they read changed (the wired
    // `determine_action` asks it; a stand-in hook does not).
    DecisionMemo decision_memo;

    // Modal layers hold the engine by name; it steps only while nobody holds it. A name
    // may hold more than once (two pop-ups) and must release as often.
    void pause(const std::string& holder);
    void unpause(const std::string& holder);
    bool PAUSED() const { return paused_total_ > 0; }

    // Records dispatched since the last game turn fell due; past the budget the rest of
    // the chain is dropped (a rule loop must not hang the game).
    int64_t effect_budget = 10000;
    int64_t effects_this_turn = 0;
    int64_t game_turns_begun = 0;  // counts new_game_turn calls: what per-turn caps key on
    void new_game_turn();

    // The handlers of the unit-action entries, by kind.
    void player_move(const QueueEntry& e);
    void player_attack_enemy(const QueueEntry& e);
    void unit_attack_enemy(const QueueEntry& e);
    void unit_move(const QueueEntry& e);
    void new_level(const QueueEntry& e);

    // Warns once per key that a service is missing.
    void missing(const std::string& what);

private:
    void install_defaults();
    void step();
    void sift_effects();
    QueueEntry decide(Unit& actor);
    Services& s_;
    bool stepping_ = false;
    bool sifting_ = false;
    std::deque<Action> sifted_;  // the spare deque of sift_effects, empty between steps
    bool cut_reported_ = false;
    std::map<std::string, int> holders_;
    // Decisions made in one step (the search for who acts), by unit.
    struct Kept {
        UnitRef unit;
        QueueEntry entry;
    };
    std::vector<Kept> kept_;
    uint64_t steps_ = 0, kept_step_ = 0;
    int paused_total_ = 0;
};

}  // namespace quelm
