#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <queue>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/astar.h"
#include "platform/rng.h"

using quelm::AStarGraph;

namespace {

constexpr double kTile = 32.0;

// A w x h board of tiles 32 px apart, id = y * w + x, joined to the 8 (or 4) neighbours.
// `reverse` adds and joins everything in the opposite order, which must not change routes.
AStarGraph make_grid(int w, int h, bool diagonals, bool reverse = false) {
    AStarGraph g;
    const int n = w * h;
    for (int k = 0; k < n; ++k) {
        const int id = reverse ? n - 1 - k : k;
        g.add_point(id, (id % w) * kTile, (id / w) * kTile);
    }
    for (int k = 0; k < n; ++k) {
        const int id = reverse ? n - 1 - k : k;
        const int x = id % w, y = id / w;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if ((dx == 0 && dy == 0) || (!diagonals && dx != 0 && dy != 0)) continue;
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                if (reverse) g.connect_points(ny * w + nx, id); else g.connect_points(id, ny * w + nx);
            }
    }
    return g;
}

double step_cost(const AStarGraph& g, int a, int b) {
    return std::hypot(g.get_point_x(a) - g.get_point_x(b), g.get_point_y(a) - g.get_point_y(b)) * g.get_point_weight(b);
}

double route_cost(const AStarGraph& g, const std::vector<int>& path) {
    double c = 0;
    for (size_t i = 1; i < path.size(); ++i) {
        EXPECT_TRUE(g.are_points_connected(path[i - 1], path[i])) << path[i - 1] << "-" << path[i];
        c += step_cost(g, path[i - 1], path[i]);
    }
    return c;
}

// Plain O(n^2) Dijkstra over the same graph: the cheapest cost, or infinity.
double reference_cost(const AStarGraph& g, int from, int to) {
    const auto ids = g.point_ids();
    const int top = ids.empty() ? 0 : ids.back() + 1;
    std::vector<double> dist(static_cast<size_t>(top), std::numeric_limits<double>::infinity());
    std::vector<bool> done(static_cast<size_t>(top), false);
    dist[static_cast<size_t>(from)] = 0;
    for (;;) {
        int best = -1;
        for (int id : ids)
            if (!done[static_cast<size_t>(id)] && std::isfinite(dist[static_cast<size_t>(id)]) &&
                (best < 0 || dist[static_cast<size_t>(id)] < dist[static_cast<size_t>(best)]))
                best = id;
        if (best < 0) break;
        done[static_cast<size_t>(best)] = true;
        for (int next : g.connections(best)) {
            if (g.is_point_disabled(next)) continue;
            double c = dist[static_cast<size_t>(best)] + step_cost(g, best, next);
            if (c < dist[static_cast<size_t>(next)]) dist[static_cast<size_t>(next)] = c;
        }
    }
    return dist[static_cast<size_t>(to)];
}

}  // namespace

TEST(AStar, EqualRoutesResolveTheSameWayWhateverTheBuildOrder) {
    // Two equally cheap ways from the corner to the centre: the lower id is taken.
    for (bool reverse : {false, true}) {
        AStarGraph g = make_grid(3, 3, false, reverse);
        EXPECT_EQ(g.get_id_path(0, 4), (std::vector<int>{0, 1, 4})) << "reverse=" << reverse;
        EXPECT_EQ(g.get_id_path(4, 0), (std::vector<int>{4, 1, 0})) << "reverse=" << reverse;
    }
    // Across a full board with diagonals there are many equal routes; every pair of
    // points gets the same one from both build orders and from a repeated call.
    AStarGraph a = make_grid(16, 10, true, false), b = make_grid(16, 10, true, true);
    for (int from = 0; from < 160; from += 7)
        for (int to = 0; to < 160; to += 11) {
            auto pa = a.get_id_path(from, to);
            ASSERT_EQ(pa, b.get_id_path(from, to)) << from << "->" << to;
            ASSERT_EQ(pa, a.get_id_path(from, to));
        }
}

TEST(AStar, RouteGoesAroundAHeavyTile) {
    AStarGraph g = make_grid(3, 3, true);
    EXPECT_EQ(g.get_id_path(3, 5), (std::vector<int>{3, 4, 5}));
    // An occupied tile weighs 20: two diagonal steps (about 90.5) beat 32 * 20 + 32.
    ASSERT_TRUE(g.set_point_weight(4, 20.0));
    EXPECT_DOUBLE_EQ(g.get_point_weight(4), 20.0);
    EXPECT_EQ(g.get_id_path(3, 5), (std::vector<int>{3, 1, 5}));  // tie with 3,7,5: lower id
    // The weight of the point left does not count: leaving the heavy tile is cheap.
    EXPECT_EQ(g.get_id_path(4, 5), (std::vector<int>{4, 5}));
    // Walled in on both sides, the heavy tile is crossed after all.
    for (int id : {0, 1, 2, 6, 7, 8}) g.set_point_disabled(id, true);
    EXPECT_EQ(g.get_id_path(3, 5), (std::vector<int>{3, 4, 5}));
    g.set_point_weight(4, 1.0);
    for (int id : {0, 1, 2, 6, 7, 8}) g.set_point_disabled(id, false);
    EXPECT_EQ(g.get_id_path(3, 5), (std::vector<int>{3, 4, 5}));
}

TEST(AStar, RoutesAreTheCheapestUnderRandomWeights) {
    // Weights 1..100 as during level generation, and weights below 1 (where an estimate
    // of plain distance would overshoot and miss the cheapest route).
    quelm::Rng rng(2024);
    AStarGraph g = make_grid(16, 10, true);
    for (int round = 0; round < 6; ++round) {
        for (int id = 0; id < 160; ++id) {
            double w = round % 2 == 0 ? static_cast<double>(rng.randi_range(1, 100)) : 0.1 + rng.randf() * 3.0;
            g.set_point_weight(id, w);
        }
        if (round >= 4)
            for (int i = 0; i < 30; ++i) g.set_point_disabled(static_cast<int>(rng.index(160)), true);
        for (int q = 0; q < 40; ++q) {
            const int from = static_cast<int>(rng.index(160)), to = static_cast<int>(rng.index(160));
            const auto path = g.get_id_path(from, to);
            const double want = reference_cost(g, from, to);
            if (from == to) {
                ASSERT_EQ(path, std::vector<int>{from});
                continue;
            }
            if (!std::isfinite(want)) {
                ASSERT_TRUE(path.empty()) << from << "->" << to;
                continue;
            }
            ASSERT_GE(path.size(), 2u);
            ASSERT_EQ(path.front(), from);
            ASSERT_EQ(path.back(), to);
            for (size_t i = 1; i < path.size(); ++i) ASSERT_FALSE(g.is_point_disabled(path[i]));
            ASSERT_NEAR(route_cost(g, path), want, 1e-9 * want) << "round " << round << ": " << from << "->" << to;
        }
        for (int id = 0; id < 160; ++id) g.set_point_disabled(id, false);
    }
}

TEST(AStar, DisabledPointsAreNeverEntered) {
    AStarGraph g;
    for (int i = 0; i < 3; ++i) g.add_point(i, i * kTile, 0);
    g.connect_points(0, 1);
    g.connect_points(1, 2);
    ASSERT_TRUE(g.set_point_disabled(1, true));
    EXPECT_TRUE(g.is_point_disabled(1));
    EXPECT_TRUE(g.get_id_path(0, 2).empty());
    EXPECT_TRUE(g.get_id_path(0, 1).empty());  // nor as the goal
    EXPECT_EQ(g.get_id_path(1, 2), (std::vector<int>{1, 2}));  // a unit may leave its own tile
    EXPECT_EQ(g.get_id_path(1, 1), (std::vector<int>{1}));
    g.set_point_disabled(1, false);
    EXPECT_EQ(g.get_id_path(0, 2), (std::vector<int>{0, 1, 2}));
}

TEST(AStar, NoRouteSelfRouteAndMissingPoints) {
    AStarGraph g = make_grid(3, 1, false);
    g.add_point(10, 500, 500);  // an island
    EXPECT_TRUE(g.get_id_path(0, 10).empty());
    EXPECT_TRUE(g.get_id_path(10, 0).empty());
    EXPECT_EQ(g.get_id_path(10, 10), (std::vector<int>{10}));
    EXPECT_EQ(g.get_id_path(2, 2), (std::vector<int>{2}));
    EXPECT_TRUE(g.get_id_path(0, 5).empty());   // 5 was never added
    EXPECT_TRUE(g.get_id_path(-1, -1).empty());
    EXPECT_TRUE(g.get_id_path(7, 7).empty());

    ASSERT_TRUE(g.disconnect_points(1, 2));
    EXPECT_FALSE(g.are_points_connected(2, 1));
    EXPECT_TRUE(g.get_id_path(0, 2).empty());
    EXPECT_FALSE(g.disconnect_points(1, 2));
}

TEST(AStar, EditingPointsAndJoins) {
    AStarGraph g;
    EXPECT_FALSE(g.add_point(-1, 0, 0));
    EXPECT_FALSE(g.add_point(AStarGraph::kMaxId + 1, 0, 0));
    EXPECT_FALSE(g.add_point(0, 0, 0, -1.0));
    EXPECT_FALSE(g.add_point(0, 0, 0, std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(g.point_count(), 0);

    ASSERT_TRUE(g.add_point(4, 0, 0));
    ASSERT_TRUE(g.add_point(2, 32, 0, 3.0));
    ASSERT_TRUE(g.add_point(9, 64, 0));
    EXPECT_FALSE(g.connect_points(4, 4));
    EXPECT_FALSE(g.connect_points(4, 5));
    EXPECT_TRUE(g.connect_points(9, 2));
    EXPECT_TRUE(g.connect_points(2, 4));
    EXPECT_TRUE(g.connect_points(4, 2));  // again: still one join
    EXPECT_EQ(g.connections(2), (std::vector<int>{4, 9}));
    EXPECT_EQ(g.point_ids(), (std::vector<int>{2, 4, 9}));
    EXPECT_FALSE(g.set_point_weight(3, 2.0));
    EXPECT_FALSE(g.set_point_weight(2, -0.5));
    EXPECT_DOUBLE_EQ(g.get_point_weight(2), 3.0);
    EXPECT_EQ(g.get_id_path(4, 9), (std::vector<int>{4, 2, 9}));

    // Adding an existing id moves and re-weights it but keeps its joins.
    ASSERT_TRUE(g.add_point(2, 32, 32, 1.5));
    EXPECT_EQ(g.point_count(), 3);
    EXPECT_DOUBLE_EQ(g.get_point_y(2), 32.0);
    EXPECT_TRUE(g.are_points_connected(2, 9));

    // A removed point takes its joins along; the id comes back bare.
    ASSERT_TRUE(g.remove_point(2));
    EXPECT_FALSE(g.remove_point(2));
    EXPECT_FALSE(g.has_point(2));
    EXPECT_TRUE(g.connections(4).empty());
    EXPECT_TRUE(g.get_id_path(4, 9).empty());
    ASSERT_TRUE(g.add_point(2, 32, 0));
    EXPECT_TRUE(g.connections(2).empty());
    EXPECT_TRUE(g.get_id_path(4, 9).empty());

    g.clear();
    EXPECT_EQ(g.point_count(), 0);
    EXPECT_FALSE(g.has_point(4));
    EXPECT_TRUE(g.get_id_path(4, 4).empty());
    // A rebuilt graph routes as a fresh one (the search keeps no stale state).
    AStarGraph fresh = make_grid(4, 4, true);
    g = make_grid(4, 4, true);
    EXPECT_EQ(g.get_id_path(0, 15), fresh.get_id_path(0, 15));
    EXPECT_EQ(g.get_id_path(0, 15), (std::vector<int>{0, 5, 10, 15}));
}

TEST(AStar, ARouteHoldsWhileNoPointItsSearchReadChanges) {
    // The promise the route memory of play rests on: change only weights the search did not
    // read, and a new search takes the very same route, ties included.
    quelm::Rng rng(77);
    for (int round = 0; round < 200; ++round) {
        AStarGraph g = make_grid(16, 10, true);
        for (int i = 0; i < 25; ++i) g.set_point_weight(static_cast<int>(rng.index(160)), 20.0);
        const int from = static_cast<int>(rng.index(160)), to = static_cast<int>(rng.index(160));
        std::vector<uint64_t> read;
        const std::vector<int> route = g.get_id_path(from, to, read);
        ASSERT_EQ(route, g.get_id_path(from, to));
        ASSERT_EQ(read.size(), 3u);
        auto was_read = [&](int id) { return (read[static_cast<size_t>(id) / 64] >> (id % 64)) & 1u; };
        for (int id : route) ASSERT_TRUE(was_read(id)) << id;
        int unread = 0;
        for (int id = 0; id < 160; ++id) {
            if (was_read(id)) continue;
            ++unread;
            g.set_point_weight(id, g.get_point_weight(id) == 1.0 ? 20.0 : 1.0);
        }
        ASSERT_EQ(g.get_id_path(from, to), route) << "round " << round << ": " << from << "->" << to << ", "
                                                  << unread << " unread points changed";
    }
    // And a change the search did read may change the route: the straight line across an
    // open row takes the detour once its middle gets heavy.
    AStarGraph g = make_grid(5, 3, true);
    std::vector<uint64_t> read;
    ASSERT_EQ(g.get_id_path(5, 9, read), (std::vector<int>{5, 6, 7, 8, 9}));
    EXPECT_TRUE(read[0] & (uint64_t{1} << 7));
    g.set_point_weight(7, 20.0);
    EXPECT_NE(g.get_id_path(5, 9), (std::vector<int>{5, 6, 7, 8, 9}));
}

namespace {
bool has_bit(const std::vector<uint64_t>& bits, int id) {
    return (bits[static_cast<size_t>(id) / 64] >> (id % 64)) & 1u;
}
// What stepping onto a point weighs, as search_holds takes it: negative when disabled.
double entry_of(const AStarGraph& g, int id) { return g.is_point_disabled(id) ? -1.0 : g.get_point_weight(id); }
}  // namespace

TEST(AStar, AKeptSearchRecordIsTheOneAFreshSearchMakes) {
    // Random weight changes of every kind (heavier, lighter, disabled, enabled; on the route,
    // beside it, far from it, at either end) after a search: whenever search_holds says the
    // search would go the same way, a fresh search gives the same route and the same record.
    // A kept record is judged again after the next changes, as the route memory of play does.
    quelm::Rng rng(2027);
    enum Weights { kOccupied, kFractional, kCarving };
    int held = 0, given_up = 0, held_past_read = 0, held_past_lighter = 0, held_without_route = 0;
    for (int round = 0; round < 400; ++round) {
        const auto weights = static_cast<Weights>(round % 3);
        AStarGraph g = make_grid(16, 10, round % 5 != 4);
        auto draw_weight = [&] {
            if (weights == kOccupied) return rng.randi_range(0, 4) == 0 ? 20.0 : 1.0;
            if (weights == kFractional) return 1.0 + rng.randf() * 3.0;
            return static_cast<double>(rng.randi_range(1, 100));
        };
        for (int id = 0; id < 160; ++id) g.set_point_weight(id, draw_weight());
        for (int i = 0; i < 8; ++i) g.set_point_disabled(static_cast<int>(rng.index(160)), true);
        // One light point that never changes keeps the lowest weight (the estimate's scale,
        // which the rule takes as unchanged) where it is.
        g.set_point_weight(159, 1.0);
        const int from = static_cast<int>(rng.index(159)), to = static_cast<int>(rng.index(159));
        // Walls, and the ends weighing 1, as in play.
        for (int i = 0; i < 30; ++i)
            if (const int id = static_cast<int>(rng.index(159)); id != from && id != to) g.remove_point(id);
        if (round % 2 == 0) g.set_point_weight(to, 1.0);
        AStarGraph::SearchRecord record;
        std::vector<int> route = g.get_id_path(from, to, record);
        for (int batch = 0; batch < 6; ++batch) {
            std::vector<uint64_t> changed(3, 0);
            std::vector<double> before(160, 0.0), after(160, 0.0);
            const int count = static_cast<int>(rng.randi_range(1, 4));
            for (int c = 0; c < count; ++c) {
                // Mostly points the search looked at, some on the route and its ends.
                int id = static_cast<int>(rng.index(159));
                if (!g.has_point(id)) id = from;
                const int pick = static_cast<int>(rng.randi_range(0, 9));
                if (pick < 2 && !route.empty()) id = route[rng.index(route.size())];
                else if (pick == 2) id = rng.randi_range(0, 1) ? from : to;
                else if (pick < 8)
                    for (int tries = 0; tries < 20 && (!has_bit(record.read, id) || !g.has_point(id)); ++tries)
                        id = static_cast<int>(rng.index(159));
                if (!has_bit(changed, id)) before[static_cast<size_t>(id)] = entry_of(g, id);
                changed[static_cast<size_t>(id) / 64] |= uint64_t{1} << (id % 64);
                switch (rng.randi_range(0, 5)) {
                    case 0: g.set_point_disabled(id, !g.is_point_disabled(id)); break;
                    case 1: g.set_point_weight(id, g.get_point_weight(id) + 19.0); break;
                    case 2: g.set_point_weight(id, std::max(1.0, g.get_point_weight(id) - 19.0)); break;
                    case 3: g.set_point_weight(id, std::max(1.0, g.get_point_weight(id) * 0.999)); break;  // barely lighter
                    default: g.set_point_weight(id, draw_weight()); break;
                }
                after[static_cast<size_t>(id)] = entry_of(g, id);
            }
            ASSERT_EQ(g.lowest_weight(), 1.0);
            AStarGraph::SearchRecord fresh;
            const std::vector<int> again = g.get_id_path(from, to, fresh);
            if (!g.search_holds(record, changed, before, after)) {
                ++given_up;
                route = again;
                record = fresh;
                continue;
            }
            ++held;
            bool read = false, lighter = false;
            for (int id = 0; id < 160; ++id)
                if (has_bit(changed, id) && has_bit(record.read, id) && id != from) {
                    read = true;
                    const double b = before[static_cast<size_t>(id)], a = after[static_cast<size_t>(id)];
                    lighter = lighter || (a >= 0 && (b < 0 || a < b));
                }
            held_past_read += read;
            held_past_lighter += lighter;
            held_without_route += route.empty();
            const std::string where = "round " + std::to_string(round) + " batch " + std::to_string(batch) + ": " +
                                      std::to_string(from) + "->" + std::to_string(to);
            ASSERT_EQ(again, route) << where;
            ASSERT_EQ(fresh.read, record.read) << where;
            ASSERT_EQ(fresh.settled, record.settled) << where;
            ASSERT_EQ(fresh.costs, record.costs) << where;
            ASSERT_TRUE(std::tie(fresh.last_f, fresh.last_h, fresh.last_id, fresh.found) ==
                        std::tie(record.last_f, record.last_h, record.last_id, record.found))
                << where;
        }
    }
    // The rule was put to the test where it matters: changes the search did read, lighter
    // ones among them, and searches that found no way; and it gives up where it must.
    EXPECT_GT(held_past_read, 200);
    EXPECT_GT(held_past_lighter, 50);
    EXPECT_GT(held_without_route, 5);
    EXPECT_GT(given_up, 200);
    EXPECT_GT(held, 0);
}

TEST(AStar, ALighterPointBesideTheRouteMayOrMayNotChangeIt) {
    // A row 0-1-2-3-4 of weight 1 with a heavy second row under it: making a point under the
    // route a little lighter leaves the route; making it light enough to cut a corner does not.
    AStarGraph g = make_grid(5, 3, false);
    for (int id = 5; id < 15; ++id) g.set_point_weight(id, 3.0);
    g.set_point_weight(14, 0.5);  // the lowest weight, out of the way
    AStarGraph::SearchRecord record;
    const std::vector<int> route = g.get_id_path(0, 4, record);
    ASSERT_EQ(route, (std::vector<int>{0, 1, 2, 3, 4}));
    ASSERT_TRUE(has_bit(record.read, 7));
    ASSERT_FALSE(has_bit(record.settled, 7));
    std::vector<uint64_t> changed(1, uint64_t{1} << 7);
    std::vector<double> before(15, 3.0), after(15, 2.0);
    g.set_point_weight(7, 2.0);
    EXPECT_TRUE(g.search_holds(record, changed, before, after));
    EXPECT_EQ(g.get_id_path(0, 4), route);
    // Lighter than the row itself: still not a shorter way (four steps either way), but now
    // a key the search would take out before the goal, so the record is given up.
    after[7] = 0.5;
    g.set_point_weight(7, 0.5);
    EXPECT_FALSE(g.search_holds(record, changed, before, after));
    // Heavier is always fine for a point that was never taken out, and a taken-out point
    // (on the route) is never kept through a change.
    after[7] = 9.0;
    EXPECT_TRUE(g.search_holds(record, changed, before, after));
    changed[0] = uint64_t{1} << 2;
    before[2] = 1.0;
    after[2] = 1.5;
    EXPECT_FALSE(g.search_holds(record, changed, before, after));
}

TEST(AStar, AMovedPointCostsItsNewDistance) {
    // 0 - 1 - 2 in a row, and 0 - 3 - 2 over a point that starts far away, then moves
    // close: the route follows the new distances, both ways.
    AStarGraph g;
    g.add_point(0, 0, 0);
    g.add_point(1, 32, 0);
    g.add_point(2, 64, 0);
    g.add_point(3, 32, 500);
    for (auto [a, b] : {std::pair{0, 1}, {1, 2}, {0, 3}, {3, 2}}) g.connect_points(a, b);
    g.set_point_weight(1, 1.5);
    EXPECT_EQ(g.get_id_path(0, 2), (std::vector<int>{0, 1, 2}));
    g.add_point(3, 32, 1);
    EXPECT_EQ(g.get_id_path(0, 2), (std::vector<int>{0, 3, 2}));
    EXPECT_EQ(g.get_id_path(2, 0), (std::vector<int>{2, 3, 0}));
    g.add_point(3, 32, 500);
    EXPECT_EQ(g.get_id_path(2, 0), (std::vector<int>{2, 1, 0}));
    // Removing and joining again keeps each join's length with it.
    ASSERT_TRUE(g.remove_point(1));
    g.add_point(1, 32, 0, 1.5);
    g.connect_points(1, 0);
    g.connect_points(2, 1);
    EXPECT_EQ(g.get_id_path(0, 2), (std::vector<int>{0, 1, 2}));
    ASSERT_TRUE(g.disconnect_points(0, 1));
    EXPECT_EQ(g.get_id_path(0, 2), (std::vector<int>{0, 3, 2}));
}

namespace {

// The search as plainly as it can be written, from the graph's public face only: the same
// order of expansion (f, then h, then id), the same first-predecessor rule, neighbours in
// increasing id, and the same floating-point steps. It also keeps the set of points it
// looked at.
struct PlainRoute {
    std::vector<int> route;
    std::vector<int> read;  // increasing ids
};

PlainRoute plain_search(const AStarGraph& g, int from, int to) {
    PlainRoute out;
    std::vector<bool> read;
    auto mark = [&](int id) {
        if (static_cast<size_t>(id) >= read.size()) read.resize(static_cast<size_t>(id) + 1, false);
        read[static_cast<size_t>(id)] = true;
    };
    auto finish = [&](std::vector<int> route) {
        out.route = std::move(route);
        for (size_t i = 0; i < read.size(); ++i)
            if (read[i]) out.read.push_back(static_cast<int>(i));
        return out;
    };
    if (!g.has_point(from) || !g.has_point(to)) return finish({});
    mark(from);
    mark(to);
    if (from == to) return finish({from});
    if (g.is_point_disabled(to)) return finish({});
    auto dist = [&](int a, int b) {
        const double dx = g.get_point_x(a) - g.get_point_x(b), dy = g.get_point_y(a) - g.get_point_y(b);
        return std::sqrt(dx * dx + dy * dy);
    };
    const double hw = g.lowest_weight();
    struct Open {
        double f, h;
        int id;
        bool operator<(const Open& o) const {  // priority_queue pops the largest: the best
            if (f != o.f) return f > o.f;
            if (h != o.h) return h > o.h;
            return id > o.id;
        }
    };
    std::map<int, double> cost;
    std::map<int, int> parent;
    std::set<int> closed;
    std::priority_queue<Open> open;
    cost[from] = 0;
    parent[from] = -1;
    open.push({dist(from, to) * hw, dist(from, to) * hw, from});
    bool found = false;
    while (!open.empty()) {
        const Open top = open.top();
        open.pop();
        if (!closed.insert(top.id).second) continue;
        if (top.id == to) {
            found = true;
            break;
        }
        for (int next : g.connections(top.id)) {
            mark(next);
            if (g.is_point_disabled(next) || closed.count(next)) continue;
            const double c = cost[top.id] + dist(top.id, next) * g.get_point_weight(next);
            if (cost.count(next) && c >= cost[next]) continue;
            cost[next] = c;
            parent[next] = top.id;
            const double h = dist(next, to) * hw;
            open.push({c + h, h, next});
        }
    }
    if (!found) return finish({});
    std::vector<int> route;
    for (int at = to; at != -1; at = parent[at]) route.insert(route.begin(), at);
    return finish(std::move(route));
}

std::vector<int> bits_to_ids(const std::vector<uint64_t>& bits) {
    std::vector<int> ids;
    for (size_t i = 0; i < bits.size() * 64; ++i)
        if ((bits[i / 64] >> (i % 64)) & 1u) ids.push_back(static_cast<int>(i));
    return ids;
}

}  // namespace

TEST(AStar, SearchMatchesThePlainSearchRouteForRouteAndReadForRead) {
    // Boards of tiles 32 px apart (where equal costs abound), with holes in the ids, joins
    // to the 8 neighbours or at random, weights as in carving and in play, disabled
    // points, removed and re-added points, moved points, and edits between searches.
    quelm::Rng rng(4242);
    enum Weights { kOnes, kOccupied, kCarving, kFractional };
    int searches = 0, routes_found = 0;
    for (int round = 0; round < 120; ++round) {
        const int w = static_cast<int>(rng.randi_range(2, 16)), h = static_cast<int>(rng.randi_range(1, 10));
        const int spread = static_cast<int>(rng.randi_range(1, 3));  // ids id * spread: unused ids between
        const bool random_joins = round % 3 == 2;
        const auto weights = static_cast<Weights>(round % 4);
        AStarGraph g;
        std::vector<int> ids;
        for (int k = 0; k < w * h; ++k) {
            const int id = k * spread;
            ASSERT_TRUE(g.add_point(id, (k % w) * kTile, (k / w) * kTile));
            ids.push_back(id);
        }
        for (int k = 0; k < w * h; ++k) {
            const int x = k % w, y = k / w;
            if (random_joins) {
                for (int j = 0; j < 3; ++j) g.connect_points(ids[static_cast<size_t>(k)], rng.pick(ids).value());
                continue;
            }
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if ((dx || dy) && nx >= 0 && ny >= 0 && nx < w && ny < h)
                        g.connect_points(ids[static_cast<size_t>(k)], ids[static_cast<size_t>(ny * w + nx)]);
                }
        }
        auto reweigh = [&] {
            for (int id : ids) {
                double wt = 1.0;
                if (weights == kOccupied) wt = rng.randi_range(0, 5) == 0 ? 20.0 : 1.0;
                if (weights == kCarving) wt = static_cast<double>(rng.randi_range(1, 100));
                if (weights == kFractional) wt = 0.1 + rng.randf() * 3.0;
                g.set_point_weight(id, wt);
            }
        };
        reweigh();
        for (int edit = 0; edit < 4; ++edit) {
            for (int q = 0; q < 12; ++q) {
                // Now and then a point that is not there, or an id never used.
                const int from = q == 0 ? static_cast<int>(rng.randi_range(0, w * h * spread)) : rng.pick(ids).value();
                const int to = rng.pick(ids).value();
                const PlainRoute want = plain_search(g, from, to);
                std::vector<uint64_t> read;
                const std::vector<int> got = g.get_id_path(from, to, read);
                ++searches;
                routes_found += got.size() > 1;
                ASSERT_EQ(got, want.route) << "round " << round << " edit " << edit << ": " << from << "->" << to;
                ASSERT_EQ(bits_to_ids(read), want.read) << "round " << round << ": " << from << "->" << to;
                ASSERT_EQ(g.get_id_path(from, to), want.route);
            }
            // Edit the graph for the next searches: each kind of change the search keeps
            // a copy of, or reads directly.
            switch (edit) {
                case 0:
                    for (int i = 0; i < w * h / 6; ++i) g.set_point_disabled(rng.pick(ids).value(), true);
                    reweigh();
                    break;
                case 1:
                    for (int i = 0; i < w * h / 8 && ids.size() > 2; ++i) {
                        const size_t at = rng.index(ids.size());
                        ASSERT_TRUE(g.remove_point(ids[at]));
                        ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(at));
                    }
                    // A removed point may come back elsewhere: its distances are new.
                    if (ids.size() > 2 && !g.has_point(1)) {
                        ASSERT_TRUE(g.add_point(1, (w - 1) * kTile, (h - 1) * kTile + kTile / 2, 0.75));
                        g.connect_points(1, ids.front());
                        g.connect_points(1, ids.back());
                        ids.push_back(1);
                    }
                    break;
                case 2: {
                    const int id = rng.pick(ids).value();
                    g.add_point(id, g.get_point_x(id) + kTile / 2, g.get_point_y(id) - kTile / 3, 1.0);
                    g.add_point(w * h * spread + 5, 0, 0, 0.5);  // a new, lighter point joined to two
                    g.connect_points(w * h * spread + 5, ids.front());
                    g.connect_points(w * h * spread + 5, ids.back());
                    ids.push_back(w * h * spread + 5);
                    if (ids.size() > 3) g.disconnect_points(ids[1], ids[2]);
                    break;
                }
                default:
                    break;
            }
        }
    }
    EXPECT_EQ(searches, 120 * 4 * 12);
    EXPECT_GT(routes_found, searches / 3);  // the cases did reach routes, not only dead ends
}

TEST(AStar, TheSmallestWeightFollowsEveryChange) {
    // The estimate's scale: lowered at once, and found again when the lightest point gets
    // heavier, is removed, or the graph is emptied.
    AStarGraph g = make_grid(3, 3, true);
    EXPECT_EQ(g.lowest_weight(), 1.0);
    g.set_point_weight(4, 0.25);
    EXPECT_EQ(g.lowest_weight(), 0.25);
    g.set_point_weight(2, 0.5);
    EXPECT_EQ(g.lowest_weight(), 0.25);
    g.set_point_weight(4, 3.0);
    EXPECT_EQ(g.lowest_weight(), 0.5);
    g.set_point_weight(4, 0.5);
    g.set_point_weight(2, 7.0);
    EXPECT_EQ(g.lowest_weight(), 0.5);
    ASSERT_TRUE(g.remove_point(4));
    EXPECT_EQ(g.lowest_weight(), 1.0);
    g.set_point_disabled(0, true);  // a disabled point still counts
    g.set_point_weight(0, 0.125);
    EXPECT_EQ(g.lowest_weight(), 0.125);
    EXPECT_EQ(g.get_point_weight(0), 0.125);
    g.clear();
    EXPECT_EQ(g.lowest_weight(), 1.0);
    g.add_point(0, 0, 0, 4.0);
    EXPECT_EQ(g.lowest_weight(), 4.0);
}
