#pragma once
// A fresh level with the game's own player unit, loaded from the character sheet, as the
// only ally: what most window and menu tests start from.
#include <memory>

#include "board/player.h"
#include "core/current_level.h"
#include "core/level.h"
#include "core/services.h"
#include "core/sheet.h"

namespace quelm::test {

inline Player& player_on_new_level(Services& s, UnitWorld& world) {
    Level& lv = s.current->new_level();
    auto owned = std::make_unique<Player>(world);
    owned->load_from(*s.sheet);
    Player* p = owned.get();
    const UnitRef r = lv.add_unit(std::move(owned));
    lv.Allies.push_back(r);
    s.current->player_ref = r;
    return *p;
}

}  // namespace quelm::test
