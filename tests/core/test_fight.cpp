// The fight with scripted rolls: each row fixes the rolls in the order the fight asks
// for them and checks the result, the damage handed on, the events and the lines.
#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "test_engine_support.h"

namespace quelm::testing {
namespace {

// One row of the table. The rolls must match the number the fight asks for exactly, since both too
// many and too few fail the test.
struct FightCase {
    std::string name;
    std::function<void(TestUnit& att, TestUnit& def, EngineWorld& w)> setup;
    std::vector<int64_t> rolls;
    FightResolver::Result result;
    int64_t hit;
    std::vector<std::string> events;
    // An empty string skips this check, for rows whose closing line is not the point.
    std::string last_line;  // "" : not checked
    // Decides the sides as well as the wording: with false, Bob is the enemy and Rat is the player
    // who defends.
    bool attacker_is_player = true;
};

// GoogleTest finds this function through the namespace of FightCase and prints the row's name
// instead of its raw bytes.
void PrintTo(const FightCase& c, std::ostream* os) { *os << c.name; }

class FightTable : public ::testing::TestWithParam<FightCase> {};

TEST_P(FightTable, RollsGiveResultEventsAndLines) {
    const FightCase& c = GetParam();
    EngineWorld w;
    TestUnit& att = w.add("Bob", c.attacker_is_player ? "player" : "enemy", 2, 2);
    TestUnit& def = w.add("Rat", c.attacker_is_player ? "enemy" : "player", 3, 2);
    att.HP = att.HP_max = 10;  // a floor of 1: the damage roll stands as rolled
    def.HP = def.HP_max = 10;
    // Runs after the defaults above, so that a row can replace them, for instance with 200 HP.
    if (c.setup) c.setup(att, def, w);
    std::deque<int64_t> rolls(c.rolls.begin(), c.rolls.end());
    bool overrun = false;
    // The scripted roller ignores the bounds it is given; RollBoundsFollowTheFigures checks those.
    // It captures local variables by reference, so no fight may use it after this test body ends.
    w.s.fight->set_roller([&](int64_t, int64_t) {
        if (rolls.empty()) {
            overrun = true;
            // Calling front on an empty deque is undefined, so the fight gets a 1 to finish with
            // and the flag reports the overrun afterwards.
            return int64_t{1};
        }
        int64_t v = rolls.front();
        rolls.pop_front();
        return v;
    });
    w.s.fight->fight(att, def, nullptr, "Initial");
    EXPECT_FALSE(overrun) << "the fight asked for more rolls than scripted";
    EXPECT_TRUE(rolls.empty()) << "the fight asked for fewer rolls than scripted";
    EXPECT_EQ(w.s.fight->result, c.result);
    EXPECT_EQ(w.s.fight->last_hit, c.hit);
    EXPECT_EQ(w.events.calls, c.events);
    // Has to be an ASSERT, because the front and back calls below need at least one line.
    ASSERT_FALSE(w.log().empty());
    EXPECT_EQ(w.log().front(), "[color=#c0c0c0]" + att.get_name() + " attacks " + def.get_name() + " <- Initial");
    if (!c.last_line.empty()) {
        EXPECT_EQ(w.log().back(), c.last_line);
    }
}

// TestUnit wraps its name in this red whatever its side, so both names carry the same tag.
const std::string kRat = "[color=#ff0000]Rat[/color]";
const std::string kBob = "[color=#ff0000]Bob[/color]";
const std::string kGrey = "[color=#c0c0c0]";

// The rolls come in the order accuracy, dodge, a tie-break if those two are equal, damage, block,
// and one more when the block leaves at least 1. In a tie of 5 against 5, a third roll of 2 is a
// miss and a 1 lets the attack go on. The events show that dodge, block and shrug are reported
// before the attack, while a hit comes after it.
INSTANTIATE_TEST_SUITE_P(
    Fight, FightTable,
    ::testing::Values(
        FightCase{"TieMisses", nullptr, {5, 5, 2}, FightResolver::Result::miss, 0,
                  {"dodge", "attack Bob>Rat Initial"}, kGrey + kRat + " dodges your attack"},
        FightCase{"TieAnticipated", nullptr, {5, 5, 1, 7, 100, 5}, FightResolver::Result::hit, 7,
                  {"attack Bob>Rat Initial", "hit 7 Attack"}, kGrey + "You break the " + kRat + "'s guard!"},
        FightCase{"FloorThenCap",
                  [](TestUnit&, TestUnit& d, EngineWorld&) { d.HP = d.HP_max = 200; },
                  {9, 1, 3, 100, 5}, FightResolver::Result::hit, 10,
                  {"attack Bob>Rat Initial", "hit 10 Attack"}, ""},
        FightCase{"FloorBelowCap",
                  [](TestUnit& a, TestUnit& d, EngineWorld&) {
                      a.dmg = 50;
                      d.HP = d.HP_max = 200;
                  },
                  {9, 1, 3, 100, 5}, FightResolver::Result::hit, 20,
                  {"attack Bob>Rat Initial", "hit 20 Attack"}, ""},
        FightCase{"ExactBlock",
                  [](TestUnit&, TestUnit& d, EngineWorld&) { d.block_chance = 50; d.block_strength = 7; },
                  {9, 1, 7, 50}, FightResolver::Result::block, 0,
                  {"block 7", "attack Bob>Rat Initial"}, kGrey + kRat + " blocks your attack"},
        FightCase{"RemainderBelowOne",
                  [](TestUnit&, TestUnit& d, EngineWorld&) { d.block_chance = 50; d.block_strength = 6.5; },
                  {9, 1, 7, 1}, FightResolver::Result::hit, 0,
                  {"attack Bob>Rat Initial"}, kGrey + "Bob attacks Rat <- Initial"},
        FightCase{"ArmorHoldsShrug",
                  [](TestUnit&, TestUnit& d, EngineWorld&) { d.arm = 10; },
                  {9, 1, 5, 100, 9}, FightResolver::Result::shrug, 0,
                  {"shrug 10", "attack Bob>Rat Initial"},
                  kGrey + "You [color=#5050ff]shrug off[/color] the " + kBob + "'s attack", false},
        FightCase{"PenetratedArmorCappedForPlayer",
                  [](TestUnit& a, TestUnit& d, EngineWorld&) {
                      a.dmg = 100;
                      d.arm = 10;
                      d.HP = d.HP_max = 100;
                  },
                  {9, 1, 95, 100, 10}, FightResolver::Result::hit, 90,
                  {"attack Bob>Rat Initial", "hit 90 Attack"}, kGrey + kBob + " penetrates your armor!", false},
        FightCase{"PenetratedArmorUncappedForOthers",
                  [](TestUnit& a, TestUnit& d, EngineWorld&) {
                      a.dmg = 100;
                      d.arm = 10;
                      d.HP = d.HP_max = 100;
                  },
                  {9, 1, 95, 100, 10}, FightResolver::Result::hit, 95,
                  {"attack Bob>Rat Initial", "hit 95 Attack"}, kGrey + "You penetrate the " + kRat + "'s armor!"},
        FightCase{"FireHalvesBlockAtNoResistance",
                  [](TestUnit& a, TestUnit& d, EngineWorld&) {
                      a.dmgtype = "fire";
                      d.block_chance = 100;
                      d.block_strength = 10;
                  },
                  {9, 1, 8, 1, 5}, FightResolver::Result::hit, 3, {"attack Bob>Rat Initial", "hit 3 Attack"}, ""},
        FightCase{"FullResistanceBlocksMore",
                  [](TestUnit& a, TestUnit& d, EngineWorld&) {
                      a.dmgtype = "fire";
                      d.block_chance = 100;
                      d.block_strength = 7;
                      d.resists["fire"] = 100;
                  },
                  {9, 1, 8, 1}, FightResolver::Result::block, 0, {"block 8", "attack Bob>Rat Initial"}, ""}),
    [](const ::testing::TestParamInfo<FightCase>& i) { return i.param.name; });

// Runs the four combinations of setting and attacker. The ally attacks the same enemy with the
// same rolls, so the player is the one difference.
TEST(Fight, DetailLineOnlyWithTheSettingAndThePlayer) {
    for (bool detail : {false, true}) {
        for (bool player : {false, true}) {
            EngineWorld w;
            w.s.engine->hooks.setting = [&](SettingFlag k) { return detail && k == SettingFlag::log_detail; };
            TestUnit& a = w.add("Bob", player ? "player" : "ally", 2, 2);
            TestUnit& d = w.add("Rat", "enemy", 3, 2);
            // The damage roll is 7, but the detail line reads 10: a target with 100 HP has a floor
            // of 10, which is also the attacker's damage.
            std::deque<int64_t> rolls{9, 1, 7, 100, 5};
            w.s.fight->set_roller([&](int64_t, int64_t) {
                int64_t v = rolls.empty() ? 1 : rolls.front();
                if (!rolls.empty()) rolls.pop_front();
                return v;
            });
            w.s.fight->fight(a, d, nullptr, "Initial");
            const std::string detail_line =
                "[color=#707070]//accuracy roll 9, dodge roll 1, initial hit roll 10, block failed, armor -0, "
                "result = Hit 10";
            bool logged = std::ranges::find(w.log(), detail_line) != w.log().end();
            EXPECT_EQ(logged, detail && player) << "detail " << detail << " player " << player;
        }
    }
}

TEST(Fight, RollBoundsFollowTheFigures) {
    EngineWorld w;
    TestUnit& a = w.add("Bob", "player", 2, 2);
    TestUnit& d = w.add("Rat", "enemy", 3, 2);
    a.acc = 12.7;
    d.def = 0.4;  // a total below 1 still rolls 1
    a.dmg = 30;
    std::vector<std::pair<int64_t, int64_t>> bounds;
    w.s.fight->set_roller([&](int64_t lo, int64_t hi) {
        bounds.emplace_back(lo, hi);
        // Returning the upper bound makes the accuracy roll 12 against a dodge of 1 and fails the
        // block with 100, so the fight runs on to its fifth roll.
        return hi;
    });
    w.s.fight->fight(a, d, nullptr, "Initial");
    // Fractions are cut off, so 12.7 rolls up to 12. With armor 0 and a block that failed, there
    // is still a fifth roll.
    std::vector<std::pair<int64_t, int64_t>> want{{1, 12}, {1, 1}, {1, 30}, {1, 100}, {1, 10}};
    EXPECT_EQ(bounds, want);
}

TEST(Fight, UnscriptedFightsDifferFromFightToFight) {
    // The fight's generator is seeded once, not from the clock per fight.
    EngineWorld w(99);
    TestUnit& a = w.add("Bob", "player", 2, 2);
    TestUnit& d = w.add("Rat", "enemy", 3, 2);
    // Accuracy up to 1000 against a dodge roll of at most 1 makes nearly every fight a hit, so
    // last_hit shows the damage roll.
    a.acc = 1000;
    a.dmg = 1000;
    d.def = 1;
    d.HP_max = 10;  // a floor of 1, so the roll shows
    d.HP = 1e9;
    w.events.apply_hits = false;
    std::set<int64_t> seen;
    for (int i = 0; i < 20; ++i) {
        w.s.fight->fight(a, d, nullptr, "Initial");
        seen.insert(w.s.fight->last_hit);
    }
    // A generator that started afresh for each fight would give the same hit again and again, and
    // seen would hold very few values.
    EXPECT_GT(seen.size(), 10u);
}

}  // namespace
}  // namespace quelm::testing
