// What the level screen hands the generator: enemy kinds marked by the cycle, and pretas
// where tinted gear and the Path of Dust call for them.
#include <gtest/gtest.h>

#include <set>

#include "board/continent.h"
#include "board/level_generator.h"
#include "display/level_screen.h"
#include "display/sound_director.h"
#include "board/unit_world.h"
#include "board/world_catalog.h"
#include "core/current_level.h"
#include "core/data_tables.h"
#include "core/level.h"
#include "core/services.h"
#include "core/settings.h"
#include "core/sheet.h"
#include "core/text.h"
#include "core/world_state.h"
#include "platform/node.h"
#include "support/test_game.h"

namespace quelm {
namespace {

// Handed to the harness while the fixture is being built, because the tables must be loaded from
// this folder before SetUp looks up the tileset.
TestGameOptions shipped() {
    TestGameOptions o;
    o.data_dir = test_data_dir() + "/../../data";  // pretas are shaped from the shipped mud golem
    return o;
}

// Each test calls floor() as often as it likes; a call sets the world, cycle and gear, generates
// one floor and overwrites plan, which the checks then read.
class LevelInput : public ::testing::Test {
protected:
    void SetUp() override {
        s.console.set_echo(false);
        // If the desert tileset is not in the tables, the world keeps the tileset it had.
        s.world->type = "land";
        if (const Tileset* t = s.tables->tilesets.find("desert")) s.world->tileset = *t;
    }
    void TearDown() override { EXPECT_TRUE(game.unexpected_errors().empty()) << testing::PrintToString(game.unexpected_errors()); }

    // One generated floor with `tinted` of the six worn pieces tinted.
    void floor(const std::string& land, int64_t day, int64_t floor, int64_t floor_max, int tinted, int cycle = 1) {
        // The inputs must be written before default_level_input, which gathers them from the
        // services. The random generator is not seeded again here, so repeated calls with the same
        // arguments draw different floors.
        s.world->land = land;
        s.world->day = day;
        s.world->Floor_Current = floor;
        s.world->Floor_Max = floor_max;
        s.settings->set("cycle_unlocked", cycle);
        s.settings->set("cycle_current", cycle);
        PlayerSheet& sh = *s.sheet;
        // The slots are filled in a fixed order, the first ones tinted: with tinted = 2 both
        // weapons are tinted and the four armour pieces are plain. All six are replaced on every
        // call, so no tint is left from the call before.
        int n = 0;
        for (std::optional<Item>* slot :
             {&sh.weapon_main, &sh.weapon_off, &sh.armor_head, &sh.armor_chest, &sh.armor_legs, &sh.armor_hands}) {
            Item it;
            it.title = "gear";
            it.tint = n++ < tinted;
            *slot = it;
        }
        const LevelGenInput in = default_level_input(ctx);
        // Confirms that the generator's input counts the tinted gear before any result is judged
        // by it.
        EXPECT_EQ(in.tint_number, tinted);
        LevelGenerator gen(s.console);
        plan = gen.generate_now(s.current->new_level(), in, s.rng);
    }
    std::vector<UnitType> pretas() const {
        std::vector<UnitType> out;
        for (const UnitSpawn& u : plan.units)
            if (u.kind == SpawnKind::Preta) out.push_back(u.type);
        return out;
    }

    // Members are built in the order they are declared: s refers into game, and ctx binds
    // references to the members above it, so it has to come after them.
    TestGameHarness game{shipped()};
    Services& s = game.services();
    SceneTree tree;
    Continent continent{s.console, WorldCatalog{}};
    SoundDirector sound{nullptr};
    Node overlay;
    UnitWorld no_units;
    GameContext ctx{s, tree, continent, sound, overlay, no_units, "", true};
    LevelPlan plan;
};

// Whether a preta comes is drawn at random, so each row generates twelve floors and checks the
// count against bounds, both inclusive, instead of one number.
TEST_F(LevelInput, PretasComeWhereTintedGearAndTheDustCallThem) {
    struct Case {
        std::string what, land;
        int64_t day, floor, floor_max;
        int tinted, least, most;
    };
    // At home the last floor gives at most one preta per tinted piece, so six pieces allow 0 to 6.
    // On day 20 in the Void the last floor adds a certain one per piece: two pieces give 2 to 4.
    // On the dust tint is not needed, and the upper bound is the floor plus one: 2 on floor 1, 5
    // on floor 4.
    const std::vector<Case> cases = {
        {"no tinted gear at home", "quelm", 3, 3, 3, 0, 0, 0},
        {"tinted gear, not the last floor", "quelm", 3, 1, 3, 6, 0, 0},
        {"six tinted pieces on the last floor at home", "quelm", 3, 3, 3, 6, 0, 6},
        {"day 20 in the Void, last floor: one for certain per piece", "void", 20, 3, 3, 2, 2, 4},
        {"day 20 in the Void, not the last floor", "void", 20, 1, 3, 1, 0, 1},
        {"the Void on another day, last floor", "void", 4, 3, 3, 3, 0, 3},
        {"Path of Dust floor 1, no tinted gear", "dust", 0, 1, 2, 0, 1, 2},
        {"Path of Dust floor 4, no tinted gear", "dust", 0, 4, 5, 0, 1, 5},
    };
    for (const Case& c : cases) {
        std::set<int> counts;
        for (int i = 0; i < 12; ++i) {
            floor(c.land, c.day, c.floor, c.floor_max, c.tinted);
            const std::vector<UnitType> p = pretas();
            EXPECT_EQ(plan.pretas, static_cast<int>(p.size())) << c.what << ": every preta drawn is placed";
            EXPECT_GE(static_cast<int>(p.size()), c.least) << c.what;
            EXPECT_LE(static_cast<int>(p.size()), c.most) << c.what;
            counts.insert(static_cast<int>(p.size()));
            // Each is a one-of-a-kind enemy whose numbers grow with the day (the floor on the dust).
            const double m = c.land == "dust" ? static_cast<double>(c.floor) : static_cast<double>(c.day + 1);
            for (const UnitType& t : p) {
                EXPECT_TRUE(t.has_ability("Preta")) << c.what;
                EXPECT_EQ(t.quant, (std::vector<double>{1, 1}));
                // On day 3 at home m is 4, which allows 1200 to 8000 hit points; floor 4 of the
                // dust gives the same m.
                EXPECT_GE(t.hp, 300 * m) << c.what;
                EXPECT_LE(t.hp, 2000 * m) << c.what;
                EXPECT_EQ(t.title, textstrip::strip_bbcode(t.name_color));
                EXPECT_TRUE(t.sprite.starts_with("Pev_Sprite/Enemies/Preta")) << t.sprite;
                // These floors run at cycle 1, so the mark comes from the dust alone.
                EXPECT_EQ(t.has_ability("Amplification"), c.land == "dust") << c.what;
            }
        }
        // A row whose bounds are equal can't vary. The others must show at least two different
        // counts, or a constant would pass the bounds.
        if (c.most > c.least) {
            EXPECT_GT(counts.size(), 1u) << c.what << ": the draws never varied";
        }
    }
}

// The first row is marked at cycle 8 on day 1. Day 0 takes the mark away, and so does cycle 1 even
// on day 4. The dust marks its enemies at cycle 1 on day 0, so it depends on neither.
TEST_F(LevelInput, EnemyKindsTakeTheCyclesMarkFromTheSecondCycleAfterTheFirstDay) {
    struct Case {
        std::string land;
        int cycle;
        int64_t day;
        bool marked;
    };
    for (const Case& c : std::vector<Case>{{"quelm", 8, 1, true}, {"quelm", 8, 0, false}, {"quelm", 1, 4, false},
                                           {"dust", 1, 0, true}}) {
        floor(c.land, c.day, 1, 3, 0, c.cycle);
        // Without units the loop below would check nothing and pass.
        ASSERT_FALSE(plan.units.empty());
        for (const UnitSpawn& u : plan.units)
            EXPECT_EQ(u.type.has_ability("Amplification"), c.marked) << c.land << " cycle " << c.cycle << " day " << c.day;
    }
}

}  // namespace
}  // namespace quelm
