#pragma once
// The texts of the message area: the last lines of the log, the hover descriptions, the
// unit and tile descriptions and the world map's enemy and item pop-ups. Pure functions
// over the services and a few hooks, so every string is testable without a window.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/records.h"
#include "core/text.h"
#include "platform/json_util.h"

namespace quelm {

struct Services;
class Unit;
struct Tile;
class MessageLog;

// What the texts need of the player beyond the Unit interface. The level scene fills it
// from its player unit; without that hook it comes from the character sheet.
struct PlayerFacts {
    std::string title_name, title_race, title_class, god_name, god_title, god_sprite;
    double level = 1, xp = 0, xp_needed = 5, POINTS_TRAITS = 0;
    double SPEED = 8;       // base speed
    double speed_min = 0;   // get_SPEED_min
    std::vector<std::string> ELEMENTS;
    std::vector<Invoke> invokes;
    std::vector<Item> tint_items;
    bool dead = false;
};

// Hooks the texts read that other layers answer; each may be left unset.
struct HoverHooks {
    std::function<std::optional<PlayerFacts>()> player_facts;  // unset: from the sheet and the unit
    std::function<double()> speed_bar_fill;  // the player's speed bar, 0..1; unset: 0
    std::function<double()> cycle_multi;     // the cycle's amplification; unset: 1
    std::function<double()> summon_limit;    // the player's summon limit; unset: total Willpower
    std::function<float()> pointer_x;        // unset: 0
};

PlayerFacts player_facts(Services& s, const HoverHooks& h);

// The message area's text: the last 5 lines (50 with long_log, joined by three blanks).
std::string message_area_text(std::span<const std::string> log, bool long_log);

std::string write_unit(Services& s, const HoverHooks& h, const Unit& unit);
std::string write_tile_feature(Services& s, const HoverHooks& h, const Tile& tile);
std::string write_enemy_popup(Services& s, const HoverHooks& h, const Json& record);
std::string write_item_popup(Services& s, const Json& record);  // "" for another type

// What the message area and the map's pop-up panel show: the log's last lines, or what the
// pointer rests on (UiState::hover).
struct MessageAreaView {
    std::string text;
    bool popup_visible = false;
    std::string popup_text;
    float popup_x = 400;
};
std::string create_hovered_string(Services& s, const HoverHooks& h);
MessageAreaView compose_message_area(Services& s, const HoverHooks& h, const MessageLog& log, bool long_log);

// The title line of the HUD and the log window's header.
std::string title_line(const PlayerFacts& p);

}  // namespace quelm
