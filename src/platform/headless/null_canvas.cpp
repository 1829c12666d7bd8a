/*
 * Answers queries on the recorded calls and gives fixed text and texture sizes without any font or
 * image.
 */
#include "platform/headless/null_canvas.h"

#include <cmath>

#include "platform/rich_text.h"

namespace quelm {

// Sees recorded calls only, so it gives 0 for calls made while record is off.
int NullCanvas::count(DrawCall::Kind k) const {
    int n = 0;
    for (auto& c : calls) n += c.kind == k;
    return n;
}

std::vector<std::string> NullCanvas::texts() const {
    std::vector<std::string> out;
    for (auto& c : calls)
        if (c.kind == DrawCall::Kind::Text) out.push_back(c.text);
    return out;
}

Vec2 NullCanvas::measure_text(const std::string& s, const Font& font) {
    size_t n = 0;
    for (size_t i = 0; i < s.size(); i += utf8_len_at(s, i)) ++n;
    // Three code points at size 20 measure 36 by 25.
    return {float(n) * float(font.size) * 0.6f, line_height(font)};
}

float NullCanvas::line_height(const Font& font) { return std::round(float(font.size) * 1.25f); }

Vec2 NullCanvas::texture_size(const std::string& path) {
    auto it = textures_.find(path);
    return it == textures_.end() ? Vec2{32, 32} : it->second;
}

}  // namespace quelm
