#pragma once
// The attack rules: what each attack sets off by the traits and buffs of the units in it.
#include "rules/rule_tables.h"

namespace quelm {

// Counter-attacks one unit may answer with between two game turns; two units that answer
// each other would otherwise trade blows for ever.
inline constexpr int kCounterAttacksPerTurn = 16;

void add_attack_rows(RuleTables& t);

}  // namespace quelm
