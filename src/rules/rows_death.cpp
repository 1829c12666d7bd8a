// The rules a non-player unit's death sets off: the killer's, the dying unit's, the
// player's (whoever killed) and the survivors' of the dying unit's side. Each row queues
// onto the front of the effect queue, so later rows take effect first.
#include "rules/rows_death.h"

#include <cmath>

#include "board/player.h"
#include "core/range_queries.h"
#include "core/level.h"
#include "core/services.h"
#include "core/text.h"
#include "core/world_state.h"
#include "display/invokes.h"
#include "rules/rule_kit.h"
#include "rules/routers.h"

namespace quelm {

namespace {

// Registers the reactions that fire when a unit dies, steps or stands still, as lambdas appended
// to the death, step and wait tables. A death row is given the dying unit and a killer that may be
// null, looks up traits through the rule kit, and mostly queues actions instead of changing units
// itself. Amounts are therefore worked out from the state at the moment the row runs, while their
// effects land later and in reverse order of queuing. The small helpers at the top build the
// actions and tests that the rows share. The order of rows in a table, and of pushes within a row,
// is part of the behaviour and must be kept.
bool dying_enemy(const Unit& d) { return d.object_type == "enemy"; }
bool dying_ally(const Unit& d) { return d.object_type == "ally"; }
bool alive(const Unit& u) { return !u.is_dead(); }

bool on_dust(const RuleKit& k) { return k.s.world && k.s.world->land == "dust"; }

// Gates the traits that need a bare chest. If the port that answers the question is not set, the
// player counts as having none.
bool no_chest(const RuleKit& k, const Unit& u) {
    if (!k.is_player(u)) return true;  // only the player wears armour
    return !(k.ports.wears_chest && k.ports.wears_chest(u));
}

// A unit without a tile is never in range, so the range query is only reached with two real tiles.
bool within(const Unit& a, const Unit& b, int r) {
    return !a.residence.is_none() && !b.residence.is_none() && range_queries::tile_is_in_range(a.residence, b.residence, r);
}


// Builds one action that puts a buff on a whole side around the unit; own picks the caster's side,
// otherwise the opposing one.
Action area_buff(const RuleKit& k, const Unit& u, const Buff& b, const std::string& sprite, int range, bool own,
                 const std::string& msg) {
    Action a;
    a.name = "buff_tiles_in_range";
    a.msg = msg;
    a.caster = u.self;
    a.effect_sprite = sprite;
    a.effect_range = range;
    // The side is named in absolute terms, so it depends on where the caster stands. For a caster
    // outside the enemies, own = false gives false == false and so "Enemies", while own = true
    // gives "Allies". For a caster among the enemies both answers flip.
    a.alliance = (k.in_enemies(u) == own) ? "Enemies" : "Allies";
    a.buff = b;
    return a;
}

// Besides the plain bonus this serves as a template: HungryGrave and EmeraldChakram take the
// result, rename the action and clear its target so that the recipient is picked later.
Action bonus_on(const Unit& target, const Unit& origin, const std::string& type, double amount,
                const std::string& msg) {
    Action a;
    a.name = "apply_bonus";
    a.msg = msg;
    a.target = target.self;
    a.origin = origin.self;
    a.bonus_type = type;
    a.amount = amount;
    return a;
}

// The unit is both target and source here, so the damage is attributed to itself.
Action self_damage(const RuleKit& k, const Unit& u, double dmg, const std::string& type, const std::string& sprite,
                   const std::string& msg) {
    return k.damage_on(u, &u, dmg, type, sprite, msg);
}

// The closest living unit opposed to `u` that stands on a tile; none when there is none.
Unit* closest_enemy(const RuleKit& k, const Unit& u) {
    Unit* best = nullptr;
    double best_d = 0;
    for (UnitRef r : k.opposing(u)) {
        Unit* e = k.get(r);
        if (!e || e == &u || e->is_dead() || e->residence.is_none() || u.residence.is_none()) continue;
        const double d = range_queries::pixel_distance(u.residence, e->residence);
        // The strict comparison keeps the first unit found when two are equally near, so the order
        // of the opposing list decides ties.
        if (!best || d < best_d) best = e, best_d = d;
    }
    return best;
}

// Calls f once for each buff with exactly this title, so a unit carrying two of them triggers f
// twice, each time with that buff's own duration.
template <class F>
void for_buffs(const Unit& u, const std::string& title, F f) {
    // A copy: the rows only queue, yet the loop must not see the list change under it.
    const std::vector<Buff> buffs = u.Buffs;
    for (const Buff& b : buffs)
        if (b.title == title) f(b);
}

// The Eris upgrade of the player's weapon after a boss falls.
void eris(RuleKit& k, Unit& p, Unit& dying) {
    // The main weapon is preferred and the off-hand one is used only when there is no main weapon.
    // The pointer leads to the unit's own item, so the changes below stay on it.
    Item* w = p.weapon_main ? &*p.weapon_main : (p.weapon_off ? &*p.weapon_off : nullptr);
    if (!w) return;
    // Each value grows by half of itself, with the half cut toward zero: 7 gains 3 and becomes 10,
    // while 1 gains nothing. Repeated boss kills compound.
    for (double* v : {&w->dmg, &w->arm, &w->acc}) *v += std::trunc(*v / 2);
    // The suffix is added once, but the values above grow again on a later boss kill.
    if (w->name.find("Eris") == std::string::npos) w->name += " of [color=#fff0a0]Eris[/color]";
    k.animate(dying, "Eris");
    k.log("[color=#c0c0c0]", "[color=#fff0a0]Struggler! Eris[/color] upgrades your " + w->name +
                                 " [color=#ffff50]+50%[/color] [color=#ff8030]Hit[/color] / [color=#ffa050]Acc[/color] / "
                                 "[color=#5050ff]Block[/color]");
}

// Killer and player are tested separately because either may be missing. Everything after the
// early return below may use the player without a further check, including Astrohunting, which is
// the killer's trait but looks at the player's armour.
void player_rows(RuleTables& t) {
    // The rows 1 to 14: killer, dying unit and player.
    t.death.push_back([](RuleKit& k, Unit& d, Unit* killer) {
        Unit* p = k.player();
        Unit* kl = killer;
        // Counted once, before any queued effect runs, and 0 without a level. With 3 allies
        // Necromancer hits the killer for 60, and Topheth costs the player 15 and deals 60 to each
        // enemy.
        const size_t allies = k.level() ? k.level()->Allies.size() : 0;
        if (p) {
            // The upgrade is applied at once instead of being queued, so rows further down already
            // see the stronger weapon.
            if (k.has(*p, "Eris") && dying_enemy(d) && d.type() && d.type()->boss && !on_dust(k)) eris(k, *p, d);
        }
        if (kl) {
            // The buff copy may come back empty, in which case nothing is queued; the other uses
            // of buff_copy follow the same pattern.
            if (Held h = k.held(*kl, "Mask_Flame"))
                if (auto b = k.buff_copy("Scorch", *kl, *kl, 2)) k.push(area_buff(k, *kl, *b, "Burn", 4, false, h.name()));
        }
        if (p) {
            // The heal is queued after Poise and so takes effect before it.
            if (Held h = k.held(*p, "DeathKnight")) {
                k.push(k.buff_on("Poise", *p, *p, 10, h.name()));
                k.push(k.heal(50, *p, *p, h.name()));
            }
            if (Held h = k.held(*p, "Valr"); h && dying_ally(d))
                k.push(k.damage_range(*p, 0.2 * p->get_block_strength(), "death", "Bastral", 1, 99, h.name()));
        }
        if (kl) {
            if (Held h = k.held(*kl, "Kuga"))
                if (auto b = k.buff_copy("Plague", *kl, *kl, 3 * h.level()))
                    k.push(k.buff_targets(*kl, *b, "Plague", 1, 3, false, h.name()));
        }
        if (!p) return;
        if (Held h = k.held(*p, "HungryGrave")) {
            // At level 2 the bonus is 20. The player stays as origin, but the target is cleared
            // because the renamed action chooses an ally by tag.
            Action a = bonus_on(*p, *p, "damage", 10 * h.level(), h.name());
            a.name = "apply_bonus_ally_random_of_tag";
            a.target = {};
            a.tag = "[color=#a0a000]Undead[/color]";
            k.push(a);
        }
        if (Held h = k.held(*p, "CrowVisage"); h && dying_enemy(d) && alive(*p) && no_chest(k, *p)) {
            k.log("[color=#c07070]", h.name() + " performs 'stand still' actions...");
            // This is called directly, not queued, so whatever it queues lands between the actions
            // of the rows above and below.
            EventMove::check_wait(k, *p);
        }
        if (Held h = k.held(*p, "IceShah"); h && dying_enemy(d) && alive(*p)) {
            // The tile tested is the one under the dying unit, not the player's. Without a level
            // or a tile there is no summon.
            const Tile* tile = k.level() ? k.level()->get(d.residence) : nullptr;
            if (tile && tile->tileset == "iceshah") k.push(k.summon("livingice", *p, h.name()));
        }
        if (Held h = k.held(*p, "Plaguemancer"); h && dying_enemy(d) && alive(*p))
            for (UnitRef r : k.enemies())
                if (Unit* e = k.get(r)) k.push(k.buff_on("Plague", *e, *p, 2, h.name()));
        // An ally lost to anything but an enemy, or with no killer at all, gives no answer.
        if (Held h = k.held(*p, "Necromancer"); h && dying_ally(d) && kl && kl->object_type == "enemy")
            k.push(k.hit_on(*p, *kl, 20.0 * double(allies), h.name()));
        if (Held h = k.held(*p, "Topheth"); h && dying_ally(d)) {
            k.push(self_damage(k, *p, 5.0 * double(allies), "fire", "Flame", h.name()));
            for (UnitRef r : k.enemies())
                if (Unit* e = k.get(r)) k.push(k.damage_on(*e, p, 20.0 * double(allies), "death", "Curse", h.name()));
        }
        if (Held h = k.held(*p, "Acolyte"); h && dying_ally(d))
            k.push(self_damage(k, *p, p->get_total_WIL(), "psychic", "PsychicDark", h.name()));
        // An empty Held stands in when there is no killer, so the condition fails before the
        // killer is dereferenced.
        if (Held h = kl ? k.held(*kl, "Astrohunting") : Held{}; h && dying_enemy(d) && p->get_armor_list().empty()) {
            // Without a living enemy on a tile the whole row is skipped, the two bursts included.
            if (Unit* target = closest_enemy(k, *kl)) {
                k.push(k.damage_tiles(*kl, 100 * h.level(), "astral", "Astral", 1, h.name()));
                k.push(k.damage_tiles(*kl, 100 * h.level(), "lightning", "Zap", 1, h.name()));
                Action a;
                a.name = "teleport";
                a.msg = h.name();
                a.unit = kl->self;
                a.tile_target = target->residence;
                // Queued last so that it takes effect first: the killer jumps to the target's
                // tile, and the lightning and astral bursts follow after the move.
                k.push(a);
            }
        }
    });
    // A row of its own, so that the early return for a missing player in the row above cannot skip
    // it. The dying unit is passed as the source of the Doom.
    t.death.push_back([](RuleKit& k, Unit& d, Unit* killer) {
        if (Held h = k.held(d, "DeathCurse"); h && killer) k.push(k.buff_on("Doom", *killer, d, 5, h.name()));
    });
}


// Rows 16 to 35.
void middle_rows(RuleTables& t) {
    // The checks for killer and player alternate because the sequence of traits is kept, not
    // grouped by owner. Merging the blocks would change the order in which the effects land.
    t.death.push_back([](RuleKit& k, Unit& d, Unit* kl) {
        Unit* p = k.player();
        if (kl) {
            // The cast yields null when the invoke service is absent or of another kind, and the
            // trait then does nothing.
            if (k.has(*kl, "Uhrata") && dying_enemy(d) && p && within(d, *p, 1))
                if (auto* inv = dynamic_cast<Invocations*>(k.s.invokes)) inv->uhrata();
            if (Held h = k.held(*kl, "FeastDeadly")) k.push(bonus_on(*kl, *kl, "damage", 10, h.name()));
        }
        if (p)
            if (Held h = k.held(*p, "Oozemancer"); h && alive(*p) && dying_enemy(d))
                k.push(k.summon("ooze", *p, h.name()));
        if (kl) {
            if (Held h = k.held(*kl, "Berserker")) {
                k.push(self_damage(k, *kl, 15, "death", "Curse", h.name()));
                k.push(self_damage(k, *kl, 15, "blood", "Blood", h.name()));
                k.push(self_damage(k, *kl, 15, "ice", "Ice", h.name()));
            }
            if (Held h = k.held(*kl, "Horror"))
                for_buffs(*kl, "Horrorform", [&](const Buff& b) {
                    // Each Horrorform buff deals its remaining duration as damage, so 6 turns left
                    // gives 6, and each one also forces a charge loss. The loss happens at once,
                    // while the damage waits in the queue.
                    k.push(k.damage_tiles(*kl, double(b.duration), "blood", "Blood", 2, h.name()));
                    if (auto* inv = dynamic_cast<Invocations*>(k.s.invokes)) inv->force_lose_charge(h.name());
                });
        }
        if (p) {
            if (Held h = k.held(*p, "Vengati"))
                for_buffs(d, "Sickness", [&](const Buff& b) {
                    // The sickness is read from the dying unit while the player gains the buff: a
                    // Sickness of 4 gives Repulsion for 20.
                    k.push(k.buff_on("Repulsion", *p, *p, 5.0 * double(b.duration), h.name()));
                });
            if (Held h = k.held(*p, "MasterDoom")) k.push(k.buff_on("Doom", *p, *p, 10 * h.level(), h.name()));
            if (Held h = k.held(*p, "Doomsayer"); h && dying_enemy(d) && kl)
                for_buffs(d, "Doom", [&](const Buff& b) {
                    // The copy carries over the duration left on the dead enemy's Doom, so a Doom
                    // of 9 is passed on as 9. The killer is the unit it spreads from, while the
                    // player is the copy's source.
                    if (auto copy = k.buff_copy("Doom", *p, *p, double(b.duration)))
                        k.push(k.buff_targets(*kl, *copy, "Doom", 1, 99, false, h.name()));
                });
        }
        if (kl) {
            if (Held h = k.held(*kl, "ToothedSword")) {
                k.push(self_damage(k, *kl, 50, "blood", "Blood", h.name()));
                // Queued after the self-damage, so the strike at the closest unit takes effect
                // before the 50 blood damage to the killer.
                k.push(k.damage_closest(*kl, 0.5 * kl->get_DMG_total(k.main_weapon(*kl)), "blood", "Blood", h.name()));
            }
        }
        if (Held h = k.held(d, "RatManFlourisher"); h && p) k.push(k.summon("ratman_peltast", *p, h.name(), true));
        if (!kl) return;
        // A dying Cadaver raises no other, otherwise each one killed by this unit would be
        // replaced by the next.
        if (Held h = k.held(*kl, "ChannelDeath"); h && d.get_name() != "Cadaver")
            k.push(k.summon("cadaver", *kl, h.name()));
        if (Held h = k.held(*kl, "Sherkegar")) k.push(k.heal(50, *kl, *kl, h.name()));
        if (Held h = k.held(*kl, "Humbaba")) k.push(k.heal(10, *kl, *kl, h.name()));
        if (k.has(*kl, "Upuat"))
            for_buffs(*kl, "Jackalform", [&](const Buff& b) {
                k.push(k.heal(5.0 * double(b.duration), *kl, *kl, "Jackalform"));
            });
        if (Held h = k.held(*kl, "LizardVisage"); h && no_chest(k, *kl)) k.push(k.heal(50, *kl, *kl, h.name()));
        if (p)
            if (Held h = k.held(*p, "Rabbah"); h && dying_enemy(d)) {
                k.push(k.heal(h.base() * h.level(), *p, *p, h.name()));
                k.push(k.damage_range(*p, 50 * h.level(), "death", "Curse", 2, 1, h.name()));
            }
        if (Held h = k.held(*kl, "Executioner"); h && dying_enemy(d)) {
            k.push(k.heal(100, *kl, *kl, h.name()));
            // Queued after the heal, so the extra attack is made first and the 100 points of
            // healing come afterwards.
            k.push(k.attack_adjacent(*kl, 1, h.name()));
        }
        if (!p) return;
        if (Held h = k.held(*p, "Warlock"); h && dying_ally(d)) {
            k.push(k.buff_on("Inflame", *p, *p, 3, h.name()));
            k.push(k.damage_closest(*p, 100, "fire", "Flame", h.name()));
        }
        const bool enemies_left = !k.enemies().empty();
        if (Held h = k.held(*p, "Eresh"); h && dying_ally(d) && enemies_left) {
            // The amount is five times the bag size: 12 items give 60 damage and 60 healing. On
            // dust a fixed 33 replaces the count and gives 165. If neither a Player object nor a
            // sheet is available the amount stays 0.
            double bag = 0;
            if (on_dust(k)) bag = 33;
            else if (auto* pl = dynamic_cast<Player*>(p)) bag = double(pl->bag.size());  // the level's own copy
            else if (k.s.sheet) bag = double(k.s.sheet->bag.size());
            const double amount = 5 * bag;
            k.push(k.damage_path_range(*p, amount, "death", "Curse", 1, 99, h.name()));
            k.push(k.heal(amount, *p, *p, h.name()));
        }
        if (Held h = k.held(*p, "BlightCult"); h && dying_ally(d) && enemies_left)
            k.push(k.damage_path_range(*p, 50 * h.level(), "death", "Curse", 1, 4, h.name()));
    });
}

// Rows 36 to 51: the killer's traits.
void killer_rows(RuleTables& t) {
    t.death.push_back([](RuleKit& k, Unit& d, Unit* kl) {
        if (!kl) return;
        // Taken once for the whole row. Nothing queued below has run yet, so the answer holds for
        // all the traits that test it.
        const bool up = alive(*kl);
        // Shared by the traits that only put a buff on the killer; a trait the killer lacks makes
        // the call a no-op.
        auto self_buff = [&](const char* trait, const char* buff, double dur) {
            if (Held h = k.held(*kl, trait)) k.push(k.buff_on(buff, *kl, *kl, dur, h.name()));
        };
        // Templar only works for a killer that already has Anoint; it cannot start the buff by
        // itself.
        if (up && kl->has_buff("Anoint")) self_buff("Templar", "Anoint", 3);
        if (up) self_buff("BerserkerAxe", "Berserk", 5);
        if (up) self_buff("Destroyer", "Meditate", 2);
        if (Held h = k.held(*kl, "NinhursServant"); h && up) {
            Action a;
            a.name = "change_tileset_in_area";
            a.msg = h.name();
            a.tile_target = kl->residence;
            a.tileset = "ninhurs";
            a.effect_range = 1;
            a.effect_sprite = "Ninhurs";
            k.push(a);
        }
        // Both sides are compared as whole numbers and equality passes, so a load exactly matching
        // the strength still counts.
        if (Held h = k.held(*kl, "VoidMage"); h && whole(kl->get_total_weight()) <= whole(kl->get_total_STR())) {
            for_buffs(*kl, "Freeze", [&](const Buff& b) { k.push(k.remove(*kl, b, h.name())); });
            // Queued after the Freeze removal, so the damage to the enemies lands before the
            // killer thaws.
            for (UnitRef r : k.enemies())
                if (Unit* e = k.get(r)) k.push(k.damage_on(*e, kl, 25, "death", "Curse", h.name()));
        }
        if (Held h = k.held(*kl, "EmeraldChakram"); h && up && dying_enemy(d)) {
            k.push(k.summon("serpent", *kl, h.name()));
            // As with HungryGrave, the bonus action is renamed and its target cleared, so the
            // speed goes to a random ally and not to the killer.
            Action a = bonus_on(*kl, *kl, "speed", 20, h.name());
            a.name = "apply_bonus_random_ally";
            a.target = {};
            k.push(a);
        }
        if (Held h = k.held(*kl, "Frenzy"); h && up && dying_enemy(d)) {
            // Three separate actions, so each attack is resolved by itself. The heal is queued
            // after them and takes effect before the first attack; a strength of 8 restores 40.
            for (int i = 0; i < 3; ++i) k.push(k.attack_adjacent(*kl, 1, h.name()));
            k.push(k.heal(5 * kl->get_total_STR(), *kl, *kl, h.name()));
        }
        if (Held h = k.held(*kl, "stafffire"))
            k.push(k.damage_range(*kl, 5 * kl->get_total_WIL(), "fire", "Flame", 1, 2, h.name()));
        if (Held h = k.held(*kl, "VileCoup"))
            k.push(k.damage_path_range(*kl, 5 * kl->get_total_DEX(), "poison", "PoisonHit", 1, 4, h.name()));
        if (Held h = k.held(*kl, "Exult")) {
            // The null argument asks for the values without naming a weapon. The type chooses both
            // the damage and its animation, and a maximum of 240 gives 24 damage.
            const std::string type = kl->get_DMG_type(nullptr);
            k.push(k.damage_tiles(*kl, 0.1 * kl->get_DMG_max(nullptr), type, translate::dmgtype_to_animation(type), 2, h.name()));
        }
        if (Held h = k.held(*kl, "NightCrow")) {
            Unit* p = k.player();
            const std::vector<Item> worn = p ? p->get_armor_list() : std::vector<Item>{};
            // The player must wear exactly one piece of armour, and it must be on the head.
            // Without a player the list is empty and the trait does nothing.
            if (worn.size() == 1 && worn.front().position == "head") {
                double sum = 0;
                // A separate flag records that a Crowform was present, so the damage depends on
                // having the buff and not on its summed duration.
                bool crow = false;
                for_buffs(*kl, "Crowform", [&](const Buff& b) {
                    sum += double(b.duration);
                    crow = true;
                });
                if (crow) {
                    // The sum covers the Crowforms held before this kill: durations of 3 and 4
                    // give 35 damage. A first kill without the form only earns the 2 turns queued
                    // below.
                    k.push(k.damage_closest(*kl, 5 * sum, "death", "Curse", h.name()));
                    k.push(self_damage(k, *kl, 15, "astral", "Astral", h.name()));
                }
                k.push(k.buff_on("Crowform", *kl, *kl, 2, h.name()));
            }
        }
        self_buff("ThunderMask", "Charge", 1);
        if (Held h = k.held(*kl, "Bolga"); h && dying_enemy(d)) {
            k.push(k.damage_tiles(*kl, 100, "death", "Curse", 2, h.name()));
            k.push(k.damage_tiles(*kl, 100, "lightning", "Zap", 2, h.name()));
            k.push(k.buff_on("Charge", *kl, *kl, 2, h.name()));
        }
        if (Held h = k.held(*kl, "CosmicFlail")) {
            // A tenth of the dead unit's maximum health is dealt twice, once per damage type. A
            // victim with 300 gives 30 astral and 30 blunt, over a radius equal to the killer's
            // attack range.
            const double dmg = 0.1 * d.HP_max;
            const int range = kl->get_range_attack(k.main_weapon(*kl));
            k.push(k.damage_tiles(*kl, dmg, "astral", "Astral", range, h.name()));
            k.push(k.damage_tiles(*kl, dmg, "blunt", "Bash", range, h.name()));
        }
        if (Held h = k.held(*kl, "Azar")) k.push(k.damage_tiles(*kl, 30 * h.level(), "fire", "Flame", 2, h.name()));
        if (Held h = k.held(*kl, "AbsorbTime")) {
            k.push(bonus_on(*kl, *kl, "dodge", 1, h.name()));
            k.push(bonus_on(*kl, *kl, "speed", 5, h.name()));
        }
    });
}

// Rows 52 to 58: each survivor of the dying unit's side, all its rows before the next.
void survivor_rows(RuleTables& t) {
    t.death.push_back([](RuleKit& k, Unit& d, Unit*) {
        const bool enemy = dying_enemy(d);
        // A unit that is neither enemy nor ally has no side here, so nobody reacts to its death.
        if (!enemy && !dying_ally(d)) return;
        for (UnitRef r : enemy ? k.enemies() : k.allies()) {
            Unit* s = k.get(r);
            if (!s) continue;
            // The reactions are held as lambdas because the two sides queue them in different
            // orders below.
            auto revenge = [&] {
                if (Held h = k.held(*s, "Revenge"); h && alive(*s)) k.push(k.attack_adjacent(*s, 1, h.name()));
            };
            auto feast = [&] {
                if (Held h = k.held(*s, "FeastCruel")) {
                    // The amount is fixed now from the current maximum, before the life bonus
                    // queued below takes effect: 400 gives a heal of 40.
                    k.push(k.heal(0.1 * s->HP_max, *s, *s, h.name()));
                    k.push(bonus_on(*s, *s, "damage", 5, h.name()));
                    k.push(bonus_on(*s, *s, "life", 100, h.name()));
                }
            };
            auto absorb = [&] {
                if (Held h = k.held(*s, "AbsorbTime")) {
                    k.push(bonus_on(*s, *s, "dodge", 1, h.name()));
                    k.push(bonus_on(*s, *s, "speed", 5, h.name()));
                }
            };
            revenge();
            if (enemy) {
                if (Held h = k.held(*s, "Protection_Death")) k.push(k.buff_on("Protection", *s, *s, 1, h.name()));
                feast();
                // On the enemy side absorb is queued last and lands first; for allies it is queued
                // before feast and lands after it. Folding the two branches together would change
                // that.
                absorb();
            } else {
                absorb();
                feast();
            }
        }
    });
}


// The step: the walking buffs, a stepping enemy's corrosion, the mover's traits and the
// enemies' answers to the player's step.
Action hit_range(const RuleKit& k, const Unit& u, double hit, int range, const std::string& msg) {
    Action a;
    a.name = "hit_targets_range";
    a.msg = msg;
    a.attacker = u.self;
    a.hit = hit;
    a.effect_range = range;
    // Each action strikes a single target, so callers that want several blows queue it several
    // times.
    a.number_of_targets = 1;
    // Without a main weapon the action's weapon is left as it was constructed.
    if (const Item* w = k.main_weapon(u)) a.weapon = *w;
    return a;
}

// Both tile arguments are ignored; the row works from the buffs on the unit. The first half
// applies to any unit that steps, the second only to enemies.
void step_buff_rows(RuleTables& t) {
    t.step.push_back([](RuleKit& k, Unit& u, TileRef, TileRef) {
        const std::vector<Buff> buffs = u.Buffs;
        for (const Buff& b : buffs) {
            if (b.title == "Poise") {
                // Poise survives the step only for a Champion whose attack range is exactly 1.
                // Otherwise it loses a quarter: 12 drops by 3.
                if (!(k.has(u, "Champion") && u.get_range_attack(k.main_weapon(u)) == 1))
                    k.push(k.reduce(u, b, double(b.duration / 4), "Stepping"));
            } else if (b.title == "Meditate") {
                // Walking costs half of Meditate, so 8 drops by 4. The division is done before the
                // conversion to double, so it follows the duration's own type.
                k.push(k.reduce(u, b, double(b.duration / 2), "Stepping"));
            } else if (b.title == "Dream" || b.title == "Treeform") {
                k.push(k.remove(u, b, "Stepping"));
            } else if (b.title == "Entangle") {
                if (!k.has(u, "MasterEntangle"))
                    if (Unit* tg = k.get(b.target))
                        k.push(k.damage_on(*tg, k.get(b.source), 5.0 * double(b.duration), "pierce", "Pierce", "Entangle"));
            } else if (b.title == "Bleed") {
                // Either of two traits stops the bleeding from movement, otherwise it works as
                // Entangle does.
                if (!k.has(u, "MasterBleed") && !k.has(u, "Damunja"))
                    if (Unit* tg = k.get(b.target))
                        k.push(k.damage_on(*tg, k.get(b.source), 5.0 * double(b.duration), "blood", "Blood", "Bleed"));
            }
        }
        // A stepping enemy feeds the player's Dudar while "eird" is not full.
        if (u.object_type != "enemy") return;
        Unit* p = k.player();
        Held h = p ? k.held(*p, "Dudar") : Held{};
        // Stays null when there is no player or the player lacks the trait, so one test below
        // covers both cases.
        std::vector<Invoke>* inv = h ? k.invokes(*p) : nullptr;
        if (!inv) return;
        const Invoke* eird = nullptr;
        for (const Invoke& v : *inv)
            if (v.title == "eird") eird = &v;
        if (!eird || !(eird->use < eird->use_max)) return;
        k.push(k.buff_on("Corrosion", u, *p, 3, h.name()));
        // Reads the Corrosion present before this step, as the 3 turns queued above are not
        // applied yet. An enemy without any only receives the buff; one with 3 left heals the
        // player by 3 and takes 3 psychic damage.
        for_buffs(u, "Corrosion", [&](const Buff& b) {
            k.push(k.heal(double(b.duration), *p, *p, h.name()));
            k.push(k.damage_on(u, p, double(b.duration), "psychic", "Psychic", h.name()));
        });
    });
}

void step_trait_rows(RuleTables& t) {
    t.step.push_back([](RuleKit& k, Unit& u, TileRef, TileRef) {
        // The stats are read once at the top, so every trait in this row uses the values the unit
        // had before any of the queued buffs apply.
        const double STR = u.get_total_STR(), DEX = u.get_total_DEX(), WIL = u.get_total_WIL();
        const double SPEED = u.get_SPEED();
        const bool foes = !k.enemies().empty();
        auto held = [&](const char* title) { return k.held(u, title); };
        auto self_buff = [&](const Held& h, const char* buff, double dur) {
            k.push(k.buff_on(buff, u, u, dur, h.name()));
        };
        if (Held h = held("Nartaka")) k.push(k.damage_range(u, DEX * WIL, "lightning", "Zap", 1, 4, h.name()));
        if (Held h = held("Mindbreaker")) self_buff(h, "Repulsion", DEX);
        if (Held h = held("Saurian"))
            k.push(k.damage_path_range(u, 10 * (STR + DEX), "poison", "PoisonHit", 1, 3, h.name()));
        if (Held h = held("SnakeCharmer"); h && foes) k.push(k.summon("serpent", u, h.name()));
        if (Held h = held("stafflightning")) k.push(k.damage_path_range(u, 2 * SPEED, "lightning", "Zap", 2, 99, h.name()));
        // The check for an existing Windstrike means steps do not add a second one while the first
        // lasts.
        if (Held h = held("Windblade"); h && !u.has_buff("Windstrike")) self_buff(h, "Windstrike", 1);
        if (Held h = held("NullChausses")) self_buff(h, "Stasis", 3);
        if (Held h = held("Peltast")) {
            // The attack range serves as the duration of the Mark, so a range of 5 marks each
            // enemy on a visible tile for 5.
            const double range = u.get_range_attack(k.main_weapon(u));
            const Level* l = k.level();
            for (UnitRef r : k.enemies()) {
                Unit* e = k.get(r);
                const Tile* tile = e && l ? l->get(e->residence) : nullptr;
                if (tile && tile->visible) k.push(k.buff_on("Mark", *e, u, range, h.name()));
            }
        }
        if (Held h = held("Alizeh")) {
            k.push(k.damage_range(u, 25, "astral", "Astral", 2, 99, h.name()));
            k.push(k.damage_range(u, 25, "lightning", "Zap", 2, 99, h.name()));
        }
        if (Held h = held("Tengri")) {
            const auto* pl = dynamic_cast<const Player*>(&u);
            // Only a Player object has charged invokes to count, so for other units the loop does
            // not run. Each charge queues its own gust.
            const int charged = pl ? pl->get_charged_invokes() : 0;
            for (int i = 0; i < charged; ++i) k.push(k.damage_path_range(u, 2 * SPEED, "slash", "Wind", 1, 3, h.name()));
        }
        if (Held h = held("Shazuza")) {
            const double amount = 0.2 * u.get_DMG_total(k.main_weapon(u));
            for (UnitRef r : k.enemies()) {
                Unit* e = k.get(r);
                if (!e || !e->has_buff("Sickness")) continue;
                Action a = k.damage_on(*e, &u, amount, "lightning", "Zap", h.name());
                // The plain damage action is reused and only renamed, turning it into one that
                // works along a path. Each sick enemy gets this and a separate hit for the same
                // amount.
                a.name = "magic_damage_tiles_in_path";
                k.push(a);
                k.push(k.hit_on(u, *e, amount, h.name()));
            }
        }
        if (Held h = held("Kerjata")) {
            const int64_t n = whole(h.level());
            // The level counts twice, as number of bolts and as multiplier: level 3 at speed 10
            // queues three bolts of 30 each, 90 in all.
            for (int64_t i = 0; i < n; ++i)
                k.push(k.damage_path_range(u, SPEED * h.level(), "lightning", "Zap", 1, 2, h.name()));
            self_buff(h, "Charge", h.level());
        }
        if (Held h = held("PurifyingStep")) {
            const std::vector<Buff> buffs = u.Buffs;
            for (const Buff& b : buffs)
                if (b.title == "Doom" || b.title == "Corrosion" || b.title == "Scorch") k.push(k.remove(u, b, h.name()));
        }
        if (Held h = held("GloveLightning")) k.push(k.damage_path_range(u, 10 * SPEED, "lightning", "Zap", 1, 2, h.name()));
        if (Held h = held("Gothi")) k.push(k.damage_path_range(u, 300, "lightning", "Zap", 1, 3, h.name()));
        if (Held h = held("Trample")) {
            const double w = u.get_total_weight();
            // The player's weight is multiplied while for others it is added to a base: a weight
            // of 12 gives 120 for the player and 37 for another unit.
            k.push(k.damage_tiles(u, k.is_player(u) ? 10 * w : 25 + w, "blunt", "Bash", 1, h.name()));
        }
        if (Held h = held("TrampleFire")) k.push(k.damage_tiles(u, 20, "fire", "Flame", 1, h.name()));
        if (Held h = held("TrampleZap")) k.push(k.damage_tiles(u, 20, "lightning", "Zap", 1, h.name()));
        if (Held h = held("TrampleIce")) k.push(k.damage_tiles(u, 20, "ice", "Ice", 1, h.name()));
        if (Held h = held("Mubarizun")) k.push(k.attack_adjacent(u, 1, h.name()));
        if (Held h = held("MurunaSash")) k.push(k.attack_adjacent(u, 1, h.name()));
        if (Held h = held("Suwag"))
            for (int i = 0; i < 2; ++i) k.push(k.attack_adjacent(u, 1, h.name()));
        if (u.has_buff("Vineform")) k.push(k.attack_adjacent(u, 1, "Vineform"));
        if (Held h = held("Kendo"))
            for (int64_t i = 0; i < whole(h.level()); ++i) k.push(k.attack_adjacent(u, 1, h.name()));
        if (Held h = held("Swipe"))
            for (size_t i = 0; i < k.enemies().size(); ++i) k.push(hit_range(k, u, 10, 1, h.name()));
        if (Held h = held("BloodDance"))
            if (auto b = k.buff_copy("Bleed", u, u, 25)) k.push(k.buff_targets(u, *b, "Bleed", 1, 2, false, h.name()));
        if (Held h = held("Kull")) self_buff(h, "Evasion", 3);
        if (Held h = held("GoldenGreaves")) self_buff(h, "Inflame", STR);
        if (Held h = held("Shapeshifter")) self_buff(h, "Wildform", 2);
        // The second test is stricter than the first: it also needs a living enemy on a tile and
        // the mover itself on one.
        if (Held h = held("Starjumper"); h && foes && closest_enemy(k, u)) k.push(k.teleport_random(u, h.name()));
    });
    // The enemies answer the player's step, judged from the tile it is leaving.
    t.step.push_back([](RuleKit& k, Unit& u, TileRef, TileRef) {
        if (!k.is_player(u)) return;
        for (UnitRef r : k.enemies()) {
            Unit* e = k.get(r);
            if (!e) continue;
            if (Held h = k.held(*e, "Seeker"); h && !u.is_dead()) {
                // Queued before the teleport and so carried out after it, which lets the enemy
                // arrive before it strikes.
                k.push(k.strike(*e, u, "Seeker"));
                Action a;
                a.name = "teleport";
                a.msg = h.name();
                a.unit = e->self;
                a.tile_target = u.residence;
                k.push(a);
            }
            if (Held h = k.held(*e, "Tracking")) k.push(k.buff_on("Inflame", *e, *e, 2, h.name()));
            if (Held h = k.held(*e, "Gati")) k.push(k.buff_on("Repulsion", *e, *e, 5, h.name()));
        }
    });
}


// The stand-still: the resting buffs and the first traits go ahead of the game-turn rows
// already in the table; the rest follow them, then the enemies' answers.
int charged_invokes(const Unit& u) {
    // Units that are not a Player object count as having no charges.
    const auto* pl = dynamic_cast<const Player*>(&u);
    return pl ? pl->get_charged_invokes() : 0;
}

void wait_rows(RuleTables& t) {
    using Row = RuleTables::Rows<Unit&>::value_type;
    // Kept as a named row because it goes to the front of the table, unlike the two below. Its
    // buff loop works on a copy, and a buff whose exempting trait is held matches no branch and is
    // left alone.
    const Row early = [](RuleKit& k, Unit& u) {
        const std::vector<Buff> buffs = u.Buffs;
        for (const Buff& b : buffs) {
            if (b.title == "Charge" && !k.has(u, "Tamasa")) {
                k.push(k.reduce(u, b, double(b.duration / 2), "Standing still"));
            } else if (b.title == "Evasion") {
                k.push(k.reduce(u, b, double(b.duration / 2), "Standing still"));
            } else if (b.title == "Freeze" && !k.has(u, "Parafrost") && !k.has(u, "VoidMage")) {
                if (Unit* tg = k.get(b.target))
                    k.push(k.damage_on(*tg, k.get(b.source), 5.0 * double(b.duration), "ice", "Ice", "Freeze"));
            } else if (b.title == "Dream") {
                // Dream deals its damage twice, as psychic and as ice, each at ten times the
                // duration: 3 left gives 30 and 30.
                k.push(k.damage_closest(u, 10.0 * double(b.duration), "psychic", "Psychic", "Dream"));
                k.push(k.damage_closest(u, 10.0 * double(b.duration), "ice", "Ice", "Dream"));
            }
        }
        const bool foes = !k.enemies().empty();
        if (Held h = k.held(u, "Arbestus"); h && foes) {
            // One blow plus one per bare fist, so two bare fists give three.
            const int strikes = 1 + k.bare_fists(u);
            for (int i = 0; i < strikes; ++i) k.push(hit_range(k, u, 10, 2, h.name()));
        }
        if (Held h = k.held(u, "CrowVisage")) k.push(self_damage(k, u, 25, "astral", "Astral", h.name()));
        if (Held h = k.held(u, "Sorcerer")) {
            const std::string type = u.get_DMG_type(k.main_weapon(u));
            k.push(k.damage_path_range(u, 5 * k.player_level(u), type, translate::dmgtype_to_animation(type), 1, 99,
                                       h.name()));
        }
        if (Held h = k.held(u, "Hazar")) {
            double total = 0;
            const Level* l = k.level();
            for (UnitRef r : k.enemies()) {
                Unit* e = k.get(r);
                const Tile* tile = e && l ? l->get(e->residence) : nullptr;
                if (!tile || tile->tileset != "acid") continue;
                // Sums the Corrosion already on the enemies standing on acid, before the 5 turns
                // queued next: 3 and 4 heal the unit by 7. On a first stand there is nothing to
                // collect, so no heal is queued.
                for_buffs(*e, "Corrosion", [&](const Buff& b) { total += double(b.duration); });
                k.push(k.buff_on("Corrosion", *e, u, 5, h.name()));
            }
            if (total > 0) k.push(k.heal(total, u, u, h.name()));
        }
        if (Held h = k.held(u, "Saurian"))
            k.push(k.damage_path_range(u, 10 * (u.get_total_STR() + u.get_total_DEX()), "poison", "PoisonHit", 1, 3,
                                       h.name()));
        // Each charged invoke burns the unit for one percent of its maximum health per point of
        // will: 200 health and 10 will give 20 per charge.
        if (Held h = k.held(u, "Phoenix"); h && foes)
            for (int i = 0, n = charged_invokes(u); i < n; ++i)
                k.push(self_damage(k, u, 0.01 * u.HP_max * u.get_total_WIL(), "fire", "Flame", h.name()));
    };
    // Running first means queuing first, so these effects land after those of the rows that
    // follow. The game-turn rows must already be in the table at this point for the second wait
    // row to come after them.
    t.wait.insert(t.wait.begin(), early);
    t.wait.push_back([](RuleKit& k, Unit& u) {
        const bool foes = !k.enemies().empty();
        auto self_buff = [&](const Held& h, const char* buff, double dur) { k.push(k.buff_on(buff, u, u, dur, h.name())); };
        if (Held h = k.held(u, "Oozemancer"))
            for (UnitRef r : k.allies()) {
                Unit* a = k.get(r);
                // Only allies of the ooze type attack, and the player is excluded even though the
                // ally list may hold it.
                if (a && !k.is_player(*a) && a->type() && a->type()->title == "ooze")
                    k.push(k.attack_adjacent(*a, 1, h.name()));
            }
        if (Held h = k.held(u, "Intabah")) self_buff(h, "Repulsion", 5);
        // Dreamer stands in the table ahead of these rows.
        if (Held h = k.held(u, "Apostle"); h && foes) k.push(self_damage(k, u, 15, "astral", "Astral", h.name()));
        if (Held h = k.held(u, "ShieldMirage")) k.push(k.summon("psychomorph", u, h.name()));
        if (Held h = k.held(u, "Zahan"); h && foes) {
            // Passing true selects the unit's own side, unlike the areas below. At level 2 the
            // Inflame lasts 8, both for the area and for the unit itself.
            if (auto b = k.buff_copy("Inflame", u, u, 4 * h.level()))
                k.push(area_buff(k, u, *b, "Inflame", 1, true, h.name()));
            self_buff(h, "Inflame", 4 * h.level());
        }
        // Shared by the traits that spread a harmful buff to the opposing side; it does not ask
        // whether any enemies are left.
        auto foe_area = [&](const char* trait, const char* buff, double dur, const char* sprite, int range) {
            if (Held h = k.held(u, trait))
                if (auto b = k.buff_copy(buff, u, u, dur)) k.push(area_buff(k, u, *b, sprite, range, false, h.name()));
        };
        foe_area("staffcrimson", "Bleed", u.get_total_weapon_size(), "Bleed", 4);
        foe_area("Doomsayer", "Doom", 15, "Doom", 3);
        foe_area("BloodMage", "Bleed", 6, "Bleed", 3);
        foe_area("Angiok", "Freeze", 5, "Chill", 3);
        if (Held h = k.held(u, "Qamar"); h && foes) k.push(k.teleport_random(u, h.name()));
        if (Held h = k.held(u, "StandGround")) {
            self_buff(h, "Poise", 10 * h.level());
            // The attacks are queued after Poise, so they are made before it takes effect. At
            // level 2 that is two attacks, then Poise for 20.
            for (int64_t i = 0; i < whole(h.level()); ++i) k.push(k.attack_adjacent(u, 1, h.name()));
        }
    });
    // The enemies answer the player's stand-still.
    t.wait.push_back([](RuleKit& k, Unit& u) {
        // Only the player's rest draws these answers; an enemy or ally standing still leaves the
        // others unmoved.
        if (!k.is_player(u)) return;
        for (UnitRef r : k.enemies()) {
            Unit* e = k.get(r);
            if (!e) continue;
            if (Held h = k.held(*e, "Prescience")) k.push(k.buff_on("Meditate", *e, *e, 5, h.name()));
            if (Held h = k.held(*e, "Gati")) k.push(k.buff_on("Repulsion", *e, *e, 5, h.name()));
        }
    });
}

}  // namespace

// The calls fix the order of the rows, so moving one changes which effects land first. Each call
// appends again, so calling this twice on one table would double the rules.
void add_death_rows(RuleTables& t) {
    player_rows(t);
    middle_rows(t);
    killer_rows(t);
    survivor_rows(t);
    step_buff_rows(t);
    step_trait_rows(t);
    wait_rows(t);
}

}  // namespace quelm
