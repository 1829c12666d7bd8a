// Headless auto-play throughput: the game plays itself and its summary line tells how many
// game turns it played in how much wall time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

struct Summary {
    double turns = 0, seconds = 0;
    bool ok = false;
};

double field(const std::string& line, const std::string& key) {
    const size_t at = line.find(" " + key + "=");
    return at == std::string::npos ? -1 : std::atof(line.c_str() + at + key.size() + 2);
}

Summary play(int seed, int turns, const std::string& user_dir) {
    std::filesystem::remove_all(user_dir);
    const std::string cmd = std::string(QUELM_GAME_BINARY) + " --headless --seed " + std::to_string(seed) +
                            " --user-dir " + user_dir + " --autoplay " + std::to_string(turns) + " 2>/dev/null";
    Summary s;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return s;
    char buf[512];
    std::string last;
    while (fgets(buf, sizeof buf, p))
        if (std::string(buf).rfind("autoplay ", 0) == 0) last = buf;
    const int rc = pclose(p);
    s.turns = field(last, "turns");
    s.seconds = field(last, "time");
    s.ok = rc == 0 && s.turns >= 0 && s.seconds >= 0;
    return s;
}

// One iteration: one run of up to 300 game turns from the title screen (a run usually
// ends in death sooner); the counter is game turns per second of the game's own clock.
void BM_AutoplayThroughput(benchmark::State& state) {
    // A folder of this process's own: two benchmarks running at once must not share a profile.
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("quelm_bench_autoplay-" + std::to_string(getpid()))).string();
    double turns = 0, seconds = 0;
    int seed = 1;
    for (auto _ : state) {
        const Summary s = play(seed++, 300, dir);
        if (!s.ok) {
            state.SkipWithError("the game's auto-play did not end with a summary line");
            break;
        }
        turns += s.turns;
        seconds += s.seconds;
    }
    if (seconds > 0) state.counters["turns_per_second"] = turns / seconds;
    state.counters["turns"] = benchmark::Counter(turns, benchmark::Counter::kAvgIterations);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_AutoplayThroughput)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace
