#pragma once
// Speed ticks and the search for the next actor.
#include <vector>

#include "core/handles.h"
#include "platform/rng.h"

namespace quelm {

struct Services;

class TurnScheduler {
public:
    explicit TurnScheduler(Services& s);

    std::vector<UnitRef> active_units;  // due, not yet handed to the unit-action queue
    bool is_player_active = true;
    bool is_game_active = true;

    static constexpr int kMaxPasses = 100;

    // Passes of tick gain until somebody is due, then hands out the turn.
    void search_for_turn();
    // One pass of tick gain.
    void establish_active();
    void create_turn();
    // Empties the due units and both queues of the engine.
    void clear();

    int passes_last_search = 0;  // how many passes the last search made

private:
    Services& s_;
    Rng shuffle_rng_;  // derived from the shared generator
};

}  // namespace quelm
