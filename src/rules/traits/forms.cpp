// The buffs that act while they are worn: forms, afflictions and stances.
// One entry per title; see the order file for the places of each event.
#include "rules/traits/families.h"

namespace quelm {

void add_forms(TraitRegistry& r) {
    r.buff("Anqarak")
        .worn<AttackEvent>("attacker's buffs", [](RuleKit& k, AttackEvent& e, const Buff& b) {
            k.push(k.damage_on(e.defender, &e.attacker, 2 * static_cast<double>(b.duration), "blood", "Blood", "Anqarak"));
        });

    r.buff("Bleed")
        .worn<AttackEvent>("attacker's buffs", [](RuleKit& k, AttackEvent& e, const Buff& b) {
            if (k.holds_any(e.attacker, {"MasterBleed", "Damunja"})) return;
            k.push(k.damage_from(e.attacker, b.source, 5 * static_cast<double>(b.duration), "blood", "Blood", "Bleed"));
        });

    r.buff("Corrosion")
        .worn<AttackEvent>("defender's buffs", [](RuleKit& k, AttackEvent& e, const Buff& b) {
            k.push(k.damage_from(e.defender, b.source, static_cast<double>(b.duration), "fire", "Flame", "Corrosion"));
        });

    r.buff("Doom")
        .worn<AttackEvent>("defender's buffs", [](RuleKit& k, AttackEvent& e, const Buff& b) {
            if (k.has(e.defender, "MasterDoom")) return;
            k.push(k.damage_from(e.defender, b.source, 5 * static_cast<double>(b.duration), "death", "Curse", "Doom"));
        });

    r.buff("Drakeform")
        .worn<AttackEvent>("attacker's buffs", [](RuleKit& k, AttackEvent& e, const Buff& b) {
            k.push(k.hits_in_range(e.attacker, 50, 1, 8, "Drakeform"));
            k.push(k.damage_tiles(e.attacker, 25 * static_cast<double>(b.duration), "fire", "Flame", 2, "Drakeform"));
        });

    r.buff("Dream")
        .worn<AttackEvent>("attacker's buffs", [](RuleKit& k, AttackEvent& e, const Buff& b) {
            k.push(k.remove(e.attacker, b, "Attacking"));
        });

    r.buff("Freeze")
        .worn<AttackEvent>("defender's buffs", [](RuleKit& k, AttackEvent& e, const Buff& b) {
            if (k.holds_any(e.defender, {"Parafrost", "VoidMage"})) return;
            k.push(k.damage_from(e.defender, b.source, static_cast<double>(b.duration), "blunt", "Bash", "Freeze"));
        });

    r.buff("Gust")
        .worn<AttackEvent>("attacker's buffs", [](RuleKit& k, AttackEvent& e, const Buff& b) {
            k.push(k.remove(e.attacker, b, "Attacking"));
            for (int64_t i = 0; i < b.duration; ++i)
                k.push(k.damage_path_range(e.attacker, 50 + e.attacker.get_total_DEX(), "slash", "Wind", 1, 99, "Gust"));
        });

    r.buff("Horrorform")
        .worn<AttackEvent>("attacker's buffs", [](RuleKit& k, AttackEvent& e, const Buff& b) {
            const double turns = static_cast<double>(b.duration);
            k.push(k.damage_on(e.defender, &e.attacker, turns, "astral", "Astral", "Horrorform"));
            k.push(k.buff_on("Bleed", e.defender, e.attacker, 10 * turns, "Horrorform"));
        });

    r.buff("Lizardform")
        .worn<AttackEvent>("attacker's buffs", [](RuleKit& k, AttackEvent& e, const Buff& b) {
            const double turns = static_cast<double>(b.duration);
            for (const char* n : {"Scorch", "Corrosion", "Sickness"}) k.push(k.buff_on(n, e.defender, e.attacker, 5 * turns, "Lizardform"));
            k.push(k.heal(10 * turns, e.attacker, e.attacker, "Lizardform"));
        });

    r.buff("Stasis")
        .worn<AttackEvent>("defender's buffs", [](RuleKit& k, AttackEvent& e, const Buff& b) {
            if (k.holds_any(e.defender, {"VoidHelm", "VoidChest", "NullChausses"})) return;
            k.push(k.reduce(e.defender, b, 1, "attacked"));
        });

    r.buff("Treeform")
        .worn<AttackEvent>("attacker's buffs", [](RuleKit& k, AttackEvent& e, const Buff& b) {
            k.push(k.remove(e.attacker, b, "Attacking"));
        });

    r.buff("Windstrike")
        .worn<AttackEvent>("attacker's buffs", [](RuleKit& k, AttackEvent& e, const Buff& b) {
            k.push(k.remove(e.attacker, b, "Attacking"));
            for (int64_t i = 0; i < b.duration; ++i)
                k.push(k.damage_on(e.defender, &e.attacker, RuleKit::damage_total(e.attacker), "slash", "Wind", "Windstrike"));
        });
}

}  // namespace quelm
