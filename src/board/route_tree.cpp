/*
 * Finds cheapest routes from one start with Dijkstra's algorithm over a flat copy of a graph's
 * joins, and notes which routes have no close rival. RouteJoins::read comes first and must be
 * repeated when points or joins change; RouteTree::grow then sweeps, and route_to only walks the
 * stored parents. Weights and disabled points are read anew by each grow, so a tree is outdated
 * once they change.
 */
#include "board/route_tree.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quelm {

// The table is indexed by point id and sized from the last id, so it relies on point_ids ending
// with the highest. Missing ids get an empty range: ids 0 and 2 give three ranges, the middle one
// empty.
void RouteJoins::read(const AStarGraph& g) {
    const std::vector<int> ids = g.point_ids();
    const size_t n = ids.empty() ? 0 : static_cast<size_t>(ids.back()) + 1;
    first.assign(n + 1, 0);
    to.clear();
    length.clear();
    for (size_t i = 0; i < n; ++i) {
        first[i] = static_cast<uint32_t>(to.size());
        const int id = static_cast<int>(i);
        if (!g.has_point(id)) continue;
        const double x = g.get_point_x(id), y = g.get_point_y(id);
        for (int o : g.connections(id)) {
            const double dx = x - g.get_point_x(o), dy = y - g.get_point_y(o);
            to.push_back(o);
            length.push_back(std::sqrt(dx * dx + dy * dy));
        }
    }
    // Closing entry, so that first[i + 1] also exists for the last point.
    first[n] = static_cast<uint32_t>(to.size());
}

// If the start is missing or out of range, every point stays unreached and route_to refuses them
// all.
void RouteTree::grow(const AStarGraph& g, const RouteJoins& joins, int from) {
    constexpr double kNone = std::numeric_limits<double>::infinity();
    const size_t n = joins.first.empty() ? 0 : joins.first.size() - 1;
    from_ = from;
    parent_.assign(n, -1);
    cost_.assign(n, kNone);
    reached_.assign(n, 0);
    certain_.assign(n, 0);
    if (from < 0 || static_cast<size_t>(from) >= n || !g.has_point(from)) return;

    // What stepping onto each point weighs, read once (negative: never stepped onto).
    entry_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const int id = static_cast<int>(i);
        entry_[i] = g.has_point(id) && !g.is_point_disabled(id) ? g.get_point_weight(id) : -1.0;
    }
    entry_[static_cast<size_t>(from)] = -1.0;  // no route comes back to its start

    // The cheapest way in and the cheapest from any other point, for every point.
    second_.assign(n, kNone);
    order_.clear();
    heap_.clear();
    // The standard heap keeps its largest element in front, so the comparison is reversed: lowest
    // cost first, then lowest id.
    auto later = [](const Open& a, const Open& b) { return a.cost > b.cost || (a.cost == b.cost && a.id > b.id); };
    cost_[static_cast<size_t>(from)] = 0.0;
    heap_.push_back({0.0, from});
    const uint32_t* first = joins.first.data();
    const int* to = joins.to.data();
    const double* length = joins.length.data();
    while (!heap_.empty()) {
        std::pop_heap(heap_.begin(), heap_.end(), later);
        const Open top = heap_.back();
        heap_.pop_back();
        const auto ui = static_cast<size_t>(top.id);
        // A point is pushed again whenever a cheaper way turns up; the outdated copies are dropped
        // here.
        if (reached_[ui] || top.cost != cost_[ui]) continue;
        reached_[ui] = 1;
        order_.push_back(top.id);
        for (uint32_t k = first[ui], end = first[ui + 1]; k < end; ++k) {
            const auto vi = static_cast<size_t>(to[k]);
            if (vi >= n || entry_[vi] < 0.0) continue;
            const double way = top.cost + length[k] * entry_[vi];
            // The beaten best becomes the runner-up. Ways of 5, 3 and 4 arriving in turn leave
            // cost 3 and second 4.
            if (way < cost_[vi]) {
                second_[vi] = cost_[vi];
                cost_[vi] = way;
                parent_[vi] = top.id;
                heap_.push_back({way, to[k]});
                std::push_heap(heap_.begin(), heap_.end(), later);
            } else if (way < second_[vi]) {
                second_[vi] = way;
            }
        }
    }
    // Far more than any rounding of a sum of a few hundred steps, far less than any real gap.
    for (int u : order_) {
        const auto ui = static_cast<size_t>(u);
        if (u == from) {
            certain_[ui] = 1;
            continue;
        }
        const double margin = 1e-9 * (1.0 + cost_[ui]);
        certain_[ui] = certain_[static_cast<size_t>(parent_[ui])] && second_[ui] - cost_[ui] > margin;
    }
}

// False covers a bad id, an unreached point and an uncertain route alike, so it does not prove
// that no route exists.
bool RouteTree::route_to(int to, std::vector<int>& out) const {
    if (to < 0 || static_cast<size_t>(to) >= reached_.size()) return false;
    const auto ti = static_cast<size_t>(to);
    if (!reached_[ti] || !certain_[ti]) return false;
    // The first walk counts the points so the second can fill the route from its end; asking for
    // the start itself gives one point.
    size_t len = 0;
    for (int at = to; at != -1; at = parent_[static_cast<size_t>(at)]) ++len;
    out.assign(len, 0);
    for (int at = to; at != -1; at = parent_[static_cast<size_t>(at)]) out[--len] = at;
    return true;
}

}  // namespace quelm
