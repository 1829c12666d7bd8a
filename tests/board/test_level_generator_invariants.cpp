// What every generated floor must hold, over 200 seeds and several place kinds.
#include <gtest/gtest.h>

#include <map>
#include <queue>
#include <set>

#include "board/level_gen_fixture.h"

using namespace quelm;
using namespace quelm::testgen;

namespace {

// Ground tiles reachable from `from` by the eight-way steps a unit takes.
std::set<std::pair<int, int>> reachable(const Level& lv, int fx, int fy) {
    // Tiles are marked when they are queued, not when they are taken out, so each enters the queue
    // once; the zero step finds its own tile marked already.
    std::set<std::pair<int, int>> seen{{fx, fy}};
    std::queue<std::pair<int, int>> q;
    q.push({fx, fy});
    while (!q.empty()) {
        auto [x, y] = q.front();
        q.pop();
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                // tile() gives null beyond the edge, so steps off the board are dropped here.
                const Tile* t = lv.tile(x + dx, y + dy);
                if (!t || !t->is_ground() || seen.count({t->x, t->y})) continue;
                seen.insert({t->x, t->y});
                q.push({t->x, t->y});
            }
    }
    return seen;
}

// Six, seven and eight wall neighbours rank alike, so 8 becomes 6 while 3 stays 3.
int wall_class(int w) { return w >= 6 ? 6 : w; }

}  // namespace

TEST(LevelGenInvariants, TwoHundredSeeds) {
    const std::vector<std::string> kinds = {"Trod", "MindWarren", "obelisk", "lapis_gate", "AstralSwamp", "desert"};
    // Five items may by chance land on one tile, so these are tallied over all seeds and judged at
    // the end instead of failing a single seed.
    int items_spread = 0, variants_mixed = 0, alt_paths_differ = 0;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        Console console;
        console.set_echo(false);
        Level lv(1);
        LevelGenerator gen(console);
        Rng rng(seed);
        LevelGenInput in = floor_input(kinds[seed % kinds.size()]);
        // Seeds divisible by 4 leave 4, 2 or 0 when divided by 6, so the 50 towers use
        // AstralSwamp, obelisk and Trod; the other kinds appear as plain floors.
        in.is_tower = seed % 4 == 0;
        in.floor_current = in.floor_max;  // last floor: items and boss too
        in.boss = kind("king", 1, 2);
        in.items = {item("a"), item("b"), item("c"), item("d"), item("e")};
        gen.generate_now(lv, in, rng);
        const LevelPlan& p = gen.plan();
        const std::string at = "seed " + std::to_string(seed);

        // Lists agree with the tiles, each tile once.
        size_t ground = 0, walls = 0;
        for (int x = 0; x < kLevelWidth; ++x)
            for (int y = 0; y < kLevelHeight; ++y) (lv.tile(x, y)->is_ground() ? ground : walls)++;
        ASSERT_EQ(lv.Tile_Ground.size(), ground) << at;
        ASSERT_EQ(lv.Tile_Wall.size(), walls) << at;
        ASSERT_EQ(lv.Tile_All.size(), 160u) << at;
        // The start may not be the stairs, so a level needs two ground tiles.
        ASSERT_GE(ground, 2u) << at;

        // Connected ground, stairs reachable from the start.
        ASSERT_TRUE(p.stairs) << at;
        ASSERT_TRUE(p.player_start) << at;
        const auto reach = reachable(lv, p.player_start.x, p.player_start.y);
        // The walk begins at the start tile and sees ground alone, so reaching as many tiles as
        // the board has ground proves it is connected.
        EXPECT_EQ(reach.size(), ground) << at << ": ground is not one piece";
        EXPECT_TRUE(reach.count({p.stairs.x, p.stairs.y})) << at;
        EXPECT_EQ(lv.get(p.stairs)->kind, TileType::STAIRS) << at;
        int stairs_count = 0;
        for (const TileRef& r : lv.Tile_Ground) stairs_count += lv.get(r)->kind == TileType::STAIRS;
        EXPECT_EQ(stairs_count, 1) << at;

        // Wall-neighbour counts are those of the final board.
        for (int x = 0; x < kLevelWidth; ++x)
            for (int y = 0; y < kLevelHeight; ++y) {
                int w = 0;
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy) {
                        const Tile* n = lv.tile(x + dx, y + dy);
                        // Undrawn walls and places off the board do not count, so a corner tile
                        // has at most 3.
                        if ((dx || dy) && n && n->kind == TileType::WALL && n->drawn) ++w;
                    }
                EXPECT_EQ(lv.tile(x, y)->wall_neighbours, w) << at << " " << x << "," << y;
            }

        // Start tile: not the stairs, away from them when it can be, most enclosed class.
        const Tile& start = *lv.get(p.player_start);
        const Tile& stairs = *lv.get(p.stairs);
        EXPECT_NE(start.kind, TileType::STAIRS) << at;
        std::vector<const Tile*> cands;
        for (const TileRef& r : lv.Tile_Ground) {
            const Tile* t = lv.get(r);
            if (t->kind != TileType::STAIRS && tile_distance(*t, stairs) > 4) cands.push_back(t);
        }
        // On a small or crowded level no ground may lie further than 4 from the stairs; the start
        // is then checked just for not being the stairs.
        if (!cands.empty()) {
            EXPECT_GT(tile_distance(start, stairs), 4) << at;
            // If no candidate has two or more wall neighbours, best stays -1 and no class is
            // demanded. With candidates at 1, 3 and 7 it becomes 6, and a start with 6, 7 or 8
            // passes.
            int best = -1;
            for (const Tile* t : cands)
                if (t->wall_neighbours >= 2) best = std::max(best, wall_class(t->wall_neighbours));
            if (best >= 2) {
                EXPECT_EQ(wall_class(start.wall_neighbours), best) << at;
            }
        }

        // Units: on free ground, one a tile, outside range 2 of the player.
        std::set<std::pair<int, int>> used{{start.x, start.y}};
        for (const UnitSpawn& u : p.units) {
            const Tile* t = lv.get(u.tile);
            ASSERT_NE(t, nullptr) << at;
            EXPECT_TRUE(t->is_ground()) << at;
            EXPECT_GT(tile_distance(*t, start), 2) << at << " " << u.type.title;
            EXPECT_TRUE(used.insert({t->x, t->y}).second) << at << ": two units on " << t->x << "," << t->y;
        }

        // Items: all five, on ground, in the piles.
        ASSERT_EQ(p.items.size(), 5u) << at;
        size_t piled = 0;
        std::set<std::pair<int, int>> item_tiles;
        for (const TileRef& r : lv.Tile_Ground) piled += lv.get(r)->pile.size();
        for (const ItemDrop& d : p.items) {
            EXPECT_TRUE(lv.get(d.tile)->is_ground()) << at;
            item_tiles.insert({d.tile.x, d.tile.y});
        }
        EXPECT_EQ(piled, 5u) << at;
        items_spread += item_tiles.size() > 1;

        std::set<int> variants;
        for (const TileRef& r : lv.Tile_Ground) variants.insert(lv.get(r)->variant);
        variants_mixed += variants.size() > 1;

        std::set<std::vector<std::pair<int, int>>> paths;
        for (const auto& path : gen.alt_paths()) {
            std::vector<std::pair<int, int>> xy;
            // Plain coordinates let two paths compare equal when they visit the same places in the
            // same order.
            for (const TileRef& r : path) xy.emplace_back(r.x, r.y);
            paths.insert(xy);
        }
        alt_paths_differ += paths.size() > 1;
    }
    // The mended draws: one seeded stream, so the spread is the rule, not the exception.
    EXPECT_GE(items_spread, 195);
    // Out of 200 seeds at most five may show a single variant on all their ground.
    EXPECT_GE(variants_mixed, 195);
    EXPECT_EQ(alt_paths_differ, 200);
}

TEST(LevelGenInvariants, SeedsGiveDifferentLevelsAndTheSameSeedTheSameLevel) {
    // The dump is the key and emplace() leaves an existing key alone, so two seeds with the same
    // level would bring the final size below 50.
    std::map<std::string, uint64_t> boards;
    for (uint64_t seed = 1; seed <= 50; ++seed) {
        std::string dumps[2];
        // Everything is built anew for both runs, so the seed alone has to fix the level.
        for (int i = 0; i < 2; ++i) {
            Console console;
            console.set_echo(false);
            Level lv(1);
            LevelGenerator gen(console);
            Rng rng(seed);
            gen.generate_now(lv, floor_input(), rng);
            dumps[i] = dump_level(lv, gen.plan(), gen);
        }
        EXPECT_EQ(dumps[0], dumps[1]) << "seed " << seed;
        boards.emplace(dumps[0], seed);
    }
    EXPECT_EQ(boards.size(), 50u);
}
