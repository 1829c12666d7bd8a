/*
 * Checks the data tables that the game looks records up in, and the checker that judges a folder
 * of such tables. The fixture tests read records, lists and enemy pools from the loaded test pack
 * and show which results are copies. The checker tests call run_check_data on a folder directly
 * and look at its result, 0 for a sound pack and 1 for a faulty one, and at the report it writes
 * to a stream. Damage is done to a temporary copy, so the pack that the other tests load stays
 * whole.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/data_tables.h"
#include "core/validate.h"
#include "platform/files.h"
#include "support/test_game.h"

namespace quelm {
namespace {

class Tables : public TestGame {};

// Reduces records to their titles in the order given, so one comparison checks both who is in a
// pool and in which order.
std::vector<std::string> titles(const std::vector<UnitType>& v) {
    std::vector<std::string> out;
    for (const auto& u : v) out.push_back(u.title);
    return out;
}

TEST_F(Tables, LookupsKeepFileOrderAndTypedFields) {
    const DataTables& t = *services().tables;
    // Compares the keys as a list, not as a set, so a table that sorted its keys would fail here.
    ASSERT_EQ(t.power_table.trait_data.keys(), (std::vector<std::string>{"Fireball", "Bloodlet", "IronSkin", "Frostbite", "Odd"}));
    const Trait* fb = t.trait("Fireball");
    // Stops the test on a missing record, since the next lines read through the pointer.
    ASSERT_NE(fb, nullptr);
    EXPECT_EQ(fb->Level, 2);
    EXPECT_EQ(fb->cost, 3);
    EXPECT_EQ(fb->base, 4);
    EXPECT_EQ(fb->resist.at("fire"), 5);
    EXPECT_EQ(t.buff("Plague")->duration, 5);
    EXPECT_EQ(t.item("leather_chest")->position, "chest");
    EXPECT_EQ(t.weapon("greataxe")->use, "heavy");
    // The "none" entry is kept in the list as it stands, so code that walks abilities has to
    // expect it.
    EXPECT_EQ(t.weapon("greataxe")->abilities, (std::vector<std::string>{"ThornGuard", "none"}));
    EXPECT_EQ(t.unit_type("imp")->abilities, (std::vector<std::string>{"Familiar"}));
    EXPECT_EQ(t.enemy("lich")->intro, "The lich rises.");
    EXPECT_EQ(t.invoke("meditate")->hotkey, 1);
    EXPECT_EQ(t.gods.find("Ashem")->invoke_3, "vendi");
    EXPECT_EQ(t.info_table.info_data["strength"]["title"], "strength");
    // The record exists but has no text, which is an empty optional and not an empty string.
    EXPECT_FALSE(t.lore.find("Anroth")->text.has_value());
}

TEST_F(Tables, TraitListsPerElementAndPrestige) {
    const DataTables& t = *services().tables;
    EXPECT_EQ(t.power_table.list_all.size(), 5u);
    ASSERT_EQ(t.power_table.list_health.size(), 2u);  // Body
    EXPECT_EQ(t.power_table.list_health[0]->title, "IronSkin");
    EXPECT_EQ(t.power_table.list_for("Fire").front()->title, "Fireball");
    EXPECT_EQ(t.power_table.list_for("Ice").size(), 1u);
    // An element without traits has an empty list.
    EXPECT_TRUE(t.power_table.list_astral.empty());
    ASSERT_EQ(t.generic_table.prestige_list.size(), 2u);
    EXPECT_EQ(t.generic_table.prestige_list[1]->title, "Mura");
    EXPECT_EQ(t.weapon_table.weapons.size(), 5u);
    EXPECT_EQ(t.armor_table.armors.back()->title, "cloth_hand");
}

TEST_F(Tables, EnemyPoolsByTierBossAndDust) {
    const auto& e = services().tables->enemy_table;
    // bandit is tier 2 but tier_special 3; wisp (summoned) never appears.
    EXPECT_EQ(titles(e.get_enemies_of_tier(3, false)), (std::vector<std::string>{"bandit", "ghoul"}));
    // The flag picks bosses instead of ordinary enemies of the tier.
    EXPECT_EQ(titles(e.get_enemies_of_tier(1, true)), (std::vector<std::string>{"ratking"}));
    EXPECT_EQ(titles(e.get_enemies_of_tier(0, false)), (std::vector<std::string>{"dustling"}));
    // The dust pool does not draw on tier 0, even though dustling is found there just above.
    EXPECT_TRUE(e.get_enemies_for_dust(0).empty());
    // The pool for 2 gathers the lower tier as well and mixes in bosses such as ratking. bandit is
    // in it by its tier of 2, although get_enemies_of_tier lists it under 3.
    EXPECT_EQ(titles(e.get_enemies_for_dust(2)), (std::vector<std::string>{"rat", "jackal", "ratking", "bandit", "banditlord"}));
    for (const auto& u : e.get_enemies_for_dust(3)) {
        EXPECT_FALSE(u.summoned);
        EXPECT_FALSE(u.map_hidden);
    }
}

TEST_F(Tables, CopiesAreOwnRecordsAndUnitsStayShared) {
    const Buff* rec = services().tables->buff("Bleed");
    // rec points at the shared table record, so work on a buff starts from a copy; the checks
    // below show that writing to the copy leaves duration 3 in the table.
    Buff copy = *rec;
    copy.target = UnitRef{3, 7, 1};
    copy.source = UnitRef{3, 2, 1};
    copy.duration = 9;
    copy.raw["nested"] = Json{{"k", 1}};
    Buff copy2 = copy;
    // Changes the nested value in the second copy. The first must still hold 1, which it would not
    // if both shared the nested data.
    copy2.raw["nested"]["k"] = 2;
    EXPECT_EQ(rec->duration, 3);
    EXPECT_FALSE(rec->raw.contains("nested"));
    EXPECT_EQ(copy.raw["nested"]["k"], 1);     // nested data copied
    EXPECT_EQ(copy2.target, copy.target);       // the same unit, by handle
    // The target is a handle to a live unit and is left out of the JSON form.
    EXPECT_FALSE(copy.to_json().contains("target"));

    // Null and an empty object stay different things when cloned.
    EXPECT_TRUE(clone_dict(Json()).is_null());
    EXPECT_EQ(clone_dict(Json::object()), Json::object());
    Json a{{"k", 1}, {"only_a", true}, {"d", {{"x", 1}}}};
    Json b{{"k", 2}, {"only_b", "b"}};
    // Later objects win: k is 1 in a and 2 in b, so the result is 2. Keys found in one object
    // alone are carried over.
    Json m = clone_and_merge({a, b});
    EXPECT_EQ(m["k"], 2);
    EXPECT_EQ(m["only_a"], true);
    EXPECT_EQ(m["only_b"], "b");
    // Writes into the merged object's nested part; a must still hold 1, so the merge has to copy
    // nested data too.
    m["d"]["x"] = 5;
    EXPECT_EQ(a["d"]["x"], 1);
}

TEST_F(Tables, GuardedLookupSaysWhichKeyOnce) {
    expect_console_error("Table_Tilesets.json has no record 'nowhere'");
    EXPECT_EQ(services().tables->tileset("nowhere"), nullptr);
    // Asks for the same missing key again: the answer is null both times, but the console gets one
    // line for it.
    EXPECT_EQ(services().tables->tileset("nowhere"), nullptr);
    int lines = 0;
    // Each comparison adds 1 or 0, so the sum is the number of console lines that name the key.
    for (const auto& l : services().console.lines()) lines += l.find("'nowhere'") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(services().tables->buff_table.buff_data.find("nowhere"), nullptr);  // silent probe
}

TEST_F(Tables, HumanRecordIsBuiltIn) {
    // Called on the class, without any loaded table. The name is the one that a cleared
    // PlayerSheet shows in its RACE.
    Json h = DataTables::human_record();
    EXPECT_EQ(h["name"], "[color=#bf9f40]Human[/color]");
    EXPECT_EQ(h["sprite"], "Pev_Sprite/Player/Player_Human.png");
    EXPECT_EQ(h["hp"], 100.0);
    EXPECT_EQ(h["speed"], 10.0);
}

// --- validation -------------------------------------------------------------

void copy_pack(const std::string& to) {
    // Takes the files directly inside the folder and does not go into subfolders. copy_file
    // refuses to overwrite, so the target folder must not hold files of these names yet.
    for (const auto& e : std::filesystem::directory_iterator(test_data_dir()))
        if (e.is_regular_file()) std::filesystem::copy_file(e.path(), std::filesystem::path(to) / e.path().filename());
}

// The file must exist and parse, because the value is used without a check.
Json read(const std::string& dir, const std::string& file) { return *load_json_file(join_path(dir, file)).value; }
void write(const std::string& dir, const std::string& file, const Json& j) {
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before anyone reads the file again.
    std::ofstream(join_path(dir, file)) << j.dump(1);
}

TEST(CheckData, SoundPackPasses) {
    std::ostringstream out;
    EXPECT_EQ(run_check_data(test_data_dir(), out), 0) << out.str();
}

TEST(CheckData, ShippedDataIsSound) {
    const std::string dir = std::string(QUELM_SOURCE_DIR) + "/data";
    // Without the shipped tables the test is skipped, not failed; GTEST_SKIP leaves the test body
    // here.
    if (!file_exists(dir + "/Table_Traits.json")) GTEST_SKIP() << "no shipped data in this tree yet";
    std::ostringstream out;
    EXPECT_EQ(run_check_data(dir, out), 0) << out.str();
}

TEST(CheckData, BrokenPackNamesEveryProblem) {
    const std::string dir = make_temp_dir("broken");
    copy_pack(dir);
    // One kind of damage: edit changes the parsed file, and expected is text that must then occur
    // in the report.
    struct Break {
        const char* file;
        std::function<void(Json&)> edit;
        const char* expected;
    };
    // The edits hit different records, fields or whole tables, so none hides another and a single
    // run has to report them all. A message names file, record, field and problem; a word in
    // brackets such as (table) or (record) stands in where no single record or field is to blame.
    const std::vector<Break> breaks = {
        {"Table_Traits.json", [](Json& j) { j["Fireball"].erase("Name"); }, "Table_Traits.json: Fireball: Name: missing"},
        {"Table_Traits.json", [](Json& j) { j["Bloodlet"]["cost"] = "two"; }, "Table_Traits.json: Bloodlet: cost: is not a number"},
        {"Table_Traits.json", [](Json& j) { j["IronSkin"]["reference"] = "Nope"; },
         "Table_Traits.json: IronSkin: reference: 'Nope' is not a key of Table_Buffs.json"},
        {"Table_Traits.json", [](Json& j) { j["Odd"]["Element"] = "Wood"; }, "Table_Traits.json: Odd: Element: 'Wood' is not an element"},
        {"Table_Weapons.json", [](Json& j) { j["bow"]["abilities"] = {"Ghost", "none"}; },
         "Table_Weapons.json: bow: abilities: 'Ghost' is not a key of Table_TraitsGeneric.json"},
        {"Table_Enemies.json", [](Json& j) { j["rat"]["deflect"] = {1, 4}; }, "Table_Enemies.json: rat: deflect: needs at least 3 elements"},
        {"Table_Enemies.json", [](Json& j) { j["jackal"]["damage"] = Json::array(); }, "Table_Enemies.json: jackal: damage: needs at least 1 elements"},
        {"Table_Enemies.json", [](Json& j) { j["ghoul"]["title"] = "Ghoul"; }, "Table_Enemies.json: ghoul: title: 'Ghoul' differs from the record key"},
        {"Table_Enemies.json", [](Json& j) { j["lich"]["boss"] = false; }, "Table_Enemies.json: (table): tier: no boss of tier 3"},
        {"Table_Races.json", [](Json& j) { j["Tugar"]["trait"] = "Stran"; }, "Table_Races.json: Tugar: trait: 'Stran' differs from the title 'Tugar'"},
        {"Table_Gods.json", [](Json& j) { j["Eris"]["invoke_2"] = "shout"; }, "Table_Gods.json: Eris: invoke_2: 'shout' is not a key of Table_Invokes.json"},
        {"Table_Classes.json", [](Json& j) { j["Warden"]["weapon_main"] = "spear"; }, "Table_Classes.json: Warden: weapon_main: 'spear' is not a key of Table_Weapons.json"},
        {"Table_Buffs.json", [](Json& j) { j.erase("Plague"); }, "Table_Buffs.json: Plague: (record): missing; the rules add it by key"},
        {"Table_Tilesets.json", [](Json& j) { j.erase("obelisk"); }, "Table_Tilesets.json: obelisk: (record): missing"},
        {"Table_Verses.json", [](Json& j) { j = Json::object(); }, "Table_Verses.json: (table): (records): empty"},
        {"Default_Settings.json", [](Json& j) { j["EXISTS"] = false; }, "Default_Settings.json: (defaults): EXISTS: must be true"},
        {"Default_Settings.json", [](Json& j) { j["glory_needed"] = 0; }, "Default_Settings.json: (defaults): glory_needed: holds 0"},
        {"Default_Settings.json", [](Json& j) { j["unlocked_keys"] = {"Stran", "Ashem"}; },
         "Default_Settings.json: (defaults): unlocked_keys: must hold Amir"},
    };
    for (const auto& b : breaks) {
        // Reads the file back from disk each time, so edits to the same file add up:
        // Table_Traits.json ends with four damaged records.
        Json j = read(dir, b.file);
        b.edit(j);
        write(dir, b.file, j);
    }
    // None of the edits above touches this file, which matters because read needs a file that
    // parses.
    std::ofstream(join_path(dir, "Table_Lore.json")) << "{ \"victory\": ";  // cut short
    std::ostringstream out;
    // The result is 1 however many problems there are; the count is not returned.
    EXPECT_EQ(run_check_data(dir, out), 1);
    const std::string report = out.str();
    // Searches for each text anywhere in the report, so the order of the messages is free and
    // further lines do no harm.
    for (const auto& b : breaks) EXPECT_NE(report.find(b.expected), std::string::npos) << "missing: " << b.expected << "\n" << report;
    EXPECT_NE(report.find("Table_Lore.json: (file): does not parse"), std::string::npos) << report;
    // Reached even when checks above fail, because EXPECT carries on where ASSERT would return and
    // leave the folder behind.
    std::filesystem::remove_all(dir);
}

TEST(CheckData, MissingFolderReportsEachFile) {
    std::ostringstream out;
    // A missing folder is reported file by file, as if each table were absent, and does not end
    // the run at the first one.
    EXPECT_EQ(run_check_data("/nonexistent/quelm-data", out), 1);
    EXPECT_NE(out.str().find("Table_Traits.json: (file): missing"), std::string::npos);
    EXPECT_NE(out.str().find("Default_Settings.json: (file): missing"), std::string::npos);
}

}  // namespace
}  // namespace quelm
