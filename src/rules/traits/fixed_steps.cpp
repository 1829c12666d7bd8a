// The routers' fixed steps that sit among the trait places of their events: the loops over
// worn buffs (whose hooks are in forms.cpp) and the rules a unit kind or a side sets off.
#include "rules/traits/families.h"

namespace quelm {

namespace {

void attack_steps(TraitRegistry& r) {
    r.step<AttackEvent>("attacker's buffs",
                        [&r](RuleKit& k, AttackEvent& e) { r.run_worn(k, e, "attacker's buffs", e.attacker); });
    r.step<AttackEvent>("defender's buffs",
                        [&r](RuleKit& k, AttackEvent& e) { r.run_worn(k, e, "defender's buffs", e.defender); });
    // The player's mirror ally throws back a share of each blow it takes.
    r.step<AttackEvent>("the mirror ally", [](RuleKit& k, AttackEvent& e) {
        Unit* p = k.player();
        const Unit& d = e.defender;
        if (d.object_type != "ally" || !d.type() || d.type()->title != "PearlMirror" || !p || p->is_dead()) return;
        const double blow =
            e.attacker.get_DMG_total(k.is_player(e.attacker) ? RuleKit::main_weapon(e.attacker) : nullptr);
        const std::string msg = k.held(*p, "Mura").name();  // empty once the summoning item is gone
        k.push(k.damage_range(*p, 0.2 * blow, "astral", "Astral", 1, 4, msg));
        k.push(k.damage_range(*p, 0.2 * blow, "ice", "Ice", 1, 4, msg));
    });
}

}  // namespace

void add_fixed_steps(TraitRegistry& r) { attack_steps(r); }

}  // namespace quelm
