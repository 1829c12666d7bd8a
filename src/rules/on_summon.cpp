// Summoning: the summoner reshapes the kind, the player's limit (familiars are free),
// the on-summon rules, then the unit is made.
#include "core/data_tables.h"
#include "core/current_level.h"
#include "core/message_log.h"
#include "core/services.h"
#include "rules/rule_kit.h"
#include "rules/routers.h"
#include "rules/traits/registry.h"

namespace quelm {

bool EventSummon::is_familiar(const UnitType& type) { return type.has_ability("Familiar"); }

// Starts from the player's total WIL and lets trait hooks change it; without a registry the plain
// WIL is the limit.
double EventSummon::summon_limit(RuleKit& k, const Unit& player) {
    SummonLimitEvent e{player, player.get_total_WIL()};
    if (k.traits) k.traits->run(k, e);
    return e.limit;
}

// Hooks write to a copy, so the caller's kind is left as it was. The familiar and "Revenge" flags
// are read from the kind before reshaping, whichever abilities the hooks then add or remove.
UnitType EventSummon::modify_abilities(RuleKit& k, const UnitType& type, Unit& summoner) {
    UnitType out = type;
    if (!k.traits) return out;
    ReshapeEvent e{type, out, summoner, is_familiar(type), type.has_ability("Revenge")};
    k.traits->run(k, e);
    return out;
}

void EventSummon::check_effects(RuleKit& k, const std::string& alliance, const UnitType& type, TileRef tile,
                                Unit& summoner) {
    if (!k.traits) return;
    SummonEvent e{alliance, type, tile, summoner};
    k.traits->run(k, e);
}

// Reshaping comes first because the limit test, the on-summon hooks and the spawn must all work
// with the final kind: one that gains or loses "Familiar" there is judged by its new state. Both
// refusals return before check_effects, so a failed summon sets off no on-summon rule.
void EventSummon::check(RuleKit& k, const std::string& alliance, const UnitType& type, TileRef tile, Unit& summoner,
                        const std::string& msg) {
    const UnitType kind = modify_abilities(k, type, summoner);
    if (tile.is_none()) {
        // A full floor places nobody; the player is told rather than left to wonder.
        if (k.is_player(summoner) && k.s.messages)
            k.s.messages->add_if_unique("[color=#ff3090]", "Summoning failed! There is no room...");
        return;
    }
    // Only the player is held to a limit. Without a current level the count is taken as 0.
    if (k.is_player(summoner) && !is_familiar(kind)) {
        const double count = k.s.current ? static_cast<double>(k.s.current->get_allies_size_minus_familiars()) : 0.0;
        // With a limit of 3, a count of 3 still passes and a count of 4 is refused.
        if (count >= summon_limit(k, summoner) + 1) {
            // These play on the chosen tile although no unit is made there.
            for (const char* a : {"CorpsePurp", "Summon", "Astral"}) k.animate(tile, a);
            if (k.s.messages) k.s.messages->add_if_unique("[color=#ff3090]", "Summoning failed! Not enough Willpower...");
            return;
        }
    }
    check_effects(k, alliance, kind, tile, summoner);
    if (k.ports.spawn_unit) k.ports.spawn_unit(alliance, kind, tile, summoner, msg);
    else k.s.console.warn_once("rules-spawn", "rules: no spawn service; the summoned unit is not made");
}

}  // namespace quelm
