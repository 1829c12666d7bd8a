// The powers a character learns and levels.
// One entry per title; see the order file for the places of each event.
#include "rules/routers.h"
#include "rules/traits/families.h"

namespace quelm {

void add_powers(TraitRegistry& r) {
    r.trait("Aim")
        .on<HitEvent>("Aim", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.buff_on("Mark", e.defender, e.attacker, h.level(), h.name()));
        })
        .on<AttackEvent>("Aim", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (e.attacker.get_range_attack(RuleKit::main_weapon(e.attacker)) <= 1) return;
            k.push(k.damage_on(e.defender, &e.attacker, 0.1 * e.attacker.get_DMG_total(e.weapon) * h.level(), "pierce",
                               "Pierce", h.name()));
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
        })
        .on<DamageEvent>("Batform", by::defender, [](RuleKit& k, DamageEvent& e, const Held& h) {
            if (e.attacker == &e.defender) k.push(k.buff_on("Batform", e.defender, e.defender, 2 * h.level(), h.name()));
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
        })
        .on<DamageEvent>("FireHealing", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            Unit& a = *e.attacker;
            if (a.HP < a.HP_max && e.type == "fire") k.push(k.heal(h.base() * h.level(), a, a, h.name()));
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
        })
        .on<DamageEvent>("MasterBleed, damaged", by::defender, [](RuleKit& k, DamageEvent& e, const Held& h) {
            if (!e.attacker || !e.defender.has_buff("Bleed") || !k.in_enemies(*e.attacker)) return;
            const double bled = 1 + static_cast<double>(RuleKit::turns_of(e.defender, "Bleed"));
            k.push(k.damage_toward("magic_damage_tiles_in_path", e.defender, *e.attacker, 5 * h.level() * bled, "blood",
                                   "Blood", h.name()));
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
        })
        .on<AttackEvent>("PoisonPalm", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.damage_on(e.defender, &e.attacker, 30 * h.level(), "poison", "PoisonHit", h.name()));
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
        })
        .on<AttackEvent>("Sparkform", by::attacker, [](RuleKit& k, AttackEvent& e, const Held&) {
            const int64_t s = RuleKit::turns_of(e.attacker, "Sparkform");
            if (s > 0) k.push(k.damage_tiles(e.attacker, 10 * static_cast<double>(s), "lightning", "Zap", 2, "Sparkform"));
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
        })
        .on<DamageEvent>("Wormform, fire", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            if (e.type == "fire" && e.damage > 100) k.push(k.buff_on("Newtform", *e.attacker, *e.attacker, 2 * h.level(), h.name()));
        });

    // ---- extra attacks, self-effects, strikes and retaliation ----
    r.trait("AttackTwice")
        .on<ExtraAttackEvent>("AttackTwice", by::attacker, [](RuleKit& k, ExtraAttackEvent& e, const Held& h) {
            k.push(k.strike_within(e.attacker, e.defender, e.attacker.get_range_attack(e.weapon), h.name()));
        });

    r.trait("Kendo")
        .on<ExtraAttackEvent>("Kendo", by::attacker, [](RuleKit& k, ExtraAttackEvent& e, const Held& h) {
            RuleKit::repeat(h.level(), [&] { k.push(k.attack_adjacent(e.attacker, 1, h.name())); });
        });

    r.trait("LeechStyle")
        .on<AttackEvent>("LeechStyle", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (RuleKit::bare_fist(e.weapon)) k.push(k.heal(e.attacker.get_total_DEX(), e.attacker, e.attacker, h.name()));
        });

    r.trait("Vineform")
        .on<AttackEvent>("Vineform", by::attacker, [](RuleKit& k, AttackEvent& e, const Held&) {
            const std::vector<Buff> vines = RuleKit::buffs_named(e.attacker, "Vineform");
            if (vines.empty()) return;
            k.push(k.summon("Root", e.attacker, "Vineform"));
            for (const Buff& b : vines)
                for (UnitRef r : k.allies()) {
                    Unit* u = k.get(r);
                    if (!u || k.is_player(*u)) continue;
                    const double turns = static_cast<double>(b.duration);
                    if (RuleKit::tagged(*u, RuleKit::kPlantTag)) k.push(k.bonus_on(*u, e.attacker, "damage", turns, "Vineform"));
                    if (u->HP < u->HP_max) k.push(k.heal(5 * turns, e.attacker, *u, "Vineform"));
                }
        });

    r.trait("Stormcalling")
        .on<AttackEvent>("Stormcalling", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            RuleKit::repeat(2 * h.level(), [&] { k.push(k.summon("BallLightning", e.attacker, h.name(), true)); });
        });

    for (const char* mend : {"Mend25", "Mend50", "Mend200"})
        r.trait(mend).on<AttackEvent>(mend, by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.heal_around(e.attacker, h.base(), 2, h.name()));
        });

    r.trait("GoreCleave")
        .on<AttackEvent>("GoreCleave", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.damage_tiles(e.attacker, 100 * h.level(), "blood", "Blood", 1, h.name()));
            k.push(k.damage_self(e.attacker, 15, "slash", "Slash", h.name()));
        });

    r.trait("Plaguedrinking")
        .on<AttackEvent>("Plaguedrinking", by::player, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (e.attacker.object_type == "ally")
                k.push(k.buff_on("Plague", e.defender, *k.player(), 2 * h.level(), h.name()));
        });

    r.trait("IgnisPunctum")
        .on<AttackEvent>("IgnisPunctum", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            const Unit& a = e.attacker;
            k.push(k.damage_toward("magic_damage_tiles_in_path", a, e.defender, 10 * a.get_total_STR(), "fire", "Flame", h.name()));
            k.push(k.damage_toward("magic_damage_tiles_in_path", a, e.defender, 10 * a.get_total_DEX(), "pierce", "Pierce", h.name()));
        });

    r.trait("Might")
        .on<AttackEvent>("Might", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (e.attacker.get_hands_used() != 1 || !k.adjacent(e.attacker, e.defender)) return;
            const std::string type = e.attacker.get_DMG_type(e.weapon);
            k.push(k.damage_tiles(e.attacker, 0.1 * e.attacker.get_DMG_total(e.weapon) * h.level(), type,
                                  translate::dmgtype_to_animation(type), 1, h.name()));
        });

    for (auto [title, type, sprite] : {std::tuple{"Castpsy", "psychic", "Psychic"}, {"Castastra", "astral", "Astral"},
                                       {"Castcurse", "death", "Curse"}, {"Castblood", "blood", "Blood"},
                                       {"Castvenom", "poison", "PoisonHit"}})
        r.trait(title).on<AttackEvent>(title, by::attacker, [type, sprite](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.damage_on(e.defender, &e.attacker, 25, type, sprite, h.name()));
        });

    r.trait("Aurostasis")
        .on<AttackEvent>("Aurostasis", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            const Unit& d = e.defender;
            k.push(k.heal(k.is_player(d) ? 2 * d.get_total_inflex() : 5, d, d, h.name()));
        });

    r.trait("MindKnight")
        .on<AttackEvent>("MindKnight", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (!k.adjacent(e.attacker, e.defender) || e.attacker.get_hands_used() != 1) return;
            k.push(k.damage_toward("magic_damage_tiles_in_line", e.attacker, e.defender, 50 * h.level(), "psychic",
                                   "Psychic", h.name()));
            k.push(k.buff_on("Repulsion", e.attacker, e.attacker, h.level(), h.name()));
        });

    r.trait("ColdSteel")
        .on<AttackEvent>("ColdSteel", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            const Unit& a = e.attacker;
            RuleKit::repeat(a.get_total_inflex(), [&] {
                k.push(k.damage_path_range(a, 5 * a.get_total_weight(), "ice", "Ice", 2, 3, h.name()));
            });
        });

    r.trait("ImpalingIce")
        .on<AttackEvent>("ImpalingIce", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            const Unit& a = e.attacker;
            const double dmg = k.is_player(a) ? 1 + a.get_block_strength() : 50;
            k.push(k.damage_toward("magic_damage_tiles_in_path", a, e.defender, dmg, "ice", "Ice", h.name()));
        });

    r.trait("MasterDoom")
        .on<AttackEvent>("MasterDoom", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (!k.adjacent(e.attacker, e.defender)) return;
            const std::vector<int64_t> dooms = RuleKit::durations(e.defender, "Doom");
            const double m = dooms.empty() ? 0 : static_cast<double>(dooms.back()) * h.level();
            if (m > 0) k.push(k.damage_on(e.attacker, &e.defender, m, "death", "Curse", h.name()));
        });

    r.trait("ErtHunab")
        .on<AttackEvent>("ErtHunab", by::player, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (e.attacker.object_type == "ally" && e.defender.object_type == "enemy" && RuleKit::tagged(e.attacker, RuleKit::kPlantTag))
                k.push(k.buff_on("Entangle", e.defender, *k.player(), h.level(), h.name()));
        });

    r.trait("Overgrowth")
        .on<AttackEvent>("Overgrowth", by::player, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (!k.is_player(e.defender) && RuleKit::tagged(e.defender, RuleKit::kPlantTag))
                k.push(k.buff_on("Entangle", e.attacker, *k.player(), h.level(), h.name()));
        });

    r.trait("MasterEntangle")
        .on<AttackEvent>("MasterEntangle", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            for (int64_t turns : RuleKit::durations(e.defender, "Entangle"))
                k.push(k.damage_on(e.attacker, &e.defender, h.level() * static_cast<double>(turns), "pierce", "Pierce", h.name()));
        })
        .on<DamageEvent>("MasterEntangle, damaged", by::defender, [](RuleKit& k, DamageEvent& e, const Held& h) {
            const Unit& d = e.defender;
            k.push(k.buff_area(d, "Entangle", h.level(), "Entangle", 1, k.opposing_list(d), h.name()));
            k.push(k.buff_on("Entangle", d, d, h.level(), h.name()));
        });

    // ---- damage reactions, splashes, conversions and buffs ----
    // A hurt attacker's own heals: they act only while the attacker is below full life.
    r.trait("Bloodcalling")
        .on<DamageEvent>("Bloodcalling", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            Unit& a = *e.attacker;
            if (a.HP >= a.HP_max || &a != &e.defender) return;
            k.push(k.bonus("apply_bonus_random_ally", a, "speed", h.level(), h.name()));
            for (UnitRef r : k.allies())
                if (Unit* u = k.get(r); u && !k.is_player(*u) && u->type() && u->type()->title == "Hemogoblin")
                    k.push(k.bonus_on(*u, a, "damage", 2 * h.level(), h.name()));
        });

    r.trait("Bloodbath")
        .on<DamageEvent>("Bloodbath, healing", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            Unit& a = *e.attacker;
            if (a.HP < a.HP_max && e.type == "blood" && RuleKit::within(a, e.defender, 1))
                k.push(k.heal(h.base() * h.level(), a, a, h.name()));
        })
        .on<DamageEvent>("Bloodbath, splash", by::defender, [](RuleKit& k, DamageEvent& e, const Held& h) {
            if (EventDamage::is_physical(e.type))
                k.push(k.damage_tiles(e.defender, 75 * h.level(), "blood", "Blood", 1, h.name()));
        });

    for (auto [title, type] : {std::pair{"HealingPoison", "poison"}, {"HealingFlame", "fire"}})
        r.trait(title).on<DamageEvent>(title, by::attacker, [type](RuleKit& k, DamageEvent& e, const Held& h) {
            Unit& a = *e.attacker;
            if (a.HP < a.HP_max && e.type == type) k.push(k.heal(10, a, a, h.name()));
        });

    r.trait("Astrostoicism")
        .on<DamageEvent>("Astrostoicism", by::defender, [](RuleKit& k, DamageEvent& e, const Held& h) {
            if (!e.attacker || e.attacker->object_type != "enemy") return;
            k.push(k.teleport_anywhere(*e.attacker, h.name()));
            k.push(k.buff_on("Poise", e.defender, e.defender, 3 * h.level(), h.name()));
        });

    // The player's pain: an enemy's blow on the player's side costs the player blood and mind;
    // the player's own hurt bursts out at the foes around.
    r.trait("AmplifyPain")
        .on<DamageEvent>("AmplifyPain, the player's", by::player, [](RuleKit& k, DamageEvent& e, const Held& h) {
            Unit* p = k.player();
            if (!p || !e.attacker || !k.in_allies(e.defender) || !k.in_enemies(*e.attacker)) return;
            k.push(k.damage_self(*p, 5, "blood", "Blood", h.name()));
            k.push(k.damage_self(*p, 5, "psychic", "Psychic", h.name()));
        })
        .on<DamageEvent>("AmplifyPain", by::defender, [](RuleKit& k, DamageEvent& e, const Held& h) {
            if (e.attacker != &e.defender) return;
            k.push(k.damage_range(e.defender, 20 * h.level(), "psychic", "Psychic", 20, 2, h.name()));
            k.push(k.buff_on("Repulsion", e.defender, e.defender, h.level(), h.name()));
        });

    r.trait("ArcingHeat")
        .on<DamageEvent>("ArcingHeat", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            if ((e.type == "fire" || e.type == "lightning") && e.damage / 3 > 100)
                k.push(k.damage_range(*e.attacker, e.damage / 3, "lightning", "Zap", 4, 20, h.name()));
        });

    // Conversions: a blow of one kind strikes the same unit again with another.
    for (auto [title, from, share, to, sprite] :
         {std::tuple{"Immolate", "slash", 0.5, "fire", "Flame"}, {"PiercingLightning", "pierce", 0.5, "lightning", "Zap"},
          {"Mindcrush", "blunt", 0.5, "psychic", "Psychic"}, {"AstraBlade", "slash", 0.5, "astral", "Astral"},
          {"Auzom", "astral", 0.25, "lightning", "Zap"}, {"arcanecurse", "death", 0.25, "astral", "Astral"},
          {"deathwound", "blood", 0.25, "death", "Curse"}, {"numbingcold", "ice", 0.25, "psychic", "Psychic"},
          {"sepsis", "poison", 0.25, "death", "Curse"}, {"bloodvenom", "poison", 0.25, "blood", "Blood"},
          {"ChillingCurse", "death", 0.25, "ice", "Ice"}, {"PiercingVenom", "pierce", 0.5, "poison", "PoisonHit"},
          {"Mindblade", "psychic", 0.25, "blood", "Blood"}, {"Rupture", "slash", 0.5, "blood", "Blood"}})
        r.trait(title).on<DamageEvent>(title, by::attacker, [=](RuleKit& k, DamageEvent& e, const Held& h) {
            if (e.type == from) k.push(k.damage_on(e.defender, e.attacker, e.damage * share, to, sprite, h.name()));
        });

    r.trait("CrystalHand")
        .on<DamageEvent>("CrystalHand", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            if (e.type == "ice")
                k.push(k.damage_on(e.defender, e.attacker, 3 * e.attacker->get_total_WIL(), "astral", "Astral", h.name()));
        });

    r.trait("HeavyCleave")
        .on<DamageEvent>("HeavyCleave", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            if (e.type == "slash")
                k.push(k.damage_on(e.defender, e.attacker, 5 * e.attacker->get_total_weight(), "blunt", "Blunt", h.name()));
        });

    r.trait("BurningPoison")
        .on<DamageEvent>("BurningPoison", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            if (e.type == "poison")
                k.push(k.damage_toward("magic_damage_tiles_in_path", *e.attacker, e.defender, 50, "fire", "Flame", h.name()));
        });

    r.trait("VilePoison")
        .on<DamageEvent>("VilePoison", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            if (e.type == "poison") k.push(k.damage_path_range(*e.attacker, 50, "death", "Curse", 1, 3, h.name()));
        });

    r.trait("BloodVengeance")
        .on<DamageEvent>("BloodVengeance", by::defender, [](RuleKit& k, DamageEvent& e, const Held& h) {
            Unit* a = e.attacker;
            if (!a || a == &e.defender || k.has(*a, "BloodVengeance") || RuleKit::within(*a, e.defender, 1)) return;
            k.push(k.buff_on("Bleed", *a, e.defender, e.defender.get_total_DEX(), h.name()));
        });

    r.trait("BloodRetort")
        .on<DamageEvent>("BloodRetort", by::defender, [](RuleKit& k, DamageEvent& e, const Held& h) {
            k.push(k.damage_path_range(e.defender, 50 * h.level(), "blood", "Blood", 1, 4, h.name()));
        });

    r.trait("Pyromancy")
        .on<DamageEvent>("Pyromancy", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            if (e.type == "fire") k.push(k.buff_on("Scorch", e.defender, *e.attacker, 3 * h.level(), h.name()));
        });

    r.trait("Envenom")
        .on<DamageEvent>("Envenom", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            if (EventDamage::is_physical(e.type)) k.push(k.buff_on("Sickness", e.defender, *e.attacker, 2, h.name()));
        });

}

}  // namespace quelm
