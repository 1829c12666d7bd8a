// The trait registry: every hook sits at a place its event lists, every place has a hook,
// and the router runs only the hooks of the traits the event's units hold, in the event's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rules/traits/registry.h"
#include "rules_fixture.h"

namespace quelm::rules_test {
namespace {

bool mentions(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

TEST(TraitRegistry, ShippedEntriesAndOrdersMatch) {
    TraitRegistry r;
    add_all_traits(r);
    const std::vector<std::string> problems = r.problems();
    for (const std::string& p : problems) ADD_FAILURE() << p;
    EXPECT_FALSE(r.trait_titles().empty());
}

TEST(TraitRegistry, ReportsAHookWithoutPlaceAPlaceWithoutHookAndATitleEnteredTwice) {
    TraitRegistry r;
    r.trait("Gladius").on<AttackEvent>("Gladius", by::attacker, [](RuleKit&, AttackEvent&, const Held&) {});
    r.trait("Gladius").on<AttackEvent>("Gladius, misspelt", by::attacker, [](RuleKit&, AttackEvent&, const Held&) {});
    const std::vector<std::string> problems = r.problems();
    EXPECT_TRUE(mentions(problems, "attack: 'Gladius' has no place 'Gladius, misspelt'"));
    EXPECT_TRUE(mentions(problems, "attack: place 'Aslan' has no hook"));
    EXPECT_FALSE(mentions(problems, "place 'Gladius' has no hook"));
    EXPECT_TRUE(mentions(problems, "trait 'Gladius' is entered twice"));
}

// A trait that spares a worn buff names a hook that exists: a misspelt buff or place would
// silently spare nothing.
TEST(TraitRegistry, ReportsASpareOfAHookThatIsNotThere) {
    TraitRegistry r;
    r.buff("Charge").worn<WaitEvent>("resting buffs", [](RuleKit&, WaitEvent&, const Buff&) {});
    r.trait("Tamasa").spares<WaitEvent>("Charge", "resting buffs").spares<WaitEvent>("Chrage", "resting buffs");
    r.trait("Kendo").spares<WaitEvent>("Charge", "walking buffs");
    const std::vector<std::string> problems = r.problems();
    EXPECT_FALSE(mentions(problems, "'Tamasa' spares buff 'Charge' at 'resting buffs'"));
    EXPECT_TRUE(mentions(problems, "'Tamasa' spares buff 'Chrage' at 'resting buffs', where that buff has no hook"));
    EXPECT_TRUE(mentions(problems, "'Kendo' spares buff 'Charge' at 'walking buffs'"));
}

// A statistic's modifiers are kept in the statistic's order whatever order the entries
// come in; a stray place, an empty place and a buff asking for a buff are reported.
TEST(TraitRegistry, StatModifiersKeepTheirStatisticsOrder) {
    TraitRegistry r;
    auto one = [](const StatCtx&) -> double { return 1; };
    r.trait("Kerjata").stat(Stat::speed, "Kerjata", one);
    r.trait("Kendo").stat(Stat::speed, "Kendo", one).stat(Stat::speed, "Kendo, misspelt", one);
    r.buff("Freeze").stat(Stat::speed, "Freeze", one).buff_stat(Stat::armor, "Freeze with Parafrost", "Freeze", one);
    std::vector<std::string> places;
    for (const StatRow& row : r.stat_table().rows(Stat::speed)) places.push_back(row.place);
    EXPECT_EQ(places, (std::vector<std::string>{"Freeze", "Kendo", "Kerjata"}));
    const std::vector<std::string> problems = r.problems();
    EXPECT_TRUE(mentions(problems, "stat speed: 'Kendo' has no place 'Kendo, misspelt'"));
    EXPECT_TRUE(mentions(problems, "stat speed: place 'Jin-bu' has no modifier"));
    EXPECT_FALSE(mentions(problems, "stat speed: place 'Kendo' has no modifier"));
    EXPECT_TRUE(mentions(problems, "the buff 'Freeze' asks for another buff"));
    EXPECT_TRUE(r.stat_table().rows(Stat::armor).empty());
}

class RegistryRun : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        draw({"@A.B"});
    }
};

// Hooks run in the order of the event's places, whatever order they were entered in, and
// only for the unit the hook is bound to.
TEST_F(RegistryRun, RunsTheHeldTraitsInTheEventsOrder) {
    TraitRegistry r;
    std::vector<std::string> ran;
    auto note = [&ran](const char* what) {
        return [&ran, what](RuleKit&, AttackEvent&, const Held& h) { ran.push_back(std::string(what) + " " + h.name()); };
    };
    r.trait("Aslan").on<AttackEvent>("Aslan", by::defender, note("Aslan"));  // later in the order
    r.trait("Slime").on<AttackEvent>("Slime", by::attacker, note("Slime"));
    r.trait("Gladius").on<AttackEvent>("Gladius", by::attacker, note("Gladius"));
    RuleUnit& a = u('A');
    RuleUnit& d = u('B');
    a.add_trait("Gladius");
    a.add_trait("Aslan");  // the attacker's Aslan is not a defender's
    d.add_trait("Aslan");
    d.add_trait("Slime");  // nor is the defender's Slime an attacker's
    CounterCap cap;
    AttackEvent e{a, d, nullptr, cap};
    r.run(kit(), e);
    EXPECT_EQ(ran, (std::vector<std::string>{"Gladius Gladius", "Aslan Aslan"}));
}

// A hook may run an event inside the run of another: each run keeps its own list of hooks due.
TEST_F(RegistryRun, ARunInsideAHookLeavesTheOuterRunWhole) {
    TraitRegistry r;
    std::vector<std::string> ran;
    RuleUnit& a = u('A');
    RuleUnit& d = u('B');
    CounterCap cap;
    bool inside = false;
    r.trait("Gladius").on<AttackEvent>("Gladius", by::attacker, [&](RuleKit& k, AttackEvent&, const Held&) {
        ran.push_back("Gladius");
        if (inside) return;
        inside = true;
        AttackEvent back{d, a, nullptr, cap};  // the defender strikes back, within this hook
        r.run(k, back);
    });
    r.trait("Slime").on<AttackEvent>("Slime", by::attacker, [&](RuleKit&, AttackEvent&, const Held&) { ran.push_back("Slime"); });
    r.trait("Aslan").on<AttackEvent>("Aslan", by::defender, [&](RuleKit&, AttackEvent&, const Held&) { ran.push_back("Aslan"); });
    a.add_trait("Gladius");
    d.add_trait("Slime");
    d.add_trait("Aslan");
    AttackEvent e{a, d, nullptr, cap};
    r.run(kit(), e);
    EXPECT_EQ(ran, (std::vector<std::string>{"Gladius", "Slime", "Aslan"}));
}

// A place runs the worn hooks entered at it, for each buff in the order the unit wears
// them and in the order the hooks were entered; hooks of other places stay out, and a hook
// entered after a run is met by the next.
TEST_F(RegistryRun, WornHooksRunByPlaceBuffByBuff) {
    TraitRegistry r;
    std::vector<std::string> ran;
    auto note = [&ran](const char* what) {
        return [&ran, what](RuleKit&, AttackEvent&, const Buff& b) { ran.push_back(std::string(what) + " " + b.title); };
    };
    r.buff("Charge").worn<AttackEvent>("attacker's buffs", note("charge"));
    r.buff("Rage").worn<AttackEvent>("defender's buffs, last", note("rage elsewhere"));
    r.buff("Rage").worn<AttackEvent>("attacker's buffs", note("rage"));
    r.buff("Charge").worn<AttackEvent>("attacker's buffs", note("charge again"));
    RuleUnit& a = u('A');
    RuleUnit& d = u('B');
    for (const char* t : {"Rage", "Poise", "Charge"}) {
        Buff b;
        b.title = t;
        b.name = t;
        a.Buffs.push_back(b);
    }
    CounterCap cap;
    AttackEvent e{a, d, nullptr, cap};
    r.run_worn(kit(), e, "attacker's buffs", a);
    EXPECT_EQ(ran, (std::vector<std::string>{"rage Rage", "charge Charge", "charge again Charge"}));

    ran.clear();
    r.run_worn(kit(), e, "attacker's buffs", d);
    r.run_worn(kit(), e, "no such place", a);
    EXPECT_TRUE(ran.empty());

    r.buff("Poise").worn<AttackEvent>("attacker's buffs", note("poise"));
    r.run_worn(kit(), e, "attacker's buffs", a);
    EXPECT_EQ(ran, (std::vector<std::string>{"rage Rage", "poise Poise", "charge Charge", "charge again Charge"}));
}

}  // namespace
}  // namespace quelm::rules_test
