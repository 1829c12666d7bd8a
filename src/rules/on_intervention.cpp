// A god's rescue of the player: the count, the charges, the score and the god's,
// culture's, class's and powers' answers.
#include <algorithm>

#include "core/services.h"
#include "core/sheet.h"
#include "rules/rule_kit.h"
#include "rules/routers.h"
#include "rules/traits/registry.h"

namespace quelm {

double EventIntervention::restored_life(const Unit& player) {
    const double share = player.has_trait("Apophis") ? 0.5 : 0.25;
    return std::max(1.0, static_cast<double>(whole(player.HP_max * share)));
}

void EventIntervention::check(RuleKit& k, Unit& unit, int64_t interventions) {
    const TraitMap tr = unit.get_traits();
    k.recharge("divine intervention");
    if (k.is_player(unit) && k.s.sheet) k.s.sheet->score_add("times_intervention", 1);
    const std::vector<UnitRef> foes = k.enemies();
    if (!k.traits) return;
    InterventionEvent e{unit, interventions, foes, tr};
    k.traits->run(k, e);
}

}  // namespace quelm
