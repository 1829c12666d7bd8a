// The traits weapons and armour lend their wearer.
// One entry per title; see the order file for the places of each event.
#include "rules/routers.h"
#include "rules/traits/families.h"
#include "rules/traits/hook_kit.h"

namespace quelm {

// Registers the traits of worn and wielded things in `r`, one entry per title, and attaches what
// each lends its holder. A `step`, `stat` or `buff_stat` lambda is a pure formula over a StatCtx,
// while an `on` lambda answers an event. The `by::` value names the part in the event that the
// holder has to play, which is why handlers use that unit as the holder. Handlers mostly queue
// records with `k.push`; some change the event in place instead, through calls such as `lengthen`
// and `add`. Some titles get more hooks from tables further down, so search for the title before
// changing a trait.
void add_items(TraitRegistry& r) {
    // A step gets the running value and returns the new one, so it has to carry `v` on; a `stat`
    // lambda, as in the next entry, returns just its own share. With a weight of 3, a running 50
    // becomes 110. The last argument is the condition under which the step counts.
    r.trait("AxeDivine")
        .step(Stat::damage_add, "AxeDivine", [](const StatCtx& c, double v) -> double { return v + 20 * c.weight(); }, stat_when::one_hand);

    r.trait("LiRen")
        .stat(Stat::block, "LiRen", [](const StatCtx& c) -> double { return c.buff_durations(); });

    r.trait("chest_green")
        .stat(Stat::armor, "chest_green", [](const StatCtx& c) -> double { return c.buff_durations(); });

    r.trait("Immaculate")
        .stat(Stat::armor, "Immaculate", [](const StatCtx& c) -> double { return 100 * c.A4(); }, stat_when::one_hand);

    // The two factors multiply, so the armour is nothing when either is 0. A strength of 4 with an
    // `A4()` of 2 gives 80.
    r.trait("SciaAxe")
        .stat(Stat::armor, "SciaAxe", [](const StatCtx& c) -> double { return 10 * c.str() * c.A4(); }, stat_when::one_hand);

    r.trait("Acid_Necklace")
        .on<TurnEvent>("Acid_Necklace", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            // Without foes nothing burns and nothing is renewed, so the self-damage and the growth
            // of Corrosion both rest between fights.
            if (!k.foes_present()) return;
            // The loop walks a copy, so the list it reads stays fixed whatever becomes of the
            // unit's own buffs in the meantime.
            const std::vector<Buff> buffs = e.unit.Buffs;
            for (const Buff& b : buffs) {
                if (b.name != "Corrosion") continue;
                // Each Corrosion burns its bearer for its own duration and is then laid on again
                // for as long. A single Corrosion of 8 turns queues 8 fire damage, 8 more turns
                // and, after the loop, a further 5.
                k.push(k.damage_self(e.unit, static_cast<double>(b.duration), "fire", "Flame", h.name()));
                k.push(k.buff_on("Corrosion", e.unit, e.unit, static_cast<double>(b.duration), h.name()));
            }
            k.push(k.buff_on("Corrosion", e.unit, e.unit, 5, h.name()));
        })
        .on<ResistEvent>("Acid_Necklace", by::attacker, [](RuleKit&, ResistEvent& e, const Held& h) {
            // The same Corrosion that harms the wearer pays here: every buff of that name adds
            // five times its turns to the event, under the trait's name. Corrosion of 8 and 5
            // turns adds 40 and 25.
            for (const Buff& b : RuleKit::buffs_named(e.attacker, "Corrosion"))
                e.add(static_cast<double>(b.duration) * 5.0, h.name());
        });

    r.trait("Acid_Shield")
        .on<HitEvent>("Acid_Shield", by::defender, [](RuleKit& k, HitEvent& e, const Held& h) {
            // `buff_on` takes the target first and the source second, so the attacker suffers and
            // the shield's bearer counts as the one who laid it. That matters to traits bound
            // `by::source`. The block hook below repeats this, since a hit and a block are
            // separate events.
            k.push(k.buff_on("Corrosion", e.attacker, e.defender, e.defender.get_total_STR(), h.name()));
        })
        .on<BlockEvent>("Acid_Shield", by::defender, [](RuleKit& k, BlockEvent& e, const Held& h) {
            k.push(k.buff_on("Corrosion", e.attacker, e.defender, e.defender.get_total_STR(), h.name()));
        });

    r.trait("AcidKnife")
        .on<BuffEvent>("AcidKnife", by::source, [](RuleKit& k, BuffEvent& e, const Held& h) {
            // The damage follows the turns stacked by this one laying, not the whole duration: 3
            // stacked turns give 30 fire. The knife's attack hook, which lays Corrosion, sits in a
            // table further down under the same title.
            if (e.is("Corrosion")) k.push(k.damage_tiles(*e.source, 10.0 * static_cast<double>(e.stacked), "fire", "Flame", 1, h.name()));
        });

    r.trait("Albaz")
        .on<TurnEvent>("Albaz", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            // The turn heal needs both tests, because `by::unit` lets in holders other than the
            // player. The invoke heal below uses the same amount without asking for foes: at 6 DEX
            // both give 160.
            if (!k.is_player(e.unit) || !k.foes_present()) return;
            k.push(k.heal(100 + 10 * e.unit.get_total_DEX(), e.unit, e.unit, h.name()));
        })
        .on<InvokeEvent>("Albaz", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            // Handlers bound `by::player` take the player as given and dereference the pointer
            // directly. Keep that binding if this body is moved to another event, or test the
            // pointer first.
            Unit& p = *k.player();
            k.push(k.heal(100 + 10 * p.get_total_DEX(), p, p, h.name()));
        });

    r.trait("Anwar")
        .on<AttackEvent>("Anwar", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on("Blind", e.defender, e.attacker, e.attacker.get_total_DEX(), h.name()));
        });

    r.trait("Ara")
        .on<HitEvent>("Ara", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            // A hit sends the damage at up to 2 targets within 99, while the attack hook below
            // aims the same 30 per level at the defender itself. At level 2 each record carries
            // 60.
            k.push(k.damage_path_range(e.attacker, 30 * h.level(), "astral", "Astral", 2, 99, h.name()));
        })
        .on<AttackEvent>("Ara", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.damage_on(e.defender, &e.attacker, 30 * h.level(), "astral", "Astral", h.name()));
        });

    r.trait("Arbestus")
        .on<AttackEvent>("Arbestus", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (k.enemies().empty()) return;
            // An empty off hand is an empty optional, so it becomes a null pointer here before it
            // goes to `bare_fist`.
            const Item* off = e.attacker.weapon_off ? &*e.attacker.weapon_off : nullptr;
            int n = 1;
            if (RuleKit::bare_fist(RuleKit::main_weapon(e.attacker))) ++n;
            // The off hand counts only while two hands are in use, so an idle empty hand brings
            // nothing. Two bare fists in use give 1 + 1 + 1 = 3 records; an armed main hand alone
            // gives 1.
            if (e.attacker.get_hands_used() == 2 && RuleKit::bare_fist(off)) ++n;
            for (int i = 0; i < n; ++i) k.push(k.hits_in_range(e.attacker, 10, 2, 1, h.name()));
        })
        .on<WaitEvent>("Arbestus", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            if (k.foes_present()) {
                        // Standing still reaches its count through `bare_fists` rather than by
                        // looking at each hand, but starts from the same base of 1.
                        const int strikes = 1 + k.bare_fists(e.unit);
                        for (int i = 0; i < strikes; ++i) k.push(k.hits_in_range(e.unit, 10, 2, 1, h.name()));
                    }
        });

    r.trait("Arjana")
        .on<HitEvent>("Arjana", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.buff_on("Blind", e.defender, e.attacker, 1, h.name()));
        })
        .on<BuffEvent>("Arjana", by::source, [](RuleKit&, BuffEvent& e, const Held& h) {
            // Two buffs share one rule: either is lengthened by the DEX of whoever lays it. The
            // Blind of 1 turn from the hit hook above has the wearer as its source, so with 5 DEX
            // it asks for 5 turns more.
            if (!e.is("Blind") && !e.is("Freeze")) return;
            e.lengthen(h.name(), e.source->get_total_DEX());
        });

    r.trait("Aslan")
        .on<AttackEvent>("Aslan", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // Units are compared by address. Without this test a holder that struck itself would
            // answer its own blow.
            if (&e.attacker != &e.defender) k.push(k.hit_with(e.defender, e.attacker, 50, e.weapon, h.name()));
        })
        .on<InvokeEvent>("Aslan", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            Unit& p = *k.player();
            // The price is reckoned on the greatest life, not on what is left: a player with a
            // maximum of 400 takes 300 pierce damage, however hurt already. No foes, no price.
            if (k.foes_present()) k.push(k.damage_self(p, 0.75 * p.HP_max, "pierce", "Pierce", h.name()));
        });

    r.trait("AstralTechnique")
        .step(Stat::attack_range, "AstralTechnique", [](const StatCtx& c, double v) -> double { return v + c.L; }, stat_when::one_hand)
        .on<HitEvent>("AstralTechnique", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            // Level 3 gives 300 astral damage at up to 3 targets within 99. The range step above
            // has a one-hand condition; this hook has none.
            k.push(k.damage_range(e.attacker, 100 * h.level(), "astral", "Astral", 3, 99, h.name()));
        });

    r.trait("Azar")
        .on<HitEvent>("Azar", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            const double dmg = 30 * h.level();
            // The centre of the fire depends on the distance. Next to the defender it spreads from
            // the attacker; from afar it spreads from the defender's own tile, since an area of 1
            // around the attacker would not reach that far.
            if (k.adjacent(e.attacker, e.defender)) k.push(k.damage_tiles(e.attacker, dmg, "fire", "Flame", 1, h.name()));
            else k.push(k.damage_tiles_at(e.attacker, dmg, "fire", "Flame", 1, e.defender.residence, h.name()));
        })
        .on<DeathEvent>("Azar", by::killer, [](RuleKit& k, DeathEvent& e, const Held& h) {
            Unit& killer = *e.killer;
            // A kill spreads the same 30 per level with a range of 2 instead of 1, from the
            // killer.
            k.push(k.damage_tiles(killer, 30 * h.level(), "fire", "Flame", 2, h.name()));
        });

    // Three stat lines and one hook all ask for a bare chest, each by its own means. A condition
    // guards just the line it is given to, so a new line here needs one of its own.
    r.trait("BeastVisage")
        .step(Stat::armor_cut, "BeastVisage", [](const StatCtx& c, double v) -> double { return v + c.t * 0.5; }, bare_chested)
        .step(Stat::resist, "BeastVisage", [](const StatCtx&, double v) -> double { return v + 15; }, bare_chested)
        .stat(Stat::inflex, "BeastVisage", [](const StatCtx&) -> double { return -2; }, stat_when::player_without_chest)
        .on<AttackEvent>("BeastVisage", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // The order of the tests matters: the sheet belongs to the player, so the attacker
            // must be the player, and the sheet must exist before its chest slot is read.
            if ((k.is_player(e.attacker) && k.s.sheet) && !k.s.sheet->armor_chest) k.push(k.buff_on("Berserk", e.attacker, e.attacker, 8, h.name()));
        });

    r.trait("BerserkerAxe")
        .on<BuffEvent>("BerserkerAxe", by::source, [](RuleKit& k, BuffEvent& e, const Held& h) {
            if (!e.is("Berserk")) return;
            // The lambda is called on the spot to work out the added turns. They fall with the
            // player's armour: with 1 piece worn Berserk gains 3 turns, and without a player the
            // count stays at 4.
            e.lengthen(h.name(), [&] {
            const Unit* p = k.player();
                    return 4.0 - (p ? k.armour_pieces(*p) : 0);
            }());
        })
        .on<DeathEvent>("BerserkerAxe", by::killer, [](RuleKit& k, DeathEvent& e, const Held& h) {
            Unit& killer = *e.killer;
            // A killer can die from its own deed, and a dead one gets no Berserk.
            if (killer.is_dead()) return;
            k.push(k.buff_on("Berserk", killer, killer, 5, h.name()));
        });

    r.trait("BloodGuard")
        .on<HitEvent>("BloodGuard", by::defender, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.buff_on("Bleed", e.attacker, e.defender, e.defender.get_total_DEX(), h.name()));
        })
        .on<BlockEvent>("BloodGuard", by::defender, [](RuleKit& k, BlockEvent& e, const Held& h) {
            k.push(k.buff_on("Bleed", e.attacker, e.defender, e.defender.get_total_DEX(), h.name()));
        });

    r.trait("BloodMask")
        .on<BuffEvent>("BloodMask", by::source, [](RuleKit&, BuffEvent& e, const Held& h) {
            if (!e.is("Bleed")) return;
            // The source is the wearer, so this also covers the Bleed that the defence hook below
            // lays on an attacker.
            e.lengthen(h.name(), 3);
        })
        .on<AttackEvent>("BloodMask", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on("Bleed", e.attacker, e.defender, 2, h.name()));
            // Each Bleed on the attacker becomes a heal record of its own. Bleeds of 4 and 2 turns
            // heal the wearer for 4 and then 2, not once for 6, so whatever answers heals can act
            // twice.
            for (int64_t turns : RuleKit::durations(e.attacker, "Bleed"))
                k.push(k.heal(static_cast<double>(turns), e.defender, e.defender, h.name()));
        });

    r.trait("Brud")
        .on<AttackEvent>("Brud", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // The four afflictions are added up into one heal. Sickness of 3 and Bleed of 4 turns
            // on the defender heal 7; with none of them no record is queued.
            const double sum = RuleKit::total_duration(e.defender, {"Sickness", "Doom", "Bleed", "Plague"});
            if (sum > 0) k.push(k.heal(sum, e.attacker, e.attacker, h.name()));
        })
        .on<DamageEvent>("Brud, damaged", by::defender, [](RuleKit& k, DamageEvent& e, const Held& h) {
            // The last two figures of `buff_some` are the number of targets and the range: Doom
            // for 5 turns, on 1 target within 5.
            k.push(k.buff_some(e.defender, "Doom", 5, "Doom", 1, 5, h.name()));
        });

    r.trait("chest_blue")
        .on<BlockEvent>("chest_blue", by::defender, [](RuleKit& k, BlockEvent& e, const Held& h) {
            // An inflex of 4 gives 12 turns. The shrug hook below does the same through
            // `self_buff`, which fills in the wearer as both target and source; keep the two
            // factors alike.
            k.push(k.buff_on("Meditate", e.defender, e.defender, 3 * e.defender.get_total_inflex(), h.name()));
        })
        .on<ShrugEvent>("chest_blue", by::defender, [](RuleKit& k, ShrugEvent& e, const Held& h) {
            hook_kit::self_buff(k, e.defender, "Meditate", 3 * e.defender.get_total_inflex(), h.name());
        });

    r.trait("Chuluma")
        .on<HitEvent>("Chuluma", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            // Each Entangle on the defender brings its own blow, so the turns count even when
            // spread over several buffs. At level 2 an Entangle of 3 turns gives 5 * 2 * 3 = 30.
            for (int64_t dur : RuleKit::durations(e.defender, "Entangle"))
                k.push(k.damage_on(e.defender, &e.attacker, 5 * h.level() * double(dur), "blood", "Blood", h.name()));
        })
        .on<TurnEvent>("Chuluma", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            // This supplies the Entangle that the hit hook feeds on: 3 turns per level, on 2
            // targets within 3.
            k.push(k.buff_some(e.unit, "Entangle", 3 * h.level(), "Entangle", 2, 3, h.name()));
        });

    r.trait("CosmicFlail")
        .on<DeathEvent>("CosmicFlail", by::killer, [](RuleKit& k, DeathEvent& e, const Held& h) {
            Unit& killer = *e.killer;
            const double dmg = 0.1 * e.dying.HP_max;
            // The blast reaches as far as the killer's main weapon does, so the area grows with
            // the weapon. Its strength comes from the victim: one of 500 greatest life gives 50
            // astral and 50 blunt.
            const int range = killer.get_range_attack(k.main_weapon(killer));
            k.push(k.damage_tiles(killer, dmg, "astral", "Astral", range, h.name()));
            k.push(k.damage_tiles(killer, dmg, "blunt", "Bash", range, h.name()));
        });

    r.trait("Counter")
        .on<BlockEvent>("Counter", by::defender, [](RuleKit& k, BlockEvent& e, const Held& h) {
            // The answer is a plain strike, so it is kept to neighbours: blocking a blow from afar
            // brings nothing.
            if (k.adjacent(e.attacker, e.defender)) k.push(k.strike(e.defender, e.attacker, h.name()));
        });

    r.trait("CrowVisage")
        .step(Stat::damage_steps, "CrowVisage", [](const StatCtx&, double v) -> double { return v - v * 0.5; }, bare_chested)
        .step(Stat::armor_cut, "CrowVisage", [](const StatCtx& c, double v) -> double { return v + c.t * 0.5; }, bare_chested)
        .step(Stat::block_steps, "CrowVisage", [](const StatCtx&, double v) -> double { return v - v * 0.5; }, bare_chested)
        .on<DeathEvent>("CrowVisage", by::player, [](RuleKit& k, DeathEvent& e, const Held& h) {
            Unit& player = *k.player();
            // Bound to the player and not to the killer, so an enemy's death counts whoever caused
            // it. The player must be alive and without a chest piece.
            if (e.enemy_died() && !player.is_dead() && k.no_chest(player)) {
                // The line is logged before the actions run, so that it stands above whatever they
                // log. These two calls are the same pair as `stand_still_now` in the hook kit; a
                // change to one belongs in the other.
                k.log("[color=#c07070]", h.name() + " performs 'stand still' actions...");
                EventMove::check_wait(k, player);
            }
        })
        .on<WaitEvent>("CrowVisage", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            k.push(k.damage_self(e.unit, 25, "astral", "Astral", h.name()));
        });

    r.trait("Daruq")
        .on<BuffEvent>("Daruq", by::source, [](RuleKit& k, BuffEvent& e, const Held& h) {
            // A Freeze may come without a target, so the pointer is tested before it is used. The
            // Doom lasts as long as the incoming Freeze, with the same unit as its source.
            if (e.is("Freeze") && e.target) k.push(k.buff_on("Doom", *e.target, *e.source, e.incoming_turns(), h.name()));
        });

    r.trait("DragonSword")
        .on<AttackEvent>("DragonSword", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // One-handed use is tested here since it covers both effects below: fire for a tenth
            // of the attacker's damage (30 out of 300) within 4, and 10 turns of Inflame.
            if (e.attacker.get_hands_used() != 1) return;
            k.push(k.damage_tiles(e.attacker, 0.1 * RuleKit::damage_total(e.attacker), "fire", "Flame", 4, h.name()));
            k.push(k.buff_on("Inflame", e.attacker, e.attacker, 10, h.name()));
        });

    r.trait("DreadHelm")
        .on<AttackEvent>("DreadHelm", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.hits_in_range(e.attacker, 0.25 * RuleKit::damage_total(e.attacker), 99, 1, h.name()));
        });

    r.trait("DreadHoplon")
        .on<AttackEvent>("DreadHoplon", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // Half of the bearer's block strength goes back at the attacker as death damage, so 80
            // gives 40. It follows the attack event itself, not a successful block.
            k.push(k.damage_on(e.attacker, &e.defender, 0.5 * e.defender.get_block_strength(), "death", "Curse", h.name()));
        });

    r.trait("DullGoldMantle")
        .on<AttackEvent>("DullGoldMantle", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on("Blind", e.attacker, e.defender, 3, h.name()));
        });

    r.trait("EmeraldChakram")
        .on<DeathEvent>("EmeraldChakram", by::killer, [](RuleKit& k, DeathEvent& e, const Held& h) {
            Unit& killer = *e.killer;
            // Both effects need a living killer and a dead enemy, so an ally slain by the holder
            // calls nothing.
            if (!killer.is_dead() && e.enemy_died()) {
                k.push(k.summon("serpent", killer, h.name()));
                // There is a helper for a bonus on a known unit but the receiver should be a
                // random ally, so the record is built for the killer and then altered: the new
                // name selects another action, and the cleared target leaves the choice to it.
                // Leaving the target set would keep the killer in the record.
                Action a = k.bonus_on(killer, killer, "speed", 20, h.name());
                a.name = "apply_bonus_random_ally";
                a.target = {};
                k.push(std::move(a));
            }
        });

    r.trait("FireShield")
        .on<HitEvent>("FireShield", by::defender, [](RuleKit& k, HitEvent& e, const Held& h) {
            // The fire starts from the bearer, not from the attacker, with range 1 and the full
            // block strength. Hit and block give the same answer.
            k.push(k.damage_tiles(e.defender, e.defender.get_block_strength(), "fire", "Flame", 1, h.name()));
        })
        .on<BlockEvent>("FireShield", by::defender, [](RuleKit& k, BlockEvent& e, const Held& h) {
            k.push(k.damage_tiles(e.defender, e.defender.get_block_strength(), "fire", "Flame", 1, h.name()));
        });

    r.trait("Gala")
        .on<TurnEvent>("Gala", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            if (!k.foes_present()) return;
            // Looks for a WarPriest among the allies and stops if it finds one, which keeps the
            // turn hook from adding another each turn. References that no longer resolve and the
            // player are passed over, and a unit without a type cannot match.
            for (UnitRef r : k.allies()) {
                const Unit* a = k.get(r);
                if (!a || k.is_player(*a)) continue;
                if (const UnitType* kind = a->type(); kind && kind->title == "WarPriest") return;
            }
            k.push(k.summon("WarPriest", e.unit, h.name()));
        })
        .on<InvokeEvent>("Gala", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            Unit& p = *k.player();
            if (!k.foes_present()) return;
            const double a = 0.01 * p.HP_max;
            // The loop starts at the number of armour pieces, so each piece missing from four
            // brings one round of heals. With 1 piece and a greatest life of 600, three rounds
            // give 6 each, 18 in all; with 4 pieces or more the body does not run.
            for (int i = k.armour_pieces(p); i < 4; ++i) {
                k.push(hook_kit::heal_allies(p, a, 20, h.name()));
                k.push(k.heal(a, p, p, h.name()));
            }
        })
        .on<WaitEvent>("Gala", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            // The same heals as for an invoke, but `by::unit` also admits other holders, so the
            // player has to be tested for here.
            if (!k.foes_present() || !k.is_player(e.unit)) return;
            const double a = 0.01 * e.unit.HP_max;
            for (int i = k.armour_pieces(e.unit); i < 4; ++i) {
                k.push(hook_kit::heal_allies(e.unit, a, 20, h.name()));
                k.push(k.heal(a, e.unit, e.unit, h.name()));
            }
        });

    r.trait("Gladius")
        .on<AttackEvent>("Gladius", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on("Poise", e.attacker, e.attacker, 5, h.name()));
        });

    r.trait("GloveFire")
        .on<AttackEvent>("GloveFire", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.summon("BurningBlade", e.attacker, h.name()));
            k.push(k.buff_on("Scorch", e.defender, e.attacker, e.attacker.get_total_WIL(), h.name()));
        });

    r.trait("GloveLightning")
        .on<StepEvent>("GloveLightning", by::unit, [](RuleKit& k, StepEvent& e, const Held& h) {
            // The damage is ten times the speed, sent at 1 target within 2 on each step: a speed
            // of 12 gives 120.
            k.push(k.damage_path_range(e.unit, 10 * e.unit.get_SPEED(), "lightning", "Zap", 1, 2, h.name()));
        });

    r.trait("GoldenGreaves")
        .on<StepEvent>("GoldenGreaves", by::unit, [](RuleKit& k, StepEvent& e, const Held& h) {
            k.push(k.buff_on("Inflame", e.unit, e.unit, e.unit.get_total_STR(), h.name()));
        });

    r.trait("GoldenSword")
        .buff_stat(Stat::block, "Inflame with GoldenSword", "Inflame", [](const StatCtx& c) -> double { return 10 * c.d; })
        .on<AttackEvent>("GoldenSword", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on("Inflame", e.attacker, e.attacker, 5, h.name()));
        });

    r.trait("GreenCrown")
        .on<AttackEvent>("GreenCrown", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on("Inflame", e.defender, e.defender, 5, h.name()));
        });

    r.trait("greenhead")
        .on<TurnEvent>("greenhead", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            // As with Albaz, the turn heal asks for the player and for foes while the invoke heal
            // does not. Both give a twentieth of the greatest life, so 20 out of 400.
            if (!k.is_player(e.unit) || !k.foes_present()) return;
            k.push(k.heal(0.05 * e.unit.HP_max, e.unit, e.unit, h.name()));
        })
        .on<InvokeEvent>("greenhead", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            Unit& p = *k.player();
            k.push(k.heal(0.05 * p.HP_max, p, p, h.name()));
        });

    r.trait("Hat_Astral")
        .on<BuffEvent>("Hat_Astral", by::source, [](RuleKit& k, BuffEvent& e, const Held& h) {
            // Any Meditate the wearer lays sets this off, whatever its length. The wait hook below
            // lays one with the wearer as source, so standing still leads here too.
            if (e.is("Meditate")) k.push(k.damage_range(*e.source, 25, "astral", "Astral", 1, 99, h.name()));
        })
        .on<WaitEvent>("Hat_Astral", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            hook_kit::self_buff(k, e.unit, "Meditate", 2, h.name());
        });

    r.trait("Hat_Curse")
        .on<AttackEvent>("Hat_Curse", by::player, [](RuleKit& k, AttackEvent& e, const Held& h) {
            Unit* p = k.player();
            // The ally strikes, but the player is named as the source of the Doom. Traits that
            // answer to the source, such as SkullHelm, therefore treat it as the player's own.
            if (k.in_allies(e.attacker) && !k.is_player(e.attacker)) k.push(k.buff_on("Doom", e.defender, *p, 2, h.name()));
        })
        .on<WaitEvent>("Hat_Curse", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            // This counts the whole ally list, unlike `allies_but_player`, which leaves the player
            // out. A list of 4 gives 100 death damage.
            k.push(k.damage_closest(e.unit, 25 * static_cast<double>(k.allies().size()), "death", "Curse", h.name()));
        });

    r.trait("helm_blue")
        .on<BuffEvent>("helm_blue", by::source, [](RuleKit&, BuffEvent& e, const Held& h) {
            // Freeze and Meditate are lengthened by the inflex of whoever lays them, so a rise in
            // inflex pays for both a curse on foes and a boon on oneself.
            if (!e.is("Freeze") && !e.is("Meditate")) return;
            e.lengthen(h.name(), e.source->get_total_inflex());
        });

    r.trait("HelmAmethyst")
        .stat(Stat::speed, "HelmAmethyst", [](const StatCtx& c) -> double { return 5 * c.A4(); })
        .stat(Stat::damage, "HelmAmethyst", [](const StatCtx& c) -> double { return 10 * c.A4(); })
        .on<AttackEvent>("HelmAmethyst", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // The blow carries three times the attacker's whole damage but goes to 1 target within
            // 1: a total of 100 sends out 300.
            k.push(k.damage_range(e.attacker, 3 * RuleKit::damage_total(e.attacker), "astral", "Astral", 1, 1, h.name()));
        });

    r.trait("HelmJade")
        .on<AttackEvent>("HelmJade", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // A holder that strikes itself must not answer itself, so equal addresses end the
            // hook.
            if (&e.attacker == &e.defender) return;
            double sum = 0;
            // All buffs count, helpful or harmful, whatever their name. Durations of 5, 3 and 2
            // give a counterblow of 10; with no turns at all none is queued.
            for (const Buff& b : e.defender.Buffs) sum += static_cast<double>(b.duration);
            if (sum > 0) k.push(k.hit_with(e.defender, e.attacker, sum, e.weapon, h.name()));
        });

    r.trait("Herja")
        .on<AttackEvent>("Herja", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.damage_path_furthest(e.attacker, 50 * h.level(), "lightning", "Zap", h.name()));
        })
        .on<ExtraAttackEvent>("Herja", by::attacker, [](RuleKit& k, ExtraAttackEvent& e, const Held& h) {
            // The reach is that of the weapon in the event, read once for all the repeats. Each
            // level adds one more strike, and each is bound by this reach.
            const int reach = e.attacker.get_range_attack(e.weapon);
            RuleKit::repeat(h.level(), [&] { k.push(k.strike_within(e.attacker, e.defender, reach, h.name())); });
        });

    r.trait("IceNecklace")
        .on<BuffEvent>("IceNecklace", by::source, [](RuleKit& k, BuffEvent& e, const Held& h) {
            // The missing target has to be ruled out first, since the two trait tests dereference
            // it. Holders of Parafrost or VoidMage are passed over, so Freeze laid on them brings
            // no extra ice.
            if (!e.is("Freeze") || !e.target || k.has(*e.target, "Parafrost") || k.has(*e.target, "VoidMage")) return;
            k.push(k.damage_in_path(*e.source, e.target, 10.0 * static_cast<double>(e.stacked), "ice", "Ice", h.name()));
        });

    r.trait("Ikami")
        .buff_stat(Stat::speed, "Charge with Ikami", "Charge", [](const StatCtx& c) -> double { return c.d; })
        .on<HitEvent>("Ikami", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.buff_on("Charge", e.attacker, e.attacker, h.level(), h.name()));
        });

    r.trait("Intabah")
        .buff_stat(Stat::armor, "Repulsion with Intabah", "Repulsion", [](const StatCtx& c) -> double { return c.d; })
        .on<WaitEvent>("Intabah", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            k.push(k.buff_on("Repulsion", e.unit, e.unit, 5, h.name()));
        })
        .on<AttackEvent>("Intabah", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (k.adjacent(e.attacker, e.defender)) k.push(k.buff_on("Repulsion", e.attacker, e.attacker, 5, h.name()));
        });

    r.trait("Inuk")
        .on<HitEvent>("Inuk", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.damage_range(e.attacker, 35 * h.level(), "ice", "Ice", 2, 1, h.name()));
            // The Freeze laid here has the attacker as its source, so it can in turn reach the
            // buff hook below, which adds another 35 per level on the frozen unit.
            k.push(k.buff_on("Freeze", e.defender, e.attacker, 5, h.name()));
        })
        .on<BuffEvent>("Inuk", by::source, [](RuleKit& k, BuffEvent& e, const Held& h) {
            // The same guard as in IceNecklace: first that there is a target, then the two traits
            // that rule it out. A change to the list of exempt traits belongs in both.
            if (!e.is("Freeze") || !e.target || k.has(*e.target, "Parafrost") || k.has(*e.target, "VoidMage")) return;
            k.push(k.damage_on(*e.target, e.source, 35 * h.level(), "ice", "Ice", h.name()));
        });

    r.trait("JadeBracers")
        .on<TurnEvent>("JadeBracers", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            if (!k.foes_present()) return;
            // Each buff carried calls one soldier, so three buffs call three every turn while foes
            // are present. The count is taken before the first summon is queued.
            RuleKit::repeat(static_cast<double>(e.unit.Buffs.size()), [&] { k.push(k.summon("JadeSoldier", e.unit, h.name())); });
        });

    r.trait("Kairos_Sash")
        .on<WaitEvent>("Kairos_Sash", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            if (!k.foes_present()) return;
            // Runs the unit's turn actions a second time from within the stand-still. The notice
            // goes first so that the results appear beneath it in the log.
            k.log("[color=#c07070]", h.name() + " performs your 'game turn' actions...");
            EventTurn::check(k, e.unit);
        });

    r.trait("KairosVeil")
        .on<StepEvent>("KairosVeil", by::unit, [](RuleKit& k, StepEvent& e, const Held& h) {
            // It stands still in the middle of the step, judged from the start tile.
            if (!k.foes_present()) return;
            k.log("[color=#c07070]", h.name() + " performs 'stand still' actions...");
            // This starts a stand-still from within a step, so traits that answer waiting come
            // into play while walking. Worn with Kairos_Sash, one step can thus lead on to the
            // turn actions as well.
            EventMove::check_wait(k, e.unit);
        });

    r.trait("knifebleed")
        .on<BuffEvent>("knifebleed", by::source, [](RuleKit& k, BuffEvent& e, const Held& h) {
            // Bleeding spreads as blood damage at up to 2 targets within 1, ten for each stacked
            // turn. The hook that makes the knife lay Bleed on attack stands in the table further
            // down.
            if (e.is("Bleed")) k.push(k.damage_range(*e.source, 10.0 * static_cast<double>(e.stacked), "blood", "Blood", 2, 1, h.name()));
        });

    r.trait("KnifeFire")
        .on<AttackEvent>("KnifeFire", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on("Scorch", e.defender, e.attacker, 10, h.name()));
        });

    r.trait("knifepoison")
        .on<BuffEvent>("knifepoison", by::source, [](RuleKit& k, BuffEvent& e, const Held& h) {
            if (e.is("Sickness")) k.push(k.damage_in_path(*e.source, e.target, 10.0 * static_cast<double>(e.stacked), "poison", "PoisonHit", h.name()));
        });

    r.trait("Kuga")
        .on<DeathEvent>("Kuga", by::killer, [](RuleKit& k, DeathEvent& e, const Held& h) {
            Unit& killer = *e.killer;
            // `buff_copy` may come back empty, so the record is built only when there is a buff to
            // spread. It lasts 3 turns per level, as in the attack hook below.
            if (auto b = k.buff_copy("Plague", killer, killer, 3 * h.level()))
                    k.push(k.buff_targets(killer, *b, "Plague", 1, 3, false, h.name()));
        })
        .on<AttackEvent>("Kuga", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_some(e.attacker, "Plague", 3 * h.level(), "Plague", 1, 3, h.name()));
        })
        .on<LearnEvent>("Kuga", by::learned, [](RuleKit& k, LearnEvent& e, const Held&) {
            // The 50 appears twice, in the text and as the gain, and the two have to be changed
            // together. From the second cycle on `learn_life` adds a bonus with the factor 4: in
            // cycle 3 that is 12 more, 62 in all.
            hook_kit::learn_life(k, e.player, "[color=#a0a000]Kuga[/color]! [color=#707070]+50 life[/color]", 50, 4);
        })
        .on<InterventionEvent>("Kuga", by::unit, [](RuleKit& k, InterventionEvent& e, const Held& h) {
            // Six separate records, each with a fresh copy of the buff, so each is a spreading of
            // its own instead of one six times as long.
            for (int i = 0; i < 6; ++i)
                if (auto b = k.buff_copy("Plague", e.unit, e.unit, 3.0 * h.level()))
                    k.push(k.buff_targets(e.unit, *b, "Plague", 1, 3, false, h.name()));
        });

    r.trait("Kull")
        .on<DodgeEvent>("Kull", by::defender, [](RuleKit& k, DodgeEvent& e, const Held& h) {
            // Dodging and stepping each lay 3 turns of Evasion, so a mobile holder keeps itself
            // supplied.
            k.push(k.buff_on("Evasion", e.defender, e.defender, 3, h.name()));
        })
        .on<StepEvent>("Kull", by::unit, [](RuleKit& k, StepEvent& e, const Held& h) {
            k.push(k.buff_on("Evasion", e.unit, e.unit, 3, h.name()));
        });

    r.trait("LizardVisage")
        .step(Stat::damage_might, "LizardVisage", [](const StatCtx& c, double v) -> double { return v + c.u.STR; }, bare_chested)
        .step(Stat::dodge_steps, "LizardVisage", [](const StatCtx&, double v) -> double { return v - v * 0.5; }, bare_chested)
        .step(Stat::speed_scaled, "LizardVisage", [](const StatCtx&, double v) -> double { return v - v * 0.5; }, bare_chested)
        .on<DeathEvent>("LizardVisage", by::killer, [](RuleKit& k, DeathEvent& e, const Held& h) {
            Unit& killer = *e.killer;
            if (k.no_chest(killer)) k.push(k.heal(50, killer, killer, h.name()));
        })
        .on<ResistEvent>("LizardVisage", by::attacker, [](RuleKit& k, ResistEvent& e, const Held& h) {
            // The test for a chest piece goes through a port that may be unset, and an unset port
            // counts as wearing none. Holders other than the player get nothing here.
            if (!k.is_player(e.attacker) || (k.ports.wears_chest && k.ports.wears_chest(e.attacker))) return;
            // The note is written before the doubling, because the amount gained equals the old
            // will. With 30 the list shows +30 and the will becomes 60; at 0 or below no note is
            // made.
            if (e.will > 0) e.mods.push_back(h.name() + " +" + whole_text(e.will));
            e.will *= 2;
        });

    r.trait("Lunge")
        .on<DodgeEvent>("Lunge", by::defender, [](RuleKit& k, DodgeEvent& e, const Held& h) {
            if (!k.adjacent(e.attacker, e.defender)) return;
            // This loop counts up to 5 where similar ones stop at 4, so even 4 pieces leave one
            // strike. With 2 pieces a dodge answers three times; with 5 not at all.
            for (int i = k.armour_pieces(e.defender); i < 5; ++i) k.push(k.strike(e.defender, e.attacker, h.name()));
        });

    r.trait("MalaTora")
        .on<BuffEvent>("MalaTora", by::source, [](RuleKit& k, BuffEvent& e, const Held& h) {
            // The twin of Daruq, for Bleed: the Doom takes over the length of the incoming Bleed
            // and goes to the same target, if there is one.
            if (e.is("Bleed") && e.target) k.push(k.buff_on("Doom", *e.target, *e.source, e.incoming_turns(), h.name()));
        });

    r.trait("Mask_Acid")
        .on<BuffEvent>("Mask_Acid", by::source, [](RuleKit&, BuffEvent& e, const Held& h) {
            if (!e.is("Corrosion")) return;
            e.lengthen(h.name(), 3);
        })
        .on<AttackEvent>("Mask_Acid", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on("Corrosion", e.attacker, e.defender, 7, h.name()));
            // Every Corrosion on the attacker burns for five times its turns, each in a record of
            // its own: 4 turns give 20 fire. The damage is credited to the wearer.
            for (int64_t turns : RuleKit::durations(e.attacker, "Corrosion"))
                k.push(k.damage_on(e.attacker, &e.defender, 5 * static_cast<double>(turns), "fire", "Flame", h.name()));
        });

    r.trait("Mask_Flame")
        .on<BuffEvent>("Mask_Flame", by::source, [](RuleKit&, BuffEvent& e, const Held& h) {
            if (!e.is("Scorch")) return;
            e.lengthen(h.name(), 3);
        })
        .on<DeathEvent>("Mask_Flame", by::killer, [](RuleKit& k, DeathEvent& e, const Held& h) {
            Unit& killer = *e.killer;
            // The list of victims is taken from the killer's side through `opposing_list`, so the
            // same line works for a holder on either side. The buff is spread only if the copy
            // could be made.
            if (auto b = k.buff_copy("Scorch", killer, killer, 2)) k.push(k.buff_area(killer, *b, "Burn", 4, k.opposing_list(killer), h.name()));
        });

    r.trait("Mask_Frenzy")
        .on<AttackEvent>("Mask_Frenzy", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // Each Inflame on the attacker burns both fighters alike. One of 4 turns costs the
            // wearer 12 and deals the defender 12, so a long Inflame raises the price along with
            // the gain.
            for (const Buff& b : RuleKit::buffs_named(e.attacker, "Inflame")) {
                const double dur = static_cast<double>(b.duration);
                k.push(k.damage_on(e.attacker, &e.attacker, 3 * dur, "fire", "Flame", h.name()));
                k.push(k.damage_on(e.defender, &e.attacker, 3 * dur, "fire", "Flame", h.name()));
            }
            k.push(k.buff_on("Inflame", e.attacker, e.attacker, 2, h.name()));
        })
        .on<ExtraAttackEvent>("Mask_Frenzy", by::attacker, [](RuleKit& k, ExtraAttackEvent& e, const Held& h) {
            const int reach = e.attacker.get_range_attack(e.weapon);
            // One strike for every turn of every Inflame: buffs of 4 and 2 turns queue 6. The
            // number of records has no cap here, so anything that lengthens Inflame feeds straight
            // into it.
            for (int64_t turns : RuleKit::durations(e.attacker, "Inflame"))
                for (int64_t i = 0; i < turns; ++i) k.push(k.strike_within(e.attacker, e.defender, reach, h.name()));
        });

    r.trait("Mask_Vine")
        .on<BuffEvent>("Mask_Vine", by::source, [](RuleKit&, BuffEvent& e, const Held& h) {
            if (!e.is("Entangle")) return;
            e.lengthen(h.name(), 2);
        })
        .on<AttackEvent>("Mask_Vine", by::player, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // The attack of an ally, not of the player, sets this off, but the player is the
            // source. The lengthening hook above is bound to the source and so can add its 2 turns
            // to this one.
            if (k.in_allies(e.attacker) && !k.is_player(e.attacker))
                k.push(k.buff_on("Entangle", e.defender, *k.player(), 1, h.name()));
        });

    r.trait("MurunaSash")
        .step(Stat::inflex_steps, "MurunaSash", [](const StatCtx&, double v) -> double { return v - 6; }, [](const StatCtx& c) { return c.weight() <= c.u.STR; })
        .on<StepEvent>("MurunaSash", by::unit, [](RuleKit& k, StepEvent& e, const Held& h) {
            k.push(k.attack_adjacent(e.unit, 1, h.name()));
        });

    r.trait("Naqui")
        .on<LevelEntryEvent>("Naqui", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            // Starts at 5 turns and adds 5 for every reached invoke that is used up. Two spent
            // ones give 15, so entering a level with empty invokes is rewarded.
            double dur = 5;
            for (const Invoke* i : k.reached_invokes(e.unit))
                if (i->use >= i->use_max) dur += 5;
            k.push(k.buff_on("Attune", e.unit, e.unit, dur, h.name()));
        })
        .on<AttackEvent>("Naqui", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on("Attune", e.defender, e.defender, 1, h.name()));
        });

    r.trait("Nihang")
        .on<AttackEvent>("Nihang", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // The count is read once, when the loop starts, and falls to zero: one extra hit for
            // every charged invoke. With none charged there is no record.
            for (int i = k.charged_invokes(e.attacker); i > 0; --i) k.push(k.hit_with(e.attacker, e.defender, 100, e.weapon, h.name()));
        })
        // Each glory level sharpens the wielded weapon (the off hand's when the main is empty).
        .on<LevelUpEvent>("Nihang", by::player, [](RuleKit& k, LevelUpEvent& e, const Held&) {
            Unit& u = e.player;
            // A null pointer means both hands are empty, and then the glory level changes nothing.
            // Otherwise the pointer leads to the item in the unit's own hand, so the changes below
            // last.
            Item* w = u.weapon_main ? &*u.weapon_main : u.weapon_off ? &*u.weapon_off : nullptr;
            if (!w) return;
            // The damage is stored at a tenth of what the player reads. Adding 2 is therefore
            // announced as +20, and a weapon going from 7 to 9 is shown as 90.
            w->dmg += 2;
            k.log("[color=#c0c0c0]", "You upgrade your " + w->name + " [color=#ff8030]+20 Hit[/color] [color=#707070]to " +
                                         number_text(w->dmg * 10));
            // The prefix is added just once, whatever the number of levels gained: a name that
            // already holds the word is left alone. The log line above still uses the name from
            // before this change.
            if (w->name.find("Abdi") == std::string::npos) w->name = "[color=#a08080]Abdi-blessed[/color] " + w->name;
        });

    r.trait("NullChausses")
        .spares<AttackEvent>("Stasis", "defender's buffs")
        .buff_stat(Stat::damage, "Stasis with NullChausses", "Stasis", [](const StatCtx& c) -> double { return 3 * c.d; })
        .on<StepEvent>("NullChausses", by::unit, [](RuleKit& k, StepEvent& e, const Held& h) {
            k.push(k.buff_on("Stasis", e.unit, e.unit, 3, h.name()));
        });

    r.trait("PaintedLoincloth")
        .on<BuffEvent>("PaintedLoincloth", by::source, [](RuleKit& k, BuffEvent& e, const Held& h) {
            // Only buffs marked as a form are touched.
            if (!e.incoming.form) return;
            // Each armour piece missing from four adds a turn: 1 piece worn gives 3. The test
            // keeps a fully clad source from passing zero or a negative figure, which would not
            // lengthen anything.
            if (const int n = 4 - k.armour_pieces(*e.source); n > 0) e.lengthen(h.name(), n);
        });

    r.trait("PilumAmir")
        .on<AttackEvent>("PilumAmir", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            for (UnitRef r : k.allies()) {
                Unit* u = k.get(r);
                if (!u || k.is_player(*u)) continue;
                // The record is first made without a receiver and then pointed at the ally through
                // its reference, one record for each. The player and references that no longer
                // resolve are left out.
                Action x = k.bonus("apply_bonus", e.attacker, "damage", 1, h.name());
                x.target = r;
                k.push(std::move(x));
            }
        });

    r.trait("Psiblade")
        .step(Stat::attack_range, "Psiblade", [](const StatCtx& c, double v) -> double { return v + c.L; }, stat_when::main_bare_fist)
        .on<HitEvent>("Psiblade", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            // The weapon of this very hit decides, not the main hand as in the range step above. A
            // hit with an armed other hand thus brings no extra damage.
            if (!RuleKit::bare_fist(e.weapon)) return;
            // Two records instead of one of double size, because each has its own type and meets
            // its own resistance. At level 2 they carry 100 each.
            k.push(k.damage_on(e.defender, &e.attacker, 50 * h.level(), "psychic", "Psychic", h.name()));
            k.push(k.damage_on(e.defender, &e.attacker, 50 * h.level(), "slash", "Slash", h.name()));
        });

    r.trait("Qamar")
        .on<WaitEvent>("Qamar", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            if (k.foes_present()) k.push(k.teleport_random(e.unit, h.name()));
        })
        .on<TeleportEvent>("Qamar", by::unit, [](RuleKit& k, TeleportEvent& e, const Held& h) {
            // The player sends one bolt for each piece short of five, so 2 pieces give 3 and 5
            // give none. Any other holder sends one, whatever it wears.
            const int n = e.is_player ? 5 - k.armour_pieces(e.unit) : 1;
            for (int i = 0; i < n; ++i) k.push(k.damage_path_range(e.unit, 100, "astral", "Astral", 1, 3, h.name()));
        })
        .on<TickEvent>("Qamar", by::unit, [](RuleKit& k, TickEvent& e, const Held& h) {
            // The very buff that ticked is named for removal, so Stasis does not last on the
            // holder beyond its tick.
            if (e.buff.name == "Stasis") k.push(k.remove(e.unit, e.buff, h.name()));
        });

    r.trait("Rabbah")
        .on<DeathEvent>("Rabbah", by::player, [](RuleKit& k, DeathEvent& e, const Held& h) {
            // A death that no unit caused, such as one without a killer in the event, gives
            // nothing. The killer's identity is not looked at beyond that.
            if (!e.killer) return;
            Unit& player = *k.player();
            if (e.enemy_died()) {
                    // The heal takes its base from the trait's own data and multiplies it by the
                    // level, while the damage below uses a fixed 50 per level. With a base of 10
                    // at level 2 that is 20 life and 100 death damage.
                    k.push(k.heal(h.base() * h.level(), player, player, h.name()));
                    k.push(k.damage_range(player, 50 * h.level(), "death", "Curse", 2, 1, h.name()));
                }
        });

    r.trait("RagnaAxe")
        .on<AttackEvent>("RagnaAxe", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // The attacker's whole damage goes out twice more, once as ice and once as fire. A
            // total of 200 sends 200 of each, at 1 target within 99.
            k.push(k.damage_range(e.attacker, RuleKit::damage_total(e.attacker), "ice", "Ice", 1, 99, h.name()));
            k.push(k.damage_range(e.attacker, RuleKit::damage_total(e.attacker), "fire", "Flame", 1, 99, h.name()));
        });

    r.trait("RatBanner")
        .on<TurnEvent>("RatBanner", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            if (!k.foes_present()) return;
            k.push(k.summon("ratman_flourisher", e.unit, h.name()));
        })
        .on<LevelEntryEvent>("RatBanner", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            // Entering a level goes through the kit's helper, which warns once when the ally table
            // lacks the kind. Unlike the turn hook it does not ask for foes, so the first one can
            // join before a fight.
            hook_kit::summon_allies(k, "ratman_flourisher", e.unit, 1, h.name());
        });

    r.trait("RebelJambiya")
        .on<AttackEvent>("RebelJambiya", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // The copy is taken before the Scorch is queued, so the Scorch laid by this blow
            // cannot be the one picked. A defender with Doom for 2 turns and Bleed for 6 gets Doom
            // for 2 more; one without afflictions gets just the Scorch.
            const std::optional<Buff> copy = RuleKit::shortest_affliction(e.defender);
            k.push(k.buff_on("Scorch", e.defender, e.attacker, 10, h.name()));
            if (copy) k.push(k.buff_on(copy->title, e.defender, e.attacker, static_cast<double>(copy->duration), h.name()));
        });

    r.trait("Scutum")
        .on<BlockEvent>("Scutum", by::defender, [](RuleKit& k, BlockEvent& e, const Held& h) {
            k.push(k.buff_on("Poise", e.defender, e.defender, 2, h.name()));
        });

    r.trait("scythescorch")
        .on<AttackEvent>("scythescorch", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // The Scorch already on the defender is copied before the new one is queued, so the 5
            // fresh turns do not pay for this attack. An older Scorch of 8 turns gives 15 * 8 =
            // 120 slash damage.
            const std::vector<Buff> old = RuleKit::buffs_named(e.defender, "Scorch");
            k.push(k.buff_on("Scorch", e.defender, e.attacker, 5, h.name()));
            for (const Buff& b : old)
                k.push(k.damage_on(e.defender, &e.attacker, 15 * static_cast<double>(b.duration), "slash", "Slash", h.name()));
        })
        .on<HitEvent>("scythescorch", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.buff_on("Scorch", e.defender, e.attacker, 5, h.name()));
            for (int64_t dur : RuleKit::durations(e.defender, "Scorch"))
                k.push(k.damage_on(e.defender, &e.attacker, 15 * double(dur), "slash", "Slash", h.name()));
        });

    r.trait("scythevine")
        .on<AttackEvent>("scythevine", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // The same scheme as scythescorch, with Entangle in place of Scorch: copy first, then
            // lay the new buff, then strike by the old turns. Keep the factor 15 the same in both
            // if they are to stay equal.
            const std::vector<Buff> old = RuleKit::buffs_named(e.defender, "Entangle");
            k.push(k.buff_on("Entangle", e.defender, e.attacker, 5, h.name()));
            for (const Buff& b : old)
                k.push(k.damage_on(e.defender, &e.attacker, 15 * static_cast<double>(b.duration), "slash", "Slash", h.name()));
        })
        .on<HitEvent>("scythevine", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.buff_on("Entangle", e.defender, e.attacker, 5, h.name()));
            for (int64_t dur : RuleKit::durations(e.defender, "Entangle"))
                k.push(k.damage_on(e.defender, &e.attacker, 15 * double(dur), "slash", "Slash", h.name()));
        });

    r.trait("ShieldMed")
        .on<HitEvent>("ShieldMed", by::defender, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.buff_on("Meditate", e.defender, e.defender, e.defender.get_total_WIL(), h.name()));
        })
        .on<BlockEvent>("ShieldMed", by::defender, [](RuleKit& k, BlockEvent& e, const Held& h) {
            k.push(k.buff_on("Meditate", e.defender, e.defender, e.defender.get_total_WIL(), h.name()));
        });

    r.trait("ShieldMirage")
        .on<BlockEvent>("ShieldMirage", by::defender, [](RuleKit& k, BlockEvent& e, const Held& h) {
            k.push(k.summon("psychomorph", e.defender, h.name()));
        })
        .on<WaitEvent>("ShieldMirage", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            k.push(k.summon("psychomorph", e.unit, h.name()));
        });

    r.trait("ShieldThrow")
        .on<BlockEvent>("ShieldThrow", by::defender, [](RuleKit& k, BlockEvent& e, const Held& h) {
            // The first argument is the name of the action, which sets the shape of the damage;
            // LapisGlaive passes another one to the same helper. It is plain text, so a
            // misspelling still compiles.
            k.push(k.damage_toward("magic_damage_tiles_in_path", e.defender, e.attacker, 200, "slash", "Slash", h.name()));
        });

    r.trait("SikuApak")
        .on<TurnEvent>("SikuApak", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            // The buff is Freeze but its picture is Chill, so the two strings differ on purpose of
            // display. Level 2 gives 10 turns, on 2 targets within 3.
            k.push(k.buff_some(e.unit, "Freeze", 5 * h.level(), "Chill", 2, 3, h.name()));
        });

    r.trait("Skiagh")
        .on<HitEvent>("Skiagh", by::defender, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.buff_on("Inflame", e.defender, e.defender, 10.0 * (4 - k.armour_pieces(e.defender)), h.name()));
        })
        .on<BlockEvent>("Skiagh", by::defender, [](RuleKit& k, BlockEvent& e, const Held& h) {
            // Ten turns for each piece missing from four: 1 piece worn gives 30 and 4 give 0. The
            // test below then leaves the record out.
            const double dur = 10.0 * (4 - k.armour_pieces(e.defender));
            if (dur > 0) k.push(k.buff_on("Inflame", e.defender, e.defender, dur, h.name()));
        });

    r.trait("SkullHelm")
        .on<BuffEvent>("SkullHelm", by::source, [](RuleKit&, BuffEvent& e, const Held& h) {
            if (!e.is("Doom")) return;
            e.lengthen(h.name(), 2);
        });

    r.trait("staffcrimson")
        .on<WaitEvent>("staffcrimson", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            // The victims are those opposed to the holder, so this suits a holder on either side.
            // The invoke hook below can name the enemies outright because its holder is the
            // player.
            k.push(k.buff_area(e.unit, "Bleed", e.unit.get_total_weapon_size(), "Bleed", 4, k.opposing_list(e.unit), h.name()));
        })
        .on<InvokeEvent>("staffcrimson", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            Unit& p = *k.player();
            k.push(k.buff_area(p, "Bleed", p.get_total_weapon_size(), "Bleed", 4, "Enemies", h.name()));
        });

    r.trait("stafffire")
        .on<DeathEvent>("stafffire", by::killer, [](RuleKit& k, DeathEvent& e, const Held& h) {
            Unit& killer = *e.killer;
            // Five times WIL on both paths, but with different spreads: a kill reaches 1 target
            // within 2, standing still up to 5 within 99. At 8 WIL each carries 40.
            k.push(k.damage_range(killer, 5 * killer.get_total_WIL(), "fire", "Flame", 1, 2, h.name()));
        })
        .on<WaitEvent>("stafffire", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            k.push(k.damage_range(e.unit, 5 * e.unit.get_total_WIL(), "fire", "Flame", 5, 99, h.name()));
        });

    r.trait("StaffGala")
        .on<AttackEvent>("StaffGala", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // The damage is a share of the attacker's own greatest life, so mighty foes pay more:
            // 1000 gives 50.
            k.push(k.damage_on(e.attacker, &e.defender, 0.05 * e.attacker.HP_max, "psychic", "Psychic", h.name()));
        });

    r.trait("stafflightning")
        .on<StepEvent>("stafflightning", by::unit, [](RuleKit& k, StepEvent& e, const Held& h) {
            // Stepping and standing still send the same bolts, so the staff works whichever the
            // holder does. A speed of 15 gives 30, at up to 2 targets within 99.
            k.push(k.damage_path_range(e.unit, 2 * e.unit.get_SPEED(), "lightning", "Zap", 2, 99, h.name()));
        })
        .on<WaitEvent>("stafflightning", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            k.push(k.damage_path_range(e.unit, 2 * e.unit.get_SPEED(), "lightning", "Zap", 2, 99, h.name()));
        });

    r.trait("StaffDruid")
        .on<SummonEvent>("StaffDruid", by::unit, [](RuleKit& k, SummonEvent& e, const Held& h) {
            k.push(k.damage_closest(e.summoner, 50, "poison", "PoisonHit", h.name()));
        });

    r.trait("StaffStasis")
        .on<AttackEvent>("StaffStasis", by::player, [](RuleKit& k, AttackEvent& e, const Held& h) {
            Unit* p = k.player();
            // The event is heard by the player for other units' attacks, so the attacker's kind is
            // tested here; blows by the player or by foes fall through.
            if (e.attacker.object_type != "ally") return;
            // The ally spends itself: its greatest life is dealt to the defender in the player's
            // name and then to the ally itself. One of 80 deals 80 and takes 80, so less
            // resistance to astral means a surer end.
            k.push(k.damage_on(e.defender, p, e.attacker.HP_max, "astral", "Astral", h.name()));
            k.push(k.damage_on(e.attacker, &e.attacker, e.attacker.HP_max, "astral", "Astral", h.name()));
        })
        .on<SummonEvent>("StaffStasis", by::unit, [](RuleKit& k, SummonEvent& e, const Held& h) {
            k.push(k.buff_on("Agony", e.summoner, e.summoner, 1, h.name()));
        });

    r.trait("SunHelm")
        .on<AttackEvent>("SunHelm", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on("Blind", e.attacker, e.defender, e.defender.get_total_WIL(), h.name()));
            // Each Blind on the attacker brings two records, fire and astral, of five times its
            // turns. One of 4 turns gives 20 of each, both credited to the wearer.
            for (const Buff& b : RuleKit::buffs_named(e.attacker, "Blind")) {
                const double dur = static_cast<double>(b.duration);
                k.push(k.damage_on(e.attacker, &e.defender, 5 * dur, "fire", "Flame", h.name()));
                k.push(k.damage_on(e.attacker, &e.defender, 5 * dur, "astral", "Astral", h.name()));
            }
        });

    r.trait("Tachi")
        .on<AttackEvent>("Tachi", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // The whole damage of the attacker is repeated as slash on 1 target within 1, with the
            // picture of wind.
            k.push(k.damage_range(e.attacker, RuleKit::damage_total(e.attacker), "slash", "Wind", 1, 1, h.name()));
        });

    r.trait("ThunderMask")
        .on<BuffEvent>("ThunderMask", by::source, [](RuleKit&, BuffEvent& e, const Held& h) {
            if (!e.is("Charge")) return;
            e.lengthen(h.name(), 1);
        })
        .on<DeathEvent>("ThunderMask", by::killer, [](RuleKit& k, DeathEvent& e, const Held& h) {
            Unit& killer = *e.killer;
            k.push(k.buff_on("Charge", killer, killer, 1, h.name()));
        });

    r.trait("ToothedSword")
        .on<DeathEvent>("ToothedSword", by::killer, [](RuleKit& k, DeathEvent& e, const Held& h) {
            Unit& killer = *e.killer;
            // The killer pays 50 blood damage for each kill, before half of its main weapon's
            // damage goes to the closest target. A weapon total of 300 sends out 150.
            k.push(k.damage_self(killer, 50, "blood", "Blood", h.name()));
            k.push(k.damage_closest(killer, 0.5 * killer.get_DMG_total(k.main_weapon(killer)), "blood", "Blood", h.name()));
        });

    r.trait("TransalChakram")
        .on<HitEvent>("TransalChakram", by::attacker, [](RuleKit& k, HitEvent& e, const Held& h) {
            k.push(k.teleport_random(e.defender, h.name()));
        })
        .on<TeleportEvent>("TransalChakram", by::player, [](RuleKit& k, TeleportEvent&, const Held& h) {
            // The handler does not look at who was teleported, only at the player as the origin of
            // the damage. The hit hook above moves the defender, so a hit can lead here too.
            k.push(k.damage_range(*k.player(), 50, "astral", "Astral", 1, 99, h.name()));
        });

    r.trait("Upuat")
        .on<DeathEvent>("Upuat", by::killer, [](RuleKit& k, DeathEvent& e, const Held&) {
            Unit& killer = *e.killer;
            RuleKit::for_buffs(killer, "Jackalform", [&](const Buff& b) {
                    // Healing follows the Jackalform turns held, five life for each, so 3 turns
                    // give 15. It is credited to the form by name and not to this trait, which is
                    // why the handler leaves its Held unnamed.
                    k.push(k.heal(5.0 * double(b.duration), killer, killer, "Jackalform"));
                });
        })
        .on<AttackEvent>("Upuat", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (k.no_chest(e.defender)) k.push(k.buff_on("Jackalform", e.defender, e.defender, 3, h.name()));
        });

    r.trait("Valr")
        .step(Stat::block_chance, "Valr", [](const StatCtx&, double v) -> double { return v + 25; })
        .on<DeathEvent>("Valr", by::player, [](RuleKit& k, DeathEvent& e, const Held& h) {
            Unit& player = *k.player();
            // A fallen ally turns a fifth of the player's block strength into one blast: 150 gives
            // 30.
            if (e.ally_died()) k.push(k.damage_range(player, 0.2 * player.get_block_strength(), "death", "Bastral", 1, 99, h.name()));
        })
        .on<InterventionEvent>("Valr", by::unit, [](RuleKit& k, InterventionEvent& e, const Held& h) {
            // The same blast three times over, as separate records, so each may find its own
            // target within 99. With a block strength of 150 that makes three times 30.
            for (int i = 0; i < 3; ++i)
                k.push(k.damage_range(e.unit, 0.2 * e.unit.get_block_strength(), "death", "Bastral", 1, 99, h.name()));
        });

    r.trait("VoidHelm")
        .spares<AttackEvent>("Stasis", "defender's buffs")
        .buff_stat(Stat::armor, "Stasis with VoidHelm", "Stasis", [](const StatCtx& c) -> double { return 10 * c.d; })
        .on<AttackEvent>("VoidHelm", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on("Stasis", e.defender, e.defender, 2, h.name()));
        });

    r.trait("VotiveHelm")
        .on<AttackEvent>("VotiveHelm", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // The figure is the attacker's will, not the wearer's. An attacker with 6 WIL burns
            // the wearer for 6 and leaves it with 6 turns of Inflame, which an invoke later turns
            // into 30 life.
            const double wil = e.attacker.get_total_WIL();
            k.push(k.damage_on(e.defender, &e.defender, wil, "fire", "Flame", h.name()));
            k.push(k.buff_on("Inflame", e.defender, e.defender, wil, h.name()));
        })
        .on<InvokeEvent>("VotiveHelm", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            Unit& p = *k.player();
            RuleKit::for_buffs(p, "Inflame", [&](const Buff& b) { k.push(k.heal(5 * static_cast<double>(b.duration), p, p, h.name())); });
        });

    r.trait("VotiveSkirt")
        .on<AttackEvent>("VotiveSkirt", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // Here the wearer attacks, so its own DEX sets both the price and the gain: 7 DEX
            // costs 7 fire damage and brings 7 turns of Meditate. An invoke heals five for each
            // turn held.
            const double dex = e.attacker.get_total_DEX();
            k.push(k.damage_on(e.attacker, &e.attacker, dex, "fire", "Flame", h.name()));
            k.push(k.buff_on("Meditate", e.attacker, e.attacker, dex, h.name()));
        })
        .on<InvokeEvent>("VotiveSkirt", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            Unit& p = *k.player();
            RuleKit::for_buffs(p, "Meditate", [&](const Buff& b) { k.push(k.heal(5 * static_cast<double>(b.duration), p, p, h.name())); });
        });

    r.trait("WindRibbon")
        .stat(Stat::speed, "WindRibbon", [](const StatCtx&) -> double { return 10; })
        .on<AttackEvent>("WindRibbon", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            const double speed = e.attacker.get_SPEED();
            k.push(k.damage_path_furthest(e.attacker, 10 * speed, "slash", "Wind", h.name()));
            // The gift is a fifth of the speed in whole points, so 25 gives 5. At a speed of 2
            // nothing whole is left, and the test below keeps an empty bonus out of the queue.
            const int64_t s = whole(0.2 * speed);
            if (s >= 1) k.push(k.bonus("apply_bonus_random_ally", e.attacker, "speed", static_cast<double>(s), h.name()));
        });

    r.trait("Taugh")
        .step(Stat::damage_more, "Taugh", [](const StatCtx& c, double v) -> double {
                // The share of life that is missing: 30 left of 120 gives 0.75. With life above
                // its maximum the share would be negative, so the value is handed back unchanged.
                // The condition after the lambda rules out a maximum of zero, which this division
                // needs.
                const double f = 1 - c.u.HP / c.u.HP_max;
                return f > 0 ? v + c.t * f : v;
            }, [](const StatCtx& c) { return c.u.HP_max > 0; })
        .on<ShrugEvent>("Taugh", by::defender, [](RuleKit& k, ShrugEvent& e, const Held& h) {
            if (e.defender.get_hands_used() != 1) return;
            // One sweep at adjacent foes for each piece missing from four, so 2 pieces give 2. The
            // extra-attack hook repeats the rule for the attacker, with the same one-hand test.
            for (int i = k.armour_pieces(e.defender); i < 4; ++i) k.push(k.attack_adjacent(e.defender, 1, h.name()));
        })
        .on<ExtraAttackEvent>("Taugh", by::attacker, [](RuleKit& k, ExtraAttackEvent& e, const Held& h) {
            if (e.attacker.get_hands_used() != 1) return;
            for (int i = k.armour_pieces(e.attacker); i < 4; ++i) k.push(k.attack_adjacent(e.attacker, 1, h.name()));
        });

    r.trait("chest_gold").spares<HitEvent>("Inflame", "defender's buffs");  // Inflame is not halved by blows

    r.trait("VoidChest")
        .spares<AttackEvent>("Stasis", "defender's buffs")
        .on<ShrugEvent>("VoidChest", by::defender, [](RuleKit& k, ShrugEvent& e, const Held& h) {
            // The Stasis already held is turned into damage, ten for each turn, at up to 50
            // targets within 2. The new turn is queued after the loop, so it pays from the next
            // shrug on: 6 turns held give 60.
            RuleKit::for_buffs(e.defender, "Stasis", [&](const Buff& b) {
                k.push(k.damage_range(e.defender, 10 * static_cast<double>(b.duration), "astral", "Astral", 50, 2, h.name()));
            });
            hook_kit::self_buff(k, e.defender, "Stasis", 1, h.name());
        });

    r.trait("EmeraldArmor")
        .on<ShrugEvent>("EmeraldArmor", by::defender, [](RuleKit& k, ShrugEvent& e, const Held& h) {
            // The helper looks the kind up once and queues two records, or warns once and queues
            // none if the ally table has no such kind.
            hook_kit::summon_allies(k, "serpent", e.defender, 2, h.name());
        });

    r.trait("VotiveChest")
        .on<ShrugEvent>("VotiveChest", by::defender, [](RuleKit& k, ShrugEvent& e, const Held& h) {
            // One STR figure feeds both effects: at 5 STR the wearer takes 5 fire damage and the
            // attacker gets 50 turns of Scorch. An invoke heals ten times STR, which is also 50.
            const double str = e.defender.get_total_STR();
            k.push(k.damage_self(e.defender, str, "fire", "Flame", h.name()));
            k.push(k.buff_on("Scorch", e.attacker, e.defender, 10 * str, h.name()));
        })
        .on<InvokeEvent>("VotiveChest", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            Unit& p = *k.player();
            k.push(k.heal(10 * p.get_total_STR(), p, p, h.name()));
        });

    r.trait("Baghatar")
        .on<InvokeEvent>("Baghatar", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            hook_kit::self_buff(k, *k.player(), "Gust", 3, h.name());
        })
        .on<ResistEvent>("Baghatar", by::attacker, [](RuleKit& k, ResistEvent& e, const Held& h) {
            // The bonus is taken from the player's invokes even though the hook is bound to the
            // attacker. If there is no player, or no invoke list for it, nothing is added. With a
            // raw value of 200 and a count of 3 it adds 30.
            if (Unit* p = k.player())
                if (std::vector<Invoke>* inv = k.invokes(*p))
                    e.add_positive(0.05 * translate::count_empty_prayers(*inv, k.player_level(*p)) * e.raw, h.name());
        });

    r.trait("BerserkerStaff")
        .on<InvokeEvent>("BerserkerStaff", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            Unit& p = *k.player();
            // The Berserk held so far is copied before 5 new turns are queued, so those do not
            // count for this invoke. A Berserk of 7 turns gives 70 slash damage.
            const std::vector<Buff> held = RuleKit::buffs_named(p, "Berserk");
            hook_kit::self_buff(k, p, "Berserk", 5, h.name());
            for (const Buff& b : held)
                k.push(k.damage_path_range(p, 10 * static_cast<double>(b.duration), "slash", "Slash", 1, 99, h.name()));
        });

    r.trait("HoodZealot")
        .on<InvokeEvent>("HoodZealot", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            Unit& p = *k.player();
            k.push(k.heal(0.05 * p.HP_max, p, p, h.name()));
        });

    r.trait("TurbanAbdi")
        .on<InvokeEvent>("TurbanAbdi", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            Unit& p = *k.player();
            // The loop runs over a copy, because it asks for buffs to be removed from the very
            // list it would otherwise walk. The copy is a temporary that lives until the loop
            // ends. Buffs are matched by title here.
            for (const Buff& b : std::vector<Buff>(p.Buffs))
                if (b.title == "Doom" || b.title == "Sickness" || b.title == "Corrosion") k.push(k.remove(p, b, h.name()));
        });

    r.trait("StaffWarlock")
        .on<LevelEntryEvent>("StaffWarlock", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            hook_kit::summon_allies(k, "bleedingdead", e.unit, 3, h.name());
        });

    r.trait("GloveIce")
        .on<WaitEvent>("GloveIce", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            k.push(k.summon("livingice", e.unit, h.name()));
            // Besides the summon, up to 8 targets within 1 are frozen for as many turns as the
            // holder has WIL. The attack hook does the same, so both ways of acting give the full
            // effect.
            k.push(k.buff_some(e.unit, "Freeze", e.unit.get_total_WIL(), "Chill", 8, 1, h.name()));
        })
        .on<AttackEvent>("GloveIce", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.summon("livingice", e.attacker, h.name()));
            k.push(k.buff_some(e.attacker, "Freeze", e.attacker.get_total_WIL(), "Chill", 8, 1, h.name()));
        });

    r.trait("staff_earth")
        .on<WaitEvent>("staff_earth", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            hook_kit::self_buff(k, e.unit, "Poise", 3, h.name());
            // The damage comes from the weight carried, five for each point, within a range of 4:
            // a weight of 12 gives 60. Heavy gear thus helps this trait.
            k.push(k.damage_tiles(e.unit, 5 * e.unit.get_total_weight(), "blunt", "Bash", 4, h.name()));
        });

    r.trait("staffice")
        .on<WaitEvent>("staffice", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            const double d = 10 * e.unit.get_total_WIL();
            k.push(k.damage_range(e.unit, d, "ice", "Ice", 99, 3, h.name()));
            // Frozen enemies are struck anywhere, with no range, after the general blow at targets
            // within 3. One that is both near and frozen can be struck twice: at 7 WIL that is 70
            // and 70.
            for (UnitRef r : k.enemies())
                if (Unit* foe = k.get(r); foe && foe->has_buff("Freeze")) k.push(k.damage_on(*foe, &e.unit, d, "ice", "Ice", h.name()));
        });

    r.trait("StaffChaos")
        .on<WaitEvent>("StaffChaos", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            if (!k.foes_present()) return;
            // The holder pays first, with a random 1 to 300 astral damage that no stat softens at
            // this point. Without foes neither price nor bolts come.
            k.push(k.damage_self(e.unit, static_cast<double>(k.roll(1, 300)), "astral", "Astral", h.name()));
            const double wil = e.unit.get_total_WIL();
            // Each type gets a roll of its own, multiplied by WIL: at 5 WIL a bolt carries 5 to
            // 500. The first row spells out `std::pair`, which sets the element type and lets the
            // others be plain braces. The order of the rows is also the order of the rolls.
            for (auto [type, art] : {std::pair{"fire", "Flame"}, {"death", "Curse"}, {"blood", "Blood"}, {"astral", "Astral"}})
                k.push(k.damage_path_range(e.unit, static_cast<double>(k.roll(1, 100)) * wil, type, art, 1, 99, h.name()));
        });

    r.trait("StaffStar")
        .on<WaitEvent>("StaffStar", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            k.push(k.damage_range(e.unit, 20, "astral", "Astral", 1, 99, h.name()));
            hook_kit::self_buff(k, e.unit, "Meditate", 3, h.name());
        });

    r.trait("StaffLife")
        .on<WaitEvent>("StaffLife", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            if (k.foes_present()) k.push(k.heal(0.1 * e.unit.HP_max, e.unit, e.unit, h.name()));
        });

    r.trait("Hat_Psychic")
        .on<WaitEvent>("Hat_Psychic", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            // The strength of the hit is the Repulsion already held, read before 5 more turns are
            // queued. The first wait without any therefore brings just the buff, and a later one
            // can strike.
            const double held = static_cast<double>(RuleKit::turns_of(e.unit, "Repulsion"));
            if (held >= 1) k.push(k.hits_in_range(e.unit, held, 99, 1, h.name()));
            hook_kit::self_buff(k, e.unit, "Repulsion", 5, h.name());
        });

    r.trait("Hat_Poison")
        .on<WaitEvent>("Hat_Poison", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            // Every enemy that resolves is looked at, whatever its distance, and each of its
            // Sickness buffs deals ten for each turn: 3 turns give 30. The new Sickness of 5 turns
            // for 1 target is queued after that.
            for (UnitRef r : k.enemies())
                if (Unit* foe = k.get(r))
                    RuleKit::for_buffs(*foe, "Sickness", [&](const Buff& b) {
                        k.push(k.damage_on(*foe, &e.unit, 10 * static_cast<double>(b.duration), "poison", "PoisonHit", h.name()));
                    });
            k.push(k.buff_some(e.unit, "Sickness", 5, "Poison", 1, 99, h.name()));
        });

    r.trait("asclepa")
        .on<WaitEvent>("asclepa", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            k.push(k.damage_closest(e.unit, 50, "astral", "Astral", h.name()));
        });

    r.trait("robe_wind")
        .on<AllyGainEvent>("robe_wind", by::player, [](RuleKit&, AllyGainEvent& e, const Held& h) {
            // A newcomer gets its speed through the event itself, while the wait hook below queues
            // bonus records for allies that are already there. The player is left out of the
            // latter.
            e.bonus("speed", 5, h.name());
        })
        .stat(Stat::speed, "robe_wind", [](const StatCtx&) -> double { return 10; })
        .on<WaitEvent>("robe_wind", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            for (Unit* a : hook_kit::allies_but_player(k)) k.push(k.bonus_on(*a, e.unit, "speed", 5, h.name()));
        });

    r.trait("CommandBracers")
        .on<AllyGainEvent>("CommandBracers", by::player, [](RuleKit&, AllyGainEvent& e, const Held& h) {
            e.bonus("damage", 10, h.name());
        })
        .on<WaitEvent>("CommandBracers", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            // The bonus is a tenth of each ally's own damage, with 50 as the ceiling: 300 gives 30
            // and 900 gives 50. It is worked out anew on each wait, while newcomers get a flat 10.
            for (Unit* a : hook_kit::allies_but_player(k))
                k.push(k.bonus_on(*a, e.unit, "damage", std::min(50.0, 0.1 * a->get_DMG(nullptr)), h.name()));
        });

    r.trait("Gehimon")
        .on<WaitEvent>("Gehimon", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            // The factor is the size of the whole ally list: 4 entries give 200 death damage, on
            // up to 2 targets within 3. The heal hook below uses the same figure on tiles around
            // the healed holder.
            k.push(k.damage_path_range(e.unit, 50 * static_cast<double>(k.allies().size()), "death", "Curse", 2, 3, h.name()));
        })
        .on<HealEvent>("Gehimon", by::healed, [](RuleKit& k, HealEvent& e, const Held& h) {
            k.push(k.damage_tiles(e.healed, 50.0 * static_cast<double>(k.allies().size()), "death", "Curse", 1,
                                  h.name()));
        });

    r.trait("Siku")
        .stat(Stat::inflex, "Siku", [](const StatCtx&) -> double { return 3; })
        .on<WaitEvent>("Siku", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            // Inflex times will, so either at 0 gives nothing; 3 and 8 give 24. The 3 inflex that
            // this trait lends goes into the product. The defence hook repeats the formula for the
            // attacked holder.
            k.push(k.damage_path_range(e.unit, e.unit.get_total_inflex() * e.unit.get_total_WIL(), "ice", "Ice", 1, 99, h.name()));
        })
        .on<AttackEvent>("Siku", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            const Unit& d = e.defender;
            k.push(k.damage_path_range(d, d.get_total_inflex() * d.get_total_WIL(), "ice", "Ice", 1, 99, h.name()));
        })
        .on<ResistEvent>("Siku", by::attacker, [](RuleKit&, ResistEvent& e, const Held&) { e.will_uncut = true; });

    r.trait("Arba")
        .step(Stat::resist, "Arba", [](const StatCtx& c, double v) -> double { return v + 5 * whole_part(c.u.get_total_inflex()); })
        .on<WaitEvent>("Arba", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            // The summon asks for foes, so waiting in an empty level does not gather vinespawns.
            if (k.foes_present()) k.push(k.summon("vinespawn", e.unit, h.name()));
        });

    // ---- extra attacks, self-effects, strikes and retaliation ----
    r.trait("Javelins")
        .on<ExtraAttackEvent>("Javelins", by::attacker, [](RuleKit& k, ExtraAttackEvent& e, const Held& h) {
            // One more strike, within the reach of the weapon in the event, and only with both
            // hands in use.
            if (e.attacker.get_hands_used() == 2)
                k.push(k.strike_within(e.attacker, e.defender, e.attacker.get_range_attack(e.weapon), h.name()));
        });

    r.trait("LiYan")
        .on<ExtraAttackEvent>("LiYan", by::attacker, [](RuleKit& k, ExtraAttackEvent& e, const Held& h) {
            const int reach = e.attacker.get_range_attack(e.weapon);
            // One extra strike for each buff on the attacker, helpful or not, and whatever its
            // length: three buffs give three. Contrast Mask_Frenzy, which counts turns.
            for (size_t i = 0; i < e.attacker.Buffs.size(); ++i) k.push(k.strike_within(e.attacker, e.defender, reach, h.name()));
        });

    r.trait("Claideb")
        .on<ExtraAttackEvent>("Claideb", by::attacker, [](RuleKit& k, ExtraAttackEvent& e, const Held& h) {
            // The same count as in Taugh, one sweep for each piece missing from four, but with no
            // test of the hands.
            for (int i = k.armour_pieces(e.attacker); i < 4; ++i) k.push(k.attack_adjacent(e.attacker, 1, h.name()));
        });

    r.trait("IllManica")
        .on<AttackEvent>("IllManica", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // A bare-handed blow adds poison of ten times WIL. As that is poison damage dealt by
            // the wearer, it can lead to the damage hook below and its 2 turns of Meditate.
            if (RuleKit::bare_fist(e.weapon))
                k.push(k.damage_on(e.defender, &e.attacker, 10 * e.attacker.get_total_WIL(), "poison", "PoisonHit", h.name()));
        })
        .on<DamageEvent>("IllManica, poison", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            if (e.type == "poison") k.push(k.buff_on("Meditate", *e.attacker, *e.attacker, 2, h.name()));
        });

    r.trait("Dastaana")
        .on<AttackEvent>("Dastaana", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (RuleKit::bare_fist(e.weapon)) k.push(k.buff_on("Charge", e.attacker, e.attacker, e.attacker.get_total_DEX(), h.name()));
        });

    r.trait("helm_dark")
        .on<AttackEvent>("helm_dark", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // The Doom must already be on the defender when it is attacked. The damage hook below
            // spreads Doom to 1 target within 2 when the wearer is hurt, which prepares later
            // attacks.
            if (e.defender.has_buff("Doom")) k.push(k.summon("cadaver", e.attacker, h.name()));
        })
        .on<DamageEvent>("helm_dark, damaged", by::defender, [](RuleKit& k, DamageEvent& e, const Held& h) {
            k.push(k.buff_some(e.defender, "Doom", 5, "Doom", 1, 2, h.name()));
        });

    r.trait("TikaaniCrook")
        .on<AttackEvent>("TikaaniCrook", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            const Unit& a = e.attacker;
            // The floor of 1 keeps the blow alive when STR or weight is 0; STR 4 with a weight of
            // 5 gives 20. An empty or bare main hand adds a psychic blow of the same size before
            // the ice.
            const double d = std::max(1.0, a.get_total_STR() * a.get_total_weight());
            if (RuleKit::bare_fist(RuleKit::main_weapon(a))) k.push(k.damage_tiles(a, d, "psychic", "Psychic", 1, h.name()));
            k.push(k.damage_tiles(a, d, "ice", "Ice", 1, h.name()));
        });

    r.trait("SubtleKnife")
        .on<AttackEvent>("SubtleKnife", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (k.adjacent(e.attacker, e.defender))
                k.push(k.damage_on(e.defender, &e.attacker, 10 * e.attacker.get_total_DEX(), "pierce", "Pierce", h.name()));
        });

    // These knives already have their buff hooks above, and this loop adds the attack hook that
    // lays the buff they answer to. The lambda copies `buff`, since it runs long after the loop
    // variable is gone.
    for (auto [title, buff] : {std::pair{"knifebleed", "Bleed"}, {"AcidKnife", "Corrosion"}, {"knifepoison", "Sickness"}})
        r.add_hook<AttackEvent>(title, title, by::attacker, [buff](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on(buff, e.defender, e.attacker, 2, h.name()));
        });

    r.trait("Gehibah")
        .on<AttackEvent>("Gehibah", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            const Unit& a = e.attacker;
            // The damage is the life the attacker has lost, plus 1, so that even at full life it
            // deals something. At 80 of 200 it is 121.
            k.push(k.damage_tiles(a, a.HP_max - a.HP + 1, "death", "Curse", 1, h.name()));
        });

    r.trait("Jishu")
        .on<AttackEvent>("Jishu", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.damage_path_range(e.attacker, 6 * e.attacker.get_SPEED(), "poison", "PoisonHit", 2, 3, h.name()));
        });

    r.trait("Pulwar")
        .on<AttackEvent>("Pulwar", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.damage_on(e.defender, &e.attacker, 0.02 * e.defender.HP_max, "slash", "Slash", h.name()));
        });

    r.trait("LapisGlaive")
        .on<AttackEvent>("LapisGlaive", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (!k.adjacent(e.attacker, e.defender)) return;
            // Three records of 100, one for each type, all along the line from the attacker
            // towards the defender. The pairs hold the type and its picture. The Meditate below
            // comes once, after all three.
            for (auto [type, sprite] : {std::pair{"lightning", "Zap"}, {"astral", "Astral"}, {"pierce", "Pierce"}})
                k.push(k.damage_toward("magic_damage_tiles_in_line", e.attacker, e.defender, 100, type, sprite, h.name()));
            k.push(k.buff_on("Meditate", e.attacker, e.attacker, 5, h.name()));
        });

    r.trait("RubyNecklace")
        .on<AttackEvent>("RubyNecklace", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            const Unit& d = e.defender;
            k.push(k.damage_path_range(d, 10 * d.get_total_WIL(), "fire", "Flame", 2, 99, h.name()));
            // The turns of the buff are brought to a whole number, while the damage above uses the
            // will as it is.
            k.push(k.buff_on("Inflame", d, d, static_cast<double>(whole(d.get_total_WIL())), h.name()));
        });

    r.trait("PranaBindu")
        .on<AttackEvent>("PranaBindu", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (k.adjacent(e.attacker, e.defender))
                k.push(k.damage_on(e.defender, &e.attacker, e.attacker.get_DEF_total(), "psychic", "Psychic", h.name()));
        });

    r.trait("PranaNisi")
        .on<AttackEvent>("PranaNisi", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            const Unit& d = e.defender;
            // Two sources for one blow: the player strikes back with its defence total, any other
            // holder with its speed.
            const double dmg = k.is_player(d) ? d.get_DEF_total() : d.get_SPEED();
            k.push(k.damage_range(d, dmg, "psychic", "Psychic", 1, 1, h.name()));
        });

    r.trait("HoodMubarizun")
        .on<AttackEvent>("HoodMubarizun", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on("Evasion", e.attacker, e.attacker, 2, h.name()));
        });

    r.trait("SuVarpa")
        .on<AttackEvent>("SuVarpa", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            const Unit& a = e.attacker;
            if (!k.adjacent(a, e.defender)) return;
            const bool p = k.is_player(a);
            // The player's blow scales with STR and with missing armour: 6 STR and 2 pieces give
            // 90 damage for up to 3 targets. Any other holder deals a flat 50 to one.
            k.push(k.damage_path_range(a, p ? 15 * a.get_total_STR() : 50, "astral", "Astral",
                                       p ? 5 - k.armour_pieces(a) : 1, 99, h.name()));
        });

    r.trait("chest_dark")
        .on<AttackEvent>("chest_dark", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            if (k.adjacent(e.attacker, e.defender))
                k.push(k.damage_on(e.attacker, &e.defender, e.defender.get_ARM(), "death", "Curse", h.name()));
        });

    r.trait("JadeGladius")
        .on<AttackEvent>("JadeGladius", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // Adds up the turns of all the attacker's buffs, of whatever kind: 4, 3 and 5 give 12
            // poison damage. Without a turn held no record is queued.
            double s = 0;
            for (const Buff& b : e.attacker.Buffs) s += static_cast<double>(b.duration);
            if (s > 0) k.push(k.damage_on(e.defender, &e.attacker, s, "poison", "YuPoison", h.name()));
        });

    // ---- damage reactions, splashes, conversions and buffs ----
    r.trait("DreadSash")
        .on<DamageEvent>("DreadSash", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            // A quarter of the physical damage dealt is passed on as death damage to up to 10
            // targets within 1, so 80 gives 20 for each.
            if (EventDamage::is_physical(e.type))
                k.push(k.damage_range(*e.attacker, e.damage * 0.25, "death", "Curse", 10, 1, h.name()));
        });

    // Strikes a foe at full life again and again, once per level.
    r.trait("Chamakana")
        .on<DamageEvent>("Chamakana", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            Unit& a = *e.attacker;
            const Unit& d = e.defender;
            // The victim must be an enemy, and only three damage types count, so fire or poison
            // from other traits does not set this off.
            if (!k.in_enemies(d) || !(e.type == "lightning" || e.type == "slash" || e.type == "pierce")) return;
            // The first test protects the division. The second lets through a foe at or above its
            // greatest life at the time of the event and stops any other.
            if (d.HP_max <= 0 || d.HP / d.HP_max < 1.0) return;
            RuleKit::repeat(h.level(), [&] { k.push(k.hit_with(a, d, 100, RuleKit::main_weapon(a), h.name())); });
        });

    r.trait("chest_red")
        .on<DamageEvent>("chest_red", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            // Physical damage and blood both count. The cleansing of Bleed comes before the heal
            // of 5 is queued.
            if (!EventDamage::is_physical(e.type) && e.type != "blood") return;
            k.cleanse(*e.attacker, {"Bleed"}, h.name());
            k.push(k.heal(5, *e.attacker, *e.attacker, h.name()));
        });

    r.trait("RukfeatherSkirt")
        .stat(Stat::speed, "RukfeatherSkirt", [](const StatCtx&) -> double { return 10; })
        .on<DamageEvent>("RukfeatherSkirt", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            if (e.type == "pierce")
                k.push(k.damage_tiles(*e.attacker, 3 * e.attacker->get_SPEED(), "blunt", "Blunt", 1, h.name()));
        });

    r.trait("Dahan")
        .on<DamageEvent>("Dahan", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            // Fire damage dealt with one hand in use comes back doubled as astral: 40 gives 80,
            // for 1 target within 1. The answer is of another type, so it does not set this hook
            // off again.
            if (e.type == "fire" && e.attacker->get_hands_used() == 1)
                k.push(k.damage_range(*e.attacker, e.damage * 2, "astral", "Astral", 1, 1, h.name()));
        });

    r.trait("Skera")
        .stat(Stat::dodge, "Skera", [](const StatCtx& c) -> double { return 3 * c.L; })
        .stat(Stat::attack, "Skera", [](const StatCtx& c) -> double { return 5 * c.L; })
        .on<DamageEvent>("Skera", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            // A unit that harms itself is left out, since the damage runs along a path from the
            // attacker to the defender and the two would be the same. The lightning that answers
            // is not among the types listened for.
            if ((e.type == "slash" || e.type == "pierce") && e.attacker != &e.defender)
                k.push(k.damage_toward("magic_damage_tiles_in_path", *e.attacker, e.defender, 50 * h.level(), "lightning",
                                       "Zap", h.name()));
        });

    r.trait("Isaz")
        .step(Stat::block_chance, "Isaz", [](const StatCtx& c, double v) -> double { return v + 5 * c.L; })
        .stat(Stat::block, "Isaz", [](const StatCtx& c) -> double { return 50 * c.L; })
        .on<DamageEvent>("Isaz", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            // It listens for blunt and pierce and answers with ice, so its own damage cannot start
            // it again. Keep the two apart when changing types here; Shamsar follows the same rule
            // with slash, blunt and fire.
            if (e.type == "blunt" || e.type == "pierce")
                k.push(k.damage_range(*e.attacker, 100 * h.level(), "ice", "Ice", 1, 2, h.name()));
        });

    r.trait("Shamsar")
        .stat(Stat::attack, "Shamsar", [](const StatCtx& c) -> double { return 5 * c.L; })
        .stat(Stat::damage, "Shamsar", [](const StatCtx& c) -> double { return c.L * c.trait->base; })
        .on<DamageEvent>("Shamsar", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            if (e.type == "slash" || e.type == "blunt")
                k.push(k.damage_range(*e.attacker, 150 * h.level(), "fire", "Flame", 2, 1, h.name()));
        });

    r.trait("EmeraldEye")
        .on<DamageEvent>("EmeraldEye", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            if (e.type == "poison") k.push(k.buff_on("Blind", e.defender, *e.attacker, 2, h.name()));
        });

    // Each row turns a share of one damage type into a second blow of another type on the same
    // defender. No row answers in the type it listens for, but rows can feed each other: with
    // Tikaarak and IsaRagna, 100 blunt gives 50 ice, which can give 12.5 fire.
    for (auto [title, from, share, to, sprite] :
         {std::tuple{"IsaRagna", "ice", 0.25, "fire", "Flame"}, {"Rabata", "lightning", 0.25, "fire", "Flame"},
          {"Tikaarak", "blunt", 0.5, "ice", "Ice"}, {"Gehikul", "slash", 0.5, "death", "Curse"}})
        r.trait(title).on<DamageEvent>(title, by::attacker, [=](RuleKit& k, DamageEvent& e, const Held& h) {
            if (e.type == from) k.push(k.damage_on(e.defender, e.attacker, e.damage * share, to, sprite, h.name()));
        });

    r.trait("TaaronKa")
        .on<DamageEvent>("TaaronKa", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            if (e.type == "pierce") k.push(k.damage_tiles(*e.attacker, 30, "astral", "Astral", 2, h.name()));
        });

    r.trait("helm_red")
        .on<DamageEvent>("helm_red", by::defender, [](RuleKit& k, DamageEvent& e, const Held& h) {
            // Only harm done by the wearer to itself counts, which shows as the attacker's pointer
            // leading to the defender. A total weapon size of 3 then gives 150 blood damage, for
            // up to 3 targets within 1.
            if (e.attacker == &e.defender)
                k.push(k.damage_range(e.defender, 50 * e.defender.get_total_weapon_size(), "blood", "Blood", 3, 1, h.name()));
        });

    // Every blow against the holder comes back as mind damage at a foe anywhere; three
    // times over while it carries no more weight than its strength.
    r.trait("Koszmar")
        .step(Stat::accuracy_steps, "Koszmar", [](const StatCtx&, double v) -> double { return std::min(v, 20.0); })
        .on<DamageEvent>("Koszmar", by::defender, [](RuleKit& k, DamageEvent& e, const Held& h) {
            const Unit& d = e.defender;
            // Both figures are made whole before they are compared, and equality still counts as
            // light: weight 7 at STR 7 gives three blows, weight 8 gives one.
            const int n = whole(d.get_total_weight()) <= whole(d.get_total_STR()) ? 3 : 1;
            for (int i = 0; i < n; ++i) k.push(k.damage_range(d, e.damage, "psychic", "Psychic", 1, 99, h.name()));
        });

    r.trait("robe_red")
        .on<DamageEvent>("robe_red", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            Unit& a = *e.attacker;
            // Three cases: harm to oneself spreads Bleed, harm to another ally sends 50 blood
            // damage, and harm to a foe does nothing. The test for oneself comes first because the
            // wearer may be among the allies too.
            if (&a == &e.defender) k.push(k.buff_some(a, "Bleed", 3, "Bleed", 1, 3, h.name()));
            else if (k.in_allies(e.defender)) k.push(k.damage_range(a, 50, "blood", "Blood", 1, 3, h.name()));
        });

    // A table of one row, read as 8 targets within 1, Corrosion for 2 turns, shown with the
    // picture of Doom. Another trait of this kind needs just a new row.
    for (auto [title, targets, range, buff, turns, sprite] :
         {std::tuple{"Acid_Sash", 8, 1, "Corrosion", 2.0, "Doom"}})
        r.trait(title).on<DamageEvent>(title, by::defender, [=](RuleKit& k, DamageEvent& e, const Held& h) {
            k.push(k.buff_some(e.defender, buff, turns, sprite, targets, range, h.name()));
        });

    r.trait("RobeLight")
        .stat(Stat::dodge, "RobeLight", [](const StatCtx&) -> double { return 10; })
        .on<DamageEvent>("RobeLight", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            // Fire or astral damage dealt by the wearer blinds 2 targets within 3 for 5 turns; the
            // two need not include the one that was harmed.
            if (e.type == "fire" || e.type == "astral") k.push(k.buff_some(*e.attacker, "Blind", 5, "Blind", 2, 3, h.name()));
        });

    // Rabbah and SkullHelm also appear in the table below but not here, since their entries were
    // made further up.
    for (const char* t : {"MalaYuga", "Gehivah", "Feith_Shillelagh", "Sioc_Shillelagh", "SigilFire", "SigilLightning", "SigilPsychic", "robe_earth"}) r.trait(t);  // their homes; the hooks follow
    // The columns are the title, the damage types listened for, the buff, whether it goes to the
    // defender or to the attacker, and the turns. Zero turns stand for the trait's level. The
    // lambda copies the row, because the table is gone by the time the hook runs.
    for (auto [title, types, buff, on_defender, turns] :
         {std::tuple{"Rabbah", std::vector<std::string>{"death"}, "Doom", true, 0.0},
          {"MalaYuga", {"slash", "blunt", "pierce"}, "Bleed", true, 2.0},
          {"Gehivah", {"slash", "blunt", "pierce"}, "Doom", true, 2.0},
          {"SkullHelm", {"death", "lightning", "psychic"}, "Doom", true, 1.0},
          {"Feith_Shillelagh", {"slash", "blunt", "pierce"}, "Entangle", true, 2.0},
          {"Sioc_Shillelagh", {"slash", "blunt", "pierce"}, "Freeze", true, 2.0},
          {"SigilFire", {"fire"}, "Inflame", false, 2.0},
          {"SigilLightning", {"lightning"}, "Charge", false, 1.0},
          {"SigilPsychic", {"psychic"}, "Repulsion", false, 2.0},
          {"robe_earth", {"slash", "blunt", "pierce"}, "Poise", false, 2.0}})
        r.add_hook<DamageEvent>(title, title, by::attacker, [=](RuleKit& k, DamageEvent& e, const Held& h) {
            if (std::find(types.begin(), types.end(), e.type) == types.end()) return;
            Unit& a = *e.attacker;
            // The attacker is the source in either case, so its lengthening traits apply to both
            // boons and curses. For Rabbah the 0 in the table gives way to the level: at level 2,
            // Doom for 2 turns.
            k.push(k.buff_on(buff, on_defender ? e.defender : a, a, turns > 0 ? turns : h.level(), h.name()));
        });

    r.trait("SigilAstral")
        .on<DamageEvent>("SigilAstral", by::attacker, [](RuleKit& k, DamageEvent& e, const Held& h) {
            const int d = RuleKit::distance(*e.attacker, e.defender);
            // The second target has to be nearer than the first, so the range is one less than the
            // distance. Next to the defender that would be 0, which is why the distance must
            // exceed 1. At distance 4, 80 astral damage sends 20 within 3.
            if (e.type == "astral" && d > 1)
                k.push(k.damage_range(*e.attacker, e.damage * 0.25, "astral", "Astral", 1, d - 1, h.name()));
        });

    // The robes cleanse their wearer of what their element undoes, then strengthen it.
    for (auto [title, types, cleansed, buff] :
         {std::tuple{"robe_astral", std::vector<std::string>{"psychic", "astral"}, std::vector<const char*>{"Stasis"},
                     "Repulsion"},
          {"robe_swamp", {"death", "poison"}, {"Doom", "Sickness"}, "Evasion"},
          {"robe_fire", {"fire", "lightning"}, {"Freeze", "Scorch"}, "Inflame"}})
        r.trait(title).on<DamageEvent>(title, by::attacker, [=](RuleKit& k, DamageEvent& e, const Held& h) {
            if (std::find(types.begin(), types.end(), e.type) == types.end()) return;
            Unit& a = *e.attacker;
            // A copy again, since the loop below asks for buffs of this same unit to be removed.
            const std::vector<Buff> buffs = a.Buffs;
            for (const Buff& b : buffs)
                if (std::find_if(cleansed.begin(), cleansed.end(), [&](const char* n) { return b.name == n; }) != cleansed.end())
                    k.push(k.remove(a, b, h.name()));
            // The strengthening does not depend on the cleansing: a wearer with nothing to shed
            // still gets its 1 turn. It is queued after the removals.
            k.push(k.buff_on(buff, a, a, 1, h.name()));
        });

    r.trait("MaskApostle")
        .on<DamageEvent>("MaskApostle", by::defender, [](RuleKit& k, DamageEvent& e, const Held& h) {
            // As with helm_red, only self-inflicted harm counts; it throws 100 astral damage at 1
            // target within 4.
            if (e.attacker == &e.defender) k.push(k.damage_range(e.defender, 100, "astral", "Astral", 1, 4, h.name()));
        });

    r.trait("Lochra")
        .on<DamageEvent>("Lochra", by::defender, [](RuleKit& k, DamageEvent& e, const Held& h) {
            // Any damage taken brings Berserk, 2 turns from others and 3 when the holder hurts
            // itself, so traits with a price in life pay a little more back.
            k.push(k.buff_on("Berserk", e.defender, e.defender, e.attacker == &e.defender ? 3 : 2, h.name()));
        });

    r.trait("GoldenHelm")
        .on<HealEvent>("GoldenHelm", by::healed, [](RuleKit& k, HealEvent& e, const Held& h) {
            k.push(k.buff_on("Inflame", e.healed, e.healed, 2, h.name()));
        });

    r.trait("CosmicDiscplate")
        .on<TeleportEvent>("CosmicDiscplate", by::player, [](RuleKit& k, TeleportEvent&, const Held& h) {
            // The event is left unnamed, so whose teleport it was is not examined; the player gets
            // both buffs.
            Unit& p = *k.player();
            k.push(k.buff_on("Meditate", p, p, 5, h.name()));
            k.push(k.buff_on("Poise", p, p, 5, h.name()));
        });

    r.trait("Spite")
        .on<ResistEvent>("Spite", by::attacker, [](RuleKit&, ResistEvent& e, const Held& h) {
            // The bonus equals the raw value in whole points, so a raw 120 adds another 120. The
            // test is for exact equality: a defender one point below its maximum, or above it,
            // does not qualify.
            if (e.defender.HP == e.defender.HP_max) e.add(static_cast<double>(whole(e.raw)), h.name());
        });

    r.trait("Kilij")
        .on<ResistEvent>("Kilij", by::attacker, [](RuleKit&, ResistEvent& e, const Held& h) {
            // Twice the attacker's speed is added, for physical damage alone: a speed of 15 adds
            // 30. The next two traits follow the same pattern with weight and armour.
            if (e.physical()) e.add(e.attacker.get_SPEED() * 2.0, h.name());
        });

    r.trait("chest_taurus")
        .on<ResistEvent>("chest_taurus", by::attacker, [](RuleKit&, ResistEvent& e, const Held& h) {
            if (e.physical()) e.add(e.attacker.get_total_weight() * 5.0, h.name());
        });

    r.trait("Sunder")
        .on<ResistEvent>("Sunder", by::attacker, [](RuleKit&, ResistEvent& e, const Held& h) {
            // A fifth of the attacker's own armour is added, so 150 gives 30.
            if (e.physical()) e.add(e.attacker.get_ARM() * 0.2, h.name());
        })
        .on<BesideEvent>("Sunder", by::unit, [](RuleKit& k, BesideEvent& e, const Held& h) {
            // The strike comes from the neighbour and goes to the one that moved beside it, and
            // only when that neighbour is the player.
            if (k.is_player(e.neighbour)) k.push(k.strike(e.neighbour, e.mover, h.name()));
        });

    r.trait("DreadAxe")
        .on<ResistanceEvent>("DreadAxe", by::attacker, [](RuleKit&, ResistanceEvent& e, const Held&) {
            // The note is set only where there is something to ignore: a positive resisted amount
            // and a resistance other than zero. It also needs one hand in use and one of the four
            // listed types; in any other case the event is left as it was.
            if (e.resisted > 0 && e.attacker.get_hands_used() == 1 && e.resist != 0 &&
                (e.type == "death" || e.type == "slash" || e.type == "blunt" || e.type == "pierce"))
                e.ignored = "Dread Axe ignores resistance";
        });
}

}  // namespace quelm
