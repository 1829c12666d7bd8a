// A god's rescue of the player: the count, the charges, the score and the god's,
// culture's, class's and powers' answers.
#include <algorithm>

#include "core/services.h"
#include "core/sheet.h"
#include "rules/rule_kit.h"
#include "rules/routers.h"

namespace quelm {

double EventIntervention::restored_life(const Unit& player) {
    const double share = player.has_trait("Apophis") ? 0.5 : 0.25;
    return std::max(1.0, static_cast<double>(whole(player.HP_max * share)));
}

void EventIntervention::check(RuleKit& k, Unit& unit, int64_t interventions) {
    const TraitMap tr = unit.get_traits();
    auto held = [&](const char* t) { return RuleKit::held_in(tr, t); };
    k.recharge("divine intervention");
    if (k.is_player(unit) && k.s.sheet) k.s.sheet->score_add("times_intervention", 1);
    const std::vector<UnitRef> foes = k.enemies();

    if (Held h = held("Phoenix")) {
        for (UnitRef r : foes)
            if (Unit* e = k.get(r)) k.push(k.damage_on(*e, &unit, 200, "fire", "Flame", h.name()));
        if (interventions < 2) {
            unit.WIL += 1;
            k.log("[color=#a0c0c0]", "Praise [color=#ff9000]Phoenix[/color]! Your [color=#c050ff]Willpower[/color] rises! "
                                     "[color=#ff5050]" +
                                         std::to_string(1 - interventions) + " remain[/color]");
        }
    }
    if (Held h = held("Stormbringer"); h && !foes.empty()) {
        k.push(k.damage_tiles(unit, 100, "ice", "Ice", 4, h.name()));
        k.push(k.damage_tiles(unit, 100, "lightning", "Zap", 4, h.name()));
    }
    if (Held h = held("Slime"))
        for (UnitRef r : foes)
            if (Unit* e = k.get(r))
                for (const Buff& b : e->Buffs)
                    if (b.name == "Corrosion")
                        k.push(k.damage_on(*e, &unit, 10.0 * static_cast<double>(b.duration) * h.level(), "poison",
                                           "PoisonHit", h.name()));
    if (Held h = held("Valr"))
        for (int i = 0; i < 3; ++i)
            k.push(k.damage_range(unit, 0.2 * unit.get_block_strength(), "death", "Bastral", 1, 99, h.name()));
    if (held("Snakeform"))
        for (const Buff& b : std::vector<Buff>(unit.Buffs))
            if (b.name == "Snakeform") k.push(k.heal(10.0 * static_cast<double>(b.duration), unit, unit, "Snakeform"));
    if (Held h = held("MassMind")) {
        const double d = 5.0 * static_cast<double>(k.allies().size()) * h.level();
        for (int64_t i = 0; i < whole(h.level()) && i < 100; ++i) k.push(k.summon("GlintingBlade", unit, h.name()));
        k.push(k.damage_range(unit, d, "psychic", "Psychic", 300, static_cast<int>(whole(h.level())), h.name()));
    }
    if (Held h = held("Frostpulse"); h && !foes.empty())
        k.push(k.damage_tiles(unit, 5.0 * unit.get_total_weight() * h.level(), "ice", "Ice",
                              static_cast<int>(whole(h.level())), h.name()));
    if (Held h = held("Bloodcalling")) k.push(k.summon("Hemogoblin", unit, h.name()));
    if (Held h = held("Kuga"))
        for (int i = 0; i < 6; ++i)
            if (auto b = k.buff_copy("Plague", unit, unit, 3.0 * h.level()))
                k.push(k.buff_targets(unit, *b, "Plague", 1, 3, false, h.name()));
    if (Held h = held("GoreTide"); h && !foes.empty())
        k.push(k.damage_tiles(unit, std::max(1.0, (unit.HP_max - unit.HP) * h.level()), "blood", "Blood", 3, h.name()));
    if (Held h = held("Apostle")) {
        k.push(k.damage_tiles(unit, 1000, "astral", "Astral", 5, h.name()));
        k.push(k.heal(600, unit, unit, h.name()));
    }
}

}  // namespace quelm
