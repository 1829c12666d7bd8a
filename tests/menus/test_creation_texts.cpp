/*
 * Pins down the marked-up text made for choices, gear, prayers and the character sheet, mostly by
 * comparing whole strings, spaces and line breaks included. The inputs are either small records
 * built by hand, where the numbers matter, or records found in the loaded data tables. No screen
 * is built: the text functions are called directly with a sheet, a choice or an item, and with the
 * tables where they need them.
 */
#include <gtest/gtest.h>

#include "core/data_tables.h"
#include "core/sheet.h"
#include "menus/creation_texts.h"
#include "support/test_game.h"
#include "core/text.h"

namespace quelm {
namespace {

namespace ct = creation_text;

class CreationTextsTest : public TestGame {};

// Only the five numbers vary between cases; title, icon and brief stay fixed so that the expected
// strings can share them. The choice is built through from_json, as a record would be.
Choice culture(double life, double speed, double str, double dex, double wil) {
    Json j = {{"title", "Kin"}, {"name", "Kin"}, {"icon", "I.png"}, {"brief", "Brief."}, {"life", life},
              {"speed", speed}, {"str", str},   {"dex", dex},       {"wil", wil},       {"trait", "none"}};
    return Choice::from_json("Kin", j);
}

TEST_F(CreationTextsTest, RecordHeadShowsOnlyWhatIsAboveZero) {
    struct Case {
        Choice c;
        std::vector<std::string> winning;
        std::string want;
    };
    const std::string base = "[color=#c0c0c0]Kin";
    const std::string mid = "\n\n[img]I.png[/img]\n[color=#a070a0]Brief.[/color]";
    // With no number above zero the text ends after the brief. Life 10 and STR 1 show while the
    // zeros are left out, and the name in the winning list adds the victorious mark. A speed of
    // 2.7 is cut to +2, not rounded to +3. Two blanks follow Life, STR and DEX even at the end of
    // a line, but not Speed or WIL, so they belong to the expected text.
    const std::vector<Case> cases = {
        {culture(0, 0, 0, 0, 0), {}, base + mid},
        {culture(10, 0, 1, 0, 0), {"Kin"},
         base + "   [color=#707070]~victorious~[/color]" + mid +
             "\n\n[color=#ff8080]Life[/color] [color=#ffff50]+10[/color]  " +
             "\n\n[color=#ff7050]STR[/color] [color=#ffff50]+1[/color]  "},
        {culture(0, 2.7, 0, 1, 3), {},
         base + mid + "\n\n[color=#20ff20]Speed[/color] [color=#ffff50]+2[/color]" +
             "\n\n[color=#50ff70]DEX[/color] [color=#ffff50]+1[/color]  [color=#c050ff]WIL[/color] "
             "[color=#ffff50]+3[/color]"},
    };
    for (const Case& k : cases) EXPECT_EQ(ct::record_head(k.c, &k.winning), k.want);
}

TEST_F(CreationTextsTest, CultureDescriptionsListResistancesBetweenTheirBlankLines) {
    const DataTables& t = *services().tables;
    const Choice& stran = *t.races.find("Stran");  // no resistances
    const Choice& tugar = *t.races.find("Tugar");  // 10% poison
    const std::string trait = t.generic_table.trait_data.find("Stran")->Description;
    // With no resistances, three line breaks are left between the head and the trait text. The
    // null pointer stands for having no list of winners.
    EXPECT_EQ(ct::culture_figure_description(stran, t), ct::record_head(stran, nullptr) + "\n\n\n" + trait);
    const std::string line =
        "[color=#70ff00]Resist [/color][color=#70ff00]Poison[/color][color=#50ff50] 10%[/color]";
    ASSERT_EQ(ct::resistance_lines(tugar.resist), std::vector<std::string>{line});
    const std::string d = ct::choice_description(ChoiceKind::Race, tugar, t, {});
    // Checks only that the line sits between its blank lines; the rest of the description is left
    // open.
    EXPECT_NE(d.find("\n\n" + line + "\n\n"), std::string::npos);
}

TEST_F(CreationTextsTest, StarsMarkGearWithAbilitiesAndTheSummaryFollowsTheSheet) {
    const DataTables& t = *services().tables;
    PlayerSheet sh(services());
    sh.title_class = "Amir";
    sh.God = Json{{"title", "Ashem"}, {"name", "Ashem"}};
    // Shown as 12: the fraction is cut, not rounded. The speed of 1 below is shown as 5, so the
    // summary converts that value and does not print it as stored.
    sh.HP = 12.9;
    sh.SPEED = 1;
    sh.DEX = 2;
    sh.STR = 3;
    sh.WIL = 0;
    Item a;
    a.name = "Blade";
    a.abilities = {"none", "Amir"};  // the second ability alone still stars it
    Item b;
    b.name = "Boots";
    b.abilities = {"none", "none"};
    sh.weapon_main = a;
    sh.armor_legs = b;
    EXPECT_TRUE(ct::has_special_abilities(a));
    // The weapon comes before the leg armour, each on its own line, and only the Blade has a star.
    // A zero stat is still listed here, as WIL 0 shows, unlike in record_head.
    EXPECT_EQ(ct::summary_text(sh, t, false),
              "[color=#c0c0c0]Amir of Ashem\n\n[color=#ff8080]Life[/color] [color=#ffff50]12[/color]  "
              "[color=#20ff20]Speed[/color] [color=#ffff50]5[/color]\n\n[color=#ff7050]STR[/color] "
              "[color=#ffff50]3[/color]  [color=#50ff70]DEX[/color] [color=#ffff50]2[/color]  "
              "[color=#c050ff]WIL[/color] [color=#ffff50]0[/color]\n\n[color=#a020c0]*[/color]Blade\nBoots");
    // Loaded: no stars, and the learned powers with their levels.
    Trait p;
    p.title = "NoSuchPower";
    // The opening bracket has to come out as [lb], or the rest of the name would be read as a tag.
    // The line shows Name and Level, not the title.
    p.Name = "Fire[ball";
    p.Level = 2;
    sh.abilities["NoSuchPower"] = p;
    const std::string loaded = ct::summary_text(sh, t, true);
    EXPECT_EQ(loaded.find("[color=#a020c0]*"), std::string::npos);
    EXPECT_NE(loaded.find("\n\nFire[lb]ball 2\n"), std::string::npos);
}

TEST_F(CreationTextsTest, SlotAndPrayerTexts) {
    const DataTables& t = *services().tables;
    PlayerSheet sh(services());
    // Empties the slot so that the texts for an empty one come out: "arm" names the arms, while
    // "arm2" says just that it is empty.
    sh.armor_hands.reset();
    EXPECT_EQ(ct::slot_description(sh, "arm", t, false), "[color=#707070][color=#c0c0c0]Arms empty...[/color]");
    EXPECT_EQ(ct::slot_description(sh, "arm2", t, false), "[color=#707070][color=#c0c0c0]empty...[/color]");
    Invoke v = *t.invokes.find("meditate");
    // The prayer is looked up by hotkey among the sheet's own invokes, so the list is set first.
    // Hotkey 9 finds none there and gives an empty text.
    sh.invokes = {v};
    EXPECT_EQ(ct::prayer_description(sh, v.hotkey, t),
              "[color=#c0c0c0]" + v.name + "\n\n[color=#78bca4]Prayer[/color]\n\n3 max charges\n\n" +
                  v.description_short);
    EXPECT_EQ(ct::prayer_description(sh, 9, t), "");

    Item w = *t.weapon_table.weapon_data.find("shortsword");
    const std::string d = ct::weapon_description(w, t, w.name);
    // Searching backwards from position 0 can match only at the start, so this checks a prefix.
    // Accuracy is shown as ten times acc, worked out from the table's record so that a change to
    // the weapon does not break the test.
    EXPECT_EQ(d.rfind(w.name + "\n\n[color=#ffa050]" + ct::num(10 * w.acc) + " [color=#a0a0a0]Accuracy", 0), 0u);
}

TEST_F(CreationTextsTest, NameLineEscapesTheNameAndMarksALoadedCharacter) {
    const DataTables& t = *services().tables;
    PlayerSheet sh(services());
    // Markup typed into a name must show as plain letters. Only the opening bracket is replaced;
    // the closing one stays as it is.
    sh.title_name = "Ab[color=#ff0000]el";
    sh.title_race = "[color=#bf9f40]Stran[/color]";
    sh.RACE = Json{{"title", "Stran"}};
    EXPECT_EQ(ct::name_line(sh, t, false),
              "[color=#c0c0c0][color=#ffff50]Ab[lb]color=#ff0000]el[/color] the [color=#bf9f40]Stran[/color]");
    sh.RACE = Json{{"title", "Gone"}};
    // Here the tags are dropped and the text between them stays, whereas the colour markup of the
    // Stran title above is kept.
    sh.title_race = "[img]/etc/passwd[/img]Odd";
    EXPECT_EQ(ct::name_line(sh, t, true),
              "[color=#c0c0c0][color=#ffff50]Ab[lb]color=#ff0000]el[/color] the /etc/passwdOdd [color=#707070](Loaded)[/color]");
}

TEST_F(CreationTextsTest, SearchLooksThroughTraitsGearAndInvocations) {
    const DataTables& t = *services().tables;
    const Choice& amir = *t.classes.find("Amir");
    const Choice& ashem = *t.gods.find("Ashem");
    EXPECT_TRUE(ct::search_matches(amir, "", t));
    // An empty search and the text "search..." both count as no filter.
    EXPECT_TRUE(ct::search_matches(amir, "search...", t));
    EXPECT_TRUE(ct::search_matches(amir, "buckler", t));
    EXPECT_FALSE(ct::search_matches(amir, "med vohu", t));
    // The same words fail for the class above and match for this god, so the result depends on
    // what belongs to the entry.
    EXPECT_TRUE(ct::search_matches(ashem, "med vohu", t));
    EXPECT_FALSE(ct::search_matches(ashem, "[color", t));  // markup is not searched
}

TEST_F(CreationTextsTest, NumbersAreWholeOrShortest) {
    // Cutting goes toward zero: -2.9 gives -2, where rounding down would give -3.
    EXPECT_EQ(whole_text(2.9), "2");
    EXPECT_EQ(whole_text(-2.9), "-2");
    EXPECT_EQ(ct::num(2.0), "2");
    EXPECT_EQ(ct::num(2.5), "2.5");
    EXPECT_EQ(ct::glory_help_text(1).find("passes 40[/color]") != std::string::npos, true);
}

}  // namespace
}  // namespace quelm
