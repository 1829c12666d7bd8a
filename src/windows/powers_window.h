#pragma once
// The powers window: power points spent on powers (learn or level up), the known row with
// the prestige slot, ten element stalks, the generic traits, the learn popup, the random
// choice, search, keys and the pad's grid. Modal: it takes every key while open.
//
// Power buttons live under "Powers" and are named by row and title: "Powers/K_Aim" (known),
// "Powers/P_Champion" (the prestige slot), "Powers/S_Batform" (a stalk), "Powers/G_Stran"
// (the generic row). Other controls: "Button_Quit", "Button_Inventory", "Button_God",
// "Button_Prestige", "ButtonRandom", "Button_STR", "Button_DEX", "Button_WIL", "Search",
// "Popup/Button_Learn", "Button_Popup_Background".
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/json_util.h"
#include "platform/node.h"
#include "windows/window_grid.h"
#include "windows/powers.h"
#include "windows/window_kit.h"

namespace quelm {

class Player;
class Rng;
class DataTables;
class Button;
class Console;

struct PowersDeps {
    Console* console = nullptr;  // the search and grant lines
    std::function<Player*()> player;  // null once the player unit is gone
    const DataTables* tables = nullptr;
    Rng* rng = nullptr;
    bool testmode = false;
    std::function<void(const std::string&)> play_sound;
    std::function<void(const std::string& kind)> open_window;  // "inventory", "god", "prestige"
    std::function<void(const std::string& title, const std::string& name)> learn;  // the learning rules
    std::function<std::string()> gamepad_mode;
    std::function<void()> on_close;
    double repeat_interval = 1.0 / 15;
};

class PowersWindow : public PowerButtonHost {
public:
    enum class Row { Known, Prestige, Stalk, Generic };
    struct Entry {
        std::string name;  // node name under "Powers"
        Trait trait;
        Row row = Row::Stalk;
        bool locked = false;  // a stalk power not in TRAITS_UNLOCKED
        Color tint = kWhite;
    };

    explicit PowersWindow(PowersDeps deps);
    ~PowersWindow() override;

    // State besides the host's (names of entries; "" for none).
    std::string trait_selected, last_learned;

    void initiate();
    void refresh();  // the window's `update`
    void press_learn();
    void random_power();
    void open_prestige();
    void close();
    void highlight() override;
    void describe(const std::string& name) override { write_description(entry(name)); }
    void cycle_buttons_tab(int dir);
    void close_popup() override;
    void set_search(const std::string& text) override;
    // A press on a power button, by entry name.
    void press(const std::string& name);
    // Pointer on an info button: "STR", "DEX", "WIL", "prestige" or "random".
    void enter_info(const std::string& which);
    void leave_info(const std::string& which);

    // What the window shows (also for tests).
    const std::vector<Entry>& entries() const { return entries_; }
    const Entry* entry(const std::string& name) const;
    std::vector<std::string> buttons_tab() const;
    std::vector<std::string> names_in(Row row) const;
    const std::string& description() const { return description_; }
    const std::string& learn_text() const { return learn_text_; }
    bool learn_dimmed() const { return learn_dimmed_; }
    bool learn_shown() const { return learn_shown_; }
    bool random_shown() const { return random_shown_; }
    const std::string& elements_text() const { return elements_text_; }
    const std::string& points_text() const { return points_text_; }
    bool prestige_alarm() const { return alarm_; }
    bool plus_shown() const { return plus_shown_; }
    bool plus_lit() const { return plus_lit_; }
    std::vector<WindowGrid::Column> grid_columns() const;
    const WindowGrid& grid() const { return grid_; }
    Node* node_at(const std::string& path) const;

    void input(InputEvent& ev) override;
    void update(double dt) override;

private:
    Player* player() const { return deps_.player ? deps_.player() : nullptr; }
    void build();
    void add_trait(const Entry& e);
    void write_description(const Entry* e);
    void retint();
    void select_after_rebuild();
    void effect(const std::string& name, Node* at);
    void update_deck_selected();
    void grid_warp();
    bool pad_full() const;
    std::vector<PowerCandidate> pool() const;
    std::vector<const Entry*> pool_entries() const;
    Button* button_of(const std::string& name) const;

    PowersDeps deps_;
    WindowGrid grid_;
    std::vector<Entry> entries_;
    bool pad_last_ = false;
    bool learn_dimmed_ = false, learn_shown_ = true, random_shown_ = false;
    bool alarm_ = false, plus_shown_ = false, plus_lit_ = false;
    double tick_left_ = 0;
    std::string description_, learn_text_, elements_text_, points_text_, search_;
    Node* powers_ = nullptr;
    Node* popup_ = nullptr;
};

}  // namespace quelm
