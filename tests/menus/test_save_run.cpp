/*
 * Checks saving and continuing a run through real files in the test's user folder. A FakeRun
 * stands for the live game at both ends: SaveLoad turns one into a record on disk, and
 * continue_run hands the loaded record to a second one, whose restored parts are compared with the
 * first. Other tests break this path at one point, by damaging the file, changing its format
 * number, blocking the write or refusing the map, and then look at the status, the console and the
 * files left behind. A run needs both a sheet and a map before it can be saved.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <limits>

#include "menus/save_run.h"
#include "records_fixture.h"

using namespace quelm;
using namespace quelm::testing_records;

namespace {

// A run that hands its map's list over as text, laid out as inside the whole record's dump:
// the saved run is put together as text too.
struct TextMapRun : FakeRun {
    std::string tiles;
    std::optional<MapText> map_text() override {
        if (!map) return std::nullopt;
        MapText out;
        // Works on a copy, since the list is emptied below and the run's own map must keep its
        // tiles for the next save.
        out.keys = *map;
        tiles.clear();
        // Each line after the first gains one space, because inside the whole record the list sits
        // one level deeper than when it is dumped alone.
        for (char ch : dump_json(out.keys["world_tiles"])) {
            tiles += ch;
            if (ch == '\n') tiles += ' ';
        }
        // The key stays, with an empty list, to hold its place among the others; the real tiles
        // travel as text.
        out.keys["world_tiles"] = Json::array();
        out.tiles = tiles;
        return out;
    }
};

class SavedRun : public RecordsTest {
protected:
    // Makes a new store on each call, so what it reads comes from the file and not from an earlier
    // store's memory. Tests about what a store remembers keep one in a variable.
    SaveLoad store() { return SaveLoad(con_, user_dir()); }
};

struct RoundTripCase {
    const char* label;
    std::function<void(FakeRun&)> setup;
};

// Takes its argument by value and walks lists and objects down to each number, turning it into a
// double: {"day": 7} becomes {"day": 7.0}. Text, booleans and null pass unchanged. Applied to both
// sides of a comparison, it leaves out whether a number was stored whole or real.
Json numbers_as_reals(Json j) {
    if (j.is_number()) return j.get<double>();
    if (j.is_structured())
        for (auto& v : j) v = numbers_as_reals(v);
    return j;
}

// Saves each run, loads it, hands it to a second run and compares key by key. The rows share one
// user folder, so each save replaces the file of the row before.
TEST_F(SavedRun, RoundTripRestoresEveryKeyOfTheSheetAndTheWorld) {
    const std::vector<RoundTripCase> cases = {
        {"fresh run", [](FakeRun& r) { r.sheet = sheet_record("Ashur", 1); }},
        {"mid-path",
         [](FakeRun& r) {
             Json s = sheet_record("Belit", 6);
             s["xp"] = 3.5;
             s["HP"] = 41;
             s["ELEMENTS"] = Json::array({"Fire", "Ice"});
             s["abilities"]["Ember"] = trait("Ember", false, "", "Fire", 3);
             s["score_data"]["game_turns"] = 412;
             s["score_data"]["enemies"] = Json::array({"jackal", "hollow_king"});
             s["score_data"]["highest_damage_type"] = "[color=#ff7000]Fire[/color]";
             r.sheet = s;
             r.world["day"] = 7;
             r.map->at("world_tiles")[1]["explored"] = true;
             r.map->at("world_tiles")[1]["items"] = Json::array({item("longaxe", "weapon")});
             (*r.map)["current_tile_id"] = 1;
             (*r.map)["selected_tile_id"] = 2;
         }},
        {"Void",
         [](FakeRun& r) {
             r.sheet = sheet_record("Cyra", 14);
             r.world["land"] = "void";
             r.world["day"] = 20;
             r.world["tileset"] = Json{{"title", "void"}, {"description", "Void"}};
         }},
        {"with buffs and items",
         [](FakeRun& r) {
             Json s = sheet_record("Dagan", 9);
             s["bag"] = Json::array({item("bow", "weapon", {"Volley"}), item("cloth_hand", "arm")});
             s["weapon_main"] = item("devilaxe", "weapon", {"Cleave", "none"});
             s["armor_chest"] = item("leather_chest", "chest");
             Json burn = trait("Kindle", false, "", "Fire", 2);
             burn["reference"] = "Burning";
             s["abilities"]["Kindle"] = burn;
             s["score_data"]["highest_stack_effect"] = 12;
             s["score_data"]["highest_stack_effect_label"] = "[color=#ff7000]Burning[/color]";
             s["score_data"]["preta"] = Json::array({"Pev_Sprite/Enemies/Preta.png"});
             r.sheet = s;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FakeRun run;
        c.setup(run);
        SaveLoad sl = store();
        ASSERT_TRUE(sl.save_run(run));
        EXPECT_TRUE(said("Character saved"));

        // The file keeps the writing order, with the format number last.
        const Json file = read("game-data.json");
        ASSERT_TRUE(file.is_object());
        // Both order checks rest on the JSON type keeping insertion order; sorted by name,
        // world_tiles would come after version_number.
        EXPECT_EQ(file.begin().key(), "EXISTS");
        EXPECT_EQ(std::prev(file.end()).key(), "version_number");
        EXPECT_EQ(file["version"], "Version 1.4 the Hollow Bell");

        LoadedRun loaded = sl.load_for_continue();
        ASSERT_EQ(loaded.status, SaveStatus::Ok) << loaded.problem;
        FakeRun target;
        ASSERT_TRUE(sl.continue_run(target, loaded.record));
        ASSERT_TRUE(target.restored_sheet && target.restored_world);
        for (const auto& k : restored_sheet_keys())
            EXPECT_EQ(numbers_as_reals((*target.restored_sheet)[k]), numbers_as_reals((*run.sheet)[k])) << k;
        EXPECT_FALSE(target.restored_sheet->contains("TRAITS_UNLOCKED"));
        EXPECT_TRUE((*target.restored_sheet)["HP"].is_number_float());
        for (const char* k : {"day", "type", "tileset", "land"})
            EXPECT_EQ(numbers_as_reals((*target.restored_world)[k]), numbers_as_reals(run.world[k])) << k;
        for (const char* k : {"current_tile_id", "selected_tile_id", "world_tiles"})
            EXPECT_EQ((*target.restored_world)[k], (*run.map)[k]) << k;
    }
}

TEST_F(SavedRun, FirstReadCreatesTheEmptyFileAndOffersNoRun) {
    // With no file yet, reading reports None rather than an error and writes the empty record, so
    // the next reader finds a valid file.
    LoadedRun r = store().load_for_continue();
    EXPECT_EQ(r.status, SaveStatus::None);
    EXPECT_EQ(read("game-data.json"), Json({{"EXISTS", false}}));
    EXPECT_TRUE(said("empty save created"));
    EXPECT_EQ(store().loadData(), Json({{"EXISTS", false}}));
}

// A run of another format is not loadable and stays as it is, read after read; only a new
// run written in its place sets it aside first, so it is never lost.
TEST_F(SavedRun, OtherFormatIsLeftUntilANewRunIsWrittenThenSetAside) {
    FakeRun run;
    run.sheet = sheet_record("Ashur", 2);
    const auto good = *store().create_player_file(run);
    struct Case {
        const char* label;
        std::function<void(Json&)> change;
    };
    // The format has to be present, be a number and match: 3 given as the text "3" is turned down
    // just like format 2.
    const std::vector<Case> cases = {
        {"format 2", [](Json& j) { j["version_number"] = 2; }},
        {"no format", [](Json& j) { j.erase("version_number"); }},
        {"format as text", [](Json& j) { j["version_number"] = "3"; }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Json old = good;
        c.change(old);
        write("game-data.json", dump_json(old));
        LoadedRun r = store().load_for_continue();
        ++n;
        EXPECT_EQ(r.status, SaveStatus::InvalidVersion);
        EXPECT_TRUE(said("SAVE FROM INVALID VERSION"));
        EXPECT_EQ(r.record, Json({{"EXISTS", false}}));
        EXPECT_EQ(read("game-data.json"), old) << "a read changed the file";
        EXPECT_EQ(store().load_for_continue().status, SaveStatus::InvalidVersion);
        // After the reads there are still n - 1 files set aside, none in the first row and one in
        // the second: reading alone moved nothing.
        EXPECT_EQ(files_starting("game-data.json.old-version-").size(), static_cast<size_t>(n - 1));
        // A new character starts: the old run goes aside, then the new record is written.
        EXPECT_TRUE(store().set_aside_other_format());
        // Comes second on purpose: it leaves the empty record under this name, so the old run has
        // to be moved away first.
        EXPECT_TRUE(store().erase_run());
        ASSERT_EQ(files_starting("game-data.json.old-version-").size(), static_cast<size_t>(n));
        // The suffix counts up from 1, so an older copy is not overwritten: three rows leave files
        // 1, 2 and 3.
        EXPECT_EQ(read("game-data.json.old-version-" + std::to_string(n)), old);
        EXPECT_EQ(read("game-data.json"), Json({{"EXISTS", false}}));
    }
    EXPECT_TRUE(store().save_run(run));
    EXPECT_EQ(store().load_for_continue().status, SaveStatus::Ok);
}

TEST_F(SavedRun, CorruptOrDamagedFilesAreSetAsideWithoutCrashing) {
    FakeRun run;
    run.sheet = sheet_record("Ashur", 2);
    const Json good = *store().create_player_file(run);
    struct Case {
        const char* label;
        std::string text;
        SaveStatus status;
    };
    // Applies one change to a copy of the good record and returns its text, so good stays intact
    // for the other rows.
    auto changed = [&](std::function<void(Json&)> f) {
        Json j = good;
        f(j);
        return dump_json(j);
    };
    // Corrupt means the text is not a JSON object. Damaged means it is one, but a key is missing,
    // has the wrong type or points nowhere, such as current tile 99. The last two rows hold
    // well-formed values that name a place a saved run cannot be continued from.
    const std::vector<Case> cases = {
        {"not JSON", "{\"EXISTS\": tru", SaveStatus::Corrupt},
        {"a list", "[1, 2, 3]", SaveStatus::Corrupt},
        {"EXISTS as text", "{\"EXISTS\": \"yes\", \"version_number\": 3}", SaveStatus::Damaged},
        {"no HP", changed([](Json& j) { j.erase("HP"); }), SaveStatus::Damaged},
        {"HP as text", changed([](Json& j) { j["HP"] = "ten"; }), SaveStatus::Damaged},
        {"bag of numbers", changed([](Json& j) { j["bag"] = Json::array({1}); }), SaveStatus::Damaged},
        {"slot as text", changed([](Json& j) { j["weapon_main"] = "axe"; }), SaveStatus::Damaged},
        {"no tiles", changed([](Json& j) { j.erase("world_tiles"); }), SaveStatus::Damaged},
        {"current tile missing", changed([](Json& j) { j["current_tile_id"] = 99; }), SaveStatus::Damaged},
        {"on the Path of Dust", changed([](Json& j) { j["land"] = "dust"; }), SaveStatus::Damaged},
        {"inside a map tile", changed([](Json& j) { j["type"] = "land"; }), SaveStatus::Damaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        write("game-data.json", c.text);
        LoadedRun r = store().load_for_continue();
        EXPECT_EQ(r.status, c.status) << r.problem;
        EXPECT_FALSE(r.set_aside.empty());
        // The copy put aside must hold the same text, broken parts included, while the usual name
        // gets the empty record.
        EXPECT_EQ(read_text_file(r.set_aside).value_or(""), c.text);
        EXPECT_EQ(read("game-data.json"), Json({{"EXISTS", false}}));
        FakeRun target;
        EXPECT_FALSE(store().continue_run(target, Json::parse("{}")));
        EXPECT_FALSE(target.restored_sheet.has_value());
    }
}

TEST_F(SavedRun, FailedWritesAreReportedAndNeverCalledSaved) {
    FakeRun run;
    run.sheet = sheet_record("Ashur", 2);
    // A folder where the file should be: the rename cannot land.
    std::filesystem::create_directories(path("game-data.json/blocker"));
    SaveLoad sl = store();
    // The folder in the way is not empty, so no file can be renamed over it. Save and erase both
    // have to return false and must not report success.
    EXPECT_FALSE(sl.save_run(run));
    EXPECT_FALSE(said("Character saved"));
    EXPECT_TRUE(said("Character NOT saved"));
    EXPECT_FALSE(sl.erase_run());
    EXPECT_FALSE(said("Character erased"));
    EXPECT_GT(con_.error_count(), 0);
}

// The check after a write and the erase's look at the old file trust only the file's
// own text: a number the text cannot hold fails the save, and a file changed by anyone
// after this store wrote it is read as it now stands.
TEST_F(SavedRun, WritesAreCheckedAgainstTheFileAsItStands) {
    FakeRun run;
    run.sheet = sheet_record("Ashur", 2);
    (*run.sheet)["HP"] = std::numeric_limits<double>::quiet_NaN();
    SaveLoad sl = store();
    EXPECT_FALSE(sl.save_run(run)) << "a life of NaN is written as null and never reads back";
    EXPECT_TRUE(said("Character NOT saved"));

    run.sheet = sheet_record("Ashur", 2);
    ASSERT_TRUE(sl.save_run(run));
    TextMapRun text_run;
    text_run.sheet = run.sheet;
    const struct {
        const char* label;
        std::string text;
        bool set_aside;
    } after[] = {
        {"left as written", "", false},
        {"cut short by someone else", "{\"EXISTS\": tru", true},
        {"replaced by a list", "[1]", true},
    };
    // Both ways of handing over the map go through the same rows. The casts give the list one
    // element type, which could not be deduced from pointers to two different classes.
    for (IRunSnapshot* snapshot : {static_cast<IRunSnapshot*>(&run), static_cast<IRunSnapshot*>(&text_run)}) {
        for (const auto& c : after) {
            SCOPED_TRACE(std::string(c.label) + (snapshot == &run ? "" : ", map as text"));
            ASSERT_TRUE(sl.save_run(*snapshot));
            // Overwrites the file behind the store's back, so what the store knows of its own
            // write no longer matches the disk.
            if (!c.text.empty()) write("game-data.json", c.text);
            // Counts the folder's entries. Writing game-data.json again keeps the number, so a
            // rise of one after the erase is the copy put aside.
            const int kept_before = static_cast<int>(std::distance(std::filesystem::directory_iterator(user_dir()),
                                                                   std::filesystem::directory_iterator{}));
            EXPECT_TRUE(sl.erase_run());
            EXPECT_EQ(read("game-data.json"), Json({{"EXISTS", false}}));
            const int kept_after = static_cast<int>(std::distance(std::filesystem::directory_iterator(user_dir()),
                                                                  std::filesystem::directory_iterator{}));
            EXPECT_EQ(kept_after - kept_before, c.set_aside ? 1 : 0) << "an unreadable file is kept aside, never lost";
        }
    }
}

// Each save writes again only the parts that changed: every kind of change shows in the
// next file, which is always the whole record's own dump.
TEST_F(SavedRun, EachChangeShowsInTheNextSavedRun) {
    // One run and one store go through all the rows, so the changes pile up and each save follows
    // the one before it.
    TextMapRun run;
    run.sheet = sheet_record("Ashur", 2);
    SaveLoad sl = store();
    using Change = std::function<void(TextMapRun&)>;
    // The rows with reals are the subtle ones: 8 and 8.0, or 0.0 and -0.0, compare equal as JSON
    // numbers though their text can differ, so looking for changes by value alone could leave the
    // old text in the file.
    const std::pair<const char*, Change> changes[] = {
        {"nothing", [](TextMapRun&) {}},
        {"a number", [](TextMapRun& r) { (*r.sheet)["HP"] = 7.5; }},
        {"a whole number turned real", [](TextMapRun& r) { (*r.sheet)["SPEED"] = 8.0; }},
        {"zero as a real", [](TextMapRun& r) { (*r.sheet)["xp"] = 0.0; }},
        {"minus zero", [](TextMapRun& r) { (*r.sheet)["xp"] = -0.0; }},
        {"a text", [](TextMapRun& r) { (*r.sheet)["title_name"] = "Bel \"the\"\nsecond"; }},
        {"an item in the bag", [](TextMapRun& r) { (*r.sheet)["bag"].push_back(Json{{"title", "axe"}, {"tint", true}}); }},
        {"a slot filled", [](TextMapRun& r) { (*r.sheet)["weapon_main"] = Json{{"title", "axe"}}; }},
        {"a record's members reordered",
         [](TextMapRun& r) { (*r.sheet)["God"] = Json{{"sprite", "Pev_Sprite/Gods/Ashem.png"}, {"title", "Ashem"}, {"name", "Ashem"}}; }},
        {"a trait's level", [](TextMapRun& r) { (*r.sheet)["abilities"]["Amir"]["Level"] = 3; }},
        {"the world's day", [](TextMapRun& r) { r.world["day"] = 2; }},
        {"the map's tiles", [](TextMapRun& r) { (*r.map)["world_tiles"][1]["explored"] = true; }},
        {"the current tile", [](TextMapRun& r) { (*r.map)["current_tile_id"] = 1; }},
        {"back as it was", [](TextMapRun& r) { r.sheet = sheet_record("Ashur", 2); }},
    };
    ASSERT_TRUE(sl.save_run(run));
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change(run);
        ASSERT_TRUE(sl.save_run(run));
        // Builds the whole record from the run as it now is; its dump is the text the file must
        // match character for character.
        const std::optional<Json> whole = sl.create_player_file(run);
        ASSERT_TRUE(whole.has_value());
        EXPECT_EQ(read_text_file(sl.path()).value_or(""), dump_json(*whole));
    }
}

TEST_F(SavedRun, NothingIsWrittenWithoutAPlayerOrAMap) {
    // A new FakeRun has a map but no sheet, and the second try has a sheet but no map. Either lack
    // is enough to refuse the save.
    FakeRun run;
    EXPECT_FALSE(store().save_run(run));
    run.sheet = sheet_record("Ashur", 2);
    run.map.reset();
    EXPECT_FALSE(store().save_run(run));
    EXPECT_FALSE(said("Character saved"));
    // The refusal comes before any write, so not even the empty record is created.
    EXPECT_FALSE(std::filesystem::exists(path("game-data.json")));
}

TEST_F(SavedRun, AMapThatCannotBeRebuiltLeavesTheSheetAlone) {
    FakeRun run;
    run.sheet = sheet_record("Ashur", 2);
    ASSERT_TRUE(store().save_run(run));
    LoadedRun r = store().load_for_continue();
    ASSERT_EQ(r.status, SaveStatus::Ok);
    FakeRun target;
    // The record itself is good; it is the target that refuses the map. The sheet must not be
    // handed over then, or the run would be left half restored.
    target.world_loads = false;
    EXPECT_FALSE(store().continue_run(target, r.record));
    EXPECT_FALSE(target.restored_sheet.has_value());
}

TEST_F(SavedRun, PicturePathsFromTheFileStayInsideTheResourceFolder) {
    FakeRun run;
    Json s = sheet_record("Ashur", 2);
    // The four paths set here differ in kind: one climbs out with "..", one starts at the root,
    // one carries markup brackets and one uses a backslash.
    s["sprite_skin"] = "../../../etc/passwd";
    s["bag"] = Json::array({item("bow", "weapon")});
    s["bag"][0]["sprite"] = "/etc/shadow";
    s["God"]["sprite"] = "Pev_Sprite/x.png[/img][img]../y.png";
    s["score_data"]["preta"] = Json::array({"Pev_Sprite/ok.png", "..\\evil.png"});
    run.sheet = s;
    ASSERT_TRUE(store().save_run(run));
    LoadedRun r = store().load_for_continue();
    // A refused path does not count as damage: it comes back as "none" and the run still loads, so
    // a bad picture does not cost the player the save.
    ASSERT_EQ(r.status, SaveStatus::Ok);
    EXPECT_EQ(r.record["sprite_skin"], "none");
    EXPECT_EQ(r.record["bag"][0]["sprite"], "none");
    EXPECT_EQ(r.record["God"]["sprite"], "none");
    // Inside a list the refused entry is replaced where it stands, so the list keeps its length
    // and order.
    EXPECT_EQ(r.record["score_data"]["preta"], Json::array({"Pev_Sprite/ok.png", "none"}));
    EXPECT_EQ(r.record["RACE"]["sprite"], "Pev_Sprite/Player/Stran.png");
    EXPECT_TRUE(said_part("picture path of \"sprite_skin\" refused"));
}

TEST(SavedRunText, OutsideTextOpensNoMarkup) {
    // Just the opening bracket is replaced: [img] becomes [lb]img], which no longer starts a tag,
    // and the closing bracket stays as it is.
    EXPECT_EQ(escape_markup_text("[img]x[/img]Bob"), "[lb]img]x[lb]/img]Bob");
    EXPECT_EQ(escape_markup_text("Ashur"), "Ashur");
    for (const char* bad : {"", "/abs.png", "../x.png", "a/../../b.png", "a\\b.png", "a[b].png"})
        EXPECT_FALSE(is_markup_safe_path(bad)) << bad;
    EXPECT_TRUE(is_markup_safe_path("Pev_Sprite/World/Sea2.png"));
}

}  // namespace
