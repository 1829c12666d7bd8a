/*
 * Runs shell commands as child processes and turns PNG files into pixel arrays whose colours can
 * be counted. Both game runners only build a command string; run_command does the work, blocking
 * until the output closes and the shell has ended. The picture functions pass their area through
 * clip first, so an area may hang over the picture's edge or miss it altogether.
 */
#include "support/game_binary.h"

#include <SDL.h>
#include <SDL_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>

namespace quelm {

GameRun run_command(const std::string& command_line) {
    GameRun r;
    FILE* p = popen(command_line.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
    // The loop has read to end of file; pclose then waits for the shell and gives a packed wait
    // status. A normal exit with 3 yields 3, anything else yields -1.
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

GameRun run_game(const std::string& args, const std::string& stderr_to) {
    return run_command(std::string(QUELM_GAME_BINARY) + " " + args + (stderr_to.empty() ? " 2>&1" : " 2>" + stderr_to));
}

std::optional<Picture> load_picture(const std::string& png) {
    SDL_Surface* s = IMG_Load(png.c_str());
    if (!s) return std::nullopt;
    // Palette, grey and alpha-less images all become four bytes a pixel here, which the row copy
    // and count_colour rely on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return std::nullopt;
    Picture pic;
    pic.w = rgba->w;
    pic.h = rgba->h;
    pic.px.resize(static_cast<size_t>(pic.w) * static_cast<size_t>(pic.h));
    // Copied row by row because pitch, the surface's bytes per row, may be larger than w * 4.
    for (int y = 0; y < pic.h; ++y)
        std::memcpy(&pic.px[static_cast<size_t>(y) * static_cast<size_t>(pic.w)],
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch,
                    static_cast<size_t>(pic.w) * 4);
    SDL_FreeSurface(rgba);
    return pic;
}

namespace {
// The part of `area` inside the picture, in whole pixels.
void clip(const Picture& pic, Rect area, int& x0, int& y0, int& x1, int& y1) {
    // The casts drop fractions and the far edges are exclusive: x 10.6 with w 4.8 covers columns
    // 10 to 14. An area outside the picture gives an empty range.
    x0 = std::clamp(static_cast<int>(area.x), 0, pic.w);
    y0 = std::clamp(static_cast<int>(area.y), 0, pic.h);
    x1 = std::clamp(static_cast<int>(area.x + area.w), 0, pic.w);
    y1 = std::clamp(static_cast<int>(area.y + area.h), 0, pic.h);
}
}  // namespace

int distinct_colours(const Picture& pic, int cap) {
    return distinct_colours(pic, Rect{0, 0, static_cast<float>(pic.w), static_cast<float>(pic.h)}, cap);
}

int distinct_colours(const Picture& pic, Rect area, int cap) {
    int x0, y0, x1, y1;
    clip(pic, area, x0, y0, x1, y1);
    std::set<uint32_t> seen;
    // The cap is tested between rows, so a row may overshoot it; the final min brings the result
    // back.
    for (int y = y0; y < y1 && static_cast<int>(seen.size()) < cap; ++y)
        for (int x = x0; x < x1; ++x) seen.insert(pic.at(x, y));
    return std::min(static_cast<int>(seen.size()), cap);
}

int count_colour(const Picture& pic, Rect area, uint8_t r, uint8_t g, uint8_t b) {
    int x0, y0, x1, y1;
    clip(pic, area, x0, y0, x1, y1);
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            uint8_t c[4];
            const uint32_t v = pic.at(x, y);
            std::memcpy(c, &v, 4);  // RGBA32: the bytes are r, g, b, a in memory
            n += c[0] == r && c[1] == g && c[2] == b;
        }
    return n;
}

namespace test {

std::string test_dir_name(const std::string& prefix) {
    // Without a running test the info is null. The suite's name is left out, so equally named
    // tests of two suites in one process share a folder name.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return prefix + std::to_string(::getpid()) + "_" + (info ? info->name() : "none");
}

GameRun run_game_binary(const std::string& args, const std::string& dir) {
    std::string cmd = std::string(QUELM_GAME_BINARY) + " " + args + " 2>&1";
    // The && keeps the game from starting in the wrong folder when cd fails.
    if (!dir.empty()) cmd = "cd '" + dir + "' && " + cmd;
    return run_command(cmd);
}

}  // namespace test

}  // namespace quelm
