#pragma once
// The level screen: one floor of a map tile, or the path landing. It makes the level the
// current one and has the game build its floor (one step per timer timeout in play, at
// once headless), steps the turn engine once per frame, runs the game turn after every
// engine step, repeats held auto-play keys, and answers the board's clicks. Drawing is
// the board view's.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/game_context.h"
#include "board/floor_builder.h"
#include "board/level_generator.h"
#include "display/outbox_drain.h"
#include "board/player_controller.h"
#include "core/interfaces.h"
#include "core/level_play.h"
#include "platform/geom.h"

namespace quelm {

class BoardView;
class StatusBars;
class LogPanel;
class Timer;

// What every level screen of a run is built with: the floor's setup and the screen's own.
// The app keeps one for the run.
struct LevelSetup : FloorSetup {
    ControllerHooks controller;
    // What the generator reads; unset: default_level_input.
    std::function<LevelGenInput(GameContext&)> gen_input;
    LevelRunStats stats;
    double repeat_interval = 0.05;    // the held-key repeat timer
    double generate_interval = 0.01;  // one generator step per timeout
};

class BoardEffects;

// The generator's input from the run state, the world map's current tile and the tables.
LevelGenInput default_level_input(GameContext& ctx);

// What the board shows of one tile after update().
struct TileLook {
    bool main_active = true, interact_active = false;
    bool dimmed = false;        // tinted 0.3 grey
    bool glitter = false;       // stairs or a pile once the floor is clear
    Color glitter_color = kWhite;
    bool grave = false, pile_marker = false;
    bool resident_hidden = false, resident_dimmed = false, resident_takes_mouse = false;
    Color resident_tint = kWhite;  // enemy red / pale red, ally yellow / pale yellow
};

struct FloatingText {
    std::string text;  // with markup: color + text
    TileRef tile;
    int frames_left = 75;
};

class LevelScreen : public Screen, public ILevelScreen, public IBoardPress, public BoardCues {
public:
    static constexpr int kHoldTicks = 15;   // auto_buffer_max
    static constexpr double kAutoLifeShare = 0.2;

    LevelScreen(GameContext& ctx, LevelSetup& setup);
    explicit LevelScreen(GameContext& ctx);  // with a setup of its own (no units, no run counters)
    ~LevelScreen() override;

    // Screen
    std::string label() const override { return "game"; }
    void state(Json& out) const override;
    bool waiting_for_player() const override;

    // The level's play state: its pause, game turns, kinds, stairs and presses. It stays
    // this screen's level's own after the level is no longer played.
    LevelPlay& play() const { return *play_; }

    // ILevelScreen: what the play has this screen redraw.
    void units_updated() override;
    void looks_changed() override { looks_dirty_ = true; }
    void bars_changed() override;
    void floating_text(TileRef tile, const std::string& color, const std::string& text) override {
        add_floating(tile, color, text);
    }

    // BoardCues: the board's events of the outbox, to the board view and its effects.
    void show(const OutboxEvent& e) override;

    // IBoardPress: the tile click areas (the presses are the play's).
    void tile_pressed(TileRef tile, bool interact) override { play_->tile_pressed(tile, interact); }
    void tile_enter(TileRef tile) override { play_->tile_enter(tile); }
    void pickup_pile(TileRef tile) override { play_->pickup_pile(tile); }
    bool takes_mouse(TileRef tile, bool interact) const override;
    bool pile_refused(TileRef tile) const override { return play_->pile_refused(tile); }

    // A click on the board (the view calls it): the checks of a click, then enter/pressed.
    void tile_clicked(TileRef tile, bool interact);
    void unit_clicked(UnitRef unit);

    // Level scene operations.
    // The units update themselves, then the board, its revision and the bars follow.
    void update_game();
    // Grows at each update_game: the board (its units, their figures) may have changed.
    uint64_t board_revision() const { return board_revision_; }
    void level_cleared() { play_->level_cleared(); }
    void swap_weapons();
    void add_floating(TileRef tile, const std::string& color, const std::string& text);
    void play(const std::string& sound);

    // Not paused, the engine neither paused nor active, a living player: commands count.
    bool board_idle() const;
    // Steps the engine as the frames would, one step after another without waiting for
    // them, until it waits for the player, a pop-up holds it, the level is left, or `stop`
    // (asked after every step) says so; the outbox is drained on the way. Returns the steps.
    int64_t run_engine(const std::function<bool()>& stop = {});
    // The player's keys: a direction, "pass" or "enter", or an auto-play label; ignored
    // unless the board is idle.
    void command(const std::string& label);
    // One timeout of the held-key repeat timer with what is held now.
    void repeat_tick(const std::function<bool(const std::string&)>& held);

    bool generating() const { return !floor_.finished(); }
    // The game's builder of this screen's floor (generation, placement).
    FloorBuilder& floor() { return floor_; }
    const TileLook& look(TileRef t) const;
    const TileLook& look(int x, int y) const;
    Level* level() const;
    Unit* player() const;
    PlayerController& controller() { return controller_; }
    GameContext& context() { return ctx_; }
    LevelSetup& setup() { return setup_; }
    const LevelPlan& plan() const { return floor_.plan(); }
    int turn_number() const { return play_->turn_number(); }
    const std::vector<FloatingText>& floating() const { return floating_; }
    BoardView* board_view() const { return view_; }
    BoardEffects* effects() const { return effects_.get(); }

    // What the screen's keys and markers keep.
    int auto_buffer = 0;
    bool virt_mouse_right = false;
    bool show_range = false;  // red markers of the hovered unit's reach

    void update(double dt) override;
    void input(InputEvent& ev) override;

private:
    void update_tiles();
    void ensure_looks() const;
    bool alive_here() const;

    GameContext& ctx_;
    LevelSetup& setup_;
    Services& s_;
    std::shared_ptr<LevelPlay> play_;
    FloorBuilder floor_;
    PlayerController controller_;
    double gen_clock_ = 0, repeat_clock_ = 0;
    mutable std::vector<TileLook> looks_ = std::vector<TileLook>(kLevelWidth * kLevelHeight);
    mutable bool looks_dirty_ = true;
    uint64_t board_revision_ = 0;
    // While run_engine steps unwatched, the bars are filled once at its end, not per step.
    bool bars_deferred_ = false, bars_pending_ = false;
    std::unique_ptr<LevelSetup> own_setup_;
    std::unique_ptr<BoardEffects> effects_;
    Outbox::Reader watching_;  // the outbox keeps events while the level is shown
    mutable std::vector<FloatingText> floating_;
    mutable std::vector<std::string> floating_log_, sounds_;
    BoardView* view_ = nullptr;
    StatusBars* bars_ = nullptr;
    LogPanel* log_ = nullptr;
};

std::unique_ptr<Screen> make_level_screen(GameContext& ctx);
std::unique_ptr<Screen> make_level_screen(GameContext& ctx, LevelSetup& setup);
// The builder the app registers under "game"; the setup outlives every level screen.
ScreenBuilder level_screen_builder(LevelSetup& setup);

}  // namespace quelm
