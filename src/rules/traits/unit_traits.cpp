// The traits of enemy and ally kinds.
// One entry per title; see the order file for the places of each event.
#include "rules/traits/families.h"

namespace quelm {

void add_unit_traits(TraitRegistry& r) {
    r.trait("AuraManica")
        .on<HitEvent>("AuraManica", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.buff_on("Inflame", e.attacker, e.attacker, 5, h.name()));
        });

    r.trait("Autoblink")
        .on<HitEvent>("Autoblink", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            // The tile is drawn now; with none open the teleport is dropped when its turn comes.
            TileRef tile;
            if (k.s.engine && k.s.engine->hooks.get_random_open_tile) tile = k.s.engine->hooks.get_random_open_tile();
            k.push(k.teleport_to(e.attacker, tile, h.name()));
        });

    r.trait("BleedHit")
        .on<HitEvent>("BleedHit", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.buff_on("Bleed", e.defender, e.attacker, 5, h.name()));
        });

    r.trait("BurnHit")
        .on<HitEvent>("BurnHit", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.buff_on("Scorch", e.defender, e.attacker, 7, h.name()));
        });

    r.trait("ChillHit")
        .on<HitEvent>("ChillHit", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.buff_on("Freeze", e.defender, e.attacker, 8, h.name()));
        });

    r.trait("CorrosionHit")
        .on<HitEvent>("CorrosionHit", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.buff_on("Corrosion", e.defender, e.attacker, 7, h.name()));
        });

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

    r.trait("DisruptionHit")
        .on<HitEvent>("DisruptionHit", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.teleport_random(e.defender, h.name()));
        });

    r.trait("DoomHit")
        .on<HitEvent>("DoomHit", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.buff_on("Doom", e.defender, e.attacker, 5, h.name()));
        });

    r.trait("EntangleHit")
        .on<HitEvent>("EntangleHit", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.buff_on("Entangle", e.defender, e.attacker, 6, h.name()));
        });

    r.trait("FireBreath")
        .on<AttackEvent>("FireBreath", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.damage_range(e.attacker, 0.1 * RuleKit::damage_total(e.attacker), "fire", "Flame", 50, 3, h.name()));
        });

    r.trait("HitBlind")
        .on<HitEvent>("HitBlind", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.buff_on("Blind", e.defender, e.attacker, 5, h.name()));
        });

    r.trait("HitParalysis")
        .on<HitEvent>("HitParalysis", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.buff_on("Paralysis", e.defender, e.attacker, 2, h.name()));
        });

    r.trait("HitZap")
        .on<HitEvent>("HitZap", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            const Action zap = k.damage_path_range(e.attacker, e.attacker.get_SPEED(), "lightning", "Zap", 2, 99, h.name());
            k.push(zap);
            k.push(zap);
        });

    r.trait("PoisonHit")
        .on<HitEvent>("PoisonHit", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.buff_on("Sickness", e.defender, e.attacker, 8, h.name()));
        });

    r.trait("PsychicRetort")
        .on<AttackEvent>("PsychicRetort", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on("Repulsion", e.defender, e.defender, 5 * h.level(), h.name()));
        })
        .on<HitEvent>("PsychicRetort", by::defender, [](RuleKit& k, HitEvent& e, const Held& h) {
            Action back = k.hit_on(e.defender, e.attacker, 1 + RuleKit::sum(RuleKit::durations(e.defender, "Repulsion")), h.name());
            back.weapon = e.weapon ? std::optional<Item>(*e.weapon) : std::nullopt;
            k.push(back);
            k.push(back);
        });

    r.trait("Scourge")
        .on<HitEvent>("Scourge", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.damage_tiles_at(e.attacker, 10, "death", "Curse", 2, e.defender.residence, h.name()));
        });

    r.trait("SummonDancingFlesh")
        .on<HitEvent>("SummonDancingFlesh", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            const UnitType* kind = k.s.tables ? k.s.tables->enemy("dancing_flesh") : nullptr;
            if (!kind) return;
            Action rise;
            rise.name = "summon";
            rise.msg = h.name();
            rise.summoner = e.attacker.self;
            rise.alliance = "enemy";
            rise.summon_type = *kind;
            k.push(rise);
        });
}

}  // namespace quelm
