/*
 * Runs the settings profile against a real file in the test's user folder and a fake target that
 * records what was applied. Most tests put a JSON file in place, start the profile, then compare
 * three views: the file on disk, the values read through the getters, and the calls that reached
 * the target. Together they cover defaults, repair of bad values, files that cannot be used,
 * resets that keep progress, and which operations save.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/data_tables.h"
#include "core/settings.h"
#include "platform/files.h"
#include "support/test_game.h"

namespace quelm {
namespace {

struct FakeTarget : ISettingsTarget {
    struct Bus {
        double db = 0;
        bool mute = false;
        int calls = 0;
    } bus[3];
    // Minus one means the setter was not called, which keeps that apart from a value of 0 or
    // false.
    int fps = -1, vsync = -1, fullscreen = -1;
    // The old call count is read before the assignment replaces the whole record.
    void set_bus_volume(int b, double db, bool mute) override { bus[b] = {db, mute, bus[b].calls + 1}; }
    void set_fps_cap(int f) override { fps = f; }
    void set_vsync(bool on) override { vsync = on; }
    void set_fullscreen(bool on) override { fullscreen = on; }
};

// The profile is started by each test, after it has put a file in place.
class Profile : public TestGame {
protected:
    TestGameOptions options() const override {
        TestGameOptions o;
        // Leaves the profile unstarted, as a file written after the start would not be the one it
        // loaded.
        o.start_settings = false;
        return o;
    }
    SettingsProfile& st() { return *services().settings; }
    std::string file() { return st().path(); }
    // The temporary stream closes at the end of the statement, so the text is fully written before
    // the profile reads it.
    void put(const std::string& text) { std::ofstream(file()) << text; }
    // Reads the file anew on each call, so it shows what was saved and not what is held in memory.
    // The file must hold valid JSON.
    Json on_disk() { return *load_json_file(file()).value; }
    void start() {
        // The target has to be set first, since start() applies the loaded options to it.
        st().set_target(&target);
        st().start();
    }
    int aside_count() {
        int n = 0;
        // Counts names beginning with the prefix; each comparison adds 0 or 1.
        for (const auto& e : std::filesystem::directory_iterator(user_dir()))
            n += e.path().filename().string().find("settings-data.json.corrupt-") == 0;
        return n;
    }
    FakeTarget target;
};

Json progress_profile() {
    // Its values differ from the defaults where tests tell the two apart, such as fps 4 against 2
    // and volume_music 1 against 4. It has no show_charges, which the test for missing keys
    // depends on.
    return Json{{"EXISTS", true},          {"glory", 250},           {"glory_needed", 400},
                {"glory_added", 30},       {"unlocked_keys", {"Stran", "Amir", "Ashem", "Tugar"}},
                {"locked_keys", {"Eris"}}, {"cycle_unlocked", 7},     {"cycle_current", 5},
                {"feats", {"victory"}},    {"feats_updated2", true},  {"winning_tags", {"Stran"}},
                {"volume_music", 1},       {"fps", 4},                {"first_play", false},
                {"long_log", true},        {"race", "Tugar"}};
}

TEST_F(Profile, MissingFileCreatesDefaultsAndApplies) {
    start();
    EXPECT_TRUE(console_has("empty settings created"));
    Json disk = on_disk();
    EXPECT_EQ(disk["EXISTS"], true);
    EXPECT_EQ(disk["locked_keys"], Json::array());  // the defaults' list is always emptied
    EXPECT_EQ(disk["volume_music"], 4);
    // The stored fps is a code, not a rate: the default code 2 gives 60, and code 4 gives 120.
    EXPECT_EQ(target.fps, 60);
    EXPECT_EQ(target.vsync, 1);
    EXPECT_EQ(target.fullscreen, 0);
    // Bus 2 is the music. Volume 4 of 5 is a factor of 0.8, about -1.94 dB, and the fixed 10 dB
    // reduction makes it about -11.94.
    EXPECT_NEAR(target.bus[2].db, 20 * std::log10(0.8) - 10, 1e-9);
    // Returns the old state and switches it off, so just the first call gives true; the change is
    // saved at once.
    EXPECT_TRUE(st().check_and_turn_off_first_play());
    EXPECT_FALSE(st().check_and_turn_off_first_play());
    EXPECT_EQ(on_disk()["first_play"], false);
}

TEST_F(Profile, FirstPlaySwitchSurvivesARestart) {
    start();
    EXPECT_TRUE(st().check_and_turn_off_first_play());
    st().start();  // the next program start reads the same file
    EXPECT_FALSE(st().check_and_turn_off_first_play());
}

TEST_F(Profile, StoredProfileGainsMissingKeysAndKeepsTheRest) {
    put(progress_profile().dump());
    start();
    // A missing key is filled from the defaults and reported, while stored ones such as
    // locked_keys are not replaced by the defaults' empty list.
    EXPECT_TRUE(console_has("fill in show_charges"));
    Json disk = on_disk();
    EXPECT_EQ(disk["show_charges"], true);
    EXPECT_EQ(disk["glory"], 250);
    EXPECT_EQ(disk["locked_keys"], Json({"Eris"}));
    EXPECT_EQ(disk["race"], "Tugar");
    EXPECT_EQ(target.fps, 120);
}

TEST_F(Profile, ExistsFalseIsReplacedByDefaults) {
    // A flag that is plainly false discards the whole file, glory included. A flag of the wrong
    // type does not.
    put(R"({"EXISTS": false, "glory": 5})");
    start();
    EXPECT_EQ(on_disk()["glory"], 0);
    EXPECT_EQ(on_disk()["EXISTS"], true);
}

TEST_F(Profile, CorruptFileIsSetAsideAndNotOverwritten) {
    // Cut off after 60 characters, the object has no closing brace and cannot be parsed. The other
    // two texts are valid JSON but not objects, and are treated the same way.
    const std::string broken = progress_profile().dump().substr(0, 60);
    for (const std::string& text : {broken, std::string("[1, 2, 3]"), std::string("17")}) {
        put(text);
        // Announced before the start that causes it, once per round.
        expect_console_error("Corrupted settings data!");
        start();
        EXPECT_EQ(on_disk()["glory"], 0) << text;
    }
    // Each bad file gets its own numbered name, so a later one does not replace an earlier one.
    EXPECT_EQ(aside_count(), 3);
    // The first one kept aside still holds the player's words exactly.
    auto kept = read_text_file(file() + ".corrupt-1");
    ASSERT_TRUE(kept);
    EXPECT_EQ(*kept, broken);
}

TEST_F(Profile, WrongTypedValuesKeepEverySoundKey) {
    Json p = progress_profile();
    p["fps"] = "x";
    p["volume_sounds"] = Json{{"loud", true}};
    p["vsync"] = "yes";
    p["glory"] = "lots";
    p["EXISTS"] = "true";  // unreadable flag: still the player's profile
    // Right type but not an accepted word, so it falls back just as the wrong types do.
    p["gamepad_mode"] = "half";
    put(p.dump());
    start();
    Json disk = on_disk();
    // Each bad value is replaced by its own default, without touching its neighbours.
    EXPECT_EQ(disk["fps"], 2);
    EXPECT_EQ(disk["volume_sounds"], 3);
    EXPECT_EQ(disk["vsync"], true);
    EXPECT_EQ(disk["glory"], 0);
    EXPECT_EQ(disk["gamepad_mode"], "none");
    EXPECT_EQ(disk["EXISTS"], true);
    // sound progress kept
    EXPECT_EQ(disk["glory_needed"], 400);
    EXPECT_EQ(disk["unlocked_keys"].size(), 4u);
    EXPECT_EQ(disk["cycle_unlocked"], 7);
    EXPECT_EQ(disk["feats"], Json({"victory"}));
    EXPECT_EQ(disk["winning_tags"], Json({"Stran"}));
    // An object with bad values is repaired in place and not set aside as corrupt.
    EXPECT_EQ(aside_count(), 0);
}

TEST_F(Profile, NumbersAreBroughtIntoRange) {
    struct Case {
        const char* key;
        Json stored;
        Json expected;
    };
    // Whole-number settings lose their fraction (3.7 becomes 3) and are held to their limits,
    // while glory_added keeps its 2.5. An fps code of 7 becomes 0 instead of the nearest valid
    // code. 1e30 does not fit an int, so it has to be limited before conversion, which would
    // otherwise be undefined. In a list, entries that are not strings are dropped and the others
    // stay in order.
    const std::vector<Case> cases = {
        {"auto_level", "none", 0},   {"auto_level", 3.7, 3},      {"auto_level", 99, 5},
        {"auto_level", -2, 0},       {"volume_music", 12, 5},     {"volume_sounds", -1, 0},
        {"fps", 7, 0},               {"fps", 3, 3},               {"cycle_unlocked", 1e30, 32},
        {"glory", -50, 0},           {"glory_needed", -1, 100},   {"glory_added", 2.5, 2.5},
        {"unlocked_keys", Json({"Stran", 4, "Amir"}), Json({"Stran", "Amir"})},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh profile, so only the key under test is out of line.
        Json p = progress_profile();
        p[c.key] = c.stored;
        put(p.dump());
        start();
        EXPECT_EQ(on_disk()[c.key], c.expected) << c.key << " stored as " << c.stored.dump();
    }
    // The current cycle never passes the unlocked one.
    Json p = progress_profile();
    p["cycle_current"] = 9;
    p["cycle_unlocked"] = 4;
    put(p.dump());
    start();
    EXPECT_EQ(st().get_int("cycle_current"), 4);
    // fps 7 applies no cap, as the apply step reads an unknown code.
    EXPECT_EQ(SettingsProfile::fps_cap(7), 0);
}

TEST_F(Profile, VolumeBusesMuteAtZero) {
    Json p = progress_profile();
    p["volume_music"] = 0;
    p["volume_sounds"] = 5;
    put(p.dump());
    start();
    EXPECT_TRUE(target.bus[2].mute);
    EXPECT_FALSE(target.bus[1].mute);
    // Bus 1 is the sounds. Full volume adds 0 dB, leaving just the fixed -10.
    EXPECT_DOUBLE_EQ(target.bus[1].db, -10.0);
    // The logarithm of 0 is minus infinity, so volume 0 needs a finite value of its own besides
    // the mute.
    EXPECT_TRUE(std::isfinite(SettingsProfile::bus_db(0)));
}

TEST_F(Profile, RestoreDefaultsKeepsProgress) {
    put(progress_profile().dump());
    start();
    st().restore_defaults();
    Json disk = on_disk();
    // These keys are the player's progress. A new progress key must be added both to what
    // restore_defaults keeps and to this list.
    for (const char* k : {"glory", "glory_needed", "glory_added", "unlocked_keys", "locked_keys", "cycle_unlocked",
                          "cycle_current", "feats", "feats_updated2", "winning_tags"})
        EXPECT_EQ(disk[k], progress_profile()[k]) << k;
    EXPECT_EQ(disk["volume_music"], 4);  // options reset
    EXPECT_EQ(disk["fps"], 2);
    EXPECT_EQ(disk["long_log"], false);
    EXPECT_EQ(disk["first_play"], true);
    EXPECT_EQ(disk["race"], "Stran");
}

TEST_F(Profile, ClearUnlocksDoesNotSave) {
    put(progress_profile().dump());
    start();
    const std::string before = *read_text_file(file());
    st().clear_unlocks();
    // Only memory has changed; the file still holds the old progress until something saves.
    EXPECT_EQ(*read_text_file(file()), before);
    EXPECT_EQ(st().get_real("glory"), 0);
    EXPECT_EQ(st().get_list("locked_keys"), std::vector<std::string>{});
    // The three starting keys remain, and race, class and god go back to them in that order, so no
    // choice points at a locked key.
    EXPECT_EQ(st().get_list("unlocked_keys"), (std::vector<std::string>{"Stran", "Amir", "Ashem"}));
    EXPECT_EQ(st().get_text("race"), "Stran");
    EXPECT_EQ(st().get_text("class"), "Amir");
    EXPECT_EQ(st().get_text("god"), "Ashem");
    EXPECT_EQ(st().get_int("cycle_unlocked"), 7);  // cycles are not unlocks
    st().save_loadout("Tugar", "Warden", "Eris");
    EXPECT_EQ(on_disk()["class"], "Warden");
    // Saving the loadout writes the whole profile, so the cleared glory reaches the disk with it.
    EXPECT_EQ(on_disk()["glory"], 0);
}

TEST_F(Profile, SetKeepsValuesInRangeAndGettersFallBack) {
    start();
    st().set("auto_level", "none");
    EXPECT_EQ(st().get_int("auto_level"), 0);
    st().set("auto_level", 4);
    EXPECT_EQ(st().get_int("auto_level"), 4);
    st().set("fps", "fast");  // refused, unchanged
    EXPECT_EQ(st().get_int("fps"), 2);
    // A direct write skips the checks in set(), so the getter itself must fall back to the
    // default, here 4.
    st().settings_data["volume_music"] = "garbage";  // direct writes are still read safely
    EXPECT_EQ(st().get_int("volume_music"), 4);
    st().settings_data.erase("speed_bar");
    // An erased key reads as its default too.
    EXPECT_TRUE(st().get_bool("speed_bar"));
    st().set("my_own_key", 3);  // keys the defaults lack stay as set
    st().save_settings();
    EXPECT_EQ(on_disk()["my_own_key"], 3);
}

TEST_F(Profile, FlagReadsFollowEveryKindOfWrite) {
    start();
    // Each write is followed by a read of every flag, by number and by key: they must agree.
    const std::vector<std::pair<const char*, std::function<void(SettingsProfile&)>>> writes = {
        {"set on", [](SettingsProfile& p) { p.set("log_detail", true); }},
        {"direct off", [](SettingsProfile& p) { p.settings_data["log_detail"] = false; }},
        {"direct not a boolean", [](SettingsProfile& p) { p.settings_data["floating_text"] = "yes"; }},
        {"erased", [](SettingsProfile& p) { p.settings_data.erase("short_animation"); }},
        {"an earlier key erased", [](SettingsProfile& p) { p.settings_data.erase("EXISTS"); }},
        {"re-added at the end", [](SettingsProfile& p) { p.settings_data["short_animation"] = true; }},
        {"whole profile replaced",
         [](SettingsProfile& p) { p.settings_data = Json{{"long_log", true}, {"hide_big_bar", true}}; }},
        {"defaults back", [](SettingsProfile& p) { p.restore_defaults(); }},
        {"not an object", [](SettingsProfile& p) { p.settings_data = Json::array(); }},
    };
    // The writes build on each other: the re-added key needs the earlier erase, so their order
    // matters.
    for (const auto& [what, write] : writes) {
        write(st());
        // The number is used both as the enum value and as the index of the key, so
        // kSettingFlagKeys must stay in the order of SettingFlag.
        for (size_t f = 0; f < kSettingFlagKeys.size(); ++f)
            EXPECT_EQ(st().get_bool(static_cast<SettingFlag>(f)), st().get_bool(std::string(kSettingFlagKeys[f])))
                << what << ": " << kSettingFlagKeys[f];
    }
    // And the values themselves, not just agreement.
    st().settings_data = Json::object();
    st().settings_data["log_detail"] = true;
    EXPECT_TRUE(st().get_bool(SettingFlag::log_detail));
    // The same flag is flipped by a direct write between two reads, so a remembered value would
    // show up as stale.
    st().settings_data["log_detail"] = false;
    EXPECT_FALSE(st().get_bool(SettingFlag::log_detail));
    st().settings_data["floating_text"] = 3;  // refused: the default (on) is read
    EXPECT_TRUE(st().get_bool(SettingFlag::floating_text));
}

TEST_F(Profile, EraseAllDataGivesDefaults) {
    put(progress_profile().dump());
    start();
    st().create_from_default(SettingsProfile::create_empty_file());
    // No save is called here: create_from_default writes the file itself. Unlike restore_defaults,
    // it keeps no progress.
    EXPECT_EQ(on_disk()["glory"], 0);
    EXPECT_EQ(on_disk()["cycle_unlocked"], 1);
}

}  // namespace
}  // namespace quelm
