#pragma once
// A canvas that draws nothing and records what it was asked to draw, for tests, benchmarks
// and --headless frames. Text is measured as if monospaced: size * 0.6 per code point.
#include <map>
#include <string>
#include <vector>

#include "platform/canvas.h"

namespace quelm {

struct DrawCall {
    enum class Kind { FillRect, RectOutline, Line, Circle, Texture, Text, Clip };
    Kind kind;
    Rect rect;          // the rectangle (a line: x,y to x+w,y+h; a circle: centre and radius in w)
    Color color;
    std::string text;   // text, or the texture path
    Font font;
    float rotation = 0;
};

class NullCanvas : public Canvas {
public:
    bool record = true;  // off: count only (benchmarks)
    std::vector<DrawCall> calls;
    int frames = 0;
    int total_calls = 0;

    void clear() {
        calls.clear();
        total_calls = 0;
    }
    int count(DrawCall::Kind k) const;
    // Texts drawn so far, in order.
    std::vector<std::string> texts() const;
    // Makes a texture path count as an existing file of the given size.
    void add_texture(const std::string& path, Vec2 size) { textures_[path] = size; }

    Vec2 measure_text(const std::string& utf8, const Font& font) override;
    float line_height(const Font& font) override;
    bool texture_exists(const std::string& path) override { return textures_.count(path) != 0; }
    Vec2 texture_size(const std::string& path) override;
    void begin_frame(Color) override { ++frames; }

protected:
    void do_fill_rect(Rect r, Color c) override { add({DrawCall::Kind::FillRect, r, c, {}, {}}); }
    void do_rect_outline(Rect r, Color c, float) override { add({DrawCall::Kind::RectOutline, r, c, {}, {}}); }
    void do_line(Vec2 a, Vec2 b, Color c, float) override {
        add({DrawCall::Kind::Line, {a.x, a.y, b.x - a.x, b.y - a.y}, c, {}, {}});
    }
    void do_circle(Vec2 m, float r, Color c, bool) override { add({DrawCall::Kind::Circle, {m.x, m.y, r, r}, c, {}, {}}); }
    void do_texture(const std::string& path, Rect dst, const TextureDraw& o) override {
        add({DrawCall::Kind::Texture, dst, o.tint, path, {}, o.rotation_deg});
    }
    void do_text(const std::string& utf8, Vec2 p, const Font& f, Color c) override {
        add({DrawCall::Kind::Text, {p.x, p.y, 0, 0}, c, utf8, f});
    }
    void do_set_clip(std::optional<Rect> r) override { add({DrawCall::Kind::Clip, r.value_or(Rect{}), {}, {}, {}}); }

private:
    void add(DrawCall c) {
        ++total_calls;
        if (record) calls.push_back(std::move(c));
    }
    std::map<std::string, Vec2> textures_;
};

}  // namespace quelm
