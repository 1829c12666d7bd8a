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

void add_fixed_steps(TraitRegistry& r);         // the routers' named steps among the trait places
void add_forms(TraitRegistry& r);               // buffs that act while worn
void add_powers(TraitRegistry& r);              // learned powers
void add_items(TraitRegistry& r);               // traits lent by weapons and armour
void add_unit_traits(TraitRegistry& r);         // traits of enemy and ally kinds
void add_prestige(TraitRegistry& r);            // prestige classes
void add_gods(TraitRegistry& r);                // the gods' traits
void add_cultures_and_classes(TraitRegistry& r);  // the cultures' and classes' traits

}  // namespace quelm
