#pragma once
// The level's panel of the player's life, glory and the game-turn clock. It keeps what it
// shows as plain values (texts with markup, fills, tints), so tests read them headless;
// draw() paints them.
#include <functional>
#include <string>

#include "platform/node.h"
#include "platform/widgets.h"

namespace quelm {

class Unit;

// Where the level lays the panel: the side column right of the board, below the top-right
// buttons and the world map's swap button, so nothing under the board covers it.
// Clear of the level's kinds listed at the right edge (from x 984).
inline constexpr Rect kStatusBarsRect{616, 172, 360, 64};
// The rows of the big bars inside the panel.
inline constexpr float kGloryBarY = 0, kSpeedBarY = 12, kLifeBarY = 24, kBigBarHeight = 8;

// What the panel reads each time it is redrawn.
struct BarSource {
    bool has_player = false;
    double HP = 0, HP_max = 1, xp = 0, xp_needed = 1;
    int level = 1, charged_invokes = 0;
    double tick = 0, speed = 1;  // the player's ticks and speed
    double tick_new = 0;         // the game's clock
    bool game_turn_running = false;
    bool hide_big_bar = false;
};

// "[color=#ff8080]37 [color=#c0c0c0]/120 30%"
std::string life_text(double hp, double hp_max);
// "[right]" + one ankh per charged invocation + "  *" + level
std::string glory_label(int charged_invokes, int level);

class StatusBars : public Node {
public:
    static constexpr const char* kAnkh = "[img]Pev_Sprite/UI/Ankh.png[/img]";
    StatusBars();

    std::function<BarSource()> source;  // installed by the level screen

    void update_bars();
    void draw_speed();
    bool check_next_turn() const;
    void show_bars(bool hide);

    void update(double dt) override;
    void draw(Canvas& canvas) override;

    // What is shown.
    double glory_fill = 0, life_fill = 0, speed_fill = 0;
    std::string life, glory, turn_label;
    bool big_bars_shown = true, texts_shown = false;
    bool speed_green = false;  // green (0, 0.6, 0) when a game turn is next, else dark purple

private:
    BarSource read() const { return source ? source() : BarSource{}; }
    static bool next_turn_is_game_turn(const BarSource& b);
    CachedRichLayout life_cache_, glory_cache_, turn_cache_;
};

}  // namespace quelm
