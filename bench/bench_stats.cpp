// The stat getters run many times a frame; the buff ticks once per unit per game turn.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/buff_queries.h"
#include "core/level.h"
#include "core/test_stat_mods_unit.h"

namespace quelm {
namespace {

using testing::ModsUnit;

const char* const kTraits[30] = {
    "BheithNochti", "Kendo",     "Kerjata",   "GoreCleave", "Mindbreaker", "WormMonk",     "HelmAmethyst", "Aim",
    "Skera",        "Shamsar",   "Might",     "Samnite",    "MindKnight",  "Weirding",     "Isaz",         "LiRen",
    "Murmillo",     "Volkite",   "Rampage",   "Tenacity",   "Arjuta",      "Frostpulse",   "Siku",         "Imp",
    "Tengri",       "Skeleton",  "Assassin",  "Berserker",  "chest_green", "Astrohunting"};
const char* const kBuffs[10] = {"Freeze", "Jin-bu",    "Poise", "Inflame", "Berserk",
                                "Blind",  "Corrosion", "Doom",  "Attune",  "Evasion"};

void BM_StatGetters(benchmark::State& state) {
    Level level(1);
    auto p = std::make_unique<ModsUnit>();
    ModsUnit& u = *p;
    level.Allies.push_back(level.add_unit(std::move(p)));
    u.object_type = "player";
    u.env.level = &level;
    for (int i = 0; i < 30; ++i) u.add_trait(kTraits[i], 1 + i % 3, 1);
    for (int i = 0; i < 10; ++i) u.add_buff(kBuffs[i], 1 + i);
    Item helm;
    helm.position = "head";
    u.armor = {helm};
    for (auto _ : state) {
        double sum = u.get_SPEED() + u.get_DEF_total() + u.get_DEF_sides() + u.get_ACC_total(nullptr) +
                     u.get_DMG_total(nullptr) + u.get_block_chance() + u.get_ARM() + u.get_encumbrance() +
                     u.get_total_inflex();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_StatGetters);

// One game turn of buff ticks: the damage over time, then each unit's tick (durations
// down, persistent animations checked) and its clean-up.
void BM_BuffTickTurn(benchmark::State& state) {
    Level level(2);
    std::vector<ModsUnit*> units;
    for (int i = 0; i < 20; ++i) {
        auto p = std::make_unique<ModsUnit>();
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
                u->Buffs.back().animation = std::string(names[k]) + "Aura";
            }
        }
    };
    refill();
    for (auto _ : state) {
        queue.clear();
        for (ModsUnit* u : units) {
            for (const Buff& b : u->Buffs) {
                if (b.name == "Sickness") buff_queries::poison(b.duration, *u, b.source, push);
                else if (b.name == "Plague") buff_queries::plague(b.duration, *u, b.source, level, &plague, push, nullptr);
                else if (b.name == "Scorch") buff_queries::burn(b.duration, *u, b.source, push);
            }
            std::erase_if(u->Buffs, [](const Buff& b) { return b.duration <= 0; });
            for (Buff& b : u->Buffs) {
                --b.duration;
                buff_queries::check(*u, b, nullptr);
            }
            buff_queries::just_erase(*u, nullptr);
        }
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
