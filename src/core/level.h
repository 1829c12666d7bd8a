#pragma once
// One board: its 16x10 tiles, the registry of its units and the level lists.
// Units stay registered (dead ones too) until the level is replaced; every reference
// into it is a handle carrying this level's id, so nothing outlives it unnoticed.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/handles.h"
#include "core/paths.h"
#include "core/tile.h"
#include "core/unit.h"

namespace quelm {

constexpr int kLevelWidth = 16;
constexpr int kLevelHeight = 10;

class Rng;

class Level {
public:
    explicit Level(uint32_t id);
    ~Level();
    Level(Level&&) noexcept;
    Level& operator=(Level&&) noexcept;

    uint32_t id() const { return id_; }

    // Units
    UnitRef add_unit(std::unique_ptr<Unit> unit);
    Unit* get(UnitRef r) const {
        if (r.level != id_ || r.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[r.index];
        return s.gen == r.gen ? s.unit.get() : nullptr;
    }
    // Every registered unit, dead ones included, in registration order.
    std::vector<UnitRef> all_units() const;
    size_t registered_units() const { return slots_.size(); }

    // Tiles: fixed grid, always present once the level exists.
    Tile* tile(int x, int y) { return in_bounds(x, y) ? &tiles_[static_cast<size_t>(x * kLevelHeight + y)] : nullptr; }
    const Tile* tile(int x, int y) const {
        return in_bounds(x, y) ? &tiles_[static_cast<size_t>(x * kLevelHeight + y)] : nullptr;
    }
    Tile* get(TileRef r) { return r.level == id_ ? tile(r.x, r.y) : nullptr; }
    const Tile* get(TileRef r) const { return r.level == id_ ? tile(r.x, r.y) : nullptr; }
    TileRef tile_ref(int x, int y) const;
    bool in_bounds(int x, int y) const { return x >= 0 && y >= 0 && x < kLevelWidth && y < kLevelHeight; }
    // Asked of every tile after every engine step: answered in place.
    Unit* resident(TileRef r) const {
        const Tile* t = get(r);
        return t ? get(t->resident) : nullptr;
    }
    Unit* resident(const Tile& t) const { return get(t.resident); }
    Tile* tile_of(UnitRef u);  // the unit's residence, or null

    // Board upkeep. Neighbour lists follow the adjacent-vector order of the range queries.
    void link_neighbours();
    // The tile takes its tileset (its alternative one when laid on an alt path and not a
    // wall), counts its drawn-wall neighbours and takes its kind.
    void create_tile(TileRef t, const std::string& current_tileset, Rng& rng);
    // After `kind` or `drawn` changed: list membership, picture variant, graphs marked stale.
    void update_type(TileRef t, Rng& rng);
    uint64_t board_version() const { return board_version_; }
    std::vector<TileRef> stairs() const;  // stairs tiles, in ground-list order

    // Residence: both sides of the unit/tile link change together. `place` refuses an
    // occupied tile or a non-ground one; `vacate` takes the unit off the board.
    bool place(UnitRef u, TileRef t);
    void vacate(UnitRef u);
    // The living player of this level (first "player" in Allies), or none.
    UnitRef player() const;
    bool in_allies(UnitRef u) const;
    bool in_enemies(UnitRef u) const;

    // The path graphs of this board.
    RouteFinder astar;

    // Level lists, as the rules walk them.
    std::vector<TileRef> Tile_All;     // every tile, column by column
    std::vector<TileRef> Tile_Ground;  // ground and stairs, in the order they joined
    std::vector<TileRef> Tile_Wall;
    std::vector<UnitRef> Enemies, Enemies_Dead, Allies, Allies_Dead;  // Allies holds the player first
    // Units summoned on this floor by anyone but the player. No floor takes more of them
    // than it has ground tiles, however the summon rules chain, so every floor can be cleared.
    int64_t summons_by_others = 0;

    void join_ground(TileRef t);  // once only, keeping the first-join order
    void leave_ground(TileRef t);
    void join_wall(TileRef t);
    void leave_wall(TileRef t);

private:
    // Slots are only ever added, never freed or given to another unit: a handle names the
    // same unit, or none, for as long as the slot count stays (the decision memo reads it so).
    struct Slot {
        std::unique_ptr<Unit> unit;
        uint32_t gen = 1;
    };
    uint32_t id_;
    uint64_t board_version_ = 1;
    std::vector<Slot> slots_;
    std::array<Tile, kLevelWidth * kLevelHeight> tiles_{};
};

}  // namespace quelm
