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

    r.trait("Fawdaa")
        .on<TurnEvent>("Fawdaa", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            if (!k.foes_present()) return;
            k.push(k.teleport_random(e.unit, h.name()));
        });

    r.trait("Formus")
        .on<TurnEvent>("Formus", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            if (!k.is_player(e.unit) || !k.foes_present()) return;
            static const char* const kinds[] = {"AntPoison", "AntFire", "AntBlood", "AntAstral"};
            k.push(k.summon(kinds[k.roll(0, 3)], e.unit, h.name()));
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

    r.trait("Mehtar")
        .on<TurnEvent>("Mehtar", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            const int64_t count = std::min<int64_t>(5, 1 + RuleKit::turns_of(e.unit, "Dream"));
            const bool foes = k.foes_present();
            for (int64_t i = 0; i < count; ++i) {
                if (foes) k.push(k.hits_in_range_with(e.unit, e.unit.weapon_main, 10, 4, 1, h.name()));
                k.push(k.summon("phantasm", e.unit, h.name(), true));
                k.push(k.buff_on("Dream", e.unit, e.unit, 1, h.name()));
            }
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
        })
        .on<TurnEvent>("Ninhurs", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            for (UnitRef r : k.enemies()) {
                Unit* foe = k.get(r);
                const Tile* tile = foe ? k.tile_of(*foe) : nullptr;
                if (tile && tile->tileset == "ninhurs") k.push(k.buff_on("Entangle", *foe, e.unit, 10, h.name()));
            }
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

    r.trait("Yu")
        .on<TurnEvent>("Yu", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            if (!k.foes_present()) return;
            k.push(k.buff_on("Refraction", e.unit, e.unit, e.unit.get_total_WIL(), h.name()));
            const std::vector<Buff> buffs = e.unit.Buffs;
            for (const Buff& b : buffs)
                if (b.source == e.unit.self) k.push(k.buff_on(b.title, e.unit, e.unit, static_cast<double>(b.duration / 10), h.name()));
        })
        .on<BuffEvent>("Yu", by::source, [](RuleKit&, BuffEvent& e, const Held& h) {
            e.lengthen(h.name(), 5);
        });
}

}  // namespace quelm
