/*
 * Turns presses on the board into queue entries for the engine and does the bookkeeping that
 * follows each action. A press adds a "player_move" entry, the stairs a "new_level" one, and both
 * then run the queue; a press or stairs entry is ignored while the queue still holds something.
 * `new_turn` runs a due game turn, counts kills, tests for a cleared floor and updates the units.
 * The level is looked up afresh through `level`, which gives null once another one is current.
 */
#include "core/level_play.h"

#include <algorithm>

#include "core/current_level.h"
#include "core/interfaces.h"
#include "core/level.h"
#include "core/message_log.h"
#include "core/outbox.h"
#include "core/paths.h"
#include "core/range_queries.h"
#include "core/services.h"
#include "core/text.h"
#include "core/turn_engine.h"
#include "core/turn_scheduler.h"
#include "core/unit.h"
#include "core/world_state.h"

namespace quelm {

namespace {

// Equal start and end make a stand-still.
QueueEntry move_entry(TileRef a, TileRef b, int range) {
    QueueEntry e;
    e.kind = "player_move";
    e.start = a;
    e.end = b;
    e.range = range;
    return e;
}

}  // namespace

LevelPlay::LevelPlay(Services& s, uint32_t level_id) : s_(s), level_id_(level_id) {}

bool LevelPlay::in_play() const { return s_.current && s_.current->play() == this; }

// Compares ids instead of keeping a pointer, so a replaced level yields null here.
Level* LevelPlay::level() const {
    Level* lv = s_.current ? s_.current->level() : nullptr;
    return lv && lv->id() == level_id_ ? lv : nullptr;
}

void LevelPlay::new_turn() {
    if (!in_play()) return;
    if (s_.scheduler->is_game_active) {
        // Lowered before the turn runs, so a `new_turn` reached from inside it does not start a
        // second one.
        s_.scheduler->is_game_active = false;
        run_game_turn();
        if (!in_play()) return;
    }
    Level* lv = level();
    if (!lv) return;
    s_.outbox->game_turn();
    // Only the growth since the last call counts: with 2 seen and 5 dead now, 3 are added and 5 is
    // remembered. The test also keeps the unsigned subtraction from wrapping.
    if (lv->Enemies_Dead.size() > kills_seen_) {
        stats().kills += static_cast<int64_t>(lv->Enemies_Dead.size() - kills_seen_);
        kills_seen_ = lv->Enemies_Dead.size();
    }
    // An empty enemy list means nothing until `enemy_placed` is set, or a floor still being filled
    // would count as cleared. A path counts as cleared whatever its lists hold.
    const bool on_path = s_.world && s_.world->type == "path";
    if ((lv->Enemies.empty() && enemy_placed) || on_path) level_cleared();
    update_units();
}

void LevelPlay::run_game_turn() {
    ++turn_number_;
    ++stats().game_turns;
    // The turn rules run before the delayed events tick, and the counters above already include
    // this turn.
    if (s_.events) s_.events->turn();
    if (!in_play()) return;
    // The level ticks its own markers once per game turn.
    delayed_events.tick([this](Action a) { s_.engine->add_effect(std::move(a)); });
}

void LevelPlay::level_cleared() {
    if (floor_cleared_) return;
    floor_cleared_ = true;
    Level* lv = level();
    Unit* p = lv ? lv->get(s_.current->player_ref) : nullptr;
    // Opposite corners of the 16x10 board are 15 + 9 = 24 steps apart, so 30 exceeds that.
    if (p) p->range_move = 30;
    s_.messages->add_message("[color=#ffff00]", "Vanquished!");
    if (p) {
        // Walks a copy, so the loop holds even if the unit's own list changes meanwhile; the
        // removals themselves go through the engine as effects.
        for (const Buff& b : std::vector<Buff>(p->Buffs)) {
            const bool vines = b.name == "Entangle", blood = b.name == "Bleed";
            if (!vines && !blood) continue;
            Action a;
            a.name = "remove_buff";
            a.msg = "enemies defeated";
            a.target = p->self;
            a.buff = b;
            s_.engine->add_effect(std::move(a));
            s_.messages->add_message("[color=#707070]", vines ? "The [color=#60af20]entangling vines[/color] begin to fall away..."
                                                               : "The [color=#ff1010]bleeding[/color] begins to stop...");
        }
    }
    if (view) view->looks_changed();
}

void LevelPlay::unpause() {
    paused = false;
    if (view) view->bars_changed();
}

void LevelPlay::update_units() {
    Level* lv = level();
    if (!lv) return;
    // Goes by tiles, not by the unit lists: units off the board are skipped, and an update that
    // changes Allies or Enemies does not disturb the walk.
    for (TileRef t : lv->Tile_All)
        if (Unit* u = lv->resident(t)) u->update();
    if (view) view->units_updated();
}

void LevelPlay::tile_enter(TileRef tile) {
    Level* lv = level();
    Unit* p = lv ? lv->get(s_.current->player_ref) : nullptr;
    Tile* t = lv ? lv->get(tile) : nullptr;
    if (!t || !p || p->residence != tile || !t->is_stairs() || !s_.engine->queue.empty()) return;
    // Set before the queue runs, so that `tile_pressed` ignores presses once the player is
    // leaving.
    t->entering_stairs = true;
    QueueEntry e;
    e.kind = "new_level";
    s_.engine->queue.push_back(e);
    s_.engine->run_queue();
}

void LevelPlay::tile_pressed(TileRef tile, bool interact) {
    Level* lv = level();
    Unit* p = lv ? lv->get(s_.current->player_ref) : nullptr;
    Tile* t = lv ? lv->get(tile) : nullptr;
    if (!t || !p) return;
    if (!interact)
        s_.console.info("TILE PRESSED! range " + std::to_string(range_queries::get_range_between_tiles(p->residence, tile)));
    const Tile* exit = lv->get(tile_exit);
    if ((exit && exit->entering_stairs) || t->entering_stairs || !s_.engine->queue.empty() || !t->is_ground()) return;
    const TileRef from = p->residence;
    if (from == tile) {
        // The pick-up comes first, then the stand-still is queued, so lifting a pile also uses a
        // move entry.
        pickup_pile(tile);
        s_.engine->queue.push_back(move_entry(from, from, p->range_move));
    } else if (range_queries::tile_is_in_range(from, tile, p->range_move)) {
        s_.engine->queue.push_back(move_entry(from, tile, p->range_move));
    } else {
        // Out of reach, only the first step of the route is queued, and a further press is needed
        // to go on. With no step to take, the player stands still.
        TileRef step = path_queries::new_path(*lv, from, tile);
        s_.engine->queue.push_back(move_entry(from, step ? step : from, p->range_move));
    }
    s_.engine->run_queue();
}

void LevelPlay::pickup_pile(TileRef tile) {
    Level* lv = level();
    Unit* p = lv ? lv->get(s_.current->player_ref) : nullptr;
    Tile* t = lv ? lv->get(tile) : nullptr;
    if (!t || t->pile.empty() || !p || p->residence != tile) return;
    std::vector<Item>* bag = p->carried();
    std::vector<Item> picked, kept;
    for (const Item& it : t->pile) {
        // Room is tested per item: with one place free and a pile of three, the first is taken and
        // the other two are kept, each with its own "Bag is full" line. A unit without a bag keeps
        // nothing.
        if (bag && static_cast<int>(bag->size()) < kBagSize) {
            // The pick-up rules may change the item, so they get a copy, and the message, the bag
            // and the pop-up all use that changed copy.
            Item copy = it;
            if (s_.events) s_.events->pickup(copy);
            s_.messages->add_message("[color=#ffffff]", "[color=#808080]You pick up " + translate::a_or_an(copy.name) + "[/color]" + copy.name);
            bag->push_back(copy);
            picked.push_back(copy);
        } else {
            if (view) view->floating_text(tile, "[color=#a0a0a0]", "Bag is full");
            s_.messages->add_message("[color=#a0a0a0]", "Bag is full");
            kept.push_back(it);
        }
    }
    for (const Item& it : picked) {
        Action a;
        a.name = "display_item";
        a.item = it;
        s_.engine->add_effect(std::move(a));
        // Set again for each item, just before the single step that follows its pop-up effect.
        s_.engine->ACTIVE = true;
        s_.engine->step_effect_only();
    }
    t->pile = std::move(kept);
    // Each tile is noted once, and the note stays even if a later pick-up empties the pile.
    if (!t->pile.empty() && !pile_refused(tile)) refused_piles_.push_back(tile);
    p->update();
    if (view) view->looks_changed();
}

bool LevelPlay::pile_refused(TileRef tile) const { return std::ranges::find(refused_piles_, tile) != refused_piles_.end(); }

}  // namespace quelm
