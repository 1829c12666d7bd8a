// Lasting stat bonuses of units other than the player, with their floating number.
#include "core/services.h"
#include "core/text.h"
#include "rules/rule_kit.h"
#include "rules/routers.h"

namespace quelm {

// Passes a lasting stat bonus for a unit to the unit_bonus port and then floats a coloured number
// over it. Dead targets and the player are turned away before anything happens.
std::string EventApplyBonus::popup_color(const std::string& type) {
    if (type == "damage") return "[color=#ff8030]";
    if (type == "accuracy") return "[color=#ffa050]";
    if (type == "dodge") return "[color=#50ffff]";
    if (type == "life") return "[color=#ff8080]";
    if (type == "armor" || type == "block") return "[color=#5050ff]";
    if (type == "speed") return "[color=#20ff20]";
    return "[color=#ffffff]";
}

std::string EventApplyBonus::popup_text(const std::string& type, double amount) {
    // Damage, accuracy and dodge show on the game's tenfold scale.
    const bool tenfold = type == "damage" || type == "accuracy" || type == "dodge";
    // Made whole before scaling, so a tenfold number is always a multiple of ten: damage 3 shows
    // as +30, life 3 as +3.
    const int64_t v = whole(amount);
    const int64_t shown = tenfold ? whole(static_cast<double>(v) * 10.0) : v;
    return "+" + translate::add_commas(shown);
}

void EventApplyBonus::apply_bonus(RuleKit& k, Unit*, Unit& target, const std::string& type, double amount,
                                  const std::string& msg) {
    if (target.is_dead() || k.is_player(target)) return;
    if (k.ports.unit_bonus) k.ports.unit_bonus(target, type, amount, msg);
    else k.s.console.warn_once("rules-unit-bonus", "rules: no unit bonus service; the bonus is not applied");
    // Matches any type containing "resist"; the bonus has gone to the port by now, and just the
    // number is left out.
    if (type.find("resist") != std::string::npos) return;
    // Amounts below 1, negative ones included, get no number.
    if (amount >= 1) k.popup(target, popup_text(type, amount), popup_color(type));
}

}  // namespace quelm
