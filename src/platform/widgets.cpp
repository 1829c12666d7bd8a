/*
 * Draws and steps the widgets screens are built from: labels, sprites, buttons, a scroll view, a
 * text field, a bar, timers and tweens. Input events change a widget's state and may run its
 * callbacks, update() moves time on for sprites, timers and tweens, and draw() paints from the
 * resulting state in the node's own coordinates. RichLabel and Button share the cached layout and
 * draw_rich(). Callbacks run after the widget has settled its own state; the press, hover, finish
 * and timeout ones run from a copy, so they may replace themselves.
 */
#include "platform/widgets.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace quelm {

// --- rich text ----------------------------------------------------------------------------

const RichLayout& CachedRichLayout::get(Canvas& canvas, const std::string& markup, float width, const Font& font) {
    // The cheap comparisons come before the text. The canvas is not part of the key, so if its
    // font metrics change, invalidate() has to be called. The returned reference is to the cache's
    // own layout, which the next miss overwrites.
    if (valid_ && width == width_ && font == font_ && markup == text_) return layout_;
    text_ = markup;
    width_ = width;
    font_ = font;
    RichStyle style;
    style.max_width = width;
    style.line_height = canvas.line_height(font);
    // Inline images are squares as tall as a text line, so they don't push lines apart.
    style.image_size = style.line_height;
    layout_ = layout_rich(tokenize_rich(markup), style,
                          [&](std::string_view s) { return canvas.measure_text(std::string(s), font).x; });
    valid_ = true;
    ++layouts_;
    return layout_;
}

// `font` must be the one the layout was measured with, or runs overlap or leave gaps.
void draw_rich(Canvas& canvas, const RichLayout& layout, Vec2 at, const Font& font, Color color) {
    float lh = canvas.line_height(font);
    for (const RichLine& line : layout.lines) {
        for (const RichItem& it : line.items) {
            Vec2 p{at.x + it.x, at.y + line.y};
            if (it.image) {
                TextureDraw td;
                td.tint = it.color.value_or(kWhite);
                // An image is a square of side it.w, centred in the line: with a line of 20 and a
                // side of 16 it starts 2 lower. It ignores `color` and stays white unless its run
                // has a colour of its own.
                canvas.texture(it.text, {p.x, p.y + (lh - it.w) / 2, it.w, it.w}, td);
            } else {
                canvas.text(it.text, p, font, it.color.value_or(color));
            }
        }
    }
}

RichLabel::RichLabel(std::string n, std::string markup, Vec2 sz, Font f) : Node(std::move(n)), font(f), text_(std::move(markup)) {
    size = sz;
}

void RichLabel::set_text(std::string markup) { text_ = std::move(markup); }

void RichLabel::draw(Canvas& canvas) {
    const RichLayout& l = layout(canvas);
    const float lh = canvas.line_height(font);
    // Without keep_last_lines, text that is too tall is drawn from the top and runs past the
    // bottom edge.
    if (!keep_last_lines || l.lines.empty() || l.lines.back().y + lh <= size.y) {
        draw_rich(canvas, l, {}, font, color);
        return;
    }
    // Shift up so the last line ends at the bottom; lines that would start above the top go.
    const float shift = size.y - (l.lines.back().y + lh);
    // The lines are copied so the cached layout stays whole. With five lines of 20 in a label 50
    // high, shift is 50 - 100 = -50: the lines at 0, 20 and 40 would start above the top and go,
    // those at 60 and 80 land at 10 and 30. A label lower than one line shows nothing.
    RichLayout shown;
    for (const RichLine& line : l.lines)
        if (line.y + shift >= 0) shown.lines.push_back(line);
    draw_rich(canvas, shown, {0, shift}, font, color);
}

// --- sprites ------------------------------------------------------------------------------

Sprite::Sprite(std::string n, std::string tex, Vec2 sz) : Node(std::move(n)), texture(std::move(tex)) { size = sz; }

void Sprite::draw(Canvas& canvas) {
    TextureDraw td;
    td.tint = tint;
    td.rotation_deg = rotation_deg;
    td.src = src;
    canvas.texture(texture, rect(), td);
}

// A count below 1 is stored as 1, since frame() takes a remainder by it.
AnimatedSprite::AnimatedSprite(std::string n, std::string sh, Vec2 fs, int count, double f, bool lp)
    : Node(std::move(n)), sheet(std::move(sh)), frame_size(fs), frames(std::max(1, count)), fps(f), loop(lp) {
    size = fs;
}

// Starts over from the first frame, also after stop(); there is no resume. A new sprite is already
// playing without this call.
void AnimatedSprite::play() {
    elapsed_ = 0;
    playing_ = true;
}

// A finished one-shot has elapsed_ equal to its duration, which is one frame too far: 4 frames at
// 10 fps give int(0.4 * 10) = 4, held at frame 3.
int AnimatedSprite::frame() const {
    int f = int(elapsed_ * fps);
    return loop ? f % frames : std::min(f, frames - 1);
}

void AnimatedSprite::update(double dt) {
    if (!playing_) return;
    elapsed_ += dt;
    double d = duration();
    // With fps at or below zero the duration is 0, so the sprite stays on its first frame and no
    // finish is reported.
    if (d <= 0) return;
    if (loop) {
        // The remainder is kept so a slow frame doesn't shift the rhythm: 0.5 s into a 0.4 s loop
        // goes on at 0.1 s. A loop doesn't call on_finished.
        elapsed_ = std::fmod(elapsed_, d);
        return;
    }
    if (elapsed_ >= d) {
        // Pinning the time to the end holds the last frame. playing_ is cleared before the
        // callback so that a play() from inside it sticks.
        elapsed_ = d;
        playing_ = false;
        if (free_on_finish) queue_free();
        if (on_finished) {
            auto cb = on_finished;
            cb();
        }
    }
}

void AnimatedSprite::draw(Canvas& canvas) {
    // A one-shot that ran out and is to be freed draws nothing, so its last frame doesn't linger.
    // One halted midway by stop() is still drawn.
    if (!playing_ && !loop && elapsed_ >= duration() && free_on_finish) return;
    if (!sheet.empty() && canvas.texture_exists(sheet)) {
        Vec2 ts = canvas.texture_size(sheet);
        // Columns come from the sheet's width: 128 wide with 32 by 32 frames gives 4, so frame 5
        // is column 1, row 1, cut at (32, 32). Both lower bounds of 1 keep a zero frame width or a
        // narrow sheet from causing a division by zero.
        int cols = std::max(1, int(ts.x / std::max(1.f, frame_size.x)));
        int f = frame();
        TextureDraw td;
        td.tint = tint;
        td.src = Rect{float(f % cols) * frame_size.x, float(f / cols) * frame_size.y, frame_size.x, frame_size.y};
        canvas.texture(sheet, rect(), td);
        return;
    }
    // The burst: a ring that grows and fades, with rays.
    double d = duration();
    // Progress from 0 to 1 drives both size and fading. Without a duration it is 1, the fully
    // faded end.
    float t = d > 0 ? float(elapsed_ / d) : 1.f;
    Color c = burst_color(sheet) * tint;
    Vec2 mid = rect().center();
    float r = std::max(size.x, size.y) / 2;
    Color fade = c.with_alpha(1 - t);
    // The first circle grows from 0.2 to 0.8 of the radius, the second from 0.3 to all of it, so
    // the second stays outside.
    canvas.circle(mid, r * (0.2f + 0.6f * t), fade.with_alpha((1 - t) * 0.6f), true);
    canvas.circle(mid, r * (0.3f + 0.7f * t), fade, false);
    // Eight rays, 45 degrees apart. Their inner ends move from the centre to 0.3 of the radius
    // while the outer ends go from 0.4 to the full radius.
    for (int i = 0; i < 8; ++i) {
        float a = float(i) * 3.14159265f / 4;
        Vec2 dir{std::cos(a), std::sin(a)};
        canvas.line(mid + dir * (r * 0.3f * t), mid + dir * (r * (0.4f + 0.6f * t)), fade, 2);
    }
}

// --- panel, button ------------------------------------------------------------------------

Panel::Panel(std::string n, Rect r, Color f, Color b) : Node(std::move(n)), fill(f), border(b) {
    position = r.pos();
    size = {r.w, r.h};
    mouse_filter = MouseFilter::Stop;
}

void Panel::draw(Canvas& canvas) {
    canvas.fill_rect(rect(), fill);
    if (border_width > 0) canvas.rect_outline(rect(), border, border_width);
}

Button::Button(std::string n, std::string l, Rect r, Font f) : Node(std::move(n)), label(std::move(l)), font(f) {
    position = r.pos();
    size = {r.w, r.h};
    mouse_filter = MouseFilter::Stop;
}

// Mouse clicks and activate() both come through here, so the disabled check covers both.
void Button::press() {
    if (disabled || !on_pressed) return;
    auto cb = on_pressed;  // the callback may replace itself or free the button
    cb();
}

void Button::input(InputEvent& ev) {
    if (ev.kind != InputEvent::Kind::MouseButton || ev.button != MouseButton::Left) return;
    bool inside = global_rect().contains(ev.pos);
    if (ev.pressed) {
        if (!inside) return;
        // A disabled button still consumes the press, so it doesn't go on to something else, but
        // it isn't armed and the release does nothing.
        down_ = !disabled;
        ev.consume();
    } else {
        // A click counts when press and release both fall inside. down_ is cleared first because
        // press() may free the button, so no member may be touched after that call.
        bool was_down = down_;
        down_ = false;
        if (was_down && inside) {
            ev.consume();
            press();
        }
    }
}

void Button::mouse_entered() {
    hovered_ = true;
    if (on_enter) {
        auto cb = on_enter;
        cb();
    }
}

void Button::mouse_exited() {
    hovered_ = false;
    // Leaving the button cancels a held press; coming back and releasing doesn't fire it.
    down_ = false;
    if (on_exit) {
        auto cb = on_exit;
        cb();
    }
}

void Button::draw(Canvas& canvas) {
    // Disabled wins over held, and held over hovered.
    Color f = disabled ? disabled_fill : down_ ? down : hovered_ ? hover : normal;
    canvas.fill_rect(rect(), f);
    canvas.rect_outline(rect(), hovered_ && !disabled ? kWhite : border, hovered_ ? 2.f : 1.f);
    float x = 6;
    if (!icon.empty()) {
        // The icon is a square with a margin of 4 above and below: a button 32 high gives a side
        // of 24, and the caption area starts at 32.
        float s = std::max(0.f, size.y - 8);
        canvas.texture(icon, {4, 4, s, s});
        x = s + 8;
    }
    const RichLayout& lay = caption_.get(canvas, label, 0, font);
    float lh = canvas.line_height(font);
    // Centres the caption between x and a right margin of 6: at width 100 without an icon, a
    // caption 40 wide starts at 6 + (100 - 12 - 40) / 2 = 30. One that is too wide starts at x
    // rather than sliding over the icon.
    Vec2 at{x + std::max(0.f, (size.x - x - 6 - lay.width) / 2), (size.y - lh * float(lay.lines.size())) / 2};
    Color tc = disabled ? Color{130, 130, 130, 255} : text_color;
    draw_rich(canvas, lay, at, font, tc);
}

// --- scroll view --------------------------------------------------------------------------

ScrollView::ScrollView(std::string n, Rect r) : Node(std::move(n)) {
    position = r.pos();
    size = {r.w, r.h};
    clip_children = true;
    mouse_filter = MouseFilter::Pass;
    // Scrolling moves this one child, so only nodes put under it scroll.
    content_ = &add<Node>("content");
}

// The bottom is the content's own height or the lowest edge among its direct children, whichever
// is greater. A child at 180 with height 40 in a view 100 high gives 220 - 100 = 120; content that
// fits gives 0. Deeper descendants aren't measured.
float ScrollView::max_scroll() const {
    float bottom = content_->size.y;
    for (auto& c : content_->children()) bottom = std::max(bottom, c->position.y + c->size.y);
    return std::max(0.f, bottom - size.y);
}

void ScrollView::scroll_to(float y) {
    // The limit is taken from the children present now. After removing some, call this again, or
    // the old offset stays.
    scroll_ = std::clamp(y, 0.f, max_scroll());
    content_->position.y = -scroll_;
}

void ScrollView::input(InputEvent& ev) {
    if (ev.kind != InputEvent::Kind::Wheel || !global_rect().contains(ev.pos)) return;
    // A positive wheel value scrolls towards the top. The event is consumed even at either end of
    // the range.
    scroll_to(scroll_ - float(ev.wheel) * wheel_step);
    ev.consume();
}

// --- text input ---------------------------------------------------------------------------

TextInput::TextInput(std::string n, Rect r, Font f) : Node(std::move(n)), font(f) {
    position = r.pos();
    size = {r.w, r.h};
    mouse_filter = MouseFilter::Stop;
}

namespace {
size_t count_code_points(const std::string& s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); i += utf8_len_at(s, i)) ++n;
    return n;
}
// Steps back over UTF-8 continuation bytes (10xxxxxx) to the start of the previous character: in
// "aé", 3 bytes long, offset 3 gives 1.
size_t prev_boundary(const std::string& s, size_t i) {
    if (i == 0) return 0;
    size_t j = i - 1;
    while (j > 0 && (static_cast<unsigned char>(s[j]) & 0xc0) == 0x80) --j;
    return j;
}
}  // namespace

// Keeps the caret where it was as far as the new text allows, moving it back if it would split a
// character. It neither applies max_chars nor calls on_changed, so a handler may call it without
// setting itself off again.
void TextInput::set_text(std::string t) {
    text_ = std::move(t);
    caret_ = std::min(caret_, text_.size());
    while (caret_ > 0 && caret_ < text_.size() && (static_cast<unsigned char>(text_[caret_]) & 0xc0) == 0x80) --caret_;
}

// An offset past the end becomes the end; one inside a character moves back to its first byte.
void TextInput::set_caret(size_t b) {
    caret_ = std::min(b, text_.size());
    while (caret_ > 0 && caret_ < text_.size() && (static_cast<unsigned char>(text_[caret_]) & 0xc0) == 0x80) --caret_;
}

void TextInput::set_focused(bool f) {
    // on_focus reports real changes only, so repeated clicks inside the field don't repeat it.
    if (f == focused_) return;
    focused_ = f;
    if (on_focus) on_focus(f);
}

void TextInput::input(InputEvent& ev) {
    if (ev.kind == InputEvent::Kind::MouseButton && ev.pressed && ev.button == MouseButton::Left) {
        bool inside = global_rect().contains(ev.pos);
        // A click elsewhere takes the focus away but isn't consumed, so its real target can still
        // use it. This needs presses outside the field to be delivered here too.
        set_focused(inside);
        if (inside) ev.consume();
        return;
    }
    if (!focused_) return;
    if (ev.kind == InputEvent::Kind::Text) {
        std::string add = ev.text;
        if (lowercase)
            for (char& c : add) c = char(std::tolower(static_cast<unsigned char>(c)));
        // set_text() can leave more than max_chars in the field, and the unsigned subtraction
        // would then wrap to a huge number; hence the comparison first.
        size_t room = max_chars > count_code_points(text_) ? max_chars - count_code_points(text_) : 0;
        size_t take = 0;
        // Takes whole code points while there is room, so a cut never splits one: with room for 2,
        // "aéb" yields its first 3 bytes.
        for (size_t i = 0; i < add.size() && room > 0; --room) {
            size_t n = utf8_len_at(add, i);
            i += n;
            take = i;
        }
        if (take > 0) {
            text_.insert(caret_, add.substr(0, take));
            // The caret moves before on_changed runs, so the handler sees text and caret in step.
            caret_ += take;
            if (on_changed) on_changed(text_);
        }
        // Consumed even when nothing fitted, so a full field doesn't leak typing.
        ev.consume();
        return;
    }
    if (ev.kind != InputEvent::Kind::Key) return;
    ev.consume();  // typing must not trigger the game's keys
    if (!ev.pressed) return;
    switch (ev.key) {
        case Key::Backspace:
            if (caret_ > 0) {
                size_t p = prev_boundary(text_, caret_);
                text_.erase(p, caret_ - p);
                caret_ = p;
                if (on_changed) on_changed(text_);
            }
            break;
        case Key::Delete:
            if (caret_ < text_.size()) {
                // The caret stays put, and the following text moves up to it.
                text_.erase(caret_, utf8_len_at(text_, caret_));
                if (on_changed) on_changed(text_);
            }
            break;
        case Key::Left: caret_ = prev_boundary(text_, caret_); break;
        case Key::Right:
            if (caret_ < text_.size()) caret_ += utf8_len_at(text_, caret_);
            break;
        case Key::Home: caret_ = 0; break;
        case Key::End: caret_ = text_.size(); break;
        case Key::Return:
        case Key::KpEnter:
            // Submitting keeps both text and focus; clearing them is up to the handler.
            if (on_submit) on_submit(text_);
            break;
        case Key::Escape: set_focused(false); break;
        default: break;
    }
}

void TextInput::draw(Canvas& canvas) {
    canvas.fill_rect(rect(), {12, 12, 16, 255});
    canvas.rect_outline(rect(), focused_ ? Color{200, 200, 240, 255} : Color{90, 90, 100, 255});
    float lh = canvas.line_height(font);
    float y = (size.y - lh) / 2;
    if (text_.empty() && !focused_)
        canvas.text(placeholder, {6, y}, font, {120, 120, 120, 255});
    else
        canvas.text(text_, {6, y}, font, kWhite);
    if (focused_) {
        // The caret's x is the measured width of the text before it, from the same left margin of
        // 6 as the text.
        float cx = 6 + canvas.measure_text(text_.substr(0, caret_), font).x;
        canvas.line({cx, y}, {cx, y + lh}, kWhite);
    }
}

// --- progress bar -------------------------------------------------------------------------

ProgressBar::ProgressBar(std::string n, Rect r, double mx) : Node(std::move(n)), max_value(mx) {
    position = r.pos();
    size = {r.w, r.h};
}

double ProgressBar::ratio() const {
    // Written as a negated test so that a NaN maximum also gives 0. Otherwise 150 of 100 gives 1
    // and -5 gives 0.
    if (!(max_value > 0)) return 0;
    return std::clamp(value / max_value, 0.0, 1.0);
}

void ProgressBar::draw(Canvas& canvas) {
    canvas.fill_rect(rect(), background);
    canvas.fill_rect({0, 0, float(size.x * ratio()), size.y}, fill);
    canvas.rect_outline(rect(), border);
    if (!caption.empty()) {
        Vec2 m = canvas.measure_text(caption, font);
        canvas.text(caption, {(size.x - m.x) / 2, (size.y - m.y) / 2}, font, kWhite);
    }
}

// --- timer --------------------------------------------------------------------------------

Timer::Timer(std::string n, double wait, bool once) : Node(std::move(n)), wait_time(wait), one_shot(once) {}

// A positive `secs` also becomes the wait for later rounds; the default of -1 keeps the present
// one. Starting a running timer drops the time it had left.
void Timer::start(double secs) {
    if (secs > 0) wait_time = secs;
    left_ = wait_time;
    running_ = true;
}

void Timer::update(double dt) {
    if (!running_) return;
    left_ -= dt;
    // At most a few catch-up timeouts per frame, so a long stall cannot loop for ever.
    for (int guard = 0; running_ && left_ <= 0 && guard < 8; ++guard) {
        // A one-shot is stopped before its callback so that the callback can start it again. A
        // repeating timer adds the wait to the overshoot, keeping its pace: a wait of 1 with left_
        // at -0.2 gives 0.8. The floor of 1e-3 makes a zero wait advance.
        if (one_shot) running_ = false;
        else left_ += std::max(wait_time, 1e-3);
        if (on_timeout) {
            auto cb = on_timeout;
            cb();
        }
    }
    // What is still owed after eight timeouts is dropped: a wait of 0.1 and a stall of 2 s fire
    // eight times, then a full 0.1 begins.
    if (running_ && left_ <= 0) left_ = std::max(wait_time, 1e-3);
}

std::optional<double> Timer::next_deadline() const {
    if (!running_) return std::nullopt;
    // A timer started with a wait at or below zero is due at once, not in the past.
    return std::max(0.0, left_);
}

// --- tween --------------------------------------------------------------------------------

double ease(Ease e, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (e) {
        case Ease::Linear: return t;
        case Ease::In: return t * t;
        case Ease::Out: return 1 - (1 - t) * (1 - t);
        // Two parabolas that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
        case Ease::InOut: return t < 0.5 ? 2 * t * t : 1 - (-2 * t + 2) * (-2 * t + 2) / 2;
    }
    return t;
}

Tween::Tween(std::string n) : Node(std::move(n)) {}

// Queues a track and returns the tween for chaining. The start value isn't read here but when the
// track begins to move. Adding a track to a finished tween sets it going again; its old tracks
// stay done.
Tween& Tween::position(NodeRef target, Vec2 to, double secs, Ease e, double delay) {
    Track t;
    t.prop = Prop::Position;
    t.target = std::move(target);
    t.secs = secs;
    t.delay = delay;
    t.e = e;
    t.to_pos = to;
    tracks_.push_back(t);
    finished_ = false;
    return *this;
}
Tween& Tween::opacity(NodeRef target, float to, double secs, Ease e, double delay) {
    Track t;
    t.prop = Prop::Opacity;
    t.target = std::move(target);
    t.secs = secs;
    t.delay = delay;
    t.e = e;
    t.to_op = to;
    tracks_.push_back(t);
    finished_ = false;
    return *this;
}
Tween& Tween::tint(NodeRef target, Color to, double secs, Ease e, double delay) {
    Track t;
    t.prop = Prop::Tint;
    t.target = std::move(target);
    t.secs = secs;
    t.delay = delay;
    t.e = e;
    t.to_tint = to;
    tracks_.push_back(t);
    finished_ = false;
    return *this;
}

void Tween::apply(Track& tr, double k) {
    Node* n = tr.target.get();
    if (!n) return;
    auto mix = [k](float a, float b) { return float(a + (b - a) * k); };
    // Works on signed differences, so fading down is fine: 200 to 100 at k = 0.25 gives 175. k
    // must stay within 0 to 1, as ease() ensures, or the result could leave the byte's range.
    auto mix8 = [k](uint8_t a, uint8_t b) { return uint8_t(std::lround(a + (b - a) * k)); };
    switch (tr.prop) {
        case Prop::Position: n->position = {mix(tr.from_pos.x, tr.to_pos.x), mix(tr.from_pos.y, tr.to_pos.y)}; break;
        case Prop::Opacity: n->opacity = mix(tr.from_op, tr.to_op); break;
        case Prop::Tint:
            n->modulate = {mix8(tr.from_tint.r, tr.to_tint.r), mix8(tr.from_tint.g, tr.to_tint.g),
                           mix8(tr.from_tint.b, tr.to_tint.b), mix8(tr.from_tint.a, tr.to_tint.a)};
            break;
    }
}

void Tween::update(double dt) {
    if (finished_ || tracks_.empty()) return;
    bool all_done = true;
    for (Track& tr : tracks_) {
        if (tr.done) continue;
        Node* n = tr.target.get();
        if (!n) {  // the target is gone: nothing left to move
            // A lost target counts as done, so the tween can still finish and call on_finished.
            tr.done = true;
            continue;
        }
        double step = dt;
        if (tr.delay > 0) {
            // Time left over from the delay goes into the motion in the same frame: a delay of 0.3
            // with a step of 0.5 moves the track by 0.2.
            double used = std::min(tr.delay, step);
            tr.delay -= used;
            step -= used;
            if (tr.delay > 0) {
                all_done = false;
                continue;
            }
        }
        // Start values are read once the delay has passed, so a delayed track goes on from where
        // an earlier one left the node. Tracks are applied in the order they were added; of two
        // moving the same property at once, the later wins.
        if (!tr.started) {
            tr.started = true;
            tr.from_pos = n->position;
            tr.from_op = n->opacity;
            tr.from_tint = n->modulate;
        }
        tr.t += step;
        // A duration of zero or less jumps straight to the target value.
        double k = tr.secs > 0 ? tr.t / tr.secs : 1;
        if (k >= 1) {
            k = 1;
            tr.done = true;
        } else {
            all_done = false;
        }
        apply(tr, ease(tr.e, k));
    }
    if (!all_done) return;
    // Set before the callback, because a track added from inside it clears the flag again.
    finished_ = true;
    if (free_on_finish) queue_free();
    if (on_finished) {
        auto cb = on_finished;
        cb();
    }
}

}  // namespace quelm
