/*
 * Turns a string with bracket tags into positioned lines for drawing, in two steps. tokenize_rich
 * resolves tags, escapes and newlines into a flat list of runs that each carry their color and
 * alignment, and layout_rich then breaks those runs into lines with a measuring function the
 * caller supplies. The other functions work on the raw string before either step: they strip tags,
 * escape them or cut to a byte limit. The tokenizer and the color-keeping escape share one tag
 * scanner, so they agree on what counts as a tag. Nothing is kept between calls.
 */
#include "platform/rich_text.h"

#include <algorithm>

#include "platform/files.h"

namespace quelm {

namespace {

enum class TagKind { None, ColorOpen, ColorClose, ImgOpen, ImgClose, CenterOpen, CenterClose, RightOpen, RightClose,
                     EscLeft, EscRight };

struct Tag {
    TagKind kind = TagKind::None;
    size_t end = 0;  // one past the "]"
    Color color;
};

// The longest tag body of ours ("color=#rrggbbaa"); the scan looks no further, so a text of
// many "[" costs its length, not its square.
constexpr size_t kLongestTag = 16;

// Reads the tag at s[i] == '['; kind None when it is no tag of ours.
Tag scan_tag(std::string_view s, size_t i) {
    Tag t;
    // The window ends at i + 18: the "[", up to 16 bytes of body and the "]". A "]" further on
    // leaves kind None.
    size_t close = s.substr(0, std::min(s.size(), i + 2 + kLongestTag)).find(']', i + 1);
    if (close == std::string_view::npos) return t;
    std::string_view body = s.substr(i + 1, close - i - 1);
    t.end = close + 1;
    if (body.starts_with("color=")) {
        // The "#" is checked here as well as the parse, so a color written without it stays
        // literal text.
        if (auto c = parse_hex_color(body.substr(6)); c && body.size() > 6 && body[6] == '#') {
            t.kind = TagKind::ColorOpen;
            t.color = *c;
        }
    } else if (body == "/color") t.kind = TagKind::ColorClose;
    else if (body == "img") t.kind = TagKind::ImgOpen;
    else if (body == "/img") t.kind = TagKind::ImgClose;
    else if (body == "center") t.kind = TagKind::CenterOpen;
    else if (body == "/center") t.kind = TagKind::CenterClose;
    else if (body == "right") t.kind = TagKind::RightOpen;
    else if (body == "/right") t.kind = TagKind::RightClose;
    else if (body == "lb") t.kind = TagKind::EscLeft;
    else if (body == "rb") t.kind = TagKind::EscRight;
    return t;
}

// Collects runs under the tags open at the moment. Both stacks hold only open tags; an empty one
// means no color override, or left alignment.
struct Builder {
    std::vector<RichRun> runs;
    std::vector<Color> colors;
    std::vector<Align> aligns;

    std::optional<Color> color() const { return colors.empty() ? std::nullopt : std::optional<Color>(colors.back()); }
    Align align() const { return aligns.empty() ? Align::Left : aligns.back(); }

    void text(std::string_view t) {
        if (t.empty()) return;
        if (!runs.empty()) {
            RichRun& last = runs.back();
            // Joining equal neighbours keeps a word whole across an escape: "a[lb]b" arrives as
            // three pieces and becomes the single run "a[b", which layout then measures and wraps
            // as one.
            if (last.kind == RichRun::Kind::Text && last.color == color() && last.align == align()) {
                last.text += t;
                return;
            }
        }
        runs.push_back({RichRun::Kind::Text, std::string(t), color(), align()});
    }
    void brk() { runs.push_back({RichRun::Kind::Break, "", std::nullopt, align()}); }
    // Closes an alignment only when it is the innermost one. In "[center][right]x[/center]" the
    // closing tag does nothing and right stays in force.
    void pop_align(Align a) {
        if (!aligns.empty() && aligns.back() == a) aligns.pop_back();
    }
};

}  // namespace

// Byte length of the character at s[i]; i must be below s.size(). A stray continuation byte, a bad
// lead byte or a sequence cut short counts as 1, so callers stepping by the result always advance
// and never pass the end.
size_t utf8_len_at(std::string_view s, size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (i + n > s.size()) return 1;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return 1;
    return n;
}

std::vector<RichRun> tokenize_rich(std::string_view s) {
    Builder b;
    // `plain` is where text not yet emitted begins. Literal brackets only move i, so they stay in
    // that stretch and come out with the next flush.
    size_t i = 0, plain = 0;
    // Past the last "[/img]" an [img] never closes: no search for it.
    const size_t last_img_close = s.rfind("[/img]");
    // Emits the stretch from `plain` up to `upto`, with a Break run for each newline. It doesn't
    // move `plain`; the caller does so after handling the tag.
    auto flush = [&](size_t upto) {
        std::string_view chunk = s.substr(plain, upto - plain);
        size_t nl;
        while ((nl = chunk.find('\n')) != std::string_view::npos) {
            b.text(chunk.substr(0, nl));
            b.brk();
            chunk.remove_prefix(nl + 1);
        }
        b.text(chunk);
    };
    while (i < s.size()) {
        if (s[i] != '[') {
            ++i;
            continue;
        }
        Tag t = scan_tag(s, i);
        if (t.kind == TagKind::None) {
            ++i;  // a literal "["
            continue;
        }
        if (t.kind == TagKind::ImgOpen) {
            size_t close = last_img_close == std::string_view::npos || last_img_close < t.end
                               ? std::string_view::npos
                               : s.find("[/img]", t.end);
            if (close == std::string_view::npos) {
                ++i;  // an [img] that never closes is shown as written
                continue;
            }
            flush(i);
            std::string path(s.substr(t.end, close - t.end));
            // A path that fails the check yields no run, but the whole span is still skipped, so
            // the path doesn't show up as text.
            if (is_safe_relative_path(path)) b.runs.push_back({RichRun::Kind::Image, path, b.color(), b.align()});
            i = plain = close + 6;
            continue;
        }
        // The text before the tag must go out before a stack changes, or it would take the new
        // color or alignment.
        flush(i);
        switch (t.kind) {
            case TagKind::ColorOpen: b.colors.push_back(t.color); break;
            case TagKind::ColorClose:
                if (!b.colors.empty()) b.colors.pop_back();
                break;
            case TagKind::CenterOpen: b.aligns.push_back(Align::Center); break;
            case TagKind::CenterClose: b.pop_align(Align::Center); break;
            case TagKind::RightOpen: b.aligns.push_back(Align::Right); break;
            case TagKind::RightClose: b.pop_align(Align::Right); break;
            // The bracket goes straight to the builder and is not scanned again, so "[lb]img]"
            // shows as "[img]" and opens nothing.
            case TagKind::EscLeft: b.text("["); break;
            case TagKind::EscRight: b.text("]"); break;
            default: break;  // a stray [/img]
        }
        i = plain = t.end;
    }
    flush(s.size());
    return b.runs;
}

// Looser than the tokenizer: any non-empty bracketed span goes, known tag or not, while "[]" and
// an unclosed "[" stay. Text between tags is kept, including an image's path.
std::string strip_bbcode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    const size_t last_close = s.rfind(']');
    while (i < s.size()) {
        if (s[i] != '[') {
            out += s[i++];
            continue;
        }
        size_t close = last_close == std::string_view::npos || last_close <= i ? std::string_view::npos : s.find(']', i + 1);
        if (close == std::string_view::npos || close == i + 1) {
            out += s[i++];
            continue;
        }
        std::string_view body = s.substr(i + 1, close - i - 1);
        if (body == "lb") out += '[';
        else if (body == "rb") out += ']';
        i = close + 1;
    }
    return out;
}

// Escaping "[" is enough, since a "]" with no "[" before it starts no tag.
std::string escape_markup(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '[') out += "[lb]";
        else out += c;
    }
    return out;
}

// Keeps color tags and bracket escapes and makes every other "[" literal. The count of open colors
// keeps the result balanced, so it can sit inside other markup without closing a color opened
// outside it: an unmatched "[/color]" is escaped and missing ones are added at the end.
// "[color=#ff0000]hi[img]" becomes "[color=#ff0000]hi[lb]img][/color]".
std::string escape_markup_keep_colors(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    int open = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '[') {
            out += text[i++];
            continue;
        }
        const Tag t = scan_tag(text, i);
        const bool closes = t.kind == TagKind::ColorClose && open > 0;
        if (t.kind == TagKind::ColorOpen || closes || t.kind == TagKind::EscLeft || t.kind == TagKind::EscRight) {
            if (t.kind == TagKind::ColorOpen) ++open;
            if (closes) --open;
            out.append(text.substr(i, t.end - i));
            i = t.end;
            continue;
        }
        out += "[lb]";
        ++i;
    }
    while (open-- > 0) out += "[/color]";
    return out;
}

// Cuts to at most max_bytes without splitting a character. With a limit of 2, "a" followed by a
// two-byte character gives just "a", as 1 + 2 is over. Tags count as ordinary bytes.
std::string cut_text(std::string_view text, size_t max_bytes) {
    if (text.size() <= max_bytes) return std::string(text);
    size_t end = 0;
    for (size_t i = 0; i < max_bytes;) {
        const size_t n = utf8_len_at(text, i);
        if (i + n > max_bytes) break;
        i += n;
        end = i;
    }
    return std::string(text.substr(0, end));
}

namespace {

// Fills one line at a time; x is the pen position and the width so far. finish() resets the line,
// so begin() must be called again to give the next one its alignment.
struct LineBuilder {
    const RichStyle& style;
    RichLayout& out;
    RichLine line;
    float x = 0;
    bool line_started = false;

    // The first run on a line sets the alignment for all of it; later runs on that line can't
    // change it.
    void begin(Align a) {
        if (!line_started) {
            line.align = a;
            line_started = true;
        }
    }
    void add(bool image, std::string_view text, float w, std::optional<Color> color) {
        if (!image && !line.items.empty()) {
            RichItem& last = line.items.back();
            if (!last.image && last.color == color && last.x + last.w == x) {
                last.text += text;
                last.w += w;
                x += w;
                return;
            }
        }
        line.items.push_back({image, std::string(text), x, w, color});
        x += w;
    }
    void finish() {
        // Taken before the push, so the count is this line's index: with a line height of 20 the
        // third line gets y = 40.
        line.y = float(out.lines.size()) * style.line_height;
        line.width = x;
        out.width = std::max(out.width, x);
        out.lines.push_back(std::move(line));
        line = RichLine{};
        x = 0;
        line_started = false;
    }
};

// Splits a text into words that each keep their trailing spaces.
template <class F>
void for_each_word(std::string_view t, F&& f) {
    size_t i = 0;
    while (i < t.size()) {
        size_t j = i;
        while (j < t.size() && t[j] != ' ') ++j;
        while (j < t.size() && t[j] == ' ') ++j;
        f(t.substr(i, j - i));
        i = j;
    }
}

std::string_view trim_right_spaces(std::string_view w) {
    while (!w.empty() && w.back() == ' ') w.remove_suffix(1);
    return w;
}

}  // namespace

RichLayout layout_rich(const std::vector<RichRun>& runs, const RichStyle& style, const MeasureFn& measure) {
    RichLayout out;
    LineBuilder lb{style, out, {}, 0, false};
    const bool wrap = style.max_width > 0;
    for (const RichRun& run : runs) {
        lb.begin(run.align);
        if (run.kind == RichRun::Kind::Break) {
            lb.finish();
            continue;
        }
        if (run.kind == RichRun::Kind::Image) {
            float w = std::min(style.image_size, style.line_height);
            // With x at 0 the image is placed even if too wide, since a new line would give it no
            // more room.
            if (wrap && lb.x > 0 && lb.x + w > style.max_width) {
                lb.finish();
                lb.begin(run.align);
            }
            lb.add(true, run.text, w, run.color);
            continue;
        }
        for_each_word(run.text, [&](std::string_view word) {
            float w = measure(word);
            // Trailing spaces don't count towards the fit. With a width of 100 and x at 60, a word
            // of 40 plus a space of 5 stays on the line, and x ends at 105.
            if (wrap && lb.x + measure(trim_right_spaces(word)) > style.max_width) {
                if (lb.x > 0) {
                    lb.finish();
                    lb.begin(run.align);
                }
                // A word wider than a whole line is cut between characters. The widths of its
                // characters are summed once, so the cut costs the word's length, not its square.
                if (lb.x == 0 && measure(trim_right_spaces(word)) > style.max_width) {
                    const std::string_view body = trim_right_spaces(word);
                    std::vector<size_t> at{0};      // where each character starts, then the end
                    std::vector<float> sum{0.0f};   // width of the characters before it
                    for (size_t i = 0; i < body.size();) {
                        const size_t n = utf8_len_at(body, i);
                        sum.push_back(sum.back() + measure(body.substr(i, n)));
                        i += n;
                        at.push_back(i);
                    }
                    size_t first = 0;
                    const size_t chars = at.size() - 1;
                    // With a width of 50 and twelve characters of 10 each, two lines take five
                    // characters apiece. The last two, 20 wide, leave the loop and are added below
                    // like a normal word, so following text can share their line.
                    while (first < chars && sum[chars] - sum[first] > style.max_width) {
                        size_t last = first + 1;  // at least one character a line
                        while (last < chars && sum[last + 1] - sum[first] <= style.max_width) ++last;
                        std::string_view piece = word.substr(at[first], at[last] - at[first]);
                        lb.add(false, piece, measure(piece), run.color);
                        lb.finish();
                        lb.begin(run.align);
                        first = last;
                    }
                    word.remove_prefix(at[first]);
                }
                if (word.empty()) return;
                w = measure(word);
            }
            lb.add(false, word, w, run.color);
        });
    }
    // Closes the line still open. After a final Break none is open, so "a\n" gives one line; an
    // empty run list still gives one blank line.
    if (lb.line_started || out.lines.empty()) lb.finish();
    // Alignment against the wrap width, or against the widest line when nothing wraps.
    float box = wrap ? style.max_width : out.width;
    for (RichLine& line : out.lines) {
        // Trailing spaces are left out of the width, or centered and right-aligned lines would sit
        // too far left. In a box of 100, a visible width of 60 shifts by 20 when centered and by
        // 40 when right-aligned.
        float visible = line.width;
        if (!line.items.empty() && !line.items.back().image) {
            const RichItem& last = line.items.back();
            visible = last.x + measure(trim_right_spaces(last.text));
        }
        float shift = line.align == Align::Center ? (box - visible) / 2 : line.align == Align::Right ? box - visible : 0;
        // A line wider than the box gives a negative shift and stays at the left edge.
        if (shift > 0)
            for (RichItem& it : line.items) it.x += shift;
    }
    out.height = float(out.lines.size()) * style.line_height;
    return out;
}

}  // namespace quelm
