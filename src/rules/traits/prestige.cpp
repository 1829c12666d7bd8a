// The prestige classes a character grows into.
// One entry per title; see the order file for the places of each event.
#include "board/player.h"
#include "rules/gear_reshaping.h"
#include "rules/traits/families.h"

namespace quelm {

namespace {

// The elements of the powers the player has learned (the sheet's, off a level).
const std::vector<std::string>& learned_elements(const RuleKit& k, const Unit& u) {
    static const std::vector<std::string> kNone;
    if (const auto* pl = dynamic_cast<const Player*>(&u)) return pl->ELEMENTS;
    return k.s.sheet ? k.s.sheet->ELEMENTS : kNone;
}

}  // namespace

void add_prestige(TraitRegistry& r) {
    r.trait("Acolyte")
        .on<AttackEvent>("Acolyte", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.damage_on(e.attacker, &e.attacker, e.attacker.get_total_WIL(), "psychic", "PsychicDark", h.name()));
        });

    r.trait("Anqarak")
        .on<AttackEvent>("Anqarak", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on("Freeze", e.defender, e.attacker, 2, h.name()));
            k.push(k.buff_on("Bleed", e.defender, e.attacker, 2, h.name()));
        });

    // While no power is learned, each glory level hones both hands, heals and purges.
    r.trait("Anroth")
        .on<LevelUpEvent>("Anroth", by::player, [](RuleKit& k, LevelUpEvent& e, const Held&) {
            Unit& u = e.player;
            if (!learned_elements(k, u).empty()) return;
            for (std::optional<Item>* slot : {&u.weapon_main, &u.weapon_off}) {
                if (!*slot) continue;
                Item& w = **slot;
                w.dmg += 10;
                w.arm += 100;
                k.log("[color=#c0c0c0]", "You upgrade your " + w.name +
                                             " [color=#ff8030]+100 Hit[/color] / [color=#5050ff]+100 Block[/color] "
                                             "[color=#707070]to " + number_text(w.dmg * 10) + " Hit / " + number_text(w.arm) +
                                             " Block[/color]");
                if (w.name.find("Anroth") == std::string::npos) w.name = "[color=#309fbf]Anrothic[/color] " + w.name;
            }
            // Queued first, so the purges run before the heal.
            k.push(k.heal(u.HP_max - u.HP, u, u, "Anroth"));
            for (const Buff& b : std::vector<Buff>(u.Buffs))
                if (b.source != u.self) k.push(k.remove(u, b, "Anroth"));
        });

    r.trait("Aqliyya")
        .on<AttackEvent>("Aqliyya", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (k.adjacent(e.attacker, e.defender) && e.attacker.get_hands_used() == 1) k.push(k.hits_in_range(e.attacker, RuleKit::damage_total(e.attacker), 99, 1, h.name()));
        });

    r.trait("BloodDrinker")
        .on<AttackEvent>("BloodDrinker", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (range_queries::get_range_between_tiles(e.attacker.residence, e.defender.residence) <= 1)
                k.push(k.damage_on(e.defender, &e.attacker, 0.02 * e.defender.HP_max, "blood", "Blood", h.name()));
        });

    r.trait("Doomsayer")
        .on<AttackEvent>("Doomsayer", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_area(e.attacker, "Doom", 15, "Doom", 3, k.opposing_list(e.attacker), h.name()));
        });

    r.trait("Elementalist")
        .on<AttackEvent>("Elementalist", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            int count = 0;
            double q = 0;
            for (const auto& [title, tr] : e.attacker.get_traits())
                if (!tr.generic && RuleKit::plain_lower(tr.Name).find("kinesis") != std::string::npos) {
                    ++count;
                    q += tr.Level * tr.cost;
                }
            for (int i = 0; i < count; ++i) k.push(k.hit_with(e.attacker, e.defender, 20 * q, e.weapon, h.name()));
        });

    r.trait("Frenzied")
        .on<AttackEvent>("Frenzied", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (k.enemies().empty()) return;
            for (const Buff& b : RuleKit::buffs_named(e.defender, "Inflame")) {
                const double dur = static_cast<double>(b.duration);
                k.push(k.damage_on(e.defender, &e.defender, dur, "fire", "Flame", h.name()));
                k.push(k.damage_on(e.defender, &e.defender, dur, "psychic", "Psychic", h.name()));
            }
        });

    r.trait("FrostKnight")
        .on<AttackEvent>("FrostKnight", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on("Freeze", e.attacker, e.defender, 5, h.name()));
        });

    r.trait("Gliva")
        .on<AttackEvent>("Gliva", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (!k.enemies().empty()) k.push(k.summon("Mushroom", e.defender, h.name()));
        });

    r.trait("Kashra")
        .on<AttackEvent>("Kashra", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            const std::vector<Buff> list = e.attacker.Buffs;
            for (const Buff& b : list)
                if (b.name != "Inflame") k.push(k.remove(e.attacker, b, h.name()));
            k.push(k.buff_on("Inflame", e.attacker, e.attacker, 3, h.name()));
        });

    r.trait("PainCleric")
        .on<AttackEvent>("PainCleric", by::player, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (e.defender.object_type == "ally")
                k.push(k.damage_on(e.defender, k.player(), 100, "blood", "Blood", h.name()));
        });

    r.trait("Samnite")
        .on<AttackEvent>("Samnite", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (!k.take_counter(e.counters, e.defender)) return;
            k.push(k.attack_adjacent(e.defender, 1, h.name()));
            k.push(k.heal(e.defender.get_total_STR(), e.defender, e.defender, h.name()));
        });

    r.trait("Surtmir")
        .on<AttackEvent>("Surtmir", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_some(e.attacker, "Freeze", 5, "Chill", 20, 2, h.name()));
        });

    r.trait("Strijela")
        .on<PickupEvent>("Strijela", by::player, [](RuleKit&, PickupEvent& e, const Held&) { reshape_strijela(e.item); });

    r.trait("Suwag")
        .on<AttackEvent>("Suwag", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (!k.adjacent(e.attacker, e.defender)) return;
            Held gore = k.held(e.attacker, "GoreCleave");
            const double p = gore && !gore.trait->generic ? gore.level() * gore.trait->cost : 0;
            if (p <= 0) return;
            Action x = k.damage_on(e.defender, &e.attacker, 50 * p, "blood", "Blood", h.name());
            x.name = "magic_damage_tiles_in_line";
            k.push(x);
        });

    r.trait("Topheth")
        .on<AttackEvent>("Topheth, the defender an ally", by::player, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (e.defender.object_type != "ally") return;
            Unit& p = *k.player();
            k.push(k.hit_with(p, e.defender, 500, RuleKit::main_weapon(p), h.name()));
        })
        .on<AttackEvent>("Topheth, the attacker an ally", by::player, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (e.attacker.object_type != "ally") return;
            Unit& p = *k.player();
            k.push(k.hit_with(p, e.attacker, 500, RuleKit::main_weapon(p), h.name()));
        });

    r.trait("UrBeast")
        .on<AttackEvent>("UrBeast", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if ((k.is_player(e.attacker) && k.s.sheet) && k.armour_pieces(e.attacker) == 1 && k.s.sheet->armor_head)
                k.push(k.buff_on("Beastform", e.attacker, e.attacker, 1, h.name()));
        })
        .on<AttackEvent>("UrBeast, counter-attacks", by::defender, [](RuleKit& k, AttackEvent& e, const Held&) {
            for (const Buff& b : RuleKit::buffs_named(e.defender, "Beastform"))
                for (int64_t i = 0; i < b.duration && k.take_counter(e.counters, e.defender); ++i)
                    k.push(k.attack_adjacent(e.defender, 1, "Beastform"));
        });

    r.trait("WormMonk")
        .on<AttackEvent>("WormMonk", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (k.enemies().empty()) return;
            k.push(k.summon("Crawler", e.defender, h.name()));
            k.push(k.summon("Crawler", e.defender, h.name()));
        });
}

}  // namespace quelm
