#pragma once
// What a newly summoned ally gains from the player: the bonuses the player's traits give it
// and what its own traits have it inherit. The trait rules fill it; the ally lands it.
#include <string>
#include <vector>

namespace quelm {

struct AllyBonus {
    std::string label;  // "life", "damage", "resist_poison", ...
    double amount = 0;
    std::string cause;  // the trait's name, for the log
};

struct AllyGains {
    // The figures the rules read, as they were before any bonus lands.
    int player_level = 0;
    double will = 0, dex = 0;           // the player's totals
    double life_max = 0, damage = 0;    // the ally's
    // Filled by the rules, in their order.
    std::vector<AllyBonus> bonuses;
    std::vector<std::string> inherited;  // labels: "life", "damage", "accuracy", "armor", "block"
    double life_share = 0;               // of the player's life, when "life" is inherited
    std::string cause;                   // the last trait that made the ally inherit
};

}  // namespace quelm
