#pragma once
// Small builders shared by the level generator tests.
#include <string>
#include <vector>

#include "board/level_generator.h"

namespace quelm::testgen {

inline UnitType kind(const std::string& title, double lo = 1, double hi = 1) {
    UnitType t;
    t.title = title;
    t.name = title;
    t.quant = {lo, hi};
    return t;
}

inline Item item(const std::string& title) {
    Item i;
    i.title = title;
    i.name = title;
    return i;
}

// An ordinary floor of a map tile with two enemy kinds.
inline LevelGenInput floor_input(const std::string& tileset = "Trod") {
    LevelGenInput in;
    in.tileset = tileset;
    in.altpool = {"forest", "Trod", "desert"};
    in.floor_current = 1;
    in.floor_max = 3;
    in.land = "quelm";
    in.enemies = {kind("rat", 1, 2), kind("bandit", 1, 1)};
    return in;
}

inline std::vector<std::pair<int, int>> ground_xy(const Level& lv) {
    std::vector<std::pair<int, int>> out;
    for (const TileRef& r : lv.Tile_Ground) out.emplace_back(r.x, r.y);
    return out;
}

}  // namespace quelm::testgen
