#pragma once
// A stand-in title screen until the real one exists: rich text, a fallback sprite and a
// button that answers the pointer, the keys and the pad. Delete with the real title.
#include <memory>

#include "board/game_context.h"

namespace quelm {

std::unique_ptr<Screen> make_placeholder_title(GameContext& ctx);

}  // namespace quelm
