/*
 * Checks the functions that turn game values into display text, the small counts over traits and
 * prayers, and the rule for when one unit cannot hurt another. The plain tests compare input and
 * output pairs and need no game data. The fixture tests take records from the loaded tables and
 * change copies of them to reach the special cases. For the immunity rule a stub unit supplies
 * just a side and a type, and the trait sets are passed in separately.
 */
#include <gtest/gtest.h>

#include "core/data_tables.h"
#include "core/text.h"
#include "core/unit.h"
#include "support/test_game.h"

namespace quelm {
namespace {

using namespace translate;

TEST(Text, LabelTable) {
    struct Case {
        std::string got, want;
    };
    // The name "wood" is unknown on purpose and shows the fallbacks: labels, colors and animations
    // give an empty string, projectile art gives a default picture, and element returns the name
    // unchanged. "Body" is shown to the player as Martial, and its resistance text covers three
    // damage types at 1% each, where Ice covers one at 2%.
    const std::vector<Case> cases = {
        {damage_type("fire"), "[color=#ff7000]Fire[/color]"},
        {damage_type("pierce"), "[color=#af8f50]Pierce[/color]"},
        {damage_type("wood"), ""},
        {damage_type_to_color("ice"), "[color=#5080ff]"},
        {damage_type_to_color("wood"), ""},
        {dmgtype_to_animation("death"), "Curse"},
        {dmgtype_to_animation("poison"), "PoisonHit"},
        {dmgtype_to_animation("wood"), ""},
        {damage_type_to_projectile_art("slash"), "Pev_Sprite/Proj/proj_voggite.png"},
        {damage_type_to_projectile_art("wood"), "Pev_Sprite/Proj/Proj_Pilum.png"},
        {element("Fire"), "[color=#ff8000]Fire[/color]"},
        {element("Body"), "[color=#af8f50]Martial[/color]"},
        {element("Wood"), "Wood"},
        {element_to_feat("Death"), "death2"},
        {element_to_feat("Body"), "martial"},
        {element_to_feat("Ice"), "ice"},
        {attribute_to_string("damage"), "[color=#ff8030]Hit[/color]"},
        {attribute_to_string("none"), ""},
        {value_to_color(0), "[color=#ff5050]"},
        {value_to_color(0.5), "[color=#50ff50]"},
        {get_spaced_lines_from_int(3), "| | | "},
        {get_spaced_lines_from_int(0), ""},
        {element_to_resist_description("Body"),
         "[color=#707070]Each point spent in [color=#af8f50]Martial[/color] grants you [color=#ffff00]1%[/color] "
         "[color=#af8f50]Pierce[/color], [color=#af8f50]Slash[/color] and [color=#af8f50]Blunt[/color] resistance[/color]"},
        {element_to_resist_description("Ice"),
         "[color=#707070]Each point spent in [color=#5080ff]Ice[/color] grants you [color=#ffff00]2%[/color] "
         "[color=#5080ff]Ice[/color] resistance[/color]"},
        {get_bare_fist_text(), "[color=#707070]Counts as a '[color=#8040a0]Bare Fist[/color]'"},
        {get_weapon_name(nullptr), "[color=#ffff50]Bare fist[/color]"},
    };
    // Prints the index on failure, since the cases have no names of their own.
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
}

TEST(Text, AddCommas) {
    // Digits are grouped in threes from the right and the minus sign does not count as a digit:
    // "-1234" becomes "-1,234", but "-123" gets no comma.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},           {"7", "7"},           {"123", "123"},          {"1234", "1,234"},
        {"123456", "123,456"}, {"1234567", "1,234,567"}, {"-1234", "-1,234"}, {"-123", "-123"},
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(add_commas(in), want) << in;
    // The smallest int64_t is written as a subtraction because its digits without the sign do not
    // fit the type. For the same reason the number cannot simply be negated to drop its sign.
    EXPECT_EQ(add_commas(int64_t{-9223372036854775807LL - 1}), "-9,223,372,036,854,775,808");
}

TEST(Text, CycleNames) {
    EXPECT_EQ(int_to_cycle_name(1), "[color=#c09050]First[/color] Cycle of [color=#c09050]Humility[/color]");
    EXPECT_EQ(int_to_cycle_name(12), "[color=#ffaf20]Twelfth[/color] Cycle of [color=#ffaf20]Glory[/color]");
    // The markup differs from here on: up to 12 the number and the virtue are colored separately,
    // while at 13 one color spans the whole name and "Cycle of" is set in grey inside it.
    EXPECT_EQ(int_to_cycle_name(13), "[color=#8f208f]Thirteenth [color=#c0c0c0]Cycle of[/color] Obsession[/color]");
    EXPECT_EQ(int_to_cycle_name(32), "[color=#8A2BE2]Thirty-second [color=#c0c0c0]Cycle of[/color] the Outer Dark[/color]");
    // Fractions are cut, not rounded: 2.9 is still the second cycle.
    EXPECT_EQ(int_to_cycle_name(2.9), int_to_cycle_name(2));
    // Numbers outside 1 to 32 have no name and give an empty string. NaN and 1e300 must be turned
    // away while still a double, because converting them to an integer is undefined.
    for (double bad : {0.0, 33.0, -1.0, 1e300, std::nan("")}) EXPECT_EQ(int_to_cycle_name(bad), "") << bad;
}

TEST(Text, StripBbcode) {
    // A tag runs from a "[" to the next "]" with at least one character between. So "[a[b]" goes
    // as one tag and leaves "c", and in "[]]" the first "]" is content and the second closes. "a
    // [] b" has no such end and stays, as does an unclosed tag. Text between an opening and a
    // closing tag is kept, which is why the image path remains.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"[color=#ff0000]Fire[/color] burns you", "Fire burns you"},
        {"a [] b", "a [] b"},
        {"[img]Pev_Sprite/UI/Ankh.png[/img]x", "Pev_Sprite/UI/Ankh.pngx"},
        {"unclosed [color=#fff text", "unclosed [color=#fff text"},
        {"[a[b]c", "c"},
        {"x]y[", "x]y["},
        {"[]]", ""},
        {"", ""},
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(textstrip::strip_bbcode(in), want) << in;
}

class TextWithTables : public TestGame {};

TEST_F(TextWithTables, BareFistAndWeaponTexts) {
    const DataTables& t = *services().tables;
    // No weapon at all counts as a bare fist.
    EXPECT_TRUE(is_bare_fist(nullptr));
    EXPECT_TRUE(is_bare_fist(t.weapon("orb")));  // "Shimmering Orb" among other words
    EXPECT_FALSE(is_bare_fist(t.weapon("bow")));
    Item eye = *t.weapon("bow");
    // The new title alone turns the bow into a bare fist. The change is made on a copy, so the
    // table's bow is unaffected.
    eye.title = "mindeye";
    EXPECT_TRUE(is_bare_fist(&eye));
    // A weapon that is neither a shield nor an area weapon adds no text. The other results begin
    // with a line break, so they can be put straight after a description.
    EXPECT_EQ(get_shield_or_aoe_text(*t.weapon("bow")), "");
    EXPECT_EQ(get_shield_or_aoe_text(*t.weapon("greataxe")),
              "\n[img]Pev_Sprite/TraitIcons/aoe.png[/img]\n[color=#ff9090]Attacks area[/color] [color=#a0a0a0]if "
              "Two-Handing[/color]\n[color=#707070]requires empty Off-hand[/color]");
    EXPECT_EQ(get_shield_or_aoe_text(*t.weapon("buckler")),
              "\n[img]Pev_Sprite/TraitIcons/Shield.png[/img]\n[color=#a0a0a0]Gain +50% [color=#5050ff]Block "
              "chance[/color][/color] [color=#707070]unique[/color]");
}

TEST_F(TextWithTables, PointsPrayersAndTraitRefresh) {
    const DataTables& t = *services().tables;
    TraitMap traits;
    traits["Fireball"] = *t.trait("Fireball");      // 2 x 3
    traits["IronSkin"] = *t.trait("IronSkin");      // Body
    traits["Stran"] = *t.generic_trait("Stran");    // generic: not counted
    // With its element set to Fire this trait would be counted if the element alone decided. The
    // total of 6 below comes from Fireball alone.
    traits["Stran"].Element = "Fire";
    EXPECT_EQ(element_to_points(&traits, "Fire"), 6);
    // No trait set counts as no points.
    EXPECT_EQ(element_to_points(nullptr, "Fire"), 0);

    std::vector<Invoke> inv = {*t.invoke("meditate"), *t.invoke("awe"), *t.invoke("vendi")};
    inv[0].use = 1;  // 2 missing, level 1
    inv[1].use = 0;  // 3 missing, level 2
    // Adds up the missing uses, 2 + 3 = 5; vendi, left as the table has it, adds nothing.
    EXPECT_EQ(count_empty_prayers(inv, 2), 5);

    Trait old = *t.trait("Fireball");
    old.Name = "Old Fireball";
    old.cost = 9;
    old.Level = 4;
    // Name and cost come fresh from the table record, so the stale cost of 9 becomes 3 again,
    // while Level stays at the holder's 4 and does not go back to the table's 2.
    Trait fresh = update_trait(old, t, services().console);
    EXPECT_EQ(fresh.Name, t.trait("Fireball")->Name);
    EXPECT_EQ(fresh.cost, 3);
    EXPECT_EQ(fresh.Level, 4);  // the holder's level stays
    Trait gone = old;
    gone.title = "Vanished";
    // A title that the table does not know returns the trait as it came in, with its old name.
    EXPECT_EQ(update_trait(gone, t, services().console).Name, "Old Fireball");
}

// The smallest unit that check_immune needs.
class StubUnit : public Unit {
public:
    // The side is stored as object_type. The type may be left null, so code that asks for type()
    // has to allow for that.
    explicit StubUnit(std::string side, const UnitType* t = nullptr) : type_(t) { object_type = std::move(side); }
    const UnitType* type() const override { return type_; }
    void update() override {}
    void update_damage() override {}
    void die() override {}
    void buffs_tick() override {}
    std::string get_name() const override { return ""; }
    std::string get_name_color() const override { return ""; }
    std::string get_killer_name() const override { return ""; }
    void update_traits() override {}
    // The getters from here on ignore the item and return constants, so the stubs differ from each
    // other just by side and type.
    double get_ACC(const Item*) const override { return 0; }
    double get_ACC_sides(const Item*) const override { return 0; }
    double get_ACC_total(const Item*) const override { return 0; }
    int get_range_attack(const Item*) const override { return 1; }
    int get_hands_used() const override { return 1; }
    double get_aoe(const Item*) const override { return 1; }
    std::string get_projectile_art(const Item*) const override { return ""; }
    double get_DMG(const Item*) const override { return 0; }
    double get_DMG_sides(const Item*) const override { return 0; }
    double get_DMG_total(const Item*) const override { return 0; }
    std::string get_DMG_type(const Item*) const override { return "blunt"; }
    double get_DEF() const override { return 0; }
    double get_DEF_sides() const override { return 0; }
    double get_DEF_total() const override { return 0; }
    double get_ARM() const override { return 0; }
    double get_block() const override { return 0; }
    double get_block_sides() const override { return 0; }
    double get_block_chance() const override { return 0; }
    double get_block_strength() const override { return 0; }
    double get_resist(const std::string&) const override { return 0; }
    double get_SPEED() const override { return 10; }
    double get_total_STR() const override { return 5; }
    double get_total_DEX() const override { return 5; }
    double get_total_WIL() const override { return 5; }
    double get_total_inflex() const override { return 0; }
    double get_total_weapon_size() const override { return 0; }
    double get_total_weight() const override { return 0; }
    std::vector<Item> get_armor_list() const override { return {}; }

private:
    // Points at a record owned by the tables, or is null; the tables must outlive the unit.
    const UnitType* type_;
};

TEST_F(TextWithTables, CheckImmune) {
    const DataTables& t = *services().tables;
    StubUnit player("player"), ally("ally", t.ally("skeleton")), other_ally("ally"), mirror("ally", t.ally("PearlMirror"));
    // The sets are handed to check_immune as arguments; the units themselves are given no traits.
    TraitMap none, summoner, immune;
    summoner["Summoner"] = *t.generic_trait("Familiar");
    immune["DamageImmune"] = *t.generic_trait("DamageImmune");

    // The arguments are the target, its traits, the source, the source's traits and the side flag.
    // An ally is immune to the player who holds the Summoner trait; the next line drops the trait
    // and the immunity goes with it.
    EXPECT_TRUE(check_immune(ally, none, &player, &summoner, true));
    EXPECT_FALSE(check_immune(ally, none, &player, &none, true));
    EXPECT_FALSE(check_immune(ally, none, &other_ally, &summoner, true));  // not the player
    // DamageImmune on the target is enough, even when the source is not the player and has no
    // traits.
    EXPECT_TRUE(check_immune(ally, immune, &other_ally, &none, true));
    // Here the target's type alone gives the immunity, as both trait sets are empty. It depends on
    // the flag: with false, the same pair is not immune.
    EXPECT_TRUE(check_immune(mirror, none, &player, &none, true));
    EXPECT_FALSE(check_immune(mirror, none, &player, &none, false));      // on the enemy side
    EXPECT_FALSE(check_immune(player, none, &player, &summoner, true));   // the source itself
    // Without a source there is no immunity to find, and null is accepted for both the source and
    // its traits.
    EXPECT_FALSE(check_immune(ally, none, nullptr, nullptr, true));
}

}  // namespace
}  // namespace quelm
