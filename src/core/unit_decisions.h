#pragma once
// How every unit but the player decides its turn: attack the nearest opponent it reaches
// with a free line of fire, else step toward the nearest opponent, else nothing.
// The decision is taken late, when the unit's "take_action" entry reaches the head of
// the unit-action queue, so it sees the board of that moment.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/action.h"
#include "core/handles.h"

namespace quelm {

class Level;
class Unit;

class UnitDecisions {
public:
    // One of:
    //   {"unit_attack_enemy", actor tile, target tile, range, actor, target}
    //   {"unit_move", actor tile, step tile, 1, actor}   (step == actor tile: stand still)
    //   {"none"}
    // `summon_order` is the allies' standing order, "attack" or "hold".
    static QueueEntry determine_action(Level& level, UnitRef actor, std::string_view summon_order = "attack");

    // The placeholder queued now and replaced by the decision when it is run.
    static QueueEntry take_action_entry(UnitRef actor) {
        QueueEntry e;
        e.kind = "take_action";
        e.actor = actor;
        return e;
    }
    template <class Queue>
    static void take_action(Queue& queue, UnitRef actor) {
        queue.push_back(take_action_entry(actor));
    }
};

// Gives a unit's last decision again while nothing it was made from has changed, and
// decides afresh the moment anything may have. Nothing is trusted to report a change:
// each time a decision is asked for, what it reads is taken by value and compared with
// what it was made from: the board (every tile's kind, drawn mark and resident, the
// ground list, both level lists with each listed unit's death and residence), the walls'
// version and the walkable graph's revision, the unit (its tile, death, reach, stationary
// mark, the allies' order) and the units on and around its tile (reach, "stationary",
// "Familiar"). A decision given again puts the route weights where deciding would have.
class DecisionMemo {
public:
    QueueEntry decide(Level& level, UnitRef actor, std::string_view summon_order = "attack");
    void clear();
    // While held, the board is read once: for a run of decisions between which nothing
    // but decisions happens (the scheduler's search), which change no part of it.
    void hold_board();
    void release_board();
    int64_t made = 0;    // decisions worked out
    int64_t reused = 0;  // decisions given again

private:
    struct Around {
        bool present = false, stationary = false, familiar = false;
        int range = 0;
        friend bool operator==(const Around&, const Around&) = default;
    };
    struct Inputs {
        UnitRef actor;
        uint64_t board_version = 0, walk_revision = 0;  // decisions may move the graph's
        uint32_t here = 0;
        bool dead = false, stationary = false, hold = false;
        int range = 0;
        std::array<Around, 9> around{};  // the 3x3 block centred on the unit's tile
        friend bool operator==(const Inputs&, const Inputs&) = default;
    };
    struct Kept {
        uint64_t board = 0;  // the board's number when decided
        Inputs inputs;
        QueueEntry decision;
        bool weighed = false;  // the decision weighted the route graph from..to
        TileRef from, to;
    };
    static Inputs read_unit(Level& level, const Unit& self, std::string_view summon_order);
    // Numbers the board: the same number as the last call when it reads the same.
    uint64_t board_number(const Level& level);
    std::vector<uint32_t> board_, next_;  // the board's key as last read, and the one being read
    uint64_t board_no_ = 0;
    bool held_ = false;
    const Level* held_level_ = nullptr;  // the board read while held
    uint32_t held_id_ = 0;
    std::vector<Kept> kept_;  // by unit index
};

}  // namespace quelm
