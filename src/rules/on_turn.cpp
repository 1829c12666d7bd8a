// The game turn: counter, line, buff ticks, each unit's share, then the delayed events.
#include <utility>

#include "core/buff_queries.h"
#include "core/data_tables.h"
#include "core/services.h"
#include "core/sheet.h"
#include "core/world_state.h"
#include "rules/routers.h"
#include "rules/traits/registry.h"
#include "rules/rule_kit.h"

namespace quelm {

bool EventTurn::exempt_from_willpower(const TraitMap& traits, const std::string& buff_name) {
    return buff_queries::kept_by_traits(traits, buff_name);
}

// One blow plus one more per full 20 turns of duration, each queued on its own at 10 times the
// duration. A duration of 45 gives 45 / 20 + 1 = 3 blows of 450; anything from 0 to 19 gives one.
// The loop stops at 1000 blows, however long the buff.
void EventTurn::burn(RuleKit& k, int64_t duration, Unit& target, UnitRef source) {
    const int64_t blows = duration / 20 + 1;
    for (int64_t i = 0; i < blows && i < 1000; ++i) {
        Action a = k.damage_on(target, nullptr, 10.0 * static_cast<double>(duration), "fire", "Flame", "Scorch");
        a.caster = source;
        k.push(std::move(a));
    }
}

// A single blow of 5 times the duration, so 12 turns left means 60 damage.
void EventTurn::poison(RuleKit& k, int64_t duration, Unit& target, UnitRef source) {
    Action a = k.damage_on(target, nullptr, 5.0 * static_cast<double>(duration), "poison", "PoisonHit", "Sickness");
    a.caster = source;
    k.push(std::move(a));
}

// Queues two blows of equal size, one poison and one death, then the spread. At duration 6 that is
// 60 and 60.
void EventTurn::plague(RuleKit& k, int64_t duration, Unit& target, UnitRef source) {
    const double d = 10.0 * static_cast<double>(duration);
    Action p = k.damage_on(target, nullptr, d, "poison", "PoisonHit", "Plague");
    p.caster = source;
    k.push(std::move(p));
    Action c = k.damage_on(target, nullptr, d, "death", "Curse", "Plague");
    c.caster = source;
    k.push(std::move(c));
    auto spread = k.buff_copy("Plague", target, target, static_cast<double>(duration));
    // Without a copy of the buff there is nothing to spread; the two blows are already queued and
    // still land.
    if (!spread) return;
    spread->msg = "Plague spread";
    k.push([&] {
        Action a;
        a.name = "buff_tiles_in_range";
        a.msg = "Plague spread";
        // The plagued unit is the caster of the spread, not the source of its own plague, and the
        // alliance below names that unit's own side.
        a.caster = target.self;
        a.effect_range = 1;
        a.effect_sprite = "Plague";
        a.alliance = k.in_allies(target) ? "Allies" : "Enemies";
        a.buff = std::move(spread);
        return a;
    }());
}

void EventTurn::run(RuleKit& k) {
    if (k.s.sheet) k.s.sheet->score_add("game_turns", 1);
    k.log("[color=#505050]", "A game turn passes...");
    // Handles are collected up front, allies before enemies, so changes to the level's lists
    // during the loop cannot disturb it. Each handle is looked up again at its turn, and a unit
    // that no longer exists is skipped.
    std::vector<UnitRef> snapshot = k.allies();
    for (UnitRef r : k.enemies()) snapshot.push_back(r);
    for (UnitRef r : snapshot) {
        Unit* u = k.get(r);
        if (!u) continue;
        // Ticks come before check, so the rules and the damage below work with the durations left
        // after this turn's tick.
        u->buffs_tick();
        if (k.is_player(*u) && k.ports.write_buffs) k.ports.write_buffs();
        check(k, *u);
    }
}

// The order is charges, recovery, buff ticks, then the turn hooks. Removals and damage are queued,
// not carried out on the spot.
void EventTurn::check(RuleKit& k, Unit& unit) {
    const bool is_player = k.is_player(unit);
    if (is_player && !(k.s.world && k.s.world->type == "path")) {
        const auto foes = k.enemies();
        if (k.adjacent_to_any(unit, foes)) {
            k.recharge("adjacent enemy");
        } else {
            // The charge is lost even when no enemies exist, but the gain below needs at least one
            // enemy somewhere.
            k.lose_charge("no adjacent enemy");
            if (!foes.empty()) k.recharge("game turn none adjacent");
        }
    }
    const TraitMap traits = unit.get_traits();
    const std::vector<Buff> buffs = unit.Buffs;  // rules queue against the entries as they stand now

    if (is_player) {
        const int64_t wil = whole(unit.get_total_WIL());
        for (const Buff& b : buffs) {
            if (!b.harmful || exempt_from_willpower(traits, b.name)) continue;
            // The comparison is strict: with 30 Willpower, rolls of 1 to 29 shake the buff off,
            // and with 1 or less no roll does. Each harmful buff gets its own roll, and exempt
            // ones use none.
            if (k.roll(1, 100) < wil) k.push(k.remove(unit, b, "Willpower recovery"));
        }
    } else {
        RecoveryEvent recovery{unit, {}};
        if (k.traits) k.traits->run(k, recovery);
        const UnitType* kind = unit.type();
        // Size plays the part Willpower plays for the player: at size 40, rolls of 1 to 39
        // recover. A unit without a type has size 0 and so does not recover.
        const int64_t size = kind ? whole(kind->size) : 0;
        for (const Buff& b : buffs) {
            if (!b.harmful) continue;
            if (k.roll(1, 100) >= size) continue;
            // Asked after the roll, so a buff that the traits keep still uses up a random number.
            if (recovery.keeps(b.name)) continue;
            k.push(k.remove(unit, b, "Natural recovery"));
            k.log("[color=#707070]",
                  unit.get_name_color() + " [color=#9010cf]recovers[/color] from " + b.color + b.name + "[/color]");
        }
    }

    // Walks the copy taken above, so a buff whose removal was queued just now still ticks once
    // more this turn.
    for (const Buff& b : buffs) {
        TickEvent tick{unit, b, traits};
        if (k.traits) k.traits->run(k, tick);
        // A hook that spares the unit cancels only this buff's damage; the remaining buffs are
        // still processed.
        if (tick.spared) continue;
        if (b.name == "Scorch")
            burn(k, b.duration, unit, b.source);
        else if (b.name == "Sickness")
            poison(k, b.duration, unit, b.source);
        else if (b.name == "Plague")
            plague(k, b.duration, unit, b.source);
    }

    if (!k.traits) return;
    // Runs once per unit after its buffs, including for a unit that has none.
    TurnEvent e{unit, traits};
    k.traits->run(k, e);
}

}  // namespace quelm
