// The routers' fixed steps that sit among the trait places of their events: the loops over
// worn buffs (whose hooks are in forms.cpp) and the rules a unit kind or a side sets off.
#include "core/buff_queries.h"
#include "core/cycles.h"
#include "core/world_state.h"
#include "rules/traits/families.h"
#include "rules/traits/hook_kit.h"

namespace quelm {

namespace {

void attack_steps(TraitRegistry& r) {
    r.step<AttackEvent>("attacker's buffs",
                        [&r](RuleKit& k, AttackEvent& e) { r.run_worn(k, e, "attacker's buffs", e.attacker); });
    r.step<AttackEvent>("defender's buffs",
                        [&r](RuleKit& k, AttackEvent& e) { r.run_worn(k, e, "defender's buffs", e.defender); });
    // The last pass over the defender's buffs, which strike back at the attacker.
    r.step<AttackEvent>("defender's buffs, last",
                        [&r](RuleKit& k, AttackEvent& e) { r.run_worn(k, e, "defender's buffs, last", e.defender); });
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

// The extra attacks that a worn buff brings to an initial attack.
void extra_attack_steps(TraitRegistry& r) {
    for (auto [place, buff, n] : {std::tuple{"the Anqarak buff", "Anqarak", 2}, {"the Berserk buff", "Berserk", 1}})
        r.step<ExtraAttackEvent>(place, [buff, n](RuleKit& k, ExtraAttackEvent& e) {
            if (!e.attacker.has_buff(buff)) return;
            const int reach = e.attacker.get_range_attack(e.weapon);
            for (int i = 0; i < n; ++i) k.push(k.strike_within(e.attacker, e.defender, reach, buff));
        });
}

// A protection may shatter under a blow another unit deals; the line is written at the roll.
void damage_steps(TraitRegistry& r) {
    r.step<DamageEvent>("Protection shatters", [](RuleKit& k, DamageEvent& e) {
        Unit& d = e.defender;
        if (e.attacker == &d) return;
        for (const Buff& b : RuleKit::buffs_named(d, "Protection")) {
            if (k.roll(1, 10) > 2) continue;
            k.push(k.remove(d, b, "Damaged"));
            if (k.is_player(d)) k.log("[color=#f09090]", "Your protection is shattered!");
            else k.log("[color=#c07070]", d.get_name_color() + " protection is shattered!");
        }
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
        if (e.target) buff_queries::just_draw(*e.target, in, k.s.outbox.get());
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

// A recital first charges whatever feeds on it and counts as a prayer; then the player's buffs
// answer it, in the order of the buff list, and then the traits.
void invoke_steps(TraitRegistry& r) {
    r.step<InvokeEvent>("charges fed by the recital", [](RuleKit& k, InvokeEvent& e) { k.recharge(e.label); });
    r.step<InvokeEvent>("the prayer counted", [](RuleKit& k, InvokeEvent&) {
        if (k.s.sheet) k.s.sheet->score_add("times_pray", 1);
    });
    r.step<InvokeEvent>("the player's buffs", [&r](RuleKit& k, InvokeEvent& e) {
        if (Unit* p = k.player()) r.run_worn(k, e, "the player's buffs", *p);
    });
}

// One cost however many of the five kin-calling traits the summoner holds; the player pays none.
// Without it a summoner would fill the floor with its kin for ever.
void summon_steps(TraitRegistry& r) {
    r.step<SummonEvent>("the summoner's own cost", [](RuleKit& k, SummonEvent& e) {
        if (k.is_player(e.summoner)) return;
        if (k.holds_any(e.summoner, {"VariGore", "VariOkopod", "VariLapsi", "VariTaggla", "VariAstropede"}))
            k.push(hook_kit::summoner_cost(k, e.summoner, 0.1));
    });
    // Each foe's traits answer the player's summon, foe by foe.
    r.step<SummonEvent>("the foes' answers", [&r](RuleKit& k, SummonEvent& e) {
        if (!k.is_player(e.summoner)) return;
        for (UnitRef ref : k.enemies())
            if (Unit* foe = k.get(ref)) {
                FoeSummonEvent f{*foe, e.summoner};
                r.run(k, f);
            }
    });
}

// The attacker's buffs, the defender's Mark and the player's Willpower among the damage
// modifiers of the traits.
void resist_steps(TraitRegistry& r) {
    r.step<ResistEvent>("the attacker's buffs", [](RuleKit&, ResistEvent& e) {
        for (const Buff& b : e.attacker.Buffs) {
            const double dur = static_cast<double>(b.duration);
            if (b.name == "Charge") e.add(5.0 * dur, "Charge");
            else if (b.name == "Meditate") e.add(10.0 * dur, "Meditate");
            else if (b.name == "Attune" || b.name == "Crowform") e.add_positive(dur * 0.01 * e.raw, b.name);
        }
    });
    r.step<ResistEvent>("the defender's Mark", [](RuleKit&, ResistEvent& e) {
        if (!e.physical()) return;
        for (const Buff& b : e.defender.Buffs)
            if (b.name == "Mark") e.add_positive(static_cast<double>(b.duration) * 0.1 * e.raw, "Mark");
    });
    r.step<ResistEvent>("the player's Willpower", [](RuleKit& k, ResistEvent& e) {
        if (!k.is_player(e.attacker)) return;
        e.will = static_cast<double>(whole(e.attacker.get_total_WIL() * 0.1 * e.raw));
        if (e.will > 0) e.mods.push_back("Willpower +" + whole_text(e.will));
    });
    // Inflexibility cuts the Willpower bonus, which then joins the sum.
    r.step<ResistEvent>("Inflexibility", [](RuleKit& k, ResistEvent& e) {
        if (!k.is_player(e.attacker)) return;
        const double inflex = e.attacker.get_total_inflex();
        if (!e.will_uncut && inflex > 1.0) {
            const double cut = static_cast<double>(whole(e.will - e.will / inflex));
            if (cut > 0) e.mods.push_back("Inflexibility -" + whole_text(cut));
            e.will -= cut;
        }
        e.sum += e.will;
    });
}

// The player's Willpower strengthens heals the player gives or takes.
void heal_steps(TraitRegistry& r) {
    r.step<HealEvent>("the player's Willpower", [](RuleKit& k, HealEvent& e) {
        if (!k.is_player(e.healed) && !k.is_player(e.healer)) return;
        if (Unit* p = k.player()) {
            const double w = p->get_total_WIL() * 0.1 * e.amount;
            if (w >= 1.0) e.add(w, "Willpower");
        }
    });
}

}  // namespace

void add_fixed_steps(TraitRegistry& r) {
    summon_steps(r);
    invoke_steps(r);
    death_steps(r);
    move_steps(r);
    attack_steps(r);
    extra_attack_steps(r);
    damage_steps(r);
    resist_steps(r);
    heal_steps(r);
    hit_steps(r);
    turn_steps(r);
    buff_steps(r);
}

}  // namespace quelm
