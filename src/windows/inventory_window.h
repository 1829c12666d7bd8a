#pragma once
// The inventory window: six slots, the bag, traits, buffs, the stats panel and the
// description area over the level, with its command popup (1 wield/wear/put in bag,
// 2 off hand/swap, 3 sacrifice). It is modal: it takes every key while it is open, so the
// board never sees the key that closes it. Every element is a Button with a stable name
// ("Slot_main", "Bag_0", "Trait_<title>", "Buff_0", "Info_<title>", "Equip", "Equip2",
// "Destroy", "Cancel", "Button_Close", "Button_Magi", "Button_God", "Button_SWAP",
// "Button_Drop", "ButtonStates"), so scripts can click them.
//
// The rules live in equipment.h and the texts in item_texts.h; this file is the view.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/json_util.h"
#include "platform/node.h"
#include "windows/window_grid.h"
#include "board/equipment.h"
#include "windows/item_texts.h"

namespace quelm {

class Player;
class Button;

struct InventoryDeps {
    std::function<Player*()> player;        // null once the player unit is gone
    std::function<bool()> floor_cleared;    // unset: false
    std::function<void()> update_game;      // the level display after wield, wear, put in bag, swap
    std::function<void(const std::string&)> play_sound;
    std::function<void(const std::string& kind)> open_window;  // "traits", "god"
    std::function<std::string()> gamepad_mode;                 // "full", "none" ...
    std::function<void(const std::string&, const std::string&)> add_message;
    LoweredFn lowered;                      // StatMods::check of a stat is -1 or less
    TextLookups look;
    Json info_table = Json::object();
    std::string skin_sprite;                // the character sheet's body sprite
    std::function<void()> on_close;         // the opener forgets the window and releases the engine
    double repeat_interval = 1.0 / 15;      // seconds per tick of the held-key repeat
};

// One command of the popup for the hovered element.
struct PopupCommand {
    bool visible = true;
    bool lit = false;
    std::string label;
};
std::array<PopupCommand, 3> popup_commands(const Player& p, const std::string& hovered);

class InventoryWindow : public Node {
public:
    explicit InventoryWindow(InventoryDeps deps);
    ~InventoryWindow() override;

    // Window state (the labels of equipment.h: "main" ... "leg", "0bag", trait titles ...).
    std::string focused_button = "main";
    std::string hovered_button = "none";
    bool popup_visible = false;
    bool MODE_DROP = false;
    bool destroy_hovered = false;
    bool is_typing = false;
    int auto_buffer = 0;

    void initiate();
    void refresh();  // the window's `update`
    void highlight_focused();
    void close();
    bool closed() const { return closed_; }

    // Commands.
    void equip1();
    void equip2();
    void destroy();
    void swap_weapons();
    void cycle_buttons_tab(int step);
    void toggle_popup();
    void set_search(const std::string& text);

    // What the window shows (also for tests).
    std::vector<std::string> buttons_tab() const;
    std::string resolved_hover() const { return hovered_button == "none" ? focused_button : hovered_button; }
    const std::string& description() const { return description_; }
    const std::string& states_line() const { return states_line_; }
    const std::string& last_notice() const { return last_notice_; }
    bool bag_lit(size_t index) const;  // false when the search darkens it
    // The pad's columns as the highlight builds them (node paths in the window).
    std::vector<WindowGrid::Column> grid_columns() const;
    const WindowGrid& grid() const { return grid_; }
    // A child by path, skipping buttons already thrown away by a rebuild.
    Node* node_at(const std::string& path) const;

    void input(InputEvent& ev) override;
    void update(double dt) override;
    std::optional<double> next_deadline() const override;

private:
    Player* player() const { return deps_.player ? deps_.player() : nullptr; }
    EquipEnv env() const;
    void apply(const EquipOutcome& o, Node* refusal_at);
    void build();
    void draw_slots();
    void rebuild_bag();
    void rebuild_traits();
    void rebuild_info();
    void rebuild_buffs();
    void highlight_bag();
    void write_descriptions();
    void draw_doll();
    void notice(const std::string& text, const std::string& color, Node* at);
    void effect(const std::string& name, Node* at);
    void flash(const std::string& layer);
    Node* element_of(const std::string& label) const;
    void hover(const std::string& label);
    void unhover();
    void sound(const char* name) const;
    void grid_to(const std::string& label);
    // A callback that runs `fn` on this window while it is alive and open.
    template <class F>
    std::function<void()> bind(F fn);
    void wire_hover(Button& b, const std::string& label);  // enter hovers `label`, exit clears
    void grid_warp();
    std::string path_of(const std::string& label) const;
    bool pad_full() const;

    InventoryDeps deps_;
    WindowGrid grid_;
    bool closed_ = false;
    bool pad_last_ = false;
    double tick_left_ = 0;
    std::string description_, states_line_, last_notice_, search_;
    std::vector<std::string> trait_titles_, info_titles_;
    std::vector<bool> bag_lit_;
    Node* bag_box_ = nullptr;
    Node* trait_box_ = nullptr;
    Node* info_box_ = nullptr;
    Node* buff_box_ = nullptr;
    Node* popup_ = nullptr;
};

}  // namespace quelm
