// The prestige window: availability and its dimming, the popup's action line, Become and
// its gates, victory markers, search, cycling, the list's rows and columns, and the way
// in from and back to the powers window.
#include <gtest/gtest.h>

#include "core/turn_engine.h"
#include "display/display_fixture.h"
#include "display/hud.h"
#include "platform/widgets.h"
#include "windows/character_windows.h"
#include "windows/powers_window.h"
#include "board/prestige.h"
#include "windows/prestige_window.h"
#include "windows_fixture.h"

namespace quelm {
namespace {

// Drives the prestige window with key and mouse events and with direct calls, and checks what it
// lights, shows and grants. Most tests run it alone in a scene tree, where callbacks record
// sounds, opened windows and learned titles in vectors that the assertions read. Tests give the
// player powers before opening the window, then compare its entries and the player's abilities.
// The last test uses the real HUD instead and follows the whole path from the powers window and
// back.
class PrestigeWindowTest : public ShippedPlayerTest {
protected:
    PrestigeWindow& open() {
        PrestigeDeps d;
        Services* s = &services();
        // Looks the player up on each call instead of keeping a pointer, and yields null if the
        // current one is not a Player.
        d.player = [s]() { return dynamic_cast<Player*>(s->current->player()); };
        d.tables = s->tables.get();
        d.sheet = s->sheet.get();
        // This and the marker callback read the fixture's members when called, so a test sets
        // feats and markers before opening the window.
        d.feats = [this] { return feats; };
        d.victory_markers = [this] { return markers; };
        d.gamepad_mode = [] { return std::string("full"); };
        d.play_sound = [this](const std::string& n) { sounds.push_back(n); };
        d.open_window = [this](const std::string& k) { opened.push_back(k); };
        d.learn = [this](const std::string& t, const std::string&) { learned.push_back(t); };
        auto& w = tree.root().add<PrestigeWindow>(std::move(d));
        // Runs after the callbacks have been moved in, as the window depends on them for its
        // player and tables.
        w.initiate();
        return w;
    }
    // Sends only the press, with no release after it.
    void send(const std::string& action) {
        InputEvent ev = InputEvent::make_action(action, true);
        tree.dispatch(ev);
    }
    SceneTree tree;
    std::vector<std::string> feats, sounds, opened, learned;
    bool markers = false;
};

TEST_F(PrestigeWindowTest, NothingAvailable) {
    PrestigeWindow& w = open();
    ASSERT_EQ(w.entries().size(), 77u);
    for (const auto& e : w.entries()) EXPECT_FALSE(e.lit) << e.trait.title;
    EXPECT_EQ(w.button_selected, w.entries().front().name) << "the table's first class";
    EXPECT_EQ(w.elements_text(), "[color=#c0c0c0][color=#707070]Acquire powers to unlock...[/color]");
    EXPECT_EQ(w.description().rfind("[color=#c0c0c0]- [color=#a0a0a0]Requires ", 0), 0u);
    // Closing does not hide the popup here: it stays visible and its action line speaks for the
    // selected class.
    w.close_popup();
    EXPECT_TRUE(w.popup_visible);
    EXPECT_EQ(w.action_line(), "[center][color=#505050]requirements unmet[/color]");
    // The key and the direct call are separate ways to a grant, and each must refuse an unmet
    // class.
    send("1");
    w.learn_prestige(w.button_selected);
    EXPECT_TRUE(learned.empty());
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(prestige_held(player->get_traits()));
}

TEST_F(PrestigeWindowTest, BecomeAnAvailableClass) {
    know("Aim", 9);  // 27 Martial points: Paragon, Champion, Strijela
    PrestigeWindow& w = open();
    // Selection starts on an available class when there is one. With none it falls to the first
    // entry, as in the test above.
    const PrestigeWindow::Entry* sel = w.entry(w.button_selected);
    ASSERT_NE(sel, nullptr);
    EXPECT_TRUE(sel->available);
    int lit = 0;
    for (const auto& e : w.entries()) lit += e.lit;
    EXPECT_EQ(lit, 3);
    // Key "1" acts on the hovered class: a dimmed one does nothing.
    w.enter("C_Ogham");
    send("1");
    EXPECT_TRUE(learned.empty());
    // Key "1" follows the hover, so Ogham has to be left before the selected class can receive it.
    w.leave();
    w.press(w.button_selected);
    EXPECT_TRUE(w.popup_visible);
    EXPECT_EQ(w.action_line(), "[center][color=#c0c0c0][[color=#ffff50]1[/color]] Become![/color]");
    // Copied first because sel points at an entry held by the window, and becoming the class leads
    // out of that window.
    const std::string title = sel->trait.title;
    send("1");
    EXPECT_EQ(learned, std::vector<std::string>{title});
    EXPECT_TRUE(player->abilities.count(title));
    EXPECT_EQ(sounds.back(), "Invoke");
    EXPECT_EQ(opened, std::vector<std::string>{"traits"});
}

TEST_F(PrestigeWindowTest, VictoriousClassesAndMarkers) {
    feats = {"Paragon"};
    // The word in the description depends on the feats alone, while the marker on the list also
    // needs the setting. Both passes therefore expect the same text but a different victory_shown.
    for (bool on : {false, true}) {
        markers = on;
        PrestigeWindow& w = open();
        w.enter("C_Paragon");
        EXPECT_NE(w.description().find("   [color=#707070]~victorious~[/color]"), std::string::npos);
        EXPECT_EQ(w.victory_shown("C_Paragon"), on);
        EXPECT_FALSE(w.victory_shown("C_Ogham"));
        w.enter("C_Ogham");
        EXPECT_EQ(w.description().find("~victorious~"), std::string::npos);
        w.close();
        // Finishes the removal of the closed window before the next pass adds another to the same
        // tree.
        tree.flush_frees();
    }
}

TEST_F(PrestigeWindowTest, SearchOverridesAvailability) {
    know("Aim", 9);
    PrestigeWindow& w = open();
    ASSERT_TRUE(w.entry("C_Champion")->available);
    // lit is how an entry looks and available is whether it can be granted. A search changes only
    // the first: Ogham lights up and Champion dims, while the grant still goes by availability.
    // The lower-case query also matches "Glory", so case is ignored.
    w.set_search("glory");
    EXPECT_TRUE(w.entry("C_Ogham")->lit) << "its requirement names Glory";
    EXPECT_FALSE(w.entry("C_Champion")->lit);
    w.learn_prestige("C_Ogham");
    EXPECT_TRUE(learned.empty()) << "a lit but unavailable class is not granted";
    w.set_search("");
    EXPECT_FALSE(w.entry("C_Ogham")->lit);
    EXPECT_TRUE(w.entry("C_Champion")->lit);
}

TEST_F(PrestigeWindowTest, ListLayoutCyclingAndGrid) {
    PrestigeWindow& w = open();
    const auto& es = w.entries();
    // Nine to a row (x 64 .. 320), each row starting again at column 1.
    EXPECT_EQ(es[0].index_x, 1);
    // index_x counts from 1 and row from 0, so entry 9 is column 1 of row 1. Nine columns from 64
    // to 320 lie 32 apart.
    EXPECT_EQ(es[8].index_x, 9);
    EXPECT_EQ(es[9].index_x, 1);
    EXPECT_EQ(es[9].row, 1);
    // Column 0 holds only the quit button, which lines up grid column n with the entries whose
    // index_x is n: 1 + 9 = 10 columns.
    const auto cols = w.grid_columns();
    ASSERT_EQ(cols.size(), 10u);
    EXPECT_EQ(cols[0], WindowGrid::Column{"Button_Quit"});
    EXPECT_EQ(cols[1].front(), "List/" + es[0].name);
    EXPECT_EQ(cols[1][1], "List/" + es[9].name);
    w.enter(es.back().name);
    w.press(es.back().name);
    send("tab");
    EXPECT_EQ(w.button_selected, es.front().name) << "wraps to the first";
    send("escape");
    EXPECT_EQ(opened, std::vector<std::string>{"traits"});
}

TEST_F(PrestigeWindowTest, KeysTypedInTheSearchBoxAreText) {
    // Without an available class, "1" would grant nothing anyway and the last check would prove
    // nothing.
    know("Aim", 9);
    PrestigeWindow& w = open();
    auto* box = w.find_as<TextInput>("Search");
    ASSERT_NE(box, nullptr);
    // Focus comes from a full click, press then release, at the centre of the box.
    for (bool down : {true, false}) {
        InputEvent click = InputEvent::make_mouse_button(MouseButton::Left, down, box->global_rect().center());
        tree.dispatch(click);
    }
    EXPECT_TRUE(box->focused());
    for (const char* k : {"R", "1"}) {
        // Each key arrives twice, as an action and then as text. The action is the part that could
        // leave the window or grant a class, so the focused box has to keep it from doing so.
        InputEvent key = InputEvent::make_action(k == std::string("R") ? "r" : "1", true);
        tree.dispatch(key);
        InputEvent text = InputEvent::make_text(k);
        tree.dispatch(text);
    }
    EXPECT_TRUE(w.is_typing);
    EXPECT_EQ(box->text(), "r1") << "lower-cased as typed";
    EXPECT_TRUE(opened.empty()) << "\"r\" did not leave";
    EXPECT_TRUE(learned.empty()) << "\"1\" granted nothing";
}

class PrestigeThroughHudTest : public ShippedHudTest {};

TEST_F(PrestigeThroughHudTest, FromThePowersWindowAndBack) {
    know("Aim", 9);
    services().sheet->title_class = "Amir";
    player->title_class = "Amir";
    send("p");
    ASSERT_NE(find<PowersWindow>(), nullptr);
    send("r");
    PrestigeWindow* w = find<PrestigeWindow>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(find<PowersWindow>(), nullptr);
    EXPECT_EQ(hud->get_open_windows(), std::vector<std::string>{"prestige"});
    send("escape");
    ASSERT_NE(find<PowersWindow>(), nullptr) << "leaving opens the powers window";
    send("r");
    // Looked up again because leaving removed the earlier window, and the old pointer must not be
    // used.
    w = find<PrestigeWindow>();
    ASSERT_NE(w, nullptr);
    const std::string title = w->entry(w->button_selected)->trait.title;
    send("1");
    PowersWindow* pw = find<PowersWindow>();
    ASSERT_NE(pw, nullptr);
    // The powers window names its entry with "P_" before the title, whereas this window's list
    // uses "C_".
    EXPECT_EQ(pw->names_in(PowersWindow::Row::Prestige), std::vector<std::string>{"P_" + title});
    EXPECT_EQ(services().sheet->title_class, "Amir " + services().tables->generic_table.trait_data.find(title)->Name);
    EXPECT_TRUE(game().console_has("prestige searched"));
    EXPECT_TRUE(game().console_has("prestige added!"));
    // With a class held, "r" leaves the powers window open, so the single escape below is enough
    // to close everything and resume the engine.
    send("r");
    EXPECT_EQ(find<PrestigeWindow>(), nullptr) << "one class a run";
    send("escape");
    EXPECT_TRUE(hud->get_open_windows().empty());
    EXPECT_FALSE(services().engine->PAUSED());
}

}  // namespace
}  // namespace quelm
