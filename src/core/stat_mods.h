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
#include <vector>

#include "core/records.h"
#include "core/title_ids.h"
#include "core/unit.h"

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

// The statistics modifiers add to, then the steps of the player's getters: a step is a
// chain its value passes through (each place changes the value), beside the getter's own
// arithmetic. `t` is the score a step reads beside the value it changes.
enum class Stat : uint8_t {
    speed, dodge, attack, damage, block, armor, encumbrance, inflex,
    weight_carried,   // worn weight, before the encumbrance modifiers
    inflex_steps,     // inflexibility, after its modifiers
    summon_limit,     // from willpower
    attack_range,     // from the weapon's range
    accuracy_more,    // accuracy score, before its modifiers
    accuracy_steps,   // accuracy score, after them
    damage_might,     // the strength share of the damage score
    damage_impetus,   // the impetus the damage score gains
    damage_more,      // shares of the damage score t added to it (the value starts at 0)
    damage_add,       // the flat damage additions, beside the modifiers
    damage_steps,     // damage score, last steps
    dodge_more,       // dodge score, before its modifiers
    dodge_steps,      // dodge score, after them
    dodge_cap,        // dodge score, after its floor of 1
    armor_more,       // shares of the armour t added to it (from 0)
    armor_cut,        // shares of the armour t taken from it (from 0)
    armor_cap,        // armour, after its floor of 1
    block_chance,     // block chance, before its cap of 90
    block_more,       // shares of the block strength t added to it (from 0)
    block_steps,      // block strength, after its modifiers
    block_cap,        // block strength, after its floor of 1
    resist,           // a resistance (the label), after race, items and traits' own figures
    resist_buffs,     // a resistance, after strength
    speed_held,       // speed after its modifiers; t is the least speed
    speed_scaled,     // speed after inflexibility divided it
    speed_capped,     // speed after its floor, the least speed
};
inline constexpr size_t kStatCount = static_cast<size_t>(Stat::speed_capped) + 1;
// The sums come first, up to inflex; the others are steps.
inline constexpr size_t kSumCount = static_cast<size_t>(Stat::inflex) + 1;
inline constexpr bool is_sum(Stat s) { return static_cast<size_t>(s) < kSumCount; }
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
    double t = 0;                  // a step's score beside its value
    std::string_view label;        // a resistance step's damage type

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
using StatStep = double (*)(const StatCtx&, double value);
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
    StatAmount amount = nullptr;  // a sum's
    StatStep step = nullptr;      // a step's
};

// Every statistic's modifiers in their order of application: places in the statistic's
// order, except that a run of buffs' places is looked at buff by buff, in the order the
// unit wears its buffs (each buff's places in the statistic's order). The buffs' places
// lead every sum.
class StatTable {
public:
    // Adds at the end of the statistic's list; the registry adds them in order.
    void add(Stat s, StatRow row);
    // A sum's total, from 0; a step's value after its places, from `value`.
    double sum(const Unit& unit, Stat s, const StatEnv& env) const;
    double step(const Unit& unit, Stat s, const StatEnv& env, double value, double t = 0,
                std::string_view label = {}) const;
    const std::vector<StatRow>& rows(Stat s) const { return stats_[static_cast<size_t>(s)].rows; }

private:
    struct Run {
        uint16_t begin = 0, end = 0;  // rows [begin, end)
        bool buffs = false;
        std::vector<std::vector<uint16_t>> by_slot;  // a buff run's rows, by the buff's slot
    };
    // What a run reads of a row, packed apart from its texts.
    struct Hot {
        TitleId trait_id;
        StatWhen when = nullptr;
        StatAmount amount = nullptr;
        StatStep step = nullptr;
    };
    struct Rows {
        std::vector<StatRow> rows;
        std::vector<Hot> hot;  // one per row
        std::vector<Run> runs;
    };
    // The rows of a buff run for the buff of that name's number; null for none.
    const std::vector<uint16_t>* buff_rows(const Run& run, TitleId name) const {
        const uint32_t n = name.number();
        if (n >= slot_of_.size() || slot_of_[n] == 0 || slot_of_[n] > run.by_slot.size()) return nullptr;
        const std::vector<uint16_t>& rows = run.by_slot[slot_of_[n] - 1];
        return rows.empty() ? nullptr : &rows;
    }
    double run(const Unit& unit, Stat s, StatCtx& c, double value, bool adds) const;
    // The rows of the statistic's trait runs that the unit's set holds, as found now.
    static void find_held(const Rows& t, const TraitMap& traits, std::vector<StatRowsMemo::Found>& out);
    std::array<Rows, kStatCount> stats_;
    // Names the rows as they stand: a new number for every table and every row added.
    uint64_t serial_ = next_serial();
    static uint64_t next_serial();
    // Each buff the rows name has a slot, from 1, by its name's number (0: no rows).
    std::vector<uint16_t> slot_of_;
    uint16_t slots_ = 0;
};

class StatMods {
public:
    // The labels: "speed", "dodge", "attack", "damage", "block", "armor", "encumbrance",
    // "inflex". Any other label (the block-dice getters ask for "defense") gives 0.
    // The sum is not clamped: the getters apply their own floors.
    static double check(const Unit& unit, std::string_view label, const StatEnv& env = {});
    static double check(const Unit& unit, Stat s, const StatEnv& env);
    // A getter's step: `value` after the step's places (unchanged without a table).
    static double step(const Unit& unit, Stat s, const StatEnv& env, double value, double t = 0,
                       std::string_view label = {});

    // The environment of a unit in the running game: the current level and land, the
    // table in play; for the player also its level, its bag and its "contemplation"
    // invocation from the sheet.
    static StatEnv env_for(Services& s, const Unit& unit);
};

}  // namespace quelm
