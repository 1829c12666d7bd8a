#pragma once
// What the powers window does with power points: which powers are unlocked, whether one
// may be learned or levelled, the learn itself, the random pool, and every text of the
// window. Pure functions over the player unit, so they are tested headless.
//
//   unlock_powers(player, tables.power_table);
//   if (can_learn(player, power)) add_power(player, power);  // then update, refresh, learn rules
#include <string>
#include <vector>

#include "core/records.h"
#include "core/unit.h"

namespace quelm {

class Player;
struct PowerTraitTable;
struct BuffTable;

inline constexpr int kLimitKnown = 7;
inline constexpr int kLimitElements = 3;

// The ten elements in window order (stalks, grid columns, tab order).
const std::vector<std::string>& power_elements();

// Traits of the character (get_traits) that are powers.
int known_count(const TraitMap& traits);

// Recomputes the power titles of TRAITS_UNLOCKED; other titles stay.
void unlock_powers(Player& p, const PowerTraitTable& powers);
bool is_unlocked(const Player& p, const std::string& title);

// The learn-by-choice conditions (death included).
bool can_learn(const Player& p, const Trait& power);
// Spends the points and adds the power or raises its level. No update, no rules.
void add_power(Player& p, const Trait& power);

// Candidates of the random choice: stalk powers that are affordable and unlocked; when
// there are none, the affordable known powers.
struct PowerCandidate {
    Trait trait;
    bool known = false;
};
std::vector<PowerCandidate> random_pool(const std::vector<PowerCandidate>& stalk,
                                        const std::vector<PowerCandidate>& known, const Player& p);

// Texts.
std::string power_description(const Trait& t, const Player& p, const BuffTable& buffs);
std::string learn_button_text(const Trait& t, const Player& p);
std::string elements_line(const Player& p, const std::string& empty_hint);
std::string points_line(const Player& p);
// Whether a search text is active and whether a trait matches it.
bool search_active(const std::string& text);
bool search_matches(const Trait& t, const std::string& text, const BuffTable& buffs);

}  // namespace quelm
