#pragma once
// A board square. Tiles belong to a Level; everything else refers to them by TileRef.
// Change `kind` or `drawn` only through Level::update_type, which keeps the level lists
// and the path graphs in step with the board.
#include <string>
#include <vector>

#include "core/handles.h"
#include "core/records.h"

namespace quelm {

enum class TileType { GROUND, WALL, STAIRS };

constexpr int kTilePixels = 32;

struct Tile {
    int x = 0, y = 0;
    TileType kind = TileType::WALL;
    UnitRef resident;             // none when empty
    std::vector<Item> pile;       // items lying here, in the order they were dropped
    std::vector<TileRef> neighbors;  // up to eight, in the adjacent-vector order
    int wall_neighbours = 0;      // drawn walls among the neighbours (blank ones do not count)
    bool drawn = true;            // a wall that is drawn (false: blank, undrawn wall)
    bool visible = true;          // the player can see it
    bool entering_stairs = false; // the descent from here has been commanded
    std::string tileset;          // key of the tileset this tile shows
    bool alt_tile = false;        // laid on a path of another place kind
    std::string alt_tileset;
    int variant = 0;              // which picture of the tileset: 0 the "a" picture, 1 the "b" one
    int id = -1, id_all = -1, id_ground = -1;  // point numbers in the three path graphs
    TileRef ref;                  // this tile's own handle

    bool is_ground() const { return kind == TileType::GROUND || kind == TileType::STAIRS; }
    bool is_wall() const { return kind == TileType::WALL; }
    bool is_stairs() const { return kind == TileType::STAIRS; }
    bool blank() const { return is_wall() && !drawn; }
    bool is_drawn_wall() const { return is_wall() && drawn; }
    // Position on the board in pixels; the screen offset does not change any distance.
    double px() const { return x * kTilePixels; }
    double py() const { return y * kTilePixels; }
};

}  // namespace quelm
