// The gods' gifts to their worshipper.
// One entry per title; see the order file for the places of each event.
#include "rules/gear_reshaping.h"
#include "rules/traits/families.h"
#include "core/current_level.h"
#include "core/level_play.h"
#include "rules/traits/hook_kit.h"

namespace quelm {

namespace {

// The contemplation invocation adds to block and armour from the level it needs.
double contemplation(const StatCtx& c) {
    // This is a pointer that can be null, which is why it is tested before its level or use is
    // read.
    const Invoke* inv = c.env.contemplation;
    // Reaching the needed level exactly is enough, since the test is strictly less than. In both
    // failing cases the bonus is 0, so callers need no check of their own.
    if (!inv || c.env.unit_level < inv->level_required) return 0;
    // Ten points per use: 3 uses add 30 to block and 30 to armour.
    return inv->use * 10;
}

}  // namespace

// Registers the gods' traits. Each god's entry names, for each event, the place in the order and,
// through by::, whose holding of the trait counts. Handlers then either push actions or change the
// unit, item or event directly; those direct changes take effect at once, while the order of
// pushes is the order written.
void add_gods(TraitRegistry& r) {
    // These two are registered on r itself and not under a trait, so no god's title is needed for
    // them.
    r.stat_step(Stat::block, "contemplation", contemplation, stat_when::player);
    r.stat_step(Stat::armor, "contemplation", contemplation, stat_when::player);

    r.trait("Agara")
        .on<HitEvent>("Agara", by::defender, [](RuleKit& k, HitEvent& e, const Held& h) {
            // Being hit answers with four separate actions of 30, one per element, so each can be
            // dealt with by its own damage type.
            for (auto [type, sprite] : {std::pair{"ice", "Ice"}, {"fire", "Flame"}, {"lightning", "Zap"}, {"astral", "Astral"}})
                k.push(k.damage_tiles(e.defender, 30, type, sprite, 2, h.name()));
        })
        .on<InvokeEvent>("Agara", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            // An invocation is passed to the shared stand-still hook for the player, instead of
            // repeating the damage here.
            hook_kit::stand_still_now(k, *k.player(), h);
        })
        .on<WaitEvent>("Agara", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            // The same four elements, strength and order as the hit handler, but centred on the
            // waiting unit. The two lists are separate and must be kept in step by hand.
            k.push(k.damage_tiles(e.unit, 30, "ice", "Ice", 2, h.name()));
            k.push(k.damage_tiles(e.unit, 30, "fire", "Flame", 2, h.name()));
            k.push(k.damage_tiles(e.unit, 30, "lightning", "Zap", 2, h.name()));
            k.push(k.damage_tiles(e.unit, 30, "astral", "Astral", 2, h.name()));
        });

    r.trait("Angra")
        .on<AttackEvent>("Angra", by::player, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // The ally's own maximum life is the damage, so one with 80 at most takes 80 even if
            // it is already wounded. It is named as its own source.
            if (e.defender.object_type == "ally") k.push(k.damage_on(e.defender, &e.defender, e.defender.HP_max, "blood", "Blood", h.name()));
            // This is a second test, not an else: when both sides are allies, both take the
            // damage.
            if (e.attacker.object_type == "ally") k.push(k.damage_on(e.attacker, &e.attacker, e.attacker.HP_max, "blood", "Blood", h.name()));
        });

    r.trait("Apophis")
        .on<RescueGateEvent>("Apophis, rescue", by::unit, [](RuleKit&, RescueGateEvent& e, const Held&) {
            // The share is overwritten, not scaled, so a value set by an earlier handler is lost.
            e.terms.life_share = 0.5;
        })
        .on<AttackEvent>("Apophis", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // The worshipper pays for being attacked: 7% of maximum life, so 200 costs 14, with
            // itself as the source.
            k.push(k.damage_on(e.defender, &e.defender, 0.07 * e.defender.HP_max, "astral", "AFlame", h.name()));
        })
        .on<LevelEntryEvent>("Apophis", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held&) {
            // The gains are written straight to the unit. Life and maximum rise by the same 25, so
            // the gap between them stays as it was.
            e.unit.STR += 1;
            e.unit.HP_max += 25;
            e.unit.HP += 25;
            k.log("[color=#a0c0c0]", "Praise [color=#700090]Apophis[/color]! Your [color=#ff7050]Strength[/color] rises! "
                                     "[color=#707070]+25 life[/color]");
            // Without settings the cycle counts as 1, which skips the extra bonus below.
            const int64_t cycle = k.s.settings ? k.s.settings->get_int("cycle_current") : 1;
            // Cycle 1 gives nothing more. Cycle 3 adds 6 to both life and maximum, on top of the
            // 25, for 31 in total.
            if (cycle > 1) {
                e.unit.HP_max += double(2 * cycle);
                e.unit.HP += double(2 * cycle);
                k.log("[color=#ff5050]",
                      "You are invigorated by the cycle...[color=#707070] +" + std::to_string(2 * cycle) + " life[/color]");
            }
        });

    r.trait("Ashem")
        .on<AttackEvent>("Ashem", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // The defender is both wearer and source of the Grace, which strikes back at attackers
            // through its own entry among the buffs.
            k.push(k.buff_on("Grace", e.defender, e.defender, 1, h.name()));
        })
        .on<InvokeEvent>("Ashem", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            hook_kit::self_buff(k, *k.player(), "Grace", 3, h.name());
        });

    r.trait("Dumuzi")
        .on<PickupEvent>("Dumuzi", by::player, [](RuleKit&, PickupEvent& e, const Held&) {
            // The flag is set on success and left alone otherwise, so a transformation reported by
            // another handler isn't wiped out. Oros and Pallas follow the same rule.
            if (reshape_dumuzi(e.item)) e.transformed = true;
        })
        .on<LevelEntryEvent>("Dumuzi", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            // One ally is asked for per invocation the unit has reached: four reached give a count
            // of 4, none gives 0.
            const auto reached = k.reached_invokes(e.unit);
            hook_kit::summon_allies(k, "gilded_dead", e.unit, static_cast<int64_t>(reached.size()), h.name());
        });

    r.trait("Dudar")
        .on<StepEvent>("Dudar", by::player, [](RuleKit& k, StepEvent& e, const Held& h) {
            // A stepping enemy feeds the player's Dudar while "eird" is not full.
            if (e.unit.object_type != "enemy") return;
            // Dereferenced untested, leaning on by::player: the trait must be the player's for
            // this handler to run.
            Unit& player = *k.player();
            std::vector<Invoke>* invokes = k.invokes(player);
            if (!invokes) return;
            // Stays null when the player has no such invocation, and the test below then ends the
            // handler.
            const Invoke* eird = nullptr;
            for (const Invoke& v : *invokes)
                if (v.title == "eird") eird = &v;
            // At 2 uses of 3 the effect goes on; at 3 of 3 it stops.
            if (!eird || !(eird->use < eird->use_max)) return;
            k.push(k.buff_on("Corrosion", e.unit, player, 3, h.name()));
            // Both effects run per Corrosion buff on the enemy, by its duration: buffs of 6 and 4
            // turns give heals of 6 and 4 and the same psychic damage.
            RuleKit::for_buffs(e.unit, "Corrosion", [&](const Buff& b) {
                k.push(k.heal(double(b.duration), player, player, h.name()));
                k.push(k.damage_on(e.unit, &player, double(b.duration), "psychic", "Psychic", h.name()));
            });
        })
        .on<AttackEvent>("Dudar", by::player, [](RuleKit& k, AttackEvent& e, const Held& h) {
            Unit* p = k.player();
            // Here it is the enemy's attack that feeds the player, so the attacker is tested,
            // whoever is being attacked.
            if (!p || e.attacker.object_type != "enemy") return;
            const std::vector<Invoke>* list = k.invokes(*p);
            if (!list) return;
            auto eird = std::find_if(list->begin(), list->end(), [](const Invoke& v) { return v.title == "eird"; });
            // The end test must come first, since the iterator can't be read when nothing was
            // found.
            if (eird == list->end() || eird->use >= eird->use_max) return;
            k.push(k.buff_on("Corrosion", e.attacker, *p, 3, h.name()));
            // The same exchange as in the step handler, driven by a list of durations: one heal
            // and one damage action for each entry.
            for (int64_t turns : RuleKit::durations(e.attacker, "Corrosion")) {
                k.push(k.heal(static_cast<double>(turns), *p, *p, h.name()));
                k.push(k.damage_on(e.attacker, p, static_cast<double>(turns), "psychic", "Psychic", h.name()));
            }
        });

    r.trait("Eresh")
        .on<DeathEvent>("Eresh", by::player, [](RuleKit& k, DeathEvent& e, const Held& h) {
            // A death with no killer gives nothing, even when an ally has fallen.
            if (!e.killer) return;
            Unit& player = *k.player();
            // An ally's death counts only while foes are present.
            if (e.ally_died() && k.foes_present()) {
                double bag = 0;
                // The bag's size comes from the first source that applies: a fixed 33 on dust,
                // then the player object, then the sheet. With none of them it stays 0.
                if (k.on_dust()) bag = 33;
                else if (auto* pl = as_player(&player)) bag = double(pl->bag.size());  // the level's own copy
                else if (k.s.sheet) bag = double(k.s.sheet->bag.size());
                // Twelve items make 60, used alike for the damage and for the player's healing.
                const double amount = 5 * bag;
                k.push(k.damage_path_range(player, amount, "death", "Curse", 1, 99, h.name()));
                k.push(k.heal(amount, player, player, h.name()));
            }
        });

    // Accuracy and dodge grow by a share of the running value, the other three by a share of c.t.
    // With 3 charged invocations the share is 0.75: accuracy 40 becomes 70, and damage 40 with c.t
    // at 20 becomes 55. With none charged, the values pass through unchanged.
    r.trait("Eris")
        .step(Stat::accuracy_more, "Eris", [](const StatCtx& c, double v) -> double { return v + v * 0.25 * charged_invokes(c); })
        .step(Stat::damage_more, "Eris", [](const StatCtx& c, double v) -> double { return v + c.t * 0.25 * charged_invokes(c); })
        .step(Stat::dodge_more, "Eris", [](const StatCtx& c, double v) -> double { return v + v * 0.25 * charged_invokes(c); })
        .step(Stat::armor_more, "Eris", [](const StatCtx& c, double v) -> double { return v + c.t * 0.25 * charged_invokes(c); })
        .step(Stat::block_more, "Eris", [](const StatCtx& c, double v) -> double { return v + c.t * 0.25 * charged_invokes(c); })
        .on<DeathEvent>("Eris", by::player, [](RuleKit& k, DeathEvent& e, const Held&) {
            Unit& player = *k.player();
            // A fallen boss makes the player's weapon half as good again.
            if (!e.enemy_died() || !e.dying.type() || !e.dying.type()->boss || k.on_dust()) return;
            // The main hand wins; the off hand is used only if the main is empty. The pointer
            // leads to the item inside the unit, so the changes below alter the real weapon and
            // not a copy.
            Item* w = player.weapon_main ? &*player.weapon_main : (player.weapon_off ? &*player.weapon_off : nullptr);
            if (!w) return;
            // Half is truncated toward zero before it is added: 15 gains 7 and becomes 22. A value
            // of 1 gains nothing.
            for (double* v : {&w->dmg, &w->arm, &w->acc}) *v += std::trunc(*v / 2);
            // The search stops the suffix from piling up. A later boss raises the numbers again
            // but leaves the name as it is.
            if (w->name.find("Eris") == std::string::npos) w->name += " of [color=#fff0a0]Eris[/color]";
            k.animate(e.dying, "Eris");
            k.log("[color=#c0c0c0]", "[color=#fff0a0]Struggler! Eris[/color] upgrades your " + w->name +
                                         " [color=#ffff50]+50%[/color] [color=#ff8030]Hit[/color] / [color=#ffa050]Acc[/color] / "
                                         "[color=#5050ff]Block[/color]");
        });

    r.trait("Fawdaa")
        .on<TurnEvent>("Fawdaa", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            // Without foes the unit stays where it is, so it isn't moved about on a cleared level.
            if (!k.foes_present()) return;
            k.push(k.teleport_random(e.unit, h.name()));
        })
        .on<WaitEvent>("Fawdaa", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            // Waiting removes Stasis entirely, where being attacked merely takes one turn from it.
            RuleKit::for_buffs(e.unit, "Stasis", [&](const Buff& b) { k.push(k.remove(e.unit, b, h.name())); });
        })
        .on<TeleportEvent>("Fawdaa", by::player, [](RuleKit& k, TeleportEvent&, const Held& h) {
            static const char* const kTypes[4] = {"poison", "death", "psychic", "astral"};
            // The damage is rolled evenly from 1 to 400, independently of the type picked next.
            const double dmg = static_cast<double>(k.roll(1, 400));
            // The bounds 0 to 3 are the indices of the four-entry table; adding a type means
            // widening the roll too.
            const std::string type = kTypes[k.roll(0, 3)];
            k.push(k.damage_path_range(*k.player(), dmg, type, translate::dmgtype_to_animation(type), 1, 99, h.name()));
        });

    r.trait("Formus")
        .on<TurnEvent>("Formus", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            // The player test keeps other holders of the trait from summoning, and the foes test
            // stops ants from gathering in an empty level.
            if (!k.is_player(e.unit) || !k.foes_present()) return;
            static const char* const kinds[] = {"AntPoison", "AntFire", "AntBlood", "AntAstral"};
            k.push(k.summon(kinds[k.roll(0, 3)], e.unit, h.name()));
        })
        .on<LevelEntryEvent>("Formus", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            static const char* const kAnts[] = {"AntPoison", "AntFire", "AntBlood", "AntAstral"};
            // On entry one ant is summoned without looking for foes, and not only for the player.
            hook_kit::summon_allies(k, kAnts[k.roll(0, 3)], e.unit, 1, h.name());
        })
        .on<DamageChargeEvent>("Formus", by::player, [](RuleKit& k, DamageChargeEvent& e, const Held&) {
            Unit* p = k.player();
            // Four things must hold: the damage came from an enemy, the victim is among the
            // allies, the player is alive and the two are adjacent. An ally hurt further off
            // recharges nothing.
            if (e.from_enemy() && k.in_allies(e.defender) && !p->is_dead() && k.adjacent(e.defender, *p))
                k.recharge("adjacent ally damaged by enemy");
        });

    r.trait("Hadad")
        .on<AttackEvent>("Hadad", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // The count is read once, when the loop starts. Three charged invocations push three
            // Charge buffs of 2, with 30 fire and 30 lightning each time.
            for (int i = k.charged_invokes(e.attacker); i > 0; --i) {
                k.push(k.buff_on("Charge", e.attacker, e.attacker, 2, h.name()));
                k.push(k.damage_path_range(e.attacker, 30, "fire", "Flame", 1, 4, h.name()));
                k.push(k.damage_path_range(e.attacker, 30, "lightning", "Zap", 1, 4, h.name()));
            }
        });

    r.trait("Humbaba")
        .on<HitEvent>("Humbaba", by::player, [](RuleKit& k, HitEvent& e, const Held&) {
            // An attacker at full life has nothing to regain, so nothing is pushed for it.
            if (e.attacker.HP >= e.attacker.HP_max) return;
            // The attacker's own Bloodrage sets the healing: 4 turns give 20. Several such buffs
            // each heal separately.
            for (int64_t turns : RuleKit::durations(e.attacker, "Bloodrage"))
                k.push(k.heal(5.0 * double(turns), e.attacker, e.attacker, "Bloodrage"));
        })
        .on<LevelEntryEvent>("Humbaba", by::unit, [](RuleKit& k, LevelEntryEvent& e, const Held& h) {
            // Gives the unit its starting Bloodrage of 2 on entering a level, which the hit
            // handler above then turns into healing.
            k.push(k.buff_on("Bloodrage", e.unit, e.unit, 2, h.name()));
        })
        .on<DeathEvent>("Humbaba", by::killer, [](RuleKit& k, DeathEvent& e, const Held& h) {
            // The killer can be absent from a death event; by::killer is what makes reading it
            // here possible.
            Unit& killer = *e.killer;
            k.push(k.heal(10, killer, killer, h.name()));
        });

    // A helm picked up grows into Mardok's, heavier by the bearer's Strength.
    r.trait("Mardok")
        .step(Stat::accuracy_steps, "Mardok", [](const StatCtx& c, double v) -> double { return v + 10 * c.weight(); })
        .step(Stat::damage_add, "Mardok", [](const StatCtx& c, double v) -> double { return v + 4 * c.weight(); })
        .on<PickupEvent>("Mardok", by::player, [](RuleKit& k, PickupEvent& e, const Held&) {
            // The Strength passed on is the total at the moment of pickup, and without a player
            // the item is left as it is.
            if (const Unit* p = k.player()) reshape_mardok(e.item, p->get_total_STR());
        });

    r.trait("Mehtar")
        .on<TurnEvent>("Mehtar", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            // One round plus one per turn of Dream, five at most: no Dream gives 1, 3 turns give
            // 4, and 9 turns give 5. Fixing the count before the loop keeps the Dreams it adds
            // from prolonging it.
            const int64_t count = std::min<int64_t>(5, 1 + RuleKit::turns_of(e.unit, "Dream"));
            const bool foes = k.foes_present();
            for (int64_t i = 0; i < count; ++i) {
                // Only the hits depend on foes; the phantasm and the further turn of Dream come in
                // peace as well.
                if (foes) k.push(k.hits_in_range_with(e.unit, e.unit.weapon_main, 10, 4, 1, h.name()));
                k.push(k.summon("phantasm", e.unit, h.name(), true));
                k.push(k.buff_on("Dream", e.unit, e.unit, 1, h.name()));
            }
        })
        .on<InvokeEvent>("Mehtar", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            Unit& p = *k.player();
            // The same count as on a turn, held as a double because std::min needs both arguments
            // of one type.
            const double n = std::min(5.0, 1 + static_cast<double>(RuleKit::turns_of(p, "Dream")));
            const bool foes = k.foes_present();
            // The counter is compared with a whole-valued double, so 4.0 still gives four rounds,
            // 0 to 3.
            for (int i = 0; i < n; ++i) {
                if (foes) k.push(k.hits_in_range(p, 10, 4, 1, h.name()));
                k.push(k.summon("phantasm", p, h.name(), true));
                hook_kit::self_buff(k, p, "Dream", 1, h.name());
            }
        });

    r.trait("Ninhurs")
        .on<LevelEntryEvent>("Ninhurs", by::unit, [](RuleKit& k, LevelEntryEvent&, const Held&) {
            const LevelPlay* play = k.s.current->play();
            // Without a running level or a start tile there is no path to draw, so nothing is
            // retiled.
            if (!play || play->tile_start.is_none()) return;
            Action path;
            // The action is filled by hand, its name choosing what is done. It runs from the start
            // tile to the exit.
            path.name = "change_tileset_in_path";
            path.tile_start = play->tile_start;
            path.tile_end = play->tile_exit;
            path.tileset = "ninhurs";
            // The start is pushed as its own action ahead of the path.
            k.push(hook_kit::retile(play->tile_start, "ninhurs", 1));
            k.push(std::move(path));
        })
        .on<TurnEvent>("Ninhurs", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            // Enemies come as references, so each is looked up again and one that no longer
            // resolves is passed over.
            for (UnitRef r : k.enemies()) {
                Unit* foe = k.get(r);
                const Tile* tile = foe ? k.tile_of(*foe) : nullptr;
                // Enemies standing on the god's own tiles are entangled for 10, which ties this to
                // the retiling done on entry and at summons.
                if (tile && tile->tileset == "ninhurs") k.push(k.buff_on("Entangle", *foe, e.unit, 10, h.name()));
            }
        })
        .on<SummonEvent>("Ninhurs", by::unit, [](RuleKit& k, SummonEvent& e, const Held&) {
            // Summoning spreads the tileset, giving the turn and heal handlers more ground to act
            // on.
            k.push(hook_kit::retile(e.tile, "ninhurs", 1));
        })
        .on<HealEvent>("Ninhurs", by::healed, [](RuleKit& k, HealEvent& e, const Held& h) {
            const Tile* t = k.level() ? k.level()->get(e.healed.residence) : nullptr;
            // Half as much again, but no less than 1: a heal of 20 gains 10, and a heal of 1 gains
            // 1 rather than 0.5.
            if (t && t->tileset == "ninhurs") e.add(std::max(1.0, e.amount * 0.5), h.name());
        });

    r.trait("Oros")
        .on<PickupEvent>("Oros", by::player, [](RuleKit&, PickupEvent& e, const Held&) {
            if (reshape_oros(e.item)) e.transformed = true;
        });

    r.trait("Pallas")
        .step(Stat::block_chance, "Pallas", [](const StatCtx& c, double v) -> double {
                const Player* p = player_of(c);
                // Null when the unit is not a player or lacks the invocation; the step then hands
                // back v unchanged.
                const Invoke* ygeia = p ? p->find_invoke("ygeia") : nullptr;
                // One use is enough for the full 50, and more add nothing: 30 becomes 80 with 1
                // use or with 5.
                return ygeia && ygeia->use > 0 ? v + 50 : v;
            })
        .on<AttackEvent>("Pallas", by::attacker, [](RuleKit& k, AttackEvent& e, const Held& h) {
            // Two hands in use are required, or the extra thrust is not made.
            if (e.attacker.get_hands_used() != 2) return;
            const Item* off = e.attacker.weapon_off ? &*e.attacker.weapon_off : nullptr;
            // A tenth of the damage total reckoned with the off-hand item, and at least 1: a total
            // of 140 gives 14, a total of 6 gives 1.
            k.push(k.damage_range(e.attacker, std::max(1.0, 0.1 * e.attacker.get_DMG_total(off)), "pierce", "Pierce", 2, 2, h.name()));
        })
        .on<BlockEvent>("Pallas", by::defender, [](RuleKit& k, BlockEvent& e, const Held& h) {
            if (e.defender.get_hands_used() != 2) return;
            // The same sum as for an attack, taken from the defender. The off hand may be empty,
            // in which case a null pointer is passed, just as above.
            const double dmg = std::max(1.0, 0.1 * e.defender.get_DMG_total(e.defender.weapon_off ? &*e.defender.weapon_off : nullptr));
            k.push(k.damage_range(e.defender, dmg, "pierce", "Pierce", 2, 2, h.name()));
        })
        .on<PickupEvent>("Pallas", by::player, [](RuleKit&, PickupEvent& e, const Held&) {
            if (reshape_pallas(e.item)) e.transformed = true;
        });

    r.trait("Dorok")
        .on<AttackEvent>("Dorok", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
            k.push(k.buff_on("Poise", e.defender, e.defender, 3, h.name()));
        });

    r.trait("Takhal")
        .on<DamageEvent>("Takhal", by::defender, [](RuleKit& k, DamageEvent& e, const Held& h) {
            k.push(k.buff_some(e.defender, "Plague", 3, "Plague", 1, 99, h.name()));
        });

    r.trait("Phoenix")
        .on<WaitEvent>("Phoenix", by::unit, [](RuleKit& k, WaitEvent& e, const Held& h) {
            // The unit burns itself once per charged invocation, for 1% of maximum life times
            // Willpower. With 200 life, 6 WIL and 3 charged, that is three burns of 12.
            if (k.foes_present()) for (int i = 0, n = RuleKit::charged_invokes_of(e.unit); i < n; ++i)
                            k.push(k.damage_self(e.unit, 0.01 * e.unit.HP_max * e.unit.get_total_WIL(), "fire", "Flame", h.name()));
        })
        .on<InvokeEvent>("Phoenix", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            Unit& p = *k.player();
            // Out of battle an invocation costs no life; in battle it burns by the same sum as
            // waiting does.
            if (!k.foes_present()) return;
            for (int i = k.charged_invokes(p); i > 0; --i)
                k.push(k.damage_self(p, 0.01 * p.HP_max * p.get_total_WIL(), "fire", "Flame", h.name()));
        })
        .on<InterventionEvent>("Phoenix", by::unit, [](RuleKit& k, InterventionEvent& e, const Held& h) {
            // Every foe listed in the event that can still be looked up takes 200 fire, however
            // many interventions there have been.
            for (UnitRef r : e.foes)
                if (Unit* foe = k.get(r)) k.push(k.damage_on(*foe, &e.unit, 200, "fire", "Flame", h.name()));
            // The first two interventions raise Willpower, at counts 0 and 1, and the message then
            // reports 1 and 0 remaining. From 2 on there is only the fire.
            if (e.interventions < 2) {
                e.unit.WIL += 1;
                k.log("[color=#a0c0c0]", "Praise [color=#ff9000]Phoenix[/color]! Your [color=#c050ff]Willpower[/color] "
                                         "rises! [color=#ff5050]" +
                                             std::to_string(1 - e.interventions) + " remain[/color]");
            }
        })
        .on<ResistEvent>("Phoenix", by::attacker, [](RuleKit& k, ResistEvent& e, const Held&) {
            // The raw amount is added a second time while "krasota" is within the attacker's level
            // and not yet full. At its maximum use the bonus ends.
            if (std::vector<Invoke>* inv = k.invokes(e.attacker))
                for (const Invoke& v : *inv)
                    if (v.title == "krasota" && k.player_level(e.attacker) >= v.level_required && v.use < v.use_max)
                        e.add(e.raw, "Phoenix Krasota");
        });

    // Speed is turned into dodge at the price of ten times as much block and armour: 12 gives +12,
    // -120 and -120. Since these read get_SPEED(), speed must not itself be worked out from them,
    // or the calls would loop.
    r.trait("Tengri")
        .stat(Stat::dodge, "Tengri", [](const StatCtx& c) -> double { return c.u.get_SPEED(); }, stat_when::player)
        .stat(Stat::block, "Tengri", [](const StatCtx& c) -> double { return -10 * c.u.get_SPEED(); }, stat_when::player)
        .stat(Stat::armor, "Tengri", [](const StatCtx& c) -> double { return -10 * c.u.get_SPEED(); }, stat_when::player)
        .on<StepEvent>("Tengri", by::unit, [](RuleKit& k, StepEvent& e, const Held& h) {
            const auto* pl = as_player(&e.unit);
            // A unit that is not a player counts as having none charged, so it pushes nothing.
            const int charged = pl ? pl->get_charged_invokes() : 0;
            // One gust per charged invocation, each for twice the speed: 12 speed and 2 charged
            // give two of 24.
            for (int i = 0; i < charged; ++i) k.push(k.damage_path_range(e.unit, 2 * e.unit.get_SPEED(), "slash", "Wind", 1, 3, h.name()));
        });

    r.trait("Yu")
        .step(Stat::speed_capped, "Yu", [](const StatCtx&, double v) -> double { return std::min(v, 5.0); })
        .on<TurnEvent>("Yu", by::unit, [](RuleKit& k, TurnEvent& e, const Held& h) {
            if (!k.foes_present()) return;
            // The Refraction lasts as many turns as the unit's total Willpower.
            k.push(k.buff_on("Refraction", e.unit, e.unit, e.unit.get_total_WIL(), h.name()));
            // The loop walks a copy because it pushes new buffs for the same unit, and a change to
            // the live list would upset the iteration.
            const std::vector<Buff> buffs = e.unit.Buffs;
            // Buffs the unit gave itself are renewed by a tenth, rounded down: 35 turns gain 3,
            // and below 10 the amount is 0. Those from others are passed over.
            for (const Buff& b : buffs)
                if (b.source == e.unit.self) k.push(k.buff_on(b.title, e.unit, e.unit, static_cast<double>(b.duration / 10), h.name()));
        })
        .on<BuffEvent>("Yu", by::source, [](RuleKit&, BuffEvent& e, const Held& h) {
            // Applies to buffs the worshipper gives, by::source, so the ones pushed on its turn
            // are within its reach too.
            e.lengthen(h.name(), 5);
        });

    r.trait("Azhdaha")
        .on<InvokeEvent>("Azhdaha", by::player, [](RuleKit& k, InvokeEvent&, const Held& h) {
            // The Drakeform given here brings its own stats and its fire on attack from its entry
            // among the buffs.
            hook_kit::self_buff(k, *k.player(), "Drakeform", 5, h.name());
        });

    // The 20 is added in two places, once to the computed stat and once to the limit carried by
    // the event, so a change to one needs the same change to the other.
    r.trait("Ikshana")
        .step(Stat::summon_limit, "Ikshana", [](const StatCtx&, double v) -> double { return v + 20; })
        .on<SummonLimitEvent>("Ikshana", by::summoner, [](RuleKit&, SummonLimitEvent& e, const Held&) { e.limit += 20; });
}

}  // namespace quelm
