#pragma once
// The game's routers standing behind a recording unit world: what the board asks the trait
// rules (a summoned ally's gains, the god's rescue terms, a Vigor gain, a sacrifice) is answered by the
// shipped entries.
#include <filesystem>

#include "board/unit_test_world.h"
#include "core/services.h"
#include "rules/event_routers.h"

namespace quelm::test {

struct RuledAnswers {
    static ServicesConfig config() {
        ServicesConfig cfg;
        cfg.user_dir = (std::filesystem::temp_directory_path() / "quelm-ruled-world-unused").string();
        cfg.seed = 1;
        cfg.headless = true;
        return cfg;
    }
    Services s{config()};
    EventRouters events{s};
    RuledAnswers() { s.console.set_echo(false); }
    ~RuledAnswers() { s.stat_table = nullptr; }
    void install(FakeWorld& w) {
        w.gains = [this](Unit& ally, const Unit& player, AllyGains& g) { events.ally_gains(ally, player, g); };
        w.rescue = [this](Unit& player, RescueTerms& t) { events.rescue_terms(player, t); };
        w.vigor = [this](Unit& player, VigorGain& g) { events.vigor_gain(player, g); };
        w.sacrifice = [this](const Unit& player, SacrificeGain& g) { events.sacrifice_gain(player, g); };
    }
};

}  // namespace quelm::test
