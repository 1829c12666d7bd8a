#pragma once
// What a node may draw with. Nodes draw in their own local coordinates; the tree sets the
// origin and the inherited tint before each node, and this base class applies them, so every
// back end (SDL renderer, recording null canvas) sees logical-canvas coordinates.
#include <optional>
#include <string>

#include "platform/geom.h"

namespace quelm {

struct Font {
    int size = 16;
    bool mono = false;
    bool operator==(const Font&) const = default;
};

struct TextureDraw {
    Color tint = kWhite;
    float rotation_deg = 0;        // about the centre of the destination
    std::optional<Rect> src;       // part of the texture, in texture pixels
};

class Canvas {
public:
    virtual ~Canvas() = default;

    void fill_rect(Rect r, Color c) { do_fill_rect(r.offset(origin_), tint(c)); }
    void rect_outline(Rect r, Color c, float thickness = 1) { do_rect_outline(r.offset(origin_), tint(c), thickness); }
    void line(Vec2 a, Vec2 b, Color c, float width = 1) { do_line(a + origin_, b + origin_, tint(c), width); }
    void circle(Vec2 centre, float radius, Color c, bool filled = true) {
        do_circle(centre + origin_, radius, tint(c), filled);
    }
    // A texture by resource path; a path with no file draws its procedural fallback.
    void texture(const std::string& path, Rect dst, TextureDraw opts = {}) {
        opts.tint = tint(opts.tint);
        do_texture(path, dst.offset(origin_), opts);
    }
    // One run of plain text (no markup), top-left at pos.
    void text(const std::string& utf8, Vec2 pos, const Font& font, Color c) { do_text(utf8, pos + origin_, font, tint(c)); }
    // Clip in local coordinates; nothing clears it but set_clip(nullopt).
    void set_clip(std::optional<Rect> r) { do_set_clip(r ? std::optional<Rect>(r->offset(origin_)) : std::nullopt); }
    void set_clip_global(std::optional<Rect> r) { do_set_clip(r); }

    virtual Vec2 measure_text(const std::string& utf8, const Font& font) = 0;
    virtual float line_height(const Font& font) = 0;
    virtual bool texture_exists(const std::string& path) = 0;
    // Size in pixels of the texture (or of its fallback).
    virtual Vec2 texture_size(const std::string& path) = 0;

    // Set by the tree before each node is drawn.
    void set_origin(Vec2 o) { origin_ = o; }
    Vec2 origin() const { return origin_; }
    void set_modulate(Color m) { modulate_ = m; }
    Color modulate() const { return modulate_; }

    // Frame boundaries, for back ends that clear or count; a frame starts unclipped.
    virtual void begin_frame(Color clear) { (void)clear; }
    virtual void end_frame() {}

protected:
    virtual void do_fill_rect(Rect r, Color c) = 0;
    virtual void do_rect_outline(Rect r, Color c, float thickness) = 0;
    virtual void do_line(Vec2 a, Vec2 b, Color c, float width) = 0;
    virtual void do_circle(Vec2 centre, float radius, Color c, bool filled) = 0;
    virtual void do_texture(const std::string& path, Rect dst, const TextureDraw& opts) = 0;
    virtual void do_text(const std::string& utf8, Vec2 pos, const Font& font, Color c) = 0;
    virtual void do_set_clip(std::optional<Rect> r) = 0;

private:
    Color tint(Color c) const { return c * modulate_; }
    Vec2 origin_{};
    Color modulate_ = kWhite;
};

// Procedural stand-in art for a resource path with no file: made from the name alone, so
// the same path always looks the same on every back end.
// The shape tells the kind (a disc for figures, gods and invocations, a diamond for classes
// and weapons, a square for the rest); the glyph is the record's name, from the file name
// without its "Icon_Race_"-like prefix: its first letter and the next ("St" for Stran).
struct FallbackArt {
    enum class Shape { Square, Disc, Diamond };
    Color color;
    Shape shape = Shape::Square;
    std::string glyph;     // one or two letters or digits ("?" when none)
};
FallbackArt fallback_art(const std::string& path);
// The colour of a procedural burst for an animation name.
Color burst_color(const std::string& name);

// "<root>/<path>" when path is a safe relative path (no "..", no root, no backslash), else nothing.
std::optional<std::string> resolve_resource(const std::string& root, const std::string& path);

}  // namespace quelm
