// The rows of a landed hit, a full block and a dodge: what each queues, given a small board.
#include "rules/routers.h"
#include "rules/traits/registry.h"
#include "rules_fixture.h"

namespace quelm::rules_test {
namespace {

// The tests set traits, buffs and attributes by hand, run the rows for one event and compare the
// queued records as text. The records are read and thrown away rather than carried out, so one
// event does not set off another; the on_hit check with ChillHit is the exception and drains the
// queue.
class HitRows : public RulesTest {
protected:
    // '@' player, 'a' ally beside 'E', 'B' an enemy two tiles from 'a' and beside 'E'.
    void SetUp() override {
        RulesTest::SetUp();
        // a stands at 1,0, E at 2,0 and B at 3,1. Rows that need a neighbour are tried against E,
        // and their distant case against B.
        draw({"@aE.", "...B"});
        // Full life matters here: the healing rows queue nothing for an unhurt unit, so a test
        // that wants a heal must wound it first.
        for (auto& [c, unit] : units) unit->HP = unit->HP_max = 1000;
    }
    std::string who(UnitRef r) {
        // An area record has no single target and its reference finds no unit, so it prints as
        // "a>-" in the expected lines.
        Unit* x = kit().get(r);
        return x ? x->get_name() : "-";
    }
    // One record as text: its kind, the units and the numbers the rows fill in.
    std::string describe(const Action& a) {
        // Each kind of record fills its own fields, so each gets its own branch. A kind without
        // one, such as change_tileset_in_area, prints its name and message alone; a test that
        // needs more must read the record itself, as FloorEntryRows does.
        std::string out = a.name;
        if (a.name == "add_buff" || a.name == "remove_buff" || a.name == "reduce_buff") {
            out += " " + (a.buff ? a.buff->name : "?") + " " + who(a.target);
            if (a.name == "add_buff") out += " " + std::to_string(a.buff->duration) + " from " + who(a.buff->source);
            // This number comes from the action and not from the buff it names, so an Inflame
            // given for 7 can print as 3.
            if (a.name == "reduce_buff") out += " " + std::to_string(a.duration);
        } else if (a.name.starts_with("magic_damage")) {
            out += " " + who(a.caster) + ">" + who(a.target) + " " + number_text(a.damage) + " " + a.damage_type + " " +
                   a.effect_sprite;
            // A zero range, a zero count and an unset tile are left out, so an expected line
            // without r, n or "at" also proves that the row set none.
            if (a.effect_range) out += " r" + std::to_string(a.effect_range);
            if (a.number_of_targets) out += " n" + std::to_string(a.number_of_targets);
            if (!a.target_tile.is_none())
                out += " at " + std::to_string(a.target_tile.x) + "," + std::to_string(a.target_tile.y);
        } else if (a.name == "hit_target" || a.name == "attack_extra") {
            out += " " + who(a.attacker) + ">" + who(a.defender);
            // Shows whether the blow carries a weapon, without saying which.
            if (a.name == "hit_target") out += " " + number_text(a.hit) + (a.weapon ? " armed" : "");
        } else if (a.name == "hit_targets_range") {
            out += " " + who(a.attacker) + " " + number_text(a.hit) + " r" + std::to_string(a.effect_range) + " n" +
                   std::to_string(a.number_of_targets);
        } else if (a.name == "heal") {
            out += " " + who(a.healed_unit) + " " + number_text(a.amount);
        } else if (a.name == "attack_targets") {
            out += " " + who(a.attacker) + " n" + std::to_string(a.number_of_targets);
        } else if (a.name == "summon") {
            out += " " + a.alliance + " " + (a.summon_type ? a.summon_type->title : "?") + " by " + who(a.summoner);
        } else if (a.name == "teleport" || a.name == "teleport_random") {
            // A teleport without a tile prints "nowhere", which lets a test tell a drawn tile from
            // none. teleport_random is left out of that check and prints the unit alone.
            out += " " + who(a.unit) + (a.name == "teleport" && a.tile_target.is_none() ? " nowhere" : "");
        }
        return out + " <" + a.msg + ">";
    }
    // The queue in the order the records were queued (the queue itself holds the last first).
    std::vector<std::string> taken() {
        std::vector<std::string> out;
        // Inserting each text at the front undoes the reversed order. The queue is then emptied so
        // that the next check starts from nothing.
        for (const Action& a : services().engine->queue_effects) out.insert(out.begin(), describe(a));
        services().engine->queue_effects.clear();
        return out;
    }
    // Runs the trait rows straight from the registry with a hit of 10, past events->on_hit, so the
    // damage, lines and charges of a routed hit stay out of the test.
    void hit_rows(char att, char def, const Item* w = nullptr) {
        HitEvent e{u(att), u(def), w, 10};
        kit().traits->run(kit(), e);
    }
    void block_rows(char att, char def) {
        BlockEvent e{u(att), u(def), nullptr, 5};
        kit().traits->run(kit(), e);
    }
    void dodge_rows(char att, char def) {
        DodgeEvent e{u(att), u(def), nullptr};
        kit().traits->run(kit(), e);
    }
    // The buff goes straight onto the unit, with no add_buff record in the queue. Each gets a
    // fresh id, so two buffs of one name, such as two Dooms, remain two buffs.
    void give(char c, const std::string& name, int64_t duration) {
        Buff b = buff(name, u(c), u(c), duration);
        b.id = kit().next_buff_id++;
        u(c).Buffs.push_back(b);
    }
};

using Lines = std::vector<std::string>;

TEST_F(HitRows, AttackerAndDefenderTraits) {
    struct Case {
        std::string trait;
        char holder, att, def;
        Lines want;
    };
    // The values differ so that a number in the table points to the attribute it came from. On E,
    // ShieldMed's 11 is WIL, BloodGuard's 9 is DEX, Acid_Shield's 6 is STR and FireShield's 13 is
    // block_strength. Change one and its rows change with it.
    u('a').DEX = 3;
    u('a').WIL = 4;
    u('a').speed = 7;
    u('a').weight = 2;
    u('E').STR = 6;
    u('E').DEX = 9;
    u('E').WIL = 11;
    u('E').block_strength = 13;
    u('E').weight = 3;
    // Azar and Elding appear twice because distance picks the record. Against E, a neighbour, Azar
    // bursts around its holder and Elding runs in a line; against B, two tiles off, Azar bursts at
    // B's tile 3,1 and Elding follows a path.
    const std::vector<Case> cases = {
        {"Vinakinesis", 'a', 'a', 'E', {"add_buff Entangle E 5 from a <Vinakinesis>"}},
        {"Rampage", 'E', 'a', 'E', {"attack_targets E n1 <Rampage>", "attack_targets E n1 <Rampage>"}},
        {"AuraManica", 'a', 'a', 'E', {"add_buff Inflame a 5 from a <AuraManica>"}},
        {"Psychokinesis", 'a', 'a', 'E',
         {"magic_damage_tiles_in_path_to_targets_in_range a>- 60 psychic Psychic r5 n1 <Psychokinesis>",
          "add_buff Repulsion a 4 from a <Psychokinesis>"}},
        {"Sesha", 'a', 'a', 'E', {"magic_damage_targets_range a>- 60 astral Astral r2 n30 <Sesha>"}},
        {"FireShield", 'E', 'a', 'E', {"magic_damage_tiles_in_range E>- 13 fire Flame r1 <FireShield>"}},
        {"BloodGuard", 'E', 'a', 'E', {"add_buff Bleed a 9 from E <BloodGuard>"}},
        {"Acid_Shield", 'E', 'a', 'E', {"add_buff Corrosion a 6 from E <Acid_Shield>"}},
        {"Skiagh", 'E', 'a', 'E', {"add_buff Inflame E 40 from E <Skiagh>"}},
        {"ShieldMed", 'E', 'a', 'E', {"add_buff Meditate E 11 from E <ShieldMed>"}},
        {"Azar", 'a', 'a', 'E', {"magic_damage_tiles_in_range a>- 60 fire Flame r1 <Azar>"}},
        {"Azar", 'a', 'a', 'B', {"magic_damage_tiles_in_area a>- 60 fire Flame r1 at 3,1 <Azar>"}},
        {"Elding", 'a', 'a', 'E', {"magic_damage_tiles_in_line a>E 80 lightning Zap <Elding>"}},
        {"Elding", 'a', 'a', 'B', {"magic_damage_tiles_in_path a>B 80 lightning Zap <Elding>"}},
        {"Inuk", 'a', 'a', 'E',
         {"magic_damage_targets_range a>- 70 ice Ice r1 n2 <Inuk>", "add_buff Freeze E 5 from a <Inuk>"}},
        {"MavetKa", 'a', 'a', 'E', {"magic_damage_target a>E 70 death Curse <MavetKa>"}},
        {"Aim", 'a', 'a', 'E', {"add_buff Mark E 2 from a <Aim>"}},
        {"Ikami", 'a', 'a', 'E', {"add_buff Charge a 2 from a <Ikami>"}},
        {"ArchMagus", 'a', 'a', 'E', {"add_buff Meditate a 1 from a <ArchMagus>"}},
        {"HitZap", 'a', 'a', 'E',
         {"magic_damage_tiles_in_path_to_targets_in_range a>- 7 lightning Zap r99 n2 <HitZap>",
          "magic_damage_tiles_in_path_to_targets_in_range a>- 7 lightning Zap r99 n2 <HitZap>"}},
        {"Incinerate", 'a', 'a', 'E', {"magic_damage_tiles_in_area a>- 20 fire Flame r1 at 2,0 <Incinerate>"}},
        {"Volkite", 'E', 'a', 'E', {"magic_damage_tiles_in_range E>- 60 fire Flame r2 <Volkite>"}},
        {"Volkite", 'E', 'B', 'a', {}},  // holder is not the defender
        {"Agara", 'E', 'a', 'E',
         {"magic_damage_tiles_in_range E>- 30 ice Ice r2 <Agara>", "magic_damage_tiles_in_range E>- 30 fire Flame r2 <Agara>",
          "magic_damage_tiles_in_range E>- 30 lightning Zap r2 <Agara>",
          "magic_damage_tiles_in_range E>- 30 astral Astral r2 <Agara>"}},
        {"Nartaka", 'a', 'a', 'E', {"magic_damage_targets_range a>- 12 lightning Zap r4 n1 <Nartaka>"}},
        {"Thunderblade", 'a', 'a', 'E',
         {"magic_damage_tiles_in_path_to_targets_in_range a>- 35 lightning Zap r99 n2 <Thunderblade>"}},
        {"AstralTechnique", 'a', 'a', 'E', {"magic_damage_targets_range a>- 200 astral Astral r99 n3 <AstralTechnique>"}},
        {"FireHealing", 'a', 'a', 'E', {"add_buff Scorch E 4 from a <FireHealing>"}},
        {"DisruptionHit", 'a', 'a', 'E', {"teleport_random E <DisruptionHit>"}},
        {"Damunja", 'a', 'a', 'E', {"magic_damage_target a>a 15 lightning Zap <Damunja>"}},
        {"SummonDancingFlesh", '@', '@', 'E', {"summon enemy dancing_flesh by @ <SummonDancingFlesh>"}},
        {"Sorcerer", 'a', 'a', 'E', {}},  // no character level, nothing cast
    };
    for (const Case& c : cases) {
        u(c.holder).add_trait(c.trait, 2);
        hit_rows(c.att, c.def);
        EXPECT_EQ(taken(), c.want) << c.trait;
        // Taken off again, or the next row of the table would find this trait still at work.
        u(c.holder).trait_memory.erase(c.trait);
    }
}

TEST_F(HitRows, BuffCountingRows) {
    // Inflame is worn down by the hit itself, with no trait on either unit. chest_gold on the
    // burning unit stops that, as the second hit shows.
    give('E', "Inflame", 7);
    hit_rows('a', 'E');
    EXPECT_EQ(taken(), (Lines{"reduce_buff Inflame E 3 <Being hit>"}));
    u('E').add_trait("chest_gold");
    hit_rows('a', 'E');
    EXPECT_TRUE(taken().empty());
    u('E').Buffs.clear();

    // Counted buffs are those worn now; the buff the row adds is not on yet.
    for (const char* t : {"DoomBlade", "scythescorch", "scythevine"}) {
        u('a').add_trait(t);
        hit_rows('a', 'E');
        // The target wears no buff yet, so there is nothing to count and each trait queues a
        // single record.
        EXPECT_EQ(taken().size(), 1u) << t;
        u('a').trait_memory.erase(t);
    }
    give('E', "Doom", 3);
    give('E', "Doom", 2);
    u('a').add_trait("DoomBlade");
    hit_rows('a', 'E');
    // One burst for each Doom already worn, at ten times its duration: 3 gives 30 and 2 gives 20.
    // Had the new Doom of 5 been counted, there would be a third burst.
    EXPECT_EQ(taken(), (Lines{"add_buff Doom E 5 from a <DoomBlade>",
                              "magic_damage_tiles_in_range a>- 30 death Curse r2 <DoomBlade>",
                              "magic_damage_tiles_in_range a>- 20 death Curse r2 <DoomBlade>"}));
    u('a').trait_memory.clear();

    give('E', "Entangle", 4);
    u('a').add_trait("Chuluma", 2);
    hit_rows('a', 'E');
    EXPECT_EQ(taken(), (Lines{"magic_damage_target a>E 40 blood Blood <Chuluma>"}));
    u('a').trait_memory.clear();

    // Purge takes every buff off, one record each, and names no trait.
    u('a').add_trait("Purge");
    hit_rows('a', 'E');
    EXPECT_EQ(taken(), (Lines{"remove_buff Doom E <enemy Purges you>", "remove_buff Doom E <enemy Purges you>",
                              "remove_buff Entangle E <enemy Purges you>"}));
    // B wears no buff, so Purge queues nothing at all.
    hit_rows('a', 'B');
    EXPECT_TRUE(taken().empty());
    u('a').trait_memory.clear();

    give('E', "Freeze", 3);
    u('a').weight = 4;
    u('a').add_trait("FrostKnight");
    hit_rows('a', 'E');
    EXPECT_EQ(taken(), (Lines{"magic_damage_tiles_in_range a>- 12 blunt Bash r2 <FrostKnight>"}));
    u('a').trait_memory.clear();

    // Without Bleed, Damunja strikes just its own holder, as the table in the test above shows.
    // With Bleed on both units it adds a strike on the target and a burst around the holder, and
    // the holder's own strike comes last. The durations 2, 1 and 5 leave each amount at 15.
    give('a', "Bleed", 2);
    give('a', "Bleed", 1);
    give('E', "Bleed", 5);
    u('a').add_trait("Damunja");
    hit_rows('a', 'E');
    EXPECT_EQ(taken(), (Lines{"magic_damage_target a>E 15 lightning Zap <Damunja>",
                              "magic_damage_tiles_in_range a>- 15 lightning Zap r1 <Damunja>",
                              "magic_damage_target a>a 15 lightning Zap <Damunja>"}));
    u('a').trait_memory.clear();

    give('a', "Evasion", 3);
    u('a').add_trait("Dianmai");
    hit_rows('a', 'E');
    EXPECT_EQ(taken(), (Lines{"magic_damage_target a>E 30 pierce Pierce <Dianmai>"}));
}

TEST_F(HitRows, HealsOnlyWhenWounded) {
    u('@').add_trait("Humbaba");
    u('a').add_trait("Batform");
    give('a', "Bloodrage", 4);
    give('a', "Batform", 3);
    // Both buffs are on, but a is at full life. The same hit at 500 life queues two heals.
    hit_rows('a', 'E');
    EXPECT_TRUE(taken().empty());
    u('a').HP = 500;
    hit_rows('a', 'E');
    // Five life for each turn of the buff: Bloodrage at 4 heals 20, Batform at 3 heals 15.
    EXPECT_EQ(taken(), (Lines{"heal a 20 <Bloodrage>", "heal a 15 <Batform>"}));

    // This takes the Batform trait away while its buff stays on. The heal is missing from the next
    // list, so that row needs the trait as well as the buff.
    u('a').trait_memory.clear();
    u('a').add_trait("UnstableThirst", 2);
    // The base of 6 times the 2 given to add_trait makes the heal of 12.
    u('a').trait_memory["UnstableThirst"].base = 6;
    hit_rows('a', 'E');
    EXPECT_EQ(taken(), (Lines{"heal a 20 <Bloodrage>", "magic_damage_target a>a 15 fire Flame <UnstableThirst>",
                              "add_buff Inflame a 4 from a <UnstableThirst>", "heal a 12 <UnstableThirst>"}));
}

TEST_F(HitRows, StrikesBack) {
    u('E').add_trait("PsychicRetort");
    hit_rows('a', 'E');
    EXPECT_EQ(taken(), (Lines{"hit_target E>a 1 <PsychicRetort>", "hit_target E>a 1 <PsychicRetort>"}));
    // Repulsion adds its 4 to the plain blow of 1, which makes 5. The answer below is armed
    // because the hit came with a weapon; the bare hit above brought a bare answer.
    give('E', "Repulsion", 4);
    Item blade;
    blade.title = "sword";
    blade.name = "Sword";
    hit_rows('a', 'E', &blade);
    EXPECT_EQ(taken(), (Lines{"hit_target E>a 5 armed <PsychicRetort>", "hit_target E>a 5 armed <PsychicRetort>"}));
    u('E').trait_memory.clear();

    // The link works both ways: E's hit on the ally is passed on to the player once, and the
    // ally's hit on E is repeated twice by the player. The records are named after the third
    // argument, "Psycho Link", and not after the trait.
    u('@').add_trait("Psychomorphism", 2, "Psycho Link");
    hit_rows('E', 'a');
    EXPECT_EQ(taken(), (Lines{"hit_target E>@ 15 <Psycho Link>"}));
    hit_rows('a', 'E');
    EXPECT_EQ(taken(), (Lines{"hit_target @>E 15 <Psycho Link>", "hit_target @>E 15 <Psycho Link>"}));
    hit_rows('@', 'E');  // the player's own hits are not linked
    hit_rows('E', '@');
    EXPECT_TRUE(taken().empty());
    // A player without life takes no part in the link, though the trait is still there.
    u('@').HP = 0;
    hit_rows('a', 'E');
    EXPECT_TRUE(taken().empty());
}

TEST_F(HitRows, BareFistsTilesAndSummons) {
    u('a').add_trait("Psiblade");
    Item blade;
    blade.title = "sword";
    blade.name = "Sword";
    // A weapon in the hit turns Psiblade off; the next call passes none, and both of its strikes
    // are queued.
    hit_rows('a', 'E', &blade);
    EXPECT_TRUE(taken().empty());
    hit_rows('a', 'E');
    EXPECT_EQ(taken(), (Lines{"magic_damage_target a>E 50 psychic Psychic <Psiblade>",
                              "magic_damage_target a>E 50 slash Slash <Psiblade>"}));
    u('a').trait_memory.clear();

    u('a').add_trait("Autoblink");
    hit_rows('a', 'E');
    // The tile is drawn, so the test cannot name it in advance. It checks instead that describe
    // did not add "nowhere".
    Lines got = taken();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], "teleport a <Autoblink>");  // a tile was drawn

    u('@').add_trait("Sorcerer");
    // In the table above Sorcerer sat on the ally, which has no character level, and cast nothing.
    // Here the player holds it at level 4, and the spell takes its type from the player's dmgtype.
    services().sheet->level = 4;
    u('@').dmgtype = "fire";
    hit_rows('@', 'E');
    EXPECT_EQ(taken(),
              (Lines{"magic_damage_tiles_in_path_to_targets_in_range @>- 20 fire Flame r99 n1 <Sorcerer>"}));
}

TEST_F(HitRows, BlockRows) {
    struct Case {
        std::string trait;
        char att, def;
        Lines want;
    };
    // As with the hits, the values tell the attributes apart: on a, Acid_Shield's 4 is STR,
    // BloodGuard's 5 is DEX, ShieldMed's 6 is WIL and FireShield's 9 is block_strength.
    u('a').STR = 4;
    u('a').DEX = 5;
    u('a').WIL = 6;
    u('a').inflex = 2;
    u('a').block_strength = 9;
    // B stands two tiles away: ShieldThrow reaches it, Counter does not. FireShield, BloodGuard,
    // Acid_Shield, Skiagh and ShieldMed answer a block as they answer a landed hit, now with the
    // numbers of a.
    const std::vector<Case> cases = {
        {"Scutum", 'E', 'a', {"add_buff Poise a 2 from a <Scutum>"}},
        {"Champion", 'E', 'a', {"add_buff Poise a 2 from a <Champion>", "attack_targets a n1 <Champion>"}},
        {"Weirding", 'E', 'a',
         {"magic_damage_tiles_in_path_to_targets_in_range a>- 150 astral Astral r4 n1 <Weirding>"}},
        {"ShieldThrow", 'B', 'a', {"magic_damage_tiles_in_path a>B 200 slash Slash <ShieldThrow>"}},
        {"Counter", 'E', 'a', {"attack_extra a>E <Counter>"}},
        {"Counter", 'B', 'a', {}},  // two tiles away
        {"ShieldMirage", 'E', 'a', {"summon ally psychomorph by a <ShieldMirage>"}},
        {"Arjuta", 'E', 'a', {"add_buff Freeze E 6 from a <Arjuta>"}},
        {"FireShield", 'E', 'a', {"magic_damage_tiles_in_range a>- 9 fire Flame r1 <FireShield>"}},
        {"chest_blue", 'E', 'a', {"add_buff Meditate a 6 from a <chest_blue>"}},
        {"BloodGuard", 'E', 'a', {"add_buff Bleed E 5 from a <BloodGuard>"}},
        {"Acid_Shield", 'E', 'a', {"add_buff Corrosion E 4 from a <Acid_Shield>"}},
        {"Skiagh", 'E', 'a', {"add_buff Inflame a 40 from a <Skiagh>"}},
        {"ShieldMed", 'E', 'a', {"add_buff Meditate a 6 from a <ShieldMed>"}},
        {"Murmillo", 'E', 'a', {"hit_targets_range a 50 r1 n1 <Murmillo>", "hit_targets_range a 50 r1 n1 <Murmillo>"}},
        {"Pallas", 'E', 'a', {}},  // one hand in use
    };
    for (const Case& c : cases) {
        // The trait goes to the blocker in each case, so these rows need no holder of their own.
        u(c.def).add_trait(c.trait, 2);
        block_rows(c.att, c.def);
        EXPECT_EQ(taken(), c.want) << c.trait;
        u(c.def).trait_memory.clear();
    }

    // Two hands: a tenth of the off hand's damage, never below 1.
    u('a').add_trait("Pallas");
    u('a').hands = 2;
    // A tenth of 5 is 0.5, which is lifted to 1; a tenth of 40, further down, is 4 and stands.
    u('a').dmg = 5;
    block_rows('E', 'a');
    EXPECT_EQ(taken(), (Lines{"magic_damage_targets_range a>- 1 pierce Pierce r2 n2 <Pallas>"}));
    u('a').dmg = 40;
    block_rows('E', 'a');
    EXPECT_EQ(taken(), (Lines{"magic_damage_targets_range a>- 4 pierce Pierce r2 n2 <Pallas>"}));
    u('a').trait_memory.clear();

    // The three traits do not replace one another: each queues its own attack, and Champion its
    // Poise besides, even though B is two tiles away.
    for (const char* t : {"Champion", "Mubarizun", "Aqliyya"}) u('a').add_trait(t);
    block_rows('B', 'a');
    EXPECT_EQ(taken(), (Lines{"add_buff Poise a 2 from a <Champion>", "attack_targets a n1 <Champion>",
                              "attack_targets a n1 <Mubarizun>", "attack_targets a n1 <Aqliyya>"}));
    u('a').trait_memory.clear();

    give('a', "Bleed", 3);
    // Doom is the one that stays on: PurifyingDisplay takes off Bleed and Freeze and queues
    // nothing for it.
    give('a', "Doom", 3);
    give('a', "Freeze", 2);
    u('a').add_trait("PurifyingDisplay");
    block_rows('E', 'a');
    EXPECT_EQ(taken(), (Lines{"remove_buff Bleed a <PurifyingDisplay>", "remove_buff Freeze a <PurifyingDisplay>"}));
}

TEST_F(HitRows, DeathKnightGuardsEveryAlly) {
    u('@').add_trait("DeathKnight", 1, "Death Knight");
    block_rows('E', 'a');
    EXPECT_TRUE(taken().empty());  // no Poise on the player
    // One Doom for each Poise the player wears, with that Poise's duration: 3 and 1. The player is
    // the source, though a did the blocking.
    give('@', "Poise", 3);
    give('@', "Poise", 1);
    block_rows('E', 'a');
    EXPECT_EQ(taken(), (Lines{"add_buff Doom E 3 from @ <Death Knight>", "add_buff Doom E 1 from @ <Death Knight>"}));
    // The player's own block counts like an ally's and gives the same two records.
    block_rows('E', '@');
    EXPECT_EQ(taken().size(), 2u);
    block_rows('a', 'E');  // an enemy blocking
    EXPECT_TRUE(taken().empty());
}

TEST_F(HitRows, DodgeRows) {
    struct Case {
        std::string trait;
        char att;
        Lines want;
    };
    const std::string riposte = "attack_extra a>E <Lunge>";
    // a is the one who dodges in each case. Lunge answers a neighbour five times and B, two tiles
    // off, not at all. Champion, Mubarizun and Aqliyya queue the same records for a dodge as for a
    // block.
    const std::vector<Case> cases = {
        {"Lunge", 'E', Lines(5, riposte)},
        {"Lunge", 'B', {}},
        {"Assassin", 'E', {"attack_targets a n1 <Assassin>", "attack_targets a n1 <Assassin>"}},
        {"MirrorImage", 'E',
         {"summon ally psychomorph by a <MirrorImage>", "summon ally psychomorph by a <MirrorImage>"}},
        {"Mesmer", 'E', {"add_buff Repulsion a 2 from a <Mesmer>"}},
        {"Shantih", 'E', {"add_buff Charge a 2 from a <Shantih>"}},
        {"Aqliyya", 'E', {"attack_targets a n1 <Aqliyya>"}},
        {"Champion", 'E', {"add_buff Poise a 2 from a <Champion>", "attack_targets a n1 <Champion>"}},
        {"Kull", 'E', {"add_buff Evasion a 3 from a <Kull>"}},
        {"Mubarizun", 'E', {"attack_targets a n1 <Mubarizun>"}},
        {"Elding", 'E', {"magic_damage_tiles_in_path_to_targets_in_range a>- 80 lightning Zap r3 n99 <Elding>"}},
    };
    for (const Case& c : cases) {
        u('a').add_trait(c.trait, 2);
        dodge_rows(c.att, 'a');
        EXPECT_EQ(taken(), c.want) << c.trait << " against " << c.att;
        u('a').trait_memory.clear();
    }
}

TEST_F(HitRows, ChargesAndPicturesOfBlockAndDodge) {
    // The player defends in the first two calls and E in the last two. A charge is gained for the
    // player's defence alone, while all four calls draw a picture on the defender's tile.
    events->block(u('E'), u('@'), nullptr, 5);
    events->dodge(u('E'), u('@'), nullptr);
    events->block(u('@'), u('E'), nullptr, 5);
    events->dodge(u('@'), u('E'), nullptr);
    EXPECT_EQ(invokes.calls, (Lines{"+block", "+dodge"}));
    EXPECT_EQ(pictures, (Lines{"Block@0,0", "Dodge@0,0", "Block@2,0", "Dodge@2,0"}));

    // Through the hit event: the rows run and their records follow the damage.
    u('E').add_trait("ChillHit");
    events->on_hit(u('E'), u('a'), nullptr, 3, "Attack");
    // on_hit leaves the records of the rows in the queue. Draining carries them out, and the buff
    // that is checked next comes from there.
    drain();
    EXPECT_TRUE(u('a').has_buff("Freeze"));
}

TEST_F(HitRows, FloorEntryRows) {
    RuleUnit& p = u('@');
    // Each call runs a new entry for the player and empties the queue, so its records do not reach
    // the next call.
    auto entry = [&] {
        LevelEntryEvent e{p};
        kit().traits->run(kit(), e);
        return taken();
    };
    // Reached invocations: three at level 5, two of them full; one out of reach.
    services().sheet->level = 5;
    auto& inv = services().sheet->invokes;
    inv.clear();
    // The pairs are the level required and the charges left, out of 1. A requirement equal to the
    // level is within reach, so 5.0 counts and 6.0 does not; 2.0 is reached but empty. Templar's 2
    // matches the two full ones.
    for (auto [req, use] : {std::pair{1.0, 1.0}, {2.0, 0.0}, {5.0, 1.0}, {6.0, 1.0}}) {
        Invoke i;
        i.level_required = req;
        i.use = use;
        i.use_max = 1;
        inv.push_back(i);
    }
    p.add_trait("Naqui");
    p.add_trait("Sparkform", 2);
    p.add_trait("Templar");
    // The records do not follow the order in which the traits were added: Templar was added last
    // and queues first.
    EXPECT_EQ(entry(), (Lines{"add_buff Anoint @ 2 from @ <Templar>", "add_buff Attune @ 15 from @ <Naqui>",
                              "add_buff Sparkform @ 20 from @ <Sparkform>"}));
    p.trait_memory.clear();

    p.add_trait("LizardLord");  // no helmet worn
    p.add_trait("Hazar");
    // Run by hand rather than through entry(), because the text from describe leaves out the
    // tileset, the tile and the range that are checked below.
    LevelEntryEvent entering{p};
    kit().traits->run(kit(), entering);
    // q refers to the live queue, so these checks must come before taken() empties it.
    const auto& q = services().engine->queue_effects;
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].name, "change_tileset_in_area");
    EXPECT_EQ(q[0].tileset, "acid");
    EXPECT_EQ(q[0].tile_target, p.residence);
    EXPECT_EQ(q[0].effect_range, 3);
    EXPECT_TRUE(q[0].msg.empty());
    taken();
    p.trait_memory.clear();

    // Apophis changes the unit during the entry itself and queues nothing, so the old values must
    // be kept beforehand to compare against.
    const double life = p.HP_max, strength = p.STR;
    services().settings->set("cycle_unlocked", 3);
    services().settings->set("cycle_current", 3);
    p.add_trait("Apophis");
    EXPECT_TRUE(entry().empty());
    EXPECT_EQ(p.HP_max, life + 31);
    EXPECT_EQ(p.STR, strength + 1);
    EXPECT_EQ(last_line(), "[color=#ff5050]You are invigorated by the cycle...[color=#707070] +6 life[/color]");
}

}  // namespace
}  // namespace quelm::rules_test
