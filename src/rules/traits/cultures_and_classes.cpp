// The traits of the cultures and classes a character starts with.
// One entry per title; see the order file for the places of each event.
#include "core/effect_primitives.h"
#include "rules/gear_reshaping.h"
#include "rules/traits/families.h"
#include "rules/traits/hook_kit.h"

namespace quelm {

// Fills the registry with one chain of entries per trait, each a lambda that runs for a stat or an
// event. A stat entry returns a figure of its own, while a step entry receives the running value
// and returns the new one. Event entries name the role the holder plays, such as attacker or
// killer, and then either push records built by the RuleKit or change the event in place. No
// lambda captures anything, so what they work on comes from the event, the kit or the stat
// context.
void add_cultures_and_classes(TraitRegistry& r) {
    r.trait("Goblin")
        .on<SacrificeEvent>("Goblin", by::unit, [](RuleKit&, SacrificeEvent& e, const Held&) {
            // The figures 25 and 1 are written out again in the log line and in the pop-up text
            // below, so a change to either must be made in all three places.
            e.gain.life += 25;
            e.gain.speed += 1;
            e.gain.lines.push_back("[color=#90ff50]Goblin's Way![/color] You gain [color=#ff8080]+25 max Life[/color]  "
                                   "[color=#20ff20]+1 Speed[/color] [color=#707070]base[/color]");
            e.gain.text += "\n\n\n[color=#90ff50]Goblin's Way[/color]:\n\n[color=#ff8080]+25 max Life[/color]\n"
                           "[color=#20ff20]+1 Speed[/color] [color=#707070]base[/color]";
        });

    r.trait("Summoner")
        .on<AllyGainEvent>("Summoner", by::player, [](RuleKit&, AllyGainEvent& e, const Held& h) {
            // With 5 will and a life_max of 80 the ally gains 0.1 * 5 * 80 = 40 life and 0.1 * 5 *
            // 10 = 5 damage. Life scales with the ally's own maximum, while damage is a flat 1 per
            // point of will.
            e.bonus("life", 0.1 * e.gains.will * e.gains.life_max, h.name());
            e.bonus("damage", 0.1 * e.gains.will * 10, h.name());
        });

    // Block and armor both read the same skeleton() figure, so a change there moves the two stats
    // together.
    r.trait("Skeleton")
        .stat(Stat::block, "Skeleton", [](const StatCtx& c) -> double { return c.skeleton(); })
        .stat(Stat::armor, "Skeleton", [](const StatCtx& c) -> double { return c.skeleton(); });

    r.trait("Alhaja")
        .on<LevelEntryEvent>("Alhaja", by::unit, [](RuleKit& k, LevelEntryEvent&, const Held&) {
            // invocations() can return null, so the recharge is skipped when there is nothing to
            // recharge. Zealot and Morlock use the same guard.
            if (Invocations* inv = k.invocations()) inv->alhaja_recharge();
        })
        .on<InvokeEvent>("Alhaja", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            Unit& p = *k.player();
            k.push(k.hits_in_range(p, RuleKit::damage_total(p), 2, 1, h.name()));
        });

    r.trait("Apostle")
        .on<WaitEvent>("Apostle", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            // Waiting costs life only while foes are present; without the test, passing turns on a
            // cleared level would keep hurting the holder. The attack entry below has no such
            // condition.
            if (k.foes_present()) k.push(k.damage_self(e.unit, 15, "astral", "Astral", h.name()));
        })
        .on<AttackEvent>("Apostle", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.damage_self(e.attacker, 15, "astral", "Astral", h.name()));
        })
        .on<InterventionEvent>("Apostle", by::unit, [](RuleKit& k, InterventionEvent& e, const Held& h) {
            k.push(k.damage_tiles(e.unit, 1000, "astral", "Astral", 5, h.name()));
            k.push(k.heal(600, e.unit, e.unit, h.name()));
        });

    r.trait("Ascetic")
        .on<BuffEvent>("Ascetic", by::source, [](RuleKit&, BuffEvent& e, const Held& h) {
            // Buffs other than Meditate pass through unchanged. The event is edited in place, so
            // nothing is pushed here.
            if (!e.is("Meditate")) return;
            e.lengthen(h.name(), 1);
        })
        .on<WaitEvent>("Ascetic", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            hook_kit::self_buff(k, e.unit, "Meditate", 4, h.name());
        });

    r.trait("Ihra")
        .on<LevelEntryEvent>("Ihra", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            k.push(k.buff_on("Protection", e.unit, e.unit, 1, h.name()));
        })
        .on<TurnEvent>("Ihra", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            k.push(k.buff_on("Protection", e.unit, e.unit, 1, h.name()));
        })
        .on<PickupEvent>("Ihra", by::player, [](RuleKit&, PickupEvent& e, const Held&) {
            // The flag is only ever raised, never set to false, so a reshaping already recorded on
            // this event by another entry is kept.
            if (reshape_ihra(e.item)) e.transformed = true;
        });

    r.trait("Mubarizun")
        .on<BlockEvent>("Mubarizun", by::defender, [](RuleKit& k, BlockEvent& e, const Held& h) {
            k.push(k.attack_adjacent(e.defender, 1, h.name()));
        })
        .on<DodgeEvent>("Mubarizun", by::defender, [](RuleKit& k, DodgeEvent& e, const Held& h) {
            k.push(k.attack_adjacent(e.defender, 1, h.name()));
        })
        .on<AttackEvent>("Mubarizun", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // The sweep belongs to two-handed fighting: one hand or none in use ends the entry
            // here.
            if (e.attacker.get_hands_used() != 2) return;
            const Item* w = RuleKit::main_weapon(e.attacker);
            // The weapon is copied into the optional, and a missing weapon becomes nullopt instead
            // of a null dereference.
            k.push(k.hits_in_range_with(e.attacker, w ? std::optional<Item>(*w) : std::nullopt, 10, 1, 1, h.name()));
        })
        .on<StepEvent>("Mubarizun", by::unit, [](RuleKit& k, StepEvent& e, const Held& h) {
            k.push(k.attack_adjacent(e.unit, 1, h.name()));
        });

    r.trait("Peltast")
        .on<StepEvent>("Peltast", by::unit, [](RuleKit& k, StepEvent& e, const Held& h) {
            // The range is worked out once, before the loop, and is then the size of the Mark put
            // on each foe.
            const double range = e.unit.get_range_attack(k.main_weapon(e.unit));
            const Level* l = k.level();
            for (UnitRef r : k.enemies()) {
                Unit* foe = k.get(r);
                // A missing foe or level leaves the tile null, and the test below then skips that
                // foe. Foes standing on tiles that are not visible get no Mark.
                const Tile* tile = foe && l ? l->get(foe->residence) : nullptr;
                if (tile && tile->visible) k.push(k.buff_on("Mark", *foe, e.unit, range, h.name()));
            }
        });

    r.trait("Priest")
        .on<BuffEvent>("Priest", by::source, [](RuleKit&, BuffEvent& e, const Held& h) {
            // Adds half the buff's own duration, rounded down and held to 100: a duration of 7
            // gains 3, and one of 300 gains 100 rather than 150.
            e.lengthen(h.name(), static_cast<double>(std::min<int64_t>(100, e.incoming.duration / 2)));
        });

    r.trait("Saurian")
        .step(Stat::summon_limit, "Saurian", [](const StatCtx& c, double v) -> double { return v + c.u.DEX; })
        .on<StepEvent>("Saurian", by::unit, [](RuleKit& k, StepEvent& e, const Held& h) {
            // Damage is ten times the sum of both totals, so 3 STR and 4 DEX give 70. The wait
            // entry below repeats the formula and its arguments, so the two need changing
            // together.
            k.push(k.damage_path_range(e.unit, 10 * (e.unit.get_total_STR() + e.unit.get_total_DEX()), "poison", "PoisonHit", 1, 3, h.name()));
        })
        .on<WaitEvent>("Saurian", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            k.push(k.damage_path_range(e.unit, 10 * (e.unit.get_total_STR() + e.unit.get_total_DEX()), "poison", "PoisonHit", 1, 3,
                                                   h.name()));
        })
        .on<SummonLimitEvent>("Saurian", by::summoner, [](RuleKit&, SummonLimitEvent& e, const Held&) {
            e.limit += e.player.get_total_DEX();
        });

    r.trait("Secutor")
        .on<TurnEvent>("Secutor", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            // The trait can sit on other units, but this effect is for the player alone and only
            // while foes remain.
            if (!k.is_player(e.unit) || !k.foes_present()) return;
            static const char* const kinds[] = {"Poise", "Evasion", "Inflame", "Anoint"};
            const double high = std::max({e.unit.get_total_STR(), e.unit.get_total_DEX(), e.unit.get_total_WIL()});
            int64_t longest = 0;
            // The longest duration is read before the new buff is pushed, so the heal depends on
            // what the unit already carried. It stays 0 with no buffs, and then no heal is pushed.
            for (const Buff& b : e.unit.Buffs) longest = std::max(longest, b.duration);
            // The roll is an index into kinds, so its upper bound of 3 must follow the length of
            // the array. The buff's size is the highest of the three stat totals.
            k.push(k.buff_on(kinds[k.roll(0, 3)], e.unit, e.unit, high, h.name()));
            if (longest > 0) k.push(k.heal(static_cast<double>(longest), e.unit, e.unit, h.name()));
        });

    // The three cap steps can only lower a cap. With 6 WIL a cap of 75 drops to 60, and with 9 WIL
    // it stays 75 because 90 is higher.
    r.trait("Sorcerer")
        .step(Stat::dodge_cap, "Sorcerer", [](const StatCtx& c, double v) -> double { return std::min(v, 10 * c.u.WIL); })
        .step(Stat::armor_cap, "Sorcerer", [](const StatCtx& c, double v) -> double { return std::min(v, 10 * c.u.WIL); })
        .step(Stat::block_cap, "Sorcerer", [](const StatCtx& c, double v) -> double { return std::min(v, 10 * c.u.WIL); })
        .on<HitEvent>("Sorcerer", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            const double dmg = 5 * k.player_level(e.attacker);
            // A level of 0 would give a strike of no damage, so nothing is pushed. Level 4 gives
            // 20.
            if (dmg <= 0) return;
            const std::string type = e.attacker.get_DMG_type(RuleKit::main_weapon(e.attacker));
            k.push(k.damage_path_range(e.attacker, dmg, type, translate::dmgtype_to_animation(type), 1, 99, h.name()));
        })
        .on<WaitEvent>("Sorcerer", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            // The damage type follows the main weapon, and the animation is derived from that type
            // so the two always agree.
            const std::string type = e.unit.get_DMG_type(k.main_weapon(e.unit));
            k.push(k.damage_path_range(e.unit, 5 * k.player_level(e.unit), type, translate::dmgtype_to_animation(type), 1, 99,
                                       h.name()));
        })
        .on<InvokeEvent>("Sorcerer", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            Unit& p = *k.player();
            const std::string type = hook_kit::weapon_type(p);
            k.push(k.damage_path_range(p, 5 * k.player_level(p), type, translate::dmgtype_to_animation(type), 1, 99, h.name()));
        });

    r.trait("Templar")
        .on<LevelEntryEvent>("Templar", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            k.push(k.buff_on("Anoint", e.unit, e.unit, 2, h.name()));
        })
        .on<DeathEvent>("Templar", by::killer, [](RuleKit& k, DeathEvent& e, const Held& h) {
            Unit& killer = *e.killer;
            // A kill renews Anoint but never starts it: the killer must be alive and already carry
            // the buff. Level entry and invocations are what grant it afresh.
            if (killer.is_dead() || !killer.has_buff("Anoint")) return;
            k.push(k.buff_on("Anoint", killer, killer, 3, h.name()));
        })
        .on<InvokeEvent>("Templar", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            hook_kit::self_buff(k, *k.player(), "Anoint", 2, h.name());
        });

    r.trait("Tengu")
        .on<AttackEvent>("Tengu", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.damage_range(e.attacker, 50, "lightning", "Zap", 1, 99, h.name()));
            // Charge goes on the attacker itself, after the lightning has been pushed.
            k.push(k.buff_on("Charge", e.attacker, e.attacker, 2, h.name()));
        });

    r.trait("Virya")
        .on<PickupEvent>("Virya", by::player, [](RuleKit&, PickupEvent& e, const Held&) {
            if (reshape_virya(e.item)) e.transformed = true;
        });

    // ---- self-effects and strikes ----
    r.trait("Ape")
        .step(Stat::resist, "Ape", [](const StatCtx& c, double v) -> double {
                // Each empty slot of the four adds 5 and each worn piece takes away 10. No armour
                // gives +20, one piece 15 - 10 = +5, two pieces 10 - 20 = -10, and a full set -40.
                const double worn = static_cast<double>(c.u.armor_count());
                return v + (5 * (4 - worn) - 10 * worn);
            })
        .on<AttackEvent>("Ape", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // Ranged attacks give nothing, since attacker and defender must be adjacent. The size
            // of the Inflame is the attacker's total STR.
            if (k.adjacent(e.attacker, e.defender))
                k.push(k.buff_on("Inflame", e.attacker, e.attacker, e.attacker.get_total_STR(), h.name()));
        });

    r.trait("Cyclops")
        .on<AttackEvent>("Cyclops", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // Uses current HP, not the maximum, so the blow weakens as the holder is hurt: 80 HP
            // gives 40. The floor of 1 applies below 2 HP.
            k.push(k.damage_tiles(e.attacker, std::max(1.0, 0.5 * e.attacker.HP), "blunt", "Bash", 1, h.name()));
        });

    r.trait("Warlock")
        .on<BuffEvent>("Warlock", by::source, [](RuleKit&, BuffEvent& e, const Held& h) {
            if (!e.is("Inflame")) return;
            e.lengthen(h.name(), 2);
        })
        .on<DeathEvent>("Warlock", by::player, [](RuleKit& k, DeathEvent& e, const Held& h) {
            // A death with no killer has no effect, even when an ally died.
            if (!e.killer) return;
            Unit& player = *k.player();
            // The deaths of allies set this off, not those of foes. The buff and the fire strike
            // are the same as in the invoke entry below, so keep their figures in step.
            if (e.ally_died()) {
                k.push(k.buff_on("Inflame", player, player, 3, h.name()));
                k.push(k.damage_closest(player, 100, "fire", "Flame", h.name()));
            }
        })
        .on<InvokeEvent>("Warlock", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            Unit& p = *k.player();
            hook_kit::self_buff(k, p, "Inflame", 3, h.name());
            k.push(k.damage_closest(p, 100, "fire", "Flame", h.name()));
        });

    r.trait("Warrior")
        .on<TurnEvent>("Warrior", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            // Only the player gets Poise each turn. The buff entry below has no such test and
            // lengthens Poise for any holder that is its source.
            if (!k.is_player(e.unit)) return;
            k.push(k.buff_on("Poise", e.unit, e.unit, 7, h.name()));
        })
        .on<BuffEvent>("Warrior", by::source, [](RuleKit&, BuffEvent& e, const Held& h) {
            if (!e.is("Poise")) return;
            e.lengthen(h.name(), 3);
        });

    r.trait("Worshipper")
        .on<TurnEvent>("Worshipper", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            // The holder takes the same 500 it deals, each turn and again on each attack. Unlike
            // Apostle's wait entry, there is no test for foes, so the turn cost falls on an empty
            // level as well.
            k.push(k.damage_self(e.unit, 500, "astral", "Astral", h.name()));
            k.push(k.damage_range(e.unit, 500, "astral", "Astral", 1, 1, h.name()));
        })
        .on<AttackEvent>("Worshipper", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.damage_self(e.attacker, 500, "astral", "Astral", h.name()));
            k.push(k.damage_range(e.attacker, 500, "astral", "Astral", 1, 1, h.name()));
        });

    r.trait("Zealot")
        .on<LevelEntryEvent>("Zealot", by::unit, [](RuleKit& k, LevelEntryEvent&, const Held&) {
            if (Invocations* inv = k.invocations()) inv->zealot_recharge();
        });

    r.trait("Stran")
        .on<InvokeEvent>("Stran", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            Unit& p = *k.player();
            // Runs once for each Tugar, and does nothing when there is none. The amounts come from
            // the ally's own figures: 40 damage and 200 HP_max give +10 damage and 50 healing.
            for (Unit* t : k.allies_named("Tugar")) {
                k.push(k.bonus_on(*t, *t, "damage", 0.25 * t->get_DMG(nullptr), h.name()));
                k.push(k.heal(0.25 * t->HP_max, p, *t, h.name()));
            }
        })
        .on<LevelEntryEvent>("Stran", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            hook_kit::summon_allies(k, "tugar", e.unit, 1, h.name());
        });

    r.trait("Druid")
        .on<InvokeEvent>("Druid", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            hook_kit::summon_allies(k, "serpent", *k.player(), 3, h.name());
        })
        .on<LevelEntryEvent>("Druid", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            hook_kit::summon_allies(k, "boar", e.unit, 1, h.name());
        })
        .on<WaitEvent>("Druid", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            // One fleshfly per wait, and only with foes present; otherwise waiting on a cleared
            // level would pile up allies for free.
            if (k.foes_present()) k.push(k.summon("fleshfly", e.unit, h.name()));
        });

    r.trait("Morlock")
        .on<LevelEntryEvent>("Morlock", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            // Each empty armour slot: a charge now, then a Sacred Skin paid for in blood.
            for (int i = k.armour_pieces(e.unit); i < 4; ++i) {
                if (Invocations* inv = k.invocations()) inv->morlock_recharge();
                hook_kit::summon_allies(k, "SacredSkin", e.unit, 1, h.name());
                // The cost is taken once per pass, so it adds up. With one piece worn the loop
                // runs three times, and an HP_max of 100 pays 20 blood each time, 60 in all.
                k.push(k.damage_self(e.unit, 0.2 * e.unit.HP_max, "blood", "Blood", h.name()));
            }
        });

    r.trait("Amir")
        .on<LevelEntryEvent>("Amir", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            // One pilgrim plus one more for every five levels, at most ten: level 10 brings 3, and
            // the cap is reached at level 45.
            const int64_t n = std::min<int64_t>(10, 1 + whole(k.player_level(e.unit)) / 5);
            hook_kit::summon_allies(k, "pilgrim", e.unit, n, h.name());
        });

    r.trait("AssassinClass")
        .on<ResistEvent>("AssassinClass, beside the defender", by::attacker, [](RuleKit& k, ResistEvent& e, const Held& h) {
            // This bonus and the critical below are separate entries on the same event, so one hit
            // can earn both. With 6 DEX it adds 120.
            if (k.adjacent(e.attacker, e.defender)) e.add(20.0 * e.attacker.get_total_DEX(), h.name());
        })
        .on<ResistEvent>("AssassinClass, critical", by::attacker, [](RuleKit& k, ResistEvent& e, const Held& h) {
            // The type is tested first, so damage that is not physical never rolls. A roll of 1
            // out of 1 to 5 adds twice the raw damage on top: 30 raw adds 60.
            if (e.physical() && k.roll(1, 5) == 1) e.add(e.raw * 2.0, h.name() + " [color=#af2020]Critical![/color]");
        });

    r.trait("Imp")
        .on<DealtTypeEvent>("Imp", by::unit, [](RuleKit& k, DealtTypeEvent& e, const Held&) {
            // The 11 is the number of types to draw from and has to match the length of
            // kDamageTypes. The chosen flag is set along with the type.
            e.type = kDamageTypes[k.s.rng.index(11)];
            e.chosen = true;
        })
        .stat(Stat::inflex, "Imp", [](const StatCtx&) -> double { return -2; })
        .on<HitTypeEvent>("Imp", by::attacker, [](RuleKit& k, HitTypeEvent& e, const Held&) {
            // Each hit of an imp deals a damage type drawn at random.
            static const char* const kTypes[11] = {"slash", "pierce", "blunt", "fire",  "lightning", "ice",
                                                   "astral", "poison", "death", "blood", "psychic"};
            // The bounds 0 and 10 cover the eleven names above, so adding a type means changing
            // both the array size and this roll.
            e.type = kTypes[k.roll(0, 10)];
        });
}

}  // namespace quelm
