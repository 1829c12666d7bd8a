// The death event: score, kill lines, corpse, list moves, experience, the freed tile,
// the death rules, the player's end of run and an enemy's last words.
#include <algorithm>

#include "core/range_queries.h"
#include "core/level.h"
#include "core/services.h"
#include "core/sheet.h"
#include "rules/rule_kit.h"
#include "rules/routers.h"
#include "rules/traits/registry.h"

namespace quelm {

// Needs a score sheet and does nothing without one. Kills are counted by the killer's object_type,
// so a death with no killer, or with one that is neither player nor ally, adds to no kill count,
// yet an enemy's kind is still recorded below.
void EventDeath::add_score(RuleKit& k, Unit& dying, Unit* killer) {
    PlayerSheet* sh = k.s.sheet.get();
    if (!sh) return;
    const std::string kt = killer ? killer->object_type : std::string();
    if (dying.object_type == "enemy") {
        if (kt == "player") sh->score_add("enemies_killed", 1);
        else if (kt == "ally") sh->score_add("enemies_killed_by_allies", 1);
        const UnitType* kind = dying.type();
        if (!kind) return;
        const Json& listed = sh->score_data["enemies"];
        // The is_array test covers a sheet whose "enemies" entry is not a list yet: the kind then
        // counts as not known and goes on to be added.
        const bool known = listed.is_array() && std::find(listed.begin(), listed.end(), Json(kind->title)) != listed.end();
        if (known) return;
        if (!k.has(dying, "Preta")) sh->score_add_unique("enemies", kind->title);
        else sh->score_add_unique("preta", kind->sprite);
    } else if (dying.object_type == "ally") {
        if (kt == "player") sh->score_add("allies_killed", 1);
    }
}

void EventDeath::death_message(RuleKit& k, Unit& dying, Unit* killer) {
    // Without a known killer there is no one to name: no taunt and no kill line.
    if (!killer) return;
    // These two flags pick exactly one of the four kill lines. The taunt is logged before that
    // line, and only when something other than the player kills the player.
    const bool kp = k.is_player(*killer), dp = k.is_player(dying);
    if (!kp && dp) {
        const UnitType* kind = killer->type();
        if (kind && !kind->taunt.empty()) k.log("[color=#ff3030]", kind->taunt);
    }
    if (kp && dp) k.log("[color=#ffb030]", "You kill yourself!");
    else if (kp) k.log("[color=#ffb030]", "You kill the " + dying.get_name_color() + "!");
    else if (dp) k.log("[color=#ff0000]", "The " + killer->get_name_color() + " kills you!");
    else k.log("[color=#ffa070]", "The " + killer->get_name_color() + " kills the " + dying.get_name_color() + "!");
}

// Runs from check after the dying unit has left the live list but before its tile is freed. It
// relies on dying.residence still holding the place of death for the range and grass tests.
void EventDeath::charge_labels(RuleKit& k, Unit& dying, Unit* killer) {
    if (killer && killer->get_name() == "Ant") k.recharge("ant kill");
    if (dying.object_type == "ally") k.recharge("ally death");
    if (dying.object_type != "enemy") return;
    k.recharge("enemy death");
    Unit* p = k.player();
    const bool near_player = p && !p->is_dead() && !p->residence.is_none() && !dying.residence.is_none();
    // The -1 stands for "no range", when the player is missing or dead or either unit is off the
    // board. Since -1 would pass both <= tests below, each of them must ask near_player first.
    const int from_player = near_player ? range_queries::get_range_between_tiles(p->residence, dying.residence) : -1;
    // The bands overlap: a death at range 1 gives both labels, one at range 2 gives only "enemy
    // death in range", and one at range 3 gives neither.
    if (near_player && from_player <= 1) k.recharge("enemy death adjacent");
    if (near_player && from_player <= 2) k.recharge("enemy death in range");
    if (killer && k.is_player(*killer)) {
        // Each label gives first, then takes: an invocation fed and drained by kills holds.
        std::vector<std::string> labels = {"kill"};
        if (!k.adjacent(*killer, dying)) labels.push_back("kill non adjacent");
        if (killer->has_buff("Bloodrage")) labels.push_back("kill while bloodrage");
        for (const std::string& l : labels) {
            k.recharge(l);
            k.lose_charge(l);
        }
    }
    const Level* l = k.level();
    const Tile* t = l ? l->get(dying.residence) : nullptr;
    if (t && t->tileset == "ninhurs") k.recharge("kill on grass");
    if (const UnitType* kind = dying.type(); kind && kind->boss) k.recharge("kill boss");
}

// The list moves come before the charges and the death hooks, so both see the lists without the
// dying unit. Steps after the listed-unit block, the player's end and the last words, run even
// when there is no level.
void EventDeath::check(RuleKit& k, Unit& dying, Unit* killer) {
    Level* l = k.level();
    if (l && (l->in_enemies(dying.self) || l->in_allies(dying.self))) {
        add_score(k, dying, killer);
        death_message(k, dying, killer);
        k.animate(dying, dying.sprite_corpse);
        if (dying.object_type == "enemy" || dying.object_type == "ally") {
            if (dying.object_type == "enemy") {
                // std::erase returns how many entries it removed, so the unit joins the dead list
                // only if it really was among the living. This keeps a handle from being filed as
                // dead twice.
                if (std::erase(l->Enemies, dying.self)) l->Enemies_Dead.push_back(dying.self);
                const UnitType* kind = dying.type();
                // A unit without a type, or with a negative lvl, is worth 0 experience; the port
                // is still called with that 0.
                const double xp = kind ? std::max(0.0, kind->lvl) : 0.0;
                if (Unit* p = k.player(); p && k.ports.gain_xp) k.ports.gain_xp(*p, xp);
            } else {
                // The charge is taken only while enemies remain on the level. charge_labels
                // afterwards gives to the same label whether or not any remain.
                if (!l->Enemies.empty()) k.lose_charge("ally death");
                if (std::erase(l->Allies, dying.self)) l->Allies_Dead.push_back(dying.self);
            }
            charge_labels(k, dying, killer);
            // The tile is cleared only if it still names the dying unit, so another unit already
            // registered there keeps its place.
            if (Tile* t = l->get(dying.residence); t && t->resident == dying.self) t->resident = {};
            if (k.traits) {
                // The ally count is read after the erase above: if one of three listed allies
                // dies, the hooks are told 2.
                DeathEvent e{dying, killer, l->Allies.size()};
                k.traits->run(k, e);
            }
        }
    }
    if (k.is_player(dying)) {
        k.s.console.info("PLAYER DIES");
        if (k.ports.death_popup) k.ports.death_popup(dying, "death");
    }
    // The roll stands before the port test, so a dying enemy draws a random number even when no
    // speech port is set. Swapping the two would change the sequence of later rolls.
    if (dying.object_type == "enemy" && k.roll(1, 3) == 3 && k.ports.create_speech) k.ports.create_speech(dying);
}

}  // namespace quelm
