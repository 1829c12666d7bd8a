#include "support/game_binary.h"

#include <sys/wait.h>

#include <cstdio>

namespace quelm::test {

GameRun run_game_binary(const std::string& args, const std::string& dir) {
    std::string cmd = std::string(QUELM_GAME_BINARY) + " " + args + " 2>&1";
    if (!dir.empty()) cmd = "cd '" + dir + "' && " + cmd;
    GameRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace quelm::test
