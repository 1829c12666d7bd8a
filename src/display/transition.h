#pragma once
// The veils of dark squares laid over the screen area (the screen change, the lifting
// black when a level opens, the light dark of victory) and the coloured backdrop behind
// every screen. Each veil steps once per frame; its speed follows the short-animation
// setting, read every frame.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/node.h"
#include "platform/rng.h"

namespace quelm {

class Veil : public Node {
public:
    enum class Kind { Transition, FadeOut, FadeIn };
    static constexpr int kCols = 20, kRows = 10, kSquare = 65;

    // `short_animation` is asked each frame; empty means normal speed.
    Veil(std::string name, Kind kind, std::function<bool()> short_animation, uint64_t seed);

    // Adds one grid of squares (to any squares still there).
    void lay_grid();
    // The level's veils: the black lifted when the display layer opens, the victory dark.
    void fade_out() { lay_grid(); }
    void fade_in() { lay_grid(); }
    // One frame: the second change, then the first.
    void step();
    void update(double dt) override;
    void draw(Canvas& canvas) override;
    void input(InputEvent& ev) override;
    bool is_animating() const override { return !untouched_.empty() || !half_.empty(); }

    Kind kind() const { return kind_; }
    int rate() const;
    // Squares per frame of the first and the second change.
    int first_per_frame() const;
    int second_per_frame() const;
    size_t untouched() const { return untouched_.size(); }
    size_t half_done() const { return half_.size(); }
    int frames() const { return frames_; }
    // Every square still shown, with its opacity (black squares).
    struct Square {
        int c = 0, r = 0;
        float opacity = 0;
        bool freed = false;
    };
    const std::vector<Square>& squares() const { return squares_; }

protected:
    // A step left both lists empty. The fade-out hides itself for good.
    virtual void finished();

private:
    void first_change(Square& sq);
    void second_change(Square& sq);

    Kind kind_;
    std::function<bool()> short_animation_;
    Rng rng_;
    std::vector<Square> squares_;
    std::vector<size_t> untouched_, half_;
    int frames_ = 0;
};

// Darkens the screen and then has the root build the next screen.
class ScreenTransition : public Veil {
public:
    using NewScreen = std::function<void(const std::string& label)>;
    ScreenTransition(std::function<bool()> short_animation, uint64_t seed, NewScreen new_screen);

    // Remembers the label and lays the grid.
    void transition(const std::string& label);
    const std::string& label() const { return label_; }
    bool done() const { return done_; }

protected:
    void finished() override;

private:
    NewScreen new_screen_;
    std::string label_;
    bool done_ = false;
};

// Starts a screen transition under `overlay` unless one is already running there (a second
// request would switch screens twice and run the level-entry gains twice). True when started.
bool start_screen_transition(Node& overlay, const std::string& label, std::function<bool()> short_animation,
                             uint64_t seed, ScreenTransition::NewScreen new_screen);
// The transition running under `overlay`, or null.
ScreenTransition* running_transition(const Node& overlay);

// The coloured plane behind every screen.
class Backdrop : public Node {
public:
    // `color_setting` is asked each frame for the background_color value ("" when none).
    explicit Backdrop(std::function<std::string()> color_setting);
    // The colour of a setting value; none outside the table.
    static std::optional<Color> color_of(const std::string& value);
    Color color = kBlack;
    void update(double dt) override;
    void draw(Canvas& canvas) override;

private:
    std::function<std::string()> color_setting_;
};

}  // namespace quelm
