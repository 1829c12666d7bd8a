// The gods' gifts to their worshipper.
// One entry per title; see the order file for the places of each event.
#include "rules/gear_reshaping.h"
#include "rules/traits/families.h"

namespace quelm {

void add_gods(TraitRegistry& r) {
    r.trait("Angra")
        .on<AttackEvent>("Angra", by::player, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (e.defender.object_type == "ally") k.push(k.damage_on(e.defender, &e.defender, e.defender.HP_max, "blood", "Blood", h.name()));
            if (e.attacker.object_type == "ally") k.push(k.damage_on(e.attacker, &e.attacker, e.attacker.HP_max, "blood", "Blood", h.name()));
        });

    r.trait("Apophis")
        .on<AttackEvent>("Apophis", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.damage_on(e.defender, &e.defender, 0.07 * e.defender.HP_max, "astral", "AFlame", h.name()));
        });

    r.trait("Ashem")
        .on<AttackEvent>("Ashem", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on("Grace", e.defender, e.defender, 1, h.name()));
        });

    r.trait("Dumuzi")
        .on<PickupEvent>("Dumuzi", by::player, [](RuleKit&, PickupEvent& e, const Held&) {
            if (reshape_dumuzi(e.item)) e.transformed = true;
        });

    r.trait("Hadad")
        .on<AttackEvent>("Hadad", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            for (int i = k.charged_invokes(e.attacker); i > 0; --i) {
                k.push(k.buff_on("Charge", e.attacker, e.attacker, 2, h.name()));
                k.push(k.damage_path_range(e.attacker, 30, "fire", "Flame", 1, 4, h.name()));
                k.push(k.damage_path_range(e.attacker, 30, "lightning", "Zap", 1, 4, h.name()));
            }
        });

    // A helm picked up grows into Mardok's, heavier by the bearer's Strength.
    r.trait("Mardok")
        .on<PickupEvent>("Mardok", by::player, [](RuleKit& k, PickupEvent& e, const Held&) {
            if (const Unit* p = k.player()) reshape_mardok(e.item, p->get_total_STR());
        });

    r.trait("Oros")
        .on<PickupEvent>("Oros", by::player, [](RuleKit&, PickupEvent& e, const Held&) {
            if (reshape_oros(e.item)) e.transformed = true;
        });

    r.trait("Pallas")
        .on<AttackEvent>("Pallas", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (e.attacker.get_hands_used() != 2) return;
            const Item* off = e.attacker.weapon_off ? &*e.attacker.weapon_off : nullptr;
            k.push(k.damage_range(e.attacker, std::max(1.0, 0.1 * e.attacker.get_DMG_total(off)), "pierce", "Pierce", 2, 2, h.name()));
        })
        .on<PickupEvent>("Pallas", by::player, [](RuleKit&, PickupEvent& e, const Held&) {
            if (reshape_pallas(e.item)) e.transformed = true;
        });
}

}  // namespace quelm
