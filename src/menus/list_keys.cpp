/*
 * Turns Tab, Escape and pad presses into the next and quit callbacks: input() answers the press
 * itself, while frame() counts the frames Tab stays held and repeats the step.
 */
#include "menus/list_keys.h"

namespace quelm {

namespace {
bool plain_tab(const InputState& in) { return !in.is_action_pressed("alt") && !in.is_action_pressed("shift"); }
}  // namespace

void ListKeys::frame(const InputState& in, bool accepts) {
    if (!accepts || !in.is_action_pressed("tab") || !plain_tab(in)) {
        hold_ = 0;
        return;
    }
    if (++hold_ >= kRepeat) {
        hold_ = 0;
        if (next) next();
    }
}

bool ListKeys::input(const InputEvent& ev, const InputState& in, bool full_pad) {
    const std::string& a = ev.action;
    if (a == "escape" || (a == "gamepad_y" && full_pad)) {
        if (quit) quit();
    } else if (a == "tab" && !ev.shift && plain_tab(in)) {
        if (next) next();
        // Starting the count over here puts the first repeat 15 counted frames after the press.
        hold_ = 0;
    } else if (a == "gamepad_b" && full_pad) {
        if (next) next();
    } else {
        return false;
    }
    return true;
}

}  // namespace quelm
