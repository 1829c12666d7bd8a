// The user files as an attacker or a broken disk leaves them: numbers that would become
// loop counts, markup in names, wrong types in progress values, oversized lists, unreadable
// saves. Small fixtures are in tests/hostile/; long and large inputs are made here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/settings.h"
#include "core/sheet.h"
#include "display/hover.h"
#include "menus/graveyard.h"
#include "menus/save_run.h"
#include "menus/score.h"
#include "platform/files.h"
#include "platform/rich_text.h"
#include "support/test_game.h"

namespace fs = std::filesystem;

namespace quelm {
namespace {

Json fixture(const std::string& name) {
    auto text = read_text_file(std::string(QUELM_SOURCE_DIR) + "/tests/hostile/" + name);
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value. The
    // fallbacks below keep a missing fixture from reading an empty optional: the test is marked as
    // failed and goes on with an empty object.
    EXPECT_TRUE(text) << name;
    auto p = parse_json(text ? *text : "", name);
    EXPECT_TRUE(p.value) << p.error;
    return p.value ? *p.value : Json::object();
}

// Only colours survive: no picture, no alignment taken from the text.
void expect_plain_markup(const std::string& markup) {
    // Looks at the tokens the markup breaks into, not at the letters, so an escaped "[img]" passes
    // while one that opens a picture does not.
    for (const RichRun& r : tokenize_rich(markup)) {
        EXPECT_NE(r.kind, RichRun::Kind::Image) << markup;
        EXPECT_EQ(r.align, Align::Left) << markup;
    }
}

class HostileFiles : public TestGame {
protected:
    // A sheet record as the game writes it, with the fixture's keys laid over it.
    Json sheet_with(const Json& patch) {
        // Starts from a complete record, so only the patched keys are out of the ordinary. A
        // patched key replaces the whole value: a patch with "abilities" drops all the abilities
        // the record had.
        Json rec = LiveRun::sheet_fields(*services().sheet);
        for (const auto& [k, v] : patch.items()) rec[k] = v;
        return rec;
    }
    std::string path(const std::string& name) const { return join_path(user_dir(), name); }
};

TEST_F(HostileFiles, NumbersFromASavedRunAreBoundedBeforeTheyCountAnything) {
    PlayerSheet& sh = *services().sheet;
    LiveRun::put_sheet_fields(sh, sheet_with(fixture("run-huge-numbers.json")));
    EXPECT_EQ(sh.abilities.at("StandGround").Level, kMaxTraitLevel);
    EXPECT_EQ(sh.abilities.at("Kendo").Level, kMaxTraitLevel);
    // Levels are bounded below as well as above, and this one ends at 0.
    EXPECT_EQ(sh.abilities.at("RapidStrikes").Level, 0);
    EXPECT_EQ(sh.HP, 1e9);
    EXPECT_EQ(sh.HP_max, 1e9);
    EXPECT_EQ(sh.STR, 1e4);
    // Attributes may be negative, so they are held between -1e4 and 1e4.
    EXPECT_EQ(sh.DEX, -1e4);
    EXPECT_GE(sh.xp_needed, 1);
    EXPECT_GE(sh.level, 1);
    ASSERT_TRUE(sh.weapon_main);
    EXPECT_LE(sh.weapon_main->range, 32);
    EXPECT_LE(sh.weapon_main->aoe, 32);
    EXPECT_LE(sh.weapon_main->dmg, 1e6);
    // Score values stop at 1e15 either way and are written out as whole digits, without an
    // exponent.
    EXPECT_EQ(score::field_text(sh.score_data, "game_turns"), "1000000000000000");
    EXPECT_EQ(score::field_text(sh.score_data, "enemies_killed"), "-1000000000000000");

    // Lists longer than the game makes them, and a name of a hundred thousand letters.
    Json patch = Json::object();
    patch["title_name"] = std::string(100000, 'n');
    patch["bag"] = Json::array();
    for (int i = 0; i < 1000; ++i) patch["bag"].push_back(Json{{"title", "bow"}, {"type", "weapon"}});
    patch["invokes"] = Json::object();
    for (int i = 0; i < 100; ++i) patch["invokes"]["v" + std::to_string(i)] = Json{{"title", "v"}, {"use_max", 1e300}};
    LiveRun::put_sheet_fields(sh, sheet_with(patch));
    // The limit counts bytes, not letters; here each letter is one byte.
    EXPECT_EQ(sh.title_name.size(), kMaxNameBytes);
    EXPECT_EQ(sh.bag.size(), kMaxSheetBag);
    EXPECT_EQ(sh.invokes.size(), kMaxSheetInvokes);
    // Being among the entries kept is not enough: the 1e300 inside each one has to be bounded too.
    EXPECT_LE(sh.invokes.front().use_max, 1e3);
}

TEST_F(HostileFiles, NamesFromASavedRunOpenNoMarkupButTheDatasColours) {
    PlayerSheet& sh = *services().sheet;
    LiveRun::put_sheet_fields(sh, sheet_with(fixture("run-markup-names.json")));
    // A bracket that does not begin a colour tag turns into "[lb]", which draws a plain "[". So
    // "[right]" is shown as letters, while the colour around Stran still works.
    EXPECT_EQ(sh.title_race, "[lb]right][color=#d0a060]Stran[/color][lb]img]Pev_Sprite/x.png[lb]/img]");
    EXPECT_EQ(sh.title_class, "[lb]center][color=#a0c0ff]Amir[/color]");

    PlayerFacts p;
    p.title_name = sh.title_name;
    p.title_race = sh.title_race;
    p.title_class = sh.title_class;
    p.god_name = json_str(sh.God, "name", "");
    const std::string line = title_line(p);
    expect_plain_markup(line);
    // The foreign tags are still there to read, which shows that they were escaped and not cut
    // out.
    EXPECT_NE(strip_bbcode(line).find("Bob[img]../../etc/passwd[/img] the [right]Stran[img]"), std::string::npos)
        << strip_bbcode(line);

    // The same names as they reach the score record and its screen, straight from a record.
    score::ScoreSource src;
    src.name = sh.title_name;
    // Unlike the name, which comes from the sheet, the race, class and god are given here with
    // their raw tags. build_score_elements has to deal with them itself.
    src.race = "[img]x.png[/img]Stran";
    src.cls = "[right]Amir";
    src.god_name = "[center]Ashem";
    src.slots = Json{{"main", Json{{"name", "[img]y.png[/img][color=#c0c0c0]Axe[/color]"}}}};
    Json rec = Json::object();
    score::build_score_elements(rec, src);
    expect_plain_markup(rec["name"].get<std::string>());
    // Set after the record was built, so only left_column can keep this tag from taking effect.
    rec["killer_name"] = "[right]Jackal";
    rec["condition"] = "death";
    const std::string left = score::left_column(rec, {});
    expect_plain_markup(left);
    EXPECT_NE(left.find("[color=#c0c0c0]Axe[/color]"), std::string::npos) << "the data's colours stay";
}

TEST_F(HostileFiles, RepairedProgressIsCopiedAsideAndOnlyOwnKeysAreWrittenBack) {
    const std::string file = path("settings-data.json");
    const std::string original = *read_text_file(std::string(QUELM_SOURCE_DIR) + "/tests/hostile/settings-wrong-types.json");
    { std::ofstream(file) << original; }
    services().settings->start();
    // The copy must match the original to the letter, so whatever the repair dropped can still be
    // found there.
    EXPECT_EQ(read_text_file(file + ".repaired-1"), original);
    const Json& sd = services().settings->settings_data;
    EXPECT_FALSE(sd.contains("not_ours"));
    EXPECT_EQ(sd["volume_music"], 2);
    EXPECT_EQ(sd["unlocked_keys"], Json::array({"Stran", "Amir"}));
    // Read again from disk, because the values in memory say nothing about what was written.
    auto written = parse_json(*read_text_file(file), file);
    ASSERT_TRUE(written.value);
    EXPECT_FALSE(written.value->contains("not_ours"));

    // A sound profile is not copied again.
    services().settings->start();
    EXPECT_FALSE(fs::exists(file + ".repaired-2"));
}

TEST_F(HostileFiles, AnOversizedGraveyardIsKeptWholeAsideAndReadAsItsBestHundred) {
    Json g = Json{{"EXISTS", true}};
    // Levels run from 0 to 49, three heroes on each. Levels 17 to 49 give 33 times 3, or 99
    // heroes, and one of level 16 makes the hundred. That is why 16 is the lowest level expected
    // below.
    for (int i = 0; i < 150; ++i) g["hero " + std::to_string(i)] = Json{{"EXISTS", true}, {"level", i % 50}};
    const std::string file = path("graveyard.json");
    const std::string text = dump_json(g);
    { std::ofstream(file) << text; }
    Graveyard gy(services().console, user_dir());
    std::optional<Json> read = gy.loadData();
    ASSERT_TRUE(read);
    EXPECT_EQ(Graveyard::keys(*read).size(), Graveyard::kMaxEntries);
    for (const std::string& k : Graveyard::keys(*read)) EXPECT_GE(json_real((*read)[k], "level", 0), 16) << k;
    // The file as it was, with all 150 heroes, is kept beside the shortened one.
    EXPECT_EQ(read_text_file(file + ".oversized-1"), text);
    // Reading once more gives a hundred again and must not leave a second copy.
    EXPECT_EQ(Graveyard::keys(*gy.loadData()).size(), Graveyard::kMaxEntries);
    EXPECT_FALSE(fs::exists(file + ".oversized-2"));
}

TEST_F(HostileFiles, AnUnreadableSavedRunIsNeverOverwrittenByTheEmptyRecord) {
    const std::string file = path("game-data.json");
    { std::ofstream(file) << "{\"EXISTS\": true, \"HP\": 4"; }
    SaveLoad sl(services().console, user_dir());
    // Erasing succeeds even though the old text breaks off halfway and cannot be parsed.
    ASSERT_TRUE(sl.erase_run());
    // The broken text has to be set aside before the empty record takes its place, or nothing of
    // the run would be left.
    EXPECT_EQ(read_text_file(file + ".corrupt-1"), "{\"EXISTS\": true, \"HP\": 4");
    EXPECT_EQ(parse_json(*read_text_file(file), file).value, Json({{"EXISTS", false}}));
}

}  // namespace
}  // namespace quelm
