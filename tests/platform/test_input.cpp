/*
 * Checks how raw device events become named actions and how held actions are tracked. InputMap
 * looks up the binding of an event and writes the action name into it; InputState then observes
 * the translated event and keeps what is held and where the pointer is. An event goes through
 * translate before observe, unless it was built with its action already set. The table of bindings
 * is also checked as a whole, for gaps, double use and its printed form.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/input.h"

namespace quelm {
namespace {

TEST(InputMap, EveryActionIsBoundAndNoInputMeansTwoActions) {
    InputMap map;
    std::set<std::string> bound;
    std::map<std::string, std::string> by_input;  // one device input, one action
    for (const Binding& b : map.bindings()) {
        EXPECT_TRUE(is_known_action(b.action)) << b.action;
        bound.insert(b.action);
        // Joins all the parts that tell one device input from another. The colons keep
        // neighbouring numbers apart, so 1 and 23 cannot look like 12 and 3. Shift is part of the
        // identity, since a key may mean something else with it.
        std::string id = std::to_string(int(b.source)) + ":" + std::to_string(int(b.key)) + ":" +
                         std::to_string(b.with_shift) + ":" + std::to_string(int(b.mouse)) + ":" +
                         std::to_string(b.wheel) + ":" + std::to_string(int(b.pad));
        // On a duplicate, emplace keeps the old entry and returns it, so the message can name the
        // action that took the input first.
        auto [it, fresh] = by_input.emplace(id, b.action);
        EXPECT_TRUE(fresh) << b.label << " is bound to both " << it->second << " and " << b.action;
    }
    for (const std::string& a : all_actions()) EXPECT_TRUE(bound.count(a)) << a << " has no binding";
    // Pins the number of actions, so adding or removing one has to be matched here.
    EXPECT_EQ(all_actions().size(), 44u);
}

TEST(InputMap, DefaultTableTranslatesDevices) {
    InputMap map;
    struct Case {
        InputEvent ev;
        const char* action;
    };
    const std::vector<Case> cases = {
        {InputEvent::make_key(Key::Kp7, true), "upleft"},
        {InputEvent::make_key(Key::Home, true), "upleft"},
        {InputEvent::make_key(Key::PageDown, true), "downright"},
        {InputEvent::make_key(Key::Up, true), "up"},
        {InputEvent::make_key(Key::Kp5, true), "pass"},
        {InputEvent::make_key(Key::Space, true), "pass"},
        {InputEvent::make_key(Key::Period, true), "pass"},
        {InputEvent::make_key(Key::KpEnter, true), "enter"},
        {InputEvent::make_key(Key::Num3, true), "3"},
        {InputEvent::make_key(Key::Kp3, true), "downright"},
        {InputEvent::make_key(Key::Slash, true, true), "?"},
        {InputEvent::make_key(Key::Slash, true, false), ""},
        {InputEvent::make_key(Key::Slash, false, false), "?"},  // released after shift
        {InputEvent::make_key(Key::Z, true), ""},
        {InputEvent::make_mouse_button(MouseButton::Left, true, {}), "click"},
        {InputEvent::make_mouse_button(MouseButton::Right, true, {}), "mouse_right"},
        {InputEvent::make_wheel(-1, {}), "wheel_down"},
        {InputEvent::make_pad(PadButton::DpadLeft, true), "gamepad_left"},
        {InputEvent::make_pad(PadButton::Y, true), "gamepad_y"},
    };
    // Each case is taken by copy because translate writes into the event. An input without a
    // binding is expected to end with an empty action.
    for (Case c : cases) {
        map.translate(c.ev);
        EXPECT_EQ(c.ev.action, c.action) << key_name(c.ev.key);
    }
}

TEST(InputState, HeldUntilEverySourceIsReleasedAndRepeatsDoNotCount) {
    InputMap map;
    InputState st;
    auto feed = [&](InputEvent e) {
        map.translate(e);
        st.observe(e);
    };
    feed(InputEvent::make_key(Key::Up, true));
    feed(InputEvent::make_key(Key::Kp8, true));
    // The last argument marks a repeat. If it counted as another press, "up" would still seem held
    // after both keys are released: three presses against two releases.
    feed(InputEvent::make_key(Key::Up, true, false, true));  // system repeat
    EXPECT_TRUE(st.is_action_pressed("up"));
    feed(InputEvent::make_key(Key::Up, false));
    EXPECT_TRUE(st.is_action_pressed("up")) << "keypad 8 still holds it";
    feed(InputEvent::make_key(Key::Kp8, false));
    EXPECT_FALSE(st.is_action_pressed("up"));
    feed(InputEvent::make_mouse_move({30, 40}));
    EXPECT_EQ(st.pointer(), (Vec2{30, 40}));
    // Carries its action from the start, so it skips the map and goes straight to the state.
    st.observe(InputEvent::make_action("tab", true));
    EXPECT_TRUE(st.is_action_pressed("tab"));
    st.observe(InputEvent::make_action("tab", false));
    EXPECT_FALSE(st.is_action_pressed("tab"));
}

TEST(InputMap, DescribeListsEveryAction) {
    std::string table = InputMap().describe();
    // The bars around the name make it match a whole cell; a bare "up" would also be found inside
    // "upleft".
    for (const std::string& a : all_actions()) EXPECT_NE(table.find("| " + a + " |"), std::string::npos) << a;
    EXPECT_NE(table.find("| upleft | Keypad 7, Home |"), std::string::npos);
}

}  // namespace
}  // namespace quelm
