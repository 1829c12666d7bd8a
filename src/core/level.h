#pragma once
// One board: its 16x10 tiles, the registry of its units and the level lists.
// Units stay registered (dead ones too) until the level is replaced; every reference
// into it is a handle carrying this level's id, so nothing outlives it unnoticed.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/handles.h"
#include "core/tile.h"
#include "core/unit.h"

namespace quelm {

constexpr int kLevelWidth = 16;
constexpr int kLevelHeight = 10;

class Level {
public:
    explicit Level(uint32_t id);

    uint32_t id() const { return id_; }

    // Units
    UnitRef add_unit(std::unique_ptr<Unit> unit);
    Unit* get(UnitRef r) const;
    // Every registered unit, dead ones included, in registration order.
    std::vector<UnitRef> all_units() const;

    // Tiles: fixed grid, always present once the level exists.
    Tile* tile(int x, int y);
    const Tile* tile(int x, int y) const;
    Tile* get(TileRef r);
    const Tile* get(TileRef r) const;
    TileRef tile_ref(int x, int y) const;
    bool in_bounds(int x, int y) const { return x >= 0 && y >= 0 && x < kLevelWidth && y < kLevelHeight; }
    Unit* resident(TileRef r) const;

    // Level lists, as the rules walk them.
    std::vector<TileRef> Tile_All;     // every tile, column by column
    std::vector<TileRef> Tile_Ground;  // ground and stairs, in the order they joined
    std::vector<TileRef> Tile_Wall;
    std::vector<UnitRef> Enemies, Enemies_Dead, Allies, Allies_Dead;  // Allies holds the player first

    void join_ground(TileRef t);  // once only, keeping the first-join order
    void leave_ground(TileRef t);
    void join_wall(TileRef t);
    void leave_wall(TileRef t);

private:
    struct Slot {
        std::unique_ptr<Unit> unit;
        uint32_t gen = 1;
    };
    uint32_t id_;
    std::vector<Slot> slots_;
    std::array<Tile, kLevelWidth * kLevelHeight> tiles_{};
};

}  // namespace quelm
