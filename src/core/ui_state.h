#pragma once
// What the screens remember between one another during a run: selections, glows and orders.
#include <string>

#include "platform/json_util.h"

namespace quelm {

class IMenuPopupHost;

struct UiState {
    Json last_score_data = Json::object();  // the finished run's score record
    std::string selected_maqbara;           // the graveyard entry picked
    std::string bestiary_selected = "none";
    std::string armory_selected = "none";
    bool inv_glow = false;    // the inventory button glows: something new to wear
    bool trait_glow = false;  // the powers button glows: points to spend
    bool options_menu_open = false;
    std::string summon_order = "attack";  // allies' order: "attack" or "hold"

    // The creation screen while it exists (set by it, cleared on every screen change).
    IMenuPopupHost* start_menu = nullptr;
};

}  // namespace quelm
