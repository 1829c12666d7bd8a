// Start-up cost of the data: loading and checking every table once.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/data_tables.h"
#include "core/services.h"

namespace {

// The presence of one table, Table_Traits.json, decides for the whole folder: with it the shipped
// data is loaded, without it tests/data, so times taken on the two are not comparable.
std::string data_dir() {
    const std::string shipped = std::string(QUELM_SOURCE_DIR) + "/data";
    if (std::filesystem::exists(shipped + "/Table_Traits.json")) return shipped;
    return std::string(QUELM_SOURCE_DIR) + "/tests/data";
}

void BM_LoadData(benchmark::State& state) {
    quelm::ServicesConfig cfg;
    cfg.data_dir = data_dir();
    cfg.seed = 1;
    cfg.headless = true;
    quelm::Services s(cfg);
    s.console.set_echo(false);
    size_t problems = 0;
    for (auto _ : state) {
        auto p = s.tables->load(cfg.data_dir);
        // Overwritten on each pass, so the counter shows the last load's problems, not a sum.
        problems = p.size();
        benchmark::DoNotOptimize(p);
    }
    state.counters["problems"] = static_cast<double>(problems);
}
BENCHMARK(BM_LoadData)->Unit(benchmark::kMillisecond);

}  // namespace
