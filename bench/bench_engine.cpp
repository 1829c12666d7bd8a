// One engine step on a level of 20 units trading blows under trivial rules: the hit
// takes life, nothing else reacts. The player stands aside and never becomes due.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "core/test_engine_support.h"

namespace {

using namespace quelm;
using namespace quelm::testing;

struct QuietEvents : RecordingEvents {
    using RecordingEvents::RecordingEvents;
    int64_t attacks = 0;
    void on_attack(Unit&, Unit&, const Item*, const std::string&) override { ++attacks; }
    double on_hit(Unit&, Unit& d, const Item*, double hit, const std::string&) override {
        d.HP -= hit;
        // The refill happens in the same call as the loss, so HP is back at 1e12 before on_hit
        // returns to its caller.
        if (d.HP < 1e6) d.HP = 1e12;  // nobody dies: the board stays busy
        return hit;
    }
    void turn() override {}
};

void BM_EngineStep(benchmark::State& state) {
    EngineWorld w(1234);
    QuietEvents ev(w.s);
    w.s.events = &ev;
    TestUnit& p = w.add("Bob", "player", 15, 9);
    p.speed = 0;
    p.tick = 0;
    for (int x = 0; x < 10; ++x) {
        TestUnit& a = w.add("Ally" + std::to_string(x), "ally", x, 2);
        TestUnit& e = w.add("Foe" + std::to_string(x), "enemy", x, 3);
        for (TestUnit* u : {&a, &e}) {
            u->HP = 1e12;
            u->HP_max = 100;
            // Speeds run from 10 in column 0 to 19 in column 9, and the two opponents of a column
            // share one.
            u->speed = 10 + x;
        }
    }
    Level* level = w.level;
    w.s.engine->hooks.is_turn_passed = [](Unit&) { return false; };
    // Each unit looks only at the tile facing it: an ally in row 2 reads row 3 (dy 1), an enemy in
    // row 3 reads row 2 (dy -1). With nobody there it returns the action "none", which keeps the
    // null resident from being dereferenced below. Otherwise the entry carries both residences and
    // both refs at range 1, the distance between the rows.
    w.s.engine->hooks.determine_action = [level](Unit& u) {
        QueueEntry e;
        int dy = u.object_type == "enemy" ? -1 : 1;
        Unit* foe = level->resident(level->tile_ref(u.residence.x, u.residence.y + dy));
        if (!foe) {
            e.kind = "none";
            return e;
        }
        e.kind = "unit_attack_enemy";
        e.start = u.residence;
        e.end = foe->residence;
        e.range = 1;
        e.actor = u.self;
        e.target = foe->self;
        return e;
    };
    w.s.engine->ACTIVE = true;
    for (auto _ : state) {
        w.s.engine->step_once();
        benchmark::DoNotOptimize(w.s.engine->queue.size());
    }
    // Attacks are averaged over all steps, so 50 attacks in 200 steps give 0.25; the max keeps the
    // divisor from being zero.
    state.counters["fights_per_step"] =
        static_cast<double>(ev.attacks) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK(BM_EngineStep);

}  // namespace
