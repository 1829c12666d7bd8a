// The damage event: the immunity gate, the modifiers and resistance (the traits' at their
// places), the damage line, the reaction rules, the score, the charges and the loss of life.
#include <cmath>

#include "core/current_level.h"
#include "core/services.h"
#include "core/sheet.h"
#include "core/text.h"
#include "rules/rule_kit.h"
#include "rules/routers.h"
#include "rules/traits/registry.h"

namespace quelm {

namespace {

// Carries one damage event from the immunity test to the loss of life. Unless check stops it,
// check_go has check_resists work out the final amount, logs it, runs the reaction rules, shows
// the pop-up, keeps the score and grants charges. HP is lowered at the very end, so rules run
// along the way see the defender's HP without this hit's loss. The verb table gives a damage type
// both its wording and its colour.
struct Verb {
    const char* key;
    const char* verb;
    const char* color;
};
const Verb kVerbs[] = {
    {"pierce", "pierce", "[color=#af8f50]"}, {"slash", "cut", "[color=#af8f50]"},
    {"blunt", "pummel", "[color=#af8f50]"},  {"blood", "rend", "[color=#ff1010]"},
    {"fire", "burn", "[color=#ff7000]"},     {"poison", "poison", "[color=#50ff00]"},
    {"astral", "blast", "[color=#8030af]"},  {"lightning", "shock", "[color=#0060ff]"},
    {"psychic", "psyblast", "[color=#ffaf30]"}, {"death", "curse", "[color=#a0a000]"},
    {"ice", "chill", "[color=#5080ff]"},
};
const Verb* find_verb(const std::string& t) {
    for (const Verb& v : kVerbs)
        if (t == v.key) return &v;
    // An unknown type is no error: callers fall back to the verb "hit" and a default colour.
    return nullptr;
}

}  // namespace

bool EventDamage::is_physical(const std::string& t) { return t == "pierce" || t == "slash" || t == "blunt"; }

std::string EventDamage::popup_color(const std::string& dmg_type, bool defender_is_player) {
    // Damage to the player is red whatever its type, so the table's colours show only on other
    // units.
    if (defender_is_player) return "[color=#ff3030]";
    const Verb* v = find_verb(dmg_type);
    return v ? v->color : "[color=#ff3030]";
}

std::string EventDamage::damage_verb(RuleKit& k, const std::string& dmg_type, Unit* attacker) {
    const Verb* v = find_verb(dmg_type);
    const std::string color = v ? v->color : "[color=#ffffff]";
    const std::string verb = v ? v->verb : "hit";
    const bool ap = attacker && k.is_player(*attacker);
    return color + verb + (ap ? "" : "s") + "[/color]";
}

std::string EventDamage::message_damage(RuleKit& k, const std::string& dmg_type, Unit& defender, Unit* attacker) {
    // Damage without a known source reads as the defender's own.
    Unit& a = attacker ? *attacker : defender;
    // Passes &a, not the attacker pointer, so the verb agrees with the subject of the line: fire
    // damage without a source gives "You burn yourself" for the player and "burns itself" for
    // another unit.
    const std::string verb = damage_verb(k, dmg_type, &a);
    const bool ap = k.is_player(a), dp = k.is_player(defender);
    if (ap && dp) return "You " + verb + " yourself ";
    if (ap) return "You " + verb + " the " + defender.get_name_color() + " ";
    if (dp) return a.get_name_color() + " " + verb + " you ";
    if (&a == &defender) return "[color=#707070]" + a.get_name_color() + " " + verb + " itself ";
    return "[color=#707070]" + a.get_name_color() + " " + verb + " the " + defender.get_name_color() + " ";
}

std::string EventDamage::message_damage_value(RuleKit& k, double dmg, Unit* attacker, Unit& defender) {
    const std::string n = translate::add_commas(whole(dmg));
    const bool ap = attacker && k.is_player(*attacker), dp = k.is_player(defender);
    if (ap && dp) return "for [color=#df5050]" + n + "[/color]";
    if (ap) return "for [color=#ffff50]" + n + "[/color]";
    if (dp) return "for [color=#df5050]" + n + "[/color]";
    return "for " + n;
}

double EventDamage::check_resists(RuleKit& k, double raw, const std::string& t, Unit* attacker, Unit& defender,
                                  std::vector<std::string>& mod_info) {
    // The running change to the raw damage: positive raises it, negative lowers it. It is added
    // once, near the end.
    double sum = 0;
    Unit& d = defender;
    // False when there is no attacker, so damage without a source goes through resistance, Grace,
    // Agony and Protection, even though its log line reads as self-inflicted.
    const bool self = attacker == &defender;
    auto each = [](const Unit& u, const char* name, auto&& f) {
        for (const Buff& b : u.Buffs)
            if (b.name == name) f(b);
    };

    // The attacker's modifiers, its traits' among its buffs' and the player's Willpower.
    if (attacker && k.traits) {
        // The hooks read the set as it was when the damage began, copied only if it changes.
        const TraitsAsNow tr(attacker->get_traits());
        ResistEvent e{raw, t, *attacker, d, tr, mod_info};
        k.traits->run(k, e);
        sum = e.sum;
    }

    const double r = d.get_resist(t);
    // Resistance works on the raw damage plus the attacker's modifiers. With raw 40, a sum of 10
    // and 20 percent, 10 comes off; at -20 percent the result is -10, and subtracting it adds 10.
    const double resisted = r * 0.01 * (raw + sum);
    std::string ignored;
    if (attacker && k.traits) {
        ResistanceEvent e{*attacker, d, t, r, resisted};
        k.traits->run(k, e);
        ignored = e.ignored;
    }
    // A non-empty reason from a trait skips resistance altogether, a negative one included, and
    // the reason itself becomes the note.
    if (!ignored.empty()) {
        mod_info.push_back(ignored);
    } else {
        sum -= static_cast<double>(whole(resisted));
        if (!self) {
            if (resisted > 0) mod_info.push_back("Resistance -" + whole_text(resisted));
            else if (resisted < 0) mod_info.push_back("Negative Resistance +" + whole_text(-resisted));
        }
    }
    each(d, "Grace", [&](const Buff& b) {
        // Comes after resistance and is not scaled by it: a duration of 3 takes off a flat 15.
        // Each Grace entry on the defender counts.
        const double g = 5.0 * static_cast<double>(b.duration);
        sum -= g;
        if (!self) mod_info.push_back("Grace -" + whole_text(g));
    });

    double dmg = raw;
    // Self damage drops the whole sum: raw 12 stays 12 whatever the rules and resistance made of
    // it, and the notes gathered so far are replaced by a single one.
    if (!self) {
        dmg = raw + sum;
        each(d, "Agony", [&](const Buff&) {
            // Agony sets a floor of 2 percent of maximum HP: at 500 HP a hit of 4 is raised to 10
            // and noted as +6.
            const double floor = d.HP_max * 0.02;
            if (dmg < floor) {
                mod_info.push_back("Agony +" + whole_text(floor - dmg));
                dmg = floor;
            }
        });
        // Tested after Agony, so Protection wins when both are present: a hit just raised to 10
        // still falls to 1.
        if (d.has_buff("Protection") && dmg > 1.0) {
            mod_info.push_back("Protection -" + whole_text(dmg - 1.0));
            dmg = 1.0;
        }
    } else {
        mod_info = {whole_text(dmg) + " (self damage)"};
    }
    // Damage that gets this far is at least 1, even if the raw amount was 0 or the modifiers
    // pushed it below zero.
    return dmg < 1.0 ? 1.0 : dmg;
}

void EventDamage::check(RuleKit& k, double dmg, const std::string& dmg_type, Unit* attacker, Unit& defender,
                        const std::string& msg) {
    // A dead defender counts as immune, so a hit arriving after death is logged that way and has
    // no other effect.
    bool immune = defender.is_dead();
    if (!immune) {
        // A query only: the sets are read where they are.
        immune = translate::check_immune(defender, defender.get_traits(), attacker,
                                         attacker ? &attacker->get_traits() : nullptr, k.in_allies(defender));
    }
    if (immune) {
        k.log("[color=#a0a0a0]", defender.get_name_color() + " is immune!");
        return;
    }
    check_go(k, dmg, dmg_type, attacker, defender, msg);
}

void EventDamage::check_go(RuleKit& k, double dmg, const std::string& dmg_type, Unit* attacker, Unit& defender,
                           const std::string& msg) {
    std::string line = message_damage(k, dmg_type, defender, attacker);
    // The list opens with the incoming amount and check_resists appends each change, so the logged
    // detail reads from the raw number through its modifiers.
    std::vector<std::string> mod_info{whole_text(dmg)};
    const double final_dmg = check_resists(k, dmg, dmg_type, attacker, defender, mod_info);
    line += message_damage_value(k, final_dmg, attacker, defender);
    const std::string cause = k.log_detail() ? RuleKit::detail(msg, mod_info) : msg;
    if (!cause.empty()) line += "[color=#707070] <- " + textstrip::strip_bbcode(cause) + "[/color]";
    k.log("[color=#c0c0c0]", line);

    // When take_chain declines, only the reactions are skipped; score, charges and the loss of
    // life below still take place.
    if (k.traits && k.take_chain(k.damage_reactions, "damage reactions")) {
        DamageEvent e{final_dmg, dmg_type, attacker, defender};
        k.traits->run(k, e);
    }

    const bool dp = k.is_player(defender);
    // This whole number is what the pop-up shows, the record stores and HP loses, while the
    // running damage totals add the unrounded amount.
    const int64_t w = whole(final_dmg);
    k.popup(defender, translate::add_commas(w), popup_color(dmg_type, dp));

    if (PlayerSheet* sh = k.s.sheet.get()) {
        if (attacker && attacker->object_type == "player") {
            sh->score_add("damage_dealt", final_dmg);
            if (final_dmg > static_cast<double>(sh->score_int("highest_damage"))) {
                sh->score_data["highest_damage"] = w;
                sh->score_data["highest_damage_type"] = translate::damage_type(dmg_type);
            }
        }
        if (defender.object_type == "player") sh->score_add("damage_taken", final_dmg);
    }

    const bool from_enemy = attacker && attacker->object_type == "enemy";
    // Judged on the final damage: a raw 20 cut to 14 does not count, and exactly 15 does. Damage
    // from any source qualifies, the player's own included.
    if (dp && final_dmg >= 15.0) k.recharge("take 15 damage");
    if (dp && from_enemy) k.recharge("damaged by enemy");
    if (k.traits) {
        DamageChargeEvent e{attacker, defender};
        k.traits->run(k, e);
    }

    defender.HP -= static_cast<double>(w);
    // Less than 1 HP counts as a kill, so a remaining 0.5 is enough. The killer is recorded before
    // update() so that it is in place when that runs, and is cleared when the damage had no
    // source.
    if (defender.HP < 1) defender.event_killer = attacker ? attacker->self : UnitRef{};
    defender.update();
    if (attacker) attacker->update();
}

}  // namespace quelm
