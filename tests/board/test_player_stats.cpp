// The player's statistics: one row per weapon form, form buff and clamp.
#include <gtest/gtest.h>

#include <functional>

#include "board/player.h"
#include "unit_test_world.h"

namespace quelm::test {
namespace {

struct StatCase {
    const char* name;
    std::function<void(Player&, FakeWorld&)> setup;
    std::function<double(const Player&)> stat;
    double expected;
};

double acc(const Player& p) { return p.get_ACC(p.main()); }
double dmg(const Player& p) { return p.get_DMG(p.main()); }

void base(Player& p) {
    p.STR = 10;
    p.DEX = 10;
    p.WIL = 10;
    p.SPEED = 8;
    p.HP = p.HP_max = 100;
}

void traits(Player& p, std::initializer_list<const char*> ts, double level = 1) {
    for (const char* t : ts) p.abilities[t] = trait(t, level);
}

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
         p.weapon_main = weapon("sword", "light", 1, 1, 2);
         p.weapon_off = weapon("dagger", "light");
     },
     acc, 15},
    {"two-hand block sides",
     [](Player& p, FakeWorld&) {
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
    // Form buffs.
    {"Paralysis: dodge score 1", [](Player& p, FakeWorld&) { p.Buffs.push_back(buff("Paralysis")); },
     [](const Player& p) { return p.get_DEF_total(); }, 1},
    {"Paralysis: minimum speed", [](Player& p, FakeWorld&) { p.Buffs.push_back(buff("Paralysis")); },
     [](const Player& p) { return p.get_SPEED(); }, 10},
    {"Lizardform caps speed at 15", [](Player& p, FakeWorld&) { p.DEX = 20; p.Buffs.push_back(buff("Lizardform")); },
     [](const Player& p) { return p.get_SPEED(); }, 15},
    {"Lizardform range 1",
     [](Player& p, FakeWorld&) { p.weapon_main = weapon("bow", "light", 1, 1, 4); p.Buffs.push_back(buff("Lizardform")); },
     [](const Player& p) { return p.get_range_attack(p.main()); }, 1},
    {"Treeform caps speed at 1", [](Player& p, FakeWorld&) { p.Buffs.push_back(buff("Treeform")); },
     [](const Player& p) { return p.get_SPEED(); }, 1},
    {"Treeform resists", [](Player& p, FakeWorld&) { p.Buffs.push_back(buff("Treeform")); },
     [](const Player& p) { return p.get_resist("ice"); }, 75},
    {"Treeform not against fire", [](Player& p, FakeWorld&) { p.Buffs.push_back(buff("Treeform")); },
     [](const Player& p) { return p.get_resist("fire"); }, 0},
    {"Vineform fire", [](Player& p, FakeWorld&) { p.Buffs.push_back(buff("Vineform")); },
     [](const Player& p) { return p.get_resist("fire"); }, -50},
    {"Crystalform doubles inflexibility", [](Player& p, FakeWorld&) { p.Buffs.push_back(buff("Crystalform")); },
     [](const Player& p) { return p.get_total_inflex(); }, 2},
    {"Crystalform damage score 1", [](Player& p, FakeWorld&) { p.Buffs.push_back(buff("Crystalform")); },
     [](const Player& p) { return p.get_DMG_total(nullptr); }, 1},
    {"Batform armour 1", [](Player& p, FakeWorld&) { p.Buffs.push_back(buff("Batform")); },
     [](const Player& p) { return p.get_ARM(); }, 1},
    {"Anqarak block strength 1", [](Player& p, FakeWorld&) { p.Buffs.push_back(buff("Anqarak")); },
     [](const Player& p) { return p.get_block_strength(); }, 1},
    {"Jackalform range 1",
     [](Player& p, FakeWorld&) { p.weapon_main = weapon("bow", "light", 1, 1, 4); p.Buffs.push_back(buff("Jackalform")); },
     [](const Player& p) { return p.get_range_attack(p.main()); }, 1},
    // Clamps.
    {"block chance at most 90",
     [](Player& p, FakeWorld&) {
         p.DEX = 30;
         p.weapon_main = weapon("sword", "light");
         Item s = weapon("shield", "light");
         s.shield = true;
         p.weapon_off = s;
         p.armor_hands = armour("hands");
     },
     [](const Player& p) { return p.get_block_chance(); }, 90},
    {"resist at most 75", [](Player& p, FakeWorld&) { p.RACE["resist_ice"] = 200; },
     [](const Player& p) { return p.get_resist("ice"); }, 75},
    {"resist at least -100", [](Player& p, FakeWorld&) { p.Buffs.push_back(buff("Plague", 400)); },
     [](const Player& p) { return p.get_resist("fire"); }, -100},
    {"resist adds race, item, trait and strength",
     [](Player& p, FakeWorld&) {
         p.RACE["resist_poison"] = 10;
         Item h = armour("head");
         h.resist["poison"] = 5;
         p.armor_head = h;
         Trait t = trait("Toxin", 2);
         t.cost = 3;
         t.resist["poison"] = 1;
         p.abilities["Toxin"] = t;
     },
     [](const Player& p) { return p.get_resist("poison"); }, 10 + 5 + 6 + 10},
    {"Beast and Crow visages bare-chested: armour 1",
     [](Player& p, FakeWorld&) { traits(p, {"BeastVisage", "CrowVisage"}); },
     [](const Player& p) { return p.get_ARM(); }, 1},
    {"Sorcerer caps dodge score", [](Player& p, FakeWorld&) { p.WIL = 3; traits(p, {"Sorcerer"}); },
     [](const Player& p) { return p.get_DEF_total(); }, 30},
    {"Psiblade bare fist range", [](Player& p, FakeWorld&) { traits(p, {"Psiblade"}, 2); },
     [](const Player& p) { return p.get_range_attack(nullptr); }, 3},
    {"Gallus weight", [](Player& p, FakeWorld&) { p.armor_chest = armour("chest", 0, 4); traits(p, {"Gallus"}); },
     [](const Player& p) { return p.get_total_weight(); }, 8},
    {"Rampage bare-chested", [](Player& p, FakeWorld&) { traits(p, {"Rampage"}, 1); },
     [](const Player& p) { return p.get_DMG_total(nullptr); }, 40 + 40 * 0.1 * 4},
    {"Taugh at half life", [](Player& p, FakeWorld&) { p.HP = 50; traits(p, {"Taugh"}); },
     [](const Player& p) { return p.get_DMG_total(nullptr); }, 60},
    {"Elementalist caps damage score", [](Player& p, FakeWorld&) { traits(p, {"Elementalist"}); },
     [](const Player& p) { return p.get_DMG_total(nullptr); }, 20},
    {"armour from pieces and strength",
     [](Player& p, FakeWorld&) { p.armor_chest = armour("chest", 10); p.armor_legs = armour("legs", 5); },
     [](const Player& p) { return p.get_ARM(); }, 15 + 150 + 15 * 10 * 0.1},
    {"Yu caps speed", [](Player& p, FakeWorld&) { traits(p, {"Yu"}); },
     [](const Player& p) { return p.get_SPEED(); }, 5},
    {"summon limit", [](Player& p, FakeWorld&) { traits(p, {"Saurian", "Ikshana"}); },
     [](const Player& p) { return p.get_summon_limit(); }, 10 + 10 + 20},
};

class PlayerStats : public ::testing::TestWithParam<StatCase> {};

TEST_P(PlayerStats, Case) {
    const StatCase& c = GetParam();
    FakeWorld w;
    Player p(w);
    base(p);
    if (c.setup) c.setup(p, w);
    p.update_traits();
    EXPECT_DOUBLE_EQ(c.stat(p), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, PlayerStats, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n;
    for (const char* s = info.param.name; *s; ++s) n += std::isalnum(static_cast<unsigned char>(*s)) ? *s : '_';
    return n;
});

}  // namespace
}  // namespace quelm::test
