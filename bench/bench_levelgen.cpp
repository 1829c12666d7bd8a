// One generated floor, its ticks run at once.
#include <benchmark/benchmark.h>

#include "board/level_generator.h"

namespace {

quelm::UnitType kind(const char* title, double lo, double hi) {
    quelm::UnitType t;
    t.title = title;
    t.quant = {lo, hi};
    return t;
}

void BM_GenerateLevel(benchmark::State& state) {
    quelm::Console console;
    console.set_echo(false);
    quelm::LevelGenerator gen(console);
    quelm::LevelGenInput in;
    in.tileset = "Trod";
    in.altpool = {"forest", "desert", "Trod"};
    in.floor_current = in.floor_max = 3;
    in.enemies = {kind("rat", 1, 3), kind("bandit", 1, 2)};
    in.boss = kind("king", 1, 1);
    quelm::Item sword;
    sword.title = "sword";
    in.items = {sword, sword, sword};
    // Created once outside the loop, so each floor continues the random sequence where the last
    // one stopped. Moving it inside would time the same floor over and over.
    quelm::Rng rng(42);
    uint32_t id = 1;
    for (auto _ : state) {
        // Each iteration gets a fresh level with its own id, so building and destroying the Level
        // count towards the measured time.
        quelm::Level level(id++);
        const quelm::LevelPlan& plan = gen.generate_now(level, in, rng);
        benchmark::DoNotOptimize(plan.units.size());
    }
}
BENCHMARK(BM_GenerateLevel);

}  // namespace
