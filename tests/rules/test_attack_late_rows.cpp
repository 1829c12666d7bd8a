// The last stretch of the attack rules: the attacker's self-effects, heals and summons, its
// strikes and afflictions, the defender's retaliation and the last pass over its buffs.
#include "core/sheet.h"
#include "late_rows_fixture.h"

namespace quelm::rules_test {
namespace {

// The units, the table runner and the reading of the queue come from LateRows. GoogleTest builds a
// fresh instance for each TEST_F, so state can carry over only between the cases inside one test.
class AttackLate : public LateRows {};

TEST_F(AttackLate, SelfEffectsHealsAndSummons) {
    // Each row gives a title, a setup for the player '@' and the enemy 'A', and the full queue
    // expected after '@' attacks 'A', first to take effect first. An empty list is a check too:
    // the trait must queue nothing.
    attacks({
        {"Ape adjacent", [](RuleUnit& p, RuleUnit&) { p.add_trait("Ape"); p.STR = 6; }, {"add_buff Inflame:6 on @ | Ape"}},
        {"bare-fist riders of the player",
         [](RuleUnit& p, RuleUnit&) {
             p.add_trait("IllManica");
             p.add_trait("Dastaana");
             p.add_trait("LeechStyle");
             p.DEX = 4;
             p.WIL = 2;
             p.HP = 50;
         },
         {"heal amt 4 on @ | LeechStyle", "add_buff Charge:4 on @ | Dastaana",
          "magic_damage_target dmg 20 poison on A by @ | IllManica"}},
        {"Vineform without the buff queues nothing", [](RuleUnit& p, RuleUnit&) { p.add_trait("Vineform"); }, {}},
        {"Vineform heals the hurt ally that is no plant",
         [this](RuleUnit& p, RuleUnit&) {
             // Trait and buff are both needed, as the row before holds the trait alone. Only 'a'
             // is lowered to 50 life, and only 'a' gets a heal.
             p.add_trait("Vineform");
             give(p, "Vineform", 2);
             u('a').HP = 50;
         },
         {"heal amt 10 on a | Vineform", "summon ally Root | Vineform"}},
        {"Stormcalling at Level 3: six summons",
         [](RuleUnit& p, RuleUnit&) { p.add_trait("Stormcalling", 3); },
         std::vector<std::string>(6, "summon_random ally BallLightning | Stormcalling")},
        {"Mend25 heals around for its base",
         [](RuleUnit& p, RuleUnit&) {
             // The amount is read from the base kept in the trait's memory, so the setup has to
             // fill it in after adding the trait.
             p.add_trait("Mend25");
             p.trait_memory["Mend25"].base = 25;
         },
         {"heal_allies_in_range amt 25 r2 by @ | Mend25"}},
        {"Cyclops at 1 life blasts for 1",
         [](RuleUnit& p, RuleUnit&) {
             p.add_trait("Cyclops");
             p.HP = 1;
         },
         {"magic_damage_tiles_in_range dmg 1 blunt r1 by @ | Cyclops"}},
        {"GoreCleave hurts the attacker before its blast",
         [](RuleUnit& p, RuleUnit&) { p.add_trait("GoreCleave"); },
         {"magic_damage_target dmg 15 slash on @ by @ | GoreCleave",
          "magic_damage_tiles_in_range dmg 100 blood r1 by @ | GoreCleave"}},
        {"Berserker: ice, then blood, then death",
         [](RuleUnit& p, RuleUnit&) { p.add_trait("Berserker"); },
         {"magic_damage_target dmg 15 ice on @ by @ | Berserker", "magic_damage_target dmg 15 blood on @ by @ | Berserker",
          "magic_damage_target dmg 15 death on @ by @ | Berserker"}},
        {"Sparkform with a buff of 7",
         [this](RuleUnit& p, RuleUnit&) {
             // The trait and the buff share one title. The blast grows with the buff's duration: 7
             // x 10 = 70.
             p.add_trait("Sparkform");
             give(p, "Sparkform", 7);
         },
         {"magic_damage_tiles_in_range dmg 70 lightning r2 by @ | Sparkform"}},
        {"the player's Whirl is three times its speed",
         [](RuleUnit& p, RuleUnit&) { p.add_trait("Whirl"); },
         {"magic_damage_tiles_in_range dmg 30 slash r1 by @ | Whirl"}},
        {"Plaguedrinking and Mask_Vine never act on the player's own attacks",
         [](RuleUnit& p, RuleUnit&) {
             // The same two traits do act when an ally attacks, as the end of this test shows.
             p.add_trait("Plaguedrinking");
             p.add_trait("Mask_Vine");
         },
         {}},
        {"the three skins land Doom, Sickness, Corrosion",
         [](RuleUnit&, RuleUnit& e) {
             // The traits sit on the defender, but the buffs land on the attacker. The queue order
             // is not the order in which the traits are added here.
             e.add_trait("CorrosionSkin");
             e.add_trait("SicknessSkin");
             e.add_trait("DoomSkin");
         },
         {"add_buff Doom:2 on @ | DoomSkin", "add_buff Sickness:2 on @ | SicknessSkin",
          "add_buff Corrosion:2 on @ | CorrosionSkin"}},
    });
    // An enemy's TikaaniCrook (no weight, no weapon): both blasts for 1, the ice one first.
    reset();
    // The table always has the player attack, so cases with another attacker call attack()
    // directly after a reset.
    u('A').add_trait("TikaaniCrook");
    EXPECT_EQ(attack(u('A'), u('@')),
              (std::vector<std::string>{"magic_damage_tiles_in_range dmg 1 ice r1 by A | TikaaniCrook",
                                        "magic_damage_tiles_in_range dmg 1 psychic r1 by A | TikaaniCrook"}));
    // Whirl and Ape need the defender close; an enemy's Whirl is 50.
    reset();
    u('@').add_trait("Whirl");
    u('@').add_trait("Ape");
    // Out of reach, both traits stay silent; the table shows each of them acting on the adjacent
    // 'A'.
    EXPECT_EQ(attack(u('@'), u('B')), std::vector<std::string>{});
    // There is no reset before this: the player still holds Whirl and Ape, and as the defender it
    // must add nothing to the enemy's single blast.
    u('A').add_trait("Whirl");
    EXPECT_EQ(attack(u('A'), u('@')), std::vector<std::string>{"magic_damage_tiles_in_range dmg 50 slash r1 by A | Whirl"});
    // An ally's attack: Plaguedrinking and Mask_Vine of the player.
    reset();
    // The player takes no part in this attack, yet its traits decide what 'a' inflicts on 'A'.
    // Plaguedrinking at Level 2 gives a Plague of 4.
    u('@').add_trait("Plaguedrinking", 2);
    u('@').add_trait("Mask_Vine");
    EXPECT_EQ(attack(u('a'), u('A')),
              (std::vector<std::string>{"add_buff Entangle:1 on A | Mask_Vine", "add_buff Plague:4 on A | Plaguedrinking"}));
}

TEST_F(AttackLate, StrikesAndAfflictions) {
    attacks({
        {"PoisonPalm at Level 2", [](RuleUnit& p, RuleUnit&) { p.add_trait("PoisonPalm", 2); },
         {"magic_damage_target dmg 60 poison on A by @ | PoisonPalm"}},
        {"the knives land Sickness, Corrosion, Bleed",
         [](RuleUnit& p, RuleUnit&) {
             p.add_trait("knifebleed");
             p.add_trait("AcidKnife");
             p.add_trait("knifepoison");
         },
         {"add_buff Sickness:2 on A | knifepoison", "add_buff Corrosion:2 on A | AcidKnife",
          "add_buff Bleed:2 on A | knifebleed"}},
        {"Gehibah at full life deals 1", [](RuleUnit& p, RuleUnit&) { p.add_trait("Gehibah"); },
         {"magic_damage_tiles_in_range dmg 1 death r1 by @ | Gehibah"}},
        {"Gehibah at 1 life out of 100 deals 100",
         [](RuleUnit& p, RuleUnit&) {
             // With the row before, this pins both ends of the scale: 1 at full life, 100 at the
             // last point of life, and never an empty blast.
             p.add_trait("Gehibah");
             p.HP = 1;
         },
         {"magic_damage_tiles_in_range dmg 100 death r1 by @ | Gehibah"}},
        {"Aim with a main weapon of range 1 does nothing", [](RuleUnit& p, RuleUnit&) { p.add_trait("Aim"); }, {}},
        {"Aim with a long main weapon",
         [](RuleUnit& p, RuleUnit&) {
             // The range of 3 is what opens the rule; at range 1 the row before gets nothing.
             p.add_trait("Aim", 2);
             p.range = 3;
         },
         {"magic_damage_target dmg 8 pierce on A by @ | Aim"}},
        {"Retort strikes back a tenth; ProjectiveRetort queues the whole of it, delayed",
         [](RuleUnit&, RuleUnit& e) {
             // The blow being answered is 40: Retort returns 4 at once, while ProjectiveRetort
             // returns all 40 through a different record, delayed_damage_target, which comes
             // second.
             e.add_trait("Retort");
             e.add_trait("ProjectiveRetort");
         },
         {"magic_damage_target dmg 4 slash on @ by A | Retort", "delayed_damage_target dmg 40 slash on @ by A | ProjectiveRetort"}},
        {"the player's Trample scales with weight alone",
         [](RuleUnit& p, RuleUnit&) {
             // Ten for each point of weight: 3 gives 30.
             p.add_trait("Trample");
             p.weight = 3;
         },
         {"magic_damage_tiles_in_range dmg 30 blunt r1 by @ | Trample"}},
        {"RubyNecklace with WIL 12.5 gives Inflame for 12",
         [](RuleUnit&, RuleUnit& e) {
             // One WIL is used in two ways: the buff's duration takes the whole part, 12, while
             // the damage keeps the fraction, 10 x 12.5 = 125.
             e.add_trait("RubyNecklace");
             e.WIL = 12.5;
         },
         {"add_buff Inflame:12 on A | RubyNecklace",
          "magic_damage_tiles_in_path_to_targets_in_range dmg 125 fire x2 r99 by A | RubyNecklace"}},
        {"the Cast rules: poison lands first, psychic last",
         [](RuleUnit& p, RuleUnit&) {
             // Added psychic first, yet expected poison first: the list pins the order of effect,
             // which the setup does not spell out.
             for (const char* t : {"Castpsy", "Castastra", "Castcurse", "Castblood", "Castvenom"}) p.add_trait(t);
         },
         {"magic_damage_target dmg 25 poison on A by @ | Castvenom", "magic_damage_target dmg 25 blood on A by @ | Castblood",
          "magic_damage_target dmg 25 death on A by @ | Castcurse", "magic_damage_target dmg 25 astral on A by @ | Castastra",
          "magic_damage_target dmg 25 psychic on A by @ | Castpsy"}},
        {"Executioner needs one hand",
         [](RuleUnit& p, RuleUnit&) {
             // Two hands alone switch the trait off. TheQueuedBlowsChangeTheBoard has the working
             // case, with two blows of 500.
             p.add_trait("Executioner");
             p.hands = 2;
         },
         {}},
        {"Force strikes an adjacent defender", [](RuleUnit& p, RuleUnit&) { p.add_trait("Force"); },
         {"hit_target hit 40 on A by @ | Force"}},
    });
    // At range: the close-quarter strikes do nothing.
    reset();
    // All eight are held at once, so a single empty queue covers them all; if one did act, its
    // record would name it as the cause.
    for (const char* t : {"SubtleKnife", "LapisGlaive", "Intabah", "Might", "Force", "FlameKnight", "Executioner", "PranaBindu"})
        u('@').add_trait(t);
    EXPECT_EQ(attack(u('@'), u('B')), std::vector<std::string>{});
}

TEST_F(AttackLate, DudarFeedsWhileItsPrayerIsShort) {
    // A reference to the sheet held by the services, so the change of charge further down is seen
    // by the rules without storing it again.
    PlayerSheet& sheet = *services().sheet;
    Invoke eird;
    eird.title = "eird";
    eird.use = 0;
    eird.use_max = 2;
    sheet.invokes = {eird};
    reset();
    u('@').add_trait("Dudar");
    // The trait belongs to the defending player and feeds on the attacker's Corrosion: a duration
    // of 4 gives 4 damage and a heal for 4, followed by a new Corrosion of 3.
    give(u('A'), "Corrosion", 4);
    EXPECT_EQ(attack(u('A'), u('@')),
              (std::vector<std::string>{"magic_damage_target dmg 4 psychic on A by @ | Dudar", "heal amt 4 on @ | Dudar",
                                        "add_buff Corrosion:3 on A | Dudar"}));
    // Trait and Corrosion are left as they were, so the full charge, 2 of 2, is the one thing that
    // can silence Dudar.
    sheet.invokes[0].use = 2;  // fully charged: nothing
    EXPECT_EQ(attack(u('A'), u('@')), std::vector<std::string>{});
}

TEST_F(AttackLate, HazarFeedsOnTheEnemiesInAcid) {
    reset();
    u('@').add_trait("Hazar");
    EXPECT_EQ(attack(u('@'), u('A')), std::vector<std::string>{});
    // On plain ground the attack above queued nothing. The tile has to turn to acid before Hazar
    // counts the enemy on it.
    level->tile(1, 0)->tileset = "acid";
    // Given without a source, the buff counts as the target's own, which is why its fire damage
    // reads "by A". The 3 is also what Hazar heals.
    give(u('A'), "Corrosion", 3);
    EXPECT_EQ(attack(u('@'), u('A')),
              (std::vector<std::string>{"heal amt 3 on @ | Hazar", "add_buff Corrosion:5 on A | Hazar",
                                        "magic_damage_target dmg 3 fire on A by A | Corrosion"}));
}

TEST_F(AttackLate, RetaliationAndDefenderBuffs) {
    attacks({
        {"PranaNisi of a non-player deals its speed",
         [](RuleUnit&, RuleUnit& e) { e.add_trait("PranaNisi"); },
         {"magic_damage_targets_range dmg 10 psychic x1 r1 by A | PranaNisi"}},
        {"Aurostasis heals a non-player for 5", [](RuleUnit&, RuleUnit& e) { e.add_trait("Aurostasis"); },
         {"heal amt 5 on A | Aurostasis"}},
        {"ColdSteel of inflex 3: three strikes",
         [](RuleUnit& p, RuleUnit&) {
             // One record for each point of inflex, so 3 gives three identical strikes.
             p.add_trait("ColdSteel");
             p.inflex = 3;
             p.weight = 2;
         },
         std::vector<std::string>(3, "magic_damage_tiles_in_path_to_targets_in_range dmg 10 ice x2 r3 by @ | ColdSteel")},
        {"SuVarpa of a player without armour reaches 5",
         [](RuleUnit& p, RuleUnit&) {
             p.add_trait("SuVarpa");
             p.STR = 2;
         },
         {"magic_damage_tiles_in_path_to_targets_in_range dmg 30 astral x5 r99 by @ | SuVarpa"}},
        {"Mubarizun with two hands", [](RuleUnit& p, RuleUnit&) { p.add_trait("Mubarizun"); p.hands = 2; },
         {"hit_targets_range hit 10 x1 r1 by @ | Mubarizun"}},
        {"Mask_Acid: the old Corrosion burns before the new one lands",
         [this](RuleUnit& p, RuleUnit& e) {
             // The burn is reckoned from the Corrosion already held, 4 x 5 = 20, and not from the
             // 7 that follows it.
             e.add_trait("Mask_Acid");
             give(p, "Corrosion", 4);
         },
         {"magic_damage_target dmg 20 fire on @ by A | Mask_Acid", "add_buff Corrosion:7 on @ | Mask_Acid"}},
        {"BloodMask heals by the old Bleed first",
         [this](RuleUnit& p, RuleUnit& e) {
             // The old Bleed of 3 serves twice: the mask heals 3, and the buff itself deals 3 x 5
             // = 15 in the name of 'B', its source. The new Bleed of 2 counts in neither.
             e.add_trait("BloodMask");
             give(p, "Bleed", 3, &u('B'));
         },
         {"heal amt 3 on A | BloodMask", "add_buff Bleed:2 on @ | BloodMask",
          "magic_damage_target dmg 15 blood on @ by B | Bleed"}},
        {"MasterDoom with a Doom of 3 at Level 2 deals 6",
         [this](RuleUnit&, RuleUnit& e) {
             // Level times duration: 2 x 3 = 6.
             e.add_trait("MasterDoom", 2);
             give(e, "Doom", 3);
         },
         {"magic_damage_target dmg 6 death on @ by A | MasterDoom"}},
        {"JadeGladius sums every buff", [this](RuleUnit& p, RuleUnit&) {
             // The buffs are the attacker's own: 2 + 5 = 7.
             p.add_trait("JadeGladius");
             give(p, "Grace", 2);
             give(p, "Poise", 5);
         },
         {"magic_damage_target dmg 7 poison on A by @ | JadeGladius"}},
        {"Worshipper strikes a foe first, then takes its own 500",
         [](RuleUnit& p, RuleUnit&) { p.add_trait("Worshipper"); },
         {"magic_damage_targets_range dmg 500 astral x1 r1 by @ | Worshipper",
          "magic_damage_target dmg 500 astral on @ by @ | Worshipper"}},
        {"Shapeshifter over a Wildform of 4: the new buff first, then poison, fire, lightning",
         [this](RuleUnit& p, RuleUnit&) {
             // Each element deals ten for each turn of the old Wildform, 4 x 10 = 40; the new one
             // of 2 lands first but does not alter these figures.
             p.add_trait("Shapeshifter");
             give(p, "Wildform", 4);
         },
         {"add_buff Wildform:2 on @ | Shapeshifter",
          "magic_damage_tiles_in_path_to_targets_in_range dmg 40 poison x1 r3 by @ | Wildform",
          "magic_damage_tiles_in_path_to_targets_in_range dmg 40 fire x1 r3 by @ | Wildform",
          "magic_damage_tiles_in_path_to_targets_in_range dmg 40 lightning x1 r3 by @ | Wildform"}},
        {"Repulsion of 6 strikes back for 6", [this](RuleUnit&, RuleUnit& e) { give(e, "Repulsion", 6); },
         {"magic_damage_target dmg 6 psychic on @ by A | Repulsion"}},
        {"with Mesmer the same runs along the path",
         [this](RuleUnit&, RuleUnit& e) {
             // Mesmer changes the kind of record and the cause it names, while the damage stays at
             // the Repulsion's 6.
             e.add_trait("Mesmer", 1, "Mesmer");
             give(e, "Repulsion", 6);
         },
         {"magic_damage_tiles_in_path dmg 6 psychic on @ by A | Mesmer"}},
        {"Grace and Refraction strike back",
         [this](RuleUnit&, RuleUnit& e) {
             // The rates differ: Grace deals 5 for each turn, 2 x 5 = 10, while a single turn of
             // Refraction already deals 10.
             give(e, "Grace", 2);
             give(e, "Refraction", 1);
         },
         {"magic_damage_target dmg 10 poison on @ by A | Refraction", "magic_damage_target dmg 10 astral on @ by A | Grace"}},
    });
}

TEST_F(AttackLate, PlantsAndFungiOfThePlayer) {
    reset();
    u('@').add_trait("Overgrowth", 2);
    u('@').add_trait("Gliva");
    u('@').WIL = 3;
    // A kind has to be put in place before its tags can be set through the arrow.
    u('A').kind = UnitType{};
    u('A').kind->tags = {RuleKit::kPlantTag, RuleKit::kFungusTag};
    u('b').kind = UnitType{};
    u('b').kind->tags = {RuleKit::kFungusTag};
    // Both rows for a defender with both tags; one fungus ally besides the player.
    EXPECT_EQ(attack(u('@'), u('A')),
              (std::vector<std::string>{"magic_damage_target dmg 3 psychic on @ by @ | Gliva", "add_buff Entangle:2 on @ | Overgrowth"}));
    // Gliva's damage is the player's WIL times its fungus allies: 3 x 1 = 3 above, 3 x 0 = 0 now.
    // The record is still queued, and the text leaves out a figure of 0.
    u('b').kind->tags.clear();
    EXPECT_EQ(attack(u('@'), u('A')).front(), "magic_damage_target on @ by @ | Gliva");  // queued at 0
}

TEST_F(AttackLate, ProtectionShattersOneTimeInFive) {
    int shattered = 0;
    for (int i = 0; i < 400; ++i) {
        // Each round needs a fresh start, or the Protections of earlier rounds would pile up and
        // change the odds.
        reset();
        give(u('A'), "Protection", 3);
        // Nothing else is in play, so a queue that is not empty means the protection broke. The
        // message is logged at once, while the buff goes only when the queue is drained.
        if (!attack(u('@'), u('A')).empty()) {
            ++shattered;
            EXPECT_EQ(last_line(), "[color=#c07070][color=#ff0000]A[/color] protection is shattered!");
            drain();
            EXPECT_FALSE(u('A').has_buff("Protection"));
        }
    }
    // One in five of 400 is 80, with a standard deviation of 8. The limits lie five or more
    // deviations away, so chance alone will hardly ever fail this test.
    EXPECT_GT(shattered, 40);
    EXPECT_LT(shattered, 130);
}

TEST_F(AttackLate, TheQueuedBlowsChangeTheBoard) {
    // Executioner's two blows cost the defender 1000; the skins leave their buffs for 2.
    reset();
    // The label carries its own colour tags, yet the log line checked below shows the plain name
    // after the arrow.
    u('@').add_trait("Executioner", 1, "[color=#ff0000]Executioner[/color]");
    // Enough life for the defender to outlast both blows: 2000 - 2 x 500 = 1000.
    u('A').HP = u('A').HP_max = 2000;
    u('A').add_trait("DoomSkin");
    attack(u('@'), u('A'));
    // attack() only fills the queue; life, buffs and the log lines change here.
    drain();
    EXPECT_EQ(u('A').HP, 1000);
    EXPECT_TRUE(logged("[color=#c0c0c0]You [color=#ff1010]rend[/color] the [color=#ff0000]A[/color] for "
                       "[color=#ffff50]500[/color][color=#707070] <- Executioner[/color]"))
        << ::testing::PrintToString(log());
    // Must stop the test on failure, since front() on an empty list is undefined.
    ASSERT_TRUE(u('@').has_buff("Doom"));
    EXPECT_GE(u('@').Buffs.front().duration, 2);
}

}  // namespace
}  // namespace quelm::rules_test
