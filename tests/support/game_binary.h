#pragma once
// The built game as a child process, for the end-to-end tests.
#include <string>

namespace quelm::test {

struct GameRun {
    int code = -1;    // the exit code; -1 when it did not exit normally
    std::string out;  // stdout and stderr together
};

// Runs `quelm ARGS` (in the folder DIR when given) and waits for it.
GameRun run_game_binary(const std::string& args, const std::string& dir = "");

}  // namespace quelm::test
