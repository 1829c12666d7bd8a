/*
 * Decides who acts next by letting units gain ticks until one has 100. search_for_turn() repeats
 * establish_active() until the player, another unit or the game clock is due, then create_turn()
 * either queues the due units on the engine or gives control back to the player. Whoever comes up
 * pays 100 ticks and keeps the surplus.
 */
#include "core/level_play.h"
#include "core/turn_scheduler.h"

#include <algorithm>

#include "core/current_level.h"
#include "core/interfaces.h"
#include "core/message_log.h"
#include "core/turn_engine.h"
#include "core/services.h"
#include "core/unit.h"

namespace quelm {

TurnScheduler::TurnScheduler(Services& s) : s_(s), shuffle_rng_(s.rng.derive()) {}

void TurnScheduler::establish_active() {
    CurrentLevel& g = *s_.current;
    Level* level = g.level();
    if (Unit* player = g.player()) {
        // Gaining and paying fall in separate passes: tick 95 with speed 10 becomes 105 in this
        // pass, and the next finds the player due and leaves 5.
        if (player->tick >= 100.0) {
            player->tick -= 100.0;
            is_player_active = true;
        } else {
            is_player_active = false;
            player->tick += player->get_SPEED();
        }
    }
    if (level && !level->Enemies.empty()) {
        // Copies: a decision asked by is_turn_passed must not disturb the walk.
        std::vector<UnitRef> order;
        for (UnitRef r : level->Allies)
            if (r != g.player_ref) order.push_back(r);
        order.insert(order.end(), level->Enemies.begin(), level->Enemies.end());
        for (UnitRef r : order) {
            Unit* u = g.get(r);
            if (!u) continue;
            bool listed = std::ranges::find(active_units, r) != active_units.end();
            if (u->tick >= 100.0) {
                // A unit that passes keeps its ticks and gains no more, so it is still due in the
                // next search.
                if (!turn_passed(*u)) {
                    u->tick -= 100.0;
                    active_units.push_back(r);
                }
            } else if (!listed) {
                u->tick += u->get_SPEED();
            }
        }
    }
    shuffle_rng_.shuffle(active_units);
    if (LevelPlay* play = s_.current->play()) {
        double& clock = play->tick_new;
        if (clock >= 100.0) {
            clock -= 100.0;
            is_game_active = true;
            s_.engine->new_game_turn();
        } else {
            is_game_active = false;
            // From 0 the clock needs twenty passes to reach 100; the twenty-first starts the game
            // turn.
            clock += 5.0;
        }
    }
}

bool TurnScheduler::turn_passed(Unit& u) {
    if (!searching_) return s_.engine->hooks.is_turn_passed(u);
    if (auto it = passed_this_search_.find(u.self); it != passed_this_search_.end()) return it->second;
    const bool passed = s_.engine->hooks.is_turn_passed(u);
    passed_this_search_.emplace(u.self, passed);
    return passed;
}

void TurnScheduler::search_for_turn() {
    passes_last_search = 0;
    passed_this_search_.clear();
    searching_ = true;
    // Passes change only ticks, so the board the decisions read is read once.
    DecisionMemo& decisions = s_.engine->decision_memo;
    decisions.hold_board();
    for (int i = 0; i < kMaxPasses; ++i) {
        if (is_game_active || !active_units.empty() || is_player_active) break;
        establish_active();
        ++passes_last_search;
    }
    decisions.release_board();
    searching_ = false;
    passed_this_search_.clear();
    // After kMaxPasses with nobody due, or with only the game clock due, this queues nothing and
    // the engine's next step carries on.
    create_turn();
}

void TurnScheduler::create_turn() {
    TurnEngine& engine = *s_.engine;
    if (!is_player_active) {
        LevelPlay* play = s_.current->play();
        if (!play) return;
        play->pause();
        engine.ACTIVE = true;
        std::vector<UnitRef> due;
        // Swapped out first, so the list is already empty when the hook runs.
        due.swap(active_units);
        for (UnitRef r : due)
            if (Unit* u = s_.current->get(r)) engine.hooks.take_action(*u);
        return;
    }
    // The player's turn. Without a level or a living player there is nobody to give it
    // to: the engine goes idle and nothing else happens.
    Unit* player = s_.current->player();
    // Cleared ahead of the early return, or the next search would stop at once on a turn nobody
    // takes.
    is_player_active = false;
    engine.ACTIVE = false;
    LevelPlay* play = s_.current->play();
    if (!play || !player || player->is_dead()) return;
    ++player->player_turn;
    s_.messages->add_message("[color=#702070]", "*");
    play->unpause();
}

// Ticks and the two active flags keep their values.
void TurnScheduler::clear() {
    active_units.clear();
    s_.engine->queue.clear();
    s_.engine->queue_effects.clear();
}

}  // namespace quelm
