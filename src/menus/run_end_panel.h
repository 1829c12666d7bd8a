#pragma once
// The run-end panel: hidden over the level screen until the run ends, then it fades in,
// completes the score record and shows who killed the character (or that it won), the
// cycle a victory opens and the glory won. Its quit files the character in the
// graveyard, clears the run and leads to the score screen; after a Path of Dust run it
// records the depth reached and leads back to the graveyard.
//
//   auto& panel = level_screen.add<RunEndPanel>(services, flow, hooks);
//   unit_world.run_end = &panel;   // Player::death_popup plays it
//
// Buttons (by name): Button_QuitGame, Button_View. Enter presses quit once it is played.
// The run's end is written to the files once, as soon as it is known to be left.
#include <cstdint>
#include <functional>
#include <string>

#include "board/unit_world.h"
#include "platform/json_util.h"
#include "platform/node.h"

namespace quelm {

struct Services;
class RunEndFlow;
class RichLabel;
class Sprite;
class Button;

// What the panel asks of the level scene and the display layer; each may be left unset.
struct RunEndHooks {
    // The idle gate's parts the engine flags do not tell (unset: false).
    std::function<bool()> level_paused, window_open, unit_list_open;
    std::function<void()> update_deckbuttons;  // the grid then leads to Button_QuitGame
    std::function<void()> clear_hover;         // hover description "none", then refreshed
    std::function<void(const std::string&)> play_sound;
    // Whether a pointer position lies on the board (a click there brings the panel back).
    std::function<bool(Vec2)> on_board;
    // Where the panel is installed as the end of the run; cleared when the panel goes.
    UnitWorld* world = nullptr;
};

class RunEndPanel : public Node, public IRunEnd {
public:
    static constexpr const char* kNodeName = "RunEndPanel";
    static constexpr double kFadeSeconds = 0.6;

    RunEndPanel(Services& s, RunEndFlow& flow, RunEndHooks hooks = {});
    ~RunEndPanel() override;

    // IRunEnd: `type` "death" (killer the last striker, or null) or "victory".
    void play_screen(const Unit* killer, const std::string& type) override;
    void erase_saved_run() override;

    // Quit: acts only once played, once, and while the board is idle; true when it went
    // through (the transition to "score" or "graveyard" has started).
    bool press_quit();
    // View: the panel steps aside and leaves the board in view; Enter, Tab, a right click
    // or a click on the board bring it back (Escape still opens the menu).
    void press_view();
    void show_again();
    bool viewing() const { return viewing_; }
    // The run's end in the files (the graveyard, the saved run, the Path of Dust depth),
    // once, however the run is then left: the panel's quit, the menu's, closing the game.
    void record_end();
    bool end_recorded() const { return end_recorded_; }
    // The idle gate: level not paused, engine neither paused nor active, no window open,
    // the unit-type list closed.
    bool idle() const;

    bool active() const { return active_; }
    bool scene_disabled() const { return scene_disabled_; }
    int64_t award() const { return award_; }
    const std::string& condition() const { return condition_; }
    const std::string& description() const;
    const std::string& description2() const;
    std::string picture() const;  // the Sprite's texture, "" for none
    Button& quit_button() { return *quit_; }
    Button& view_button() { return *view_; }

    // "run_end": active, disabled, condition, award, the two texts, picture, buttons.
    void state(Json& out) const;
    // The panel under `root`, if any (not one that is going).
    static RunEndPanel* find(Node& root);

    void input(InputEvent& ev) override;

private:
    void sound(const std::string& name) const;

    Services& s_;
    RunEndFlow& flow_;
    RunEndHooks hooks_;
    bool active_ = false, scene_disabled_ = false, viewing_ = false, end_recorded_ = false;
    int64_t award_ = 0;
    std::string condition_;
    Sprite* sprite_ = nullptr;
    RichLabel* description_ = nullptr;
    RichLabel* description2_ = nullptr;
    Button* quit_ = nullptr;
    Button* view_ = nullptr;
};

// Adds the run-end panel's state when a panel is in the tree (the app registers it once
// as a state extra).
void run_end_state(Node& root, Json& out);

}  // namespace quelm
