#pragma once
// A temporary user folder, a quiet console that remembers its lines, and a fake live run
// for the saved-run and graveyard files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "menus/save_run.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/json_util.h"

namespace quelm::testing_records {

namespace fs = std::filesystem;

// GoogleTest constructs a new fixture object for each test, so the console starts without lines
// from the test before.
class RecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id, suite name and test name together make the folder unique, so tests running
        // in parallel processes do not share files.
        dir_ = fs::temp_directory_path() /
               ("quelm-records-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so leftovers under the same name are cleared first.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        con_.set_echo(false);
    }
    void TearDown() override {
        // With an error code the removal reports failure without throwing, so a failed clean-up
        // does not fail the test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string user_dir() const { return dir_.string(); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // Matches a whole line exactly; said_part() accepts the text anywhere within a line.
    bool said(const std::string& line) const {
        const auto& l = con_.lines();
        return std::find(l.begin(), l.end(), line) != l.end();
    }
    bool said_part(const std::string& part) const {
        for (const auto& l : con_.lines())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> files_starting(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_)) {
            const std::string n = e.path().filename().string();
            // rfind with position 0 can match only at the start, which makes this a prefix test.
            if (n.rfind(prefix, 0) == 0) out.push_back(n);
        }
        // Directory order is unspecified, so sorting is what lets tests compare the list or index
        // into it.
        std::sort(out.begin(), out.end());
        return out;
    }
    // A missing file and one that does not parse both come back as a null Json. A test that must
    // tell them apart has to check the file itself.
    Json read(const std::string& name) const {
        auto t = read_text_file(path(name));
        if (!t) return Json();
        auto p = parse_json(*t, name);
        return p.value ? *p.value : Json();
    }
    void write(const std::string& name, const std::string& text) {
        // A failed ASSERT returns from this helper only; the calling test carries on with the
        // failure recorded.
        ASSERT_TRUE(atomic_write(path(name), text, con_));
    }

    fs::path dir_;
    Console con_;
};

inline Json item(const std::string& title, const std::string& position, std::vector<std::string> abilities = {}) {
    Json j = Json::object();
    j["title"] = title;
    j["name"] = "[color=#c0c0c0]" + title + "[/color]";
    // Only the exact position "weapon" gives a weapon. Any other word, "off" included, gives
    // armor.
    j["type"] = position == "weapon" ? "weapon" : "armor";
    j["position"] = position;
    j["sprite"] = "Pev_Sprite/Items/" + title + ".png";
    j["dmg"] = 3;
    j["abilities"] = abilities;
    return j;
}

// Key spelling matters, as JSON keys are case-sensitive: "Name", "Element" and "Level" are
// capitalised while "title" and "generic" are not.
inline Json trait(const std::string& title, bool generic, const std::string& organize, const std::string& element,
                  double level = 1) {
    Json j = Json::object();
    j["title"] = title;
    j["Name"] = "[color=#ffffff]" + title + "[/color]";
    j["generic"] = generic;
    j["organize"] = organize;
    j["Element"] = element;
    j["Level"] = level;
    j["cost"] = 2;
    j["reference"] = "none";
    j["sprite"] = "Pev_Sprite/TraitIcons/" + title + ".png";
    return j;
}

// The sheet's fields as the app's adapter gives them.
inline Json sheet_record(const std::string& name, double level) {
    Json s = Json::object();
    s["title_name"] = name;
    s["title_race"] = "[color=#d0a060]Stran[/color]";
    s["title_class"] = "[color=#a0c0ff]Amir[/color]";
    s["score_data"] = Json{{"feats", Json::array()}, {"game_turns", 0}, {"enemies", Json::array()}};
    s["xp"] = 0;
    s["xp_needed"] = 5;
    s["level"] = level;
    Json ab = Json::object();
    // Each ability is stored under its own title, one for each of the race, the class and the god.
    // The titles agree with the RACE and God records below and with the coloured title fields
    // above.
    ab["Stran"] = trait("Stran", true, "racial", "");
    ab["Amir"] = trait("Amir", true, "class", "");
    ab["Ashem"] = trait("Ashem", true, "god", "");
    s["abilities"] = ab;
    Json inv = Json::object();
    // The two counts differ on purpose of checking: use 1 beside use_max 2 shows up if they are
    // swapped.
    inv["ashem_1"] = Json{{"title", "ashem_1"}, {"name", "Word"}, {"use", 1}, {"use_max", 2}};
    s["invokes"] = inv;
    s["TRAITS_UNLOCKED"] = Json::array({"Ember"});
    s["ELEMENTS"] = Json::array();
    s["God"] = Json{{"title", "Ashem"}, {"name", "[color=#ff9060]Ashem[/color]"}, {"sprite", "Pev_Sprite/Gods/Ashem.png"}};
    s["RACE"] = Json{{"title", "Stran"}, {"name", "Stran"}, {"sprite", "Pev_Sprite/Player/Stran.png"}};
    s["sprite_skin"] = "Pev_Sprite/Player/Stran1.png";
    s["HP"] = 100;
    s["HP_max"] = 100;
    s["POINTS"] = 1;
    s["POINTS_TRAITS"] = 9;
    s["SPEED"] = 8;
    s["STR"] = 5;
    s["DEX"] = 5;
    s["WIL"] = 5;
    s["bag"] = Json::array();
    // Empty equipment slots are present as null, so a reader finds all six keys even when nothing
    // is worn.
    for (const char* k : {"weapon_main", "weapon_off", "armor_head", "armor_chest", "armor_hands", "armor_legs"})
        s[k] = nullptr;
    return s;
}

// Only the id, place and explored flag vary; the name follows the id, so id 2 becomes "Place 2".
// The remaining fields are the same for every tile.
inline Json world_tile(int id, int x, int y, bool explored) {
    return Json{{"id", id},
                {"x", x},
                {"y", y},
                {"items", Json::array()},
                {"enemies", Json::array()},
                {"boss", nullptr},
                {"Name", "Place " + std::to_string(id)},
                {"data", Json{{"type", "desert"}, {"tier", 1}, {"floors", 3}, {"danger", false}, {"sprite", "x"}}},
                {"is_tower", false},
                {"explored", explored}};
}

// Hands out whatever records the test has put in its public fields, and keeps what is restored so
// the test can compare it afterwards.
class FakeRun : public IRunSnapshot {
public:
    // Empty until a test sets it, so by default sheet_record() reports no sheet.
    std::optional<Json> sheet;
    Json world = Json{{"day", 1}, {"type", "path"}, {"tileset", Json{{"title", "desert"}}}, {"land", "quelm"}};
    std::optional<Json> map;
    // Set to false to make restore_world() refuse; restored_world then keeps its earlier value.
    bool world_loads = true;
    // Still empty after a call means the matching restore was not accepted or not made.
    std::optional<Json> restored_world, restored_sheet;

    FakeRun() {
        // A small map of three neighbouring tiles: the player stands on tile 0 at (1, 1), the only
        // explored one, while tile 1 at (2, 1) is selected. Different ids for current and selected
        // reveal a mix-up of the two.
        Json tiles = Json::array({world_tile(0, 1, 1, true), world_tile(1, 2, 1, false), world_tile(2, 2, 2, false)});
        map = Json{{"current_tile_id", 0}, {"selected_tile_id", 1}, {"world_tiles", tiles}};
    }
    std::optional<Json> sheet_record() override { return sheet; }
    Json world_record() const override { return world; }
    std::optional<Json> map_record() const override { return map; }
    bool restore_world(const Json& w) override {
        if (!world_loads) return false;
        restored_world = w;
        return true;
    }
    void restore_sheet(const Json& s) override { restored_sheet = s; }
};

}  // namespace quelm::testing_records
