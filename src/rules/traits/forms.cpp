// The buffs that act while they are worn: forms, afflictions and stances.
// One entry per title; see the order file for the places of each event.
#include "rules/traits/families.h"

namespace quelm {

// Registers with r what worn buffs do, one chained entry per title. A step receives the running
// value and returns its replacement, so one that ignores the value overrides whatever came before
// it. A stat takes no running value and returns an amount of its own, mostly scaled by c.d. A worn
// handler runs at the named place of an event, reads the buff's duration and hands actions to the
// kit with k.push in the order written.
void add_forms(TraitRegistry& r) {
    // The first step doubles what it receives, so 3 becomes 6. The second drops the incoming value
    // and returns 1, whatever earlier steps had made of it.
    r.buff("Crystalform")
        .step(Stat::inflex_steps, "Crystalform", [](const StatCtx&, double v) -> double { return v * 2; })
        .step(Stat::damage_steps, "Crystalform", [](const StatCtx&, double) -> double { return 1; });

    // The range is replaced, not capped: an incoming 5 and an incoming 0 both leave this step as
    // 1. Several forms below use the same step.
    r.buff("Wormform")
        .step(Stat::attack_range, "Wormform", [](const StatCtx&, double) -> double { return 1; });

    r.buff("Flameform")
        .step(Stat::attack_range, "Flameform", [](const StatCtx&, double) -> double { return 1; });

    r.buff("Wildform")
        .step(Stat::attack_range, "Wildform", [](const StatCtx&, double) -> double { return 1; });

    r.buff("Newtform")
        .step(Stat::attack_range, "Newtform", [](const StatCtx&, double) -> double { return 1; });

    // Both steps discard the running value. Speed becomes c.t, so changes made by steps placed
    // earlier in speed_held are lost.
    r.buff("Paralysis")
        .step(Stat::dodge_steps, "Paralysis", [](const StatCtx&, double) -> double { return 1; })
        .step(Stat::speed_held, "Paralysis", [](const StatCtx& c, double) -> double { return c.t; });

    // These set the two caps to 1 outright. There is no std::min, so a cap already below 1 would
    // be raised to it.
    r.buff("Crowform")
        .step(Stat::armor_cap, "Crowform", [](const StatCtx&, double) -> double { return 1; })
        .step(Stat::block_cap, "Crowform", [](const StatCtx&, double) -> double { return 1; });

    // The loss applies to whatever label is being resisted, unlike Treeform and Vineform, which
    // test for fire. There is no floor here: 10 with c.d at 15 gives -5.
    r.buff("Plague")
        .step(Stat::resist_buffs, "Plague", [](const StatCtx& c, double v) -> double { return v - c.d; });

    // Neither amount reads the context, so it stays 2 however long the buff has left.
    r.buff("Jin-bu")
        .stat(Stat::speed, "Jin-bu", [](const StatCtx&) -> double { return 2; })
        .stat(Stat::damage, "Jin-bu", [](const StatCtx&) -> double { return 2; });

    // A trade of defence for speed. With c.d at 4 it gives +4 speed, -4 dodge and -40 block.
    r.buff("Berserk")
        .stat(Stat::speed, "Berserk", [](const StatCtx& c) -> double { return c.d; })
        .stat(Stat::dodge, "Berserk", [](const StatCtx& c) -> double { return -1 * c.d; })
        .stat(Stat::block, "Berserk", [](const StatCtx& c) -> double { return -10 * c.d; });

    // Range and armour cap are fixed at 1, while speed and damage grow with c.d.
    r.buff("Jackalform")
        .step(Stat::attack_range, "Jackalform", [](const StatCtx&, double) -> double { return 1; })
        .step(Stat::armor_cap, "Jackalform", [](const StatCtx&, double) -> double { return 1; })
        .stat(Stat::speed, "Jackalform", [](const StatCtx& c) -> double { return c.d; })
        .stat(Stat::damage, "Jackalform", [](const StatCtx& c) -> double { return c.d; });

    r.buff("Batform")
        .step(Stat::attack_range, "Batform", [](const StatCtx&, double) -> double { return 1; })
        .step(Stat::armor_cap, "Batform", [](const StatCtx&, double) -> double { return 1; })
        .step(Stat::block_cap, "Batform", [](const StatCtx&, double) -> double { return 1; })
        .stat(Stat::speed, "Batform", [](const StatCtx& c) -> double { return c.d; });

    // The steps match Batform's, but speed is a flat 30 here where Batform scales it with c.d.
    r.buff("Sparkform")
        .step(Stat::attack_range, "Sparkform", [](const StatCtx&, double) -> double { return 1; })
        .step(Stat::armor_cap, "Sparkform", [](const StatCtx&, double) -> double { return 1; })
        .step(Stat::block_cap, "Sparkform", [](const StatCtx&, double) -> double { return 1; })
        .stat(Stat::speed, "Sparkform", [](const StatCtx&) -> double { return 30; });

    // Damage grows twice as fast as dodge: c.d at 3 gives +3 dodge and +6 damage.
    r.buff("Anoint")
        .stat(Stat::dodge, "Anoint", [](const StatCtx& c) -> double { return c.d; })
        .stat(Stat::damage, "Anoint", [](const StatCtx& c) -> double { return 2 * c.d; });

    r.buff("Snakeform")
        .step(Stat::attack_range, "Snakeform", [](const StatCtx&, double) -> double { return 1; })
        .stat(Stat::dodge, "Snakeform", [](const StatCtx& c) -> double { return c.d; });

    // Dodge and attack fall together, by 8 each when c.d is 4.
    r.buff("Blind")
        .stat(Stat::dodge, "Blind", [](const StatCtx& c) -> double { return -2 * c.d; })
        .stat(Stat::attack, "Blind", [](const StatCtx& c) -> double { return -2 * c.d; });

    r.buff("Sickness")
        .stat(Stat::damage, "Sickness", [](const StatCtx& c) -> double { return -1 * c.d; });

    r.buff("Beastform")
        .step(Stat::attack_range, "Beastform", [](const StatCtx&, double) -> double { return 1; })
        .worn<InvokeEvent>("the player's buffs", [](RuleKit& k, InvokeEvent&, const Buff& b) {
            // An invocation shortens the form by 1. The event is not read: the wearer is taken
            // from k.player(), which is dereferenced untested, so a player must exist when this
            // event is raised.
            k.push(k.reduce(*k.player(), b, 1, "non-attack action"));
        });

    r.buff("Attune")
        .stat(Stat::damage, "Attune", [](const StatCtx& c) -> double { return c.d; })
        .stat(Stat::armor, "Attune", [](const StatCtx& c) -> double { return 20 * c.d; })
        .worn<InvokeEvent>("the player's buffs", [](RuleKit& k, InvokeEvent&, const Buff& b) {
            // Naqui lengthens the attunement by a fifth, from 2 to 30 turns.
            Unit& p = *k.player();
            // The Held is kept rather than a plain yes or no, because its name labels the
            // lengthening below. Without the trait the handler stops and the duration is left
            // alone.
            Held naqui = k.held(p, "Naqui");
            if (!naqui) return;
            // The clamp matters at both ends: a duration of 5 gives 1, raised to 2; 50 gives 10;
            // 200 gives 40, cut to 30.
            const int64_t more = std::clamp<int64_t>(whole(0.2 * static_cast<double>(b.duration)), 2, 30);
            // The amount is negative on purpose: reducing by a negative number of turns is how the
            // buff is lengthened. Dropping the minus sign would shorten it instead.
            k.push(k.reduce(p, b, -static_cast<double>(more), naqui.name()));
        });
    r.buff("Anqarak")
        .step(Stat::attack_range, "Anqarak", [](const StatCtx&, double) -> double { return 1; })
        .step(Stat::block_cap, "Anqarak", [](const StatCtx&, double) -> double { return 1; })
        .worn<AttackEvent>("attacker's buffs", [](RuleKit& k, AttackEvent& e, const Buff& b) {
            // The wearer strikes with blood when it attacks, for twice the duration: 6 turns give
            // 12.
            k.push(k.damage_on(e.defender, &e.attacker, 2 * static_cast<double>(b.duration), "blood", "Blood", "Anqarak"));
        })
        .worn<AttackEvent>("defender's buffs, last", [](RuleKit& k, AttackEvent& e, const Buff& b) {
            // The same damage with the roles swapped, for a wearer that is attacked. If both sides
            // wear the buff, both handlers apply to the one attack.
            k.push(k.damage_on(e.attacker, &e.defender, 2 * static_cast<double>(b.duration), "blood", "Blood", "Anqarak"));
        });

    r.buff("Bleed")
        .worn<AttackEvent>("attacker's buffs", [](RuleKit& k, AttackEvent& e, const Buff& b) {
            // The harm falls on the wearer itself for attacking, and is attributed to b.source,
            // whoever that was. A duration of 4 gives 20.
            k.push(k.damage_from(e.attacker, b.source, 5 * static_cast<double>(b.duration), "blood", "Blood", "Bleed"));
        })
        .worn<StepEvent>("walking buffs", [](RuleKit& k, StepEvent&, const Buff& b) {
            // The buff holds references, not pointers, so the wearer is looked up and tested. If
            // it no longer resolves, nothing is pushed.
            if (Unit* target = k.get(b.target))
                k.push(k.damage_on(*target, k.get(b.source), 5.0 * double(b.duration), "blood", "Blood", "Bleed"));
        });

    r.buff("Charge")
        .worn<WaitEvent>("resting buffs", [](RuleKit& k, WaitEvent& e, const Buff& b) {
            // The halving is integer division, done before the cast: 7 turns lose 3, and a
            // duration of 1 gives an amount of 0. Evasion, Inflame and Meditate halve in the same
            // way.
            k.push(k.reduce(e.unit, b, double(b.duration / 2), "Standing still"));
        });

    // Block and armour both drop by ten times c.d, so 3 takes 30 from each, besides the fire
    // damage taken when attacked.
    r.buff("Corrosion")
        .stat(Stat::block, "Corrosion", [](const StatCtx& c) -> double { return -10 * c.d; })
        .stat(Stat::armor, "Corrosion", [](const StatCtx& c) -> double { return -10 * c.d; })
        .worn<AttackEvent>("defender's buffs", [](RuleKit& k, AttackEvent& e, const Buff& b) {
            // Unlike Bleed and Doom there is no factor: 8 turns give 8 damage.
            k.push(k.damage_from(e.defender, b.source, static_cast<double>(b.duration), "fire", "Flame", "Corrosion"));
        });

    r.buff("Doom")
        .worn<AttackEvent>("defender's buffs", [](RuleKit& k, AttackEvent& e, const Buff& b) {
            // The exemption looks at the one who wears Doom, here the defender, not at the one who
            // inflicted it.
            if (k.has(e.defender, "MasterDoom")) return;
            // Five per turn left, so Doom at 6 turns deals 30 when its wearer is attacked. The
            // duration is not reduced here.
            k.push(k.damage_from(e.defender, b.source, 5 * static_cast<double>(b.duration), "death", "Curse", "Doom"));
        });

    // The stats reward a long duration: c.d at 3 gives 60 block and 30 armour, while the range is
    // held at 1.
    r.buff("Drakeform")
        .step(Stat::attack_range, "Drakeform", [](const StatCtx&, double) -> double { return 1; })
        .stat(Stat::block, "Drakeform", [](const StatCtx& c) -> double { return 20 * c.d; })
        .stat(Stat::armor, "Drakeform", [](const StatCtx& c) -> double { return 10 * c.d; })
        .worn<AttackEvent>("attacker's buffs", [](RuleKit& k, AttackEvent& e, const Buff& b) {
            // The extra hits are pushed ahead of the fire, and their arguments do not depend on
            // the duration.
            k.push(k.hits_in_range(e.attacker, 50, 1, 8, "Drakeform"));
            // The fire does scale with the duration: 3 turns give 75.
            k.push(k.damage_tiles(e.attacker, 25 * static_cast<double>(b.duration), "fire", "Flame", 2, "Drakeform"));
        });

    r.buff("Dream")
        .stat(Stat::speed, "Dream", [](const StatCtx& c) -> double { return -2 * c.d; })
        .stat(Stat::dodge, "Dream", [](const StatCtx& c) -> double { return -1 * c.d; })
        .worn<AttackEvent>("attacker's buffs", [](RuleKit& k, AttackEvent& e, const Buff& b) {
            // Attacking ends the dream at once, whatever its duration. Stepping does the same
            // below, so it lasts through turns and waits but not through action.
            k.push(k.remove(e.attacker, b, "Attacking"));
        })
        .worn<TurnEvent>("the unit's buffs", [](RuleKit& k, TurnEvent& e, const Buff& b) {
            // Computed once and used for both damage types: 4 turns give 40 psychic and 40 ice.
            const double d = 10.0 * static_cast<double>(b.duration);
            k.push(k.damage_closest(e.unit, d, "psychic", "Psychic", "Dream"));
            k.push(k.damage_closest(e.unit, d, "ice", "Ice", "Dream"));
        })
        .worn<StepEvent>("walking buffs", [](RuleKit& k, StepEvent& e, const Buff& b) {
            k.push(k.remove(e.unit, b, "Stepping"));
        })
        .worn<WaitEvent>("resting buffs", [](RuleKit& k, WaitEvent& e, const Buff& b) {
            // Waiting pushes the same pair as a turn does. A change to the factor of 10 has to be
            // made in both handlers to keep them equal.
            k.push(k.damage_closest(e.unit, 10.0 * double(b.duration), "psychic", "Psychic", "Dream"));
            k.push(k.damage_closest(e.unit, 10.0 * double(b.duration), "ice", "Ice", "Dream"));
        });

    r.buff("Entangle")
        .stat(Stat::speed, "Entangle", [](const StatCtx& c) -> double { return -1 * c.d; })
        .stat(Stat::dodge, "Entangle", [](const StatCtx& c) -> double { return -1 * c.d; })
        .worn<StepEvent>("walking buffs", [](RuleKit& k, StepEvent&, const Buff& b) {
            // Walking while entangled hurts the wearer, 5 per turn left, so 10 turns give 50. A
            // wearer that can't be looked up is skipped.
            if (Unit* target = k.get(b.target))
                k.push(k.damage_on(*target, k.get(b.source), 5.0 * double(b.duration), "pierce", "Pierce", "Entangle"));
        });

    r.buff("Evasion")
        .stat(Stat::dodge, "Evasion", [](const StatCtx& c) -> double { return 2 * c.d; })
        .worn<WaitEvent>("resting buffs", [](RuleKit& k, WaitEvent& e, const Buff& b) {
            // Half the turns go when the wearer waits, rounded down: 9 loses 4 and keeps 5.
            k.push(k.reduce(e.unit, b, double(b.duration / 2), "Standing still"));
        });

    r.buff("Freeze")
        .stat(Stat::speed, "Freeze", [](const StatCtx& c) -> double { return -1 * c.d; })
        .stat(Stat::dodge, "Freeze", [](const StatCtx& c) -> double { return -1 * c.d; })
        .worn<AttackEvent>("defender's buffs", [](RuleKit& k, AttackEvent& e, const Buff& b) {
            // Either trait is enough to spare the defender. The wait handler repeats this test, so
            // a new exemption must be added in both places.
            if (k.holds_any(e.defender, {"Parafrost", "VoidMage"})) return;
            k.push(k.damage_from(e.defender, b.source, static_cast<double>(b.duration), "blunt", "Bash", "Freeze"));
        })
        .worn<WaitEvent>("resting buffs", [](RuleKit& k, WaitEvent& e, const Buff& b) {
            // Returning early spares the holder the ice damage only; the speed and dodge losses
            // above are separate entries and still apply.
            if (k.has(e.unit, "Parafrost") || k.has(e.unit, "VoidMage")) return;
            if (Unit* target = k.get(b.target))
                k.push(k.damage_on(*target, k.get(b.source), 5.0 * double(b.duration), "ice", "Ice", "Freeze"));
        });

    r.buff("Gust")
        .worn<AttackEvent>("attacker's buffs", [](RuleKit& k, AttackEvent& e, const Buff& b) {
            // The loop below still reads b.duration after this push, so b must stay intact until
            // the handler returns.
            k.push(k.remove(e.attacker, b, "Attacking"));
            // One gust is pushed per turn left. With 3 turns and a total DEX of 20, that is three
            // actions of 70 damage. A duration of 0 pushes none.
            for (int64_t i = 0; i < b.duration; ++i)
                k.push(k.damage_path_range(e.attacker, 50 + e.attacker.get_total_DEX(), "slash", "Wind", 1, 99, "Gust"));
        });

    r.buff("Horrorform")
        .step(Stat::armor_cap, "Horrorform", [](const StatCtx&, double) -> double { return 1; })
        .step(Stat::block_cap, "Horrorform", [](const StatCtx&, double) -> double { return 1; })
        .stat(Stat::speed, "Horrorform", [](const StatCtx&) -> double { return 50; })
        .worn<AttackEvent>("attacker's buffs", [](RuleKit& k, AttackEvent& e, const Buff& b) {
            // Taken as a double once, since both actions below scale with it.
            const double turns = static_cast<double>(b.duration);
            k.push(k.damage_on(e.defender, &e.attacker, turns, "astral", "Astral", "Horrorform"));
            // The Bleed is far larger than the direct hit: 3 turns give 3 astral damage and a
            // Bleed of 30, with the wearer as its source.
            k.push(k.buff_on("Bleed", e.defender, e.attacker, 10 * turns, "Horrorform"));
        });

    r.buff("Inflame")
        .stat(Stat::attack, "Inflame", [](const StatCtx& c) -> double { return c.d; })
        .stat(Stat::damage, "Inflame", [](const StatCtx& c) -> double { return 2 * c.d; })
        .worn<HitEvent>("defender's buffs", [](RuleKit& k, HitEvent& e, const Buff& b) {
            // Being hit costs half the turns, rounded down, so repeated hits wear it away quickly:
            // 12, then 6, then 3, then 2.
            k.push(k.reduce(e.defender, b, static_cast<double>(b.duration / 2), "Being hit"));
        });

    // Speed is limited with std::min: 22 becomes 15, but 9 stays 9. The range step, by contrast,
    // replaces its value.
    r.buff("Lizardform")
        .step(Stat::attack_range, "Lizardform", [](const StatCtx&, double) -> double { return 1; })
        .step(Stat::speed_capped, "Lizardform", [](const StatCtx&, double v) -> double { return std::min(v, 15.0); })
        .worn<AttackEvent>("attacker's buffs", [](RuleKit& k, AttackEvent& e, const Buff& b) {
            const double turns = static_cast<double>(b.duration);
            // With 4 turns left, the defender gets 20 of each of the three buffs.
            for (const char* n : {"Scorch", "Corrosion", "Sickness"}) k.push(k.buff_on(n, e.defender, e.attacker, 5 * turns, "Lizardform"));
            // The wearer is both healer and healed, for 40 at 4 turns.
            k.push(k.heal(10 * turns, e.attacker, e.attacker, "Lizardform"));
        })
        .worn<AttackEvent>("defender's buffs, last", [](RuleKit& k, AttackEvent& e, const Buff&) {
            // The strength here comes from the defender's armour, not from the duration, so the
            // buff parameter is left unnamed.
            k.push(k.damage_on(e.attacker, &e.defender, e.defender.get_ARM(), "poison", "PoisonHit", "Lizardform"));
        });

    r.buff("Meditate")
        .worn<StepEvent>("walking buffs", [](RuleKit& k, StepEvent& e, const Buff& b) {
            // A step takes half the turns, rounded down; at 1 turn the amount is 0.
            k.push(k.reduce(e.unit, b, double(b.duration / 2), "Stepping"));
        });

    r.buff("Poise")
        .stat(Stat::attack, "Poise", [](const StatCtx& c) -> double { return c.d; })
        .stat(Stat::block, "Poise", [](const StatCtx& c) -> double { return 5 * c.d; })
        .stat(Stat::armor, "Poise", [](const StatCtx& c) -> double { return 5 * c.d; })
        .worn<StepEvent>("walking buffs", [](RuleKit& k, StepEvent& e, const Buff& b) {
            // A Champion keeps its full Poise while walking, provided its main weapon's range
            // attack is exactly 1. With a longer reach it loses turns like the rest.
            if (k.has(e.unit, "Champion") && e.unit.get_range_attack(k.main_weapon(e.unit)) == 1) return;
            // A quarter, rounded down: 10 turns lose 2, and from 3 turns downward the amount is 0.
            k.push(k.reduce(e.unit, b, double(b.duration / 4), "Stepping"));
        });

    r.buff("Stasis")
        .worn<AttackEvent>("defender's buffs", [](RuleKit& k, AttackEvent& e, const Buff& b) {
            // One turn goes per attack on the wearer, whether or not it connects as far as this
            // handler knows.
            k.push(k.reduce(e.defender, b, 1, "attacked"));
        });

    // The resistance bonus goes to labels other than fire: 10 against ice becomes 85, while fire
    // keeps its 10. Speed is held to at most 1.
    r.buff("Treeform")
        .step(Stat::resist_buffs, "Treeform", [](const StatCtx& c, double v) -> double { return c.label != "fire" ? v + 75 : v; })
        .step(Stat::speed_capped, "Treeform", [](const StatCtx&, double v) -> double { return std::min(v, 1.0); })
        .worn<AttackEvent>("attacker's buffs", [](RuleKit& k, AttackEvent& e, const Buff& b) {
            // Attacking or stepping drops the form whole, so its resistance lasts only while the
            // wearer does neither.
            k.push(k.remove(e.attacker, b, "Attacking"));
        })
        .worn<StepEvent>("walking buffs", [](RuleKit& k, StepEvent& e, const Buff& b) {
            k.push(k.remove(e.unit, b, "Stepping"));
        });

    // The reverse of Treeform: fire resistance loses 50, so 20 becomes -30, and other labels pass
    // through unchanged.
    r.buff("Vineform")
        .step(Stat::resist_buffs, "Vineform", [](const StatCtx& c, double v) -> double { return c.label == "fire" ? v - 50 : v; })
        .worn<StepEvent>("worn Vineform", [](RuleKit& k, StepEvent& e, const Buff&) {
            // It has a place of its own instead of sharing "walking buffs", so its order against
            // them is set separately. The duration plays no part.
            k.push(k.attack_adjacent(e.unit, 1, "Vineform"));
        });

    r.buff("Windstrike")
        .stat(Stat::speed, "Windstrike", [](const StatCtx&) -> double { return 100; })
        .stat(Stat::dodge, "Windstrike", [](const StatCtx&) -> double { return 30; })
        .worn<AttackEvent>("attacker's buffs", [](RuleKit& k, AttackEvent& e, const Buff& b) {
            // As with Gust, b is read again after this push and must outlive it.
            k.push(k.remove(e.attacker, b, "Attacking"));
            // A strike of the attacker's full damage total is pushed per turn left: 3 turns and a
            // total of 40 make three strikes of 40.
            for (int64_t i = 0; i < b.duration; ++i)
                k.push(k.damage_on(e.defender, &e.attacker, RuleKit::damage_total(e.attacker), "slash", "Wind", "Windstrike"));
        });

    // Buffs the defender wears that strike back at the attacker, and a protection that may shatter.
    r.buff("Repulsion")
        .worn<AttackEvent>("defender's buffs, last", [](RuleKit& k, AttackEvent& e, const Buff& b) {
            // The damage equals the duration, with no factor, on both branches below.
            const double dmg = static_cast<double>(b.duration);
            // Holding Mesmer turns the single strike into damage aimed from the defender toward
            // the attacker, labelled with Mesmer's name. One branch or the other runs, not both.
            if (Held m = k.held(e.defender, "Mesmer"))
                k.push(k.damage_toward("magic_damage_tiles_in_path", e.defender, e.attacker, dmg, "psychic", "Psychic", m.name()));
            else k.push(k.damage_on(e.attacker, &e.defender, dmg, "psychic", "Psychic", "Repulsion"));
        });

    // Armour and the counterstrike both scale: with c.d and the duration at 4, that is 4 armour
    // and 40 poison.
    r.buff("Refraction")
        .stat(Stat::armor, "Refraction", [](const StatCtx& c) -> double { return c.d; })
        .worn<AttackEvent>("defender's buffs, last", [](RuleKit& k, AttackEvent& e, const Buff& b) {
            k.push(k.damage_on(e.attacker, &e.defender, 10 * static_cast<double>(b.duration), "poison", "YuPoison", "Refraction"));
        });

    r.buff("Grace")
        .worn<AttackEvent>("defender's buffs, last", [](RuleKit& k, AttackEvent& e, const Buff& b) {
            // Half of Refraction's factor: 4 turns give 20 astral damage to the attacker.
            k.push(k.damage_on(e.attacker, &e.defender, 5 * static_cast<double>(b.duration), "astral", "Astral", "Grace"));
        });

    // One chance in five to shatter on each attack; the line is written at the roll.
    r.buff("Protection")
        .worn<AttackEvent>("defender's buffs, last", [](RuleKit& k, AttackEvent& e, const Buff& b) {
            // A roll of 1 or 2 out of ten shatters it; 3 to 10 leave it untouched and write
            // nothing.
            if (k.roll(1, 10) > 2) return;
            k.push(k.remove(e.defender, b, "Attacked"));
            // The player is addressed directly, while other defenders are named, so the two cases
            // need separate wording and colour.
            if (k.is_player(e.defender)) k.log("[color=#f09090]", "Your protection is shattered!");
            else k.log("[color=#c07070]", e.defender.get_name_color() + " protection is shattered!");
        });
}

}  // namespace quelm
