// Every modifier the registry's entries declare, one row each, grouped by the statistic it
// changes, read through the table the registry fills.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>

#include "core/level.h"
#include "core/stat_mods.h"
#include "core/text.h"
#include "core/test_stat_mods_unit.h"
#include "rules/event_routers.h"
#include "rules/traits/registry.h"

namespace quelm {
namespace {

using testing::ModsUnit;

// The shipped entries' table, built once.
const StatTable& shipped_table() {
    // Both statics are set up on the first call, and the comma expression makes filling the
    // registry part of that one-time step. The table lives as long as the program, so each World
    // can keep a pointer to it.
    static TraitRegistry registry;
    static const bool filled = (add_all_traits(registry), true);
    (void)filled;
    return registry.stat_table();
}

// The least a modifier needs: a level, one unit in Allies and an environment pointing at both the
// level and the shipped table. The level owns the unit, so u stays valid only as long as the World
// does. Whatever a rule reads beyond that is set by the row's setup.
struct World {
    Level level{7};
    ModsUnit* u = nullptr;
    World() {
        auto p = std::make_unique<ModsUnit>();
        u = p.get();
        UnitRef r = level.add_unit(std::move(p));
        level.Allies.push_back(r);
        u->env.level = &level;
        u->env.table = &shipped_table();
    }
    // Adds a further ally beside u, which already stands in Allies. Two calls therefore make the
    // three allies of the WormMonk row. The reference is taken before the pointer is moved, and
    // stays good because the unit itself does not move.
    ModsUnit& ally(const std::string& name) {
        auto p = std::make_unique<ModsUnit>();
        p->object_type = "ally";
        p->name = name;
        ModsUnit& a = *p;
        level.Allies.push_back(level.add_unit(std::move(p)));
        return a;
    }
};

Item piece(const std::string& position) {
    Item i;
    i.type = "armor";
    i.position = position;
    return i;
}
// Title and name start out equal; BareFist overwrites the name where the two must differ.
Item weapon(const std::string& title, double size = 3) {
    Item i;
    i.type = "weapon";
    i.title = i.name = title;
    i.size = size;
    return i;
}

using Setup = std::function<void(World&)>;
// The returned setup runs later, inside the test, and holds only the pointer to the name. That
// suits the string literals used in the tables, but a temporary string's buffer would be gone by
// then.
Setup buff(const char* name, int64_t d) {
    return [=](World& w) { w.u->add_buff(name, d); };
}
Setup trait(const char* title, double level = 1, double base = 0) {
    return [=](World& w) { w.u->add_trait(title, level, base); };
}
// Runs the steps in the order given on the same World. The steps are copied into the closure, so
// the list may be a temporary.
Setup all(std::vector<Setup> steps) {
    return [=](World& w) {
        for (const auto& s : steps) s(w);
    };
}
// Some rules count only for the player. The tables pair such a row with one that leaves this step
// out and expects 0, as with Tengri's dodge.
Setup player() {
    return [](World& w) { w.u->object_type = "player"; };
}
// Fills the places in a fixed order, so worn(1) is a head piece only and worn(2) is the first to
// include the chest. The count must stay between 0 and 4, the size of the list.
Setup worn(int pieces) {
    return [=](World& w) {
        const char* pos[] = {"head", "chest", "arm", "leg"};
        for (int i = 0; i < pieces; ++i) w.u->armor.push_back(piece(pos[i]));
    };
}
// Arms the main hand only. Rules that ask for bare hands look at the weapon, so most titles switch
// them off.
Setup held(const char* title, double size = 3) {
    return [=](World& w) {
        w.u->weapon_main = weapon(title, size);
    };
}
// Sets how many hands are in use, apart from what they hold: two hands can be used and still be
// bare.
Setup hands(int n) {
    return [=](World& w) { w.u->hands_used = n; };
}
Setup weight(double kg) {
    return [=](World& w) { w.u->weight = kg; };
}
Setup strength(double s) {
    return [=](World& w) { w.u->total_str = s; };
}

// One row: the label to ask for, what to do to a fresh World, and the sum expected. The text in
// what appears in failure messages and also becomes the test's name, so it should tell the row
// apart.
struct Case {
    const char* label;
    Setup setup;
    double expected;
    const char* what;
};

// GoogleTest finds this by argument lookup and uses it to print the parameter. Without it a
// failing row would show up as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.label << ": " << c.what; }

class StatModsTable : public ::testing::TestWithParam<Case> {};

TEST_P(StatModsTable, AddsItsContribution) {
    const Case& c = GetParam();
    // A new World for each row keeps buffs, traits and allies from leaking into the next one.
    World w;
    c.setup(w);
    // check returns the sum of the contributions to this label alone, without the unit's own base
    // figure.
    EXPECT_DOUBLE_EQ(StatMods::check(*w.u, c.label, w.u->env), c.expected) << c.what;
}

// clang-format off
const Case kSpeedCases[] = {
    {"speed", buff("Jin-bu", 7), 2, "Jin-bu is flat"},
    {"speed", all({buff("Freeze", 2), buff("Freeze", 3)}), -5, "two Freeze buffs both count"},
    {"speed", buff("Entangle", 4), -4, "Entangle"},
    {"speed", buff("Charge", 4), 0, "Charge without Ikami"},
    {"speed", all({buff("Charge", 4), trait("Ikami")}), 4, "Charge with Ikami"},
    {"speed", buff("Inflame", 3), 0, "Inflame without Frenzied"},
    {"speed", all({buff("Inflame", 3), trait("Frenzied")}), 3, "Inflame with Frenzied"},
    {"speed", buff("Dream", 3), -6, "Dream"},
    {"speed", buff("Berserk", 3), 3, "Berserk"},
    {"speed", buff("Jackalform", 3), 3, "Jackalform"},
    {"speed", buff("Batform", 3), 3, "Batform"},
    {"speed", buff("Sparkform", 9), 30, "Sparkform"},
    {"speed", buff("Horrorform", 9), 50, "Horrorform"},
    {"speed", buff("Windstrike", 9), 100, "Windstrike"},
    {"speed", all({buff("Poise", 5), trait("Champion")}), 5, "Poise with Champion"},
    {"speed", buff("Poise", 5), 0, "Poise alone"},
    {"speed", trait("Mindbreaker"), 5, "Mindbreaker adds total willpower"},
    {"speed", trait("BheithNochti"), 32, "BheithNochti, no armour"},
    {"speed", all({trait("BheithNochti"), worn(4)}), 0, "BheithNochti, four pieces"},
    {"speed", trait("WormMonk"), 0, "WormMonk alone in Allies"},
    {"speed", all({trait("WormMonk"), [](World& w) { w.ally("Ooze"); w.ally("Ant"); }}), 10, "WormMonk, three allies"},
    {"speed", all({trait("HelmAmethyst"), worn(1)}), 15, "HelmAmethyst"},
    {"speed", trait("AttackTwice"), 20, "AttackTwice"},
    {"speed", trait("robe_wind"), 10, "robe_wind"},
    {"speed", trait("WindRibbon"), 10, "WindRibbon"},
    {"speed", trait("RukfeatherSkirt"), 10, "RukfeatherSkirt"},
    {"speed", trait("Kendo", 2), 6, "Kendo"},
    {"speed", trait("Kerjata", 2), 10, "Kerjata"},
    {"speed", trait("GoreCleave", 3), 6, "GoreCleave"},
};

// RapidStrikes pays only for a bare fist: 4 with no weapon, 0 with a sword, and 4 again with
// mindeye, which counts as no weapon. Tengri adds the unit's SPEED, 12 here, and only to the
// player.
const Case kDodgeCases[] = {
    {"dodge", all({buff("Freeze", 2), buff("Freeze", 3)}), -5, "two Freeze buffs"},
    {"dodge", buff("Entangle", 2), -2, "Entangle"},
    {"dodge", buff("Dream", 2), -2, "Dream"},
    {"dodge", buff("Berserk", 2), -2, "Berserk"},
    {"dodge", buff("Evasion", 3), 6, "Evasion"},
    {"dodge", buff("Anoint", 3), 3, "Anoint"},
    {"dodge", buff("Snakeform", 3), 3, "Snakeform"},
    {"dodge", buff("Windstrike", 1), 30, "Windstrike"},
    {"dodge", buff("Blind", 3), -6, "Blind"},
    {"dodge", all({buff("Repulsion", 3), trait("Mesmer")}), 3, "Repulsion with Mesmer"},
    {"dodge", all({player(), trait("BheithNochti")}), 40, "BheithNochti"},
    {"dodge", all({player(), trait("Tengri"), [](World& w) { w.u->SPEED = 12; }}), 12, "Tengri adds speed"},
    {"dodge", all({trait("Tengri"), [](World& w) { w.u->SPEED = 12; }}), 0, "Tengri, not the player"},
    {"dodge", trait("MindKnight", 2), 2, "MindKnight"},
    {"dodge", trait("RobeLight", 3), 10, "RobeLight"},
    {"dodge", trait("MirrorImage", 2), 20, "MirrorImage"},
    {"dodge", trait("Assassin", 2), 10, "Assassin"},
    {"dodge", trait("RapidStrikes", 2), 4, "RapidStrikes, bare fist"},
    {"dodge", all({trait("RapidStrikes", 2), held("sword")}), 0, "RapidStrikes with a sword"},
    {"dodge", all({trait("RapidStrikes", 2), held("mindeye")}), 4, "mindeye counts as a fist"},
    {"dodge", trait("Skera", 2), 6, "Skera"},
};

// A trait may pay differently under each label: Skera at level 2 gives 10 here but 6 to dodge.
// Blind costs two per point in both tables, 4 for a duration of 2 here and 6 for 3 there.
const Case kAttackCases[] = {
    {"attack", buff("Inflame", 2), 2, "Inflame"},
    {"attack", buff("Poise", 2), 2, "Poise"},
    {"attack", buff("Blind", 2), -4, "Blind"},
    {"attack", trait("Aim", 2), 20, "Aim"},
    {"attack", trait("Skera", 2), 10, "Skera"},
    {"attack", trait("Shamsar", 2), 10, "Shamsar"},
    {"attack", all({player(), trait("BheithNochti")}), 40, "BheithNochti"},
};

// The two Assassin rows pin the limit on weapon size: 4 still earns the bonus and 5 does not.
// Shamsar multiplies level by base, 2 x 1.5 = 3. HelmAmethyst pays for empty armour places, so two
// pieces leave two places and give 20. Jin-bu stays at 2 even with a duration of 9.
const Case kDamageCases[] = {
    {"damage", buff("Jin-bu", 9), 2, "Jin-bu is flat"},
    {"damage", buff("Inflame", 2), 4, "Inflame"},
    {"damage", buff("Sickness", 3), -3, "Sickness"},
    {"damage", buff("Attune", 3), 3, "Attune"},
    {"damage", buff("Anoint", 3), 6, "Anoint"},
    {"damage", all({buff("Stasis", 2), trait("NullChausses")}), 6, "Stasis with NullChausses"},
    {"damage", all({buff("Berserk", 2), trait("Berserker")}), 4, "Berserk with Berserker"},
    {"damage", buff("Berserk", 2), 0, "Berserk alone"},
    {"damage", buff("Jackalform", 2), 2, "Jackalform"},
    {"damage", all({trait("BoulderStyle"), weight(3)}), 12, "BoulderStyle, both hands bare"},
    {"damage", all({trait("BoulderStyle"), weight(3), held("sword")}), 0, "BoulderStyle with a sword"},
    {"damage", all({trait("Assassin", 2), [](World& w) { w.u->weapon_size = 4; }}), 10, "Assassin, small weapons"},
    {"damage", all({trait("Assassin", 2), [](World& w) { w.u->weapon_size = 5; }}), 0, "Assassin, weapon size 5"},
    {"damage", trait("Might", 2), 20, "Might"},
    {"damage", all({trait("HelmAmethyst"), worn(2)}), 20, "HelmAmethyst"},
    {"damage", trait("Shamsar", 2, 1.5), 3, "Shamsar uses its base"},
    {"damage", trait("GoreCleave", 2), 10, "GoreCleave"},
    {"damage", trait("RapidStrikes", 3), 6, "RapidStrikes"},
    {"damage", all({trait("Samnite"), worn(3)}), 10, "Samnite"},
};

// Skeleton gives bag items times level, 4 x 3 = 12, a fixed 99 in dust, and 0 when both are unset.
// Tengri takes ten times SPEED, so 12 costs 120. In the LiRen row the durations give 2 + 3 = 5 and
// Poise adds its own 15, which makes 20. A player whose environment has no contemplation simply
// gets nothing from it.
const Case kBlockCases[] = {
    {"block", buff("Berserk", 2), -20, "Berserk"},
    {"block", buff("Corrosion", 2), -20, "Corrosion"},
    {"block", all({buff("Repulsion", 2), trait("MasterRepulsion")}), 2, "Repulsion with MasterRepulsion"},
    {"block", buff("Poise", 2), 10, "Poise"},
    {"block", buff("Drakeform", 2), 40, "Drakeform"},
    {"block", all({buff("Inflame", 2), trait("GoldenSword")}), 20, "Inflame with GoldenSword"},
    {"block", trait("MindKnight", 2), 30, "MindKnight"},
    {"block", all({player(), [](World& w) { w.u->env.unit_level = 3; }}), 0, "no contemplation"},
    {"block", all({trait("Skeleton"), [](World& w) { w.u->env.bag_items = 4; w.u->env.unit_level = 3; }}), 12, "Skeleton: bag x level"},
    {"block", all({trait("Skeleton"), [](World& w) { w.u->env.bag_items = 4; w.u->env.unit_level = 3; w.u->env.dust = true; }}), 99, "Skeleton in dust"},
    {"block", trait("Skeleton"), 0, "Skeleton without bag or level"},
    {"block", all({player(), trait("Tengri"), [](World& w) { w.u->SPEED = 12; }}), -120, "Tengri"},
    {"block", trait("Weirding", 2), 50, "Weirding"},
    {"block", trait("Isaz", 2), 100, "Isaz"},
    {"block", all({trait("LiRen"), buff("Freeze", 2), buff("Poise", 3)}), 20, "LiRen sums durations, plus Poise 5 x 3"},
    {"block", trait("Murmillo", 2), 120, "Murmillo"},
};

// BoulderStyle pays for each bare hand in use: weight 2 gives 10 for one hand, 20 for two, and 10
// again once the main hand of the two is armed. Oozemancer counts only allies named Ooze, so two
// of them and an Ant give 40. chest_green adds up the durations of different buffs, 2 + 5 = 7.
// Tengri costs ten times SPEED here as well.
const Case kArmorCases[] = {
    {"armor", buff("Poise", 2), 10, "Poise"},
    {"armor", buff("Attune", 2), 40, "Attune"},
    {"armor", buff("Refraction", 2), 2, "Refraction"},
    {"armor", buff("Corrosion", 2), -20, "Corrosion"},
    {"armor", buff("Drakeform", 2), 20, "Drakeform"},
    {"armor", all({buff("Repulsion", 2), trait("Intabah")}), 2, "Repulsion with Intabah"},
    {"armor", all({buff("Freeze", 2), trait("Parafrost")}), 4, "Freeze with Parafrost"},
    {"armor", all({buff("Inflame", 2), trait("FlameKnight")}), 60, "Inflame with FlameKnight"},
    {"armor", all({buff("Charge", 2), trait("Bolga")}), 20, "Charge with Bolga"},
    {"armor", all({buff("Stasis", 2), trait("VoidHelm")}), 20, "Stasis with VoidHelm"},
    {"armor", all({buff("Doom", 2), trait("MasterDoom")}), 4, "Doom with MasterDoom"},
    {"armor", all({trait("chest_green"), buff("Doom", 2), buff("Dream", 5)}), 7, "chest_green sums durations"},
    {"armor", all({trait("Skeleton"), [](World& w) { w.u->env.bag_items = 2; w.u->env.unit_level = 5; }}), 10, "Skeleton"},
    {"armor", all({player(), trait("Oozemancer"), [](World& w) { w.ally("Ooze"); w.ally("Ooze"); w.ally("Ant"); }}), 40, "Oozemancer counts Oozes"},
    {"armor", all({trait("Oozemancer"), [](World& w) { w.ally("Ooze"); }}), 0, "Oozemancer, not the player"},
    {"armor", all({player(), trait("Tengri"), [](World& w) { w.u->SPEED = 10; }}), -100, "Tengri"},
    {"armor", trait("Immaculate"), 400, "Immaculate, one hand"},
    {"armor", all({trait("Immaculate"), hands(2)}), 0, "Immaculate, two hands"},
    {"armor", all({trait("SciaAxe"), strength(6), worn(2)}), 120, "SciaAxe"},
    {"armor", all({trait("Volkite"), weight(4)}), 20, "Volkite"},
    {"armor", all({trait("Rampage", 2), worn(1)}), 300, "Rampage"},
    {"armor", all({trait("Samnite"), worn(4)}), 0, "Samnite, fully armoured"},
    {"armor", all({trait("Executioner"), strength(6), held("axe", 4)}), 120, "Executioner"},
    {"armor", trait("Executioner"), 0, "Executioner, no weapon"},
    {"armor", all({trait("BoulderStyle"), weight(2)}), 10, "BoulderStyle, one hand in use"},
    {"armor", all({trait("BoulderStyle"), weight(2), hands(2)}), 20, "BoulderStyle, two hands bare"},
    {"armor", all({trait("BoulderStyle"), weight(2), hands(2), held("maul")}), 10, "BoulderStyle, two hands, main armed"},
    {"armor", trait("Murmillo", 2), 100, "Murmillo"},
    {"armor", trait("Tenacity", 2), 80, "Tenacity"},
    {"armor", trait("MindKnight", 2), 20, "MindKnight"},
    {"armor", trait("Arjuta", 2), 200, "Arjuta"},
};

// FrostKnight adds twice the strength, 7 giving 14. The Freeze row checks that a buff which lowers
// speed and dodge leaves this label at 0.
const Case kEncumbranceCases[] = {
    {"encumbrance", all({trait("Rampage", 2), worn(2)}), 4, "Rampage"},
    {"encumbrance", trait("Tenacity", 2), 4, "Tenacity"},
    {"encumbrance", trait("Frostpulse", 2), 10, "Frostpulse"},
    {"encumbrance", trait("Gallus", 3), 50, "Gallus"},
    {"encumbrance", all({trait("FrostKnight"), strength(7)}), 14, "FrostKnight"},
    {"encumbrance", buff("Freeze", 3), 0, "no buff contributes"},
};

// Most of these traits lower the figure, while Siku and Arjuta raise it. BeastVisage needs both
// the player and an empty chest, so its rows drop one condition at a time; worn(2) is used because
// worn(1) would cover only the head.
const Case kInflexCases[] = {
    {"inflex", trait("Siku", 3), 3, "Siku"},
    {"inflex", trait("Imp"), -2, "Imp"},
    {"inflex", trait("Astrohunting", 2), -2, "Astrohunting"},
    {"inflex", trait("Arjuta", 2), 2, "Arjuta"},
    {"inflex", trait("Kendo", 2), -2, "Kendo"},
    {"inflex", trait("Kerjata", 2), -2, "Kerjata"},
    {"inflex", trait("MirrorImage", 2), -2, "MirrorImage"},
    {"inflex", all({player(), trait("BeastVisage")}), -2, "BeastVisage, no chest"},
    {"inflex", all({player(), trait("BeastVisage"), worn(2)}), 0, "BeastVisage, chest worn"},
    {"inflex", trait("BeastVisage"), 0, "BeastVisage, not the player"},
    {"inflex", all({player(), trait("Berserker")}), -2, "Berserker"},
    {"inflex", trait("Berserker"), 0, "Berserker, not the player"},
};

// A label without entries gives 0 and no error, so a misspelt label passes silently. The first row
// sets up three effects that do pay under other labels, and the second shows that case matters.
const Case kOtherLabels[] = {
    {"defense", all({buff("Freeze", 3), trait("MindKnight", 2), buff("Jin-bu", 1)}), 0, "defense is no label"},
    {"Speed", buff("Jin-bu", 1), 0, "labels are exact"},
};
// clang-format on

std::string case_name(const ::testing::TestParamInfo<Case>& info) {
    // The index comes first because parameter names must be unique within a suite and descriptions
    // may repeat. The fifth speed row becomes 4_Charge_with_Ikami.
    std::string out = std::to_string(info.index) + "_";
    // GoogleTest accepts only letters, digits and underscores in names, so everything else turns
    // into an underscore. The cast is needed because isalnum is undefined for negative values,
    // which a plain char can hold.
    for (char ch : std::string(info.param.what)) out += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return out;
}

// A table's rows run only if it is instantiated here, so a new table needs its own line. The
// prefix tells the groups apart, as the indexes start again at 0 in each.
INSTANTIATE_TEST_SUITE_P(Speed, StatModsTable, ::testing::ValuesIn(kSpeedCases), case_name);
INSTANTIATE_TEST_SUITE_P(Dodge, StatModsTable, ::testing::ValuesIn(kDodgeCases), case_name);
INSTANTIATE_TEST_SUITE_P(Attack, StatModsTable, ::testing::ValuesIn(kAttackCases), case_name);
INSTANTIATE_TEST_SUITE_P(Damage, StatModsTable, ::testing::ValuesIn(kDamageCases), case_name);
INSTANTIATE_TEST_SUITE_P(Block, StatModsTable, ::testing::ValuesIn(kBlockCases), case_name);
INSTANTIATE_TEST_SUITE_P(Armor, StatModsTable, ::testing::ValuesIn(kArmorCases), case_name);
INSTANTIATE_TEST_SUITE_P(Encumbrance, StatModsTable, ::testing::ValuesIn(kEncumbranceCases), case_name);
INSTANTIATE_TEST_SUITE_P(Inflex, StatModsTable, ::testing::ValuesIn(kInflexCases), case_name);
INSTANTIATE_TEST_SUITE_P(Other, StatModsTable, ::testing::ValuesIn(kOtherLabels), case_name);

// Contemplation gives ten times its use, 3 x 10 = 30, to block and armor alike, but only to the
// player and only once the unit's level reaches the required one.
TEST(StatMods, ContemplationCountsOnlyFromItsLevel) {
    World w;
    w.u->object_type = "player";
    Invoke inv;
    inv.title = "contemplation";
    inv.use = 3;
    inv.level_required = 4;
    // The environment keeps just a pointer, so inv has to outlive every check below.
    w.u->env.contemplation = &inv;
    w.u->env.unit_level = 3;
    EXPECT_DOUBLE_EQ(StatMods::check(*w.u, "block", w.u->env), 0);
    // The required level itself is enough: 3 gives nothing and 4 gives the full amount.
    w.u->env.unit_level = 4;
    EXPECT_DOUBLE_EQ(StatMods::check(*w.u, "block", w.u->env), 30);
    EXPECT_DOUBLE_EQ(StatMods::check(*w.u, "armor", w.u->env), 30);
    // The environment still holds the contemplation, so the 0 comes from the unit no longer being
    // the player.
    w.u->object_type = "enemy";
    EXPECT_DOUBLE_EQ(StatMods::check(*w.u, "armor", w.u->env), 0);
}

TEST(StatMods, RulesAddUpAcrossBuffsAndTraits) {
    // A player in two pieces of armour with BheithNochti, Kendo 2, a Freeze and Jin-bu:
    // 8 x 2 + 3 x 2 - 4 + 2 speed; and the getters see it.
    World w;
    w.u->object_type = "player";
    w.u->add_trait("BheithNochti", 1);
    w.u->add_trait("Kendo", 2);
    w.u->add_buff("Freeze", 4);
    w.u->add_buff("Jin-bu", 1);
    // Two of the four places are filled, which leaves two for BheithNochti to count.
    w.u->armor = {piece("head"), piece("leg")};
    w.u->SPEED = 10;
    EXPECT_DOUBLE_EQ(StatMods::check(*w.u, "speed", w.u->env), 20);
    // The getter adds the sum to the base, 10 + 20 = 30.
    EXPECT_DOUBLE_EQ(w.u->get_SPEED(), 30);
    // BheithNochti gives 10 for each of the two empty places and Freeze takes 4. Kendo and Jin-bu
    // pay speed but nothing here.
    EXPECT_DOUBLE_EQ(StatMods::check(*w.u, "dodge", w.u->env), 20 - 4);
    // Only Kendo at level 2 touches this label.
    EXPECT_DOUBLE_EQ(StatMods::check(*w.u, "inflex", w.u->env), -2);
}

// Decides which weapons leave the fist rules working. An empty hand is a null pointer and counts
// as bare, which is why the RapidStrikes rows pay without any weapon set.
TEST(StatMods, BareFist) {
    Item orb = weapon("orb1");
    // weapon had copied the title into the name; the orb needs a name that differs from its title.
    orb.name = "Greater Shimmering Orb";
    EXPECT_TRUE(translate::is_bare_fist(nullptr));
    EXPECT_TRUE(translate::is_bare_fist(&orb));
    for (const char* t : {"mindeye", "EmeraldEye", "zclaw"}) {
        Item i = weapon(t);
        EXPECT_TRUE(translate::is_bare_fist(&i)) << t;
    }
    Item sword = weapon("sword");
    EXPECT_FALSE(translate::is_bare_fist(&sword));
}

}  // namespace
}  // namespace quelm

#include "core/current_level.h"
#include "core/sheet.h"
#include "core/world_state.h"
#include "support/test_game.h"

namespace quelm {
namespace {

// The tables above fill the environment by hand; here env_for builds it from a running game's
// services.
class StatModsInGame : public TestGame {};

TEST_F(StatModsInGame, EnvironmentOfThePlayerComesFromTheSheet) {
    Services& s = services();
    // The services now point at a table inside this object, so it must live until the last check
    // of the test.
    EventRouters events(s);  // installs its registry's table
    ASSERT_EQ(s.stat_table, &events.traits.stat_table());
    // The new level has to become the current one, since env_for is expected to hand back its
    // address.
    Level& level = s.current->new_level();
    auto p = std::make_unique<testing::ModsUnit>();
    testing::ModsUnit& me = *p;
    me.object_type = "player";
    level.Allies.push_back(level.add_unit(std::move(p)));
    auto q = std::make_unique<testing::ModsUnit>();
    testing::ModsUnit& foe = *q;
    level.Enemies.push_back(level.add_unit(std::move(q)));
    Invoke c;
    c.title = "contemplation";
    c.use = 2;
    c.level_required = 1;
    // The sheet gets its own copy of the invoke, so c itself is not what the environment refers
    // to.
    s.sheet->invokes.push_back(c);
    s.sheet->level = 3;
    s.sheet->bag.resize(4);
    s.world->land = "quelm";

    // Everything read from the sheet must be in place before this call: the invoke, the level and
    // the bag.
    StatEnv env = StatMods::env_for(s, me);
    EXPECT_EQ(env.table, s.stat_table);
    EXPECT_EQ(env.level, &level);
    EXPECT_FALSE(env.dust);
    EXPECT_EQ(env.unit_level, 3);
    EXPECT_EQ(env.bag_items, 4);
    // Adding the trait after the environment was built still works, because check reads traits
    // from the unit.
    me.add_trait("Skeleton", 1);
    EXPECT_DOUBLE_EQ(StatMods::check(me, "block", env), 20 + 12);  // contemplation 2 x 10, bag 4 x level 3

    // The sheet belongs to the player, so another unit gets no contemplation and level 0 although
    // the sheet holds both.
    StatEnv other = StatMods::env_for(s, foe);
    EXPECT_EQ(other.contemplation, nullptr);
    EXPECT_EQ(other.unit_level, 0);
    // Dust depends on the land and not on the unit, so the foe sees it too. A fresh environment is
    // requested after the change of land.
    s.world->land = "dust";
    EXPECT_TRUE(StatMods::env_for(s, foe).dust);
}

}  // namespace
}  // namespace quelm
