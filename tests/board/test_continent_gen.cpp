/*
 * Checks the maps that Continent builds for the lands "quelm" and "dust", and the one
 * change_to_void makes out of a finished quelm map. Each test wraps a catalogue in a World,
 * generates with a seeded Rng, then walks tile_list() and holds every tile against the layout
 * rules. Rules that involve chance are run over many seeds, with counters kept across the seeds to
 * show that the rarer results do turn up. Small or thinned catalogues cover what happens when
 * items or enemies run out.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "board/continent.h"
#include "world_fixture.h"

namespace quelm {
namespace {

using testing_world::catalog;

// The console is declared before the map because members are built in that order and the map's
// initialiser uses it. The comma expression calls set_echo(false) first, then hands the console on
// to Continent's constructor.
struct World {
    Console console;
    Continent map;
    explicit World(WorldCatalog c = catalog()) : map((console.set_echo(false), console), std::move(c)) {}
};

// The place kinds held to the danger rules: tier 5, one floor, one enemy kind, never in columns 1
// to 4 and at most one per column after that.
bool forbidden(const std::string& k) { return k == "jewelled_crypt" || k == "lapis_gate" || k == "brass_temple"; }

TEST(ContinentGen, HomeLandLayoutHoldsOverManySeeds) {
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        // Adds the seed to each failure message, so that a failing map can be generated again.
        SCOPED_TRACE(seed);
        World w(catalog(5, 600));  // enough items that no tile goes short
        Rng rng(seed);
        ASSERT_TRUE(w.map.generate("quelm", rng));
        ASSERT_EQ(w.map.tile_list().size(), 80u);
        EXPECT_EQ(w.map.run().land, "quelm");
        std::map<std::string, int> towers;
        std::set<std::string> items_seen;
        for (const TileWorld& t : w.map.tile_list()) {
            // Columns and rows count from 1 while ids count from 0 along the rows. The tile at
            // (16, 3) has id 2 * 16 + 15 = 47 and pixel position (480, 189).
            EXPECT_EQ(t.id, (t.y - 1) * 16 + (t.x - 1));
            EXPECT_EQ(t.px, (t.x - 1) * 32);
            EXPECT_EQ(t.py, (t.y - 1) * 32 + 125);
            const std::string& k = t.data.type;
            // Rows 1 and 5 are water and rows 3 and 4 are land up to column 15. Row 2 is left
            // unchecked there, as it may be either. Column 16 is water but for the obelisk.
            if (t.y == 1 || t.y == 5) { EXPECT_EQ(k, "ocean"); }
            if ((t.y == 3 || t.y == 4) && t.x <= 15) { EXPECT_NE(k, "ocean"); }
            if (t.x == 16) { EXPECT_EQ(k, t.y == 3 ? "obelisk" : "ocean"); }
            if (t.x <= 4) { EXPECT_FALSE(forbidden(k)); }
            if (forbidden(k)) {
                EXPECT_TRUE(t.data.danger);
                EXPECT_EQ(t.data.tier, 5);
                EXPECT_EQ(t.data.floors, 1);
                EXPECT_EQ(t.enemies.size(), 1u);
                EXPECT_GE(t.items.size(), 3u);
                EXPECT_LE(t.items.size(), 7u);
            }
            if (t.is_tower) {
                // Tallied by kind and compared as a whole map below, so a missing, doubled or
                // unexpected tower kind fails alike.
                towers[k]++;
                EXPECT_GE(t.data.floors, 5);
                EXPECT_LE(t.data.floors, 8);
                EXPECT_FALSE(t.data.danger);
                EXPECT_EQ(t.enemies.size(), 4u);
                // Stops here if the boss is missing, because the next lines dereference it.
                ASSERT_TRUE(t.boss.has_value());
                EXPECT_TRUE(t.boss->boss);
                EXPECT_EQ(t.boss->tier, static_cast<double>(t.data.tier));
            } else {
                EXPECT_FALSE(t.boss.has_value());
            }
            if (k == "ocean") {
                EXPECT_TRUE(t.enemies.empty());
                EXPECT_TRUE(t.items.empty());
            } else if (!t.is_tower && !t.data.danger) {
                // The tier grows with the column: 1 to 3 give tier 1, 4 to 7 tier 2, 8 to 11 tier
                // 3 and the rest tier 4. A plain place at x = 8 must therefore be tier 3.
                const int64_t tier = t.x <= 3 ? 1 : t.x <= 7 ? 2 : t.x <= 11 ? 3 : 4;
                EXPECT_EQ(t.data.tier, tier);
                EXPECT_EQ(t.data.floors, 3);
                EXPECT_EQ(t.enemies.size(), 2u);
                EXPECT_GE(t.items.size(), 1u);
                EXPECT_LE(t.items.size(), 4u);
            }
            // Holds for towers and danger tiles too: a boss belongs in the tile's boss field and
            // must not appear among its ordinary enemies.
            for (const UnitType& e : t.enemies) {
                EXPECT_FALSE(e.boss);
                EXPECT_FALSE(e.summoned);
                EXPECT_FALSE(e.map_hidden);
                EXPECT_EQ(e.tier, static_cast<double>(t.data.tier));
            }
            for (const Item& it : t.items) {
                EXPECT_EQ(it.rarity, 1);
                // The set lives as long as one map, so a title may not repeat anywhere on it, not
                // just within a tile.
                EXPECT_TRUE(items_seen.insert(it.title).second) << "item on two tiles: " << it.title;
            }
            EXPECT_EQ(t.Name, "the Place " + k);
            EXPECT_EQ(t.data.sprite, "Pev_Sprite/World/icon_" + k + ".png");
        }
        // Starts at 5 because the tile loop has already ruled these places out of columns 1 to 4.
        for (int x = 5; x <= 16; ++x) {
            int n = 0;
            for (int y = 1; y <= 5; ++y) n += forbidden(w.map.tile_at(x, y)->data.type);
            EXPECT_LE(n, 1) << "column " << x;
        }
        EXPECT_EQ(towers, (std::map<std::string, int>{{"obelisk", 1}, {"tower_green", 1}, {"tower_purple", 1}, {"tower_red", 1}}));
        // Returns the column and tier of the first tile of that kind, or (0, 0) if there is none.
        // Columns start at 1, so a missing tower also fails the checks that follow.
        auto tower_col = [&](const std::string& kind) {
            for (const TileWorld& t : w.map.tile_list())
                if (t.data.type == kind) return std::make_pair(t.x, t.data.tier);
            return std::make_pair(0, int64_t{0});
        };
        EXPECT_EQ(tower_col("tower_green"), std::make_pair(3, int64_t{1}));
        EXPECT_GE(tower_col("tower_purple").first, 5);
        EXPECT_LE(tower_col("tower_purple").first, 7);
        EXPECT_EQ(tower_col("tower_purple").second, 2);
        EXPECT_GE(tower_col("tower_red").first, 9);
        EXPECT_LE(tower_col("tower_red").first, 11);
        EXPECT_EQ(tower_col("tower_red").second, 3);
        EXPECT_EQ(tower_col("obelisk").second, 4);
        ASSERT_NE(w.map.current_tile(), nullptr);
        EXPECT_EQ(w.map.current_tile()->x, 1);
        EXPECT_EQ(w.map.current_tile()->y, 3);
        EXPECT_FALSE(w.map.current_tile()->explored);
        EXPECT_EQ(w.map.selected_tile()->x, 2);
        EXPECT_EQ(w.map.selected_tile()->y, 3);
    }
}

TEST(ContinentGen, SameSeedSameMapAndForbiddenPlacesDoAppear) {
    int forbidden_count = 0, row2_ocean = 0;
    for (uint64_t seed = 1; seed <= 50; ++seed) {
        World a, b;
        // Two generators with equal seeds are needed; with a shared one the second map would carry
        // on from where the first stopped drawing.
        Rng ra(seed), rb(seed);
        a.map.generate("quelm", ra);
        b.map.generate("quelm", rb);
        // Comparing the saved text covers everything save_tiles writes in one go.
        EXPECT_EQ(dump_json(a.map.save_tiles()), dump_json(b.map.save_tiles()));
        for (const TileWorld& t : a.map.tile_list()) {
            forbidden_count += forbidden(t.data.type);
            row2_ocean += t.y == 2 && t.data.type == "ocean";
        }
    }
    // The chances are real: over 50 maps both happen, and row 2 is not all water.
    EXPECT_GT(forbidden_count, 0);
    EXPECT_GT(row2_ocean, 0);
    EXPECT_LT(row2_ocean, 50 * 16);
}

TEST(ContinentGen, ExhaustedItemPoolGivesFewerItemsNeverTwice) {
    World w(catalog(5, 6));  // 6 rarity-1 items for the whole land
    Rng rng(7);
    w.map.generate("quelm", rng);
    std::multiset<std::string> seen;
    for (const TileWorld& t : w.map.tile_list())
        for (const Item& it : t.items) seen.insert(it.title);
    // Both sizes matter: the multiset counts every item placed, the set only distinct titles. Five
    // titles with one placed twice would give 6 and 5.
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), 6u);
    // Tiles draw in row order, so the obelisk at the far end comes away empty-handed.
    EXPECT_TRUE(w.map.tile_at(16, 3)->items.empty());
}

TEST(ContinentGen, EmptyPoolsGiveNoPickAndAConsoleLine) {
    WorldCatalog c = catalog();
    // Takes out every tier 2 enemy, bosses included, and the boss titled "boss3". The map must
    // still generate, leaving tier 2 tiles without enemies and the red tower, which stands in tier
    // 3, without a boss.
    std::erase_if(c.enemies, [](const UnitType& u) { return u.tier == 2 || u.title == "boss3"; });
    World w(std::move(c));
    Rng rng(3);
    ASSERT_TRUE(w.map.generate("quelm", rng));
    for (const TileWorld& t : w.map.tile_list()) {
        if (t.data.tier == 2) { EXPECT_TRUE(t.enemies.empty()); }
        if (t.data.type == "tower_red") { EXPECT_FALSE(t.boss.has_value()); }
    }
    EXPECT_GT(w.console.warn_count(), 0);
}

TEST(ContinentGen, PathOfDust) {
    World w;
    Rng rng(11);
    ASSERT_TRUE(w.map.generate("dust", rng));
    EXPECT_EQ(w.map.run().land, "dust");
    ASSERT_EQ(w.map.tile_list().size(), 25u);
    const TileWorld* d = w.map.current_tile();
    ASSERT_NE(d, nullptr);
    // Compares pointers, so current and selected must be the very same tile and not two alike.
    EXPECT_EQ(d, w.map.selected_tile());
    EXPECT_EQ(d->x, 1);
    EXPECT_EQ(d->y, 1);
    EXPECT_EQ(d->data.type, "dust");
    EXPECT_EQ(d->data.floors, 1000);
    EXPECT_FALSE(d->explored);
    // Every non-summoned kind of tiers 1..5, bosses included, and no trimming.
    EXPECT_EQ(d->enemies.size(), 5u * 6u);
    for (const TileWorld& t : w.map.tile_list())
        if (t.id != d->id) {
            EXPECT_EQ(t.data.type, "void");
            EXPECT_TRUE(t.enemies.empty());
        }
    // An unknown land is refused with false, and the map generated before keeps its 25 tiles.
    EXPECT_FALSE(w.map.generate("mars", rng));
    EXPECT_EQ(w.map.tile_list().size(), 25u);
}

TEST(ContinentGen, ChangeToVoidOverManySeeds) {
    int with_special = 0, without = 0;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        World w;
        Rng rng(seed);
        w.map.generate("quelm", rng);
        // Works on the finished quelm map and goes on drawing from the same generator. The
        // obelisk, at (16, 3) on the old map, is at (1, 3) on the new one, already explored and
        // current.
        const TileWorld* ob = w.map.change_to_void(rng);
        ASSERT_NE(ob, nullptr);
        EXPECT_EQ(w.map.run().land, "void");
        EXPECT_EQ(ob->data.type, "obelisk");
        EXPECT_EQ(ob->x, 1);
        EXPECT_EQ(ob->y, 3);
        EXPECT_TRUE(ob->explored);
        EXPECT_EQ(w.map.current_tile(), ob);
        EXPECT_EQ(w.map.selected_tile()->x, 2);
        EXPECT_EQ(w.map.selected_tile()->y, 3);
        int specials = 0, candidates = 0;
        for (const TileWorld& t : w.map.tile_list()) {
            const std::string& k = t.data.type;
            const bool star = k == "bluestar" || k == "pinkstar" || k == "greenstar";
            // Row 3 forms the road: the obelisk, four star tiles in columns 2 to 5, then the
            // astrolith in column 6.
            if (t.y == 3 && t.x >= 2 && t.x <= 5) { EXPECT_TRUE(star); }
            if (t.y == 3 && t.x == 6) {
                EXPECT_EQ(k, "astrolith");
                EXPECT_TRUE(t.is_tower);
                EXPECT_EQ(t.data.tier, 5);
                EXPECT_TRUE(t.items.empty());
                ASSERT_TRUE(t.boss.has_value());
            }
            // The eight tiles just above and below the stars. Each may be void or a place;
            // everything outside the ring and the road must be void.
            const bool ring = (t.y == 2 || t.y == 4) && t.x >= 2 && t.x <= 5;
            if (!ring && !(t.y == 3 && t.x <= 6)) { EXPECT_EQ(k, "void"); }
            // Counts every ring tile that isn't void, the special tower included.
            if (ring && k != "void") ++candidates;
            if (t.is_tower && k != "astrolith") {
                ++specials;
                EXPECT_TRUE(ring);
                EXPECT_GE(t.data.tier, 6);
                EXPECT_LE(t.data.floors, 5);
                EXPECT_GE(t.data.floors, 3);
                EXPECT_EQ(t.items.size(), 3u);
                EXPECT_EQ(t.boss->tier, static_cast<double>(t.data.tier));
            }
            if (star) {
                EXPECT_EQ(t.data.tier, 5);
                EXPECT_EQ(t.data.floors, 3);
                EXPECT_EQ(t.items.size(), 1u);
            }
            if (k == "void") { EXPECT_TRUE(t.enemies.empty() && t.items.empty()); }
            for (const Item& it : t.items) EXPECT_EQ(it.rarity, 2);
        }
        // One ring place becomes the special tower whenever the ring has any: three places give
        // one special, eight void tiles give none.
        EXPECT_EQ(specials, candidates > 0 ? 1 : 0);
        (specials ? with_special : without)++;
    }
    EXPECT_GT(with_special, 0);
}

}  // namespace
}  // namespace quelm
