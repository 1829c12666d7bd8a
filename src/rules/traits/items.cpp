// The traits weapons and armour lend their wearer.
// One entry per title; see the order file for the places of each event.
#include "rules/traits/families.h"

namespace quelm {

void add_items(TraitRegistry& r) {
    r.trait("Anwar")
        .on<AttackEvent>("Anwar", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on("Blind", e.defender, e.attacker, e.attacker.get_total_DEX(), h.name()));
        });

    r.trait("Arbestus")
        .on<AttackEvent>("Arbestus", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (k.enemies().empty()) return;
            const Item* off = e.attacker.weapon_off ? &*e.attacker.weapon_off : nullptr;
            int n = 1;
            if (RuleKit::bare_fist(RuleKit::main_weapon(e.attacker))) ++n;
            if (e.attacker.get_hands_used() == 2 && RuleKit::bare_fist(off)) ++n;
            for (int i = 0; i < n; ++i) k.push(k.hits_in_range(e.attacker, 10, 2, 1, h.name()));
        });

    r.trait("Aslan")
        .on<AttackEvent>("Aslan", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (&e.attacker != &e.defender) k.push(k.hit_with(e.defender, e.attacker, 50, e.weapon, h.name()));
        });

    r.trait("BeastVisage")
        .on<AttackEvent>("BeastVisage", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if ((k.is_player(e.attacker) && k.s.sheet) && !k.s.sheet->armor_chest) k.push(k.buff_on("Berserk", e.attacker, e.attacker, 8, h.name()));
        });

    r.trait("Brud")
        .on<AttackEvent>("Brud", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            const double sum = RuleKit::total_duration(e.defender, {"Sickness", "Doom", "Bleed", "Plague"});
            if (sum > 0) k.push(k.heal(sum, e.attacker, e.attacker, h.name()));
        });

    r.trait("DragonSword")
        .on<AttackEvent>("DragonSword", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (e.attacker.get_hands_used() != 1) return;
            k.push(k.damage_tiles(e.attacker, 0.1 * RuleKit::damage_total(e.attacker), "fire", "Flame", 4, h.name()));
            k.push(k.buff_on("Inflame", e.attacker, e.attacker, 10, h.name()));
        });

    r.trait("DreadHelm")
        .on<AttackEvent>("DreadHelm", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.hits_in_range(e.attacker, 0.25 * RuleKit::damage_total(e.attacker), 99, 1, h.name()));
        });

    r.trait("DreadHoplon")
        .on<AttackEvent>("DreadHoplon", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.damage_on(e.attacker, &e.defender, 0.5 * e.defender.get_block_strength(), "death", "Curse", h.name()));
        });

    r.trait("DullGoldMantle")
        .on<AttackEvent>("DullGoldMantle", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on("Blind", e.attacker, e.defender, 3, h.name()));
        });

    r.trait("Gladius")
        .on<AttackEvent>("Gladius", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on("Poise", e.attacker, e.attacker, 5, h.name()));
        });

    r.trait("GloveFire")
        .on<AttackEvent>("GloveFire", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.summon("BurningBlade", e.attacker, h.name()));
            k.push(k.buff_on("Scorch", e.defender, e.attacker, e.attacker.get_total_WIL(), h.name()));
        });

    r.trait("GoldenSword")
        .on<AttackEvent>("GoldenSword", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on("Inflame", e.attacker, e.attacker, 5, h.name()));
        });

    r.trait("GreenCrown")
        .on<AttackEvent>("GreenCrown", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on("Inflame", e.defender, e.defender, 5, h.name()));
        });

    r.trait("Hat_Curse")
        .on<AttackEvent>("Hat_Curse", by::player, [](RuleKit& k, AttackEvent& e, const Held& h) {
            Unit* p = k.player();
            if (k.in_allies(e.attacker) && !k.is_player(e.attacker)) k.push(k.buff_on("Doom", e.defender, *p, 2, h.name()));
        });

    r.trait("HelmAmethyst")
        .on<AttackEvent>("HelmAmethyst", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.damage_range(e.attacker, 3 * RuleKit::damage_total(e.attacker), "astral", "Astral", 1, 1, h.name()));
        });

    r.trait("HelmJade")
        .on<AttackEvent>("HelmJade", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (&e.attacker == &e.defender) return;
            double sum = 0;
            for (const Buff& b : e.defender.Buffs) sum += static_cast<double>(b.duration);
            if (sum > 0) k.push(k.hit_with(e.defender, e.attacker, sum, e.weapon, h.name()));
        });

    r.trait("Herja")
        .on<AttackEvent>("Herja", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.damage_path_furthest(e.attacker, 50 * h.level(), "lightning", "Zap", h.name()));
        });

    r.trait("KnifeFire")
        .on<AttackEvent>("KnifeFire", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on("Scorch", e.defender, e.attacker, 10, h.name()));
        });

    r.trait("Mask_Frenzy")
        .on<AttackEvent>("Mask_Frenzy", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            for (const Buff& b : RuleKit::buffs_named(e.attacker, "Inflame")) {
                const double dur = static_cast<double>(b.duration);
                k.push(k.damage_on(e.attacker, &e.attacker, 3 * dur, "fire", "Flame", h.name()));
                k.push(k.damage_on(e.defender, &e.attacker, 3 * dur, "fire", "Flame", h.name()));
            }
            k.push(k.buff_on("Inflame", e.attacker, e.attacker, 2, h.name()));
        });

    r.trait("Nihang")
        .on<AttackEvent>("Nihang", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            for (int i = k.charged_invokes(e.attacker); i > 0; --i) k.push(k.hit_with(e.attacker, e.defender, 100, e.weapon, h.name()));
        })
        // Each glory level sharpens the wielded weapon (the off hand's when the main is empty).
        .on<LevelUpEvent>("Nihang", by::player, [](RuleKit& k, LevelUpEvent& e, const Held&) {
            Unit& u = e.player;
            Item* w = u.weapon_main ? &*u.weapon_main : u.weapon_off ? &*u.weapon_off : nullptr;
            if (!w) return;
            w->dmg += 2;
            k.log("[color=#c0c0c0]", "You upgrade your " + w->name + " [color=#ff8030]+20 Hit[/color] [color=#707070]to " +
                                         number_text(w->dmg * 10));
            if (w->name.find("Abdi") == std::string::npos) w->name = "[color=#a08080]Abdi-blessed[/color] " + w->name;
        });

    r.trait("PilumAmir")
        .on<AttackEvent>("PilumAmir", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            for (UnitRef r : k.allies()) {
                Unit* u = k.get(r);
                if (!u || k.is_player(*u)) continue;
                Action x = k.bonus("apply_bonus", e.attacker, "damage", 1, h.name());
                x.target = r;
                k.push(x);
            }
        });

    r.trait("RagnaAxe")
        .on<AttackEvent>("RagnaAxe", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.damage_range(e.attacker, RuleKit::damage_total(e.attacker), "ice", "Ice", 1, 99, h.name()));
            k.push(k.damage_range(e.attacker, RuleKit::damage_total(e.attacker), "fire", "Flame", 1, 99, h.name()));
        });

    r.trait("RebelJambiya")
        .on<AttackEvent>("RebelJambiya", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            const std::optional<Buff> copy = RuleKit::shortest_affliction(e.defender);
            k.push(k.buff_on("Scorch", e.defender, e.attacker, 10, h.name()));
            if (copy) k.push(k.buff_on(copy->title, e.defender, e.attacker, static_cast<double>(copy->duration), h.name()));
        });

    r.trait("scythescorch")
        .on<AttackEvent>("scythescorch", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            const std::vector<Buff> old = RuleKit::buffs_named(e.defender, "Scorch");
            k.push(k.buff_on("Scorch", e.defender, e.attacker, 5, h.name()));
            for (const Buff& b : old)
                k.push(k.damage_on(e.defender, &e.attacker, 15 * static_cast<double>(b.duration), "slash", "Slash", h.name()));
        });

    r.trait("scythevine")
        .on<AttackEvent>("scythevine", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            const std::vector<Buff> old = RuleKit::buffs_named(e.defender, "Entangle");
            k.push(k.buff_on("Entangle", e.defender, e.attacker, 5, h.name()));
            for (const Buff& b : old)
                k.push(k.damage_on(e.defender, &e.attacker, 15 * static_cast<double>(b.duration), "slash", "Slash", h.name()));
        });

    r.trait("StaffGala")
        .on<AttackEvent>("StaffGala", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.damage_on(e.attacker, &e.defender, 0.05 * e.attacker.HP_max, "psychic", "Psychic", h.name()));
        });

    r.trait("StaffStasis")
        .on<AttackEvent>("StaffStasis", by::player, [](RuleKit& k, AttackEvent& e, const Held& h) {
            Unit* p = k.player();
            if (e.attacker.object_type != "ally") return;
            k.push(k.damage_on(e.defender, p, e.attacker.HP_max, "astral", "Astral", h.name()));
            k.push(k.damage_on(e.attacker, &e.attacker, e.attacker.HP_max, "astral", "Astral", h.name()));
        });

    r.trait("SunHelm")
        .on<AttackEvent>("SunHelm", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on("Blind", e.attacker, e.defender, e.defender.get_total_WIL(), h.name()));
            for (const Buff& b : RuleKit::buffs_named(e.attacker, "Blind")) {
                const double dur = static_cast<double>(b.duration);
                k.push(k.damage_on(e.attacker, &e.defender, 5 * dur, "fire", "Flame", h.name()));
                k.push(k.damage_on(e.attacker, &e.defender, 5 * dur, "astral", "Astral", h.name()));
            }
        });

    r.trait("Tachi")
        .on<AttackEvent>("Tachi", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.damage_range(e.attacker, RuleKit::damage_total(e.attacker), "slash", "Wind", 1, 1, h.name()));
        });

    r.trait("VoidHelm")
        .on<AttackEvent>("VoidHelm", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on("Stasis", e.defender, e.defender, 2, h.name()));
        });

    r.trait("VotiveHelm")
        .on<AttackEvent>("VotiveHelm", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            const double wil = e.attacker.get_total_WIL();
            k.push(k.damage_on(e.defender, &e.defender, wil, "fire", "Flame", h.name()));
            k.push(k.buff_on("Inflame", e.defender, e.defender, wil, h.name()));
        });

    r.trait("VotiveSkirt")
        .on<AttackEvent>("VotiveSkirt", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            const double dex = e.attacker.get_total_DEX();
            k.push(k.damage_on(e.attacker, &e.attacker, dex, "fire", "Flame", h.name()));
            k.push(k.buff_on("Meditate", e.attacker, e.attacker, dex, h.name()));
        });

    r.trait("WindRibbon")
        .on<AttackEvent>("WindRibbon", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            const double speed = e.attacker.get_SPEED();
            k.push(k.damage_path_furthest(e.attacker, 10 * speed, "slash", "Wind", h.name()));
            const int64_t s = whole(0.2 * speed);
            if (s >= 1) k.push(k.bonus("apply_bonus_random_ally", e.attacker, "speed", static_cast<double>(s), h.name()));
        });
}

}  // namespace quelm
