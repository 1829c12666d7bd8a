#include "board/world_catalog.h"

#include "core/data_tables.h"

namespace quelm {

WorldCatalog make_world_catalog(const DataTables& tables) {
    WorldCatalog c;
    c.enemies = tables.LEnemies.enemy_data.records();
    c.armors = tables.LArm.armor_data.records();
    c.weapons = tables.LWep.weapon_data.records();
    c.tilesets = tables.tilesets.records();
    return c;
}

}  // namespace quelm
