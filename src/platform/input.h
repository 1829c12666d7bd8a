#pragma once
// Named input actions. Back ends report device events with our own key and button codes;
// the binding table turns them into the game's action names. Scripts send actions directly.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geom.h"

namespace quelm {

// Every action name the game knows, in a stable order.
const std::vector<std::string>& all_actions();
bool is_known_action(std::string_view name);

// Back-end neutral key codes (the SDL back end translates its keycodes to these).
enum class Key {
    Unknown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Kp0, Kp1, Kp2, Kp3, Kp4, Kp5, Kp6, Kp7, Kp8, Kp9, KpEnter, KpPeriod,
    Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete,
    Space, Period, Comma, Slash, Minus, Equals,
    Return, Tab, Escape, Backspace,
    LShift, RShift, LAlt, RAlt, LCtrl, RCtrl,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};
std::string key_name(Key k);

enum class MouseButton { None, Left, Middle, Right };
enum class PadButton { None, A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight };

struct InputEvent {
    enum class Kind { Action, Key, MouseButton, MouseMove, Wheel, Pad, Text, Quit };
    Kind kind = Kind::Action;
    std::string action;  // the action this event stands for ("" for none)
    bool pressed = false;
    bool echo = false;   // a key repeat of the system
    Key key = Key::Unknown;
    bool shift = false;  // shift held with a key
    MouseButton button = MouseButton::None;
    PadButton pad = PadButton::None;
    int wheel = 0;       // +1 up, -1 down
    Vec2 pos{};          // pointer position in logical coordinates (every kind)
    std::string text;    // Text: UTF-8 typed
    bool consumed = false;

    bool is_action(std::string_view a) const { return action == a; }
    bool is_action_pressed(std::string_view a) const { return action == a && pressed; }
    bool is_action_released(std::string_view a) const { return action == a && !pressed; }
    bool is_pointer() const { return kind == Kind::MouseButton || kind == Kind::MouseMove || kind == Kind::Wheel; }
    void consume() { consumed = true; }

    static InputEvent make_action(std::string name, bool pressed);
    static InputEvent make_key(Key k, bool pressed, bool shift = false, bool echo = false);
    static InputEvent make_mouse_button(MouseButton b, bool pressed, Vec2 pos);
    static InputEvent make_mouse_move(Vec2 pos);
    static InputEvent make_wheel(int dir, Vec2 pos);
    static InputEvent make_pad(PadButton b, bool pressed);
    static InputEvent make_text(std::string text);
    static InputEvent make_quit();
};

// The default binding table: device inputs to action names.
struct Binding {
    enum class Source { Key, Mouse, Wheel, Pad };
    std::string action;
    Source source = Source::Key;
    Key key = Key::Unknown;
    bool with_shift = false;  // only with shift held ("?" is shift + slash)
    MouseButton mouse = MouseButton::None;
    int wheel = 0;
    PadButton pad = PadButton::None;
    const char* label = "";  // for the README's controls table
};

class InputMap {
public:
    InputMap();  // the default table
    const std::vector<Binding>& bindings() const { return bindings_; }
    // Fills event.action from the table (a shifted binding wins over an unshifted one).
    void translate(InputEvent& ev) const;
    // Markdown table of the bindings, one row per action.
    std::string describe() const;

private:
    std::vector<Binding> bindings_;
};

// Which actions are held, for repeats; and where the pointer is.
class InputState {
public:
    // Feeds one event (after translation): press/release of actions, pointer moves.
    void observe(const InputEvent& ev);
    bool is_action_pressed(std::string_view action) const;
    Vec2 pointer() const { return pointer_; }
    void set_pointer(Vec2 p) { pointer_ = p; }
    void release_all() { held_.clear(); }

private:
    std::map<std::string, std::set<int>, std::less<>> held_;  // action -> sources holding it
    Vec2 pointer_{-1, -1};
};

}  // namespace quelm
