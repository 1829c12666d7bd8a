// Next steps on the walkable graph, the swap rules, routes and the greedy approach.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/range_queries.h"
#include "core/paths.h"
#include "support/board_fixture.h"

using namespace quelm;
using quelm::test::BoardFixture;

namespace {

bool contains(const std::vector<TileRef>& v, TileRef t) { return std::find(v.begin(), v.end(), t) != v.end(); }

// Seven units in rooms with gaps between them.
const std::vector<std::string> kWalledRooms = {
    "################",
    "#a.....#.......#",
    "#..b...#...#...#",
    "#......#...#.c.#",
    "#...d......#...#",
    "#..........#...#",
    "#.....e#.......#",
    "#......#...f...#",
    "#g.....#.......#",
    "################",
};

}  // namespace

// A one-wide corridor: the only way to the goal is through the occupant's tile.
TEST(Paths, SwapRulesInACorridor) {
    struct Case {
        const char* name;
        int mover_range;
        std::vector<std::string> mover_traits;
        char occupant;  // lowercase: same side as the mover; uppercase: the other side
        int occupant_range;
        std::vector<std::string> occupant_traits;
        bool swaps;
    };
    const std::vector<Case> cases = {
        {"equal range, no traits", 1, {}, 'o', 1, {}, false},
        {"occupant is stationary", 3, {}, 'o', 1, {"stationary"}, true},
        {"mover has the shorter range", 1, {}, 'o', 3, {}, true},
        {"mover has the longer range", 3, {}, 'o', 1, {}, false},
        {"familiar behind a non-familiar of equal range", 2, {"Familiar"}, 'o', 2, {}, true},
        {"familiar behind a longer-ranged non-familiar", 1, {"Familiar"}, 'o', 2, {}, true},
        {"familiar behind another familiar", 2, {"Familiar"}, 'o', 2, {"Familiar"}, false},
        {"familiar with the longer range", 3, {"Familiar"}, 'o', 1, {}, false},
        {"a stationary unit of the other side", 1, {}, 'O', 5, {"stationary"}, false},
    };
    for (const Case& c : cases) {
        BoardFixture b({
            "########",
            std::string("#m") + c.occupant + "...g#",
            "########",
        });
        b.unit('m').range_attack = c.mover_range;
        for (const auto& t : c.mover_traits) b.unit('m').add_trait(t);
        b.unit(c.occupant).range_attack = c.occupant_range;
        for (const auto& t : c.occupant_traits) b.unit(c.occupant).add_trait(t);
        const TileRef step = path_queries::new_path(b.level, b.tile_of('m'), b.tile_of('g'));
        if (c.swaps) EXPECT_EQ(step, b.tile_of(c.occupant)) << c.name;
        else EXPECT_TRUE(step.is_none()) << c.name;
    }
}

TEST(Paths, EnemiesFollowTheSameRulesOnTheirSide) {
    BoardFixture b({"#MO..@#"});
    b.unit('O').add_trait("stationary");
    EXPECT_EQ(path_queries::new_path(b.level, b.tile_of('M'), b.tile_of('@')), b.tile_of('O'));
}

TEST(Paths, RouteGoesAroundAnOccupiedTile) {
    struct Case {
        const char* middle;  // what stands on the straight way
        bool detour;
    };
    const std::vector<Case> cases = {{".", false}, {"E", true}, {"e", true}};
    for (const Case& c : cases) {
        BoardFixture b({
            "#######",
            "#.....#",
            std::string("#m.") + c.middle + ".g#",
            "#######",
        });
        const TileRef middle = b.at(3, 2);
        const TileRef step = path_queries::new_path(b.level, b.tile_of('m'), b.tile_of('g'));
        ASSERT_FALSE(step.is_none()) << c.middle;
        EXPECT_EQ(range_queries::get_range_between_tiles(step, b.tile_of('m')), 1);
        // new_path leaves the play weights in place: 20 on occupied tiles, 1 elsewhere.
        EXPECT_DOUBLE_EQ(b.level.astar.walkable_weight(b.level, middle), c.detour ? 20.0 : 1.0);
        const auto route = range_queries::get_tiles_in_walkable_path_to_target(b.level, b.tile_of('m'), b.tile_of('g'));
        EXPECT_EQ(contains(route, middle), !c.detour) << c.middle;
        if (!c.detour) {
            EXPECT_EQ(step, b.at(2, 2));
        }
    }
}

TEST(Paths, NoStepNextToTheGoalOrWithoutAWay) {
    BoardFixture b({
        "#m.#g.",
        "#..###",
    });
    const TileRef m = b.tile_of('m');
    EXPECT_TRUE(path_queries::new_path(b.level, m, b.at(2, 1)).is_none());  // next to start
    EXPECT_TRUE(path_queries::new_path(b.level, m, m).is_none());
    EXPECT_TRUE(path_queries::new_path(b.level, m, b.tile_of('g')).is_none());  // walled off
    EXPECT_TRUE(path_queries::new_path(b.level, m, TileRef{}).is_none());
    EXPECT_TRUE(range_queries::get_tiles_in_ground_path_to_target(b.level, m, b.tile_of('g')).empty());
    EXPECT_EQ(range_queries::get_tiles_in_ground_path_to_target(b.level, m, b.at(2, 1)), std::vector<TileRef>{b.at(2, 1)});
}

TEST(Paths, WithAlliesStepsOnlyOntoListedUnits) {
    BoardFixture b({"#mXy.g#"});
    const std::vector<UnitRef> allies = {b.ref('m'), b.ref('y')};
    EXPECT_TRUE(path_queries::new_path_with_allies(b.level, b.tile_of('m'), b.tile_of('g'), allies).is_none());
    EXPECT_EQ(path_queries::new_path_with_allies(b.level, b.tile_of('X'), b.tile_of('g'), allies), b.tile_of('y'));
    EXPECT_TRUE(path_queries::new_path_with_allies(b.level, b.tile_of('X'), b.tile_of('g'), {}).is_none());
}

TEST(Paths, GraphsFollowTheBoardOnceRebuilt) {
    BoardFixture b({
        "#.....#",
        "#m.#.g#",
        "#.....#",
    });
    EXPECT_EQ(range_queries::get_tiles_in_ground_path_to_target(b.level, b.tile_of('m'), b.tile_of('g')).size(), 4u);
    // Close the gaps above and below the wall; the ground graph follows by itself, the
    // walkable graph when the level rebuilds it.
    for (int y : {0, 2}) {
        b.tile(3, y).kind = TileType::WALL;
        b.level.update_type(b.at(3, y), b.rng);
    }
    EXPECT_TRUE(range_queries::get_tiles_in_ground_path_to_target(b.level, b.tile_of('m'), b.tile_of('g')).empty());
    b.level.astar.create_new(b.level, b.level.Tile_Ground);
    EXPECT_TRUE(path_queries::new_path(b.level, b.tile_of('m'), b.tile_of('g')).is_none());
}

TEST(Paths, CarvingWeightsAreWholeNumbersFrom1To100) {
    BoardFixture b({"........", "........"});
    b.level.astar.create_new(b.level, b.level.Tile_Ground);
    b.level.astar.randomize_weights(b.level, b.rng);
    bool varied = false;
    const double first = b.level.astar.walkable_weight(b.level, b.at(0, 0));
    for (TileRef t : b.level.Tile_Ground) {
        const double w = b.level.astar.walkable_weight(b.level, t);
        EXPECT_GE(w, 1.0);
        EXPECT_LE(w, 100.0);
        EXPECT_EQ(w, static_cast<int>(w));
        varied = varied || w != first;
    }
    EXPECT_TRUE(varied);
}

TEST(Paths, BestDirection) {
    {
        BoardFixture b({"#A#", "aXb", "cde", "...", "..g"});  // X boxed in
        EXPECT_TRUE(path_queries::get_best_direction(b.level, b.tile_of('X'), b.tile_of('g'), b.rng).is_none());
    }
    {
        BoardFixture b({"#.#", "aXb", "cde", "...", "..g"});  // one free neighbour, even away from the goal
        EXPECT_EQ(path_queries::get_best_direction(b.level, b.tile_of('X'), b.tile_of('g'), b.rng), b.at(1, 0));
    }
    {
        BoardFixture b({
            "X.......",
            "........",
            "......g.",
        });
        const TileRef step = path_queries::get_best_direction(b.level, b.tile_of('X'), b.tile_of('g'), b.rng);
        EXPECT_EQ(step, b.at(1, 1));  // the neighbour nearest the goal starts the greedy walk
    }
    {
        // The greedy walk runs into a dead end: a random free neighbour of the start.
        BoardFixture b({
            "..#....",
            ".X#.g..",
            "..#....",
        });
        const std::vector<TileRef> free = range_queries::get_border_tiles(b.level, b.tile_of('X'));
        for (int i = 0; i < 20; ++i) {
            const TileRef step = path_queries::get_best_direction(b.level, b.tile_of('X'), b.tile_of('g'), b.rng);
            EXPECT_TRUE(contains(free, step));
        }
    }
    {
        BoardFixture b({"..", "X.", ".g"});  // already next to the goal: stay
        EXPECT_EQ(path_queries::get_best_direction(b.level, b.tile_of('X'), b.tile_of('g'), b.rng), b.tile_of('X'));
    }
}

// Routes remembered across moves must be the routes a fresh search finds: a unit walking
// elsewhere keeps a route only when the search never looked at the tiles it left or took.
TEST(Paths, RememberedRoutesMatchFreshSearchesAsUnitsMove) {
    BoardFixture b(kWalledRooms);
    const std::string movers = "abcdefg";
    // The same few goals all along, so most answers come from what was remembered.
    const std::vector<TileRef> goals = {b.at(14, 1), b.at(1, 5), b.at(9, 8), b.at(6, 1)};
    for (int round = 0; round < 300; ++round) {
        // Somebody steps to a free ground tile next to him (or stays when boxed in).
        const char c = movers[b.rng.index(movers.size())];
        const std::vector<TileRef> free = range_queries::get_border_tiles(b.level, b.tile_of(c));
        if (!free.empty()) {
            ASSERT_TRUE(b.level.place(b.ref(c), free[b.rng.index(free.size())]));
        }
        for (char from : movers)
            for (TileRef goal : goals) {
                const std::vector<TileRef> kept = b.level.astar.play_route(b.level, b.tile_of(from), goal);
                RouteFinder fresh;
                fresh.build_for_play(b.level);
                const std::vector<TileRef> searched = fresh.play_route(b.level, b.tile_of(from), goal);
                ASSERT_EQ(kept, searched) << "round " << round << ", from " << from << "\n" << b.draw();
            }
    }
}

// Building the graphs again over an unchanged board is cheap, but must leave them as a
// fresh build would: carving weights gone, routes those of the new board.
TEST(Paths, RebuildingAnUnchangedBoardActsAsAFreshBuild) {
    BoardFixture b({
        "#..........#....",
        "#.m..####..#.g..",
        "#.......#..#....",
        "#.......#.......",
    });
    Level& lv = b.level;
    lv.astar.build_for_play(lv);
    lv.astar.randomize_weights(lv, b.rng);
    const TileRef m = b.tile_of('m'), g = b.tile_of('g');
    const std::vector<TileRef> carved = lv.astar.route_walkable(lv, m, g);
    lv.astar.build_for_play(lv);
    for (TileRef t : lv.Tile_Ground) ASSERT_EQ(lv.astar.walkable_weight(lv, t), 1.0);
    RouteFinder fresh;
    fresh.build_for_play(lv);
    EXPECT_EQ(lv.astar.route_walkable(lv, m, g), fresh.route_walkable(lv, m, g));
    EXPECT_EQ(lv.astar.play_route(lv, m, g), fresh.play_route(lv, m, g));
    EXPECT_NE(carved, fresh.route_walkable(lv, m, g)) << "the carving weights should have bent the first route";

    // A wall across the gap at (11, 3), then a rebuild: the remembered routes, the
    // line of fire and the ground routes all follow.
    ASSERT_TRUE(range_queries::is_range_unblocked(lv, b.at(10, 3), b.at(12, 3)));
    const size_t ground_before = range_queries::get_tiles_in_ground_path_to_target(lv, m, g).size();
    b.tile(11, 3).kind = TileType::WALL;
    lv.update_type(b.at(11, 3), b.rng);
    lv.astar.build_for_play(lv);
    EXPECT_FALSE(range_queries::is_range_unblocked(lv, b.at(10, 3), b.at(12, 3)));
    EXPECT_TRUE(lv.astar.play_route(lv, m, g).empty());
    EXPECT_TRUE(range_queries::get_tiles_in_ground_path_to_target(lv, m, g).empty());
    EXPECT_GT(ground_before, 0u);
}

// A unit hemmed in by its own side gets no step without a search, and the walkable graph
// is left weighted as a search leaves it (other queries read those weights).
TEST(Paths, AHemmedInUnitLeavesTheWeightsAsASearchWould) {
    const std::vector<std::string> rows = {
        "#######",
        "#abc..#",
        "#dmf.g#",
        "#hij..#",
        "#######",
    };
    BoardFixture searched(rows), hemmed(rows);
    // The same board, but one neighbour gives way: the full search runs there.
    searched.unit('f').add_trait("stationary");
    const TileRef m = hemmed.tile_of('m'), g = hemmed.tile_of('g');
    EXPECT_TRUE(path_queries::new_path(hemmed.level, m, g).is_none());
    EXPECT_FALSE(path_queries::new_path(searched.level, m, g).is_none());
    for (TileRef t : hemmed.level.Tile_Ground)
        EXPECT_EQ(hemmed.level.astar.walkable_weight(hemmed.level, t), searched.level.astar.walkable_weight(searched.level, t))
            << t.x << "," << t.y;
    EXPECT_EQ(hemmed.level.astar.walkable_weight(hemmed.level, m), 1.0);
    EXPECT_EQ(hemmed.level.astar.walkable_weight(hemmed.level, hemmed.at(1, 1)), 20.0);
}

// A play query weights every ground tile by who stands there (20 occupied, 1 free), sets
// its two ends to 1, and leaves every other walkable point as it was. Checked after each
// query against that rule, worked out from the weights just before it, while units move
// and leave, ends fall off the ground list, and outside weights and rebuilds come
// between; and every route against a fresh search over the same weights.
TEST(Paths, PlayWeightsFollowTheBoardWhateverCameBetween) {
    BoardFixture b(kWalledRooms);
    Level& lv = b.level;
    const std::string movers = "abcdefg";
    const TileRef wall = b.at(7, 1);  // a walkable point off the ground list while the graph covers it
    std::vector<TileRef> walk = lv.Tile_Ground;
    lv.astar.create_new(lv, walk);
    auto any_of = [&](const std::vector<TileRef>& v) { return v[b.rng.index(v.size())]; };
    const std::vector<TileRef> starts = {b.at(2, 2), b.at(5, 5), b.at(12, 7)};
    const std::vector<TileRef> goals = {b.at(14, 1), b.at(1, 5), b.at(9, 8)};
    int outside = 0;
    for (int round = 0; round < 400; ++round) {
        const char c = movers[b.rng.index(movers.size())];
        switch (b.rng.index(12)) {
            case 0: lv.vacate(b.ref(c)); break;
            case 1:
                lv.astar.set_walkable_weight(lv, any_of(walk), 7.0);
                ++outside;
                break;
            case 2:  // over the ground and the wall tile, or the ground alone: the same graph or a new one
                walk = lv.Tile_Ground;
                if (b.rng.index(2) == 0) walk.push_back(wall);
                lv.astar.create_new(lv, walk);
                ++outside;
                break;
            case 3:
                lv.astar.randomize_weights(lv, b.rng);
                ++outside;
                break;
            case 4:
            case 5:
            case 6:
                break;  // only queries this round
            default: {
                const Unit* u = lv.get(b.ref(c));
                const bool on_board = u && lv.get(u->residence);
                for (TileRef t : on_board ? range_queries::get_border_tiles(lv, u->residence) : lv.Tile_Ground)
                    if (!lv.get(t)->resident && lv.place(b.ref(c), t)) break;
            }
        }
        for (int q = 0; q < 5; ++q) {
            // A few ends all along, so that remembered routes are asked for again.
            const TileRef from = q == 2 ? wall : any_of(starts), to = any_of(goals);
            std::vector<double> want;
            for (TileRef t : walk) {
                const bool ground = std::find(lv.Tile_Ground.begin(), lv.Tile_Ground.end(), t) != lv.Tile_Ground.end();
                want.push_back(t == from || t == to ? 1.0
                               : ground             ? (lv.resident(t) ? 20.0 : 1.0)
                                                    : lv.astar.walkable_weight(lv, t));
            }
            const std::vector<TileRef> kept = lv.astar.play_route(lv, from, to);
            for (size_t i = 0; i < walk.size(); ++i)
                ASSERT_EQ(lv.astar.walkable_weight(lv, walk[i]), want[i])
                    << "round " << round << ", tile " << walk[i].x << "," << walk[i].y << "\n" << b.draw();
            RouteFinder fresh;
            fresh.create_new(lv, walk);  // the same list numbers the tiles the same
            for (TileRef t : walk) fresh.set_walkable_weight(lv, t, lv.astar.walkable_weight(lv, t));
            ASSERT_EQ(kept, fresh.route_walkable(lv, from, to)) << "round " << round << "\n" << b.draw();
        }
    }
    EXPECT_GT(outside, 60);
}
