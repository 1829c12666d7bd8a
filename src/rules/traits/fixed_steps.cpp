// The routers' fixed steps that sit among the trait places of their events: the loops over
// worn buffs (whose hooks are in forms.cpp) and the rules a unit kind or a side sets off.
#include "core/buff_queries.h"
#include "core/cycles.h"
#include "core/world_state.h"
#include "rules/traits/families.h"

namespace quelm {

namespace {

void attack_steps(TraitRegistry& r) {
    r.step<AttackEvent>("attacker's buffs",
                        [&r](RuleKit& k, AttackEvent& e) { r.run_worn(k, e, "attacker's buffs", e.attacker); });
    r.step<AttackEvent>("defender's buffs",
                        [&r](RuleKit& k, AttackEvent& e) { r.run_worn(k, e, "defender's buffs", e.defender); });
    // The player's mirror ally throws back a share of each blow it takes.
    r.step<AttackEvent>("the mirror ally", [](RuleKit& k, AttackEvent& e) {
        Unit* p = k.player();
        const Unit& d = e.defender;
        if (d.object_type != "ally" || !d.type() || d.type()->title != "PearlMirror" || !p || p->is_dead()) return;
        const double blow =
            e.attacker.get_DMG_total(k.is_player(e.attacker) ? RuleKit::main_weapon(e.attacker) : nullptr);
        const std::string msg = k.held(*p, "Mura").name();  // empty once the summoning item is gone
        k.push(k.damage_range(*p, 0.2 * blow, "astral", "Astral", 1, 4, msg));
        k.push(k.damage_range(*p, 0.2 * blow, "ice", "Ice", 1, 4, msg));
    });
}

void hit_steps(TraitRegistry& r) {
    r.step<HitEvent>("defender's buffs",
                     [&r](RuleKit& k, HitEvent& e) { r.run_worn(k, e, "defender's buffs", e.defender); });
}

void turn_steps(TraitRegistry& r) {
    r.step<TurnEvent>("the unit's buffs",
                      [&r](RuleKit& k, TurnEvent& e) { r.run_worn(k, e, "the unit's buffs", e.unit); });
}

// The buff is drawn on its target, a fresh paralysis acts at once, and an enemy's buff
// may be amplified by the cycle.
void buff_steps(TraitRegistry& r) {
    r.step<BuffEvent>("amplification", [](RuleKit& k, BuffEvent& e) {
        Buff& in = e.incoming;
        if (e.target) buff_queries::just_draw(*e.target, in, k.s.effects);
        if (e.target && in.name == "Paralysis" && !e.target->has_buff("Paralysis")) e.target->tick = 1.0;
        if (!e.source || e.source->object_type != "enemy" || !k.s.world) return;
        const int multi = CycleRules::get_multi(CycleRules::state(k.s));
        const bool amplified = k.s.world->day > 0 ? multi > 1 : k.s.world->land == "dust";
        // No multiplier at all (between floors) leaves nothing to roll.
        if (!amplified || multi < 1) return;
        const int64_t roll = k.roll(1, multi);
        in.duration += roll;
        e.detail.push_back("Amplification +" + std::to_string(roll));
    });
}

void death_steps(TraitRegistry& r) {
    // Each unit of the dying unit's side answers in turn, all its rules before the next.
    r.step<DeathEvent>("the survivors' answers", [&r](RuleKit& k, DeathEvent& e) {
        const bool enemy = e.enemy_died();
        if (!enemy && !e.ally_died()) return;
        for (UnitRef ref : enemy ? k.enemies() : k.allies()) {
            Unit* survivor = k.get(ref);
            if (!survivor) continue;
            SurvivorEvent answer{*survivor, e.dying, enemy};
            r.run(k, answer);
        }
    });
}

// The enemies answer the player's step (judged from the tile it is leaving) or stand-still.
template <class E>
void enemies_answer(const TraitRegistry& r, RuleKit& k, E& e, bool stepped) {
    if (!k.is_player(e.unit)) return;
    for (UnitRef ref : k.enemies()) {
        Unit* enemy = k.get(ref);
        if (!enemy) continue;
        AnswerEvent answer{*enemy, e.unit, stepped};
        r.run(k, answer);
    }
}

void move_steps(TraitRegistry& r) {
    r.step<StepEvent>("walking buffs", [&r](RuleKit& k, StepEvent& e) { r.run_worn(k, e, "walking buffs", e.unit); });
    r.step<StepEvent>("worn Vineform", [&r](RuleKit& k, StepEvent& e) {
        if (e.unit.has_buff("Vineform")) r.run_worn(k, e, "worn Vineform", e.unit);
    });
    r.step<StepEvent>("the enemies' answers", [&r](RuleKit& k, StepEvent& e) { enemies_answer(r, k, e, true); });
    r.step<WaitEvent>("resting buffs", [&r](RuleKit& k, WaitEvent& e) { r.run_worn(k, e, "resting buffs", e.unit); });
    r.step<WaitEvent>("the enemies' answers", [&r](RuleKit& k, WaitEvent& e) { enemies_answer(r, k, e, false); });
}

}  // namespace

void add_fixed_steps(TraitRegistry& r) {
    death_steps(r);
    move_steps(r);
    attack_steps(r);
    hit_steps(r);
    turn_steps(r);
    buff_steps(r);
}

}  // namespace quelm
