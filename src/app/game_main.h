#pragma once
// Wiring of the game: back end, runtime, screens, script. main() only parses options.
#include "app/options.h"

namespace quelm {

// Runs the game with parsed options; returns the process exit code.
int run_game(const Options& opts);

}  // namespace quelm
