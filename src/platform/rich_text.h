#pragma once
// The markup of player-visible text: [color=#rrggbb] (or #rrggbbaa) .. [/color],
// [img]path[/img], [center] .. [/center], [right] .. [/right]. One tag scanner serves the
// renderer, strip_bbcode and escaping. Unclosed tags close at the end, stray closing tags
// are ignored and a "[" that opens no known tag stays as text.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geom.h"

namespace quelm {

enum class Align { Left, Center, Right };

struct RichRun {
    enum class Kind { Text, Image, Break };
    Kind kind = Kind::Text;
    std::string text;            // Text: the characters; Image: the resource path (always a safe relative path)
    std::optional<Color> color;  // none: the label's own colour
    Align align = Align::Left;
    bool operator==(const RichRun&) const = default;
};

// Runs in reading order; adjacent text of one style is merged; "\n" gives a Break run.
// An [img] whose path could leave the resource folder gives no run at all.
std::vector<RichRun> tokenize_rich(std::string_view markup);

// The text without markup: every "[" .. next "]" stretch with something between them is
// removed ("[]" stays); an escaped bracket comes back as the bracket.
std::string strip_bbcode(std::string_view markup);

// Makes outside text (a player's name, a line of a user file) safe to put into markup:
// it shows literally and opens no tag. strip_bbcode(escape_markup(s)) == s.
std::string escape_markup(std::string_view text);

// Outside text that may carry the colours the shipped data gives its names: colour tags and
// the bracket escapes stay, every other "[" is escaped, and colours left open are closed.
// Applying it twice changes nothing.
std::string escape_markup_keep_colors(std::string_view text);

// At most `max_bytes` bytes of `text`, never cutting a UTF-8 character in two.
std::string cut_text(std::string_view text, size_t max_bytes);

// Laying runs out in lines.
struct RichItem {
    bool image = false;
    std::string text;  // the characters, or the image path
    float x = 0, w = 0;
    std::optional<Color> color;
};
struct RichLine {
    std::vector<RichItem> items;
    float y = 0, width = 0;
    Align align = Align::Left;
};
struct RichLayout {
    std::vector<RichLine> lines;
    float width = 0, height = 0;
};
struct RichStyle {
    float max_width = 0;  // 0 or less: no wrapping
    float line_height = 16;
    float image_size = 16;  // images are square, one line high at most
};
using MeasureFn = std::function<float(std::string_view)>;

// Wraps at spaces (a word longer than the width is cut between characters) and applies
// the alignment of each line's first run.
RichLayout layout_rich(const std::vector<RichRun>& runs, const RichStyle& style, const MeasureFn& measure);

// Bytes of the UTF-8 code point that starts at s[i] (1 for a broken sequence).
size_t utf8_len_at(std::string_view s, size_t i);

}  // namespace quelm
