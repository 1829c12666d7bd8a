#pragma once
// Delayed events: markers on board tiles that hold an action record and release it after a
// number of game turns (the delayed blasts are made of them). The level's play state owns the
// list and ticks it once per game turn; the board view draws them faint or bright.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/action.h"
#include "core/handles.h"

namespace quelm {

class Unit;

// True when the next game turn comes no later than the player's next action: the game's
// clock gains 5 per search pass, the player its speed.
bool turn_forecast(double tick_new, const Unit* player);

inline Action none_action() {
    Action a;
    a.name = "none";
    return a;
}

struct DelayedEvent {
    int id = 0;
    int64_t duration = 0;    // game turns left before release
    Action event = none_action();
    UnitRef source;
    TileRef tile;            // where it is drawn
    bool spent = false;      // released once; stays until its handler removes it
};

class DelayedEvents {
public:
    // Lays a marker; returns its id (the record's `delayed_node`).
    int add(TileRef tile, UnitRef source, int64_t duration, Action event);
    // One game turn for every marker: count down, else release a copy once through `push`.
    void tick(const std::function<void(Action)>& push);
    void remove(int id);
    const DelayedEvent* find(int id) const;
    const std::vector<DelayedEvent>& list() const { return list_; }
    void clear() { list_.clear(); }

    // Drawn bright (and above the units) when it goes off before the player acts again.
    static bool bright(const DelayedEvent& e, double tick_new, const Unit* player, bool game_turn_running);

private:
    std::vector<DelayedEvent> list_;
    int next_id_ = 1;
};

}  // namespace quelm
