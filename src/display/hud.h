#pragma once
// The in-game display layer over the board: title line, floor, power points, the glows,
// the message area and its hover texts, and the registry of open modals (log, options,
// level-up screen, pop-ups) that hold the engine while they are up. The idle gate here
// is the one rule every board command and window opener passes.
//
//   InGameDisplay display(services);            // the app, once; outlives every level
//   services.display = &display;                // pop-ups from the action records
//   ctx.state_extras.push_back([&](Json& j) { display.state(j); });
//   auto& hud = level_screen.add<Hud>(display, hooks);   // the level scene, per level
//   hud.initiate();  hud.update_display();     // after the level is built / the player changed
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/handles.h"
#include "core/interfaces.h"
#include "display/board_cells.h"
#include "display/button_grid.h"
#include "display/hover.h"
#include "display/level_up_window.h"
#include "display/options_menu.h"
#include "display/popups.h"
#include "platform/node.h"

namespace quelm {

struct Services;
class Hud;
class InvokeBar;
class Invocations;
class BuffDrawer;
class UnitList;
class OrderButton;

// The message area (and the press zone over it) in the side column, under the status bars.
inline constexpr Rect kMessageAreaRect{616, 248, 360, 300};
// The invocation bar's corner, under the board.
inline constexpr Vec2 kInvokeBarPos{188, 552};

// The character windows (inventory, powers, god, prestige), built by a later layer. The
// window registers itself with Hud::set_window when it opens and clears it on close.
class ICharacterWindows {
public:
    virtual ~ICharacterWindows() = default;
    virtual void open(const std::string& kind, Hud& hud) = 0;  // "inventory", "traits", "god", "prestige"
};

// The idle gate: board input and the window openers pass only when all of these are false.
struct IdleFacts {
    bool level_paused = false, engine_paused = false, engine_active = false;
    bool window_open = false, unit_list_open = false, modal_open = false;
};
bool idle_gate(const IdleFacts& f);

// What lives across levels: the message area's visibility, the hooks the texts read, the
// run-end flow of the options menu, and the current HUD (null between levels).
class InGameDisplay : public IDisplay {
public:
    explicit InGameDisplay(Services& s) : s(s) {}
    Services& s;
    bool messages_visible = true;
    HoverHooks hover;
    std::function<void(const std::string&)> play_sound;
    ICharacterWindows* windows = nullptr;
    IRunEndFlow* run_end = nullptr;
    Invocations* invokes = nullptr;  // unset: the HUD has no invocation bar
    std::function<bool()> pad_allowed;
    std::function<void()> on_settings_changed;
    NodeRef auto_level_button;  // the root's, the grid's last column

    // The one keyboard and gamepad grid; each level's HUD fills it with its buttons.
    ButtonGrid deck;

    Hud* hud() const { return hud_; }

    void spawn_display(const Json& data, const std::string& type) override;
    void spawn_display_unit(const UnitType& kind, const std::string& type) override;
    void spawn_display_item(const Item& item) override;
    void unit_kinds_changed() override;

    // Adds "hud" and "modals" to the scripted-play state (nothing between levels).
    void state(Json& out) const;

private:
    friend class Hud;
    Hud* hud_ = nullptr;
};

// What the HUD asks of the level scene; each may be left unset.
struct HudHooks {
    std::function<bool()> level_paused;    // the level screen's own pause
    std::function<bool()> unit_list_open;  // the unit-type panel is open
    std::function<void()> update_bars, update_invokes, update_order_button, update_deckbuttons, fade_out;
    std::function<bool()> player_dead;     // unset: the player unit is gone or dead
    std::function<bool()> leveling_up;     // the level-up choice is pending
    // The level's unit kinds, allies or enemies, for the unit-type list.
    std::function<const std::vector<UnitType>*(bool ally)> unit_types;
    std::function<Node*()> quit_button;    // the run-end panel's, once the run is over
    std::function<double()> summon_limit;  // the player's, for the ally-order button
    // Grows whenever the level refreshed its board; unset: the player's revision alone.
    std::function<uint64_t()> board_revision;
};

struct ModalEntry {
    std::string kind;    // "log", "options", "level_up"
    NodeRef node;
    std::string holder;  // the engine hold it keeps, "" for none
};

class Hud : public Node {
public:
    Hud(InGameDisplay& shared, HudHooks hooks = {});
    ~Hud() override;

    void initiate();
    // The title line and the counters (the level scene calls it after each player change).
    void update_display();
    // Redraws the invocation bar only (a new Glory level reaches further invocations).
    void update_invokes();
    InvokeBar* invoke_bar() const;
    void refresh_messages();
    // Redraws the message area and the counters when the log or the player changed since
    // they were last drawn: once a frame, and before the state is read.
    void refresh_changed();

    // The side panels: the player's buffs, the level's unit kinds, the allies' order.
    BuffDrawer* buff_drawer() const;
    UnitList* unit_list() const;
    OrderButton* order_button() const;
    void write_buffs();
    void update_unit_list();
    void update_order_button();
    bool unit_list_open() const;

    // The grid over this layer's buttons: the cursor to its start, then the columns.
    void setup_deckbuttons();
    void update_deckbuttons();

    IdleFacts idle_facts() const;
    bool is_idle() const { return idle_gate(idle_facts()); }

    // Character windows.
    std::vector<std::string> get_open_windows() const;
    std::vector<const Node*> open_window_nodes() const;
    void set_window(const std::string& kind, NodeRef window);  // an empty ref clears it
    bool open_inventory();
    bool open_traits();
    bool open_god();  // no gate
    bool open_prestige();

    // Modals. The openers pass the idle gate; pop-ups and the level-up screen do not.
    bool show_menu();
    bool show_log();
    void spawn_display(PopupContent c);
    LevelUpWindow& open_level_up(LevelUpDeps deps);
    const std::vector<ModalEntry>& modals() const { return modals_; }
    const PopupQueue& popups() const { return popups_; }
    PopupView* popup_view() const { return popup_view_.as<PopupView>(); }
    Node& pause_layer() { return *pause_layer_; }

    void toggle_messages();
    void set_hover(const std::string& type);
    void clear_hover();

    void state(Json& out) const;

    void update(double dt) override;
    void input(InputEvent& ev) override;

private:
    void push_modal(const std::string& kind, Node& n, const std::string& holder);
    void remove_modal(const Node* n);
    void prune_modals();
    void show_next_popup();
    void popup_dismissed();
    bool open_window(const std::string& kind, bool gated);

    InGameDisplay& shared_;
    Services& s_;
    HudHooks hooks_;
    Node* pause_layer_ = nullptr;
    std::vector<ModalEntry> modals_;
    std::vector<std::pair<std::string, NodeRef>> windows_;
    PopupQueue popups_;
    NodeRef popup_view_;
    NodeRef invoke_bar_, buff_drawer_, unit_list_, order_button_;
    bool deck_allowed() const;
    std::vector<std::vector<NodeRef>> map_columns() const;
    std::vector<std::vector<NodeRef>> map_shown_;
    bool deck_set_up_ = false;
    int deck_start_x_ = -1;     // the start column still to take, -1 for none  // the cursor has had its start with a player on the level  // the map's columns at the last fill
    std::vector<std::string> kind_titles() const;
    std::vector<std::string> kinds_shown_;  // the titles the unit-type list was built from
    // What the message area and the counters were last drawn from.
    uint64_t messages_seen_ = 0;
    uint64_t hover_seen_ = 0;
    UnitRef figures_of_;
    uint64_t figures_seen_ = 0, board_seen_ = 0;
    uint64_t board_revision() const { return hooks_.board_revision ? hooks_.board_revision() : 0; }
    // What of the HUD the other units change: the allies' order, the unit list, the grid.
    void update_board_parts();
    // The board's cells of the grid as last built, and the places they were built for: a
    // rebuild of the grid over the same places keeps them.
    NodeRef cells_node_;
    BoardPlaces cells_places_;
    std::vector<std::vector<NodeRef>> cells_shown_;
};

}  // namespace quelm
