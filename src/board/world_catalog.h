#pragma once
// The world map's catalogue, taken from the loaded data tables.
#include "board/tile_world.h"

namespace quelm {

class DataTables;

// Copies the enemy, armour, weapon and tileset tables, each in file order.
WorldCatalog make_world_catalog(const DataTables& tables);

}  // namespace quelm
