// Glory, unlocks and the cycle choice on the creation screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/text.h"
#include "core/current_level.h"
#include "core/menu_popup_queue.h"
#include "menus/creation_screen.h"
#include "platform/input.h"
#include "test_creation_fixture.h"
#include "core/build_info.h"

namespace quelm::testing_menus {
namespace {

// Tests set values straight in the profile in memory and then call creation(), which builds a
// screen from them. What has to survive a restart is checked against the file instead, through
// profile_file().
class UnlockTest : public MenuTest {
protected:
    SettingsProfile& st() { return *services().settings; }
    std::vector<std::string> locked() { return st().get_list("locked_keys"); }
    std::vector<std::string> unlocked() { return st().get_list("unlocked_keys"); }
    // The profile as the file holds it.
    Json profile_file() const {
        auto t = read_text_file(join_path(user_dir(), "settings-data.json"));
        if (!t) return Json();
        auto p = parse_json(*t, "settings");
        return p.value ? *p.value : Json();
    }
    void point_at(const std::string& control) {
        Button* b = button(control);
        ASSERT_NE(b, nullptr) << control;
        // The pointer is put five units inside the control's corner rather than on its edge. It is
        // set directly, without a motion event, so the hover has to be refreshed by hand before a
        // click can reach the control.
        tree_.input().set_pointer(b->global_position() + Vec2{5, 5});
        tree_.refresh_hover();
    }
    // An input as the window would deliver it: the input map names its action.
    void send_mouse(MouseButton which) {
        static const InputMap map;
        // A full click is a press followed by a release. Each event passes through the input map
        // before dispatch, because the screen answers to action names; the map is built once and
        // shared by all calls.
        for (bool down : {true, false}) {
            InputEvent ev = InputEvent::make_mouse_button(which, down, tree_.input().pointer());
            map.translate(ev);
            tree_.dispatch(ev);
        }
    }
};

TEST_F(UnlockTest, LockedListHoldsEveryOtherKeyOnceInTableOrder) {
    struct Case {
        const char* what;
        Json locked_before, unlocked_before;
        std::vector<std::string> locked_after;
    };
    // The rebuilt list keeps the valid keys already there, in their order, and then appends the
    // missing ones by table: classes, gods, cultures. In the third case Tugar stays once, Amir
    // drops out because it is unlocked, "Gone" and the number 7 match no key, and Warden is
    // appended, which gives Tugar, Warden.
    const std::vector<Case> cases = {
        {"first start: classes, gods, then cultures", Json::array(), Json::array({"Stran", "Amir", "Ashem"}),
         {"Warden", "Eris", "Tugar"}},
        {"kept keys keep their place, new ones follow", Json::array({"Tugar"}), Json::array({"Stran", "Amir", "Ashem"}),
         {"Tugar", "Warden", "Eris"}},
        {"a key listed twice, or also unlocked, or unknown, is locked once or not at all",
         Json::array({"Tugar", "Amir", "Tugar", "Gone", 7}), Json::array({"Stran", "Amir", "Ashem", "Eris"}),
         {"Tugar", "Warden"}},
        {"everything unlocked: nothing locked", Json::array(),
         Json::array({"Stran", "Tugar", "Amir", "Warden", "Ashem", "Eris"}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        st().settings_data["locked_keys"] = c.locked_before;
        st().settings_data["unlocked_keys"] = c.unlocked_before;
        // The list is put in order while the screen is being built; no frame is run before the
        // checks.
        creation();
        EXPECT_EQ(locked(), c.locked_after);
        EXPECT_EQ(profile_file()["locked_keys"], Json(c.locked_after));  // saved at once
    }
}

TEST_F(UnlockTest, EveryPaidUnlockFreesADifferentKeyUntilNoneIsLeft) {
    // Tugar is listed twice to show that a doubled key is not paid for twice.
    st().settings_data["locked_keys"] = Json::array({"Tugar", "Tugar"});
    st().settings_data["glory_needed"] = 1;
    st().settings_data["glory_added"] = 40;
    CreationScreen& c = creation();
    for (int i = 0; i < 40; ++i) c.glory_frame();
    // Three keys to unlock (Tugar once, Warden, Eris): three prices paid, 1 + 4 + 7.
    EXPECT_TRUE(locked().empty());
    std::vector<std::string> got = unlocked();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"Amir", "Ashem", "Eris", "Stran", "Tugar", "Warden"}));
    // The price rises by 3 with each unlock, so after paying 1, 4 and 7 it stands at 10. The 28
    // glory left would cover that, but with nothing locked no more is taken.
    EXPECT_DOUBLE_EQ(st().get_real("glory"), 40 - (1 + 4 + 7));
    EXPECT_DOUBLE_EQ(st().get_real("glory_needed"), 10);
    // Each unlock queues one pop-up, and glory_frame() alone does not open them, so all three are
    // still waiting.
    EXPECT_EQ(services().menu_popups->queue.size(), 3u);
    const Json file = profile_file();
    EXPECT_EQ(file["glory"], Json(28.0));
    EXPECT_EQ(file["locked_keys"], Json::array());
}

TEST_F(UnlockTest, AnUnlockedKeyCanBeChosenAndItsPopupNamesIt) {
    st().settings_data["glory_needed"] = 4;
    // Glory equal to the price is enough to pay, and one frame buys exactly one key.
    st().settings_data["glory"] = 4;
    CreationScreen& c = creation();
    const std::vector<std::string> before = locked();
    frames(1);
    ASSERT_EQ(locked().size(), before.size() - 1);
    std::string key;
    // Which key gets unlocked is not fixed, so the test finds it by comparing the lists before and
    // after. The steps that follow work for a culture, a class or a god.
    for (const std::string& k : before)
        if (!st().list_has("locked_keys", k)) key = k;
    ASSERT_TRUE(st().list_has("unlocked_keys", key));

    // The rebuilt button takes the pointer and a press selects it.
    const DataTables& t = *services().tables;
    // The key's kind is found by looking in the culture and class tables, with god as what
    // remains. It decides the button's name, such as "class_Warden", and later which table
    // supplies the pop-up text.
    const ChoiceKind kind = t.races.has(key) ? ChoiceKind::Race : t.classes.has(key) ? ChoiceKind::Class : ChoiceKind::God;
    const std::string bn = std::string(choice_kind_name(kind)) + "_" + key;
    ASSERT_NE(button(bn), nullptr);
    EXPECT_FALSE(button(bn)->disabled);
    EXPECT_EQ(c.choice_tint(bn), kWhite);

    frames(1);  // the pop-up comes up
    ASSERT_EQ(c.open_popups(), 1);
    Node* text = c.find_descendant("UI_Popup_Nongame")->find_descendant("text");
    ASSERT_NE(text, nullptr);
    const Choice& rec = *(kind == ChoiceKind::Race ? t.races : kind == ChoiceKind::Class ? t.classes : t.gods).find(key);
    const std::string want = rec.name + " unlocked!\n\n[color=#a070a0]" + json_str(rec.raw, "brief", "") + "[/color]";
    EXPECT_NE(dynamic_cast<RichLabel*>(text)->text().find(want), std::string::npos);
    // The pop-up has to be closed first, since it holds back input to the screen under it.
    send("enter");
    frames(2);
    ASSERT_EQ(c.open_popups(), 0);

    button(bn)->press();
    EXPECT_EQ(c.selected(kind), key);
}

TEST_F(UnlockTest, TheBarIsDrawnFromTheFirstFrameAndNeverPastFull) {
    struct Case {
        double glory, needed;
        bool any_locked;
        double meter;
        std::string count;  // the counted part of the label
    };
    // The bar runs from 0 to 500 in whole steps: 3 of 10 gives 150, and 2.5 of 4 gives 312.5,
    // shown as 312. The label drops the fraction as well, so 2.5 reads as 2. In the last case 25
    // of 10 would be 1250, but the bar stops at 500 while the label still shows 25; with
    // everything unlocked, that glory has nothing to buy.
    const std::vector<Case> cases = {
        {0, 4, true, 0, "0[/color]  [color=#707070]/4[/color]"},
        {3, 10, true, 150, "3[/color]  [color=#707070]/10[/color]"},
        {2.5, 4, true, 312, "2[/color]  [color=#707070]/4[/color]"},
        {25, 10, false, 500, "25[/color]  [color=#707070]/10[/color]"},
    };
    st().settings_data["cycle_unlocked"] = 3;
    st().settings_data["cycle_current"] = 2;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.glory);
        st().settings_data["glory"] = k.glory;
        st().settings_data["glory_needed"] = k.needed;
        st().settings_data["locked_keys"] = Json::array();
        st().settings_data["unlocked_keys"] =
            k.any_locked ? Json::array({"Stran", "Amir", "Ashem"})
                         : Json::array({"Stran", "Tugar", "Amir", "Warden", "Ashem", "Eris"});
        CreationScreen& c = creation();  // no frame yet
        EXPECT_DOUBLE_EQ(dynamic_cast<ProgressBar*>(c.find_descendant("meter"))->value, k.meter);
        // The whole label is compared, so the cycle name after the count is checked too. It
        // follows cycle_current, which is 2, and not the highest unlocked cycle, which is 3.
        EXPECT_EQ(dynamic_cast<RichLabel*>(c.find_descendant("glory"))->text(),
                  "[color=#c0c0c0][center][color=#ffff50]" + k.count + "    " + int_to_cycle_name(2));
    }
}

TEST_F(UnlockTest, StartingWhileGloryIsCountedKeepsTheCharacterShown) {
    // Glory starts 2 short of its price with 5 more to come, so the price is reached during the
    // frames after Start is pressed. An unlock at that moment would rebuild the choices and could
    // change the character the run begins with.
    st().settings_data["glory_needed"] = 4;
    st().settings_data["glory"] = 2;
    st().settings_data["glory_added"] = 5;
    CreationScreen& c = creation();
    const size_t locked_before = locked().size();
    c.press_start();
    // The name and skin are copied before the frames run, so the later comparison is with what
    // Start left on the sheet.
    const std::string name = services().sheet->title_name, skin = services().sheet->sprite_skin;
    frames(4);  // glory reaches the price while the screen is leaving
    EXPECT_GE(st().get_real("glory"), 4);
    EXPECT_EQ(locked().size(), locked_before);
    EXPECT_EQ(services().sheet->title_name, name);
    EXPECT_EQ(services().sheet->sprite_skin, skin);
    EXPECT_TRUE(services().menu_popups->queue.empty());

    // The next visit pays for it.
    creation();
    // The glory was kept, not lost, so the first frame of the new screen takes the payment that
    // was held back.
    frames(1);
    EXPECT_EQ(locked().size(), locked_before - 1);
}

TEST_F(UnlockTest, CycleStepsByPressAndRightClick) {
    struct Case {
        int64_t top, from;
        std::vector<int64_t> next, prev;  // three presses, then three right presses
    };
    // Both directions wrap within 1 and the highest unlocked cycle. With 32 unlocked and 31
    // current, three presses give 32, 1, 2, and three right clicks lead back through 1, 32, 31.
    // With a single cycle unlocked, every step lands on 1 again.
    const std::vector<Case> cases = {
        {3, 1, {2, 3, 1}, {3, 2, 1}},
        {1, 1, {1, 1, 1}, {1, 1, 1}},
        {32, 31, {32, 1, 2}, {1, 32, 31}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.top);
        st().settings_data["cycle_unlocked"] = k.top;
        st().settings_data["cycle_current"] = k.from;
        CreationScreen& c = creation();
        point_at("GloryButton");
        EXPECT_EQ(c.hovered(), "glory_progress/GloryButton");
        std::vector<int64_t> next, prev;
        for (int i = 0; i < 3; ++i) {
            send_mouse(MouseButton::Left);
            next.push_back(st().get_int("cycle_current"));
        }
        // The right clicks start from where the left ones ended, so three steps each way return to
        // the starting cycle.
        for (int i = 0; i < 3; ++i) {
            send_mouse(MouseButton::Right);
            // The second click comes in the same frame and must be swallowed; if it counted, the
            // recorded list would skip values. The five frames at the end of the round let the
            // next click through.
            send_mouse(MouseButton::Right);  // at most one step per five frames
            prev.push_back(st().get_int("cycle_current"));
            frames(5);
        }
        EXPECT_EQ(next, k.next);
        EXPECT_EQ(prev, k.prev);
        // The choice is written to the file as it changes, and the description under the pointer
        // names the new cycle without the pointer having to move.
        EXPECT_EQ(profile_file()["cycle_current"], Json(k.prev.back()));
        EXPECT_NE(c.description().find("You are in the " + int_to_cycle_name(static_cast<double>(k.prev.back()))),
                  std::string::npos);
    }
}

TEST_F(UnlockTest, TheCycleOfALoadedCharacterCannotChangeAndStartsItsRun) {
    {
        // The first screen exists only so that there is a character to save. The one built after
        // it finds that save and comes up loaded.
        creation();
        write_saved_run();
    }
    st().settings_data["cycle_unlocked"] = 3;
    st().settings_data["cycle_current"] = 2;
    CreationScreen& c = creation();
    ASSERT_TRUE(c.is_loaded());
    point_at("GloryButton");
    send_mouse(MouseButton::Left);
    send_mouse(MouseButton::Right);
    // Neither mouse button nor the direct call may move the cycle, although cycle 3 is unlocked.
    // The run must start in cycle 2, the value still in the profile.
    c.cycle_next();
    EXPECT_EQ(st().get_int("cycle_current"), 2);
    c.press_start();
    EXPECT_EQ(services().world->cycle, 2);
}

TEST_F(UnlockTest, ClearingFollowsTheTestFlagAndKeepsTheCycles) {
    st().settings_data["unlocked_keys"] = Json::array({"Stran", "Amir", "Ashem", "Warden", "Tugar"});
    st().settings_data["glory"] = 3;
    st().settings_data["glory_added"] = 9;
    st().settings_data["cycle_unlocked"] = 4;
    st().settings_data["cycle_current"] = 3;
    st().settings_data["race"] = "Tugar";
    st().settings_data["class"] = "Warden";

    services().build_info->developer_tools = false;
    CreationScreen& off = creation();
    EXPECT_FALSE(button("ClearUnlocks")->visible);
    // With developer tools off, hiding the button is not enough: the key and the direct call must
    // both leave the unlocks alone as well.
    send("clear_unlocks");
    off.clear_unlocks();
    EXPECT_TRUE(st().list_has("unlocked_keys", "Warden"));
    EXPECT_EQ(off.selected(ChoiceKind::Class), "Warden");

    // The flag is changed before a new screen is built, and that screen is the one that accepts
    // the key.
    services().build_info->developer_tools = true;
    CreationScreen& c = creation();
    send("clear_unlocks");
    // Tugar and Warden were chosen but are locked again by the clearing, so the selection has to
    // fall back to the keys that remain unlocked.
    EXPECT_EQ(c.selected(ChoiceKind::Race), "Stran");
    EXPECT_EQ(c.selected(ChoiceKind::Class), "Amir");
    EXPECT_EQ(c.selected(ChoiceKind::God), "Ashem");
    EXPECT_EQ(unlocked(), (std::vector<std::string>{"Stran", "Amir", "Ashem"}));
    EXPECT_EQ(locked(), (std::vector<std::string>{"Warden", "Eris", "Tugar"}));
    EXPECT_TRUE(button("class_Warden")->disabled);
    // The two locked buttons are compared with each other and with white, so the test does not
    // depend on the exact shade used for locked choices.
    EXPECT_EQ(c.choice_tint("class_Warden"), c.choice_tint("race_Tugar"));
    EXPECT_NE(c.choice_tint("class_Warden"), kWhite);
    const Json file = profile_file();
    EXPECT_EQ(file["race"], "Stran");
    EXPECT_EQ(file["glory_added"], Json(0.0));
    // Glory and the glory still being counted are both set to zero; a leftover in either could pay
    // for an unlock soon after clearing. The cycle values stay as they were.
    EXPECT_EQ(file["glory"], Json(0.0));
    EXPECT_EQ(file["cycle_current"], Json(3));
    EXPECT_EQ(file["cycle_unlocked"], Json(4));
}

TEST_F(UnlockTest, ClearingUnderALoadedCharacterKeepsItShown) {
    {
        creation();
        write_saved_run();
    }
    CreationScreen& c = creation();
    ASSERT_TRUE(c.is_loaded());
    const std::string saved_name = services().sheet->title_name;
    // The clearing changes the profile, but the sheet still belongs to the saved character, so its
    // name must not change. The default loadout appears only once the save is cleared as well.
    c.clear_unlocks();
    EXPECT_TRUE(c.is_loaded());
    EXPECT_EQ(services().sheet->title_name, saved_name);
    c.press_continue();  // clearing the save shows the cleared loadout
    EXPECT_EQ(c.selected(ChoiceKind::Race), "Stran");
    EXPECT_EQ(c.selected(ChoiceKind::Class), "Amir");
}

TEST_F(UnlockTest, TheUnlockPopupClosesOnItsInputsAndHoldsTheOthers) {
    CreationScreen& c = creation();
    const Json rec = services().tables->races.find("Tugar")->raw;
    struct Case {
        const char* action;
        bool closes;
    };
    // The keys that confirm or move close the pop-up. Escape, "c" and gamepad_b leave it open, and
    // they must not reach the screen below either.
    const std::vector<Case> cases = {{"tab", true},       {"enter", true},     {"click", true},    {"pass", true},
                                     {"up", true},        {"upleft", true},    {"upright", true},  {"left", true},
                                     {"right", true},     {"down", true},      {"downleft", true}, {"downright", true},
                                     {"gamepad_a", true}, {"escape", false},   {"c", false},       {"gamepad_b", false}};
    // All cases share one screen, so each must end with no pop-up open, or the count at the start
    // of the next would be off. That is why the keys that do not close it are followed by a click.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.action);
        services().menu_popups->queue.push_back(PopupRecord{"unlock", rec});
        frames(1);
        ASSERT_EQ(c.open_popups(), 1);
        send(k.action);
        frames(2);
        EXPECT_EQ(c.open_popups(), k.closes ? 0 : 1);
        EXPECT_EQ(c.selected(ChoiceKind::Race), "Stran");  // the screen took no key
        EXPECT_FALSE(c.menu_shown());
        if (!k.closes) {
            send_mouse(MouseButton::Left);  // a left press anywhere closes it
            frames(2);
            EXPECT_EQ(c.open_popups(), 0);
        }
    }
    // Enter and gamepad_a closed pop-ups above, and none of those presses may also have started a
    // run.
    EXPECT_TRUE(root_.asked.empty());
}

TEST_F(UnlockTest, APopupLeftOpenByAFormerScreenDoesNotHoldTheNextOne) {
    st().settings_data["unlocked_keys"] = Json::array({"Stran", "Tugar", "Amir", "Ashem"});
    const Json rec = services().tables->classes.find("Warden")->raw;
    creation();
    // Three entries are needed: one is shown and closed, one is open when the screen goes away,
    // and one is still waiting for the next screen.
    for (int i = 0; i < 3; ++i) services().menu_popups->queue.push_back(PopupRecord{"unlock", rec});
    frames(1);
    send("enter");
    frames(2);  // the second is up
    ASSERT_EQ(services().menu_popups->open_popups.size(), 1u);
    ASSERT_EQ(services().menu_popups->queue.size(), 1u);
    // The open pop-up is not shown again on the new screen; only the waiting entry is. If the old
    // one still counted as open, the new screen would go on holding back its keys.
    CreationScreen& c = creation();  // the screen goes away with its pop-up
    frames(1);
    ASSERT_EQ(c.open_popups(), 1);  // the waiting entry comes up on the new screen
    send("enter");
    frames(2);
    EXPECT_EQ(c.open_popups(), 0);
    // With Tugar unlocked, "c" moves the culture on from Stran, so the changed selection proves
    // that the key reached the screen.
    send("c");
    EXPECT_EQ(c.selected(ChoiceKind::Race), "Tugar");  // keys are taken again
}

}  // namespace
}  // namespace quelm::testing_menus
