#pragma once
// A stand-in title screen until the real one exists: rich text, a fallback sprite and a
// button that answers the pointer, the keys and the pad. Delete with the real title.
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime.h"

namespace quelm {

struct PlaceholderTitle {
    std::function<void(const std::string& sound)> play_sound;  // the app sets it; unset: silent
    int presses = 0;
    std::vector<std::string> log;  // the screen's message lines, with markup
};

// Builds the screen under the root and installs its runtime hooks.
void install_placeholder_title(Runtime& rt, PlaceholderTitle& title);

}  // namespace quelm
