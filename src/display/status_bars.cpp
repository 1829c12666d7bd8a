/*
 * Turns a fresh BarSource snapshot into stored texts, fills and tints, which draw() later paints
 * without asking the source again. update_bars() refreshes life and glory, draw_speed() the
 * clock's fill, and update() the tint, the turn label and the big bars' visibility. Fills and the
 * life and glory texts therefore stay as they were until their own method is called again.
 */
#include "display/status_bars.h"

#include <algorithm>
#include <cstdint>

#include "platform/json_util.h"
#include "platform/widgets.h"
#include "core/text.h"

namespace quelm {

namespace {


constexpr Color kGreen{0, 153, 0, 255};
constexpr Color kPurple{77, 51, 77, 255};

}  // namespace

std::string life_text(double hp, double hp_max) {
    // Life below nothing reads as nothing: the overkill is not the player's to see here.
    hp = std::max(hp, 0.0);
    // A maximum of zero or less gives 0% instead of a division by zero.
    const double pct = hp_max > 0 ? hp / hp_max * 100.0 : 0.0;
    return "[color=#ff8080]" + whole_text(hp) + " [color=#c0c0c0]/" + whole_text(hp_max) + " " + whole_text(pct) + "%";
}

std::string glory_label(int charged_invokes, int level) {
    std::string s = "[right]";
    for (int i = 0; i < charged_invokes; ++i) s += StatusBars::kAnkh;
    return s + "  *" + std::to_string(level);
}

StatusBars::StatusBars() : Node("GameBars") { size = {kStatusBarsRect.w, kStatusBarsRect.h}; }

void StatusBars::update_bars() {
    const BarSource b = read();
    if (!b.has_player) return;
    glory_fill = b.xp_needed > 0 ? std::clamp(b.xp / b.xp_needed, 0.0, 1.0) : 0.0;
    life = life_text(b.HP, b.HP_max);
    life_fill = b.HP > 0 && b.HP_max > 0 ? std::clamp(b.HP / b.HP_max, 0.0, 1.0) : 0.0;
    glory = glory_label(b.charged_invokes, b.level);
    texts_shown = true;
    show_bars(b.hide_big_bar);
}

void StatusBars::draw_speed() {
    const BarSource b = read();
    speed_fill = b.tick_new / 100.0;
    // A running game turn shows the clock full, whatever tick_new has reached.
    if (speed_fill >= 1.0 || b.game_turn_running) speed_fill = 1.0;
}

bool StatusBars::check_next_turn() const { return next_turn_is_game_turn(read()); }

bool StatusBars::next_turn_is_game_turn(const BarSource& b) {
    if (!b.has_player) return false;
    const double game_left = (100.0 - b.tick_new) / 5.0;
    // Tested before the division below: a player without speed never fills the gauge, so the game
    // turn comes first.
    if (b.speed <= 0) return true;
    // Both sides are the time left to reach 100. With tick_new 50 the game needs 50 / 5 = 10; a
    // player at tick 40 with speed 6 needs 60 / 6 = 10, and the tie goes to the game turn.
    return game_left <= (100.0 - b.tick) / b.speed;
}

void StatusBars::show_bars(bool hide) { big_bars_shown = !hide; }

void StatusBars::update(double) {
    const BarSource b = read();
    if (!b.has_player) return;
    show_bars(b.hide_big_bar);
    speed_green = b.game_turn_running || next_turn_is_game_turn(b);
    turn_label = speed_green ? "[right]-> turn" : "";
}

void StatusBars::draw(Canvas& canvas) {
    const Font font{14};
    auto bar = [&](float y, double fill, Color c) {
        canvas.fill_rect({0, y, size.x, kBigBarHeight}, {30, 30, 30, 255});
        // draw_speed() caps its fill only at the top, so the lower bound is applied here.
        canvas.fill_rect({0, y, static_cast<float>(size.x * std::clamp(fill, 0.0, 1.0)), kBigBarHeight}, c);
        canvas.rect_outline({0, y, size.x, kBigBarHeight}, {90, 90, 90, 255});
    };
    if (big_bars_shown) {
        bar(kGloryBarY, glory_fill, {200, 180, 60, 255});
        bar(kSpeedBarY, speed_fill, speed_green ? kGreen : kPurple);
        bar(kLifeBarY, life_fill, {200, 40, 40, 255});
    }
    if (texts_shown) {
        // Life and glory share the row at y 36: life starts at the left while glory's [right] tag
        // pushes it to the other end.
        draw_rich(canvas, life_cache_.get(canvas, life, size.x, font), {0, 36}, font, kWhite);
        draw_rich(canvas, glory_cache_.get(canvas, glory, size.x, font), {0, 36}, font, kWhite);
        draw_rich(canvas, turn_cache_.get(canvas, turn_label, size.x, font), {0, 54}, font, kWhite);
    }
}

}  // namespace quelm
