// The steps of the player's getters that traits and worn buffs take: one row per rule, on
// the game's own player, read through the table the registry's entries fill. The sums
// (the stat modifiers) stay the recording world's own: none.
#include <gtest/gtest.h>

#include "board/player_stat_cases.h"
#include "core/stat_mods.h"
#include "rules/traits/registry.h"

namespace quelm::test {
namespace {

// Player stat getters are run here on a world whose stat_step hands each value to StatMods::step,
// with a table filled by add_all_traits. A getter such as get_ARM thus passes through the real
// caps, floors and bonuses, while FakeWorld answers whatever else it asks. Each row of the case
// table sets up a player, reads one getter and gives the expected number; a last test compares
// scores with and without one trait. The table lives in a static registry, so the pointer put into
// each StatEnv stays valid between calls.
const StatTable& shipped_table() {
    static TraitRegistry registry;
    // The flag is only a means to run add_all_traits once: the comma expression fills the registry
    // on the first call and yields true, and later calls skip it, so no rule is added twice.
    static const bool filled = (add_all_traits(registry), true);
    (void)filled;
    return registry.stat_table();
}

// Replaces only the step hook. The other answers a getter needs from its world are inherited,
// which keeps the modifier sums out of the expected numbers.
struct StepsWorld : FakeWorld {
    double stat_step(const Unit& unit, Stat step, const UnitStatEnv& env, double value, double t,
                     std::string_view label) const override {
        // The getters and the rules use different environment types, so the fields are copied one
        // by one. A field left out here would reach the rules with StatEnv's initial value instead
        // of the player's.
        StatEnv e;
        e.table = &shipped_table();
        e.level = env.level;
        e.dust = env.dust;
        e.contemplation = env.contemplation;
        e.unit_level = env.unit_level;
        e.bag_items = env.bag_items;
        return StatMods::step(unit, step, e, value, t, label);
    }
};

// One level serves the whole list, so a row with mixed levels calls this twice, as the block
// chance row does with Isaz at 2 and the rest at 1. Assigning by key replaces a trait already held
// under that name.
void traits(Player& p, std::initializer_list<const char*> ts, double level = 1) {
    for (const char* t : ts) p.abilities[t] = trait(t, level);
}

// Sums are left written out to show their parts: Tenacity gives 10 + 150 + 10 + 2 * 0.2 * 10 =
// 174, where the last 4 is level 2 times a fifth of the chest's 10 armour. A row for a cap or
// floor must start beyond it, or it would pass with the rule missing; Lizardform starts from DEX
// 20, and Plague at 400 pushes the resist below -100. Paired rows show where a rule changes: Ape
// gives 20 when bare but 10 - 20 = -10 in two pieces.
const StatCase kCases[] = {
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
    {"resist at least -100", [](Player& p, FakeWorld&) { p.Buffs.push_back(buff("Plague", 400)); },
     [](const Player& p) { return p.get_resist("fire"); }, -100},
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
    {"Yu caps speed", [](Player& p, FakeWorld&) { traits(p, {"Yu"}); },
     [](const Player& p) { return p.get_SPEED(); }, 5},
    {"summon limit", [](Player& p, FakeWorld&) { traits(p, {"Saurian", "Ikshana"}); },
     [](const Player& p) { return p.get_summon_limit(); }, 10 + 10 + 20},
    {"Isaz, Murmillo, MindKnight and Valr add to the block chance",
     [](Player& p, FakeWorld&) { traits(p, {"Isaz"}, 2); traits(p, {"Murmillo", "MindKnight", "Valr"}); },
     [](const Player& p) { return p.get_block_chance(); }, 10 + 10 + 5 + 3 + 25},
    {"Ape bare of armour resists", [](Player& p, FakeWorld&) { traits(p, {"Ape"}); },
     [](const Player& p) { return p.get_resist("fire"); }, 20},
    {"Ape in two pieces", [](Player& p, FakeWorld&) { p.armor_chest = armour("chest"); p.armor_legs = armour("legs"); traits(p, {"Ape"}); },
     [](const Player& p) { return p.get_resist("fire"); }, 10 - 20},
    {"BloodDrinker and Arba resist", [](Player& p, FakeWorld&) { traits(p, {"BloodDrinker", "Arba"}); },
     [](const Player& p) { return p.get_resist("ice"); }, -50 + 5},
    {"Koszmar caps the accuracy score", [](Player& p, FakeWorld&) { traits(p, {"Koszmar"}); },
     [](const Player& p) { return p.get_ACC_total(nullptr); }, 20},
    {"Mardok adds weight to the accuracy score",
     [](Player& p, FakeWorld&) { p.armor_chest = armour("chest", 0, 4); traits(p, {"Mardok"}); },
     [](const Player& p) { return p.get_ACC_total(nullptr); }, 225 + 40},
    {"Tenacity adds a share of each piece's armour",
     [](Player& p, FakeWorld&) { p.armor_chest = armour("chest", 10); traits(p, {"Tenacity"}, 2); },
     [](const Player& p) { return p.get_ARM(); }, 10 + 150 + 10 + 2 * 0.2 * 10},
    {"Myrmidon stiffens by a fifth of dexterity", [](Player& p, FakeWorld&) { traits(p, {"Myrmidon"}); },
     [](const Player& p) { return p.get_total_inflex(); }, 3},
    {"MindKnightPrestige one-handed block chance",
     [](Player& p, FakeWorld&) { p.weapon_main = weapon("sword", "light"); traits(p, {"MindKnightPrestige"}); },
     [](const Player& p) { return p.get_block_chance(); }, 15 + 10 + 10},
};

class PlayerStatSteps : public ::testing::TestWithParam<StatCase> {};

TEST_P(PlayerStatSteps, Case) {
    // A new world for each row keeps anything recorded for one case from reaching the next.
    StepsWorld w;
    expect_stat_case(GetParam(), w);
}

// The prefix makes this suite "Table/PlayerStatSteps", so the plain TEST below can use the bare
// name without a clash. GoogleTest needs the names from stat_case_name to be unique within the
// table.
INSTANTIATE_TEST_SUITE_P(Table, PlayerStatSteps, ::testing::ValuesIn(kCases), stat_case_name);

// One-handed, AxeDivine adds twenty times the carried weight to the flat damage, which
// counts tenfold; with two hands it adds nothing.
TEST(PlayerStatSteps, AxeDivineAddsWeightToTheDamageOneHanded) {
    StepsWorld w;
    // Builds one of four variants and returns its damage score with its carried weight. Every call
    // makes its own Player, so the trait or dagger of one variant cannot linger in another.
    auto score = [&](bool axe, bool one_hand) {
        Player p(w);
        base(p);
        p.weapon_main = weapon("axe", "heavy");
        // A weapon in the off hand is what turns this into the two-handed variant.
        if (!one_hand) p.weapon_off = weapon("dagger", "light");
        // The chest piece has no armour but a weight of 2, which gives the trait something to
        // multiply.
        p.armor_chest = armour("chest", 0, 2);
        if (axe) traits(p, {"AxeDivine"});
        // Called once gear and traits are all in place, just before the scores are read.
        p.update_traits();
        return std::pair{p.get_DMG_total(p.main()), p.get_total_weight()};
    };
    const auto [with, weight] = score(true, true);
    const auto [without, same_weight] = score(false, true);
    // Equal weights leave the trait as the only difference between the two scores, which the
    // subtraction below relies on.
    ASSERT_EQ(weight, same_weight);
    // With a weight of 0 the expected difference would be 0 as well, and the test would pass even
    // if the trait did nothing.
    EXPECT_GT(weight, 0);
    // Subtracting cancels the rest of the score and leaves the trait's share; a weight of 2, for
    // example, would give 10 * 20 * 2 = 400.
    EXPECT_DOUBLE_EQ(with - without, 10 * 20 * weight);
    EXPECT_DOUBLE_EQ(score(true, false).first, score(false, false).first);
}

}  // namespace
}  // namespace quelm::test
