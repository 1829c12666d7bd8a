// The traits of enemy and ally kinds.
// One entry per title; see the order file for the places of each event.
#include "rules/traits/families.h"

namespace quelm {

void add_unit_traits(TraitRegistry& r) {
    r.trait("DeathBreath")
        .on<AttackEvent>("DeathBreath", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.damage_range(e.attacker, 0.1 * RuleKit::damage_total(e.attacker), "death", "Curse", 50, 3, h.name()));
        });

    r.trait("DisgorgeFireSnake")
        .on<AttackEvent>("DisgorgeFireSnake", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.summon_enemy("fire_snake", e.attacker, h.name()));
        });

    r.trait("DisgorgeWretch")
        .on<AttackEvent>("DisgorgeWretch", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.summon_enemy("golden_wretch", e.attacker, h.name()));
        });

    r.trait("FireBreath")
        .on<AttackEvent>("FireBreath", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.damage_range(e.attacker, 0.1 * RuleKit::damage_total(e.attacker), "fire", "Flame", 50, 3, h.name()));
        });

    r.trait("PsychicRetort")
        .on<AttackEvent>("PsychicRetort", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on("Repulsion", e.defender, e.defender, 5 * h.level(), h.name()));
        });
}

}  // namespace quelm
