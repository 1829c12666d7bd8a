#pragma once
// The inventory window's texts: items, empty slots, traits, buffs, stats and the states,
// as marked-up strings. Read-only views of the player unit and the tables.
//
//   TextLookups look = lookups_from(*services.tables);
//   std::string t = describe_weapon(player, player.main(), look);
//   Description d = write_description(player, "3bag", look, services.tables->info_table.info_data, false);
#include <functional>
#include <string>

#include "core/records.h"
#include "platform/json_util.h"

namespace quelm {

class Player;
class DataTables;

// Silent table lookups (null when absent); tests fill their own.
struct TextLookups {
    std::function<const Trait*(const std::string&)> generic_trait;
    std::function<const Buff*(const std::string&)> buff;
};
TextLookups lookups_from(const DataTables& tables);

// slash, blunt, pierce, fire, ice, poison, lightning, death, psychic, astral, blood.
const std::vector<std::string>& resist_order();

// Null weapon: the bare fist. Null piece: "".
std::string describe_weapon(const Player& p, const Item* weapon, const TextLookups& look);
std::string describe_armor(const Player& p, const Item* piece, const TextLookups& look);
std::string describe_trait(const Trait& t, const TextLookups& look);
std::string describe_buff(const Buff& b);
// An info button's hover text (its record's description; the resistance list for "resistances").
std::string describe_info(const Json& record, const Player& p);
// The explanation of the three states, and the one-line summary of them.
std::string describe_states(const Player& p);
std::string describe_total_info(const Player& p);
// "[color=#c0c0c0]Naked Head[/color]" for "head" ...; "" for any other label.
std::string empty_slot_text(const std::string& slot);

// Whether the buffs and traits lower a stat ("attack", "damage", "speed", "armor", "block",
// "dodge"): StatMods::check of -1 or less.
using LoweredFn = std::function<bool(const std::string& stat)>;
// The value label of an info button: "[right]" and its stat cell.
std::string get_info_string(const Json& record, const Player& p, const LoweredFn& lowered);

// What the description area shows for a hovered label (already resolved from "none").
struct Description {
    std::string text;   // with the area's grey in front
    std::string icon;   // "" for none
    bool frame = false; // the item frame around the icon
    std::string title;  // the command popup's title line
};
// `info_table`: the info records by key. `preview`: the sacrifice preview is on.
Description write_description(const Player& p, const std::string& hovered, const TextLookups& look,
                              const Json& info_table, bool preview);

}  // namespace quelm
