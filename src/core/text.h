#pragma once
// Labels for the game's internal keys and small text rules shared by many screens.
// Everything here is stateless.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/records.h"

namespace quelm {

// The one rounding to whole numbers: cut toward zero; NaN gives 0; values past the 64-bit
// range give its bounds.
int64_t whole(double v);
std::string whole_text(double v);  // whole(v) in plain digits
std::string plain_lower(const std::string& markup);  // markup removed, lower case
std::string fmt_num(double v);     // "3" for 3.0, "2.5" for 2.5; NaN and infinities give "0"

class Unit;
class DataTables;
class Console;

namespace translate {

std::string damage_type(const std::string& key);               // "[color=#ff7000]Fire[/color]"; "" unknown
std::string damage_type_to_color(const std::string& key);      // "[color=#ff7000]"
std::string dmgtype_to_animation(const std::string& key);      // "Flame"
std::string damage_type_to_projectile_art(const std::string& key);  // the pilum for an unknown key
std::string element(const std::string& element);               // unknown: the key itself
std::string element_to_resist_description(const std::string& element);
std::string element_to_feat(const std::string& element);
std::string attribute_to_string(const std::string& key);
std::string value_to_color(double v);
std::string get_spaced_lines_from_int(int64_t n);
std::string add_commas(const std::string& digits);
std::string add_commas(int64_t n);
// "a " or "an " for a name in markup, by the sound of its first letter ("an Arjana").
std::string a_or_an(const std::string& markup);

// Points spent in an element: sum of Level x cost over non-generic traits of that element.
// Null traits (no player) give 0.
double element_to_points(const TraitMap* player_traits, const std::string& element);

bool is_bare_fist(const Item* weapon);
std::string get_bare_fist_text();
std::string get_weapon_name(const Item* weapon);
std::string get_shield_or_aoe_text(const Item& weapon);

// Whether `unit` takes no damage from `source`. `unit_is_ally` says whether the unit is
// in the ally list of its level (the player is in it).
bool check_immune(const Unit& unit, const TraitMap& unit_traits, const Unit* source,
                  const TraitMap* source_traits, bool unit_is_ally);

// Missing charges over the invocations the player's level reaches.
double count_empty_prayers(const std::vector<Invoke>& invokes, double player_level);

// Refreshes Name, Description and cost of a trait copy from its table record, when the
// table has it.
Trait update_trait(const Trait& t, const DataTables& tables, Console& con);

}  // namespace translate

// The name of a cycle (1 to 32, its whole part); "" for any other number.
std::string int_to_cycle_name(double cycle);

namespace textstrip {
// Removes every bracketed tag: each shortest "[" ... "]" with something in between.
std::string strip_bbcode(const std::string& text);
}  // namespace textstrip

}  // namespace quelm
