#pragma once
// The widgets screens are built from. Each is a Node; build them with parent.add<T>(...).
#include <functional>
#include <optional>
#include <string>

#include "platform/node.h"
#include "platform/rich_text.h"

namespace quelm {

// A texture by resource path (or its procedural fallback) filling the node's size.
class Sprite : public Node {
public:
    Sprite(std::string name, std::string texture, Vec2 size = {32, 32});
    std::string texture;
    Color tint = kWhite;
    float rotation_deg = 0;
    std::optional<Rect> src;
    void draw(Canvas& canvas) override;
};

// Frames of a sheet (left to right, then down), or, when the sheet has no file, a
// procedural coloured burst named after it that lasts as long as the frames would.
class AnimatedSprite : public Node {
public:
    AnimatedSprite(std::string name, std::string sheet, Vec2 frame_size, int frames, double fps, bool loop = false);
    std::string sheet;
    Vec2 frame_size;
    int frames;
    double fps;
    bool loop;
    Color tint = kWhite;
    bool free_on_finish = false;
    std::function<void()> on_finished;

    void play();
    void stop() { playing_ = false; }
    bool playing() const { return playing_; }
    int frame() const;
    double duration() const { return fps > 0 ? frames / fps : 0; }
    double elapsed() const { return elapsed_; }

    void update(double dt) override;
    void draw(Canvas& canvas) override;
    bool is_animating() const override { return playing_; }

private:
    double elapsed_ = 0;
    bool playing_ = true;
};

// A rich-text layout kept until its text, width or font changes.
class CachedRichLayout {
public:
    const RichLayout& get(Canvas& canvas, const std::string& markup, float width, const Font& font);
    void invalidate() { valid_ = false; }
    int layouts() const { return layouts_; }

private:
    std::string text_;
    float width_ = -1;
    Font font_;
    RichLayout layout_;
    bool valid_ = false;
    int layouts_ = 0;
};

// Draws a layout with its top-left at `at`; runs without a colour take `color`.
void draw_rich(Canvas& canvas, const RichLayout& layout, Vec2 at, const Font& font, Color color);

// Rich text laid out to the node's width (wrapping unless wrap is false).
class RichLabel : public Node {
public:
    RichLabel(std::string name, std::string markup, Vec2 size, Font font = {});
    void set_text(std::string markup);
    const std::string& text() const { return text_; }
    Font font;
    Color color = kWhite;
    bool wrap = true;
    // Text taller than the label shows its last lines (the newest of a log), never spills.
    bool keep_last_lines = false;
    // The layout, made once per text, width and font (not every frame).
    const RichLayout& layout(Canvas& canvas) { return cache_.get(canvas, text_, wrap ? size.x : 0, font); }
    int layout_count() const { return cache_.layouts(); }
    void draw(Canvas& canvas) override;

private:
    std::string text_;
    CachedRichLayout cache_;
};

// A plain panel: fill and border. Stops the pointer by default.
class Panel : public Node {
public:
    Panel(std::string name, Rect r, Color fill = {20, 20, 28, 255}, Color border = {90, 90, 110, 255});
    Color fill, border;
    float border_width = 1;
    void draw(Canvas& canvas) override;
};

class Button : public Node {
public:
    Button(std::string name, std::string label, Rect r, Font font = {});
    std::string label;  // markup
    std::string icon;   // resource path drawn at the left, "" for none
    Font font;
    bool disabled = false;
    Color normal = {44, 44, 60, 255}, hover = {70, 70, 100, 255}, down = {30, 30, 44, 255},
          disabled_fill = {36, 36, 40, 255}, text_color = kWhite, border = {120, 120, 150, 255};
    std::function<void()> on_pressed, on_enter, on_exit;

    bool hovered() const { return hovered_; }
    bool is_down() const { return down_; }
    // Runs the press callback unless disabled.
    void press();

    void input(InputEvent& ev) override;
    void draw(Canvas& canvas) override;
    void mouse_entered() override;
    void mouse_exited() override;
    bool focusable() const override { return !disabled; }
    void activate() override { press(); }

private:
    bool hovered_ = false, down_ = false;
    CachedRichLayout caption_;
};

// Clips its content and scrolls it with the wheel. Put children under content().
class ScrollView : public Node {
public:
    ScrollView(std::string name, Rect r);
    Node& content() { return *content_; }
    float scroll() const { return scroll_; }
    void scroll_to(float y);
    float max_scroll() const;
    float wheel_step = 32;
    void input(InputEvent& ev) override;

private:
    Node* content_;
    float scroll_ = 0;
};

// One line of typed text.
class TextInput : public Node {
public:
    TextInput(std::string name, Rect r, Font font = {});
    std::string placeholder;
    size_t max_chars = 64;    // code points
    bool lowercase = false;   // ASCII letters only
    std::function<void(const std::string&)> on_changed, on_submit;
    std::function<void(bool)> on_focus;  // gained (true) or lost

    const std::string& text() const { return text_; }
    void set_text(std::string t);
    size_t caret() const { return caret_; }  // byte offset, at a code point boundary
    void set_caret(size_t byte_offset);
    bool focused() const { return focused_; }
    void set_focused(bool f);
    Font font;

    void input(InputEvent& ev) override;
    void draw(Canvas& canvas) override;

private:
    std::string text_;
    size_t caret_ = 0;
    bool focused_ = false;
};

class ProgressBar : public Node {
public:
    ProgressBar(std::string name, Rect r, double max_value = 100);
    double value = 0, max_value;
    Color fill = {80, 180, 90, 255}, background = {30, 30, 30, 255}, border = {100, 100, 100, 255};
    std::string caption;  // plain text centred on the bar
    Font font{12, false};
    double ratio() const;
    void draw(Canvas& canvas) override;
};

// A timer stepped by the frame loop; calls on_timeout when it runs out.
class Timer : public Node {
public:
    explicit Timer(std::string name = "Timer", double wait_time = 1, bool one_shot = true);
    double wait_time;
    bool one_shot;
    std::function<void()> on_timeout;
    void start(double secs = -1);
    void stop() { running_ = false; }
    bool is_stopped() const { return !running_; }
    double time_left() const { return running_ ? left_ : 0; }
    void update(double dt) override;
    std::optional<double> next_deadline() const override;

private:
    double left_ = 0;
    bool running_ = false;
};

enum class Ease { Linear, In, Out, InOut };
double ease(Ease e, double t);

// Moves, fades and tints nodes over time. Tracks run side by side, each after its delay.
class Tween : public Node {
public:
    explicit Tween(std::string name = "Tween");
    Tween& position(NodeRef target, Vec2 to, double secs, Ease e = Ease::Linear, double delay = 0);
    Tween& opacity(NodeRef target, float to, double secs, Ease e = Ease::Linear, double delay = 0);
    Tween& tint(NodeRef target, Color to, double secs, Ease e = Ease::Linear, double delay = 0);
    std::function<void()> on_finished;
    bool free_on_finish = true;
    bool running() const { return !finished_ && !tracks_.empty(); }
    void update(double dt) override;
    bool is_animating() const override { return running(); }

private:
    enum class Prop { Position, Opacity, Tint };
    struct Track {
        Prop prop = Prop::Position;
        NodeRef target;
        double secs = 0, delay = 0, t = 0;
        Ease e = Ease::Linear;
        bool started = false, done = false;
        Vec2 from_pos{}, to_pos{};
        float from_op = 0, to_op = 0;
        Color from_tint{}, to_tint{};
    };
    void apply(Track& tr, double k);
    std::vector<Track> tracks_;
    bool finished_ = false;
};

}  // namespace quelm
