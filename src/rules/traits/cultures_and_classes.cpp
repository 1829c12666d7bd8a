// The traits of the cultures and classes a character starts with.
// One entry per title; see the order file for the places of each event.
#include "rules/traits/families.h"

namespace quelm {

void add_cultures_and_classes(TraitRegistry& r) {
    r.trait("Alhaja")
        .on<LevelEntryEvent>("Alhaja", by::unit, [](RuleKit& k, LevelEntryEvent&, const Held&) {
            if (Invocations* inv = k.invocations()) inv->alhaja_recharge();
        });

    r.trait("Ihra")
        .on<LevelEntryEvent>("Ihra", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            k.push(k.buff_on("Protection", e.unit, e.unit, 1, h.name()));
        });

    r.trait("Mubarizun")
        .on<BlockEvent>("Mubarizun", by::defender, [](RuleKit& k, BlockEvent& e, const Held& h) {
            k.push(k.attack_adjacent(e.defender, 1, h.name()));
        })
        .on<DodgeEvent>("Mubarizun", by::defender, [](RuleKit& k, DodgeEvent& e, const Held& h) {
            k.push(k.attack_adjacent(e.defender, 1, h.name()));
        })
        .on<AttackEvent>("Mubarizun", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (e.attacker.get_hands_used() != 2) return;
            const Item* w = RuleKit::main_weapon(e.attacker);
            k.push(k.hits_in_range_with(e.attacker, w ? std::optional<Item>(*w) : std::nullopt, 10, 1, 1, h.name()));
        });

    r.trait("Sorcerer")
        .on<HitEvent>("Sorcerer", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            const double dmg = 5 * k.player_level(e.attacker);
            if (dmg <= 0) return;
            const std::string type = e.attacker.get_DMG_type(RuleKit::main_weapon(e.attacker));
            k.push(k.damage_path_range(e.attacker, dmg, type, translate::dmgtype_to_animation(type), 1, 99, h.name()));
        });

    r.trait("Templar")
        .on<LevelEntryEvent>("Templar", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            k.push(k.buff_on("Anoint", e.unit, e.unit, 2, h.name()));
        });

    r.trait("Tengu")
        .on<AttackEvent>("Tengu", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.damage_range(e.attacker, 50, "lightning", "Zap", 1, 99, h.name()));
            k.push(k.buff_on("Charge", e.attacker, e.attacker, 2, h.name()));
        });

    // ---- self-effects and strikes ----
    r.trait("Ape")
        .on<AttackEvent>("Ape", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (k.adjacent(e.attacker, e.defender))
                k.push(k.buff_on("Inflame", e.attacker, e.attacker, e.attacker.get_total_STR(), h.name()));
        });

    r.trait("Cyclops")
        .on<AttackEvent>("Cyclops", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.damage_tiles(e.attacker, std::max(1.0, 0.5 * e.attacker.HP), "blunt", "Bash", 1, h.name()));
        });

    r.trait("Apostle")
        .on<AttackEvent>("Apostle", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.damage_self(e.attacker, 15, "astral", "Astral", h.name()));
        });

    r.trait("Worshipper")
        .on<AttackEvent>("Worshipper", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.damage_self(e.attacker, 500, "astral", "Astral", h.name()));
            k.push(k.damage_range(e.attacker, 500, "astral", "Astral", 1, 1, h.name()));
        });

    r.trait("Zealot")
        .on<LevelEntryEvent>("Zealot", by::unit, [](RuleKit& k, LevelEntryEvent&, const Held&) {
            if (Invocations* inv = k.invocations()) inv->zealot_recharge();
        });
}

}  // namespace quelm
