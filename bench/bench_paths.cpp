// The engine rebuilds the path graphs often; a rebuild plus a turn's worth of routes
// must stay far below a frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/level.h"
#include "core/paths.h"
#include "platform/rng.h"
#include "support/board_fixture.h"

namespace {

using namespace quelm;

// A carved-looking 16x10 level: a drawn frame, a few inner walls, 20 units.
struct BenchLevel {
    Level level{1};
    Rng rng{42};
    std::vector<TileRef> unit_tiles;

    BenchLevel() {
        for (TileRef r : level.Tile_All) {
            Tile& t = *level.get(r);
            const bool frame = t.x == 0 || t.y == 0 || t.x == kLevelWidth - 1 || t.y == kLevelHeight - 1;
            const bool inner = (t.x == 5 && t.y < 7) || (t.x == 10 && t.y > 2);
            t.kind = frame || inner ? TileType::WALL : TileType::GROUND;
        }
        level.link_neighbours();
        for (TileRef r : level.Tile_All) level.create_tile(r, "bench", rng);
        for (int i = 0; i < 20; ++i) {
            auto u = std::make_unique<test::TestUnit>();
            u->object_type = i < 10 ? "ally" : "enemy";
            const UnitRef ref = level.add_unit(std::move(u));
            for (;;) {
                const TileRef t = rng.pick(level.Tile_Ground).value();
                if (level.place(ref, t)) break;
            }
            (i < 10 ? level.Allies : level.Enemies).push_back(ref);
            unit_tiles.push_back(level.get(ref)->residence);
        }
    }
};

// The graphs rebuilt, then a turn's worth of next steps: 100 from the units' tiles.
void rebuild_and_route(BenchLevel& b) {
    const std::vector<TileRef>& ground = b.level.Tile_Ground;
    b.level.astar.build_for_play(b.level);
    for (int i = 0; i < 100; ++i) {
        const TileRef from = b.unit_tiles[static_cast<size_t>(i) % b.unit_tiles.size()];
        const TileRef to = ground[(static_cast<size_t>(i) * 37) % ground.size()];
        benchmark::DoNotOptimize(path_queries::new_path(b.level, from, to));
    }
}

void BM_PathRebuildAndRoutes(benchmark::State& state) {
    BenchLevel b;
    for (auto _ : state) rebuild_and_route(b);
}
BENCHMARK(BM_PathRebuildAndRoutes)->Unit(benchmark::kMicrosecond);

// The same, but a unit steps to a free tile first: the routes whose search read either
// tile are searched again, the rest stay.
void BM_PathRebuildAndRoutesAfterAMove(benchmark::State& state) {
    BenchLevel b;
    const std::vector<TileRef>& ground = b.level.Tile_Ground;
    const std::vector<UnitRef> units = b.level.all_units();
    size_t turn = 0;
    for (auto _ : state) {
        const UnitRef u = units[turn % units.size()];
        for (size_t k = turn * 7;; ++k) {
            const TileRef t = ground[k % ground.size()];
            if (!b.level.get(t)->resident && b.level.place(u, t)) break;
        }
        ++turn;
        for (size_t i = 0; i < units.size(); ++i) b.unit_tiles[i] = b.level.get(units[i])->residence;
        rebuild_and_route(b);
    }
}
BENCHMARK(BM_PathRebuildAndRoutesAfterAMove)->Unit(benchmark::kMicrosecond);

}  // namespace
