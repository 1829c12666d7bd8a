#include "support/game_binary.h"

#include <sys/wait.h>

#include <unistd.h>

#include <cstdio>

#include <gtest/gtest.h>

namespace quelm::test {

std::string test_dir_name(const std::string& prefix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return prefix + std::to_string(::getpid()) + "_" + (info ? info->name() : "none");
}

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
