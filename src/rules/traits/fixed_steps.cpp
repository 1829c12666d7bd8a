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
    // The last pass over the defender's buffs, which strike back at the attacker.
    r.step<AttackEvent>("defender's buffs, last",
                        [&r](RuleKit& k, AttackEvent& e) { r.run_worn(k, e, "defender's buffs, last", e.defender); });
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

// The extra attacks that a worn buff brings to an initial attack.
void extra_attack_steps(TraitRegistry& r) {
    for (auto [place, buff, n] : {std::tuple{"the Anqarak buff", "Anqarak", 2}, {"the Berserk buff", "Berserk", 1}})
        r.step<ExtraAttackEvent>(place, [buff, n](RuleKit& k, ExtraAttackEvent& e) {
            if (!e.attacker.has_buff(buff)) return;
            const int reach = e.attacker.get_range_attack(e.weapon);
            for (int i = 0; i < n; ++i) k.push(k.strike_within(e.attacker, e.defender, reach, buff));
        });
}

// A protection may shatter under a blow another unit deals; the line is written at the roll.
void damage_steps(TraitRegistry& r) {
    r.step<DamageEvent>("Protection shatters", [](RuleKit& k, DamageEvent& e) {
        Unit& d = e.defender;
        if (e.attacker == &d) return;
        for (const Buff& b : RuleKit::buffs_named(d, "Protection")) {
            if (k.roll(1, 10) > 2) continue;
            k.push(k.remove(d, b, "Damaged"));
            if (k.is_player(d)) k.log("[color=#f09090]", "Your protection is shattered!");
            else k.log("[color=#c07070]", d.get_name_color() + " protection is shattered!");
        }
    });
}

void hit_steps(TraitRegistry& r) {
    r.step<HitEvent>("defender's buffs",
                     [&r](RuleKit& k, HitEvent& e) { r.run_worn(k, e, "defender's buffs", e.defender); });
}

}  // namespace

void add_fixed_steps(TraitRegistry& r) {
    attack_steps(r);
    extra_attack_steps(r);
    damage_steps(r);
    hit_steps(r);
}

}  // namespace quelm
