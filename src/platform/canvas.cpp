#include "platform/canvas.h"

#include <cctype>

#include "platform/files.h"

namespace quelm {

namespace {
// Each channel adds seven hash bits to 70, giving 70 to 197, so the narrowing to a byte never
// wraps.
Color color_from_hash(uint64_t h) {
    // Keep fallbacks mid-bright so a glyph in white or black stays readable.
    return {uint8_t(70 + (h & 0x7f)), uint8_t(70 + ((h >> 8) & 0x7f)), uint8_t(70 + ((h >> 16) & 0x7f)), 255};
}
}  // namespace

FallbackArt fallback_art(const std::string& path) {
    using Shape = FallbackArt::Shape;
    const size_t slash = path.find_last_of('/');
    std::string stem = slash == std::string::npos ? path : path.substr(slash + 1);
    // Only the last extension goes, and a leading dot stays, so ".png" doesn't become an empty
    // stem.
    if (const size_t dot = stem.find_last_of('.'); dot != std::string::npos && dot > 0) stem.resize(dot);
    const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash);
    const std::string folder = dir.substr(dir.find_last_of('/') == std::string::npos ? 0 : dir.find_last_of('/') + 1);
    FallbackArt art;
    art.shape = Shape::Square;
    // Kind by prefix or folder; the prefix is no part of the name.
    static const std::pair<const char*, Shape> kPrefixes[] = {
        {"Icon_Race_", Shape::Square}, {"Icon_Class_", Shape::Diamond}, {"Icon_God_", Shape::Disc},
        {"Icon_", Shape::Square},      {"Player_", Shape::Disc},        {"Portrait_", Shape::Disc},
        {"Slot", Shape::Square},       {"slot_", Shape::Square},        {"Proj_", Shape::Disc},
        {"proj_", Shape::Disc}};
    bool prefixed = false;
    // The first match wins, so "Icon_" must stay after the longer "Icon_..." entries. A stem that
    // is nothing but a prefix is kept whole.
    for (const auto& [p, shape] : kPrefixes) {
        const std::string pre = p;
        if (stem.size() > pre.size() && stem.compare(0, pre.size(), pre) == 0) {
            stem = stem.substr(pre.size());
            art.shape = shape;
            prefixed = true;
            break;
        }
    }
    if (!prefixed) {
        static const std::pair<const char*, Shape> kFolders[] = {
            {"Enemies", Shape::Disc}, {"Allies", Shape::Disc},    {"Units", Shape::Disc},   {"Player", Shape::Disc},
            {"Gods", Shape::Disc},    {"Invokes", Shape::Disc},   {"Weapons", Shape::Diamond}, {"Effects", Shape::Disc}};
        for (const auto& [f, shape] : kFolders)
            if (folder == f) art.shape = shape;
    }
    // Hashed after the prefix is cut, so "Icon_Class_Sun" and "Portrait_Sun" share a colour and
    // the glyph "Su" but differ in shape.
    art.color = color_from_hash(stable_hash(stem));
    // After the first letter or digit only a letter can follow: "7_42b" gives "7b".
    for (char c : stem) {
        if (!std::isalnum(static_cast<unsigned char>(c))) continue;
        if (art.glyph.empty()) art.glyph.push_back(char(std::toupper(static_cast<unsigned char>(c))));
        else if (std::isalpha(static_cast<unsigned char>(c))) {
            art.glyph.push_back(char(std::tolower(static_cast<unsigned char>(c))));
            break;
        }
    }
    if (art.glyph.empty()) art.glyph.push_back('?');
    return art;
}

// Blue's mask leaves out bit 6, so it peaks at 64 + 191 = 255 without wrapping.
Color burst_color(const std::string& name) {
    uint64_t h = stable_hash(name);
    // Bursts are bright: lift the darkest channel.
    return {uint8_t(128 + (h & 0x7f)), uint8_t(128 + ((h >> 8) & 0x7f)), uint8_t(64 + ((h >> 16) & 0xbf)), 255};
}

// The path is checked before it is joined; a refused one yields nullopt, which callers must
// handle.
std::optional<std::string> resolve_resource(const std::string& root, const std::string& path) {
    if (!is_safe_relative_path(path)) return std::nullopt;
    return join_path(root, path);
}

}  // namespace quelm
