/*
 * Resolves an attack in stages, where a later stage runs only if the earlier one left something to
 * work on. fight drives them through calculate_hit and calculate_damage, which return the damage
 * and leave the outcome in result. The attack and hit events follow once the damage is known, and
 * combat_message reads result last to choose its line. The result, the detail line and its flag
 * belong to the fight in progress and are set anew when the next one starts.
 */
#include "core/fight.h"

#include <cmath>

#include "core/current_level.h"
#include "core/interfaces.h"
#include "core/message_log.h"
#include "core/turn_engine.h"
#include "core/services.h"
#include "core/unit.h"
#include "core/palette.h"
#include "core/setting_flags.h"
#include "core/text.h"

namespace quelm {

namespace {
std::string name_of(const Unit& u) { return u.is_player() ? "You" : u.get_name_color(); }
}  // namespace

FightResolver::FightResolver(Services& s) : s_(s), rng_(s.rng.derive()) {}

bool FightResolver::is_physical(const std::string& t) { return t == "pierce" || t == "slash" || t == "blunt"; }

// Caps a blow to the player at nine tenths of maximum life: with HP_max 100, a total of 120
// becomes 90. Other units take the total unchanged.
double FightResolver::total_limit_to_not_max_life(double total, const Unit& defender) const {
    if (defender.is_player() && total > 0.9 * defender.HP_max) return 0.9 * defender.HP_max;
    return total;
}

// Both bounds are inclusive. The value is clamped to them at the end because a scripted roller may
// return anything.
int64_t FightResolver::roll(double lo, double hi) {
    auto a = saturate_i64(lo);
    auto b = saturate_i64(hi);
    if (b < a) b = a;  // a total below 1 still rolls its lower bound
    int64_t v = roller_ ? roller_(a, b) : rng_.randi_range(a, b);
    return v < a ? a : (v > b ? b : v);
}

void FightResolver::note(std::string_view text) {
    if (detail_) fight_string += text;
}
void FightResolver::note(std::string_view text, int64_t n) {
    if (detail_) (fight_string += text) += std::to_string(n);
}
void FightResolver::note(std::string_view text, const std::string& value) {
    if (detail_) (fight_string += text) += value;
}

void FightResolver::log(const std::string& text) { s_.messages->add_message(palette::kText, text); }

void FightResolver::fight(Unit& attacker, Unit& defender, const Item* weapon, const std::string& msg) {
    IEvents* ev = s_.events;
    if (!ev) s_.engine->missing("events");
    // The detail line is written out only with the setting on: without it, nothing reads it.
    detail_ = s_.engine->hooks.setting(SettingFlag::log_detail);
    fight_string.clear();
    if (ev) log(ev->message_hit(defender, attacker, msg));
    // A dodge sets no result of its own, so this starting value is what combat_message reads after
    // one.
    result = Result::miss;

    auto hit = saturate_i64(calculate_hit(attacker, defender, weapon));
    last_hit = hit;
    if (ev) ev->on_attack(attacker, defender, weapon, msg);
    if (hit >= 1) note(", result = Hit ", hit);
    if (detail_ && (attacker.is_player() || defender.is_player()))
        s_.messages->add_message("[color=#707070]", fight_string);
    // Damage below 1 raises no hit event, although on_attack has already been raised for the same
    // attack.
    if (hit >= 1 && ev) ev->on_hit(attacker, defender, weapon, static_cast<double>(hit), "Attack");
    combat_message(attacker, defender);
}

// The attacker must roll strictly higher, so a tie such as 7 against 7 goes to the defender. One
// lost contest in ten still lands and goes on to the damage roll.
double FightResolver::calculate_hit(Unit& a, Unit& d, const Item* w) {
    int64_t attack = roll(1, a.get_ACC_total(w));
    note("//accuracy roll ", attack);
    int64_t defense = roll(1, d.get_DEF_total());
    note(", dodge roll ", defense);
    if (attack > defense) {
        result = Result::hit;
        return calculate_damage(a, d, w);
    }
    if (roll(1, 10) == 1) {
        guard_break_message("dodge", a, d);
        note(", dodge anticipated");
        result = Result::hit;
        return calculate_damage(a, d, w);
    }
    if (s_.events) s_.events->dodge(a, d, w);
    note(", result = Dodge");
    return 0;
}

// Block strength and armour share their factors: the resistance factor against a
// non-physical type, then what the traits of both sides make of it.
double FightResolver::factor_down(double value, Unit& a, Unit& d, const Item* w, bool block) const {
    std::string type = a.get_DMG_type(w);
    if (!is_physical(type)) {
        double r = d.get_resist(type) / 100.0;
        // This keeps the whole factor at 0.5 or more, with no upper limit here. Resistance 10
        // gives 0.1, raised to 0.25, so a value of 20 becomes 10; resistance 100 makes it 25.
        if (r < 0.25) r = 0.25;
        value *= r + 0.25;
    }
    return s_.events ? s_.events->guard(a, d, w, value, block) : value;
}

double FightResolver::calculate_damage(Unit& a, Unit& d, const Item* w) {
    const double dmg_total = a.get_DMG_total(w);
    double total = static_cast<double>(roll(1, dmg_total));
    // The floor is a tenth of the defender's maximum life. With HP_max 200 and a damage total of
    // 8, a roll of 3 rises to 20 and is then cut to 8; with HP_max 50 it rises to 5 and stays
    // there.
    if (total < 0.1 * d.HP_max) total = 0.1 * d.HP_max;
    if (total > dmg_total) total = dmg_total;  // the cap wins over the floor
    // The argument would be built before note could discard it, so detail_ is tested here too.
    if (detail_) note(", initial hit roll ", whole_text(total));
    const double before_block = total;

    // A block chance of 30 succeeds on rolls 1 to 30; 0 never blocks, and 100 or more always does.
    if (static_cast<double>(roll(1, 100)) <= d.get_block_chance()) {
        double strength = d.get_block_strength();
        strength = factor_down(strength, a, d, w, true);
        if (detail_) note(", block -", whole_text(strength));
        if (strength >= before_block) {
            total = 0;
            if (s_.events) s_.events->block(a, d, w, strength);
            result = Result::block;
            note(", result = Block");
        } else {
            total -= strength;
            if (total <= 0) total = 0;
        }
    } else {
        guard_break_message("block", a, d);
        note(", block failed");
    }

    const double before_armor = total;
    // A full block leaves 0 and skips armour, which keeps its Block result from becoming a shrug.
    if (total >= 1) {
        double armor = factor_down(d.get_ARM(), a, d, w, false);
        // One time in ten armour is ignored, and only then does the player's life cap apply.
        if (roll(1, 10) <= 9) {
            if (detail_) note(", armor -", whole_text(armor));
            total = before_armor < armor ? 0 : total - armor;
        } else {
            total = total_limit_to_not_max_life(total, d);
            guard_break_message("armor", a, d);
            note(", armor failed");
        }
        // Less than one whole point counts as nothing: 10 damage against 9.5 armour leaves 0.5 and
        // is shrugged off.
        if (total < 1) {
            total = 0;
            if (s_.events) s_.events->shrug(a, d, w, armor);
            result = Result::shrug;
            note(", result = Shrug off");
        }
    }
    return total;
}

// Writes a line only when the player takes part, worded from the player's side of the fight.
void FightResolver::guard_break_message(const std::string& which, Unit& a, Unit& d) {
    if (a.is_player()) {
        std::string def = name_of(d);
        if (which == "dodge") log("You anticipate the " + def + "'s dodge!");
        else if (which == "block") log("You break the " + def + "'s guard!");
        else log("You penetrate the " + def + "'s armor!");
    } else if (d.is_player()) {
        std::string att = name_of(a);
        if (which == "dodge") log(att + " anticipates your dodge!");
        else if (which == "block") log(att + " breaks your guard!");
        else log(att + " penetrates your armor!");
    }
}

void FightResolver::combat_message(Unit& a, Unit& d) {
    if (result == Result::hit) return;
    if (a.is_player()) {
        std::string def = name_of(d);
        if (result == Result::miss) log(def + " dodges your attack");
        else if (result == Result::block) log(def + " blocks your attack");
        else log(def + " shrugs off your attack");
    } else if (d.is_player()) {
        std::string att = name_of(a);
        if (result == Result::miss) log("You [color=#50ffff]dodge[/color] the " + att + "'s attack");
        else if (result == Result::block) log("You [color=#5050ff]block[/color] the " + att + "'s attack");
        else log("You [color=#5050ff]shrug off[/color] the " + att + "'s attack");
    }
}

}  // namespace quelm
