// The heal event: modifiers and reactions of the healed unit (its traits' hooks), the line, the score, the
// "heal" charge and the life, capped at the unit's maximum.
#include <algorithm>

#include "core/services.h"
#include "core/sheet.h"
#include "core/text.h"
#include "rules/rule_kit.h"
#include "rules/routers.h"
#include "rules/traits/registry.h"

namespace quelm {

// The healed unit's traits add to or take from the amount through e.sum, and the result is held at
// 1 or more. A heal of 10 with a sum of -15 comes out as 1, not -5. Without a trait registry only
// that lower bound applies.
double EventHeal::check_effects(RuleKit& k, double amount, Unit& healer, Unit& healed,
                                std::vector<std::string>& mod_info) {
    if (!k.traits) return std::max(1.0, amount);
    const TraitMap tr = healed.get_traits();
    HealEvent e{amount, healer, healed, tr, mod_info};
    k.traits->run(k, e);
    return std::max(1.0, amount + e.sum);
}

// Returns the line and sets color, which the caller passes to the log as the line's base colour.
// The player's cases are tested first, so the address comparison for "itself" is reached only when
// neither unit is the player.
std::string EventHeal::message_heal(RuleKit& k, double amount, Unit& healed, Unit& healer, std::string& color) {
    const std::string n = translate::add_commas(whole(amount));
    const bool hp = k.is_player(healer), dp = k.is_player(healed);
    color = "[color=#a0a0a0]";
    if (hp && dp) return "You heal for [color=#50ff50]" + n + "[/color]";
    if (dp) return "The " + healer.get_name_color() + " heals you for [color=#50ff50]" + n + "[/color]";
    if (hp) return "You heal the " + healed.get_name_color() + " for [color=#50af50]" + n + "[/color]";
    color = "[color=#707070]";
    if (&healer == &healed) return "The " + healer.get_name_color() + " heals itself for [color=#50af50]" + n + "[/color]";
    return "The " + healer.get_name_color() + " heals the " + healed.get_name_color() + " for [color=#50af50]" + n +
           "[/color]";
}

void EventHeal::check(RuleKit& k, double amount, Unit& healer, Unit& healed, const std::string& msg) {
    // A unit at full life ends the event here: no hooks, popup, line, score or charge.
    if (!(healed.HP < healed.HP_max)) return;
    // The list opens with the unmodified amount, and the hooks get the list to add their own
    // texts. It is shown only when detailed logging is on.
    std::vector<std::string> mod_info{whole_text(amount)};
    const double final_amount = check_effects(k, amount, healer, healed, mod_info);
    const std::string cause = k.log_detail() ? RuleKit::detail(msg, mod_info) : msg;
    const int64_t w = whole(final_amount);
    k.popup(healed, "+" + translate::add_commas(w), k.is_player(healed) ? "[color=#00ff00]" : "[color=#50af50]");
    std::string color;
    const std::string line = message_heal(k, final_amount, healed, healer, color);
    k.log(color, line + RuleKit::cause(cause));
    k.animate(healed, "Heal");
    // Must be worked out before HP changes, as it measures the room left. At 95 of 100 life, a
    // heal of 12 shows 12 in the popup and the line, scores 5 and leaves the unit at 100.
    const double counted = std::min(final_amount, healed.HP_max - healed.HP);
    if (healed.object_type == "player" && k.s.sheet) k.s.sheet->score_add("amount_healed", counted);
    if (k.is_player(healed)) k.lose_charge("heal");
    healed.HP = std::min(healed.HP + static_cast<double>(w), healed.HP_max);
}

}  // namespace quelm
