#pragma once
// How every unit but the player decides its turn: attack the nearest opponent it reaches
// with a free line of fire, else step toward the nearest opponent, else nothing.
// The decision is taken late, when the unit's "take_action" entry reaches the head of
// the unit-action queue, so it sees the board of that moment.
#include <string_view>

#include "core/action.h"
#include "core/handles.h"

namespace quelm {

class Level;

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

}  // namespace quelm
