// The game's own frame and turn costs, measured on a headless game built from a fixture:
// a frame in which nothing changes, a game turn on a crowded floor, the player's stat getters.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_game.h"
#include "board/player.h"
#include "core/current_level.h"
#include "core/level.h"

namespace quelm::bench {
namespace {

// The player shut in the top-left corner: one open tile (2, 2) leads to him, so the crowd
// queues behind the enemy standing there and the board stays the same turn after turn.
Json walled_floor() {
    return Json::array({"################", "#.##############", "##..............", "#...............",
                        "#...............", "#...............", "#...............", "#...............",
                        "#...............", "################"});
}

// `hp` 0 keeps the kind's own life; the settled crowd gets life no blast wears down.
Json crowd_fixture(int units, double hp = 0) {
    Json doc = {{"format", 1}, {"seed", 11}, {"settings", {{"auto_level", 1}}}};
    doc["board"] = {{"rows", walled_floor()}};
    doc["player"] = {{"x", 1}, {"y", 1}, {"sheet", {{"HP_max", 1000000}, {"STR", 20}, {"level", 6}}}};
    Json list = Json::array();
    int n = 0;
    for (int y = 2; y <= 8 && n < units; ++y)
        for (int x = 2; x <= 15 && n < units; ++x, ++n) {
            Json unit = {{"id", "e" + std::to_string(n)}, {"side", "enemy"}, {"kind", "hobgoblin"}, {"x", x}, {"y", y}};
            if (hp > 0) unit["hp"] = hp;
            list.push_back(unit);
        }
    doc["units"] = list;
    return doc;
}

// Game turns on one fixture, laid out anew out of the timing every `turns_per_board` turns
// after `settle` untimed turns. One iteration: the player waits a turn and the engine runs
// until it is his turn again. The "units" counter is the crowd each measured turn met.
void crowd_turns(benchmark::State& state, const Json& fixture, int settle, int turns_per_board) {
    std::unique_ptr<BenchGame> game;
    int turns_on_board = turns_per_board;
    int64_t frames = 0, units = 0;
    for (auto _ : state) {
        if (turns_on_board == turns_per_board) {
            state.PauseTiming();
            game.reset();
            game = std::make_unique<BenchGame>(fixture);
            turns_on_board = 0;
            if (!game->problem().empty()) {
                state.SkipWithError(game->problem().c_str());
                break;
            }
            for (int i = 0; i < settle; ++i) game->act("pass");
            state.ResumeTiming();
        }
        frames += game->act("pass");
        ++turns_on_board;
        if (const Level* level = game->services().current->level())
            units += static_cast<int64_t>(level->Enemies.size() + level->Allies.size());
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    state.counters["units"] = benchmark::Counter(static_cast<double>(units), benchmark::Counter::kAvgIterations);
}

// The crowd queues behind the enemy that stands next to the player and cannot fall, so once
// it has settled the board stays the same turn after turn: what a floor full of units costs
// while they wait their turn.
void BM_CrowdedTurn(benchmark::State& state) {
    crowd_turns(state, crowd_fixture(static_cast<int>(state.range(0)), 1e9), 10, 500);
}
BENCHMARK(BM_CrowdedTurn)->Arg(10)->Arg(60)->Unit(benchmark::kMicrosecond);

// The same crowd with its own life: the player's god blasts the foe that strikes him, the
// foe falls every few turns and the crowd shuffles forward to take its place. The floor is
// laid out anew every 25 turns, so the crowd stays whole.
void BM_CrowdedTurnShuffling(benchmark::State& state) {
    crowd_turns(state, crowd_fixture(static_cast<int>(state.range(0))), 0, 25);
}
BENCHMARK(BM_CrowdedTurnShuffling)->Arg(10)->Arg(60)->Unit(benchmark::kMicrosecond);

// A frame on the player's turn with a few enemies in sight and nothing moving.
void BM_IdleFrame(benchmark::State& state) {
    BenchGame game(crowd_fixture(6));
    if (!game.problem().empty()) {
        state.SkipWithError(game.problem().c_str());
        return;
    }
    Runtime& rt = game.runtime();
    for (int i = 0; i < 120; ++i) rt.step_frame();  // let pop-ups and tweens settle
    for (auto _ : state) rt.step_frame();
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

const char* const kTraits[40] = {
    "Aim",         "AmplifiedHealing", "AmplifyPain", "Arjuta",     "Assassin",     "AstraBlade",  "Astrohunting",
    "Astrostoicism", "AttackTwice",    "Bash",        "BlightCult", "Bloodbath",    "BloodDance",  "BoulderStyle",
    "Castastra",   "Castblood",        "ColdSteel",   "Cryomancy",  "CrystalHand",  "DoomBlade",   "Elding",
    "Envenom",     "ErtHunab",         "FlameCult",   "Frostpulse", "GoreCleave",   "GroveCult",   "HeavyCleave",
    "Hemokinesis", "HungryGrave",      "Immolate",    "Kendo",      "Kerjata",      "Might",       "Mindbreaker",
    "Rampage",     "Samnite",          "Tenacity",    "Volkite",    "Weirding"};
const char* const kBuffs[10] = {"Freeze", "Jin-bu", "Poise", "Inflame", "Berserk",
                                "Blind",  "Corrosion", "Doom", "Attune", "Evasion"};

Json stats_fixture() {
    Json doc = {{"format", 1}, {"seed", 11}, {"settings", {{"auto_level", 1}}}};
    doc["board"] = {{"rows", walled_floor()}};
    Json traits = Json::array();
    for (const char* t : kTraits) traits.push_back(t);
    Json buffs = Json::array();
    for (const char* b : kBuffs) buffs.push_back({{"name", b}, {"duration", 50}});
    doc["player"] = {{"x", 1},
                     {"y", 1},
                     {"buffs", buffs},
                     {"sheet",
                      {{"HP_max", 500},
                       {"level", 6},
                       {"abilities", traits},
                       {"weapon_main", "club"},
                       {"armor_head", "bronze_helm"},
                       {"armor_chest", "bronze_chest"},
                       {"armor_legs", "iron_greaves"},
                       {"armor_hands", "leather_hand"}}}};
    doc["units"] = Json::array({{{"id", "e1"}, {"side", "enemy"}, {"kind", "hobgoblin"}, {"x", 8}, {"y", 5}}});
    return doc;
}

// Every stat getter the panels and the fight read, once each, on the game's own player.
void BM_StatGetters(benchmark::State& state) {
    BenchGame game(stats_fixture());
    if (!game.problem().empty()) {
        state.SkipWithError(game.problem().c_str());
        return;
    }
    Level* lv = game.services().current->level();
    auto* p = lv ? dynamic_cast<Player*>(lv->get(lv->player())) : nullptr;
    if (!p || p->get_traits().size() < 40 || p->Buffs.size() < 10) {
        state.SkipWithError("the fixture's player lacks the traits or buffs");
        return;
    }
    const Item* w = p->main();
    for (auto _ : state) {
        double sum = p->get_SPEED() + p->get_DEF() + p->get_DEF_total() + p->get_DEF_sides() + p->get_ACC(w) +
                     p->get_ACC_sides(w) + p->get_ACC_total(w) + p->get_DMG(w) + p->get_DMG_sides(w) +
                     p->get_DMG_max(w) + p->get_DMG_total(w) + p->get_block() + p->get_block_sides() +
                     p->get_block_chance() + p->get_block_strength() + p->get_ARM() + p->get_total_weight() +
                     p->get_total_inflex() + p->get_range_attack(w) + p->get_resist("fire");
        benchmark::DoNotOptimize(sum);
    }
    state.counters["traits"] = static_cast<double>(p->get_traits().size());
    state.counters["buffs"] = static_cast<double>(p->Buffs.size());
}
BENCHMARK(BM_StatGetters)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quelm::bench
