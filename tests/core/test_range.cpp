// Grid distances, line of fire, lines, nearest tiles, random picks, sides and sight.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/range_queries.h"
#include "support/board_fixture.h"

using namespace quelm;
using quelm::test::BoardFixture;

namespace {

using XY = std::pair<int, int>;

// Keeps the order of the tiles, so comparisons against the result check order as well as content.
std::vector<XY> coords(const std::vector<TileRef>& tiles) {
    std::vector<XY> out;
    for (TileRef t : tiles) out.emplace_back(t.x, t.y);
    return out;
}

}  // namespace

TEST(Range, AdjacentVectorsKeepOrderAndClipToTheGrid) {
    struct Case {
        int x, y;
        std::vector<XY> want;
    };
    // The full order shows at 5,5; elsewhere the neighbours off the 16 by 10 grid drop out and the
    // rest keep their places. At 15,9 only 15,8 then 14,9 then 14,8 remain.
    const std::vector<Case> cases = {
        {0, 0, {{0, 1}, {1, 1}, {1, 0}}},
        {15, 9, {{15, 8}, {14, 9}, {14, 8}}},
        {5, 5, {{5, 6}, {6, 6}, {6, 5}, {5, 4}, {6, 4}, {4, 5}, {4, 6}, {4, 4}}},
        {15, 0, {{15, 1}, {14, 0}, {14, 1}}},
        {0, 9, {{1, 9}, {0, 8}, {1, 8}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(range_queries::get_adjacent_vectors(c.x, c.y), c.want) << "at " << c.x << "," << c.y;
}

TEST(Range, GridDistanceAndReach) {
    BoardFixture b({"................"});
    struct Case {
        XY a, b;
        int r;
        int range;
        bool in_range;
    };
    // Distance is the larger of the two axis differences: 0,0 to 3,2 is 3, so radius 3 reaches it
    // and radius 2 does not. A tile is not in range of itself, whatever the radius, as 4,4 with
    // radius 5 shows.
    const std::vector<Case> cases = {
        {{0, 0}, {3, 2}, 3, 3, true},  {{0, 0}, {3, 2}, 2, 3, false}, {{4, 4}, {4, 4}, 5, 0, false},
        {{1, 1}, {2, 2}, 0, 1, false}, {{1, 1}, {2, 2}, 1, 1, true},  {{1, 1}, {0, 0}, 1, 1, true},
        {{0, 0}, {15, 9}, 30, 15, true},
    };
    for (const Case& c : cases) {
        const TileRef ta = b.at(c.a.first, c.a.second), tb = b.at(c.b.first, c.b.second);
        EXPECT_EQ(range_queries::get_range_between_tiles(ta, tb), c.range);
        EXPECT_EQ(range_queries::tile_is_in_range(ta, tb, c.r), c.in_range)
            << c.a.first << "," << c.a.second << " -> " << c.b.first << "," << c.b.second << " r " << c.r;
    }
    // A reference to no tile is out of range even with a radius wider than the board.
    EXPECT_FALSE(range_queries::tile_is_in_range(TileRef{}, b.at(0, 0), 30));
}

TEST(Range, LineOfFireOverDrawnAndBlankWalls) {
    BoardFixture b({
        "#########",
        "#..#.. .#",
        "#.......#",
        "#########",
    });
    struct Case {
        XY a, b;
        bool free;
        const char* why;
    };
    // Only tiles strictly between the two ends can block, so a wall may itself be the start or the
    // target. From 2,2 to 4,1 the step between may be 3,1 (drawn wall) or 3,2 (open); one blocked
    // choice is enough to block the line. A change that accepts any free route would break both
    // corner cases.
    const std::vector<Case> cases = {
        {{1, 1}, {4, 1}, false, "drawn wall between in a straight row"},
        {{4, 1}, {1, 1}, false, "the same the other way"},
        {{5, 1}, {7, 1}, true, "a blank wall between never blocks"},
        {{1, 2}, {7, 2}, true, "open row"},
        {{2, 2}, {4, 1}, false, "corner tie: one of two equally short routes passes the drawn wall"},
        {{4, 1}, {2, 2}, false, "corner tie the other way"},
        {{2, 2}, {4, 2}, true, "the same distance along the open row"},
        {{2, 1}, {3, 2}, true, "a neighbour past the wall corner: nothing lies between"},
        {{2, 1}, {3, 1}, true, "aiming at a drawn wall next to you"},
        {{3, 1}, {1, 1}, true, "from a wall to the tiles beside it"},
        {{3, 0}, {3, 2}, false, "from a wall through another wall"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(range_queries::is_range_unblocked(b.level, b.at(c.a.first, c.a.second), b.at(c.b.first, c.b.second)),
                  c.free)
            << c.why;
    // 1,2 to 7,2 is 6 steps, so radius 6 is the smallest that reaches. The last check has radius
    // to spare and fails on the wall alone.
    EXPECT_TRUE(range_queries::tile_is_in_range_unblocked(b.level, b.at(1, 2), b.at(7, 2), 6));
    EXPECT_FALSE(range_queries::tile_is_in_range_unblocked(b.level, b.at(1, 2), b.at(7, 2), 5));
    EXPECT_FALSE(range_queries::tile_is_in_range_unblocked(b.level, b.at(1, 1), b.at(4, 1), 30));
}

TEST(Range, LineOfFireFollowsARetiledBoard) {
    BoardFixture b({"#.....#"});
    // Asking the same pair before the change proves the row was open, and would expose an answer
    // remembered from this call and not renewed by update_type.
    ASSERT_TRUE(range_queries::is_range_unblocked(b.level, b.at(1, 0), b.at(5, 0)));
    b.tile(3, 0).kind = TileType::WALL;
    // Writing the tile's kind directly is followed by update_type, which brings the level's own
    // records in step with it.
    b.level.update_type(b.at(3, 0), b.rng);
    EXPECT_FALSE(range_queries::is_range_unblocked(b.level, b.at(1, 0), b.at(5, 0)));
    b.tile(3, 0).drawn = false;  // the wall loses its picture: a blank wall no longer blocks
    b.level.update_type(b.at(3, 0), b.rng);
    EXPECT_TRUE(range_queries::is_range_unblocked(b.level, b.at(1, 0), b.at(5, 0)));
}

TEST(Range, TilesInLineRunToTheBoardEdgeOverWalls) {
    BoardFixture b({
        "................",
        "....#...........",
        "................",
        "................",
    });
    // The start tile 0,1 is not part of the line, and the wall at x 4 is left out without ending
    // it.
    std::vector<XY> row1;
    for (int x = 1; x < 16; ++x)
        if (x != 4) row1.emplace_back(x, 1);
    struct Case {
        XY a, b;
        std::vector<XY> want;
        const char* why;
    };
    // The second tile gives only a direction; the line runs on past it. Results come in
    // ground-list order, not walking order: going west from 3,1 meets x 2, 1, 0 but returns 0, 1,
    // 2.
    const std::vector<Case> cases = {
        {{0, 1}, {2, 1}, row1, "east along row 1: the drawn wall is skipped, the line goes on to x 15"},
        {{3, 1}, {0, 1}, {{0, 1}, {1, 1}, {2, 1}}, "west to the edge, in ground-list order"},
        {{0, 0}, {2, 2}, {{1, 1}, {2, 2}, {3, 3}}, "diagonal stops at the last row"},
        {{5, 0}, {5, 9}, {{5, 1}, {5, 2}, {5, 3}}, "toward a tile off the drawing: south until the ground ends"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(coords(range_queries::get_tiles_in_line(b.level, b.at(c.a.first, c.a.second), b.at(c.b.first, c.b.second))),
                  c.want)
            << c.why;
    // Guards the expected list itself: x 1 to 15 is 15 tiles, less the wall.
    EXPECT_EQ(row1.size(), 14u);
}

TEST(Range, ClosestAndFurthestTiesGoToTheEarliestInList) {
    BoardFixture b({"......."});
    const TileRef t = b.at(3, 0);
    struct Case {
        std::vector<XY> list;
        XY closest, furthest;
    };
    // Measured from 3,0. In the last case the distances are 3, 1, 1, 3, so 4,0 is closest and 6,0
    // furthest, each ahead of its equal later in the list. A comparison that also replaces on
    // equality would pick 2,0 and 0,0.
    const std::vector<Case> cases = {
        {{{5, 0}, {1, 0}}, {5, 0}, {5, 0}},
        {{{1, 0}, {5, 0}}, {1, 0}, {1, 0}},
        {{{6, 0}, {4, 0}, {2, 0}, {0, 0}}, {4, 0}, {6, 0}},
    };
    for (const Case& c : cases) {
        std::vector<TileRef> list;
        for (auto [x, y] : c.list) list.push_back(b.at(x, y));
        EXPECT_EQ(range_queries::get_closest_tile(t, list), b.at(c.closest.first, c.closest.second));
        EXPECT_EQ(range_queries::get_furthest_tile(t, list), b.at(c.furthest.first, c.furthest.second));
    }
    EXPECT_TRUE(range_queries::get_closest_tile(t, {}).is_none());
    EXPECT_TRUE(range_queries::get_furthest_tile(t, {}).is_none());
}

TEST(Range, TilesAroundATile) {
    BoardFixture b({
        "#...",
        ".@A ",
        "..>.",
    });
    const TileRef p = b.tile_of('@');
    // Of the eight neighbours the wall at 0,0 and the occupied 2,1 drop out. The stairs at 2,2
    // count as ground.
    EXPECT_EQ(coords(range_queries::get_border_tiles(b.level, p)),
              (std::vector<XY>{{1, 0}, {2, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}));
    // Any kind, all-tiles (column) order; occupied ones left out.
    EXPECT_EQ(coords(range_queries::get_border_tiles_all(b.level, p)),
              (std::vector<XY>{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 2}}));
    EXPECT_EQ(range_queries::get_border_tiles_all_even_occupied(b.level, p).size(), 8u);
    // Measured from 0,2: the unit at 1,1 is one step away and the one at 2,1 is two.
    EXPECT_EQ(coords(range_queries::get_border_tiles_occupied_in_range(b.level, b.at(0, 2), 2)),
              (std::vector<XY>{{1, 1}, {2, 1}}));
    // Radius 0 still yields the centre here, unlike tile_is_in_range, which rejects a tile against
    // itself.
    EXPECT_EQ(coords(range_queries::get_all_tiles_in_range(b.level, p, 0)), (std::vector<XY>{{1, 1}}));
    EXPECT_EQ(range_queries::get_tiles_in_range(b.level, p, 1).size(), 7u);
    // The centre comes last; in column order it would stand before 2,0.
    EXPECT_EQ(range_queries::get_all_tiles_in_range(b.level, p, 1).back(), p);
    // Ten tiles are not walls, stairs included, and two of them are occupied.
    EXPECT_EQ(range_queries::get_open_tiles(b.level).size(), 8u);
    EXPECT_TRUE(range_queries::is_adjacent_enemy(b.level, b.ref('@'), b.level.Enemies));
    // The list passed in decides who counts as an enemy. Allies holds only the asking unit, which
    // is not adjacent to itself.
    EXPECT_FALSE(range_queries::is_adjacent_enemy(b.level, b.ref('@'), b.level.Allies));
    EXPECT_EQ(range_queries::get_adjacent_allies(b.level, b.ref('A'), b.level.Allies), std::vector<UnitRef>{b.ref('@')});
}

TEST(Range, RandomPicksGiveNoneWhenNothingQualifies) {
    BoardFixture full({"@A.", "Bc."});
    EXPECT_FALSE(range_queries::get_random_open_tile(full.level, full.rng).is_none());
    full.add_unit('d', 2, 0, "ally");
    full.add_unit('e', 2, 1, "ally");
    // The two added units took the last free tiles, so the pick must give none rather than an
    // occupied tile.
    EXPECT_TRUE(range_queries::get_random_open_tile(full.level, full.rng).is_none());

    BoardFixture one({"@.A"});
    // With a single open tile the outcome does not depend on the random state, so repeated draws
    // are exact.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(range_queries::get_random_open_tile(one.level, one.rng), one.at(1, 0));

    one.tile(2, 0).tileset = "grass";
    // The string names the tileset to avoid. The grass tile qualifies although a unit stands on
    // it, so this pick does not require an open tile.
    EXPECT_EQ(range_queries::get_random_ground_tile_non_terrain(one.level, one.rng, "test"), one.at(2, 0));
    // The temporary board lives until the end of the full expression, long enough for the call to
    // use its level.
    EXPECT_TRUE(range_queries::get_random_ground_tile_non_terrain(BoardFixture({"#"}).level, one.rng, "x").is_none());
}

TEST(Range, AlliancesTable) {
    BoardFixture b({"@aA."});
    b.add_unit('x', 3, 0, "enemy");
    // Taken out of the list but not off the board, so the unit can still be looked up while having
    // no side.
    std::erase(b.level.Enemies, b.ref('x'));  // in neither list
    struct Case {
        char who;
        const std::vector<UnitRef>* enemy;
        const std::vector<UnitRef>* allied;
    };
    // A unit found in neither list gets Enemies as both its foes and its friends.
    const std::vector<Case> cases = {
        {'@', &b.level.Enemies, &b.level.Allies},
        {'a', &b.level.Enemies, &b.level.Allies},
        {'A', &b.level.Allies, &b.level.Enemies},
        {'x', &b.level.Enemies, &b.level.Enemies},
    };
    for (const Case& c : cases) {
        // Addresses are compared, so the functions must hand back the level's own lists and not
        // equal copies.
        EXPECT_EQ(&range_queries::get_enemy_alliance(b.level, b.ref(c.who)), c.enemy) << c.who;
        EXPECT_EQ(&range_queries::get_allied_alliance(b.level, b.ref(c.who)), c.allied) << c.who;
    }
    // The player stands first among the allies.
    EXPECT_EQ(b.level.Allies.front(), b.ref('@'));
}

TEST(Range, GroundListJoinsOnceInFirstJoinOrder) {
    BoardFixture b({"#...#"});
    // A copy, so later changes to the level's list cannot alter what it is compared with.
    const std::vector<TileRef> before = b.level.Tile_Ground;
    ASSERT_EQ(before.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // The middle tile is recreated on purpose of order: removing and appending it again would
        // move it behind 3,0 and fail the comparison below.
        b.level.create_tile(b.at(2, 0), "other", b.rng);  // recreated
        b.level.update_type(b.at(1, 0), b.rng);          // retiled
        b.level.update_type(b.at(3, 0), b.rng);
    }
    EXPECT_EQ(b.level.Tile_Ground, before);
    // The grid has 160 tiles whatever the drawing shows; those not drawn are walls, here 160 less
    // 3.
    EXPECT_EQ(b.level.Tile_Wall.size(), 157u);
    // A wall that becomes ground joins at the end, once.
    b.tile(4, 0).kind = TileType::STAIRS;
    b.level.update_type(b.at(4, 0), b.rng);
    // The repeated call must change nothing: ground goes from 3 to 4 and walls from 157 to 156,
    // once.
    b.level.update_type(b.at(4, 0), b.rng);
    EXPECT_EQ(b.level.Tile_Ground.size(), 4u);
    EXPECT_EQ(b.level.Tile_Ground.back(), b.at(4, 0));
    EXPECT_EQ(b.level.stairs(), std::vector<TileRef>{b.at(4, 0)});
    EXPECT_EQ(b.level.Tile_Wall.size(), 156u);
}

TEST(Range, TileCreateCountsDrawnWallNeighbours) {
    BoardFixture b({
        "###",
        "#. ",
        "   ",
    });
    // Three drawn walls above and one to the left count; the blank ones to the right and below do
    // not, though they are still among the eight neighbours.
    EXPECT_EQ(b.tile(1, 1).wall_neighbours, 4);
    EXPECT_EQ(b.tile(1, 1).neighbors.size(), 8u);
    EXPECT_EQ(b.tile(0, 0).neighbors.size(), 3u);
}

TEST(Range, SightFollowsLineOfFireAndAllies) {
    const std::vector<std::string> map = {
        "########",
        "#@.#..A#",
        "#..#.a.#",
        "########",
    };
    BoardFixture b(map);
    // The visible flags are stored on the tiles and are refreshed by this call, so it is repeated
    // after each change to the units.
    range_queries::update_visibility(b.level);
    struct Case {
        XY at;
        bool visible;
        const char* why;
    };
    const std::vector<Case> cases = {
        {{2, 1}, true, "open ground near the player"},
        {{1, 1}, true, "the player's own tile"},
        {{4, 2}, true, "behind the wall, but next to an ally"},
        {{6, 1}, true, "the enemy's tile, next to an ally"},
        {{3, 1}, true, "a wall facing the player"},
        {{7, 1}, false, "a wall seen only through another wall"},
    };
    for (const Case& c : cases) EXPECT_EQ(b.tile(c.at.first, c.at.second).visible, c.visible) << c.why;

    b.remove_unit('a');
    range_queries::update_visibility(b.level);
    // Sight is worked out anew and not added up: tiles shown only through the ally go dark once it
    // is gone.
    EXPECT_FALSE(b.tile(4, 2).visible);
    EXPECT_FALSE(b.tile(6, 1).visible);

    b.remove_unit('A');  // no enemy left: everything shows
    range_queries::update_visibility(b.level);
    // Tile_All takes in walls and tiles outside the drawing, so these must show too.
    for (TileRef r : b.level.Tile_All) EXPECT_TRUE(b.level.get(r)->visible);
}
