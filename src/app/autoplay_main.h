#pragma once
// --autoplay: the built-in player plays the game headless and one summary line is printed.
#include <cstdint>

namespace quelm {

class GameApp;
// Returns the process exit code: 0 when the run went as it should, 1 on an internal error.
int run_autoplay(GameApp& app, int64_t turns);

}  // namespace quelm
