#pragma once
// Speed ticks and the search for the next actor.
#include <unordered_map>
#include <vector>

#include "core/handles.h"
#include "platform/rng.h"

namespace quelm {

struct Services;
class Unit;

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
    // Whether a due unit lets its turn pass, asked of the engine's decisions. During one
    // search nothing but the ticks changes, so each unit is asked once per search.
    bool turn_passed(Unit& u);

    Services& s_;
    std::unordered_map<UnitRef, bool> passed_this_search_;
    bool searching_ = false;
    Rng shuffle_rng_;  // derived from the shared generator
};

}  // namespace quelm
