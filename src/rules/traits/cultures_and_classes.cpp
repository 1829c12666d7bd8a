// The traits of the cultures and classes a character starts with.
// One entry per title; see the order file for the places of each event.
#include "rules/gear_reshaping.h"
#include "rules/traits/families.h"

namespace quelm {

void add_cultures_and_classes(TraitRegistry& r) {
    r.trait("Ihra")
        .on<PickupEvent>("Ihra", by::player, [](RuleKit&, PickupEvent& e, const Held&) {
            if (reshape_ihra(e.item)) e.transformed = true;
        });

    r.trait("Tengu")
        .on<AttackEvent>("Tengu", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.damage_range(e.attacker, 50, "lightning", "Zap", 1, 99, h.name()));
            k.push(k.buff_on("Charge", e.attacker, e.attacker, 2, h.name()));
        });

    r.trait("Virya")
        .on<PickupEvent>("Virya", by::player, [](RuleKit&, PickupEvent& e, const Held&) {
            if (reshape_virya(e.item)) e.transformed = true;
        });
}

}  // namespace quelm
