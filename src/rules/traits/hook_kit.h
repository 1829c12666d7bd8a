#pragma once
// Reads and repeats that the entries of several families share, beside the kit's record
// builders: summons by count, the player's allies by tag, a stand-still run at once.
#include <string>
#include <vector>

#include "board/invokes.h"
#include "rules/routers.h"
#include "rules/traits/families.h"

namespace quelm::hook_kit {

// Queues `n` summons of an ally kind, or of an enemy kind that joins as an ally.
inline void summon_allies(RuleKit& k, const std::string& key, const Unit& by, int64_t n, const std::string& msg,
                          bool enemy_table = false) {
    if (n <= 0) return;
    const UnitType* kind = !k.s.tables ? nullptr : enemy_table ? k.s.tables->enemy(key) : k.s.tables->ally(key);
    if (!kind) {
        k.s.console.warn_once("traits-kind-" + key, "traits: no unit kind '" + key + "' to summon");
        return;
    }
    for (int64_t i = 0; i < n && i < 1000; ++i) k.push(k.summon_kind(*kind, "ally", by, msg));
}

// What a summon costs a summoner that feeds its kin with its own flesh: a share of its
// greatest life, in its own damage type.
inline Action summoner_cost(RuleKit& k, const Unit& summoner, double share) {
    const std::string type = summoner.get_DMG_type(RuleKit::main_weapon(summoner));
    return k.damage_on(summoner, &summoner, share * summoner.HP_max, type, translate::dmgtype_to_animation(type),
                       "Varikorpus");
}

inline void self_buff(RuleKit& k, const Unit& u, const std::string& title, double duration, const std::string& msg) {
    k.push(k.buff_on(title, u, u, duration, msg));
}

// The player's allies other than the player, in list order.
inline std::vector<Unit*> allies_but_player(RuleKit& k) {
    std::vector<Unit*> out;
    for (UnitRef r : k.allies())
        if (Unit* a = k.get(r); a && !k.is_player(*a)) out.push_back(a);
    return out;
}

inline std::vector<Unit*> allies_tagged(RuleKit& k, const std::string& tag) {
    std::vector<Unit*> out;
    for (Unit* a : allies_but_player(k))
        if (a->type() && a->type()->has_tag(tag)) out.push_back(a);
    return out;
}

inline Action heal_allies(const Unit& caster, double amount, int range, const std::string& msg) {
    Action a;
    a.name = "heal_allies_in_range";
    a.caster = caster.self;
    a.amount = amount;
    a.effect_range = range;
    a.msg = msg;
    return a;
}

// One random buff of `u` that another unit put on it.
inline Action remove_foreign_buff(const Unit& u, const std::string& msg) {
    Action a;
    a.name = "remove_random_buff";
    a.target = u.self;
    a.external = true;
    a.msg = msg;
    return a;
}

inline Action retile(TileRef at, const std::string& tileset, int range) {
    Action a;
    a.name = "change_tileset_in_area";
    a.tile_target = at;
    a.tileset = tileset;
    a.effect_range = range;
    a.effect_sprite = "none";
    return a;
}

// Runs the unit's whole stand-still now, after the trait's own line.
inline void stand_still_now(RuleKit& k, Unit& u, const Held& h) {
    k.log("[color=#c07070]", h.name() + " performs 'stand still' actions...");
    EventMove::check_wait(k, u);
}

// Strikes of a bare-handed fighter: 1, and 1 more for each bare hand in use.
inline int strikes(const RuleKit& k, const Unit& u) { return 1 + k.bare_fists(u); }

// The main weapon's damage type ("blunt" without one) and its picture.
inline std::string weapon_type(const Unit& u) {
    const Item* w = RuleKit::main_weapon(u);
    return w ? w->dmgtype : "blunt";
}

// A gift of life a learned trait brings, larger in a later cycle.
inline void learn_life(RuleKit& k, Unit& p, const std::string& text, double gain, double cycle_factor) {
    k.log("[color=#a0c0c0]", text);
    const double cycle = k.s.settings ? k.s.settings->get_real("cycle_current") : 1;
    if (cycle > 1) {
        const double bonus = double(whole(cycle_factor * cycle));
        p.HP_max += bonus;
        p.HP += bonus;
        k.log("[color=#ff5050]", "You are invigorated by the cycle...[color=#707070] +" + whole_text(bonus) +
                                     " life[/color]");
    }
    p.HP_max += gain;
    p.HP += gain;
    p.update();
}

// The allies a learned trait calls: one record each.
inline void learn_summons(RuleKit& k, const Unit& p, const std::string& key, int n, const std::string& msg) {
    for (int i = 0; i < n; ++i) {
        auto a = k.summon(key, p, msg);
        if (!a) {
            k.s.console.warn_once("learn-ally-" + key, "rules: the ally table lacks '" + key + "'; no summon");
            continue;
        }
        k.push(*a);
    }
}

}  // namespace quelm::hook_kit
