// The two older screens through the built binary: scripted play opens the older creation
// screen from the title, picks a race, starts a run, opens the older inventory panel on the
// first floor and equips, drops and closes with the pointer; "body.save" carries the body to
// the next showing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files.h"
#include "platform/json_util.h"
#include "support/game_binary.h"

namespace quelm {
namespace {

namespace fs = std::filesystem;

struct OlderScreens : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / test::test_dir_name("quelm_older_");
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string p(const std::string& f) const { return (dir / f).string(); }
    GameRun play(const std::string& name, const std::string& script) const {
        std::ofstream(dir / name) << script;
        return run_game("--headless --seed 7 --user-dir " + p("user") + " --script " + p(name));
    }
    Json state(const std::string& f) const {
        auto text = read_text_file(p(f));
        if (!text) return Json();
        auto parsed = parse_json(*text, f);
        return parsed.value ? *parsed.value : Json();
    }
};

// Places on the screens: the Beast and Start buttons, the panel's first bag button, its
// drop and close buttons.
constexpr const char* kBeast = "click 160 217\n";
constexpr const char* kStart = "click 160 562\n";
constexpr const char* kBag0 = "click 422 136\n";
constexpr const char* kDrop = "click 485 95\n";
constexpr const char* kClose = "click 887 63\n";

TEST_F(OlderScreens, CreationThenThePanelOnTheFirstFloor) {
    std::string s = "frames 2\nopen older_start\nframes 2\nstate " + p("human.json") + "\n";
    s += kBeast + std::string("frames 2\nstate ") + p("beast.json") + "\n";
    s += kStart + std::string("idle 3000\nstate ") + p("game.json") + "\n";
    // "Your journey begins..." and the glory gain of the start, then the panel.
    s += "action enter\nidle 2000\naction 1\nidle 2000\nopen older_inventory\nframes 2\nstate " + p("open.json") + "\n";
    s += kBag0 + std::string("idle 2000\nstate ") + p("equipped.json") + "\n";
    s += kDrop + std::string(kBag0) + "idle 2000\nstate " + p("dropped.json") + "\n";
    s += kClose + std::string("frames 2\nstate ") + p("closed.json") + "\nquit\n";
    GameRun r = play("play.txt", s);
    ASSERT_EQ(r.code, 0) << r.out;

    const Json human = state("human.json"), beast = state("beast.json");
    ASSERT_TRUE(human.is_object()) << r.out;
    EXPECT_EQ(human["screen"], "older_start");
    EXPECT_EQ(human["older_creation"]["race"], "Human");
    EXPECT_EQ(human["older_creation"]["saved_body"], "Pev_Sprite/UI/Icon_Body.png");
    EXPECT_EQ(human["older_creation"]["bag"].size(), 5u);
    EXPECT_EQ(human["older_creation"]["weapon"], "devilaxe");
    EXPECT_EQ(beast["older_creation"]["race"], "Beast");
    EXPECT_NE(beast["older_creation"]["description"].get<std::string>().find("Life: 225\nStrength: 7\nDexterity: 7\nWillpower: 2\nSpeed: 8"),
              std::string::npos);

    const Json game = state("game.json");
    EXPECT_EQ(game["screen"], "game");
    EXPECT_EQ(game["sheet"]["HP_max"], 225);
    EXPECT_EQ(game["sheet"]["equipped"]["weapon_main"], "devilaxe");
    EXPECT_EQ(game["sheet"]["bag"], beast["older_creation"]["bag"]);
    auto body = read_text_file(p("user/body.save"));
    ASSERT_TRUE(body);
    EXPECT_EQ(*body, "\"Pev_Sprite/Player/Player_Wildling.png\"\n");

    const Json open = state("open.json"), equipped = state("equipped.json"), dropped = state("dropped.json");
    ASSERT_TRUE(open.contains("older_inventory")) << r.out;
    EXPECT_TRUE(open["older_inventory"]["shown"].get<bool>());
    EXPECT_NE(open["older_inventory"]["title"].get<std::string>().find(" the Beast Survivor"), std::string::npos);
    const Json bag = game["sheet"]["bag"];
    ASSERT_FALSE(bag.empty());
    const std::string first = bag[0].get<std::string>();
    // The first bag item went to a slot (or swapped into it) and left the bag.
    EXPECT_EQ(equipped["sheet"]["bag"].size(), bag.size() - 1) << equipped["sheet"].dump();
    bool worn = false;
    for (const auto& [slot, title] : equipped["sheet"]["equipped"].items()) worn = worn || title == first;
    EXPECT_TRUE(worn) << equipped["sheet"].dump();
    // In drop mode the next first item goes onto the floor, not onto the body.
    EXPECT_TRUE(dropped["older_inventory"]["drop_mode"].get<bool>());
    EXPECT_EQ(dropped["sheet"]["bag"].size(), bag.size() - 2);
    EXPECT_EQ(dropped["sheet"]["equipped"], equipped["sheet"]["equipped"]);
    EXPECT_FALSE(state("closed.json")["older_inventory"]["shown"].get<bool>());

    // The next showing shows the body of the run started last.
    GameRun again = play("again.txt", "frames 2\nopen older_start\nframes 2\nstate " + p("again.json") + "\nquit\n");
    ASSERT_EQ(again.code, 0) << again.out;
    EXPECT_EQ(state("again.json")["older_creation"]["saved_body"], "Pev_Sprite/Player/Player_Wildling.png");
}

TEST_F(OlderScreens, OpenRefusesWhatItCannotOpen) {
    GameRun bad = play("bad.txt", "open nowhere\nquit\n");
    EXPECT_EQ(bad.code, 1) << bad.out;
    EXPECT_NE(bad.out.find("nowhere not opened"), std::string::npos) << bad.out;
    GameRun no_level = play("title.txt", "frames 2\nopen older_inventory\nquit\n");
    EXPECT_EQ(no_level.code, 1) << no_level.out;
    EXPECT_NE(no_level.out.find("no level is in play"), std::string::npos) << no_level.out;
    GameRun usage = play("usage.txt", "open\n");
    EXPECT_EQ(usage.code, 2) << usage.out;
}

}  // namespace
}  // namespace quelm
