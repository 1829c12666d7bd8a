// A floor generated and peopled by the game alone, with no level screen: the player on the
// start tile, the plan's enemies on theirs, the play state filled from the plan, and the
// floor cleared once when the plan leaves no foe.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/floor_builder.h"
#include "core/current_level.h"
#include "core/level.h"
#include "core/message_log.h"
#include "core/services.h"
#include "level_gen_fixture.h"
#include "support/board_fixture.h"
#include "support/quiet_events.h"

namespace quelm {
namespace {

using test::TestUnit;

ServicesConfig config(uint64_t seed) {
    ServicesConfig c;
    c.seed = seed;
    c.headless = true;
    return c;
}

// A run with the level in play and nobody to show it.
struct Screenless {
    // The initiate callback below keeps a pointer to this object, so it must stay where it was
    // built and not be copied or moved.
    Services s;
    test::QuietEvents events;
    FloorSetup setup;
    std::shared_ptr<LevelPlay> play;
    LevelRunStats stats;
    std::vector<std::string> started;  // the units initiated, in order

    explicit Screenless(uint64_t seed = 11) : s(config(seed)) {
        s.console.set_echo(false);
        s.events = &events;
        // The order counts: the level is made first, then play begins on it, and only then is
        // there a play state to attach the run's counters to.
        s.current->new_level();
        play = s.current->begin_play();
        play->run_stats = &stats;
        s.game = nullptr;
        // The factories return bare test units that carry just a name, "hero" or the kind's title,
        // so that the tests can tell who was placed where.
        setup.units.make_player = [](Services&) {
            auto u = std::make_unique<TestUnit>();
            u->name = "hero";
            return std::unique_ptr<Unit>(std::move(u));
        };
        setup.units.make_enemy = [](Services&, const UnitType& kind) {
            auto u = std::make_unique<TestUnit>();
            u->name = kind.title;
            return std::unique_ptr<Unit>(std::move(u));
        };
        // Starting a unit does nothing here but note its name, which turns the call order into a
        // list that can be compared.
        setup.units.initiate = [this](Unit& u) { started.push_back(u.get_name()); };
    }
    Level& level() { return *s.current->level(); }
    // Asks the tile who stands on it. The tests set this against the unit's own residence, so a
    // link broken on either side shows up.
    const Unit* at(TileRef t) { return level().resident(*level().get(t)); }
    int vanquished() const {
        int n = 0;
        // Each message that holds the word adds one, so a floor cleared twice would give 2.
        for (const auto& l : s.messages->message_array) n += l.find("Vanquished!") != std::string::npos;
        return n;
    }
};

TEST(FloorBuilder, GeneratesAndPeoplesAFloorWithNoScreen) {
    Screenless w;
    FloorBuilder floor(w.s, *w.play, w.setup);
    floor.generate(testgen::floor_input(), true);
    ASSERT_TRUE(floor.finished());
    const LevelPlan& plan = floor.plan();
    ASSERT_TRUE(plan.player_start);
    ASSERT_FALSE(plan.units.empty());

    const Unit* hero = w.level().get(w.s.current->player_ref);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->get_name(), "hero");
    EXPECT_EQ(hero->object_type, "player");
    EXPECT_EQ(hero->residence, plan.player_start);
    EXPECT_EQ(w.at(plan.player_start), hero);
    ASSERT_FALSE(w.level().Allies.empty());
    EXPECT_EQ(w.level().Allies.front(), hero->self);

    ASSERT_EQ(w.level().Enemies.size(), plan.units.size());
    std::vector<std::string> expected_started{"hero"};
    // Enemies and the plan's units are matched by index, so this also holds the builder to placing
    // them in the plan's order.
    for (size_t i = 0; i < plan.units.size(); ++i) {
        const Unit* e = w.level().get(w.level().Enemies[i]);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->get_name(), plan.units[i].type.title) << i;
        EXPECT_EQ(e->object_type, "enemy") << i;
        EXPECT_EQ(e->residence, plan.units[i].tile) << i;
        EXPECT_EQ(w.at(plan.units[i].tile), e) << i;
        expected_started.push_back(plan.units[i].type.title);
    }
    EXPECT_EQ(w.started, expected_started) << "the player starts first, then the foes in the plan's order";

    EXPECT_EQ(w.play->tile_start, plan.player_start);
    EXPECT_EQ(w.play->tile_exit, plan.stairs);
    ASSERT_EQ(w.play->enemy_types.size(), plan.enemy_types.size());
    for (size_t i = 0; i < plan.enemy_types.size(); ++i) EXPECT_EQ(w.play->enemy_types[i].title, plan.enemy_types[i].title);
    EXPECT_EQ(w.stats.floors, 1);
    EXPECT_FALSE(w.play->floor_cleared()) << "foes are left";
    EXPECT_NE(w.setup.carving, nullptr) << "the carving graph goes back to the run for the next floor";
}

TEST(FloorBuilder, StepByStepBuildsTheSameFloorAsAtOnce) {
    // Both runs have the same seed but their own services, so neither draws from the other's
    // random numbers and any difference comes from the stepping.
    Screenless a(23), b(23);
    FloorBuilder at_once(a.s, *a.play, a.setup), stepped(b.s, *b.play, b.setup);
    at_once.generate(testgen::floor_input(), true);
    stepped.generate(testgen::floor_input(), false);
    ASSERT_TRUE(stepped.stepping());
    EXPECT_FALSE(stepped.finished());
    EXPECT_TRUE(b.level().Allies.empty()) << "nobody is placed before the last step";
    int steps = 0;
    // The limit of 500 lets a builder that never finishes fail at the assertion below instead of
    // hanging the test.
    while (stepped.stepping() && steps < 500) {
        stepped.step();
        ++steps;
    }
    ASSERT_TRUE(stepped.finished());
    EXPECT_GT(steps, 1);
    EXPECT_EQ(level_rows(b.level()), level_rows(a.level()));
    EXPECT_EQ(b.started, a.started);
    ASSERT_EQ(b.level().Enemies.size(), a.level().Enemies.size());
    for (size_t i = 0; i < a.level().Enemies.size(); ++i)
        EXPECT_EQ(b.level().get(b.level().Enemies[i])->residence, a.level().get(a.level().Enemies[i])->residence) << i;
    EXPECT_EQ(b.level().get(b.s.current->player_ref)->residence, a.level().get(a.s.current->player_ref)->residence);
}

// The first four flags describe the plan handed to the builder; the last three fields are what the
// run must show afterwards.
struct ClearedCase {
    const char* name;
    bool landing, cleared_at_start, enemy_stage_ran, one_foe;
    bool cleared;
    int vanquished, floors;
};

TEST(FloorBuilder, AFloorThePlanLeavesWithoutFoesIsClearedOnce) {
    // An empty floor is not enough to be cleared: the enemy stage must have run, or the plan must
    // say so itself. The landing shows the second way, cleared without a message and not counted
    // as a floor.
    const ClearedCase cases[] = {
        {"the enemy stage placed nobody", false, false, true, false, true, 1, 1},
        {"no enemy stage ran", false, false, false, false, false, 0, 1},
        {"a foe stands on the floor", false, false, true, true, false, 0, 1},
        {"the landing", true, true, false, false, true, 0, 0},
    };
    for (const ClearedCase& c : cases) {
        SCOPED_TRACE(c.name);
        Screenless w;
        // A board function takes the place of generation. It draws three ground tiles in row 1
        // with the player at x = 1 and the foe, if there is one, at x = 3, so the two never share
        // a tile.
        w.setup.board = [&c](Level& lv, Rng&) {
            for (int x = 1; x <= 3; ++x) {
                lv.tile(x, 1)->kind = TileType::GROUND;
                lv.join_ground(lv.tile_ref(x, 1));
            }
            LevelPlan plan;
            plan.landing = c.landing;
            plan.cleared_at_start = c.cleared_at_start;
            plan.enemy_placed = c.enemy_stage_ran;
            plan.player_start = lv.tile_ref(1, 1);
            if (c.one_foe) {
                UnitSpawn foe;
                foe.type.title = "rat";
                foe.tile = lv.tile_ref(3, 1);
                plan.units.push_back(foe);
            }
            return plan;
        };
        FloorBuilder floor(w.s, *w.play, w.setup);
        floor.build_drawn();
        ASSERT_TRUE(floor.finished());
        EXPECT_EQ(w.play->floor_cleared(), c.cleared);
        EXPECT_EQ(w.vanquished(), c.vanquished);
        EXPECT_EQ(w.stats.floors, c.floors);
        EXPECT_EQ(w.level().Enemies.size(), c.one_foe ? 1u : 0u);
        EXPECT_EQ(w.setup.carving, nullptr) << "a hand-made board takes no carving graph";
    }
}

}  // namespace
}  // namespace quelm
