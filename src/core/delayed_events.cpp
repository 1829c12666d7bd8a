/*
 * Counts markers down once per tick and then hands their stored action to the caller's push
 * function. Marker and action are tied by id: a released marker stays listed as spent until
 * remove() is called with that id. bright() relies on turn_forecast() to tell whether a marker at
 * zero goes off before the player acts.
 */
#include "core/delayed_events.h"

#include <algorithm>

#include "core/unit.h"

namespace quelm {

bool turn_forecast(double tick_new, const Unit* player) {
    if (!player) return false;
    const double speed = player->get_SPEED();
    const double game_left = (100.0 - tick_new) / 5.0;
    // A unit that gains nothing never acts again: the game turn surely comes first.
    if (speed <= 0) return true;
    // With tick_new 50, player tick 40 and speed 10, the game needs 10 steps and the player 6, so
    // the result is false. A tie counts as true.
    const double player_left = (100.0 - player->tick) / speed;
    return game_left <= player_left;
}

int DelayedEvents::add(TileRef tile, UnitRef source, int64_t duration, Action event) {
    DelayedEvent e;
    e.id = next_id_++;
    e.tile = tile;
    e.source = source;
    e.duration = duration;
    e.event = std::move(event);
    e.event.delayed_node = e.id;
    list_.push_back(std::move(e));
    return list_.back().id;
}

void DelayedEvents::tick(const std::function<void(Action)>& push) {
    // Ids, not references: a push may remove markers.
    std::vector<int> ids;
    for (const DelayedEvent& e : list_) ids.push_back(e.id);
    for (int id : ids) {
        auto it = std::ranges::find(list_, id, &DelayedEvent::id);
        if (it == list_.end()) continue;
        if (it->duration > 0) {
            --it->duration;
            continue;
        }
        if (it->source && !it->spent) {
            // Marked and copied before the push, which may erase this very entry.
            it->spent = true;
            Action copy = it->event;
            push(std::move(copy));
        }
    }
}

void DelayedEvents::remove(int id) { std::erase_if(list_, [id](const DelayedEvent& e) { return e.id == id; }); }

const DelayedEvent* DelayedEvents::find(int id) const {
    auto it = std::ranges::find(list_, id, &DelayedEvent::id);
    return it == list_.end() ? nullptr : &*it;
}

bool DelayedEvents::bright(const DelayedEvent& e, double tick_new, const Unit* player, bool game_turn_running) {
    return e.duration < 1 && (game_turn_running || turn_forecast(tick_new, player));
}

}  // namespace quelm
