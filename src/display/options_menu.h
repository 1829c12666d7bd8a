#pragma once
// The options menu: toggles, cycled values, volumes, backdrop colours, the gamepad mode,
// restore, two information panels and, in game only, the quit flows. The labels and the
// presses are plain functions over the settings; the quit flow is a plan, then its steps.
#include <functional>
#include <string>
#include <vector>

#include "display/button_grid.h"
#include "platform/node.h"

namespace quelm {

struct Services;
class SettingsProfile;

// The controls that show a setting, in the order the menu writes them.
struct OptionControl {
    const char* control;
    const char* key;
};
const std::vector<OptionControl>& option_toggles();  // the true/false ones
// The colour buttons and the backdrop name each sets.
const std::vector<OptionControl>& option_colors();

// The caption of a control for the current settings ("" for one without a caption).
std::string option_label(const SettingsProfile& st, const std::string& control);
// A press on a control: changes the setting (values wrap within their lists), applies and
// saves the profile. `pad_allowed`: the gamepad may drive the grid. False for an unknown control.
bool option_press(SettingsProfile& st, const std::string& control, bool pad_allowed = true);
std::string music_line(const SettingsProfile& st);
std::string sound_line(const SettingsProfile& st);

// The quit button's caption in game.
struct QuitFacts {
    bool on_path = false, dust = false, dead = false, victorious = false, winners_only = false;
    std::string name;
    int64_t floor = 0;
};
std::string quit_label(const QuitFacts& f);

// What quitting does, step by step.
struct QuitPlan {
    bool save_run = false, erase_run = false;
    std::string score_condition;  // "" none, else "death", "victory" or "abandon"
    bool graveyard_add = false;
    bool dust_key = false;
    std::string next_screen = "start";
};
QuitPlan plan_quit(const QuitFacts& f);

// The score screen's and the graveyard's part of a quit, installed by their issues.
class IRunEndFlow {
public:
    virtual ~IRunEndFlow() = default;
    virtual void build_score(const std::string& condition) = 0;  // build_score_elements + "condition"
    virtual void graveyard_add_player() = 0;
    virtual void dust_key(const std::string& name, int64_t floor) = 0;
};

// Facts of the current run from the services (world state, settings, the player).
QuitFacts quit_facts(Services& s, bool player_dead);
// Runs a plan: saved run through the world state's store, score and graveyard through
// `flow`, then the sheet and the level data are cleared and the transition starts.
void execute_quit(Services& s, const QuitPlan& plan, IRunEndFlow* flow, const QuitFacts& f);

struct OptionsMenuDeps {
    Services& s;
    IRunEndFlow* run_end = nullptr;
    std::function<bool()> pad_allowed;          // unset: true
    std::function<bool()> game_on_screen;       // unset: a level screen is current
    std::function<bool()> player_dead;          // unset: no live player unit
    std::function<void(const std::string&)> play_sound;
    std::function<void()> on_settings_changed;  // root's auto-level label, the backdrop
    std::function<void()> on_close;             // the opener releases the engine
    std::function<void()> on_quit;              // after a quit ran (hover cleared, engine released)
};

class OptionsMenu : public Node {
public:
    explicit OptionsMenu(OptionsMenuDeps deps);
    ~OptionsMenu() override;
    void write_menu(const std::string& label);  // "game" or "start"
    void close();
    // Quits the run; does nothing unless the menu was opened in game over a game.
    bool quit();
    const std::string& saved_label() const { return saved_label_; }
    const std::string& topscreen() const { return topscreen_; }
    void open_panel(const std::string& name);  // "Controls" or "Guide"
    void close_panel();
    bool closed() const { return scene_disabled_; }
    // The opener's release: runs on close and on quit.
    void set_release(std::function<void()> f) {
        deps_.on_close = f;
        deps_.on_quit = std::move(f);
    }
    void input(InputEvent& ev) override;
    void update(double dt) override;
    // The pad's grid over the menu: the normal form, or the open panel's close button.
    const ButtonGrid& grid() const { return grid_; }
    void draw(Canvas& canvas) override;

private:
    void press(const std::string& control);
    void write_options();
    void lay_out_grid();
    OptionsMenuDeps deps_;
    ButtonGrid grid_;
    std::string saved_label_ = "game";
    std::string topscreen_;
    bool scene_disabled_ = false;
};

}  // namespace quelm
