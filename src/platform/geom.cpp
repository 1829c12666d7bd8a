/*
 * Converts colours to and from hex text and hashes names to 64-bit numbers that are the same on
 * every run.
 */
#include "platform/geom.h"

#include <cstdio>

namespace quelm {

namespace {
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<Color> parse_hex_color(std::string_view s) {
    if (!s.empty() && s[0] == '#') s.remove_prefix(1);
    if (s.size() != 6 && s.size() != 8) return std::nullopt;
    // Alpha starts opaque, so six digits leave it at 255; in "ff800040" the pair "80" gives 8 * 16
    // + 0 = 128.
    uint8_t v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < s.size(); i += 2) {
        int hi = hex_digit(s[i]), lo = hex_digit(s[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        v[i / 2] = uint8_t(hi * 16 + lo);
    }
    return Color{v[0], v[1], v[2], v[3]};
}

std::string to_hex(Color c) {
    char buf[16];
    if (c.a == 255)
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
    else
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", c.r, c.g, c.b, c.a);
    return buf;
}

uint64_t stable_hash(std::string_view s) {
    uint64_t h = 1469598103934665603ull;
    // Bytes are taken as unsigned, so non-ASCII names hash alike whether or not plain char is
    // signed.
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace quelm
