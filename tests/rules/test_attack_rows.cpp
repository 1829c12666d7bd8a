// The attack rules: what one attack queues by the traits and buffs of the units in it,
// read back from the effect queue in the order the records will take effect.
#include "core/fight.h"
#include "rules/routers.h"
#include "rules/traits/events.h"
#include "rules_fixture.h"

namespace quelm::rules_test {
namespace {

// The tables all take the same path: reset() strips the units, a setup dresses them, attack() runs
// the rules and returns the queue as text. The queue is read and not drained, so the records do
// not touch the units unless a test calls drain() itself.
class AttackRows : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // '@' and 'A' are adjacent and 'B' stands three columns from the player, which the
        // close-quarter tests depend on. The allies 'a' and 'b' stand below the player.
        draw({"@A.B", "a...", "b..."});
        // With WIL at 0 whatever scales with it adds nothing, as in the VotiveHelm row, whose buff
        // lasts 0 and whose damage is 0. reset() does not set WIL again.
        for (auto& [c, unit] : units) unit->WIL = 0;
    }

    // A reference that no longer leads to a unit becomes "-", so a stale record can still be
    // printed.
    std::string who(UnitRef r) {
        Unit* x = kit().get(r);
        return x ? x->get_name() : "-";
    }
    // One record: its name, its main figures and its cause.
    std::string describe(const Action& a) {
        // Zero figures and empty references are left out, so "magic_damage_target on A by A" is a
        // record with no damage. A buff's duration is written even when it is 0. What is not
        // written here, these tests do not check.
        std::string out = a.name;
        if (a.buff) out += " " + a.buff->name + ":" + std::to_string(a.buff->duration);
        if (a.damage != 0) out += " dmg " + number_text(a.damage) + " " + a.damage_type;
        if (a.hit != 0) out += " hit " + number_text(a.hit);
        if (a.amount != 0) out += " amt " + number_text(a.amount);
        // For a summon the alliance is the side of the new unit, as in "ally Crawler". Elsewhere
        // it names the list of units affected and goes in brackets, as in "[Enemies]".
        if (a.summon_type) out += " " + a.alliance + " " + a.summon_type->title;
        else if (!a.alliance.empty()) out += " [" + a.alliance + "]";
        // Records keep their recipient in different fields, and all of them read "on"; the one who
        // acts reads "by" in the same way.
        if (!a.target.is_none()) out += " on " + who(a.target);
        if (!a.defender.is_none()) out += " on " + who(a.defender);
        if (!a.healed_unit.is_none()) out += " on " + who(a.healed_unit);
        if (!a.caster.is_none()) out += " by " + who(a.caster);
        if (!a.attacker.is_none()) out += " by " + who(a.attacker);
        return out + " | " + a.msg;
    }
    // Runs the attack's rules and returns what they queued, first to take effect first.
    std::vector<std::string> attack(Unit& a, Unit& d, const Item* w = nullptr) {
        // Records of an earlier attack would otherwise be read as this one's.
        services().engine->queue_effects.clear();
        EventAttack::check(kit(), a, d, w, "");
        std::vector<std::string> out;
        for (const Action& x : services().engine->queue_effects) out.push_back(describe(x));
        return out;
    }
    // Puts the buff straight on the unit without queueing anything, so a title given twice makes
    // two layers. Without a source the target is its own source, and damage from the buff then
    // reads as dealt by its bearer.
    void give(Unit& target, const std::string& title, int64_t duration, Unit* source = nullptr) {
        target.Buffs.push_back(buff(title, target, source ? *source : target, duration));
    }

    // Clears every unit's traits and buffs between the cases of a table.
    void reset() {
        // Only these four are put back. Life, WIL, dmg, weapon and kind keep what an earlier case
        // set: the dmg of 4 in the Pallas row holds for the rows after it.
        for (auto& [c, unit] : units) {
            unit->trait_memory.clear();
            unit->Buffs.clear();
            unit->hands = 1;
            unit->speed = 10;
        }
    }
    struct Case {
        std::string what;
        std::function<void(RuleUnit& p, RuleUnit& e)> setup;
        std::vector<std::string> queued;  // the player '@' attacks the enemy 'A'
    };
    void run(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            reset();
            c.setup(u('@'), u('A'));
            // EXPECT lets the remaining rows run after a failure, and the row's title tells which
            // one failed.
            EXPECT_EQ(attack(u('@'), u('A')), c.queued) << c.what;
        }
    }
};

TEST_F(AttackRows, OpeningRulesAndBuffReactions) {
    run({
        {"nothing held", [](RuleUnit&, RuleUnit&) {}, {}},
        {"WindRibbon at speed 4 sends no bonus",
         [](RuleUnit& p, RuleUnit&) {
             // Together with the next row this pins the threshold: speed 4 sends no bonus and no
             // record for it, speed 5 sends 1. The damage is ten times the speed in both.
             p.add_trait("WindRibbon");
             p.speed = 4;
         },
         {"magic_damage_tiles_in_path_to_furthest dmg 40 slash by @ | WindRibbon"}},
        {"WindRibbon at speed 5 sends 1",
         [](RuleUnit& p, RuleUnit&) {
             p.add_trait("WindRibbon");
             p.speed = 5;
         },
         {"apply_bonus_random_ally amt 1 | WindRibbon", "magic_damage_tiles_in_path_to_furthest dmg 50 slash by @ | WindRibbon"}},
        {"Slime", [](RuleUnit& p, RuleUnit&) { p.add_trait("Slime", 2); },
         {"buff_targets_in_range Corrosion:10 by @ | Slime"}},
        {"BloodDrinker adjacent", [](RuleUnit& p, RuleUnit&) { p.add_trait("BloodDrinker"); },
         {"magic_damage_target dmg 2 blood on A by @ | BloodDrinker"}},
        {"Bleed is dealt in the name of its source",
         [this](RuleUnit& p, RuleUnit&) { give(p, "Bleed", 4, &u('B')); },
         {"magic_damage_target dmg 20 blood on @ by B | Bleed"}},
        {"MasterBleed spares the bleeding (and adds its own)",
         [this](RuleUnit& p, RuleUnit&) {
             // The same Bleed of 4 as in the row before, which cost the player 4 x 5 = 20 in the
             // name of 'B'. With the trait that record is gone and only the trait's new Bleed
             // remains.
             p.add_trait("MasterBleed");
             give(p, "Bleed", 4, &u('B'));
         },
         {"add_buff Bleed:5 on @ | MasterBleed"}},
        {"Windstrike: three blows, then the buff goes",
         [this](RuleUnit& p, RuleUnit&) { give(p, "Windstrike", 3); },
         {"magic_damage_target dmg 40 slash on A by @ | Windstrike", "magic_damage_target dmg 40 slash on A by @ | Windstrike",
          "magic_damage_target dmg 40 slash on A by @ | Windstrike", "remove_buff Windstrike:3 on @ | Attacking"}},
        {"Lizardform heals first, then Sickness, Corrosion, Scorch",
         [this](RuleUnit& p, RuleUnit&) { give(p, "Lizardform", 2); },
         {"heal amt 20 on @ | Lizardform", "add_buff Sickness:10 on A | Lizardform",
          "add_buff Corrosion:10 on A | Lizardform", "add_buff Scorch:10 on A | Lizardform"}},
        {"Stasis wears one turn per attack", [this](RuleUnit&, RuleUnit& e) { give(e, "Stasis", 3); },
         {"reduce_buff Stasis:3 on A | attacked"}},
        {"NullChausses keep the Stasis whole",
         [this](RuleUnit&, RuleUnit& e) {
             // Without the trait, this Stasis of 3 queues a reduce_buff, as the row before shows.
             // Three different traits stop that, each tried on its own.
             e.add_trait("NullChausses");
             give(e, "Stasis", 3);
         },
         {}},
        {"VoidChest keeps the Stasis whole",
         [this](RuleUnit&, RuleUnit& e) {
             e.add_trait("VoidChest");
             give(e, "Stasis", 3);
         },
         {}},
        {"VoidHelm keeps the Stasis whole (and adds its own)",
         [this](RuleUnit&, RuleUnit& e) {
             e.add_trait("VoidHelm");
             give(e, "Stasis", 3);
         },
         {"add_buff Stasis:2 on A | VoidHelm"}},
        {"Doom and Freeze each hurt in their layer's name",
         [this](RuleUnit&, RuleUnit& e) {
             // Doom deals 5 for each turn, 2 x 5 = 10, and Freeze deals 1, 3 x 1 = 3. Separate
             // sources show that neither borrows the other's.
             give(e, "Doom", 2, &u('B'));
             give(e, "Freeze", 3, &u('a'));
         },
         {"magic_damage_target dmg 3 blunt on A by a | Freeze", "magic_damage_target dmg 10 death on A by B | Doom"}},
    });
}

TEST_F(AttackRows, BloodDrinkerNeedsTheDefenderClose) {
    u('@').add_trait("BloodDrinker");
    EXPECT_EQ(attack(u('@'), u('B')), std::vector<std::string>{});
}

TEST_F(AttackRows, AfflictionsBreathsAndPacts) {
    run({
        {"scythescorch against a fresh defender", [](RuleUnit& p, RuleUnit&) { p.add_trait("scythescorch"); },
         {"add_buff Scorch:5 on A | scythescorch"}},
        {"scythescorch against a Scorch of 4: the slash lands first",
         [this](RuleUnit& p, RuleUnit& e) {
             // The slash depends on the Scorch that is already there; the fresh defender of the
             // row before gets the buff alone.
             p.add_trait("scythescorch");
             give(e, "Scorch", 4);
         },
         {"magic_damage_target dmg 60 slash on A by @ | scythescorch", "add_buff Scorch:5 on A | scythescorch"}},
        {"DoomBlade blasts once per Doom already carried",
         [this](RuleUnit& p, RuleUnit& e) {
             // Each layer counts for itself: 3 gives a blast of 30 and 1 gives a blast of 10,
             // besides the 15 and 5 that the layers deal on their own. The new Doom of 5 takes no
             // part.
             p.add_trait("DoomBlade");
             give(e, "Doom", 3);
             give(e, "Doom", 1);
         },
         {"magic_damage_tiles_in_range dmg 10 death by @ | DoomBlade",
          "magic_damage_tiles_in_range dmg 30 death by @ | DoomBlade", "add_buff Doom:5 on A | DoomBlade",
          "magic_damage_target dmg 5 death on A by A | Doom", "magic_damage_target dmg 15 death on A by A | Doom"}},
        {"PurifyingDisplay removes the Bleed after its cost is queued",
         [this](RuleUnit& p, RuleUnit&) {
             // The removal takes effect first, but the damage was already reckoned from the Bleed
             // of 2, 2 x 5 = 10, and stays in the queue.
             p.add_trait("PurifyingDisplay");
             give(p, "Bleed", 2);
         },
         {"remove_buff Bleed:2 on @ | PurifyingDisplay", "magic_damage_target dmg 10 blood on @ by @ | Bleed"}},
        {"Necromancy never acts on the player's own attack", [](RuleUnit& p, RuleUnit&) { p.add_trait("Necromancy"); },
         {}},
        {"PilumAmir feeds every ally but the player",
         [](RuleUnit& p, RuleUnit&) { p.add_trait("PilumAmir"); },
         {"apply_bonus amt 1 on b | PilumAmir", "apply_bonus amt 1 on a | PilumAmir"}},
        {"RebelJambiya copies the shortest harmful buff",
         [this](RuleUnit& p, RuleUnit& e) {
             // Of 3, 5 and 2 the Bleed of 2 is the shortest, so it is the one copied. The Scorch
             // of 10 comes in all three rows, whatever the copy does.
             p.add_trait("RebelJambiya");
             give(e, "Grace", 3);
             give(e, "Doom", 5);
             give(e, "Bleed", 2);
         },
         {"magic_damage_target dmg 15 astral on @ by A | Grace", "add_buff Bleed:2 on A | RebelJambiya",
          "add_buff Scorch:10 on A | RebelJambiya", "magic_damage_target dmg 25 death on A by A | Doom"}},
        {"RebelJambiya: a short harmless first buff copies nothing",
         [this](RuleUnit& p, RuleUnit& e) {
             // Grace at 1 is the shortest and is harmless, and the Bleed of 5 is not taken in its
             // place.
             p.add_trait("RebelJambiya");
             give(e, "Grace", 1);
             give(e, "Bleed", 5);
         },
         {"magic_damage_target dmg 5 astral on @ by A | Grace", "add_buff Scorch:10 on A | RebelJambiya"}},
        {"RebelJambiya: of equal durations the first stays",
         [this](RuleUnit& p, RuleUnit& e) {
             // A later buff must be strictly shorter to be chosen, so the Bleed given first wins
             // the tie.
             p.add_trait("RebelJambiya");
             give(e, "Bleed", 5);
             give(e, "Scorch", 5);
         },
         {"add_buff Bleed:5 on A | RebelJambiya", "add_buff Scorch:10 on A | RebelJambiya"}},
    });
}

TEST_F(AttackRows, AllyPactsOfThePlayer) {
    struct Pact {
        std::string trait;
        // Lower-case letters are the player's allies, capitals its enemies.
        char attacker, defender;
        std::vector<std::string> queued;
    };
    // The pairs show which side each pact looks at: Angra charges every ally in the fight,
    // StaffStasis needs the ally to attack, PainCleric needs it to be attacked, and Topheth needs
    // allies on both sides.
    const std::vector<Pact> cases = {
        {"Angra", 'a', 'A', {"magic_damage_target dmg 100 blood on a by a | Angra"}},
        {"Angra", 'a', 'b',
         {"magic_damage_target dmg 100 blood on a by a | Angra", "magic_damage_target dmg 100 blood on b by b | Angra"}},
        {"StaffStasis", 'a', 'A',
         {"magic_damage_target dmg 100 astral on a by a | StaffStasis",
          "magic_damage_target dmg 100 astral on A by @ | StaffStasis"}},
        {"StaffStasis", 'A', 'a', {}},
        {"PainCleric", 'A', 'a', {"magic_damage_target dmg 100 blood on a by @ | PainCleric"}},
        {"Necromancy", 'a', 'A', {"magic_damage_target dmg 10 death on A by @ | Necromancy"}},
        {"Hat_Curse", 'a', 'A', {"add_buff Doom:2 on A | Hat_Curse"}},
        {"BurningOoze", 'a', 'A',
         {"magic_damage_target dmg 20 fire on A by @ | BurningOoze", "magic_damage_target dmg 20 poison on A by @ | BurningOoze"}},
        {"Topheth", 'a', 'b',
         {"hit_target hit 500 on a by @ | Topheth", "hit_target hit 500 on b by @ | Topheth"}},
        {"Topheth", 'A', 'B', {}},
    };
    for (const Pact& c : cases) {
        reset();
        // The trait is on the player, who is neither attacker nor defender in these attacks.
        u('@').add_trait(c.trait, 2);
        EXPECT_EQ(attack(u(c.attacker), u(c.defender)), c.queued) << c.trait << " " << c.attacker << c.defender;
    }
}

TEST_F(AttackRows, CounterStrikesAndBursts) {
    run({
        {"HelmJade strikes back with the sum of its buffs",
         [this](RuleUnit&, RuleUnit& e) {
             // The strike is the sum of the buffs, 3 + 4 = 7. Grace adds its own 3 x 5 = 15
             // separately.
             e.add_trait("HelmJade");
             give(e, "Grace", 3);
             give(e, "Poise", 4);
         },
         {"magic_damage_target dmg 15 astral on @ by A | Grace", "hit_target hit 7 on @ by A | HelmJade"}},
        {"HelmJade without buffs", [](RuleUnit&, RuleUnit& e) { e.add_trait("HelmJade"); }, {}},
        {"Suwag without GoreCleave", [](RuleUnit& p, RuleUnit&) { p.add_trait("Suwag"); }, {}},
        {"Suwag with GoreCleave of Level 2 and cost 3",
         [](RuleUnit& p, RuleUnit&) {
             p.add_trait("Suwag");
             p.add_trait("GoreCleave", 2);
             p.trait_memory["GoreCleave"].cost = 3;
         },
         {"magic_damage_target dmg 15 slash on @ by @ | GoreCleave", "magic_damage_tiles_in_range dmg 200 blood by @ | GoreCleave",
          "magic_damage_tiles_in_line dmg 300 blood on A by @ | Suwag"}},
        {"Elementalist sums the kinesis traits",
         [](RuleUnit& p, RuleUnit&) {
             p.add_trait("Elementalist");
             p.add_trait("Hemokinesis", 1, "[color=#ff0000]Hemokinesis[/color]");
             p.trait_memory["Hemokinesis"].cost = 2;
             p.add_trait("Vinakinesis", 2, "VinaKinesis");
         },
         {"add_buff Entangle:5 on A | VinaKinesis", "hit_target hit 80 on A by @ | Elementalist",
          "hit_target hit 80 on A by @ | Elementalist"}},
        {"Kashra: the new Inflame lands before the removals",
         [this](RuleUnit& p, RuleUnit&) {
             // The Inflame already held is not among the removals, though Grace and Sickness both
             // go, the harmless with the harmful.
             p.add_trait("Kashra");
             give(p, "Grace", 2);
             give(p, "Inflame", 2);
             give(p, "Sickness", 1);
         },
         {"add_buff Inflame:3 on @ | Kashra", "remove_buff Sickness:1 on @ | Kashra", "remove_buff Grace:2 on @ | Kashra"}},
        {"VotiveHelm against WIL 0", [](RuleUnit&, RuleUnit& e) { e.add_trait("VotiveHelm"); },
         {"add_buff Inflame:0 on A | VotiveHelm", "magic_damage_target on A by A | VotiveHelm"}},
        {"MasterScorch at Level 2 over a Scorch of 3",
         [this](RuleUnit&, RuleUnit& e) {
             e.add_trait("MasterScorch", 2);
             give(e, "Scorch", 3);
         },
         {"magic_damage_target dmg 30 fire on @ by A | MasterScorch",
          "magic_damage_tiles_in_range dmg 30 fire by A | MasterScorch", "add_buff Scorch:2 on A | MasterScorch"}},
        {"Brud without afflictions", [](RuleUnit& p, RuleUnit&) { p.add_trait("Brud"); }, {}},
        {"RapidStrikes bare-handed", [](RuleUnit& p, RuleUnit&) { p.add_trait("RapidStrikes", 2); },
         {"hit_target hit 20 on A by @ | RapidStrikes", "hit_target hit 20 on A by @ | RapidStrikes"}},
        {"Arbestus with both hands empty",
         [](RuleUnit& p, RuleUnit&) {
             // Two free hands and no weapon give three strikes; with a sword in one hand there is
             // a single one, as a later test shows.
             p.add_trait("Arbestus");
             p.hands = 2;
         },
         {"hit_targets_range hit 10 by @ | Arbestus", "hit_targets_range hit 10 by @ | Arbestus",
          "hit_targets_range hit 10 by @ | Arbestus"}},
        {"UrBeast with a Beastform of 2",
         [this](RuleUnit&, RuleUnit& e) {
             // One attack for each turn of Beastform, 2 here, and the cause named is the buff, not
             // the trait.
             e.add_trait("UrBeast");
             give(e, "Beastform", 2);
         },
         {"attack_targets by A | Beastform", "attack_targets by A | Beastform"}},
    });
}

TEST_F(AttackRows, SummonsSpreadsAndHealsOfTheAttacker) {
    run({
        {"Pallas with an empty off hand never hits for less than 1",
         [](RuleUnit& p, RuleUnit&) {
             p.add_trait("Pallas");
             p.hands = 2;
             p.dmg = 4;
         },
         {"magic_damage_targets_range dmg 1 pierce by @ | Pallas"}},
        {"Pallas one-handed", [](RuleUnit& p, RuleUnit&) { p.add_trait("Pallas"); }, {}},
        {"Brud drinks the defender's afflictions",
         [this](RuleUnit& p, RuleUnit& e) {
             // Only the harmful buffs are summed, 3 + 2 = 5. Grace is left out and answers with
             // its own 4 x 5 = 20 first.
             p.add_trait("Brud");
             give(e, "Bleed", 3);
             give(e, "Grace", 4);
             give(e, "Sickness", 2);
         },
         {"magic_damage_target dmg 20 astral on @ by A | Grace", "heal amt 5 on @ | Brud"}},
        {"Gliva and WormMonk summon allies; DisgorgeWretch an enemy",
         [](RuleUnit& p, RuleUnit& e) {
             e.add_trait("Gliva");
             e.add_trait("WormMonk");
             p.add_trait("DisgorgeWretch");
         },
         {"summon enemy golden_wretch | DisgorgeWretch", "summon ally Crawler | WormMonk", "summon ally Crawler | WormMonk",
          "summon ally Mushroom | Gliva"}},
        {"Doomsayer dooms the attacker's opposing list", [](RuleUnit& p, RuleUnit&) { p.add_trait("Doomsayer"); },
         {"buff_tiles_in_range Doom:15 [Enemies] by @ | Doomsayer"}},
        {"Wormform on both sides, each from its own newt's form",
         [this](RuleUnit& p, RuleUnit& e) {
             // The Corrosion lasts twice the Newtform of the unit that spreads it, 2 x 2 = 4 and 2
             // x 3 = 6, and goes to the list opposed to that unit.
             p.add_trait("Wormform");
             e.add_trait("Wormform");
             give(p, "Newtform", 2);
             give(e, "Newtform", 3);
         },
         {"buff_tiles_in_range Corrosion:6 [Allies] by A | Newtform",
          "buff_tiles_in_range Corrosion:4 [Enemies] by @ | Newtform"}},
    });
}

// Two of the four invocations are both full and unlocked, so each trait must act exactly twice:
// Nihang with one strike for each, Hadad with a burst of three records for each.
TEST_F(AttackRows, InvocationsAtFullChargeFeedNihangAndHadad) {
    std::vector<Invoke> list(4);
    for (Invoke& i : list) i.use = i.use_max = 2;
    list[2].use = 1;            // not full
    list[3].level_required = 9;  // not yet unlocked
    // The port hands out a pointer to the local list, so the list must outlive the attacks, and
    // later changes to its charges are seen at once.
    events->ports.invokes = [&list](Unit&) { return &list; };
    events->ports.player_level = [](const Unit&) { return 3.0; };
    u('@').add_trait("Nihang");
    EXPECT_EQ(attack(u('@'), u('A')),
              (std::vector<std::string>{"hit_target hit 100 on A by @ | Nihang", "hit_target hit 100 on A by @ | Nihang"}));
    reset();
    u('@').add_trait("Hadad");
    const std::vector<std::string> burst = {
        "magic_damage_tiles_in_path_to_targets_in_range dmg 30 lightning by @ | Hadad",
        "magic_damage_tiles_in_path_to_targets_in_range dmg 30 fire by @ | Hadad", "add_buff Charge:2 on @ | Hadad"};
    std::vector<std::string> twice = burst;
    twice.insert(twice.end(), burst.begin(), burst.end());
    EXPECT_EQ(attack(u('@'), u('A')), twice);
    // The trait is still held; with nothing at full charge it has nothing to count.
    for (Invoke& i : list) i.use = 0;
    EXPECT_EQ(attack(u('@'), u('A')), std::vector<std::string>{});
}

TEST_F(AttackRows, ArbestusOneHandedWithAWeaponAndOnAnEmptyLevel) {
    Item sword;
    sword.name = sword.title = "sword";
    sword.type = "sword";
    u('@').add_trait("Arbestus");
    u('@').weapon_main = sword;
    EXPECT_EQ(attack(u('@'), u('A'), &sword), std::vector<std::string>{"hit_targets_range hit 10 by @ | Arbestus"});
    // Takes the enemies off the level's list, while 'A' can still be named as the defender. With
    // no one listed to strike, the trait queues nothing.
    level->Enemies.clear();
    EXPECT_EQ(attack(u('@'), u('A'), &sword), std::vector<std::string>{});
}

TEST_F(AttackRows, AslanNeverAnswersASelfAttack) {
    u('A').add_trait("Aslan");
    // Attacker and defender are the same unit here, so an answer would be a blow against itself.
    EXPECT_EQ(attack(u('A'), u('A')), std::vector<std::string>{});
    EXPECT_EQ(attack(u('@'), u('A')), std::vector<std::string>{"hit_target hit 50 on @ by A | Aslan"});
}

TEST_F(AttackRows, MirrorReflectsAndSurvivesALostMura) {
    u('a').kind = UnitType{};
    u('a').kind->title = "PearlMirror";
    // Each of the two reflections carries a fifth of this: 10.
    u('A').dmg = 50;
    u('@').add_trait("Mura", 1, "Pearl Mirror");
    const std::vector<std::string> reflected = {"magic_damage_targets_range dmg 10 ice by @ | Pearl Mirror",
                                                "magic_damage_targets_range dmg 10 astral by @ | Pearl Mirror"};
    EXPECT_EQ(attack(u('A'), u('a')), reflected);
    // The reflection itself goes on as before; only the cause, taken from the trait's label, turns
    // into an empty text.
    u('@').trait_memory.clear();  // the summoning item taken off
    EXPECT_EQ(attack(u('A'), u('a')), (std::vector<std::string>{"magic_damage_targets_range dmg 10 ice by @ | ",
                                                                "magic_damage_targets_range dmg 10 astral by @ | "}));
    // The records are made in the player's name, so a player without life ends the reflection even
    // though the mirror ally still stands.
    u('@').HP = 0;
    EXPECT_EQ(attack(u('A'), u('a')), std::vector<std::string>{});
}

TEST_F(AttackRows, CounterAttacksAreCappedBetweenGameTurns) {
    u('A').add_trait("Samnite");
    int queued = 0;
    for (int i = 0; i < 3 * kCounterAttacksPerTurn; ++i) {
        // The number of effects moves on with every attack, yet the cap must hold across all of
        // them until new_game_turn() is called.
        services().engine->effects_this_turn = i + 1;
        // The comparison counts as 0 or 1, so only the counter-attack lines are added up, not
        // Samnite's heal.
        for (const std::string& line : attack(u('@'), u('A'))) queued += line.starts_with("attack_targets");
    }
    EXPECT_EQ(queued, kCounterAttacksPerTurn);
    services().engine->new_game_turn();
    EXPECT_EQ(attack(u('@'), u('A')).front(), "heal amt 5 on A | Samnite");
}

TEST_F(AttackRows, TwoCounterAttackersStopTradingBlows) {
    for (char c : {'a', 'b'}) std::erase(level->Allies, u(c).self);  // the two of them alone
    for (char c : {'@', 'A'}) {
        u(c).add_trait("Samnite");
        // With no damage on either side, the exchange should end by the cap and not by a death.
        u(c).dmg = 0;
    }
    services().fight->fight(u('@'), u('A'), nullptr, "Initial");
    // The generous limit bounds an exchange that would not end by itself; the check for an empty
    // queue then tells the two outcomes apart.
    drain(100000);
    EXPECT_TRUE(services().engine->queue_effects.empty());
    EXPECT_GT(score("times_attack"), 2);  // the player did answer back
    // The opening attack plus at most one full allowance of counter-attacks for each of the two
    // units.
    EXPECT_LE(score("times_attack"), 2 * kCounterAttacksPerTurn + 1);
}

}  // namespace
}  // namespace quelm::rules_test
