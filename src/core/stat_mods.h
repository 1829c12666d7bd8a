#pragma once
// How much a unit's buffs and traits change one of its statistics. The stat getters of
// every unit add this to their base values; the character windows ask it to mark a
// statistic that is being lowered (an answer of -1 or less).
//
//   double Player::get_SPEED() const { return base + StatMods::check(*this, "speed", stat_env()); }
//
// The modifiers themselves are declared by the trait registry's entries (`.stat(...)`),
// which fill a StatTable at start-up; core owns the table's shape so that core and board
// read it without knowing the rules. Everything a modifier reads that a Unit does not
// carry comes in a StatEnv, filled by the caller (the player fills every field; other
// units usually pass only the level). The wielded weapons are the unit's own.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/records.h"
#include "core/title_ids.h"

namespace quelm {

class Unit;
class Level;
class StatTable;
struct Services;

struct StatEnv {
    const Level* level = nullptr;           // where Allies are counted (WormMonk, Oozemancer)
    bool dust = false;                       // the run is on the Path of Dust (Skeleton)
    const Invoke* contemplation = nullptr;   // the player's "contemplation" invocation, if it has one
    double unit_level = 0;                   // the player's level; 0 for units without one
    int bag_items = 0;                       // items in the unit's bag; 0 for units without one
    const StatTable* table = nullptr;        // the modifiers in play; none: nothing changes
};

// The statistics modifiers add to.
enum class Stat : uint8_t { speed, dodge, attack, damage, block, armor, encumbrance, inflex };
inline constexpr size_t kStatCount = 8;
// "speed", "dodge", ... as the getters and windows name them; none for any other label.
std::optional<Stat> stat_named(std::string_view label);
std::string_view stat_name(Stat s);

// What one modifier sees: the unit, its environment, the buff's duration d (a buff's
// modifier) and the trait's Level L and record (a trait's modifier). Values that cost a
// getter call are computed only when a modifier asks.
class StatCtx {
public:
    StatCtx(const Unit& u, const StatEnv& e) : u(u), env(e) {}
    const Unit& u;
    const StatEnv& env;
    double d = 0;                  // duration of the buff being looked at
    double L = 0;                  // Level of the modifier's trait
    const Trait* trait = nullptr;  // the modifier's trait

    double A4() const;  // 4 less the armour pieces worn
    double weight() const;
    double str() const;
    bool main_bare() const;
    bool off_bare() const;
    double buff_durations() const;  // the durations of every buff, summed
    size_t allies() const;          // units in the level's Allies
    double skeleton() const;        // bag items (or 33 on the Path of Dust) times the unit's level

private:
    mutable double a4_ = -1;
};

using StatAmount = double (*)(const StatCtx&);
using StatWhen = bool (*)(const StatCtx&);

// Conditions a modifier may count under.
namespace stat_when {
bool player(const StatCtx& c);
bool main_bare_fist(const StatCtx& c);         // the main weapon is a bare fist
bool weapon_size_below_5(const StatCtx& c);    // total weapon size below 5
bool one_hand(const StatCtx& c);               // the unit uses one hand
bool main_held(const StatCtx& c);              // a main weapon is held
bool two_hands_off_bare(const StatCtx& c);     // two hands in use, the off-hand weapon a bare fist
bool many_allies(const StatCtx& c);            // more than one unit in Allies
bool player_without_chest(const StatCtx& c);   // the player wears no chest armour
}  // namespace stat_when

// One modifier. A buff's counts once per buff of that name the unit wears (each with its
// own d); a trait's counts while the unit holds the trait; a buff's modifier may also ask
// for a trait (Charge counts for speed only with Ikami). One with neither always counts
// (the contemplation invocation, which reads the environment).
struct StatRow {
    std::string place;  // its place in the statistic's order
    std::string buff;   // "": not a buff's
    std::string trait;  // "": no trait needed
    TitleId trait_id;
    StatWhen when = nullptr;  // null: always
    StatAmount amount = nullptr;
};

// Every statistic's modifiers in their order of application. Buffs come first, looked at
// in the order the unit wears them (each buff's modifiers in the statistic's order), then
// the other modifiers in the statistic's order.
class StatTable {
public:
    // Adds at the end of the statistic's list; the registry adds them in order.
    void add(Stat s, StatRow row);
    double sum(const Unit& unit, Stat s, const StatEnv& env) const;
    const std::vector<StatRow>& rows(Stat s) const { return stats_[static_cast<size_t>(s)].rows; }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Rows {
        std::vector<StatRow> rows;
        std::unordered_map<std::string, std::vector<uint16_t>, Hash, std::equal_to<>> by_buff;
        std::vector<uint16_t> others;  // rows not of a buff, in order
    };
    std::array<Rows, kStatCount> stats_;
};

class StatMods {
public:
    // The labels: "speed", "dodge", "attack", "damage", "block", "armor", "encumbrance",
    // "inflex". Any other label (the block-dice getters ask for "defense") gives 0.
    // The sum is not clamped: the getters apply their own floors.
    static double check(const Unit& unit, std::string_view label, const StatEnv& env = {});
    static double check(const Unit& unit, Stat s, const StatEnv& env);

    // The environment of a unit in the running game: the current level and land, the
    // table in play; for the player also its level, its bag and its "contemplation"
    // invocation from the sheet.
    static StatEnv env_for(Services& s, const Unit& unit);
};

}  // namespace quelm
