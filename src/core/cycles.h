#pragma once
// The cycle ladder: the difficulty step of a run. The names, the amplification of new
// enemies and the glory multiplier. Everything is computed from a CycleState the caller
// reads from the settings profile, the run state and the sheet; the operations that
// change the cycles change the state, and the caller saves the settings afterwards.
#include <functional>
#include <string>
#include <vector>

#include "core/action.h"

namespace quelm {

class Rng;
class Unit;
struct Services;
class Outbox;
struct UnitType;

constexpr int kCycleTop = 32;
constexpr double kCycleTaper = 40;  // glory level from which the glory multiplier tapers

struct CycleState {
    double cycle_current = 1;  // settings: the cycle of the runs that start now
    double cycle_unlocked = 1; // settings: the highest cycle reached
    bool dust = false;         // the run is on the Path of Dust: the floor replaces the cycle
    int floor = 1;             // the current floor of the run
    int day = 0;               // the run's day count
    double glory_level = 0;    // the character sheet's level
};

// The unit's values that amplification multiplies.
struct AmpBase {
    double damage = 0, hp_max = 0, armor = 0, accuracy = 0, block_strength = 0, speed = 0, dodge = 0;
    bool boss = false;
    // From the unit's type record (dice counts, block strength, speed) and its own
    // HP_max and ARM; zeros where the unit has no type.
    static AmpBase of(const Unit& unit);
};

using ActionSink = std::function<void(Action)>;

class CycleRules {
public:
    // The state as the settings profile, the run state and the sheet hold it, and the
    // settings half written back (saved) after an unlock or a toggle.
    static CycleState state(const Services& s);
    static void store(Services& s, const CycleState& st);

    static std::string int_to_cycle_name(double inta);
    static int get_multi(const CycleState& st);
    // Pushes the "apply_bonus" records of a new enemy (last entry's bonus runs first); a
    // damage bonus shows the cycle's animation on the unit through `told` when given.
    static void apply_cycle_bonus(Unit& unit, const std::vector<std::string>& list, const CycleState& st,
                                  Rng& rng, const ActionSink& push, Outbox* told = nullptr);
    static void apply_cycle_bonus(Unit& unit, const AmpBase& base, const std::vector<std::string>& list,
                                  const CycleState& st, Rng& rng, const ActionSink& push, Outbox* told = nullptr);
    static std::string write_amplification(const UnitType& type);
    static double glory_bonus(double glory, const CycleState& st, Rng& rng);
    // True when a new cycle was unlocked; the caller saves the settings in both cases.
    static bool unlock_next_cycle(CycleState& st);
    static void toggle_current_cycle(CycleState& st);
    static void toggle_current_cycle_down(CycleState& st);
};

}  // namespace quelm
