/*
 * Builds an Enemy, hands it to the level and runs the setup that fits how it arrived. Both create
 * functions share make and differ only in calling initiate or initiate_summoned afterwards.
 */
#include "board/unit_factory.h"

namespace quelm {

Enemy* UnitFactory::make(Level& level, UnitWorld& world, const UnitType& kind, TileRef tile,
                         const std::string& object_type) {
    auto owned = std::make_unique<Enemy>(world, kind);
    // Any word other than "ally" makes an enemy.
    owned->object_type = object_type == "ally" ? "ally" : "enemy";
    // Taken before the move, which leaves `owned` empty.
    Enemy* e = owned.get();
    const UnitRef r = level.add_unit(std::move(owned));
    // A refused tile is only reported: the unit stays in the level and is still returned and set
    // up.
    if (tile && !level.place(r, tile)) world.console("unit " + kind.title + ": tile refused; placed nowhere");
    return e;
}

Enemy* UnitFactory::create_enemy(Level& level, UnitWorld& world, const UnitType& kind, TileRef tile,
                                 const std::string& object_type) {
    Enemy* e = make(level, world, kind, tile, object_type);
    e->initiate();
    return e;
}

Enemy* UnitFactory::create_summoned(Level& level, UnitWorld& world, const UnitType& kind, TileRef tile,
                                    const std::string& object_type) {
    Enemy* e = make(level, world, kind, tile, object_type);
    e->initiate_summoned();
    return e;
}

}  // namespace quelm
