// What the traits make of the block strength and armour a blow meets, of a caster's damage
// type, of the god's rescue and of a Vigor gain: through the real routers.
#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "board/player.h"
#include "core/effect_primitives.h"
#include "core/fight.h"
#include "ruled_world.h"
#include "rules_fixture.h"

namespace quelm::rules_test {
namespace {

// Rolls are listed in the order the fight draws them, and setup changes just what the row is
// about. A block that swallows the blow ends the drawing after four rolls; a blow that goes on
// needs the fifth.
struct GuardCase {
    const char* name;
    std::function<void(RuleUnit& att, RuleUnit& def)> setup;
    bool at_range;  // the defender stands three tiles away
    std::vector<int64_t> rolls;  // hit, dodge, damage, block, armour
    FightResolver::Result result;
    int64_t hit;
};

const GuardCase kGuardCases[] = {
    {"penetration and sesha leave no block nor armour",
     [](RuleUnit& a, RuleUnit& d) {
         // Both traits together leave nothing of a block strength and an armour of 50: the block
         // roll of 1 succeeds under a chance of 100, yet all 8 of the damage land.
         a.add_trait("Penetration");
         a.add_trait("Sesha");  // its weapons weigh nothing: below 5
         d.block_chance = 100;
         d.block_strength = 50;
         d.ARM = 50;
     },
     false, {9, 1, 8, 1, 5}, FightResolver::Result::hit, 8},
    {"penetration leaves a tenth of the armour",
     [](RuleUnit& a, RuleUnit& d) {
         // 50 armour leaves 5, so 8 - 5 = 3.
         a.add_trait("Penetration");
         d.ARM = 50;
     },
     false, {9, 1, 8, 100, 5}, FightResolver::Result::hit, 3},
    {"penetration leaves a tenth of the block",
     [](RuleUnit& a, RuleUnit& d) {
         // 40 block strength leaves 4, so 8 - 4 = 4: a block too weak for the blow lessens it, and
         // the result is still a hit.
         a.add_trait("Penetration");
         d.block_chance = 100;
         d.block_strength = 40;
     },
     false, {9, 1, 8, 1, 5}, FightResolver::Result::hit, 4},
    {"myrmidon doubles its block at range",
     [](RuleUnit&, RuleUnit& d) {
         // 4 doubled is 8, which covers the damage of 7, so no armour roll is drawn.
         d.add_trait("Myrmidon");
         d.block_chance = 100;
         d.block_strength = 4;
     },
     true, {9, 1, 7, 1}, FightResolver::Result::block, 0},
    {"myrmidon plain when adjacent",
     [](RuleUnit&, RuleUnit& d) {
         d.add_trait("Myrmidon");
         d.block_chance = 100;
         d.block_strength = 4;
     },
     false, {9, 1, 7, 1, 5}, FightResolver::Result::hit, 3},
    {"myrmidon's doubling is for block, not armour",
     [](RuleUnit&, RuleUnit& d) {
         // 7 - 4 = 3. A doubled armour of 8 would have swallowed the blow.
         d.add_trait("Myrmidon");
         d.ARM = 4;
     },
     true, {9, 1, 7, 100, 5}, FightResolver::Result::hit, 3},
};

class Guard : public RulesTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(Guard, TheBlowMeetsWhatTheTraitsLeave) {
    const GuardCase& c = GetParam();
    draw({c.at_range ? "#@..E#" : "#@E..#"});
    RuleUnit& a = u('@');
    RuleUnit& d = u('E');
    a.HP = a.HP_max = d.HP = d.HP_max = 10;  // a floor of 1: the damage roll stands as rolled
    c.setup(a, d);
    std::deque<int64_t> rolls(c.rolls.begin(), c.rolls.end());
    bool overrun = false;
    // The bounds asked for are ignored, so each scripted number comes back as it stands. The
    // closure refers to locals of this test, which must outlive the fight.
    services().fight->set_roller([&](int64_t, int64_t) {
        if (rolls.empty()) {
            overrun = true;
            return int64_t{1};
        }
        const int64_t v = rolls.front();
        rolls.pop_front();
        return v;
    });
    services().fight->fight(a, d, nullptr, "Initial");
    // Together these two pin the number of draws: one too many sets the flag, one too few leaves a
    // roll behind.
    EXPECT_FALSE(overrun);
    EXPECT_TRUE(rolls.empty());
    EXPECT_EQ(services().fight->result, c.result);
    EXPECT_EQ(services().fight->last_hit, c.hit);
}

INSTANTIATE_TEST_SUITE_P(Table, Guard, ::testing::ValuesIn(kGuardCases), [](const auto& info) {
    std::string n = info.param.name;
    // GoogleTest takes letters, digits and underscores in a case name, so the spaces, commas and
    // apostrophes of the table must go: "block, not" turns into "block__not".
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

class DealtType : public RulesTest {};

TEST_F(DealtType, AnImpsDamageTakesAnyTypeAndItsPicture) {
    draw({"#@E#"});
    RuleUnit& p = u('@');
    RuleUnit& e = u('E');
    std::set<std::string> types;
    EventRouters& ev = *events;
    for (int i = 0; i < 200; ++i) {
        std::string type = "fire";
        ASSERT_FALSE(ev.dealt_type(p, type));  // without the trait its own type stands
        EXPECT_EQ(type, "fire");
    }
    p.add_trait("Imp");
    // Enough draws for each type to turn up. The set must match kDamageTypes exactly, so a missing
    // type and an unknown one both fail.
    for (int i = 0; i < 200; ++i) {
        std::string type = "fire";
        ASSERT_TRUE(ev.dealt_type(p, type));
        types.insert(type);
    }
    EXPECT_EQ(types, std::set<std::string>(std::begin(kDamageTypes), std::end(kDamageTypes)));

    // The damage lands with the type drawn.
    const double hp = e.HP;
    services().magic->damage_target(e, &p, 10, "fire", "Flame", "Imp");
    EXPECT_LT(e.HP, hp);
}

}  // namespace
}  // namespace quelm::rules_test

namespace quelm::test {
namespace {

Invoke charged(double level_required) {
    Invoke v;
    v.title = v.name = "prayer";
    // Three charges, so that a rescue that empties the prayer differs from one that spends a
    // single charge.
    v.use = v.use_max = 3;
    v.level_required = level_required;
    return v;
}

TEST(RescueTerms, TheTraitsOfTheDyingPlayer) {
    struct Case {
        const char* trait;
        bool saved;
        double hp;
    };
    // The life of 101 shows the rounding: a quarter is 25.25 and gives 25, a half is 50.5 and
    // gives 50. Ogham refuses the rescue, and the player dies at 0.
    const Case cases[] = {{"", true, 25}, {"Apophis", true, 50}, {"Ogham", false, 0}};
    for (const Case& c : cases) {
        RuledAnswers rules;
        FakeWorld w;
        rules.install(w);
        Player p(w);
        p.god = {{"name", "Ishtar"}, {"title", "IshtarFx"}};
        p.HP_max = 101;
        p.HP = 0;
        if (*c.trait) p.abilities[c.trait] = trait(c.trait);
        p.invokes.push_back(charged(1));
        p.update_traits();
        p.update_damage();
        EXPECT_EQ(!p.has_died, c.saved) << c.trait;
        EXPECT_DOUBLE_EQ(p.HP, c.hp) << c.trait;
        EXPECT_EQ(w.deaths, c.saved ? 0 : 1) << c.trait;
        EXPECT_DOUBLE_EQ(p.invokes[0].use, c.saved ? 0 : 3) << c.trait;  // a refused rescue spends no prayer
    }
}

TEST(VigorGain, VigorlordAddsItsOwnLine) {
    RuledAnswers rules;
    FakeWorld w;
    rules.install(w);
    w.auto_level_v = 4;
    w.cycle = 2;
    Player p(w);
    p.HP = p.HP_max = 100;
    p.abilities["Vigorlord"] = trait("Vigorlord");
    p.update_traits();
    p.level_up();
    EXPECT_DOUBLE_EQ(p.HP_max, 100 + 75 + 12 + 50);
    EXPECT_EQ(w.texts().back(), "[color=#30ff30]Robe of Vigor[/color] grants [color=#707070]+50 life[/color]");

    Player plain(w);  // without the trait a Vigor gain is its own
    plain.HP = plain.HP_max = 100;
    // Same world, so same level and cycle: 187 here against 237 above leaves the 50 to the trait.
    plain.level_up();
    EXPECT_DOUBLE_EQ(plain.HP_max, 100 + 75 + 12);
}

}  // namespace
}  // namespace quelm::test
