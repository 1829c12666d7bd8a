// Veils of dark squares and the backdrop.
#include "display/transition.h"

#include <cmath>

namespace quelm {

namespace {
// Opacity each change leads to, per veil; a negative value frees the square.
struct VeilSpec {
    // Opacities run from 0 to 1. The multipliers are scaled by the rate to give the squares
    // changed per frame.
    float start, first, second;
    int first_mul, second_mul, rate, rate_short;
};
VeilSpec veil_spec(Veil::Kind k) {
    switch (k) {
        case Veil::Kind::Transition: return {0.f, 0.5f, 1.f, 4, 2, 2, 5};
        case Veil::Kind::FadeOut: return {1.f, 0.7f, -1.f, 6, 3, 4, 7};
        case Veil::Kind::FadeIn: return {0.f, 0.1f, 0.3f, 6, 3, 4, 7};
    }
    // Reached only by a value outside the enum; its squares would be fully transparent.
    return {0.f, 0.f, 0.f, 1, 1, 1, 1};
}
}  // namespace

Veil::Veil(std::string name, Kind kind, std::function<bool()> short_animation, uint64_t seed)
    : Node(std::move(name)), kind_(kind), short_animation_(std::move(short_animation)), rng_(seed) {
    // 20 columns and 10 rows of 65 make 1300 by 650, the same area the Backdrop covers.
    size = {kCols * kSquare, kRows * kSquare};
    pause_mode = PauseMode::Process;
    // Only the screen change keeps the pointer from what lies below.
    mouse_filter = kind == Kind::Transition ? MouseFilter::Stop : MouseFilter::Ignore;
    z = 4000;
}

int Veil::rate() const {
    const VeilSpec s = veil_spec(kind_);
    // The callback is tested before the call because calling an empty std::function throws.
    return short_animation_ && short_animation_() ? s.rate_short : s.rate;
}
int Veil::first_per_frame() const { return veil_spec(kind_).first_mul * rate(); }
int Veil::second_per_frame() const { return veil_spec(kind_).second_mul * rate(); }

void Veil::lay_grid() {
    const float start = veil_spec(kind_).start;
    for (int c = 0; c < kCols; ++c)
        for (int r = 0; r < kRows; ++r) {
            // The work lists hold indices into squares_, not pointers, since push_back may move
            // the squares. squares_ never shrinks, so the indices stay valid when another grid is
            // added.
            untouched_.push_back(squares_.size());
            squares_.push_back({c, r, start, false});
        }
}

void Veil::first_change(Square& sq) { sq.opacity = veil_spec(kind_).first; }

void Veil::second_change(Square& sq) {
    const float to = veil_spec(kind_).second;
    // The square is only flagged: erasing it would shift the indices held in the work lists.
    if (to < 0) sq.freed = true;
    else sq.opacity = to;
}

// The second change runs before the first, so a square never gets both in one frame. A Transition
// at normal rate 2 makes 8 first and 4 second changes per frame: its 200 squares are all touched
// after 25 steps, 104 of them still wait for the second change, and these take 26 more, 51 steps
// in all.
void Veil::step() {
    ++frames_;
    // Both counts are read once, so a setting changed mid-veil takes effect next frame.
    const int second = second_per_frame(), first = first_per_frame();
    for (int i = 0; i < second && !half_.empty(); ++i) {
        const size_t at = rng_.index(half_.size());
        second_change(squares_[half_[at]]);
        // Filling the gap with the last entry removes the pick without shifting the rest; the lost
        // order does not matter as picks are random.
        half_[at] = half_.back();
        half_.pop_back();
    }
    for (int i = 0; i < first && !untouched_.empty(); ++i) {
        const size_t at = rng_.index(untouched_.size());
        first_change(squares_[untouched_[at]]);
        // The index must be copied to half_ before the next line overwrites its slot.
        half_.push_back(untouched_[at]);
        untouched_[at] = untouched_.back();
        untouched_.pop_back();
    }
    // Also true when no grid was laid, so lay_grid() has to come before the first step. While both
    // lists stay empty, each further step calls finished() again.
    if (untouched_.empty() && half_.empty()) finished();
}

void Veil::finished() {
    // The other two kinds end with their squares still dark and stay visible.
    if (kind_ == Kind::FadeOut) visible = false;
}

void Veil::update(double /*dt*/) {
    if (!is_going()) step();
}

void Veil::draw(Canvas& canvas) {
    for (const Square& sq : squares_) {
        if (sq.freed || sq.opacity <= 0) continue;
        canvas.fill_rect({float(sq.c * kSquare), float(sq.r * kSquare), float(kSquare), float(kSquare)},
                         kBlack.with_alpha(sq.opacity));
    }
}

void Veil::input(InputEvent& ev) {
    if (kind_ == Kind::Transition && ev.is_pointer() && global_rect().contains(ev.pos)) ev.consume();
}

ScreenTransition::ScreenTransition(std::function<bool()> short_animation, uint64_t seed, NewScreen new_screen)
    : Veil("Transition", Kind::Transition, std::move(short_animation), seed), new_screen_(std::move(new_screen)) {}

void ScreenTransition::transition(const std::string& label) {
    label_ = label;
    lay_grid();
}

void ScreenTransition::finished() {
    if (done_) return;
    // Set before the callback so that repeated calls end at the check above, and so that
    // running_transition() no longer counts this veil if the callback asks for another change.
    done_ = true;
    queue_free();
    // Members are still read after queue_free(), which relies on the node being deleted later and
    // not at once.
    if (new_screen_) new_screen_(label_);
}

ScreenTransition* running_transition(const Node& overlay) {
    // Looks at direct children only. A transition that is done or being freed does not block a new
    // one.
    for (const auto& c : overlay.children()) {
        auto* t = dynamic_cast<ScreenTransition*>(c.get());
        if (t && !t->done() && !t->is_going()) return t;
    }
    return nullptr;
}

bool start_screen_transition(Node& overlay, const std::string& label, std::function<bool()> short_animation,
                             uint64_t seed, ScreenTransition::NewScreen new_screen) {
    if (running_transition(overlay)) return false;
    auto& t = overlay.add<ScreenTransition>(std::move(short_animation), seed, std::move(new_screen));
    // Lays the grid; without it the first step would find both lists empty and switch screens at
    // once.
    t.transition(label);
    return true;
}

Backdrop::Backdrop(std::function<std::string()> color_setting)
    : Node("Backdrop"), color_setting_(std::move(color_setting)) {
    size = {Veil::kCols * Veil::kSquare, Veil::kRows * Veil::kSquare};
    pause_mode = PauseMode::Process;
    z = -4000;
}

std::optional<Color> Backdrop::color_of(const std::string& value) {
    struct Entry {
        const char* name;
        double r, g, b;
    };
    static constexpr Entry kTable[] = {{"black", 0, 0, 0},          {"brown", 0.1, 0.05, 0},
                                       {"green", 0, 0.1, 0.05},     {"blue", 0.05, 0, 0.1},
                                       {"grey", 0.15, 0.15, 0.15},  {"red", 0.2, 0.05, 0.05},
                                       {"lightblue", 0.05, 0.2, 0.2}, {"lightbrown", 0.2, 0.15, 0.05},
                                       {"lightpurp", 0.15, 0.05, 0.2}};
    // Rounds to the nearest byte: 0.05 * 255 = 12.75 becomes 13, where a plain cast would give 12.
    auto byte = [](double v) { return uint8_t(std::lround(v * 255)); };
    for (const Entry& e : kTable)
        if (value == e.name) return Color{byte(e.r), byte(e.g), byte(e.b), 255};
    return std::nullopt;
}

void Backdrop::update(double /*dt*/) {
    if (!color_setting_) return;
    // A value outside the table, including the empty one, keeps the colour shown so far, which
    // starts as black.
    if (auto c = color_of(color_setting_())) color = *c;
}

void Backdrop::draw(Canvas& canvas) { canvas.fill_rect(rect(), color); }

}  // namespace quelm
