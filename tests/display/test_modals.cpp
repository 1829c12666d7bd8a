// The HUD's idle gate, its modal registry and the pop-up queue: holds on the engine, one
// pop-up at a time, and closing keys that stay with the modal they close.
#include <gtest/gtest.h>

#include "core/message_log.h"
#include "core/turn_engine.h"
#include "core/settings.h"
#include "core/sheet.h"
#include "display/hud.h"
#include "display/log_window.h"
#include "display_fixture.h"
#include "platform/widgets.h"

namespace quelm {
namespace {

// Stands in for the character windows: it notes each kind asked for, then registers a real node
// under that kind, so the HUD's idle gate and get_open_windows() have something to find. The node
// is added under the HUD itself.
class Windows : public ICharacterWindows {
public:
    std::vector<std::string> opened;
    void open(const std::string& kind, Hud& hud) override {
        opened.push_back(kind);
        hud.set_window(kind, hud.add<Node>(kind).ref());
    }
};

class ModalTest : public DisplayTest {
protected:
    // The callbacks and the windows opener are set on the shared display before the HUD is built
    // on it. BoardProbe sits beside the HUD, which gets z 10; board->seen then shows which input
    // got past the HUD.
    void SetUp() override {
        DisplayTest::SetUp();
        shared = std::make_unique<InGameDisplay>(services());
        shared->windows = &windows;
        shared->play_sound = [this](const std::string& n) { sounds.push_back(n); };
        board = &tree.root().add<BoardProbe>();
        hud = &tree.root().add<Hud>(*shared);
        hud->z = 10;
    }
    // The HUD must go first. Members are destroyed in reverse order, so shared dies before tree,
    // and a HUD left in the tree would outlive the display it was built on.
    void TearDown() override {
        tree.root().remove_child(hud);
        DisplayTest::TearDown();
    }
    // Dispatches one action and then flushes the frees, so a modal that queued itself for freeing
    // is gone before the next check looks at the registry or the engine.
    void send(const std::string& action, bool pressed = true) {
        InputEvent ev = InputEvent::make_action(action, pressed);
        tree.dispatch(ev);
        tree.flush_frees();
    }
    TurnEngine& engine() { return *services().engine; }

    SceneTree tree;
    Windows windows;
    std::vector<std::string> sounds;
    std::unique_ptr<InGameDisplay> shared;
    BoardProbe* board = nullptr;
    Hud* hud = nullptr;
};

// Default facts pass the gate. Each row then sets a single fact, so a failure names the one
// condition that stopped blocking.
TEST(IdleGate, EveryConditionBlocks) {
    EXPECT_TRUE(idle_gate({}));
    const std::vector<std::pair<const char*, IdleFacts>> blocked = {
        {"level paused", {.level_paused = true}},   {"engine paused", {.engine_paused = true}},
        {"engine active", {.engine_active = true}}, {"window open", {.window_open = true}},
        {"unit list open", {.unit_list_open = true}}, {"modal open", {.modal_open = true}},
    };
    for (const auto& [what, f] : blocked) EXPECT_FALSE(idle_gate(f)) << what;
}

TEST_F(ModalTest, OpenersWaitForTheIdleGame) {
    // ACTIVE is set by hand to play a unit's turn. With no modal and no hold in place, it is the
    // only thing that can refuse the menu here.
    engine().ACTIVE = true;  // an enemy acts
    EXPECT_FALSE(hud->show_menu());
    engine().ACTIVE = false;
    EXPECT_TRUE(hud->show_menu());
    EXPECT_TRUE(engine().PAUSED());
    EXPECT_EQ(hud->modals().size(), 1u);
    EXPECT_FALSE(hud->show_log()) << "a second modal over the menu";

    send("escape");
    // Closing must do both halves: take the entry out of the registry and give its hold back. A
    // hold left behind would also make the gate refuse the inventory below.
    EXPECT_TRUE(hud->modals().empty());
    EXPECT_FALSE(engine().PAUSED());

    // A character window blocks the gated openers, not the god window.
    EXPECT_TRUE(hud->open_inventory());
    EXPECT_EQ(hud->get_open_windows(), std::vector<std::string>{"inventory"});
    EXPECT_FALSE(hud->open_traits());
    EXPECT_FALSE(hud->show_log());
    // The key goes through the same gate as show_log(), so with the inventory open it must open
    // nothing.
    send("g");
    EXPECT_TRUE(hud->modals().empty());
    EXPECT_TRUE(hud->open_god());
    // The refused traits request is missing from the list: the gate stops it before the opener is
    // called, rather than after.
    EXPECT_EQ(windows.opened, (std::vector<std::string>{"inventory", "god"}));
}

// The same key opens and closes the log, so one press must be spent once. If the closing press ran
// on to the HUD's opener, the registry would hold one entry again instead of none.
TEST_F(ModalTest, TheKeyThatClosesTheLogNeverReopensIt) {
    send("g");
    ASSERT_EQ(hud->modals().size(), 1u);
    EXPECT_EQ(hud->modals()[0].kind, "log");
    EXPECT_TRUE(engine().PAUSED());
    send("g");
    EXPECT_TRUE(hud->modals().empty());
    EXPECT_FALSE(engine().PAUSED());
    EXPECT_TRUE(board->seen.empty()) << "the closing key reached the board";
    // The next "g" on an idle game opens it again.
    send("g");
    EXPECT_EQ(hud->modals().size(), 1u);
}

TEST_F(ModalTest, TwoPopupsInARowHoldTheEngineUntilTheLast) {
    Item a, b;
    a.name = "Axe";
    b.name = "Bow";
    shared->spawn_display_item(a);
    shared->spawn_display_item(b);
    ASSERT_NE(hud->popup_view(), nullptr);
    EXPECT_NE(hud->popup_view()->content().text.find("Axe"), std::string::npos);
    // popups() counts the pop-up on show as well as the waiting one: Axe is up, Bow waits, size 2.
    EXPECT_EQ(hud->popups().size(), 2u);
    EXPECT_TRUE(engine().PAUSED());

    // The dismissing key must be consumed as well. One press takes down Axe only, and Bow takes
    // its place within the same send(), with no frame update in between.
    send("up");  // a direction dismisses the first, and moves nobody
    ASSERT_NE(hud->popup_view(), nullptr);
    EXPECT_NE(hud->popup_view()->content().text.find("Bow"), std::string::npos);
    EXPECT_TRUE(engine().PAUSED()) << "an enemy could act behind the second pop-up";
    EXPECT_TRUE(board->seen.empty());

    send("click", false);  // the release of a click never dismisses
    EXPECT_NE(hud->popup_view(), nullptr);
    // A raw mouse button event dismisses too, not just a named action. This is the last pop-up, so
    // the hold on the engine ends with it.
    InputEvent press = InputEvent::make_mouse_button(MouseButton::Left, true, {10, 10});
    tree.dispatch(press);
    tree.flush_frees();
    EXPECT_EQ(hud->popup_view(), nullptr);
    EXPECT_FALSE(engine().PAUSED());
    EXPECT_TRUE(board->seen.empty());
}

TEST_F(ModalTest, PopupOpensOverAnythingAndKeysFollowGamepadMode) {
    // Pop-ups skip the idle gate that holds back the menu and the log: this one opens while the
    // engine is active.
    engine().ACTIVE = true;
    services().settings->set("gamepad_mode", "none");
    shared->spawn_display(Json{{"icon", "Pev_Sprite/Enemies/PriestYellow.png"}}, "tab");
    ASSERT_NE(hud->popup_view(), nullptr);
    send("gamepad_b");
    EXPECT_NE(hud->popup_view(), nullptr) << "gamepad_b dismisses only in full mode";
    send("i");
    EXPECT_NE(hud->popup_view(), nullptr);
    services().settings->set("gamepad_mode", "full");
    send("gamepad_b");
    EXPECT_EQ(hud->popup_view(), nullptr);
    // Counted over the whole life of the pop-up, with two ignored keys and one that closes it: a
    // single Hover sound. Playing it again for ignored keys would raise the count.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Hover"), 1);
}

// The second argument decides whether a right click may dismiss. When it is false, gamepad_b is
// refused as well, even in full mode, while a left press still works. Releases are refused either
// way.
TEST(PopupDismiss, PressesOnlyAndUnlockIgnoresRightClick) {
    auto press = [](const char* a) { return InputEvent::make_action(a, true); };
    EXPECT_TRUE(popup_dismisses(press("enter"), true, "none"));
    EXPECT_FALSE(popup_dismisses(InputEvent::make_action("enter", false), true, "none"));
    EXPECT_FALSE(popup_dismisses(press("i"), true, "full"));
    EXPECT_TRUE(popup_dismisses(press("mouse_right"), true, "none"));
    EXPECT_FALSE(popup_dismisses(press("mouse_right"), false, "full"));
    EXPECT_FALSE(popup_dismisses(press("gamepad_b"), false, "full"));
    EXPECT_TRUE(popup_dismisses(InputEvent::make_mouse_button(MouseButton::Left, true, {}), false, "none"));
    EXPECT_FALSE(popup_dismisses(InputEvent::make_mouse_button(MouseButton::Left, false, {}), true, "none"));
}

// Three things are outstanding when the HUD is removed: the log, a pop-up on show and one waiting.
// Removal has to release the engine although none of them was closed by a key.
TEST_F(ModalTest, AFreedHudGivesItsHoldsBack) {
    hud->show_log();
    shared->spawn_display(Json{{"icon", "x.png"}}, "tab");
    shared->spawn_display(Json{{"icon", "x.png"}}, "tab");
    EXPECT_TRUE(engine().PAUSED());
    tree.root().remove_child(hud);
    // The member is pointed at the new HUD so that TearDown() removes a live node. The engine
    // check comes after this, so it also covers the new HUD starting without a hold.
    hud = &tree.root().add<Hud>(*shared);
    EXPECT_FALSE(engine().PAUSED());
    EXPECT_EQ(shared->hud(), hud);
}

// The next floor's HUD is built before the old one is freed at the end of the frame: the
// old one going must not silence the new one's message area.
TEST_F(ModalTest, TheOldHudGoingLeavesTheNewMessageAreaLive) {
    Hud* old = hud;
    hud = &tree.root().add<Hud>(*shared);
    // queue_free() only marks the old HUD; it goes at flush_frees(), when the new one is already
    // registered with the shared display. That overlap is the order in which the old HUD's cleanup
    // could undo the new one's setup.
    old->queue_free();
    tree.flush_frees();
    services().messages->add_message("[color=#c0c0c0]", "a line of the new floor");
    tree.update(0.016);
    const auto* area = hud->find_as<RichLabel>("Messages");
    ASSERT_NE(area, nullptr);
    EXPECT_NE(area->text().find("a line of the new floor"), std::string::npos) << area->text();
}

TEST_F(ModalTest, StateListsModalsTopFirstWithClickableButtons) {
    services().messages->add_message("[color=#fff]", "a line");
    send("g");
    shared->spawn_display(Json{{"icon", "x.png"}}, "tab");
    Json st;
    shared->state(st);
    EXPECT_EQ(st["hud"]["messages"], "[color=#c0c0c0][color=#fff]a line");
    // The log was opened first and the pop-up second, yet the pop-up is entry 0: the list runs
    // from the top modal down.
    ASSERT_EQ(st["modals"].size(), 2u);
    EXPECT_EQ(st["modals"][0]["kind"], "popup");
    EXPECT_EQ(st["modals"][0]["type"], "tab");
    EXPECT_EQ(st["modals"][1]["kind"], "log");
    // Records that ButtonA was listed at all; without it the loop could find nothing and pass in
    // silence.
    bool ok = false;
    for (const Json& b : st["modals"][0]["buttons"])
        if (b["name"] == "ButtonA") {
            ok = true;
            // The first two rect values are the button's corner, so adding 5 to each lands inside
            // it. The reported numbers go straight into dispatch(), which ties the state's
            // coordinates to those of real clicks.
            const float x = b["rect"][0].get<float>() + 5, y = b["rect"][1].get<float>() + 5;
            InputEvent down = InputEvent::make_mouse_button(MouseButton::Left, true, {x, y});
            InputEvent up = InputEvent::make_mouse_button(MouseButton::Left, false, {x, y});
            tree.dispatch(down);
            tree.dispatch(up);
            tree.flush_frees();
        }
    EXPECT_TRUE(ok);
    EXPECT_EQ(hud->popup_view(), nullptr);
}

// A button that is shown but cannot be pressed is listed as such.
TEST_F(ModalTest, StateTellsEnabledButtonsFromDisabledOnes) {
    send("g");
    Json st;
    shared->state(st);
    ASSERT_EQ(st["modals"].size(), 1u);
    // A copy, not a reference: st is filled again below, and the last check compares the new list
    // with this first one.
    const Json buttons = st["modals"][0]["buttons"];
    ASSERT_FALSE(buttons.empty());
    for (const Json& b : buttons) EXPECT_EQ(b["enabled"], true) << b.dump();
    // The reported path has to lead from the modal's own node to the button, so a reader of the
    // state can find the same node.
    const std::string path = buttons[0]["path"];
    auto* b = hud->modals().back().node.get()->find_as<Button>(path);
    ASSERT_NE(b, nullptr) << path;
    b->disabled = true;
    shared->state(st);
    EXPECT_EQ(st["modals"][0]["buttons"][0]["enabled"], false) << st["modals"][0].dump();
    EXPECT_EQ(st["modals"][0]["buttons"].size(), buttons.size());
}

TEST_F(ModalTest, HudTextsAndHoverButtons) {
    services().sheet->title_name = "Io";
    services().sheet->title_race = "Human";
    services().sheet->title_class = "Monk";
    services().sheet->God = Json{{"name", "Ashem"}};
    services().sheet->POINTS_TRAITS = 3;
    hud->update_display();
    Json st;
    hud->state(st);
    EXPECT_EQ(st["hud"]["title"],
              "[color=#ffff50]Io[/color][color=#c0c0c0] the[/color] Human Monk [color=#c0c0c0]of[/color] Ashem");
    // Unspent trait points show with a plus sign, 3 as "+3"; zero gives an empty text, not "+0".
    EXPECT_EQ(st["hud"]["power_points"], "+3");
    services().sheet->POINTS_TRAITS = 0;
    hud->update_display();
    hud->state(st);
    EXPECT_EQ(st["hud"]["power_points"], "");
    hud->toggle_messages();
    // The flag lives on the shared display, so it does not depend on one HUD object.
    EXPECT_FALSE(shared->messages_visible);
}

TEST(LogWindowModel, ScrollLimitsFilterAndHeader) {
    std::vector<std::string> log;
    // Every tenth line, from 0 to 90, ends in " Fire"; the others have no such word for the filter
    // to find.
    for (int i = 0; i < 100; ++i) log.push_back("[color=#ff0000]line " + std::to_string(i) + (i % 10 ? "" : " Fire"));
    LogWindowModel m;
    int steps = 0;
    while (m.scroll_up(log.size())) ++steps;
    // The scroll stops when the oldest line is in view: 100 lines less the 42 shown leaves 58
    // steps. A log of exactly 42 lines therefore cannot scroll at all.
    EXPECT_EQ(steps, 58);
    while (m.scroll_down()) --steps;
    EXPECT_EQ(steps, 0);
    EXPECT_FALSE(LogWindowModel{}.scroll_up(42));

    m.search = "fire";
    // The match ignores case, as "fire" finds "Fire", and a hit keeps its own colour behind a
    // yellow marker. A miss loses its colour tag and turns grey, but keeps the [lb] escape, so a
    // literal bracket is still drawn as one.
    EXPECT_EQ(m.filter_line(log[10]), "[color=#ffff00]>[/color][color=#ff0000]line 10 Fire");
    EXPECT_EQ(m.filter_line("[color=#fff]a [lb]b"), "[color=#505050]a [lb]b[/color]");
    // The field's placeholder text counts as no search, so lines come back unchanged.
    m.search = "search...";
    EXPECT_EQ(m.filter_line(log[1]), log[1]);

    // Held: one line at once (the press), then one every second frame.
    LogWindowModel h;
    h.scroll_offset = 10;
    // Direction 1 lowers the offset. Frames 1 and 3 do nothing, frames 2 and 4 move a line each:
    // 10, 9, 8.
    EXPECT_FALSE(h.held_frame(1, 100));
    EXPECT_TRUE(h.held_frame(1, 100));
    EXPECT_FALSE(h.held_frame(1, 100));
    EXPECT_TRUE(h.held_frame(1, 100));
    EXPECT_EQ(h.scroll_offset, 8);

    PlayerFacts p;
    p.title_name = "Io";
    p.title_race = "Human";
    p.title_class = "Monk";
    p.god_name = "Ashem";
    // A damage type of 0 means there is no type to name, so the word is left out; a text such as
    // "fire" is put between the number and "highest".
    EXPECT_EQ(LogWindowModel::header(p, Json{{"game_turns", 12}, {"highest_damage", 40}, {"highest_damage_type", 0}}),
              "[color=#ffff50]Io[/color][color=#c0c0c0] the[/color] Human Monk [color=#c0c0c0]of[/color] Ashem\n\n"
              "[color=#707070][color=#ff5050]12[/color] game turns have passed\n\n[color=#ffff00]40[/color] highest "
              "damage dealt");
    EXPECT_NE(LogWindowModel::header(p, Json{{"highest_damage_type", "fire"}}).find("[/color] fire highest"),
              std::string::npos);
}

TEST_F(ModalTest, TypingInTheLogSearchNeitherClosesNorScrolls) {
    // Sixty lines are more than the 42 shown, so there is room to scroll. With a short log the
    // offset would stay 0 and the wheel check could not succeed.
    for (int i = 0; i < 60; ++i) services().messages->add_message("", "l" + std::to_string(i));
    ASSERT_TRUE(hud->show_log());
    auto* w = hud->modals()[0].node.as<LogWindow>();
    ASSERT_NE(w, nullptr);
    // Set directly instead of through the search field. While it is on, "g" and "s" are letters of
    // the search, so they must neither close the log nor move it.
    w->model.is_typing = true;
    send("g");
    send("s");
    EXPECT_EQ(hud->modals().size(), 1u);
    EXPECT_EQ(w->model.scroll_offset, 0);
    send("wheel_up");
    EXPECT_EQ(w->model.scroll_offset, 1) << "the wheel scrolls even while typing";
}

}  // namespace
}  // namespace quelm
