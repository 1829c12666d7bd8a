/*
 * Turns a direction label, or one auto-play decision, into a tile press, a unit press or a queued
 * action. A label becomes an offset, the offset a neighbouring tile, and what stands on that tile
 * decides which press follows. Attacks and walks built here end in append(), which runs the
 * engine's queue at once. On a path world both commands go to the continent instead. Level and
 * player are looked up again in each call, because a queued action can replace the level they
 * belong to.
 */
#include "board/player_controller.h"

#include <algorithm>

#include "board/continent.h"
#include "board/enemy.h"
#include "board/player.h"
#include "core/range_queries.h"
#include "core/current_level.h"
#include "core/level.h"
#include "core/message_log.h"
#include "core/paths.h"
#include "core/turn_engine.h"
#include "core/services.h"
#include "core/unit.h"
#include "core/world_state.h"

namespace quelm {

namespace {

// Fills in the kind, the two tiles and the range. Actor, target and weapon keep their defaults, so
// an attack has to set them before the entry is appended.
QueueEntry entry(const char* kind, TileRef start, TileRef end, int range) {
    QueueEntry e;
    e.kind = kind;
    e.start = start;
    e.end = end;
    e.range = range;
    return e;
}

}  // namespace

// Services and board are kept as references and must outlive the controller.
PlayerController::PlayerController(Services& s, IBoardPress& board, ControllerHooks hooks)
    : s_(s), board_(board), hooks_(std::move(hooks)) {}

std::optional<std::pair<int, int>> PlayerController::direction_offset(const std::string& label) {
    static constexpr std::pair<const char*, std::pair<int, int>> kDirs[] = {
        {"up", {0, -1}},       {"upleft", {-1, -1}}, {"upright", {1, -1}},  {"left", {-1, 0}},
        {"right", {1, 0}},     {"downleft", {-1, 1}}, {"downright", {1, 1}}, {"down", {0, 1}},
    };
    for (const auto& [name, off] : kDirs)
        if (label == name) return off;
    return std::nullopt;
}

bool PlayerController::on_path() const { return s_.world && s_.world->type == "path"; }

Unit* PlayerController::player() const { return s_.current->player(); }

const Item* PlayerController::weapon(const Unit& p) const {
    if (const Player* pl = as_player(&p)) return pl->main();
    return p.weapon_main ? &*p.weapon_main : nullptr;
}

// The queue runs before this returns, so treat level, unit and tile pointers taken earlier as
// stale afterwards. Callers here make it their last step.
void PlayerController::append(QueueEntry e) {
    s_.engine->queue.push_back(std::move(e));
    s_.engine->run_queue();
}

TileRef PlayerController::get_coordinates_from_label(const std::string& label, TileRef start_tile) const {
    Level* lv = s_.current->level();
    auto off = direction_offset(label);
    if (!lv || !off) return start_tile;
    const int x = start_tile.x + off->first, y = start_tile.y + off->second;
    // Searches the neighbours the level reports, so the result is a tile that exists. From (4,4),
    // "upleft" looks for (3,3).
    for (TileRef t : range_queries::get_border_tiles_all_even_occupied(*lv, start_tile))
        if (t.x == x && t.y == y) return t;
    // Returning the start tile makes move() find the player as the resident, so a step off the
    // board turns into a press on the player's own tile. An unknown label ends the same way.
    return start_tile;  // the edge of the board
}

TileRef PlayerController::translate_direction(const std::string& label) const {
    Unit* p = player();
    // With no player the result is an empty tile, which move() takes as nothing to do.
    if (!p) return {};
    if (label == "pass" || label == "enter") return p->residence;
    return get_coordinates_from_label(label, p->residence);
}

void PlayerController::move(const std::string& label) {
    if (on_path()) {
        if (!continent) return;
        EnterResult r = continent->controller_command(label);
        if (r.entered && hooks_.map_entered) hooks_.map_entered(r);
        return;
    }
    Level* lv = s_.current->level();
    Unit* p = player();
    if (!lv || !p) return;
    TileRef tile = translate_direction(label);
    if (!tile) return;
    // The resident is checked before the tile, so a direction towards an occupied tile presses the
    // unit on it. "pass" and "enter" resolve to the player's own tile and differ only in the call
    // made there.
    if (Unit* r = lv->resident(tile)) {
        if (r == p) {
            if (label == "enter") board_.tile_enter(tile);
            else board_.tile_pressed(tile, false);
        } else {
            press_unit(*r);
        }
        return;
    }
    // The main click area wins over the interaction area when both take the mouse.
    if (board_.takes_mouse(tile, false)) board_.tile_pressed(tile, false);
    else if (board_.takes_mouse(tile, true)) board_.tile_pressed(tile, true);
    // else: a wall with no active click area; no turn passes
}

UnitRef PlayerController::get_enemy_in_range(const Unit& actor, const std::vector<UnitRef>& enemy_array) const {
    Level* lv = s_.current->level();
    Unit* p = player();
    if (!lv) return {};
    // The reach is the actor's, but measured with the player's main weapon, or bare-handed when
    // there is no player.
    const int reach = actor.get_range_attack(p ? weapon(*p) : nullptr);
    std::vector<TileRef> candidates;
    for (UnitRef r : enemy_array) {
        const Unit* u = lv->get(r);
        // Handles that no longer resolve and units standing on no tile are skipped.
        if (!u || !u->residence) continue;
        if (range_queries::tile_is_in_range_unblocked(*lv, actor.residence, u->residence, reach))
            candidates.push_back(u->residence);
    }
    if (candidates.empty()) return {};
    TileRef best = range_queries::get_closest_tile(actor.residence, candidates);
    // The closest match is a tile, so it is turned back into a unit through its resident.
    const Unit* u = lv->resident(best);
    return u ? u->self : UnitRef{};
}

TileRef PlayerController::get_enemy_location_global(const Unit& actor,
                                                        const std::vector<UnitRef>& enemy_array) const {
    Level* lv = s_.current->level();
    if (!lv) return {};
    std::vector<TileRef> candidates;
    // Goes over the ground tiles and not the enemy list, so an enemy on another kind of tile is
    // not found. Neither reach nor obstacles matter here; move_to_closest() leaves those to the
    // path search.
    for (TileRef g : lv->Tile_Ground) {
        const Unit* r = lv->resident(g);
        if (r && std::ranges::find(enemy_array, r->self) != enemy_array.end()) candidates.push_back(g);
    }
    if (candidates.empty()) return {};
    return range_queries::get_closest_tile(actor.residence, candidates);
}

TileRef PlayerController::find_stairs() const {
    Level* lv = s_.current->level();
    if (!lv) return {};
    // The last stairs in ground order win, whereas find_items() stops at the first pile.
    TileRef last;
    for (TileRef g : lv->Tile_Ground)
        if (const Tile* t = lv->get(g); t && t->is_stairs()) last = g;
    return last;
}

TileRef PlayerController::find_items() const {
    Level* lv = s_.current->level();
    if (!lv) return {};
    for (TileRef g : lv->Tile_Ground) {
        const Tile* t = lv->get(g);
        // A pile the bag had no room for is passed over, or auto-play would stand on it forever.
        if (t && !t->pile.empty() && !board_.pile_refused(g)) return g;
    }
    return {};
}

void PlayerController::move_to_closest() {
    Level* lv = s_.current->level();
    Unit* p = player();
    if (!lv || !p) return;
    TileRef goal = get_enemy_location_global(*p, lv->Enemies);
    TileRef step;
    // The path search gives one step at a time. With no goal or no step the entry moves the player
    // onto the tile already occupied, so an action is still queued.
    if (goal) step = path_queries::new_path_with_allies(*lv, p->residence, goal, lv->Allies);
    append(entry("player_move", p->residence, step ? step : p->residence, 1));
}

void PlayerController::move_to_tile(TileRef tile_start, TileRef tile_end) {
    append(entry("player_move", tile_start, tile_end, 30));
}

void PlayerController::attack(Unit& target, TileRef from, TileRef to) {
    // A set hook comes first, even for an Enemy; exactly one of the three answers runs.
    if (hooks_.standard_attack) hooks_.standard_attack(target, from, to);
    else if (Enemy* e = as_enemy(&target)) e->standard_attack(from, to);
    else default_standard_attack(target, from, to);
}

// Makes at most one decision per call: enemies first, then piles, then stairs. A pile thus takes
// one call to walk to and a later one to pick up, and nothing is collected while the enemy list
// holds an entry.
void PlayerController::autoattack() {
    last_decision = "none";
    Level* lv = s_.current->level();
    Unit* p = player();
    // Decided before acting: taking the stairs frees this level (and may put the run on the path).
    if (on_path()) {
        // The map advances only while the current level has a single ground tile; on a larger one
        // the call does nothing.
        if (continent && lv && lv->Tile_Ground.size() == 1) continent->tab_next_tile();
        return;
    }
    if (lv && p) {
        if (!lv->Enemies.empty()) {
            const Player* pl = as_player(p);
            const UnitRef aim = hooks_.target_enemy ? hooks_.target_enemy(*p) : pl ? pl->target_enemy : UnitRef{};
            Unit* target = lv->get(aim);
            // A living target on the board is attacked without a range check here. Otherwise the
            // nearest enemy in reach is taken, and failing that the player approaches.
            if (target && !target->is_dead() && target->residence) {
                last_decision = "attack_target";
                attack(*target, p->residence, target->residence);
            } else if (Unit* near = lv->get(get_enemy_in_range(*p, lv->Enemies))) {
                last_decision = "attack_in_range";
                attack(*near, p->residence, near->residence);
            } else {
                last_decision = "approach";
                move_to_closest();
            }
        } else if (TileRef pile = find_items()) {
            if (pile != p->residence) {
                last_decision = "to_items";
                move_to_tile(p->residence, pile);
            } else {
                last_decision = "pickup";
                board_.pickup_pile(pile);
            }
        } else if (TileRef stairs = find_stairs()) {
            if (stairs != p->residence) {
                last_decision = "to_stairs";
                move_to_tile(p->residence, stairs);
            } else {
                last_decision = "descend";
                QueueEntry e;
                // The level may be gone once this entry has run, so nothing after the append reads
                // lv or p.
                e.kind = "new_level";
                append(e);
            }
        }
    }
}

void PlayerController::press_unit(Unit& unit) {
    if (Enemy* e = as_enemy(&unit)) e->pressed();
    else default_press_unit(unit);
}

void PlayerController::default_press_unit(Unit& unit) {
    Level* lv = s_.current->level();
    Unit* p = player();
    if (!lv || !p) return;
    if (unit.object_type == "enemy") {
        const int reach = p->get_range_attack(weapon(*p));
        if (range_queries::tile_is_in_range_unblocked(*lv, p->residence, unit.residence, reach))
            attack(unit, p->residence, unit.residence);
        else
            board_.tile_pressed(unit.residence, false);
        return;
    }
    // Another kind of unit within move range gets a move onto its tile. Unlike the enemy check
    // above, this one does not ask whether the way is blocked.
    if (range_queries::tile_is_in_range(p->residence, unit.residence, p->range_move))
        append(entry("player_move", p->residence, unit.residence, p->range_move));
    else
        board_.tile_pressed(unit.residence, false);
}

void PlayerController::default_standard_attack(Unit& target, TileRef from, TileRef to) {
    Unit* p = player();
    if (!p) return;
    const Item* w = weapon(*p);
    // Logged before the append, because the queue runs inside it and would otherwise write its own
    // messages first.
    s_.messages->add_message("[color=#707070]",
                             "Attack with " + (w ? w->name : std::string("[color=#ffff50]Bare fist[/color]")) + "...");
    QueueEntry e = entry("player_attack_enemy", from, to, p->get_range_attack(w));
    e.actor = p->self;
    e.target = target.self;
    // Bare-handed, the entry's weapon stays at its default.
    if (w) e.weapon = *w;
    append(std::move(e));
}

}  // namespace quelm
