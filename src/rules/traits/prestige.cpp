// The prestige classes a character grows into.
// One entry per title; see the order file for the places of each event.
#include <array>
#include <utility>

#include "board/player.h"
#include "core/interfaces.h"
#include "rules/gear_reshaping.h"
#include "rules/traits/families.h"
#include "rules/traits/hook_kit.h"

namespace quelm {

namespace {

// The elements of the powers the player has learned (the sheet's, off a level).
const std::vector<std::string>& learned_elements(const RuleKit& k, const Unit& u) {
    // The function returns a reference, so the case with no player object and no sheet needs an
    // object that outlives the call. A local or temporary vector would leave the caller with a
    // dangling reference.
    static const std::vector<std::string> kNone;
    // A unit that is a player object answers with its own list. For other units the sheet's list
    // is used, whichever unit was passed, and with no sheet the result is the empty list.
    if (const auto* pl = as_player(&u)) return pl->ELEMENTS;
    return k.s.sheet ? k.s.sheet->ELEMENTS : kNone;
}

// The summoning power the player has invested most in picks the beast; a later trait
// wins a tie.
std::string beast_kind(const TraitMap& traits) {
    // The pairs map a trait title to the title of the unit it brings. Beastmaster's level entry
    // hook spells out the same three pairs, so a new familiar has to be added in both places.
    static const std::array<std::pair<const char*, const char*>, 3> kinds{{
        {"SummonRedDragon", "RedDragon2"}, {"SummonGrika", "Grika2"}, {"PoisonFamiliar", "Tsuchigumo2"}}};
    // Starting from 0 and comparing with >= lets a familiar scoring 0 still be picked. The score
    // is Level times cost: level 3 at cost 2 and level 2 at cost 3 both score 6, and the one met
    // later in the map's order is kept.
    double best = 0;
    // This is also the answer when the traits hold none of the three summoning powers, so a caller
    // gets a usable title in that case too.
    std::string kind = "RedDragon2";
    for (const auto& [title, t] : traits)
        for (const auto& [power, beast] : kinds)
            if (title == power && t.Level * t.cost >= best) {
                best = t.Level * t.cost;
                kind = beast;
            }
    return kind;
}

// Runs once per LearnEvent of Anroth and calls gain_attribute as many times as each attribute's
// current total: a total Strength of 12 gives 12 Strength gains. Strength is finished before
// Dexterity is read, and Dexterity before Willpower. A total of zero or less gives no gains,
// because the loop body is not entered.
void learn_anroth(RuleKit& k, Unit& p) {
    k.log("[color=#309fbf]", "The spirit of Anroth surges through you![/color]");
    auto* pl = as_player(&p);
    if (!pl) {
        // The gains need the player type's own methods, so a plain unit stops here. The surge
        // message has been logged by then; the warning tells the console why no attributes
        // followed.
        k.s.console.warn_once("learn-anroth", "rules: the player unit takes no attribute gains; Anroth gives none");
        return;
    }
    // Each count is read when its run begins, so the run never feeds itself.
    const int64_t str = whole(pl->get_total_STR());
    // The bound is the saved count, not a fresh total. Asking for the total inside the loop
    // condition would let the limit rise along with the gains.
    for (int64_t i = 0; i < str; ++i) pl->gain_attribute(LevelGain::Strength);
    const int64_t dex = whole(pl->get_total_DEX());
    for (int64_t i = 0; i < dex; ++i) pl->gain_attribute(LevelGain::Dexterity);
    const int64_t wil = whole(pl->get_total_WIL());
    for (int64_t i = 0; i < wil; ++i) pl->gain_attribute(LevelGain::Willpower);
}

}  // namespace

// Registers the rules of each title with the registry. A by:: argument names whose trait the hook
// goes with, and that decides which unit a handler treats as the holder. A stat function returns a
// contribution, while a step function receives the running value and returns the new one. The
// chained handlers capture nothing and work from the kit, the event and the held trait when they
// run. Seven of the titles get one more DamageEvent hook from the table at the end, so read that
// table before changing them.
void add_prestige(TraitRegistry& r) {
    r.trait("Acolyte")
        .on<AttackEvent>("Acolyte", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // The attacker is both the target and the source here: attacking costs the holder
            // psychic damage equal to its total Willpower, so 14 Willpower costs 14.
            k.push(k.damage_on(e.attacker, &e.attacker, e.attacker.get_total_WIL(), "psychic", "PsychicDark", h.name()));
        })
        .on<LevelEntryEvent>("Acolyte", by::unit, [](RuleKit& k, LevelEntryEvent&, const Held&) {
            // The kit can have no invocations to hand, so the pointer is tested before the
            // recharge.
            if (Invocations* inv = k.invocations()) inv->acolyte_recharge();
        })
        .on<DeathEvent>("Acolyte", by::player, [](RuleKit& k, DeathEvent& e, const Held& h) {
            Unit& player = *k.player();
            // The hook sees deaths on both sides because it goes with the player and not with the
            // killer. The ally_died test narrows it, so the death of an ally hurts the player by
            // their total Willpower.
            if (e.ally_died()) k.push(k.damage_self(player, player.get_total_WIL(), "psychic", "PsychicDark", h.name()));
        })
        .on<InvokeEvent>("Acolyte", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            Unit& p = *k.player();
            k.push(k.damage_range(p, RuleKit::damage_total(p), "psychic", "PsychicDark", 1, 3, h.name()));
            k.push(k.damage_range(p, RuleKit::damage_total(p), "death", "PsychicDark", 1, 3, h.name()));
        });

    r.trait("Alizeh")
        .on<StepEvent>("Alizeh", by::unit, [](RuleKit& k, StepEvent& e, const Held& h) {
            k.push(k.damage_range(e.unit, 25, "astral", "Astral", 2, 99, h.name()));
            k.push(k.damage_range(e.unit, 25, "lightning", "Zap", 2, 99, h.name()));
        });

    r.trait("Angiok")
        .on<BuffEvent>("Angiok", by::source, [](RuleKit& k, BuffEvent& e, const Held& h) {
            // The order of the tests matters: the target pointer is checked before it is
            // dereferenced for the two trait lookups. A target holding Parafrost or VoidMage is
            // left out of the ice damage.
            if (!e.is("Freeze") || !e.target || k.has(*e.target, "Parafrost") || k.has(*e.target, "VoidMage")) return;
            // The damage is ten times the source's total Willpower, so 12 Willpower gives 120 ice.
            // It is sent from the source towards the unit that was frozen.
            k.push(k.damage_in_path(*e.source, e.target, 10 * e.source->get_total_WIL(), "ice", "Ice", h.name()));
        })
        .on<WaitEvent>("Angiok", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            k.push(k.buff_area(e.unit, "Freeze", 5, "Chill", 3, k.opposing_list(e.unit), h.name()));
        });

    r.trait("Anqarak")
        .on<AttackEvent>("Anqarak", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // In buff_on the unit after the name receives the buff and the next one is credited as
            // its source. Swapping the two would freeze the attacker and credit the defender, and
            // the by::source hook below would no longer go with the holder.
            k.push(k.buff_on("Freeze", e.defender, e.attacker, 2, h.name()));
            k.push(k.buff_on("Bleed", e.defender, e.attacker, 2, h.name()));
        })
        .on<BuffEvent>("Anqarak", by::source, [](RuleKit& k, BuffEvent& e, const Held& h) {
            // The holder's own buff lasts as long as the Freeze or Bleed that came in. It is named
            // neither Freeze nor Bleed, so when it lands this hook does not answer it and the
            // chain ends.
            if ((e.is("Freeze") || e.is("Bleed")))
                k.push(k.buff_on("Anqarak", *e.source, *e.source, e.incoming_turns(), h.name()));
        });

    // While no power is learned, each glory level hones both hands, heals and purges.
    r.trait("Anroth")
        .on<LevelUpEvent>("Anroth", by::player, [](RuleKit& k, LevelUpEvent& e, const Held&) {
            Unit& u = e.player;
            // The whole reward depends on the element list being empty. Once the list has an
            // entry, a level brings no weapon upgrade, no heal and no purge from this hook.
            if (!learned_elements(k, u).empty()) return;
            for (std::optional<Item>* slot : {&u.weapon_main, &u.weapon_off}) {
                // Either hand may be empty, and the optional must hold an item before it is
                // dereferenced on the next line.
                if (!*slot) continue;
                Item& w = **slot;
                // Shown Hit is ten times dmg, while Block is shown as stored. A weapon at 25 dmg
                // goes to 35 and is logged as +100 Hit, to 350 Hit.
                w.dmg += 10;
                w.arm += 100;
                // Logged after the numbers change, so the totals are the new ones, but before the
                // rename, so the first upgrade still shows the weapon's old name.
                k.log("[color=#c0c0c0]", "You upgrade your " + w.name +
                                             " [color=#ff8030]+100 Hit[/color] / [color=#5050ff]+100 Block[/color] "
                                             "[color=#707070]to " + number_text(w.dmg * 10) + " Hit / " + number_text(w.arm) +
                                             " Block[/color]");
                // The prefix itself contains the word searched for, so a weapon upgraded at
                // several levels gets it once. Changing the prefix without the search text would
                // stack it at each level.
                if (w.name.find("Anroth") == std::string::npos) w.name = "[color=#309fbf]Anrothic[/color] " + w.name;
            }
            // Queued first, so the purges run before the heal.
            k.push(k.heal(u.HP_max - u.HP, u, u, "Anroth"));
            // The loop walks a copy of the list, so nothing that alters the unit's buffs can
            // invalidate it. Buffs whose source is the player stay; those from other sources are
            // removed.
            for (const Buff& b : std::vector<Buff>(u.Buffs))
                if (b.source != u.self) k.push(k.remove(u, b, "Anroth"));
        })
        .on<LearnEvent>("Anroth", by::learned, [](RuleKit& k, LearnEvent& e, const Held&) {
            learn_anroth(k, e.player);
        });

    r.trait("Aqliyya")
        .on<AttackEvent>("Aqliyya", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // Needs both an adjacent defender and exactly one hand in use. The amount is the
            // attacker's full damage total and the hits go out in range, not just to the defender.
            if (k.adjacent(e.attacker, e.defender) && e.attacker.get_hands_used() == 1) k.push(k.hits_in_range(e.attacker, RuleKit::damage_total(e.attacker), 99, 1, h.name()));
        })
        .on<BlockEvent>("Aqliyya", by::defender, [](RuleKit& k, BlockEvent& e, const Held& h) {
            // Block, dodge and shrug are separate events with separate hooks, and the same
            // counter-strike is given to all three. A change to this answer has to be made three
            // times.
            k.push(k.attack_adjacent(e.defender, 1, h.name()));
        })
        .on<DodgeEvent>("Aqliyya", by::defender, [](RuleKit& k, DodgeEvent& e, const Held& h) {
            k.push(k.attack_adjacent(e.defender, 1, h.name()));
        })
        .on<ShrugEvent>("Aqliyya", by::defender, [](RuleKit& k, ShrugEvent& e, const Held& h) {
            k.push(k.attack_adjacent(e.defender, 1, h.name()));
        });

    r.trait("Arborus")
        .on<TurnEvent>("Arborus", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            // TurnEvent also comes for units other than the player, so this test keeps an ally
            // that holds the trait from summoning.
            if (!k.is_player(e.unit)) return;
            // Summoning is queued while the buffs are being read, so the list is copied first.
            const std::vector<Buff> buffs = e.unit.Buffs;
            // Entries are handled one by one, and each Treeform entry brings one Wisp per
            // remaining turn up to 30. An entry with 45 turns gives 30 Wisps; two entries with 4
            // turns each give 8.
            for (const Buff& b : buffs)
                if (b.name == "Treeform")
                    RuleKit::repeat(static_cast<double>(std::min<int64_t>(b.duration, 30)), [&] { k.push(k.summon("Wisp", e.unit, h.name())); });
        })
        .on<WaitEvent>("Arborus", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            if (k.foes_present()) hook_kit::self_buff(k, e.unit, "Treeform", 6, h.name());
        });

    r.trait("ArchMagus")
        .on<HitEvent>("ArchMagus", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            // This is the first link of a chain: a hit grants Meditate with the holder as source,
            // and the BuffEvent hook below turns a Meditate from that source into 100 astral
            // damage.
            k.push(k.buff_on("Meditate", e.attacker, e.attacker, 1, h.name()));
        })
        .on<BuffEvent>("ArchMagus", by::source, [](RuleKit& k, BuffEvent& e, const Held& h) {
            // The test looks at the buff's name and not at who receives it, so a Meditate the
            // holder gives to another unit counts as well. The damage starts from the source.
            if (e.is("Meditate")) k.push(k.damage_path_range(*e.source, 100, "astral", "Astral", 1, 99, h.name()));
        })
        .on<WaitEvent>("ArchMagus", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            k.push(k.hits_in_range(e.unit, 100, 5, 2, h.name()));
        });

    r.trait("Berserker")
        .buff_stat(Stat::damage, "Berserk with Berserker", "Berserk", [](const StatCtx& c) -> double { return 2 * c.d; })
        .stat(Stat::inflex, "Berserker", [](const StatCtx&) -> double { return -2; }, stat_when::player)
        .on<DeathEvent>("Berserker", by::killer, [](RuleKit& k, DeathEvent& e, const Held& h) {
            // The hook goes with the killer, so the pointer is used without a test. The three
            // self-damage calls do not ask which side the dying unit was on.
            Unit& killer = *e.killer;
            k.push(k.damage_self(killer, 15, "death", "Curse", h.name()));
            k.push(k.damage_self(killer, 15, "blood", "Blood", h.name()));
            k.push(k.damage_self(killer, 15, "ice", "Ice", h.name()));
        })
        .on<AttackEvent>("Berserker", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // Only the first entry names std::pair; it fixes the element type that the bare braces
            // are converted to. Removing it would leave the list without a deducible type.
            for (auto [type, sprite] : {std::pair{"death", "Curse"}, {"blood", "Blood"}, {"ice", "Ice"}})
                k.push(k.damage_self(e.attacker, 15, type, sprite, h.name()));
        })
        .on<DamageEvent>("Berserker, rage", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            Unit& a = *e.attacker;
            // Distance 0 passes the test, so death, blood or ice damage that the holder deals to
            // itself qualifies too. The 15-point costs paid on attacks and kills use exactly these
            // three types, which is how the price of fighting leads to Berserk.
            if ((e.type == "blood" || e.type == "death" || e.type == "ice") && RuleKit::distance(a, e.defender) <= 1)
                k.push(k.buff_on("Berserk", a, a, 2, h.name()));
        });

    r.trait("BloodDrinker")
        .step(Stat::resist, "BloodDrinker", [](const StatCtx&, double v) -> double { return v - 50; })
        .on<AttackEvent>("BloodDrinker", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // A blood splash of 2% of the defender's maximum life, so 600 life gives 12. The range
            // limit of 1 keeps ranged attacks from farther off out of it.
            if (range_queries::get_range_between_tiles(e.attacker.residence, e.defender.residence) <= 1)
                k.push(k.damage_on(e.defender, &e.attacker, 0.02 * e.defender.HP_max, "blood", "Blood", h.name()));
        })
        .on<DamageEvent>("BloodDrinker, blood", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            // A tenth of the blood damage comes back as healing: 40 damage heals 4. The HealEvent
            // hook below then raises heals the holder receives.
            if (e.type == "blood") k.push(k.heal(e.damage * 0.1, *e.attacker, *e.attacker, h.name()));
        })
        .on<HealEvent>("BloodDrinker", by::healed, [](RuleKit&, HealEvent& e, const Held& h) {
            // Adds the heal's own amount again, with a floor of 1. A heal of 7 gains 7 more, while
            // a heal of 0.4 gains 1.
            e.add(std::max(1.0, e.amount), h.name());
        });

    // Turn, wait, invocation and self-inflicted damage all spread Bleed, and the BuffEvent hook
    // turns a Bleed credited to the holder into blood damage. The damage per Bleed grows with the
    // holder's maximum life, so changes to any of the Bleed sources are multiplied there.
    r.trait("BloodMage")
        .on<TurnEvent>("BloodMage", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            if (!k.is_player(e.unit)) return;
            k.push(k.buff_area(e.unit, "Bleed", 6, "Bleed", 3, k.opposing_list(e.unit), h.name()));
        })
        .on<BuffEvent>("BloodMage", by::source, [](RuleKit& k, BuffEvent& e, const Held& h) {
            // The amount is a tenth of the holder's own maximum life, not of the victim's: at 500
            // life a Bleed deals 50 blood damage around the holder.
            if (e.is("Bleed")) k.push(k.damage_tiles(*e.source, 0.1 * e.source->HP_max, "blood", "Blood", 2, h.name()));
        })
        .on<WaitEvent>("BloodMage", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            k.push(k.buff_area(e.unit, "Bleed", 6, "Bleed", 3, k.opposing_list(e.unit), h.name()));
        })
        .on<InvokeEvent>("BloodMage", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            // An invocation comes from the player, so the target list can be written out. The
            // other hooks ask opposing_list, because their unit need not be on the player's side.
            k.push(k.buff_area(*k.player(), "Bleed", 3, "Bleed", 3, "Enemies", h.name()));
        })
        .on<DamageEvent>("BloodMage", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            Unit& a = *e.attacker;
            // The addresses are compared, so this runs when attacker and defender are the same
            // unit. Damage dealt to others does not spread Bleed through this hook, which keeps
            // the blood damage above from restarting it by hitting foes.
            if (&a == &e.defender) k.push(k.buff_area(a, "Bleed", 6, "Bleed", 3, k.opposing_list(a), h.name()));
        });

    r.trait("Bolga")
        .buff_stat(Stat::armor, "Charge with Bolga", "Charge", [](const StatCtx& c) -> double { return 10 * c.d; })
        .on<DeathEvent>("Bolga", by::killer, [](RuleKit& k, DeathEvent& e, const Held& h) {
            Unit& killer = *e.killer;
            // A killer's death hooks also come when the dying unit was not an enemy; this test
            // limits the two blasts and the Charge to enemy deaths.
            if (e.enemy_died()) {
                k.push(k.damage_tiles(killer, 100, "death", "Curse", 2, h.name()));
                k.push(k.damage_tiles(killer, 100, "lightning", "Zap", 2, h.name()));
                k.push(k.buff_on("Charge", killer, killer, 2, h.name()));
            }
        });

    // A successful block, dodge or shrug gives Poise and an adjacent attack. The speed bonus is
    // tied to holding Poise, so defending is what switches it on.
    r.trait("Champion")
        .buff_stat(Stat::speed, "Poise with Champion", "Poise", [](const StatCtx& c) -> double { return c.d; })
        .on<BlockEvent>("Champion", by::defender, [](RuleKit& k, BlockEvent& e, const Held& h) {
            k.push(k.buff_on("Poise", e.defender, e.defender, 2, h.name()));
            k.push(k.attack_adjacent(e.defender, 1, h.name()));
        })
        .on<DodgeEvent>("Champion", by::defender, [](RuleKit& k, DodgeEvent& e, const Held& h) {
            k.push(k.buff_on("Poise", e.defender, e.defender, 2, h.name()));
            k.push(k.attack_adjacent(e.defender, 1, h.name()));
        })
        .on<ShrugEvent>("Champion", by::defender, [](RuleKit& k, ShrugEvent& e, const Held& h) {
            hook_kit::self_buff(k, e.defender, "Poise", 2, h.name());
            k.push(k.attack_adjacent(e.defender, 1, h.name()));
        });

    r.trait("Damunja")
        .spares<AttackEvent>("Bleed", "attacker's buffs")
        .spares<StepEvent>("Bleed", "walking buffs")
        .on<HitEvent>("Damunja", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            // Both lists are taken before anything is queued, so the sums describe the Bleed
            // present when the hit landed. An empty list means that side is not bleeding at all.
            const auto mine = RuleKit::durations(e.attacker, "Bleed"), theirs = RuleKit::durations(e.defender, "Bleed");
            if (!mine.empty() && !theirs.empty()) {
                // The two sums are multiplied. A holder with Bleed of 5 and 3 turns hitting a foe
                // with 4 turns deals (5 + 3) * 4 = 32, once to the foe and once over the tiles
                // around the holder.
                const double p = RuleKit::sum(theirs) * RuleKit::sum(mine);
                k.push(k.damage_on(e.defender, &e.attacker, p, "lightning", "Zap", h.name()));
                k.push(k.damage_tiles(e.attacker, p, "lightning", "Zap", 1, h.name()));
            }
            // Outside the condition on purpose of effect: a hit costs the holder 15 lightning even
            // when nobody bleeds. The DamageEvent hook below answers lightning with Bleed on
            // whoever was damaged, so this cost is also what sets the holder bleeding for the next
            // product.
            k.push(k.damage_on(e.attacker, &e.attacker, 15, "lightning", "Zap", h.name()));
        })
        .on<DamageEvent>("Damunja", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            if (e.type == "lightning") k.push(k.buff_on("Bleed", e.defender, *e.attacker, 5, h.name()));
        });

    r.trait("DeathKnight")
        .on<BlockEvent>("DeathKnight", by::player, [](RuleKit& k, BlockEvent& e, const Held& h) {
            // The hook goes with the player's trait but the blocking unit may be any on the allied
            // list; a block by a foe ends here.
            if (!k.in_allies(e.defender)) return;
            Unit& p = *k.player();
            // Doom copies the player's Poise entry by entry. With Poise entries of 3 and 2 turns
            // the attacker gets one Doom of 3 and one of 2; with no Poise nothing happens.
            for (int64_t turns : RuleKit::durations(p, "Poise")) k.push(k.buff_on("Doom", e.attacker, p, double(turns), h.name()));
        })
        .on<DeathEvent>("DeathKnight", by::player, [](RuleKit& k, DeathEvent&, const Held& h) {
            // No side is tested, so the death of a friend feeds the player just as the death of a
            // foe does: 10 turns of Poise and 50 life.
            Unit& player = *k.player();
            k.push(k.buff_on("Poise", player, player, 10, h.name()));
            k.push(k.heal(50, player, player, h.name()));
        })
        .on<ShrugEvent>("DeathKnight", by::player, [](RuleKit& k, ShrugEvent& e, const Held& h) {
            Unit* p = k.player();
            // The pointer is tested before the lambda below captures and dereferences the player.
            if (!p || !k.in_allies(e.defender)) return;
            RuleKit::for_buffs(*p, "Poise", [&](const Buff& b) {
                k.push(k.buff_on("Doom", e.attacker, *p, static_cast<double>(b.duration), h.name()));
            });
        });

    r.trait("Destroyer")
        .on<TurnEvent>("Destroyer", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            // Both blasts cover a very wide area at turn start. The foes test stops them from
            // being queued over and over on a level with nobody left to fight.
            if (!k.is_player(e.unit) || !k.foes_present()) return;
            k.push(k.damage_tiles(e.unit, 50, "death", "Curse", 99, h.name()));
            k.push(k.damage_tiles(e.unit, 50, "astral", "Astral", 99, h.name()));
        })
        .on<DeathEvent>("Destroyer", by::killer, [](RuleKit& k, DeathEvent& e, const Held& h) {
            Unit& killer = *e.killer;
            // A killer can itself be dead when the event is handled, and a dead unit is given no
            // Meditate.
            if (killer.is_dead()) return;
            k.push(k.buff_on("Meditate", killer, killer, 2, h.name()));
        });

    r.trait("Dianmai")
        .on<HitEvent>("Dianmai", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            // Each Evasion entry strikes by itself for ten times its turns, so an entry of 2 turns
            // adds 20 pierce damage. Bare-handed attacks supply the Evasion through the two hooks
            // below: fist, then Sickness, then Evasion.
            for (int64_t dur : RuleKit::durations(e.attacker, "Evasion"))
                k.push(k.damage_on(e.defender, &e.attacker, 10 * double(dur), "pierce", "Pierce", h.name()));
        })
        .on<AttackEvent>("Dianmai", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (RuleKit::bare_fist(e.weapon)) k.push(k.buff_on("Sickness", e.defender, e.attacker, 5, h.name()));
        })
        .on<BuffEvent>("Dianmai", by::source, [](RuleKit& k, BuffEvent& e, const Held& h) {
            if (e.is("Sickness")) k.push(k.buff_on("Evasion", *e.source, *e.source, 2, h.name()));
        });

    // Attacking, waiting and the player's turn spread Doom in the same way, and a slain enemy
    // passes its Doom on. The recovery hook adds Doom to the list of buffs that are kept.
    r.trait("Doomsayer")
        .on<AttackEvent>("Doomsayer", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_area(e.attacker, "Doom", 15, "Doom", 3, k.opposing_list(e.attacker), h.name()));
        })
        .on<TurnEvent>("Doomsayer", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            if (!k.is_player(e.unit)) return;
            k.push(k.buff_area(e.unit, "Doom", 15, "Doom", 3, k.opposing_list(e.unit), h.name()));
        })
        .on<DeathEvent>("Doomsayer", by::player, [](RuleKit& k, DeathEvent& e, const Held& h) {
            Unit& player = *k.player();
            // A death may come without a killer, and this hook does not go with the killer, so the
            // pointer is tested before it is used as the centre of the spread.
            if (e.enemy_died() && e.killer)
                RuleKit::for_buffs(e.dying, "Doom", [&](const Buff& b) {
                    // The copy carries the remaining turns of the victim's entry and is credited
                    // to the player, whoever struck the blow. No copy means that entry is skipped
                    // and the others still go on.
                    if (auto copy = k.buff_copy("Doom", player, player, double(b.duration)))
                        k.push(k.buff_targets(*e.killer, *copy, "Doom", 1, 99, false, h.name()));
                });
        })
        .on<WaitEvent>("Doomsayer", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            k.push(k.buff_area(e.unit, "Doom", 15, "Doom", 3, k.opposing_list(e.unit), h.name()));
        })
        .on<RecoveryEvent>("Doomsayer", by::player, [](RuleKit&, RecoveryEvent& e, const Held&) { e.kept.push_back("Doom"); });

    r.trait("Dreamer")
        .on<WaitEvent>("Dreamer", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            if (!k.foes_present()) return;
            k.log("[color=#c07070]", h.name() + " performs your 'game turn' actions...");
            k.push(k.buff_on("Dream", e.unit, e.unit, 5, h.name()));
            // The turn check is called directly and not queued, so turn-start handlers run inside
            // this wait. The Dream buff above is still in the queue at that moment, and those
            // handlers do not see it on the unit yet.
            EventTurn::check(k, e.unit);
        });

    r.trait("EarthMage")
        .on<TurnEvent>("EarthMage", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            if (!k.is_player(e.unit) || !k.foes_present()) return;
            k.push(k.buff_area(e.unit, "Entangle", 5, "Entangle", 2, k.opposing_list(e.unit), h.name()));
            // The SummonEvent hook below entangles the area again when the holder summons, so
            // these two plants bring further Entangle on top of the one queued above.
            RuleKit::repeat(2, [&] { k.push(k.summon("gorse", e.unit, h.name())); });
        })
        .on<SummonEvent>("EarthMage", by::unit, [](RuleKit& k, SummonEvent& e, const Held& h) {
            k.push(k.buff_area(e.summoner, "Entangle", 5, "Entangle", 2, k.opposing_list(e.summoner), h.name()));
        });

    // The steps hold accuracy and damage steps to 20 at most; lower values pass unchanged. The
    // strength of the title comes instead from the kinesis powers held, tallied afresh on attacks
    // and waits, and from Willpower on non-physical damage.
    r.trait("Elementalist")
        .step(Stat::accuracy_steps, "Elementalist", [](const StatCtx&, double v) -> double { return std::min(v, 20.0); })
        .step(Stat::damage_steps, "Elementalist", [](const StatCtx&, double v) -> double { return std::min(v, 20.0); })
        .on<AttackEvent>("Elementalist", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // Two tallies run over the same traits: how many powers match and the sum of Level
            // times cost. Generic traits are left out, and the name is put in lower case first, so
            // capitals do not matter.
            int count = 0;
            double q = 0;
            for (const auto& [title, tr] : e.attacker.get_traits())
                if (!tr.generic && RuleKit::plain_lower(tr.Name).find("kinesis") != std::string::npos) {
                    ++count;
                    q += tr.Level * tr.cost;
                }
            // The number of hits and the size of each both grow with the powers. Levels 3 and 2 at
            // costs 1 and 2 give q = 3 + 4 = 7, so two hits of 140. With no matching power the
            // loop does nothing.
            for (int i = 0; i < count; ++i) k.push(k.hit_with(e.attacker, e.defender, 20 * q, e.weapon, h.name()));
        })
        .on<WaitEvent>("Elementalist", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            // The same tally as for attacks, kept as a separate copy. Change the matching rule in
            // one and the two actions will count different powers.
            int count = 0;
            double q = 0;
            for (const auto& [title, tr] : e.unit.get_traits())
                if (!tr.generic && RuleKit::plain_lower(tr.Name).find("kinesis") != std::string::npos) {
                    ++count;
                    q += tr.Level * tr.cost;
                }
            for (int i = 0; i < count; ++i) k.push(k.hits_in_range(e.unit, 20 * q, 4, 1, h.name()));
        })
        .on<ResistEvent>("Elementalist", by::attacker, [](RuleKit&, ResistEvent& e, const Held& h) {
            // The bonus is a tenth of Willpower times the raw damage: 15 Willpower on 200 raw adds
            // 15 * 0.1 * 200 = 300. Physical damage is passed over.
            if (!e.physical()) e.add_positive(e.attacker.get_total_WIL() * 0.1 * e.raw, h.name());
        });

    // The armour function reads the main weapon's size through the optional, and the main_held
    // condition is what ensures there is a weapon to read. With 10 Strength and size 3 it gives 5
    // * 10 * 3 = 150.
    r.trait("Executioner")
        .stat(Stat::armor, "Executioner", [](const StatCtx& c) -> double { return 5 * c.str() * c.u.weapon_main->size; }, stat_when::main_held)
        .on<DeathEvent>("Executioner", by::killer, [](RuleKit& k, DeathEvent& e, const Held& h) {
            Unit& killer = *e.killer;
            if (e.enemy_died()) {
                k.push(k.heal(100, killer, killer, h.name()));
                k.push(k.attack_adjacent(killer, 1, h.name()));
            }
        })
        .on<AttackEvent>("Executioner", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // Written as an early exit: distance, or a hand count other than one, means neither
            // 500-point blow is queued.
            if (!k.adjacent(e.attacker, e.defender) || e.attacker.get_hands_used() != 1) return;
            k.push(k.damage_on(e.defender, &e.attacker, 500, "blood", "Blood", h.name()));
            k.push(k.damage_on(e.defender, &e.attacker, 500, "slash", "Slash", h.name()));
        });

    r.trait("Exultite")
        .on<TurnEvent>("Exultite", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            if (!k.is_player(e.unit) || !k.foes_present()) return;
            // Measured before the new Inflame is queued at the end, so a turn burns with the fire
            // carried into it. 4 turns of Inflame give 40 fire and 40 blood damage, and then 2
            // more turns are added.
            const double d = 10.0 * static_cast<double>(RuleKit::turns_of(e.unit, "Inflame"));
            // With no Inflame the damage would be zero, so no blast is queued. The first turn of a
            // fight then just lights the fire.
            if (d > 0) {
                k.push(k.damage_tiles(e.unit, d, "fire", "Flame", 3, h.name()));
                k.push(k.damage_tiles(e.unit, d, "blood", "Blood", 3, h.name()));
            }
            k.push(k.buff_on("Inflame", e.unit, e.unit, 2, h.name()));
        })
        .on<InvokeEvent>("Exultite", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            Unit& p = *k.player();
            if (!k.foes_present()) return;
            const double d = 10 * static_cast<double>(RuleKit::turns_of(p, "Inflame"));
            if (d > 0) {
                k.push(k.damage_tiles(p, d, "fire", "Flame", 3, h.name()));
                k.push(k.damage_tiles(p, d, "blood", "Blood", 3, h.name()));
            }
            hook_kit::self_buff(k, p, "Inflame", 2, h.name());
        })
        .on<DamageEvent>("Exultite", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            Unit& a = *e.attacker;
            // Two units facing the same opposing list are on the same side. Damage to a friend
            // therefore feeds Inflame, while damage to a foe or to the holder itself does not.
            if (&a != &e.defender && k.opposing_list(a) == k.opposing_list(e.defender))
                k.push(k.buff_on("Inflame", a, a, 2, h.name()));
        });

    r.trait("Frenzied")
        .buff_stat(Stat::speed, "Inflame with Frenzied", "Inflame", [](const StatCtx& c) -> double { return c.d; })
        .on<AttackEvent>("Frenzied", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (k.enemies().empty()) return;
            // The holder is both source and target, so being attacked burns it for the turns of
            // each Inflame entry. With an entry of 6 turns it takes 6 fire and 6 psychic damage.
            for (const Buff& b : RuleKit::buffs_named(e.defender, "Inflame")) {
                const double dur = static_cast<double>(b.duration);
                k.push(k.damage_on(e.defender, &e.defender, dur, "fire", "Flame", h.name()));
                k.push(k.damage_on(e.defender, &e.defender, dur, "psychic", "Psychic", h.name()));
            }
        })
        .on<WaitEvent>("Frenzied", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            if (!k.foes_present()) return;
            // Each entry hurts once per type by its turns and is then renewed by the same number.
            // With one entry of 6 turns, the wait costs 6 fire and 6 psychic damage and grants 6
            // turns here plus the flat 10 below.
            RuleKit::for_buffs(e.unit, "Inflame", [&](const Buff& b) {
                const double dur = static_cast<double>(b.duration);
                k.push(k.damage_self(e.unit, dur, "fire", "Flame", h.name()));
                k.push(k.damage_self(e.unit, dur, "psychic", "Psychic", h.name()));
                hook_kit::self_buff(k, e.unit, "Inflame", dur, h.name());
            });
            hook_kit::self_buff(k, e.unit, "Inflame", 10, h.name());
        })
        .on<ResistEvent>("Frenzied", by::attacker, [](RuleKit&, ResistEvent& e, const Held& h) {
            // Entries add up: Inflame of 4 and 2 turns on the attacker adds 20 and then 10. The
            // damage type is not tested, so this goes beyond fire.
            for (const Buff& b : RuleKit::buffs_named(e.attacker, "Inflame")) e.add(static_cast<double>(b.duration) * 5.0, h.name());
        });

    // Being attacked freezes the attacker, a Freeze credited to the holder grants a turn of Poise,
    // and hitting a frozen foe turns the holder's weight into damage. The encumbrance bonus lets
    // that weight be carried.
    r.trait("FrostKnight")
        .stat(Stat::encumbrance, "FrostKnight", [](const StatCtx& c) -> double { return c.str() * 2; })
        .on<AttackEvent>("FrostKnight", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on("Freeze", e.attacker, e.defender, 5, h.name()));
        })
        .on<HitEvent>("FrostKnight", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            // Weight is multiplied by the turns of each Freeze entry on the victim: carrying 30
            // against a foe frozen for 5 turns deals 150 blunt damage over the tiles around the
            // holder.
            for (int64_t dur : RuleKit::durations(e.defender, "Freeze"))
                k.push(k.damage_tiles(e.attacker, e.attacker.get_total_weight() * double(dur), "blunt", "Bash", 2, h.name()));
        })
        .on<BuffEvent>("FrostKnight", by::source, [](RuleKit& k, BuffEvent& e, const Held& h) {
            if (e.is("Freeze")) k.push(k.buff_on("Poise", *e.source, *e.source, 1, h.name()));
        });

    // The weight step adds whole_part of v * STR * 0.1 to the running value: 30 at 12 Strength
    // gains 36 and becomes 66. The turn and shrug hooks deal the total weight as blunt damage, so
    // here being heavy is an asset.
    r.trait("Gallus")
        .step(Stat::weight_carried, "Gallus", [](const StatCtx& c, double v) -> double { return v + whole_part(v * c.u.STR * 0.1); })
        .stat(Stat::encumbrance, "Gallus", [](const StatCtx&) -> double { return 50; })
        .on<TurnEvent>("Gallus", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            if (!k.is_player(e.unit) || !k.foes_present()) return;
            k.push(k.damage_tiles(e.unit, e.unit.get_total_weight(), "blunt", "Bash", 4, h.name()));
        })
        .on<ShrugEvent>("Gallus", by::defender, [](RuleKit& k, ShrugEvent& e, const Held& h) {
            k.push(k.damage_tiles(e.defender, e.defender.get_total_weight(), "blunt", "Bash", 4, h.name()));
        });

    r.trait("Gliva")
        .on<AttackEvent>("Gliva", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // Mushrooms come up only while there are enemies; otherwise allies could be gathered
            // by being struck on a cleared level.
            if (!k.enemies().empty()) k.push(k.summon("Mushroom", e.defender, h.name()));
        })
        .on<WaitEvent>("Gliva", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            if (!k.foes_present()) return;
            k.push(k.summon("Mushroom", e.unit, h.name(), true));
            k.push(k.summon("Mushroom", e.unit, h.name(), true));
        })
        .on<AttackEvent>("Gliva, the player's", by::player, [](RuleKit& k, AttackEvent& e, const Held& h) {
            Unit* p = k.player();
            // Attacks on the player are excluded even if the player carried the fungus tag. What
            // remains are attacks on other fungus units.
            if (!p || k.is_player(e.defender) || !RuleKit::tagged(e.defender, RuleKit::kFungusTag)) return;
            // Counts the allied fungi apart from the player and punishes the attacker by that
            // count times the player's Willpower: 3 fungi at 10 Willpower give 30 psychic damage.
            // The player is credited as the source.
            double fungi = 0;
            for (UnitRef r : k.allies())
                if (Unit* u = k.get(r); u && !k.is_player(*u) && RuleKit::tagged(*u, RuleKit::kFungusTag)) ++fungi;
            k.push(k.damage_on(e.attacker, p, fungi * p->get_total_WIL(), "psychic", "Psychic", h.name()));
        })
        .on<ReshapeEvent>("Gliva", by::summoner, [](RuleKit& k, ReshapeEvent& e, const Held&) {
            // Cadavers and familiars keep their own kind; other summons by the holder are turned
            // into mushrooms.
            if (e.kind.title == "cadaver" || e.familiar) return;
            // The tables, or the entry in them, may be missing. In that case the summon goes ahead
            // unchanged.
            if (const UnitType* m = k.s.tables ? k.s.tables->ally("Mushroom") : nullptr) {
                e.kind = *m;
                const Unit* p = k.player();
                // Must follow the assignment above, which overwrites the whole kind including its
                // life. The result is a fifth of the player's maximum life and at least 1, so 350
                // gives 70, and without a player it is 1.
                e.kind.hp = std::max(1.0, (p ? p->HP_max : 1.0) / 5.0);
            }
        });

    r.trait("Gothi")
        .on<StepEvent>("Gothi", by::unit, [](RuleKit& k, StepEvent& e, const Held& h) {
            k.push(k.damage_path_range(e.unit, 300, "lightning", "Zap", 1, 3, h.name()));
        });

    // Acid is laid around the holder on entering a level and at turn start while foes remain.
    // Attacks and waits then look for enemies on acid tiles, heal by the Corrosion they carry and
    // corrode them further.
    r.trait("Hazar")
        .on<LevelEntryEvent>("Hazar", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held&) {
            k.push(hook_kit::retile(e.unit.residence, "acid", 3));
        })
        .on<AttackEvent>("Hazar", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // Corrosion is summed as it stands, and the new 5 turns are only queued, so they count
            // from the next attack on. Foes on acid with 3 and 4 turns heal the holder by 7.
            double fed = 0;
            for (UnitRef r : k.enemies()) {
                Unit* u = k.get(r);
                const Tile* t = u ? k.tile_of(*u) : nullptr;
                // A foe reference that no longer leads to a unit gives a null tile and is skipped
                // along with foes standing elsewhere.
                if (!t || t->tileset != "acid") continue;
                fed += static_cast<double>(RuleKit::turns_of(*u, "Corrosion"));
                k.push(k.buff_on("Corrosion", *u, e.attacker, 5, h.name()));
            }
            // The first attack on uncorroded foes has nothing to feed on; it plants the Corrosion
            // and no heal of zero is queued.
            if (fed > 0) k.push(k.heal(fed, e.attacker, e.attacker, h.name()));
        })
        .on<TurnEvent>("Hazar", by::unit, [](RuleKit& k, TurnEvent& e, const Held&) {
            if (!k.foes_present()) return;
            k.push(hook_kit::retile(e.unit.residence, "acid", 3));
        })
        .on<WaitEvent>("Hazar", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            double total = 0;
            // The level is fetched once and may be null. The tile lookup in the loop covers that,
            // so without a level no foe is corroded and there is no heal.
            const Level* l = k.level();
            for (UnitRef r : k.enemies()) {
                Unit* foe = k.get(r);
                const Tile* tile = foe && l ? l->get(foe->residence) : nullptr;
                if (!tile || tile->tileset != "acid") continue;
                RuleKit::for_buffs(*foe, "Corrosion", [&](const Buff& b) { total += double(b.duration); });
                k.push(k.buff_on("Corrosion", *foe, e.unit, 5, h.name()));
            }
            if (total > 0) k.push(k.heal(total, e.unit, e.unit, h.name()));
        });

    r.trait("Horror")
        .on<DeathEvent>("Horror", by::killer, [](RuleKit& k, DeathEvent& e, const Held& h) {
            Unit& killer = *e.killer;
            // A kill in Horrorform is paid for entry by entry: blood damage equal to the entry's
            // turns and one lost invocation charge. Two entries cost two charges.
            RuleKit::for_buffs(killer, "Horrorform", [&](const Buff& b) {
                    k.push(k.damage_tiles(killer, double(b.duration), "blood", "Blood", 2, h.name()));
                    if (auto* inv = k.invocations()) inv->force_lose_charge(h.name());
                });
        })
        .on<DamageEvent>("Horror", by::defender, [](RuleKit& k, DamageEvent& e, const Held& h) {
            // Turns equal the whole part taken from the damage suffered, so 37 damage gives 37
            // turns. Large wounds thus lead to large blood bursts on the next kill.
            k.push(k.buff_on("Horrorform", e.defender, e.defender, static_cast<double>(whole(e.damage)), h.name()));
        });

    // Summoning lays iceshah tiles, foes on such tiles are held and hurt at turn start, and an
    // enemy dying on one brings another livingice, whose arrival lays more tiles. The tileset name
    // ties these hooks together and must match in all of them.
    r.trait("IceShah")
        .on<TurnEvent>("IceShah", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            for (UnitRef r : k.enemies()) {
                Unit* foe = k.get(r);
                const Tile* tile = foe ? k.tile_of(*foe) : nullptr;
                if (!tile || tile->tileset != "iceshah") continue;
                k.push(k.buff_on("Entangle", *foe, e.unit, 5, h.name()));
                k.push(k.damage_on(*foe, &e.unit, 200, "ice", "Ice", h.name()));
            }
        })
        .on<DeathEvent>("IceShah", by::player, [](RuleKit& k, DeathEvent& e, const Held& h) {
            Unit& player = *k.player();
            // The player can be dead when an enemy's death is handled, for instance when both fall
            // together; then nothing is summoned.
            if (e.enemy_died() && !player.is_dead()) {
                // It is the tile of the dying unit that counts, not the player's. A missing level
                // gives a null tile and no summon.
                const Tile* tile = k.level() ? k.level()->get(e.dying.residence) : nullptr;
                if (tile && tile->tileset == "iceshah") k.push(k.summon("livingice", player, h.name()));
            }
        })
        .on<InvokeEvent>("IceShah", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            hook_kit::summon_allies(k, "livingice", *k.player(), 8, h.name());
        })
        .on<SummonEvent>("IceShah", by::unit, [](RuleKit& k, SummonEvent& e, const Held&) {
            // Uses the tile of the summoning itself and not the summoner's place, so the ice grows
            // where the new unit appears.
            k.push(hook_kit::retile(e.tile, "iceshah", 1));
        });

    r.trait("Kashra")
        .on<AttackEvent>("Kashra", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // Removals are queued while the list is read, so a copy is walked. Helpful buffs go as
            // well as harmful ones; Inflame alone is spared and then gets 3 more turns.
            const std::vector<Buff> list = e.attacker.Buffs;
            for (const Buff& b : list)
                if (b.name != "Inflame") k.push(k.remove(e.attacker, b, h.name()));
            k.push(k.buff_on("Inflame", e.attacker, e.attacker, 3, h.name()));
        })
        .on<ExtraAttackEvent>("Kashra", by::attacker, [](RuleKit& k, ExtraAttackEvent& e, const Held& h) {
            // The reach is taken from the weapon that made the attack, so the two extra strikes
            // keep to the distance that weapon can cover.
            const int reach = e.attacker.get_range_attack(e.weapon);
            for (int i = 0; i < 2; ++i) k.push(k.strike_within(e.attacker, e.defender, reach, h.name()));
        });

    r.trait("Liturgist")
        .on<LevelEntryEvent>("Liturgist", by::unit, [](RuleKit& k, LevelEntryEvent&, const Held&) {
            if (Invocations* inv = k.invocations()) inv->liturgist_recharge();
        })
        .on<InvokeEvent>("Liturgist", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            Unit& p = *k.player();
            // The tag is matched with its colour markup included. The summon hook below uses the
            // same text, so both must change together.
            for (Unit* a : hook_kit::allies_tagged(k, "[color=#8050f0]Priest[/color]")) {
                k.push(k.bonus_on(*a, p, "speed", 5, h.name()));
                k.push(k.bonus_on(*a, p, "damage", 10, h.name()));
            }
        })
        .on<SummonEvent>("Liturgist", by::unit, [](RuleKit& k, SummonEvent& e, const Held& h) {
            // Calling a Priest brings a worshipper as well. The enemies test keeps summons made on
            // a quiet level from adding one.
            if (!k.enemies().empty() && e.type.has_tag("[color=#8050f0]Priest[/color]")) k.push(k.summon("worshipper", e.summoner, h.name()));
        });

    r.trait("LizardLord")
        .on<LevelEntryEvent>("LizardLord", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            // The form asks for one piece of armour in all and a piece on the head, so together
            // the head piece must be the only one worn. The sheet pointer is tested before its
            // slot is read.
            if (k.armour_pieces(e.unit) == 1 && k.is_player(e.unit) && k.s.sheet && k.s.sheet->armor_head)
                k.push(k.buff_on("Lizardform", e.unit, e.unit, 2, h.name()));
        })
        .on<TurnEvent>("LizardLord", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            // The same outfit rule as on level entry, here read from the player's armour list,
            // with foes present as a further condition. A missing player or sheet means no form.
            if (!k.foes_present()) return;
            const Unit* p = k.player();
            if (!p || p->get_armor_list().size() != 1) return;
            if (!k.s.sheet || !k.s.sheet->armor_head) return;
            k.push(k.buff_on("Lizardform", e.unit, e.unit, 2, h.name()));
        });

    r.trait("Mesmer")
        .buff_stat(Stat::dodge, "Repulsion with Mesmer", "Repulsion", [](const StatCtx& c) -> double { return c.d; })
        .on<DodgeEvent>("Mesmer", by::defender, [](RuleKit& k, DodgeEvent& e, const Held& h) {
            k.push(k.buff_on("Repulsion", e.defender, e.defender, 2, h.name()));
        })
        .on<BuffEvent>("Mesmer", by::source, [](RuleKit&, BuffEvent& e, const Held& h) {
            if (!e.is("Repulsion")) return;
            // Lengthens Repulsion that the holder causes, whoever gets it. The 2 turns granted for
            // a dodge or a wait therefore come to 5.
            e.lengthen(h.name(), 3);
        })
        .on<WaitEvent>("Mesmer", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            hook_kit::self_buff(k, e.unit, "Repulsion", 2, h.name());
        });

    r.trait("Mindbreaker")
        .stat(Stat::speed, "Mindbreaker", [](const StatCtx& c) -> double { return c.u.get_total_WIL(); })
        .on<StepEvent>("Mindbreaker", by::unit, [](RuleKit& k, StepEvent& e, const Held& h) {
            // The number of turns is the unit's total Dexterity, so a step at 11 Dexterity asks
            // for 11 turns of Repulsion.
            k.push(k.buff_on("Repulsion", e.unit, e.unit, e.unit.get_total_DEX(), h.name()));
        })
        .on<DamageEvent>("Mindbreaker", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            const Unit& a = *e.attacker;
            // The burden rule compares total weight with total Strength, and equal values pass. 30
            // psychic damage then brings 60 blood damage; being blood and not psychic, it does not
            // start this hook again.
            if (e.type == "psychic" && a.get_total_weight() <= a.get_total_STR())
                k.push(k.damage_range(a, e.damage * 2, "blood", "Blood", 1, 1, h.name()));
        });

    r.trait("Necromancer")
        .on<TurnEvent>("Necromancer", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            if (!k.is_player(e.unit) || !k.foes_present()) return;
            RuleKit::repeat(2, [&] { k.push(k.summon("skeleton", e.unit, h.name())); });
        })
        .on<DeathEvent>("Necromancer", by::player, [](RuleKit& k, DeathEvent& e, const Held& h) {
            Unit& player = *k.player();
            // Revenge needs a fallen ally and a killer that is an enemy, so allies killed by their
            // own side or without a killer are not avenged. The hit is 20 times the event's ally
            // figure: 5 gives 100.
            if (e.ally_died() && e.killer && e.killer->object_type == "enemy")
                k.push(k.hit_on(player, *e.killer, 20.0 * double(e.allies), h.name()));
        });

    r.trait("NightCrow")
        .on<BuffEvent>("NightCrow", by::source, [](RuleKit& k, BuffEvent& e, const Held& h) {
            // The form depends on the player wearing a head piece and nothing else. Without that,
            // Meditate has no effect here.
            if (!e.is("Meditate") || !k.head_piece_only(k.player())) return;
            // The damage is worked out from the Crowform already held, before the new 2 turns are
            // queued. The first Meditate therefore only grants the form, while one at 2 turns
            // deals 10 death damage and costs the holder 15 astral.
            if (e.source->has_buff("Crowform")) {
                const double d = 5.0 * static_cast<double>(RuleKit::turns_of(*e.source, "Crowform"));
                k.push(k.damage_closest(*e.source, d, "death", "Curse", h.name()));
                k.push(k.damage_on(*e.source, e.source, 15, "astral", "Astral", h.name()));
            }
            k.push(k.buff_on("Crowform", *e.source, *e.source, 2, h.name()));
        })
        .on<DeathEvent>("NightCrow", by::killer, [](RuleKit& k, DeathEvent& e, const Held& h) {
            Unit& killer = *e.killer;
            Unit* p = k.player();
            // With no player the list is empty, which fails the size test below, so no separate
            // branch is needed.
            const std::vector<Item> worn = p ? p->get_armor_list() : std::vector<Item>{};
            if (worn.size() == 1 && worn.front().position == "head") {
                double sum = 0;
                bool crow = false;
                // The flag records that an entry exists at all, apart from the sum of the turns.
                // The strike and its 15-point astral price depend on it, while the new Crowform is
                // granted either way.
                RuleKit::for_buffs(killer, "Crowform", [&](const Buff& b) {
                    sum += double(b.duration);
                    crow = true;
                });
                if (crow) {
                    k.push(k.damage_closest(killer, 5 * sum, "death", "Curse", h.name()));
                    k.push(k.damage_self(killer, 15, "astral", "Astral", h.name()));
                }
                k.push(k.buff_on("Crowform", killer, killer, 2, h.name()));
            }
        });

    r.trait("Oozemancer")
        .stat(Stat::armor, "Oozemancer", [](const StatCtx& c) -> double {
         // Each living reference to an ally named Ooze adds 20, so three oozes give 60 armour.
         // This matches on the unit's name, whereas the attack hooks below match on the title of
         // its type.
         double sum = 0;
         // A stat may be asked for when there is no level, for example off the field, and then
         // there are no allies to count.
         if (!c.env.level) return 0;
         for (UnitRef r : c.env.level->Allies) {
             const Unit* a = c.env.level->get(r);
             if (a && a->get_name() == "Ooze") sum += 20;
         }
         return sum;
     }, stat_when::player)
        .on<TurnEvent>("Oozemancer", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            if (!k.is_player(e.unit) || !k.foes_present()) return;
            k.push(k.summon("ooze", e.unit, h.name()));
        })
        .on<DeathEvent>("Oozemancer", by::player, [](RuleKit& k, DeathEvent& e, const Held& h) {
            Unit& player = *k.player();
            if (!player.is_dead() && e.enemy_died())
                    k.push(k.summon("ooze", player, h.name()));
        })
        .on<WaitEvent>("Oozemancer", by::unit, [](RuleKit& k, WaitEvent&, const Held& h) {
            for (UnitRef r : k.allies()) {
                    Unit* a = k.get(r);
                    // A unit may have no type, so the pointer is tested before the title is read.
                    // The attack is made by the ooze itself from its own place.
                    if (a && !k.is_player(*a) && a->type() && a->type()->title == "ooze")
                        k.push(k.attack_adjacent(*a, 1, h.name()));
                }
        })
        .on<AttackEvent>("Oozemancer", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            (void)e;
            // Holder attacks set every allied ooze striking next to itself, wherever the original
            // target stands; the event's own units are not used.
            for (UnitRef r : k.allies()) {
                Unit* u = k.get(r);
                if (u && !k.is_player(*u) && u->type() && u->type()->title == "ooze") k.push(k.attack_adjacent(*u, 1, h.name()));
            }
        })
        .on<ReshapeEvent>("Oozemancer", by::summoner, [](RuleKit&, ReshapeEvent& e, const Held&) {
            // The flag keeps Revenge from being listed twice on a kind that had it already.
            if (e.kind.title == "ooze" && !e.had_revenge) e.kind.abilities.push_back("Revenge");
        });

    // The two hooks work as one: an attack on an ally adds 100 blood damage credited to the
    // player, and damage done to one's own side then lashes out with death damage and Doom.
    r.trait("PainCleric")
        .on<AttackEvent>("PainCleric", by::player, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (e.defender.object_type == "ally")
                k.push(k.damage_on(e.defender, k.player(), 100, "blood", "Blood", h.name()));
        })
        .on<DamageEvent>("PainCleric, damage", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            Unit& a = *e.attacker;
            // Leaves out damage to oneself and damage across sides, so what remains is harm done
            // to a friend.
            if (&a == &e.defender || k.opposing_list(a) != k.opposing_list(e.defender)) return;
            k.push(k.damage_closest(a, 100, "death", "Curse", h.name()));
            k.push(k.buff_some(a, "Doom", 5, "Doom", 1, 99, h.name()));
        });

    r.trait("Paragon")
        .on<BuffEvent>("Paragon", by::source, [](RuleKit& k, BuffEvent& e, const Held& h) {
            // Passes on buffs that the holder gave itself, provided they are neither harmful nor a
            // form. A copy landing on another unit has a target different from its source, so it
            // stops at this test and is not spread again.
            if (e.incoming.harmful || e.incoming.form || !e.target || e.target != e.source) return;
            Buff copy = e.incoming;
            // Both ends are set to the holder, who acts as the source when the copy is handed out
            // to others.
            copy.target = copy.source = e.source->self;
            // The duration comes from the entry and not from the incoming buff, so the two can
            // differ when the event has changed the entry.
            copy.duration = e.entry.duration;
            // The message and the id belong to the buff that was copied. They are cleared so that
            // the copy does not pass for that same buff.
            copy.msg.reset();
            copy.id = 0;
            k.push(k.buff_targets(*e.source, copy, e.incoming.animation, 1, 99, true, h.name()));
        })
        .on<WaitEvent>("Paragon", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            hook_kit::self_buff(k, e.unit, "Anoint", 2, h.name());
        });

    r.trait("Plaguemancer")
        .on<BuffEvent>("Plaguemancer", by::source, [](RuleKit& k, BuffEvent& e, const Held& h) {
            // Plague follows Sickness or Doom from the holder unless the target holds this title
            // too. Plague is itself neither of the two, so it does not set off the hook again.
            if ((e.is("Sickness") || e.is("Doom")) && e.target && !(e.target && k.has(*e.target, "Plaguemancer")))
                k.push(k.buff_on("Plague", *e.target, *e.source, 1, h.name()));
        })
        .on<DeathEvent>("Plaguemancer", by::player, [](RuleKit& k, DeathEvent& e, const Held& h) {
            Unit& player = *k.player();
            if (e.enemy_died() && !player.is_dead())
                for (UnitRef r : k.enemies())
                    if (Unit* foe = k.get(r)) k.push(k.buff_on("Plague", *foe, player, 2, h.name()));
        })
        .on<BuffGateEvent>("Plaguemancer", by::unit, [](RuleKit&, BuffGateEvent& e, const Held&) {
            // The gate goes with the unit about to receive the buff, so the holder refuses Plague
            // whoever sends it.
            if (e.buff.name == "Plague") e.refused = true;
        });

    r.trait("Psychonaut")
        .on<BuffEvent>("Psychonaut", by::source, [](RuleKit&, BuffEvent& e, const Held& h) {
            if (!e.is("Repulsion")) return;
            e.lengthen(h.name(), 3);
        })
        .on<DamageEvent>("Psychonaut, teleport", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            // Psychic damage at 3 tiles or less moves the attacker away. The TeleportEvent hook
            // then grants 7 turns of Repulsion, which the first hook of this title lengthens by 3,
            // to 10 in all.
            if (e.type == "psychic" && RuleKit::distance(*e.attacker, e.defender) <= 3)
                k.push(k.teleport_anywhere(*e.attacker, h.name()));
        })
        .on<DamageEvent>("Psychonaut, cleansing", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            if (e.type == "astral") k.cleanse(*e.attacker, {"Stasis"}, h.name());
        })
        .on<TeleportEvent>("Psychonaut", by::unit, [](RuleKit& k, TeleportEvent& e, const Held& h) {
            k.push(k.buff_on("Repulsion", e.unit, e.unit, 7, h.name()));
        });

    r.trait("Samnite")
        .stat(Stat::damage, "Samnite", [](const StatCtx& c) -> double { return 10 * c.A4(); })
        .stat(Stat::armor, "Samnite", [](const StatCtx& c) -> double { return 200 * c.A4(); })
        .on<AttackEvent>("Samnite", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // The counter is claimed first, and both the adjacent attack and the heal depend on
            // it. When no counter is to be had, the holder neither strikes back nor heals.
            if (!k.take_counter(e.counters, e.defender)) return;
            k.push(k.attack_adjacent(e.defender, 1, h.name()));
            k.push(k.heal(e.defender.get_total_STR(), e.defender, e.defender, h.name()));
        });

    r.trait("Shantih")
        .on<DodgeEvent>("Shantih", by::defender, [](RuleKit& k, DodgeEvent& e, const Held& h) {
            k.push(k.buff_on("Charge", e.defender, e.defender, 2, h.name()));
        })
        .on<AttackEvent>("Shantih", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.damage_on(e.defender, &e.attacker, 100, "lightning", "Zap", h.name()));
        })
        .on<ResistEvent>("Shantih", by::attacker, [](RuleKit&, ResistEvent& e, const Held& h) {
            // Adds a fifth of Dexterity times the raw damage: at 10 Dexterity, 100 raw lightning
            // gains 10 * 0.2 * 100 = 200. The 100 lightning added to attacks above is of the type
            // that benefits.
            if (e.type == "lightning") e.add_positive(e.attacker.get_total_DEX() * 0.2 * e.raw, h.name());
        });

    r.trait("Shapeshifter")
        .on<BuffEvent>("Shapeshifter", by::source, [](RuleKit&, BuffEvent& e, const Held& h) {
            if (e.incoming.form) e.lengthen(h.name(), 1);
        })
        .on<StepEvent>("Shapeshifter", by::unit, [](RuleKit& k, StepEvent& e, const Held& h) {
            k.push(k.buff_on("Wildform", e.unit, e.unit, 2, h.name()));
        })
        .on<AttackEvent>("Shapeshifter", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // Each Wildform entry releases all three elements at ten times its turns: 3 turns give
            // 30 lightning, 30 fire and 30 poison. The source shown is Wildform and not this
            // title.
            for (int64_t turns : RuleKit::durations(e.attacker, "Wildform"))
                for (auto [type, sprite] : {std::pair{"lightning", "Zap"}, {"fire", "Flame"}, {"poison", "PoisonHit"}})
                    k.push(k.damage_path_range(e.attacker, 10 * static_cast<double>(turns), type, sprite, 1, 3, "Wildform"));
            // Queued after the damage has been worked out, so the turns gained by this attack
            // first count on the next one.
            k.push(k.buff_on("Wildform", e.attacker, e.attacker, 2, h.name()));
        });

    r.trait("Shazuza")
        .on<StepEvent>("Shazuza", by::unit, [](RuleKit& k, StepEvent& e, const Held& h) {
            // Worked out once before the loop, so every sick foe takes the same amount: 200 weapon
            // damage gives 40 lightning and a hit of 40.
            const double amount = 0.2 * e.unit.get_DMG_total(k.main_weapon(e.unit));
            for (UnitRef r : k.enemies()) {
                Unit* foe = k.get(r);
                if (!foe || !foe->has_buff("Sickness")) continue;
                Action a = k.damage_on(*foe, &e.unit, amount, "lightning", "Zap", h.name());
                // The action is built as single-target damage and then given another name, so it
                // goes through the queue under that name. This has to be done before the push,
                // which takes the action over.
                a.name = "magic_damage_tiles_in_path";
                k.push(std::move(a));
                k.push(k.hit_on(e.unit, *foe, amount, h.name()));
            }
        });

    r.trait("SnakeCharmer")
        .on<AllyGainEvent>("SnakeCharmer", by::player, [](RuleKit&, AllyGainEvent& e, const Held& h) {
            if (!RuleKit::tagged(e.ally, RuleKit::kReptileTag)) return;
            // Applies when a reptile ally gains, in proportion to the event's dex figure: 3 gives
            // 15 damage and 6 speed. Allies without the tag are left to the usual gains.
            e.bonus("damage", 5 * e.gains.dex, h.name());
            e.bonus("speed", 2 * e.gains.dex, h.name());
        })
        .on<StepEvent>("SnakeCharmer", by::unit, [](RuleKit& k, StepEvent& e, const Held& h) {
            if (k.foes_present()) k.push(k.summon("serpent", e.unit, h.name()));
        })
        .on<SummonEvent>("SnakeCharmer", by::unit, [](RuleKit& k, SummonEvent& e, const Held& h) {
            k.push(k.buff_some(e.summoner, "Sickness", e.summoner.get_total_DEX(), "Sickness", 1, 2, h.name()));
        });

    // A step towards battle teleports the holder, the gate hook clears the held flag, and the
    // arrival deals astral damage. The damage goes with the teleport and not with the step, so
    // other teleports cause it too.
    r.trait("Starjumper")
        .on<StepEvent>("Starjumper", by::unit, [](RuleKit& k, StepEvent& e, const Held& h) {
            if (k.foes_present() && k.closest_opposing(e.unit)) k.push(k.teleport_random(e.unit, h.name()));
        })
        .on<TeleportGateEvent>("Starjumper", by::unit, [](RuleKit&, TeleportGateEvent& e, const Held&) { e.held = false; })
        .on<TeleportEvent>("Starjumper", by::unit, [](RuleKit& k, TeleportEvent& e, const Held& h) {
            // Willpower times Dexterity, so both matter: 12 and 10 give 120 astral damage around
            // the place of arrival.
            k.push(k.damage_tiles(e.unit, e.unit.get_total_WIL() * e.unit.get_total_DEX(), "astral", "Astral", 3,
                                  h.name()));
        });

    r.trait("Stormbringer")
        .on<TurnEvent>("Stormbringer", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            if (!k.is_player(e.unit) || !k.foes_present()) return;
            k.push(k.damage_tiles(e.unit, 100, "ice", "Ice", 4, h.name()));
            k.push(k.damage_tiles(e.unit, 100, "lightning", "Zap", 4, h.name()));
        })
        .on<InterventionEvent>("Stormbringer", by::unit, [](RuleKit& k, InterventionEvent& e, const Held& h) {
            // An intervention brings its own list of foes, and that list is tested here in place
            // of the level's. The blasts match those at turn start.
            if (e.foes.empty()) return;
            k.push(k.damage_tiles(e.unit, 100, "ice", "Ice", 4, h.name()));
            k.push(k.damage_tiles(e.unit, 100, "lightning", "Zap", 4, h.name()));
        });

    r.trait("Surtmir")
        .on<AttackEvent>("Surtmir", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_some(e.attacker, "Freeze", 5, "Chill", 20, 2, h.name()));
        })
        .on<BuffEvent>("Surtmir", by::source, [](RuleKit& k, BuffEvent& e, const Held& h) {
            if (!e.is("Freeze") || !e.target) return;
            // Parafrost spares the target the fire damage but not the Scorch, which is queued
            // after this block for any frozen target.
            if (!(e.target && k.has(*e.target, "Parafrost"))) {
                // Starts from the event's stacked turns and adds every Scorch and Freeze entry on
                // the target. 5 stacked with Scorch at 3 and Freeze at 5 in the list give 13 fire
                // damage.
                double d = static_cast<double>(e.stacked);
                for (const Buff& b : e.target->Buffs)
                    if (b.name == "Scorch" || b.name == "Freeze") d += static_cast<double>(b.duration);
                k.push(k.damage_on(*e.target, e.source, d, "fire", "Flame", h.name()));
            }
            k.push(k.buff_on("Scorch", *e.target, *e.source, e.incoming_turns(), h.name()));
        });

    r.trait("Strijela")
        .on<PickupEvent>("Strijela", by::player, [](RuleKit&, PickupEvent& e, const Held&) { reshape_strijela(e.item); })
        .on<AttackEvent>("Strijela", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // The extra shot takes the damage type of the weapon used, and the animation is
            // derived from the type, so the two cannot drift apart.
            const std::string type = e.attacker.get_DMG_type(e.weapon);
            k.push(k.damage_path_furthest(e.attacker, 10 * e.attacker.get_total_DEX(), type,
                                          translate::dmgtype_to_animation(type), h.name()));
        })
        .on<LearnEvent>("Strijela", by::learned, [](RuleKit&, LearnEvent& e, const Held&) {
            // Items picked up later are reshaped by the pickup hook. The weapon already in hand
            // when the title is learned gets no pickup, so it is handled here, if its range is
            // above 1.
            if (e.player.weapon_main && e.player.weapon_main->range > 1) e.player.weapon_main->aoe = 2;
        });

    r.trait("Suwag")
        .on<AttackEvent>("Suwag", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (!k.adjacent(e.attacker, e.defender)) return;
            // The lookup may find nothing, so the held trait is tested before its members are
            // read. A generic GoreCleave counts as not held.
            Held gore = k.held(e.attacker, "GoreCleave");
            const double p = gore && !gore.trait->generic ? gore.level() * gore.trait->cost : 0;
            // With p at 0 there would be an empty action. Level 3 at cost 2 gives p = 6 and so 300
            // blood damage.
            if (p <= 0) return;
            Action x = k.damage_on(e.defender, &e.attacker, 50 * p, "blood", "Blood", h.name());
            x.name = "magic_damage_tiles_in_line";
            k.push(std::move(x));
        })
        .on<StepEvent>("Suwag", by::unit, [](RuleKit& k, StepEvent& e, const Held& h) {
            for (int i = 0; i < 2; ++i) k.push(k.attack_adjacent(e.unit, 1, h.name()));
        });

    r.trait("Topheth")
        .on<AttackEvent>("Topheth, the defender an ally", by::player, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // This hook and the next cover the two roles an ally can have in an attack. When an
            // ally attacks an ally both run, and the player strikes each of them for 500.
            if (e.defender.object_type != "ally") return;
            Unit& p = *k.player();
            k.push(k.hit_with(p, e.defender, 500, RuleKit::main_weapon(p), h.name()));
        })
        .on<AttackEvent>("Topheth, the attacker an ally", by::player, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (e.attacker.object_type != "ally") return;
            Unit& p = *k.player();
            k.push(k.hit_with(p, e.attacker, 500, RuleKit::main_weapon(p), h.name()));
        })
        .on<DeathEvent>("Topheth", by::player, [](RuleKit& k, DeathEvent& e, const Held& h) {
            Unit& player = *k.player();
            if (e.ally_died()) {
                // The loss of allies burns the player and all foes in proportion to the event's
                // ally figure. With 4, the player takes 20 fire and each enemy 80 death damage.
                k.push(k.damage_self(player, 5.0 * double(e.allies), "fire", "Flame", h.name()));
                for (UnitRef r : k.enemies())
                    if (Unit* foe = k.get(r)) k.push(k.damage_on(*foe, &player, 20.0 * double(e.allies), "death", "Curse", h.name()));
            }
        });

    r.trait("Torturer")
        .on<BuffEvent>("Torturer", by::source, [](RuleKit& k, BuffEvent& e, const Held& h) {
            // The counterpart of Paragon's test: here the self-inflicted buff must be harmful.
            // Forms are again left out, and a copy on another unit has target and source apart, so
            // it is not spread further.
            if (!e.incoming.harmful || e.incoming.form || !e.target || e.target != e.source) return;
            Buff copy = e.incoming;
            copy.target = copy.source = e.source->self;
            copy.duration = e.entry.duration;
            copy.msg.reset();
            copy.id = 0;
            k.push(k.buff_targets(*e.source, copy, e.incoming.animation, 1, 99, false, h.name()));
        })
        .on<WaitEvent>("Torturer", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            hook_kit::self_buff(k, e.unit, "Agony", 2, h.name());
        });

    r.trait("Uhrata")
        .on<DeathEvent>("Uhrata", by::killer, [](RuleKit& k, DeathEvent& e, const Held&) {
            Unit* p = k.player();
            // The killer has the title, but it is the player's place that counts: the enemy must
            // die within 1 tile of the player for the invocations to gain.
            if (e.enemy_died() && p && RuleKit::within(e.dying, *p, 1))
                if (auto* inv = k.invocations()) inv->uhrata();
        })
        .on<InvokeEvent>("Uhrata", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            Unit& p = *k.player();
            if (!k.foes_present()) return;
            // A twentieth of maximum life per type. With 400 life the player takes 20 from each of
            // the five types, 100 before resistances, and sends out the same amounts.
            const double d = 0.05 * p.HP_max;
            for (const char* type : {"blood", "poison", "ice", "astral", "fire"}) {
                const std::string art = translate::dmgtype_to_animation(type);
                k.push(k.damage_self(p, d, type, art, h.name()));
                k.push(k.damage_range(p, d, type, art, 1, 99, h.name()));
            }
        });

    r.trait("UrBeast")
        .on<AttackEvent>("UrBeast", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // The sheet is tested within the first condition, before its head slot is read. One
            // piece worn in total plus a filled head slot means that nothing else is worn.
            if ((k.is_player(e.attacker) && k.s.sheet) && k.armour_pieces(e.attacker) == 1 && k.s.sheet->armor_head)
                k.push(k.buff_on("Beastform", e.attacker, e.attacker, 1, h.name()));
        })
        .on<AttackEvent>("UrBeast, counter-attacks", by::defender, [](RuleKit& k, AttackEvent& e, const Held&) {
            for (const Buff& b : RuleKit::buffs_named(e.defender, "Beastform"))
                for (int64_t i = 0; i < b.duration && k.take_counter(e.counters, e.defender); ++i)
                    k.push(k.attack_adjacent(e.defender, 1, "Beastform"));
        })
        .on<BuffEvent>("UrBeast", by::source, [](RuleKit& k, BuffEvent& e, const Held& h) {
            if (e.is("Berserk") && e.target && k.head_piece_only(e.source)) k.push(k.buff_on("Beastform", *e.target, *e.source, 1, h.name()));
        });

    r.trait("Vengati")
        .on<DeathEvent>("Vengati", by::player, [](RuleKit& k, DeathEvent& e, const Held& h) {
            Unit& player = *k.player();
            // Any dying unit's Sickness counts, friend or foe. Each entry gives the player five
            // times its turns as Repulsion, so 4 turns become 20.
            RuleKit::for_buffs(e.dying, "Sickness", [&](const Buff& b) {
                    k.push(k.buff_on("Repulsion", player, player, 5.0 * double(b.duration), h.name()));
                });
        });

    r.trait("Venite")
        .on<HitEvent>("Venite", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.damage_path_range(e.attacker, 100, "poison", "PoisonHit", 3, 3, h.name()));
        })
        .on<ExtraAttackEvent>("Venite", by::attacker, [](RuleKit& k, ExtraAttackEvent& e, const Held& h) {
            // The three extra strikes need a defender who is already sick; the poison from hits
            // above asks for no such thing.
            if (!e.defender.has_buff("Sickness")) return;
            const int reach = e.attacker.get_range_attack(e.weapon);
            for (int i = 0; i < 3; ++i) k.push(k.strike_within(e.attacker, e.defender, reach, h.name()));
        });

    r.trait("VoidMage")
        .on<DeathEvent>("VoidMage", by::killer, [](RuleKit& k, DeathEvent& e, const Held& h) {
            Unit& killer = *e.killer;
            // Both values go through whole() before they are compared, so fractions are judged by
            // the same rule on both sides. A killer within the limit sheds its Freeze and hits all
            // enemies.
            if (whole(killer.get_total_weight()) <= whole(killer.get_total_STR())) {
                RuleKit::for_buffs(killer, "Freeze", [&](const Buff& b) { k.push(k.remove(killer, b, h.name())); });
                for (UnitRef r : k.enemies())
                    if (Unit* foe = k.get(r)) k.push(k.damage_on(*foe, &killer, 25, "death", "Curse", h.name()));
            }
        })
        .on<ResistEvent>("VoidMage", by::attacker, [](RuleKit&, ResistEvent& e, const Held& h) {
            if (e.type != "death") return;
            // Freeze on both sides counts, at a hundredth per turn. With 5 turns on the defender
            // and 10 on the attacker, 200 raw death damage gains 0.15 * 200 = 30. The closing
            // table gives the holder Freeze for dealing death damage, which feeds this sum.
            double f = 0;
            for (const Buff& b : RuleKit::buffs_named(e.defender, "Freeze")) f += static_cast<double>(b.duration) * 0.01;
            for (const Buff& b : RuleKit::buffs_named(e.attacker, "Freeze")) f += static_cast<double>(b.duration) * 0.01;
            e.add_positive(f * e.raw, h.name());
        });

    r.trait("Windblade")
        .on<LevelEntryEvent>("Windblade", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            k.push(k.buff_on("Windstrike", e.unit, e.unit, 3, h.name()));
        })
        .on<StepEvent>("Windblade", by::unit, [](RuleKit& k, StepEvent& e, const Held& h) {
            // Steps keep Windstrike from lapsing but do not pile it up, because a unit that still
            // has it gets nothing.
            if (!e.unit.has_buff("Windstrike")) k.push(k.buff_on("Windstrike", e.unit, e.unit, 1, h.name()));
        })
        .on<ResistEvent>("Windblade", by::attacker, [](RuleKit& k, ResistEvent& e, const Held& h) {
            // The type is tested first, so the one-in-five roll is made for slash damage alone and
            // other types use up no random number. A critical on 50 raw adds 100.
            if (e.type == "slash" && k.roll(1, 5) == 1) e.add(e.raw * 2.0, h.name() + " [color=#af2020]Critical![/color]");
        });

    // The damage step is held at zero or above, while the block step has no such floor. With 6
    // allies counted the shared factor is 0.5 * 6 - 1 = 2, and the speed bonus is 5 * (6 - 1) =
    // 25.
    r.trait("WormMonk")
        .step(Stat::damage_more, "WormMonk", [](const StatCtx& c, double v) -> double { return v + std::max(0.0, c.t * (0.5 * static_cast<double>(c.allies()) - 1)); }, stat_when::many_allies)
        .step(Stat::block_more, "WormMonk", [](const StatCtx& c, double v) -> double { return v + c.t * (0.5 * static_cast<double>(c.allies()) - 1); }, stat_when::many_allies)
        .stat(Stat::speed, "WormMonk", [](const StatCtx& c) -> double { return 5 * (static_cast<double>(c.allies()) - 1); }, stat_when::many_allies)
        .on<AttackEvent>("WormMonk", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (k.enemies().empty()) return;
            k.push(k.summon("Crawler", e.defender, h.name()));
            k.push(k.summon("Crawler", e.defender, h.name()));
        })
        .on<LevelEntryEvent>("WormMonk", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            hook_kit::summon_allies(k, "Crawler", e.unit, 10, h.name());
        })
        .on<LearnEvent>("WormMonk", by::learned, [](RuleKit& k, LearnEvent& e, const Held& h) {
            // Level entry has passed by the time the title is learned, so learning brings the same
            // 10 Crawlers through its own hook.
            hook_kit::learn_summons(k, e.player, "Crawler", 10, h.name());
        });

    r.trait("FlameKnight")
        .buff_stat(Stat::armor, "Inflame with FlameKnight", "Inflame", [](const StatCtx& c) -> double { return 30 * c.d; })
        .on<ShrugEvent>("FlameKnight", by::defender, [](RuleKit& k, ShrugEvent& e, const Held& h) {
            hook_kit::self_buff(k, e.defender, "Inflame", 2, h.name());
        })
        .on<AttackEvent>("FlameKnight", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // A neighbour takes 300 fire, and a holder with one hand in use raises fire by the
            // ResistEvent hook below.
            if (k.adjacent(e.attacker, e.defender)) k.push(k.damage_on(e.defender, &e.attacker, 300, "fire", "Flame", h.name()));
        })
        .on<ResistEvent>("FlameKnight", by::attacker, [](RuleKit&, ResistEvent& e, const Held& h) {
            // A fifth of Strength times the raw damage: 10 Strength on 300 raw fire adds 600.
            if (e.type == "fire" && e.attacker.get_hands_used() == 1)
                e.add_positive(e.attacker.get_total_STR() * 0.2 * e.raw, h.name());
        });

    r.trait("BheithNochti")
        .stat(Stat::speed, "BheithNochti", [](const StatCtx& c) -> double { return 8 * c.A4(); })
        .stat(Stat::dodge, "BheithNochti", [](const StatCtx& c) -> double { return 10 * c.A4(); })
        .stat(Stat::attack, "BheithNochti", [](const StatCtx& c) -> double { return 10 * c.A4(); })
        .on<InvokeEvent>("BheithNochti, the strike", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            Unit& p = *k.player();
            const std::string type = hook_kit::weapon_type(p);
            k.push(k.damage_range(p, RuleKit::damage_total(p), type, translate::dmgtype_to_animation(type), 8, 1, h.name()));
        })
        .on<InvokeEvent>("BheithNochti, the upgrade", by::player, [](RuleKit& k, InvokeEvent&, const Held&) {
            // The main weapon itself grows, up to 100 damage (Hit 1000).
            Unit& p = *k.player();
            // No weapon in the main hand, or one already at 100 or more, means there is nothing to
            // raise and nothing to log.
            if (!p.weapon_main || p.weapon_main->dmg > 99) return;
            Item& w = *p.weapon_main;
            // The smaller rise keeps the limit exact: 98 goes to 100 by 2 and 99 goes to 100 by 1.
            // The message below picks its text by the same value.
            const int rise = w.dmg <= 98 ? 2 : 1;
            w.dmg += rise;
            k.log("[color=#c0c0c0]", "You upgrade your " + w.name + (rise == 2 ? " [color=#ff8030]+20 Hit[/color]" : " [color=#ff8030]+10 Hit[/color]") +
                                         " [color=#707070]to " + number_text(10 * w.dmg) + " <- Bheith Nochti");
        });

    r.trait("Arsonist")
        .on<InvokeEvent>("Arsonist", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            hook_kit::summon_allies(k, "Root", *k.player(), 3, h.name());
        })
        .on<LevelEntryEvent>("Arsonist", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            hook_kit::summon_allies(k, "Root", e.unit, 10, h.name());
        })
        .on<SummonEvent>("Arsonist", by::unit, [](RuleKit& k, SummonEvent& e, const Held& h) {
            // Each summoning by the holder sends out fire, so the Roots from invocations and level
            // entry are also a source of damage.
            k.push(k.damage_path_range(e.summoner, 75, "fire", "Flame", 1, 4, h.name()));
        })
        .on<LearnEvent>("Arsonist", by::learned, [](RuleKit& k, LearnEvent& e, const Held& h) {
            hook_kit::learn_summons(k, e.player, "Root", 10, h.name());
        });

    r.trait("Ormjarl")
        .on<LevelEntryEvent>("Ormjarl", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            hook_kit::summon_allies(k, "BlueWyrm", e.unit, 3, h.name());
        })
        .on<DamageEvent>("Ormjarl", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            if (e.type != "lightning") return;
            // Lightning from the holder heals the other allies by 20 each and leaves out the
            // player. Summoning deals lightning through the next hook, so a new ally can lead to
            // healing as well.
            for (UnitRef r : k.allies())
                if (Unit* u = k.get(r); u && !k.is_player(*u)) k.push(k.heal(20, *e.attacker, *u, h.name()));
        })
        .on<SummonEvent>("Ormjarl", by::unit, [](RuleKit& k, SummonEvent& e, const Held& h) {
            k.push(k.damage_range(e.summoner, 100, "lightning", "Zap", 1, 99, h.name()));
        })
        .on<LearnEvent>("Ormjarl", by::learned, [](RuleKit& k, LearnEvent& e, const Held& h) {
            hook_kit::learn_summons(k, e.player, "BlueWyrm", 3, h.name());
        });

    r.trait("Uspori")
        .on<LevelEntryEvent>("Uspori", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            hook_kit::summon_allies(k, "Bukavac", e.unit, 1, h.name());
        })
        .on<DamageEvent>("Uspori", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            // The victim must be an enemy within 2 tiles, and the type poison or ice. Without the
            // side test the holder could paralyse its own allies.
            if (e.defender.object_type == "enemy" && (e.type == "poison" || e.type == "ice") &&
                RuleKit::within(*e.attacker, e.defender, 2))
                k.push(k.buff_on("Paralysis", e.defender, *e.attacker, 1, h.name()));
        })
        .on<LearnEvent>("Uspori", by::learned, [](RuleKit& k, LearnEvent& e, const Held& h) {
            hook_kit::learn_summons(k, e.player, "Bukavac", 1, h.name());
        });

    r.trait("Beastmaster")
        .on<AllyGainEvent>("Beastmaster", by::player, [](RuleKit&, AllyGainEvent& e, const Held& h) {
            // The greater beasts grow with every fifth level of the player.
            const std::string name = e.ally.get_name();
            if (name != "RedDragon2" && name != "Grika2" && name != "Tsuchigumo2") return;
            // Integer division drops the remainder, and the floor of 1 keeps the bonus at low
            // levels: level 3 gives 1, level 9 gives 1 and level 17 gives 3.
            const double times = std::max(1, e.gains.player_level / 5);
            e.bonus("life", e.gains.life_max * times, h.name());
            e.bonus("damage", e.gains.damage * times, h.name());
        })
        .on<LevelEntryEvent>("Beastmaster", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            // The greater beast of the best familiar held; a later equal one wins.
            std::string beast = "RedDragon2";
            double best = 0;
            // The flag lets the first familiar found be accepted whatever it scores; after that
            // the score must at least equal the best.
            bool any = false;
            for (const auto& [title, t] : e.unit.get_traits()) {
                // The pointer stays null for any other trait, which the next test uses to skip it.
                const char* kind = title == "SummonRedDragon" ? "RedDragon2"
                                   : title == "SummonGrika"   ? "Grika2"
                                   : title == "PoisonFamiliar" ? "Tsuchigumo2"
                                                               : nullptr;
                if (!kind) continue;
                const double score = t.Level * t.cost;
                // The three values are set together under one condition, so the beast and its
                // score cannot part. If no familiar is held, the red dragon is summoned.
                if (!any || score >= best) beast = kind, best = score, any = true;
            }
            hook_kit::summon_allies(k, beast, e.unit, 1, h.name());
        })
        .on<LearnEvent>("Beastmaster", by::learned, [](RuleKit& k, LearnEvent& e, const Held& h) {
            hook_kit::learn_summons(k, e.player, beast_kind(e.player.get_traits()), 1, h.name());
        });

    r.trait("Mura")
        .on<LevelEntryEvent>("Mura", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            hook_kit::summon_allies(k, "PearlMirror", e.unit, 1, h.name());
        })
        .on<WaitEvent>("Mura", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            if (!k.foes_present()) return;
            k.push(k.summon("PearlMirror", e.unit, h.name()));
            // The mirror summoned above is still queued, so the loop sees only those already
            // standing. They must be next to the holder.
            for (Unit* a : hook_kit::allies_but_player(k))
                if (k.adjacent(e.unit, *a) && a->type() && a->type()->title == "PearlMirror") {
                    Action x = k.strike(e.unit, *a, h.name());
                    // The range is set on the finished action before it is queued, which limits
                    // the strike on the mirror to the neighbouring tile.
                    x.tile_range = 1;
                    k.push(std::move(x));
                }
        })
        .on<LearnEvent>("Mura", by::learned, [](RuleKit& k, LearnEvent& e, const Held& h) {
            // Learning brings 3 mirrors, whereas entering a level brings 1.
            hook_kit::learn_summons(k, e.player, "PearlMirror", 3, h.name());
        });

    r.trait("IllProphet")
        .on<WaitEvent>("IllProphet", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            // The strange tint spreads: foes standing on it are struck by how far it has spread.
            const Level* l = k.level();
            if (!l) return;
            // Picked before the tiles are counted and whether or not a foe is present. The tile is
            // used at the end, where an empty result is possible once no suitable ground is left.
            const TileRef picked = range_queries::get_random_ground_tile_non_terrain(*l, k.s.rng, "strangetint");
            // Counts the tint as it lies now; the tiles added by this wait are queued and raise
            // the damage from the next wait on.
            double tinted = 0;
            for (TileRef t : l->Tile_Ground)
                if (const Tile* tile = l->get(t); tile && tile->tileset == "strangetint") ++tinted;
            const double wil = e.unit.get_total_WIL();
            const std::string msg = h.name();
            for (UnitRef r : k.enemies()) {
                Unit* foe = k.get(r);
                const Tile* tile = foe ? l->get(foe->residence) : nullptr;
                if (!tile || tile->tileset != "strangetint") continue;
                // Willpower times the tinted tiles, dealt once as poison and once as astral: 10
                // Willpower and 7 tiles give 70 of each.
                k.push(k.damage_on(*foe, &e.unit, wil * tinted, "poison", "PoisonHit", msg));
                k.push(k.damage_on(*foe, &e.unit, wil * tinted, "astral", "Astral", msg));
            }
            k.push(hook_kit::retile(e.unit.residence, "strangetint", 1));
            // The holder's own surroundings are tinted on each wait, this second tile only if one
            // was found.
            if (!picked.is_none()) k.push(hook_kit::retile(picked, "strangetint", 1));
        });

    r.trait("Tamasa")
        .spares<WaitEvent>("Charge", "resting buffs")
        .on<WaitEvent>("Tamasa", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            if (!k.foes_present()) return;
            // Removals and renewals are queued while the buffs are read, so the loop runs over a
            // copy.
            for (const Buff& b : std::vector<Buff>(e.unit.Buffs)) {
                if (b.title == "Charge") {
                    // Charge is paid for and kept: an entry of 4 turns costs 4 fire damage and is
                    // renewed by 4. The flat 5 turns at the end come on top, even without any
                    // Charge before.
                    k.push(k.damage_self(e.unit, static_cast<double>(b.duration), "fire", "Flame", h.name()));
                    hook_kit::self_buff(k, e.unit, "Charge", static_cast<double>(b.duration), h.name());
                } else {
                    // Everything that is not Charge goes, helpful buffs included.
                    k.push(k.remove(e.unit, b, h.name()));
                }
            }
            k.push(k.damage_path_range(e.unit, 100, "lightning", "Zap", 2, 99, h.name()));
            k.push(k.damage_path_range(e.unit, 100, "fire", "Flame", 2, 99, h.name()));
            hook_kit::self_buff(k, e.unit, "Charge", 5, h.name());
        });

    // ---- extra attacks, self-effects, strikes and retaliation ----
    // Each attack recites random prayers, one per empty armour slot; a prayer out of charge
    // is recited all the same.
    r.trait("Ogham")
        .on<RescueGateEvent>("Ogham", by::unit, [](RuleKit&, RescueGateEvent& e, const Held&) {
            e.terms.allowed = false;  // its prayers are spent on attacks, never on a rescue
        })
        .on<ExtraAttackEvent>("Ogham", by::attacker, [](RuleKit& k, ExtraAttackEvent& e, const Held&) {
            if (!k.is_player(e.attacker)) return;
            std::vector<Invoke>* list = k.invokes(e.attacker);
            if (!list) return;
            const double lv = k.player_level(e.attacker);
            // One pass per empty slot out of four: with 1 piece worn there are 3 recitals, and
            // with 4 or more there are none.
            for (int i = k.armour_pieces(e.attacker); i < 4; ++i) {
                // The pool is rebuilt in each pass because it holds positions in the list, and
                // these may no longer fit after a recital.
                std::vector<size_t> pool;
                for (size_t j = 0; j < list->size(); ++j)
                    if ((*list)[j].level_required <= lv) pool.push_back(j);
                if (pool.empty()) return;
                // The roll includes both ends, hence the upper bound of size - 1. The empty pool
                // was turned away above; with it the bound would be -1.
                Invoke& v = (*list)[pool[static_cast<size_t>(k.roll(0, static_cast<int64_t>(pool.size()) - 1))]];
                // A charge is spent if there is one and does not fall below zero. The cast below
                // does not look at the charge.
                if (v.use > 0) v.use = std::max(0.0, v.use - 1);
                // The title is copied before casting. The reference points into the list, and a
                // recital that changes the list could leave it dangling.
                const std::string key = v.title;
                if (k.s.invokes) k.s.invokes->cast(key, key);
                list = k.invokes(e.attacker);  // a recital may change the list
                if (!list) return;
            }
        });

    r.trait("Merzot")
        .on<AttackEvent>("Merzot", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            const Unit& d = e.defender;
            // A tenth of the defender's maximum life per type: at 500 life an attack on the holder
            // sends out 50 blood and 50 poison damage.
            k.push(k.damage_tiles(d, 0.1 * d.HP_max, "blood", "Blood", 2, h.name()));
            k.push(k.damage_tiles(d, 0.1 * d.HP_max, "poison", "PoisonHit", 2, h.name()));
        })
        .on<LearnEvent>("Merzot", by::learned, [](RuleKit& k, LearnEvent& e, const Held&) {
            hook_kit::learn_life(k, e.player, "[color=#70ff00]Merzot[/color]! [color=#707070]+500 life[/color]", 500, 40);
        })
        .on<HealEvent>("Merzot", by::healed, [](RuleKit&, HealEvent& e, const Held& h) {
            // A flat 20 on any heal the holder receives, so many small heals gain more than one
            // large one.
            e.add(20.0, h.name());
        });

    // Feeds on the enemies standing in acid: each is corroded further, and the holder heals
    // by the corrosion they already carried.
    r.trait("MindKnightPrestige")
        .step(Stat::damage_impetus, "MindKnightPrestige", [](const StatCtx& c, double v) -> double { return v + 30 * c.u.WIL; }, stat_when::one_hand)
        .step(Stat::dodge_more, "MindKnightPrestige", [](const StatCtx& c, double v) -> double { return v + 20 * c.u.WIL; }, stat_when::one_hand)
        .step(Stat::block_chance, "MindKnightPrestige", [](const StatCtx& c, double v) -> double { return v + c.u.WIL; }, stat_when::one_hand)
        .on<AttackEvent>("MindKnightPrestige", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // The holder is both target and source, and the turns equal its total Strength, so 14
            // Strength asks for 14 turns each time it is attacked.
            k.push(k.buff_on("Repulsion", e.defender, e.defender, e.defender.get_total_STR(), h.name()));
        });

    // ---- damage reactions, splashes, conversions and buffs ----
    // Psychic strikes turn into lightning; lightning blinds.
    r.trait("Samsi")
        .on<DamageEvent>("Samsi", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            Unit& a = *e.attacker;
            // 12 Dexterity turn a psychic strike into 120 extra lightning, whatever the strike's
            // own size. That lightning arrives as its own damage and meets the second test, which
            // blinds; it is not psychic, so the chain ends there.
            if (e.type == "psychic")
                k.push(k.damage_on(e.defender, &a, 10 * a.get_total_DEX(), "lightning", "ZapLight", h.name()));
            if (e.type == "lightning") k.push(k.buff_on("Blind", e.defender, a, 1, h.name()));
        });

    r.trait("Sahasi")
        .on<ResistEvent>("Sahasi", by::attacker, [](RuleKit&, ResistEvent& e, const Held& h) {
            // Physical types and astral pass. The closing table gives the holder Poise for dealing
            // astral, slash, blunt or pierce damage, and each Poise turn adds 3 here, so 4 turns
            // add 12.
            if (!e.physical() && e.type != "astral") return;
            for (const Buff& b : RuleKit::buffs_named(e.attacker, "Poise")) e.add(static_cast<double>(b.duration) * 3.0, h.name());
        });

    r.trait("Pyromaniac")
        .on<ResistEvent>("Pyromaniac", by::attacker, [](RuleKit&, ResistEvent& e, const Held& h) {
            if (e.type != "fire") return;
            // Five per turn of each Inflame entry on the attacker: entries of 3 and 2 turns add 15
            // and 10. The closing table grants a turn of Inflame for dealing fire damage.
            for (const Buff& b : RuleKit::buffs_named(e.attacker, "Inflame"))
                e.add_positive(5.0 * static_cast<double>(b.duration), h.name());
        });

    // One row per title: the damage types that count, the buff, whether the defender gets it, and
    // the turns. Vengati alone buffs the defender. The handler captures the row by value, which it
    // needs because it runs long after this loop and its temporary list are gone. The title also
    // serves as the hook's label.
    for (auto [title, types, buff, on_defender, turns] :
         {std::tuple{"Stormbringer", std::vector<std::string>{"ice"}, "Charge", false, 1.0},
          {"VoidMage", {"death"}, "Freeze", false, 2.0},
          {"Vengati", {"psychic"}, "Sickness", true, 1.0},
          {"Sahasi", {"astral", "slash", "blunt", "pierce"}, "Poise", false, 2.0},
          {"Alizeh", {"lightning", "astral"}, "Charge", false, 1.0},
          {"Pyromaniac", {"fire"}, "Inflame", false, 1.0},
          {"Gothi", {"lightning"}, "Evasion", false, 1.0}})
        r.add_hook<DamageEvent>(title, title, by::attacker, [=](RuleKit& k, DamageEvent& e, const Held& h) {
            // Types outside the row are ignored. For VoidMage the list is just death, so its cold
            // and other damage grant no Freeze.
            if (std::find(types.begin(), types.end(), e.type) == types.end()) return;
            Unit& a = *e.attacker;
            // The attacker is credited as the source even when the defender receives the buff, so
            // Sickness from Vengati counts as the holder's in by::source hooks.
            k.push(k.buff_on(buff, on_defender ? e.defender : a, a, turns, h.name()));
        });

}

}  // namespace quelm
