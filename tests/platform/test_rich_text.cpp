/*
 * Pins down how rich text markup becomes runs, plain text and wrapped lines. Each markup string
 * goes through tokenize_rich, whose runs carry text or an image path with the colour and alignment
 * in force, and through strip_bbcode, which yields plain text. The escape test feeds escape_markup
 * output back into both. The layout tests pass tokenized runs to layout_rich with a fixed-width
 * measuring function, so each expected position can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "platform/rich_text.h"

namespace quelm {
namespace {

using K = RichRun::Kind;
// Matches #ffff50: hex 50 is 80, and six digits leave alpha at 255. Eight digits set alpha too, so
// #ff000080 ends in 128.
constexpr Color kYellow{255, 255, 80, 255};
constexpr Color kRed{255, 0, 0, 255};

// One markup string with both expected results. They can differ: "[5]" stays in the runs as
// literal text, but stripping removes it.
struct TokCase {
    const char* name;
    const char* markup;
    std::vector<RichRun> runs;
    const char* stripped;
};

// GoogleTest finds this by argument-dependent lookup and prints the markup for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const TokCase& c, std::ostream* os) { *os << c.markup; }

class Tokenizer : public ::testing::TestWithParam<TokCase> {};

TEST_P(Tokenizer, RunsAndStrippedText) {
    const TokCase& c = GetParam();
    EXPECT_EQ(tokenize_rich(c.markup), c.runs) << c.markup;
    EXPECT_EQ(strip_bbcode(c.markup), c.stripped) << c.markup;
}

// Text left over from ignored or invalid tags joins its neighbours in one run. In the bad colour
// case the opening tag becomes text, so its closing tag has nothing to close and vanishes.
INSTANTIATE_TEST_SUITE_P(
    Cases, Tokenizer,
    ::testing::Values(
        TokCase{"plain", "Hello there", {{K::Text, "Hello there", {}, Align::Left}}, "Hello there"},
        TokCase{"colour", "a [color=#ffff50]b[/color] c",
                {{K::Text, "a ", {}, Align::Left}, {K::Text, "b", kYellow, Align::Left}, {K::Text, " c", {}, Align::Left}},
                "a b c"},
        TokCase{"alpha colour", "[color=#ff000080]x[/color]", {{K::Text, "x", Color{255, 0, 0, 128}, Align::Left}}, "x"},
        TokCase{"nested colours pop back", "[color=#ff0000]r[color=#ffff50]y[/color]r2[/color]",
                {{K::Text, "r", kRed, Align::Left}, {K::Text, "y", kYellow, Align::Left}, {K::Text, "r2", kRed, Align::Left}},
                "ryr2"},
        TokCase{"unclosed colour runs to the end", "[color=#ff0000]open to the end",
                {{K::Text, "open to the end", kRed, Align::Left}}, "open to the end"},
        TokCase{"stray closing tags are ignored", "a[/color]b[/center]c[/img]",
                {{K::Text, "abc", {}, Align::Left}}, "abc"},
        TokCase{"literal bracket", "HP [5] and a [ alone",
                {{K::Text, "HP [5] and a [ alone", {}, Align::Left}}, "HP  and a [ alone"},
        TokCase{"empty brackets stay", "a [] b", {{K::Text, "a [] b", {}, Align::Left}}, "a [] b"},
        TokCase{"bad colour value is text", "[color=red]x[/color]",
                {{K::Text, "[color=red]x", {}, Align::Left}}, "x"},
        TokCase{"image", "go [img]Pev_Sprite/UI/Ankh.png[/img]!",
                {{K::Text, "go ", {}, Align::Left},
                 {K::Image, "Pev_Sprite/UI/Ankh.png", {}, Align::Left},
                 {K::Text, "!", {}, Align::Left}},
                "go Pev_Sprite/UI/Ankh.png!"},
        TokCase{"image outside the folder gives nothing", "a[img]../../etc/passwd[/img]b[img]/abs.png[/img]c",
                {{K::Text, "abc", {}, Align::Left}}, "a../../etc/passwdb/abs.pngc"},
        TokCase{"unclosed image is text", "x [img]a.png", {{K::Text, "x [img]a.png", {}, Align::Left}}, "x a.png"},
        TokCase{"center and right", "[center]mid[/center]\n[right]end",
                {{K::Text, "mid", {}, Align::Center}, {K::Break, "", {}, Align::Left}, {K::Text, "end", {}, Align::Right}},
                "mid\nend"},
        TokCase{"colour inside centre", "[center][color=#ff0000]t[/color][/center]",
                {{K::Text, "t", kRed, Align::Center}}, "t"}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, and they must be
        // unique. "bad colour value is text" becomes bad_colour_value_is_text, so two names that
        // differ only in punctuation would clash.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(RichText, EscapedOutsideTextShowsLiterallyAndRoundTrips) {
    const std::vector<std::string> names = {"[color=#ff0000]Bob[/color]", "[img]../x.png[/img]", "a[]b", "[lb]", "plain", "]["};
    for (const std::string& name : names) {
        std::string esc = escape_markup(name);
        auto runs = tokenize_rich("Hail, " + esc + "!");
        // A single run shows that nothing in the name acted as a tag, since a colour or image
        // would split the text or change its kind.
        ASSERT_EQ(runs.size(), 1u) << name;
        EXPECT_EQ(runs[0].kind, K::Text);
        EXPECT_EQ(runs[0].text, "Hail, " + name + "!");
        EXPECT_FALSE(runs[0].color.has_value());
        EXPECT_EQ(strip_bbcode(esc), name);
    }
    // Escaped text inside a colour keeps the colour around it.
    auto runs = tokenize_rich("[color=#ffff50]" + escape_markup("[/color]x") + "[/color]");
    // The escaped closing tag must not end the colour; only the real one after it does.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, "[/color]x");
    EXPECT_EQ(runs[0].color, kYellow);
}

// Every character is 10 px wide.
float ten_px(std::string_view s) {
    size_t n = 0;
    // Steps over whole UTF-8 characters, so a multi-byte one still counts as 10 px.
    for (size_t i = 0; i < s.size(); i += utf8_len_at(s, i)) ++n;
    return float(n) * 10;
}

std::vector<std::string> line_texts(const RichLayout& l) {
    std::vector<std::string> out;
    for (auto& line : l.lines) {
        std::string s;
        // Images have no text to compare, so a marker shows where they landed.
        for (auto& it : line.items) s += it.image ? "<img>" : it.text;
        out.push_back(s);
    }
    return out;
}

TEST(RichLayout, WrapsAtSpacesAndCutsLongWords) {
    RichStyle st{100, 20, 16};
    auto lay = layout_rich(tokenize_rich("aaa bbb ccc dddddddddddddd e"), st, ten_px);
    // Ten characters fit in 100 px. "aaa bbb " takes eight, so "ccc" moves down, and the fourteen
    // d's start a fresh line and are cut into ten and four. Four lines of 20 px give the height of
    // 80.
    EXPECT_EQ(line_texts(lay), (std::vector<std::string>{"aaa bbb ", "ccc ", "dddddddddd", "dddd e"}));
    EXPECT_FLOAT_EQ(lay.height, 80);
    EXPECT_FLOAT_EQ(lay.lines[1].y, 20);
    for (auto& line : lay.lines)
        for (auto& it : line.items) EXPECT_LE(it.x + ten_px(it.text), 100 + 10 /* a trailing space */);
}

TEST(RichLayout, KeepsColoursAcrossWrapsAndAlignsLines) {
    RichStyle st{100, 20, 16};
    auto lay = layout_rich(tokenize_rich("[center]ab[/center]\n[right][color=#ff0000]xyz[/color][/right]\nplain"), st, ten_px);
    ASSERT_EQ(lay.lines.size(), 3u);
    EXPECT_FLOAT_EQ(lay.lines[0].items[0].x, 40);  // (100 - 20) / 2
    EXPECT_FLOAT_EQ(lay.lines[1].items[0].x, 70);  // 100 - 30
    EXPECT_EQ(lay.lines[1].items[0].color, kRed);
    EXPECT_FLOAT_EQ(lay.lines[2].items[0].x, 0);
}

TEST(RichLayout, ImagesTakeALineHighSquareAndWrapToo) {
    RichStyle st{50, 16, 32};
    // "abcd" takes 40 px and a 16 px image would reach 56, past the width of 50, so both images
    // move to the second line, at 0 and 16.
    auto lay = layout_rich(tokenize_rich("abcd[img]a.png[/img][img]b.png[/img]"), st, ten_px);
    EXPECT_EQ(line_texts(lay), (std::vector<std::string>{"abcd", "<img><img>"}));
    EXPECT_FLOAT_EQ(lay.lines[1].items[1].x, 16);
    EXPECT_FLOAT_EQ(lay.lines[1].items[1].w, 16);
}

TEST(RichLayout, EmptyTextIsOneEmptyLine) {
    auto lay = layout_rich(tokenize_rich(""), RichStyle{100, 20, 16}, ten_px);
    // No runs still gives a line, just one without items.
    ASSERT_EQ(lay.lines.size(), 1u);
    EXPECT_TRUE(lay.lines[0].items.empty());
}

}  // namespace
}  // namespace quelm
