/*
 * Checks how a cycle number, or a floor in the dust, turns into a multiplier, a glory bonus, a
 * name and the amplification of a unit. The tests before the last build a CycleState by hand, and
 * their rolls come from a seeded Rng, so a run can be repeated. Amplification is watched through a
 * sink that gathers the pushed Action records in order; amounts are read from those records, not
 * from the unit. The last test follows the state through a running game: read from settings, world
 * and sheet, changed, then stored and loaded again.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/cycles.h"
#include "core/text.h"
#include "core/unit.h"
#include "platform/rng.h"
#include "support/outbox_recorder.h"
#include "test_stat_mods_unit.h"

namespace quelm {
namespace {

// Owns its UnitType and hands out a pointer to it, so a test can edit t after construction and the
// rules see the change. The pointer is good only while the unit lives.
struct TypedUnit : testing::ModsUnit {
    UnitType t;
    const UnitType* type() const override { return &t; }
};

// Unlocks exactly as far as the current cycle, and at least to 1, so the state stands in its
// highest cycle. A test that needs a gap between the two raises cycle_unlocked itself.
CycleState in_cycle(double c, int day = 1) {
    CycleState st;
    st.cycle_current = c;
    st.cycle_unlocked = std::max(c, 1.0);
    st.day = day;
    return st;
}

TEST(Cycles, MultiplierFollowsTheLadder) {
    // Entry c - 1 belongs to cycle c. The steps are uneven, with a jump from 24 in cycle 16 to 55
    // in cycle 17, so checking a few cycles would not vouch for the rest.
    const int expected[] = {1, 2, 3, 4, 5, 9, 10, 12, 13, 15, 16, 18, 19, 21, 22, 24,
                            55, 60, 63, 67, 69, 73, 76, 81, 82, 87, 90, 94, 96, 100, 103, 108};
    for (int c = 1; c <= 32; ++c) EXPECT_EQ(CycleRules::get_multi(in_cycle(c)), expected[c - 1]) << "cycle " << c;
    CycleState dust = in_cycle(30);
    // In the dust the floor decides and the cycle is ignored: cycle 30 would give 100, but floor 7
    // gives 7 x 7 = 49.
    dust.dust = true;
    dust.floor = 7;
    EXPECT_EQ(CycleRules::get_multi(dust), 49);
}

TEST(Cycles, Names) {
    EXPECT_EQ(CycleRules::int_to_cycle_name(1), "[color=#c09050]First[/color] Cycle of [color=#c09050]Humility[/color]");
    EXPECT_EQ(CycleRules::int_to_cycle_name(12), "[color=#ffaf20]Twelfth[/color] Cycle of [color=#ffaf20]Glory[/color]");
    EXPECT_EQ(CycleRules::int_to_cycle_name(13),
              "[color=#8f208f]Thirteenth [color=#c0c0c0]Cycle of[/color] Obsession[/color]");
    EXPECT_EQ(CycleRules::int_to_cycle_name(32),
              "[color=#8A2BE2]Thirty-second [color=#c0c0c0]Cycle of[/color] the Outer Dark[/color]");
    // A fractional cycle is cut, not rounded, so 12.9 is still the twelfth. Numbers outside 1 to
    // 32 give an empty string.
    EXPECT_EQ(CycleRules::int_to_cycle_name(12.9), CycleRules::int_to_cycle_name(12));
    EXPECT_EQ(CycleRules::int_to_cycle_name(0), "");
    EXPECT_EQ(CycleRules::int_to_cycle_name(33), "");
    EXPECT_EQ(CycleRules::int_to_cycle_name(-4), "");
}

// The largest multiplier seen over many rolls, and whether every roll kept the glory whole.
double max_glory_factor(const CycleState& st, Rng& rng) {
    double top = 0;
    // The top is found only if some roll reaches it; with too few rolls the callers' equality
    // checks could fail on a smaller value.
    for (int i = 0; i < 4000; ++i) {
        const double g = CycleRules::glory_bonus(10, st, rng);
        EXPECT_GE(g, 10);
        EXPECT_DOUBLE_EQ(g / 10, static_cast<int>(g / 10));
        top = std::max(top, g / 10);
    }
    return top;
}

TEST(Cycles, GloryBonusBounds) {
    // One generator serves the whole test, so adding or reordering calls changes the rolls that
    // later checks see.
    Rng rng(42);
    EXPECT_DOUBLE_EQ(CycleRules::glory_bonus(10, in_cycle(1), rng), 10);
    EXPECT_EQ(max_glory_factor(in_cycle(24), rng), 81);
    // Cycle 24 can reach its full multiplier of 81, but cycle 25, with a multiplier of 82, stops
    // at 36.
    EXPECT_EQ(max_glory_factor(in_cycle(25), rng), 36);
    EXPECT_EQ(max_glory_factor(in_cycle(26), rng), 37);
    EXPECT_EQ(max_glory_factor(in_cycle(32), rng), 40);
    CycleState tapered = in_cycle(9);
    // A high glory_level lowers the top: cycle 9 has multiplier 13 yet yields at most 3, which is
    // 9 / 3.
    tapered.glory_level = 40;
    EXPECT_EQ(max_glory_factor(tapered, rng), 3);
    tapered.cycle_current = 2;  // 2 / 3 is 0: at least 1, so unchanged
    EXPECT_EQ(max_glory_factor(tapered, rng), 1);
    CycleState dust = in_cycle(30);
    dust.dust = true;
    dust.floor = 5;
    // The tops fit half the floor in whole numbers: 5 / 2 is 2, while 1 / 2 would be 0 and is
    // raised to 1.
    EXPECT_EQ(max_glory_factor(dust, rng), 2);
    dust.floor = 1;
    EXPECT_EQ(max_glory_factor(dust, rng), 1);
}

TEST(Cycles, UnlockOnlyFromTheHighestCycle) {
    CycleState st = in_cycle(3);
    st.cycle_unlocked = 5;
    EXPECT_FALSE(CycleRules::unlock_next_cycle(st));
    EXPECT_EQ(st.cycle_unlocked, 5);
    EXPECT_EQ(st.cycle_current, 3);
    st.cycle_current = 5;
    EXPECT_TRUE(CycleRules::unlock_next_cycle(st));
    EXPECT_EQ(st.cycle_unlocked, 6);
    EXPECT_EQ(st.cycle_current, 6);
    // Cycle 32 is the last, so standing in the highest unlocked cycle is not enough here and the
    // state stays as it was.
    CycleState top = in_cycle(32);
    EXPECT_FALSE(CycleRules::unlock_next_cycle(top));
    EXPECT_EQ(top.cycle_unlocked, 32);
}

TEST(Cycles, TogglesWrap) {
    CycleState st = in_cycle(3);
    // The wrap point is the highest unlocked cycle, not 32: going up from 4 lands on 1, and going
    // down from 1 lands on 4.
    st.cycle_unlocked = 4;
    CycleRules::toggle_current_cycle(st);
    EXPECT_EQ(st.cycle_current, 4);
    CycleRules::toggle_current_cycle(st);
    EXPECT_EQ(st.cycle_current, 1);
    CycleRules::toggle_current_cycle_down(st);
    EXPECT_EQ(st.cycle_current, 4);
    CycleRules::toggle_current_cycle_down(st);
    EXPECT_EQ(st.cycle_current, 3);
}

TEST(Cycles, WriteAmplification) {
    UnitType t;
    EXPECT_EQ(CycleRules::write_amplification(t), "");
    t.raw = Json::parse(R"({"cycle": ["hit", "hp", "wings"]})");
    // The entry "wings" has no line in the text: unknown entries are left out rather than shown
    // blank.
    t.cycle = {"hit", "hp", "wings"};
    EXPECT_EQ(CycleRules::write_amplification(t),
              "\n     [color=#ff8030]+ Hit[/color]\n     [color=#ff8080]+ max Life[/color]\n");
}

struct Pushed {
    std::vector<Action> records;
    // The sink captures this, so the Pushed object must outlive it and stay where it is.
    ActionSink sink() {
        return [this](Action a) { records.push_back(std::move(a)); };
    }
};

TEST(Cycles, NamesAgreeWithTheTextLabels) {
    for (int c = -1; c <= 33; ++c) EXPECT_EQ(CycleRules::int_to_cycle_name(c), int_to_cycle_name(c)) << c;
}

TEST(Cycles, NoAmplificationInTheFirstCycleOrOnDayZero) {
    TypedUnit u;
    Rng rng(1);
    Pushed p;
    CycleRules::apply_cycle_bonus(u, {"hp", "armor"}, in_cycle(1), rng, p.sink());
    // Cycle 8 would amplify on day 1; day 0 alone is enough to stop it.
    CycleRules::apply_cycle_bonus(u, {"hp", "armor"}, in_cycle(8, 0), rng, p.sink());
    EXPECT_TRUE(p.records.empty());
}

TEST(Cycles, DamageBonusFirstThenOneRecordPerEntry) {
    TypedUnit u;
    u.HP_max = 40;
    u.ARM = 2;
    u.t.damage = {3, 10};
    u.t.speed = 10;
    Rng rng(7);
    Pushed p;
    Outbox box;
    const test::OutboxRecorder told(box);
    CycleRules::apply_cycle_bonus(u, {"hp", "armor", "speed", "wings"}, in_cycle(5), rng, p.sink(), &box);
    ASSERT_EQ(p.records.size(), 5u);  // m = 5, m_min = 2: every roll is above 0
    const char* types[] = {"damage", "life", "armor", "speed", "none"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(p.records[i].name, "apply_bonus");
        EXPECT_EQ(p.records[i].bonus_type, types[i]);
        EXPECT_EQ(p.records[i].msg, "Amplification");
        EXPECT_EQ(p.records[i].target, u.self);
        EXPECT_EQ(p.records[i].origin, u.self);
    }
    // The damage bonus uses half a roll of 2..5, at least 1.
    EXPECT_GE(p.records[0].amount, 3);
    EXPECT_LE(p.records[0].amount, 6);
    // Life is 40 times a roll of 2 to 5, hence 80 to 200.
    EXPECT_GE(p.records[1].amount, 80);
    EXPECT_LE(p.records[1].amount, 200);
    // An unknown entry still pushes a record, typed "none" with amount 0, so records and entries
    // stay in step after the leading damage bonus.
    EXPECT_DOUBLE_EQ(p.records[4].amount, 0);
    EXPECT_EQ(told.names(OutboxEvent::Kind::unit_animation), std::vector<std::string>{"cycle"});
}

TEST(Cycles, HitEntryReplacesTheLeadingDamageBonus) {
    TypedUnit u;
    u.t.damage = {2, 10};
    Rng rng(3);
    Pushed p;
    CycleRules::apply_cycle_bonus(u, {"armor", "hit"}, in_cycle(5), rng, p.sink());
    // Two entries give two records: with "hit" in the list no damage bonus is put in front, and
    // damage takes the place of its entry.
    ASSERT_EQ(p.records.size(), 2u);
    EXPECT_EQ(p.records[0].bonus_type, "armor");
    EXPECT_EQ(p.records[1].bonus_type, "damage");
}

TEST(Cycles, LifeAndDamageCaps) {
    // Cycle 8: m = 12, m_min = 6. A non-boss with 1000 life caps at 8000 + 200 r.
    std::set<double> life_normal, life_boss, damage;
    // The sets must come out complete, so the seeds have to produce every roll from 6 to 12; a
    // much shorter loop could miss one.
    for (uint64_t seed = 1; seed < 400; ++seed) {
        for (bool boss : {false, true}) {
            TypedUnit u;
            u.HP_max = 1000;
            u.t.boss = boss;
            u.t.damage = {12, 10};
            Rng rng(seed);
            Pushed p;
            CycleRules::apply_cycle_bonus(u, {"hp", "hit"}, in_cycle(8), rng, p.sink());
            ASSERT_EQ(p.records.size(), 2u);
            (boss ? life_boss : life_normal).insert(p.records[0].amount);
            damage.insert(p.records[1].amount);
        }
    }
    // r = 8 gives 8000, which is not above the cap and stays; r = 9 gives 8000 + 1800 = 9800.
    // Bosses keep the plain 1000 x r.
    EXPECT_EQ(life_normal, (std::set<double>{6000, 7000, 8000, 9800, 10000, 10200, 10400}));
    EXPECT_EQ(life_boss, (std::set<double>{6000, 7000, 8000, 9000, 10000, 11000, 12000}));
    // 12 x r up to 100, then 100 + 5 r: r = 9 gives 108 -> 145; r = 10 gives 150.
    EXPECT_EQ(damage, (std::set<double>{72, 84, 96, 145, 150, 155, 160}));
}

TEST(Cycles, DustFloorOneStillAmplifies) {
    TypedUnit u;
    u.t.damage = {4, 10};
    u.ARM = 3;
    // Cycle 1 and day 0 would each stop amplification elsewhere; in the dust neither does.
    CycleState st = in_cycle(1, 0);
    st.dust = true;
    st.floor = 1;
    int armor_records = 0;
    for (uint64_t seed = 1; seed < 50; ++seed) {
        Rng rng(seed);
        Pushed p;
        CycleRules::apply_cycle_bonus(u, {"armor"}, st, rng, p.sink());
        ASSERT_GE(p.records.size(), 1u);
        EXPECT_EQ(p.records[0].bonus_type, "damage");
        EXPECT_DOUBLE_EQ(p.records[0].amount, 4);  // r = max(1, roll(0..1) / 2) = 1
        if (p.records.size() == 2) {
            EXPECT_DOUBLE_EQ(p.records[1].amount, 3);
            ++armor_records;
        }
    }
    EXPECT_GT(armor_records, 0);   // a roll of 1 pushes a record
    EXPECT_LT(armor_records, 49);  // a roll of 0 pushes nothing
}

}  // namespace
}  // namespace quelm

#include "core/settings.h"
#include "core/sheet.h"
#include "core/world_state.h"
#include "support/test_game.h"

namespace quelm {
namespace {

class CyclesInGame : public TestGame {};

TEST_F(CyclesInGame, StateComesFromTheProfileRunAndSheetAndUnlocksAreSaved) {
    Services& s = services();
    s.settings->set("cycle_unlocked", 4);
    s.settings->set("cycle_current", 4);
    s.world->land = "dust";
    s.world->Floor_Current = 3;
    s.world->day = 2;
    s.sheet->level = 41;
    CycleState st = CycleRules::state(s);
    EXPECT_EQ(st.cycle_current, 4);
    EXPECT_EQ(st.cycle_unlocked, 4);
    EXPECT_TRUE(st.dust);
    EXPECT_EQ(st.floor, 3);
    EXPECT_EQ(st.day, 2);
    EXPECT_EQ(st.glory_level, 41);
    // Floor 3 of the dust gives 3 x 3 = 9; cycle 4 would have given 4.
    EXPECT_EQ(CycleRules::get_multi(st), 9);
    ASSERT_TRUE(CycleRules::unlock_next_cycle(st));
    CycleRules::store(s, st);
    EXPECT_EQ(s.settings->get_real("cycle_current"), 5);
    EXPECT_EQ(s.settings->get_real("cycle_unlocked"), 5);
    // What was saved is what a fresh read of the file gives.
    const Json saved = s.settings->load_settings();
    // The default of 0 makes a missing key fail the check.
    EXPECT_EQ(saved.value("cycle_unlocked", 0.0), 5);
}

}  // namespace
}  // namespace quelm
