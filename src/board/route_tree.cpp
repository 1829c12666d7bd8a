#include "board/route_tree.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

namespace quelm {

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
    first[n] = static_cast<uint32_t>(to.size());
}

void RouteTree::grow(const AStarGraph& g, const RouteJoins& joins, int from) {
    constexpr double kNone = std::numeric_limits<double>::infinity();
    const size_t n = joins.first.empty() ? 0 : joins.first.size() - 1;
    from_ = from;
    parent_.assign(n, -1);
    cost_.assign(n, kNone);
    reached_.assign(n, 0);
    certain_.assign(n, 0);
    if (from < 0 || static_cast<size_t>(from) >= n || !g.has_point(from)) return;

    // The cheapest way in and the cheapest from any other point, for every point.
    std::vector<double> second(n, kNone);
    std::vector<int> order;
    order.reserve(n);
    using Entry = std::pair<double, int>;
    std::vector<Entry> heap;
    auto later = std::greater<Entry>();
    cost_[static_cast<size_t>(from)] = 0.0;
    heap.emplace_back(0.0, from);
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), later);
        const auto [c, u] = heap.back();
        heap.pop_back();
        const auto ui = static_cast<size_t>(u);
        if (reached_[ui] || c != cost_[ui]) continue;
        reached_[ui] = 1;
        order.push_back(u);
        for (uint32_t k = joins.first[ui], end = joins.first[ui + 1]; k < end; ++k) {
            const int v = joins.to[k];
            const auto vi = static_cast<size_t>(v);
            if (v == from || vi >= n || !g.has_point(v) || g.is_point_disabled(v)) continue;
            const double way = c + joins.length[k] * g.get_point_weight(v);
            if (way < cost_[vi]) {
                second[vi] = cost_[vi];
                cost_[vi] = way;
                parent_[vi] = u;
                heap.emplace_back(way, v);
                std::push_heap(heap.begin(), heap.end(), later);
            } else if (way < second[vi]) {
                second[vi] = way;
            }
        }
    }
    // Far more than any rounding of a sum of a few hundred steps, far less than any real gap.
    for (int u : order) {
        const auto ui = static_cast<size_t>(u);
        if (u == from) {
            certain_[ui] = 1;
            continue;
        }
        const double margin = 1e-9 * (1.0 + cost_[ui]);
        certain_[ui] = certain_[static_cast<size_t>(parent_[ui])] && second[ui] - cost_[ui] > margin;
    }
}

bool RouteTree::route_to(int to, std::vector<int>& out) const {
    if (to < 0 || static_cast<size_t>(to) >= reached_.size()) return false;
    const auto ti = static_cast<size_t>(to);
    if (!reached_[ti] || !certain_[ti]) return false;
    size_t len = 0;
    for (int at = to; at != -1; at = parent_[static_cast<size_t>(at)]) ++len;
    out.assign(len, 0);
    for (int at = to; at != -1; at = parent_[static_cast<size_t>(at)]) out[--len] = at;
    return true;
}

}  // namespace quelm
