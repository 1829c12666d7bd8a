#pragma once
// The built game as a child process, for the end-to-end tests: run it, read what its
// scripts wrote, look at its pictures.
//
//   GameRun r = run_game("--headless --seed 5 --user-dir " + dir + " --script " + script);
//   auto shot = load_picture(dir + "/shot.png");
//   EXPECT_GT(distinct_colours(*shot), 8);
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/geom.h"

namespace quelm {

struct GameRun {
    int code = -1;    // the exit code, -1 when it did not exit by itself
    std::string out;  // what it printed
};

// Runs a shell command line and collects its standard output.
GameRun run_command(const std::string& command_line);
// Runs QUELM_GAME_BINARY with `args`; standard error joins the output, or goes to the file
// `stderr_to` when one is named.
GameRun run_game(const std::string& args, const std::string& stderr_to = "");

// A PNG as RGBA pixels, one uint32_t a pixel, row after row.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]; }
};
std::optional<Picture> load_picture(const std::string& png);
// Distinct colours in the picture, or in `area` of it, counted up to `cap`: a drawn frame
// has many, a blank one a few.
int distinct_colours(const Picture& pic, int cap = 64);
int distinct_colours(const Picture& pic, Rect area, int cap = 64);
// How many pixels of `area` have exactly this colour (r, g, b; any alpha).
int count_colour(const Picture& pic, Rect area, uint8_t r, uint8_t g, uint8_t b);

namespace test {
using quelm::GameRun;

// A fresh folder name for the running test, unique to this process (other checkouts on the
// same machine run the same tests at the same time).
std::string test_dir_name(const std::string& prefix);

// Runs `quelm ARGS` (in the folder DIR when given), standard error joined, and waits for it.
GameRun run_game_binary(const std::string& args, const std::string& dir = "");
}  // namespace test

}  // namespace quelm
