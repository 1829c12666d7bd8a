// Outside input the platform reads or draws: nesting, size, long and bracket-laden text,
// the leftovers of killed writes.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/json_util.h"
#include "platform/rich_text.h"

namespace fs = std::filesystem;

namespace quelm {
namespace {

// Wraps inner in depth levels, objects at even levels and arrays at odd ones. Depth 3 gives
// {"k":[{"k":1}]}. The closers are added from the innermost level outwards so that each matches
// its opener.
std::string nested(int depth, const std::string& inner = "1") {
    std::string s;
    for (int i = 0; i < depth; ++i) s += i % 2 ? "[" : "{\"k\":";
    s += inner;
    for (int i = depth - 1; i >= 0; --i) s += i % 2 ? "]" : "}";
    return s;
}

TEST(HostileJson, NestingPastTheLimitIsRefusedBeforeItIsBuilt) {
    // Tests the exact edge: a text with kMaxJsonDepth levels is accepted and one more level is
    // refused.
    EXPECT_TRUE(parse_json(nested(kMaxJsonDepth), "f.json").value.has_value());
    const JsonParse deeper = parse_json(nested(kMaxJsonDepth + 1), "f.json");
    EXPECT_FALSE(deeper.value.has_value());
    EXPECT_NE(deeper.error.find("f.json:1:"), std::string::npos) << deeper.error;
    // The number is written out, so this line also ties the message to a limit of 64 and has to
    // change together with kMaxJsonDepth.
    EXPECT_NE(deeper.error.find("nested deeper than 64"), std::string::npos) << deeper.error;
    // Deep enough to overflow the stack in the parser's recursion, were it reached.
    const JsonParse huge = parse_json(std::string(200000, '[') + std::string(200000, ']'), "deep.json");
    EXPECT_FALSE(huge.value.has_value());
    // Brackets inside strings are text, not nesting.
    EXPECT_TRUE(parse_json("{\"a\":\"" + std::string(500, '[') + "\\\"{{{\"}", "s.json").value.has_value());
}

TEST(HostileText, KeepColoursEscapesEveryOtherTagAndClosesWhatItOpens) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"[color=#d0a060]Stran[/color]", "[color=#d0a060]Stran[/color]"},
        {"[img]../x.png[/img]Ihra", "[lb]img]../x.png[lb]/img]Ihra"},
        {"[right]far[/right][center]", "[lb]right]far[lb]/right][lb]center]"},
        {"[color=#ff0000]open", "[color=#ff0000]open[/color]"},
        {"stray[/color] close", "stray[lb]/color] close"},
        {"[lb]kept[rb]", "[lb]kept[rb]"},
        {"a [ b ] c", "a [lb] b ] c"},
    };
    for (const Case& c : cases) {
        const std::string once = escape_markup_keep_colors(c.in);
        EXPECT_EQ(once, c.out) << c.in;
        // Text may pass through the escape more than once. This holds only because [lb] and [rb]
        // are left alone: otherwise a second pass would escape the bracket of [lb] again.
        EXPECT_EQ(escape_markup_keep_colors(once), once) << "twice changes nothing: " << c.in;
        for (const RichRun& r : tokenize_rich(once)) EXPECT_NE(r.kind, RichRun::Kind::Image) << c.in;
    }
    // The accented letter takes bytes 4 and 5, so a cut at 4 bytes falls inside it and backs up to
    // 3. The literal is split in two because the following d would otherwise be read as part of
    // the hex escape.
    EXPECT_EQ(cut_text("abc\xc3\xa9" "d", 4), "abc");  // never half a character
    EXPECT_EQ(cut_text("abc", 10), "abc");
}

TEST(HostileText, LongWordsAndBracketRunsCostTheirLengthNotItsSquare) {
    // Every character the measure looks at is counted: a cut that measured each prefix
    // would look at about n*n/2 of them.
    const std::string word(20000, 'w');
    size_t looked_at = 0;
    MeasureFn counting = [&](std::string_view s) {
        looked_at += s.size();
        // Each byte is 10 wide, so a line of width 100 takes 10 letters and the word of 20000
        // fills 2000 lines.
        return 10.0f * static_cast<float>(s.size());
    };
    RichLayout lay = layout_rich(tokenize_rich(word), RichStyle{100, 20, 16}, counting);
    ASSERT_EQ(lay.lines.size(), 2000u);
    EXPECT_EQ(lay.lines.front().items.at(0).text, std::string(10, 'w'));
    // Allows 200000 bytes looked at, ten per letter. Measuring each prefix would need about 200
    // million.
    EXPECT_LT(looked_at, 10 * word.size());

    // Scanning and stripping markup made of nothing but openers, and [img]s that never close.
    std::string brackets(100000, '[');
    std::string imgs;
    for (int i = 0; i < 20000; ++i) imgs += "[img]";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(strip_bbcode(brackets), brackets);
    EXPECT_EQ(tokenize_rich(brackets).size(), 1u);
    EXPECT_EQ(tokenize_rich(imgs).size(), 1u);
    // Each bracket of one byte becomes the four bytes of [lb], so 100000 bytes grow to 400000.
    EXPECT_EQ(escape_markup_keep_colors(brackets).size(), 4 * brackets.size());
    // The limit covers all the calls since start and is wide on purpose, so that a slow machine
    // passes while work that grows with the square of the length should not. The steady clock is
    // unaffected by changes of the system time.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 5.0);
}

class HostileFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("quelm-hostile-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        con_.set_echo(false);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next call reads it. Writing directly, without atomic_write, also lets a test create
    // names that look like temp files.
    void write(const std::string& name, const std::string& text) const { std::ofstream(path(name)) << text; }

    fs::path dir_;
    Console con_;
};

TEST_F(HostileFiles, DeepOrOversizedUserFilesAreSetAsideWhole) {
    const std::string deep = nested(100000);
    write("deep.json", deep);
    UserJson d = read_user_json(path("deep.json"), con_);
    EXPECT_EQ(d.status, ReadStatus::Corrupt);
    ASSERT_FALSE(d.set_aside.empty());
    EXPECT_EQ(read_text_file(d.set_aside), deep);
    EXPECT_FALSE(fs::exists(path("deep.json")));

    // A sparse file past the limit: refused without reading it in.
    {
        // The inner block closes the stream before the resize. Text still buffered would otherwise
        // be written only afterwards.
        std::ofstream big(path("big.json"));
        big << "{}";
    }
    // Growing a file fills it with zero bytes, normally without using disk blocks for them. One
    // byte over the limit is enough to have it refused, and the size check below shows it was
    // moved uncut.
    fs::resize_file(path("big.json"), kMaxUserFileBytes + 1);
    UserJson b = read_user_json(path("big.json"), con_);
    EXPECT_EQ(b.status, ReadStatus::Corrupt);
    EXPECT_EQ(fs::file_size(b.set_aside), kMaxUserFileBytes + 1);
}

TEST_F(HostileFiles, CopiesAsideNeverReplaceAnEarlierCopy) {
    write("settings-data.json", "first");
    auto a = copy_file_aside(path("settings-data.json"), "repaired", con_);
    write("settings-data.json", "second");
    auto b = copy_file_aside(path("settings-data.json"), "repaired", con_);
    // Stops the test here if either copy failed, since both optionals are dereferenced below.
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, path("settings-data.json.repaired-1"));
    EXPECT_EQ(read_text_file(*a), "first");
    EXPECT_EQ(read_text_file(*b), "second");
    // Unlike setting a file aside, copying leaves the original in place with its newest text.
    EXPECT_EQ(read_text_file(path("settings-data.json")), "second");
}

TEST_F(HostileFiles, StaleTemporaryFilesOfGoneWritersAreSwept) {
    // A process that has ended: its number is free (until reused, which the sweep tolerates).
    const pid_t gone = fork();
    // _exit ends the child at once, without running exit handlers or flushing output buffers
    // inherited from the test program, which could print its output twice.
    if (gone == 0) _exit(0);
    // Until it is waited for, an ended child stays in the process table and its number still
    // counts as taken, so the sweep could take the writer for a living one.
    waitpid(gone, nullptr, 0);
    const std::string stale = "game-data.json.tmp-" + std::to_string(gone);
    // Uses the parent of the test program as a writer that is still running.
    const std::string live = "graveyard.json.tmp-" + std::to_string(getppid());
    for (const std::string& n : {stale, live, std::string("notes.tmp-abc"), std::string("settings-data.json")})
        write(n, "x");
    // Just the stale file counts. The live one has a running writer, "notes.tmp-abc" has no number
    // after the marker, and the last name has no marker at all.
    EXPECT_EQ(sweep_stale_temp_files(dir_.string(), con_), 1);
    EXPECT_FALSE(fs::exists(path(stale)));
    EXPECT_TRUE(fs::exists(path(live))) << "its writer may still be writing";
    EXPECT_TRUE(fs::exists(path("notes.tmp-abc")));
    EXPECT_TRUE(fs::exists(path("settings-data.json")));
}

}  // namespace
}  // namespace quelm
