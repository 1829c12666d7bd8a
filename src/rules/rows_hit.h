#pragma once
// The rows of a landed hit, a full block and a dodged attack.
#include "rules/rule_tables.h"

namespace quelm {

void add_hit_rows(RuleTables& t);

}  // namespace quelm
