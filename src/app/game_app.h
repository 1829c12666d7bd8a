#pragma once
// The game as a whole: the services, the world map, the sound, the root screen switcher
// and the screens of every layer, wired onto the platform's runtime.
#include <memory>
#include <optional>
#include <string>

#include "app/options.h"
#include "display/game_context.h"
#include "display/level_screen.h"
#include "core/outbox.h"
#include "core/root.h"
#include "core/services.h"
#include "core/settings.h"
#include "menus/poems.h"
#include "platform/runtime.h"

namespace quelm {

class Continent;
class SoundDirector;
class SoundPlayer;
class ServicesUnitWorld;
class EventRouters;
class SaveLoad;
class LiveRun;
class SaveRunStore;
class Graveyard;
class InGameDisplay;
class ILevelUpChoice;
class RunEndFlow;
class IRunEndFlow;
class CharacterWindows;
class Invocations;

// Where the game finds its data and resources: $QUELM_DATA_DIR, else the source tree's data/.
std::string default_data_dir();

class GameApp final : public IScreenFactory, public ISettingsTarget {
public:
    GameApp(const Options& opts, Services& services, Runtime& rt, SoundPlayer* player);
    ~GameApp() override;

    // Registers the screens, applies the settings, shows the title and starts the music.
    void start(const std::string& first_label = "first");
    // The two halves of start: everything before the first screen, then that screen.
    void prepare();
    void show_first(const std::string& label);

    Services& services() { return s_; }
    GameContext& context() { return *ctx_; }
    Root& root() { return *root_; }
    InGameDisplay& display() { return *display_; }
    ServicesUnitWorld& unit_world() { return *unit_world_; }
    RunEndFlow& run_end_flow() { return *run_end_flow_; }
    const PoemWords& poem_words() const { return poem_words_; }
    ScreenRegistry& registry() { return registry_; }
    LevelSetup& level_setup() { return level_setup_; }
    Runtime& runtime() { return rt_; }
    Screen* current_screen() const;

    // IScreenFactory
    void start_transition(const std::string& label) override;
    void reset_buttons() override;
    void free_current() override;
    void build(const std::string& label) override;
    void quit() override;
    // Scripted play's `open`: "older_start" (the older creation screen, in place of the
    // screen shown) or "older_inventory" (the older panel over the level in play). "" when
    // opened, else why not.
    std::string open_unlisted(const std::string& name);
    // The end of a run that is over but not yet left is written to the files.
    void record_ended_run();
    // Screens change at the next frame, without their veil (headless auto-play: nobody
    // watches, and nothing of the game moves while a veil runs).
    void set_quick_screen_changes(bool on) { quick_screen_changes_ = on; }
    bool quick_screen_changes() const { return quick_screen_changes_; }

    // ISettingsTarget
    void set_bus_volume(int bus, double db, bool mute) override;
    void set_fps_cap(int fps) override;
    void set_vsync(bool on) override;
    void set_fullscreen(bool on) override;

private:
    void frame(double dt);
    Json state_json() const;

    Options opts_;
    Services& s_;
    Runtime& rt_;
    SoundPlayer* player_;
    std::unique_ptr<Continent> continent_;
    std::unique_ptr<SoundDirector> director_;
    std::unique_ptr<Root> root_;
    std::unique_ptr<ServicesUnitWorld> unit_world_;
    std::unique_ptr<EventRouters> events_;
    std::unique_ptr<SaveLoad> save_;
    std::unique_ptr<LiveRun> live_run_;
    std::unique_ptr<SaveRunStore> store_;
    std::unique_ptr<Graveyard> graveyard_;
    std::unique_ptr<InGameDisplay> display_;
    std::unique_ptr<Invocations> invokes_;
    std::unique_ptr<ILevelUpChoice> level_up_choice_;
    std::unique_ptr<RunEndFlow> run_end_flow_;
    PoemWords poem_words_;  // read once: the map's lines and the score screen's poems
    std::unique_ptr<IRunEndFlow> quit_flow_;
    std::unique_ptr<CharacterWindows> windows_;
    std::unique_ptr<GameContext> ctx_;
    ScreenRegistry registry_;
    LevelSetup level_setup_;
    Node* screen_layer_ = nullptr;
    Node* overlay_ = nullptr;
    NodeRef current_;
    std::optional<std::string> pending_label_;  // a transition waiting for the next frame
    bool quick_screen_changes_ = false;
    std::unique_ptr<Outbox::Reader> watching_;  // the run's sounds are heard on every screen
};

// Fills the screen registry with the screens of every layer.
void register_screens(GameApp& app);

}  // namespace quelm
