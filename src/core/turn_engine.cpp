/*
 * Advances the game one small step at a time: the newest effect record first, then the head of the
 * unit-action queue, then a due game turn, and failing all these the scheduler's search for the
 * next actor. Handlers check an entry against the board as it stands, then pass the work to the
 * events and fight services; records raised meanwhile run before the next queue entry. A unit
 * waits in the queue as a bare "take_action" entry and its action is settled when that entry comes
 * up, by a decision kept from the search or a new one.
 */
#include "core/level_play.h"
#include "core/turn_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/fight.h"
#include "core/current_level.h"
#include "core/interfaces.h"
#include "core/turn_scheduler.h"
#include "core/action_dispatch.h"
#include "core/outbox.h"
#include "core/services.h"
#include "core/unit.h"

namespace quelm {

namespace {

bool contains(const std::vector<UnitRef>& list, UnitRef r) { return std::ranges::find(list, r) != list.end(); }

}  // namespace

TurnEngine::TurnEngine(Services& s) : s_(s) { install_defaults(); }

// Plain stand-ins until the board queries, decisions and settings are wired in.
void TurnEngine::install_defaults() {
    Services* sp = &s_;
    hooks.tile_is_in_range = [](TileRef a, TileRef b, int r) {
        // Diagonals count as one step: from (2,3), range 1 reaches (3,4) but not (4,3). A tile is
        // never in range of itself.
        if (!a || !b || a == b) return false;
        return std::abs(a.x - b.x) <= r && std::abs(a.y - b.y) <= r;
    };
    hooks.tile_is_in_range_unblocked = [this](TileRef a, TileRef b, int r) { return hooks.tile_is_in_range(a, b, r); };
    hooks.determine_action = [](Unit&) {
        QueueEntry none;
        none.kind = "none";
        return none;
    };
    hooks.is_turn_passed = [this](Unit& u) { return decide_passes(u); };
    hooks.get_enemy_alliance = [sp](const Unit& u) {
        Level* l = sp->current->level();
        if (!l) return std::vector<UnitRef>{};
        return contains(l->Enemies, u.self) ? l->Allies : l->Enemies;
    };
    hooks.get_allied_alliance = [sp](const Unit& u) {
        Level* l = sp->current->level();
        if (!l) return std::vector<UnitRef>{};
        return contains(l->Allies, u.self) ? l->Allies : l->Enemies;
    };
    hooks.get_border_tiles_occupied_in_range = [this, sp](TileRef t, int r) {
        std::vector<TileRef> out;
        Level* l = sp->current->level();
        if (!l) return out;
        for (TileRef g : l->Tile_Ground)
            if (hooks.tile_is_in_range(t, g, r) && l->resident(g)) out.push_back(g);
        return out;
    };
    hooks.closest_open_tile = [sp](TileRef near) {
        Level* l = sp->current->level();
        TileRef best;
        double best_d = 0;
        if (!l) return best;
        for (TileRef g : l->Tile_Ground) {
            const Tile* t = l->get(g);
            if (!t || t->resident) continue;
            double d = std::hypot(g.x - near.x, g.y - near.y);
            // Strictly nearer, so of two tiles equally far the first in Tile_Ground wins.
            if (!best || d < best_d) best = g, best_d = d;
        }
        return best;
    };
    hooks.get_random_open_tile = [sp]() {
        Level* l = sp->current->level();
        std::vector<TileRef> open;
        if (l)
            for (TileRef g : l->Tile_Ground)
                if (const Tile* t = l->get(g); t && !t->resident) open.push_back(g);
        return sp->rng.pick(open).value_or(TileRef{});
    };
    hooks.is_adjacent_enemy = [this, sp](Unit& u, const std::vector<UnitRef>& list) {
        Level* l = sp->current->level();
        if (!l) return false;
        for (UnitRef r : list) {
            const Unit* o = l->get(r);
            // The tile must also name this unit as its resident: a unit whose `residence` is out
            // of date does not count as adjacent.
            if (o && hooks.tile_is_in_range(u.residence, o->residence, 1) && l->resident(o->residence) == o) return true;
        }
        return false;
    };
    hooks.take_action = [this](Unit& u) {
        QueueEntry e;
        e.kind = "take_action";
        e.actor = u.self;
        queue.push_back(e);
    };
    hooks.check_immune = [](Unit&, Unit&) { return false; };
    hooks.floor_up = [this] { missing("floor_up"); };
    hooks.sheet_update = [this] { missing("sheet_update"); };
    hooks.setting = [](SettingFlag) { return false; };
}

void TurnEngine::missing(const std::string& what) {
    s_.console.fault("engine-missing-" + what, "engine: no " + what + " installed; skipped");
}

void TurnEngine::add_effect(Action action) { queue_effects.push_front(std::move(action)); }

void TurnEngine::sift_effects() {
    // The records are sifted in a deque of their own, so what their checks push is told
    // apart; the two trade places, and no record is moved unless one is dropped.
    if (sifting_) {  // a step inside a check: the spare deque is in use
        queue_effects = ActionDispatch::clean(s_, std::move(queue_effects));
        return;
    }
    sifting_ = true;
    sifted_.swap(queue_effects);
    ActionDispatch::sift(s_, sifted_);
    sifted_.swap(queue_effects);
    sifting_ = false;
}

void TurnEngine::run_queue() {
    STOP = false;
    ACTIVE = true;
    // Left true, the flag would end the next search at once and give the player the turn again.
    s_.scheduler->is_player_active = false;
    step_once();
}

void TurnEngine::step_once() {
    // run_queue may be called by a rule inside a step (the level-entry rules do): the
    // nested step waits for the next frame instead of taking the entry the outer step
    // is still handling.
    if (stepping_) return;
    stepping_ = true;
    step();
    stepping_ = false;
}

void TurnEngine::new_game_turn() {
    effects_this_turn = 0;
    ++game_turns_begun;
    cut_reported_ = false;
}

bool TurnEngine::decide_passes(Unit& unit) {
    QueueEntry e = hooks.determine_action(unit);
    const bool passes = e.kind == "none" || (e.kind == "unit_move" && e.end == e.start);
    if (kept_step_ != steps_) kept_.clear();
    kept_step_ = steps_;
    std::erase_if(kept_, [&](const Kept& k) { return k.unit == unit.self; });
    kept_.push_back({unit.self, std::move(e)});
    return passes;
}

// A decision kept in step 7 serves step 8 and no later one. Using one drops the rest, so when
// three units come due together the first can act on its kept decision, and the other two are
// decided afresh when their entries come up.
QueueEntry TurnEngine::decide(Unit& actor) {
    // Kept in the step before this one: every step between could have changed the board.
    if (kept_step_ + 1 == steps_)
        for (Kept& k : kept_)
            if (k.unit == actor.self) {
                ++decisions_reused;
                QueueEntry e = std::move(k.entry);
                kept_.clear();
                return e;
            }
    kept_.clear();
    return hooks.determine_action(actor);
}

void TurnEngine::step() {
    ++steps_;
    sift_effects();

    if (!queue_effects.empty()) {
        Action a = std::move(queue_effects.front());
        queue_effects.pop_front();
        // With the budget at 10000, the 10001st record of a game turn is dropped with the rest of
        // the queue, and so are later ones until new_game_turn() sets the count back to 0. The
        // record already popped accounts for the + 1 in the warning.
        if (++effects_this_turn > effect_budget) {
            if (!cut_reported_)
                s_.console.warn("engine: effect chain passed " + std::to_string(effect_budget) +
                                " records in one game turn; dropping " + std::to_string(queue_effects.size() + 1));
            cut_reported_ = true;
            queue_effects.clear();
            return;
        }
        ActionDispatch::run(s_, a);
        if (LevelPlay* play = s_.current->play()) play->new_turn();
        return;
    }

    if (!queue.empty()) {
        if (STOP) return;
        // Taken, not copied: the entry stays in its place until it is done, and what reads
        // the queue meanwhile asks only whether it is empty.
        QueueEntry head = std::move(queue.front());
        if (head.kind == "player_attack_enemy") player_attack_enemy(head);
        else if (head.kind == "player_move") player_move(head);
        else if (head.kind == "new_level") new_level(head);
        // After new_level() STOP is set and the queue is empty, so there is no entry to pop and no
        // turn to finish on the old level.
        if (STOP) return;
        if (head.kind == "take_action") {
            Unit* actor = s_.current->get(head.actor);
            // A unit that died or left while waiting uses up its entry without acting, as does one
            // whose decision is "none".
            if (actor && !actor->is_dead()) {
                head = decide(*actor);
                if (head.kind == "unit_attack_enemy") unit_attack_enemy(head);
                else if (head.kind == "unit_move") unit_move(head);
            }
        }
        // The handler may have emptied the queue, and pop_front on an empty deque is undefined.
        if (!queue.empty()) queue.pop_front();
        if (LevelPlay* play = s_.current->play()) play->new_turn();
        return;
    }

    if (s_.scheduler->is_game_active) {
        if (LevelPlay* play = s_.current->play()) play->new_turn();
        return;
    }
    s_.scheduler->search_for_turn();
}

void TurnEngine::step_effect_only() {
    // Counted as a step so that kept decisions age: one made in step 7 is not reused in step 9 if
    // this record ran in step 8.
    ++steps_;
    sift_effects();
    if (queue_effects.empty()) return;
    Action a = std::move(queue_effects.front());
    queue_effects.pop_front();
    if (++effects_this_turn > effect_budget) {
        queue_effects.clear();
        return;
    }
    ActionDispatch::run(s_, a);
}

void TurnEngine::pause(const std::string& holder) {
    ++holders_[holder];
    ++paused_total_;
}

void TurnEngine::unpause(const std::string& holder) {
    auto it = holders_.find(holder);
    if (it == holders_.end() || it->second == 0) {
        s_.console.warn("engine: '" + holder + "' released a pause it did not hold");
        return;
    }
    // Two holds under one name need two releases: 2 goes to 1, then the name is erased. The early
    // return above keeps a stray release from pushing the total below zero.
    if (--it->second == 0) holders_.erase(it);
    --paused_total_;
}

// ---- unit-action handlers ----

void TurnEngine::player_move(const QueueEntry& e) {
    Unit* player = s_.current->player();
    if (!player || !s_.current->level()) return;
    if (!s_.events) return missing("events");
    // Standing still is settled before the range test, since the default `tile_is_in_range`
    // refuses a tile paired with itself.
    if (e.end == e.start) {
        s_.events->move(*player, e.start, e.start);
        return;
    }
    // Out of range nothing moves, but step() still pops the entry and calls new_turn().
    if (!hooks.tile_is_in_range(e.start, e.end, e.range)) return;
    Unit* other = s_.current->resident(e.end);
    if (!other) {
        // The start tile is emptied here because nobody takes it over; in the swap below the ally
        // is sent there instead.
        if (Tile* t = s_.current->get(e.start)) t->resident = {};
        s_.events->move(*player, e.start, e.end);
    } else if (other->object_type == "ally") {
        s_.outbox->sound("Move");
        s_.events->move(*player, e.start, e.end);
        s_.events->move(*other, e.end, e.start);
    } else {
        return;
    }
    if (LevelPlay* play = s_.current->play()) play->pickup_pile(e.end);
}

void TurnEngine::player_attack_enemy(const QueueEntry& e) {
    Unit* player = s_.current->player();
    Unit* target = s_.current->get(e.target);
    if (!player || !target || player->is_dead() || target->is_dead()) return;
    // The target's tile is read now, not taken from the entry, because the target may have moved
    // since the attack was queued.
    TileRef end = target->residence;
    if (!hooks.tile_is_in_range_unblocked(e.start, end, e.range)) return;
    s_.outbox->wobble(player->self);
    // The weapon pointer leads into the entry, which is a local of step(), so it must not be kept
    // after the fight returns.
    s_.fight->fight(*player, *target, e.weapon ? &*e.weapon : nullptr, "Initial");
}

void TurnEngine::unit_attack_enemy(const QueueEntry& e) {
    Unit* actor = s_.current->get(e.actor);
    Unit* target = s_.current->get(e.target);
    if (!actor || !target || actor->is_dead() || target->is_dead()) return;
    TileRef end = target->residence;
    if (!hooks.tile_is_in_range_unblocked(e.start, end, e.range)) return;
    // The area is only a switch here: 2 and 5 both add every other foe within attack range of the
    // actor, wherever the target stands. The target is left out because it gets the full fight
    // below, and residents outside the foe list are spared.
    if (actor->get_aoe(nullptr) > 1) {
        TileRef start = actor->residence;
        std::vector<UnitRef> foes = hooks.get_enemy_alliance(*actor);
        for (TileRef t : hooks.get_border_tiles_occupied_in_range(start, actor->get_range_attack(nullptr))) {
            Unit* other = s_.current->resident(t);
            if (!other || other == target || !contains(foes, other->self)) continue;
            if (hooks.magic) hooks.magic->add_attack(*actor, *other, "Initial");
            else missing("magic");
        }
    }
    s_.outbox->wobble(actor->self);
    s_.fight->fight(*actor, *target, nullptr, "Initial");
}

void TurnEngine::unit_move(const QueueEntry& e) {
    Unit* actor = s_.current->get(e.actor);
    if (!actor || actor->is_dead()) return;
    if (!s_.events) return missing("events");
    if (e.end == e.start) {
        s_.events->move(*actor, e.start, e.start);
        return;
    }
    if (!hooks.tile_is_in_range(e.start, e.end, e.range)) return;
    Unit* other = s_.current->resident(e.end);
    if (!other) {
        if (Tile* t = s_.current->get(e.start)) t->resident = {};
        s_.events->move(*actor, e.start, e.end);
        return;
    }
    // The player is not displaced; the move becomes one on the spot.
    if (other->is_player()) {
        s_.events->move(*actor, e.start, e.start);
        return;
    }
    if (!contains(hooks.get_allied_alliance(*actor), other->self)) return;
    // Short-range units may trade places with allies that reach farther: ranges 1 and 4 swap, 4
    // and 1 do not. At equal ranges a Familiar still gets past a unit that is not one. A
    // stationary ally is swapped whatever the ranges.
    int mine = actor->get_range_attack(nullptr);
    int theirs = other->get_range_attack(nullptr);
    bool swap = other->has_trait("stationary") || mine < theirs ||
                (actor->has_trait("Familiar") && !other->has_trait("Familiar") && mine <= theirs);
    if (!swap) return;
    s_.events->move(*actor, e.start, e.end);
    s_.events->move(*other, e.end, e.start);
}

// The queues and the due list name units of the old level, so they are emptied before its data
// goes. Emptying the queue does not touch the entry being handled, since step() moved it out. The
// play object is paused before the level is cleared, and the screen changes last.
void TurnEngine::new_level(const QueueEntry&) {
    ACTIVE = false;
    STOP = true;
    queue.clear();
    queue_effects.clear();
    s_.scheduler->active_units.clear();
    hooks.floor_up();
    if (LevelPlay* play = s_.current->play()) play->pause();
    hooks.sheet_update();
    s_.current->clear_level_data();
    if (s_.screens) s_.screens->transition("game");
    else missing("screens");
}

}  // namespace quelm
