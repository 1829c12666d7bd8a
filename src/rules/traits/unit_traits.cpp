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

    // ---- self-effects, strikes and retaliation ----
    r.trait("Hemogoblin")
        .on<AttackEvent>("Hemogoblin", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.heal(100, e.attacker, e.attacker, h.name()));
        });

    r.trait("ProjectiveAura")
        .on<AttackEvent>("ProjectiveAura", by::attacker, [](RuleKit& k, AttackEvent& e, const Held&) {
            const Unit& a = e.attacker;
            const std::string type = a.get_DMG_type(nullptr);
            k.push(k.delayed_tiles(a, a.get_DMG_max(nullptr), type, translate::dmgtype_to_animation(type), 1,
                                   "Projective Aura"));
        });

    r.trait("Whirl")
        .on<AttackEvent>("Whirl", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            const Unit& a = e.attacker;
            if (!k.adjacent(a, e.defender)) return;
            k.push(k.damage_tiles(a, k.is_player(a) ? 3 * a.get_SPEED() : 50, "slash", "Wind", 1, h.name()));
        });

    for (auto [title, buff] : {std::pair{"CorrosionSkin", "Corrosion"}, {"SicknessSkin", "Sickness"}, {"DoomSkin", "Doom"}})
        r.trait(title).on<AttackEvent>(title, by::defender, [buff](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on(buff, e.attacker, e.defender, 2, h.name()));
        });

    r.trait("Impact")
        .on<AttackEvent>("Impact", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            const std::string type = e.attacker.get_DMG_type(e.weapon);
            k.push(k.damage_on(e.defender, &e.attacker, 0.1 * e.attacker.get_DMG_total(e.weapon), type,
                               translate::dmgtype_to_animation(type), h.name()));
        });

    r.trait("ProjectiveRetort")
        .on<AttackEvent>("ProjectiveRetort", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            const Unit& d = e.defender;
            const std::string type = d.get_DMG_type(nullptr);
            k.push(k.delayed_on(e.attacker, d, d.get_DMG_total(nullptr), type, translate::dmgtype_to_animation(type), h.name()));
        });

    r.trait("Retort")
        .on<AttackEvent>("Retort", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            const Unit& d = e.defender;
            const std::string type = d.get_DMG_type(nullptr);
            k.push(k.damage_on(e.attacker, &d, 0.1 * d.get_DMG_total(nullptr), type, translate::dmgtype_to_animation(type),
                               h.name()));
        });

    r.trait("Trample")
        .on<AttackEvent>("Trample", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            const Unit& a = e.attacker;
            const double w = a.get_total_weight();
            k.push(k.damage_tiles(a, k.is_player(a) ? 10 * w : 25 + w, "blunt", "Bash", 1, h.name()));
        });

    for (auto [title, type, sprite] : {std::tuple{"TrampleFire", "fire", "Flame"}, {"TrampleZap", "lightning", "Zap"},
                                       {"TrampleIce", "ice", "Ice"}})
        r.trait(title).on<AttackEvent>(title, by::attacker, [type, sprite](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.damage_tiles(e.attacker, 20, type, sprite, 1, h.name()));
        });

    r.trait("Force")
        .on<AttackEvent>("Force", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (k.adjacent(e.attacker, e.defender))
                k.push(k.hit_with(e.attacker, e.defender, 40, RuleKit::main_weapon(e.attacker), h.name()));
        });

    r.trait("Shockwave")
        .on<AttackEvent>("Shockwave", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            const Unit& a = e.attacker;
            if (!k.adjacent(a, e.defender)) return;
            const double dmg = k.is_player(a) ? (a.get_total_weight() + 1) * 5 : 50;
            k.push(k.damage_toward("magic_damage_tiles_in_line", a, e.defender, dmg, "blunt", "Bash", h.name()));
        });

    r.trait("PoisonSkin")
        .on<AttackEvent>("PoisonSkin", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on("Sickness", e.attacker, e.defender, 2 * h.level(), h.name()));
        })
        .on<DamageEvent>("PoisonSkin, healing", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            Unit& a = *e.attacker;
            if (a.HP < a.HP_max && e.type == "poison") k.push(k.heal(2 * h.level(), a, a, h.name()));
        });

    // ---- damage reactions ----
    // Struck by the player's side, these call their kin to fight beside them.
    for (auto [title, kind, n] : {std::tuple{"VariGore", "gore_nymph", 1}, {"VariOkopod", "okopod", 1},
                                  {"VariOkokorpus", "okokorpus", 1}, {"VariOkopodBeast", "okopod", 1},
                                  {"VariLapsi", "lapsi", 2}, {"VariTaggla", "taggla", 1},
                                  {"VariAstropede", "astropede", 1}})
        r.trait(title).on<DamageEvent>(title, by::defender, [=](RuleKit& k, DamageEvent& e, const Held& h) {
            if (!e.attacker || !k.in_allies(*e.attacker)) return;
            for (int i = 0; i < n; ++i) k.push(k.summon_enemy(kind, e.defender, h.name()));
        });

    r.trait("Sitanna")
        .on<DamageEvent>("Sitanna", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            if (e.type == "fire") k.push(k.damage_on(e.defender, e.attacker, e.damage * 0.25, "astral", "Astral", h.name()));
        });

    r.trait("Protection_Harm")
        .on<DamageEvent>("Protection_Harm", by::defender, [](RuleKit& k, DamageEvent& e, const Held& h) {
            if (e.damage >= 0.15 * e.defender.HP_max) k.push(k.buff_on("Protection", e.defender, e.defender, 1, h.name()));
        });
}

}  // namespace quelm
