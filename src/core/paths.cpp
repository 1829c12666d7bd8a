#include "core/paths.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>

#include "core/range_queries.h"
#include "core/level.h"
#include "platform/astar.h"
#include "platform/rng.h"

namespace quelm {

namespace {

using Graph = AStarGraph;

constexpr double kDrawnWallWeight = 1.0;
constexpr double kOtherWeight = 1.01;
constexpr double kOccupiedWeight = 20.0;

}  // namespace

// Routes already searched on one state of a graph, by their two point numbers.
class RouteMemo {
public:
    template <class Search>
    const std::vector<int>& get(int from, int to, Search search) {
        const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(from)) << 32) | static_cast<uint32_t>(to);
        if (auto it = routes_.find(key); it != routes_.end()) return it->second;
        if (routes_.size() >= kMaxRoutes) routes_.clear();
        return routes_.emplace(key, search()).first->second;
    }
    void clear() { routes_.clear(); }

private:
    static constexpr size_t kMaxRoutes = 4096;
    std::unordered_map<uint64_t, std::vector<int>> routes_;
};

// Play routes outlive a change of weights: a route stays while a search between its ends
// would take the very same steps (AStarGraph::search_holds: no changed point was read, or
// each one read was never taken out of the open set and cannot be now), so a unit moving at
// one end of the board keeps the routes searched at the other. A kept route's record stays
// the one a fresh search would make, so each change is judged against the weights of now.
class PlayRouteMemo {
public:
    const std::vector<int>& get(const AStarGraph& g, int from, int to) {
        const double lowest = g.lowest_weight();
        if (lowest != lowest_) {
            routes_.clear();
            lowest_ = lowest;
        }
        const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(from)) << 32) | static_cast<uint32_t>(to);
        if (auto it = routes_.find(key); it != routes_.end()) return it->second.route;
        if (routes_.size() >= kMaxRoutes) routes_.clear();
        Entry e;
        e.route = g.get_id_path(from, to, e.record);
        return routes_.emplace(key, std::move(e)).first->second.route;
    }
    // Drops the routes a search would no longer give: `changed` holds the points (as bits)
    // whose weight went from `before` to `after` (by point).
    void forget_changed(const AStarGraph& g, const std::vector<uint64_t>& changed, const std::vector<double>& before,
                        const std::vector<double>& after) {
        std::erase_if(routes_, [&](const auto& kv) { return !g.search_holds(kv.second.record, changed, before, after); });
    }
    void clear() { routes_.clear(); }

private:
    struct Entry {
        std::vector<int> route;
        AStarGraph::SearchRecord record;
    };
    static constexpr size_t kMaxRoutes = 4096;
    std::unordered_map<uint64_t, Entry> routes_;
    double lowest_ = -1;
};

namespace {
// What a graph was last built from: the same lists over the same point numbers build the
// very same graph, so a rebuild of an unchanged board only puts the weights back.
struct BuildSource {
    std::vector<TileRef> tiles, all;
    std::vector<int> ids;  // every tile's point number after the build, column by column
    bool same(const Level& level, const std::vector<TileRef>& t, int Tile::*id_field) const {
        if (ids.empty() || t != tiles || level.Tile_All != all) return false;
        for (int x = 0, i = 0; x < kLevelWidth; ++x)
            for (int y = 0; y < kLevelHeight; ++y, ++i)
                if (level.tile(x, y)->*id_field != ids[static_cast<size_t>(i)]) return false;
        return true;
    }
    void keep(const Level& level, const std::vector<TileRef>& t, int Tile::*id_field) {
        tiles = t;
        all = level.Tile_All;
        ids.clear();
        for (int x = 0; x < kLevelWidth; ++x)
            for (int y = 0; y < kLevelHeight; ++y) ids.push_back(level.tile(x, y)->*id_field);
    }
};

}  // namespace

namespace {
// Tile lists compared as the plain numbers they are.
bool same_tiles(const std::vector<TileRef>& a, const std::vector<TileRef>& b) {
    static_assert(sizeof(TileRef) == 3 * sizeof(uint32_t), "a TileRef is three numbers, no padding");
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(TileRef)) == 0);
}

uint64_t next_walk_revision() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

struct RouteFinder::Impl {
    Graph walk, all, ground;
    std::vector<TileRef> walk_tiles, all_tiles, ground_tiles;  // point number -> tile
    bool walk_built = false;
    uint64_t all_version = 0, ground_version = 0;  // board version each was built from; 0: never
    RouteMemo all_routes, ground_routes;
    // Play routes hold for the walkable weights they were searched with (before the two
    // ends are set to 1) and the graph they were searched on.
    PlayRouteMemo play_routes;
    std::vector<double> play_weights, weights_now;
    std::vector<uint64_t> changed;  // points whose play weight changed, as bits
    std::vector<double> weights_before;  // what each of them weighed before
    uint64_t walk_builds = 0, play_builds = 0;
    // What the last play weighting left, so the next one only visits what may differ:
    // every walkable weight is play_weights but at the last two ends (set to 1), as long
    // as nothing else wrote a walkable weight (walk_writes still play_writes) and the
    // ground list is the one weighted (its tiles' point numbers in ground_points).
    uint64_t walk_writes = 0, play_writes = 0;
    bool play_known = false;
    const Level* play_level = nullptr;
    uint32_t play_level_id = 0;
    std::vector<TileRef> play_ground;
    std::vector<int> ground_points;
    std::vector<const Tile*> ground_tile_at;  // the tiles of play_ground, on play_level
    std::vector<uint8_t> on_ground;  // by point: listed in play_ground
    int last_ends[2] = {-1, -1};
    uint64_t walk_revision = next_walk_revision();
    BuildSource walk_source, all_source, ground_source;
    // Line of fire by pair of tiles for the board version the all-tiles graph was weighted
    // on: 0 not asked, 1 clear, 2 blocked.
    std::vector<uint8_t> sight;
};

namespace {
constexpr size_t kTiles = static_cast<size_t>(kLevelWidth) * kLevelHeight;
size_t sight_index(TileRef a, TileRef b) {
    return static_cast<size_t>(a.x * kLevelHeight + a.y) * kTiles + static_cast<size_t>(b.x * kLevelHeight + b.y);
}
}  // namespace

RouteFinder::RouteFinder() : impl_(std::make_unique<Impl>()) {}
RouteFinder::~RouteFinder() = default;
RouteFinder::RouteFinder(RouteFinder&&) noexcept = default;
RouteFinder& RouteFinder::operator=(RouteFinder&&) noexcept = default;

namespace {

// Builds `graph` over `tiles`: point number = index, joined to neighbours in the list.
// False when the graph already stood so: then only every weight is back at 1.
bool build(Level& level, Graph& graph, std::vector<TileRef>& point_tiles, const std::vector<TileRef>& tiles,
           int Tile::*id_field, BuildSource& source) {
    if (source.same(level, tiles, id_field)) {
        for (size_t i = 0; i < point_tiles.size(); ++i) {
            graph.set_point_weight(static_cast<int>(i), 1.0);
            graph.set_point_disabled(static_cast<int>(i), false);
        }
        return false;
    }
    graph.clear();
    point_tiles.clear();
    for (TileRef r : level.Tile_All) level.get(r)->*id_field = -1;
    for (TileRef r : tiles) {
        Tile* t = level.get(r);
        if (!t || t->*id_field != -1) continue;  // foreign or repeated tiles get no second point
        t->*id_field = static_cast<int>(point_tiles.size());
        graph.add_point(t->*id_field, t->px(), t->py(), 1.0);
        point_tiles.push_back(r);
    }
    // Each point joined to its listed neighbours among the 8 around it. Joins are kept in
    // id order whatever order they are made in, so counting first only saves regrowing them.
    auto each_neighbour = [&](const Tile* t, auto&& f) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const Tile* n = (dx || dy) ? level.tile(t->x + dx, t->y + dy) : nullptr;
                if (n && n->*id_field >= 0) f(n);
            }
    };
    for (TileRef r : point_tiles) {
        const Tile* t = level.get(r);
        size_t count = 0;
        each_neighbour(t, [&](const Tile*) { ++count; });
        graph.reserve_joins(t->*id_field, count);
    }
    for (TileRef r : point_tiles) {
        const Tile* t = level.get(r);
        each_neighbour(t, [&](const Tile* n) { graph.connect_points(t->*id_field, n->*id_field); });
    }
    source.keep(level, tiles, id_field);
    return true;
}

std::vector<TileRef> to_tiles(const std::vector<int>& ids, const std::vector<TileRef>& point_tiles) {
    std::vector<TileRef> out;
    out.reserve(ids.size());
    for (int id : ids)
        if (id >= 0 && static_cast<size_t>(id) < point_tiles.size()) out.push_back(point_tiles[id]);
    return out;
}

}  // namespace

void RouteFinder::create_new(Level& level, const std::vector<TileRef>& tiles) {
    ++impl_->walk_writes;
    // Play routes stay on a graph built anew the same: they are checked against its weights.
    if (build(level, impl_->walk, impl_->walk_tiles, tiles, &Tile::id, impl_->walk_source) || !impl_->walk_built)
        ++impl_->walk_builds;
    impl_->walk_built = true;
    impl_->walk_revision = next_walk_revision();
}

void RouteFinder::randomize_weights(Level&, Rng& rng) {
    ++impl_->walk_writes;
    impl_->walk_revision = next_walk_revision();
    for (size_t i = 0; i < impl_->walk_tiles.size(); ++i)
        impl_->walk.set_point_weight(static_cast<int>(i), static_cast<double>(rng.randi_range(1, 100)));
}

void RouteFinder::set_resident_weight(Level& level) {
    ++impl_->walk_writes;
    weigh_residents(level);
}

void RouteFinder::weigh_residents(Level& level) {
    for (TileRef r : level.Tile_Ground) {
        const Tile* t = level.get(r);
        if (t && t->id >= 0) impl_->walk.set_point_weight(t->id, level.get(t->resident) ? kOccupiedWeight : 1.0);
    }
}

void RouteFinder::create_new_all(Level& level) {
    const bool rebuilt = build(level, impl_->all, impl_->all_tiles, level.Tile_All, &Tile::id_all, impl_->all_source);
    // The same graph with the same walls keeps its routes and lines of fire.
    bool same_walls = !rebuilt && impl_->all_version == level.board_version();
    for (size_t i = 0; same_walls && i < impl_->all_tiles.size(); ++i) {
        const double w = level.get(impl_->all_tiles[i])->is_drawn_wall() ? kDrawnWallWeight : kOtherWeight;
        same_walls = impl_->all.get_point_weight(static_cast<int>(i)) == w;
    }
    if (!same_walls) set_wall_weights(level);
}

void RouteFinder::set_wall_weights(Level& level) {
    for (size_t i = 0; i < impl_->all_tiles.size(); ++i) {
        const Tile* t = level.get(impl_->all_tiles[i]);
        impl_->all.set_point_weight(static_cast<int>(i), t->is_drawn_wall() ? kDrawnWallWeight : kOtherWeight);
    }
    impl_->all_version = level.board_version();
    impl_->all_routes.clear();
    impl_->sight.assign(kTiles * kTiles, 0);
}

std::optional<bool> RouteFinder::known_sight(Level& level, TileRef a, TileRef b) {
    refresh(level);
    if (!level.get(a) || !level.get(b)) return std::nullopt;
    const uint8_t v = impl_->sight[sight_index(a, b)];
    if (v == 0) return std::nullopt;
    return v == 1;
}

void RouteFinder::remember_sight(TileRef a, TileRef b, bool clear) {
    if (a.is_none() || b.is_none() || impl_->sight.size() != kTiles * kTiles) return;
    impl_->sight[sight_index(a, b)] = clear ? 1 : 2;
}

void RouteFinder::create_new_all_ground(Level& level) {
    if (build(level, impl_->ground, impl_->ground_tiles, level.Tile_Ground, &Tile::id_ground, impl_->ground_source))
        impl_->ground_routes.clear();
    impl_->ground_version = level.board_version();
}

void RouteFinder::build_for_play(Level& level) {
    create_new_all(level);
    create_new(level, level.Tile_Ground);
    create_new_all_ground(level);
}

void RouteFinder::refresh(Level& level) {
    // Every tile is always a point of the all-tiles graph, so a changed board only needs new weights.
    if (impl_->all_version == 0) create_new_all(level);
    else if (impl_->all_version != level.board_version()) set_wall_weights(level);
    if (impl_->ground_version != level.board_version()) create_new_all_ground(level);
    if (!impl_->walk_built) create_new(level, level.Tile_Ground);
}

std::vector<TileRef> RouteFinder::route_walkable(Level& level, TileRef a, TileRef b) {
    refresh(level);
    const Tile* ta = level.get(a);
    const Tile* tb = level.get(b);
    if (!ta || !tb) return {};
    return to_tiles(impl_->walk.get_id_path(ta->id, tb->id), impl_->walk_tiles);
}

std::vector<TileRef> RouteFinder::route_all(Level& level, TileRef a, TileRef b) {
    refresh(level);
    const Tile* ta = level.get(a);
    const Tile* tb = level.get(b);
    if (!ta || !tb) return {};
    const Graph& g = impl_->all;
    return to_tiles(impl_->all_routes.get(ta->id_all, tb->id_all, [&] { return g.get_id_path(ta->id_all, tb->id_all); }),
                    impl_->all_tiles);
}

std::vector<TileRef> RouteFinder::route_ground(Level& level, TileRef a, TileRef b) {
    refresh(level);
    const Tile* ta = level.get(a);
    const Tile* tb = level.get(b);
    if (!ta || !tb) return {};
    const Graph& g = impl_->ground;
    return to_tiles(
        impl_->ground_routes.get(ta->id_ground, tb->id_ground, [&] { return g.get_id_path(ta->id_ground, tb->id_ground); }),
        impl_->ground_tiles);
}

std::vector<TileRef> RouteFinder::play_route(Level& level, TileRef a, TileRef b) {
    set_play_weights(level, a, b);
    const Tile* ta = level.get(a);
    const Tile* tb = level.get(b);
    if (!ta || !tb) return {};
    return to_tiles(impl_->play_routes.get(impl_->walk, ta->id, tb->id), impl_->walk_tiles);
}

void RouteFinder::set_play_weights(Level& level, TileRef a, TileRef b) {
    refresh(level);
    Impl& m = *impl_;
    if (!weigh_play_again(level)) {
        weigh_residents(level);
        m.weights_now.resize(m.walk_tiles.size());
        for (size_t i = 0; i < m.walk_tiles.size(); ++i) m.weights_now[i] = m.walk.get_point_weight(static_cast<int>(i));
        if (m.play_builds != m.walk_builds || m.weights_now.size() != m.play_weights.size()) {
            m.play_routes.clear();
            m.play_weights.swap(m.weights_now);
            m.play_builds = m.walk_builds;
        } else if (m.weights_now != m.play_weights) {
            m.changed.assign((m.weights_now.size() + 63) / 64, 0);
            for (size_t i = 0; i < m.weights_now.size(); ++i)
                if (m.weights_now[i] != m.play_weights[i]) m.changed[i >> 6] |= uint64_t{1} << (i & 63);
            m.play_routes.forget_changed(m.walk, m.changed, m.play_weights, m.weights_now);
            m.play_weights.swap(m.weights_now);
        }
        remember_play_ground(level);
    }
    // The mover's own tile and the goal never count as occupied. A point off the ground
    // list keeps that weight past the next play query, so it counts as a change of graph.
    for (int k = 0; k < 2; ++k) {
        m.last_ends[k] = -1;
        const Tile* tile = level.get(k == 0 ? a : b);
        if (!tile || tile->id < 0) continue;
        if (m.walk.get_point_weight(tile->id) != 1.0 &&
            std::find(level.Tile_Ground.begin(), level.Tile_Ground.end(), k == 0 ? a : b) == level.Tile_Ground.end())
            m.walk_revision = next_walk_revision();
        m.walk.set_point_weight(tile->id, 1.0);
        m.last_ends[k] = tile->id;
    }
}

// What the full weighting would find, from what the last one left: only the ground
// tiles' weights may differ from play_weights, besides the two ends set to 1 since.
bool RouteFinder::weigh_play_again(Level& level) {
    Impl& m = *impl_;
    if (!m.play_known || m.play_writes != m.walk_writes || m.play_level != &level || m.play_level_id != level.id() ||
        m.play_builds != m.walk_builds ||
        m.play_weights.size() != m.walk_tiles.size() || !same_tiles(level.Tile_Ground, m.play_ground))
        return false;
    bool any = false;
    auto change = [&](int p, double w) {
        if (!any) {
            m.changed.assign((m.play_weights.size() + 63) / 64, 0);
            m.weights_before.resize(m.play_weights.size());
        }
        any = true;
        m.changed[static_cast<size_t>(p) >> 6] |= uint64_t{1} << (p & 63);
        m.weights_before[static_cast<size_t>(p)] = m.play_weights[static_cast<size_t>(p)];
        m.play_weights[static_cast<size_t>(p)] = w;
    };
    const std::vector<TileRef>& ground = level.Tile_Ground;
    for (size_t k = 0; k < ground.size(); ++k) {
        const int p = m.ground_points[k];
        if (p < 0) continue;
        const UnitRef resident = m.ground_tile_at[k]->resident;
        const double w = resident && level.get(resident) ? kOccupiedWeight : 1.0;
        if (w == m.play_weights[static_cast<size_t>(p)]) continue;
        change(p, w);
        m.walk.set_point_weight(p, w);
    }
    // Last time's ends: a ground tile takes its weight back; any other keeps the 1 it got.
    for (int p : m.last_ends) {
        if (p < 0) continue;
        const auto i = static_cast<size_t>(p);
        if (m.on_ground[i]) m.walk.set_point_weight(p, m.play_weights[i]);
        else if (m.play_weights[i] != 1.0) change(p, 1.0);
    }
    if (any) m.play_routes.forget_changed(m.walk, m.changed, m.weights_before, m.play_weights);
    return true;
}

void RouteFinder::remember_play_ground(const Level& level) {
    Impl& m = *impl_;
    m.play_known = true;
    m.play_writes = m.walk_writes;
    m.play_level = &level;
    m.play_level_id = level.id();
    m.play_ground = level.Tile_Ground;
    m.ground_points.clear();
    m.ground_tile_at.clear();
    m.on_ground.assign(m.walk_tiles.size(), 0);
    for (TileRef r : level.Tile_Ground) {
        const Tile* t = level.get(r);
        const int p = t && t->id >= 0 && static_cast<size_t>(t->id) < m.walk_tiles.size() ? t->id : -1;
        m.ground_points.push_back(p);
        m.ground_tile_at.push_back(t);
        if (p >= 0) m.on_ground[static_cast<size_t>(p)] = 1;
    }
}

double RouteFinder::walkable_weight(const Level& level, TileRef t) const {
    const Tile* tile = level.get(t);
    return tile ? impl_->walk.get_point_weight(tile->id) : 0.0;
}

bool RouteFinder::has_walkable() const { return impl_->walk_built; }

uint64_t RouteFinder::walk_revision() const { return impl_->walk_revision; }

void RouteFinder::set_walkable_weight(const Level& level, TileRef t, double w) {
    if (const Tile* tile = level.get(t); tile && tile->id >= 0) {
        impl_->walk.set_point_weight(tile->id, w);
        impl_->walk_revision = next_walk_revision();
        ++impl_->walk_writes;
    }
}

// ---- path_queries ----

namespace {

bool may_swap_onto(const Unit& mover, const Unit& occupant) {
    if (occupant.has_trait("stationary")) return true;
    const int rm = mover.get_range_attack(nullptr), ro = occupant.get_range_attack(nullptr);
    if (rm < ro) return true;
    return mover.has_trait("Familiar") && !occupant.has_trait("Familiar") && rm <= ro;
}

// Shared by both next-step queries: the walkable route's second tile, or none when the
// route has two tiles or fewer (next to the goal, on it, or no way there).
TileRef next_on_route(Level& level, TileRef start, TileRef end) {
    if (!level.get(start) || !level.get(end)) return TileRef{};
    const std::vector<TileRef> route = level.astar.play_route(level, start, end);
    if (route.size() <= 2) return TileRef{};
    const Tile* t = level.get(route[1]);
    return t && t->is_ground() ? route[1] : TileRef{};
}

}  // namespace

namespace {
// True when no route could give the mover a step: every tile around him is no ground, or
// holds a unit he may not swap with. The first step of any route is one of them.
bool boxed_in(const Level& level, const Tile& st, const Unit& mover) {
    const std::vector<UnitRef>& side = range_queries::get_allied_alliance(level, st.resident);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const Tile* t = level.tile(st.x + dx, st.y + dy);
            if ((dx == 0 && dy == 0) || !t || !t->is_ground()) continue;
            const Unit* occupant = level.get(t->resident);
            if (!occupant) return false;
            if (std::find(side.begin(), side.end(), t->resident) != side.end() && may_swap_onto(mover, *occupant))
                return false;
        }
    return true;
}
}  // namespace

TileRef path_queries::new_path(Level& level, TileRef start, TileRef end) {
    if (const Tile* st = level.get(start); st && level.get(end)) {
        if (const Unit* mover = level.get(st->resident); mover && boxed_in(level, *st, *mover)) {
            // The route would be searched in vain; the graph is left weighted as after it.
            level.astar.set_play_weights(level, start, end);
            return TileRef{};
        }
    }
    const TileRef next = next_on_route(level, start, end);
    const Tile* nt = level.get(next);
    if (!nt) return TileRef{};
    const Unit* occupant = level.get(nt->resident);
    if (!occupant) return next;
    const Tile* st = level.get(start);
    const Unit* mover = st ? level.get(st->resident) : nullptr;
    if (!mover) return TileRef{};
    const std::vector<UnitRef>& side = range_queries::get_allied_alliance(level, st->resident);
    if (std::find(side.begin(), side.end(), nt->resident) == side.end()) return TileRef{};
    return may_swap_onto(*mover, *occupant) ? next : TileRef{};
}

TileRef path_queries::new_path_with_allies(Level& level, TileRef start, TileRef end, const std::vector<UnitRef>& allies) {
    const TileRef next = next_on_route(level, start, end);
    const Tile* nt = level.get(next);
    if (!nt) return TileRef{};
    if (!level.get(nt->resident)) return next;
    return std::find(allies.begin(), allies.end(), nt->resident) != allies.end() ? next : TileRef{};
}

TileRef path_queries::get_best_direction(Level& level, TileRef start, TileRef end, Rng& rng) {
    if (!level.get(start) || !level.get(end)) return TileRef{};
    const std::vector<TileRef> first = range_queries::get_border_tiles(level, start);
    if (first.empty()) return TileRef{};
    if (first.size() == 1) return first.front();

    TileRef current = start;
    std::vector<TileRef> visited;
    for (size_t i = 0; i < level.Tile_Ground.size(); ++i) {
        if (range_queries::tile_is_in_range(current, end, 1)) break;
        std::vector<TileRef> next = range_queries::get_border_tiles(level, current);
        std::erase_if(next, [&](TileRef t) { return std::find(visited.begin(), visited.end(), t) != visited.end(); });
        if (next.empty()) break;  // stuck: nothing would change in the turns left
        current = range_queries::get_closest_tile(end, next);
        visited.push_back(current);
    }
    if (range_queries::tile_is_in_range(current, end, 1)) return visited.empty() ? current : visited.front();
    return rng.pick(first).value_or(start);
}

}  // namespace quelm
