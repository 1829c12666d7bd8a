#pragma once
#include "rules/rule_tables.h"

namespace quelm {

// The per-trait rows of a unit's game turn.
void add_turn_rows(RuleTables& t);

}  // namespace quelm
