// The carving graph's routes are the cheapest ones and well formed.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "board/carve_graph.h"
#include "platform/rng.h"

using namespace quelm;

namespace {

constexpr int W = 9, H = 6;
// Ids run column by column, so (2, 3) is 2 * 6 + 3 = 15. They are unique only while y stays in
// 0..5: (0, 6) would give 6, which is the id of (1, 0).
int id_of(int x, int y) { return x * H + y; }

// A W x H grid joined eight ways, weights 1..100 from the seed.
CarveGraph grid(uint64_t seed, std::vector<double>& weights, std::vector<std::pair<int, int>>& pos) {
    // One weight is drawn per cell in this loop order, so a seed fixes the whole grid.
    Rng rng(seed);
    CarveGraph g;
    weights.assign(W * H, 1);
    pos.assign(W * H, {0, 0});
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) {
            weights[static_cast<size_t>(id_of(x, y))] = static_cast<double>(rng.randi_range(1, 100));
            pos[static_cast<size_t>(id_of(x, y))] = {x, y};
            g.add_point(id_of(x, y), x, y, weights[static_cast<size_t>(id_of(x, y))]);
        }
    // A second pass, so that both ends of a join have been added before connect_points names them.
    // Each neighbouring pair is met from both sides and is therefore joined twice, once in each
    // order.
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y)
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) {
                    const int nx = x + dx, ny = y + dy;
                    // The bounds must be tested before id_of is called, since an outside cell can
                    // share the id of a real one.
                    if ((dx || dy) && nx >= 0 && ny >= 0 && nx < W && ny < H) g.connect_points(id_of(x, y), id_of(nx, ny));
                }
    return g;
}

// A step costs its straight length times the weight of the cell entered: a diagonal into weight 10
// costs about 14.14. The start cell's weight is never paid, so a route and its reverse can differ
// in cost.
double step(const std::vector<std::pair<int, int>>& pos, const std::vector<double>& w, int a, int b) {
    const double dx = pos[static_cast<size_t>(a)].first - pos[static_cast<size_t>(b)].first;
    const double dy = pos[static_cast<size_t>(a)].second - pos[static_cast<size_t>(b)].second;
    return std::sqrt(dx * dx + dy * dy) * w[static_cast<size_t>(b)];
}

// Plain Bellman-Ford relaxation over the grid: the reference cheapest cost.
double reference_cost(const std::vector<std::pair<int, int>>& pos, const std::vector<double>& w, int from, int to) {
    std::vector<double> c(W * H, std::numeric_limits<double>::infinity());
    c[static_cast<size_t>(from)] = 0;
    // Sweeps repeat until one changes nothing. This ends because weights are at least 1, so going
    // round a loop never makes a route cheaper.
    for (bool changed = true; changed;) {
        changed = false;
        for (int a = 0; a < W * H; ++a)
            for (int b = 0; b < W * H; ++b) {
                const auto [ax, ay] = pos[static_cast<size_t>(a)];
                const auto [bx, by] = pos[static_cast<size_t>(b)];
                if (a == b || std::abs(ax - bx) > 1 || std::abs(ay - by) > 1) continue;
                const double v = c[static_cast<size_t>(a)] + step(pos, w, a, b);
                // Gains up to 1e-9 are ignored as rounding. Over the at most 53 steps of a route
                // that stays far below the 1e-6 allowed in the comparison.
                if (v + 1e-9 < c[static_cast<size_t>(b)]) {
                    c[static_cast<size_t>(b)] = v;
                    changed = true;
                }
            }
    }
    return c[static_cast<size_t>(to)];
}

}  // namespace

TEST(CarveGraph, RoutesAreCheapestAndJoined) {
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        std::vector<double> w;
        std::vector<std::pair<int, int>> pos;
        CarveGraph g = grid(seed, w, pos);
        Rng pick(seed * 7);
        for (int k = 0; k < 4; ++k) {
            const int a = static_cast<int>(pick.index(W * H)), b = static_cast<int>(pick.index(W * H));
            const std::vector<int> path = g.get_id_path(a, b);
            // Must stop the test here, as front() and back() need a non-empty route.
            ASSERT_FALSE(path.empty());
            EXPECT_EQ(path.front(), a);
            EXPECT_EQ(path.back(), b);
            double cost = 0;
            for (size_t i = 1; i < path.size(); ++i) {
                const auto [ax, ay] = pos[static_cast<size_t>(path[i - 1])];
                const auto [bx, by] = pos[static_cast<size_t>(path[i])];
                EXPECT_LE(std::max(std::abs(ax - bx), std::abs(ay - by)), 1) << "a route jumps";
                cost += step(pos, w, path[i - 1], path[i]);
            }
            // Costs are compared rather than routes, because two routes may tie. If a equals b the
            // loop adds nothing and both sides are 0.
            EXPECT_NEAR(cost, reference_cost(pos, w, a, b), 1e-6) << "seed " << seed << " " << a << "->" << b;
        }
    }
}

TEST(CarveGraph, EdgeCases) {
    CarveGraph g;
    g.add_point(0, 0, 0, 1);
    g.add_point(1, 1, 0, 1);
    g.add_point(2, 5, 5, 1);  // not joined
    g.connect_points(0, 1);
    // A route to itself is the single id, whereas unreachable or unknown ids give an empty route.
    EXPECT_EQ(g.get_id_path(1, 1), std::vector<int>{1});
    EXPECT_EQ(g.get_id_path(0, 1), (std::vector<int>{0, 1}));
    EXPECT_TRUE(g.get_id_path(0, 2).empty());
    EXPECT_TRUE(g.get_id_path(0, 7).empty());
    EXPECT_TRUE(g.get_id_path(-1, 0).empty());
}
