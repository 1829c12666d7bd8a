/*
 * Exercises the graveyard store through a real graveyard.json in the user folder. Each test lays
 * entries down or starts with no file, makes one or more store calls, then reads the file back and
 * compares keys, order and fields. Because yard() builds a new store for each call, what one call
 * leaves for the next has to come from the file. The console text is checked as well, since it
 * tells which branch the store took.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "menus/graveyard.h"
#include "records_fixture.h"

using namespace quelm;
using namespace quelm::testing_records;

namespace {

class GraveyardFile : public RecordsTest {
protected:
    Graveyard yard() { return Graveyard(con_, user_dir()); }
    // The cycle goes in under score_data as 2.0, and make_entry lifts it to the top level of the
    // entry, where the first test reads it back as 2.
    Json entry(const std::string& name, double level) {
        Json s = sheet_record(name, level);
        s["score_data"]["condition"] = "death";
        s["score_data"]["cycle"] = 2.0;
        return Graveyard::make_entry(s, 4);
    }
    // A graveyard of `n` entries "Dead0".."Dead<n-1>", every level 10 unless `levels` says.
    void fill(int n, std::map<int, double> levels = {}) {
        Json g = Json::object();
        // The marker sits beside the names as an ordinary key, so the tests count entries with
        // Graveyard::keys, which leaves it out, and not with the size of the object.
        g["EXISTS"] = n > 0;
        for (int i = 0; i < n; ++i) {
            // fill(100, {{5, 1}}) gives Dead5 level 1 and the other ninety-nine level 10.
            const auto it = levels.find(i);
            g["Dead" + std::to_string(i)] = entry("Dead" + std::to_string(i), it == levels.end() ? 10 : it->second);
        }
        write("graveyard.json", dump_json(g));
    }
    Json file() { return read("graveyard.json"); }
};

TEST_F(GraveyardFile, FirstCharacterOfAnEmptyGraveyard) {
    FakeRun run;
    Json s = sheet_record("Ashur", 3);
    s["bag"] = Json::array({item("bow", "weapon")});
    s["score_data"]["cycle"] = 2.0;
    run.sheet = s;
    run.world["day"] = 12;
    GraveAdd r = yard().set_graveyard_add_player(run);
    EXPECT_EQ(r.result, GraveAddResult::Added);
    EXPECT_EQ(r.key, "Ashur");
    // No file was laid down, so the store has to make an empty one before it can add.
    EXPECT_TRUE(said("empty save created"));
    EXPECT_TRUE(said("Character prepared for graveyard"));
    EXPECT_TRUE(said("character added to empty graveyard"));
    EXPECT_TRUE(said("gravyard contains: Ashur "));
    const Json g = file();
    EXPECT_EQ(g["EXISTS"], true);
    ASSERT_EQ(Graveyard::keys(g), std::vector<std::string>{"Ashur"});
    const Json& e = g["Ashur"];
    EXPECT_EQ(e["viewed"], false);
    EXPECT_EQ(e["loadable"], true);
    // The sheet went in with a bow in its bag, but the entry is filed with an empty one.
    EXPECT_EQ(e["bag"], Json::array());
    EXPECT_EQ(e["cycle"], 2);
    EXPECT_EQ(e["day"], 12);
    EXPECT_EQ(e["version_number"], 3);
    // The dust key appears only once dust_key has been called, so its absence means the character
    // has not walked there.
    EXPECT_FALSE(e.contains("dust"));
    // An entry carries its own EXISTS marker, and it comes first because the key order is kept.
    EXPECT_EQ(e.begin().key(), "EXISTS");
}

TEST_F(GraveyardFile, NinetyNineEntriesTakeOneMore) {
    // 99 entries leave room for exactly one, so the level 1 newcomer gets in although the others
    // are all level 10.
    fill(99);
    GraveAdd r = yard().add_entry(entry("Newcomer", 1));
    EXPECT_EQ(r.result, GraveAddResult::Added);
    EXPECT_TRUE(said("Character added to incomplete graveyard"));
    const auto keys = Graveyard::keys(file());
    ASSERT_EQ(keys.size(), 100u);
    EXPECT_EQ(keys.back(), "Newcomer");
}

TEST_F(GraveyardFile, AFullGraveyardGivesUpItsFirstLowestOnlyForAHigherLevel) {
    // The lowest level is 3, shared by Dead10 and Dead40. A newcomer of level 3 only ties and is
    // refused; one of level 5 beats it, and Dead10 goes because it stands first in the file.
    // Dead70 at level 4 is never the lowest.
    fill(100, {{10, 3}, {40, 3}, {70, 4}});
    GraveAdd low = yard().add_entry(entry("Equal", 3));
    EXPECT_EQ(low.result, GraveAddResult::NotHighEnough);
    EXPECT_TRUE(said("Score not high enough"));
    EXPECT_TRUE(said("Not added to graveyard"));
    EXPECT_EQ(Graveyard::keys(file()).size(), 100u);

    GraveAdd high = yard().add_entry(entry("Higher", 5));
    EXPECT_EQ(high.result, GraveAddResult::Replaced);
    EXPECT_EQ(high.dropped, "Dead10");
    EXPECT_TRUE(said("New character beats Dead10"));
    EXPECT_TRUE(said("Dead10 erased from graveyard"));
    EXPECT_TRUE(said("New character added to graveyard because old was erased"));
    const Json g = file();
    const auto keys = Graveyard::keys(g);
    EXPECT_EQ(keys.size(), 100u);
    EXPECT_FALSE(g.contains("Dead10"));
    EXPECT_TRUE(g.contains("Dead40"));
    EXPECT_EQ(keys.back(), "Higher");
}

TEST_F(GraveyardFile, AnOldNameNeverReplacesAnotherCharacter) {
    fill(2);
    // Kept to show below that the entry already filed under this name stays the same in every
    // field.
    Json first = file()["Dead1"];
    GraveAdd r = yard().add_entry(entry("Dead1", 20));
    EXPECT_EQ(r.result, GraveAddResult::Added);
    EXPECT_EQ(r.key, "Dead1 (2)");
    // The suffix takes the next free number: "Dead1" and "Dead1 (2)" are in use by now, so this
    // one becomes "Dead1 (3)". Levels play no part in it.
    EXPECT_EQ(yard().add_entry(entry("Dead1", 2)).key, "Dead1 (3)");
    const Json g = file();
    EXPECT_EQ(Graveyard::keys(g), (std::vector<std::string>{"Dead0", "Dead1", "Dead1 (2)", "Dead1 (3)"}));
    EXPECT_EQ(g["Dead1"], first);
    // Only the key gets the suffix; the name shown to the player stays as it was.
    EXPECT_EQ(g["Dead1 (2)"]["title_name"], "Dead1");
    EXPECT_EQ(g["Dead1 (2)"]["level"], 20);
    // A character called like the marker key is still a character.
    EXPECT_EQ(yard().add_entry(entry("EXISTS", 2)).key, "EXISTS (2)");
    EXPECT_EQ(file()["EXISTS"], true);
}

TEST_F(GraveyardFile, AFullGraveyardWithTheNewcomersNameLosesOneEntryOnly) {
    fill(100, {{5, 1}});
    // Dead50 is already filed at level 10. The newcomer of the same name is a separate character:
    // its level 7 beats Dead5 at level 1, so one entry leaves, one comes in, and the count stays
    // at 100.
    GraveAdd r = yard().add_entry(entry("Dead50", 7));
    EXPECT_EQ(r.result, GraveAddResult::Replaced);
    EXPECT_EQ(r.dropped, "Dead5");
    const Json g = file();
    EXPECT_EQ(Graveyard::keys(g).size(), 100u);
    EXPECT_TRUE(g.contains("Dead50"));
    EXPECT_TRUE(g.contains("Dead50 (2)"));
}

TEST_F(GraveyardFile, DustKeepsTheDeepestFloor) {
    fill(3);
    ASSERT_TRUE(yard().dust_key("Dead1", 9));
    EXPECT_TRUE(said("Dead1 dust 9"));
    struct Case {
        int64_t floor, expect;
    };
    // Starting from 9: floor 7 leaves 9, floor 12 raises it to 12, a second 12 changes nothing,
    // and 3 leaves 12. The call returns true each time, so true means the entry was found, not
    // that its depth grew.
    for (const Case c : {Case{7, 9}, Case{12, 12}, Case{12, 12}, Case{3, 12}}) {
        ASSERT_TRUE(yard().dust_key("Dead1", c.floor));
        EXPECT_EQ(file()["Dead1"]["dust"], c.expect) << c.floor;
    }
    ASSERT_TRUE(yard().dust_key("Dead2", 4));
    EXPECT_EQ(file()["Dead2"]["dust"], 4);
    EXPECT_FALSE(file()["Dead0"].contains("dust"));
}

TEST_F(GraveyardFile, AMissingEntryIsLeftAlone) {
    fill(2);
    const std::string before = read_text_file(path("graveyard.json")).value();
    EXPECT_FALSE(yard().dust_key("Nobody", 5));
    EXPECT_FALSE(yard().view_key("Nobody"));
    EXPECT_FALSE(yard().erase_key("Nobody"));
    // The marker is a key of the file but not an entry, so it cannot be erased by name.
    EXPECT_FALSE(yard().erase_key("EXISTS"));
    // The whole text is compared, so a refused call may not alter even the order or the spacing.
    EXPECT_EQ(read_text_file(path("graveyard.json")).value(), before);
}

TEST_F(GraveyardFile, ViewAndErase) {
    fill(2);
    Json g = file();
    // An entry without the flag can still be viewed: the call succeeds, but neither adds the flag
    // nor reports it.
    g["Dead1"].erase("viewed");
    write("graveyard.json", dump_json(g));
    ASSERT_TRUE(yard().view_key("Dead0"));
    EXPECT_TRUE(said("Dead0 viewed"));
    EXPECT_EQ(file()["Dead0"]["viewed"], true);
    ASSERT_TRUE(yard().view_key("Dead1"));
    EXPECT_FALSE(file()["Dead1"].contains("viewed"));
    EXPECT_FALSE(said("Dead1 viewed"));

    ASSERT_TRUE(yard().erase_key("Dead0"));
    EXPECT_TRUE(said("Dead0 erased from graveyard"));
    EXPECT_EQ(file()["EXISTS"], true);
    ASSERT_TRUE(yard().erase_key("Dead1"));
    // The marker follows the entries: still true while Dead1 was left, false once the last one is
    // gone.
    EXPECT_EQ(file(), Json({{"EXISTS", false}}));
}

TEST_F(GraveyardFile, AGraveyardThatCannotBeReadIsSetAsideNeverOverwritten) {
    struct Case {
        const char* label;
        std::string text;
        const char* tag;
    };
    const std::vector<Case> cases = {
        {"not JSON", "{\"EXISTS\": true, \"Ashur\": {", "graveyard.json.corrupt-"},
        {"a list", "[]", "graveyard.json.unreadable-"},
        {"EXISTS as text", "{\"EXISTS\": \"yes\"}", "graveyard.json.unreadable-"},
        {"an entry that is a number", "{\"EXISTS\": true, \"Ashur\": 4}", "graveyard.json.unreadable-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Copies from the case before would spoil the count of one below.
        for (const auto& f : files_starting("graveyard.json")) std::filesystem::remove(path(f));
        write("graveyard.json", c.text);
        GraveAdd r = yard().add_entry(entry("Newcomer", 2));
        EXPECT_EQ(r.result, GraveAddResult::Added);
        EXPECT_TRUE(said("Corrupted data!"));
        // The ending tells the two failures apart: text that does not parse becomes "corrupt",
        // text that parses but has the wrong shape becomes "unreadable".
        const auto aside = files_starting(c.tag);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(read_text_file(path(aside[0])).value_or(""), c.text);
        // The store goes on from an empty graveyard, so the newcomer is its only entry.
        EXPECT_EQ(Graveyard::keys(file()), std::vector<std::string>{"Newcomer"});
    }
}

TEST_F(GraveyardFile, FailedWritesAreReported) {
    // A folder with something in it takes the file's name, so the file can be neither read nor
    // replaced.
    std::filesystem::create_directories(path("graveyard.json/blocker"));
    GraveAdd r = yard().add_entry(entry("Newcomer", 2));
    EXPECT_EQ(r.result, GraveAddResult::Failed);
    EXPECT_TRUE(r.key.empty());
    EXPECT_GT(con_.error_count(), 0);
    EXPECT_FALSE(yard().dust_key("Newcomer", 3));
}

}  // namespace
