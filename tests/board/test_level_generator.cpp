// The generator's steps, shapes, landing and enemy stage.
#include <gtest/gtest.h>

#include <set>

#include "board/level_gen_fixture.h"

using namespace quelm;
using namespace quelm::testgen;

namespace {

// Drives a level generator with fixed seeds and checks how many ticks it takes, which shapes its
// details carve, how a landing comes out and whom it plans to place. A test fills an input, hands
// it to generate() and then calls tick() until generating() ends, or lets generate_now() do both
// at once; afterwards it reads plan() and the tiles of the level. The shape tests call generate()
// for a blank board and then check_detail() directly. Gen holds what one run needs, and console
// has to stand before gen because members are built in the order they are declared.
struct Gen {
    Console console;
    Level level{7};
    LevelGenerator gen{console};
    Rng rng;
    explicit Gen(uint64_t seed) : rng(seed) { console.set_echo(false); }
};

}  // namespace

TEST(LevelGenTicks, FloorTakesFortySevenTicksAndIdleTicksDoNothing) {
    for (bool tower : {false, true}) {
        Gen g(11);
        EXPECT_FALSE(g.gen.tick());  // idle before any level
        EXPECT_EQ(g.gen.ticks_taken(), 0);
        LevelGenInput in = floor_input();
        in.is_tower = tower;
        g.gen.generate(g.level, in, g.rng);
        ASSERT_TRUE(g.gen.generating());
        EXPECT_TRUE(g.level.Tile_Ground.empty()) << "nothing is carved before the first tick";
        int ticks = 0, finished_at = -1;
        // The limit of 200 ends the loop if the generator never finishes; ticks would then be 200
        // and the check against kTicksNormal fails instead of the test hanging.
        while (g.gen.generating() && ticks < 200) {
            ++ticks;
            if (g.gen.tick()) finished_at = ticks;
        }
        EXPECT_EQ(ticks, LevelGenerator::kTicksNormal);
        // The constant and the literal are both checked, so a generator that follows a changed
        // kTicksNormal still fails here until 47 is updated too.
        EXPECT_EQ(finished_at, 47);
        EXPECT_TRUE(g.gen.finished());
        const std::string before = dump_level(g.level, g.gen.plan(), g.gen);
        EXPECT_FALSE(g.gen.tick());
        EXPECT_EQ(g.gen.ticks_taken(), 47);
        EXPECT_EQ(dump_level(g.level, g.gen.plan(), g.gen), before) << "a tick after the finish changed the level";
        EXPECT_NE(std::find(g.console.lines().begin(), g.console.lines().end(), "FINISHED GENERATION!"),
                  g.console.lines().end());
    }
}

TEST(LevelGenTicks, StagesCarveInOrder) {
    // Branch ticks carve (ground grows or stays), the advancing and switching ticks
    // (11, 22, 33 and 34) carve nothing, and the plan exists only after tick 47.
    Gen g(5);
    g.gen.generate(g.level, floor_input("lapis_gate"), g.rng);
    size_t ground = 0;
    for (int t = 1; t <= 47; ++t) {
        g.gen.tick();
        const size_t now = g.level.Tile_Ground.size();
        EXPECT_GE(now, ground) << "tick " << t << " took ground away";
        if (t == 11 || t == 22 || t == 33 || t == 34) {
            EXPECT_EQ(now, ground) << "tick " << t;
        }
        if (t < 47) {
            EXPECT_FALSE(g.gen.plan().player_start) << "tick " << t;
        }
        ground = now;
    }
    // Without this a generator that carved nothing would pass every comparison of ground in the
    // loop, since 0 >= 0 holds.
    EXPECT_GT(ground, 0u);
    EXPECT_TRUE(g.gen.plan().player_start);
    EXPECT_TRUE(g.gen.plan().stairs);
}

TEST(LevelGenTicks, StepByStepEqualsAtOnce) {
    // At once the looks are worked out only at the end: every tile must still end alike.
    struct Kind {
        const char* tileset;
        bool tower;
    };
    const Kind kinds[] = {{"Trod", false}, {"obelisk", true}, {"AstralSwamp", false}, {"MindWarren", true}};
    for (const Kind& k : kinds)
        for (uint64_t seed : {1u, 2u, 99u, 314u}) {
            SCOPED_TRACE(std::string(k.tileset) + " seed " + std::to_string(seed));
            LevelGenInput in = floor_input(k.tileset);
            in.is_tower = k.tower;
            Gen a(seed), b(seed);
            a.gen.generate(a.level, in, a.rng);
            while (a.gen.generating()) a.gen.tick();
            b.gen.generate_now(b.level, in, b.rng);
            EXPECT_EQ(dump_level(a.level, a.gen.plan(), a.gen), dump_level(b.level, b.gen.plan(), b.gen));
            EXPECT_EQ(a.level.Tile_Ground, b.level.Tile_Ground);
            EXPECT_EQ(a.level.Tile_Wall, b.level.Tile_Wall);
            for (int x = 0; x < kLevelWidth; ++x)
                for (int y = 0; y < kLevelHeight; ++y) {
                    const Tile &ta = *a.level.tile(x, y), &tb = *b.level.tile(x, y);
                    EXPECT_EQ(ta.wall_neighbours, tb.wall_neighbours) << x << "," << y;
                    EXPECT_EQ(ta.tileset, tb.tileset) << x << "," << y;
                }
            // One further number from each stream tells whether both runs used up the same count
            // of draws: with a range of about 1.07 thousand million, streams that are out of step
            // would hardly agree by chance.
            EXPECT_EQ(a.rng.randi_range(0, 1 << 30), b.rng.randi_range(0, 1 << 30)) << "the same draws were made";
        }
}

TEST(LevelGenTicks, SameCentreTwiceStillSpendsTheJoinTick) {
    // Find seeds whose centres repeat; the join stage skips that pair but the level
    // still takes 47 ticks and stays connected to every centre.
    int found = 0;
    for (uint64_t seed = 1; seed < 2000 && found < 3; ++seed) {
        Gen g(seed);
        g.gen.generate(g.level, floor_input(), g.rng);
        // The centres are known as soon as generate() returns, so a seed without a repeat is
        // dropped before any tick is spent.
        const auto& c = g.gen.centers();
        ASSERT_EQ(c.size(), 3u);
        if (!(c[0] == c[1] || c[1] == c[2] || c[0] == c[2])) continue;
        ++found;
        int ticks = 0;
        while (g.gen.generating()) {
            g.gen.tick();
            ++ticks;
        }
        EXPECT_EQ(ticks, 47) << "seed " << seed;
        for (const TileRef& r : c) EXPECT_TRUE(g.level.get(r)->is_ground()) << "seed " << seed;
    }
    // Fails if the seeds hold too few repeats, so the test cannot pass by skipping every one.
    EXPECT_EQ(found, 3);
}

TEST(LevelGenShapes, DetailsByPlaceKind) {
    // One floor tile in the middle of a blank board, then one detail; the shape is
    // checked by rule over the whole board.
    struct Rule {
        DetailArea area;
        std::string kind;
        // Counted in steps that may be diagonal, so radius 1 is a 3x3 block, 2 is 5x5 and 3 is
        // 7x7.
        int square;           // floor square radius (0: none)
        // A ring is the outline at exactly that distance: ring 1 has 8 tiles, ring 3 has 7x7 - 5x5
        // = 24, where the board does not cut it off.
        std::vector<int> rings;  // wall rings left standing outside the square
    };
    const std::vector<Rule> rules = {
        {DetailArea::Center, "obelisk", 1, {3}},
        {DetailArea::Center, "PaleSpires", 1, {3, 5}},
        {DetailArea::Center, "AstralSwamp", 3, {4}},
        {DetailArea::Center, "BloodVoid", 2, {}},
        {DetailArea::BranchSegment, "MindWarren", 1, {2}},
        {DetailArea::BranchSegment, "forest", 0, {1}},
        {DetailArea::BranchEnd, "desert", 1, {}},
        {DetailArea::CenterSegment, "mountain", 0, {1}},
        {DetailArea::Center, "lapis_gate", 0, {}},  // unlisted: bare
        {DetailArea::BranchEnd, "nowhere", 0, {}},
    };
    for (const Rule& rule : rules) {
        Gen g(3);
        LevelGenInput in = floor_input(rule.kind);
        g.gen.generate(g.level, in, g.rng);  // a blank board, nothing carved yet
        // From (7,4) on the 16 by 10 board a ring of radius 5 would need row -1, so the PaleSpires
        // case also covers a ring cut off at the top edge.
        Tile& mid = *g.level.tile(7, 4);
        mid.kind = TileType::GROUND;
        g.gen.check_detail(mid.ref, rule.area, rule.kind);
        for (int x = 0; x < kLevelWidth; ++x)
            for (int y = 0; y < kLevelHeight; ++y) {
                const Tile& t = *g.level.tile(x, y);
                const int d = tile_distance(t, mid);
                // For obelisk, with square 1 and ring 3, distances 0 and 1 must be ground, 2 an
                // undrawn wall, 3 a drawn wall and 4 or more undrawn again.
                const bool want_ground = d == 0 || d <= rule.square;
                const bool want_wall = !want_ground && std::find(rule.rings.begin(), rule.rings.end(), d) != rule.rings.end();
                EXPECT_EQ(t.is_ground(), want_ground) << rule.kind << " at " << x << "," << y;
                if (!want_ground) {
                    EXPECT_EQ(t.drawn, want_wall) << rule.kind << " at " << x << "," << y;
                }
            }
    }
}

TEST(LevelGenShapes, OneGeneratorFollowsTheKindOfEveryCall) {
    // Shapes asked of one generator for kinds other than its level's, one after another.
    struct Call {
        DetailArea area;
        const char* kind;
        int ground, drawn;  // over the whole board afterwards
    };
    // The counts follow from the shapes: radius 2 gives 5x5 = 25 ground tiles, ring 1 gives 8
    // walls round a single tile, and radius 1 with ring 3 gives 9 and 24. BloodVoid comes first
    // and last, so a shape left over from the calls between would show.
    const Call calls[] = {
        {DetailArea::Center, "BloodVoid", 25, 0},      {DetailArea::Center, "marblespires", 1, 8},
        {DetailArea::BranchEnd, "marblespires", 9, 0}, {DetailArea::Center, "obelisk", 9, 24},
        {DetailArea::CenterSegment, "obelisk", 1, 0},  {DetailArea::Center, "BloodVoid", 25, 0},
    };
    Gen g(3);
    for (const Call& c : calls) {
        // The level's own kind is Trod in every round, so a match can come only from the kind
        // passed to check_detail().
        g.gen.generate(g.level, floor_input("Trod"), g.rng);  // a blank board again
        Tile& mid = *g.level.tile(7, 4);
        mid.kind = TileType::GROUND;
        g.gen.check_detail(mid.ref, c.area, c.kind);
        int ground = 0, drawn = 0;
        for (int x = 0; x < kLevelWidth; ++x)
            for (int y = 0; y < kLevelHeight; ++y) {
                const Tile& t = *g.level.tile(x, y);
                ground += t.is_ground();
                drawn += !t.is_ground() && t.drawn;
            }
        EXPECT_EQ(ground, c.ground) << c.kind;
        EXPECT_EQ(drawn, c.drawn) << c.kind;
    }
}

TEST(LevelGenShapes, RingsNeverTurnGroundBackIntoWall) {
    Gen g(3);
    g.gen.generate(g.level, floor_input("obelisk"), g.rng);
    for (int x = 4; x <= 10; ++x) g.level.tile(x, 1)->kind = TileType::GROUND;  // crosses ring 3 of (7,4)
    Tile& mid = *g.level.tile(7, 4);
    mid.kind = TileType::GROUND;
    g.gen.check_detail(mid.ref, DetailArea::Center, "obelisk");
    for (int x = 4; x <= 10; ++x) EXPECT_EQ(g.level.tile(x, 1)->kind, TileType::GROUND) << x;
    // (4,2) is 3 columns and 2 rows from the centre, so its distance is 3: the ring is still drawn
    // here, where no ground was in its way.
    EXPECT_TRUE(g.level.tile(4, 2)->drawn);
    EXPECT_EQ(g.level.tile(4, 2)->kind, TileType::WALL);
}

TEST(LevelGenShapes, TowerFrameStaysDrawnUnlessFloorReachesIt) {
    int broken = 0;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        for (const char* kind : {"tower_green", "Trod", "AstralSwamp"}) {
            Gen g(seed);
            LevelGenInput in = floor_input(kind);
            in.is_tower = true;
            g.gen.generate_now(g.level, in, g.rng);
            for (int x = 0; x < kLevelWidth; ++x)
                for (int y = 0; y < kLevelHeight; ++y) {
                    // Keeps only the outermost columns 0 and 15 and rows 0 and 9, which is 2 x 16
                    // + 2 x 8 = 48 tiles a tower.
                    if (!(x == 0 || y == 0 || x == 15 || y == 9)) continue;
                    const Tile& t = *g.level.tile(x, y);
                    if (t.is_ground()) {
                        ++broken;
                        continue;
                    }
                    EXPECT_TRUE(t.drawn) << kind << " seed " << seed << " at " << x << "," << y;
                }
        }
    }
    EXPECT_GT(broken, 0) << "floor squares of radius 2-3 should reach the frame on some towers";
}

TEST(LevelGenLanding, OneHiddenGroundTileAndNothingElse) {
    Gen g(4);
    LevelGenInput in = floor_input();
    // The input also asks for an item, a boss and a single floor; the empty plan below shows that
    // on_path wins over all of them.
    in.on_path = true;
    in.items = {item("sword")};
    in.boss = kind("king");
    in.floor_max = 1;
    g.gen.generate(g.level, in, g.rng);
    // A landing is complete when generate() returns and needs no tick.
    EXPECT_FALSE(g.gen.generating());
    EXPECT_TRUE(g.gen.finished());
    EXPECT_FALSE(g.gen.tick());
    const LevelPlan& p = g.gen.plan();
    EXPECT_TRUE(p.landing);
    EXPECT_TRUE(p.cleared_at_start);
    EXPECT_EQ(p.player_start, g.level.tile_ref(0, 0));
    EXPECT_FALSE(p.stairs);
    EXPECT_TRUE(p.units.empty());
    EXPECT_TRUE(p.items.empty());
    ASSERT_EQ(g.level.Tile_Ground.size(), 1u);
    // Normal boards list 160 tiles; here the lists hold the one landing tile and nothing for the
    // rest.
    ASSERT_EQ(g.level.Tile_All.size(), 1u);
    EXPECT_TRUE(g.level.Tile_Wall.empty());
    EXPECT_FALSE(g.level.tile(0, 0)->visible);
    EXPECT_TRUE(g.level.tile(0, 0)->pile.empty());
}

TEST(LevelGenEnemies, BossAndItemsOnlyOnTheLastFloor) {
    for (int floor : {1, 2, 3}) {
        Gen g(21);
        LevelGenInput in = floor_input();
        in.floor_current = floor;
        in.boss = kind("king", 2, 2);
        in.items = {item("sword"), item("ring"), item("helm")};
        g.gen.generate_now(g.level, in, g.rng);
        const LevelPlan& p = g.gen.plan();
        const bool last = floor == in.floor_max;
        int bosses = 0;
        for (const UnitSpawn& u : p.units) bosses += u.kind == SpawnKind::Boss;
        EXPECT_EQ(bosses, last ? 2 : 0) << "floor " << floor;
        EXPECT_EQ(p.items.size(), last ? 3u : 0u) << "floor " << floor;
        size_t piles = 0;
        for (const TileRef& r : g.level.Tile_Ground) piles += g.level.get(r)->pile.size();
        // The plan and the piles are two records of the same items, so their totals have to agree
        // on every floor, including 0 on the earlier ones.
        EXPECT_EQ(piles, p.items.size());
        if (last) {
            EXPECT_EQ(p.units.front().kind, SpawnKind::Boss) << "the boss comes first";
        }
    }
}

TEST(LevelGenEnemies, DrawCountsQuantAndTypeList) {
    // One kind of fixed quant 1: the number of regular units is the number of draws.
    struct Case {
        bool tower;
        std::string land;
        int lo, hi;
    };
    for (const Case& c : std::vector<Case>{{false, "quelm", 1, 3}, {true, "quelm", 2, 4}, {false, "void", 1, 3}}) {
        // The set is ordered, so its first and last entries are the smallest and largest counts
        // that 60 seeds produced; both ends of the range have to turn up.
        std::set<size_t> seen;
        for (uint64_t seed = 1; seed <= 60; ++seed) {
            Gen g(seed);
            LevelGenInput in = floor_input();
            in.is_tower = c.tower;
            in.land = c.land;
            in.enemies = {kind("rat")};
            g.gen.generate_now(g.level, in, g.rng);
            const LevelPlan& p = g.gen.plan();
            seen.insert(p.units.size());
            ASSERT_EQ(p.enemy_types.size(), 1u) << "a kind is listed once";
            EXPECT_EQ(p.enemy_types[0].title, "rat");
        }
        EXPECT_EQ(*seen.begin(), static_cast<size_t>(c.lo)) << c.land << " tower " << c.tower;
        EXPECT_EQ(*seen.rbegin(), static_cast<size_t>(c.hi)) << c.land << " tower " << c.tower;
    }
    // quant 3..5 of one draw: each draw brings 3 to 5.
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        Gen g(seed);
        LevelGenInput in = floor_input();
        in.enemies = {kind("wolf", 3, 5)};
        g.gen.generate_now(g.level, in, g.rng);
        const size_t n = g.gen.plan().units.size();
        // One to three draws of three to five units give at least 1 x 3 = 3 and at most 3 x 5 =
        // 15.
        EXPECT_GE(n, 3u);
        EXPECT_LE(n, 15u);
    }
}

TEST(LevelGenEnemies, FloorThatPlacesNobodyIsStillClearable) {
    // Quant 0..0 and an empty kind list both leave the floor empty but clearable.
    for (int variant = 0; variant < 2; ++variant) {
        Gen g(8);
        LevelGenInput in = floor_input();
        in.enemies = variant == 0 ? std::vector<UnitType>{kind("ghost", 0, 0)} : std::vector<UnitType>{};
        g.gen.generate_now(g.level, in, g.rng);
        EXPECT_TRUE(g.gen.plan().units.empty());
        // enemy_placed is set even though nobody was placed, and cleared_at_start stays false, in
        // contrast to a landing.
        EXPECT_TRUE(g.gen.plan().enemy_placed);
        EXPECT_FALSE(g.gen.plan().cleared_at_start);
    }
}

TEST(LevelGenEnemies, AmplifyIsAppliedToEveryPlannedKind) {
    Gen g(9);
    LevelGenInput in = floor_input();
    // The last floor brings the boss into the plan, so the callback is checked on boss and regular
    // kinds alike.
    in.floor_current = in.floor_max;
    in.boss = kind("king");
    in.amplify = [](const UnitType& t) {
        // The kind arrives by const reference, so the change is made to a copy and the input's own
        // list stays as it was.
        UnitType a = t;
        a.hp = 99;
        return a;
    };
    g.gen.generate_now(g.level, in, g.rng);
    // The loop over the units would pass unnoticed on an empty plan.
    ASSERT_FALSE(g.gen.plan().units.empty());
    for (const UnitSpawn& u : g.gen.plan().units) EXPECT_EQ(u.type.hp, 99) << u.type.title;
    for (const UnitType& t : g.gen.plan().enemy_types) EXPECT_EQ(t.hp, 99) << t.title;
}

TEST(LevelGenPretas, CountsByLandDayAndFloor) {
    // The input is taken by value, so the maker set here, which refers to the local counter, never
    // reaches the caller's copy.
    auto pretas_of = [](LevelGenInput in, uint64_t seed) {
        Gen g(seed);
        int made = 0;
        in.make_preta = [&made]() -> std::optional<UnitType> {
            ++made;
            return kind("preta_" + std::to_string(made));
        };
        g.gen.generate_now(g.level, in, g.rng);
        int planned = 0;
        for (const UnitSpawn& u : g.gen.plan().units) planned += u.kind == SpawnKind::Preta;
        EXPECT_EQ(made, g.gen.plan().pretas);
        EXPECT_EQ(planned, made) << "each preta kind has quant 1";
        return made;
    };
    struct Case {
        std::string land;
        int day, floor, tints;
        int lo, hi;
    };
    // For void on day 20, last floor, two tints give two certain pretas plus one chance each,
    // hence 2 to 4; dust needs no tints and gives 1 to 4 + 1 = 5.
    const std::vector<Case> cases = {
        {"quelm", 3, 3, 0, 0, 0},   // no tinted gear, no preta
        {"quelm", 3, 1, 6, 0, 0},   // home land, not the last floor
        {"quelm", 3, 3, 2, 0, 2},   // home land, last floor: 1 in 3 each
        {"void", 20, 1, 2, 0, 2},   // day 20: 1 in 2 each
        {"void", 20, 3, 2, 2, 4},   // day 20, last floor: one more each for certain
        {"void", 5, 2, 4, 0, 0},    // elsewhere, not last floor
        {"void", 5, 3, 4, 0, 4},
        {"dust", 5, 4, 0, 1, 5},    // Path of Dust: 1 .. floor+1
    };
    for (const Case& c : cases) {
        int lo = 1000, hi = -1;
        for (uint64_t seed = 1; seed <= 80; ++seed) {
            LevelGenInput in = floor_input();
            in.land = c.land;
            in.day = c.day;
            in.floor_current = c.floor;
            // Dust gets one floor more than the current one, so its pretas are not owed to the
            // last-floor rule.
            in.floor_max = c.land == "dust" ? c.floor + 1 : 3;
            in.tint_number = c.tints;
            const int n = pretas_of(in, seed);
            lo = std::min(lo, n);
            hi = std::max(hi, n);
        }
        // The ends must be met exactly within these 80 fixed seeds, so a change in the order of
        // draws can fail a row even when its rule still holds.
        EXPECT_EQ(lo, c.lo) << c.land << " day " << c.day << " floor " << c.floor << " tints " << c.tints;
        EXPECT_EQ(hi, c.hi) << c.land << " day " << c.day << " floor " << c.floor << " tints " << c.tints;
    }
}

TEST(LevelGenPretas, WithoutAMakerPretasAreCountedButNotPlanned) {
    Gen g(2);
    LevelGenInput in = floor_input();
    in.land = "dust";
    g.gen.generate_now(g.level, in, g.rng);
    EXPECT_GE(g.gen.plan().pretas, 1);
    for (const UnitSpawn& u : g.gen.plan().units) EXPECT_NE(u.kind, SpawnKind::Preta);
    EXPECT_EQ(g.console.warn_count(), 1);
}

TEST(LevelGenLook, AltPathsShowTheOtherTileset) {
    Gen g(13);
    LevelGenInput in = floor_input("Trod");
    g.gen.generate_now(g.level, in, g.rng);
    EXPECT_NE(g.gen.alt_tileset(), "Trod");
    EXPECT_EQ(g.gen.alt_paths().size(), 6u);
    for (int x = 0; x < kLevelWidth; ++x)
        for (int y = 0; y < kLevelHeight; ++y) {
            const Tile& t = *g.level.tile(x, y);
            // A wall on an alternative path keeps Trod; only ground takes the other tileset.
            const std::string want = (t.is_ground() && g.gen.is_alt(x, y)) ? g.gen.alt_tileset() : "Trod";
            EXPECT_EQ(t.tileset, want) << x << "," << y;
        }
    // Only the level's own set in the pool: the alternative is the level's own.
    Gen h(13);
    in.altpool = {"Trod"};
    h.gen.generate_now(h.level, in, h.rng);
    EXPECT_EQ(h.gen.alt_tileset(), "Trod");
}
