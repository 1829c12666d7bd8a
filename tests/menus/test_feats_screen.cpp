// The feats screen: the list of feats and prestige classes, the tally, the detail with its
// lore, the tints, Tab and the pointer, and the graveyard back-fill it runs first.
#include "menus/feats_screen.h"
#include "menus/graveyard.h"
#include "records_fixture.h"
#include "test_creation_fixture.h"

namespace quelm::testing_menus {
namespace {

// Sets the profile's feats first and then opens the screen through the menu fixture, so each test
// decides what counts as achieved.
class FeatsScreenTest : public MenuTest {
protected:
    // The back-fill is done unless a test wants it.
    void won(std::vector<std::string> feats, bool backfilled = true) {
        // Replaces the whole list and does not add to it. The change is made in memory only.
        Json& sd = services().settings->settings_data;
        sd["feats"] = Json(feats);
        sd["feats_updated2"] = backfilled;
    }
    FeatsScreen& open() { return show<FeatsScreen>(make_feats_screen(*ctx_)); }
    // A title that is not found fails the test but returns 0, so the lines after it still read a
    // valid entry as long as the list is not empty.
    size_t index_of(const FeatsScreen& f, const std::string& title) {
        for (size_t i = 0; i < f.entries().size(); ++i)
            if (f.entries()[i].title == title) return i;
        ADD_FAILURE() << "no entry " << title;
        return 0;
    }
};

TEST_F(FeatsScreenTest, NothingAchievedShowsDarkBarsAndDimEntries) {
    won({});
    FeatsScreen& f = open();
    // The twelve feats of the table, then the two prestige classes.
    ASSERT_EQ(f.entries().size(), 14u);
    EXPECT_EQ(f.entries().front().title, "victory");
    EXPECT_EQ(f.entries()[12].type, "prestige");
    EXPECT_EQ(f.entries()[12].title, "Anroth");
    EXPECT_EQ(f.entries()[11].index_x, 0);  // the twelfth starts the second row
    EXPECT_EQ(f.entries()[12].index_x, 1);  // and the prestige classes go on from there
    // One bar stands for each entry, so fourteen dark ones here. The bright colour tag stays even
    // when it has no bar to colour.
    EXPECT_EQ(f.tally(), "[color=#707070]Feats achieved...   [color=#ff80ff][color=#404040]||||||||||||||   "
                         "[color=#ff80ff]0 [color=#707070]/14");
    EXPECT_EQ(f.selected(), 0u);
    // Brightness has three levels: 0.2 for an entry not achieved, 0.6 when such an entry is
    // selected or under the pointer, and 1.0 once it is achieved.
    EXPECT_FLOAT_EQ(f.brightness_of(0), 0.6f);
    for (size_t i = 1; i < f.entries().size(); ++i) EXPECT_FLOAT_EQ(f.brightness_of(i), 0.2f) << i;
    EXPECT_EQ(f.detail().rfind("[color=#707070]", 0), 0u);
    EXPECT_NE(f.detail().find("\n\nYet to be achieved..."), std::string::npos);
    EXPECT_EQ(f.detail().find("[color=#909090]"), std::string::npos) << "no lore before it is won";
    // A row holds eleven entries, which gives eleven columns, and Quit has a twelfth to itself.
    // The first column has two buttons, for entries 0 and 11.
    EXPECT_EQ(f.grid().size(), 12u);
    EXPECT_EQ(f.grid()[0].size(), 2u);
    ASSERT_EQ(f.grid().back().size(), 1u);
    EXPECT_EQ(f.grid().back()[0]->name, "Quit");
}

TEST_F(FeatsScreenTest, AchievedEntriesShowTheirLoreAndCountInTheTally) {
    // "Gone" is no entry of the list: it does not count.
    won({"victory", "fire", "Anroth", "Gone"});
    FeatsScreen& f = open();
    // Three of the four labels are entries of the list, so three bright bars and eleven dark ones
    // make up the fourteen.
    EXPECT_EQ(f.tally(), "[color=#707070]Feats achieved...   [color=#ff80ff]|||[color=#404040]|||||||||||   "
                         "[color=#ff80ff]3 [color=#707070]/14");
    const DataTables& t = *services().tables;
    struct Case {
        const char* title;
        const char* lore;
    } cases[] = {
        {"victory", "[color=#909090]The bell falls silent.[/color]"},
        {"Anroth", "[color=#909090]Lore impending...[/color]"},  // its lore text is null
        {"fire", "[color=#909090]O glorious Quelm...[/color]"},  // no lore record
    };
    for (const Case& c : cases) {
        const FeatEntry& e = f.entries()[index_of(f, c.title)];
        ASSERT_TRUE(e.unlocked) << c.title;
        // The text is asked for directly, so the three entries can be checked without selecting
        // each one in turn.
        const std::string d = feat_view::detail(e, t);
        EXPECT_EQ(d.rfind("[color=#a0a0a0]" + e.name + "\n\n", 0), 0u) << d;
        EXPECT_NE(d.find("\n\n" + std::string(c.lore) + "\n\n"), std::string::npos) << d;
        const std::string end = "\n\n[color=#ff80ff]Achieved!";
        // Compared as an ending, so nothing may follow it. A detail shorter than this ending would
        // make substr throw instead of failing the comparison.
        EXPECT_EQ(d.substr(d.size() - end.size()), end) << d;
    }
    const FeatEntry& anroth = f.entries()[index_of(f, "Anroth")];
    // The description of a prestige class is a sentence made from its name, while the feat below
    // shows its own description.
    EXPECT_NE(feat_view::detail(anroth, t).find("\n\nVictory with the " + anroth.name + " prestige class\n\n"),
              std::string::npos);
    const FeatEntry& fire = f.entries()[index_of(f, "fire")];
    EXPECT_NE(feat_view::detail(fire, t).find("\n\n" + fire.description + "\n\n"), std::string::npos);
    // Achieved entries stay bright, selected or not.
    EXPECT_FLOAT_EQ(f.brightness_of(0), 1.0f);
    // Moves the selection off entry 0, which shows that its full brightness comes from being
    // achieved and not from being selected.
    f.select(1);
    EXPECT_FLOAT_EQ(f.brightness_of(0), 1.0f);
    EXPECT_FLOAT_EQ(f.brightness_of(index_of(f, "Anroth")), 1.0f);
    // Buttons are named by position in the list, so Feat0 is "victory" and Feat1 is an entry not
    // achieved here.
    EXPECT_TRUE(f.find_as<Node>("Buttons/Feat0/unlocked")->visible);
    EXPECT_FALSE(f.find_as<Node>("Buttons/Feat1/unlocked")->visible);
}

TEST_F(FeatsScreenTest, TabAndThePointerChooseWhatTheDetailShows) {
    won({});
    FeatsScreen& f = open();
    // Entry 13 is the last of the fourteen, so one step of Tab has to wrap round to 0.
    f.select(13);
    send("tab");
    EXPECT_EQ(f.selected(), 0u);
    EXPECT_NE(f.detail().find(f.entries()[0].name), std::string::npos);
    auto* third = dynamic_cast<Button*>(f.find_descendant("Feat2"));
    ASSERT_NE(third, nullptr);
    // Called on the button itself, without a pointer event through the tree. Hovering decides what
    // the detail shows but does not move the selection, so leaving the button brings back entry 0.
    third->mouse_entered();
    EXPECT_EQ(f.hovered(), 2u);
    EXPECT_EQ(f.detail(), feat_view::detail(f.entries()[2], *services().tables));
    EXPECT_FLOAT_EQ(f.brightness_of(2), 0.6f);
    third->mouse_exited();
    EXPECT_FALSE(f.hovered());
    EXPECT_EQ(f.detail(), feat_view::detail(f.entries()[0], *services().tables));
    // The Clear button only shows a note while the pointer is on it.
    auto* clear = dynamic_cast<Button*>(f.find_descendant("Clear"));
    clear->mouse_entered();
    EXPECT_EQ(f.detail(), FeatsScreen::kClearNote);
    clear->press();
    EXPECT_TRUE(root_.asked.empty());
    clear->mouse_exited();
    EXPECT_EQ(f.detail(), feat_view::detail(f.entries()[0], *services().tables));
    send("escape");
    // The second escape must add nothing: two presses still leave one request. It is kept as plain
    // "first", so it came through transition and not new_screen.
    send("escape");
    EXPECT_EQ(root_.asked, std::vector<std::string>{"first"});
}

// "Nothing to clear" is true only while no feat is achieved.
TEST_F(FeatsScreenTest, TheClearNoteFollowsWhatIsAchieved) {
    won({});
    FeatsScreen& none = open();
    dynamic_cast<Button*>(none.find_descendant("Clear"))->mouse_entered();
    EXPECT_EQ(none.detail(), FeatsScreen::kClearNote);
    // Takes the title from the list itself, so the test does not depend on which feat comes first.
    won({feat_view::entries(*services().tables, {}).front().title});
    // Opening again takes the earlier screen off the tree, so the reference to it must not be used
    // from here on.
    FeatsScreen& some = open();
    dynamic_cast<Button*>(some.find_descendant("Clear"))->mouse_entered();
    EXPECT_EQ(some.detail(), FeatsScreen::kClearNoteAchieved);
}

TEST_F(FeatsScreenTest, HeldTabStepsAgainEveryFifteenFrames) {
    won({});
    FeatsScreen& f = open();
    // The press is sent without its release, so the frames in between run with the key held.
    InputEvent down = InputEvent::make_action("tab", true);
    tree_.dispatch(down);
    EXPECT_EQ(f.selected(), 1u);
    // The press itself makes the first step, from 0 to 1. Fourteen frames change nothing and the
    // fifteenth brings the second step.
    frames(14);
    EXPECT_EQ(f.selected(), 1u);
    frames(1);
    EXPECT_EQ(f.selected(), 2u);
    InputEvent up = InputEvent::make_action("tab", false);
    tree_.dispatch(up);
    // Enough frames for two more steps if the key still counted as held, so an unchanged selection
    // shows that the release ended the repeat.
    frames(30);
    EXPECT_EQ(f.selected(), 2u);
}

TEST_F(FeatsScreenTest, FirstVisitCountsTheVictoriesOfTheGraveyard) {
    Json s = testing_records::sheet_record("Ada", 12);
    s["abilities"]["Mura"] = testing_records::trait("Mura", true, "prestige", "");
    s["score_data"]["condition"] = "victory";
    Json g = Json{{"EXISTS", true}, {"Ada", Graveyard::make_entry(s, 30)}};
    // Written to the user directory before the screen opens, through a Graveyard object of the
    // test's own, so the screen has to find the entry there by itself.
    ASSERT_TRUE(Graveyard(services().console, user_dir()).saveData(g));
    // The false leaves the back-fill still to be done. With true the graveyard would be passed
    // over and nothing would be unlocked.
    won({}, false);
    FeatsScreen& f = open();
    EXPECT_TRUE(f.entries()[index_of(f, "Mura")].unlocked);
    EXPECT_TRUE(f.entries()[index_of(f, "victory")].unlocked);
    // The one entry accounts for both: its condition gives "victory" and its prestige trait gives
    // Mura.
    EXPECT_NE(f.tally().find("[color=#ff80ff]2 [color=#707070]/14"), std::string::npos);
    EXPECT_EQ(services().settings->settings_data["feats_updated2"], true);
}

}  // namespace
}  // namespace quelm::testing_menus
