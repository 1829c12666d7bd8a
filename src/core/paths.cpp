#include "core/paths.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <queue>
#include <string>

#include "core/calcrange.h"
#include "core/level.h"
#include "platform/rng.h"

namespace quelm {

namespace {

// Stand-in for the platform's weighted A* graph until it lands; same calls, so swapping
// it is a change of the alias below. Points are numbered densely from 0.
class LocalAStar {
public:
    void clear() { pts_.clear(); }
    void add_point(int64_t id, double x, double y, double weight = 1.0) {
        if (id < 0) return;
        if (static_cast<size_t>(id) >= pts_.size()) pts_.resize(static_cast<size_t>(id) + 1);
        pts_[static_cast<size_t>(id)] = Point{x, y, weight, true, false, {}};
    }
    bool has_point(int64_t id) const { return id >= 0 && static_cast<size_t>(id) < pts_.size() && pts_[id].used; }
    void connect_points(int64_t a, int64_t b) {
        if (!has_point(a) || !has_point(b) || a == b) return;
        link(a, b);
        link(b, a);
    }
    void set_point_weight_scale(int64_t id, double w) {
        if (has_point(id)) pts_[static_cast<size_t>(id)].weight = w;
    }
    double get_point_weight_scale(int64_t id) const { return has_point(id) ? pts_[id].weight : 0.0; }
    void set_point_disabled(int64_t id, bool disabled = true) {
        if (has_point(id)) pts_[static_cast<size_t>(id)].disabled = disabled;
    }
    size_t size() const { return pts_.size(); }

    // Cheapest route, both ends included; empty when there is none. Ties go to the
    // point found first, so equal inputs give equal routes.
    std::vector<int64_t> get_id_path(int64_t from, int64_t to) const {
        if (!has_point(from) || !has_point(to) || pts_[from].disabled || pts_[to].disabled) return {};
        if (from == to) return {from};
        double min_w = std::numeric_limits<double>::max();
        for (const Point& p : pts_)
            if (p.used) min_w = std::min(min_w, p.weight);
        if (min_w < 0) min_w = 0;
        const size_t n = pts_.size();
        std::vector<double> g(n, std::numeric_limits<double>::infinity());
        std::vector<int64_t> parent(n, -1);
        std::vector<char> closed(n, 0);
        struct Open {
            double f;
            uint64_t seq;
            int64_t id;
            bool operator>(const Open& o) const { return f != o.f ? f > o.f : seq > o.seq; }
        };
        std::priority_queue<Open, std::vector<Open>, std::greater<Open>> open;
        uint64_t seq = 0;
        auto h = [&](int64_t id) { return dist(id, to) * min_w; };
        g[from] = 0;
        open.push({h(from), seq++, from});
        while (!open.empty()) {
            const Open cur = open.top();
            open.pop();
            if (closed[cur.id]) continue;
            closed[cur.id] = 1;
            if (cur.id == to) break;
            for (int64_t nb : pts_[cur.id].links) {
                if (closed[nb] || pts_[nb].disabled) continue;
                const double ng = g[cur.id] + dist(cur.id, nb) * pts_[nb].weight;
                if (ng < g[nb]) {
                    g[nb] = ng;
                    parent[nb] = cur.id;
                    open.push({ng + h(nb), seq++, nb});
                }
            }
        }
        if (!closed[to]) return {};
        std::vector<int64_t> path;
        for (int64_t at = to; at != -1; at = parent[at]) path.push_back(at);
        std::reverse(path.begin(), path.end());
        return path;
    }

private:
    struct Point {
        double x = 0, y = 0, weight = 1;
        bool used = false, disabled = false;
        std::vector<int64_t> links;
    };
    void link(int64_t a, int64_t b) {
        auto& l = pts_[static_cast<size_t>(a)].links;
        if (std::find(l.begin(), l.end(), b) == l.end()) l.push_back(b);
    }
    double dist(int64_t a, int64_t b) const {
        const double dx = pts_[a].x - pts_[b].x, dy = pts_[a].y - pts_[b].y;
        return std::sqrt(dx * dx + dy * dy);
    }
    std::vector<Point> pts_;
};

using Graph = LocalAStar;

constexpr double kDrawnWallWeight = 1.0;
constexpr double kOtherWeight = 1.01;
constexpr double kOccupiedWeight = 20.0;

}  // namespace

struct ToolAstar::Impl {
    Graph walk, all, ground;
    std::vector<TileRef> walk_tiles, all_tiles, ground_tiles;  // point number -> tile
    bool walk_built = false;
    uint64_t all_version = 0, ground_version = 0;  // board version each was built from; 0: never
};

ToolAstar::ToolAstar() : impl_(std::make_unique<Impl>()) {}
ToolAstar::~ToolAstar() = default;
ToolAstar::ToolAstar(ToolAstar&&) noexcept = default;
ToolAstar& ToolAstar::operator=(ToolAstar&&) noexcept = default;

namespace {

// Builds `graph` over `tiles`: point number = index, joined to neighbours in the list.
void build(Level& level, Graph& graph, std::vector<TileRef>& point_tiles, const std::vector<TileRef>& tiles,
           int Tile::*id_field) {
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
    for (TileRef r : point_tiles) {
        const Tile* t = level.get(r);
        for (auto [nx, ny] : calcrange::get_adjacent_vectors(t->x, t->y)) {
            const Tile* n = level.tile(nx, ny);
            if (n && n->*id_field >= 0) graph.connect_points(t->*id_field, n->*id_field);
        }
    }
}

std::vector<TileRef> to_tiles(const std::vector<int64_t>& ids, const std::vector<TileRef>& point_tiles) {
    std::vector<TileRef> out;
    out.reserve(ids.size());
    for (int64_t id : ids)
        if (id >= 0 && static_cast<size_t>(id) < point_tiles.size()) out.push_back(point_tiles[id]);
    return out;
}

}  // namespace

void ToolAstar::create_new(Level& level, const std::vector<TileRef>& tiles) {
    build(level, impl_->walk, impl_->walk_tiles, tiles, &Tile::id);
    impl_->walk_built = true;
}

void ToolAstar::randomize_weights(Level&, Rng& rng) {
    for (size_t i = 0; i < impl_->walk_tiles.size(); ++i)
        impl_->walk.set_point_weight_scale(static_cast<int64_t>(i), static_cast<double>(rng.randi_range(1, 100)));
}

void ToolAstar::set_resident_weight(Level& level) {
    for (TileRef r : level.Tile_Ground) {
        const Tile* t = level.get(r);
        if (t && t->id >= 0) impl_->walk.set_point_weight_scale(t->id, level.get(t->resident) ? kOccupiedWeight : 1.0);
    }
}

void ToolAstar::create_new_all(Level& level) {
    build(level, impl_->all, impl_->all_tiles, level.Tile_All, &Tile::id_all);
    set_wall_weights(level);
}

void ToolAstar::set_wall_weights(Level& level) {
    for (size_t i = 0; i < impl_->all_tiles.size(); ++i) {
        const Tile* t = level.get(impl_->all_tiles[i]);
        impl_->all.set_point_weight_scale(static_cast<int64_t>(i), t->is_drawn_wall() ? kDrawnWallWeight : kOtherWeight);
    }
    impl_->all_version = level.board_version();
}

void ToolAstar::create_new_all_ground(Level& level) {
    build(level, impl_->ground, impl_->ground_tiles, level.Tile_Ground, &Tile::id_ground);
    impl_->ground_version = level.board_version();
}

void ToolAstar::build_for_play(Level& level) {
    create_new_all(level);
    create_new(level, level.Tile_Ground);
    create_new_all_ground(level);
}

void ToolAstar::refresh(Level& level) {
    // Every tile is always a point of the all-tiles graph, so a changed board only needs new weights.
    if (impl_->all_version == 0) create_new_all(level);
    else if (impl_->all_version != level.board_version()) set_wall_weights(level);
    if (impl_->ground_version != level.board_version()) create_new_all_ground(level);
    if (!impl_->walk_built) create_new(level, level.Tile_Ground);
}

std::vector<TileRef> ToolAstar::route_walkable(Level& level, TileRef a, TileRef b) {
    refresh(level);
    const Tile* ta = level.get(a);
    const Tile* tb = level.get(b);
    if (!ta || !tb) return {};
    return to_tiles(impl_->walk.get_id_path(ta->id, tb->id), impl_->walk_tiles);
}

std::vector<TileRef> ToolAstar::route_all(Level& level, TileRef a, TileRef b) {
    refresh(level);
    const Tile* ta = level.get(a);
    const Tile* tb = level.get(b);
    if (!ta || !tb) return {};
    return to_tiles(impl_->all.get_id_path(ta->id_all, tb->id_all), impl_->all_tiles);
}

std::vector<TileRef> ToolAstar::route_ground(Level& level, TileRef a, TileRef b) {
    refresh(level);
    const Tile* ta = level.get(a);
    const Tile* tb = level.get(b);
    if (!ta || !tb) return {};
    return to_tiles(impl_->ground.get_id_path(ta->id_ground, tb->id_ground), impl_->ground_tiles);
}

double ToolAstar::walkable_weight(const Level& level, TileRef t) const {
    const Tile* tile = level.get(t);
    return tile ? impl_->walk.get_point_weight_scale(tile->id) : 0.0;
}

bool ToolAstar::has_walkable() const { return impl_->walk_built; }

void ToolAstar::set_walkable_weight(const Level& level, TileRef t, double w) {
    if (const Tile* tile = level.get(t); tile && tile->id >= 0) impl_->walk.set_point_weight_scale(tile->id, w);
}

// ---- pathcalc ----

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
    ToolAstar& astar = level.astar;
    astar.refresh(level);
    astar.set_resident_weight(level);
    // The mover's own tile and the goal never count as occupied.
    astar.set_walkable_weight(level, start, 1.0);
    astar.set_walkable_weight(level, end, 1.0);
    const std::vector<TileRef> route = astar.route_walkable(level, start, end);
    if (route.size() <= 2) return TileRef{};
    const Tile* t = level.get(route[1]);
    return t && t->is_ground() ? route[1] : TileRef{};
}

}  // namespace

TileRef pathcalc::new_path(Level& level, TileRef start, TileRef end) {
    const TileRef next = next_on_route(level, start, end);
    const Tile* nt = level.get(next);
    if (!nt) return TileRef{};
    const Unit* occupant = level.get(nt->resident);
    if (!occupant) return next;
    const Tile* st = level.get(start);
    const Unit* mover = st ? level.get(st->resident) : nullptr;
    if (!mover) return TileRef{};
    const std::vector<UnitRef>& side = calcrange::get_allied_alliance(level, st->resident);
    if (std::find(side.begin(), side.end(), nt->resident) == side.end()) return TileRef{};
    return may_swap_onto(*mover, *occupant) ? next : TileRef{};
}

TileRef pathcalc::new_path_with_allies(Level& level, TileRef start, TileRef end, const std::vector<UnitRef>& allies) {
    const TileRef next = next_on_route(level, start, end);
    const Tile* nt = level.get(next);
    if (!nt) return TileRef{};
    if (!level.get(nt->resident)) return next;
    return std::find(allies.begin(), allies.end(), nt->resident) != allies.end() ? next : TileRef{};
}

TileRef pathcalc::get_best_direction(Level& level, TileRef start, TileRef end, Rng& rng) {
    if (!level.get(start) || !level.get(end)) return TileRef{};
    const std::vector<TileRef> first = calcrange::get_border_tiles(level, start);
    if (first.empty()) return TileRef{};
    if (first.size() == 1) return first.front();

    TileRef current = start;
    std::vector<TileRef> visited;
    for (size_t i = 0; i < level.Tile_Ground.size(); ++i) {
        if (calcrange::tile_is_in_range(current, end, 1)) break;
        std::vector<TileRef> next = calcrange::get_border_tiles(level, current);
        std::erase_if(next, [&](TileRef t) { return std::find(visited.begin(), visited.end(), t) != visited.end(); });
        if (next.empty()) break;  // stuck: nothing would change in the turns left
        current = calcrange::get_closest_tile(end, next);
        visited.push_back(current);
    }
    if (calcrange::tile_is_in_range(current, end, 1)) return visited.empty() ? current : visited.front();
    return rng.pick(first).value_or(start);
}

}  // namespace quelm
