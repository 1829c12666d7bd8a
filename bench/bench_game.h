#pragma once
// A headless game built in the benchmark's own process from a level fixture, as
// `quelm --headless --scenario FILE` builds it: the shipped data, the null platform and a
// temporary user folder.
#include <filesystem>
#include <memory>
#include <string>

#include "app/game_app.h"
#include "app/options.h"
#include "app/scenario.h"
#include "core/data_tables.h"
#include "core/services.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/null_sound.h"
#include "platform/json_util.h"
#include "platform/runtime.h"
#include "platform/script.h"

namespace quelm::bench {

class BenchGame {
public:
    // An empty string when the fixture was built and the game waits for the player.
    explicit BenchGame(const Json& fixture, uint64_t seed = 7) {
        dir_ = (std::filesystem::temp_directory_path() / ("quelm_bench_game_" + std::to_string(seed))).string();
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        ServicesConfig cfg;
        cfg.data_dir = default_data_dir();
        cfg.res_dir = cfg.data_dir;
        cfg.user_dir = dir_;
        cfg.seed = seed;
        cfg.headless = true;
        services_ = std::make_unique<Services>(cfg);
        services_->console.set_echo(false);
        if (!services_->tables->load(cfg.data_dir).empty()) {
            problem_ = "the shipped data did not load";
            return;
        }
        backend_ = std::make_unique<HeadlessBackend>(services_->console);
        sound_ = std::make_unique<NullSoundPlayer>();
        rt_ = std::make_unique<Runtime>(*backend_, services_->console);
        opts_.headless = true;
        app_ = std::make_unique<GameApp>(opts_, *services_, *rt_, sound_.get());
        app_->prepare();
        problem_ = start_scenario(*app_, fixture);
        if (problem_.empty()) rt_->idle(kDefaultIdleFrames);
    }
    ~BenchGame() {
        app_.reset();
        rt_.reset();
        services_.reset();
        std::filesystem::remove_all(dir_);
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    const std::string& problem() const { return problem_; }
    Services& services() { return *services_; }
    Runtime& runtime() { return *rt_; }
    GameApp& app() { return *app_; }

    // One press (and release) of a named action, then frames until the game waits again.
    int64_t act(const std::string& action) {
        rt_->post(InputEvent::make_action(action, true));
        rt_->post(InputEvent::make_action(action, false));
        return rt_->idle(kDefaultIdleFrames);
    }

private:
    std::string dir_, problem_;
    Options opts_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<HeadlessBackend> backend_;
    std::unique_ptr<NullSoundPlayer> sound_;
    std::unique_ptr<Runtime> rt_;
    std::unique_ptr<GameApp> app_;
};

}  // namespace quelm::bench
