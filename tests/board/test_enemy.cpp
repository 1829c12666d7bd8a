// Non-player units: loading, statistics, death, summon bonuses, inheritance, bonuses
// and the player's standard attack.
#include <gtest/gtest.h>

#include <functional>

#include "board/summon_board.h"
#include "board/unit_factory.h"
#include "support/board_fixture.h"
#include "unit_test_world.h"

namespace quelm::test {
namespace {

// The cases below rest on this kind's figures: 3 dodge dice, 4 accuracy dice and 6 damage dice of
// 10 sides, and 2 block dice of 8 sides with strength 5. Changing them changes most of the
// expected numbers.
UnitType kind(const std::string& name, double hp = 100) { return summon_kind(name, hp); }

// One row of the table. setup edits the type and the world before the unit exists, after edits the
// finished unit, and stat reads the figure to compare; the first two may be null.
struct EnemyCase {
    const char* name;
    std::function<void(UnitType&, FakeWorld&)> setup;
    std::function<void(Enemy&)> after;
    std::function<double(const Enemy&)> stat;
    double expected;
};

// Most rows test a limit. Speed 1 - 5 gives -4 and dodge 3 - 5 gives -2, and both are raised to 1.
// Plague 50 takes a resistance of 40 to 0 and not to -10, but leaves -20 as it is: it neither
// deepens a weakness nor lifts it. Accuracy is worked out before the dice are multiplied, so (4 +
// 2.5) x 10 gives 65.
const EnemyCase kCases[] = {
    {"speed floor 1 without speedmin", [](UnitType& t, FakeWorld& w) { t.speed = 1; w.mods["speed"] = -5; }, nullptr,
     [](const Enemy& e) { return e.get_SPEED(); }, 1},
    {"speedmin raises speed", [](UnitType& t, FakeWorld&) { t.speedmin = 3; }, nullptr,
     [](const Enemy& e) { return e.get_SPEED(); }, 3},
    {"Paralysis gives speedmin", [](UnitType& t, FakeWorld& w) { t.speedmin = 3; w.mods["speed"] = 40; },
     [](Enemy& e) { e.Buffs.push_back(buff("Paralysis")); }, [](const Enemy& e) { return e.get_SPEED(); }, 3},
    {"dodge 0: score 1", [](UnitType& t, FakeWorld&) { t.dodge = {0, 10}; }, nullptr,
     [](const Enemy& e) { return e.get_DEF_total(); }, 1},
    {"dodge 3 with -5: dice 1", [](UnitType&, FakeWorld& w) { w.mods["dodge"] = -5; }, nullptr,
     [](const Enemy& e) { return e.get_DEF(); }, 1},
    {"dodge score 10 per die", nullptr, nullptr, [](const Enemy& e) { return e.get_DEF_total(); }, 30},
    {"accuracy with modifier", [](UnitType&, FakeWorld& w) { w.mods["attack"] = 2.5; }, nullptr,
     [](const Enemy& e) { return e.get_ACC_total(nullptr); }, 65},
    {"damage dice", nullptr, nullptr, [](const Enemy& e) { return e.get_DMG_max(nullptr); }, 60},
    {"block dice ignore defense", nullptr, nullptr, [](const Enemy& e) { return e.get_block(); }, 2},
    {"block sides", nullptr, nullptr, [](const Enemy& e) { return e.get_block_sides(); }, 8},
    {"block strength", [](UnitType&, FakeWorld& w) { w.mods["block"] = 1; }, nullptr,
     [](const Enemy& e) { return e.get_block_strength(); }, 6},
    {"armour", [](UnitType&, FakeWorld& w) { w.mods["armor"] = -20; }, nullptr,
     [](const Enemy& e) { return e.get_ARM(); }, 1},
    {"Plague stops at 0", [](UnitType& t, FakeWorld&) { t.resist["fire"] = 40; },
     [](Enemy& e) { e.Buffs.push_back(buff("Plague", 50)); }, [](const Enemy& e) { return e.get_resist("fire"); }, 0},
    {"Plague leaves a weakness", [](UnitType& t, FakeWorld&) { t.resist["fire"] = -20; },
     [](Enemy& e) { e.Buffs.push_back(buff("Plague", 50)); }, [](const Enemy& e) { return e.get_resist("fire"); }, -20},
    {"resist at most 90", [](UnitType& t, FakeWorld&) { t.resist["fire"] = 120; }, nullptr,
     [](const Enemy& e) { return e.get_resist("fire"); }, 90},
    {"AOE trait area 2", [](UnitType& t, FakeWorld& w) { t.abilities = {"AOE"}; w.add_generic("AOE"); }, nullptr,
     [](const Enemy& e) { return e.get_aoe(nullptr); }, 2},
    {"armour list empty", nullptr, nullptr, [](const Enemy& e) { return e.get_armor_list().size(); }, 0},
};

class EnemyStats : public ::testing::TestWithParam<EnemyCase> {};

TEST_P(EnemyStats, Case) {
    const EnemyCase& c = GetParam();
    FakeWorld w;
    UnitType t = kind("Golem");
    // setup has to run before the unit is built, because the unit is made from the edited type.
    if (c.setup) c.setup(t, w);
    Enemy e(w, t);
    e.load_type();
    e.update();
    // There is no second update after this step, so a buff pushed here must be counted by the
    // getters at the time they are asked.
    if (c.after) c.after(e);
    EXPECT_DOUBLE_EQ(c.stat(e), c.expected) << c.name;
}

// GoogleTest accepts only letters, digits and underscores in these names, so "dodge 0: score 1"
// becomes "dodge_0__score_1". Two case names must not become equal this way, since duplicates are
// rejected.
INSTANTIATE_TEST_SUITE_P(Table, EnemyStats, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n;
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // hold.
    for (const char* s = info.param.name; *s; ++s) n += std::isalnum(static_cast<unsigned char>(*s)) ? *s : '_';
    return n;
});

TEST(EnemyUnit, LoadsItsTypeAndDiesOnce) {
    Level lv(1);
    FakeWorld w;
    w.lv = &lv;
    w.add_generic("stationary");
    UnitType t = kind("Golem", 40);
    // One known trait given twice and one unknown key: the unit ends with a single ability, and
    // just the unknown key is reported.
    t.abilities = {"stationary", "ghost_key", "stationary"};
    t.cycle = {"hp", "speed"};
    Enemy* e = UnitFactory::create_enemy(lv, w, t, TileRef{});
    EXPECT_EQ(lv.Enemies, std::vector<UnitRef>{e->self});
    EXPECT_EQ(w.spawns, 1);
    EXPECT_DOUBLE_EQ(e->HP_max, 40);
    EXPECT_TRUE(e->is_stationary);
    EXPECT_EQ(e->abilities.size(), 1u);
    EXPECT_EQ(e->cycle, t.cycle);
    EXPECT_EQ(w.console_lines.size(), 1u);  // the missing key, once

    // The same type on the ally side joins Allies instead of Enemies and does not take over the
    // type's cycle.
    Enemy* ally = UnitFactory::create_enemy(lv, w, t, TileRef{}, "ally");
    EXPECT_TRUE(ally->cycle.empty());
    EXPECT_EQ(lv.Allies, std::vector<UnitRef>{ally->self});

    // Half a point of life already counts as dead, so death does not wait for HP to reach 0.
    e->HP = 0.5;
    EXPECT_TRUE(e->is_dead());
    e->update_damage();
    EXPECT_EQ(w.deaths, 1);
    lv.Enemies.clear();  // the death rules move it to the dead list
    // A second death call on the same unit must not count again, even though the unit has already
    // left the enemy list.
    e->die();
    EXPECT_EQ(w.deaths, 1);
}

// A unit's traits are built again only when its abilities changed; a trait gained, lost or
// changed in place between two refreshes shows at the next one, and the stationary mark
// follows a trait gained late.
TEST(EnemyUnit, TraitsFollowTheAbilitiesAtTheNextRefresh) {
    Level lv(1);
    FakeWorld w;
    w.lv = &lv;
    for (const char* g : {"Revenge", "stationary"}) w.add_generic(g);
    UnitType t = kind("Ooze", 40);
    t.abilities = {"Revenge"};
    Enemy* e = UnitFactory::create_enemy(lv, w, t, TileRef{});
    ASSERT_TRUE(e->has_trait("Revenge"));
    // A refresh with nothing changed must keep the set that was built before.
    e->update();
    EXPECT_TRUE(e->has_trait("Revenge"));

    e->abilities["stationary"] = *w.generic_trait("stationary");
    EXPECT_FALSE(e->has_trait("stationary")) << "the set is built at a refresh, not before";
    e->update();
    EXPECT_TRUE(e->has_trait("stationary"));
    EXPECT_TRUE(e->is_stationary);

    e->abilities.erase("Revenge");
    e->update();
    EXPECT_FALSE(e->has_trait("Revenge"));

    e->abilities["Mimic"] = trait("Mimic", 2);  // not a generic trait: the unit's own record
    e->update();
    // The names stay the same and just the level inside the record changes, so a comparison of
    // names alone would miss this.
    e->abilities.at("Mimic").Level = 5;
    e->update();
    EXPECT_EQ(e->get_traits().at("Mimic").Level, 5);

    // With the memory emptied the next refresh has nothing to compare with, and must build the
    // full set again from the abilities.
    e->trait_memory.clear();
    e->update();
    EXPECT_TRUE(e->has_trait("stationary") && e->has_trait("Mimic"));
}

TEST(Summons, SummonedAndFamiliarBonuses) {
    SummonBoard b(1, {});
    b.w.add_generic("Familiar");
    UnitType t = kind("Imp", 100);
    t.abilities = {"Familiar"};
    // At player level 1 the "Summoned" life bonus is a fifth of the unit's life: 20 of 100 here,
    // and 0.6 of 3 for the rat below.
    UnitFactory::create_summoned(b.lv, b.w, t, TileRef{});
    EXPECT_EQ(b.bonuses(), (std::vector<std::string>{"life 20 Summoned", "damage 1 Summoned", "accuracy 4 Familiar",
                                                     "block 5 Familiar", "armor 10 Familiar", "dodge 3 Familiar",
                                                     "speed 2 Familiar"}));

    // bonuses() reads the effects gathered so far, so they are cleared before each new summon to
    // keep the earlier unit's out.
    b.w.effects.clear();
    UnitFactory::create_summoned(b.lv, b.w, kind("Rat", 3), TileRef{});
    EXPECT_EQ(b.bonuses().front(), "life 1 Summoned");  // 0.6 raised to the floor
    b.w.effects.clear();
    UnitFactory::create_summoned(b.lv, b.w, kind("Rat", 3), TileRef{}, "enemy");
    EXPECT_TRUE(b.bonuses().empty());  // enemies get no summon bonuses
}

// The rules decide the gains; the ally lands them: the figures as they were, then its bonuses,
// then what it inherits.
TEST(Summons, LandsTheGainsTheRulesGive) {
    SummonBoard b(2, {});
    // The odd 0.7 shows the rounding: with a life share of 1 the ally receives the whole part,
    // 230.
    b.p->HP_max = 230.7;
    AllyGains seen;
    b.w.gains = [&](Unit&, const Unit&, AllyGains& g) {
        // The gains arrive with the ally's own figures filled in, life 100 and damage 6, before a
        // bonus or inheritance has touched them. What the hook adds is then carried out by
        // create_summoned.
        seen = g;
        g.bonuses.push_back({"life", 23.9, "[color=#30ff30]Vigorlord[/color]"});
        g.inherited = {"life", "armor", "block"};
        g.life_share = 1;
        g.cause = "Dumuzi";
    };
    Enemy* a = UnitFactory::create_summoned(b.lv, b.w, kind("Thorn", 100), TileRef{});
    EXPECT_EQ(seen.player_level, 2);
    EXPECT_DOUBLE_EQ(seen.will, b.p->get_total_WIL());
    EXPECT_DOUBLE_EQ(seen.dex, b.p->get_total_DEX());
    EXPECT_DOUBLE_EQ(seen.life_max, 100);
    EXPECT_DOUBLE_EQ(seen.damage, 6);
    // Inherited figures are set at once, while bonuses just wait as effects; that is why the 23.9
    // extra life is not in this number yet.
    EXPECT_DOUBLE_EQ(a->HP_max, 230);
    EXPECT_DOUBLE_EQ(a->ARM, whole_part(b.p->get_ARM()));
    EXPECT_DOUBLE_EQ(a->deflect_strength, whole_part(b.p->get_block_strength()));
    EXPECT_EQ(a->inherited_types, (std::vector<std::string>{"life", "armor", "block"}));
    // Bonuses first, then one message per label.
    std::vector<std::string> order;
    for (const Action& x : b.w.effects) order.push_back(x.name);
    EXPECT_EQ(order, (std::vector<std::string>{"apply_bonus", "apply_bonus", "apply_bonus", "add_message",
                                               "add_message", "add_message"}));
    EXPECT_EQ(b.w.effects[2].msg, "[color=#30ff30]Vigorlord[/color]");
    EXPECT_EQ(b.w.effects[3].message,
              "[color=#ff0000]Thorn[/color] [color=#ff8080]Life[/color] [color=#c04040]inherited[/color] from "
              "player...[color=#707070] <- Dumuzi[/color]");
    EXPECT_EQ(b.w.effects[3].color, "[color=#707070]");

    // The effect queue runs them: "Summoned" life is refused silently, the trait's still lands.
    const double hp = a->HP_max;
    // Having inherited life, the ally takes no more of it from "Summoned", but life from another
    // source still lands, cut to its whole part: 230 + 23 = 253.
    a->apply_bonus("life", 46, "Summoned");
    EXPECT_DOUBLE_EQ(a->HP_max, hp);
    EXPECT_TRUE(b.w.log.empty());
    a->apply_bonus("life", 23.9, "[color=#30ff30]Vigorlord[/color]");
    EXPECT_DOUBLE_EQ(a->HP_max, hp + 23);
    EXPECT_EQ(b.w.log.back().second,
              "[color=#ff0000]Thorn[/color] [color=#ff8080]Life[/color] rises![color=#707070] <- Vigorlord[/color]");
}

TEST(Summons, ApplyBonusLines) {
    FakeWorld w;
    // Detail makes the log line end with the amount gained, such as "+0" or "+20".
    w.detail = true;
    Enemy e(w, kind("Golem"));
    e.load_type();
    // 0.9 is cut to 0, so damage stays 6, yet the line is still logged.
    e.apply_bonus("damage", 0.9, "Amplification");
    EXPECT_DOUBLE_EQ(e.damage, 6);
    ASSERT_EQ(w.log.size(), 1u);
    EXPECT_EQ(w.log[0].second,
              "[color=#ff0000]Golem[/color] [color=#ff8030]Hit[/color] rises![color=#707070] <- Amplification "
              "+0[/color]");
    e.apply_bonus("accuracy", 2, "Amplification");
    EXPECT_NE(w.log.back().second.find(" +20[/color]"), std::string::npos);  // shown per die of 10
    // The label "defense" raises deflect, from 2 to 5.
    e.apply_bonus("defense", 3, "Amplification");
    EXPECT_DOUBLE_EQ(e.deflect, 5);
    e.apply_bonus("resist_fire", 25, "x");
    EXPECT_DOUBLE_EQ(e.get_resist("fire"), 25);
    e.apply_bonus("resist_gold", 25, "x");
    e.apply_bonus("charm", 25, "x");
    EXPECT_EQ(w.log.size(), 2u);  // defense, resistances and unknown labels log nothing
    // Six calls were made and each one plays the animation, including those with labels that
    // change nothing and log nothing.
    EXPECT_EQ(w.told.count(OutboxEvent::Kind::unit_animation, "Power"), 6u);
}

TEST(StandardAttack, AreaWeaponHitsOtherEnemiesFirst) {
    BoardFixture b({
        "#######",
        "#A.B..#",
        "#.a...#",
        "#....C#",
        "#######",
    });
    FakeWorld w;
    w.lv = &b.level;
    SheetData sheet;
    sheet.weapon_main = weapon("glaive", "light", 1, 1, 2, 2);
    Player* p = UnitFactory::create_player(b.level, w, sheet, b.at(2, 1));
    // Creating the player may leave effects of its own; they are cleared so that the count below
    // holds just those of the attack.
    w.effects.clear();
    UnitType t = kind("Golem");
    Enemy* target = UnitFactory::create_enemy(b.level, w, t, b.at(4, 2));
    target->pressed();
    ASSERT_EQ(w.effects.size(), 2u);  // A and B; not the ally, not C (out of reach), not the target
    for (const Action& a : w.effects) {
        EXPECT_EQ(a.name, "attack_extra");
        EXPECT_EQ(a.msg, "Initial");
        EXPECT_EQ(a.attacker, p->self);
    }
    // The three are A, B and the pressed target. The extra hits go out as effects, while the
    // target's own attack waits in the queue.
    EXPECT_EQ(w.texts().back(), "Area attack with glaive...x3");
    ASSERT_EQ(w.queue.size(), 1u);
    EXPECT_EQ(w.queue[0].kind, "player_attack_enemy");
    EXPECT_EQ(w.queue[0].target, target->self);
    EXPECT_EQ(p->target_enemy, target->self);
    EXPECT_EQ(w.runs, 1);
}

// The typed accessors answer from what a unit is, never from its side: a stand-in on the
// player's side is no Player, a summoned ally is still an Enemy, copies keep what they are.
TEST(UnitModel, TypedAccessorsFollowTheUnitNotItsSide) {
    FakeWorld w;
    Player p(w);
    Enemy e(w, kind("Golem"));
    e.object_type = "ally";
    TestUnit stand_in;
    stand_in.object_type = "player";
    EXPECT_EQ(as_player(&p), &p);
    EXPECT_EQ(as_enemy(&p), nullptr);
    EXPECT_EQ(as_enemy(&e), &e);
    EXPECT_EQ(as_player(&e), nullptr);
    EXPECT_EQ(as_player(&stand_in), nullptr);
    EXPECT_EQ(as_enemy(&stand_in), nullptr);
    // The cast gives the null a definite type, and the answer for null is null.
    EXPECT_EQ(as_player(static_cast<Unit*>(nullptr)), nullptr);
    const Unit& const_player = p;
    EXPECT_EQ(as_player(&const_player), &p);
    // The accessor must return the copy's own address; an answer that still led to the original
    // would fail here.
    Enemy copy = e;
    EXPECT_EQ(as_enemy(&copy), &copy);
}

}  // namespace
}  // namespace quelm::test
