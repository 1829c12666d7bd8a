#pragma once
// Pieces the powers, prestige and god windows share: plain buttons, callbacks that only
// run on a live window, the search box's lower-casing, the pad's grid moves, the held-key
// repeat, and the base of the windows whose power buttons hover and select.
#include <functional>
#include <string>

#include "core/text.h"  // plain_lower
#include "platform/geom.h"
#include "platform/node.h"
#include "windows/window_grid.h"

namespace quelm {

class Button;
class TextInput;

Button& kit_button(Node& parent, const std::string& name, const std::string& label, Rect r);
// Lower-cases the box's text in place, caret kept; returns the lowered text.
std::string lower_search_box(TextInput& box, const std::string& text);
// "gamepad_up" .. "gamepad_right": moves the cursor over the columns and focuses the
// node `at` names. False for any other action.
bool pad_move(WindowGrid& grid, const std::string& action, const std::function<Node*(const std::string&)>& at,
              SceneTree* tree);
// One tick of the held-key repeat over the cycling keys: after 6 ticks held, +1 or -1 each
// tick; 0 otherwise. No key held resets the count.
int held_cycle_step(SceneTree& tree, int& auto_buffer);

// `fn(window)` when the window is still there and open.
template <class W, class F>
std::function<void()> bind_live(const W& w, F fn) {
    NodeRef self = w.ref();
    return [self, fn] {
        if (auto* x = self.as<W>(); x && !x->closed()) fn(*x);
    };
}

// A window whose power buttons hover and select (the powers and the prestige window).
class PowerButtonHost : public Node {
public:
    using Node::Node;
    std::string button_selected, button_hovered;
    bool popup_visible = false;
    bool is_typing = false;
    int auto_buffer = 0;

    virtual void highlight() = 0;
    virtual void describe(const std::string& name) = 0;
    virtual void set_search(const std::string& text) = 0;
    virtual void close_popup() = 0;  // toggles the popup
    // Pointer enters a power button / leaves it.
    void enter(const std::string& name);
    void leave();
    bool closed() const { return closed_; }

protected:
    // Size, modality and place over the level.
    void become_window();
    // "Search": taking the focus empties it (filtering again only when `refilter_on_focus`);
    // each change is lower-cased and filtered. No window key works while it has the focus.
    void add_search(Rect r, bool refilter_on_focus);
    // The selection frame "Select", the background "Button_Popup_Background" (a click beside
    // the popup toggles it) and "Popup" with "Title" and "Button_Learn" (pressing runs `learn`).
    Node& add_popup(Rect hidden, Vec2 frame, std::function<void()> learn);

    // Closes for good: hidden, the pointer's focus let go, `on_close` told, freed.
    void finish(const std::function<void()>& on_close);
    // The first step of every input event: a right click runs `right_click`, every key is
    // kept from the board. True when the event is a key press for the window's own keys
    // (not while typing in the search box, not a repeat).
    bool take_key(InputEvent& ev, const std::function<void()>& right_click);

    bool closed_ = false;
    std::function<void(const std::string&)> play_sound_;
    void sound(const char* name) const {
        if (play_sound_) play_sound_(name);
    }
};

}  // namespace quelm
