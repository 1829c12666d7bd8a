#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "app/autoplay_main.h"
#include "app/game_app.h"
#include "app/options.h"
#include "core/build_info.h"
#include "core/data_tables.h"
#include "core/message_log.h"
#include "core/services.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/null_sound.h"
#include "platform/runtime.h"
#include "support/test_game.h"

namespace quelm {
namespace {

struct BotRun {
    std::string line;  // the summary line without its time, or why there is none
    std::string log;   // every line of the message log
    int64_t frames = 0;
};

// The built-in player's seeded run, played in this process from a new profile;
// `developer_tools` as a build without them has it, `frame_by_frame` at a window's pace.
BotRun autoplay_run(uint64_t seed, int64_t turns, bool developer_tools, bool frame_by_frame = false) {
    ScratchDir user("quelm-autoplay-builds-");
    ServicesConfig cfg;
    cfg.data_dir = default_data_dir();
    cfg.res_dir = cfg.data_dir;
    cfg.user_dir = user.path();
    cfg.seed = seed;
    cfg.headless = true;
    Services s(cfg);
    s.console.set_echo(false);
    s.build_info->developer_tools = developer_tools;
    if (!s.tables->load(cfg.data_dir).empty()) return {"the shipped data did not load"};
    HeadlessBackend backend(s.console);
    NullSoundPlayer sound;
    Runtime rt(backend, s.console);
    Options opts;
    opts.headless = true;
    opts.autoplay = turns;
    GameApp app(opts, s, rt, &sound);
    app.start();
    testing::internal::CaptureStdout();
    const int code = run_autoplay(app, turns, frame_by_frame);
    const std::string out = testing::internal::GetCapturedStdout();
    static const std::regex line(R"((autoplay seed=\d+ [^\n]*) time=[0-9.]+s)");
    std::smatch m;
    if (code != 0 || !std::regex_search(out, m, line)) return {"failed (" + std::to_string(code) + "): " + out};
    BotRun r{m[1].str(), "", rt.frame_count()};
    for (const std::string& l : s.messages->message_array) r.log += l + "\n";
    return r;
}

std::string autoplay_line(uint64_t seed, int64_t turns, bool developer_tools) {
    return autoplay_run(seed, turns, developer_tools).line;
}

// A release build carries no developer tools (the creation screen's hidden controls); the
// game the bot plays from a seed must not hang on them.
TEST(AutoplayBuilds, TheSeededRunIsTheSameWithAndWithoutDeveloperTools) {
    for (uint64_t seed : {1u, 2u}) {
        const std::string with = autoplay_line(seed, 30, true);
        ASSERT_EQ(with.rfind("autoplay seed=" + std::to_string(seed) + " turns=30 ", 0), 0u) << with;
        EXPECT_EQ(autoplay_line(seed, 30, false), with) << "seed " << seed;
    }
}

// Headless nobody watches: the engine runs on without waiting for frames and screens change
// without their veil, and the run is step for step the one a window would show.
TEST(AutoplayBuilds, HeadlessTheRunIsTheOneAWindowsPaceGives) {
    for (uint64_t seed : {3u, 4u}) {
        const BotRun paced = autoplay_run(seed, 40, true, true);
        ASSERT_EQ(paced.line.rfind("autoplay seed=" + std::to_string(seed) + " turns=40 ", 0), 0u) << paced.line;
        const BotRun quick = autoplay_run(seed, 40, true);
        EXPECT_EQ(quick.line, paced.line) << "seed " << seed;
        EXPECT_EQ(first_different_line(quick.log, paced.log), "") << "seed " << seed;
        EXPECT_LT(quick.frames * 3, paced.frames) << quick.frames << " frames against " << paced.frames;
    }
}

}  // namespace
}  // namespace quelm
