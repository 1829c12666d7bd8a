#pragma once
// What the inventory window does to the player's equipment: wield, wear, put in the bag,
// swap hands, discard and sacrifice. Pure functions over the player unit; they never
// queue anything or let game time pass. Each returns an outcome the window turns into
// sounds, effects, floating text and log lines, so the rules are tested headless.
//
//   EquipEnv env{.floor_cleared = level_cleared, .discard_mode = window.MODE_DROP};
//   EquipOutcome o = equip1(player, hovered_label, env);
//   if (!o.refusal.empty()) show_notice(o.refusal);
//   for (auto& [color, text] : o.log) messages.add_message(color, text);
//   if (o.changed) player.update();
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/records.h"

#include "core/current_level.h"  // kBagSize

namespace quelm {

class Player;

// The six slot labels, in the keyboard order.
const std::vector<std::string>& slot_labels();
// "3bag" -> 3; none for any label that is not a bag position.
std::optional<size_t> bag_index_of(const std::string& label);
std::string bag_label(size_t index);
// "weapon" -> "main", "head" -> "head", "chest" -> "chest", "arm" -> "hand", "leg" -> "leg"; "" otherwise.
std::string slot_for_position(const std::string& position);
// The slot of a label; null for any other label.
std::optional<Item>* slot_of(Player& p, const std::string& label);
const std::optional<Item>* slot_of(const Player& p, const std::string& label);

// Two-handing: a main weapon and an empty off hand.
bool is_two_handing(const Player& p);
bool is_encumbered(const Player& p);  // whole parts: weight above Strength
bool is_inflexible(const Player& p);  // whole part of the inflexibility above 1

struct EquipEnv {
    bool floor_cleared = false;
    bool discard_mode = false;
    int bagsize = kBagSize;
};

struct FloatText {
    std::string at;     // "main", "off", "head", "hand", "chest", "leg" or "body": a paper-doll point
    std::string text;   // "+10"
    std::string color;  // "[color=#ffa050]"
};

struct EquipOutcome {
    bool changed = false;         // the player's equipment, bag, life or speed changed
    std::string refusal;          // "Enemies are at hand!" or "Bag full!"; shown in red
    std::optional<std::string> focus;  // the new focused label; none keeps the focus
    bool close_popup = false;
    bool hover_to_focus = false;  // the hover follows the (new) focus
    bool refresh_level = false;   // wield, wear, put in the bag and swap redraw the board
    std::vector<std::string> click_at;  // elements that play the "Click" effect
    std::string flame_at;         // the bag element of a sacrifice ("Flame" effect)
    std::vector<std::string> flash;     // paper-doll layers that flash ("main" ... or "body")
    std::vector<FloatText> floats;
    std::vector<std::pair<std::string, std::string>> log;  // colour tag, text
};

inline constexpr const char* kRefuseColor = "[color=#ff2020]";
inline constexpr const char* kEnemiesAtHand = "Enemies are at hand!";
inline constexpr const char* kBagFull = "Bag full!";

// The Strijela change a weapon takes when it is wielded (and when it is picked up).
void weapon_equip_changes(const Player& p, Item& item);

// The rules, by bag position or slot label.
EquipOutcome equip(Player& p, size_t bag_index, const EquipEnv& env);      // main hand or body; discard in discard mode
EquipOutcome equip_off(Player& p, size_t bag_index, const EquipEnv& env);  // a weapon to the off hand
EquipOutcome press_equipment(Player& p, const std::string& slot, const EquipEnv& env);
EquipOutcome take_off(Player& p, const std::string& slot);  // no tests: the caller checked
EquipOutcome swap_weapons(Player& p, const std::string& focused);
// `bag_buttons` is how many bag buttons the window shows (the new focus depends on it).
EquipOutcome sacrifice(Player& p, size_t bag_index, size_t bag_buttons);

// The window's three commands on the hovered element (the focus when nothing is hovered).
EquipOutcome equip1(Player& p, const std::string& hovered, const EquipEnv& env);
EquipOutcome equip2(Player& p, const std::string& hovered, const std::string& focused, const EquipEnv& env);
EquipOutcome destroy(Player& p, const std::string& hovered, size_t bag_buttons);

// What a sacrifice of `item` gives, without giving it.
struct SacrificeGains {
    std::string target;   // the slot label strengthened, "" when nothing matches
    double multiplier = 0.25;
    double acc = 0, dmg = 0, arm = 0;  // gains (weapons: all three; armour: arm only)
};
SacrificeGains sacrifice_gains(const Player& p, const Item& item);
// Whether an item's name marks it as strengthened by Eris (the 100 % transfer).
bool is_eris_item(const Item& item);
// The description area's preview while the pointer rests on the Sacrifice command.
std::string write_destroy(const Player& p, const Item& item);

}  // namespace quelm
