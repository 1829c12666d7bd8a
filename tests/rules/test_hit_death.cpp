// The hit, death, heal and intervention events.
#include "rules/routers.h"
#include "rules_fixture.h"

namespace quelm::rules_test {
namespace {

// Life of 1000 keeps a small blow from killing, and a WIL of 0 keeps Willpower out of the heals.
// The player stands at 0,0, E beside it at 1,0, a at 3,0 and B at 0,1; the pictures and the freed
// tile are checked against these places.
class Events : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        draw({"@E.a", "B..."});
        u('@').WIL = 0;
        for (auto& [c, unit] : units) unit->HP = unit->HP_max = 1000;
    }
};

TEST_F(Events, HitLinesThenTheDamageAtOnce) {
    struct Case {
        char attacker, defender;
        std::string line;
    };
    const std::string h = "[color=#ff8030]hit[/color]", s = "[color=#ff8030]s[/color]";
    // The verb and the pronoun follow who strikes: "hit" and "yourself" for the player, "hits" and
    // "itself" for a unit. Blows between units open with one more colour tag, a darker grey.
    const std::vector<Case> cases = {
        {'@', '@', "[color=#c0c0c0]You " + h + " yourself [color=#707070] <- Attack[/color]"},
        {'@', 'E', "[color=#c0c0c0]You " + h + " the [color=#ff0000]E[/color] [color=#707070] <- Attack[/color]"},
        {'E', '@', "[color=#c0c0c0][color=#ff0000]E[/color] " + h + s + " you [color=#707070] <- Attack[/color]"},
        {'E', 'E', "[color=#c0c0c0][color=#707070][color=#ff0000]E[/color] " + h + s + " itself [color=#707070] <- Attack[/color]"},
        {'E', 'B', "[color=#c0c0c0][color=#707070][color=#ff0000]E[/color] " + h + s +
                       " the [color=#ff0000]B[/color] [color=#707070] <- Attack[/color]"},
    };
    for (const Case& c : cases) {
        const size_t before = log().size();
        EXPECT_EQ(events->on_hit(u(c.attacker), u(c.defender), nullptr, 7, "Attack"), 7);
        // An ASSERT, since the next checks index the log: each hit adds two lines, the hit itself
        // and then the damage.
        ASSERT_EQ(log().size(), before + 2);
        EXPECT_EQ(log()[before], c.line);
        EXPECT_NE(log()[before + 1].find("<- Hit[/color]"), std::string::npos);  // the damage's own cause
    }
    services().settings->set("log_detail", true);
    // With log_detail on, the cause loses its own colour tags and the amount is added without its
    // fraction: 12.7 prints as 12.
    const std::string line = EventHit::message_hit(kit(), u('E'), u('B'), 12.7, "[color=#ff0000]Lash[/color]");
    EXPECT_TRUE(line.ends_with("[color=#707070] <- Lash 12[/color]")) << line;
    EXPECT_EQ(EventHit::message_hit(kit(), u('E'), u('B'), 3, "").find("<-"), std::string::npos);
}

TEST_F(Events, BeingHitCostsAChargeBeforeTheLineAndImpDrawsItsType) {
    events->on_hit(u('E'), u('@'), nullptr, 3, "");
    ASSERT_FALSE(invokes.calls.empty());
    // The charge for being hit must be the first invoke call that the hit makes.
    EXPECT_EQ(invokes.calls.front(), "-being hit");
    EXPECT_EQ(pictures.front(), "Slash@0,0");

    u('B').add_trait("Imp");
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        // Cleared each round so that at(0) is the picture of this hit and not of an earlier one;
        // 60 rounds give the draw room to vary.
        pictures.clear();
        events->on_hit(u('B'), u('E'), nullptr, 1, "Attack");
        seen.insert(pictures.at(0));
    }
    EXPECT_GT(seen.size(), 3u);  // the weapon's own type is not the only one
}

TEST_F(Events, DeathLines) {
    struct Case {
        char killer, dying;
        std::vector<std::string> lines;
    };
    // E gets a taunt. It is spoken when the player dies and stays unsaid when E kills itself, as
    // the last row shows.
    u('E').kind = UnitType{};
    u('E').kind->title = "rat";
    u('E').kind->taunt = "Squeak!";
    const std::vector<Case> cases = {
        {'@', '@', {"[color=#ffb030]You kill yourself!"}},
        {'@', 'B', {"[color=#ffb030]You kill the [color=#ff0000]B[/color]!"}},
        {'E', '@', {"[color=#ff3030]Squeak!", "[color=#ff0000]The [color=#ff0000]E[/color] kills you!"}},
        {'a', 'E', {"[color=#ffa070]The [color=#ff0000]a[/color] kills the [color=#ff0000]E[/color]!"}},
        {'E', 'E', {"[color=#ffa070]The [color=#ff0000]E[/color] kills the [color=#ff0000]E[/color]!"}},
    };
    for (const Case& c : cases) {
        services().messages->clear();
        // The dying unit comes first here, while the rows list the killer first.
        EventDeath::death_message(kit(), u(c.dying), &u(c.killer));
        EXPECT_EQ(log(), c.lines) << c.killer << ">" << c.dying;
    }
    services().messages->clear();
    EventDeath::death_message(kit(), u('E'), nullptr);  // no killer: no one to name, no crash
    EXPECT_TRUE(log().empty());
}

TEST_F(Events, DeathOfAnEnemyMovesItScoresItAndFreesItsTile) {
    u('E').kind = UnitType{};
    u('E').kind->title = "rat";
    u('E').kind->lvl = 3;
    // B gets a copy of the kind: its worth of -2 leaves E's worth at 3, as the first gain shows.
    u('B').kind = u('E').kind;
    u('B').kind->lvl = -2;
    events->on_death(u('E'), &u('B'));  // slain by another enemy
    EXPECT_EQ(level->Enemies, (std::vector<UnitRef>{u('B').self}));
    EXPECT_EQ(level->Enemies_Dead, (std::vector<UnitRef>{u('E').self}));
    // The tile lets go of the dead unit while the unit keeps its residence, so both sides are
    // checked.
    EXPECT_TRUE(level->tile(1, 0)->resident.is_none());
    EXPECT_EQ(u('E').residence, level->tile_ref(1, 0));
    EXPECT_EQ(pictures.back(), "CorpseRed@1,0");
    // The worth of 3 is paid even though B struck the blow. The kill count wants the player as
    // killer, so it stays 0 here and moves to 1 when B falls.
    EXPECT_EQ(xp, (std::vector<double>{3}));
    EXPECT_EQ(score("enemies_killed"), 0);
    EXPECT_EQ(services().sheet->score_data["enemies"], Json::array({"rat"}));

    events->on_death(u('B'), &u('@'));
    EXPECT_EQ(xp, (std::vector<double>{3, 0}));  // a negative worth gives nothing
    EXPECT_EQ(score("enemies_killed"), 1);
    // B was a rat too, and its title is not listed a second time.
    EXPECT_EQ(services().sheet->score_data["enemies"], Json::array({"rat"}));

    const size_t lines = log().size();
    events->on_death(u('B'), &u('@'));  // no longer listed: nothing more
    EXPECT_EQ(log().size(), lines);
    EXPECT_EQ(score("enemies_killed"), 1);
}

TEST_F(Events, AllyDeathAndPlayerDeath) {
    events->on_death(u('a'), &u('E'));
    // A fallen ally first costs a charge and then gives one.
    EXPECT_EQ(invokes.calls, (std::vector<std::string>{"-ally death", "+ally death"}));
    EXPECT_EQ(level->Allies_Dead, (std::vector<UnitRef>{u('a').self}));
    // The killer is an enemy, so the count of allies killed does not move.
    EXPECT_EQ(score("allies_killed"), 0);

    events->on_death(u('@'), &u('E'));
    EXPECT_EQ(ends, (std::vector<std::string>{"death"}));
    EXPECT_TRUE(level->in_allies(u('@').self));  // the death pop-up takes the player out, not the router
    EXPECT_EQ(level->tile(0, 0)->resident, u('@').self);
    EXPECT_TRUE(console_has("PLAYER DIES"));
}

TEST_F(Events, HealCasesAndLines) {
    auto& p = u('@');
    p.HP = 990;
    p.WIL = 0;
    // Life is 990 of 1000, so 10 of the 30 fit: the line and the pop-up show 30, while the score
    // takes the 10 that were gained.
    events->heal(30, p, p, "");
    EXPECT_EQ(last_line(), "[color=#a0a0a0]You heal for [color=#50ff50]30[/color]");
    EXPECT_EQ(p.HP, 1000);
    EXPECT_EQ(score("amount_healed"), 10);
    EXPECT_EQ(popups.back(), "[color=#00ff00]+30");
    EXPECT_EQ(invokes.calls.back(), "-heal");

    auto& e = u('E');
    e.HP = 10;
    // A heal below 1 is lifted to 1 and a fraction above it is dropped: 0.4 takes life from 10 to
    // 11, then 2.6 takes it from 11 to 13.
    events->heal(0.4, u('B'), e, "Mend");
    EXPECT_EQ(e.HP, 11);
    EXPECT_EQ(last_line(), "[color=#707070]The [color=#ff0000]B[/color] heals the [color=#ff0000]E[/color] for "
                           "[color=#50af50]1[/color][color=#707070] <- Mend[/color]");
    events->heal(2.6, e, e, "");
    EXPECT_EQ(e.HP, 13);
    EXPECT_EQ(last_line(), "[color=#707070]The [color=#ff0000]E[/color] heals itself for [color=#50af50]2[/color]");

    const size_t lines = log().size();
    events->heal(5, e, p, "");  // at full life: nothing at all
    EXPECT_EQ(log().size(), lines);

    // check_effects returns the new amount and adds its reason to the end of this list, which
    // starts with the plain number. A WIL of 5 makes 15 out of 10; a WIL of 1 leaves 5 as it was.
    std::vector<std::string> mods{"10"};
    p.WIL = 5;
    EXPECT_DOUBLE_EQ(EventHeal::check_effects(kit(), 10, p, u('a'), mods), 15);
    EXPECT_EQ(mods.back(), "Willpower +5");
    p.WIL = 1;
    mods = {"5"};
    EXPECT_DOUBLE_EQ(EventHeal::check_effects(kit(), 5, p, u('a'), mods), 5);
    e.add_trait("Gehimon");
    mods = {"5"};
    EventHeal::check_effects(kit(), 5, e, e, mods);
    EXPECT_DOUBLE_EQ(services().engine->queue_effects.front().damage, 50.0 * 2);  // the player and one ally
    services().settings->set("log_detail", true);
    // Wounded again, since a heal at full life writes no line to check.
    e.HP = 1;
    p.WIL = 0;
    events->heal(12, u('B'), e, "");
    EXPECT_TRUE(last_line().ends_with("[color=#50af50]12[/color][color=#707070] <-  12[/color]")) << last_line();
}

TEST_F(Events, InterventionCountsChargesAndPhoenixOnlyOnce) {
    auto& p = u('@');
    p.add_trait("Phoenix");
    p.WIL = 5;
    events->intervention(p);
    EXPECT_EQ(p.WIL, 6);
    EXPECT_EQ(last_line(), "[color=#a0c0c0]Praise [color=#ff9000]Phoenix[/color]! Your [color=#c050ff]Willpower[/color] "
                           "rises! [color=#ff5050]0 remain[/color]");
    EXPECT_EQ(invokes.calls, (std::vector<std::string>{"+divine intervention"}));
    EXPECT_EQ(score("times_intervention"), 1);
    EXPECT_EQ(queued(), (std::vector<std::string>{"magic_damage_target Phoenix", "magic_damage_target Phoenix"}));
    // The count goes up to 2 but Willpower stays at 6: the gift comes with the first intervention.
    events->intervention(p);
    EXPECT_EQ(p.WIL, 6);
    EXPECT_EQ(events->interventions(p), 2);

    p.HP_max = 3;
    EXPECT_EQ(EventIntervention::restored_life(p), 1);  // a quarter of 3 would leave it at 0
    p.HP_max = 100;
    EXPECT_EQ(EventIntervention::restored_life(p), 25);
    // Apophis raises the share from a quarter to a half: 50 of 100 instead of 25.
    p.add_trait("Apophis");
    EXPECT_EQ(EventIntervention::restored_life(p), 50);
}

TEST_F(Events, GoreTideAndApostle) {
    auto& p = u('@');
    p.add_trait("GoreTide");
    p.add_trait("Apostle");
    p.HP_max = 100;
    p.HP = -20;
    events->intervention(p);
    // The front of the queue is taken first, so the heal at index 0 goes ahead of the two records
    // behind it. With life at -20 of 100, the blast of 120 equals the whole gap.
    ASSERT_EQ(services().engine->queue_effects.size(), 3u);
    EXPECT_EQ(services().engine->queue_effects[0].name, "heal");  // the heal lands before the blast
    EXPECT_DOUBLE_EQ(services().engine->queue_effects[0].amount, 600);
    EXPECT_DOUBLE_EQ(services().engine->queue_effects[2].damage, 120);
}

}  // namespace
}  // namespace quelm::rules_test
