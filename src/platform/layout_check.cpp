/*
 * Finds layout problems by drawing the scene tree once into a canvas that paints nothing and keeps
 * a list of marks: texts, and the opaque areas that can hide them. check_layout notes the drawing
 * node before its marks arrive, then compares the marks in draw order, where only a later one can
 * cover an earlier one. Texts wholly under a later area are dropped; the rest are tested against
 * the screen, later pictures and each other. The findings go into a LayoutReport, which to_json
 * turns into data.
 */
#include "platform/layout_check.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/canvas.h"
#include "platform/node.h"
#include "platform/rich_text.h"

namespace quelm {

namespace {

// A text run or an opaque area, in draw order.
struct Mark {
    bool is_text = false;
    bool picture = false;  // a texture, a disc or a small box: what should never sit on a text
    std::string text;
    // Already cut to the clip that was set when it was drawn.
    Rect box;
    // Index into the list of node paths that check_layout builds.
    size_t node = 0;
};

// Boxes that merely touch don't intersect: one ending at x = 10 and one starting there give a
// width of 0 and so nullopt.
std::optional<Rect> intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 - x0 <= 0 || y1 - y0 <= 0) return std::nullopt;
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

// Allows half a unit on each side, so rounding doesn't make a text count as sticking out.
bool contains(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.x + inner.w <= outer.x + outer.w + 0.5f &&
           inner.y + inner.h <= outer.y + outer.h + 0.5f;
}

bool blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n'; });
}

// Measures as the screen does (or as the null canvas, without one) and keeps what a player
// would see: texts and the opaque things drawn over them.
class RecordingCanvas : public Canvas {
public:
    std::vector<Mark> marks;
    size_t node = 0;
    // Not owned; null selects the estimates below.
    Canvas* measurer = nullptr;

    Vec2 measure_text(const std::string& s, const Font& font) override {
        if (measurer) return measurer->measure_text(s, font);
        // Counts characters, not bytes, stepping by utf8_len_at. Five characters at size 20 come
        // out 5 * 20 * 0.6 = 60 wide and 25 high.
        size_t n = 0;
        for (size_t i = 0; i < s.size(); i += utf8_len_at(s, i)) ++n;
        return {float(n) * float(font.size) * 0.6f, line_height(font)};
    }
    float line_height(const Font& font) override {
        return measurer ? measurer->line_height(font) : std::round(float(font.size) * 1.25f);
    }
    bool texture_exists(const std::string&) override { return false; }
    Vec2 texture_size(const std::string&) override { return {32, 32}; }

protected:
    // A window's background may lie over the screen behind it; a box the size of an icon
    // over a text is a fault like a picture.
    void do_fill_rect(Rect r, Color c) override { cover(r, c, r.w <= 64 && r.h <= 64); }
    // Outlines and lines leave no mark, so they never hide a text.
    void do_rect_outline(Rect, Color, float) override {}
    void do_line(Vec2, Vec2, Color, float) override {}
    // Radius 10 gives a 14 by 14 square; its corners lie about 9.9 from the centre, just inside
    // the disc.
    void do_circle(Vec2 m, float radius, Color c, bool filled) override {
        // The square inside the disc is what surely hides what lies under it.
        if (filled) cover({m.x - radius * 0.7f, m.y - radius * 0.7f, radius * 1.4f, radius * 1.4f}, c, true);
    }
    // A rotated picture doesn't fill its upright box, so it is not taken as cover; one drawn from
    // part of its source is left out too.
    void do_texture(const std::string&, Rect dst, const TextureDraw& o) override {
        if (o.rotation_deg == 0 && !o.src) cover(dst, o.tint, true);
    }
    void do_text(const std::string& s, Vec2 pos, const Font& font, Color c) override {
        if (blank(s) || c.a < 40) return;
        Rect box{pos.x, pos.y, measure_text(s, font).x, line_height(font)};
        if (clip_) {
            // A text clipped away entirely leaves no mark. One cut in part keeps its whole string
            // but only the visible box, so the part outside the clip can't be reported as off
            // screen or overlapping.
            auto in = intersect(box, *clip_);
            if (!in) return;
            box = *in;
        }
        marks.push_back({true, false, s, box, node});
    }
    void do_set_clip(std::optional<Rect> r) override { clip_ = r; }

private:
    void cover(Rect r, Color c, bool picture) {
        // Anything noticeably see-through, or thinner than 2 units, hides nothing.
        if (c.a < 230 || r.w < 2 || r.h < 2) return;
        if (clip_) {
            auto in = intersect(r, *clip_);
            if (!in) return;
            r = *in;
        }
        marks.push_back({false, picture, "", r, node});
    }
    std::optional<Rect> clip_;
};

std::string path_of(const Node* n) {
    std::string out;
    // Stops at the node without a parent, so the root's name is left out: a "title" in "hud" under
    // the root gives "/hud/title", the root itself "/".
    for (; n && n->parent(); n = n->parent()) out = "/" + n->name + out;
    return out.empty() ? "/" : out;
}

std::string describe(const LayoutText& t) {
    return "\"" + t.text + "\" at [" + std::to_string(int(t.box.x)) + " " + std::to_string(int(t.box.y)) + " " +
           std::to_string(int(t.box.w)) + " " + std::to_string(int(t.box.h)) + "] (" + t.node + ")";
}

}  // namespace

LayoutReport check_layout(SceneTree& tree, Canvas* measurer) {
    RecordingCanvas canvas;
    canvas.measurer = measurer;
    std::vector<std::string> nodes;
    tree.draw_observed(canvas, [&](const Node& n) {
        // Runs just before the node draws, so the size before the push is the index its marks will
        // carry.
        canvas.node = nodes.size();
        nodes.push_back(path_of(&n));
    });
    const std::vector<Mark>& m = canvas.marks;
    const Rect screen{0, 0, float(kLogicalWidth), float(kLogicalHeight)};
    LayoutReport rep;
    std::vector<size_t> shown;  // indices into m of the visible texts
    for (size_t i = 0; i < m.size(); ++i) {
        if (!m[i].is_text) continue;
        bool hidden = false;
        const Mark* partly = nullptr;
        for (size_t j = i + 1; j < m.size() && !hidden; ++j) {
            if (m[j].is_text) continue;
            // One area has to hold the whole text to hide it. Otherwise a picture of another node
            // counts as partly covering when it takes more than a tenth of the text's box: of a
            // 100 by 20 text, 12 by 20 is 240 of 2000 and is reported, 10 by 20 is not. The last
            // such picture is the one named.
            if (contains(m[j].box, m[i].box)) hidden = true;
            else if (auto in = intersect(m[j].box, m[i].box); in && m[j].picture && m[j].node != m[i].node && in->w > 2 && in->h > 2 &&
                                                               in->w * in->h > 0.1f * m[i].box.w * m[i].box.h)
                partly = &m[j];
        }
        if (hidden) continue;
        const LayoutText t{m[i].text, m[i].box, nodes[m[i].node]};
        if (!contains(screen, t.box)) rep.offscreen.push_back(describe(t));
        if (partly) rep.covered.push_back(describe(t) + " under a picture or box of " + nodes[partly->node]);
        // Pushed together with rep.texts, so the same index means the same text in both; the
        // overlap loop relies on it.
        shown.push_back(i);
        rep.texts.push_back(t);
    }
    for (size_t a = 0; a < shown.size(); ++a)
        for (size_t b = a + 1; b < shown.size(); ++b) {
            const Mark& x = m[shown[a]];
            const Mark& y = m[shown[b]];
            auto in = intersect(x.box, y.box);
            // Neighbouring lines may share up to 2 units without being reported.
            if (!in || in->w <= 2 || in->h <= 2) continue;
            // An opaque area drawn between the two hides the first one there.
            bool parted = false;
            // Only the shared part has to be covered, since both texts can still be visible
            // elsewhere.
            for (size_t j = shown[a] + 1; j < shown[b] && !parted; ++j) parted = !m[j].is_text && contains(m[j].box, *in);
            if (parted) continue;
            rep.overlaps.push_back(describe(rep.texts[a]) + " and " + describe(rep.texts[b]));
        }
    return rep;
}

Json LayoutReport::to_json() const {
    // An explicit array, so a screen without texts gives [] and not null.
    Json list = Json::array();
    for (const LayoutText& t : texts)
        list.push_back({{"text", t.text}, {"box", {t.box.x, t.box.y, t.box.w, t.box.h}}, {"node", t.node}});
    return Json{{"texts", list}, {"offscreen", offscreen}, {"overlaps", overlaps}, {"covered", covered}};
}

}  // namespace quelm
