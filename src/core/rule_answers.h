#pragma once
// What the trait rules answer the player's own code at a few moments of its life (a god's
// rescue, a Vigor level gain, an item sacrificed): the rules fill a record, the player acts on it.
#include <string>
#include <vector>

namespace quelm {

// Whether the god may rescue the dying player, and with what share of its life.
struct RescueTerms {
    bool allowed = true;
    double life_share = 0.25;
};

// What a Vigor level gain brings beside its own life.
struct VigorGain {
    double life = 0;
    std::vector<std::string> lines;  // log lines, after the gain's own
};

// What sacrificing an item brings beside its own gains.
struct SacrificeGain {
    double life = 0;   // max life and life
    double speed = 0;  // base speed
    std::vector<std::string> lines;  // log lines, after the sacrifice's own
    std::string text;                // added to the sacrifice's description
};

}  // namespace quelm
