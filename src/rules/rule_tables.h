#pragma once
// The slots where the per-trait rule rows of each event go. A row is one test of the
// holder's traits or buffs that queues its records; each list runs in its order, so the
// rows of a table stay in the order their Parts give. The routers' fixed steps run
// around these lists.
#include <functional>
#include <string>
#include <vector>

#include "core/handles.h"
#include "core/records.h"
#include "core/unit.h"

namespace quelm {

class RuleKit;

struct RuleTables {
    template <class... A>
    using Rows = std::vector<std::function<void(RuleKit&, A...)>>;

    Rows<Unit&, Unit&, const Item*, double> shrug;
    Rows<double, const std::string&, Unit*, Unit&> damage;  // final damage, type, attacker, defender
    Rows<const std::string&, const UnitType&, TileRef, Unit&> on_summon;  // alliance, kind, tile, summoner
    Rows<const std::string&> invoke;                       // the recited invocation's label
};

}  // namespace quelm
