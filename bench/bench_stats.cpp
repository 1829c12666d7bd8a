// The buff ticks run once per unit per game turn.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/buff_queries.h"
#include "core/level.h"
#include "core/test_stat_mods_unit.h"

namespace quelm {
namespace {

using testing::ModsUnit;

// One game turn of buff ticks: the damage over time, then each unit's tick (durations
// down, persistent animations checked) and its clean-up.
void BM_BuffTickTurn(benchmark::State& state) {
    Level level(2);
    std::vector<ModsUnit*> units;
    for (int i = 0; i < 20; ++i) {
        auto p = std::make_unique<ModsUnit>();
        // The raw pointer is taken before the move hands ownership to the level, so it is usable
        // only while the level keeps that unit.
        units.push_back(p.get());
        UnitRef r = level.add_unit(std::move(p));
        (i % 2 ? level.Enemies : level.Allies).push_back(r);
    }
    Buff plague;
    plague.name = "Plague";
    std::vector<Action> queue;
    queue.reserve(1024);
    const ActionSink push = [&queue](Action a) { queue.push_back(std::move(a)); };
    const char* const names[5] = {"Sickness", "Plague", "Scorch", "Freeze", "Poise"};
    auto refill = [&] {
        for (ModsUnit* u : units) {
            u->Buffs.clear();
            for (int k = 0; k < 5; ++k) {
                u->add_buff(names[k], 30);
                // This relies on add_buff appending the new buff; the list is cleared first and
                // the five names are distinct.
                u->Buffs.back().animation = std::string(names[k]) + "Aura";
            }
        }
    };
    refill();
    for (auto _ : state) {
        // Clearing keeps the vector's capacity, so the reserved space is reused from turn to turn.
        queue.clear();
        for (ModsUnit* u : units) {
            for (const Buff& b : u->Buffs) {
                // Freeze and Poise match no branch: they queue no damage here but are still
                // counted down below.
                if (b.name == "Sickness") buff_queries::poison(b.duration, *u, b.source, push);
                else if (b.name == "Plague") buff_queries::plague(b.duration, *u, b.source, level, &plague, push, nullptr);
                else if (b.name == "Scorch") buff_queries::burn(b.duration, *u, b.source, push);
            }
            // Expired buffs go before the countdown, not after it. A buff that drops from 1 to 0
            // below is therefore still passed to check this turn.
            std::erase_if(u->Buffs, [](const Buff& b) { return b.duration <= 0; });
            for (Buff& b : u->Buffs) {
                --b.duration;
                buff_queries::check(*u, b, nullptr);
            }
            buff_queries::just_erase(*u, nullptr);
        }
        // All units are refilled together with the same buffs, so the first one's empty list
        // stands for the rest. The refill is kept out of the timing.
        if (units[0]->Buffs.empty()) {
            state.PauseTiming();
            refill();
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(queue.data());
    }
}
BENCHMARK(BM_BuffTickTurn);

}  // namespace
}  // namespace quelm
