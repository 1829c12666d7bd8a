#pragma once
// Every text of the character creation screen: the description panel that follows the
// pointer, the name line, the summary, item descriptions and the search filter. Pure
// functions of the tables, the sheet and the screen's state, so they are tested headless.
#include <optional>
#include <string>
#include <vector>

#include "core/records.h"

namespace quelm {

class DataTables;
class PlayerSheet;

enum class ChoiceKind { Race, Class, God };
const char* choice_kind_name(ChoiceKind k);  // "race", "class", "god"

namespace creation_text {

// A number cut toward zero ("whole"), and the shortest decimal form (2, not 2.0).
std::string num(double v);
// Text read from the saved run, made safe for markup: its tags removed, brackets escaped.
std::string saved_text(const std::string& s);

// "\n\n[color=#707070]Effect[/color]\n" and the referenced buff; "" for "none" or a
// buff the table lacks. `prayer` puts "[/color]: " in place of ": [/color]".
std::string effect_block(const std::string& reference, const DataTables& t, bool prayer = false);
// The resistance lines (without separators) of the eleven types, in the fixed order.
std::vector<std::string> resistance_lines(const Resists& r);

std::string record_head(const Choice& c, const std::vector<std::string>* winning_titles);
std::string choice_description(ChoiceKind kind, const Choice& c, const DataTables& t,
                               const std::vector<std::string>& winning_titles);
std::string god_figure_description(const Choice& god, const DataTables& t);
std::string culture_figure_description(const Choice& race, const DataTables& t);

// `name` replaces the item's own name (the loaded sheet shows names made safe).
std::string weapon_description(const Item& w, const DataTables& t, const std::string& name);
std::string armor_description(const Item& a, const DataTables& t, const std::string& name);
// The slot areas: "head", "off", "main", "arm", "arm2", "chest", "leg".
std::string slot_label(const std::string& area);
const std::optional<Item>* slot_item(const PlayerSheet& sheet, const std::string& area);
std::string slot_description(const PlayerSheet& sheet, const std::string& area, const DataTables& t, bool loaded);
// "P1".."P3": the invocation whose hotkey is 1..3; "" when there is none.
std::string prayer_description(const PlayerSheet& sheet, int hotkey, const DataTables& t);

std::string none_description(bool gamepad_active);
std::string start_description(bool save_exists_not_loaded);
std::string continue_description();
std::string randomize_description();
std::string armory_description();
std::string nemesis_description();
std::string powers_description();
std::string glory_help_text(double cycle_current);

// The name of an item on the sheet: the table's when the saved copy's title is known,
// else the copy's own name (made safe when loaded).
std::string item_name(const Item& it, const DataTables& t, bool loaded);
// True when an item's abilities are anything other than exactly "none", "none".
bool has_special_abilities(const Item& it);

std::string summary_text(const PlayerSheet& sheet, const DataTables& t, bool loaded);
std::string name_line(const PlayerSheet& sheet, const DataTables& t, bool loaded);

// The search filter: true when the lower-case text `q` occurs in what the record offers.
// An empty text or "search..." counts as no search (everything matches).
bool search_matches(const Choice& c, const std::string& q, const DataTables& t);

}  // namespace creation_text
}  // namespace quelm
