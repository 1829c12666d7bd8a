#pragma once
// Driving a scene tree from a test: frames at the headless step and pressed actions.
#include <string>

#include "platform/input.h"
#include "platform/node.h"

namespace quelm::test {

inline void step_frames(SceneTree& tree, int n) {
    for (int i = 0; i < n; ++i) {
        tree.update(1.0 / 60);
        tree.flush_frees();
    }
}

// A press and its release, as a key gives them.
inline void send_action(SceneTree& tree, const std::string& action) {
    InputEvent ev = InputEvent::make_action(action, true);
    tree.dispatch(ev);
    InputEvent up = InputEvent::make_action(action, false);
    tree.dispatch(up);
}

}  // namespace quelm::test
