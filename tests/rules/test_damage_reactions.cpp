// The damage reaction rules: what one damage event queues by the traits of the unit that
// dealt it and of the unit that took it, and what the board shows once the chain has run.
#include "late_rows_fixture.h"
#include "rules/traits/events.h"

namespace quelm::rules_test {
namespace {

class DamageReactions : public LateRows {};

TEST_F(DamageReactions, HealsPainSummonsAndTheRedChest) {
    // A row holds a label, a setup, the attacker, the defender, the damage, its type and the
    // effects expected in the queue. The setup receives '@' as p and 'A' as e whoever strikes, so
    // a trait meant for the defender goes on p when '@' is hit. An empty list means that nothing
    // may be queued.
    damages({
        {"FireHealing at full life heals nothing",
         [](RuleUnit& p, RuleUnit&) {
             p.add_trait("FireHealing");
             // The base is set although nothing is healed, so the empty result comes from full
             // life and not from a base of zero.
             p.trait_memory["FireHealing"].base = 7;
         },
         '@', 'A', 10, "fire", {}},
        {"FireHealing of a hurt attacker heals base times Level",
         [](RuleUnit& p, RuleUnit&) {
             p.add_trait("FireHealing", 2);
             // The heal is base times Level, 7 x 2 = 14. It needs the lowered life, since the row
             // above shows that a unit at full life queues no heal.
             p.trait_memory["FireHealing"].base = 7;
             p.HP = 50;
         },
         '@', 'A', 10, "fire", {"heal amt 14 on @ | FireHealing"}},
        {"Bloodbath never heals on self-damage",
         [](RuleUnit& p, RuleUnit&) {
             p.add_trait("Bloodbath");
             // Life is lowered so that a full bar cannot be the reason for the empty result;
             // self-damage is.
             p.HP = 50;
         },
         '@', '@', 10, "blood", {}},
        {"AmplifyPain: an enemy's blow costs the player blood and mind",
         [](RuleUnit& p, RuleUnit&) { p.add_trait("AmplifyPain"); }, 'A', '@', 10, "slash",
         {"magic_damage_target dmg 5 psychic on @ by @ | AmplifyPain", "magic_damage_target dmg 5 blood on @ by @ | AmplifyPain"}},
        {"AmplifyPain on self-damage bursts out",
         [](RuleUnit& p, RuleUnit&) { p.add_trait("AmplifyPain", 2); }, '@', '@', 5, "blood",
         {"add_buff Repulsion:2 on @ | AmplifyPain", "magic_damage_targets_range dmg 40 psychic x20 r2 by @ | AmplifyPain"}},
        {"VariLapsi struck by the player calls two",
         [](RuleUnit&, RuleUnit& e) { e.add_trait("VariLapsi"); }, '@', 'A', 10, "slash",
         {"summon enemy lapsi | VariLapsi", "summon enemy lapsi | VariLapsi"}},
        {"VariLapsi struck by its own side calls none",
         [](RuleUnit&, RuleUnit& e) { e.add_trait("VariLapsi"); }, 'B', 'A', 10, "slash", {}},
        {"MasterEntangle entangles around and itself, on self-damage too",
         [](RuleUnit&, RuleUnit& e) { e.add_trait("MasterEntangle", 2); }, 'A', 'A', 3, "fire",
         {"add_buff Entangle:2 on A | MasterEntangle", "buff_tiles_in_range Entangle:2 [Allies] r1 by A | MasterEntangle"}},
        {"Chamakana at Level 2 on an enemy at full life", [](RuleUnit& p, RuleUnit&) { p.add_trait("Chamakana", 2); },
         '@', 'A', 10, "slash", {"hit_target hit 100 on A by @ | Chamakana", "hit_target hit 100 on A by @ | Chamakana"}},
        {"Chamakana on a hurt enemy",
         [](RuleUnit& p, RuleUnit& e) {
             p.add_trait("Chamakana");
             // One missing point is enough to stop the reaction. At full life, Level 2 queues two
             // separate hits of 100 rather than a single stronger one.
             e.HP = 99;
         },
         '@', 'A', 10, "slash", {}},
        {"chest_red cleanses the Bleed, then heals",
         [this](RuleUnit& p, RuleUnit&) {
             p.add_trait("chest_red");
             // The Bleed gives the cleansing something to find; its removal is queued as an effect
             // of its own beside the heal of 5.
             give(p, "Bleed", 2);
         },
         '@', 'A', 10, "blunt", {"heal amt 5 on @ | chest_red", "remove_buff Bleed:2 on @ | chest_red"}},
    });
}

TEST_F(DamageReactions, SplashesAndConversions) {
    // ArcingHeat passes on a third of the fire damage, but only when that third is above 100: 300
    // gives exactly 100 and queues nothing, 330 gives 110. Immolate has no such limit here and
    // turns 40 slash into 20 fire.
    damages({
        {"ArcingHeat at a third of exactly 100 does nothing", [](RuleUnit& p, RuleUnit&) { p.add_trait("ArcingHeat"); },
         '@', 'A', 300, "fire", {}},
        {"ArcingHeat above it", [](RuleUnit& p, RuleUnit&) { p.add_trait("ArcingHeat"); }, '@', 'A', 330, "fire",
         {"magic_damage_targets_range dmg 110 lightning x4 r20 by @ | ArcingHeat"}},
        {"Immolate turns a cut into fire for half", [](RuleUnit& p, RuleUnit&) { p.add_trait("Immolate"); }, '@', 'A',
         40, "slash", {"magic_damage_target dmg 20 fire on A by @ | Immolate"}},
        {"a conversion ignores other types", [](RuleUnit& p, RuleUnit&) { p.add_trait("Immolate"); }, '@', 'A', 40,
         "blunt", {}},
        {"Samsi: psychic brings lightning of 10 x DEX",
         [](RuleUnit& p, RuleUnit&) {
             p.add_trait("Samsi");
             // The lightning takes its strength from DEX and not from the blow: 10 x 3 = 30,
             // although the hit was 40.
             p.DEX = 3;
         },
         '@', 'A', 40, "psychic", {"magic_damage_target dmg 30 lightning on A by @ | Samsi"}},
        {"Samsi: lightning blinds for 1", [](RuleUnit& p, RuleUnit&) { p.add_trait("Samsi"); }, '@', 'A', 40,
         "lightning", {"add_buff Blind:1 on A | Samsi"}},
        {"HeavyCleave without weight queues 0", [](RuleUnit& p, RuleUnit&) { p.add_trait("HeavyCleave"); }, '@', 'A',
         40, "slash", {"magic_damage_target on A by @ | HeavyCleave"}},
        {"Skera does not act on self-damage", [](RuleUnit& p, RuleUnit&) { p.add_trait("Skera"); }, '@', '@', 40,
         "slash", {}},
        {"MasterBleed with a Bleed of 3 strikes 5 x Level x 4 along the path",
         [this](RuleUnit&, RuleUnit& e) {
             e.add_trait("MasterBleed");
             u('@').object_type = "enemy";  // only an attacker of the enemy list
             // With Level 1 and a Bleed of 3, the strike is 5 x 1 x 4 = 20. It goes from A along
             // the path to the attacker B.
             give(e, "Bleed", 3);
         },
         'B', 'A', 10, "slash", {"magic_damage_tiles_in_path dmg 20 blood on B by A | MasterBleed"}},
        {"BloodVengeance gives nothing to an adjacent attacker",
         [](RuleUnit&, RuleUnit& e) { e.add_trait("BloodVengeance"); }, '@', 'A', 10, "slash", {}},
        {"BloodVengeance bleeds a distant attacker for its DEX",
         [](RuleUnit& p, RuleUnit&) {
             p.add_trait("BloodVengeance");
             // The Bleed lasts as many turns as the defender has DEX, here 4. B strikes because it
             // stands at a distance, while A is adjacent to '@' and would get nothing, as in the
             // row before.
             p.DEX = 4;
         },
         'B', '@', 10, "slash", {"add_buff Bleed:4 on B | BloodVengeance"}},
        {"Wormform needs fire above 100", [](RuleUnit& p, RuleUnit&) { p.add_trait("Wormform"); }, '@', 'A', 100, "fire",
         {}},
    });
    // Undoes the object_type that the MasterBleed row gave to '@'.
    u('@').object_type = "player";
}

TEST_F(DamageReactions, BuffsCursesAndProtection) {
    // Several rows come in pairs that differ in one condition, such as weight, side or distance,
    // and show the reaction on either side of it. Horror turns damage into a duration and drops
    // the fraction, so 37.9 becomes 37 turns.
    damages({
        {"Koszmar without weight sends three",
         [](RuleUnit&, RuleUnit& e) { e.add_trait("Koszmar"); }, '@', 'A', 12, "slash",
         std::vector<std::string>(3, "magic_damage_targets_range dmg 12 psychic x1 r99 by A | Koszmar")},
        {"Koszmar heavier than strong sends one",
         [](RuleUnit&, RuleUnit& e) {
             e.add_trait("Koszmar");
             // The weight is what separates this row from the one before: without it three strikes
             // are queued, with it one. Each carries the full 12 of the blow.
             e.weight = 5;
         },
         '@', 'A', 12, "slash", {"magic_damage_targets_range dmg 12 psychic x1 r99 by A | Koszmar"}},
        {"robe_red on self-damage bleeds a foe",
         [](RuleUnit& p, RuleUnit&) { p.add_trait("robe_red"); }, '@', '@', 5, "fire",
         {"buff_targets_in_range Bleed:3 x1 r3 by @ | robe_red"}},
        {"robe_red of an enemy on the player's side", [](RuleUnit&, RuleUnit& e) { e.add_trait("robe_red"); }, 'A', '@',
         5, "fire", {"magic_damage_targets_range dmg 50 blood x1 r3 by A | robe_red"}},
        {"Exultite against its own side", [](RuleUnit& p, RuleUnit&) { p.add_trait("Exultite"); }, '@', 'a', 5, "fire",
         {"add_buff Inflame:2 on @ | Exultite"}},
        {"Exultite against a foe", [](RuleUnit& p, RuleUnit&) { p.add_trait("Exultite"); }, '@', 'A', 5, "fire", {}},
        {"SigilAstral at distance 1 does nothing", [](RuleUnit& p, RuleUnit&) { p.add_trait("SigilAstral"); }, '@', 'A',
         40, "astral", {}},
        {"SigilAstral at distance 3 strikes within 2 for a quarter",
         [](RuleUnit& p, RuleUnit&) { p.add_trait("SigilAstral"); }, '@', 'B', 40, "astral",
         {"magic_damage_targets_range dmg 10 astral x1 r2 by @ | SigilAstral"}},
        {"a cleansing removes each Stasis",
         [this](RuleUnit& p, RuleUnit&) {
             p.add_trait("robe_astral");
             // Two separate Stasis buffs show that the cleansing does not stop at the first one.
             // The removals are listed in the reverse of the order in which the buffs were given.
             give(p, "Stasis", 2);
             give(p, "Stasis", 1);
         },
         '@', 'A', 5, "astral",
         {"add_buff Repulsion:1 on @ | robe_astral", "remove_buff Stasis:1 on @ | robe_astral",
          "remove_buff Stasis:2 on @ | robe_astral"}},
        {"Lochra rages on every damage", [](RuleUnit&, RuleUnit& e) { e.add_trait("Lochra"); }, '@', 'A', 5, "ice",
         {"add_buff Berserk:2 on A | Lochra"}},
        {"Horror: 37.9 gives 37 turns", [](RuleUnit&, RuleUnit& e) { e.add_trait("Horror"); }, '@', 'A', 37.9, "ice",
         {"add_buff Horrorform:37 on A | Horror"}},
        {"Batform only on self-damage", [](RuleUnit&, RuleUnit& e) { e.add_trait("Batform", 2); }, 'A', 'A', 5, "ice",
         {"add_buff Batform:4 on A | Batform"}},
    });
    // Protection is lost two times in ten under another unit's blow, never under self-damage.
    int shattered = 0;
    // The loss is random, so it is judged over many tries. At two in ten, 300 blows break about 60
    // protections, with a standard deviation near 7. The limits of 30 and 100 lie more than four
    // deviations away, so a failure by chance is very unlikely.
    for (int i = 0; i < 300; ++i) {
        // A blow may have removed the protection, so each round starts again from a reset board
        // and a new buff.
        reset();
        give(u('@'), "Protection", 5);
        // Self-damage comes first and must queue nothing. The same protection is therefore still
        // in place for the enemy's blow that follows.
        if (!damage(&u('@'), u('@'), 5, "fire").empty()) ADD_FAILURE() << "self-damage broke the protection";
        if (!damage(&u('A'), u('@'), 5, "fire").empty()) {
            ++shattered;
            EXPECT_EQ(log()[log().size() - 1], "[color=#f09090]Your protection is shattered!");
        }
    }
    EXPECT_GT(shattered, 30);
    EXPECT_LT(shattered, 100);
}

// A converted hit is a damage event of its own, so it can set off the next conversion. Immolate
// answers the slash and Sitanna answers the fire that Immolate made, not the slash itself.
TEST_F(DamageReactions, AConversionChainFollowsEachTypeItSees) {
    reset();
    u('@').add_trait("Immolate");
    u('@').add_trait("Sitanna");
    // The chain takes 130 in all, so this much life keeps the defender alive until the last step.
    u('A').HP = u('A').HP_max = 1000;
    damage(&u('@'), u('A'), 80, "slash");
    // The call to damage leaves the follow-up in the queue. Draining runs it together with
    // whatever it queues in turn.
    drain();
    // 80 slash, then 40 fire, then a quarter of that as astral.
    EXPECT_EQ(u('A').HP, 1000 - 80 - 40 - 10);
    // A converted hit names the trait as its cause, which tells it apart from the blow that began
    // the chain.
    EXPECT_TRUE(logged("[color=#c0c0c0]You [color=#8030af]blast[/color] the [color=#ff0000]A[/color] for "
                       "[color=#ffff50]10[/color][color=#707070] <- Sitanna[/color]"))
        << ::testing::PrintToString(log());
}

TEST_F(DamageReactions, AChainThatNeverEndsIsCutAndSaysSo) {
    // Fire to astral to lightning to fire, on a defender that cannot die of it in time.
    reset();
    // Together the three traits close a circle, so each step queues another and the queue would
    // not run empty by itself.
    for (const char* t : {"Sitanna", "Auzom", "Rabata"}) u('@').add_trait(t);
    u('A').HP = u('A').HP_max = 1e9;
    std::vector<std::string> console;
    // The notice about the cut goes to the service console and not to the game log, so it has to
    // be collected by a listener.
    services().console.add_listener([&](LogLevel, const std::string& l) { console.push_back(l); });
    services().console.set_echo(false);
    damage(&u('@'), u('A'), 100, "fire");
    drain(100000);
    // The cut must also clear what is still waiting; a leftover step would start the circle again
    // at the next drain.
    EXPECT_TRUE(services().engine->queue_effects.empty());
    // Exactly one notice is expected: none would mean that the chain ended in another way, and
    // several that the cut was reported more than once.
    ASSERT_EQ(std::count_if(console.begin(), console.end(),
                            [](const std::string& l) { return l.find("the chain stops here") != std::string::npos; }),
              1)
        << ::testing::PrintToString(console);
    // A living defender shows that the chain was stopped by the limit and not by a death.
    EXPECT_GT(u('A').HP, 0);
}

}  // namespace
}  // namespace quelm::rules_test
