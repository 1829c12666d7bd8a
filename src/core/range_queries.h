#pragma once
// Every question about the grid of a level: distances, reach, line of fire, tiles around
// a tile, nearest and furthest, lines and routes, random free tiles, and sides.
// Stateless: it reads the level's lists, its tiles and its path graphs. Results keep the
// order of the list scanned (ground list, all-tiles list, neighbour order).
// A none handle (or a handle of another level) is treated as no tile: false, empty or none.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/handles.h"

namespace quelm {

class Level;
class Rng;

class range_queries {
public:
    // Grid (Chebyshev) distance; a huge number when either tile is none.
    static int get_range_between_tiles(TileRef a, TileRef b);
    // Column and row difference both at most r, and a is not b.
    static bool tile_is_in_range(TileRef a, TileRef b, int r);
    static bool tile_is_in_range_unblocked(Level& level, TileRef a, TileRef b, int r);
    // Line of fire: the cheapest all-tiles route from a to b crosses no drawn wall between
    // them (the two end tiles never block). Drawn walls are 1% cheaper to enter, so if any
    // of the shortest routes passes a drawn wall, the shot is refused.
    static bool is_range_unblocked(Level& level, TileRef a, TileRef b);

    // Tiles around a tile.
    static std::vector<TileRef> get_border_tiles(const Level& level, TileRef t);      // empty ground, range 1
    static std::vector<TileRef> get_border_tiles_all(const Level& level, TileRef t);  // empty, any kind
    static std::vector<TileRef> get_border_tiles_all_even_occupied(const Level& level, TileRef t);
    static std::vector<TileRef> get_border_tiles_occupied_in_range(const Level& level, TileRef t, int r);
    static std::vector<TileRef> get_tiles_in_range(const Level& level, TileRef t, int r);      // ground, t excluded
    static std::vector<TileRef> get_all_tiles_in_range(const Level& level, TileRef t, int r);  // ... then t last
    static std::vector<TileRef> get_open_tiles(const Level& level);  // ground without a resident
    // The eight neighbour points in a fixed order, clipped to the 16x10 grid.
    static std::vector<std::pair<int, int>> get_adjacent_vectors(int x, int y);
    static bool is_adjacent_enemy(const Level& level, UnitRef unit, const std::vector<UnitRef>& list);
    static std::vector<UnitRef> get_adjacent_allies(const Level& level, UnitRef unit,
                                                    const std::vector<UnitRef>& list);

    // Nearest / furthest by straight-line pixel distance; ties go to the earliest in list.
    static TileRef get_closest_tile(TileRef t, const std::vector<TileRef>& list);
    static TileRef get_furthest_tile(TileRef t, const std::vector<TileRef>& list);
    static double pixel_distance(TileRef a, TileRef b);

    // Ground tiles on the straight line from a toward b (at most 19, a excluded), in ground-list order.
    static std::vector<TileRef> get_tiles_in_line(Level& level, TileRef a, TileRef b);
    // Cheapest ground route, a excluded (empty when there is none).
    static std::vector<TileRef> get_tiles_in_ground_path_to_target(Level& level, TileRef a, TileRef b);
    // Cheapest walkable route, a and b excluded.
    static std::vector<TileRef> get_tiles_in_walkable_path_to_target(Level& level, TileRef a, TileRef b);

    // Random picks from the shared generator; none when there is nothing to pick.
    static TileRef get_random_open_tile(const Level& level, Rng& rng);
    static TileRef get_random_ground_tile_non_terrain(const Level& level, Rng& rng, const std::string& label);

    // Sides. Enemy alliance: the ally list for a unit of the enemy list, else the enemy list.
    // Allied alliance: the ally list for a unit of the ally list, else the enemy list.
    static const std::vector<UnitRef>& get_enemy_alliance(const Level& level, UnitRef unit);
    static const std::vector<UnitRef>& get_allied_alliance(const Level& level, UnitRef unit);

    // Would the unit's decision be "none" or standing still? Queues nothing.
    static bool is_turn_passed(Level& level, UnitRef unit, std::string_view summon_order = "attack");

    // What the player sees: sets every tile's `visible`. With no enemy left (or no player)
    // everything is visible; otherwise a tile is seen when it has line of fire to the player
    // (a wall: from itself to the player), or an ally other than the player stands on it
    // or next to it.
    static void update_visibility(Level& level);
};

}  // namespace quelm
