// One frame of a full generated level (units, piles, markers) drawn to the null canvas.
#include <benchmark/benchmark.h>

#include "display/level_screen.h"
#include "board/unit_world.h"
#include "display/level_world.h"
#include "platform/headless/null_canvas.h"

namespace {

using namespace quelm;

UnitType kind(const char* title, double lo, double hi) {
    UnitType t;
    t.title = t.name = title;
    t.hp = 20;
    // The lowest and highest count wanted of this kind; equal bounds, as for the boss, leave
    // exactly one.
    t.quant = {lo, hi};
    return t;
}

void BM_DrawLevelFrame(benchmark::State& state) {
    ServicesConfig cfg;
    cfg.seed = 42;
    cfg.headless = true;
    Services s(cfg);
    s.console.set_echo(false);
    testlevel::PlainRules rules(s);
    s.events = &rules;
    install_engine_hooks(s);
    SceneTree tree;
    Continent continent(s.console, WorldCatalog{});
    SoundDirector sound(nullptr);
    Node overlay;
    UnitWorld no_units;
    GameContext ctx{s, tree, continent, sound, overlay, no_units, "", true};
    LevelSetup setup;
    // The setup takes callbacks rather than finished objects: this one builds the generator's
    // input, and the two below make the units. None of them captures a local, so they depend only
    // on their arguments.
    setup.gen_input = [](GameContext&) {
        LevelGenInput in;
        in.tileset = "Trod";
        in.altpool = {"forest", "desert", "Trod"};
        in.floor_current = in.floor_max = 3;
        in.enemies = {kind("rat", 3, 4), kind("bandit", 2, 3)};
        in.boss = kind("king", 1, 1);
        Item sword;
        sword.title = sword.name = "sword";
        in.items = {sword, sword, sword};
        return in;
    };
    setup.units.make_player = [](Services&) {
        auto u = std::make_unique<test::TestUnit>();
        u->name = "Hero";
        u->HP = 50;
        u->HP_max = 100;
        u->tick = 100;
        return std::unique_ptr<Unit>(std::move(u));
    };
    setup.units.make_enemy = [](Services&, const UnitType& t) {
        auto u = std::make_unique<test::TestUnit>();
        u->name = t.name;
        u->HP = 10;
        // Life starts below its maximum, 10 of the 20 that kind() sets, just as the hero has 50 of
        // 100.
        u->HP_max = t.hp;
        return std::unique_ptr<Unit>(std::move(u));
    };
    // The cast is unchecked and holds only while make_level_screen returns a LevelScreen.
    auto& screen = static_cast<LevelScreen&>(tree.root().add_child(make_level_screen(ctx, setup)));
    // Adds one delayed event on the player's own tile before timing starts; a screen without a
    // player skips it.
    if (Unit* p = screen.player()) screen.play().delayed_events.add(p->residence, p->self, 0, Action{});
    NullCanvas canvas;
    canvas.record = false;
    for (auto _ : state) {
        // Only drawing is timed: the tree is not stepped between frames.
        tree.draw(canvas);
        benchmark::DoNotOptimize(canvas.total_calls);
    }
    // total_calls is not reset between frames, hence the division: 1200 calls over 3 frames would
    // report 400.
    state.counters["calls_per_frame"] = static_cast<double>(canvas.total_calls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DrawLevelFrame);

}  // namespace
