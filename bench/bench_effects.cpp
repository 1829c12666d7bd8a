// Queueing and running action records: eight records, half of them carrying a buff or a
// weapon, go on the effect queue and the engine steps until it is empty. What a record
// costs to queue, sift and hand to its handler shows here; the handlers find nothing to do.
#include <benchmark/benchmark.h>

#include "core/test_engine_support.h"

namespace {

using namespace quelm;
using namespace quelm::testing;

void BM_EffectQueue(benchmark::State& state) {
    EngineWorld w(99);
    TestUnit& p = w.add("Bob", "player", 1, 1);
    TestUnit& foe = w.add("Foe", "enemy", 3, 3);
    Buff weak;
    weak.title = weak.name = "Weakness";
    weak.duration = 3;
    weak.target = foe.self;
    weak.source = p.self;
    Item sword;
    sword.title = sword.name = "Short Sword";
    sword.type = "weapon";
    sword.abilities = {"none", "none"};
    TurnEngine& e = *w.s.engine;
    e.hooks.tile_is_in_range_unblocked = [](TileRef, TileRef, int) { return false; };
    e.ACTIVE = true;
    int64_t records = 0;
    for (auto _ : state) {
        e.new_game_turn();
        for (int i = 0; i < 2; ++i) {
            e.add_effect({.name = "remove_buff", .target = foe.self, .buff = weak});
            e.add_effect({.name = "attack_extra", .attacker = p.self, .defender = foe.self, .weapon = sword});
            e.add_effect({.name = "heal", .healer_unit = p.self, .healed_unit = p.self, .amount = 5});  // full life
            e.add_effect({.name = "reduce_buff", .target = foe.self, .duration = 1, .buff = weak});
        }
        while (!e.queue_effects.empty()) e.step_once();
        records += 8;
    }
    state.counters["records"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
    state.counters["action_bytes"] = static_cast<double>(sizeof(Action));
    state.counters["entry_bytes"] = static_cast<double>(sizeof(QueueEntry));
}
BENCHMARK(BM_EffectQueue);

}  // namespace
