#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "platform/astar.h"
#include "platform/rng.h"

namespace {

// A 16 x 10 level, tiles 32 px apart and joined to their 8 neighbours, with a few
// occupied tiles (weight 20) as during play.
quelm::AStarGraph level_graph() {
    constexpr int w = 16, h = 10;
    quelm::AStarGraph g;
    for (int id = 0; id < w * h; ++id) g.add_point(id, (id % w) * 32.0, (id / w) * 32.0);
    for (int id = 0; id < w * h; ++id) {
        const int x = id % w, y = id / w;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int nx = x + dx, ny = y + dy;
                if ((dx || dy) && nx >= 0 && ny >= 0 && nx < w && ny < h) g.connect_points(id, ny * w + nx);
            }
    }
    quelm::Rng rng(7);
    for (int i = 0; i < 12; ++i) g.set_point_weight(static_cast<int>(rng.index(w * h)), 20.0);
    return g;
}

// One iteration is one route from one corner of the level to the far one.
void BM_AStarRoute(benchmark::State& state) {
    const quelm::AStarGraph g = level_graph();
    for (auto _ : state) {
        auto path = g.get_id_path(16, 159 - 16);
        benchmark::DoNotOptimize(path.data());
    }
}
BENCHMARK(BM_AStarRoute);

// Routes as play searches them: a crowd of occupied tiles (a third of the floor), each search
// keeping the record that lets a route outlive later weight changes.
void BM_AStarRouteRecorded(benchmark::State& state) {
    quelm::AStarGraph g = level_graph();
    quelm::Rng rng(11);
    for (int i = 0; i < 50; ++i) g.set_point_weight(static_cast<int>(rng.index(160)), 20.0);
    std::vector<std::pair<int, int>> ends;
    for (int i = 0; i < 64; ++i) ends.emplace_back(static_cast<int>(rng.index(160)), static_cast<int>(rng.index(160)));
    quelm::AStarGraph::SearchRecord record;
    size_t at = 0;
    for (auto _ : state) {
        const auto [from, to] = ends[at++ % ends.size()];
        auto path = g.get_id_path(from, to, record);
        benchmark::DoNotOptimize(path.data());
    }
}
BENCHMARK(BM_AStarRouteRecorded);

}  // namespace
