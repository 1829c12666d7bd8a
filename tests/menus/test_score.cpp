/*
 * Checks how a finished run becomes a record and how the record becomes the columns of the score
 * screen. A ScoreSource holds the plain values, build_score_elements adds them to the counters
 * already in the record, and left_column, statistics and right_column turn the record into
 * marked-up text. The text tests work from hand-made values. The two tests on a live game check
 * that the same values are collected from the unit, the sheet and the world, and that nothing is
 * written without a player unit.
 */
#include <gtest/gtest.h>

#include <climits>

#include "menus/score.h"
#include "records_fixture.h"
#include "core/services.h"
#include "core/sheet.h"
#include "core/world_state.h"
#include "support/board_fixture.h"
#include "support/test_game.h"

using namespace quelm;
using namespace quelm::testing_records;

namespace {

TEST(Score, AddCommasGroupsThreeDigitsFromTheRight) {
    struct Case {
        int64_t n;
        const char* text;
    };
    // The sign takes no part in the grouping, so -999 gets no comma. The smallest int64_t has no
    // positive counterpart in its own type, so its digits cannot come from plain negation.
    for (const Case c : {Case{0, "0"}, Case{7, "7"}, Case{999, "999"}, Case{1000, "1,000"}, Case{12345, "12,345"},
                         Case{123456, "123,456"}, Case{1234567, "1,234,567"}, Case{-1234, "-1,234"},
                         Case{-999, "-999"}, Case{INT64_MIN, "-9,223,372,036,854,775,808"}})
        EXPECT_EQ(score::add_commas(c.n), c.text) << c.n;
    // Counters come back from files as reals.
    EXPECT_EQ(score::add_commas(1234.0), "1,234");
    // The fraction is cut off, not rounded up to 98,766.
    EXPECT_EQ(score::add_commas(98765.9), "98,765");
    // A real too large for int64_t stops at the type's maximum; a bare cast of it would be
    // undefined behaviour.
    EXPECT_EQ(score::add_commas(1e300), "9,223,372,036,854,775,807");
}

TEST(Score, GloryAwardTable) {
    struct Case {
        double level;
        bool dust;
        int64_t floor, award;
    };
    // A level of 15.9 counts as 15, so it is not doubled. Level 0 off the dust gives 0, while on
    // dust half of level 1 still gives 1. Level 31 gets 15 on floor 40, just half its level, so
    // great depth adds nothing more.
    const Case cases[] = {
        {1, false, 3, 1},   {15, false, 3, 15}, {16, false, 3, 32}, {40, false, 1, 80},
        {30, true, 5, 1},   {30, true, 6, 15},  {1, true, 6, 1},    {3, true, 6, 1},
        {31, true, 40, 15}, {0, false, 1, 0},   {15.9, false, 2, 15},
    };
    for (const Case& c : cases)
        EXPECT_EQ(score::glory_award(c.level, c.dust, c.floor), c.award)
            << "level " << c.level << " dust " << c.dust << " floor " << c.floor;
}

// The fixed source behind the text tests. Its attributes, life, day and cycle all differ, so a
// value that lands in the wrong place shows up.
score::ScoreSource source() {
    score::ScoreSource s;
    s.name = "Ashur";
    s.race = "[color=#d0a060]Stran[/color]";
    s.cls = "[color=#a0c0ff]Amir[/color]";
    s.god_name = "[color=#ff9060]Ashem[/color]";
    s.tileset = Json{{"description", "Desert"}, {"description_suffix", "wandered the desert"}, {"world_icon", "Desert"}};
    s.day = 9;
    s.cycle = 2;
    s.body = "Pev_Sprite/Player/Stran3.png";
    // There are two sorts of empty slot here: off is present as null and head is absent. Both must
    // end as "none" and stay out of the inventory.
    s.slots = Json{{"main", item("longaxe", "weapon")}, {"off", nullptr}, {"hand", item("cloth_hand", "arm")},
                   {"leg", item("leather_leg", "leg")}, {"chest", item("robe", "chest")}};
    // Generic traits and powers alternate, so splitting them has to keep the order within each
    // group: Stran and Ashem, then Ember and Frost.
    Json t = Json::object();
    t["Stran"] = trait("Stran", true, "racial", "");
    t["Ember"] = trait("Ember", false, "", "Fire", 3);
    t["Ashem"] = trait("Ashem", true, "god", "");
    t["Frost"] = trait("Frost", false, "", "Ice", 1);
    s.traits = t;
    s.str = 7;
    s.dex = 6;
    s.wil = 11;
    s.life = 120;
    return s;
}

TEST(Score, BuildScoreElementsWritesEveryEndKey) {
    // A counter is there beforehand, because building has to add to a record that the run has
    // already been filling.
    Json rec = Json{{"game_turns", 12}};
    score::build_score_elements(rec, source());
    EXPECT_EQ(rec["name"],
              "[color=#ffff50]Ashur[/color][color=#c0c0c0] the[/color] [color=#d0a060]Stran[/color] "
              "[color=#a0c0ff]Amir[/color] [color=#c0c0c0]of[/color] [color=#ff9060]Ashem[/color]");
    EXPECT_EQ(rec["place"], "Desert");
    EXPECT_EQ(rec["place_sprite"], "Pev_Sprite/World/Desert.png");
    EXPECT_EQ(rec["place_suffix"], "wandered the desert");
    EXPECT_EQ(rec["day"], 9);
    EXPECT_EQ(rec["cycle"], 2);
    EXPECT_EQ(rec["body"], "Pev_Sprite/Player/Stran3.png");
    ASSERT_EQ(rec["inventory"].size(), 4u);
    // Main, off, head, hands, legs, chest; empty slots left out.
    EXPECT_EQ(rec["inventory"][0]["title"], "longaxe");
    EXPECT_EQ(rec["inventory"][1]["title"], "cloth_hand");
    EXPECT_EQ(rec["inventory"][2]["title"], "leather_leg");
    EXPECT_EQ(rec["inventory"][3]["title"], "robe");
    EXPECT_EQ(rec["main"], "Pev_Sprite/Items/longaxe.png");
    EXPECT_EQ(rec["off"], "none");
    EXPECT_EQ(rec["head"], "none");
    EXPECT_EQ(rec["chest"], "Pev_Sprite/Items/robe.png");
    ASSERT_EQ(rec["powers"].size(), 2u);
    EXPECT_EQ(rec["powers"][0]["title"], "Ember");
    EXPECT_EQ(rec["powers"][1]["title"], "Frost");
    ASSERT_EQ(rec["traits"].size(), 2u);
    EXPECT_EQ(rec["traits"][1]["title"], "Ashem");
    EXPECT_EQ(rec["life"], 120.0);
    EXPECT_EQ(rec["game_turns"], 12);  // the run's counters stay
}

TEST(Score, TheCharactersNameIsEscaped) {
    auto s = source();
    s.name = "[img]../../x.png[/img]Bob";
    Json rec = Json::object();
    score::build_score_elements(rec, s);
    // Searching backwards from position 0 tests just the start of the text. The name's own opening
    // brackets are escaped, while the colour tags put around it stay real markup.
    EXPECT_EQ(rec["name"].get<std::string>().rfind("[color=#ffff50][lb]img]../../x.png[lb]/img]Bob[/color]", 0), 0u);
}

Json finished(const std::string& condition) {
    Json rec = Json{{"feats", Json::array()}};
    score::build_score_elements(rec, source());
    rec["condition"] = condition;
    rec["killer_name"] = "[color=#ff0000]Jackal[/color]";
    rec["life"] = 120.0;
    return rec;
}

// Handed to left_column as the source of cycle names, so cycle 2 reads "Cycle 2" and the expected
// text does not depend on the game's own names.
std::string cycle_name(double c) { return "Cycle " + std::to_string(static_cast<int>(c)); }

TEST(Score, LeftColumnByCondition) {
    const std::string death = score::left_column(finished("death"), cycle_name);
    EXPECT_EQ(death.rfind("[color=#c0c0c0][color=#ffff50]Ashur[/color]", 0), 0u);
    // The killer's line runs on into the place, with the suffix before the description, which
    // gives "wandered the desert Desert".
    EXPECT_NE(death.find("\n\nKilled by a [color=#ff0000]Jackal[/color]...wandered the desert Desert...\n\n"
                         "It was day [color=#ffff00]9[/color]\n\nIn the Cycle 2\n\n"
                         "[color=#ff8080]Life[/color] [color=#ffff00]120[/color]\n"
                         "[color=#ff7050]Strength[/color] [color=#ffff00]7[/color]\n"
                         "[color=#50ff70]Dexterity[/color] [color=#ffff00]6[/color]\n"
                         "[color=#c050ff]Willpower[/color] [color=#ffff00]11[/color]\n\n"
                         "[color=#707070]Equipped[/color]\n[color=#c0c0c0]longaxe[/color]\n"),
              std::string::npos)
        << death;
    // Each power is followed by its level, Ember 3 and Frost 1; the generic traits Stran and Ashem
    // are not in this list.
    EXPECT_NE(death.find("[color=#707070]Learned[/color]\n[color=#ffffff]Ember[/color] 3\n"
                         "[color=#ffffff]Frost[/color] 1\n\n[color=#707070]Feats"),
              std::string::npos);
    // killer_name is set in these records too, so it is the condition that decides which line
    // appears.
    EXPECT_NE(score::left_column(finished("victory"), cycle_name).find("\n\n[color=#ff3000]Victory![/color]\n\n"),
              std::string::npos);
    EXPECT_NE(score::left_column(finished("abandon"), cycle_name)
                  .find("\n\n[color=#ff5050]Abandoned the path...[/color]\n\n"),
              std::string::npos);

    // No powers and no feats: the headings stand alone.
    Json bare = finished("abandon");
    bare["powers"] = Json::array();
    bare["feats"] = Json::array({"[color=#ff9020]Victory[/color]"});
    const std::string b = score::left_column(bare, cycle_name);
    EXPECT_NE(b.find("[color=#707070]Learned[/color]\n\n[color=#707070]Feats\n[color=#ff9020]Victory[/color]"),
              std::string::npos);
    EXPECT_TRUE(b.ends_with("Feats\n[color=#ff9020]Victory[/color]")) << b;
}

TEST(Score, StatisticsLines) {
    Json rec = finished("death");
    for (const char* k : {"times_attack", "times_stood", "times_pray", "times_intervention", "damage_dealt",
                          "highest_damage", "damage_taken", "amount_healed", "highest_stack_effect",
                          "enemies_killed", "allies_summoned", "enemies_killed_by_allies", "allies_killed"})
        rec[k] = 0;
    // A number where the type's text would be means there is no type to show: the line then ends
    // right after the 0.
    rec["highest_damage_type"] = 0;
    rec["highest_stack_effect_label"] = "";
    // The turn count is printed without commas, as 12345, while 2500 attacks become 2,500. Both
    // are reals here, as they would be after a read from a file.
    rec["game_turns"] = 12345.0;
    rec["times_attack"] = 2500.0;
    rec["times_stood"] = 999;
    std::string t = score::statistics(rec);
    EXPECT_EQ(t.rfind("[center][color=#a0a0a0][color=#ff5050]12345[/color] game turns passed\n\n", 0), 0u);
    EXPECT_NE(t.find("Performed [color=#ffff00]2,500[/color] attacks\nStood still [color=#ffff00]999[/color] times\n"),
              std::string::npos);
    EXPECT_NE(t.find("Highest damage was [color=#ffff00]0[/color]\nTook"), std::string::npos);
    EXPECT_NE(t.find("\n\nApplied [color=#ff5050]no effects[/color]\n\nKilled [color=#ffff00]0[/color] enemies\n\n"),
              std::string::npos);
    EXPECT_NE(t.find("[color=#ffff00]0[/color] enemies were killed by allies\nKilled [color=#ffff00]0[/color] allies"),
              std::string::npos);

    rec["highest_damage"] = 1234567;
    rec["highest_damage_type"] = "[color=#ff7000]Fire[/color]";
    rec["highest_stack_effect"] = 14;
    rec["highest_stack_effect_label"] = "[color=#ff7000]Burning[/color]";
    t = score::statistics(rec);
    EXPECT_NE(t.find("Highest damage was [color=#ffff00]1,234,567[/color] [color=#ff7000]Fire[/color]\n"),
              std::string::npos);
    EXPECT_NE(t.find("Highest applied effect [color=#ffff00]14[/color] [color=#ff7000]Burning[/color]\n\n"),
              std::string::npos);
}

TEST(Score, RightColumnPictures) {
    Json rec = Json::object();
    // The lookup does not know gone_from_tables, so that title is left out and the others close
    // up. hollow_king comes first although it is second in the list, because its lookup sets the
    // flag, which gives it a row of its own.
    rec["enemies"] = Json::array({"jackal", "hollow_king", "gone_from_tables", "ghoul"});
    // These entries are picture paths rather than titles, so no lookup is made for them; the one
    // that climbs out with ".." is dropped.
    rec["preta"] = Json::array({"Pev_Sprite/Enemies/Preta.png", "../x.png"});
    auto enemy = [](const std::string& t) -> std::optional<score::KindPicture> {
        if (t == "gone_from_tables") return std::nullopt;
        return score::KindPicture{"E/" + t + ".png", t == "hollow_king"};
    };
    auto ally = [](const std::string& t) -> std::optional<score::KindPicture> {
        return score::KindPicture{"A/" + t + ".png", false};
    };
    EXPECT_EQ(score::right_column(rec, enemy, ally),
              "[right][img]E/hollow_king.png[/img]\n[img]E/jackal.png[/img][img]E/ghoul.png[/img]"
              "[img]Pev_Sprite/Enemies/Preta.png[/img][/right]");
    // The record had no allies key until now and the text had no row for them; one ally adds a new
    // row after the enemies.
    rec["allies"] = Json::array({"wolf"});
    EXPECT_EQ(score::right_column(rec, enemy, ally),
              "[right][img]E/hollow_king.png[/img]\n[img]E/jackal.png[/img][img]E/ghoul.png[/img]"
              "[img]Pev_Sprite/Enemies/Preta.png[/img]\n[img]A/wolf.png[/img][/right]");
}

}  // namespace

namespace {

class ScoreOfTheLiveRun : public quelm::TestGame {};

TEST_F(ScoreOfTheLiveRun, TheSourceReadsTheUnitTheSheetAndTheRunState) {
    Services& s = services();
    s.sheet->title_name = "Ashur";
    s.sheet->title_race = "Stran";
    s.sheet->title_class = "Amir";
    s.sheet->God = Json{{"name", "Ashem"}};
    s.sheet->sprite_skin = "Pev_Sprite/Player/Stran4.png";
    Item axe;
    axe.title = "longaxe";
    axe.name = "Long Axe";
    axe.type = "weapon";
    axe.sprite = "Pev_Sprite/Items/longaxe.png";
    s.sheet->weapon_main = axe;
    s.world->day = 11;
    s.world->cycle = 3;
    s.world->tileset.description = "Ocean";
    s.world->tileset.world_icon = "Sea1";
    // The unit supplies the attributes, life and traits; the names, skin and weapon come from the
    // sheet, and the day, cycle and place from the world.
    quelm::test::TestUnit player;
    player.STR = 8;
    player.DEX = 4;
    player.WIL = 6;
    player.HP_max = 75;
    Trait ember;
    ember.title = "Ember";
    ember.Element = "Fire";
    player.trait_memory["Ember"] = ember;
    Trait stran;
    stran.title = "Stran";
    // This flag sends Stran to the traits; Ember, which does not set it, ends up among the powers.
    stran.generic = true;
    stran.organize = "racial";
    player.trait_memory["Stran"] = stran;

    Json rec = Json::object();
    score::build_score_elements(rec, score::score_source(s, player));
    EXPECT_EQ(rec["name"], "[color=#ffff50]Ashur[/color][color=#c0c0c0] the[/color] Stran Amir "
                           "[color=#c0c0c0]of[/color] Ashem");
    EXPECT_EQ(rec["place_sprite"], "Pev_Sprite/World/Sea1.png");
    EXPECT_EQ(rec["day"], 11);
    EXPECT_EQ(rec["cycle"], 3);
    EXPECT_EQ(rec["main"], "Pev_Sprite/Items/longaxe.png");
    EXPECT_EQ(rec["off"], "none");
    ASSERT_EQ(rec["inventory"].size(), 1u);
    EXPECT_EQ(rec["inventory"][0]["name"], "Long Axe");
    ASSERT_EQ(rec["powers"].size(), 1u);
    EXPECT_EQ(rec["powers"][0]["Element"], "Fire");
    EXPECT_EQ(rec["traits"][0]["title"], "Stran");
    EXPECT_EQ(rec["str"], 8.0);
    // Life in the record comes from HP_max, the unit's maximum.
    EXPECT_EQ(rec["life"], 75.0);
}

TEST_F(ScoreOfTheLiveRun, WithoutAPlayerUnitTheRecordIsLeftAlone) {
    expect_console_error("there is no player unit");
    services().sheet->score_data = Json{{"game_turns", 4}};
    // This overload finds the player unit by itself. Without one it reports the error announced
    // above and returns false before writing, so the run's counters survive.
    EXPECT_FALSE(score::build_score_elements(services()));
    EXPECT_EQ(services().sheet->score_data, Json({{"game_turns", 4}}));
}

}  // namespace
