// Faults found in play, each played through the built game on a small fixture: the
// level-up window's life control, scripted idling over the character windows, a windowed
// auto-play that ends when asked, and the test interface scripts rely on.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/json_util.h"
#include "support/game_binary.h"

namespace quelm {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRoom =
    R"("board": {"rows": ["################", "#..............#", "#..............#", "#..............#",
                          "#..............#", "#..............#", "#..............#", "#..............#",
                          "#.............>#", "################"]})";

class PlayFaults : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / test::test_dir_name("quelm_faults_");
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string p(const std::string& name) const { return (dir / name).string(); }
    std::string save(const std::string& name) const { return "state " + p(name + ".json") + "\n"; }
    // Plays the fixture {kRoom, REST} with SCRIPT in a fresh user folder.
    test::GameRun play(const std::string& rest, const std::string& script, const std::string& user = "user") const {
        std::ofstream(p("fixture.json")) << "{" << kRoom << (rest.empty() ? "" : ", " + rest) << "}";
        std::ofstream(p("script.txt")) << script;
        return test::run_game_binary("--headless --seed 4 --user-dir " + p(user) + " --scenario " + p("fixture.json") +
                                     " --script " + p("script.txt"));
    }
    Json state(const std::string& name) const {
        JsonParse j = load_json_file(p(name + ".json"));
        EXPECT_TRUE(j.value) << j.error;
        return j.value ? *j.value : Json::object();
    }
    std::vector<std::string> log() const {
        std::vector<std::string> lines;
        std::ifstream in(p("log.txt"));
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
};

// The mouse-only "+50 life" control of the level-up window gives 50 life and nothing else.
TEST_F(PlayFaults, TheLevelUpWindowsLifeControlGivesFiftyLife) {
    const std::string fixture = R"("settings": {"auto_level": 0, "first_play": false},
        "player": {"x": 3, "y": 3, "sheet": {"HP_max": 100}},
        "effects": [{"name": "level_up", "unit": "player"}])";
    test::GameRun r = play(fixture, "idle\n" + save("open") + "click 180 464\nidle\n" + save("after") + "log " + p("log.txt") + "\nquit\n");
    ASSERT_EQ(r.code, 0) << r.out;
    const Json open = state("open"), after = state("after");
    ASSERT_FALSE(open["modals"].empty()) << open.dump();
    EXPECT_EQ(open["modals"][0]["kind"], "level_up");
    // Every card has its header with its key and its figure, the fourth as the three others.
    const std::string texts = dump_json(open["modals"][0]["texts"]);
    EXPECT_NE(texts.find("[color=#ff8080]LIFE[/color] [color=#ffff50]100"), std::string::npos) << texts;
    bool life_control = false;
    for (const Json& b : open["modals"][0]["buttons"])
        if (b["name"] == "HP") {
            life_control = true;
            const Json& at = b["rect"];
            EXPECT_TRUE(at[0].get<float>() <= 180 && 180 <= at[0].get<float>() + at[2].get<float>() && at[1].get<float>() <= 464 &&
                        464 <= at[1].get<float>() + at[3].get<float>())
                << "the click misses the life control: " << at.dump();
        }
    EXPECT_TRUE(life_control) << dump_json(open["modals"][0]["buttons"]);
    EXPECT_TRUE(after["modals"].empty()) << after["modals"].dump();
    EXPECT_EQ(after["player"]["hp_max"].get<double>(), open["player"]["hp_max"].get<double>() + 50);
    for (const std::string& l : log()) EXPECT_EQ(l.find("Vigor"), std::string::npos) << l;
}

// `idle` over a character window sees the game wait for the player at once.
TEST_F(PlayFaults, IdleOverEachCharacterWindowSeesTheGameWait) {
    const std::string fixture = R"("settings": {"first_play": false}, "player": {"x": 3, "y": 3})";
    struct Case {
        std::string keys, kind;
    };
    for (const Case& c : std::vector<Case>{{"action i\n", "inventory"}, {"action p\n", "traits"},
                                           {"action p\nidle 600\naction r\n", "prestige"}}) {
        test::GameRun r = play(fixture, c.keys + "idle 600\n" + save("open") + "quit\n", "user_" + c.kind);
        ASSERT_EQ(r.code, 0) << r.out;
        EXPECT_EQ(r.out.find("still busy"), std::string::npos) << c.kind << "\n" << r.out;
        bool shown = false;
        const Json open = state("open");
        for (const Json& m : open["modals"]) shown = shown || m["kind"] == c.kind;
        EXPECT_TRUE(shown) << c.kind << ": " << open["modals"].dump().substr(0, 400);
    }
}

// The pointer on a unit or a tile of the board shows its description in the message area.
TEST_F(PlayFaults, HoveringTheBoardDescribesWhatIsThere) {
    const std::string fixture = R"("settings": {"first_play": false}, "player": {"x": 3, "y": 3},
        "units": [{"id": "e1", "side": "enemy", "kind": "hobgoblin", "x": 6, "y": 3}])";
    // Tile (x, y) is drawn from (88 + 32x, 102 + 32y).
    test::GameRun r = play(fixture, "move 296 214\nframes 1\n" + save("unit") + "move 200 150\nframes 1\n" + save("tile") +
                                        "move 20 580\nframes 1\n" + save("off") + "quit\n");
    ASSERT_EQ(r.code, 0) << r.out;
    const Json unit = state("unit")["hud"], tile = state("tile")["hud"], off = state("off")["hud"];
    EXPECT_EQ(unit["hover_type"], "unit");
    EXPECT_NE(unit["messages"].get<std::string>().find("Hobgoblin"), std::string::npos) << unit["messages"];
    EXPECT_EQ(tile["hover_type"], "feature");
    EXPECT_NE(tile["messages"], unit["messages"]);
    EXPECT_EQ(off["hover_type"], "none");
    EXPECT_NE(off["messages"], unit["messages"]);
}

// Wielding from the bag by key moves the bag along under a still pointer: the next click
// there opens the menu of the item that is there now.
TEST_F(PlayFaults, AClickAfterWieldingActsOnTheItemUnderThePointer) {
    std::ofstream(p("script.txt")) << "action i\nidle\nclick 318 104\nframes 2\naction 1\nframes 2\nclick 318 104\nframes 2\n"
                                   << save("again") << "quit\n";
    test::GameRun r = test::run_game_binary("--headless --user-dir " + p("user") + " --scenario " +
                                            join_path(QUELM_SOURCE_DIR, "tests/scenarios/inventory.json") + " --script " +
                                            p("script.txt"));
    ASSERT_EQ(r.code, 0) << r.out;
    const Json again = state("again");
    ASSERT_FALSE(again["modals"].empty());
    const Json& inv = again["modals"][0];
    std::string equip;
    for (const Json& b : inv["buttons"])
        if (b["path"] == "Popup/Equip") equip = b["label"];
    EXPECT_NE(equip.find("Wield"), std::string::npos) << "not the menu of a bag item: " << equip;
    bool dagger_title = false;
    for (const Json& t : inv["texts"]) dagger_title = dagger_title || (t.get<std::string>().starts_with("[center]") &&
                                                                        t.get<std::string>().find("Dagger") != std::string::npos);
    EXPECT_TRUE(dagger_title) << inv["texts"].dump().substr(0, 600);
}

// A death on the spot: the hobgoblin's blast kills the player as the floor starts.
constexpr const char* kDeath = R"("settings": {"first_play": false, "winners_only": false},
    "player": {"x": 3, "y": 3, "sheet": {"HP_max": 50, "invokes": []}},
    "units": [{"id": "e1", "side": "enemy", "kind": "hobgoblin", "x": 9, "y": 6}],
    "effects": [{"name": "magic_damage_target", "target": "player", "caster": "e1", "damage": 5000,
                 "damage_type": "fire", "msg": "fixture blast"}])";
// The run-end panel's View button, at its place on the panel.
constexpr const char* kClickView = "click 580 352\nidle\n";

int graves(const Json& g) {
    int n = 0;
    if (g.is_object())
        for (const auto& [key, v] : g.items()) n += v.is_object();
    return n;
}

// "View" puts the panel aside, not away: Escape opens the menu, Tab brings the panel back,
// and the run's end reaches the graveyard and the profile however the game is then left.
TEST_F(PlayFaults, AfterViewThePanelComesBackAndTheEndIsRecorded) {
    test::GameRun r = play(kDeath, "idle\n" + save("dead") + kClickView + save("viewed") + "action escape\nidle\n" +
                                       save("menu") + "action escape\nidle\naction tab\nidle\n" + save("back") + "quit\n");
    ASSERT_EQ(r.code, 0) << r.out;
    const Json dead = state("dead"), viewed = state("viewed"), menu = state("menu"), back = state("back");
    ASSERT_TRUE(dead["run_end"]["active"].get<bool>()) << dead.dump().substr(0, 500);
    EXPECT_EQ(viewed["run_end"]["viewing"], true) << viewed["run_end"].dump();
    ASSERT_FALSE(menu["modals"].empty()) << "Escape after View opened nothing";
    EXPECT_EQ(menu["modals"][0]["kind"], "options");
    EXPECT_EQ(back["run_end"]["viewing"], false) << back["run_end"].dump();
    EXPECT_TRUE(back["modals"].empty()) << back["modals"].dump();
    // Closed from the level: the character is in the graveyard, the glory in the profile.
    EXPECT_EQ(graves(load_json_file(p("user/graveyard.json")).value.value_or(Json())), 1);
    const Json profile = load_json_file(p("user/settings-data.json")).value.value_or(Json());
    EXPECT_GE(profile.value("glory_added", 0.0), 1.0) << profile.dump();
    EXPECT_EQ(load_json_file(p("user/game-data.json")).value.value_or(Json())["EXISTS"], false);
}

TEST_F(PlayFaults, AClickOnTheBoardBringsThePanelBackAndItsQuitRecordsOnce) {
    test::GameRun r = play(kDeath, "idle\n" + std::string(kClickView) + "click 200 200\nidle\n" + save("back") +
                                       "action enter\nidle\n" + save("score") + "quit\n");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(state("back")["run_end"]["viewing"], false);
    EXPECT_EQ(state("score")["screen"], "score");
    EXPECT_EQ(graves(load_json_file(p("user/graveyard.json")).value.value_or(Json())), 1);
}

// `effect` queues a record mid-run at the moment the script says; a record the game
// refuses stops the script.
TEST_F(PlayFaults, TheEffectCommandQueuesARecordMidRun) {
    const std::string fixture = R"("settings": {"first_play": false}, "player": {"x": 3, "y": 3, "sheet": {"HP_max": 300}},
        "units": [{"id": "e1", "side": "enemy", "kind": "hobgoblin", "x": 12, "y": 7}])";
    test::GameRun r = play(fixture, "idle\n" + save("before") +
                                        R"(effect {"name": "magic_damage_target", "target": "e1", "caster": "player", "damage": 9999, "damage_type": "fire", "msg": "scripted"})"
                                        "\nidle\n" + save("after") + "quit\n");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(state("before")["units"].size(), 1u);
    EXPECT_TRUE(state("after")["units"].empty()) << state("after")["units"].dump();
    EXPECT_EQ(state("after")["cleared"], true);

    test::GameRun bad = play(fixture, "idle\neffect {\"name\": \"heal\", \"healed_unit\": \"e7\"}\n" + save("never") + "quit\n");
    EXPECT_EQ(bad.code, 1) << bad.out;
    EXPECT_NE(bad.out.find("effect not queued: effect.healed_unit: no unit \"e7\""), std::string::npos) << bad.out;
    EXPECT_FALSE(fs::exists(p("never.json")));
    test::GameRun broken = play(fixture, "effect {not json\nquit\n");
    EXPECT_EQ(broken.code, 2) << broken.out;
}

// What `state` shows beyond the board: the score counters, the sheet, each unit's figures
// and buffs, the status bars, the music and the tiles' tilesets.
TEST_F(PlayFaults, StateShowsTheSheetFiguresBarsAndTilesets) {
    const std::string fixture = R"("settings": {"first_play": false},
        "player": {"x": 3, "y": 3, "sheet": {"STR": 7, "weapon_main": "dagger", "bag": ["bow"]},
                   "buffs": [{"name": "Stasis", "duration": 4}]},
        "units": [{"id": "e1", "side": "enemy", "kind": "hobgoblin", "x": 12, "y": 7}])";
    test::GameRun r = play(fixture, "idle\n" + save("s") + "quit\n");
    ASSERT_EQ(r.code, 0) << r.out;
    const Json s = state("s");
    ASSERT_TRUE(s["score_data"].is_object()) << s.dump().substr(0, 300);
    EXPECT_TRUE(s["score_data"].contains("game_turns")) << s["score_data"].dump();
    EXPECT_EQ(s["sheet"]["STR"], 7.0);
    EXPECT_EQ(s["sheet"]["equipped"]["weapon_main"], "dagger");
    EXPECT_EQ(s["sheet"]["bag"], Json::array({"bow"}));
    const Json& pf = s["player"]["figures"];
    for (const char* k : {"speed", "speed_min", "dodge", "armour", "block"}) EXPECT_TRUE(pf[k].is_number()) << k << pf.dump();
    EXPECT_TRUE(pf["resist"].contains("fire")) << pf.dump();
    ASSERT_EQ(s["player"]["buffs"].size(), 1u);
    EXPECT_EQ(s["player"]["buffs"][0]["title"], "Stasis");
    EXPECT_GE(s["player"]["buffs"][0]["duration"].get<int>(), 1);
    ASSERT_EQ(s["units"].size(), 1u);
    EXPECT_GT(s["units"][0]["figures"]["speed"].get<double>(), 0) << s["units"][0].dump();
    EXPECT_NE(s["status_bars"]["life"].get<std::string>().find("100"), std::string::npos) << s["status_bars"].dump();
    EXPECT_TRUE(s["music"].is_string());
    ASSERT_EQ(s["tilesets"].size(), 10u);
    ASSERT_EQ(s["tilesets"][0].size(), 16u);
    EXPECT_FALSE(s["tilesets"][3][3].get<std::string>().empty());
}

// A windowed auto-play ends when the window is closed or the process is asked to stop.
TEST_F(PlayFaults, AWindowedAutoplayStopsWhenAskedTo) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run here";
    fs::create_directories(p("user"));
    std::ofstream(p("user/settings-data.json")) << R"({"EXISTS": true, "short_animation": true, "fps": 0, "vsync": false})";
    const std::string game = std::string(QUELM_GAME_BINARY) + " --seed 3 --autoplay 1000000 --user-dir " + p("user");
    // The game runs under a deadline; a TERM once play has begun must end it long before. Play
    // begins when the first floor is made, which a loaded machine or a sanitizer build may
    // take seconds to reach: a TERM before then would not test the auto-player.
    const std::string out_file = p("out.txt");
    const std::string inner = "timeout -s KILL 60 " + game + " > " + out_file + " 2>&1 & g=$!; i=0; " +
                              "while [ $i -lt 300 ] && ! grep -q FINISHED " + out_file + "; do sleep 0.1; i=$((i+1)); done; " +
                              "sleep 1; kill -TERM $g; wait $g";
    const auto start = std::chrono::steady_clock::now();
    const int code = std::system(("xvfb-run -a -s '-screen 0 1280x800x24' sh -c '" + inner + "' > /dev/null 2>&1").c_str());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    (void)code;
    const std::string out = read_text_file(p("out.txt")).value_or("");
    if (out.find("No display to open a window on") != std::string::npos) GTEST_SKIP() << out.substr(0, 300);
    EXPECT_LT(seconds, 45) << out.substr(0, 2000);
    EXPECT_NE(out.find("outcome=stopped"), std::string::npos) << out.substr(out.size() > 2000 ? out.size() - 2000 : 0);
}

}  // namespace
}  // namespace quelm
