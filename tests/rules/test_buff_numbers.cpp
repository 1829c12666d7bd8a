// The stat modifiers find a worn buff by its name's number: whichever way the buff came
// to the unit, and after it is renamed, the number is the one of the name it bears.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/stat_mods.h"
#include "core/turn_engine.h"
#include "rules/rule_kit.h"
#include "rules_fixture.h"

namespace quelm::rules_test {
namespace {

// Checks that a buff's numeric identity follows the text of its name, first on the name type alone
// and then through the speed modifier that depends on it. The second part puts the same buff on
// fresh units by different routes, expects the same speed from each, and then renames the worn
// buff to see the modifier vanish.
class BuffNumbers : public RulesTest {
protected:
    // The environment is built anew on each call, so a rename between two calls shows in the next
    // result.
    double speed(const Unit& unit) { return StatMods::check(unit, Stat::speed, StatMods::env_for(services(), unit)); }
};

TEST(NumberedName, NumberFollowsTheText) {
    NumberedName none;
    EXPECT_FALSE(none.id().valid());
    // Empty text equals a default name, and neither has a valid number.
    EXPECT_EQ(NumberedName(""), none);

    NumberedName a = "Jin-bu";
    NumberedName b(std::string("Jin-bu"));
    EXPECT_TRUE(a.id().valid());
    EXPECT_EQ(a.id(), b.id());
    EXPECT_EQ(a.id(), TitleId::known("Jin-bu"));

    // Assigning new text to a copy must renumber the copy alone; a number kept from the first text
    // would still say Jin-bu.
    NumberedName copy = a;
    copy = "Freeze";
    EXPECT_EQ(copy.id(), TitleId::of("Freeze"));
    EXPECT_NE(copy, a);
    EXPECT_EQ(a.id(), TitleId::of("Jin-bu")) << "the copy's rename leaves the original";
    copy = std::string();
    EXPECT_FALSE(copy.id().valid());

    // Json receives the text, not the number.
    Json j;
    j["name"] = a;
    EXPECT_EQ(j["name"], "Jin-bu");
    EXPECT_EQ("<" + a + ">", "<Jin-bu>");
}

struct Arrival {
    const char* how;
    // Puts a Jin-bu of 5 turns on the unit.
    std::function<void(RuleUnit&)> wear;
};

TEST_F(BuffNumbers, TheGetterSeesTheBuffWhicheverWayItCame) {
    const std::vector<Arrival> arrivals = {
        {"named by hand",
         [](RuleUnit& u) {
             // Only text is assigned here; the number has to come from the assignment to name.
             Buff b;
             b.title = "Jin-bu";
             b.name = "Jin-bu";
             b.duration = 5;
             b.target = u.self;
             u.Buffs.push_back(b);
         }},
        {"copied from its record",
         [this](RuleUnit& u) { u.Buffs.push_back(buff("Jin-bu", u, u, 5)); }},
        {"read back from its saved form",
         [this](RuleUnit& u) {
             const Json saved = buff("Jin-bu", u, u, 5).to_json();
             Buff b = Buff::from_json("Jin-bu", saved);
             b.target = u.self;
             u.Buffs.push_back(b);
         }},
        {"built by a rule and applied by the engine",
         [this](RuleUnit& u) {
             std::optional<Action> a = kit().buff_on("Jin-bu", u, u, 5, "test");
             // A failed assertion leaves only this lambda; the size check in the loop then stops
             // the test.
             ASSERT_TRUE(a.has_value());
             services().engine->add_effect(*a);
             drain();
         }},
        {"renamed from another buff",
         [this](RuleUnit& u) {
             u.Buffs.push_back(buff("Freeze", u, u, 5));
             // Proves that the Freeze number was in use, so a speed of 2 after the rename cannot
             // be a leftover of the old -5.
             EXPECT_DOUBLE_EQ(speed(u), -5) << "a Freeze of 5 before the rename";
             u.Buffs.back().name = "Jin-bu";
         }},
    };
    int x = 0;
    for (const Arrival& a : arrivals) {
        SCOPED_TRACE(a.how);
        RuleUnit& u = add(a.how, "enemy", ++x, 1);
        // The unit starts at 0, so any later speed comes from the buff alone.
        ASSERT_DOUBLE_EQ(speed(u), 0);
        a.wear(u);
        ASSERT_EQ(u.Buffs.size(), 1u);
        EXPECT_DOUBLE_EQ(speed(u), 2) << "Jin-bu adds 2";
        u.Buffs.back().name = "NoSuchBuff";
        EXPECT_DOUBLE_EQ(speed(u), 0) << "renamed to a buff without modifiers";
        u.Buffs.clear();
    }
}

}  // namespace
}  // namespace quelm::rules_test
