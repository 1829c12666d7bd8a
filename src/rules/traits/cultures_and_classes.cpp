// The traits of the cultures and classes a character starts with.
// One entry per title; see the order file for the places of each event.
#include "rules/traits/families.h"

namespace quelm {

void add_cultures_and_classes(TraitRegistry& r) {
    r.trait("Tengu")
        .on<AttackEvent>("Tengu", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.damage_range(e.attacker, 50, "lightning", "Zap", 1, 99, h.name()));
            k.push(k.buff_on("Charge", e.attacker, e.attacker, 2, h.name()));
        });
}

}  // namespace quelm
