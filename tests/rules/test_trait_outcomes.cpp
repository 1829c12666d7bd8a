// What the traits' damage modifiers, heals, rescues, teleports and summon reshaping do on
// the board, for the rules that had no test of their own: one table per family.
#include <functional>

#include "rules/routers.h"
#include "rules_fixture.h"

namespace quelm::rules_test {
namespace {

using Lines = std::vector<std::string>;

// Puts one trait at a time on a unit and checks the outcome in numbers: damage, healing, buff
// turns, summoned kinds and life lost. Most tests walk a table of cases on one board, calling
// reset() first so that traits, buffs and queued actions of one case do not leak into the next.
// Some results are read straight from a router's return value. Others appear once drain() has run
// the queued actions, so there the checks come after it.
class TraitOutcomes : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        draw({"@Ea.", "B...", "...."});
        for (auto& [c, unit] : units) unit->HP = unit->HP_max = 1000;
        u('@').WIL = 0;
    }
    // Restores just the fields listed here. Positions, speed, block_strength, acc and def keep
    // what a test gave them, so a case that changes one must put it back or be the last to depend
    // on it.
    void reset() {
        for (auto& [c, unit] : units) {
            unit->trait_memory.clear();
            unit->Buffs.clear();
            unit->HP = unit->HP_max = 1000;
            unit->WIL = 0;
            unit->inflex = 1;
            unit->weight = 0;
            unit->ARM = 0;
        }
        services().sheet->invokes.clear();
        services().engine->queue_effects.clear();
        spawned.clear();
    }
    // Gives the turns of the first buff with this name, or -1 when none is worn, which cannot be
    // mistaken for a buff with 0 turns left.
    int64_t buff_turns(const Unit& unit, const std::string& name) {
        for (const Buff& b : unit.Buffs)
            if (b.name == name) return b.duration;
        return -1;
    }
};

TEST_F(TraitOutcomes, DamageModifiersOfTheAttackersTraits) {
    struct Case {
        std::string trait;
        double level;
        char attacker;
        std::string type;
        std::function<void()> setup;
        double result;
        Lines texts;
    };
    auto& e = u('E');
    auto& p = u('@');
    auto& b = u('B');
    auto none = [] {};
    // The base is 20, and the texts list it and then each bonus, so a row can be summed: Pyromancy
    // 2 with Scorch 4 adds 8, chest_taurus with weight 3 adds 15, Sahasi with Poise 3 adds 9. Rows
    // that repeat a trait with another damage type show where the bonus must stay away.
    const std::vector<Case> cases = {
        {"Kilij", 1, 'B', "slash", none, 40, {"20", "Kilij +20"}},  // twice the speed of 10
        {"Kilij", 1, 'B', "fire", none, 20, {"20"}},
        {"Myrmidon", 1, 'B', "pierce", [&] { b.inflex = 2; }, 28, {"20", "Myrmidon +8"}},
        {"Sahasi", 1, 'B', "astral", [&] { b.Buffs.push_back(buff("Poise", b, b, 3)); }, 29, {"20", "Sahasi +9"}},
        {"Sahasi", 1, 'B', "fire", [&] { b.Buffs.push_back(buff("Poise", b, b, 3)); }, 20, {"20"}},
        {"Pyromancy", 2, 'B', "lightning", [&] { e.Buffs.push_back(buff("Scorch", e, b, 4)); }, 28,
         {"20", "Pyromancy +8"}},
        {"Morbumancy", 1, 'B', "death", [&] { e.Buffs.push_back(buff("Sickness", e, b, 5)); }, 25,
         {"20", "Morbumancy +5"}},
        {"Morbumancy", 1, 'B', "fire", [&] { e.Buffs.push_back(buff("Sickness", e, b, 5)); }, 20, {"20"}},
        {"chest_taurus", 1, 'B', "blunt", [&] { b.weight = 3; }, 35, {"20", "chest_taurus +15"}},
        {"Sunder", 1, 'B', "slash", [&] { b.ARM = 10; }, 22, {"20", "Sunder +2"}},
        {"Sunder", 1, 'B', "ice", [&] { b.ARM = 10; }, 20, {"20"}},
        {"Cryomancy", 1, 'B', "ice", [&] { e.Buffs.push_back(buff("Freeze", e, b, 3)); }, 23, {"20", "Cryomancy +3"}},
        {"VoidMage", 1, 'B', "death",
         [&] {
             // Freeze sits on both the target and the attacker, 50 turns each, and the bonus
             // equals the base of 20.
             e.Buffs.push_back(buff("Freeze", e, b, 50));
             b.Buffs.push_back(buff("Freeze", b, b, 50));
         },
         40, {"20", "VoidMage +20"}},
        {"Pyromaniac", 1, 'B', "fire", [&] { b.Buffs.push_back(buff("Inflame", b, b, 2)); }, 30,
         {"20", "Pyromaniac +10"}},
        {"Baghatar", 1, 'B', "slash",
         [&] {
             // At sheet level 1, the four unused prayers add 4, one apiece.
             services().sheet->level = 1;
             Invoke v;
             v.use_max = 4;  // four empty prayers
             services().sheet->invokes.push_back(v);
         },
         24, {"20", "Baghatar +4"}},
        {"LizardVisage", 1, '@', "slash", [&] { p.WIL = 10; }, 60, {"20", "Willpower +20", "LizardVisage +20"}},
        {"LizardVisage", 1, '@', "slash",
         [&] {
             // An inflex of 2 halves what was added to the base, not the base itself: 20 + 20 + 20
             // is 60, the 40 added shrinks to 20, and the result is 40.
             p.WIL = 10;
             p.inflex = 2;
         },
         40, {"20", "Willpower +20", "LizardVisage +20", "Inflexibility -20"}},
        {"Siku", 1, '@', "slash",
         [&] {
             // The same willpower and inflex as the row without a trait below, but Siku keeps the
             // Inflexibility line away, so the full 40 stays.
             p.WIL = 10;
             p.inflex = 2;
         },
         40, {"20", "Willpower +20"}},
        {"", 1, '@', "slash",
         [&] {
             // An empty trait name means no trait is added. This row is the yardstick for Siku:
             // the 20 from Willpower is halved, giving 30.
             p.WIL = 10;
             p.inflex = 2;
         },
         30, {"20", "Willpower +20", "Inflexibility -10"}},
    };
    for (const Case& c : cases) {
        reset();
        e.HP = e.HP_max = 100;
        if (!c.trait.empty()) u(c.attacker).add_trait(c.trait, c.level);
        // Runs after reset(), which would wipe the buffs and statistics it sets.
        c.setup();
        // The call appends its lines to this list, so it starts with the base amount as its first
        // line.
        Lines texts{"20"};
        const double out = EventDamage::check_resists(kit(), 20, c.type, &u(c.attacker), e, texts);
        EXPECT_DOUBLE_EQ(out, c.result) << c.trait << " " << c.type;
        EXPECT_EQ(texts, c.texts) << c.trait << " " << c.type;
    }
}

TEST_F(TraitOutcomes, HealsOfTheHealedUnitsTraits) {
    struct Case {
        std::string trait;
        double level;
        double gained;  // the healed unit's life
        Lines texts;
        std::function<void()> after;  // what else the heal did, once its records ran
    };
    auto& a = u('a');
    auto& e = u('E');
    const std::vector<Case> cases = {
        {"AmplifiedHealing", 2, 20, {"10", "AmplifiedHealing +10"}, [] {}},
        {"Merzot", 1, 30, {"10", "Merzot +20"}, [] {}},
        {"BloodDrinker", 1, 20, {"10", "BloodDrinker +10"}, [] {}},
        {"GoldenHelm", 1, 10, {"10"}, [&] { EXPECT_EQ(buff_turns(a, "Inflame"), 2); }},
        {"MavetKa", 1, 10, {"10"}, [&] { EXPECT_EQ(e.HP, 1000 - 35); }},  // the closest enemy
    };
    for (const Case& c : cases) {
        reset();
        a.add_trait(c.trait, c.level);
        Lines texts{"10"};
        // The first of two passes: the amount and texts are read straight from the router, then a
        // whole heal runs through the queue to show the life gained.
        EXPECT_DOUBLE_EQ(EventHeal::check_effects(kit(), 10, a, a, texts), c.gained) << c.trait;
        EXPECT_EQ(texts, c.texts) << c.trait;
        // Drops whatever the direct call queued, so that side effects such as MavetKa's 35 damage
        // land once, from the heal below.
        services().engine->queue_effects.clear();
        // Well under the maximum of 1000, so the largest heal here, 30, is not cut short.
        a.HP = 500;
        events->heal(10, a, a, "");
        drain();
        EXPECT_EQ(a.HP, 500 + c.gained) << c.trait;
        c.after();
    }
}

TEST_F(TraitOutcomes, ARescueLetsValrStrikeTheFoes) {
    reset();
    auto& p = u('@');
    p.add_trait("Valr");
    p.block_strength = 100;
    events->intervention(p);
    // The blows land during the drain. The losses of both foes are summed, so the check holds
    // however the blows are split between them.
    drain();
    // Three blows of a fifth of the block strength, each on a foe in range.
    EXPECT_EQ((1000 - u('E').HP) + (1000 - u('B').HP), 3 * 20);
}

TEST_F(TraitOutcomes, TeleportsOfTheUnitsAndThePlayersTraits) {
    struct Case {
        std::string trait;
        double level;
        std::function<void()> check;
        double willpower = 0;  // room for summons
    };
    auto& p = u('@');
    // Counts from the 1000 life that reset() gives both foes, so it is valid for one case at a
    // time.
    auto foes_lost = [&] { return (1000 - u('E').HP) + (1000 - u('B').HP); };
    const std::vector<Case> cases = {
        {"CosmicDiscplate", 1,
         [&] {
             EXPECT_EQ(buff_turns(p, "Meditate"), 5);
             EXPECT_EQ(buff_turns(p, "Poise"), 5);
         }},
        {"AstralSeeking", 2,
         [&] {
             // At level 2 the Meditate lasts 4 turns and adds 10 damage for each, so the foes lose
             // 50 + 40 = 90 together.
             EXPECT_EQ(buff_turns(p, "Meditate"), 4);
             EXPECT_EQ(foes_lost(), 50 + 4 * 10);  // the Meditate, queued last, lands first
         }},
        {"TransalChakram", 1, [&] { EXPECT_EQ(foes_lost(), 50); }},
        {"Psychonaut", 1, [&] { EXPECT_EQ(buff_turns(p, "Repulsion"), 7 + 3); }},  // its own lengthening
        {"Shimmergang", 2, [&] { EXPECT_EQ(std::count_if(spawned.begin(), spawned.end(), [](const std::string& s) {
                                     return s.starts_with("ally Blinksnake");
                                 }), 2); }, 10},
    };
    for (const Case& c : cases) {
        reset();
        p.add_trait(c.trait, c.level);
        p.WIL = c.willpower;
        events->teleport(p, level->tile_ref(1, 2), "");
        drain();
        EXPECT_EQ(p.residence, level->tile_ref(1, 2)) << c.trait;
        SCOPED_TRACE(c.trait);
        c.check();
        // The jump back, for the next case.
        level->tile(1, 2)->resident = {};
        // A unit's place is recorded twice, in the tile's resident and in the unit's residence.
        // Both must be set back, as reset() does not touch them.
        level->tile(0, 0)->resident = p.self;
        p.residence = level->tile_ref(0, 0);
    }
}

TEST_F(TraitOutcomes, TheSummonersTraitsReshapeTheKindItCalls) {
    struct Case {
        std::string trait, kind;
        bool familiar;
        std::string title;  // of the kind made
        Lines tags, abilities;
    };
    // The rows pair a kind the trait changes with one it leaves alone. HungryGrave tags the wisp
    // that has Familiar but not the skeleton without it; Gliva spares a cadaver and a familiar.
    const std::vector<Case> cases = {
        {"HungryGrave", "wisp", true, "wisp", {"[color=#a0a000]Undead[/color]"}, {"Familiar"}},
        {"HungryGrave", "skeleton", false, "skeleton", {}, {}},
        {"Overgrowth", "wisp", true, "wisp", {"[color=#00a000]Plant[/color]"}, {"Familiar"}},
        {"Oozemancer", "ooze", false, "ooze", {}, {"Revenge"}},
        {"Oozemancer", "skeleton", false, "skeleton", {}, {}},
        {"Gliva", "cadaver", false, "cadaver", {}, {}},
        {"Gliva", "wisp", true, "wisp", {}, {"Familiar"}},
    };
    auto& p = u('@');
    for (const Case& c : cases) {
        reset();
        p.add_trait(c.trait);
        UnitType asked;
        asked.title = c.kind;
        // Whether a kind counts as a familiar is told by this ability, not by its title.
        if (c.familiar) asked.abilities = {"Familiar"};
        const UnitType made = EventSummon::modify_abilities(kit(), asked, p);
        EXPECT_EQ(made.title, c.title) << c.trait << " " << c.kind;
        EXPECT_EQ(made.tags, c.tags) << c.trait << " " << c.kind;
        EXPECT_EQ(made.abilities, c.abilities) << c.trait << " " << c.kind;
    }
    // Gliva turns any other kind into a mushroom with a fifth of the player's life.
    reset();
    p.add_trait("Gliva");
    UnitType asked;
    asked.title = "skeleton";
    const UnitType made = EventSummon::modify_abilities(kit(), asked, p);
    // The next line dereferences this pointer, so a missing Mushroom record must end the test
    // here.
    ASSERT_NE(services().tables->ally("Mushroom"), nullptr);
    EXPECT_EQ(made.title, services().tables->ally("Mushroom")->title);
    // reset() set the player's life to 1000, and a fifth of that is 200.
    EXPECT_DOUBLE_EQ(made.hp, 200);
}

TEST_F(TraitOutcomes, TheGameTurnsAndStepsOfTheUnitsTraits) {
    struct Case {
        std::string what;
        std::function<void(RuleUnit& e)> setup;
        std::function<void(RuleUnit& e)> check;
    };
    auto& p = u('@');
    // The cases come in pairs, without and with the trait, so the difference is the trait's doing:
    // Scorch 5 costs 50 life, 10 per turn, or nothing with MasterScorch; one turn leaves Stasis in
    // place unless Qamar is held.
    const std::vector<Case> cases = {
        {"a Scorch of 5 burns", [&](RuleUnit& e) { e.Buffs = {buff("Scorch", e, p, 5)}; },
         [](RuleUnit& e) { EXPECT_EQ(e.HP, 1000 - 50); }},
        {"MasterScorch spares its holder the burn",
         [&](RuleUnit& e) {
             e.add_trait("MasterScorch");
             e.Buffs = {buff("Scorch", e, p, 5)};
         },
         [](RuleUnit& e) { EXPECT_EQ(e.HP, 1000); }},
        {"Stasis holds", [&](RuleUnit& e) { e.Buffs = {buff("Stasis", e, e, 3)}; },
         [](RuleUnit& e) { EXPECT_TRUE(e.has_buff("Stasis")); }},
        {"Qamar lifts Stasis at the game turn",
         [&](RuleUnit& e) {
             e.add_trait("Qamar");
             e.Buffs = {buff("Stasis", e, e, 3)};
         },
         [](RuleUnit& e) { EXPECT_FALSE(e.has_buff("Stasis")); }},
    };
    for (const Case& c : cases) {
        reset();
        auto& e = u('E');
        c.setup(e);
        // The turn is checked for this unit alone, and the drain then applies what it queued.
        EventTurn::check(kit(), e);
        drain();
        SCOPED_TRACE(c.what);
        c.check(e);
    }
}

TEST_F(TraitOutcomes, SunderStrikesAFoeThatStepsBesideThePlayer) {
    // The run without the trait shows that ending a step beside the player costs nothing by
    // itself.
    for (bool sunder : {false, true}) {
        reset();
        auto& p = u('@');
        auto& e = u('E');
        if (sunder) p.add_trait("Sunder");
        p.acc = 1e6;  // never misses
        e.def = 0;
        // E is drawn next to the player, so the end of a step can be checked without moving it.
        EventMove::check_end(kit(), e);
        drain();
        // The loss is exactly the player's dmg because reset() zeroed WIL and ARM, which would
        // otherwise add to the blow.
        EXPECT_EQ(e.HP, sunder ? 1000 - p.dmg : 1000) << sunder;
    }
}

}  // namespace
}  // namespace quelm::rules_test
