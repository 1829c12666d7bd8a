// The options menu (labels, wrapping, restore, the quit flows) and the level-up screen.
#include <gtest/gtest.h>

#include "core/ui_state.h"

#include <algorithm>

#include "core/current_level.h"
#include "core/interfaces.h"
#include "core/turn_engine.h"
#include "core/settings.h"
#include "core/sheet.h"
#include "core/world_state.h"
#include "core/message_log.h"
#include "display/auto_level_button.h"
#include "display/hud.h"
#include "platform/files.h"
#include "display/level_up_window.h"
#include "display/options_menu.h"
#include "display_fixture.h"
#include "platform/widgets.h"

namespace quelm {
namespace {

class OptionsTest : public DisplayTest {};

TEST_F(OptionsTest, CycledValuesWrapAndVolumesClamp) {
    SettingsProfile& st = *services().settings;
    // 5 is the last auto_level value, so the next press wraps to 0.
    st.set("auto_level", 5);
    EXPECT_EQ(option_label(st, "ButtonAutoLevel"), "[center][color=#ff2090]Random[/color]");
    option_press(st, "ButtonAutoLevel");
    EXPECT_EQ(st.get_int("auto_level"), 0);
    EXPECT_EQ(option_label(st, "ButtonAutoLevel"), "[center][color=#808080]none[/color]");
    // Written past set(), straight into the data. An fps of 7 has no label of its own, so it is
    // shown as none, and a press goes on from there to 1 instead of counting up to 8.
    st.settings_data["fps"] = 7;  // a hand-edited profile
    EXPECT_EQ(option_label(st, "ButtonFPS"), "[center][color=#808080]none[/color]");
    option_press(st, "ButtonFPS");
    EXPECT_EQ(st.get_int("fps"), 1);
    EXPECT_EQ(option_label(st, "ButtonFPS"), "[center][color=#ffff50]30[/color]");

    // Volumes stop at their ends where the cycled options wrap: Up at 5 stays 5, and Down at 0
    // stays 0. The line draws one bar for each step, so five bars here and none for the sounds
    // below.
    st.set("volume_music", 5);
    option_press(st, "Volume_Music/Up");
    EXPECT_EQ(st.get_int("volume_music"), 5);
    EXPECT_EQ(music_line(st), "[color=#5050af]Music[/color]  | | | | | ");
    st.set("volume_sounds", 0);
    option_press(st, "Volume_Sound/Down_sound");
    EXPECT_EQ(sound_line(st), "[color=#50af50]Sounds[/color] ");

    st.set("long_log", false);
    EXPECT_EQ(option_label(st, "ButtonLog"), "[center][color=#a08080]off[/color]");
    option_press(st, "ButtonLog");
    EXPECT_EQ(option_label(st, "ButtonLog"), "[center][color=#80a080]on[/color]");
    st.set("gamepad_mode", "none");
    // The last argument says whether a pad may be used. With false the press leaves the mode as it
    // was; with true the same press turns it on.
    option_press(st, "ButtonGamepad", false);
    EXPECT_EQ(st.get_text("gamepad_mode"), "none") << "no pad allowed: stays off";
    option_press(st, "ButtonGamepad", true);
    EXPECT_EQ(option_label(st, "ButtonGamepad"), "[center][color=#50ff50]active");
    option_press(st, "Button_Tan2");
    EXPECT_EQ(st.get_text("background_color"), "lightbrown");
    // The return value tells the caller whether the name belongs to an option.
    EXPECT_FALSE(option_press(st, "NoSuchButton"));
}

// Restoring resets the options but must leave what the player has earned: glory, the current cycle
// and the feats live in the same data as the options.
TEST_F(OptionsTest, RestoreKeepsProgress) {
    SettingsProfile& st = *services().settings;
    st.set("glory", 40);
    services().settings->settings_data["cycle_unlocked"] = 5;
    st.set("cycle_current", 3);
    st.settings_data["feats"] = Json::array({"Paragon"});
    // Set to the opposite of its default, whatever that is, so the last check fails if restoring
    // does nothing.
    st.set("long_log", !st.get_default()["long_log"].get<bool>());
    st.restore_defaults();
    EXPECT_EQ(st.get_int("glory"), 40);
    EXPECT_EQ(st.get_int("cycle_current"), 3);
    EXPECT_EQ(st.settings_data["feats"], Json::array({"Paragon"}));
    EXPECT_EQ(st.settings_data["long_log"], st.get_default()["long_log"]);
}

// Quit over place x state x winners_only.
TEST(QuitPlan, EveryPlaceAndOutcome) {
    // One row for each mix of three places, three states and winners_only, 18 in all. The fields
    // after winners_only are the expected plan, in the order in which the loop checks them.
    struct Case {
        const char* place;  // "path", "floor", "dust"
        const char* state;  // "alive", "dead", "victorious"
        bool winners_only;
        bool save, erase;
        const char* condition;
        bool grave, dust_key;
        const char* next;
    };
    // Only a living player on the path saves. The dust neither saves nor erases, and leads to the
    // graveyard instead of the score. A victory counts on the path alone; elsewhere it is scored
    // as an abandoned run. winners_only changes nothing but the grave of a player who died on the
    // path.
    const Case cases[] = {
        {"path", "alive", false, true, false, "", false, false, "start"},
        {"path", "alive", true, true, false, "", false, false, "start"},
        {"path", "dead", false, false, true, "death", true, false, "score"},
        {"path", "dead", true, false, true, "death", false, false, "score"},
        {"path", "victorious", false, false, true, "victory", true, false, "score"},
        {"path", "victorious", true, false, true, "victory", true, false, "score"},
        {"floor", "alive", false, false, true, "abandon", false, false, "score"},
        {"floor", "alive", true, false, true, "abandon", false, false, "score"},
        {"floor", "dead", false, false, true, "death", true, false, "score"},
        {"floor", "dead", true, false, true, "death", false, false, "score"},
        {"floor", "victorious", false, false, true, "abandon", false, false, "score"},
        {"floor", "victorious", true, false, true, "abandon", false, false, "score"},
        {"dust", "alive", false, false, false, "abandon", false, true, "graveyard"},
        {"dust", "alive", true, false, false, "abandon", false, true, "graveyard"},
        {"dust", "dead", false, false, false, "death", false, true, "graveyard"},
        {"dust", "dead", true, false, false, "death", false, true, "graveyard"},
        {"dust", "victorious", false, false, false, "abandon", false, true, "graveyard"},
        {"dust", "victorious", true, false, false, "abandon", false, true, "graveyard"},
    };
    for (const Case& c : cases) {
        QuitFacts f;
        // A floor is the case where both on_path and dust are false; there is no flag of its own
        // for it.
        f.on_path = std::string(c.place) == "path";
        f.dust = std::string(c.place) == "dust";
        f.dead = std::string(c.state) == "dead";
        f.victorious = std::string(c.state) == "victorious";
        f.winners_only = c.winners_only;
        const QuitPlan p = plan_quit(f);
        // Builds a name such as "path/dead/winners", since the checks share one loop and a failure
        // would not show its row otherwise.
        const std::string what = std::string(c.place) + "/" + c.state + (c.winners_only ? "/winners" : "");
        EXPECT_EQ(p.save_run, c.save) << what;
        EXPECT_EQ(p.erase_run, c.erase) << what;
        EXPECT_EQ(p.score_condition, c.condition) << what;
        EXPECT_EQ(p.graveyard_add, c.grave) << what;
        EXPECT_EQ(p.dust_key, c.dust_key) << what;
        EXPECT_EQ(p.next_screen, c.next) << what;
    }
    // The flags are added one at a time to show which wins. Dust overrides on_path, so the label
    // stops offering a save, and dead overrides dust, as nothing is left to abandon.
    QuitFacts path{.on_path = true};
    EXPECT_EQ(quit_label(path), "[color=#00ff00]Save[/color] & [color=#ff4000]Quit[/color]");
    path.dust = true;
    EXPECT_EQ(quit_label(path), "  [color=#ff4000]Abandon[/color]     [color=#707070]you cannot save on the Path of Dust[/color]");
    path.dead = true;
    EXPECT_EQ(quit_label(path), "   [color=#ff4000]Quit[/color]");
}

// Counts the calls only, so a test can tell a save from an erase and see that neither took place.
struct FakeStore : ISaveStore {
    int saves = 0, erases = 0;
    void save_run() override { ++saves; }
    void erase_run() override { ++erases; }
    bool player_alive() const override { return true; }
};
// Keeps the screens asked for, in order, without changing anything; new_screen() is ignored.
struct FakeScreens : IScreens {
    std::vector<std::string> to;
    void transition(const std::string& l) override { to.push_back(l); }
    void new_screen(const std::string&) override {}
};
// The three calls share one list, so their order can be checked as well as their arguments.
struct FakeFlow : IRunEndFlow {
    std::vector<std::string> calls;
    void build_score(const std::string& c) override { calls.push_back("score " + c); }
    void graveyard_add_player() override { calls.push_back("grave"); }
    void dust_key(const std::string& n, int64_t f) override { calls.push_back("dust " + n + " " + std::to_string(f)); }
};

class QuitFlowTest : public DisplayTest {
protected:
    // The services get plain pointers to members of this fixture, which therefore have to be taken
    // out again before the fixture goes.
    void SetUp() override {
        DisplayTest::SetUp();
        services().world->store = &store;
        services().screens = &screens;
    }
    // The pointers are cleared before the base teardown, so nothing that runs there can call into
    // the fakes.
    void TearDown() override {
        services().world->store = nullptr;
        services().screens = nullptr;
        DisplayTest::TearDown();
    }
    FakeStore store;
    FakeScreens screens;
    FakeFlow flow;
};

TEST_F(QuitFlowTest, FromTheTitleScreensQuitIsNeitherReachableNorEffective) {
    SceneTree tree;
    OptionsMenuDeps d{.s = services()};
    d.run_end = &flow;
    // Quitting depends on this callback and not only on how the menu was written, which is why
    // both are tried below.
    d.game_on_screen = [] { return false; };
    auto& m = tree.root().add<OptionsMenu>(d);
    m.write_menu("start");
    auto* q = m.find_as<Button>("Button_QuitGame");
    EXPECT_FALSE(q->visible);
    // Hiding the button is not enough for pad users, who move by focus; the hidden button must
    // refuse focus too.
    EXPECT_FALSE(q->focusable()) << "the pad could reach it";
    EXPECT_FALSE(m.quit());
    // Even a menu written for a game does nothing with no game on screen.
    m.write_menu("game");
    EXPECT_FALSE(m.quit());
    // Neither count can go below zero, so a sum of 0 proves that both are.
    EXPECT_EQ(store.saves + store.erases, 0);
    EXPECT_TRUE(flow.calls.empty());
    EXPECT_TRUE(screens.to.empty());
}

TEST_F(QuitFlowTest, SaveAndQuitOnThePathThenAbandonOnTheDust) {
    // With the type "path" and a living player, the plan is to save and return to the start
    // screen. No score is built, so the flow's list stays empty.
    services().world->type = "path";
    services().sheet->title_name = "Io";
    SceneTree tree;
    OptionsMenuDeps d{.s = services()};
    d.run_end = &flow;
    d.game_on_screen = [] { return true; };
    d.player_dead = [] { return false; };
    int released = 0;
    auto& m = tree.root().add<OptionsMenu>(d);
    // The release callback is how the menu tells its owner that it is done. It must run once for a
    // quit, not again for the second press.
    m.set_release([&] { ++released; });
    m.write_menu("game");
    EXPECT_TRUE(m.quit());
    EXPECT_EQ(store.saves, 1);
    EXPECT_TRUE(flow.calls.empty());
    EXPECT_EQ(screens.to, std::vector<std::string>{"start"});
    EXPECT_EQ(released, 1);
    // game_on_screen still answers true here, so the refusal comes from the menu remembering that
    // it has already quit.
    EXPECT_FALSE(m.quit()) << "a second press after quitting";

    // The dust is recognised by the type "land" together with the land "dust".
    services().world->type = "land";
    services().world->land = "dust";
    // The floor number travels into the dust key: name "Io" and floor 4 give "dust Io 4".
    services().world->Floor_Current = 4;
    services().sheet->title_name = "Io";
    // A fresh menu is needed, since the first one has quit and refuses to do so again. No release
    // callback is set on it, and quitting still works.
    auto& m2 = tree.root().add<OptionsMenu>(d);
    m2.write_menu("game");
    EXPECT_TRUE(m2.quit());
    EXPECT_EQ(store.erases, 0) << "the saved run is untouched on the Path of Dust";
    // The score is built before the dust key is written, and no grave is added by this route.
    EXPECT_EQ(flow.calls, (std::vector<std::string>{"score abandon", "dust Io 4"}));
    EXPECT_EQ(screens.to.back(), "graveyard");
}

TEST_F(QuitFlowTest, EscapeClosesThePanelFirstThenTheMenu) {
    SceneTree tree;
    OptionsMenuDeps d{.s = services()};
    int closed = 0;
    auto& m = tree.root().add<OptionsMenu>(d);
    m.set_release([&] { ++closed; });
    m.write_menu("start");
    // The "g" key opens the guide panel inside the menu, so there are now two layers for escape to
    // close.
    InputEvent g = InputEvent::make_action("g", true);
    tree.dispatch(g);
    EXPECT_EQ(m.topscreen(), "Guide");
    InputEvent esc = InputEvent::make_action("escape", true);
    tree.dispatch(esc);
    EXPECT_EQ(m.topscreen(), "");
    // The first escape is used up by the panel; the menu is still open and its owner has not been
    // told anything.
    EXPECT_EQ(closed, 0);
    // Each press gets its own event, because dispatching marks an event as consumed and a used one
    // would not stand for a new press.
    InputEvent esc2 = InputEvent::make_action("escape", true);
    tree.dispatch(esc2);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(esc2.consumed);
    tree.flush_frees();
    // Closing the menu also queues its node for freeing, so the root is empty after the flush.
    EXPECT_TRUE(tree.root().children().empty());
}

// The menu's pad grid: twelve columns, the close button selected at open, the quit button
// only in game, the panel's close alone while a panel is up; the pad walks it.
TEST_F(QuitFlowTest, TheMenusGridHasItsColumnsAndStartsOnClose) {
    SceneTree tree;
    // Set before the menu is built and written, so the grid is in use from the first selection.
    services().settings->set("gamepad_mode", "full");
    OptionsMenuDeps d{.s = services()};
    auto& m = tree.root().add<OptionsMenu>(d);
    m.write_menu("game");
    Json g = m.grid().state();
    ASSERT_EQ(g["columns"].size(), 12u) << g.dump();
    EXPECT_EQ(g["columns"][0], Json::array({"Button_Close"}));
    EXPECT_EQ(g["columns"][1], Json::array({"Button_Controls", "Button_Guide", "Fullscreen", "Down", "Down_sound", "ButtonLog2",
                                            "ButtonLog", "ButtonDetail", "ButtonWinners", "ButtonVictoryMarkers",
                                            "Button_QuitGame"}));
    // The two nulls are empty cells beside Button_Controls and Button_Guide. They keep the rows
    // level, so that ButtonAutoLevel stands at row 2 next to Fullscreen, and Up at row 3 next to
    // Down.
    EXPECT_EQ(g["columns"][2], Json::array({nullptr, nullptr, "ButtonAutoLevel", "Up", "Up_sound", "ButtonSpeedBars", "ButtonRange",
                                            "ButtonAnimations", "ButtonVSYNC", "ButtonFPS", "Button_Black"}));
    // Row 10 is also the row of Button_QuitGame and Button_Black, so the background colours run
    // along the bottom of the grid.
    EXPECT_EQ(g["columns"][10][10], "Button_Tan3");
    EXPECT_EQ(g["columns"][11], Json::array({"ButtonCharges", "ButtonGamepad"}));
    EXPECT_EQ(g["selected"], "Button_Close");
    // The grid's selection and the tree's focus must name the same button; otherwise the pad would
    // mark one and press another.
    EXPECT_EQ(tree.pointer().focus.get(), m.find_child("Button_Close"));

    // The walk goes from column 0 to the top of column 1, then one row down, with a frame after
    // each move. Button_Guide is then the one that gamepad_a presses.
    InputEvent right = InputEvent::make_action("gamepad_right", true);
    tree.dispatch(right);
    tree.update(1.0 / 60);
    EXPECT_EQ(m.grid().state()["selected"], "Button_Controls");
    InputEvent down = InputEvent::make_action("gamepad_down", true);
    tree.dispatch(down);
    tree.update(1.0 / 60);
    EXPECT_EQ(m.grid().state()["selected"], "Button_Guide");
    InputEvent press = InputEvent::make_action("gamepad_a", true);
    tree.dispatch(press);
    EXPECT_EQ(m.topscreen(), "Guide");
    // While the panel is up the whole grid is swapped for a single button, so the pad cannot reach
    // the menu behind it.
    EXPECT_EQ(m.grid().state()["columns"], Json::array({Json::array({"Button_Close"})}));
    // The panel's close button has the same name as the menu's, so the name alone would not tell
    // them apart; comparing the node found by its path does.
    EXPECT_EQ(m.grid().selected(), m.find_path("Guide/Button_Close"));
    m.close_panel();
    // Closing the panel brings the menu's grid back with its own close button selected, not the
    // guide button that opened the panel.
    EXPECT_EQ(m.grid().state()["selected"], "Button_Close");

    // The same menu is written again for the title screens. Column 1 drops from 11 buttons to 10,
    // and the missing one is the quit button.
    m.write_menu("start");
    const Json second = m.grid().state()["columns"][1];
    EXPECT_EQ(second.size(), 10u);
    EXPECT_EQ(std::find(second.begin(), second.end(), Json("Button_QuitGame")), second.end());
}

// The root's automatic-attribute button: shown with a character only; a press steps the
// setting and saves it, six presses come back round; its hover names what it does.
TEST_F(OptionsTest, TheRootAutoLevelButtonCyclesTheSetting) {
    SettingsProfile& st = *services().settings;
    st.set("auto_level", 0);
    // The button is not put in a tree, so update() and the mouse calls are made by hand.
    AutoLevelButton b(services());
    b.update(0);
    EXPECT_FALSE(b.visible) << "no character yet";
    // The text follows the setting even while the button is hidden.
    EXPECT_EQ(b.text(), "[right][color=#707070]...[/color]");
    add_unit("player", 2, 2);
    b.update(0);
    EXPECT_TRUE(b.visible);
    b.press();
    EXPECT_EQ(st.get_int("auto_level"), 1);
    EXPECT_EQ(b.text(), "[right][color=#ffff50]+[/color] [color=#ff7050]STR[/color]");
    // Read back from the file on disk, since the profile in memory would show 1 even if nothing
    // had been saved.
    const Json saved = load_json_file(join_path(services().config.user_dir, "settings-data.json")).value.value_or(Json());
    EXPECT_EQ(saved.value("auto_level", -1), 1) << "each press saves the profile";
    // One press has already led to 1; four more reach 5, the last value, and the sixth press wraps
    // to 0.
    for (int i = 0; i < 4; ++i) b.press();
    EXPECT_EQ(b.text(), "[right][color=#ff2090]Rand[/color]");
    b.press();
    EXPECT_EQ(st.get_int("auto_level"), 0);
    // Entering sets the shared hover type and leaving must set it back, or the hint would stay up
    // after the mouse has gone.
    b.mouse_entered();
    EXPECT_EQ(services().ui->hover.type, "autolevel");
    b.mouse_exited();
    EXPECT_EQ(services().ui->hover.type, "none");
}

// The level-up screen.

class LevelUpTest : public DisplayTest {
protected:
    // Builds the callbacks so that they write into order, which lets a test check the sequence of
    // a choice and not only its result. Tests change the returned copy before they open a screen.
    LevelUpDeps deps() {
        LevelUpDeps d;
        // Reads the fixture's facts at the time of the call, so a change made after deps() is
        // still seen.
        d.facts = [this] { return facts; };
        d.info = Json{{"STR", {{"description_small", "Strong."}}},
                      {"DEX", {{"description_small", "Quick."}}},
                      {"WIL", {{"description_small", "Wilful."}}},
                      {"revive", {{"description_small", "Hale."}}}};
        d.choose = [this](int g) { order.push_back("gain " + std::to_string(g) + (services().engine->PAUSED() ? "" : "")); };
        d.set_leveling_up = [this](bool on) { order.push_back(on ? "leveling on" : "leveling off"); };
        d.play_sound = [this](const std::string& s) {
            // Other sounds are dropped, so that they cannot disturb the expected order.
            if (s == "Click") order.push_back("click");
        };
        d.set_trait_glow = [this] { order.push_back("glow"); };
        return d;
    }
    LevelUpFacts facts;
    std::vector<std::string> order;
};

TEST_F(LevelUpTest, TextsRewardAndTheSpeedHint) {
    facts.STR = 12;
    facts.DEX = 2;
    facts.SPEED = 8;  // 2*2+8 == 12: tied
    facts.level = 3;
    Invoke a, b;
    a.name = "Vendi";
    // The reward is found by an exact match with the new level, not by its place in the list: at
    // level 3 Vendi is named although Awe comes first. At level 4 nothing matches and the text is
    // empty.
    a.level_required = 3;
    b.name = "Awe";
    b.level_required = 2;
    facts.invokes = {b, a};
    const LevelUpTexts t = level_up_texts(facts, deps().info);
    EXPECT_EQ(t.str_label,
              "[center][color=#a0a0a0][[color=#ffff50]1[/color]][/color]\n\nStrong.\n\n[color=#707070]*min speed "
              "'tied,' neither STR / DEX will raise it");
    EXPECT_EQ(t.dex_label, "[center][color=#a0a0a0][[color=#ffff50]2[/color]][/color]\n\nQuick.");
    EXPECT_EQ(t.str_stat, "[color=#a0a0a0][[color=#ffff50]1[/color]] [color=#ff7050]STR[/color] [color=#ffff50]12");
    EXPECT_EQ(t.reward, "Vendi");
    // With STR at 20 the other side, 2*2+8 = 12, is the lower one. Raising DEX now raises the
    // minimum, so the hint moves from the STR text to the DEX text.
    facts.STR = 20;
    EXPECT_EQ(level_up_texts(facts, deps().info).dex_label,
              "[center][color=#a0a0a0][[color=#ffff50]2[/color]][/color]\n\nQuick.\n\n[color=#70a070]*will raise "
              "minimum Speed");
    facts.level = 4;
    EXPECT_EQ(level_up_texts(facts, deps().info).reward, "");

    Trait fire, ice;
    fire.Element = "Fire";
    fire.ready = true;
    fire.cost = 1;
    // Copied from fire so that both are ready and cost 1; the element is then the only difference
    // between them.
    ice = fire;
    ice.Element = "Ice";
    facts.POINTS_TRAITS = 1;
    // With one element held, a trait of a second one still glows. With two held, Fire is a third
    // and does not, until a trait of a held element, Ice, joins the list. One fitting trait is
    // enough.
    facts.ELEMENTS = {"Ice"};
    EXPECT_TRUE(level_up_glow(facts, {&fire}));
    facts.ELEMENTS = {"Ice", "Blood"};
    EXPECT_FALSE(level_up_glow(facts, {&fire}));
    EXPECT_TRUE(level_up_glow(facts, {&fire, &ice}));
}

TEST_F(LevelUpTest, KeysWaitForTheTimerThenOneChoiceInOrder) {
    SceneTree tree;
    auto& w = tree.root().add<LevelUpWindow>(deps());
    // The screen reports that levelling has begun as soon as it is added, before any key.
    EXPECT_EQ(order, std::vector<std::string>{"leveling on"});
    InputEvent early = InputEvent::make_action("2", true);
    tree.dispatch(early);
    EXPECT_FALSE(w.chosen()) << "taken before the timer ran out";
    // An early key is swallowed although it chooses nothing; otherwise "2" would pass through the
    // screen and act on something behind it.
    EXPECT_TRUE(early.consumed);
    tree.update(1.0);  // the timer runs out
    InputEvent two = InputEvent::make_action("2", true);
    tree.dispatch(two);
    EXPECT_TRUE(two.consumed) << "the key reached another window";
    // Levelling is switched off before the gain is handed over, so the code that applies the gain
    // already finds the screen's state ended.
    EXPECT_EQ(order, (std::vector<std::string>{"leveling on", "click", "leveling off", "gain 2"}));
    InputEvent again = InputEvent::make_action("1", true);
    tree.dispatch(again);
    // Four entries are the opening one and the three of the first choice. The screen is still
    // there, fading, when "1" arrives, so it has to refuse a second choice itself.
    EXPECT_EQ(order.size(), 4u) << "a second choice";
    // One second of frames lets the fade run out; only then does the screen leave the tree.
    for (int i = 0; i < 60; ++i) tree.update(1.0 / 60);
    tree.flush_frees();
    EXPECT_TRUE(tree.root().children().empty()) << "freed after its fade";
}

TEST_F(LevelUpTest, AWindowOverTheScreenKeepsTheNumberKeys) {
    SceneTree tree;
    bool window = true;
    LevelUpDeps d = deps();
    // Captured by reference and asked again for each key, so flipping the variable is enough to
    // play the window closing.
    d.window_over = [&] { return window; };
    // No delay, and one frame to pass it, so that the window is the only reason left for refusing
    // the key.
    d.delay = 0;
    auto& w = tree.root().add<LevelUpWindow>(d);
    tree.update(0.1);
    InputEvent one = InputEvent::make_action("1", true);
    tree.dispatch(one);
    EXPECT_FALSE(w.chosen());
    // Unlike a key that comes too early, this one is left unconsumed, so it can still reach the
    // window it was meant for.
    EXPECT_FALSE(one.consumed);
    window = false;
    InputEvent one2 = InputEvent::make_action("1", true);
    tree.dispatch(one2);
    EXPECT_TRUE(w.chosen());
}

TEST_F(LevelUpTest, TheHudOpensItOnThePauseLayerAndTheEngineWaitsForTheChoice) {
    SceneTree tree;
    InGameDisplay shared(services());
    auto& hud = tree.root().add<Hud>(shared);
    // What the player's level-up does with auto_level 0: hold the engine, open the screen.
    services().engine->pause("level_up");
    LevelUpDeps d = deps();
    d.delay = 0;
    // Replaces the recording callback: applying the gain is what gives the hold back. The engine
    // is asked straight afterwards, so "released" shows that the screen has put no second hold on
    // it.
    d.choose = [this](int g) {
        order.push_back("gain " + std::to_string(g));
        services().engine->unpause("level_up");
        order.push_back(services().engine->PAUSED() ? "held" : "released");
    };
    auto& w = hud.open_level_up(d);
    // The open screen alone makes the HUD busy; the hold set above is a further reason.
    EXPECT_FALSE(hud.is_idle());
    tree.update(0.1);
    EXPECT_TRUE(w.choose(4));
    EXPECT_EQ(order, (std::vector<std::string>{"leveling on", "click", "leveling off", "gain 4", "released"}));
    // Nothing has been updated or flushed since the choice, so the screen is still in the tree and
    // fading. It must stop counting as open at the choice, not when it is freed.
    EXPECT_TRUE(hud.is_idle()) << "the fading screen still blocks the board";
    // shared was declared after tree and is destroyed before it, so the HUD has to be taken out
    // while its display still exists.
    tree.root().remove_child(&hud);
}

}  // namespace
}  // namespace quelm
