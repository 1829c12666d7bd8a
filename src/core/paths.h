#pragma once
// Movement and sight rest on three weighted route graphs over the tiles of a level:
//   walkable  (Tile::id)        the tiles of a given list; weights for carving or for play
//   all tiles (Tile::id_all)    every tile; drawn walls weigh 1.0, the rest 1.01 (line of fire)
//   ground    (Tile::id_ground) ground and stairs, weight 1
// A step costs the pixel distance between the tiles times the weight of the tile entered.
// Each Level owns one RouteFinder. The all-tiles and ground graphs follow the board by
// themselves (they are refreshed on the first query after Level::update_type changed a
// tile); the walkable graph changes only when asked, since the generator carves over it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "core/handles.h"

namespace quelm {

class Level;
class Rng;

class RouteFinder {
public:
    RouteFinder();
    ~RouteFinder();
    RouteFinder(RouteFinder&&) noexcept;
    RouteFinder& operator=(RouteFinder&&) noexcept;

    // Walkable graph over `tiles` (joined only to neighbours in the same list), weight 1.
    void create_new(Level& level, const std::vector<TileRef>& tiles);
    // Every walkable point gets a whole weight from 1 to 100 (carving).
    void randomize_weights(Level& level, Rng& rng);
    // Play weights: 20 on an occupied ground point, 1 on the rest.
    void set_resident_weight(Level& level);
    void create_new_all(Level& level);  // ends with set_wall_weights
    void set_wall_weights(Level& level);
    void create_new_all_ground(Level& level);
    // What the generator does once a level is carved: all tiles, walkable over the ground, ground.
    void build_for_play(Level& level);

    // Cheapest routes as tiles, both ends included; empty when there is none.
    std::vector<TileRef> route_walkable(Level& level, TileRef a, TileRef b);
    std::vector<TileRef> route_all(Level& level, TileRef a, TileRef b);
    std::vector<TileRef> route_ground(Level& level, TileRef a, TileRef b);
    // The route a unit walks in play: the walkable graph weighted by who stands where
    // (set_resident_weight), with a's and b's tiles weighing 1. Routes are remembered until
    // a weight or the graph changes, so an unchanged board is searched once per pair.
    std::vector<TileRef> play_route(Level& level, TileRef a, TileRef b);
    // What play_route does to the weights, without the search.
    void set_play_weights(Level& level, TileRef a, TileRef b);
    // Weight of a tile's walkable point (test and tool use); 0 when it is no point.
    double walkable_weight(const Level& level, TileRef t) const;
    void set_walkable_weight(const Level& level, TileRef t, double w);
    bool has_walkable() const;
    // Names the walkable graph's joins and every weight that play does not put back: moves
    // on each build, carving and outside weight change, and is never the same for two
    // graphs of one run, so an equal number means the very same graph.
    uint64_t walk_revision() const;
    // Line of fire from a to b as last worked out on this board version; none when not
    // yet asked since the board last changed. `remember_sight` stores an answer.
    std::optional<bool> known_sight(Level& level, TileRef a, TileRef b);
    void remember_sight(TileRef a, TileRef b, bool clear);
    // Brings the all-tiles and ground graphs up to the board (and builds a walkable graph
    // over the ground when none was ever asked for). Every route query does this first.
    void refresh(Level& level);

private:
    void weigh_residents(Level& level);
    bool weigh_play_again(Level& level);
    void remember_play_ground(const Level& level);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Which tile a unit steps onto next. All answers are a neighbouring tile or none.
class path_queries {
public:
    // Next step from start toward end on the walkable graph; an occupied step only by the
    // swap rules (stationary occupant, longer-ranged occupant, familiar behind a non-familiar).
    static TileRef new_path(Level& level, TileRef start, TileRef end);
    // The same, but any unit of `allies` may be stepped onto and no other.
    static TileRef new_path_with_allies(Level& level, TileRef start, TileRef end,
                                        const std::vector<UnitRef>& allies);
    // Greedy approach without a graph; may answer start itself (stay).
    static TileRef get_best_direction(Level& level, TileRef start, TileRef end, Rng& rng);
};

}  // namespace quelm
