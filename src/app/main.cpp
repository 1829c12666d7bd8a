/*
 * Turns the command line into options, reports a bad one on stderr with exit code 2, answers help
 * before version on stdout, and otherwise hands the options to the game.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/game_main.h"
#include "app/options.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    quelm::OptionParse parsed = quelm::parse_options(args);
    if (!parsed.ok()) {
        std::fprintf(stderr, "quelm: %s\n%s\n", parsed.error.c_str(), quelm::usage_line().c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(quelm::help_text().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::puts(quelm::kVersionLine);
        return 0;
    }
    return quelm::run_game(parsed.options);
}
