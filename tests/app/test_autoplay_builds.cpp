#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "app/autoplay_main.h"
#include "app/game_app.h"
#include "app/options.h"
#include "core/build_info.h"
#include "core/data_tables.h"
#include "core/services.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/null_sound.h"
#include "platform/runtime.h"

namespace quelm {
namespace {

// The built-in player's seeded run, played in this process from a new profile, as the
// summary line gives it without its time; `developer_tools` as a build without them has it.
std::string autoplay_line(uint64_t seed, int64_t turns, bool developer_tools) {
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
    if (!s.tables->load(cfg.data_dir).empty()) return "the shipped data did not load";
    HeadlessBackend backend(s.console);
    NullSoundPlayer sound;
    Runtime rt(backend, s.console);
    Options opts;
    opts.headless = true;
    opts.autoplay = turns;
    GameApp app(opts, s, rt, &sound);
    app.start();
    testing::internal::CaptureStdout();
    const int code = run_autoplay(app, turns);
    const std::string out = testing::internal::GetCapturedStdout();
    static const std::regex line(R"((autoplay seed=\d+ [^\n]*) time=[0-9.]+s)");
    std::smatch m;
    if (code != 0 || !std::regex_search(out, m, line)) return "failed (" + std::to_string(code) + "): " + out;
    return m[1].str();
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

}  // namespace
}  // namespace quelm
