// The hit event: damage type, art, the hit line, the hit rules, then the damage at once.
#include <cmath>

#include "core/services.h"
#include "core/text.h"
#include "rules/rule_kit.h"
#include "rules/routers.h"
#include "rules/traits/registry.h"

namespace quelm {

// The damage type is settled first because both the art and the damage depend on it. The line is
// logged and the hit hooks run before EventDamage::check, so the "hit" line precedes whatever the
// damage logs, and the hooks act before this hit's damage is dealt.
void EventHit::check(RuleKit& k, Unit& attacker, Unit& defender, const Item* weapon, double hit,
                     const std::string& msg) {
    HitTypeEvent chosen{attacker, defender, weapon, ""};
    if (k.traits) k.traits->run(k, chosen);
    // A type set by a trait hook wins; an empty one means no hook chose, and the attacker's type
    // for this weapon is used.
    const std::string type = chosen.type.empty() ? attacker.get_DMG_type(weapon) : chosen.type;
    const std::string art = translate::dmgtype_to_animation(type);
    if (!art.empty()) k.animate(defender, art);
    if (k.is_player(defender)) k.lose_charge("being hit");
    k.log("[color=#c0c0c0]", message_hit(k, defender, attacker, hit, msg));
    if (k.traits) {
        HitEvent e{attacker, defender, weapon, hit};
        k.traits->run(k, e);
    }
    EventDamage::check(k, hit, type, &attacker, defender, "Hit");
}

std::string EventHit::message_hit(RuleKit& k, Unit& defender, Unit& attacker, double hit, const std::string& msg) {
    const std::string h = "[color=#ff8030]hit[/color]";
    const std::string s = "[color=#ff8030]s[/color]";
    const bool ap = k.is_player(attacker), dp = k.is_player(defender);
    std::string line;
    // The order matters: both flags together mean the player hit itself, so that case must come
    // before the single-flag ones.
    if (ap && dp) line = "You " + h + " yourself ";
    else if (ap) line = "You " + h + " the " + defender.get_name_color() + " ";
    else if (dp) line = attacker.get_name_color() + " " + h + s + " you ";
    else if (&attacker == &defender) line = "[color=#707070]" + attacker.get_name_color() + " " + h + s + " itself ";
    else line = "[color=#707070]" + attacker.get_name_color() + " " + h + s + " the " + defender.get_name_color() + " ";
    if (!msg.empty()) {
        // Markup inside the cause is stripped so that it takes the grey of this wrapper. The hit
        // value is added only in detailed logging, and only when there is a cause.
        line += "[color=#707070] <- " + textstrip::strip_bbcode(msg);
        if (k.log_detail()) line += " " + whole_text(hit);
        line += "[/color]";
    }
    return line;
}

}  // namespace quelm
