// The ability book: which powers and classes it lists and where, the detail texts, the
// search and its tints, the victory marks and the way back.
#include "core/text.h"
#include "menus/ability_book_screen.h"
#include "compendium_fixture.h"
#include "board/prestige.h"

namespace quelm::testing_menus {
namespace {

class AbilityBookTest : public CompendiumTest {
protected:
    AbilityBookScreen& open(std::vector<std::string> feats = {}, bool markers = true) {
        Json& sd = services().settings->settings_data;
        sd["feats"] = Json(feats);
        sd["victory_markers"] = markers;
        return show<AbilityBookScreen>(make_ability_book_screen(*ctx_, all_screens()));
    }
    const Trait& power(const std::string& t) { return *services().tables->power_table.trait_data.find(t); }
    const Trait& generic(const std::string& t) { return *services().tables->generic_table.trait_data.find(t); }
};

TEST_F(AbilityBookTest, ReadyPowersThenTheClassesBelowAnEmptyRow) {
    AbilityBookScreen& b = open();
    std::vector<std::string> titles, types;
    for (const CompendiumEntry& e : b.entries()) {
        titles.push_back(e.title);
        types.push_back(e.type);
    }
    // Frostbite and Odd are not ready.
    EXPECT_EQ(titles, (std::vector<std::string>{"Fireball", "Bloodlet", "IronSkin", "Anroth", "Mura"}));
    EXPECT_EQ(types, (std::vector<std::string>{"power", "power", "power", "prestige", "prestige"}));
    EXPECT_EQ(b.entries()[2].at, (Vec2{64, 0}));
    EXPECT_EQ(b.entries()[3].at, (Vec2{0, 64}));  // row 2: row 1 stays empty
    EXPECT_EQ(b.entries()[4].at, (Vec2{32, 64}));
    EXPECT_EQ(b.selected(), 0u);
    EXPECT_EQ(b.detail(), book_view::detail(power("Fireball"), false, *services().tables, {}));
    // The grid: a column per used entry column, then Quit.
    ASSERT_EQ(b.grid().size(), 4u);
    EXPECT_EQ(b.grid()[0].size(), 2u);
    EXPECT_EQ(b.grid()[2].size(), 1u);
    EXPECT_EQ(b.grid().back().front()->name, "Quit");
}

TEST_F(AbilityBookTest, TheRowsOfTheGridLineUpWhenTheLastPowerRowIsShort) {
    // Fourteen powers: the prestige rows start under a row that fills only column 0.
    std::vector<CompendiumEntry> list(16);
    for (size_t i = 0; i < 14; ++i) list[i].type = "power";
    list[14].type = list[15].type = "prestige";
    const int next = compendium::place(list, 0, book_view::kPerRow, 0);
    EXPECT_EQ(next, 1);
    EXPECT_EQ(compendium::place(list, 14, book_view::kPerRow, next + 2), 3);
    EXPECT_EQ(list[13].at, (Vec2{0, 32}));
    EXPECT_EQ(list[14].at, (Vec2{0, 96}));
    EXPECT_EQ(list[15].at, (Vec2{32, 96}));
}

TEST_F(AbilityBookTest, DetailTexts) {
    const DataTables& t = *services().tables;
    const Buff& bleed = *t.buff_table.buff_data.find("Bleed");
    EXPECT_EQ(book_view::detail(power("Fireball"), false, t, {}),
              "[color=#c0c0c0]" + power("Fireball").Name + "\n\n[img]Pev_Sprite/TraitIcons/Fireball.png[/img]"
              "\n\nCost [color=#ffff50]3[/color], " + translate::element("Fire") + "\n\n" + power("Fireball").Description);
    const std::string blood = book_view::detail(power("Bloodlet"), false, t, {});
    const std::string effect = "\n\n[color=#707070]Effect[/color]\n" + bleed.color + bleed.name + ": [/color]" + bleed.description;
    EXPECT_EQ(blood.substr(blood.size() - effect.size()), effect);
    // A class won with says so whatever the markers setting; its requirement stands in for a cost.
    const std::string anroth = book_view::detail(generic("Anroth"), true, t, {"Anroth"});
    EXPECT_EQ(anroth.rfind("[color=#c0c0c0]" + generic("Anroth").Name + "   [color=#707070]~victorious~[/color]\n\n", 0), 0u);
    EXPECT_NE(anroth.find("\n\n" + prestige_requirement_text("Anroth") + "\n\n"), std::string::npos);
    EXPECT_EQ(anroth.find("Cost"), std::string::npos);
}

TEST_F(AbilityBookTest, VictoryMarksFollowTheSetting) {
    struct Case {
        bool markers;
        bool anroth_mark;
    } cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        AbilityBookScreen& b = open({"Anroth"}, c.markers);
        EXPECT_EQ(b.victory_mark_shown(at(b, "Anroth")), c.anroth_mark);
        EXPECT_FALSE(b.victory_mark_shown(at(b, "Mura")));
        EXPECT_FALSE(b.victory_mark_shown(at(b, "Fireball")));  // powers carry no mark
        b.select(at(b, "Anroth"));
        EXPECT_NE(b.detail().find("~victorious~"), std::string::npos);
    }
}

TEST_F(AbilityBookTest, SearchDimsWhatItMissesSelectedOrNot) {
    AbilityBookScreen& b = open();
    const Tint3 bright{}, grey{0.5f, 0.5f, 0.5f};
    struct Case {
        const char* search;
        std::vector<std::string> bright;
    } cases[] = {
        {"", {"Fireball", "Bloodlet", "IronSkin", "Anroth", "Mura"}},
        {"search...", {"Fireball", "Bloodlet", "IronSkin", "Anroth", "Mura"}},
        {"martial", {"IronSkin"}},               // the label of the element Body
        {"bleed buff", {"Bloodlet"}},            // through its buff only
        {"requires", {"Anroth", "Mura"}},        // the requirement text
        {"fireball.", {"Fireball"}},             // the description without its markup
        {"color", {}},                           // markup is no text
    };
    for (const Case& c : cases) {
        b.set_search(c.search);
        for (size_t i = 0; i < b.entries().size(); ++i) {
            const bool hit = std::find(c.bright.begin(), c.bright.end(), b.entries()[i].title) != c.bright.end();
            const Tint3 want = !hit ? book_view::kMiss : i == 0 ? bright : grey;
            EXPECT_EQ(b.tint_of(i), want) << c.search << " " << b.entries()[i].title;
        }
    }
    // The dimmed selected entry still shows its detail.
    b.set_search("martial");
    b.select(0);
    EXPECT_EQ(b.tint_of(0), book_view::kMiss);
    EXPECT_NE(b.detail().find("Fireball"), std::string::npos);
}

TEST_F(AbilityBookTest, TabWrapsAndTheBookLeadsBackToCreationOnce) {
    AbilityBookScreen& b = open();
    b.select(b.entries().size() - 1);
    send("tab");
    EXPECT_EQ(b.selected(), 0u);
    // Held, it steps again every fifteen frames.
    InputEvent down = InputEvent::make_action("tab", true);
    tree_.dispatch(down);
    EXPECT_EQ(b.selected(), 1u);
    frames(15);
    EXPECT_EQ(b.selected(), 2u);
    InputEvent up = InputEvent::make_action("tab", false);
    tree_.dispatch(up);
    frames(30);
    EXPECT_EQ(b.selected(), 2u);
    send("escape");
    send("escape");
    EXPECT_TRUE(b.scene_disabled());
    EXPECT_EQ(root_.asked, std::vector<std::string>{"start"});
}

}  // namespace
}  // namespace quelm::testing_menus
