/*
 * Builds a floor and turns its plan into play state and placed units. A hand-made board, an
 * immediate generation and the stepwise one all end in finish(), whose work is done once per
 * builder. It copies the plan into LevelPlay, places the player and then the enemies, and finally
 * decides whether the floor already counts as cleared. Placing a unit also starts its own rules,
 * which may end the level, so the state is checked again between these stages.
 */
#include "board/floor_builder.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "board/enemy.h"
#include "board/player.h"
#include "core/current_level.h"
#include "core/interfaces.h"
#include "core/level.h"
#include "core/outbox.h"
#include "core/range_queries.h"
#include "core/services.h"
#include "core/sheet.h"
#include "core/turn_engine.h"
#include "core/unit.h"

namespace quelm {

LevelUnits game_level_units(UnitWorld& world) {
    LevelUnits u;
    UnitWorld* w = &world;
    u.make_player = [w](Services& s) {
        auto p = std::make_unique<Player>(*w);
        // Without a character sheet the player keeps the values its constructor gave it.
        if (s.sheet) p->load_from(*s.sheet);
        return std::unique_ptr<Unit>(std::move(p));
    };
    u.make_enemy = [w](Services&, const UnitType& kind) { return std::unique_ptr<Unit>(std::make_unique<Enemy>(*w, kind)); };
    return u;
}

FloorBuilder::FloorBuilder(Services& s, LevelPlay& play, FloorSetup& setup)
    : s_(s), play_(play), setup_(setup), gen_(s.console), rng_(s.rng.derive()) {}

void FloorBuilder::build_drawn() {
    Level* lv = play_.level();
    if (!lv || !setup_.board) return;
    // Must be stored before finish(), because plan() falls back to the generator's plan while this
    // is empty.
    drawn_plan_ = setup_.board(*lv, rng_);
    finish();
}

void FloorBuilder::generate(const LevelGenInput& in, bool at_once) {
    Level* lv = play_.level();
    if (!lv) return;
    // The graph moves into the generator for the carving, and finish() hands it back to the setup.
    gen_.take_carving(std::move(setup_.carving));
    if (at_once || in.on_path) {
        gen_.generate_now(*lv, in, rng_);
        finish();
    } else {
        gen_.generate(*lv, in, rng_);
    }
}

void FloorBuilder::step() {
    if (finished_) return;
    // The second test also finishes the floor when the generator is no longer running after the
    // tick.
    if (gen_.tick() || !gen_.generating()) finish();
}

void FloorBuilder::looks_changed() {
    if (play_.view) play_.view->looks_changed();
}

void FloorBuilder::finish() {
    if (finished_) return;
    // Set before the work starts, so a call arriving while units are being placed returns at once.
    finished_ = true;
    // Done ahead of the level test, so the graph returns to the setup even if the level is gone.
    if (!drawn_plan_) setup_.carving = gen_.give_carving();
    if (!play_.level()) return;
    const LevelPlan& plan = this->plan();
    if (plan.cleared_at_start) play_.mark_cleared();
    if (!plan.landing) ++play_.stats().floors;
    play_.tile_exit = plan.stairs;
    play_.tile_start = plan.player_start;
    play_.enemy_types = plan.enemy_types;
    looks_changed();
    play_.update_units();
    if (setup_.units.make_player && play_.tile_start) place_unit(setup_.units.make_player(s_), play_.tile_start, true);
    // The player's entry rules may have left the level already.
    if (!play_.in_play()) return;
    if (setup_.units.make_enemy)
        for (const UnitSpawn& u : plan.units) place_unit(setup_.units.make_enemy(s_, u.type), u.tile, false);
    // The enemy stage ran: a floor whose draws placed nobody is still cleared.
    if (!plan.landing) play_.enemy_placed = play_.enemy_placed || plan.enemy_placed;
    // The level is fetched anew because initiating units may have changed it. An empty enemy list
    // alone isn't enough; the enemy stage must have run.
    if (Level* l = play_.level(); l && l->Enemies.empty() && play_.enemy_placed) play_.level_cleared();
    play_.update_units();
}

void FloorBuilder::place_unit(std::unique_ptr<Unit> u, TileRef at, bool is_player) {
    Level* lv = play_.level();
    if (!u || !lv) return;
    // Ownership passes to the level below, so this pointer is what the rest of the method uses.
    Unit* raw = u.get();
    raw->services = &s_;
    if (is_player) raw->object_type = "player";
    else if (raw->object_type != "ally") raw->object_type = "enemy";
    UnitRef r = lv->add_unit(std::move(u));
    // A unit that finds no room is not listed or initiated.
    if (!lv->place(r, at)) {
        s_.console.warn("level: no room for a unit at " + std::to_string(at.x) + "," + std::to_string(at.y));
        return;
    }
    auto join = [r](std::vector<UnitRef>& list, bool front) {
        // A unit already in the list isn't added twice. The player goes to the front of the
        // allies, others to the end.
        if (std::ranges::find(list, r) != list.end()) return;
        if (front) list.insert(list.begin(), r);
        else list.push_back(r);
    };
    if (is_player) {
        join(lv->Allies, true);
        s_.current->player_ref = r;
    } else {
        join(raw->object_type == "ally" ? lv->Allies : lv->Enemies, false);
        play_.enemy_placed = play_.enemy_placed || raw->object_type == "enemy";
    }
    s_.outbox->snap(r);
    // Runs after listing and placing, so a unit's first rules already find it on the board. The
    // setup's own function takes precedence over the units' methods, and those over the plain
    // events.
    if (setup_.units.initiate) {
        setup_.units.initiate(*raw);
    } else if (Player* pl = as_player(raw)) {
        pl->initiate();
    } else if (Enemy* e = as_enemy(raw)) {
        e->initiate();
    } else if (s_.events) {
        if (is_player) s_.events->enter_level(*raw, at);
        else s_.events->spawn(*raw, raw->object_type);
    } else if (is_player) {
        s_.engine->run_queue();
    }
    looks_changed();
}

void FloorBuilder::place_enemy(const UnitType& type) {
    play_.enemy_placed = true;
    Level* lv = play_.level();
    Unit* p = lv ? lv->get(s_.current->player_ref) : nullptr;
    if (!lv || !setup_.units.make_enemy) return;
    std::vector<TileRef> cands;
    for (TileRef g : lv->Tile_Ground) {
        if (lv->get(g)->resident) continue;
        // The nearest allowed tile is at range 3. Without a player the distance test falls away.
        if (p && range_queries::get_range_between_tiles(g, p->residence) <= 2) continue;
        cands.push_back(g);
    }
    // Leaves before the draw, which needs at least one candidate.
    if (cands.empty()) return;
    place_unit(setup_.units.make_enemy(s_, type), cands[rng_.index(cands.size())], false);
}

}  // namespace quelm
