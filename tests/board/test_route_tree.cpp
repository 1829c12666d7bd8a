// One sweep gives the very routes the graph's own search gives, or declines.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "board/route_tree.h"
#include "platform/rng.h"

using namespace quelm;

namespace {

constexpr int kW = 16, kH = 10;
int id_of(int x, int y) { return x * kH + y; }

struct Board {
    int64_t lo = 1, hi = 100;  // weights drawn in lo..hi
    int holes = 0;             // points left out
    int disabled = 0;          // points that may not be stepped onto
    bool wall = false;         // a full column left out: the two halves do not meet
};

// An 8-way grid as the carving uses, with random weights, holes and disabled points.
AStarGraph make_graph(const Board& b, uint64_t seed) {
    Rng rng(seed);
    AStarGraph g;
    std::vector<uint8_t> gone(kW * kH, 0);
    for (int i = 0; i < b.holes; ++i) gone[rng.index(gone.size())] = 1;
    if (b.wall)
        for (int y = 0; y < kH; ++y) gone[static_cast<size_t>(id_of(7, y))] = 1;
    for (int x = 0; x < kW; ++x)
        for (int y = 0; y < kH; ++y)
            if (!gone[static_cast<size_t>(id_of(x, y))])
                g.add_point(id_of(x, y), x, y, static_cast<double>(rng.randi_range(b.lo, b.hi)));
    for (int x = 0; x < kW; ++x)
        for (int y = 0; y < kH; ++y)
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < kW && ny < kH) g.connect_points(id_of(x, y), id_of(nx, ny));
                }
    for (int i = 0; i < b.disabled; ++i) g.set_point_disabled(static_cast<int>(rng.index(kW * kH)), true);
    return g;
}

}  // namespace

TEST(RouteTree, EveryRouteGivenIsTheSearchsOwnAndTiesAreDeclined) {
    struct Case {
        const char* name;
        Board board;
        double least_given;  // share of all routes the sweep must answer
        bool some_declined;  // equal-cost routes abound: some must be left to the search
    };
    const Case cases[] = {
        {"carving weights", {1, 100}, 0.5, false},
        {"few weights, many ties", {1, 3}, 0.0, true},
        {"all alike", {1, 1}, 0.0, true},
        {"free steps", {0, 2}, 0.0, true},
        {"holes and disabled points", {1, 100, 25, 12}, 0.5, false},
        {"two halves", {1, 100, 0, 0, true}, 0.2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int given = 0, declined = 0, total = 0;
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            const AStarGraph g = make_graph(c.board, seed);
            RouteJoins joins;
            joins.read(g);
            RouteTree tree;
            for (int from : {0, id_of(8, 5), id_of(3, 7), id_of(15, 9)}) {
                if (!g.has_point(from)) continue;
                tree.grow(g, joins, from);
                EXPECT_EQ(tree.from(), from);
                for (int to = 0; to < kW * kH; ++to) {
                    if (!g.has_point(to)) continue;
                    ++total;
                    std::vector<int> route = {-7};
                    if (!tree.route_to(to, route)) {
                        EXPECT_EQ(route, std::vector<int>{-7}) << "declining leaves the route alone";
                        ++declined;
                        continue;
                    }
                    ++given;
                    ASSERT_EQ(route, g.get_id_path(from, to)) << "seed " << seed << " " << from << " -> " << to;
                }
            }
        }
        EXPECT_GE(given, static_cast<int>(c.least_given * total)) << given << " of " << total;
        if (c.some_declined) {
            EXPECT_GT(declined, 0);
        }
    }
}

TEST(RouteTree, EndsAndMissingPoints) {
    AStarGraph g = make_graph(Board{1, 100, 0, 0, true}, 3);
    RouteJoins joins;
    joins.read(g);
    RouteTree tree;
    std::vector<int> route;

    tree.grow(g, joins, id_of(2, 2));
    ASSERT_TRUE(tree.route_to(id_of(2, 2), route));
    EXPECT_EQ(route, std::vector<int>{id_of(2, 2)});
    EXPECT_FALSE(tree.route_to(id_of(12, 2), route)) << "the other half is out of reach";
    EXPECT_TRUE(g.get_id_path(id_of(2, 2), id_of(12, 2)).empty());
    EXPECT_FALSE(tree.route_to(id_of(7, 2), route)) << "a point left out";
    EXPECT_FALSE(tree.route_to(-1, route));
    EXPECT_FALSE(tree.route_to(kW * kH + 5, route)) << "an id beyond the joins read";

    // A start the joins do not know answers nothing.
    tree.grow(g, joins, id_of(7, 4));
    EXPECT_FALSE(tree.route_to(id_of(7, 4), route));
    EXPECT_FALSE(tree.route_to(id_of(2, 2), route));

    // A disabled start may still be left; a disabled end is never reached.
    g.set_point_disabled(id_of(2, 2), true);
    tree.grow(g, joins, id_of(2, 2));
    int given = 0;
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < kH; ++y)
            if (tree.route_to(id_of(x, y), route)) {
                ++given;
                EXPECT_EQ(route, g.get_id_path(id_of(2, 2), id_of(x, y)));
            }
    EXPECT_GT(given, 30);
    tree.grow(g, joins, id_of(4, 4));
    EXPECT_FALSE(tree.route_to(id_of(2, 2), route));
    EXPECT_TRUE(g.get_id_path(id_of(4, 4), id_of(2, 2)).empty());
}
