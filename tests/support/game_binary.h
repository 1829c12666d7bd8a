#pragma once
// The built game as a child process, for the end-to-end tests.
#include <string>

namespace quelm::test {

struct GameRun {
    int code = -1;    // the exit code; -1 when it did not exit normally
    std::string out;  // stdout and stderr together
};

// A fresh folder name for the running test, unique to this process (other checkouts on the
// same machine run the same tests at the same time).
std::string test_dir_name(const std::string& prefix);

// Runs `quelm ARGS` (in the folder DIR when given) and waits for it.
GameRun run_game_binary(const std::string& args, const std::string& dir = "");

}  // namespace quelm::test
