/*
 * Tests text scripts that drive the game without a player. parse_script turns lines into commands
 * or into one error that names the line, and run_script carries the commands out against a Runtime
 * on the headless backend. The fixture owns the console, backend, runtime and a temporary folder,
 * and its run helper joins the two stages. Tests then compare frame counts, received events and
 * written files with what the script asked for.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "platform/runtime.h"
#include "platform/script.h"
#include "platform/widgets.h"

namespace quelm {
namespace {

TEST(ScriptParse, ReadsEveryCommand) {
    auto p = parse_script(
        "# a comment\n\naction enter\npress tab\nrelease tab\nclick 10 20.5\nmove 1 2\ntext hello  world\n"
        "frames 3\nidle\nidle 50\nscreenshot a.png\nlog l.txt\nlog r.txt raw\nstate s.json\nquit\r\n",
        "t");
    ASSERT_TRUE(p.ok()) << p.error;
    ASSERT_EQ(p.commands.size(), 14u);
    using Op = ScriptCommand::Op;
    EXPECT_EQ(p.commands[0].op, Op::Action);
    EXPECT_EQ(p.commands[0].line, 3);
    EXPECT_EQ(p.commands[3].op, Op::Click);
    EXPECT_FLOAT_EQ(p.commands[3].y, 20.5f);
    // The text argument is the rest of the line, with its double space kept.
    EXPECT_EQ(p.commands[5].arg, "hello  world");
    EXPECT_EQ(p.commands[7].n, kDefaultIdleFrames);
    EXPECT_EQ(p.commands[8].n, 50);
    EXPECT_FALSE(p.commands[10].raw);
    EXPECT_TRUE(p.commands[11].raw);
    // The last line ends in a carriage return and newline; the carriage return must not become
    // part of the command word.
    EXPECT_EQ(p.commands[13].op, Op::Quit);
}

TEST(ScriptParse, BadLinesNameTheirLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Messages start with the script name and a line number counted from 1. Command words are
    // case-sensitive, as "Action" shows.
    const std::vector<Case> cases = {
        {"frames 1\njump\n", "s.txt:2: unknown command \"jump\""},
        {"action fly", "s.txt:1: unknown action \"fly\""},
        {"\n\n# c\naction", "s.txt:4: action needs one action name"},
        {"click 1", "s.txt:1: click needs two numbers X Y"},
        {"click 1 y", "s.txt:1: click needs two numbers X Y"},
        {"frames -1", "s.txt:1: frames needs a whole number N from 0 to 108000"},
        {"frames 2.5", "s.txt:1: frames needs a whole number N from 0 to 108000"},
        {"idle 1 2", "s.txt:1: idle takes at most one whole number MAX from 0 to 108000"},
        {"log a.txt cooked", "s.txt:1: log needs PATH and optionally raw"},
        {"screenshot", "s.txt:1: screenshot needs one PATH"},
        {"text", "s.txt:1: text needs a string"},
        {"quit now", "s.txt:1: quit takes no arguments"},
        {"Action enter", "s.txt:1: unknown command \"Action\""},
    };
    for (const Case& c : cases) {
        auto p = parse_script(c.text, "s.txt");
        EXPECT_FALSE(p.ok()) << c.text;
        EXPECT_EQ(p.error, c.error);
        // The first case has a valid line before the bad one, and even that is dropped.
        EXPECT_TRUE(p.commands.empty()) << "nothing of a bad script runs";
    }
}

// A script cannot hold the game for ever: one line asks for at most half an hour of frames.
TEST(ScriptParse, FrameCountsAreCapped) {
    for (const char* cmd : {"frames", "idle"}) {
        const std::string c = cmd;
        auto top = parse_script(c + " " + std::to_string(kMaxScriptFrames), "s.txt");
        ASSERT_TRUE(top.ok()) << top.error;
        EXPECT_EQ(top.commands.at(0).n, kMaxScriptFrames);
        // One past the cap, the largest signed 64-bit value, and a number too big for 64 bits:
        // each must be refused, not wrapped or clamped into range.
        for (const std::string& n : {std::to_string(kMaxScriptFrames + 1), std::string("9223372036854775807"),
                                    std::string("99999999999999999999")}) {
            auto p = parse_script("frames 1\n" + c + " " + n, "s.txt");
            EXPECT_FALSE(p.ok()) << c << " " << n;
            EXPECT_EQ(p.error_line, 2) << c << " " << n;
            EXPECT_TRUE(p.commands.empty());
        }
    }
}

struct Fixture : ::testing::Test {
    // Declaration order matters: the backend is built from the console and the runtime from both,
    // so they must exist first and be destroyed last.
    Console console;
    HeadlessBackend backend{console};
    Runtime rt{backend, console};
    std::filesystem::path dir;
    void SetUp() override {
        console.set_echo(false);
        // The process id and test name keep tests that run at the same time out of each other's
        // folder.
        dir = std::filesystem::temp_directory_path() /
              ("quelm_script_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    ScriptEnd run(const std::string& text) {
        auto p = parse_script(text, "t");
        // A parse error is recorded here without leaving the helper; the command list is then
        // empty, so nothing from the script runs.
        EXPECT_TRUE(p.ok()) << p.error;
        return run_script(rt, p.commands);
    }
    std::string path(const char* f) { return (dir / f).string(); }
};



// Counts what the script sends; holds "tab" state per frame.
struct Listener : Node {
    std::vector<std::string> seen;
    int frames_with_tab = 0;
    void input(InputEvent& ev) override {
        // Records a press as "enter+" and a release as "enter-", so one list checks both the
        // events and their order.
        if (!ev.action.empty()) seen.push_back(ev.action + (ev.pressed ? "+" : "-"));
        if (ev.kind == InputEvent::Kind::Text) seen.push_back("text:" + ev.text);
    }
    // Adds one for each frame in which the action is held, reading the tree's input state instead
    // of the events.
    void update(double) override { frames_with_tab += tree()->input().is_action_pressed("tab"); }
};

TEST_F(Fixture, InputCommandsReachTheTreeAndHoldAcrossFrames) {
    int clicks = 0;
    auto& b = rt.tree().root().add<Button>("b", "x", Rect{100, 100, 50, 50});
    b.on_pressed = [&] { ++clicks; };
    auto& l = rt.tree().root().add<Listener>();  // above the button, letting pointer events through
    l.mouse_filter = MouseFilter::Pass;
    EXPECT_EQ(run("action enter\npress tab\nframes 3\nrelease tab\nframes 2\nclick 120 120\ntext Hi there\n"),
              ScriptEnd::Finished);
    // The action and click commands each send a press and a release, while press leaves the action
    // down until release.
    EXPECT_EQ(l.seen, (std::vector<std::string>{"enter+", "enter-", "tab+", "tab-", "click+", "click-", "text:Hi there"}));
    // Tab is down for the first three frames and released before the last two.
    EXPECT_EQ(l.frames_with_tab, 3);
    EXPECT_EQ(clicks, 1);
    // Only the frames commands advance time here: 3 + 2 = 5.
    EXPECT_EQ(rt.frame_count(), 5);
    EXPECT_DOUBLE_EQ(rt.time(), 5 * Runtime::kHeadlessDt);
}

TEST_F(Fixture, IdleRunsUntilTheGameWaitsAndQuitStopsTheRest) {
    int busy_frames = 20;
    rt.hooks.is_waiting_for_player = [&] { return busy_frames == 0; };
    rt.hooks.on_frame = [&](double) {
        if (busy_frames > 0) --busy_frames;
    };
    int quits = 0;
    rt.hooks.on_quit = [&] { ++quits; };
    // "idle 5" stops at its limit with 15 busy frames left, the plain idle runs those 15, and
    // "frames 1" makes 21. Nothing after quit runs.
    EXPECT_EQ(run("idle 5\nidle\nframes 1\nquit\nframes 100\n"), ScriptEnd::Quit);
    EXPECT_EQ(rt.frame_count(), 21);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(rt.exit_code(), 0);
}

TEST_F(Fixture, StateAndLogFilesHoldWhatThePlayerSees) {
    rt.hooks.screen_label = [] { return std::string("title"); };
    rt.hooks.state_json = [] {
        Json j = Json::object();
        j["hp"] = 7;
        return j;
    };
    // The hook gets the raw flag and chooses whether to keep the markup; the command writes the
    // lines it returns.
    rt.hooks.log_lines = [](bool raw) {
        std::string line = "[color=#ff0000]Ouch[/color]";
        return std::vector<std::string>{raw ? line : strip_bbcode(line), "second"};
    };
    EXPECT_EQ(run("state " + path("s.json") + "\nlog " + path("l.txt") + "\nlog " + path("r.txt") + " raw\n"),
              ScriptEnd::Finished);
    // The screen label comes before the keys from the state hook, and the file ends with a
    // newline.
    EXPECT_EQ(read_text_file(path("s.json")), std::optional<std::string>("{\n \"screen\": \"title\",\n \"hp\": 7\n}\n"));
    EXPECT_EQ(read_text_file(path("l.txt")), std::optional<std::string>("Ouch\nsecond\n"));
    EXPECT_EQ(read_text_file(path("r.txt")), std::optional<std::string>("[color=#ff0000]Ouch[/color]\nsecond\n"));
}

TEST_F(Fixture, AFailedWriteStopsTheScript) {
    int errors = 0;
    console.add_listener([&](LogLevel lv, const std::string&) { errors += lv == LogLevel::Error; });
    EXPECT_EQ(run("screenshot " + path("a.png") + "\nframes 10\n"), ScriptEnd::Failed) << "no off-screen renderer here";
    // The failed screenshot ends the script, so the ten frames after it never run.
    EXPECT_EQ(rt.frame_count(), 0);
    // An ordinary file stands where the state path needs a folder, which makes that write fail.
    ASSERT_TRUE(atomic_write(path("plain_file"), "x", console));
    EXPECT_EQ(run("state " + path("plain_file") + "/s.json"), ScriptEnd::Failed) << "a file is no folder";
    EXPECT_GE(errors, 2);
}

TEST_F(Fixture, FrameCapQuitsTheLoop) {
    rt.set_max_frames(12);
    // No hook or script asks to quit, so the cap alone has to end this loop.
    rt.run_loop();
    EXPECT_EQ(rt.frame_count(), 12);
    EXPECT_TRUE(rt.quit_requested());
}

}  // namespace
}  // namespace quelm
