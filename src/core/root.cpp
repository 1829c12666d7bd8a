/*
 * Moves the program between screens in two steps, each refusing an unlisted label with a console
 * warning and no other effect. The first only asks the factory to start a transition; the second
 * tears down the old screen's state, then builds the new one or quits.
 */
#include "core/root.h"

#include <array>
#include <string_view>

#include "core/current_level.h"
#include "core/message_log.h"
#include "core/turn_scheduler.h"
#include "core/services.h"
#include "core/ui_state.h"

namespace quelm {

namespace {
constexpr std::array<std::string_view, 12> kLabels = {"game",    "start",  "first",        "score",
                                                      "graveyard", "bestiary", "feats",    "credits",
                                                      "ability_book", "armory", "verse",   "quit"};
}

bool Root::is_label(const std::string& label) {
    for (auto l : kLabels)
        if (l == label) return true;
    return false;
}

void Root::transition(const std::string& label) {
    if (!is_label(label)) {
        s_.console.warn("root: no screen '" + label + "'; transition refused");
        return;
    }
    factory_.start_transition(label);
}

void Root::new_screen(const std::string& label) {
    if (!is_label(label)) {
        s_.console.warn("root: no screen '" + label + "'; screen change refused");
        return;
    }
    s_.scheduler->clear();
    s_.ui->hover.clear();
    factory_.reset_buttons();
    // Taken before current_screen_label is overwritten below; re-entering the same screen leaves
    // both labels equal.
    last_scene_label = current_screen_label;
    factory_.free_current();
    // The old screen is going: nothing may keep pointing into it, and its level is not played.
    s_.game = nullptr;
    // There may be no current level object yet.
    if (s_.current) s_.current->end_play();
    s_.ui->start_menu = nullptr;
    current_screen_label = label;
    // "quit" passes the label check but builds no screen; both labels are already updated here.
    if (label == "quit") factory_.quit();
    else factory_.build(label);
}

}  // namespace quelm
