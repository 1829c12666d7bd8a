// The message log model: repeats fold into one line, the cap, unique lines.
#include <gtest/gtest.h>

#include "test_engine_support.h"

namespace quelm::testing {
namespace {

const std::string G = "[color=#505050]";

// A line folds only into the one directly before it: three in a row become a single line with x3,
// while A, B, A stays three lines.
TEST(Log, RepeatsFoldAndOtherLinesDoNot) {
    EngineWorld w;
    auto& m = *w.s.messages;
    for (int i = 0; i < 3; ++i) m.add_message(G, "A game turn passes...");
    EXPECT_EQ(w.log(), std::vector<std::string>{G + "A game turn passes... [color=#505050]x3[/color]"});
    m.clear();
    m.add_message(G, "A");
    m.add_message(G, "B");
    m.add_message(G, "A");
    EXPECT_EQ(w.log(), (std::vector<std::string>{G + "A", G + "B", G + "A"}));
}

TEST(Log, TurnMarkerNeverFolds) {
    EngineWorld w;
    for (int i = 0; i < 3; ++i) w.s.messages->add_message("[color=#702070]", "*");
    EXPECT_EQ(w.log(), std::vector<std::string>(3, "[color=#702070]*"));
}

TEST(Log, CapDropsTheOldestBeforeAdding) {
    EngineWorld w;
    auto& m = *w.s.messages;
    for (int i = 0; i < 501; ++i) m.add_message(G, std::to_string(i));
    ASSERT_EQ(w.log().size(), 501u);
    m.add_message(G, "new");
    EXPECT_EQ(w.log().size(), 501u);
    EXPECT_EQ(w.log().front(), G + "1");
    // The drop comes before the fold, and a fold adds no line, so the size goes from 501 to 500.
    m.add_message(G, "new");  // a repeat at the cap still drops one
    EXPECT_EQ(w.log().size(), 500u);
    EXPECT_EQ(w.log().back(), G + "new [color=#505050]x2[/color]");
}

TEST(Log, CapKeepsTheNewestLinesInOrderOverLongRuns) {
    // Dropping gives places back in batches: check each line's place well past several batches.
    for (int n : {500, 565, 1002, 1003, 2500}) {
        EngineWorld w;
        auto& m = *w.s.messages;
        for (int i = 0; i < n; ++i) m.add_message(G, std::to_string(i));
        // The number of the oldest line still kept: 1002 lines leave 501 to 1001, while 500 lines
        // lose none.
        const int first = n > 501 ? n - 501 : 0;
        ASSERT_EQ(w.log().size(), static_cast<size_t>(n - first)) << n;
        for (size_t i = 0; i < w.log().size(); ++i) ASSERT_EQ(w.log()[i], G + std::to_string(first + int(i))) << n;
        // Copies the log through its iterators, to check that they end at the same line that back
        // returns.
        EXPECT_EQ(std::vector<std::string>(w.log().begin(), w.log().end()).back(), w.log().back()) << n;
        m.add_message(G, std::to_string(n - 1));  // a repeat still folds into the last line
        EXPECT_EQ(w.log().back(), G + std::to_string(n - 1) + " [color=#505050]x2[/color]") << n;
        m.clear();
        EXPECT_TRUE(w.log().empty()) << n;
        m.add_message(G, "after");
        EXPECT_EQ(w.log().front(), G + "after") << n;
    }
}

TEST(Log, RepeatAfterClearStartsAfresh) {
    EngineWorld w;
    auto& m = *w.s.messages;
    m.add_message(G, "A");
    m.clear();
    // Clearing must also forget the last message; otherwise this A would be taken for a repeat of
    // a line that is gone.
    m.add_message(G, "A");
    EXPECT_EQ(w.log(), std::vector<std::string>{G + "A"});
}

// The log holds 0 to 5 and the search covers the last five, 1 to 5. Text 2 or 1 is found and not
// added, while 0 lies six back and becomes a seventh line.
TEST(Log, UniqueLinesLookFiveBack) {
    for (int back : {4, 5, 6}) {
        EngineWorld w;
        auto& m = *w.s.messages;
        for (int i = 0; i < 6; ++i) m.add_message(G, std::to_string(i));
        std::string text = std::to_string(6 - back);  // the line `back` from the end
        m.add_if_unique(G, text);
        EXPECT_EQ(w.log().size(), back > 5 ? 7u : 6u) << back;
    }
}

TEST(Log, UniqueLineIsNotOverwrittenByTheNextRepeat) {
    EngineWorld w;
    auto& m = *w.s.messages;
    const std::string fail = "Summoning failed! Not enough Willpower...";
    m.add_message(G, "A game turn passes...");
    m.add_if_unique("[color=#ff3090]", fail);
    // The unique line must become the one that repeats are compared with. Otherwise this message
    // would match the turn line before it, and the fold would replace the failure text.
    m.add_message(G, "A game turn passes...");
    EXPECT_EQ(w.log(), (std::vector<std::string>{G + "A game turn passes...", "[color=#ff3090]" + fail,
                                                 G + "A game turn passes..."}));
    // The unique line itself folds when it is added again at once.
    m.add_if_unique("[color=#ff3090]", "X");
    m.add_message("[color=#ff3090]", "X");
    EXPECT_EQ(w.log().back(), "[color=#ff3090]X [color=#505050]x2[/color]");
    // X is still recognised with its x2 suffix, so the log stays at four lines.
    m.add_if_unique("[color=#ff3090]", "X");
    EXPECT_EQ(w.log().size(), 4u);
}

TEST(Log, AddMessageRecordAndRedraw) {
    EngineWorld w;
    // The counter should go up by one for a single added line, so the test compares it with its
    // value before the record runs.
    const uint64_t before = w.s.messages->revision();
    Action a;
    a.name = "add_message";
    a.color = "[color=#c0c0c0]";
    a.message = "Hello";
    // The record is only queued here; the engine step below is what writes the line.
    w.s.engine->add_effect(a);
    w.s.engine->step_once();
    EXPECT_EQ(w.log(), std::vector<std::string>{"[color=#c0c0c0]Hello"});
    EXPECT_EQ(w.s.messages->revision(), before + 1);
}

}  // namespace
}  // namespace quelm::testing
