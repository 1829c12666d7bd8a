/*
 * Builds the world map's catalogue by assigning it the records of four loaded tables, with no
 * filtering or reordering here.
 */
#include "board/world_catalog.h"

#include "core/data_tables.h"

namespace quelm {

WorldCatalog make_world_catalog(const DataTables& tables) {
    WorldCatalog c;
    c.enemies = tables.enemy_table.enemy_data.records();
    c.armors = tables.armor_table.armor_data.records();
    c.weapons = tables.weapon_table.weapon_data.records();
    c.tilesets = tables.tilesets.records();
    return c;
}

}  // namespace quelm
