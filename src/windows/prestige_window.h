#pragma once
// The prestige window: every prestige class of the generic trait table in 32-pixel cells,
// the available ones lit, a description with the requirement, a popup with "Become!", a
// search, keys and the pad's grid. Every way out opens the powers window again.
//
// Class buttons are "List/C_<title>"; other controls "Button_Quit", "Search",
// "Popup/Button_Learn", "Button_Popup_Background".
#include <functional>
#include <string>
#include <vector>

#include "core/records.h"
#include "platform/node.h"
#include "windows/window_grid.h"
#include "windows/window_kit.h"

namespace quelm {

class Player;
class DataTables;
class PlayerSheet;
class Button;
class Console;

struct PrestigeDeps {
    Console* console = nullptr;  // the search and grant lines
    std::function<Player*()> player;
    const DataTables* tables = nullptr;
    PlayerSheet* sheet = nullptr;
    bool testmode = false;
    std::function<std::vector<std::string>()> feats;  // the profile's won titles
    std::function<bool()> victory_markers;
    std::function<std::string()> gamepad_mode;
    std::function<void(const std::string&)> play_sound;
    std::function<void(const std::string& kind)> open_window;  // "traits"
    std::function<void(const std::string& title, const std::string& name)> learn;
    std::function<void()> on_close;
};

class PrestigeWindow : public PowerButtonHost {
public:
    struct Entry {
        std::string name;  // "C_<title>"
        Trait trait;
        int index_x = 1;   // column number in the list
        int row = 0;
        bool available = false;
        bool lit = true;   // full brightness (else 30 %)
    };

    explicit PrestigeWindow(PrestigeDeps deps);
    ~PrestigeWindow() override;

    static constexpr int kAutoBufferMax = 15;

    void initiate();
    void highlight() override;
    void describe(const std::string& name) override { write_description(entry(name)); }
    void write_description(const Entry* e);
    void cycle_selection();
    void close_popup() override;
    void learn_prestige(const std::string& name);
    void set_search(const std::string& text) override;
    void press(const std::string& name);
    void back_to_powers();
    void close();

    const std::vector<Entry>& entries() const { return entries_; }
    const Entry* entry(const std::string& name) const;
    const std::string& description() const { return description_; }
    const std::string& action_line() const { return action_line_; }
    const std::string& elements_text() const { return elements_text_; }
    bool victory_shown(const std::string& name) const;
    std::vector<WindowGrid::Column> grid_columns() const;
    const WindowGrid& grid() const { return grid_; }

    void input(InputEvent& ev) override;
    void update(double dt) override;

private:
    Player* player() const { return deps_.player ? deps_.player() : nullptr; }
    bool won(const std::string& title) const;
    void update_deck_selected();
    Button* button_of(const std::string& name) const;

    PrestigeDeps deps_;
    WindowGrid grid_;
    std::vector<Entry> entries_;
    std::string description_, action_line_, elements_text_;
    Node* popup_ = nullptr;
};

}  // namespace quelm
