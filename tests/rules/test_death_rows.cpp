// The rules a non-player unit's death sets off.
#include "core/world_state.h"
#include "rules/routers.h"
#include "rules_fixture.h"

namespace quelm::rules_test {
namespace {

// The deaths here are sent straight to EventDeath, with no damage event before them. The queue
// therefore holds just what the death rows put there, and the tests mostly read it without running
// it.
class DeathRowsTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        services().settings->set("cycle_current", int64_t(1));
        // '@' and a stand together at the top, A and B together further down. Rows 1 and 3 are
        // left empty, which gives later cases free tiles for the units they add.
        draw({"@a..", "....", "..AB", "...."});
    }
    // Life is set to zero by hand because no blow has taken it. A null killer stands for a death
    // that nobody caused.
    void kill(Unit& dying, Unit* killer) {
        dying.HP = 0;
        EventDeath::check(kit(), dying, killer);
    }
    std::string who(UnitRef r) {
        // The reference is looked up in the current world and may lead to nothing, in which case
        // the text is "-".
        Unit* x = services().current->get(r);
        return x ? x->get_name() : "-";
    }
    // The queue as it will run: name, its main figures, the unit it is on, the cause.
    std::vector<std::string> records() {
        std::vector<std::string> out;
        // A figure is printed only when it is set, so an expected text also says which fields must
        // be empty. For example, "heal 50 on B <T>" has no damage type, no hit and no buff.
        for (const Action& a : services().engine->queue_effects) {
            std::string line = a.name;
            if (!a.damage_type.empty()) line += " " + a.damage_type;
            if (a.damage) line += " " + number_text(a.damage);
            if (a.amount) line += " " + number_text(a.amount);
            if (a.hit) line += " hit " + number_text(a.hit);
            if (a.buff) line += " " + a.buff->title + " " + std::to_string(a.buff->duration) + " on " + who(a.buff->target);
            if (!a.bonus_type.empty()) line += " " + a.bonus_type;
            if (a.summon_type) line += " " + a.summon_type->title;
            // A buff action has already printed the unit its buff is on, so the action's own
            // target is skipped to avoid a second "on".
            if (!a.buff && !a.target.is_none()) line += " on " + who(a.target);
            if (!a.healed_unit.is_none()) line += " on " + who(a.healed_unit);
            out.push_back(line + " <" + a.msg + ">");
        }
        return out;
    }
};

// Once a is dead the player is the one unit left on the allied side, and the fire of 5 falls on
// it. The enemies A and B each take 20 death damage, and the killer also takes a hit of 20.
TEST_F(DeathRowsTest, AlliedListCountsThePlayer) {
    u('@').add_trait("Topheth", 1, "Tophet");
    u('@').add_trait("Necromancer", 1, "Necro");
    kill(u('a'), &u('A'));  // the last ally falls: only the player is left
    EXPECT_EQ(records(), (std::vector<std::string>{
                             "magic_damage_target death 20 on B <Tophet>",
                             "magic_damage_target death 20 on A <Tophet>",
                             "magic_damage_target fire 5 on @ <Tophet>",
                             "hit_target hit 20 <Necro>",
                         }));
    // A hit_target action shows no unit in its text, so its two ends are checked here: the player
    // strikes the killer.
    EXPECT_EQ(services().engine->queue_effects.back().defender, u('A').self);
    EXPECT_EQ(services().engine->queue_effects.back().attacker, u('@').self);
}

TEST_F(DeathRowsTest, PlayerRulesFireOnDeathsThePlayerHadNoPartIn) {
    u('@').add_trait("DeathKnight", 1, "DK");
    u('@').add_trait("MasterDoom", 2, "MD");
    // One enemy and one ally die, both by B's hand. The player's three effects must come each
    // time, whichever side the dead unit was on.
    for (char c : {'A', 'a'}) {
        SCOPED_TRACE(c);
        // Nothing is drained in this loop, so the first death's effects would otherwise be counted
        // again with the second.
        services().engine->queue_effects.clear();
        kill(u(c), &u('B'));
        const std::vector<std::string> got = records();
        // Stops the test on a wrong size, because the lines below index three entries.
        ASSERT_EQ(got.size(), 3u);
        EXPECT_EQ(got[0], "add_buff Doom 20 on @ <MD>");
        // rfind with position 0 tests how the text begins; the rest of the heal record is left
        // open.
        EXPECT_EQ(got[1].rfind("heal 50", 0), 0u) << got[1];
        EXPECT_EQ(got[2], "add_buff Poise 10 on @ <DK>");
    }
}

TEST_F(DeathRowsTest, ErisUpgradesTheWeaponOnBossesOnly) {
    RuleUnit& p = u('@');
    p.add_trait("Eris");
    UnitType boss;
    boss.title = "Voggite";
    boss.boss = true;
    u('A').kind = boss;
    u('B').kind = boss;
    kill(u('A'), &u('@'));  // no weapon in either hand: nothing, no line
    EXPECT_FALSE(std::any_of(log().begin(), log().end(),
                             [](const std::string& l) { return l.find("Struggler") != std::string::npos; }));
    Item w;
    w.name = "Axe";
    w.dmg = 11;
    w.acc = 6;
    w.arm = 1;
    // Only the off hand is armed, so the upgrade has to find the weapon there.
    p.weapon_off = w;
    RuleUnit& second = add("A2", "enemy", 3, 3);
    second.kind = boss;
    kill(second, &u('@'));
    EXPECT_EQ(p.weapon_off->name, "Axe of [color=#fff0a0]Eris[/color]");
    // Each figure grows by half and is cut to a whole number: 11 becomes 16.5 and then 16, 6
    // becomes 9, and 1 becomes 1.5 and then 1 again. The next boss starts from the cut value, so
    // 16 gives 24.
    EXPECT_DOUBLE_EQ(p.weapon_off->dmg, 16);
    EXPECT_DOUBLE_EQ(p.weapon_off->acc, 9);
    EXPECT_DOUBLE_EQ(p.weapon_off->arm, 1);
    EXPECT_EQ(last_line().rfind("[color=#c0c0c0][color=#fff0a0]Struggler! Eris[/color] upgrades your Axe of", 0), 0u);
    // The picture is drawn on the tile where the boss died, (3, 3).
    EXPECT_NE(std::find(pictures.begin(), pictures.end(), "Eris@3,3"), pictures.end());
    kill(u('B'), &u('@'));  // the name is kept, the stats grow again
    EXPECT_EQ(p.weapon_off->name, "Axe of [color=#fff0a0]Eris[/color]");
    EXPECT_DOUBLE_EQ(p.weapon_off->dmg, 24);
    // In this land even a boss killed by the player leaves the weapon as it is.
    services().world->land = "dust";
    RuleUnit& third = add("A3", "enemy", 0, 3);
    third.kind = boss;
    kill(third, &u('@'));
    EXPECT_DOUBLE_EQ(p.weapon_off->dmg, 24);
}

TEST_F(DeathRowsTest, KillerRowsInTheOrderTheyTakeEffect) {
    struct Case {
        std::string trait;
        std::string dying_name;
        std::vector<std::string> want;
    };
    // Every row gives the killer its trait at Level 2 under the title "T". The Cadaver row expects
    // an empty queue, since a dead cadaver does not rise as another one.
    const std::vector<Case> cases = {
        {"Berserker", "A",
         {"magic_damage_target ice 15 on B <T>", "magic_damage_target blood 15 on B <T>",
          "magic_damage_target death 15 on B <T>"}},
        {"ChannelDeath", "Cadaver", {}},
        {"Sherkegar", "A", {"heal 50 on B <T>"}},
        {"Mask_Flame", "A", {"buff_tiles_in_range Scorch 2 on B <T>"}},
        {"Azar", "A", {"magic_damage_tiles_in_range fire 60 <T>"}},
        // Held by the killer and by a survivor of the dying side: both rows fire.
        {"AbsorbTime", "A",
         {"apply_bonus 5 speed on B <T>", "apply_bonus 1 dodge on B <T>", "apply_bonus 5 speed on B <T>",
          "apply_bonus 1 dodge on B <T>"}},
        {"Bolga", "A",
         {"add_buff Charge 2 on B <T>", "magic_damage_tiles_in_range lightning 100 <T>",
          "magic_damage_tiles_in_range death 100 <T>"}},
    };
    int x = 0;
    // B is an enemy that kills enemies, so it is the killer and also a survivor of the dying side.
    // That is why AbsorbTime shows up twice.
    RuleUnit& killer = u('B');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trait);
        services().engine->queue_effects.clear();
        // Traits would pile up from row to row, and each one left over would add its own effects.
        killer.trait_memory.clear();
        killer.add_trait(c.trait, 2, "T");
        // Each row needs a new victim on a free tile. The first four go to row 1 and the other
        // three to row 3.
        RuleUnit& dying = add(c.dying_name, "enemy", x % 4, x < 4 ? 1 : 3);
        ++x;
        kill(dying, &killer);
        EXPECT_EQ(records(), c.want);
        // An enemy killer scorches the allied side.
        if (c.trait == "Mask_Flame") {
            // The side a scorch is aimed at is not part of the record text, so it is read from the
            // action itself.
            EXPECT_EQ(services().engine->queue_effects.front().alliance, "Allies");
        }
    }
    // A cadaver rises from anything but a cadaver.
    services().engine->queue_effects.clear();
    killer.trait_memory.clear();
    killer.add_trait("ChannelDeath", 1, "T");
    kill(u('A'), &killer);
    ASSERT_EQ(services().engine->queue_effects.size(), 1u);
    EXPECT_EQ(services().engine->queue_effects.front().name, "summon");
    EXPECT_EQ(services().engine->queue_effects.front().summoner, u('B').self);
}

// The player holds the trait but does not kill. The effect is cast by the killer, a, while the new
// Doom names the player as its source.
TEST_F(DeathRowsTest, DoomsayerPassesOneDoomPerDoomCarried) {
    u('@').add_trait("Doomsayer", 1, "Sayer");
    kill(u('B'), &u('a'));  // no Doom on the dead: nothing
    EXPECT_TRUE(records().empty());
    u('A').Buffs.push_back(buff("Doom", u('A'), u('A'), 4));
    u('A').Buffs.push_back(buff("Doom", u('A'), u('A'), 7));
    kill(u('A'), &u('a'));
    ASSERT_EQ(services().engine->queue_effects.size(), 2u);
    for (const Action& a : services().engine->queue_effects) {
        EXPECT_EQ(a.name, "buff_targets_in_range");
        EXPECT_EQ(a.caster, u('a').self);
        EXPECT_EQ(a.buff->source, u('@').self);
        EXPECT_FALSE(a.is_allied);
        EXPECT_EQ(a.effect_range, 99);
    }
    // The Doom of 7 was added second yet stands at the front, so later effects are placed ahead of
    // earlier ones. Each keeps the duration of the Doom it came from.
    EXPECT_EQ(services().engine->queue_effects.front().buff->duration, 7);
    EXPECT_EQ(services().engine->queue_effects.back().buff->duration, 4);
}

TEST_F(DeathRowsTest, SurvivorsOfTheDyingSideOneByOne) {
    u('B').add_trait("FeastCruel", 1, "Feast");
    u('B').add_trait("Protection_Death", 1, "Guard");
    u('B').add_trait("Revenge", 1, "Rev");
    // The traits of the dead unit's opponents must stay out of the list. Both a and the player
    // hold Revenge, but the one attack_targets expected comes from B.
    u('a').add_trait("Revenge", 1, "Rev");  // the other side: silent
    u('@').add_trait("Revenge", 1, "Rev");
    u('B').HP_max = 200;
    kill(u('A'), &u('@'));
    EXPECT_EQ(records(), (std::vector<std::string>{
                             "apply_bonus 100 life on B <Feast>",
                             "apply_bonus 5 damage on B <Feast>",
                             "heal 20 on B <Feast>",
                             "add_buff Protection 1 on B <Guard>",
                             "attack_targets <Rev>",
                         }));
    services().engine->queue_effects.clear();
    u('@').add_trait("AbsorbTime", 1, "Abs");
    // Now the sides are swapped: B's three traits are silent, and the player's Revenge answers for
    // its fallen ally.
    kill(u('a'), &u('B'));  // the player survives on the allied side: its bonuses are queued anyway
    EXPECT_EQ(records(), (std::vector<std::string>{"apply_bonus 5 speed on @ <Abs>", "apply_bonus 1 dodge on @ <Abs>",
                                                   "attack_targets <Rev>"}));
    drain();  // the bonus handler ignores the player; the revenge strike finds nobody adjacent
    EXPECT_DOUBLE_EQ(u('@').HP, 100);
}

TEST_F(DeathRowsTest, ADeathWithoutAKillerRunsTheRowsThatNeedNone) {
    // Traits that may want a killer are given to every unit on the board, whether it dies,
    // survives or stands on the other side. The null killer is thus met from each of these places.
    for (const char* t : {"Mask_Flame", "Kuga", "Berserker", "Horror", "ChannelDeath", "Frenzy", "NightCrow",
                          "CosmicFlail", "Revenge", "FeastCruel"})
        for (char c : {'A', 'B', 'a', '@'}) u(c).add_trait(t);
    u('A').add_trait("DeathCurse");
    u('@').add_trait("Necromancer");
    u('@').add_trait("Doomsayer");
    u('@').add_trait("MasterDoom", 1, "MD");
    u('A').Buffs.push_back(buff("Doom", u('A'), u('A'), 3));
    kill(u('A'), nullptr);
    kill(u('a'), nullptr);
    // The dead A must not be the caster of anything queued, even though it carried the traits and
    // a Doom.
    for (const Action& a : services().engine->queue_effects) EXPECT_TRUE(a.caster.is_none() || a.caster != u('A').self);
    // MasterDoom needs no killer and answers both deaths, the enemy's and the ally's, so its title
    // appears twice.
    EXPECT_EQ(std::count_if(services().engine->queue_effects.begin(), services().engine->queue_effects.end(),
                            [](const Action& a) { return a.msg == "MD"; }),
              2);
    // Queuing without a crash is not enough: the effects must also run to the end when there is no
    // killer for them to refer to.
    drain();
    EXPECT_TRUE(services().engine->queue_effects.empty());
}

}  // namespace
}  // namespace quelm::rules_test
