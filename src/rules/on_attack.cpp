// The attack event: projectile, attack charges, the extra attacks of an initial attack
// and the attack rules; and the attack's own log line for the fight.
#include "core/outbox.h"
#include "core/services.h"
#include "core/tile.h"
#include "core/sheet.h"
#include "rules/rule_kit.h"
#include "rules/routers.h"
#include "rules/traits/registry.h"

namespace quelm {

// Handles one attack from its projectile to the trait rules, and words its log line separately.
// The charges are granted first, then an initial attack raises ExtraAttackEvent, then the attack
// is counted, and AttackEvent runs last.
void EventAttack::check(RuleKit& k, Unit& attacker, Unit& defender, const Item* weapon, const std::string& msg) {
    const std::string art = attacker.get_projectile_art(weapon);
    // Both units need a tile, since the projectile's path is drawn between the two positions.
    if (!art.empty() && art != "none" && !attacker.residence.is_none() && !defender.residence.is_none())
        k.s.outbox->projectile(art, tile_position(attacker.residence), tile_position(defender.residence));
    k.recharge("attack");
    const bool ap = k.is_player(attacker);
    // These charges add up: a bare-fisted attack by the player on a neighbour asks for "attack",
    // "attack bare fist" and "adjacent attack".
    if (ap && RuleKit::bare_fist(weapon)) k.recharge("attack bare fist");
    if (ap && k.adjacent(attacker, defender)) k.recharge("adjacent attack");
    if (k.is_player(defender) && k.adjacent(attacker, defender)) k.recharge("attacked adjacent");
    // Only the exact cause "Initial" opens extra attacks, so an attack arriving under another
    // cause cannot start a further round of them.
    if (msg == "Initial" && k.traits) {
        ExtraAttackEvent extra{attacker, defender, weapon};
        k.traits->run(k, extra);
    }
    add_score(k, attacker);  // the attack rules count every attack of the player first
    if (!k.traits) return;
    AttackEvent e{attacker, defender, weapon, k.counter_attacks};
    k.traits->run(k, e);
}

void EventAttack::add_score(RuleKit& k, Unit& unit) {
    if (k.is_player(unit) && k.s.sheet) k.s.sheet->score_add("times_attack", 1);
}

std::string EventAttack::message_hit(RuleKit& k, Unit& defender, Unit& attacker, const std::string& msg) {
    const std::string verb = "[color=#ffa050]attack[/color]";
    const std::string s = "[color=#ffa050]s[/color]";
    const bool ap = k.is_player(attacker), dp = k.is_player(defender);
    std::string line;
    if (ap && dp) line = "You " + verb + " yourself ";
    else if (ap) line = "You " + verb + " the " + defender.get_name_color() + " ";
    else if (dp) line = attacker.get_name_color() + " " + verb + s + " you ";
    else if (&attacker == &defender) line = "[color=#707070]" + attacker.get_name_color() + " " + verb + s + " itself ";
    else line = "[color=#707070]" + attacker.get_name_color() + " " + verb + s + " the " + defender.get_name_color() + " ";
    // An initial attack shows its cause as it is, while another cause such as "Cleave" becomes
    // "Extra <- Cleave"; an empty one adds nothing.
    if (!msg.empty()) line += RuleKit::cause(msg == "Initial" ? msg : "Extra <- " + msg);
    return line;
}

}  // namespace quelm
