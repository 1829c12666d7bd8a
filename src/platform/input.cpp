/*
 * Builds device events, gives them the names of game actions, and tracks which actions are held. A
 * key, mouse button, wheel or pad event is made without an action; InputMap::translate looks its
 * device code up in the default table and fills the name in. InputState::observe has to come after
 * that, since it files held sources under the action name and skips events that have none.
 * Scripted events carry their name from the start and pass through translate unchanged.
 */
#include "platform/input.h"

#include <algorithm>

namespace quelm {

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. Its order is also the row order of InputMap::describe.
const std::vector<std::string>& all_actions() {
    static const std::vector<std::string> kActions = {
        "up", "down", "left", "right", "upleft", "upright", "downleft", "downright", "pass", "enter", "tab",
        "escape", "shift", "alt", "mouse_right", "click", "target", "action", "fullscreen", "clear_unlocks",
        "wheel_up", "wheel_down", "gamepad_a", "gamepad_b", "gamepad_x", "gamepad_y", "gamepad_up",
        "gamepad_down", "gamepad_left", "gamepad_right", "0", "1", "2", "3", "4", "5", "c", "g", "i", "l", "p",
        "r", "s", "?"};
    return kActions;
}

// A linear search for the exact name: case counts, and an empty name is not known.
bool is_known_action(std::string_view name) {
    const auto& a = all_actions();
    return std::find(a.begin(), a.end(), name) != a.end();
}

std::string key_name(Key k) {
    // Indexed by the enumerator's value, so the names must stay in the order of enum Key: Key::A
    // is 1 and gives "A", Key::Num0 is 27 and gives "0". A key added in the middle of the enum
    // needs its name at the same place here.
    static const char* const kNames[] = {
        "Unknown", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S",
        "T", "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Keypad 0",
        "Keypad 1", "Keypad 2", "Keypad 3", "Keypad 4", "Keypad 5", "Keypad 6", "Keypad 7", "Keypad 8",
        "Keypad 9", "Keypad Enter", "Keypad .", "Up", "Down", "Left", "Right", "Home", "End", "Page Up",
        "Page Down", "Insert", "Delete", "Space", ".", ",", "/", "-", "=", "Return", "Tab", "Escape",
        "Backspace", "Left Shift", "Right Shift", "Left Alt", "Right Alt", "Left Ctrl", "Right Ctrl", "F1",
        "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
    // A negative value turns into a huge size_t, so the one bound check covers both ends.
    size_t i = static_cast<size_t>(k);
    return i < std::size(kNames) ? kNames[i] : "Unknown";
}

InputEvent InputEvent::make_action(std::string name, bool pressed) {
    InputEvent e;
    e.kind = Kind::Action;
    e.action = std::move(name);
    e.pressed = pressed;
    return e;
}
InputEvent InputEvent::make_key(Key k, bool pressed, bool shift, bool echo) {
    InputEvent e;
    e.kind = Kind::Key;
    e.key = k;
    e.pressed = pressed;
    e.shift = shift;
    e.echo = echo;
    return e;
}
InputEvent InputEvent::make_mouse_button(MouseButton b, bool pressed, Vec2 pos) {
    InputEvent e;
    e.kind = Kind::MouseButton;
    e.button = b;
    e.pressed = pressed;
    e.pos = pos;
    return e;
}
InputEvent InputEvent::make_mouse_move(Vec2 pos) {
    InputEvent e;
    e.kind = Kind::MouseMove;
    e.pos = pos;
    return e;
}
// Only 1 and -1 match a row of the default table; another dir translates to no action.
InputEvent InputEvent::make_wheel(int dir, Vec2 pos) {
    InputEvent e;
    e.kind = Kind::Wheel;
    e.wheel = dir;
    // A wheel step has no release, so it counts as a press by itself.
    e.pressed = true;
    e.pos = pos;
    return e;
}
InputEvent InputEvent::make_pad(PadButton b, bool pressed) {
    InputEvent e;
    e.kind = Kind::Pad;
    e.pad = b;
    e.pressed = pressed;
    return e;
}
InputEvent InputEvent::make_text(std::string text) {
    InputEvent e;
    e.kind = Kind::Text;
    e.text = std::move(text);
    e.pressed = true;
    return e;
}

InputEvent InputEvent::make_quit() {
    InputEvent e;
    e.kind = Kind::Quit;
    return e;
}

namespace {
// Binding keeps the label as a plain pointer, so the text must outlive the table; string literals
// do.
Binding key(const char* action, Key k, const char* label, bool shift = false) {
    Binding b;
    b.action = action;
    b.source = Binding::Source::Key;
    b.key = k;
    b.with_shift = shift;
    b.label = label;
    return b;
}
Binding pad(const char* action, PadButton p, const char* label) {
    Binding b;
    b.action = action;
    b.source = Binding::Source::Pad;
    b.pad = p;
    b.label = label;
    return b;
}
}  // namespace

InputMap::InputMap() {
    using K = Key;
    // An action may have several rows, and their order here is the order of its labels in
    // describe.
    bindings_ = {
        key("up", K::Up, "Up"), key("up", K::Kp8, "Keypad 8"),
        key("down", K::Down, "Down"), key("down", K::Kp2, "Keypad 2"),
        key("left", K::Left, "Left"), key("left", K::Kp4, "Keypad 4"),
        key("right", K::Right, "Right"), key("right", K::Kp6, "Keypad 6"),
        key("upleft", K::Kp7, "Keypad 7"), key("upleft", K::Home, "Home"),
        key("upright", K::Kp9, "Keypad 9"), key("upright", K::PageUp, "Page Up"),
        key("downleft", K::Kp1, "Keypad 1"), key("downleft", K::End, "End"),
        key("downright", K::Kp3, "Keypad 3"), key("downright", K::PageDown, "Page Down"),
        key("pass", K::Kp5, "Keypad 5"), key("pass", K::Space, "Space"), key("pass", K::Period, "."),
        key("enter", K::Return, "Return"), key("enter", K::KpEnter, "Keypad Enter"),
        key("tab", K::Tab, "Tab"),
        key("escape", K::Escape, "Escape"),
        key("shift", K::LShift, "Left Shift"), key("shift", K::RShift, "Right Shift"),
        key("alt", K::LAlt, "Left Alt"), key("alt", K::RAlt, "Right Alt"),
        key("target", K::T, "T"),
        key("action", K::A, "A"),
        key("fullscreen", K::F11, "F11"),
        key("clear_unlocks", K::F12, "F12"),
        key("0", K::Num0, "0"), key("1", K::Num1, "1"), key("2", K::Num2, "2"), key("3", K::Num3, "3"),
        key("4", K::Num4, "4"), key("5", K::Num5, "5"),
        key("c", K::C, "C"), key("g", K::G, "G"), key("i", K::I, "I"), key("l", K::L, "L"), key("p", K::P, "P"),
        key("r", K::R, "R"), key("s", K::S, "S"),
        key("?", K::Slash, "Shift + /", true), key("?", K::F1, "F1"),
        pad("gamepad_a", PadButton::A, "Pad A"), pad("gamepad_b", PadButton::B, "Pad B"),
        pad("gamepad_x", PadButton::X, "Pad X"), pad("gamepad_y", PadButton::Y, "Pad Y"),
        pad("gamepad_up", PadButton::DpadUp, "Pad up"), pad("gamepad_down", PadButton::DpadDown, "Pad down"),
        pad("gamepad_left", PadButton::DpadLeft, "Pad left"), pad("gamepad_right", PadButton::DpadRight, "Pad right"),
        pad("escape", PadButton::Start, "Pad Start"),
    };
    Binding b;
    b.action = "click";
    b.source = Binding::Source::Mouse;
    b.mouse = MouseButton::Left;
    b.label = "Left mouse button";
    bindings_.push_back(b);
    b.action = "mouse_right";
    b.mouse = MouseButton::Right;
    b.label = "Right mouse button";
    bindings_.push_back(b);
    // Starts from a fresh row, so the wheel bindings don't carry the right mouse button along.
    b = Binding{};
    b.source = Binding::Source::Wheel;
    b.action = "wheel_up";
    b.wheel = 1;
    b.label = "Wheel up";
    bindings_.push_back(b);
    b.action = "wheel_down";
    b.wheel = -1;
    b.label = "Wheel down";
    bindings_.push_back(b);
}

void InputMap::translate(InputEvent& ev) const {
    const Binding* found = nullptr;
    for (const Binding& b : bindings_) {
        bool match = false;
        switch (ev.kind) {
            case InputEvent::Kind::Key:
                // A shifted row needs shift for the press but not for the release. If shift is let
                // go before the slash, the slash's release still becomes "?", and observe can drop
                // the source it stored at the press; otherwise "?" would stay held.
                match = b.source == Binding::Source::Key && b.key == ev.key && (!b.with_shift || ev.shift || !ev.pressed);
                break;
            case InputEvent::Kind::MouseButton:
                match = b.source == Binding::Source::Mouse && b.mouse == ev.button;
                break;
            case InputEvent::Kind::Wheel: match = b.source == Binding::Source::Wheel && b.wheel == ev.wheel; break;
            case InputEvent::Kind::Pad: match = b.source == Binding::Source::Pad && b.pad == ev.pad; break;
            // Action, MouseMove, Text and Quit have no device code to look up. Returning here
            // keeps the name a scripted Action came with.
            default: return;
        }
        // Among equal matches the first row wins. The loop can't stop there, since a shifted row
        // further down may still replace an unshifted one.
        if (match && (!found || (b.with_shift && !found->with_shift))) found = &b;
    }
    // With no match the action is cleared, so a name left from before doesn't survive.
    ev.action = found ? found->action : "";
}

// Joins the labels of an action's rows in table order: "up" gives "| up | Up, Keypad 8 |". A
// binding whose action is not in all_actions gets no row.
std::string InputMap::describe() const {
    std::string out = "| Action | Keys, buttons |\n|---|---|\n";
    for (const std::string& a : all_actions()) {
        std::string keys;
        for (const Binding& b : bindings_) {
            if (b.action != a) continue;
            if (!keys.empty()) keys += ", ";
            keys += b.label;
        }
        out += "| " + a + " | " + keys + " |\n";
    }
    return out;
}

void InputState::observe(const InputEvent& ev) {
    // Leaves the mouse button, mouse move and wheel events. The other kinds hold a default pos,
    // which would throw the pointer off its place.
    if (ev.kind != InputEvent::Kind::Action && ev.kind != InputEvent::Kind::Text &&
        ev.kind != InputEvent::Kind::Quit && ev.kind != InputEvent::Kind::Key && ev.kind != InputEvent::Kind::Pad)
        pointer_ = ev.pos;
    // A wheel step would stay held for good, as no release follows it. A key repeat changes
    // nothing about what is held.
    if (ev.action.empty() || ev.kind == InputEvent::Kind::Wheel || ev.echo) return;
    // One number per physical source: the kind in the thousands, the device code below. Key::Up
    // gives 1049 and Key::Kp8 gives 1045, so with both down "up" stays held until both are
    // released. Device codes must stay under 1000 to keep the kinds apart. Scripted actions all
    // use 0, so one release ends any number of presses.
    int source = int(ev.kind) * 1000 + (ev.kind == InputEvent::Kind::Key           ? int(ev.key)
                                        : ev.kind == InputEvent::Kind::Pad         ? int(ev.pad)
                                        : ev.kind == InputEvent::Kind::MouseButton ? int(ev.button)
                                                                                   : 0);
    auto& set = held_[ev.action];
    if (ev.pressed) set.insert(source);
    else set.erase(source);
    // No empty set is left behind, also when a release came without a press. The reference taken
    // above is dead after this.
    if (set.empty()) held_.erase(ev.action);
}

bool InputState::is_action_pressed(std::string_view action) const {
    // The map's std::less<> lets it search by string_view without building a string.
    auto it = held_.find(action);
    return it != held_.end() && !it->second.empty();
}

}  // namespace quelm
