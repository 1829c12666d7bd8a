// The gods' gifts to their worshipper.
// One entry per title; see the order file for the places of each event.
#include "rules/traits/families.h"
#include "board/level_screen.h"

namespace quelm {

void add_gods(TraitRegistry& r) {
    r.trait("Agara")
        .on<HitEvent>("Agara", by::defender, [](RuleKit& k, HitEvent& e, const Held& h) {
            for (auto [type, sprite] : {std::pair{"ice", "Ice"}, {"fire", "Flame"}, {"lightning", "Zap"}, {"astral", "Astral"}})
                k.push(k.damage_tiles(e.defender, 30, type, sprite, 2, h.name()));
        });

    r.trait("Angra")
        .on<AttackEvent>("Angra", by::player, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (e.defender.object_type == "ally") k.push(k.damage_on(e.defender, &e.defender, e.defender.HP_max, "blood", "Blood", h.name()));
            if (e.attacker.object_type == "ally") k.push(k.damage_on(e.attacker, &e.attacker, e.attacker.HP_max, "blood", "Blood", h.name()));
        });

    r.trait("Apophis")
        .on<AttackEvent>("Apophis", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.damage_on(e.defender, &e.defender, 0.07 * e.defender.HP_max, "astral", "AFlame", h.name()));
        })
        .on<LevelEntryEvent>("Apophis", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held&) {
            e.unit.STR += 1;
            e.unit.HP_max += 25;
            e.unit.HP += 25;
            k.log("[color=#a0c0c0]", "Praise [color=#700090]Apophis[/color]! Your [color=#ff7050]Strength[/color] rises! "
                                     "[color=#707070]+25 life[/color]");
            const int64_t cycle = k.s.settings ? k.s.settings->get_int("cycle_current") : 1;
            if (cycle > 1) {
                e.unit.HP_max += double(2 * cycle);
                e.unit.HP += double(2 * cycle);
                k.log("[color=#ff5050]",
                      "You are invigorated by the cycle...[color=#707070] +" + std::to_string(2 * cycle) + " life[/color]");
            }
        });

    r.trait("Ashem")
        .on<AttackEvent>("Ashem", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on("Grace", e.defender, e.defender, 1, h.name()));
        });

    r.trait("Hadad")
        .on<AttackEvent>("Hadad", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            for (int i = k.charged_invokes(e.attacker); i > 0; --i) {
                k.push(k.buff_on("Charge", e.attacker, e.attacker, 2, h.name()));
                k.push(k.damage_path_range(e.attacker, 30, "fire", "Flame", 1, 4, h.name()));
                k.push(k.damage_path_range(e.attacker, 30, "lightning", "Zap", 1, 4, h.name()));
            }
        });

    r.trait("Humbaba")
        .on<HitEvent>("Humbaba", by::player, [](RuleKit& k, HitEvent& e, const Held&) {
            if (e.attacker.HP >= e.attacker.HP_max) return;
            for (int64_t turns : RuleKit::durations(e.attacker, "Bloodrage"))
                k.push(k.heal(5.0 * double(turns), e.attacker, e.attacker, "Bloodrage"));
        })
        .on<LevelEntryEvent>("Humbaba", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            k.push(k.buff_on("Bloodrage", e.unit, e.unit, 2, h.name()));
        });

    r.trait("Ninhurs")
        .on<LevelEntryEvent>("Ninhurs", by::unit, [](RuleKit& k, LevelEntryEvent&, const Held&) {
            auto* screen = dynamic_cast<LevelScreen*>(k.s.game);
            if (!screen || screen->tile_start.is_none()) return;
            Action path;
            path.name = "change_tileset_in_path";
            path.tile_start = screen->tile_start;
            path.tile_end = screen->tile_exit;
            path.tileset = "ninhurs";
            Action area;
            area.name = "change_tileset_in_area";
            area.tile_target = screen->tile_start;
            area.tileset = "ninhurs";
            area.effect_range = 1;
            k.push(area);
            k.push(path);
        });

    r.trait("Pallas")
        .on<AttackEvent>("Pallas", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (e.attacker.get_hands_used() != 2) return;
            const Item* off = e.attacker.weapon_off ? &*e.attacker.weapon_off : nullptr;
            k.push(k.damage_range(e.attacker, std::max(1.0, 0.1 * e.attacker.get_DMG_total(off)), "pierce", "Pierce", 2, 2, h.name()));
        })
        .on<BlockEvent>("Pallas", by::defender, [](RuleKit& k, BlockEvent& e, const Held& h) {
            if (e.defender.get_hands_used() != 2) return;
            const double dmg = std::max(1.0, 0.1 * e.defender.get_DMG_total(e.defender.weapon_off ? &*e.defender.weapon_off : nullptr));
            k.push(k.damage_range(e.defender, dmg, "pierce", "Pierce", 2, 2, h.name()));
        });

    // ---- strikes and afflictions ----
    // While the eird prayer is short of charge, enemies that attack are corroded, and the
    // corrosion they carried turns into the player's life.
    r.trait("Dudar")
        .on<AttackEvent>("Dudar", by::player, [](RuleKit& k, AttackEvent& e, const Held& h) {
            Unit* p = k.player();
            if (!p || e.attacker.object_type != "enemy") return;
            const std::vector<Invoke>* list = k.invokes(*p);
            if (!list) return;
            auto eird = std::find_if(list->begin(), list->end(), [](const Invoke& v) { return v.title == "eird"; });
            if (eird == list->end() || eird->use >= eird->use_max) return;
            k.push(k.buff_on("Corrosion", e.attacker, *p, 3, h.name()));
            for (int64_t turns : RuleKit::durations(e.attacker, "Corrosion")) {
                k.push(k.heal(static_cast<double>(turns), *p, *p, h.name()));
                k.push(k.damage_on(e.attacker, p, static_cast<double>(turns), "psychic", "Psychic", h.name()));
            }
        });

    r.trait("Dorok")
        .on<AttackEvent>("Dorok", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on("Poise", e.defender, e.defender, 3, h.name()));
        });

    r.trait("Takhal")
        .on<DamageEvent>("Takhal", by::defender, [](RuleKit& k, DamageEvent& e, const Held& h) {
            k.push(k.buff_some(e.defender, "Plague", 3, "Plague", 1, 99, h.name()));
        });
}

}  // namespace quelm
