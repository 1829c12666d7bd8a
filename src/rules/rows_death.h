#pragma once
// The on-death rules of the killer, the dying unit, the player and the survivors.
#include "rules/rule_tables.h"

namespace quelm {

void add_death_rows(RuleTables& t);

}  // namespace quelm
