/*
 * Answers grid questions in two ways: by scanning one of the level's tile lists with a predicate,
 * or by asking level.astar for a route. Reach is plain coordinate arithmetic, and line of fire
 * adds a search over all tiles whose result is handed back to astar to be remembered. The border,
 * range and line queries are built from these few helpers, so a change to tile_is_in_range shifts
 * nearly all of them. update_visibility combines reach, line of fire and ally positions, and is
 * the one function here that itself writes to tiles.
 */
#include "core/range_queries.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/level.h"
#include "core/unit_decisions.h"
#include "platform/rng.h"

namespace quelm {

namespace {

bool contains(const std::vector<UnitRef>& list, UnitRef u) {
    return std::find(list.begin(), list.end(), u) != list.end();
}

// The resident handle is resolved and not just compared with none, so a handle that no longer
// names a unit leaves the tile empty.
bool occupied(const Level& level, const Tile& t) { return level.get(t.resident) != nullptr; }

// A tile handle only counts when it names a tile of this level.
bool valid(const Level& level, TileRef t) { return level.get(t) != nullptr; }

// Handles that do not resolve are dropped before the predicate runs, so pred is always given a
// real tile.
template <class Pred>
std::vector<TileRef> filter(const Level& level, const std::vector<TileRef>& list, Pred pred) {
    std::vector<TileRef> out;
    for (TileRef r : list) {
        const Tile* t = level.get(r);
        if (t && pred(*t)) out.push_back(r);
    }
    return out;
}

}  // namespace

int range_queries::get_range_between_tiles(TileRef a, TileRef b) {
    // The largest int fails any ordinary "distance <= r" test, so a missing tile reads as out of
    // reach. Otherwise the larger difference counts: (2,3) to (5,4) gives max(3, 1) = 3.
    if (a.is_none() || b.is_none()) return std::numeric_limits<int>::max();
    return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
}

bool range_queries::tile_is_in_range(TileRef a, TileRef b, int r) {
    // A tile is never in range of itself, whatever r is. The border and range lists below rely on
    // this to leave out their centre.
    if (a.is_none() || b.is_none() || a == b) return false;
    return std::abs(a.x - b.x) <= r && std::abs(a.y - b.y) <= r;
}

bool range_queries::tile_is_in_range_unblocked(Level& level, TileRef a, TileRef b, int r) {
    // The arithmetic test goes first, so the route search runs only for pairs within reach.
    return tile_is_in_range(a, b, r) && is_range_unblocked(level, a, b);
}

bool range_queries::is_range_unblocked(Level& level, TileRef a, TileRef b) {
    if (!valid(level, a) || !valid(level, b)) return false;
    // Worked out once per pair on each board version: only walls change the answer.
    if (const std::optional<bool> known = level.astar.known_sight(level, a, b)) return *known;
    // The order of a and b matters: a step is weighted by the tile entered, so swapping the ends
    // can change which route is cheapest.
    const std::vector<TileRef> route = level.astar.route_all(level, a, b);
    // Only the tiles between the two ends can block: the shooter's own tile never does,
    // and neither does the tile aimed at (a wall is seen from next to it).
    bool clear = true;
    // Written as i + 1 < size because size() - 1 would wrap round on an empty route. A route of
    // four tiles checks indexes 1 and 2; one of two tiles or fewer checks nothing and counts as
    // clear.
    for (size_t i = 1; i + 1 < route.size() && clear; ++i) {
        const Tile* t = level.get(route[i]);
        if (t && t->is_drawn_wall()) clear = false;
    }
    level.astar.remember_sight(a, b, clear);
    return clear;
}

std::vector<TileRef> range_queries::get_border_tiles(const Level& level, TileRef t) {
    return filter(level, level.Tile_Ground,
                  [&](const Tile& x) { return tile_is_in_range(t, x.ref, 1) && !occupied(level, x); });
}

std::vector<TileRef> range_queries::get_border_tiles_all(const Level& level, TileRef t) {
    return filter(level, level.Tile_All,
                  [&](const Tile& x) { return tile_is_in_range(t, x.ref, 1) && !occupied(level, x); });
}

std::vector<TileRef> range_queries::get_border_tiles_all_even_occupied(const Level& level, TileRef t) {
    return filter(level, level.Tile_All, [&](const Tile& x) { return tile_is_in_range(t, x.ref, 1); });
}

std::vector<TileRef> range_queries::get_border_tiles_occupied_in_range(const Level& level, TileRef t, int r) {
    return filter(level, level.Tile_Ground,
                  [&](const Tile& x) { return tile_is_in_range(t, x.ref, r) && occupied(level, x); });
}

std::vector<TileRef> range_queries::get_tiles_in_range(const Level& level, TileRef t, int r) {
    return filter(level, level.Tile_Ground, [&](const Tile& x) { return tile_is_in_range(t, x.ref, r); });
}

std::vector<TileRef> range_queries::get_all_tiles_in_range(const Level& level, TileRef t, int r) {
    std::vector<TileRef> out = get_tiles_in_range(level, t, r);
    // t is added whatever its kind, so a wall can come last in a list that otherwise holds only
    // ground.
    if (valid(level, t)) out.push_back(t);
    return out;
}

std::vector<TileRef> range_queries::get_open_tiles(const Level& level) {
    return filter(level, level.Tile_Ground, [&](const Tile& x) { return !occupied(level, x); });
}

std::vector<std::pair<int, int>> range_queries::get_adjacent_vectors(int x, int y) {
    // Negative points are never added, while points past the right or bottom edge are added and
    // then erased. (0,0) yields (0,1), (1,1), (1,0); (15,9) yields (15,8), (14,9), (14,8).
    std::vector<std::pair<int, int>> v{{x, y + 1}, {x + 1, y + 1}, {x + 1, y}};
    if (y > 0) {
        v.emplace_back(x, y - 1);
        v.emplace_back(x + 1, y - 1);
    }
    if (x > 0) {
        v.emplace_back(x - 1, y);
        v.emplace_back(x - 1, y + 1);
    }
    if (x > 0 && y > 0) v.emplace_back(x - 1, y - 1);
    std::erase_if(v, [](const auto& p) { return p.first >= kLevelWidth || p.second >= kLevelHeight; });
    return v;
}

bool range_queries::is_adjacent_enemy(const Level& level, UnitRef unit, const std::vector<UnitRef>& list) {
    // Sides are not looked at: the list passed in decides who counts, so the same neighbour scan
    // serves friend and foe.
    return !get_adjacent_allies(level, unit, list).empty();
}

std::vector<UnitRef> range_queries::get_adjacent_allies(const Level& level, UnitRef unit,
                                                    const std::vector<UnitRef>& list) {
    std::vector<UnitRef> out;
    const Unit* u = level.get(unit);
    // A unit that stands on no tile of this level has no neighbours.
    if (!u || !valid(level, u->residence)) return out;
    for (auto [x, y] : get_adjacent_vectors(u->residence.x, u->residence.y)) {
        const Tile* t = level.tile(x, y);
        if (t && level.get(t->resident) && contains(list, t->resident)) out.push_back(t->resident);
    }
    return out;
}

// Straight-line distance, unlike the grid distance above: a diagonal neighbour is about 1.41 tiles
// away, not 1. Handles are not checked here, so both must name a tile.
double range_queries::pixel_distance(TileRef a, TileRef b) {
    const double dx = (a.x - b.x) * kTilePixels, dy = (a.y - b.y) * kTilePixels;
    return std::sqrt(dx * dx + dy * dy);
}

TileRef range_queries::get_closest_tile(TileRef t, const std::vector<TileRef>& list) {
    TileRef best;
    double best_d = 0;
    for (TileRef r : list) {
        if (r.is_none()) continue;
        const double d = pixel_distance(t, r);
        // The first candidate is taken because best is still none, so the starting best_d of 0 is
        // never compared. The strict comparison leaves a tie with the earlier tile.
        if (best.is_none() || d < best_d) best = r, best_d = d;
    }
    return best;
}

TileRef range_queries::get_furthest_tile(TileRef t, const std::vector<TileRef>& list) {
    TileRef best;
    double best_d = 0;
    for (TileRef r : list) {
        if (r.is_none()) continue;
        const double d = pixel_distance(t, r);
        if (best.is_none() || d > best_d) best = r, best_d = d;
    }
    return best;
}

std::vector<TileRef> range_queries::get_tiles_in_line(Level& level, TileRef a, TileRef b) {
    std::vector<TileRef> out;
    if (!valid(level, a) || b.is_none()) return out;
    // The neighbour of a nearest to b gives the direction; walls on the line do not end it.
    const TileRef dir = get_closest_tile(b, get_border_tiles_all_even_occupied(level, a));
    if (dir.is_none()) return out;
    // The step is one of the eight directions, so the line need not pass through b. From (2,3)
    // toward (6,5) the nearest neighbour is (3,4), the step is (1,1), and the line runs (3,4),
    // (4,5), (5,6), missing b.
    const int sx = dir.x - a.x, sy = dir.y - a.y;
    for (TileRef r : level.Tile_Ground) {
        if (r == a) continue;
        // 19 steps reach beyond the 16x10 grid from any tile, so in practice the line ends at the
        // edge of the board.
        for (int n = 1; n <= 19; ++n) {
            if (r.x == a.x + sx * n && r.y == a.y + sy * n) {
                out.push_back(r);
                break;
            }
        }
    }
    return out;
}

std::vector<TileRef> range_queries::get_tiles_in_ground_path_to_target(Level& level, TileRef a, TileRef b) {
    std::vector<TileRef> route = level.astar.route_ground(level, a, b);
    // The route begins with a, which is dropped; b stays. Erasing from an empty vector would be
    // undefined, hence the test.
    if (!route.empty()) route.erase(route.begin());
    return route;
}

std::vector<TileRef> range_queries::get_tiles_in_walkable_path_to_target(Level& level, TileRef a, TileRef b) {
    std::vector<TileRef> route = level.astar.route_walkable(level, a, b);
    // Adjacent ends and no route at all both give an empty list, so a caller cannot tell them
    // apart. The test also keeps the two iterators below from crossing.
    if (route.size() <= 2) return {};
    return {route.begin() + 1, route.end() - 1};
}

TileRef range_queries::get_random_open_tile(const Level& level, Rng& rng) {
    return rng.pick(get_open_tiles(level)).value_or(TileRef{});
}

TileRef range_queries::get_random_ground_tile_non_terrain(const Level& level, Rng& rng, const std::string& label) {
    // Occupancy is not tested, so the tile picked may hold a unit.
    return rng.pick(filter(level, level.Tile_Ground, [&](const Tile& t) { return t.tileset != label; }))
        .value_or(TileRef{});
}

const std::vector<UnitRef>& range_queries::get_enemy_alliance(const Level& level, UnitRef unit) {
    // This is a reference to the level's own list, so copy it before adding or removing units in a
    // loop over it. A unit in neither list gets the enemy list from both of these functions.
    return level.in_enemies(unit) ? level.Allies : level.Enemies;
}

const std::vector<UnitRef>& range_queries::get_allied_alliance(const Level& level, UnitRef unit) {
    return level.in_allies(unit) ? level.Allies : level.Enemies;
}

bool range_queries::is_turn_passed(Level& level, UnitRef unit, std::string_view summon_order) {
    const QueueEntry e = UnitDecisions::determine_action(level, unit, summon_order);
    return e.kind == "none" || (e.kind == "unit_move" && e.start == e.end);
}

void range_queries::update_visibility(Level& level) {
    const UnitRef pref = level.player();
    const Unit* player = level.get(pref);
    bool enemies_left = false;
    // The list may hold handles that no longer resolve, so its size alone does not tell whether an
    // enemy is left.
    for (UnitRef e : level.Enemies) enemies_left = enemies_left || level.get(e) != nullptr;
    const TileRef ptile = player ? player->residence : TileRef{};
    if (!enemies_left || !valid(level, ptile)) {
        // Dereferenced without a test, here and below: Tile_All must hold only tiles of this
        // level.
        for (TileRef r : level.Tile_All) level.get(r)->visible = true;
        return;
    }
    auto ally_here = [&](const Tile& t) {
        const Unit* u = level.get(t.resident);
        return u && !(t.resident == pref) && level.in_allies(t.resident);
    };
    for (TileRef r : level.Tile_All) {
        Tile& t = *level.get(r);
        if (t.is_wall()) {
            // A wall is judged by line of fire alone; the continue means an ally beside it does
            // not reveal it. A reach of 30 exceeds the grid, so only sight decides.
            t.visible = tile_is_in_range_unblocked(level, r, ptile, 30);
            continue;
        }
        // The player's own tile needs its own test, since tile_is_in_range is false for equal
        // tiles.
        if (r == ptile || tile_is_in_range_unblocked(level, ptile, r, 30) || ally_here(t)) {
            t.visible = true;
            continue;
        }
        bool seen = false;
        for (TileRef n : t.neighbors) {
            const Tile* nt = level.get(n);
            if (nt && ally_here(*nt)) seen = true;
        }
        t.visible = seen;
    }
}

}  // namespace quelm
