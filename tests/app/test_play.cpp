// Whole games through the built binary: scripted play from the title to the floors and the
// world map, a saved run continued after a restart, the bot's run to the graveyard, and a
// real window's picture under a virtual display.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "display/status_bars.h"
#include "core/current_level.h"
#include "core/level.h"
#include "display/hud.h"
#include "platform/files.h"
#include "platform/json_util.h"
#include "support/game_binary.h"
#include "support/test_game.h"

namespace quelm {
namespace {

namespace fs = std::filesystem;

// Title -> creation -> verse -> the first floor, each by its focused button.
constexpr const char* kToFirstFloor = "idle\naction enter\nidle\naction enter\nidle\naction enter\nidle\n";
// Closes "Your journey begins..." and takes the glory gain the start brings (Strength).
constexpr const char* kPastTheIntro = "action enter\nidle\naction 1\nidle\n";
// One auto-move, then Strength on a level-up window the move may have opened.
constexpr const char* kAutoMove = "action tab\nidle\naction 1\nidle\n";

class Play : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override {
        dir = make_temp_dir("play");
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string p(const std::string& name) const { return dir + "/" + name; }
    // The script line that writes the state NAME.json.
    std::string save(const std::string& name) const { return "state " + p(name + ".json") + "\n"; }
    std::string user(const std::string& name) const { return p(name); }

    // Runs `script` headless with a fixed seed in the user folder `who`.
    GameRun play(const std::string& script, const std::string& who, int seed = 5) const {
        std::ofstream(p("script.txt")) << script;
        return run_game("--headless --seed " + std::to_string(seed) + " --user-dir " + user(who) + " --script " +
                        p("script.txt"));
    }
    Json state(const std::string& name) const {
        JsonParse j = load_json_file(p(name + ".json"));
        EXPECT_TRUE(j.value) << j.error;
        return j.value ? *j.value : Json::object();
    }
    std::string text(const std::string& file) const { return read_text_file(p(file)).value_or(""); }
};

// The player's name out of the title line: its first coloured word.
std::string name_in_title(const std::string& title) {
    std::smatch m;
    return std::regex_search(title, m, std::regex(R"(^\[color=#[0-9a-f]+\]([^\[]+)\[/color\])")) ? m[1].str() : "";
}

double enemy_hp(const Json& st) {
    double sum = 0;
    for (const Json& u : st.value("units", Json::array()))
        if (u.value("side", "") == "enemy") sum += u.value("hp", 0.0);
    return sum;
}

double player_hp(const Json& st) {
    const Json p = st.value("player", Json());
    return p.is_object() ? p.value("hp", 0.0) : 0;
}

int enemies(const Json& st) {
    int n = 0;
    for (const Json& u : st.value("units", Json::array())) n += u.value("side", "") == "enemy";
    return n;
}

int count_lines(const std::string& log, const std::string& part) {
    int n = 0;
    for (size_t at = log.find(part); at != std::string::npos; at = log.find(part, at + 1)) ++n;
    return n;
}

char tile_at(const Json& st, int x, int y) {
    const Json rows = st.value("tiles", Json::array());
    if (x < 0 || y < 0 || y >= int(rows.size())) return '#';
    const std::string row = rows[static_cast<size_t>(y)].get<std::string>();
    return x < int(row.size()) ? row[static_cast<size_t>(x)] : '#';
}

TEST_F(Play, WalksFightsAndDescendsAndTheSameScriptPlaysTheSameGameTwice) {
    const std::string head = kToFirstFloor + save("first") + kPastTheIntro + save("a");
    GameRun look = play(head + "quit\n", "look");
    ASSERT_EQ(look.code, 0) << look.out;
    Json first = state("first"), a = state("a");
    ASSERT_EQ(first["screen"], "game");
    EXPECT_EQ(first["floor"], 1);
    ASSERT_FALSE(first["modals"].empty());
    EXPECT_EQ(first["modals"][0]["kind"], "popup");
    EXPECT_NE(dump_json(first["modals"][0]["texts"]).find("Your journey begins..."), std::string::npos);
    ASSERT_TRUE(a["player"].is_object()) << dump_json(a);
    EXPECT_TRUE(a["modals"].empty()) << dump_json(a["modals"]);
    EXPECT_EQ(a["hud"]["idle"], true);
    const int px = a["player"]["x"], py = a["player"]["y"];
    const int foes = enemies(a);
    ASSERT_GT(foes, 0);

    // A step onto free ground beside the player.
    struct Dir {
        const char* name;
        int dx, dy;
    };
    static constexpr std::array<Dir, 8> kDirs{{{"up", 0, -1}, {"down", 0, 1}, {"left", -1, 0}, {"right", 1, 0},
                                                {"upleft", -1, -1}, {"upright", 1, -1}, {"downleft", -1, 1},
                                                {"downright", 1, 1}}};
    const Dir* step = nullptr;
    for (const Dir& d : kDirs) {
        bool taken = false;
        // An ally that joined on entry trades places; only a foe blocks the step.
        for (const Json& u : a["units"])
            taken = taken || (u["side"] == "enemy" && u.value("x", -1) == px + d.dx && u.value("y", -1) == py + d.dy);
        if (!step && !taken && tile_at(a, px + d.dx, py + d.dy) == '.') step = &d;
    }
    ASSERT_NE(step, nullptr) << "no free ground beside the player";

    constexpr int kMoves = 40;
    std::string script = head + "action " + step->name + "\nidle\n" + save("b");
    for (int i = 0; i < kMoves; ++i) script += kAutoMove + save("m" + std::to_string(i));
    script += "log " + p("log.txt") + "\nquit\n";
    GameRun r = play(script, "one");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(dump_json(state("a")), dump_json(a)) << "the same start played differently";

    Json b = state("b");
    EXPECT_EQ(b["player"]["x"], px + step->dx);
    EXPECT_EQ(b["player"]["y"], py + step->dy);

    std::vector<Json> m;
    for (int i = 0; i < kMoves; ++i) m.push_back(state("m" + std::to_string(i)));
    // The fights of the first floor, then its stairs.
    Json before = b;
    bool wounded = false;
    int descent = -1;
    for (int i = 0; i < kMoves && descent < 0; ++i) {
        if (m[i]["floor"] != 1) {
            descent = i;
            break;
        }
        const bool same_foes = enemies(m[i]) == enemies(before);
        wounded = wounded || (same_foes && enemy_hp(m[i]) < enemy_hp(before)) ||
                  player_hp(m[i]) < player_hp(before);
        before = m[i];
    }
    EXPECT_TRUE(wounded) << "no blow left anyone hurt";
    ASSERT_GT(descent, 0) << "the player never left the first floor";
    Json& last = m[static_cast<size_t>(descent - 1)];
    Json& below = m[static_cast<size_t>(descent)];
    ASSERT_TRUE(last["player"].is_object()) << dump_json(last);
    EXPECT_EQ(enemies(last), 0);
    EXPECT_EQ(last["cleared"], true);
    EXPECT_EQ(tile_at(last, last["player"]["x"], last["player"]["y"]), '>') << "left the floor off the stairs";
    EXPECT_EQ(below["floor"], 2);
    EXPECT_EQ(below["hud"]["floor"].get<std::string>().rfind("2-", 0), 0u) << below["hud"]["floor"];

    const std::string log = text("log.txt");
    EXPECT_GE(count_lines(log, "You take a step"), 1);
    EXPECT_GE(count_lines(log, "You attack the "), 1);
    EXPECT_TRUE(std::regex_search(log, std::regex(" for [0-9]+ <- Hit"))) << "no damage line";
    EXPECT_GE(count_lines(log, "You kill the "), foes) << log;
    EXPECT_GE(count_lines(log, "Vanquished!"), 1);

    // The same seed and script: the same game, line for line.
    const std::string end = dump_json(m.back());
    GameRun again = play(script, "two");
    ASSERT_EQ(again.code, 0) << again.out;
    EXPECT_EQ(text("log.txt"), log);
    EXPECT_EQ(dump_json(state("m" + std::to_string(kMoves - 1))), end);
}

// The first map tile cleared by auto-moves: the player waits on the world map's path.
std::string to_the_path(const char* to_first_floor) {
    std::string s = std::string(to_first_floor) + kPastTheIntro;
    for (int i = 0; i < 80; ++i) s += kAutoMove;
    return s;
}

TEST_F(Play, CreationOpensEachCompendiumAndEachLeadsBack) {
    // The Powers, Armoury and Bestiary buttons of creation, and Back (or Escape) on each.
    struct Case {
        const char* open;
        const char* leave;
        const char* screen;
        const char* first;
    } cases[] = {
        {"click 224 568", "click 940 566", "ability_book", "power"},
        {"click 366 568", "action escape", "armory", "weapon"},
        {"click 508 568", "click 940 566", "bestiary", "unit"},
    };
    std::string script = "idle\naction enter\nidle\n" + save("creation");
    for (const Case& c : cases)
        script += std::string(c.open) + "\nidle\n" + save(c.screen) + "screenshot " + p(std::string(c.screen) + ".png") +
                  "\n" + c.leave + "\nidle\n" + save(std::string("back_") + c.screen);
    GameRun r = play(script + "quit\n", "compendia");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(state("creation")["screen"], "start");
    for (const Case& c : cases) {
        const Json st = state(c.screen);
        ASSERT_EQ(st["screen"], c.screen) << c.screen;
        const Json& page = st[c.screen];
        ASSERT_FALSE(page["entries"].empty()) << c.screen;
        EXPECT_EQ(page["entries"][0]["type"], c.first);
        EXPECT_EQ(page["selected"], page["entries"][0]["title"]);
        EXPECT_FALSE(page["detail"].get<std::string>().empty()) << c.screen;
        EXPECT_EQ(page["back"], "start");
        EXPECT_TRUE(fs::exists(p(std::string(c.screen) + ".png")));
        EXPECT_EQ(state(std::string("back_") + c.screen)["screen"], "start") << c.screen;
    }
    EXPECT_FALSE(state("bestiary")["bestiary"]["sighting"].get<bool>());
}

TEST_F(Play, SavedOnThePathTheRunContinuesAfterARestart) {
    // The HUD's Menu button, then the options menu's quit (Save & Quit on the path).
    const Vec2 quit_at{652, 530};
    GameRun r = play(to_the_path(kToFirstFloor) + save("path") + "click 978 22\nidle\n" + save("menu") +
                         "click 652 530\nidle\n" + save("quit") + "quit\n",
                     "keep");
    ASSERT_EQ(r.code, 0) << r.out;
    Json path = state("path");
    ASSERT_EQ(path["screen"], "game");
    ASSERT_EQ(path["floor"], 0) << "not on the path: " << dump_json(path["world"]);
    EXPECT_EQ(path["hud"]["floor"], "");
    Json& w = path["world"];
    ASSERT_TRUE(w.is_object());
    EXPECT_EQ(w["explored"], Json::array({w["current"]}));
    const std::string name = name_in_title(path["hud"]["title"]);
    ASSERT_FALSE(name.empty()) << path["hud"]["title"];

    Json menu = state("menu");
    ASSERT_FALSE(menu["modals"].empty());
    EXPECT_EQ(menu["modals"][0]["kind"], "options");
    bool quit_there = false;
    for (Json& b : menu["modals"][0]["buttons"]) {
        if (b["name"] != "Button_QuitGame") continue;
        Json& at = b["rect"];
        quit_there = Rect{at[0].get<float>(), at[1].get<float>(), at[2].get<float>(), at[3].get<float>()}.contains(quit_at);
        EXPECT_NE(b["label"].get<std::string>().find("Save"), std::string::npos) << b["label"];
    }
    EXPECT_TRUE(quit_there) << "the click misses the quit button: " << dump_json(menu["modals"][0]["buttons"]);
    Json quit = state("quit");
    EXPECT_EQ(quit["screen"], "start");
    EXPECT_EQ(quit["selection"]["loaded"], true);

    // A new process on the same folder: creation offers the run, Continue resumes it, and
    // the next map tile can be entered from the keys.
    GameRun back = play("idle\naction enter\nidle\n" + save("creation") + "action enter\nidle\n" + save("continued") +
                            "action enter\nidle\n" + save("entered") + "quit\n",
                        "keep");
    ASSERT_EQ(back.code, 0) << back.out;
    Json creation = state("creation");
    EXPECT_EQ(creation["screen"], "start");
    EXPECT_EQ(creation["selection"]["loaded"], true);
    EXPECT_EQ(creation["selection"]["focused"], "Button_Start");
    Json cont = state("continued");
    ASSERT_EQ(cont["screen"], "game");
    EXPECT_EQ(cont["floor"], 0);
    EXPECT_EQ(name_in_title(cont["hud"]["title"]), name);
    EXPECT_EQ(cont["hud"]["title"], path["hud"]["title"]);
    for (const char* k : {"land", "day", "column", "row", "current", "explored"}) EXPECT_EQ(cont["world"][k], w[k]) << k;
    EXPECT_EQ(cont["player"]["hp_max"], path["player"]["hp_max"]);
    EXPECT_EQ(cont["player"]["level"], path["player"]["level"]);
    Json entered = state("entered");
    EXPECT_EQ(entered["screen"], "game");
    EXPECT_EQ(entered["floor"], 1);
    EXPECT_EQ(entered["world"]["current"], cont["world"]["selected"]);
    EXPECT_EQ(entered["hud"]["floor"].get<std::string>().rfind("1-", 0), 0u) << entered["hud"]["floor"];
}

TEST_F(Play, AutoplayEndsTheRunInTheGraveyardAndBackOnCreationTheSameEachTime) {
    // A seed whose run ends soon: the bot's whole run is played twice. The character this
    // seed makes, as the first floor shows it.
    constexpr int kSeed = 7;
    ASSERT_EQ(play(kToFirstFloor + save("named") + "quit\n", "name", kSeed).code, 0);
    const std::string name = name_in_title(state("named")["hud"]["title"]);
    ASSERT_FALSE(name.empty());

    const std::regex summary("(autoplay seed=" + std::to_string(kSeed) +
                             R"( turns=(\d+) floors=(\d+) kills=(\d+) outcome=(\S+)) time=[0-9.]+s)");
    std::string lines[2];
    for (int run = 0; run < 2; ++run) {
        const std::string who = run ? "bot2" : "bot1";
        std::ofstream(p("after.txt")) << save("end") << "quit\n";
        GameRun r = run_game("--headless --seed " + std::to_string(kSeed) + " --user-dir " + user(who) + " --autoplay 3000 --script " + p("after.txt"),
                             p("stderr.txt"));
        ASSERT_EQ(r.code, 0) << r.out << text("stderr.txt");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(r.out, m, summary)) << r.out;
        lines[run] = m[1];
        const std::string outcome = m[5];
        ASSERT_TRUE(outcome == "death" || outcome == "victory") << r.out;
        // Past the run-end panel and the score screen: creation, with no run to continue.
        Json end = state("end");
        EXPECT_EQ(end["screen"], "start");
        EXPECT_EQ(end["selection"]["loaded"], false);

        JsonParse g = load_json_file(user(who) + "/graveyard.json");
        ASSERT_TRUE(g.value) << g.error;
        ASSERT_TRUE(g.value->contains(name)) << dump_json(*g.value).substr(0, 400);
        Json& grave = (*g.value)[name];
        EXPECT_EQ(grave["title_name"], name);
        EXPECT_EQ(grave["score_data"]["condition"], outcome);
        // The summary counts every enemy that died; the record only those the character's
        // side killed (an enemy can also die to its own kind's blows or a blast).
        const int64_t killed = grave["score_data"]["enemies_killed"].get<int64_t>();
        EXPECT_GT(killed, 0);
        EXPECT_LE(killed, std::stoll(m[4].str()));
        int buried = 0;
        for (const auto& [key, v] : g.value->items()) buried += v.is_object();
        EXPECT_EQ(buried, 1);
    }
    EXPECT_EQ(lines[0], lines[1]);
}

TEST_F(Play, AWindowUnderAVirtualDisplayShowsTheLevelTheHudTheLogAndThePopup) {
    if (run_command("command -v xvfb-run >/dev/null 2>&1").code != 0) GTEST_SKIP() << "no xvfb-run here";
    // Short veils and no frame cap, so the window's real-time frames pass quickly.
    fs::create_directories(user("window"));
    std::ofstream(user("window") + "/settings-data.json")
        << R"({"EXISTS": true, "short_animation": true, "fps": 0, "vsync": false})";
    std::ofstream(p("script.txt")) << kToFirstFloor << "frames 30\nscreenshot " << p("shot.png") << "\n"
                                   << save("shown") << "quit\n";
    // The virtual display's GL driver (and SDL's D-Bus link) keep a few blocks for ever; the driver
    // is unloaded before the leak check, so no suppression can name its leaks: this one game runs
    // without that check.
    GameRun r = run_command("ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" xvfb-run -a -s '-screen 0 1280x800x24' " +
                            std::string(QUELM_GAME_BINARY) +
                            " --seed 5 --user-dir " + user("window") + " --script " + p("script.txt") + " 2>&1");
    if (r.out.find("No display to open a window on") != std::string::npos || r.out.find("xvfb-run: error") != std::string::npos)
        GTEST_SKIP() << "no virtual display: " << r.out.substr(0, 300);
    ASSERT_EQ(r.code, 0) << r.out;

    Json shown = state("shown");
    ASSERT_EQ(shown["screen"], "game");
    ASSERT_FALSE(shown["modals"].empty());
    EXPECT_NE(dump_json(shown["modals"][0]["texts"]).find("Your journey begins..."), std::string::npos);
    // The newest lines: the arrival, or the allies the culture and class bring after it.
    const std::string shown_lines = shown["hud"]["messages"].get<std::string>();
    EXPECT_TRUE(shown_lines.find("You enter") != std::string::npos || shown_lines.find("Pilgrim") != std::string::npos)
        << shown_lines;

    auto shot = load_picture(p("shot.png"));
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->w, 1024);
    EXPECT_EQ(shot->h, 600);
    EXPECT_GT(distinct_colours(*shot), 32) << "the picture is blank";
    const Rect board{float(kBoardOffsetX), float(kBoardOffsetY), kLevelWidth * 32.f, kLevelHeight * 32.f};
    EXPECT_GT(distinct_colours(*shot, board), 8) << "no board";
    const Rect popup{312, 150, 400, 300};
    EXPECT_GT(count_colour(*shot, popup, 150, 130, 90), 200) << "no pop-up frame";
    // The log's first lines, where the pop-up leaves them in view.
    const float right = popup.x + popup.w + 2;
    const Rect lines{right, kMessageAreaRect.y, kMessageAreaRect.x + kMessageAreaRect.w - right, 40};
    const Rect below{right, kMessageAreaRect.y + 100, lines.w, 100};
    EXPECT_GT(distinct_colours(*shot, lines), 2) << "no log lines";
    EXPECT_EQ(distinct_colours(*shot, below), 1) << "the message area below the lines is not empty";
    EXPECT_GT(count_colour(*shot, kStatusBarsRect, 200, 40, 40), 200) << "no life bar";
}

}  // namespace
}  // namespace quelm
