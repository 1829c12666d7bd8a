// The powers a character learns and levels.
// One entry per title; see the order file for the places of each event.
#include "rules/traits/families.h"

namespace quelm {

void add_powers(TraitRegistry& r) {
    r.trait("Bash")
        .on<AttackEvent>("Bash", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (e.attacker.get_hands_used() == 1) k.push(k.hits_in_range(e.attacker, 0.3 * e.attacker.HP_max, 1, 1, h.name()));
        });

    r.trait("BurningOoze")
        .on<AttackEvent>("BurningOoze", by::player, [](RuleKit& k, AttackEvent& e, const Held& h) {
            Unit* p = k.player();
            if (e.attacker.object_type != "ally") return;
            k.push(k.damage_on(e.defender, p, 10 * h.level(), "poison", "PoisonHit", h.name()));
            k.push(k.damage_on(e.defender, p, 10 * h.level(), "fire", "Flame", h.name()));
        });

    r.trait("DoomBlade")
        .on<AttackEvent>("DoomBlade", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            const std::vector<Buff> old = RuleKit::buffs_named(e.defender, "Doom");
            k.push(k.buff_on("Doom", e.defender, e.attacker, 5, h.name()));
            for (const Buff& b : old)
                k.push(k.damage_tiles(e.attacker, 10 * static_cast<double>(b.duration), "death", "Curse", 2, h.name()));
        });

    r.trait("MasterBleed")
        .on<AttackEvent>("MasterBleed", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on("Bleed", e.attacker, e.attacker, 5 * h.level(), h.name()));
        });

    r.trait("MasterScorch")
        .on<AttackEvent>("MasterScorch", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on("Scorch", e.defender, e.defender, h.level(), h.name()));
            const double s = RuleKit::total_duration(e.defender, {"Scorch"});
            if (s <= 0) return;
            k.push(k.damage_tiles(e.defender, 5 * s * h.level(), "fire", "Flame", 1, h.name()));
            k.push(k.damage_on(e.attacker, &e.defender, 5 * s * h.level(), "fire", "Flame", h.name()));
        });

    r.trait("Necromancy")
        .on<AttackEvent>("Necromancy", by::player, [](RuleKit& k, AttackEvent& e, const Held& h) {
            Unit* p = k.player();
            if (k.in_allies(e.attacker) && !k.is_player(e.attacker)) k.push(k.damage_on(e.defender, p, 5 * h.level(), "death", "Curse", h.name()));
        });

    r.trait("PurifyingDisplay")
        .on<AttackEvent>("PurifyingDisplay", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            const std::vector<Buff> list = e.attacker.Buffs;
            for (const Buff& b : list)
                if (b.name == "Entangle" || b.name == "Freeze" || b.name == "Sickness" || b.name == "Bleed")
                    k.push(k.remove(e.attacker, b, h.name()));
        });

    r.trait("RapidStrikes")
        .on<AttackEvent>("RapidStrikes", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (!RuleKit::bare_fist(e.weapon)) return;
            for (int i = 0; i < whole(h.level()); ++i) k.push(k.hit_with(e.attacker, e.defender, 20, e.weapon, h.name()));
        });

    r.trait("Slime")
        .on<AttackEvent>("Slime", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_some(e.attacker, "Corrosion", 5 * h.level(), "Corrode", 3, 3, h.name()));
        });

    r.trait("SummonRedDragon")
        .on<AttackEvent>("SummonRedDragon", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on("Inflame", e.attacker, e.attacker, 4 * h.level(), h.name()));
        });

    r.trait("Vinakinesis")
        .on<AttackEvent>("Vinakinesis", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on("Entangle", e.defender, e.attacker, 5, h.name()));
        });

    r.trait("Wormform")
        .on<AttackEvent>("Wormform, attacker's side", by::attacker, [](RuleKit& k, AttackEvent& e, const Held&) {
            for (const Buff& b : RuleKit::buffs_named(e.attacker, "Newtform"))
                k.push(k.buff_area(e.attacker, "Corrosion", 2 * static_cast<double>(b.duration), "Corrode", 3,
                                   k.opposing_list(e.attacker), "Newtform"));
        })
        .on<AttackEvent>("Wormform, defender's side", by::defender, [](RuleKit& k, AttackEvent& e, const Held&) {
            for (const Buff& b : RuleKit::buffs_named(e.defender, "Newtform"))
                k.push(k.buff_area(e.defender, "Corrosion", 2 * static_cast<double>(b.duration), "Corrode", 3,
                                   k.opposing_list(e.defender), "Newtform"));
        });
}

}  // namespace quelm
