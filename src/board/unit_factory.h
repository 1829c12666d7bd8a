#pragma once
// What the level scene calls to put units on a level and to take the player off it.
//
//   Player* p = UnitFactory::create_player(level, world, sheet, start_tile);  // placed and started
//   Enemy* e = UnitFactory::create_enemy(level, world, kind, tile, "enemy");  // the spawn rules amplify it
//   Enemy* a = UnitFactory::create_summoned(level, world, kind, tile, "ally");
//   UnitFactory::leave_level(*p, sheet);  // at "new_level", before the level is dropped
#include <memory>
#include <string>

#include "board/enemy.h"
#include "board/player.h"
#include "core/level.h"

namespace quelm {

class UnitFactory {
public:
    // A new player from the sheet, registered on the level, placed on `tile` (when it is
    // free ground) and started: the level-entry rules run from here.
    template <class Sheet>
    static Player* create_player(Level& level, UnitWorld& world, Sheet& sheet, TileRef tile) {
        auto owned = std::make_unique<Player>(world);
        owned->load_from(sheet);
        Player* p = owned.get();
        const UnitRef r = level.add_unit(std::move(owned));
        if (tile && !level.place(r, tile)) world.console("player start tile refused; placed nowhere");
        p->initiate();
        return p;
    }

    // The sheet takes the player's state back (numbers, lists, items).
    template <class Sheet>
    static void leave_level(const Player& player, Sheet& sheet) {
        player.write_to(sheet);
    }

    // A level unit from its own copy of `kind`, started with initiate (spawn event included).
    static Enemy* create_enemy(Level& level, UnitWorld& world, const UnitType& kind, TileRef tile,
                               const std::string& object_type = "enemy");
    // A spawned unit: initiate_summoned (bonuses and inheritance pushed). The spawner then
    // logs the summon and raises the spawn event itself.
    static Enemy* create_summoned(Level& level, UnitWorld& world, const UnitType& kind, TileRef tile,
                                  const std::string& object_type = "ally");

private:
    static Enemy* make(Level& level, UnitWorld& world, const UnitType& kind, TileRef tile,
                       const std::string& object_type);
};

}  // namespace quelm
