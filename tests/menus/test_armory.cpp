// The armoury: which items it lists, the weapon and armour texts, the search fields and
// their tint, the Void mark and the way back to where it was opened from.
#include "core/text.h"
#include "menus/armory_screen.h"
#include "compendium_fixture.h"

namespace quelm::testing_menus {
namespace {

// Opens the armoury on the fixture's test tables and reads back what it shows; the text builders
// in armory_view are also called directly, on edited copies of items. The screen tests go through
// open(), which hands the label of the calling screen to the armoury, and then drive it by hover,
// search text or the escape action. Labels asked for on leaving are collected in root_.asked.
// Expected texts take item names and translated words from the same sources as the screen, so a
// test spells out the layout and the numbers.
class ArmoryTest : public CompendiumTest {
protected:
    ArmoryScreen& open(const std::string& from = "start") {
        return show<ArmoryScreen>(make_armory_screen(*ctx_, all_screens(), from));
    }
    const DataTables& t() { return *services().tables; }
};

TEST_F(ArmoryTest, WeaponsThenArmourWithoutTheNeverFound) {
    ArmoryScreen& a = open();
    std::vector<std::string> titles;
    for (const CompendiumEntry& e : a.entries()) titles.push_back(e.title);
    // The orb has rarity 0.
    EXPECT_EQ(titles, (std::vector<std::string>{"shortsword", "bow", "greataxe", "buckler", "cloth_head",
                                                "leather_chest", "iron_leg", "cloth_hand"}));
    // Entries stand 32 apart, so index 4 lies at x = 4 * 32 = 128, with no empty row between
    // weapons and armour.
    EXPECT_EQ(a.entries()[4].at, (Vec2{128, 0}));  // the armour goes on along the row
    EXPECT_TRUE(a.void_mark_shown(at(a, "greataxe")));
    EXPECT_TRUE(a.void_mark_shown(at(a, "iron_leg")));
    EXPECT_FALSE(a.void_mark_shown(at(a, "bow")));
    EXPECT_EQ(a.selected(), 0u);
    EXPECT_EQ(a.picture(), t().weapon("shortsword")->sprite);
    // Hovering is enough to switch picture and text; nothing is selected here.
    a.hover(at(a, "iron_leg"));
    EXPECT_EQ(a.picture(), t().armor("iron_leg")->sprite);
    EXPECT_EQ(a.detail(), armory_view::armor_text(*t().armor("iron_leg"), t()));
    // Eight entries in one row make eight columns, and Quit adds the ninth.
    ASSERT_EQ(a.grid().size(), 9u);
    EXPECT_EQ(a.grid().back().front()->name, "Quit");
}

TEST_F(ArmoryTest, TheWeaponText) {
    // A copy, so the edits below do not reach the shared tables.
    Item w = *t().weapon("greataxe");
    // Accuracy and damage are shown times ten, 0.5 as 5 and 3 as 30; block, range and size appear
    // as they are.
    w.acc = 0.5;
    w.dmg = 3;
    w.arm = 2;
    w.range = 1;
    w.weight = 1.5;
    w.size = 1;
    // A zero resistance gets no line, so only fire is expected in the text.
    w.resist = {{"slash", 0}, {"fire", -20}};
    const Trait& thorn = *t().generic_table.trait_data.find("ThornGuard");
    const std::string text = armory_view::weapon_text(w, t());
    EXPECT_EQ(text, w.name + "\n\n[color=#707070]" + w.rumor + "..found in the [color=#9000a0]void[/color][/color]"
                    "\n\n[color=#ffa050]5 [color=#a0a0a0]Accuracy[/color][/color]"
                    "\n[color=#ff8030]30 [color=#a0a0a0]Hit[/color][/color] " + translate::damage_type("slash") +
                    "\n[color=#5050ff]2 [color=#a0a0a0]Block[/color][/color]\n"
                    "\n[color=#c0c0c0]1[/color] [color=#a0a0a0]Range[/color] \n"
                    "\n[color=#ff0000]1.5 [/color][color=#a0a0a0]Encumbrance[/color]"
                    "\n[color=#ff0000]1 [/color][color=#a0a0a0]Weapon Size[/color]\n"
                    "\n" + translate::damage_type_to_color("fire") + "Resist [/color]" + translate::damage_type("fire") +
                    "[color=#ff5050] -20%[/color]" + translate::get_shield_or_aoe_text(w) + "\n"
                    "\n[img]" + thorn.sprite + "[/img]\n[color=#c0c0c0]" + thorn.Description + "\n");
    // Found in the lands: no Void origin.
    w.rarity = 1;
    EXPECT_EQ(armory_view::weapon_text(w, t()).find("found in the"), std::string::npos);
}

TEST_F(ArmoryTest, TheArmourTextSignsItsInflexibility) {
    struct Case {
        double inflex;
        const char* line;
    } cases[] = {
        {0, "\n[color=#50ff50]0[/color] [color=#a0a0a0]Inflexibility[/color]\n"},
        {2, "\n[color=#ff0000]+2 [color=#a0a0a0]Inflexibility[/color][/color]\n"},
        {-1, "\n[color=#50ff50]-1[/color] [color=#a0a0a0]Inflexibility[/color]\n"},
    };
    Item a = *t().armor("leather_chest");
    for (const Case& c : cases) {
        // Only a value above zero takes a plus sign and red. Zero and below are green, and there
        // the colour closes before the label.
        a.inflex = c.inflex;
        const std::string text = armory_view::armor_text(a, t());
        EXPECT_NE(text.find(c.line), std::string::npos) << c.inflex << "\n" << text;
    }
    EXPECT_NE(armory_view::armor_text(a, t()).find("Resist [/color]" + translate::damage_type("fire") + "[color=#50ff50] 10%"),
              std::string::npos);
    // Each ability place ends a line, "none" or not.
    const std::string text = armory_view::armor_text(a, t());
    // 17 is the length of the expected ending: 15 characters of colour tag and two line breaks.
    EXPECT_EQ(text.substr(text.size() - 17), "[color=#c0c0c0]\n\n");
}

TEST_F(ArmoryTest, SearchFieldsKeepTheirEntriesBright) {
    ArmoryScreen& a = open();
    struct Case {
        const char* search;
        std::vector<std::string> bright;
    } cases[] = {
        {"armor", {"cloth_head", "leather_chest", "iron_leg", "cloth_hand"}},
        {"weapon", {"shortsword", "bow", "greataxe", "buckler"}},
        {"slash", {"shortsword", "greataxe"}},
        {"attacks area", {"greataxe"}},     // the area text, markup removed
        {"thornguard.", {"greataxe"}},      // its ability's description
        {"greataxe", {"greataxe"}},
        {"", {"shortsword", "bow", "greataxe", "buckler", "cloth_head", "leather_chest", "iron_leg", "cloth_hand"}},
    };
    for (const Case& c : cases) {
        // One screen serves all rows, so each search must fully replace the one before it.
        a.set_search(c.search);
        for (size_t i = 0; i < a.entries().size(); ++i) {
            const bool hit = std::find(c.bright.begin(), c.bright.end(), a.entries()[i].title) != c.bright.end();
            EXPECT_EQ(a.tint_of(i) == armory_view::kMiss, !hit) << c.search << " " << a.entries()[i].title;
        }
    }
}

TEST_F(ArmoryTest, LeavesOnceForTheScreenItWasOpenedFrom) {
    for (const char* from : {"start", "game"}) {
        ArmoryScreen& a = open(from);
        send("escape");
        // The escape has already left the screen, so a further quit is refused and adds no second
        // label.
        EXPECT_FALSE(a.quit());
        EXPECT_EQ(root_.asked, std::vector<std::string>{from});
    }
}

}  // namespace
}  // namespace quelm::testing_menus
