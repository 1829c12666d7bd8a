#pragma once
// The pad (and the arrows, when asked) inside a modal: the modal consumes every event,
// so it moves the virtual pointer over its own buttons itself.
#include "platform/node.h"

namespace quelm {

// True when the event moved or pressed the pointer within `modal`.
inline bool modal_navigate(Node& modal, InputEvent& ev, bool arrows = false) {
    SceneTree* t = modal.tree();
    if (!t || !ev.pressed) return false;
    struct Dir {
        const char* pad;
        const char* key;
        Vec2 d;
    };
    static constexpr Dir kDirs[] = {{"gamepad_up", "up", {0, -1}},
                                    {"gamepad_down", "down", {0, 1}},
                                    {"gamepad_left", "left", {-1, 0}},
                                    {"gamepad_right", "right", {1, 0}}};
    for (const Dir& d : kDirs)
        if (ev.action == d.pad || (arrows && ev.action == d.key)) return t->move_focus(d.d);
    if (ev.action == "gamepad_a" || (arrows && ev.action == "enter")) {
        Node* f = t->pointer().focus.get();
        if (f && is_ancestor_of(&modal, f) && f->focusable() && !f->is_going()) {
            f->activate();
            return true;
        }
    }
    return false;
}

}  // namespace quelm
