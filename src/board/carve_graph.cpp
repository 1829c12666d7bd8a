/*
 * Finds the cheapest route through a weighted graph by A* search. Points sit in a vector indexed
 * by id, with sorted neighbour lists, and the search keeps its own working arrays, so a query
 * leaves the graph as it was apart from the cached smallest weight. The fixed tie-breaking makes
 * the same graph give the same route each time.
 */
#include "board/carve_graph.h"

#include <algorithm>
#include <cmath>

namespace quelm {

namespace {
struct OpenEntry {
    double f, h;
    int id;
};
// The standard heap keeps its greatest element on top, so "worse" as the ordering brings the best
// entry there.
bool worse(const OpenEntry& a, const OpenEntry& b) {
    if (a.f != b.f) return a.f > b.f;
    if (a.h != b.h) return a.h > b.h;
    return a.id > b.id;
}
double distance(double ax, double ay, double bx, double by) {
    const double dx = ax - bx, dy = ay - by;
    return std::sqrt(dx * dx + dy * dy);
}
}  // namespace

void CarveGraph::clear() {
    points_.clear();
    min_weight_ = 1;
    min_weight_dirty_ = false;
}

void CarveGraph::add_point(int id, double x, double y, double weight) {
    if (id < 0) return;
    // Skipped ids would become default points at 0,0 that has_point() accepts. Adding an id again
    // replaces its place and weight but keeps its links.
    if (static_cast<size_t>(id) >= points_.size()) points_.resize(static_cast<size_t>(id) + 1);
    Point& p = points_[static_cast<size_t>(id)];
    p.x = x;
    p.y = y;
    p.weight = weight;
    min_weight_dirty_ = true;
}

double CarveGraph::min_weight() const {
    if (min_weight_dirty_) {
        // A negative value stands for "none yet", so weights must not be negative. An empty graph
        // gives 1.
        double m = -1;
        for (const Point& q : points_)
            if (m < 0 || q.weight < m) m = q.weight;
        min_weight_ = m < 0 ? 1.0 : m;
        min_weight_dirty_ = false;
    }
    return min_weight_;
}

// Links go both ways; a repeated link changes nothing.
void CarveGraph::connect_points(int a, int b) {
    if (a == b || !has_point(a) || !has_point(b)) return;
    auto join = [](std::vector<int>& v, int id) {
        auto it = std::lower_bound(v.begin(), v.end(), id);
        if (it == v.end() || *it != id) v.insert(it, id);
    };
    join(points_[static_cast<size_t>(a)].links, b);
    join(points_[static_cast<size_t>(b)].links, a);
}

std::vector<int> CarveGraph::get_id_path(int from, int to) const {
    if (!has_point(from) || !has_point(to)) return {};
    if (from == to) return {from};
    const size_t n = points_.size();
    std::vector<double> cost(n, 0.0);
    std::vector<int> parent(n, -1);
    std::vector<uint8_t> seen(n, 0), closed(n, 0);
    const Point& goal = points_[static_cast<size_t>(to)];
    // Scaling by the smallest weight keeps the estimate from exceeding the real cost, which the
    // search needs to find the cheapest route.
    const double hw = min_weight();
    auto estimate = [&](const Point& p) { return distance(p.x, p.y, goal.x, goal.y) * hw; };

    std::vector<OpenEntry> open;
    seen[static_cast<size_t>(from)] = 1;
    const double h0 = estimate(points_[static_cast<size_t>(from)]);
    open.push_back({h0, h0, from});
    bool found = false;
    while (!open.empty()) {
        std::pop_heap(open.begin(), open.end(), worse);
        const OpenEntry top = open.back();
        open.pop_back();
        const auto cur = static_cast<size_t>(top.id);
        // A point is pushed again whenever its cost drops; older entries for it are dropped here.
        if (closed[cur]) continue;
        closed[cur] = 1;
        if (top.id == to) {
            found = true;
            break;
        }
        const Point& cp = points_[cur];
        for (int next : cp.links) {
            const auto ni = static_cast<size_t>(next);
            const Point& np = points_[ni];
            // The weight of the point entered counts, not that of the one left: a step of length 1
            // into weight 4 costs 4.
            const double g = cost[cur] + distance(cp.x, cp.y, np.x, np.y) * np.weight;
            if (!seen[ni]) {
                seen[ni] = 1;
            } else if (closed[ni] || g >= cost[ni]) {
                continue;
            }
            cost[ni] = g;
            parent[ni] = top.id;
            const double h = estimate(np);
            open.push_back({g + h, h, next});
            std::push_heap(open.begin(), open.end(), worse);
        }
    }
    if (!found) return {};
    std::vector<int> path;
    // The start's parent is still -1, which ends the walk back.
    for (int at = to; at != -1; at = parent[static_cast<size_t>(at)]) path.push_back(at);
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace quelm
