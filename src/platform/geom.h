#pragma once
// Small value types shared by the node tree, the canvas and input.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quelm {

// The fixed logical canvas every screen is laid out on; the window scales it with letterboxing.
inline constexpr int kLogicalWidth = 1024;
inline constexpr int kLogicalHeight = 600;

struct Vec2 {
    float x = 0, y = 0;
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    bool operator==(const Vec2&) const = default;
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    Vec2 pos() const { return {x, y}; }
    Vec2 center() const { return {x + w / 2, y + h / 2}; }
    Rect offset(Vec2 d) const { return {x + d.x, y + d.y, w, h}; }
    Rect intersect(const Rect& o) const {
        float l = std::max(x, o.x), t = std::max(y, o.y);
        float r = std::min(x + w, o.x + o.w), b = std::min(y + h, o.y + o.h);
        return {l, t, std::max(0.f, r - l), std::max(0.f, b - t)};
    }
    bool operator==(const Rect&) const = default;
};

struct Color {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Color&) const = default;
    // Component-wise product, as a tint applied over another tint.
    Color operator*(Color o) const {
        return {uint8_t(r * o.r / 255), uint8_t(g * o.g / 255), uint8_t(b * o.b / 255), uint8_t(a * o.a / 255)};
    }
    Color with_alpha(float opacity) const {
        return {r, g, b, uint8_t(std::clamp(opacity, 0.f, 1.f) * a + 0.5f)};
    }
};

inline constexpr Color kWhite{255, 255, 255, 255};
inline constexpr Color kBlack{0, 0, 0, 255};

// "#rrggbb" or "#rrggbbaa" (the "#" optional); nothing for anything else.
std::optional<Color> parse_hex_color(std::string_view s);
std::string to_hex(Color c);  // "#rrggbb" or "#rrggbbaa" when not opaque

// FNV-1a, for stable procedural choices from names (never std::hash, which varies).
uint64_t stable_hash(std::string_view s);

}  // namespace quelm
