#pragma once
// A board square. Tiles belong to a Level; everything else refers to them by TileRef.
#include <string>
#include <vector>

#include "core/handles.h"
#include "core/records.h"

namespace quelm {

enum class TileType { GROUND, WALL, STAIRS };

struct Tile {
    int x = 0, y = 0;
    TileType kind = TileType::WALL;
    UnitRef resident;           // none when empty
    std::vector<Item> pile;     // items lying here
    int wall_neighbours = 0;    // walls among the eight neighbours
    bool drawn = true;          // a wall that is drawn (false: blank, undrawn wall)
    bool visible = true;
    std::string tileset;        // key of the tileset this tile shows
    int variant = 0;            // which picture of the tileset (a/b)
    TileRef ref;                // this tile's own handle

    bool is_ground() const { return kind == TileType::GROUND || kind == TileType::STAIRS; }
};

}  // namespace quelm
