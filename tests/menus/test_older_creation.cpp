// The older creation screen: the figures of each race with Survivor, the bag of five
// drawn from the seeded generator, the description, the highlight, Start, and
// "body.save" written and read back, broken files included.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <fstream>

#include "core/text.h"
#include "menus/older_creation_screen.h"
#include "platform/rich_text.h"
#include "test_creation_fixture.h"

namespace quelm::testing_menus {
namespace {

namespace fs = std::filesystem;

class OlderCreation : public MenuTest {
protected:
    TestGameOptions options() const override {
        TestGameOptions o;
        o.data_dir = test_data_dir() + "/../../data";  // the screen's races are shipped data
        return o;
    }
    // Each call makes and shows a new screen, which reads the body file and draws a character
    // again. Tests call it a second time to stand for the next showing.
    OlderCreationScreen& older() { return show<OlderCreationScreen>(make_older_creation_screen(*ctx_)); }
    std::string body_path() const { return join_path(user_dir(), kBodyFile); }
    // Binary mode keeps the bytes exactly as given. The temporary stream closes at the end of the
    // statement, so the file is complete before a screen reads it.
    void write_body(const std::string& bytes) const { std::ofstream(body_path(), std::ios::binary) << bytes; }
    std::vector<std::string> user_files() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(user_dir())) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(OlderCreation, EachRaceWithSurvivor) {
    struct Case {
        const char* race;
        double life, str, dex, wil, speed;
        const char* sprite;
        const char* button;
    };
    // The figures are the totals for race and class together. Sprite and button names are spelled
    // out because they do not follow from the title: Undead uses Player_Skeleton.png, and Beast
    // uses ButtonRaceWild.
    const Case cases[] = {
        {"Human", 125, 6, 6, 6, 10, "Pev_Sprite/Player/Player_Human.png", "ButtonRaceHuman"},
        {"Elf", 100, 4, 9, 5, 15, "Pev_Sprite/Player/Player_Elf.png", "ButtonRaceElf"},
        {"Orc", 175, 9, 6, 3, 7, "Pev_Sprite/Player/Player_Orc.png", "ButtonRaceOrc"},
        {"Undead", 75, 7, 7, 9, 5, "Pev_Sprite/Player/Player_Skeleton.png", "ButtonRaceUndead"},
        {"Beast", 225, 7, 7, 2, 8, "Pev_Sprite/Player/Player_Wildling.png", "ButtonRaceWild"},
        {"Jinn", 50, 4, 4, 8, 30, "Pev_Sprite/Player/Player_Jinn.png", "ButtonRaceJinn"},
    };
    OlderCreationScreen& sc = older();
    EXPECT_EQ(sc.race(), "Human");
    EXPECT_EQ(sc.cls(), "Survivor");
    // One reference serves the whole loop, since choose_race refills this same sheet and does not
    // replace it.
    const PlayerSheet& sh = *services().sheet;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.race);
        // The first pass presses Human, which is already chosen, so it also shows that pressing
        // the current race leaves a correct sheet.
        sc.choose_race(c.race);
        EXPECT_EQ(sh.HP, c.life);
        EXPECT_EQ(sh.HP_max, c.life);
        EXPECT_EQ(sh.STR, c.str);
        EXPECT_EQ(sh.DEX, c.dex);
        EXPECT_EQ(sh.WIL, c.wil);
        EXPECT_EQ(sh.SPEED, c.speed);
        EXPECT_EQ(sh.sprite_skin, c.sprite);
        EXPECT_EQ(json_str(sh.RACE, "title", ""), c.race);
        EXPECT_EQ(sh.POINTS, 1);
        EXPECT_EQ(sh.POINTS_TRAITS, 5);
        EXPECT_EQ(sh.level, 1);
        EXPECT_EQ(sh.xp_needed, 5);
        EXPECT_EQ(sh.title_class, "[color=#df4f4f]Survivor[/color]");
        ASSERT_TRUE(sh.weapon_main.has_value());
        EXPECT_EQ(sh.weapon_main->title, "devilaxe");
        EXPECT_TRUE(sh.abilities.empty());
        // The description ends with the five figures.
        const std::string want = "\n[color=#c0c0c0]Life: [/color][color=#ffff00]" + whole_text(c.life) +
                                 "[/color]\n[color=#c0c0c0]Strength: [/color][color=#ffff00]" + whole_text(c.str) +
                                 "[/color]\n[color=#c0c0c0]Dexterity: [/color][color=#ffff00]" + whole_text(c.dex) +
                                 "[/color]\n[color=#c0c0c0]Willpower: [/color][color=#ffff00]" + whole_text(c.wil) +
                                 "[/color]\n[color=#c0c0c0]Speed: [/color][color=#ffff00]" + whole_text(c.speed) + "[/color]";
        // Guards the substr below: with a description shorter than want, the subtraction would
        // wrap round and substr would throw.
        ASSERT_GE(sc.description().size(), want.size());
        EXPECT_EQ(sc.description().substr(sc.description().size() - want.size()), want);
        // rfind with position 0 tests for a prefix. The name is escaped because it is plain text,
        // while title_race already holds markup and goes in as it stands.
        EXPECT_EQ(sc.description().rfind("[color=#c0c0c0]You are [/color][color=#ffffff]" + escape_markup(sh.title_name) +
                                             " [/color][color=#c0c0c0]the[/color] " + sh.title_race + "\n\n",
                                         0),
                  0u);
        // Only the chosen race's and the class's buttons are lit green.
        for (const Case& other : cases)
            EXPECT_EQ(sc.button(other.button)->modulate, &other == &c ? (Color{77, 255, 77, 255}) : kWhite) << other.button;
        // The class button stays lit whichever race is pressed.
        EXPECT_EQ(sc.button("ButtonClassSurvivor")->modulate, (Color{77, 255, 77, 255}));
    }
}

TEST_F(OlderCreation, TheBagOfFiveIsDrawnFromTheSeededGeneratorAnewAtEachPress) {
    // Written out here so that the draw is checked against a list of its own; the table test below
    // holds the shipped class to the same eight keys.
    const std::vector<std::string> pool = {"longaxe", "bow", "buckler", "cloth_hand", "cloth_leg", "cloth_head",
                                           "leather_leg", "leather_head"};
    auto bag_of = [](const PlayerSheet& sh) {
        std::vector<std::string> out;
        for (const Item& it : sh.bag) out.push_back(it.title);
        return out;
    };
    // The seed is set before the screen is made, because showing the screen already draws the name
    // and the bag.
    services().rng.seed_with(11);
    OlderCreationScreen& sc = older();
    // Taken as copies, since later presses overwrite the sheet.
    const auto first = bag_of(*services().sheet);
    const std::string first_name = services().sheet->title_name;
    ASSERT_EQ(first.size(), 5u);
    for (const std::string& k : first) EXPECT_NE(std::find(pool.begin(), pool.end(), k), pool.end()) << k;
    // Each drawn item is a copy of its table's record.
    for (const Item& it : services().sheet->bag) {
        // The pool mixes weapons and armour, so a title missing from the weapon table is looked up
        // in the armour table before it counts as unknown.
        const Item* rec = services().tables->weapon_table.weapon_data.find(it.title);
        if (!rec) rec = services().tables->armor_table.armor_data.find(it.title);
        ASSERT_NE(rec, nullptr) << it.title;
        EXPECT_EQ(it.name, rec->name);
    }
    // Holds the first bag and six more, so seven at the most. Two draws may agree by chance, which
    // is why more than three different bags are enough.
    std::set<std::vector<std::string>> bags{first};
    for (int i = 0; i < 6; ++i) {
        sc.choose_race("Orc");  // the race already chosen draws again too
        EXPECT_EQ(services().sheet->bag.size(), 5u);
        bags.insert(bag_of(*services().sheet));
    }
    EXPECT_GT(bags.size(), 3u) << "the bag is drawn anew at each press";

    // The same seed gives the same first bag and name.
    services().rng.seed_with(11);
    // A new screen with the generator back at seed 11 must repeat the first draw. The name is
    // compared too, as it comes from the same generator.
    older();
    EXPECT_EQ(bag_of(*services().sheet), first);
    EXPECT_EQ(services().sheet->title_name, first_name);
}

TEST_F(OlderCreation, AKeyOfNeitherTableAddsNothingAndAClassWithoutWeaponHoldsNone) {
    OlderChoice cls;
    cls.title = "Odd";
    cls.bag = 4;
    cls.weapon = "none";
    cls.random_bag = {"no_such_thing"};
    Rng rng(3);
    // The class asks for four items, but its only key is unknown: the result is an empty bag, with
    // no placeholders and no endless redrawing.
    EXPECT_TRUE(draw_older_bag(cls, *services().tables, rng).empty());
    cls.random_bag = {"bow", "no_such_thing"};
    const auto mixed = draw_older_bag(cls, *services().tables, rng);
    // Four is only the upper bound, because a draw that hits the unknown key gives no item. The
    // number of bows depends on the draws.
    EXPECT_LE(mixed.size(), 4u);
    for (const Item& it : mixed) EXPECT_EQ(it.title, "bow");
    OlderChoice race;
    race.title = "Bare";
    race.hp = 10;
    PlayerSheet& sh = *services().sheet;
    // The off-hand item, the invoke and the score stand for an earlier character; fill_older_sheet
    // has to clear them. The new character is given an empty bag.
    sh.weapon_off = Item{};
    sh.invokes.push_back(Invoke{});
    sh.score_data = Json{{"kills", 9}};
    fill_older_sheet(sh, *services().tables, race, cls, "Ena", {});
    // The weapon key "none" means an empty hand, not an item with that title.
    EXPECT_FALSE(sh.weapon_main.has_value());
    // Nothing of the character before follows the new one.
    EXPECT_FALSE(sh.weapon_off.has_value());
    EXPECT_TRUE(sh.invokes.empty());
    // The score is reset to an empty object, not to null.
    EXPECT_EQ(sh.score_data, Json::object());
}

TEST_F(OlderCreation, StartWritesTheBodyAndTheNextShowingShowsIt) {
    OlderCreationScreen& sc = older();
    EXPECT_EQ(sc.saved_body(), kDefaultBody);  // no file yet: the layout's picture
    EXPECT_EQ(sc.find_as<Sprite>("SavedBody")->texture, kDefaultBody);
    EXPECT_FALSE(fs::exists(body_path()));
    sc.choose_race("Jinn");
    sc.start();
    sc.start();  // only the first press counts
    EXPECT_TRUE(sc.scene_disabled());
    // The whole list is compared, so a second request from the second press would fail here.
    EXPECT_EQ(root_.asked, std::vector<std::string>{"new:game"});
    EXPECT_EQ(services().world->day, 0);
    EXPECT_NE(continent_->current_tile(), nullptr) << "a run needs a world map";
    auto text = read_text_file(body_path());
    ASSERT_TRUE(text);
    // The file is a JSON text of its own: the sprite path in quotes, followed by a newline.
    EXPECT_EQ(*text, "\"Pev_Sprite/Player/Player_Jinn.png\"\n");

    OlderCreationScreen& again = older();
    EXPECT_EQ(again.saved_body(), "Pev_Sprite/Player/Player_Jinn.png");
    EXPECT_EQ(again.find_as<Sprite>("SavedBody")->texture, "Pev_Sprite/Player/Player_Jinn.png");
    EXPECT_EQ(again.race(), "Human");  // the saved body is only shown; the choice starts at Human
}

TEST_F(OlderCreation, ABrokenBodyFileGivesTheDefaultAndIsKept) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* kept_as;  // the name the file is kept under
    };
    // The suffix tells why the file was put aside. Bytes that do not parse as JSON become corrupt,
    // and that includes an empty file. Bytes that parse but are not an accepted picture path
    // become foreign: 42 is valid JSON, so it is kept as body.save.foreign-1.
    const Case cases[] = {
        {"not JSON", "\x80\x81{{", "body.save.corrupt-1"},
        {"empty", "", "body.save.corrupt-1"},
        {"a JSON object", "{\"EXISTS\": true}", "body.save.foreign-1"},
        {"a number", "42", "body.save.foreign-1"},
        {"a path out of our folder", "\"../../etc/passwd.png\"", "body.save.foreign-1"},
        {"an absolute path", "\"/tmp/x.png\"", "body.save.foreign-1"},
        {"not a picture", "\"Pev_Sprite/UI/readme.txt\"", "body.save.foreign-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the body file and the copies kept by earlier cases, so that each case starts
        // clean and can expect the number 1.
        for (const auto& e : fs::directory_iterator(user_dir()))
            if (e.path().filename().string().rfind("body.save", 0) == 0) fs::remove(e.path());
        // Taken before the broken file is read, to show that putting it aside leaves the settings
        // file untouched.
        const auto settings_before = read_text_file(join_path(user_dir(), "settings-data.json"));
        write_body(c.bytes);
        OlderCreationScreen& sc = older();
        EXPECT_EQ(sc.saved_body(), kDefaultBody);
        EXPECT_EQ(sc.find_as<Sprite>("SavedBody")->texture, kDefaultBody);
        EXPECT_TRUE(console_has("body.save"));
        auto kept = read_text_file(join_path(user_dir(), c.kept_as));
        ASSERT_TRUE(kept) << "the file is kept aside, never lost";
        EXPECT_EQ(*kept, c.bytes);
        // The broken file is moved and not copied, which leaves its name free for the next start.
        EXPECT_FALSE(fs::exists(body_path()));
        EXPECT_EQ(read_text_file(join_path(user_dir(), "settings-data.json")), settings_before);
        // The next start writes a sound file again.
        sc.start();
        auto text = read_text_file(body_path());
        ASSERT_TRUE(text);
        // Read back with the function for body files, so the new file is also shown to be
        // acceptable. It names the Human sprite because no race was pressed.
        EXPECT_EQ(read_body_file(user_dir(), services().console), "Pev_Sprite/Player/Player_Human.png");
    }
}

TEST_F(OlderCreation, TheTableHoldsTheSixRacesAndSurvivorAndAMissingOneIsSaid) {
    // The user folder holds no such table. Loading then returns empty lists and names the file on
    // the console.
    OlderChoices none = load_older_choices(user_dir(), services().console);
    EXPECT_TRUE(none.races.empty());
    EXPECT_TRUE(console_has("Table_RacesClasses.json"));
    const OlderChoices shipped = load_older_choices(test_data_dir() + "/../../data", services().console);
    ASSERT_EQ(shipped.races.size(), 6u);
    ASSERT_EQ(shipped.classes.size(), 1u);
    const OlderChoice& s = shipped.classes.front();
    EXPECT_EQ(s.title, "Survivor");
    EXPECT_EQ(s.bag, 5);
    EXPECT_EQ(s.random_bag, (std::vector<std::string>{"longaxe", "bow", "buckler", "cloth_hand", "cloth_leg",
                                                      "cloth_head", "leather_leg", "leather_head"}));
    // Every key the class names is an item of the shipped tables.
    for (const std::string& k : s.random_bag)
        EXPECT_TRUE(services().tables->weapon_table.weapon_data.has(k) || services().tables->armor_table.armor_data.has(k))
            << k;
    // The class's own weapon is not in random_bag, so it is looked up separately.
    EXPECT_TRUE(services().tables->weapon_table.weapon_data.has(s.weapon));
}

TEST_F(OlderCreation, CheckDataNamesEveryBrokenFieldOfTheTable) {
    const std::string shipped = test_data_dir() + "/../../data";
    std::vector<std::string> problems;
    check_older_choices(shipped, problems);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front();

    const std::string dir = join_path(user_dir(), "data");
    fs::create_directories(dir);
    // The class's keys are looked up in these two tables, so they are copied intact; only the
    // races table is broken.
    for (const char* f : {"Table_Weapons.json", "Table_Armor.json"}) fs::copy_file(join_path(shipped, f), join_path(dir, f));
    // Starts from the shipped table and breaks four things: a record is missing, a weapon key is
    // unknown, a bag key is unknown, and a number is given as text.
    Json t = *load_json_file(join_path(shipped, "Table_RacesClasses.json")).value;
    t.erase("Jinn");
    t["Survivor"]["weapon"] = "stick";
    t["Survivor"]["random_bag"].push_back("spoon");
    t["Elf"]["hp"] = "many";
    std::ofstream(join_path(dir, "Table_RacesClasses.json")) << t.dump(2);
    check_older_choices(dir, problems);
    // Comparing whole lists fixes the order and rules out extra reports. The races come before the
    // class, so Elf precedes Survivor although it was broken last.
    const std::vector<std::string> want = {
        "Table_RacesClasses.json: Jinn: (record): missing",
        "Table_RacesClasses.json: Elf: hp: missing or not a number",
        "Table_RacesClasses.json: Survivor: weapon: 'stick' is not a key of Table_Weapons.json",
        "Table_RacesClasses.json: Survivor: random_bag: \"spoon\" is not a weapon or armour key"};
    EXPECT_EQ(problems, want);
    // Emptied so that only the reports of the next call are compared. That call gets the user
    // folder itself, whose table lies one level down in data, so the file counts as missing.
    problems.clear();
    check_older_choices(user_dir(), problems);
    EXPECT_EQ(problems, std::vector<std::string>{"Table_RacesClasses.json: (file): (file): missing or does not parse"});
}

}  // namespace
}  // namespace quelm::testing_menus
