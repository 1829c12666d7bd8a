#pragma once
// What every family file of the registry includes, and the function each one defines.
#include <algorithm>
#include <string>
#include <vector>

#include "core/data_tables.h"
#include "core/level.h"
#include "core/range_queries.h"
#include "core/records.h"
#include "core/services.h"
#include "core/settings.h"
#include "board/player.h"
#include "board/unit_common.h"
#include "board/invokes.h"
#include "core/sheet.h"
#include "core/text.h"
#include "core/turn_engine.h"
#include "core/tile.h"
#include "core/unit.h"
#include "rules/routers.h"
#include "rules/rule_kit.h"
#include "rules/traits/registry.h"

namespace quelm {

// What the player's getters' steps read of the player; another unit has none of it.
inline const Player* player_of(const StatCtx& c) { return as_player(&c.u); }
inline double charged_invokes(const StatCtx& c) {
    const Player* p = player_of(c);
    return p ? static_cast<double>(p->get_charged_invokes()) : 0.0;
}
inline bool bare_chested(const StatCtx& c) {
    const Player* p = player_of(c);
    return p && p->no_chest();
}

void add_fixed_steps(TraitRegistry& r);         // the routers' named steps among the trait places
void add_forms(TraitRegistry& r);               // buffs that act while worn
void add_powers(TraitRegistry& r);              // learned powers
void add_items(TraitRegistry& r);               // traits lent by weapons and armour
void add_unit_traits(TraitRegistry& r);         // traits of enemy and ally kinds
void add_prestige(TraitRegistry& r);            // prestige classes
void add_gods(TraitRegistry& r);                // the gods' traits
void add_cultures_and_classes(TraitRegistry& r);  // the cultures' and classes' traits

}  // namespace quelm
