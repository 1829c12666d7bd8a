// The powers a character learns and levels.
// One entry per title; see the order file for the places of each event.
#include "rules/routers.h"
#include "rules/traits/families.h"
#include "rules/traits/hook_kit.h"

namespace quelm {

namespace {

// A summoning power past its first level: the kind it calls is that much stronger.
TraitHook<AllyGainEvent> stronger_summon(const char* kind) {
    // The hook keeps the pointer, not a copy of the text, so kind must be a string literal or
    // something else that lives as long as the hook does. It is compared with the ally's shown
    // name, not with the key used to summon it.
    return [kind](RuleKit&, AllyGainEvent& e, const Held& h) {
        // At level 1 the ally keeps its plain gains, and allies of other kinds are left alone at
        // whatever level.
        if (h.level() <= 1 || e.ally.get_name() != kind) return;
        // The bonus is the gain itself times the levels past the first. With a life_max gain of 40
        // at level 3, this adds 40 * 2 = 80 life; the damage line follows the same sum.
        e.bonus("life", e.gains.life_max * (h.level() - 1), h.name());
        e.bonus("damage", e.gains.damage * (h.level() - 1), h.name());
    };
}

}  // namespace

// Fills the registry: r.trait opens a title, and the calls chained to it attach statistic
// functions and event hooks. The text given to stat, step and on is a place name, so a trait that
// hooks one event twice, as Wormform does with AttackEvent, gives its two places different names.
// The by:: value says whose trait runs the hook, and handlers lean on it: those under by::killer,
// by::source and by::player often dereference that unit with no test of their own. Changing a by::
// value therefore means checking the handler's pointers too.
void add_powers(TraitRegistry& r) {
    // These figures follow the weight carried, not the trait's level. With a bare main hand,
    // weight 30 gives 60 damage, or 120 if the off hand is bare as well. Armor has two places with
    // separate conditions, so when both hold the same weight counts twice: 150 + 150 = 300.
    r.trait("BoulderStyle")
        .stat(Stat::damage, "BoulderStyle", [](const StatCtx& c) -> double { return c.weight() * 2 + (c.off_bare() ? c.weight() * 2 : 0.0); }, stat_when::main_bare_fist)
        .stat(Stat::armor, "BoulderStyle, bare main hand", [](const StatCtx& c) -> double { return c.weight() * 5; }, stat_when::main_bare_fist)
        .stat(Stat::armor, "BoulderStyle, two hands, bare off hand", [](const StatCtx& c) -> double { return c.weight() * 5; }, stat_when::two_hands_off_bare);
    r.trait("Aim")
        .stat(Stat::attack, "Aim", [](const StatCtx& c) -> double { return 10 * c.L; })
        .on<HitEvent>("Aim", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            // The defender is passed first, as the unit to be marked, and the attacker second, as
            // the source. The same order of arguments holds for the other buff_on calls below.
            k.push(k.buff_on("Mark", e.defender, e.attacker, h.level(), h.name()));
        })
        .on<AttackEvent>("Aim", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // The extra blow belongs to weapons that reach past one tile; with a reach of 1 or
            // less the handler stops here, though Mark can still come from the hit hook.
            if (e.attacker.get_range_attack(RuleKit::main_weapon(e.attacker)) <= 1) return;
            // A tenth of the weapon's total damage per level, dealt as pierce: 200 damage at level
            // 3 gives 60.
            k.push(k.damage_on(e.defender, &e.attacker, 0.1 * e.attacker.get_DMG_total(e.weapon) * h.level(), "pierce",
                               "Pierce", h.name()));
        });

    r.trait("AmplifiedHealing")
        .on<TurnEvent>("AmplifiedHealing", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            // A turn hook under by::unit runs for whichever unit holds the trait, so the player
            // test is what keeps this heal from other holders. The second test keeps it from
            // running when no foes are about.
            if (!k.is_player(e.unit) || !k.foes_present()) return;
            k.push(k.heal(50 * h.level(), e.unit, e.unit, h.name()));
        })
        .on<InvokeEvent>("AmplifiedHealing", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            Unit& p = *k.player();
            if (k.foes_present()) k.push(k.heal(50 * h.level(), p, p, h.name()));
        })
        .on<LearnEvent>("AmplifiedHealing", by::learned, [](RuleKit& k, LearnEvent& e, const Held&) {
            hook_kit::learn_life(k, e.player, "[color=#00a000]Life Chant[/color]! [color=#707070]+50 life[/color]", 50, 4);
        })
        .on<HealEvent>("AmplifiedHealing", by::healed, [](RuleKit&, HealEvent& e, const Held& h) {
            // Raises a heal that is already under way instead of starting a second one, so it is a
            // flat addition: +10 at level 2, whatever the size of the heal.
            e.add(h.level() * 5.0, h.name());
        });

    r.trait("Arjuta")
        .stat(Stat::armor, "Arjuta", [](const StatCtx& c) -> double { return 100 * c.L; })
        .stat(Stat::inflex, "Arjuta", [](const StatCtx& c) -> double { return c.L; })
        .on<BlockEvent>("Arjuta", by::defender, [](RuleKit& k, BlockEvent& e, const Held& h) {
            // A successful block turns the cold on the attacker: 3 turns per level. The shrug hook
            // below does the same, so the answer comes whichever of the two defenses stopped the
            // blow.
            k.push(k.buff_on("Freeze", e.attacker, e.defender, 3 * h.level(), h.name()));
        })
        .on<ShrugEvent>("Arjuta", by::defender, [](RuleKit& k, ShrugEvent& e, const Held& h) {
            k.push(k.buff_on("Freeze", e.attacker, e.defender, 3 * h.level(), h.name()));
        });

    r.trait("Assassin")
        .stat(Stat::dodge, "Assassin", [](const StatCtx& c) -> double { return 5 * c.L; })
        .stat(Stat::damage, "Assassin", [](const StatCtx& c) -> double { return 5 * c.L; }, stat_when::weapon_size_below_5)
        .on<DodgeEvent>("Assassin", by::defender, [](RuleKit& k, DodgeEvent& e, const Held& h) {
            for (int64_t i = 0; i < RuleKit::times(h); ++i) k.push(k.attack_adjacent(e.defender, 1, h.name()));
        })
        .on<ResistEvent>("Assassin", by::attacker, [](RuleKit&, ResistEvent& e, const Held& h) {
            const Unit& d = e.defender;
            // HP_max is tested before the division, so a unit with no maximum never divides by
            // zero. A target with at least three quarters of its life left counts as unhurt; the
            // added amount is the raw damage times the level, so a raw 40 gains 40 at level 1 and
            // 80 at level 2.
            if (e.type == "pierce" && d.HP_max > 0 && d.HP / d.HP_max >= 0.75)
                e.add(e.raw * h.level(), h.name() + " [color=#af2020]Critical![/color]");
        });

    r.trait("Astrohunting")
        .stat(Stat::inflex, "Astrohunting", [](const StatCtx& c) -> double { return -1 * c.L; })
        .on<DeathEvent>("Astrohunting", by::killer, [](RuleKit& k, DeathEvent& e, const Held& h) {
            if (!k.player()) return;
            Unit* p = k.player();
            Unit& killer = *e.killer;
            // The hook belongs to the killer, but the armor that is looked at is the player's: one
            // worn piece is enough to switch the whole effect off. The early return above is what
            // makes reading p valid here.
            if (e.enemy_died() && p->get_armor_list().empty()) {
                // The target is looked for before anything is pushed. Once the last opposing unit
                // is gone there is nowhere to jump, and the two bursts are left out along with the
                // teleport.
                if (Unit* target = k.closest_opposing(killer)) {
                    k.push(k.damage_tiles(killer, 100 * h.level(), "astral", "Astral", 1, h.name()));
                    k.push(k.damage_tiles(killer, 100 * h.level(), "lightning", "Zap", 1, h.name()));
                    // The teleport is put together by hand here: unit says who moves, tile_target
                    // where to. The wait hook below reaches the same end through teleport_to, so a
                    // change to one of them likely belongs in both.
                    Action a;
                    a.name = "teleport";
                    a.msg = h.name();
                    a.unit = killer.self;
                    a.tile_target = target->residence;
                    k.push(std::move(a));
                }
            }
        })
        .on<WaitEvent>("Astrohunting", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            // Waiting needs neither a kill nor an empty armor list; the one condition is an
            // opposing unit to jump to. Bursts are pushed first and the jump last, as in the death
            // hook.
            Unit* target = k.closest_opposing(e.unit);
            if (!target) return;
            k.push(k.damage_tiles(e.unit, 100 * h.level(), "astral", "Astral", 1, h.name()));
            k.push(k.damage_tiles(e.unit, 100 * h.level(), "lightning", "Zap", 1, h.name()));
            k.push(k.teleport_to(e.unit, target->residence, h.name()));
        });

    r.trait("AuroraChant")
        .on<TurnEvent>("AuroraChant", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            if (!k.foes_present()) return;
            // The loop walks a copy of the buffs, so it stays valid even if something set off by
            // the pushes changes the unit's own list.
            const std::vector<Buff> buffs = e.unit.Buffs;
            // Each Meditate held strikes by itself, with 5 damage for each turn it has left, once
            // per level. One with 4 turns at level 2 gives two strikes of 20. The new Meditate is
            // pushed after this loop, so the strikes are counted from turns gathered earlier.
            for (const Buff& b : buffs)
                if (b.name == "Meditate")
                    RuleKit::repeat(h.level(), [&] {
                        k.push(k.damage_closest(e.unit, 5.0 * static_cast<double>(b.duration), "ice", "Bastral", h.name()));
                    });
            // The price of the chant is a flat 25 that does not grow with the level, so higher
            // levels gain strength at the same cost.
            k.push(k.damage_self(e.unit, 25, "astral", "Bastral", h.name()));
            k.push(k.buff_on("Meditate", e.unit, e.unit, h.level(), "Aurora Chant"));
        })
        .on<InvokeEvent>("AuroraChant", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            Unit& p = *k.player();
            if (!k.foes_present()) return;
            // The same chant as the turn hook, set off by an invocation. Strikes are again worked
            // out before the new Meditate is added, and that order must stay if the two are to
            // agree.
            RuleKit::for_buffs(p, "Meditate", [&](const Buff& b) {
                for (int64_t i = 0; i < RuleKit::times(h); ++i)
                    k.push(k.damage_closest(p, 5 * static_cast<double>(b.duration), "ice", "Bastral", h.name()));
            });
            k.push(k.damage_self(p, 25, "astral", "Bastral", h.name()));
            hook_kit::self_buff(k, p, "Meditate", h.level(), "Aurora Chant");
        });

    r.trait("Bash")
        .on<AttackEvent>("Bash", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // The sweep needs exactly one hand in use. Its strength is 30% of maximum life, not of
            // what is left, so wounds do not weaken it: a maximum of 200 gives 60.
            if (e.attacker.get_hands_used() == 1) k.push(k.hits_in_range(e.attacker, 0.3 * e.attacker.HP_max, 1, 1, h.name()));
        });

    r.trait("Batform")
        .on<HitEvent>("Batform", by::attacker, [](RuleKit& k, HitEvent& e, const Held&) {
            // A unit at full life skips the loop, so no empty heals are pushed. The strength comes
            // from Batform buffs the attacker holds, not from the level of the trait.
            if (e.attacker.HP >= e.attacker.HP_max) return;
            // Several Batform buffs heal one by one: durations 3 and 4 push heals of 15 and 20.
            for (int64_t dur : RuleKit::durations(e.attacker, "Batform")) k.push(k.heal(5.0 * double(dur), e.attacker, e.attacker, "Batform"));
        })
        .on<DamageEvent>("Batform", by::defender, [](RuleKit& k, DamageEvent& e, const Held& h) {
            // The addresses are compared, so this answers only damage that the unit did to itself.
            // That is how the buff read by the hit hook is gained: 2 turns per level each time.
            if (e.attacker == &e.defender) k.push(k.buff_on("Batform", e.defender, e.defender, 2 * h.level(), h.name()));
        });

    r.trait("BlightCult")
        .on<DeathEvent>("BlightCult", by::player, [](RuleKit& k, DeathEvent& e, const Held& h) {
            if (!e.killer) return;
            Unit& player = *k.player();
            // A death with no killer has already returned above. What is left must be the death of
            // an ally while foes are still present, and the curse goes out from the player, not
            // from the tile where the ally fell.
            if (e.ally_died() && k.foes_present())
                k.push(k.damage_path_range(player, 50 * h.level(), "death", "Curse", 1, 4, h.name()));
        })
        .on<LevelEntryEvent>("BlightCult", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            // Three priests for each time that times(h) counts, so entering a level scales with
            // the trait, while the learning hook below calls a fixed three. Other summoning traits
            // in this function split the two cases in the same way.
            hook_kit::summon_allies(k, "blightpriest", e.unit, 3 * RuleKit::times(h), h.name());
        })
        .on<LearnEvent>("BlightCult", by::learned, [](RuleKit& k, LearnEvent& e, const Held& h) {
            hook_kit::learn_summons(k, e.player, "blightpriest", 3, h.name());
        });

    r.trait("Bloodcalling")
        .on<AllyGainEvent>("Bloodcalling", by::player, stronger_summon("Hemogoblin"))
        .on<BuffEvent>("Bloodcalling", by::source, [](RuleKit& k, BuffEvent& e, const Held& h) {
            // BuffEvent is raised for buffs of many names, so the name test has to come first.
            // What follows runs for a Bleed laid by the holder, whichever rule laid it.
            if (!e.is("Bleed")) return;
            // Two separate rewards: one random ally gains speed, and each Hemogoblin gains damage
            // of 2 per level. A Hemogoblin can also be the random ally and then gets both.
            k.push(k.bonus("apply_bonus_random_ally", *e.source, "speed", h.level(), h.name()));
            for (Unit* g : k.allies_named("Hemogoblin")) k.push(k.bonus_on(*g, *e.source, "damage", 2 * h.level(), h.name()));
        })
        .on<LevelEntryEvent>("Bloodcalling", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            hook_kit::summon_allies(k, "Hemogoblin", e.unit, 1, h.name());
        })
        .on<DamageEvent>("Bloodcalling", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            Unit& a = *e.attacker;
            // Self-inflicted damage is the trigger here: attacker and defender must be the same
            // object, and the unit must be below full life. Blows against others return at this
            // line.
            if (a.HP >= a.HP_max || &a != &e.defender) return;
            k.push(k.bonus("apply_bonus_random_ally", a, "speed", h.level(), h.name()));
            for (UnitRef r : k.allies())
                if (Unit* u = k.get(r); u && !k.is_player(*u) && u->type() && u->type()->title == "Hemogoblin")
                    k.push(k.bonus_on(*u, a, "damage", 2 * h.level(), h.name()));
        })
        .on<LearnEvent>("Bloodcalling", by::learned, [](RuleKit& k, LearnEvent& e, const Held& h) {
            hook_kit::learn_summons(k, e.player, "Hemogoblin", 1, h.name());
        })
        .on<InterventionEvent>("Bloodcalling", by::unit, [](RuleKit& k, InterventionEvent& e, const Held& h) {
            k.push(k.summon("Hemogoblin", e.unit, h.name()));
        });

    r.trait("BloodDance")
        .on<StepEvent>("BloodDance", by::unit, [](RuleKit& k, StepEvent& e, const Held& h) {
            // buff_copy can come back empty, in which case nothing is pushed. The copy is made
            // once with 25 turns and then handed to buff_targets, which spreads it around the
            // dancing unit.
            if (auto b = k.buff_copy("Bleed", e.unit, e.unit, 25)) k.push(k.buff_targets(e.unit, *b, "Bleed", 1, 2, false, h.name()));
        });

    r.trait("BloodRetort")
        .on<TurnEvent>("BloodRetort", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            if (!k.foes_present()) return;
            // One bleeding dead is called per level, while the blood paid on the next line stays
            // at 25 however many were called.
            RuleKit::repeat(h.level(), [&] { k.push(k.summon("bleedingdead", e.unit, h.name())); });
            k.push(k.damage_self(e.unit, 25, "blood", "Blood", h.name()));
        })
        .on<InvokeEvent>("BloodRetort", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            Unit& p = *k.player();
            if (!k.foes_present()) return;
            hook_kit::summon_allies(k, "bleedingdead", p, RuleKit::times(h), h.name());
            k.push(k.damage_self(p, 25, "blood", "Blood", h.name()));
        })
        .on<DamageEvent>("BloodRetort", by::defender, [](RuleKit& k, DamageEvent& e, const Held& h) {
            // The attacker is not looked at, so damage that the unit deals to itself is answered
            // as well as blows from others. At level 2 the answer is 100.
            k.push(k.damage_path_range(e.defender, 50 * h.level(), "blood", "Blood", 1, 4, h.name()));
        });

    r.trait("BurningOoze")
        .on<AttackEvent>("BurningOoze", by::player, [](RuleKit& k, AttackEvent& e, const Held& h) {
            Unit* p = k.player();
            // Reacts to attackers marked "ally". Both blows name the player as their source
            // instead of the ally that struck, so the player is the one they are credited to.
            if (e.attacker.object_type != "ally") return;
            k.push(k.damage_on(e.defender, p, 10 * h.level(), "poison", "PoisonHit", h.name()));
            k.push(k.damage_on(e.defender, p, 10 * h.level(), "fire", "Flame", h.name()));
        })
        .on<LevelEntryEvent>("BurningOoze", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            hook_kit::summon_allies(k, "ooze", e.unit, RuleKit::times(h), h.name());
        })
        .on<LearnEvent>("BurningOoze", by::learned, [](RuleKit& k, LearnEvent& e, const Held& h) {
            hook_kit::learn_summons(k, e.player, "ooze", 1, h.name());
        });

    r.trait("ChannelDeath")
        .on<TurnEvent>("ChannelDeath", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            if (!k.foes_present()) return;
            // The level counts twice: it sets the damage of the bursts and, through range_of, how
            // far they reach.
            const int range = RuleKit::range_of(h.level());
            k.push(k.damage_tiles(e.unit, 100 * h.level(), "ice", "Ice", range, h.name()));
            k.push(k.damage_tiles(e.unit, 100 * h.level(), "death", "Curse", range, h.name()));
            k.push(k.damage_self(e.unit, 25, "ice", "Ice", h.name()));
        })
        .on<DeathEvent>("ChannelDeath", by::killer, [](RuleKit& k, DeathEvent& e, const Held& h) {
            Unit& killer = *e.killer;
            // A fallen Cadaver raises no new one, which stops a chain where a body is raised,
            // killed and raised again without end. The test uses the unit's shown name, whereas
            // the summon on the next line takes the lower-case key.
            if (e.dying.get_name() != "Cadaver")
                k.push(k.summon("cadaver", killer, h.name()));
        })
        .on<InvokeEvent>("ChannelDeath", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            Unit& p = *k.player();
            if (!k.foes_present()) return;
            const int range = RuleKit::range_of(h.level());
            k.push(k.damage_tiles(p, 100 * h.level(), "ice", "Ice", range, h.name()));
            k.push(k.damage_tiles(p, 100 * h.level(), "death", "Curse", range, h.name()));
            k.push(k.damage_self(p, 25, "ice", "Ice", h.name()));
        });

    r.trait("DeathCurse")
        .on<DeathEvent>("DeathCurse", by::dying, [](RuleKit& k, DeathEvent& e, const Held& h) {
            // A death may have no killer, hence the test. The dying unit is named as the source of
            // the Doom, and the 5 turns do not depend on the level.
            if (e.killer) k.push(k.buff_on("Doom", *e.killer, e.dying, 5, h.name()));
        });

    r.trait("DoomBlade")
        .on<AttackEvent>("DoomBlade", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // The Doom already on the target is copied before a new one is laid, so the fresh 5
            // turns can't feed the bursts of this same attack.
            const std::vector<Buff> old = RuleKit::buffs_named(e.defender, "Doom");
            k.push(k.buff_on("Doom", e.defender, e.attacker, 5, h.name()));
            // Each earlier Doom bursts by itself for 10 per turn left, centered on the attacker:
            // one with 5 turns gives 50. A first attack on a clean target lays Doom and bursts
            // nothing.
            for (const Buff& b : old)
                k.push(k.damage_tiles(e.attacker, 10 * static_cast<double>(b.duration), "death", "Curse", 2, h.name()));
        })
        .on<HitEvent>("DoomBlade", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.buff_on("Doom", e.defender, e.attacker, 5, h.name()));
            for (int64_t dur : RuleKit::durations(e.defender, "Doom"))
                k.push(k.damage_tiles(e.attacker, 10 * double(dur), "death", "Curse", 2, h.name()));
        });

    r.trait("Elding")
        .on<HitEvent>("Elding", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            // The shape of the bolt depends on distance: a line when the two units stand side by
            // side, a path when there is a gap between them. The strength is the same for both.
            const char* how = k.adjacent(e.attacker, e.defender) ? "magic_damage_tiles_in_line" : "magic_damage_tiles_in_path";
            k.push(k.damage_toward(how, e.attacker, e.defender, 40 * h.level(), "lightning", "Zap", h.name()));
        })
        .on<DodgeEvent>("Elding", by::defender, [](RuleKit& k, DodgeEvent& e, const Held& h) {
            k.push(k.damage_path_range(e.defender, 40 * h.level(), "lightning", "Zap", 99, 3, h.name()));
        });

    r.trait("FireHealing")
        .on<HitEvent>("FireHealing", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.buff_on("Scorch", e.defender, e.attacker, 2 * h.level(), h.name()));
        })
        .on<DamageEvent>("FireHealing", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            Unit& a = *e.attacker;
            // The burn given by the hit hook is not what heals; the damage must be of type fire
            // and the attacker below full life. The amount is the trait's base times its level, so
            // a base of 10 at level 2 heals 20.
            if (a.HP < a.HP_max && e.type == "fire") k.push(k.heal(h.base() * h.level(), a, a, h.name()));
        });

    r.trait("FrenziedChant")
        .on<TurnEvent>("FrenziedChant", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            if (!k.foes_present()) return;
            // One round of attacks on adjacent units per level. The Inflame that follows also
            // grows with the level, 5 turns for each, while the 25 psychic damage paid at the end
            // does not.
            RuleKit::repeat(h.level(), [&] { k.push(k.attack_adjacent(e.unit, 1, h.name())); });
            k.push(k.buff_on("Inflame", e.unit, e.unit, 5 * h.level(), "Frenzied Chant"));
            k.push(k.damage_self(e.unit, 25, "psychic", "Psychic", h.name()));
        })
        .on<InvokeEvent>("FrenziedChant", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            Unit& p = *k.player();
            if (!k.foes_present()) return;
            // Attacks, Inflame, then the price, in the same order as the turn hook. Adjust both
            // together so that invoking and taking a turn stay equal.
            for (int64_t i = 0; i < RuleKit::times(h); ++i) k.push(k.attack_adjacent(p, 1, h.name()));
            hook_kit::self_buff(k, p, "Inflame", 5 * h.level(), "Frenzied Chant");
            k.push(k.damage_self(p, 25, "psychic", "Psychic", h.name()));
        });

    r.trait("Frostpulse")
        .stat(Stat::encumbrance, "Frostpulse", [](const StatCtx& c) -> double { return 5 * c.L; })
        .on<TurnEvent>("Frostpulse", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            if (!k.is_player(e.unit) || !k.foes_present()) return;
            // Weight is a strength here: level 2 with a total weight of 30 gives 5 * 2 * 30 = 300
            // ice damage. The reach grows with the level too.
            k.push(k.damage_tiles(e.unit, 5 * h.level() * e.unit.get_total_weight(), "ice", "Ice", RuleKit::range_of(h.level()), h.name()));
        })
        .on<InterventionEvent>("Frostpulse", by::unit, [](RuleKit& k, InterventionEvent& e, const Held& h) {
            // An intervention brings its own list of foes, so that list is tested instead of
            // foes_present, and an empty one ends the handler.
            if (e.foes.empty()) return;
            k.push(k.damage_tiles(e.unit, 5.0 * e.unit.get_total_weight() * h.level(), "ice", "Ice",
                                  static_cast<int>(whole(h.level())), h.name()));
        });

    r.trait("Geistform")
        .on<TurnEvent>("Geistform", by::unit, [](RuleKit& k, TurnEvent& e, const Held&) {
            if (!k.is_player(e.unit) || !k.foes_present()) return;
            const std::vector<Buff> buffs = e.unit.Buffs;
            for (const Buff& b : buffs) {
                // Reacts to the buff, not to the trait's level: a Crystalform with 6 turns left
                // heals 6 and freezes each enemy that still resolves for 6 turns. Two such buffs
                // do it twice.
                if (b.name != "Crystalform") continue;
                const double d = static_cast<double>(b.duration);
                k.push(k.heal(d, e.unit, e.unit, "Crystalform"));
                for (UnitRef r : k.enemies())
                    if (Unit* foe = k.get(r)) k.push(k.buff_on("Freeze", *foe, e.unit, d, "Crystalform"));
            }
        })
        .on<WaitEvent>("Geistform", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            // Needs both foes and a Crystalform. Without either of them, waiting has no special
            // effect through this trait.
            if (!k.foes_present() || !e.unit.has_buff("Crystalform")) return;
            k.log("[color=#c07070]", h.name() + " performs your 'game turn' actions...");
            // Runs the turn check for the unit from inside the wait handler, so its turn effects
            // come on top of the usual turn. A turn hook that itself led back to a wait would
            // loop. The log line is written first so that the player reads the cause before the
            // effects.
            EventTurn::check(k, e.unit);
        })
        .on<InvokeEvent>("Geistform", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            hook_kit::self_buff(k, *k.player(), "Crystalform", 5 * h.level(), h.name());
        });

    r.trait("GoreTide")
        .on<TurnEvent>("GoreTide", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            if (!k.is_player(e.unit) || !k.foes_present()) return;
            // Missing life times level is the damage: 100 maximum with 70 left at level 2 gives
            // 60. At full life the product is 0 and the lower bound of 1 takes over, so the burst
            // still goes out.
            k.push(k.damage_tiles(e.unit, std::max(1.0, (e.unit.HP_max - e.unit.HP) * h.level()), "blood", "Blood", 3, h.name()));
        })
        .on<LearnEvent>("GoreTide", by::learned, [](RuleKit& k, LearnEvent& e, const Held&) {
            hook_kit::learn_life(k, e.player, "[color=#ff1010]Gore Tide[/color]! [color=#707070]+50 life[/color]", 50, 4);
        })
        .on<InterventionEvent>("GoreTide", by::unit, [](RuleKit& k, InterventionEvent& e, const Held& h) {
            if (e.foes.empty()) return;
            // The same sum as on a turn, so a wounded unit intervenes more strongly. Keep the two
            // in step.
            k.push(k.damage_tiles(e.unit, std::max(1.0, (e.unit.HP_max - e.unit.HP) * h.level()), "blood", "Blood", 3,
                                  h.name()));
        });

    r.trait("Hemokinesis")
        .on<HitEvent>("Hemokinesis", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.buff_on("Bleed", e.defender, e.attacker, 5, h.name()));
        })
        .on<BuffEvent>("Hemokinesis", by::source, [](RuleKit& k, BuffEvent& e, const Held& h) {
            // The Bleed laid by the hit hook is one that can set this off, but so can a Bleed from
            // another trait, as long as the holder is its source.
            if (e.is("Bleed")) k.push(k.damage_path_range(*e.source, 30 * h.level(), "blood", "Blood", 2, 4, h.name()));
        });

    r.trait("HungryGrave")
        .on<DeathEvent>("HungryGrave", by::player, [](RuleKit& k, DeathEvent&, const Held& h) {
            Unit& player = *k.player();
            // bonus_on is used to fill in the amount, type and source, and the action is then
            // turned into another kind: a new name, the fixed target cleared, and a tag set in its
            // place. The clearing matters, since the action would otherwise still name the player
            // as its target.
            Action a = k.bonus_on(player, player, "damage", 10 * h.level(), h.name());
            a.name = "apply_bonus_ally_random_of_tag";
            a.target = {};
            a.tag = "[color=#a0a000]Undead[/color]";
            k.push(std::move(a));
        })
        .on<LevelEntryEvent>("HungryGrave", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            hook_kit::summon_allies(k, "HonoredDead", e.unit, RuleKit::times(h), h.name());
        })
        .on<LearnEvent>("HungryGrave", by::learned, [](RuleKit& k, LearnEvent& e, const Held& h) {
            hook_kit::learn_summons(k, e.player, "HonoredDead", 1, h.name());
        })
        .on<ReshapeEvent>("HungryGrave", by::summoner, [](RuleKit&, ReshapeEvent& e, const Held&) {
            // Gives a familiar the same tag text that the death hook looks for, markup included,
            // so it becomes one of the units that can receive the bonus. Changing one text without
            // the other would part them.
            if (e.familiar) e.kind.tags.push_back("[color=#a0a000]Undead[/color]");
        });

    r.trait("Immolation")
        .on<TurnEvent>("Immolation", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            // opposing_list picks the side from the unit's own point of view, so the same hook
            // works for a holder on either side.
            k.push(k.buff_area(e.unit, "Scorch", 10 * h.level(), "Burn", 1, k.opposing_list(e.unit), h.name()));
        });

    r.trait("Incinerate")
        .on<HitEvent>("Incinerate", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            // The flame is centered on the tile of the struck unit, though the attacker is its
            // source. The 20 damage is fixed and takes no account of the level.
            k.push(k.damage_tiles_at(e.attacker, 20, "fire", "Flame", 1, e.defender.residence, h.name()));
        });

    r.trait("Kendo")
        .stat(Stat::speed, "Kendo", [](const StatCtx& c) -> double { return 3 * c.L; })
        .stat(Stat::inflex, "Kendo", [](const StatCtx& c) -> double { return -1 * c.L; })
        .on<StepEvent>("Kendo", by::unit, [](RuleKit& k, StepEvent& e, const Held& h) {
            // One round of attacks per whole level for each step. The extra attack hook below
            // gives the same number, so moving and attacking are rewarded alike.
            for (int64_t i = 0; i < whole(h.level()); ++i) k.push(k.attack_adjacent(e.unit, 1, h.name()));
        })
        .on<ExtraAttackEvent>("Kendo", by::attacker, [](RuleKit& k, ExtraAttackEvent& e, const Held& h) {
            RuleKit::repeat(h.level(), [&] { k.push(k.attack_adjacent(e.attacker, 1, h.name())); });
        });

    r.trait("Kerjata")
        .stat(Stat::speed, "Kerjata", [](const StatCtx& c) -> double { return 5 * c.L; })
        .stat(Stat::inflex, "Kerjata", [](const StatCtx& c) -> double { return -1 * c.L; })
        .on<StepEvent>("Kerjata", by::unit, [](RuleKit& k, StepEvent& e, const Held& h) {
            // The level counts twice, as the number of bolts and as a factor in each. With a speed
            // of 10, level 2 gives two bolts of 20, and level 3 gives three of 30. The total thus
            // grows with the square of the level.
            const int64_t n = whole(h.level());
            for (int64_t i = 0; i < n; ++i)
                k.push(k.damage_path_range(e.unit, e.unit.get_SPEED() * h.level(), "lightning", "Zap", 1, 2, h.name()));
            // Charge is added after the bolts have been worked out, so it has no part in the speed
            // they were counted from.
            k.push(k.buff_on("Charge", e.unit, e.unit, h.level(), h.name()));
        })
        .on<InvokeEvent>("Kerjata", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            Unit& p = *k.player();
            for (int64_t i = 0; i < RuleKit::times(h); ++i)
                k.push(k.damage_path_range(p, p.get_SPEED() * h.level(), "lightning", "Zap", 1, 2, h.name()));
            hook_kit::self_buff(k, p, "Charge", h.level(), h.name());
        });

    r.trait("MassMind")
        .on<TurnEvent>("MassMind", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            if (!k.is_player(e.unit)) return;
            RuleKit::repeat(h.level(), [&] { k.push(k.summon("GlintingBlade", e.unit, h.name())); });
            // The count is that of the whole ally list, which includes the player. Four entries at
            // level 2 give 5 * 2 * 4 = 40 psychic damage.
            const double d = 5 * h.level() * static_cast<double>(k.allies().size());
            k.push(k.damage_range(e.unit, d, "psychic", "Psychic", 300, RuleKit::range_of(h.level()), h.name()));
        })
        .on<InterventionEvent>("MassMind", by::unit, [](RuleKit& k, InterventionEvent& e, const Held& h) {
            const double d = 5.0 * static_cast<double>(k.allies().size()) * h.level();
            // The second bound stops at 100 blades however high the level is. The damage on the
            // next line has no such bound.
            for (int64_t i = 0; i < whole(h.level()) && i < 100; ++i) k.push(k.summon("GlintingBlade", e.unit, h.name()));
            k.push(k.damage_range(e.unit, d, "psychic", "Psychic", 300, static_cast<int>(whole(h.level())), h.name()));
        });

    r.trait("MasterBleed")
        .spares<AttackEvent>("Bleed", "attacker's buffs")
        .spares<StepEvent>("Bleed", "walking buffs")
        .on<AttackEvent>("MasterBleed", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // The attacker makes itself bleed, and that is the fuel for the damage hook below,
            // which does nothing for a unit without Bleed. The two spares entries above name this
            // same buff.
            k.push(k.buff_on("Bleed", e.attacker, e.attacker, 5 * h.level(), h.name()));
        })
        .on<DamageEvent>("MasterBleed, damaged", by::defender, [](RuleKit& k, DamageEvent& e, const Held& h) {
            // All three are needed: an attacker, a Bleed on the wounded unit, and an attacker who
            // is on the enemy side. Damage the unit does to itself therefore gives no answer when
            // it is not an enemy. The null test must stay first, because the last test
            // dereferences the attacker.
            if (!e.attacker || !e.defender.has_buff("Bleed") || !k.in_enemies(*e.attacker)) return;
            // The added 1 means that a Bleed at its very end still strikes back. With 4 turns at
            // level 2 the answer is 5 * 2 * 5 = 50.
            const double bled = 1 + static_cast<double>(RuleKit::turns_of(e.defender, "Bleed"));
            k.push(k.damage_toward("magic_damage_tiles_in_path", e.defender, *e.attacker, 5 * h.level() * bled, "blood",
                                   "Blood", h.name()));
        });

    r.trait("MasterDoom")
        .buff_stat(Stat::armor, "Doom with MasterDoom", "Doom", [](const StatCtx& c) -> double { return 2 * c.d; })
        .on<DeathEvent>("MasterDoom", by::player, [](RuleKit& k, DeathEvent&, const Held& h) {
            Unit& player = *k.player();
            // A death seen by the player lays Doom on the player, with no test of who died. This
            // keeps up the Doom that the armor above and the retaliation below both draw on.
            k.push(k.buff_on("Doom", player, player, 10 * h.level(), h.name()));
        })
        .on<AttackEvent>("MasterDoom", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (!k.adjacent(e.attacker, e.defender)) return;
            // Only the last Doom in the list counts, not the sum: durations 3 and 8 at level 2
            // give 16. With none, m is 0 and no action is pushed; the empty test is also what
            // makes back() valid.
            const std::vector<int64_t> dooms = RuleKit::durations(e.defender, "Doom");
            const double m = dooms.empty() ? 0 : static_cast<double>(dooms.back()) * h.level();
            if (m > 0) k.push(k.damage_on(e.attacker, &e.defender, m, "death", "Curse", h.name()));
        });

    r.trait("MasterRepulsion")
        .buff_stat(Stat::block, "Repulsion with MasterRepulsion", "Repulsion", [](const StatCtx& c) -> double { return c.d; })
        .on<TurnEvent>("MasterRepulsion", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            if (!k.is_player(e.unit)) return;
            k.push(k.buff_on("Repulsion", e.unit, e.unit, 10 * h.level(), h.name()));
        })
        .on<BuffEvent>("MasterRepulsion", by::source, [](RuleKit&, BuffEvent& e, const Held& h) {
            if (!e.is("Repulsion")) return;
            // Makes a Repulsion laid by the holder last longer by the level. It changes the event
            // before the buff is settled and pushes no action, so it can't set itself off again.
            e.lengthen(h.name(), h.level());
        })
        .on<ResistEvent>("MasterRepulsion", by::attacker, [](RuleKit&, ResistEvent& e, const Held& h) {
            // Written as an early return: damage that is neither psychic nor astral leaves. After
            // that each Repulsion on the attacker adds its own duration, so 10 and 4 turns add 14
            // in all.
            if (e.type != "psychic" && e.type != "astral") return;
            for (const Buff& b : RuleKit::buffs_named(e.attacker, "Repulsion")) e.add(static_cast<double>(b.duration), h.name());
        });

    r.trait("MasterScorch")
        .on<AttackEvent>("MasterScorch", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on("Scorch", e.defender, e.defender, h.level(), h.name()));
            // Sums the turns of the defender's Scorch buffs, so many small burns count as much as
            // one long one. With a sum of 0 there is nothing to strike with, and the next line
            // leaves.
            const double s = RuleKit::total_duration(e.defender, {"Scorch"});
            if (s <= 0) return;
            // With 6 turns at level 2 the area takes 60. The attacker then gets a blow of the same
            // size by name, so that one standing beyond the area is still answered.
            k.push(k.damage_tiles(e.defender, 5 * s * h.level(), "fire", "Flame", 1, h.name()));
            k.push(k.damage_on(e.attacker, &e.defender, 5 * s * h.level(), "fire", "Flame", h.name()));
        })
        .on<TickEvent>("MasterScorch", by::unit, [](RuleKit&, TickEvent& e, const Held&) {
            // Sets the spared flag for Scorch alone; other buffs tick as usual. The retaliation
            // above relies on Scorch building up.
            if (e.buff.name == "Scorch") e.spared = true;
        });

    r.trait("MavetKa")
        .on<HitEvent>("MavetKa", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.damage_on(e.defender, &e.attacker, 35 * h.level(), "death", "Curse", h.name()));
        })
        .on<HealEvent>("MavetKa", by::healed, [](RuleKit& k, HealEvent& e, const Held& h) {
            // A heal is turned into a curse on the closest target, with 35 per level whatever the
            // size of the heal. Together with the hit hook, the holder strikes both when hitting
            // and when being healed.
            k.push(k.damage_closest(e.healed, 35.0 * h.level(), "death", "Curse", h.name()));
        });

    r.trait("MirrorImage")
        .stat(Stat::dodge, "MirrorImage", [](const StatCtx& c) -> double { return 10 * c.L; })
        .stat(Stat::inflex, "MirrorImage", [](const StatCtx& c) -> double { return -1 * c.L; })
        .on<DodgeEvent>("MirrorImage", by::defender, [](RuleKit& k, DodgeEvent& e, const Held& h) {
            // One copy per time counted from the level for each attack dodged. The inflex lost
            // through this trait is the price of the added dodge.
            for (int64_t i = 0; i < RuleKit::times(h); ++i) k.push(k.summon("psychomorph", e.defender, h.name()));
        });

    r.trait("Murmillo")
        .step(Stat::block_chance, "Murmillo", [](const StatCtx& c, double v) -> double { return v + 5 * c.L; })
        .step(Stat::block_more, "Murmillo", [](const StatCtx& c, double v) -> double {
                // A step receives the value so far and must return it, changed or not; returning
                // just the addition would lose what earlier steps built. Either weapon pointer may
                // be null, and the off hand counts only while two hands are in use.
                if (c.u.weapon_main) v += c.L * 0.3 * c.u.weapon_main->arm;
                if (c.u.get_hands_used() == 2 && c.u.weapon_off) v += c.L * 0.3 * c.u.weapon_off->arm;
                return v;
            })
        .stat(Stat::block, "Murmillo", [](const StatCtx& c) -> double { return 60 * c.L; })
        .stat(Stat::armor, "Murmillo", [](const StatCtx& c) -> double { return 50 * c.L; })
        .on<BlockEvent>("Murmillo", by::defender, [](RuleKit& k, BlockEvent& e, const Held& h) {
            // The sweep has a fixed strength of 50 and is the same each time, so it is built once
            // and pushed as often as the level allows.
            const Action sweep = k.hits_in_range(e.defender, 50, 1, 1, h.name());
            for (int64_t i = 0; i < RuleKit::times(h); ++i) k.push(sweep);
        });

    r.trait("Nartaka")
        .on<HitEvent>("Nartaka", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            // Two attributes are multiplied, so raising either one raises the worth of the other:
            // 12 and 10 give 120. The level of the trait has no part in the sum.
            k.push(k.damage_range(e.attacker, e.attacker.get_total_DEX() * e.attacker.get_total_WIL(), "lightning", "Zap", 1, 4, h.name()));
        })
        .on<StepEvent>("Nartaka", by::unit, [](RuleKit& k, StepEvent& e, const Held& h) {
            k.push(k.damage_range(e.unit, e.unit.get_total_DEX() * e.unit.get_total_WIL(), "lightning", "Zap", 1, 4, h.name()));
        });

    r.trait("Necromancy")
        .on<AttackEvent>("Necromancy", by::player, [](RuleKit& k, AttackEvent& e, const Held& h) {
            Unit* p = k.player();
            // The ally list includes the player, so the player's own attacks have to be ruled out
            // separately. The curse names the player as its source.
            if (k.in_allies(e.attacker) && !k.is_player(e.attacker)) k.push(k.damage_on(e.defender, p, 5 * h.level(), "death", "Curse", h.name()));
        })
        .on<InvokeEvent>("Necromancy", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            Unit& p = *k.player();
            // The speed goes to undead that are already there. Cadavers from this same invocation
            // are called after the loop, so they can't be among those counted.
            for (Unit* a : hook_kit::allies_tagged(k, "[color=#a0a000]Undead[/color]")) k.push(k.bonus_on(*a, p, "speed", 5, h.name()));
            hook_kit::summon_allies(k, "cadaver", p, RuleKit::times(h), h.name());
        })
        .on<LevelEntryEvent>("Necromancy", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            // Calls the two kinds in pairs, so their numbers stay equal, and stops at 1000 pairs
            // whatever the level.
            for (int64_t i = 0; i < RuleKit::times(h) && i < 1000; ++i) {
                hook_kit::summon_allies(k, "skeleton", e.unit, 1, h.name());
                hook_kit::summon_allies(k, "skeleton_archer", e.unit, 1, h.name());
            }
        })
        .on<LearnEvent>("Necromancy", by::learned, [](RuleKit& k, LearnEvent& e, const Held& h) {
            hook_kit::learn_summons(k, e.player, "skeleton", 1, h.name());
            hook_kit::learn_summons(k, e.player, "skeleton_archer", 1, h.name());
        });

    r.trait("Overgrowth")
        .on<TurnEvent>("Overgrowth", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            if (!k.is_player(e.unit) || !k.foes_present()) return;
            for (UnitRef r : k.allies()) {
                Unit* a = k.get(r);
                if (!a || k.is_player(*a)) continue;
                const UnitType* kind = a->type();
                // Tags are compared as whole strings, color markup included, so a tag with other
                // markup would not match. A type that is missing is skipped before its tags are
                // touched.
                if (!kind || std::find(kind->tags.begin(), kind->tags.end(), "[color=#00a000]Plant[/color]") ==
                                 kind->tags.end())
                    continue;
                Action b;
                b.name = "apply_bonus";
                b.msg = h.name();
                b.origin = e.unit.self;
                b.target = a->self;
                b.bonus_type = "life";
                // Five percent of maximum life per level, but at most 1000 at a time. At level 2 a
                // plant with 4000 life gets 400, and one with 20000 gets 1000 instead of 2000. The
                // bound matters because a share of life that is added to life would otherwise feed
                // on itself turn after turn.
                b.amount = std::min(1000.0, 0.05 * h.level() * a->HP_max);
                k.push(std::move(b));
            }
            RuleKit::repeat(h.level(), [&] { k.push(k.summon("Gisa", e.unit, h.name())); });
        })
        .on<InvokeEvent>("Overgrowth", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            Unit& p = *k.player();
            if (!k.foes_present()) return;
            // The plants are strengthened first and new Gisa called afterwards, so the newcomers
            // of this invocation do not share in it. The amount and its bound match the turn hook.
            for (Unit* a : hook_kit::allies_tagged(k, "[color=#00a000]Plant[/color]"))
                k.push(k.bonus_on(*a, p, "life", std::min(1000.0, 0.05 * h.level() * a->HP_max), h.name()));
            hook_kit::summon_allies(k, "Gisa", p, RuleKit::times(h), h.name());
        })
        .on<AttackEvent>("Overgrowth", by::player, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // The player is excluded even if tagged as a plant. The vines are laid on whoever
            // struck the plant, with the player as their source.
            if (!k.is_player(e.defender) && RuleKit::tagged(e.defender, RuleKit::kPlantTag))
                k.push(k.buff_on("Entangle", e.attacker, *k.player(), h.level(), h.name()));
        })
        .on<ReshapeEvent>("Overgrowth", by::summoner, [](RuleKit&, ReshapeEvent& e, const Held&) {
            // The added tag makes a familiar count as a plant, which opens the rules above to it,
            // from the life bonus to the entangling answer.
            if (e.familiar) e.kind.tags.push_back("[color=#00a000]Plant[/color]");
        });

    r.trait("Parafrost")
        .buff_stat(Stat::armor, "Freeze with Parafrost", "Freeze", [](const StatCtx& c) -> double { return 2 * c.d; })
        .on<BuffEvent>("Parafrost", by::source, [](RuleKit&, BuffEvent& e, const Held& h) {
            if (!e.is("Freeze")) return;
            e.lengthen(h.name(), h.level());
        })
        .on<WaitEvent>("Parafrost", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            if (!k.foes_present()) return;
            // The unit's own Freeze is read before the new one is added below, so this wait
            // strikes with what was gathered before it. The damage is a product: 10 own turns
            // against a foe with 4 gives 40, and with no Freeze of its own the unit deals 0.
            const double own = static_cast<double>(RuleKit::turns_of(e.unit, "Freeze"));
            for (UnitRef r : k.enemies())
                if (Unit* foe = k.get(r); foe && foe->has_buff("Freeze"))
                    k.push(k.damage_on(*foe, &e.unit, static_cast<double>(RuleKit::turns_of(*foe, "Freeze")) * own, "ice", "Ice", h.name()));
            hook_kit::self_buff(k, e.unit, "Freeze", 10 * h.level(), h.name());
        });

    r.trait("Plaguedrinking")
        .on<TurnEvent>("Plaguedrinking", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            if (!k.foes_present()) return;
            // The whole enemy side takes Plague without regard to distance, 2 turns per level.
            // References that no longer resolve are passed over.
            for (UnitRef r : k.enemies())
                if (Unit* foe = k.get(r)) k.push(k.buff_on("Plague", *foe, e.unit, 2 * h.level(), "Plague Chant"));
            k.push(k.damage_self(e.unit, 25, "poison", "PoisonHit", h.name()));
        })
        .on<InvokeEvent>("Plaguedrinking", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            Unit& p = *k.player();
            if (!k.foes_present()) return;
            for (UnitRef r : k.enemies())
                if (Unit* foe = k.get(r)) k.push(k.buff_on("Plague", *foe, p, 2 * h.level(), "Plague Chant"));
            k.push(k.damage_self(p, 25, "poison", "PoisonHit", h.name()));
        })
        .on<AttackEvent>("Plaguedrinking", by::player, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // An ally's attack spreads the Plague, but the player is given as its source, so rules
            // that look at the source see the player.
            if (e.attacker.object_type == "ally")
                k.push(k.buff_on("Plague", e.defender, *k.player(), 2 * h.level(), h.name()));
        });

    r.trait("PoisonFamiliar")
        .on<AllyGainEvent>("PoisonFamiliar", by::player, stronger_summon("Tsuchigumo"))
        .on<BuffEvent>("PoisonFamiliar", by::source, [](RuleKit& k, BuffEvent& e, const Held& h) {
            // Either of two buffs will do. The damage pushed below is poison, not a buff, so this
            // handler does not lay the very thing that it waits for.
            if (!(e.is("Sickness") || e.is("Corrosion"))) return;
            k.push(k.bonus("apply_bonus_random_ally", *e.source, "dodge", 3 * h.level(), h.name()));
            for (Unit* s : k.allies_named("Tsuchigumo")) {
                // Each Tsuchigumo strikes with its own main weapon's damage, so strengthening it
                // also strengthens this answer. The level adds strikes and leaves the size of each
                // one alone.
                const double d = s->get_DMG_total(RuleKit::main_weapon(*s));
                RuleKit::repeat(h.level(), [&] { k.push(k.damage_range(*s, d, "poison", "PoisonHit", 1, 1, h.name())); });
            }
        })
        .on<LevelEntryEvent>("PoisonFamiliar", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            hook_kit::summon_allies(k, "Tsuchigumo", e.unit, 1, h.name());
        })
        .on<LearnEvent>("PoisonFamiliar", by::learned, [](RuleKit& k, LearnEvent& e, const Held& h) {
            hook_kit::learn_summons(k, e.player, "Tsuchigumo", 1, h.name());
        });

    r.trait("PoisonPalm")
        .on<HitEvent>("PoisonPalm", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.buff_on("Sickness", e.defender, e.attacker, 5, h.name()));
        })
        .on<AttackEvent>("PoisonPalm", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.damage_on(e.defender, &e.attacker, 30 * h.level(), "poison", "PoisonHit", h.name()));
        })
        .on<BuffEvent>("PoisonPalm", by::source, [](RuleKit& k, BuffEvent& e, const Held& h) {
            // An event may come without a target, and the next line dereferences it. The Sickness
            // laid by the hit hook meets this rule too, so one hit can lead to both blows below.
            if (!e.is("Sickness") || !e.target) return;
            k.push(k.damage_on(*e.target, e.source, 30 * h.level(), "poison", "PoisonHit", h.name()));
            k.push(k.damage_range(*e.source, 30 * h.level(), "poison", "PoisonHit", 3, 1, h.name()));
        });

    r.trait("Psychokinesis")
        .on<HitEvent>("Psychokinesis", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            // Strikes outward and then lays Repulsion on itself for 2 turns per level. The wait
            // hook gives the same pair, so the unit gains from standing still as well as from
            // landing a hit.
            k.push(k.damage_path_range(e.attacker, 30 * h.level(), "psychic", "Psychic", 1, 5, h.name()));
            k.push(k.buff_on("Repulsion", e.attacker, e.attacker, 2 * h.level(), h.name()));
        })
        .on<WaitEvent>("Psychokinesis", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            k.push(k.damage_path_range(e.unit, 30 * h.level(), "psychic", "Psychic", 1, 5, h.name()));
            hook_kit::self_buff(k, e.unit, "Repulsion", 2 * h.level(), h.name());
        });

    r.trait("Psychomorphism")
        .on<HitEvent>("Psychomorphism, an ally struck", by::player, [](RuleKit& k, HitEvent& e, const Held& h) {
            Unit& p = *k.player();
            // A dead player may still be reachable through the pointer, so life is tested
            // separately before a blow is made in the player's name.
            if (p.is_dead()) return;
            // The struck unit must be an ally other than the player, and the attacker an enemy.
            // Blows within one side therefore bring no answer.
            if (k.in_allies(e.defender) && !k.is_player(e.defender) && k.in_enemies(e.attacker)) {
                Action back = k.hit_on(e.attacker, p, 15, h.name());
                // The weapon is cleared after the hit is built, so the answer carries none. The
                // strikes in the next hook keep what hit_on gave them.
                back.weapon.reset();
                k.push(back);
            }
        })
        .on<HitEvent>("Psychomorphism, an ally striking", by::player, [](RuleKit& k, HitEvent& e, const Held& h) {
            Unit& p = *k.player();
            if (p.is_dead()) return;
            // The player's own hits return here. Without that test, the hits pushed below could
            // call this hook again, and the chain would have no end.
            if (!k.in_allies(e.attacker) || k.is_player(e.attacker) || !k.in_enemies(e.defender)) return;
            for (int64_t i = 0; i < RuleKit::times(h); ++i) k.push(k.hit_on(p, e.defender, 15, h.name()));
        });

    r.trait("Purge")
        .on<HitEvent>("Purge", by::attacker, [](RuleKit& k, HitEvent& e, const Held&) {
            // The list is copied because removing a buff changes the original. There is no filter
            // by name, so helpful buffs are stripped as well as harmful ones.
            const std::vector<Buff> buffs = e.defender.Buffs;
            for (const Buff& b : buffs) k.push(k.remove(e.defender, b, "enemy Purges you"));
        });

    r.trait("PurifyingDisplay")
        .on<AttackEvent>("PurifyingDisplay", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // Works on a copy, since the pushes remove entries from the list being walked. Four
            // ailments are cleared; others, such as Doom, stay.
            const std::vector<Buff> list = e.attacker.Buffs;
            for (const Buff& b : list)
                if (b.name == "Entangle" || b.name == "Freeze" || b.name == "Sickness" || b.name == "Bleed")
                    k.push(k.remove(e.attacker, b, h.name()));
        })
        .on<BlockEvent>("PurifyingDisplay", by::defender, [](RuleKit& k, BlockEvent& e, const Held& h) {
            const std::vector<Buff> buffs = e.defender.Buffs;
            for (const Buff& b : buffs)
                if (b.name == "Entangle" || b.name == "Freeze" || b.name == "Sickness" || b.name == "Bleed")
                    k.push(k.remove(e.defender, b, h.name()));
        })
        .on<ShrugEvent>("PurifyingDisplay", by::defender, [](RuleKit& k, ShrugEvent& e, const Held& h) {
            for (const Buff& b : std::vector<Buff>(e.defender.Buffs))
                if (b.title == "Entangle" || b.title == "Freeze" || b.title == "Sickness" || b.title == "Bleed")
                    k.push(k.remove(e.defender, b, h.name()));
        });

    r.trait("PurifyingStep")
        .on<StepEvent>("PurifyingStep", by::unit, [](RuleKit& k, StepEvent& e, const Held& h) {
            const std::vector<Buff> buffs = e.unit.Buffs;
            for (const Buff& b : buffs)
                if (b.title == "Doom" || b.title == "Corrosion" || b.title == "Scorch") k.push(k.remove(e.unit, b, h.name()));
        });

    r.trait("Rampage")
        .step(Stat::damage_more, "Rampage", [](const StatCtx& c, double v) -> double { return v + c.t * 0.1 * c.A4() * c.L; })
        .stat(Stat::armor, "Rampage", [](const StatCtx& c) -> double { return 50 * c.A4() * c.L; })
        .stat(Stat::encumbrance, "Rampage", [](const StatCtx& c) -> double { return c.A4() * c.L; })
        .on<HitEvent>("Rampage", by::defender, [](RuleKit& k, HitEvent& e, const Held& h) {
            // Being hit makes the defender attack those around it, and the one who struck is not
            // singled out: a distant attacker sets this off without being within its reach.
            for (int64_t i = 0; i < RuleKit::times(h); ++i) k.push(k.attack_adjacent(e.defender, 1, h.name()));
        });

    r.trait("RapidStrikes")
        .stat(Stat::dodge, "RapidStrikes", [](const StatCtx& c) -> double { return 2 * c.L; }, stat_when::main_bare_fist)
        .stat(Stat::damage, "RapidStrikes", [](const StatCtx& c) -> double { return 2 * c.L; }, stat_when::main_bare_fist)
        .on<AttackEvent>("RapidStrikes", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // The weapon used in this very attack decides, so an armed blow adds nothing. The
            // extra hits have a fixed strength of 20; the level raises their number.
            if (!RuleKit::bare_fist(e.weapon)) return;
            for (int i = 0; i < whole(h.level()); ++i) k.push(k.hit_with(e.attacker, e.defender, 20, e.weapon, h.name()));
        });

    r.trait("Sesha")
        .on<GuardEvent>("Sesha, guard", by::attacker, [](RuleKit&, GuardEvent& e, const Held&) {
            // With a total weapon size below 5, the guard value falls to 0 no matter how high it
            // was. The kind of guard is not tested, so the rule does not stop at blocks.
            if (e.attacker.get_total_weapon_size() < 5) e.value = 0;
        })
        .on<HitEvent>("Sesha", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.damage_range(e.attacker, 20 * e.attacker.get_total_DEX(), "astral", "Astral", 30, 2, h.name()));
        });

    r.trait("Slime")
        .on<AttackEvent>("Slime", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // Attacking and summoning both spread Corrosion, 5 turns per level. The two rules
            // further down turn it into damage.
            k.push(k.buff_some(e.attacker, "Corrosion", 5 * h.level(), "Corrode", 3, 3, h.name()));
        })
        .on<SummonEvent>("Slime", by::unit, [](RuleKit& k, SummonEvent& e, const Held& h) {
            k.push(k.buff_some(e.summoner, "Corrosion", 5 * h.level(), "Corrode", 3, 3, h.name()));
        })
        .on<InterventionEvent>("Slime", by::unit, [](RuleKit& k, InterventionEvent& e, const Held& h) {
            // Each Corrosion on each foe strikes separately: 5 turns at level 2 give 10 * 5 * 2 =
            // 100 poison.
            for (UnitRef r : e.foes)
                if (Unit* foe = k.get(r))
                    for (const Buff& b : foe->Buffs)
                        if (b.name == "Corrosion")
                            k.push(k.damage_on(*foe, &e.unit, 10.0 * static_cast<double>(b.duration) * h.level(),
                                               "poison", "PoisonHit", h.name()));
        })
        .on<ResistEvent>("Slime", by::attacker, [](RuleKit&, ResistEvent& e, const Held& h) {
            if (e.type != "poison" && e.type != "fire") return;
            // Here the turns are added as they stand, with no factor for the level: a Corrosion of
            // 5 turns adds 5 to a poison or fire blow.
            for (const Buff& b : RuleKit::buffs_named(e.defender, "Corrosion")) e.add(static_cast<double>(b.duration), h.name());
        });

    r.trait("Snakeform")
        .on<BuffEvent>("Snakeform", by::source, [](RuleKit& k, BuffEvent& e, const Held& h) {
            // Sickness laid on others gives the holder its form. The form is another buff, so
            // gaining it does not set this rule off again.
            if (e.is("Sickness")) k.push(k.buff_on("Snakeform", *e.source, *e.source, 2 * h.level(), h.name()));
        })
        .on<InterventionEvent>("Snakeform", by::unit, [](RuleKit& k, InterventionEvent& e, const Held&) {
            for (const Buff& b : std::vector<Buff>(e.unit.Buffs))
                if (b.name == "Snakeform")
                    k.push(k.heal(10.0 * static_cast<double>(b.duration), e.unit, e.unit, "Snakeform"));
        });

    r.trait("Sparkform")
        .on<LevelEntryEvent>("Sparkform", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            k.push(k.buff_on("Sparkform", e.unit, e.unit, h.level() * 10, h.name()));
        })
        .on<AttackEvent>("Sparkform", by::attacker, [](RuleKit& k, AttackEvent& e, const Held&) {
            // The bolts depend on the buff, which is first given on entering a level or on
            // learning. With 8 turns left, an attack gives 80; once it has run out, s is 0 and
            // nothing is pushed.
            const int64_t s = RuleKit::turns_of(e.attacker, "Sparkform");
            if (s > 0) k.push(k.damage_tiles(e.attacker, 10 * static_cast<double>(s), "lightning", "Zap", 2, "Sparkform"));
        })
        .on<LearnEvent>("Sparkform", by::learned, [](RuleKit& k, LearnEvent& e, const Held& h) {
            // buff_on can come back empty, and here that is tested because learning must go on
            // without the buff. The warning has a fixed key, so it is shown once and not at each
            // learning.
            if (auto a = k.buff_on("Sparkform", e.player, e.player, 10, h.name())) k.push(*a);
            else k.s.console.warn_once("learn-sparkform", "rules: the buff table lacks 'Sparkform'");
        });

    r.trait("StandGround")
        .on<WaitEvent>("StandGround", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            k.push(k.buff_on("Poise", e.unit, e.unit, 10 * h.level(), h.name()));
            // Poise is pushed ahead of the attacks. Both grow with the level, 10 turns and one
            // round of attacks for each.
            for (int64_t i = 0; i < whole(h.level()); ++i) k.push(k.attack_adjacent(e.unit, 1, h.name()));
        });

    r.trait("Static")
        .on<TurnEvent>("Static", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            // There is no test for foes and no factor for the level: the bolt is a fixed 10 on
            // each of the holder's turns.
            k.push(k.damage_path_range(e.unit, 10, "lightning", "Zap", 1, 99, h.name()));
        });

    r.trait("SummonGrika")
        .on<AllyGainEvent>("SummonGrika", by::player, stronger_summon("Grika"))
        .on<BuffEvent>("SummonGrika", by::source, [](RuleKit& k, BuffEvent& e, const Held& h) {
            // Freeze or Poise will do, as long as the holder is the source. One random ally then
            // gains armor, while each Grika gains damage and is healed.
            if (!(e.is("Freeze") || e.is("Poise"))) return;
            k.push(k.bonus("apply_bonus_random_ally", *e.source, "armor", 30 * h.level(), h.name()));
            for (Unit* g : k.allies_named("Grika")) {
                k.push(k.bonus_on(*g, *e.source, "damage", h.level(), h.name()));
                // The source of the heal comes before the unit to be healed. The amount is 30 per
                // level and does not depend on how hurt the Grika is.
                k.push(k.heal(30 * h.level(), *e.source, *g, h.name()));
            }
        })
        .on<LevelEntryEvent>("SummonGrika", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            hook_kit::summon_allies(k, "grika", e.unit, 1, h.name());
        })
        .on<WaitEvent>("SummonGrika", by::unit, [](RuleKit& k, WaitEvent&, const Held& h) {
            // Waiting gives up the holder's own action, and the Grikas attack instead, one round
            // each per time counted from the level.
            for (Unit* g : k.allies_named("Grika"))
                for (int64_t i = 0; i < RuleKit::times(h); ++i) k.push(k.attack_adjacent(*g, 1, h.name()));
        })
        .on<LearnEvent>("SummonGrika", by::learned, [](RuleKit& k, LearnEvent& e, const Held& h) {
            hook_kit::learn_summons(k, e.player, "grika", 1, h.name());
        });

    r.trait("SummonRedDragon")
        .on<AllyGainEvent>("SummonRedDragon", by::player, stronger_summon("Red Dragon"))
        .on<AttackEvent>("SummonRedDragon", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // An attack lays Inflame on the attacker itself. With the holder as source, this is
            // just what the next hook waits for, so attacking is a steady way to heal the dragon.
            k.push(k.buff_on("Inflame", e.attacker, e.attacker, 4 * h.level(), h.name()));
        })
        .on<BuffEvent>("SummonRedDragon", by::source, [](RuleKit& k, BuffEvent& e, const Held& h) {
            if (!e.is("Inflame")) return;
            k.push(k.bonus("apply_bonus_random_ally", *e.source, "damage", 3 * h.level(), h.name()));
            // The dragon is found by its shown name "Red Dragon", while the summons below use the
            // key "RedDragon". Both spellings are needed where they stand.
            for (Unit* d : k.allies_named("Red Dragon")) k.push(k.heal(20 * h.level(), *e.source, *d, h.name()));
        })
        .on<LevelEntryEvent>("SummonRedDragon", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            hook_kit::summon_allies(k, "RedDragon", e.unit, 1, h.name());
        })
        .on<LearnEvent>("SummonRedDragon", by::learned, [](RuleKit& k, LearnEvent& e, const Held& h) {
            hook_kit::learn_summons(k, e.player, "RedDragon", 1, h.name());
        });

    r.trait("TealCharge")
        .on<TurnEvent>("TealCharge", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            if (!k.foes_present()) return;
            k.push(k.buff_some(e.unit, "Charge", 5, "Charge", 1, 3, h.name(), true));
        });

    r.trait("Thunderblade")
        .on<HitEvent>("Thunderblade", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            // Speed sets the damage, 5 for each point, so a speed of 20 gives 100. The level is
            // not used.
            k.push(k.damage_path_range(e.attacker, 5 * e.attacker.get_SPEED(), "lightning", "Zap", 2, 99, h.name()));
        });

    r.trait("UnstableThirst")
        .on<HitEvent>("UnstableThirst", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            // The hit costs the attacker 15 fire damage, with the attacker named on both sides.
            // The cost is fixed, while the Inflame and the heal below grow with the level, so the
            // trade gets better as the trait rises.
            k.push(k.damage_on(e.attacker, &e.attacker, 15, "fire", "Flame", h.name()));
            k.push(k.buff_on("Inflame", e.attacker, e.attacker, 2 * h.level(), h.name()));
            k.push(k.heal(h.base() * h.level(), e.attacker, e.attacker, h.name()));
        });

    r.trait("Vinakinesis")
        .on<AttackEvent>("Vinakinesis", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on("Entangle", e.defender, e.attacker, 5, h.name()));
        })
        .on<HitEvent>("Vinakinesis", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.buff_on("Entangle", e.defender, e.attacker, 5, h.name()));
        })
        .on<BuffEvent>("Vinakinesis", by::player, [](RuleKit& k, BuffEvent& e, const Held& h) {
            Unit& p = *k.player();
            // The hook runs for the player, but an Entangle laid by someone else on the player's
            // side counts too. Source and target are both tested, since either may be missing and
            // both are dereferenced.
            if (!e.is("Entangle") || !e.source || !e.target || !k.in_allies(*e.source)) return;
            // A target that has mastered Entangle takes no damage from it here; the buff itself is
            // left as it is.
            if (e.target && k.has(*e.target, "MasterEntangle")) return;
            k.push(k.damage_on(*e.target, &p, 30 * h.level(), "poison", "PoisonHit", h.name()));
        });

    r.trait("Volkite")
        .stat(Stat::armor, "Volkite", [](const StatCtx& c) -> double { return c.weight() * 5; })
        .on<HitEvent>("Volkite", by::defender, [](RuleKit& k, HitEvent& e, const Held& h) {
            // Only an adjacent attacker sets off the fire, though it reaches out to 2 once lit.
            // The defender's weight gives the damage: 30 makes 600.
            if (k.adjacent(e.attacker, e.defender)) k.push(k.damage_tiles(e.defender, 20 * e.defender.get_total_weight(), "fire", "Flame", 2, h.name()));
        });

    r.trait("WarChant")
        .on<TurnEvent>("WarChant", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            if (!k.is_player(e.unit) || !k.foes_present()) return;
            // own_list chooses the side as the unit sees it. The unit itself gets its Poise
            // through a push of its own on the next line.
            k.push(k.buff_area(e.unit, "Poise", 5 * h.level(), "Poise", 3, k.own_list(e.unit), h.name()));
            k.push(k.buff_on("Poise", e.unit, e.unit, 5 * h.level(), h.name()));
        })
        .on<LevelEntryEvent>("WarChant", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            hook_kit::summon_allies(k, "Thrall", e.unit, 2 * RuleKit::times(h), h.name());
        })
        .on<LearnEvent>("WarChant", by::learned, [](RuleKit& k, LearnEvent& e, const Held& h) {
            hook_kit::learn_summons(k, e.player, "Thrall", 2, h.name());
        });

    r.trait("Weirding")
        .stat(Stat::block, "Weirding", [](const StatCtx& c) -> double { return 25 * c.L; })
        .on<BlockEvent>("Weirding", by::defender, [](RuleKit& k, BlockEvent& e, const Held& h) {
            k.push(k.damage_path_range(e.defender, 75 * h.level(), "astral", "Astral", 1, 4, h.name()));
        });

    r.trait("Wormform")
        .on<AttackEvent>("Wormform, attacker's side", by::attacker, [](RuleKit& k, AttackEvent& e, const Held&) {
            // The holder needs the Newtform buff, which the fire rule below gives. Each one
            // spreads Corrosion for twice its own turns, so 4 turns left give 8. The level plays
            // no part here, and the twin hook covers the case where the holder is the one
            // attacked.
            for (const Buff& b : RuleKit::buffs_named(e.attacker, "Newtform"))
                k.push(k.buff_area(e.attacker, "Corrosion", 2 * static_cast<double>(b.duration), "Corrode", 3,
                                   k.opposing_list(e.attacker), "Newtform"));
        })
        .on<AttackEvent>("Wormform, defender's side", by::defender, [](RuleKit& k, AttackEvent& e, const Held&) {
            for (const Buff& b : RuleKit::buffs_named(e.defender, "Newtform"))
                k.push(k.buff_area(e.defender, "Corrosion", 2 * static_cast<double>(b.duration), "Corrode", 3,
                                   k.opposing_list(e.defender), "Newtform"));
        })
        .on<DamageEvent>("Wormform, fire", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            // The bound is strict: 100 fire damage is not enough, 101 is. The buff goes to the
            // attacker, 2 turns per level.
            if (e.type == "fire" && e.damage > 100) k.push(k.buff_on("Newtform", *e.attacker, *e.attacker, 2 * h.level(), h.name()));
        });

    // ---- extra attacks, self-effects, strikes and retaliation ----
    r.trait("AttackTwice")
        .stat(Stat::speed, "AttackTwice", [](const StatCtx&) -> double { return 20; })
        .on<ExtraAttackEvent>("AttackTwice", by::attacker, [](RuleKit& k, ExtraAttackEvent& e, const Held& h) {
            // The second strike is bounded by the reach of the weapon used in the attack, so a
            // long weapon keeps its range and a short one can't strike farther than usual.
            k.push(k.strike_within(e.attacker, e.defender, e.attacker.get_range_attack(e.weapon), h.name()));
        });

    r.trait("LeechStyle")
        .on<AttackEvent>("LeechStyle", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (RuleKit::bare_fist(e.weapon)) k.push(k.heal(e.attacker.get_total_DEX(), e.attacker, e.attacker, h.name()));
        });

    r.trait("Vineform")
        .on<AttackEvent>("Vineform", by::attacker, [](RuleKit& k, AttackEvent& e, const Held&) {
            const std::vector<Buff> vines = RuleKit::buffs_named(e.attacker, "Vineform");
            // Having the trait is not enough; without a Vineform buff the handler stops before the
            // Root is called. The summon hook below is what supplies the buff.
            if (vines.empty()) return;
            k.push(k.summon("Root", e.attacker, "Vineform"));
            // One Root is called however many buffs there are, but the growth runs for each of
            // them. With 6 turns left, a plant gains 6 damage and a wounded ally heals 30. A
            // wounded plant gets both.
            for (const Buff& b : vines)
                for (UnitRef r : k.allies()) {
                    Unit* u = k.get(r);
                    if (!u || k.is_player(*u)) continue;
                    const double turns = static_cast<double>(b.duration);
                    if (RuleKit::tagged(*u, RuleKit::kPlantTag)) k.push(k.bonus_on(*u, e.attacker, "damage", turns, "Vineform"));
                    if (u->HP < u->HP_max) k.push(k.heal(5 * turns, e.attacker, *u, "Vineform"));
                }
        })
        .on<SummonEvent>("Vineform", by::unit, [](RuleKit& k, SummonEvent& e, const Held& h) {
            k.push(k.buff_on("Vineform", e.summoner, e.summoner, 2 * h.level(), h.name()));
        });

    r.trait("Stormcalling")
        .on<AttackEvent>("Stormcalling", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // Two balls of lightning per level, so an attack at level 3 calls six.
            RuleKit::repeat(2 * h.level(), [&] { k.push(k.summon("BallLightning", e.attacker, h.name(), true)); });
        });

    // Three titles share one handler. The strength is not read from the title: it comes from
    // h.base(), so a new title needs its own base value to heal by another amount.
    for (const char* mend : {"Mend25", "Mend50", "Mend200"})
        r.trait(mend).on<AttackEvent>(mend, by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.heal_around(e.attacker, h.base(), 2, h.name()));
        });

    r.trait("GoreCleave")
        .stat(Stat::speed, "GoreCleave", [](const StatCtx& c) -> double { return 2 * c.L; })
        .stat(Stat::damage, "GoreCleave", [](const StatCtx& c) -> double { return 5 * c.L; })
        .on<AttackEvent>("GoreCleave", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.damage_tiles(e.attacker, 100 * h.level(), "blood", "Blood", 1, h.name()));
            // The attacker pays 15 slash damage for each cleave. The burst grows by 100 per level
            // and the price stays, so the trait becomes cheaper as it rises.
            k.push(k.damage_self(e.attacker, 15, "slash", "Slash", h.name()));
        });

    r.trait("IgnisPunctum")
        .on<AttackEvent>("IgnisPunctum", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            const Unit& a = e.attacker;
            // Two beams take the same path, each fed by its own attribute: strength gives the fire
            // and dexterity the pierce. Strength 12 and dexterity 8 make 120 and 80.
            k.push(k.damage_toward("magic_damage_tiles_in_path", a, e.defender, 10 * a.get_total_STR(), "fire", "Flame", h.name()));
            k.push(k.damage_toward("magic_damage_tiles_in_path", a, e.defender, 10 * a.get_total_DEX(), "pierce", "Pierce", h.name()));
        });

    r.trait("Might")
        .stat(Stat::damage, "Might", [](const StatCtx& c) -> double { return 10 * c.L; })
        .on<AttackEvent>("Might", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // Exactly one hand in use and an adjacent target are both required. Two-handed attacks
            // and shots gain just the flat damage from the statistic above.
            if (e.attacker.get_hands_used() != 1 || !k.adjacent(e.attacker, e.defender)) return;
            // The burst takes the damage type of the weapon, and the animation is looked up from
            // that type, so the two always agree. A weapon of 150 total damage at level 2 gives
            // 30.
            const std::string type = e.attacker.get_DMG_type(e.weapon);
            k.push(k.damage_tiles(e.attacker, 0.1 * e.attacker.get_DMG_total(e.weapon) * h.level(), type,
                                  translate::dmgtype_to_animation(type), 1, h.name()));
        });

    // Only the first row spells out std::tuple, and the others take their type from it, so a
    // spelled-out row must remain. Each title gets its own hook, which captures the type and
    // sprite by value because it outlives this loop.
    for (auto [title, type, sprite] : {std::tuple{"Castpsy", "psychic", "Psychic"}, {"Castastra", "astral", "Astral"},
                                       {"Castcurse", "death", "Curse"}, {"Castblood", "blood", "Blood"},
                                       {"Castvenom", "poison", "PoisonHit"}})
        r.trait(title).on<AttackEvent>(title, by::attacker, [type, sprite](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.damage_on(e.defender, &e.attacker, 25, type, sprite, h.name()));
        });

    r.trait("Aurostasis")
        .on<AttackEvent>("Aurostasis", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            const Unit& d = e.defender;
            // The player heals by twice the total inflex, so 4 gives 8. For others that figure is
            // not used and the heal is a flat 5.
            k.push(k.heal(k.is_player(d) ? 2 * d.get_total_inflex() : 5, d, d, h.name()));
        });

    r.trait("MindKnight")
        .step(Stat::block_chance, "MindKnight", [](const StatCtx& c, double v) -> double { return v + 3 * c.L; })
        .stat(Stat::dodge, "MindKnight", [](const StatCtx& c) -> double { return c.L; })
        .stat(Stat::block, "MindKnight", [](const StatCtx& c) -> double { return 15 * c.L; })
        .stat(Stat::armor, "MindKnight", [](const StatCtx& c) -> double { return 10 * c.L; })
        .on<AttackEvent>("MindKnight", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // The strike along the line and the Repulsion both need an adjacent target and exactly
            // one hand in use. The defensive statistics above hold without these conditions.
            if (!k.adjacent(e.attacker, e.defender) || e.attacker.get_hands_used() != 1) return;
            k.push(k.damage_toward("magic_damage_tiles_in_line", e.attacker, e.defender, 50 * h.level(), "psychic",
                                   "Psychic", h.name()));
            k.push(k.buff_on("Repulsion", e.attacker, e.attacker, h.level(), h.name()));
        });

    r.trait("ColdSteel")
        .on<AttackEvent>("ColdSteel", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            const Unit& a = e.attacker;
            // Inflex, which other traits here lower, is the number of blows: 3 with a weight of 30
            // gives three blows of 150 each.
            RuleKit::repeat(a.get_total_inflex(), [&] {
                k.push(k.damage_path_range(a, 5 * a.get_total_weight(), "ice", "Ice", 2, 3, h.name()));
            });
        });

    r.trait("ImpalingIce")
        .on<AttackEvent>("ImpalingIce", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            const Unit& a = e.attacker;
            // For the player the block strength is the damage, and the added 1 keeps the beam from
            // being empty when that strength is 0. Others deal a fixed 50.
            const double dmg = k.is_player(a) ? 1 + a.get_block_strength() : 50;
            k.push(k.damage_toward("magic_damage_tiles_in_path", a, e.defender, dmg, "ice", "Ice", h.name()));
        });

    r.trait("ErtHunab")
        .on<AttackEvent>("ErtHunab", by::player, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // An ally that carries the plant tag must be the one striking, and an enemy the one
            // struck. The player is named as the source, so the player's own rules about Entangle
            // can follow.
            if (e.attacker.object_type == "ally" && e.defender.object_type == "enemy" && RuleKit::tagged(e.attacker, RuleKit::kPlantTag))
                k.push(k.buff_on("Entangle", e.defender, *k.player(), h.level(), h.name()));
        })
        .on<InvokeEvent>("ErtHunab", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            Unit& p = *k.player();
            // Plants already present gain 5 speed before the creepers are called, so creepers from
            // this invocation start without it.
            for (Unit* a : hook_kit::allies_tagged(k, "[color=#00a000]Plant[/color]")) k.push(k.bonus_on(*a, p, "speed", 5, h.name()));
            hook_kit::summon_allies(k, "creeper", p, RuleKit::times(h), h.name());
        });

    r.trait("MasterEntangle")
        .spares<StepEvent>("Entangle", "walking buffs")
        .on<AttackEvent>("MasterEntangle", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // Being bound becomes a weapon: each Entangle on the defender answers the attacker
            // with its turns times the level. One of 5 turns at level 2 gives 10.
            for (int64_t turns : RuleKit::durations(e.defender, "Entangle"))
                k.push(k.damage_on(e.attacker, &e.defender, h.level() * static_cast<double>(turns), "pierce", "Pierce", h.name()));
        })
        .on<DamageEvent>("MasterEntangle, damaged", by::defender, [](RuleKit& k, DamageEvent& e, const Held& h) {
            const Unit& d = e.defender;
            k.push(k.buff_area(d, "Entangle", h.level(), "Entangle", 1, k.opposing_list(d), h.name()));
            // The unit binds itself along with the foes beside it. That is not a slip in the
            // arguments: the retaliation above draws its strength from Entangle on the defender.
            k.push(k.buff_on("Entangle", d, d, h.level(), h.name()));
        });

    r.trait("Bloodbath")
        .on<DamageEvent>("Bloodbath, healing", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            Unit& a = *e.attacker;
            // Blood damage heals only when dealt at close quarters, within 1 tile, and when the
            // attacker has life to regain. The base times the level sets the amount.
            if (a.HP < a.HP_max && e.type == "blood" && RuleKit::within(a, e.defender, 1))
                k.push(k.heal(h.base() * h.level(), a, a, h.name()));
        })
        .on<DamageEvent>("Bloodbath, splash", by::defender, [](RuleKit& k, DamageEvent& e, const Held& h) {
            // Physical blows make the defender burst, whoever the attacker was. Damage of other
            // kinds passes without an answer.
            if (EventDamage::is_physical(e.type))
                k.push(k.damage_tiles(e.defender, 75 * h.level(), "blood", "Blood", 1, h.name()));
        });

    for (auto [title, type] : {std::pair{"HealingPoison", "poison"}, {"HealingFlame", "fire"}})
        r.trait(title).on<DamageEvent>(title, by::attacker, [type](RuleKit& k, DamageEvent& e, const Held& h) {
            // The two titles differ in nothing but the damage type that feeds them. The heal is a
            // flat 10, whatever the damage or level, and is left out at full life.
            Unit& a = *e.attacker;
            if (a.HP < a.HP_max && e.type == type) k.push(k.heal(10, a, a, h.name()));
        });

    r.trait("Astrostoicism")
        .on<DamageEvent>("Astrostoicism", by::defender, [](RuleKit& k, DamageEvent& e, const Held& h) {
            // Damage may have no attacker, so the pointer is tested before its side is read. An
            // enemy is then thrown to another place, and the defender gains 3 turns of Poise per
            // level.
            if (!e.attacker || e.attacker->object_type != "enemy") return;
            k.push(k.teleport_anywhere(*e.attacker, h.name()));
            k.push(k.buff_on("Poise", e.defender, e.defender, 3 * h.level(), h.name()));
        });

    // The player's pain: an enemy's blow on the player's side costs the player blood and mind;
    // the player's own hurt bursts out at the foes around.
    r.trait("AmplifyPain")
        .on<DamageEvent>("AmplifyPain, the player's", by::player, [](RuleKit& k, DamageEvent& e, const Held& h) {
            Unit* p = k.player();
            // The ally list includes the player, so a blow on the player counts as well as one on
            // a companion. Because the attacker must be an enemy, the pain the player deals to
            // itself below does not set this rule off again.
            if (!p || !e.attacker || !k.in_allies(e.defender) || !k.in_enemies(*e.attacker)) return;
            k.push(k.damage_self(*p, 5, "blood", "Blood", h.name()));
            k.push(k.damage_self(*p, 5, "psychic", "Psychic", h.name()));
        })
        .on<DamageEvent>("AmplifyPain", by::defender, [](RuleKit& k, DamageEvent& e, const Held& h) {
            // The other half of the trait: only damage with the same unit on both sides passes.
            // The two small self-inflicted blows above are of this kind, so one enemy attack can
            // lead to bursts here.
            if (e.attacker != &e.defender) return;
            k.push(k.damage_range(e.defender, 20 * h.level(), "psychic", "Psychic", 20, 2, h.name()));
            k.push(k.buff_on("Repulsion", e.defender, e.defender, h.level(), h.name()));
        });

    r.trait("ArcingHeat")
        .on<DamageEvent>("ArcingHeat", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            // A third must come to more than 100, so the damage has to exceed 300. The arc is
            // lightning itself and may arc again, but the threshold ends the chain: 1200 gives
            // 400, then about 133, and a third of that is too little.
            if ((e.type == "fire" || e.type == "lightning") && e.damage / 3 > 100)
                k.push(k.damage_range(*e.attacker, e.damage / 3, "lightning", "Zap", 4, 20, h.name()));
        });

    // Conversions: a blow of one kind strikes the same unit again with another.
    for (auto [title, from, share, to, sprite] :
         {std::tuple{"Immolate", "slash", 0.5, "fire", "Flame"}, {"PiercingLightning", "pierce", 0.5, "lightning", "Zap"},
          {"Mindcrush", "blunt", 0.5, "psychic", "Psychic"}, {"AstraBlade", "slash", 0.5, "astral", "Astral"},
          {"Auzom", "astral", 0.25, "lightning", "Zap"}, {"arcanecurse", "death", 0.25, "astral", "Astral"},
          {"deathwound", "blood", 0.25, "death", "Curse"}, {"numbingcold", "ice", 0.25, "psychic", "Psychic"},
          {"sepsis", "poison", 0.25, "death", "Curse"}, {"bloodvenom", "poison", 0.25, "blood", "Blood"},
          {"ChillingCurse", "death", 0.25, "ice", "Ice"}, {"PiercingVenom", "pierce", 0.5, "poison", "PoisonHit"},
          {"Mindblade", "psychic", 0.25, "blood", "Blood"}, {"Rupture", "slash", 0.5, "blood", "Blood"}})
        r.trait(title).on<DamageEvent>(title, by::attacker, [=](RuleKit& k, DamageEvent& e, const Held& h) {
            // A slash of 80 under Immolate strikes again for 40 fire. Physical kinds pass on a
            // half and the others a quarter. No row turns a kind into itself, but rows can form a
            // ring when held together: blood to death, ice, psychic and back to blood. Shares
            // below 1 make each round smaller, 256 blood coming back as 1, so a new row should
            // keep its share below 1.
            if (e.type == from) k.push(k.damage_on(e.defender, e.attacker, e.damage * share, to, sprite, h.name()));
        });

    r.trait("CrystalHand")
        .on<DamageEvent>("CrystalHand", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            // The size of the ice damage does not matter, only its kind: the second blow is three
            // times the attacker's total will.
            if (e.type == "ice")
                k.push(k.damage_on(e.defender, e.attacker, 3 * e.attacker->get_total_WIL(), "astral", "Astral", h.name()));
        });

    r.trait("HeavyCleave")
        .on<DamageEvent>("HeavyCleave", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            // Weight, not the force of the cut, makes the blunt blow: a total weight of 30 adds
            // 150 to even the lightest slash.
            if (e.type == "slash")
                k.push(k.damage_on(e.defender, e.attacker, 5 * e.attacker->get_total_weight(), "blunt", "Blunt", h.name()));
        });

    r.trait("BurningPoison")
        .on<DamageEvent>("BurningPoison", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            // The flame is a fixed 50 and runs along the path to the target, so it is not tied to
            // the one unit that was poisoned.
            if (e.type == "poison")
                k.push(k.damage_toward("magic_damage_tiles_in_path", *e.attacker, e.defender, 50, "fire", "Flame", h.name()));
        });

    r.trait("VilePoison")
        .on<DamageEvent>("VilePoison", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            if (e.type == "poison") k.push(k.damage_path_range(*e.attacker, 50, "death", "Curse", 1, 3, h.name()));
        })
        .on<WaitEvent>("VilePoison", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            // Waiting deals poison, and poison dealt by the holder is what the damage hook above
            // answers with a curse. A single wait can thus set off both halves of the trait.
            k.push(k.damage_range(e.unit, 5 * e.unit.get_total_WIL(), "poison", "PoisonHit", 99, 3, h.name()));
        });

    r.trait("BloodVengeance")
        .on<DamageEvent>("BloodVengeance", by::defender, [](RuleKit& k, DamageEvent& e, const Held& h) {
            Unit* a = e.attacker;
            // Four cases are let off: no attacker, self-inflicted damage, an attacker within 1
            // tile, and one who holds this trait too. The last keeps two holders from bleeding
            // each other in turn. The null test has to stay first.
            if (!a || a == &e.defender || k.has(*a, "BloodVengeance") || RuleKit::within(*a, e.defender, 1)) return;
            // The length of the Bleed is the defender's total dexterity, so 12 gives 12 turns. The
            // level has no effect on it.
            k.push(k.buff_on("Bleed", *a, e.defender, e.defender.get_total_DEX(), h.name()));
        });

    r.trait("Pyromancy")
        .on<DamageEvent>("Pyromancy", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            if (e.type == "fire") k.push(k.buff_on("Scorch", e.defender, *e.attacker, 3 * h.level(), h.name()));
        })
        .on<InvokeEvent>("Pyromancy", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            k.push(k.damage_tiles(*k.player(), 50 * h.level(), "fire", "Flame", 2, h.name()));
        })
        .on<WaitEvent>("Pyromancy", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            k.push(k.damage_tiles(e.unit, 50 * h.level(), "fire", "Flame", 2, h.name()));
        })
        .on<ResistEvent>("Pyromancy", by::attacker, [](RuleKit&, ResistEvent& e, const Held& h) {
            // Scorch on the target makes it weaker to three kinds of damage, not just fire. Each
            // Scorch adds its turns times the level, so 9 turns at level 2 add 18; the damage hook
            // above keeps laying new ones.
            if (!e.one_of({"astral", "fire", "lightning"})) return;
            for (const Buff& b : RuleKit::buffs_named(e.defender, "Scorch"))
                e.add(h.level() * static_cast<double>(b.duration), h.name());
        });

    r.trait("Envenom")
        .on<DamageEvent>("Envenom", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            // A physical blow gives 2 turns of Sickness. The poison is a buff and not a second
            // blow, so this hook does not feed itself.
            if (EventDamage::is_physical(e.type)) k.push(k.buff_on("Sickness", e.defender, *e.attacker, 2, h.name()));
        });

    r.trait("Zahan")
        .on<WaitEvent>("Zahan", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            if (k.foes_present()) {
                // The copy may come back empty, and then the area part is dropped while the unit
                // still gets its own Inflame below. The side is named by text here, chosen by
                // whether the unit stands among the enemies.
                if (auto b = k.buff_copy("Inflame", e.unit, e.unit, 4 * h.level()))
                    k.push(k.buff_area(e.unit, *b, "Inflame", 1, k.in_enemies(e.unit) ? "Enemies" : "Allies", h.name()));
                k.push(k.buff_on("Inflame", e.unit, e.unit, 4 * h.level(), h.name()));
            }
        })
        .on<LevelEntryEvent>("Zahan", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            hook_kit::summon_allies(k, "fireworm", e.unit, 4 * RuleKit::times(h), h.name());
        })
        .on<LearnEvent>("Zahan", by::learned, [](RuleKit& k, LearnEvent& e, const Held& h) {
            hook_kit::learn_summons(k, e.player, "fireworm", 4, h.name());
        });

    r.trait("Tenacity")
        .step(Stat::armor_more, "Tenacity", [](const StatCtx& c, double v) -> double {
                // player_of gives null for a unit that is not the player, and then v is returned
                // unchanged. A worn slot may be empty as well, so each piece is tested; one with
                // 50 armor adds 10 times c.L.
                if (const Player* p = player_of(c))
                    for (const Item* piece : p->worn())
                        if (piece) v += c.L * 0.2 * piece->arm;
                return v;
            })
        .stat(Stat::armor, "Tenacity", [](const StatCtx& c) -> double { return 40 * c.L; })
        .stat(Stat::encumbrance, "Tenacity", [](const StatCtx& c) -> double { return 2 * c.L; })
        .on<ShrugEvent>("Tenacity", by::defender, [](RuleKit& k, ShrugEvent& e, const Held& h) {
            // A blow shrugged off comes back as weight times level: 30 at level 2 gives 60 to what
            // stands near.
            k.push(k.damage_range(e.defender, e.defender.get_total_weight() * h.level(), "blunt", "Bash", 1, 1, h.name()));
        });

    r.trait("Magus")
        .on<InvokeEvent>("Magus", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            Unit& p = *k.player();
            // Invoking counts as standing still only for a lightly burdened player: weight no
            // greater than strength, and inflex no greater than 1. The figures are compared as
            // whole numbers, so a weight of 14 against a strength of 14 passes.
            if (whole(p.get_total_weight()) <= whole(p.get_total_STR()) && whole(p.get_total_inflex()) <= 1)
                hook_kit::stand_still_now(k, p, h);
        })
        .on<WaitEvent>("Magus", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            // The level sets both the number of sweeps and the strength of each: level 3 gives
            // three sweeps of 60.
            for (int64_t i = 0; i < RuleKit::times(h); ++i) k.push(k.hits_in_range(e.unit, 20 * h.level(), 4, 1, h.name()));
        });

    r.trait("Morbumancy")
        .on<InvokeEvent>("Morbumancy", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            // Each round has a fixed 10 turns, and the level adds rounds instead of lengthening
            // them. Waiting does the same below.
            for (int64_t i = 0; i < RuleKit::times(h); ++i) k.push(k.buff_some(*k.player(), "Sickness", 10, "Poison", 1, 3, h.name()));
        })
        .on<WaitEvent>("Morbumancy", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            for (int64_t i = 0; i < RuleKit::times(h); ++i) k.push(k.buff_some(e.unit, "Sickness", 10, "Poison", 1, 3, h.name()));
        })
        .on<ResistEvent>("Morbumancy", by::attacker, [](RuleKit&, ResistEvent& e, const Held& h) {
            // Sickness adds to poison and death damage; other kinds return. Several buffs add up,
            // each with its turns times the level.
            if (e.type != "poison" && e.type != "death") return;
            for (const Buff& b : RuleKit::buffs_named(e.defender, "Sickness"))
                e.add(h.level() * static_cast<double>(b.duration), h.name());
        });

    r.trait("Cryomancy")
        .on<InvokeEvent>("Cryomancy", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            for (int64_t i = 0; i < RuleKit::times(h); ++i) k.push(k.buff_some(*k.player(), "Freeze", 5, "Chill", 2, 3, h.name()));
        })
        .on<WaitEvent>("Cryomancy", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            for (int64_t i = 0; i < RuleKit::times(h); ++i) k.push(k.buff_some(e.unit, "Freeze", 5, "Chill", 2, 3, h.name()));
        })
        .on<ResistEvent>("Cryomancy", by::attacker, [](RuleKit&, ResistEvent& e, const Held& h) {
            // Frozen targets are weaker to ice and to physical blows. The test is turned round, so
            // a kind must fail both parts to leave here.
            if (e.type != "ice" && !e.physical()) return;
            for (const Buff& b : RuleKit::buffs_named(e.defender, "Freeze"))
                e.add(h.level() * static_cast<double>(b.duration), h.name());
        });

    r.trait("AstralSeeking")
        .on<InvokeEvent>("AstralSeeking", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            // The invocation does nothing but move the player. The burst and the Meditate hang on
            // the teleport event instead, so other ways of teleporting the player can bring them
            // too.
            k.push(k.teleport_random(*k.player(), h.name()));
        })
        .on<TeleportEvent>("AstralSeeking", by::player, [](RuleKit& k, TeleportEvent&, const Held& h) {
            Unit& p = *k.player();
            k.push(k.damage_range(p, 25.0 * h.level(), "astral", "Astral", 1, 99, h.name()));
            k.push(k.buff_on("Meditate", p, p, 2.0 * h.level(), h.name()));
        });

    r.trait("Slahana")
        .on<InvokeEvent>("Slahana", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            Unit& p = *k.player();
            // The lower bound keeps the division below from meeting 0; an inflex of 0 or less
            // therefore counts as 1.
            const double inflex = std::max(1.0, p.get_total_inflex());
            // More inflex weakens the bolt. A base of 10 at level 2 with a will of 20 and an
            // inflex of 4 gives 10 * 2 * 20 / 5 / 4 = 20.
            k.push(k.damage_closest(p, h.base() * h.level() * p.get_total_WIL() / 5 / inflex, "lightning", "Zap", h.name()));
        });

    r.trait("Oozemancy")
        .on<InvokeEvent>("Oozemancy", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            hook_kit::summon_allies(k, "ooze", *k.player(), RuleKit::times(h), h.name());
        })
        .on<SummonEvent>("Oozemancy", by::unit, [](RuleKit& k, SummonEvent& e, const Held& h) {
            double oozes = 0;
            for (UnitRef r : k.allies())
                if (Unit* u = k.get(r); u && !k.is_player(*u) && u->type() && u->type()->title == "ooze") ++oozes;
            // Three oozes give 60 poison, and without one nothing is pushed. The level does not
            // enter into the damage.
            if (oozes >= 1) k.push(k.damage_range(e.summoner, 20 * oozes, "poison", "PoisonHit", 3, 2, h.name()));
        });

    r.trait("MinionFeast")
        .on<LevelEntryEvent>("MinionFeast", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            hook_kit::summon_allies(k, "bloodacolyte", e.unit, 3 * RuleKit::times(h), h.name());
        })
        .on<SummonEvent>("MinionFeast", by::unit, [](RuleKit& k, SummonEvent& e, const Held& h) {
            // Summoning costs the summoner 15 blood damage at whatever level, and the Bleed spread
            // around in return lasts 10 turns per level.
            k.push(k.damage_on(e.summoner, &e.summoner, 15, "blood", "Blood", h.name()));
            k.push(k.buff_some(e.summoner, "Bleed", 10 * h.level(), "Bleed", 1, 4, h.name()));
        })
        .on<LearnEvent>("MinionFeast", by::learned, [](RuleKit& k, LearnEvent& e, const Held& h) {
            hook_kit::learn_summons(k, e.player, "bloodacolyte", 3, h.name());
        });

    r.trait("Shimmergang")
        .on<LevelEntryEvent>("Shimmergang", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            hook_kit::summon_allies(k, "Blinksnake", e.unit, 3 * RuleKit::times(h), h.name());
        })
        .on<LearnEvent>("Shimmergang", by::learned, [](RuleKit& k, LearnEvent& e, const Held& h) {
            hook_kit::learn_summons(k, e.player, "Blinksnake", 3, h.name());
        })
        .on<TeleportEvent>("Shimmergang", by::unit, [](RuleKit& k, TeleportEvent& e, const Held& h) {
            // One snake per whole level for a teleport, and never more than 100 at once.
            for (int64_t i = 0; i < whole(h.level()) && i < 100; ++i) k.push(k.summon("Blinksnake", e.unit, h.name()));
        });

    r.trait("FlameCult")
        .on<LevelEntryEvent>("FlameCult", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            hook_kit::summon_allies(k, "flamepriest", e.unit, 3 * RuleKit::times(h), h.name());
        })
        .on<SummonEvent>("FlameCult", by::unit, [](RuleKit& k, SummonEvent& e, const Held& h) {
            // The fire goes out from the summoner, not from the unit that was summoned, and each
            // summon event sets it off again. The other cults below answer the same event with a
            // heal or a buff.
            k.push(k.damage_path_range(e.summoner, 40 * h.level(), "fire", "Flame", 1, 4, h.name()));
        })
        .on<LearnEvent>("FlameCult", by::learned, [](RuleKit& k, LearnEvent& e, const Held& h) {
            hook_kit::learn_summons(k, e.player, "flamepriest", 3, h.name());
        });

    r.trait("GroveCult")
        .on<LevelEntryEvent>("GroveCult", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            hook_kit::summon_allies(k, "grovepriest", e.unit, 3 * RuleKit::times(h), h.name());
        })
        .on<SummonEvent>("GroveCult", by::unit, [](RuleKit& k, SummonEvent& e, const Held& h) {
            // The heal rests on the trait's base value, so it is tuned there and not here. It goes
            // to the summoner.
            k.push(k.heal(h.base() * h.level(), e.summoner, e.summoner, h.name()));
        })
        .on<LearnEvent>("GroveCult", by::learned, [](RuleKit& k, LearnEvent& e, const Held& h) {
            hook_kit::learn_summons(k, e.player, "grovepriest", 3, h.name());
        });

    r.trait("StarCult")
        .on<LevelEntryEvent>("StarCult", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            hook_kit::summon_allies(k, "StarPriest", e.unit, 3 * RuleKit::times(h), h.name());
        })
        .on<SummonEvent>("StarCult", by::unit, [](RuleKit& k, SummonEvent& e, const Held& h) {
            // One turn of Meditate per level for each summoning. AuroraChant strikes with the
            // turns of this same buff, so the two feed each other when held together.
            k.push(k.buff_on("Meditate", e.summoner, e.summoner, h.level(), h.name()));
        })
        .on<LearnEvent>("StarCult", by::learned, [](RuleKit& k, LearnEvent& e, const Held& h) {
            hook_kit::learn_summons(k, e.player, "StarPriest", 3, h.name());
        });

    r.trait("SummonJanin")
        .on<LevelEntryEvent>("SummonJanin", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            // One janin at whatever level. Unlike the cults, this trait has no hook for learning,
            // so nothing here calls one until a level is entered.
            hook_kit::summon_allies(k, "janin", e.unit, 1, h.name());
        });

    r.trait("FulminantCult")
        .on<LevelEntryEvent>("FulminantCult", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            hook_kit::summon_allies(k, "fulminantpriest", e.unit, 3 * RuleKit::times(h), h.name());
        })
        .on<SummonEvent>("FulminantCult", by::unit, [](RuleKit& k, SummonEvent& e, const Held& h) {
            // Charge goes to the summoner, one turn per level, so calling many allies keeps it up.
            k.push(k.buff_on("Charge", e.summoner, e.summoner, h.level(), h.name()));
        })
        .on<LearnEvent>("FulminantCult", by::learned, [](RuleKit& k, LearnEvent& e, const Held& h) {
            hook_kit::learn_summons(k, e.player, "fulminantpriest", 3, h.name());
        });

    r.trait("Vigorlord")
        .on<VigorEvent>("Vigorlord, vigor", by::unit, [](RuleKit&, VigorEvent& e, const Held&) {
            // The gain and the line shown to the player carry the same 50 in two places; change
            // both or the text will be false.
            e.gain.life += 50;
            e.gain.lines.push_back("[color=#30ff30]Robe of Vigor[/color] grants [color=#707070]+50 life[/color]");
        })
        .on<AllyGainEvent>("Vigorlord", by::player, [](RuleKit&, AllyGainEvent& e, const Held& h) {
            // An ally's life bonus is a tenth of the player's maximum: 400 gives 40. A tougher
            // player therefore has tougher allies.
            e.bonus("life", 0.1 * e.player.HP_max, h.name());
        })
        .on<WaitEvent>("Vigorlord", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            // Each ally except the player gets a heal of 50 and a life bonus of 50. The heal is
            // pushed for unhurt allies too, since wounds are not tested.
            for (Unit* a : hook_kit::allies_but_player(k)) {
                k.push(k.heal(50, e.unit, *a, h.name()));
                k.push(k.bonus_on(*a, e.unit, "life", 50, h.name()));
            }
        });

    r.trait("AstralAssassin")
        .on<WaitEvent>("AstralAssassin", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            Unit* target = k.closest_opposing(e.unit);
            // With nobody to strike, waiting does nothing through this trait. The strike is pushed
            // before the jump, both aimed at the same closest unit.
            if (!target) return;
            k.push(k.strike(e.unit, *target, h.name()));
            k.push(k.teleport_to(e.unit, target->residence, h.name()));
        });

    r.trait("Myrmidon")
        .on<GuardEvent>("Myrmidon, guard", by::defender, [](RuleKit&, GuardEvent& e, const Held&) {
            // Braced for blows from afar: twice the block strength.
            if (e.block && !range_queries::tile_is_in_range(e.attacker.residence, e.defender.residence, 1)) e.value *= 2;
        })
        .step(Stat::inflex_steps, "Myrmidon", [](const StatCtx& c, double v) -> double { return v + whole_part(c.u.DEX / 5); })
        .on<ResistEvent>("Myrmidon", by::attacker, [](RuleKit&, ResistEvent& e, const Held& h) {
            // Inflex, often a burden elsewhere, strengthens physical blows by a fifth of the raw
            // damage per point: 5 points with a raw 40 add 40. The step above supplies more of it
            // from dexterity.
            if (e.physical()) e.add_positive(e.attacker.get_total_inflex() * 0.2 * e.raw, h.name());
        });
}

}  // namespace quelm
