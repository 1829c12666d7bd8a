#include "platform/canvas.h"

#include <cctype>

#include "platform/files.h"

namespace quelm {

namespace {
Color color_from_hash(uint64_t h) {
    // Keep fallbacks mid-bright so a glyph in white or black stays readable.
    return {uint8_t(70 + (h & 0x7f)), uint8_t(70 + ((h >> 8) & 0x7f)), uint8_t(70 + ((h >> 16) & 0x7f)), 255};
}
}  // namespace

FallbackArt fallback_art(const std::string& path) {
    uint64_t h = stable_hash(path);
    FallbackArt art;
    art.color = color_from_hash(h);
    art.disc = ((h >> 24) & 1) != 0;
    size_t slash = path.find_last_of('/');
    std::string stem = slash == std::string::npos ? path : path.substr(slash + 1);
    char glyph = '?';
    for (char c : stem) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            glyph = char(std::toupper(static_cast<unsigned char>(c)));
            break;
        }
    }
    art.glyph.push_back(glyph);
    return art;
}

Color burst_color(const std::string& name) {
    uint64_t h = stable_hash(name);
    // Bursts are bright: lift the darkest channel.
    return {uint8_t(128 + (h & 0x7f)), uint8_t(128 + ((h >> 8) & 0x7f)), uint8_t(64 + ((h >> 16) & 0xbf)), 255};
}

std::optional<std::string> resolve_resource(const std::string& root, const std::string& path) {
    if (!is_safe_relative_path(path)) return std::nullopt;
    return join_path(root, path);
}

}  // namespace quelm
