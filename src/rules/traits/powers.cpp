// The powers a character learns and levels.
// One entry per title; see the order file for the places of each event.
#include "rules/traits/families.h"

namespace quelm {

void add_powers(TraitRegistry& r) {
    r.trait("Aim")
        .on<HitEvent>("Aim", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.buff_on("Mark", e.defender, e.attacker, h.level(), h.name()));
        });

    r.trait("Arjuta")
        .on<BlockEvent>("Arjuta", by::defender, [](RuleKit& k, BlockEvent& e, const Held& h) {
            k.push(k.buff_on("Freeze", e.attacker, e.defender, 3 * h.level(), h.name()));
        });

    r.trait("Assassin")
        .on<DodgeEvent>("Assassin", by::defender, [](RuleKit& k, DodgeEvent& e, const Held& h) {
            for (int64_t i = 0; i < RuleKit::times(h); ++i) k.push(k.attack_adjacent(e.defender, 1, h.name()));
        });

    r.trait("Bash")
        .on<AttackEvent>("Bash", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (e.attacker.get_hands_used() == 1) k.push(k.hits_in_range(e.attacker, 0.3 * e.attacker.HP_max, 1, 1, h.name()));
        });

    r.trait("Batform")
        .on<HitEvent>("Batform", by::attacker, [](RuleKit& k, HitEvent& e, const Held&) {
            if (e.attacker.HP >= e.attacker.HP_max) return;
            for (int64_t dur : RuleKit::durations(e.attacker, "Batform")) k.push(k.heal(5.0 * double(dur), e.attacker, e.attacker, "Batform"));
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
        })
        .on<HitEvent>("DoomBlade", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.buff_on("Doom", e.defender, e.attacker, 5, h.name()));
            for (int64_t dur : RuleKit::durations(e.defender, "Doom"))
                k.push(k.damage_tiles(e.attacker, 10 * double(dur), "death", "Curse", 2, h.name()));
        });

    r.trait("Elding")
        .on<HitEvent>("Elding", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            const char* how = k.adjacent(e.attacker, e.defender) ? "magic_damage_tiles_in_line" : "magic_damage_tiles_in_path";
            k.push(k.damage_toward(how, e.attacker, e.defender, 40 * h.level(), "lightning", "Zap", h.name()));
        })
        .on<DodgeEvent>("Elding", by::defender, [](RuleKit& k, DodgeEvent& e, const Held& h) {
            k.push(k.damage_path_range(e.defender, 40 * h.level(), "lightning", "Zap", 99, 3, h.name()));
        });

    r.trait("FireHealing")
        .on<HitEvent>("FireHealing", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.buff_on("Scorch", e.defender, e.attacker, 2 * h.level(), h.name()));
        });

    r.trait("Hemokinesis")
        .on<HitEvent>("Hemokinesis", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.buff_on("Bleed", e.defender, e.attacker, 5, h.name()));
        });

    r.trait("Incinerate")
        .on<HitEvent>("Incinerate", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.damage_tiles_at(e.attacker, 20, "fire", "Flame", 1, e.defender.residence, h.name()));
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

    r.trait("MavetKa")
        .on<HitEvent>("MavetKa", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.damage_on(e.defender, &e.attacker, 35 * h.level(), "death", "Curse", h.name()));
        });

    r.trait("MirrorImage")
        .on<DodgeEvent>("MirrorImage", by::defender, [](RuleKit& k, DodgeEvent& e, const Held& h) {
            for (int64_t i = 0; i < RuleKit::times(h); ++i) k.push(k.summon("psychomorph", e.defender, h.name()));
        });

    r.trait("Murmillo")
        .on<BlockEvent>("Murmillo", by::defender, [](RuleKit& k, BlockEvent& e, const Held& h) {
            const Action sweep = k.hits_in_range(e.defender, 50, 1, 1, h.name());
            for (int64_t i = 0; i < RuleKit::times(h); ++i) k.push(sweep);
        });

    r.trait("Nartaka")
        .on<HitEvent>("Nartaka", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.damage_range(e.attacker, e.attacker.get_total_DEX() * e.attacker.get_total_WIL(), "lightning", "Zap", 1, 4, h.name()));
        });

    r.trait("Necromancy")
        .on<AttackEvent>("Necromancy", by::player, [](RuleKit& k, AttackEvent& e, const Held& h) {
            Unit* p = k.player();
            if (k.in_allies(e.attacker) && !k.is_player(e.attacker)) k.push(k.damage_on(e.defender, p, 5 * h.level(), "death", "Curse", h.name()));
        });

    r.trait("PoisonPalm")
        .on<HitEvent>("PoisonPalm", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.buff_on("Sickness", e.defender, e.attacker, 5, h.name()));
        });

    r.trait("Psychokinesis")
        .on<HitEvent>("Psychokinesis", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.damage_path_range(e.attacker, 30 * h.level(), "psychic", "Psychic", 1, 5, h.name()));
            k.push(k.buff_on("Repulsion", e.attacker, e.attacker, 2 * h.level(), h.name()));
        });

    r.trait("Psychomorphism")
        .on<HitEvent>("Psychomorphism, an ally struck", by::player, [](RuleKit& k, HitEvent& e, const Held& h) {
            Unit& p = *k.player();
            if (p.is_dead()) return;
            if (k.in_allies(e.defender) && !k.is_player(e.defender) && k.in_enemies(e.attacker)) {
                Action back = k.hit_on(e.attacker, p, 15, h.name());
                back.weapon.reset();
                k.push(back);
            }
        })
        .on<HitEvent>("Psychomorphism, an ally striking", by::player, [](RuleKit& k, HitEvent& e, const Held& h) {
            Unit& p = *k.player();
            if (p.is_dead()) return;
            if (!k.in_allies(e.attacker) || k.is_player(e.attacker) || !k.in_enemies(e.defender)) return;
            for (int64_t i = 0; i < RuleKit::times(h); ++i) k.push(k.hit_on(p, e.defender, 15, h.name()));
        });

    r.trait("Purge")
        .on<HitEvent>("Purge", by::attacker, [](RuleKit& k, HitEvent& e, const Held&) {
            const std::vector<Buff> buffs = e.defender.Buffs;
            for (const Buff& b : buffs) k.push(k.remove(e.defender, b, "enemy Purges you"));
        });

    r.trait("PurifyingDisplay")
        .on<AttackEvent>("PurifyingDisplay", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            const std::vector<Buff> list = e.attacker.Buffs;
            for (const Buff& b : list)
                if (b.name == "Entangle" || b.name == "Freeze" || b.name == "Sickness" || b.name == "Bleed")
                    k.push(k.remove(e.attacker, b, h.name()));
        })
        .on<BlockEvent>("PurifyingDisplay", by::defender, [](RuleKit& k, BlockEvent& e, const Held& h) {
            const std::vector<Buff> buffs = e.defender.Buffs;
            for (const Buff& b : buffs)
                if (b.name == "Entangle" || b.name == "Freeze" || b.name == "Sickness" || b.name == "Bleed")
                    k.push(k.remove(e.defender, b, h.name()));
        });

    r.trait("Rampage")
        .on<HitEvent>("Rampage", by::defender, [](RuleKit& k, HitEvent& e, const Held& h) {
            for (int64_t i = 0; i < RuleKit::times(h); ++i) k.push(k.attack_adjacent(e.defender, 1, h.name()));
        });

    r.trait("RapidStrikes")
        .on<AttackEvent>("RapidStrikes", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (!RuleKit::bare_fist(e.weapon)) return;
            for (int i = 0; i < whole(h.level()); ++i) k.push(k.hit_with(e.attacker, e.defender, 20, e.weapon, h.name()));
        });

    r.trait("Sesha")
        .on<HitEvent>("Sesha", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.damage_range(e.attacker, 20 * e.attacker.get_total_DEX(), "astral", "Astral", 30, 2, h.name()));
        });

    r.trait("Slime")
        .on<AttackEvent>("Slime", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_some(e.attacker, "Corrosion", 5 * h.level(), "Corrode", 3, 3, h.name()));
        });

    r.trait("Sparkform")
        .on<LevelEntryEvent>("Sparkform", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            k.push(k.buff_on("Sparkform", e.unit, e.unit, h.level() * 10, h.name()));
        });

    r.trait("SummonRedDragon")
        .on<AttackEvent>("SummonRedDragon", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on("Inflame", e.attacker, e.attacker, 4 * h.level(), h.name()));
        });

    r.trait("Thunderblade")
        .on<HitEvent>("Thunderblade", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.damage_path_range(e.attacker, 5 * e.attacker.get_SPEED(), "lightning", "Zap", 2, 99, h.name()));
        });

    r.trait("UnstableThirst")
        .on<HitEvent>("UnstableThirst", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.damage_on(e.attacker, &e.attacker, 15, "fire", "Flame", h.name()));
            k.push(k.buff_on("Inflame", e.attacker, e.attacker, 2 * h.level(), h.name()));
            k.push(k.heal(h.base() * h.level(), e.attacker, e.attacker, h.name()));
        });

    r.trait("Vinakinesis")
        .on<AttackEvent>("Vinakinesis", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on("Entangle", e.defender, e.attacker, 5, h.name()));
        })
        .on<HitEvent>("Vinakinesis", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.buff_on("Entangle", e.defender, e.attacker, 5, h.name()));
        });

    r.trait("Volkite")
        .on<HitEvent>("Volkite", by::defender, [](RuleKit& k, HitEvent& e, const Held& h) {
            if (k.adjacent(e.attacker, e.defender)) k.push(k.damage_tiles(e.defender, 20 * e.defender.get_total_weight(), "fire", "Flame", 2, h.name()));
        });

    r.trait("Weirding")
        .on<BlockEvent>("Weirding", by::defender, [](RuleKit& k, BlockEvent& e, const Held& h) {
            k.push(k.damage_path_range(e.defender, 75 * h.level(), "astral", "Astral", 1, 4, h.name()));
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
