/*
 * Runs the built game headless and judges it from outside, by its exit code, its printed text and
 * the files it leaves. The GameBinary fixture supplies an emptied scratch folder that holds the
 * scripts, the user folder and the state dumps, so a test writes a script, runs it, and then reads
 * the JSON back. Runs through headless() share one seed, which is what lets the tests expect exact
 * places and values. The options test at the end calls the parser directly and starts no game.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "app/options.h"
#include "platform/files.h"
#include "platform/json_util.h"
#include "support/game_binary.h"

namespace quelm {
namespace {

namespace fs = std::filesystem;

using Outcome = GameRun;

struct GameBinary : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / test::test_dir_name("quelm_app_");
        // Leftovers of an interrupted run must go first: tests here check that files exist, and an
        // old one would satisfy them.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string p(const char* f) const { return (dir / f).string(); }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // game starts. It creates no folders; a path such as "player/x" needs its folder made
    // beforehand.
    void write(const char* f, const std::string& text) const { std::ofstream(dir / f) << text; }
    // The user folder is named but not created in SetUp, so the first test can check that the game
    // makes it.
    std::string headless(const std::string& rest) const {
        return "--headless --seed 7 --user-dir " + p("user") + " " + rest;
    }
};

TEST_F(GameBinary, HeadlessScriptShowsTheTitleTakesAScreenshotAndStartsCreation) {
    // State is dumped before and after the enter action, so a single run proves both the title
    // screen and the move to creation.
    write("play.txt",
          "# the title, then Start\nframes 2\nscreenshot " + p("shot.png") + "\nstate " + p("title.json") +
              "\naction enter\nidle 600\nstate " + p("state.json") + "\nlog " + p("log.txt") + "\nquit\n");
    GameRun r = run_game(headless("--script " + p("play.txt")));
    ASSERT_EQ(r.code, 0) << r.out;
    auto shot = load_picture(p("shot.png"));
    ASSERT_TRUE(shot);
    // An all-black picture would load and have the right size too; the count of colours is what
    // shows that something was drawn.
    EXPECT_GT(distinct_colours(*shot), 8) << "the screenshot is blank";
    EXPECT_EQ(shot->w, 1024);
    EXPECT_EQ(shot->h, 600);
    auto title = read_text_file(p("title.json"));
    ASSERT_TRUE(title);
    // A plain text search, so it also depends on the dump writing one space after the colon.
    EXPECT_NE(title->find("\"screen\": \"first\""), std::string::npos) << *title;
    EXPECT_NE(title->find("\"focused\": \"Button_Start\""), std::string::npos) << *title;
    auto state = read_text_file(p("state.json"));
    ASSERT_TRUE(state);
    EXPECT_NE(state->find("\"screen\": \"start\""), std::string::npos) << *state;
    EXPECT_NE(state->find("\"culture\": \"Stran\""), std::string::npos) << *state;
    EXPECT_TRUE(fs::exists(p("log.txt")));
    EXPECT_TRUE(fs::is_directory(dir / "user"));
}

TEST_F(GameBinary, ScriptFromStandardInputAndThePointerPressTheStartButton) {
    // The doubled backslashes leave the line breaks for the shell's printf to make. The path ends
    // up inside single quotes and a printf format, so it must hold neither a quote nor a percent
    // sign.
    std::string script = "frames 2\\nclick 512 440\\nidle 600\\nstate " + p("s.json") + "\\n";
    // A shell pipeline ends with the status of its last command, so the code checked is the game's
    // and not printf's.
    GameRun r = run_command("printf '" + script + "' | " + std::string(QUELM_GAME_BINARY) + " " + headless("--script -") + " 2>&1");
    EXPECT_EQ(r.code, 0) << r.out;
    auto state = read_text_file(p("s.json"));
    ASSERT_TRUE(state) << r.out;
    EXPECT_NE(state->find("\"screen\": \"start\""), std::string::npos) << *state;
}

TEST_F(GameBinary, BadArgumentsAndBadScriptLinesExitTwo) {
    // In turn: an unknown option, a missing value, a value that is no number, a negative count, a
    // stray word, and a value given to a flag that takes none.
    for (const char* args : {"--bogus", "--seed", "--seed x", "--frames -3", "stray", "--headless=yes"}) {
        GameRun r = run_game(args);
        EXPECT_EQ(r.code, 2) << args;
        EXPECT_NE(r.out.find("usage: quelm"), std::string::npos) << args << ": " << r.out;
    }
    write("bad.txt", "frames 1\n\naction enter\nwarp 3 4\n");
    GameRun r = run_game(headless("--script " + p("bad.txt")));
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find(p("bad.txt") + ":4: unknown command \"warp\""), std::string::npos) << r.out;
    // This file is never written, so the run covers a script that cannot be opened.
    GameRun missing = run_game(headless("--script " + p("none.txt")));
    EXPECT_EQ(missing.code, 2);
}

TEST_F(GameBinary, VersionHelpAndFrames) {
    GameRun v = run_game("--version");
    EXPECT_EQ(v.code, 0);
    // Compares the whole output, so an extra line printed at startup fails here.
    EXPECT_EQ(v.out, "Version 1.4 the Hollow Bell\n");
    GameRun h = run_game("--help");
    EXPECT_EQ(h.code, 0);
    EXPECT_NE(h.out.find("--script FILE"), std::string::npos);
    GameRun f = run_game(headless("--frames 30"));
    EXPECT_EQ(f.code, 0) << f.out;
}

// Through title, creation and verse to the first floor, the glory choice taken: the bar
// shows the god's three invocations, and a click on the first recites it.
TEST_F(GameBinary, TheFirstFloorShowsTheInvocationBarAndAClickRecites) {
    std::string script = "frames 2\n";
    for (int i = 0; i < 4; ++i) script += "action enter\nidle 2000\n";
    script += "action 1\nidle 2000\nframes 120\nstate " + p("floor.json") +
              "\nclick 260 570\nidle 2000\nstate " + p("after.json") + "\nlog " + p("log.txt") + "\nquit\n";
    write("play.txt", script);
    Outcome r = run_game(headless("--script " + p("play.txt")));
    ASSERT_EQ(r.code, 0) << r.out;
    auto floor = read_text_file(p("floor.json"));
    auto after = read_text_file(p("after.json"));
    // Both dumps are dereferenced next, so a missing one has to stop the test here, with the
    // game's output as the reason.
    ASSERT_TRUE(floor && after) << r.out;
    const Json f = Json::parse(*floor), a = Json::parse(*after);
    ASSERT_EQ(f["screen"], "game") << *floor;
    const Json& bar = f["hud"]["invokes"];
    ASSERT_EQ(bar.size(), 3u) << *floor;
    EXPECT_EQ(bar[0]["title"], "meditate");
    EXPECT_NE(bar[0]["label"].get<std::string>().find("Med Vohu"), std::string::npos);
    EXPECT_EQ(bar[0]["use"], 1);
    // The scripted click at 260, 570 relies on this place: read as left, top, width and height,
    // the box spans 188 to 333 across and 552 to 588 down. Moving the bar means moving the click.
    EXPECT_EQ(bar[0]["rect"], Json::array({188, 552, 145, 36}));
    EXPECT_LT(bar[1]["opacity"].get<double>(), 0.5);  // further Glory needed
    EXPECT_EQ(a["hud"]["invokes"][0]["use"], 0);
    auto log = read_text_file(p("log.txt"));
    ASSERT_TRUE(log);
    EXPECT_NE(log->find("You recite the Med Vohu"), std::string::npos) << *log;
}

// The built-in player's game is its seed's alone: it plays from a new profile, neither the
// player's own (here one of another loadout) nor what its earlier runs left there.
TEST_F(GameBinary, AutoplayPlaysItsSeededGameFromANewProfileAndLeavesThePlayersAlone) {
    const std::string profile =
        R"({"EXISTS": true, "first_play": false, "race": "Ihra", "class": "Warrior", "god": "Pallas"})";
    // The tmp folder is made here so that TMPDIR names a real place and whatever the game leaves
    // in it shows up in the listing below.
    fs::create_directories(dir / "player");
    fs::create_directories(dir / "given");
    fs::create_directories(dir / "tmp");
    write("player/settings-data.json", profile);
    write("given/settings-data.json", profile);
    // Reduces a run to its summary line without the elapsed time, which differs from run to run. A
    // failed run gives a text starting with "failed: " and carrying the output.
    auto summary = [](const GameRun& r) {
        static const std::regex line(R"((autoplay seed=1 [^\n]*) time=[0-9.]+s)");
        std::smatch m;
        return r.code == 0 && std::regex_search(r.out, m, line) ? m[1].str() : "failed: " + r.out;
    };
    const std::string fresh = summary(run_game("--headless --seed 1 --autoplay 40 --user-dir " + p("fresh")));
    // A prefix test: rfind from position 0 can match at the start alone. It stops the test when
    // the reference run failed, since two identical failures would otherwise compare as equal
    // games.
    ASSERT_EQ(fresh.rfind("autoplay ", 0), 0u) << fresh;
    // Played from that profile on purpose, its loadout makes another game.
    EXPECT_NE(summary(run_game("--headless --seed 1 --autoplay 40 --user-dir " + p("given"))), fresh);

    // Where the player's profile is found, by each way the game looks for it.
    const std::string env = "env QUELM_USER_DIR=" + p("player") + " XDG_DATA_HOME=" + p("xdg") + " HOME=" + p("home") +
                            " TMPDIR=" + p("tmp") + " ";
    // The second round would differ from the first if a run picked up a profile that the one
    // before had left.
    for (int run = 0; run < 2; ++run) {
        GameRun r = run_command(env + QUELM_GAME_BINARY + " --headless --seed 1 --autoplay 40 2>&1");
        EXPECT_EQ(summary(r), fresh) << "run " << run;
    }
    std::vector<std::string> left;
    // The fresh and given folders are skipped because those runs were told to use them. The xdg
    // and home folders were never created, so either would appear in this list if the game made
    // it.
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (!e.path().string().starts_with(p("fresh")) && !e.path().string().starts_with(p("given")))
            left.push_back(fs::relative(e.path(), dir).string());
    // Directory iteration has no set order, so the names are sorted before the comparison.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"player", "player/settings-data.json", "tmp"}));
    // The listing proves names alone; this shows that the player's profile also kept its content.
    EXPECT_EQ(read_text_file(p("player/settings-data.json")), profile);
}

TEST_F(GameBinary, PowerPointsAreSpentInThePowersWindow) {
    std::string script = "frames 2\n";
    for (int i = 0; i < 4; ++i) script += "action enter\nidle 2000\n";
    // The first Glory level's screen: Strength; then the powers window by its key.
    script += "action 1\nframes 120\nstate " + p("floor.json") + "\naction p\nframes 10\nstate " + p("open.json") +
              "\nclick 38 178\nframes 5\naction 1\nframes 5\nstate " + p("learned.json") +
              "\naction p\nframes 5\nstate " + p("closed.json") + "\nquit\n";
    write("play.txt", script);
    Outcome r = run_game(headless("--script " + p("play.txt")));
    ASSERT_EQ(r.code, 0) << r.out;
    auto read = [this](const char* f) {
        auto t = read_text_file(p(f));
        return t ? Json::parse(*t) : Json();
    };
    const Json floor = read("floor.json"), open = read("open.json"), learned = read("learned.json"),
               closed = read("closed.json");
    ASSERT_EQ(floor["screen"], "game") << floor.dump();
    // The points are shown as text with one character ahead of the number, which substr(1) drops
    // before stoi reads the digits.
    auto points = [](const Json& j) { return std::stoi(j["hud"]["power_points"].get<std::string>().substr(1)); };
    auto kinds = [](const Json& j) {
        std::vector<std::string> k;
        for (const Json& m : j["modals"]) k.push_back(m["kind"]);
        return k;
    };
    EXPECT_EQ(kinds(open), std::vector<std::string>{"traits"}) << open["modals"].dump();
    // Measured against the dump taken before the window opened, so the test does not depend on how
    // many points the start grants.
    EXPECT_EQ(points(learned), points(floor) - 3) << "the first Martial power costs 3";
    // The second "action p" closes the window, so the key has to work both ways.
    EXPECT_TRUE(kinds(closed).empty());
}

TEST(Options, ParsesTheTableAndBothValueForms) {
    // Mixes the "--seed=42" and "--frames 9" forms in one call, and checks that a lone "-" is
    // taken as a value, not as an option.
    auto p = parse_options({"--headless", "--seed=42", "--user-dir", "/tmp/u", "--frames", "9", "--script", "-"});
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.seed, 42u);
    EXPECT_EQ(p.options.user_dir, "/tmp/u");
    EXPECT_EQ(p.options.frames, 9);
    EXPECT_EQ(p.options.script, "-");
    // This is 2 to the power 64, one more than an unsigned 64-bit number can hold; it has to be
    // refused, not wrapped round to 0.
    EXPECT_EQ(parse_options({"--seed", "18446744073709551616"}).error, "bad value \"18446744073709551616\" for --seed");
    EXPECT_EQ(parse_options({"--frames"}).error, "--frames needs N");
    EXPECT_EQ(parse_options({"--help=1"}).error, "--help takes no value");
    // The full text is compared, so adding or reordering options means changing this line too.
    EXPECT_EQ(usage_line(), "usage: quelm [--headless] [--seed N] [--user-dir DIR] [--frames N] [--script FILE] [--scenario FILE] [--autoplay T] [--check-data [DIR]] [--version] [--help]");
}

}  // namespace
}  // namespace quelm
