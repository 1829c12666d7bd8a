#pragma once
// The level generator: carves a 16x10 board out of darkness along cheap paths of a
// randomly weighted graph, dresses it by place kind, then plans who and what goes where.
//
// It only fills a Level and returns a plain placement plan; the floor builder turns the
// plan into units. Generation runs one step per tick() (the screen's generation timer)
// or all at once (generate_now, for headless play and tests). Every draw comes from
// a generator derived from the Rng handed to generate(), so a seed gives one level.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/handles.h"
#include "core/level.h"
#include "core/records.h"
#include "board/route_tree.h"
#include "platform/astar.h"
#include "platform/console.h"
#include "platform/rng.h"

namespace quelm {

// What the generator reads of the run and of the current map tile. The scene fills it
// from the run state and the world map.
struct LevelGenInput {
    std::string tileset;               // current tileset title; also the place kind that picks the shapes
    std::vector<std::string> altpool;  // titles of the tileset records marked altpool
    bool on_path = false;              // the run is on the path: build the one-tile landing
    bool is_tower = false;             // the map tile is a tower: drawn frame round the board
    int floor_current = 1;
    int floor_max = 1;                 // items and the boss come on the last floor only
    std::string land;                  // "quelm" (home), "dust" (Path of Dust), ...
    int day = 0;
    int tint_number = 0;               // tinted items the player wears (0..6)
    std::vector<UnitType> enemies;     // the map tile's enemy kinds
    std::optional<UnitType> boss;      // the map tile's boss, if any
    std::vector<Item> items;           // the map tile's items
    // The spawner's amplification of a kind; identity when empty.
    std::function<UnitType(const UnitType&)> amplify;
    // A fresh preta kind; without it no preta is planned (the draws still count in `pretas`).
    std::function<std::optional<UnitType>()> make_preta;
};

// Titles of the tileset records that may lend their look to a level's side paths.
std::vector<std::string> altpool_titles(const std::vector<Tileset>& tilesets);

enum class SpawnKind { Boss, Regular, Preta };

struct UnitSpawn {
    UnitType type;  // already amplified
    TileRef tile;
    SpawnKind kind = SpawnKind::Regular;
};

struct ItemDrop {
    TileRef tile;
    std::string title;  // the copy itself already lies in the tile's pile
};

struct LevelPlan {
    bool landing = false;
    bool cleared_at_start = false;  // the landing counts as cleared from the start
    TileRef player_start;
    TileRef stairs;                 // none on the landing
    std::vector<ItemDrop> items;
    std::vector<UnitSpawn> units;   // enemies to create, in this order, each on its tile
    std::vector<UnitType> enemy_types;  // one entry per title, for the level's type list
    // True on every finished floor once the enemy stage ran, even when its draws placed
    // nobody: the floor builder clears the floor when its enemy list is empty, so no run stalls.
    bool enemy_placed = false;
    int pretas = 0;  // preta draws made (units planned for them are in `units`)
};

// The graph a floor is carved along, with the tile each point stands for. Kept from one
// floor to the next: a floor of the same blank walls draws only its weights anew.
struct CarvingGraph {
    AStarGraph graph;
    std::vector<std::pair<int, int>> tiles;  // by point id
    RouteJoins joins;                        // the graph's joins, read when they were made
};

// Shape details: wall rings and floor squares around a tile, by area and place kind.
enum class DetailArea { BranchSegment, BranchEnd, Center, CenterSegment };

class LevelGenerator {
public:
    static constexpr int kCentersTotal = 3;
    static constexpr int kBranchesTotal = 10;
    static constexpr int kAltPaths = 6;
    static constexpr int kTicksNormal = 47;

    explicit LevelGenerator(Console& console) : console_(console) {}

    // Starts a level on `level` (which must outlive the generation). A landing is
    // built at once; a floor then waits for its ticks. The level's generator is
    // derived from `rng`; the preta rolls use `rng` itself.
    void generate(Level& level, const LevelGenInput& input, Rng& rng);
    // One generation step; does nothing while idle. True on the tick that finished.
    bool tick();
    // generate() and every tick at once; returns the plan.
    const LevelPlan& generate_now(Level& level, const LevelGenInput& input, Rng& rng);

    // The carving graph of an earlier generator, to build on (none: this one makes its own),
    // and back once this floor is carved.
    void take_carving(std::shared_ptr<CarvingGraph> g) {
        if (g) carving_ = std::move(g);
    }
    std::shared_ptr<CarvingGraph> give_carving() { return std::move(carving_); }

    bool generating() const { return generating_; }
    bool finished() const { return finished_; }
    int ticks_taken() const { return ticks_; }
    const LevelPlan& plan() const { return plan_; }

    // For tests and the debug view.
    const std::vector<TileRef>& centers() const { return centers_; }
    const std::vector<std::vector<TileRef>>& alt_paths() const { return alt_paths_; }
    const std::string& alt_tileset() const { return alt_tileset_; }
    bool is_alt(int x, int y) const;

    // The shapes of one area at a tile, for the given place kind (nothing for an
    // unlisted kind). Public so the shapes can be checked on a hand-made board.
    void check_detail(TileRef at, DetailArea area, const std::string& place_kind);

private:
    void build_landing();
    void setup_floor();
    void finish();
    void plan_units();
    void place_units(const UnitType& kind, SpawnKind sk);
    void add_enemy_type(const UnitType& t);

    std::vector<TileRef> carve_path(int from, int to);  // tiles in level order
    // Ids of the cheapest route: the start's sweep when it is certain, else a search.
    void route(int from, int to, std::vector<int>& out);
    void place_floor(Tile& t);
    void recreate(Tile& t);
    void wall_ring(const Tile& at, int r);
    void floor_square(const Tile& at, int r);
    int& point_id(int x, int y) { return ids_[static_cast<size_t>(x * kLevelHeight + y)]; }

    Console& console_;
    Level* level_ = nullptr;
    LevelGenInput in_;
    Rng* shared_ = nullptr;
    Rng rng_;       // layout and placements
    Rng look_rng_;  // picture variants, apart so the look never shifts the layout

    bool generating_ = false, finished_ = false;
    bool unseen_ = false;  // carving all at once: each tile's look is only worked out at the end
    int ticks_ = 0;
    int center_current_ = 0, branch_current_ = 0, center_current_connected_ = 0;
    bool connecting_ = false;
    std::vector<TileRef> centers_;
    std::vector<int> ids_ = std::vector<int>(kLevelWidth * kLevelHeight, -1);
    std::vector<TileRef> points_;  // graph point id -> tile
    std::shared_ptr<CarvingGraph> carving_ = std::make_shared<CarvingGraph>();
    // The weights stay for the whole floor and every carved route leaves a center: one
    // sweep per center answers most of them.
    std::vector<RouteTree> sweeps_;
    size_t sweeps_used_ = 0;
    std::string detail_kind_ = std::string(1, '\0');  // whose rows detail_rows_ holds
    std::array<int, 4> detail_rows_{};                  // detail rows by DetailArea (-1: none)
    std::string alt_tileset_;
    std::vector<uint8_t> alt_ = std::vector<uint8_t>(kLevelWidth * kLevelHeight, 0);
    std::vector<std::vector<TileRef>> alt_paths_;
    std::vector<uint8_t> occupied_;
    static constexpr uint8_t kListedWall = 1, kListedGround = 2;
    std::vector<uint8_t> listed_;  // which level list each tile is filed in (0: none yet)
    bool walls_stale_ = false;     // the walls' list still holds tiles carved since
    void drop_carved_walls();
    LevelPlan plan_;
};

// Square distance (the larger of the column and row differences).
int tile_distance(const Tile& a, const Tile& b);
// The board as 10 rows of 16: '.' ground, '>' stairs, '#' drawn wall, ' ' undrawn wall.
std::vector<std::string> level_rows(const Level& level);
// A text dump of the board, the alternative-look tiles and the plan (golden files).
std::string dump_level(const Level& level, const LevelPlan& plan, const LevelGenerator& gen);

}  // namespace quelm
