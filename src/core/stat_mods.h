#pragma once
// How much a unit's buffs and traits change one of its statistics. The stat getters of
// every unit add this to their base values; the character windows ask it to mark a
// statistic that is being lowered (an answer of -1 or less).
//
//   double Player::get_SPEED() const { return base + StatMods::check(*this, "speed", stat_env()); }
//
// Everything the rules read that a Unit does not carry comes in a StatEnv, filled by the
// caller (the player fills every field; other units usually pass only the level). The
// wielded weapons are the unit's own weapon_main and weapon_off.
#include <string_view>

#include "core/records.h"

namespace quelm {

class Unit;
class Level;
struct Services;

struct StatEnv {
    const Level* level = nullptr;           // where Allies are counted (WormMonk, Oozemancer)
    bool dust = false;                       // the run is on the Path of Dust (Skeleton)
    const Invoke* contemplation = nullptr;   // the player's "contemplation" invocation, if it has one
    double unit_level = 0;                   // the player's level; 0 for units without one
    int bag_items = 0;                       // items in the unit's bag; 0 for units without one
};

class StatMods {
public:
    // The labels: "speed", "dodge", "attack", "damage", "block", "armor", "encumbrance",
    // "inflex". Any other label (the block-dice getters ask for "defense") gives 0.
    // The sum is not clamped: the getters apply their own floors.
    static double check(const Unit& unit, std::string_view label, const StatEnv& env = {});

    // The environment of a unit in the running game: the current level and land; for the
    // player also its level, its bag and its "contemplation" invocation from the sheet.
    static StatEnv env_for(Services& s, const Unit& unit);
};

}  // namespace quelm
