// The traits of enemy and ally kinds.
// One entry per title; see the order file for the places of each event.
#include "rules/traits/families.h"
#include "rules/traits/hook_kit.h"

namespace quelm {

namespace {

// The enemy kinds a unit calls as it enters, onto its own side; a count of 0 stands for
// the trait's `base`. Each newcomer passes the spawn event in its turn.
TraitHook<SpawnEvent> retinue(std::vector<std::pair<std::string, int>> kinds) {
    // The list is moved into the returned lambda, so the hook owns its kinds and needs nothing
    // from the caller after registration. The lambda is not mutable, so a spawn cannot change the
    // list for the next one.
    return [kinds = std::move(kinds)](RuleKit& k, SpawnEvent& e, const Held& h) {
        for (const auto& [key, count] : kinds) {
            const UnitType* kind = k.s.tables ? k.s.tables->enemy(key) : nullptr;  // a missing kind is logged
            // A null kind skips this pair alone; the later pairs in the list are still called. The
            // same path is taken when no tables are loaded.
            if (!kind) continue;
            // A pair such as {"okopod", 3} gives n = 3 whatever the trait's base is, while
            // {"hound", 0} takes n from base. If that base comes to 0 or less, the loop below does
            // not run and nobody is called.
            const int64_t n = count > 0 ? count : whole(h.base());
            // One action is queued per newcomer, so a count of 10 queues ten separate summons. The
            // side comes from the event's alliance, which lets the same hook serve a caller on
            // either side.
            for (int64_t i = 0; i < n; ++i) k.push(k.summon_kind(*kind, e.alliance, e.unit, h.name()));
        }
    };
}

}  // namespace

// Each registration ties a title to an event, a label, the role the holder must play in that
// event, and a handler. Handlers that act on the board do so by pushing actions through the kit,
// while the guard and ally gain handlers write their result into the event itself. A title may be
// registered in more than one place, as TrampleFire and VariGore are, so look for all its places
// before changing or removing one.
void add_unit_traits(TraitRegistry& r) {
    // A ward that flares up each time the player summons.
    r.trait("Warding")
        .on<FoeSummonEvent>("Warding", by::unit, [](RuleKit& k, FoeSummonEvent& e, const Held& h) {
            // The first unit receives the buff and the second is its source, as the defender and
            // attacker pairs further down show. Here the summoning foe is both, and the holder of
            // the trait is not touched.
            k.push(k.buff_on("Inflame", e.foe, e.foe, 2, h.name()));
        });

    // The guard value is scaled in place and nothing is queued: 80 becomes 8. Because this
    // multiplies, its place among other guard hooks matters, as anything added to the value after
    // it is not reduced. The trait's level plays no part.
    r.trait("Penetration")
        .on<GuardEvent>("Penetration", by::attacker, [](RuleKit&, GuardEvent& e, const Held&) { e.value *= 0.1; });

    // The player's traits that strengthen every ally summoned.
    r.trait("Invigoration")
        .on<AllyGainEvent>("Invigoration", by::player, [](RuleKit&, AllyGainEvent& e, const Held& h) {
            const double L = h.level();
            // Each call adds its own line under the trait's name. At level 2 the flat life is 100
            // and the flat armor 100.
            e.bonus("life", 50 * L, h.name());
            e.bonus("armor", 50 * L, h.name());
            // The second life bonus is a share of gains.life_max as it stands on this line. With
            // life_max at 200 and level 2 it is 0.3 * 2 * 200 = 120, on top of the flat 100 above.
            e.bonus("life", 0.3 * L * e.gains.life_max, h.name());
            e.bonus("resist_poison", 25 * L, h.name());
            e.bonus("resist_blood", 25 * L, h.name());
        });
    r.trait("Innervation")
        .on<AllyGainEvent>("Innervation", by::player, [](RuleKit&, AllyGainEvent& e, const Held& h) {
            const double L = h.level();
            // The three figures grow in a straight line with level: level 3 gives 9 speed, 9
            // accuracy and 15 damage, and level 0 gives bonuses of zero.
            e.bonus("speed", 3 * L, h.name());
            e.bonus("accuracy", 3 * L, h.name());
            e.bonus("damage", 5 * L, h.name());
        });

    // Summoned kinds that take figures of the player as their own.
    r.trait("SacredSkin")
        .on<AllyGainEvent>("SacredSkin, inherits", by::unit, [](RuleKit&, AllyGainEvent& e, const Held& h) {
            // The share is written before inherit is called, because inherit receives just the
            // names of the figures and no fraction. It is an assignment, so it replaces a share
            // set by an earlier hook. The gorse and Hemogoblin entries use 1 in the same place.
            e.gains.life_share = 0.2;
            e.inherit({"life"}, h.name());
        });
    r.trait("Psychomorph")
        .on<AllyGainEvent>("Psychomorph, inherits", by::unit, [](RuleKit&, AllyGainEvent& e, const Held& h) {
            // Life is not in this list, so life_share is left as it was.
            e.inherit({"damage", "accuracy"}, h.name());
        });
    r.trait("DumuziServant")
        .on<AllyGainEvent>("DumuziServant, inherits", by::unit, [](RuleKit&, AllyGainEvent& e, const Held& h) {
            e.inherit({"armor", "block"}, h.name());
        });
    // Both kinds share one handler. It captures nothing, since the name it reports comes from Held
    // at the time of the call, and the label is built as a new string for each title.
    for (const char* beast : {"OrosAppendage", "MardokBeast"})
        r.trait(beast).on<AllyGainEvent>(std::string(beast) + ", inherits", by::unit,
                                         [](RuleKit&, AllyGainEvent& e, const Held& h) { e.inherit({"damage"}, h.name()); });

    // The killer is paid through the death event and survivors through the survivor event. The
    // survivor reward is split into two hooks with the same gains, because a single hook could
    // hold only one place in the order.
    r.trait("AbsorbTime")
        .on<DeathEvent>("AbsorbTime", by::killer, [](RuleKit& k, DeathEvent& e, const Held& h) {
            // The hook is bound to the killer, so it relies on e.killer being set and does not
            // test it. The other killer hooks that take this reference rely on the same thing.
            Unit& killer = *e.killer;
            k.push(k.bonus_on(killer, killer, "dodge", 1, h.name()));
            k.push(k.bonus_on(killer, killer, "speed", 5, h.name()));
        })
        .on<SurvivorEvent>("AbsorbTime, an ally fell", by::survivor, [](RuleKit& k, SurvivorEvent& e, const Held& h) {
            // An ally's fall feeds the survivor's time before its feast, an enemy's after it.
            if (e.enemy_fell) return;
            // These two gains must be kept equal to the ones in the enemy hook below, or a
            // survivor would earn different amounts depending on which side lost a unit.
            k.push(k.bonus_on(e.survivor, e.survivor, "dodge", 1, h.name()));
            k.push(k.bonus_on(e.survivor, e.survivor, "speed", 5, h.name()));
        })
        .on<SurvivorEvent>("AbsorbTime, an enemy fell", by::survivor, [](RuleKit& k, SurvivorEvent& e, const Held& h) {
            // This test is the exact opposite of the one in the previous hook, so for one fall
            // just one of the two survivor hooks pays out.
            if (!e.enemy_fell) return;
            k.push(k.bonus_on(e.survivor, e.survivor, "dodge", 1, h.name()));
            k.push(k.bonus_on(e.survivor, e.survivor, "speed", 5, h.name()));
        });

    r.trait("AuraBleed")
        .on<TurnEvent>("AuraBleed", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            // There is no test for foes here or in the other buff_some auras, unlike AuraCharge
            // and AuraInflame, which leave early when none are present.
            k.push(k.buff_some(e.unit, "Bleed", 3, "Bleed", 2, 2, h.name()));
        });

    r.trait("AuraCharge")
        .on<TurnEvent>("AuraCharge", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            // The return comes before both pushes, so with no foes present the unit does not get
            // its own Charge either.
            if (!k.foes_present()) return;
            k.push(k.buff_area(e.unit, "Charge", 2, "Charge", 3, k.own_list(e.unit), h.name()));
            // The unit's own buff is a separate action, queued after the area one. Changing the
            // area figures therefore does not change what the unit itself receives, which is 3.
            k.push(k.buff_on("Charge", e.unit, e.unit, 3, h.name()));
        });

    r.trait("AuraFreeze")
        .on<TurnEvent>("AuraFreeze", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            // Two names go in and they need not match. Freeze is the buff name that CrushingFrost
            // tests for, and Chill is a different one; AuraScorch, AuraSick and CorrosionAura also
            // pass such unequal pairs.
            k.push(k.buff_some(e.unit, "Freeze", 3, "Chill", 2, 2, h.name()));
        });

    r.trait("AuraInflame")
        .on<TurnEvent>("AuraInflame", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            if (!k.foes_present()) return;
            k.push(k.buff_area(e.unit, "Inflame", 3, "Inflame", 2, k.own_list(e.unit), h.name()));
            // As with AuraCharge, the unit's own buff is queued apart from the area action and is
            // skipped when no foes are present.
            k.push(k.buff_on("Inflame", e.unit, e.unit, 3, h.name()));
        });

    r.trait("AuraManica")
        .on<HitEvent>("AuraManica", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            // Despite its title this works on a landed hit and not on the turn, and it buffs the
            // attacker alone. The defender gets nothing from it.
            k.push(k.buff_on("Inflame", e.attacker, e.attacker, 5, h.name()));
        });

    r.trait("AuraScorch")
        .on<TurnEvent>("AuraScorch", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            k.push(k.buff_some(e.unit, "Scorch", 3, "Burn", 2, 2, h.name()));
        });

    r.trait("AuraSick")
        .on<TurnEvent>("AuraSick", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            k.push(k.buff_some(e.unit, "Sickness", 3, "Poison", 2, 2, h.name()));
        });

    r.trait("Autoblink")
        .on<HitEvent>("Autoblink", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            // The tile is drawn now; with none open the teleport is dropped when its turn comes.
            TileRef tile;
            // Both the engine and its callback can be unset, so both are tested before the call.
            // If either is missing, the tile stays as default constructed and is passed on like
            // that.
            if (k.s.engine && k.s.engine->hooks.get_random_open_tile) tile = k.s.engine->hooks.get_random_open_tile();
            k.push(k.teleport_to(e.attacker, tile, h.name()));
        })
        .on<TeleportEvent>("Autoblink", by::unit, [](RuleKit& k, TeleportEvent& e, const Held& h) {
            // The handler does not ask what caused the teleport, so a move from another source
            // heals the unit just as its own blink does. The amount is the trait's base and does
            // not depend on distance or level.
            k.push(k.heal(h.base(), e.unit, e.unit, h.name()));
        });

    r.trait("BleedHit")
        .on<HitEvent>("BleedHit", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            // The struck unit receives the buff and the attacker is recorded as its source. The
            // other Hit traits that buff the defender keep this order; swapping the two units
            // would turn the effect on the attacker.
            k.push(k.buff_on("Bleed", e.defender, e.attacker, 5, h.name()));
        });

    r.trait("BurnHit")
        .on<HitEvent>("BurnHit", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.buff_on("Scorch", e.defender, e.attacker, 7, h.name()));
        });

    r.trait("ChillHit")
        .on<HitEvent>("ChillHit", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.buff_on("Freeze", e.defender, e.attacker, 8, h.name()));
        });

    r.trait("CorrosionAura")
        .on<TurnEvent>("CorrosionAura", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            k.push(k.buff_some(e.unit, "Corrosion", 3, "Corrode", 2, 2, h.name()));
        });

    r.trait("CorrosionHit")
        .on<HitEvent>("CorrosionHit", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.buff_on("Corrosion", e.defender, e.attacker, 7, h.name()));
        });

    r.trait("CrushingFrost")
        .on<BuffEvent>("CrushingFrost", by::source, [](RuleKit& k, BuffEvent& e, const Held& h) {
            // The null test has to stand before the two has calls, which dereference the target. A
            // target holding either Parafrost or VoidMage takes no damage from this trait.
            if (!e.is("Freeze") || !e.target || k.has(*e.target, "Parafrost") || k.has(*e.target, "VoidMage")) return;
            // The damage equals the amount stacked by this one event, not the total the target
            // carries under the event's other applications: 4 stacked gives 4 blunt damage.
            k.push(k.damage_on(*e.target, e.source, static_cast<double>(e.stacked), "blunt", "Bash", h.name()));
        });

    r.trait("DeathBreath")
        .on<AttackEvent>("DeathBreath", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // A tenth of the attacker's total is worked out now, so 80 gives 8, and later changes
            // to the attacker do not alter the queued figure. FireBreath uses the same numbers and
            // differs in type and sprite alone.
            k.push(k.damage_range(e.attacker, 0.1 * RuleKit::damage_total(e.attacker), "death", "Curse", 50, 3, h.name()));
        });

    r.trait("DisgorgeFireSnake")
        .on<AttackEvent>("DisgorgeFireSnake", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // Each attack calls one snake, while the spawn hook below calls two as the unit
            // enters.
            k.push(k.summon_enemy("fire_snake", e.attacker, h.name()));
        })
        .on<SpawnEvent>("DisgorgeFireSnake", by::unit, retinue({{"fire_snake", 2}}));

    r.trait("DisgorgeWretch")
        .on<AttackEvent>("DisgorgeWretch", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.summon_enemy("golden_wretch", e.attacker, h.name()));
        });

    r.trait("DisruptionHit")
        .on<HitEvent>("DisruptionHit", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            // The defender is moved, not the attacker, and no tile is drawn here, unlike in
            // Autoblink.
            k.push(k.teleport_random(e.defender, h.name()));
        });

    r.trait("DoomAura")
        .on<TurnEvent>("DoomAura", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            k.push(k.buff_some(e.unit, "Doom", 3, "Doom", 2, 2, h.name()));
        });

    r.trait("DoomHit")
        .on<HitEvent>("DoomHit", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.buff_on("Doom", e.defender, e.attacker, 5, h.name()));
        });

    r.trait("EntangleAura")
        .on<TurnEvent>("EntangleAura", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            k.push(k.buff_some(e.unit, "Entangle", 3, "Entangle", 2, 2, h.name()));
        });

    r.trait("EntangleHit")
        .on<HitEvent>("EntangleHit", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.buff_on("Entangle", e.defender, e.attacker, 6, h.name()));
        });

    r.trait("Exult")
        .on<DeathEvent>("Exult", by::killer, [](RuleKit& k, DeathEvent& e, const Held& h) {
            Unit& killer = *e.killer;
            // The type is read once and used for both the damage and its animation, which keeps
            // the two in step. The null argument means that no particular weapon is named.
            const std::string type = killer.get_DMG_type(nullptr);
            // A tenth of the maximum is dealt: a killer with a maximum of 120 deals 12.
            k.push(k.damage_tiles(killer, 0.1 * killer.get_DMG_max(nullptr), type, translate::dmgtype_to_animation(type), 2, h.name()));
        });

    r.trait("FeastCruel")
        .on<SurvivorEvent>("FeastCruel", by::survivor, [](RuleKit& k, SurvivorEvent& e, const Held& h) {
            // The handler does not look at enemy_fell, so the fall of an ally feeds the survivor
            // too. The heal is worked out before the life bonus is queued: with HP_max at 400 it
            // is 40, and the extra 100 life does not count towards it.
            k.push(k.heal(0.1 * e.survivor.HP_max, e.survivor, e.survivor, h.name()));
            k.push(k.bonus_on(e.survivor, e.survivor, "damage", 5, h.name()));
            k.push(k.bonus_on(e.survivor, e.survivor, "life", 100, h.name()));
        });

    r.trait("FeastDeadly")
        .on<DeathEvent>("FeastDeadly", by::killer, [](RuleKit& k, DeathEvent& e, const Held& h) {
            Unit& killer = *e.killer;
            // Only the killer gains here, and the gain is a flat 10 whoever died. FeastCruel, in
            // contrast, pays survivors.
            k.push(k.bonus_on(killer, killer, "damage", 10, h.name()));
        });

    r.trait("FireBreath")
        .on<AttackEvent>("FireBreath", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.damage_range(e.attacker, 0.1 * RuleKit::damage_total(e.attacker), "fire", "Flame", 50, 3, h.name()));
        });

    r.trait("Frenzy")
        .on<DeathEvent>("Frenzy", by::killer, [](RuleKit& k, DeathEvent& e, const Held& h) {
            Unit& killer = *e.killer;
            // The killer may itself be dead by the time this runs, so that is tested first. The
            // second test keeps the death of a unit on the killer's own side from setting off the
            // attacks.
            if (!killer.is_dead() && e.enemy_died()) {
                for (int i = 0; i < 3; ++i) k.push(k.attack_adjacent(killer, 1, h.name()));
                // The amount is fixed now but the heal is queued behind the three attacks. A
                // strength of 20 gives 100.
                k.push(k.heal(5 * killer.get_total_STR(), killer, killer, h.name()));
            }
        });

    r.trait("Gati")
        .on<AnswerEvent>("Gati", by::enemy, [](RuleKit& k, AnswerEvent& e, const Held& h) {
            // This answers whether or not the player stepped. Prescience asks for no step, while
            // Tracking and Seeker ask for one.
            k.push(k.buff_on("Repulsion", e.enemy, e.enemy, 5, h.name()));
        });

    r.trait("gorse")
        .on<AllyGainEvent>("gorse, inherits", by::unit, [](RuleKit&, AllyGainEvent& e, const Held& h) {
            // A share of 1 is set where SacredSkin sets 0.2. It must be in place before inherit
            // names life.
            e.gains.life_share = 1;
            e.inherit({"life"}, h.name());
        })
        .on<TurnEvent>("gorse", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            // Without foes present the heal is not queued, so the unit does not mend between
            // fights. Otherwise a unit with HP_max of 200 regains 50 each turn.
            if (!k.foes_present()) return;
            k.push(k.heal(0.25 * e.unit.HP_max, e.unit, e.unit, h.name()));
        });

    r.trait("HitBlind")
        .on<HitEvent>("HitBlind", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.buff_on("Blind", e.defender, e.attacker, 5, h.name()));
        });

    r.trait("HitParalysis")
        .on<HitEvent>("HitParalysis", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.buff_on("Paralysis", e.defender, e.attacker, 2, h.name()));
        });

    r.trait("HitZap")
        .on<HitEvent>("HitZap", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            // The attacker's speed serves as the damage figure. The action is const, so the first
            // push cannot empty it and the second queues the same full values.
            const Action zap = k.damage_path_range(e.attacker, e.attacker.get_SPEED(), "lightning", "Zap", 2, 99, h.name());
            k.push(zap);
            k.push(zap);
        });

    r.trait("KingSummon")
        .on<TurnEvent>("KingSummon", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            static const char* const kinds[] = {"demongreen", "demonred", "demonwhite", "demongold", "demonviolet"};
            // The bounds 0 and 4 are the first and last index of the five names above. A kind
            // added to that array is not drawn until the upper bound is raised with it, and a kind
            // removed needs the bound lowered.
            k.push(k.summon_enemy(kinds[k.roll(0, 4)], e.unit, h.name(), true));
        })
        .on<SpawnEvent>("KingSummon", by::unit, retinue({{"arbiter", 3}}));

    r.trait("Lash")
        .on<TurnEvent>("Lash", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            // Only a player holding the trait gets anything from it, since the strikes use the
            // off-hand weapon slot.
            if (!k.is_player(e.unit)) return;
            // The count is taken once, before anything is queued. Three allies give three sweeps
            // with the off-hand weapon, and no allies give none.
            const size_t n = k.allies().size();
            for (size_t i = 0; i < n; ++i) k.push(k.hits_in_range_with(e.unit, e.unit.weapon_off, 25, 3, 1, h.name()));
        });

    r.trait("NinhursServant")
        .on<DeathEvent>("NinhursServant", by::killer, [](RuleKit& k, DeathEvent& e, const Held& h) {
            Unit& killer = *e.killer;
            // A killer that fell in the same exchange changes no ground.
            if (!killer.is_dead()) {
                Action a;
                a.name = "change_tileset_in_area";
                a.msg = h.name();
                // The tile is read at the moment of the kill, so the area is set by where the
                // killer stands now and not by where it may be when the action runs.
                a.tile_target = killer.residence;
                a.tileset = "ninhurs";
                a.effect_range = 1;
                a.effect_sprite = "Ninhurs";
                k.push(std::move(a));
            }
        });

    r.trait("PoisonHit")
        .on<HitEvent>("PoisonHit", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.buff_on("Sickness", e.defender, e.attacker, 8, h.name()));
        });

    r.trait("Prescience")
        .on<AnswerEvent>("Prescience", by::enemy, [](RuleKit& k, AnswerEvent& e, const Held& h) {
            // Staying put is what earns Meditate: after an answer to a step nothing is queued.
            if (!e.stepped) k.push(k.buff_on("Meditate", e.enemy, e.enemy, 5, h.name()));
        });

    r.trait("ProjectiveForce")
        .on<TurnEvent>("ProjectiveForce", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            const std::string type = e.unit.get_DMG_type(nullptr);
            // The damage is the unit's full maximum, with no tenth taken as in Exult.
            Action a = k.damage_path_range(e.unit, e.unit.get_DMG_max(nullptr), type, translate::dmgtype_to_animation(type), 1, 99,
                                           h.name());
            // The kit call fills in the damage, type and range, and only the name is replaced,
            // which selects the delayed form of the same step. The name is a key and has to be
            // spelled exactly so.
            a.name = "delayed_magic_damage_tiles_in_path_to_targets_in_range";
            k.push(std::move(a));
        });

    r.trait("Protection_Death")
        .on<SurvivorEvent>("Protection_Death", by::survivor, [](RuleKit& k, SurvivorEvent& e, const Held& h) {
            // Only the fall of an enemy grants Protection; the fall of an ally leaves the survivor
            // as it was.
            if (e.enemy_fell) k.push(k.buff_on("Protection", e.survivor, e.survivor, 1, h.name()));
        });

    r.trait("PsychicRetort")
        .on<AttackEvent>("PsychicRetort", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // The Repulsion gained here feeds the return blow in the hit hook below, which adds up
            // its durations. At level 2 this is 10.
            k.push(k.buff_on("Repulsion", e.defender, e.defender, 5 * h.level(), h.name()));
        })
        .on<HitEvent>("PsychicRetort", by::defender, [](RuleKit& k, HitEvent& e, const Held& h) {
            // The 1 keeps a blow in place even when the defender has no Repulsion. With durations
            // of 3 and 5 the figure is 1 + 3 + 5 = 9.
            Action back = k.hit_on(e.defender, e.attacker, 1 + RuleKit::sum(RuleKit::durations(e.defender, "Repulsion")), h.name());
            // The return blow is made with the weapon of the hit that landed, not one of the
            // defender's own. The item is copied into the action, so the action does not depend on
            // the event's pointer, and with no weapon the field is left empty.
            back.weapon = e.weapon ? std::optional<Item>(*e.weapon) : std::nullopt;
            // The action is passed by copy and not moved, because the next line queues it a second
            // time.
            k.push(back);
            k.push(back);
        });

    r.trait("RatManFlourisher")
        .on<DeathEvent>("RatManFlourisher", by::dying, [](RuleKit& k, DeathEvent&, const Held& h) {
            // The call is made in the player's name and not in that of the dying unit, so without
            // a player nothing is summoned.
            Unit* p = k.player();
            if (p) k.push(k.summon("ratman_peltast", *p, h.name(), true));
        });

    r.trait("Revenge")
        .on<SurvivorEvent>("Revenge", by::survivor, [](RuleKit& k, SurvivorEvent& e, const Held& h) {
            // The fall of either side sets this off. The survivor is tested because it can be dead
            // itself when the hook runs.
            if (!e.survivor.is_dead()) k.push(k.attack_adjacent(e.survivor, 1, h.name()));
        });

    r.trait("Scourge")
        .on<HitEvent>("Scourge", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            // The damage is centred on the defender's tile while the attacker stays its source. It
            // is a flat 10, whatever the hit dealt.
            k.push(k.damage_tiles_at(e.attacker, 10, "death", "Curse", 2, e.defender.residence, h.name()));
        });

    r.trait("Seeker")
        .on<AnswerEvent>("Seeker", by::enemy, [](RuleKit& k, AnswerEvent& e, const Held& h) {
            // Both conditions are needed: the player must have stepped, and must still be alive to
            // be struck and followed.
            if (!e.stepped || e.player.is_dead()) return;
            k.push(k.strike(e.enemy, e.player, "Seeker"));
            // The strike is queued first and the move second. The destination is the player's tile
            // as it is now, so a later move by the player does not change it.
            k.push(k.teleport_to(e.enemy, e.player.residence, h.name()));
        });

    r.trait("Sherkegar")
        .on<DeathEvent>("Sherkegar", by::killer, [](RuleKit& k, DeathEvent& e, const Held& h) {
            Unit& killer = *e.killer;
            k.push(k.heal(50, killer, killer, h.name()));
        });

    r.trait("SummonBuds")
        .on<TurnEvent>("SummonBuds", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            // Five buds are called each turn, against three from the spawn hook on entry.
            RuleKit::repeat(5, [&] { k.push(k.summon_enemy("GlimmeringBud", e.unit, h.name())); });
        })
        .on<SpawnEvent>("SummonBuds", by::unit, retinue({{"GlimmeringBud", 3}}));

    r.trait("SummonDancingFlesh")
        .on<HitEvent>("SummonDancingFlesh", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            // The lookup comes first so that a missing kind, or missing tables, leaves nothing
            // half built in the queue.
            const UnitType* kind = k.s.tables ? k.s.tables->enemy("dancing_flesh") : nullptr;
            if (!kind) return;
            Action rise;
            rise.name = "summon";
            rise.msg = h.name();
            rise.summoner = e.attacker.self;
            // The side is fixed as a constant, so the newcomer joins the enemy even if the
            // attacker who holds the trait stands on another side. The retinue hooks take the side
            // from the event instead.
            rise.alliance = "enemy";
            rise.summon_type = *kind;
            k.push(rise);
        });

    // ---- self-effects, strikes and retaliation ----
    r.trait("Hemogoblin")
        .on<AllyGainEvent>("Hemogoblin, inherits", by::unit, [](RuleKit&, AllyGainEvent& e, const Held& h) {
            // The share of 1 applies to life, which is why it is set before the list is handed
            // over. Damage is inherited beside it.
            e.gains.life_share = 1;
            e.inherit({"life", "damage"}, h.name());
        })
        .on<AttackEvent>("Hemogoblin", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.heal(100, e.attacker, e.attacker, h.name()));
        });

    r.trait("ProjectiveAura")
        .on<AttackEvent>("ProjectiveAura", by::attacker, [](RuleKit& k, AttackEvent& e, const Held&) {
            const Unit& a = e.attacker;
            const std::string type = a.get_DMG_type(nullptr);
            // The full maximum is used, and the message is fixed text and not the trait's name, so
            // renaming the trait does not change it.
            k.push(k.delayed_tiles(a, a.get_DMG_max(nullptr), type, translate::dmgtype_to_animation(type), 1,
                                   "Projective Aura"));
        });

    r.trait("Whirl")
        .on<AttackEvent>("Whirl", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            const Unit& a = e.attacker;
            // An attack on a target that is not adjacent, such as one made from afar, produces no
            // whirl.
            if (!k.adjacent(a, e.defender)) return;
            // The player's damage follows speed, so 12 speed gives 36, while other units deal a
            // flat 50.
            k.push(k.damage_tiles(a, k.is_player(a) ? 3 * a.get_SPEED() : 50, "slash", "Wind", 1, h.name()));
        });

    // The three skins differ only in the buff. It is captured by value because the hook outlives
    // the loop variable; the pointer it copies refers to a string literal, which lasts for the
    // whole run.
    for (auto [title, buff] : {std::pair{"CorrosionSkin", "Corrosion"}, {"SicknessSkin", "Sickness"}, {"DoomSkin", "Doom"}})
        r.trait(title).on<AttackEvent>(title, by::defender, [buff](RuleKit& k, AttackEvent& e, const Held& h) {
            // Here the roles are turned round: the attacker receives the buff and the defender
            // wearing the skin is its source.
            k.push(k.buff_on(buff, e.attacker, e.defender, 2, h.name()));
        });

    r.trait("Impact")
        .on<AttackEvent>("Impact", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // Type and damage are both read from the weapon used in this attack, where the retorts
            // below pass null. A total of 60 gives 6 extra damage.
            const std::string type = e.attacker.get_DMG_type(e.weapon);
            k.push(k.damage_on(e.defender, &e.attacker, 0.1 * e.attacker.get_DMG_total(e.weapon), type,
                               translate::dmgtype_to_animation(type), h.name()));
        });

    r.trait("ProjectiveRetort")
        .on<AttackEvent>("ProjectiveRetort", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            const Unit& d = e.defender;
            const std::string type = d.get_DMG_type(nullptr);
            // The full total is dealt, but as a delayed action. Retort below uses a plain damage
            // action and a tenth of the same total.
            k.push(k.delayed_on(e.attacker, d, d.get_DMG_total(nullptr), type, translate::dmgtype_to_animation(type), h.name()));
        });

    r.trait("Retort")
        .on<AttackEvent>("Retort", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            const Unit& d = e.defender;
            const std::string type = d.get_DMG_type(nullptr);
            k.push(k.damage_on(e.attacker, &d, 0.1 * d.get_DMG_total(nullptr), type, translate::dmgtype_to_animation(type),
                               h.name()));
        });

    // These are the attack halves of the three titles; their step halves are registered further
    // down with the same damage, type and sprite. A change of figures has to be made in both
    // places to keep the halves equal.
    for (auto [title, type, sprite] : {std::tuple{"TrampleFire", "fire", "Flame"}, {"TrampleZap", "lightning", "Zap"},
                                       {"TrampleIce", "ice", "Ice"}})
        r.add_hook<AttackEvent>(title, title, by::attacker, [type, sprite](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.damage_tiles(e.attacker, 20, type, sprite, 1, h.name()));
        });

    r.trait("Force")
        .on<AttackEvent>("Force", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // The extra blow uses the attacker's main weapon even when the attack itself was made
            // with another one, and it needs the two units to be adjacent.
            if (k.adjacent(e.attacker, e.defender))
                k.push(k.hit_with(e.attacker, e.defender, 40, RuleKit::main_weapon(e.attacker), h.name()));
        });

    r.trait("Shockwave")
        .on<AttackEvent>("Shockwave", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            const Unit& a = e.attacker;
            if (!k.adjacent(a, e.defender)) return;
            // Adding 1 before multiplying keeps the player's damage at 5 when the weight is 0. A
            // weight of 9 gives 50, the same as the flat figure for other units.
            const double dmg = k.is_player(a) ? (a.get_total_weight() + 1) * 5 : 50;
            k.push(k.damage_toward("magic_damage_tiles_in_line", a, e.defender, dmg, "blunt", "Bash", h.name()));
        });

    r.trait("PoisonSkin")
        .on<AttackEvent>("PoisonSkin", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // This grows with level, unlike the three skins registered in the loop above: level 3
            // gives 6.
            k.push(k.buff_on("Sickness", e.attacker, e.defender, 2 * h.level(), h.name()));
        })
        .on<DamageEvent>("PoisonSkin, healing", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            Unit& a = *e.attacker;
            // The holder heals when it deals poison damage while wounded. The amount depends on
            // level and not on the damage, so at level 3 a large and a small dose both give back
            // 6; at full life nothing is queued.
            if (a.HP < a.HP_max && e.type == "poison") k.push(k.heal(2 * h.level(), a, a, h.name()));
        });

    // ---- damage reactions ----
    // Struck by the player's side, these call their kin to fight beside them.
    for (auto [title, kind, n] : {std::tuple{"VariGore", "gore_nymph", 1}, {"VariOkopod", "okopod", 1},
                                  {"VariOkokorpus", "okokorpus", 1}, {"VariOkopodBeast", "okopod", 1},
                                  {"VariLapsi", "lapsi", 2}, {"VariTaggla", "taggla", 1},
                                  {"VariAstropede", "astropede", 1}})
        r.add_hook<DamageEvent>(title, title, by::defender, [=](RuleKit& k, DamageEvent& e, const Held& h) {
            // Damage can arrive without an attacker, so the pointer is tested before it is
            // dereferenced. Harm from outside the player's side calls nobody.
            if (!e.attacker || !k.in_allies(*e.attacker)) return;
            // The summons are made in the name of the struck unit. The count comes from the table:
            // one blow calls two lapsi but a single okopod.
            for (int i = 0; i < n; ++i) k.push(k.summon_enemy(kind, e.defender, h.name()));
        });

    r.trait("Sitanna")
        .on<DamageEvent>("Sitanna", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            // A quarter of fire damage is added as astral, so 40 gives 10. The added damage is not
            // fire and so fails this test, which stops the trait from feeding on itself.
            if (e.type == "fire") k.push(k.damage_on(e.defender, e.attacker, e.damage * 0.25, "astral", "Astral", h.name()));
        });

    r.trait("Protection_Harm")
        .on<DamageEvent>("Protection_Harm", by::defender, [](RuleKit& k, DamageEvent& e, const Held& h) {
            // The limit is included: a defender with HP_max of 200 gains Protection from a blow of
            // 30, but not from one of 29.
            if (e.damage >= 0.15 * e.defender.HP_max) k.push(k.buff_on("Protection", e.defender, e.defender, 1, h.name()));
        });

    r.trait("Swipe")
        .on<StepEvent>("Swipe", by::unit, [](RuleKit& k, StepEvent& e, const Held& h) {
            // One sweep is queued per unit on the enemy list, so a step with four enemies on the
            // level queues four, and with none the step queues nothing.
            for (size_t i = 0; i < k.enemies().size(); ++i) k.push(k.hits_in_range(e.unit, 10, 1, 1, h.name()));
        });

    r.trait("Tracking")
        .on<AnswerEvent>("Tracking", by::enemy, [](RuleKit& k, AnswerEvent& e, const Held& h) {
            if (e.stepped) k.push(k.buff_on("Inflame", e.enemy, e.enemy, 2, h.name()));
        });

    r.trait("Trample")
        .on<StepEvent>("Trample", by::unit, [](RuleKit& k, StepEvent& e, const Held& h) {
            const double w = e.unit.get_total_weight();
            // With a weight of 20 the player deals 200, while another unit deals 25 + 20 = 45.
            k.push(k.damage_tiles(e.unit, k.is_player(e.unit) ? 10 * w : 25 + w, "blunt", "Bash", 1, h.name()));
        })
        .on<AttackEvent>("Trample", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            const Unit& a = e.attacker;
            const double w = a.get_total_weight();
            // The formula is the same as in the step hook above and is written out twice; the two
            // must be changed together if a step and an attack are to deal equal damage.
            k.push(k.damage_tiles(a, k.is_player(a) ? 10 * w : 25 + w, "blunt", "Bash", 1, h.name()));
        });

    r.trait("TrampleFire")
        .on<StepEvent>("TrampleFire", by::unit, [](RuleKit& k, StepEvent& e, const Held& h) {
            // This is the step half of the title, matching the attack half from the loop above.
            // The same holds for TrampleIce and TrampleZap below.
            k.push(k.damage_tiles(e.unit, 20, "fire", "Flame", 1, h.name()));
        });

    r.trait("TrampleIce")
        .on<StepEvent>("TrampleIce", by::unit, [](RuleKit& k, StepEvent& e, const Held& h) {
            k.push(k.damage_tiles(e.unit, 20, "ice", "Ice", 1, h.name()));
        });

    r.trait("TrampleZap")
        .on<StepEvent>("TrampleZap", by::unit, [](RuleKit& k, StepEvent& e, const Held& h) {
            k.push(k.damage_tiles(e.unit, 20, "lightning", "Zap", 1, h.name()));
        });

    r.trait("VariGore")
        .on<TurnEvent>("VariGore", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            // The turn hook calls a nymph without asking whether foes are present, and it adds to
            // those called when the unit is struck.
            k.push(k.summon_enemy("gore_nymph", e.unit, h.name()));
        });

    r.trait("VariLapsi")
        .on<TurnEvent>("VariLapsi", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            // Two are called per turn, the same number as for each blow in the loop above.
            RuleKit::repeat(2, [&] { k.push(k.summon_enemy("lapsi", e.unit, h.name())); });
        });

    r.trait("VariOkokorpus")
        .on<TurnEvent>("VariOkokorpus", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            k.push(k.summon_enemy("okokorpus", e.unit, h.name()));
        })
        .on<SpawnEvent>("VariOkokorpus", by::unit, retinue({{"okokorpus", 1}}))
        .on<SummonEvent>("VariOkokorpus", by::unit, [](RuleKit& k, SummonEvent& e, const Held&) {
            // The player is exempt from the cost. The factor is 0.3 here and 0.03 in
            // VariOkopodBeast, ten times less, so the two lines are not interchangeable.
            if (!k.is_player(e.summoner)) k.push(hook_kit::summoner_cost(k, e.summoner, 0.3));
        });

    r.trait("VariOkopod")
        .on<TurnEvent>("VariOkopod", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            k.push(k.summon_enemy("okopod", e.unit, h.name()));
        })
        .on<SpawnEvent>("VariOkopod", by::unit, retinue({{"okopod", 3}}));

    r.trait("VariOkopodBeast")
        .on<TurnEvent>("VariOkopodBeast", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            k.push(k.summon_enemy("okopod", e.unit, h.name()));
        })
        .on<SpawnEvent>("VariOkopodBeast", by::unit, retinue({{"okopod", 3}}))
        .on<SummonEvent>("VariOkopodBeast", by::unit, [](RuleKit& k, SummonEvent& e, const Held&) {
            if (!k.is_player(e.summoner)) k.push(hook_kit::summoner_cost(k, e.summoner, 0.03));
        });

    r.trait("VileCoup")
        .on<DeathEvent>("VileCoup", by::killer, [](RuleKit& k, DeathEvent& e, const Held& h) {
            Unit& killer = *e.killer;
            // The figure follows the killer's dexterity: 14 gives 70.
            k.push(k.damage_path_range(killer, 5 * killer.get_total_DEX(), "poison", "PoisonHit", 1, 4, h.name()));
        })
        .on<InvokeEvent>("VileCoup", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            // The hook is bound to the player and so relies on k.player() being set, where
            // RatManFlourisher has to test it.
            hook_kit::summon_allies(k, "serpent", *k.player(), 3, h.name());
        })
        .on<SummonEvent>("VileCoup", by::unit, [](RuleKit& k, SummonEvent& e, const Held& h) {
            // This matches the killer's burst above in figures and reach, but the dexterity is
            // that of the summoner.
            k.push(k.damage_path_range(e.summoner, 5 * e.summoner.get_total_DEX(), "poison", "PoisonHit", 1, 4, h.name()));
        });

    r.trait("Bully")
        .on<ShrugEvent>("Bully", by::defender, [](RuleKit& k, ShrugEvent& e, const Held&) {
            // The blow goes back from the unit that shrugged to its attacker, and only when the
            // two are within a distance of 1, so ranged attackers are not answered.
            if (RuleKit::within(e.attacker, e.defender, 1)) k.push(k.strike(e.defender, e.attacker, "Bully"));
        });

    r.trait("RatKing")
        .on<LevelEntryEvent>("RatKing", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            // Entry to a level and spawning are separate events, each with its own hook and the
            // same count of 5. The helper is given the kit and nothing is pushed here.
            hook_kit::summon_allies(k, "ratman_phalangite", e.unit, 5, h.name());
        })
        .on<SpawnEvent>("RatKing", by::unit, retinue({{"ratman_phalangite", 5}}));

    r.trait("Hobgang")
        .on<LevelEntryEvent>("Hobgang", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            hook_kit::summon_allies(k, "hobgoblin", e.unit, 2, h.name(), true);
        })
        .on<SpawnEvent>("Hobgang", by::unit, retinue({{"hobgoblin", 2}}));

    r.trait("Packmaster")
        .on<LevelEntryEvent>("Packmaster", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            // The count is read from base here, and the 0 in the retinue below means base as well,
            // so one change to the trait's base alters both ways of arriving.
            hook_kit::summon_allies(k, "hound", e.unit, whole(h.base()), h.name(), true);
        })
        .on<SpawnEvent>("Packmaster", by::unit, retinue({{"hound", 0}}));

    r.trait("Slaghmaster")
        .on<LevelEntryEvent>("Slaghmaster", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            hook_kit::summon_allies(k, "slagh_skirmisher", e.unit, whole(h.base()), h.name(), true);
        })
        .on<SpawnEvent>("Slaghmaster", by::unit, retinue({{"slagh_skirmisher", 0}}));

    r.trait("Unataak")
        .on<WaitEvent>("Unataak", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            // The count is asked for once, before the first strike. Attacks and buff removals are
            // queued in turn: a count of 2 gives attack, removal, attack, removal, and a count of
            // 0 gives nothing.
            for (int i = hook_kit::strikes(k, e.unit); i > 0; --i) {
                k.push(k.attack_adjacent(e.unit, 1, h.name()));
                k.push(hook_kit::remove_foreign_buff(e.unit, h.name()));
            }
        });

    // The retinues: kinds called onto the caller's side as it enters.
    r.trait("FleshRetinue").on<SpawnEvent>("FleshRetinue", by::unit, retinue({{"dancing_flesh", 4}}));
    // The keys are looked up as written, and they mix several styles of spelling. A key that
    // matches no kind in the tables calls nobody, so copy it exactly from the table.
    r.trait("SummonAcroserpents").on<SpawnEvent>("SummonAcroserpents", by::unit, retinue({{"acroserpent", 4}}));
    r.trait("SummonAgarites").on<SpawnEvent>("SummonAgarites", by::unit, retinue({{"agarite", 7}}));
    r.trait("SummonAstropedes").on<SpawnEvent>("SummonAstropedes", by::unit, retinue({{"astropede", 5}}));
    r.trait("SummonBloodGuard").on<SpawnEvent>("SummonBloodGuard", by::unit, retinue({{"BloodWretch", 10}}));
    r.trait("SummonBramble").on<SpawnEvent>("SummonBramble", by::unit, retinue({{"Bramble", 2}}));
    r.trait("SummonBrungles").on<SpawnEvent>("SummonBrungles", by::unit, retinue({{"Brungle", 4}}));
    r.trait("SummonBurningBody").on<SpawnEvent>("SummonBurningBody", by::unit, retinue({{"BurningBody", 2}}));
    // Several kinds can share one entry; they are queued in list order, here one of each.
    r.trait("SummonCrestGuard").on<SpawnEvent>("SummonCrestGuard", by::unit, retinue({{"FeyBlueCrest", 1}, {"FeyRedCrest", 1}}));
    r.trait("SummonEldite").on<SpawnEvent>("SummonEldite", by::unit, retinue({{"Eldite", 2}}));
    r.trait("SummonFerod").on<SpawnEvent>("SummonFerod", by::unit, retinue({{"Fera", 6}}));
    r.trait("SummonGehen").on<SpawnEvent>("SummonGehen", by::unit, retinue({{"Gehen", 2}}));
    // The idol is queued before the three giliot, following the order of the list.
    r.trait("SummonGiliot").on<SpawnEvent>("SummonGiliot", by::unit, retinue({{"gore_idol", 1}, {"giliot", 3}}));
    r.trait("SummonGoldDemons").on<SpawnEvent>("SummonGoldDemons", by::unit, retinue({{"demongold", 3}}));
    r.trait("SummonGranga").on<SpawnEvent>("SummonGranga", by::unit, retinue({{"GrangaGutSpiller", 1}, {"GrangaRadiant", 1}}));
    r.trait("SummonIcePriests").on<SpawnEvent>("SummonIcePriests", by::unit, retinue({{"icepriest", 5}}));
    r.trait("SummonImps").on<SpawnEvent>("SummonImps", by::unit, retinue({{"impred", 9}}));
    r.trait("SummonIrga").on<SpawnEvent>("SummonIrga", by::unit, retinue({{"irga_guard", 3}}));
    r.trait("SummonKiggak").on<SpawnEvent>("SummonKiggak", by::unit, retinue({{"Kiggak", 2}}));
    r.trait("SummonMaskedZealot").on<SpawnEvent>("SummonMaskedZealot", by::unit, retinue({{"MaskedZealot", 2}}));
    r.trait("SummonMindPalms").on<SpawnEvent>("SummonMindPalms", by::unit, retinue({{"MindPalm", 3}}));
    r.trait("SummonMouth").on<SpawnEvent>("SummonMouth", by::unit, retinue({{"gibbousmouth", 6}}));
    r.trait("SummonOrchidWretch").on<SpawnEvent>("SummonOrchidWretch", by::unit, retinue({{"orchidwretch", 3}}));
    r.trait("SummonRatArchers").on<SpawnEvent>("SummonRatArchers", by::unit, retinue({{"ratman_archer", 2}}));
    r.trait("SummonRukThralls").on<SpawnEvent>("SummonRukThralls", by::unit, retinue({{"RukThrall", 10}}));
    r.trait("SummonScouts").on<SpawnEvent>("SummonScouts", by::unit, retinue({{"fey_scout", 4}}));
    r.trait("SummonSebek").on<SpawnEvent>("SummonSebek", by::unit, retinue({{"sebek_warrior", 1}}));
    r.trait("SummonSebekPriest").on<SpawnEvent>("SummonSebekPriest", by::unit, retinue({{"sebek_priest", 1}}));
    r.trait("SummonSkinPriest").on<SpawnEvent>("SummonSkinPriest", by::unit, retinue({{"skin_priest", 1}}));
    r.trait("SummonSurtmirs").on<SpawnEvent>("SummonSurtmirs", by::unit, retinue({{"surtmir", 3}}));
    r.trait("SummonThunderPriest").on<SpawnEvent>("SummonThunderPriest", by::unit, retinue({{"thunder_priest", 2}}));
    r.trait("SummonUmbralith").on<SpawnEvent>("SummonUmbralith", by::unit, retinue({{"umbralith", 4}}));
    r.trait("SummonZahrat").on<SpawnEvent>("SummonZahrat", by::unit, retinue({{"Zahrat", 2}}));
    r.trait("SummonZealots").on<SpawnEvent>("SummonZealots", by::unit, retinue({{"moroidzealot", 6}}));
    // This adds the arrival of two to a title that also calls one more for each blow from the
    // player's side, through the loop above. VariTaggla is split the same way.
    r.trait("VariAstropede").on<SpawnEvent>("VariAstropede", by::unit, retinue({{"astropede", 2}}));
    r.trait("VariTaggla").on<SpawnEvent>("VariTaggla", by::unit, retinue({{"taggla", 2}}));

    r.trait("Vigilance")
        .on<BesideEvent>("Vigilance", by::unit, [](RuleKit& k, BesideEvent& e, const Held& h) {
            // The neighbour strikes the unit that moved, not the other way round, and a mover on
            // its own side is let pass.
            if (e.opposing) k.push(k.strike(e.neighbour, e.mover, h.name()));
        });
}

}  // namespace quelm
