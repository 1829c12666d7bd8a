// The player's statistics: one row per weapon form, form buff and clamp.
#include <gtest/gtest.h>

#include "player_stat_cases.h"

namespace quelm::test {
namespace {

// The weapon is looked up through p.main() at the moment of reading, so one reader serves the
// bare-handed rows as well as the rows that first put a weapon in the main hand.
double acc(const Player& p) { return p.get_ACC(p.main()); }
double dmg(const Player& p) { return p.get_DMG(p.main()); }

// A row is a name, a change to the player or the world (nullptr for none), a reading and the value
// expected. D and S are 10 unless the row sets them: bare accuracy is 3 * 10 - 3 = 27, a modifier
// of 5 lifts it to 32, and -100 would give -73, which is held at 1. The armour row is left as a
// sum, 15 + 150 + 15, so that each share stays visible.
const StatCase kCases[] = {
    // Bare-handed: two hands, the fist's own dice and scores.
    {"bare hands used", nullptr, [](const Player& p) { return p.get_hands_used(); }, 2},
    {"bare accuracy dice 3D-3", nullptr, acc, 27},
    {"bare accuracy sides", nullptr, [](const Player& p) { return p.get_ACC_sides(nullptr); }, 13},
    {"bare accuracy score", nullptr, [](const Player& p) { return p.get_ACC_total(nullptr); }, 225},
    {"bare damage dice S+D", nullptr, dmg, 20},
    {"bare damage score", nullptr, [](const Player& p) { return p.get_DMG_total(nullptr); }, 40},
    {"bare block sides", nullptr, [](const Player& p) { return p.get_block_sides(); }, 10},
    {"modifier reaches accuracy", [](Player&, FakeWorld& w) { w.mods["attack"] = 5; }, acc, 32},
    {"accuracy at least 1", [](Player&, FakeWorld& w) { w.mods["attack"] = -100; }, acc, 1},
    // One light weapon, area 1: 2D + D + D - (1 + penalty + 1).
    {"one-hand light accuracy", [](Player& p, FakeWorld&) { p.weapon_main = weapon("sword", "light"); }, acc, 38},
    {"one-hand light damage", [](Player& p, FakeWorld&) { p.weapon_main = weapon("sword", "light"); }, dmg, 35},
    {"one-hand block sides",
     [](Player& p, FakeWorld&) { p.weapon_main = weapon("sword", "light", 1, 1.5, 1, 1, 1, 1, 7); },
     [](const Player& p) { return p.get_block_sides(); }, 7},
    // Heavy: accuracy from D + S, damage + S.
    {"one-hand heavy accuracy",
     [](Player& p, FakeWorld&) { p.STR = 12; p.weapon_main = weapon("maul", "heavy"); }, acc, 40},
    {"one-hand heavy damage",
     [](Player& p, FakeWorld&) { p.STR = 12; p.weapon_main = weapon("maul", "heavy"); }, dmg, 46},
    {"one-hand magic damage 3W",
     [](Player& p, FakeWorld&) { p.WIL = 9; p.weapon_main = weapon("rod", "magic"); }, dmg, 27},
    {"area weapon accuracy loses the second D",
     [](Player& p, FakeWorld&) { p.weapon_main = weapon("glaive", "light", 1, 1, 1, 2); }, acc, 28},
    {"area weapon damage loses the D",
     [](Player& p, FakeWorld&) { p.weapon_main = weapon("glaive", "light", 1, 1, 1, 2); }, dmg, 25},
    // Two weapons: minus the range, both defences block.
    {"two-hand accuracy",
     [](Player& p, FakeWorld&) {
         // With a second weapon in the off hand, accuracy falls to 15 from the 38 of the lone
         // light sword above.
         p.weapon_main = weapon("sword", "light", 1, 1, 2);
         p.weapon_off = weapon("dagger", "light");
     },
     acc, 15},
    {"two-hand block sides",
     [](Player& p, FakeWorld&) {
         // The buckler's last number is its block, 4, and the sword brings its default of 5, so
         // the two add up to 9.
         p.weapon_main = weapon("sword", "light");
         p.weapon_off = weapon("buckler", "light", 1, 1, 1, 1, 1, 1, 4);
     },
     [](const Player& p) { return p.get_block_sides(); }, 9},
    {"weapon size penalty counts",
     [](Player& p, FakeWorld&) { p.weapon_main = weapon("pike", "heavy", 1, 1, 1, 1, 25, 5); },
     [](const Player& p) { return p.get_weapon_size_penalty(); }, 1.5},
    // Weight 12 over strength 10.
    {"overweight dodge dice", [](Player& p, FakeWorld&) { p.armor_chest = armour("chest", 0, 12); },
     [](const Player& p) { return p.get_DEF(); }, 18},
    {"overweight dodge score", [](Player& p, FakeWorld&) { p.armor_chest = armour("chest", 0, 12); },
     [](const Player& p) { return p.get_DEF_total(); }, 160},
    {"overweight speed", [](Player& p, FakeWorld&) { p.armor_chest = armour("chest", 0, 12); },
     [](const Player& p) { return p.get_SPEED(); }, 24},
    {"dodge score below 1 becomes 10",
     [](Player& p, FakeWorld&) { p.DEX = 1; p.armor_chest = armour("chest", 0, 20); },
     [](const Player& p) { return p.get_DEF_total(); }, 10},
    {"speed 7.9 is 7",
     [](Player& p, FakeWorld&) { p.STR = 5; p.DEX = 5; p.SPEED = 5.8; p.armor_chest = armour("chest", 0, 0, 1); },
     [](const Player& p) { return p.get_SPEED(); }, 7},
    {"speed never below the minimum",
     [](Player& p, FakeWorld&) { p.armor_chest = armour("chest", 0, 0, 9); },
     [](const Player& p) { return p.get_SPEED(); }, 10},
    // Clamps.
    {"block chance at most 90",
     [](Player& p, FakeWorld&) {
         // The row reads the ceiling and not the sum beneath it. If a change to these values
         // brought the sum under 90, the row would fail although the clamp still worked.
         p.DEX = 30;
         p.weapon_main = weapon("sword", "light");
         // The item is built in a local first because the shield flag is set apart from the weapon
         // helper's arguments, and it has to be set before the item goes to the off hand.
         Item s = weapon("shield", "light");
         s.shield = true;
         p.weapon_off = s;
         p.armor_hands = armour("hands");
     },
     [](const Player& p) { return p.get_block_chance(); }, 90},
    {"resist at most 75", [](Player& p, FakeWorld&) { p.RACE["resist_ice"] = 200; },
     [](const Player& p) { return p.get_resist("ice"); }, 75},
    {"resist adds race, item, trait and strength",
     [](Player& p, FakeWorld&) {
         // Four sources add up here: race 10, head piece 5, trait 6 and strength 10. The total of
         // 31 stays well below the ceiling of 75, so a lost source cannot hide behind the clamp.
         p.RACE["resist_poison"] = 10;
         Item h = armour("head");
         h.resist["poison"] = 5;
         p.armor_head = h;
         // The trait's share is its own resist times the 2 it is made with times its cost: 1 * 2 *
         // 3 = 6.
         Trait t = trait("Toxin", 2);
         t.cost = 3;
         t.resist["poison"] = 1;
         p.abilities["Toxin"] = t;
     },
     [](const Player& p) { return p.get_resist("poison"); }, 10 + 5 + 6 + 10},
    {"armour from pieces and strength",
     [](Player& p, FakeWorld&) { p.armor_chest = armour("chest", 10); p.armor_legs = armour("legs", 5); },
     [](const Player& p) { return p.get_ARM(); }, 15 + 150 + 15 * 10 * 0.1},
};

class PlayerStats : public ::testing::TestWithParam<StatCase> {};

// The world is made anew for each row, so a modifier set by one row, such as the -100 on attack,
// cannot reach the next.
TEST_P(PlayerStats, Case) {
    FakeWorld w;
    expect_stat_case(GetParam(), w);
}

// GoogleTest needs the names that stat_case_name returns to be unique and made of letters, digits
// and underscores, so two rows should not share a name.
INSTANTIATE_TEST_SUITE_P(Table, PlayerStats, ::testing::ValuesIn(kCases), stat_case_name);

}  // namespace
}  // namespace quelm::test
