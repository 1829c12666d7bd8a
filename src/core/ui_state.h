#pragma once
// What the screens remember between one another during a run: selections, glows and orders.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

#include "core/handles.h"
#include "core/records.h"
#include "platform/json_util.h"

namespace quelm {

class IMenuPopupHost;

// What the pointer rests on: nothing, a unit, a tile, an invocation, a buff (held by
// value: the drawer's buttons come and go), or a record (a map entry; empty for buttons).
using HoverInfo = std::variant<std::monostate, UnitRef, TileRef, Invoke, Buff, Json>;

// The subject the message area describes instead of the log while the pointer rests on
// it. Screens set it; the area redraws when `revision` moved.
struct HoverState {
    HoverInfo info;
    std::string type = "none";
    uint64_t revision = 0;

    void set(HoverInfo what, std::string kind) {
        info = std::move(what);
        type = std::move(kind);
        ++revision;
    }
    void clear() {
        info = std::monostate{};
        type = "none";
        ++revision;
    }
};

struct UiState {
    Json last_score_data = Json::object();  // the finished run's score record
    std::string selected_maqbara;           // the graveyard entry picked
    std::string bestiary_selected = "none";
    std::string armory_selected = "none";
    bool inv_glow = false;    // the inventory button glows: something new to wear
    bool trait_glow = false;  // the powers button glows: points to spend
    bool options_menu_open = false;
    std::string summon_order = "attack";  // allies' order: "attack" or "hold"
    HoverState hover;                     // what the pointer rests on

    // The creation screen while it exists (set by it, cleared on every screen change).
    IMenuPopupHost* start_menu = nullptr;
};

}  // namespace quelm
