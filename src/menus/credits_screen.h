#pragma once
// The credits screen ("credits"): the game's credits and a way back to the title.
// The class lives with the title screen (they share the request gate).
#include <memory>

#include "menus/title_screen.h"

namespace quelm {

std::unique_ptr<Screen> make_credits_screen(GameContext& ctx);
std::unique_ptr<Screen> make_credits_screen(GameContext& ctx, MenuLinks links);

}  // namespace quelm
