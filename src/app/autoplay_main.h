#pragma once
// --autoplay: the built-in player plays the game headless and one summary line is printed.
#include <cstdint>

namespace quelm {

class GameApp;
// Returns the process exit code: 0 when the run went as it should, 1 on an internal error.
// Headless the game runs without waiting for frames unless `frame_by_frame` asks for the
// pace of a window (one engine step per frame, every screen change veiled).
int run_autoplay(GameApp& app, int64_t turns, bool frame_by_frame = false);

}  // namespace quelm
