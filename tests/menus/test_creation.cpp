/*
 * Drives the character creation screen through its whole life: choosing culture, class and god,
 * loading or clearing a saved run, paying glory for unlocks and leaving for another screen. Most
 * tests open the screen with creation(), call its methods or send actions, and then check three
 * shared places: the player sheet, the settings with their locked and unlocked keys, and
 * root_.asked with the screens requested. Saved runs pass through a real file, so a test must
 * prepare file and settings before it opens the screen that is to read them. Sheet filling and
 * skin paths are tested as plain functions, without a screen.
 */
#include <gtest/gtest.h>

#include "core/current_level.h"
#include "core/menu_popup_queue.h"
#include "menus/creation_screen.h"
#include "platform/rich_text.h"
#include "test_creation_fixture.h"

namespace quelm::testing_menus {
namespace {

class CreationTest : public MenuTest {};

TEST_F(CreationTest, NewSheetSumsTheThreeChoicesAndCopiesTheirGear) {
    const DataTables& t = *services().tables;
    PlayerSheet& sh = *services().sheet;
    const Choice& race = *t.races.find("Tugar");
    const Choice& cls = *t.classes.find("Amir");
    const Choice& god = *t.gods.find("Ashem");
    // Works on the sheet alone; no screen is open, so the names and the skin are passed in by
    // hand.
    fill_new_sheet(sh, t, race, cls, god, "Abel", "skin.png");

    // Each stat is the plain sum of the three choices, with no base value added.
    EXPECT_DOUBLE_EQ(sh.HP_max, race.life + cls.life + god.life);
    EXPECT_DOUBLE_EQ(sh.HP, sh.HP_max);
    EXPECT_DOUBLE_EQ(sh.STR, race.str + cls.str + god.str);
    EXPECT_DOUBLE_EQ(sh.DEX, race.dex + cls.dex + god.dex);
    EXPECT_DOUBLE_EQ(sh.WIL, race.wil + cls.wil + god.wil);
    EXPECT_DOUBLE_EQ(sh.SPEED, race.speed + cls.speed + god.speed);
    EXPECT_DOUBLE_EQ(sh.POINTS, 1);
    EXPECT_DOUBLE_EQ(sh.POINTS_TRAITS, 9);
    EXPECT_DOUBLE_EQ(sh.xp_needed, 5);
    EXPECT_DOUBLE_EQ(sh.level, 1);
    EXPECT_EQ(sh.title_name, "Abel");
    // The sheet keeps the display name here, while RACE and God below hold the record with its key
    // as title.
    EXPECT_EQ(sh.title_race, race.name);
    EXPECT_EQ(sh.title_class, cls.name);
    EXPECT_EQ(json_str(sh.RACE, "title", ""), "Tugar");
    EXPECT_EQ(json_str(sh.God, "title", ""), "Ashem");
    ASSERT_EQ(sh.abilities.size(), 3u);
    // Each choice brings one ability, stored under the key of the choice.
    EXPECT_TRUE(sh.abilities.count("Tugar") && sh.abilities.count("Amir") && sh.abilities.count("Ashem"));
    ASSERT_EQ(sh.invokes.size(), 3u);
    EXPECT_EQ(sh.invokes[0].title, "meditate");
    // Asserted first, because the next line reads through the optional weapon.
    ASSERT_TRUE(sh.weapon_main);
    EXPECT_EQ(sh.weapon_main->title, "shortsword");
    ASSERT_TRUE(sh.armor_chest);
    EXPECT_FALSE(sh.armor_hands);  // "none"
    EXPECT_FALSE(sh.armor_legs);
    EXPECT_TRUE(sh.bag.empty());
}

// The variant number goes in before the ".png": Player_Stran.png with 5 becomes Player_Stran5.png.
TEST_F(CreationTest, SkinVariantsRunFiveOneTwoThree) {
    std::vector<std::string> seen;
    int v = 5;
    // Each path is recorded before the step, so the starting variant 5 comes first.
    for (int i = 0; i < 4; ++i) {
        seen.push_back(skin_path("Pev_Sprite/Player/Player_Stran.png", v));
        v = next_skin_variant(v);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Pev_Sprite/Player/Player_Stran5.png", "Pev_Sprite/Player/Player_Stran1.png",
                                              "Pev_Sprite/Player/Player_Stran2.png",
                                              "Pev_Sprite/Player/Player_Stran3.png"}));
    EXPECT_EQ(skin_path("ab", 2), "2.png");  // a path too short to cut stays harmless
}

TEST_F(CreationTest, ChoosingTheSameCultureRollsANewNameAndTheNextSkin) {
    CreationScreen& c = creation();
    // This is the variant the next press will use: a press applies the current one and then moves
    // on.
    const int v = c.skin_variant();
    const std::string name = services().sheet->title_name;
    // Stran is already selected on a fresh start, so even this first press is a repeated choice.
    c.press_choice(ChoiceKind::Race, "Stran");
    EXPECT_EQ(services().sheet->sprite_skin, skin_path("Pev_Sprite/Player/Player_Stran.png", v));
    EXPECT_EQ(c.skin_variant(), next_skin_variant(v));
    c.press_choice(ChoiceKind::Race, "Stran");
    EXPECT_EQ(services().sheet->sprite_skin, skin_path("Pev_Sprite/Player/Player_Stran.png", next_skin_variant(v)));
    EXPECT_NE(services().sheet->title_name, name);
}

TEST_F(CreationTest, FreshStartLocksEverythingButTheStartingSetAndShowsState) {
    CreationScreen& c = creation();
    EXPECT_FALSE(c.is_loaded());
    EXPECT_EQ(c.selected(ChoiceKind::Race), "Stran");
    EXPECT_EQ(c.selected(ChoiceKind::Class), "Amir");
    EXPECT_EQ(c.selected(ChoiceKind::God), "Ashem");
    // Opening the screen on fresh settings has filled this list; the test wrote nothing to it.
    EXPECT_TRUE(services().settings->list_has("locked_keys", "Tugar"));
    EXPECT_TRUE(services().settings->list_has("locked_keys", "Eris"));
    ASSERT_NE(button("race_Tugar"), nullptr);
    EXPECT_TRUE(button("race_Tugar")->disabled);
    EXPECT_TRUE(button("Continue")->disabled);
    EXPECT_EQ(button("Button_Start")->label, "Start");
    EXPECT_FALSE(continent_->tile_list().empty());  // a new home land

    Json st = Json::object();
    // state() writes into the object it is given; the focus starts on the start button.
    c.state(st);
    EXPECT_EQ(st["selection"]["culture"], "Stran");
    EXPECT_EQ(st["selection"]["class"], "Amir");
    EXPECT_EQ(st["selection"]["god"], "Ashem");
    EXPECT_EQ(st["selection"]["focused"], "Button_Start");
}

// The state machine: from a start state, one operation, and where it ends.
struct Row {
    const char* what;
    // Decides whether a run is in the file before the tested screen opens, and so whether that
    // screen must start out loaded.
    bool with_save;
    std::function<void(CreationScreen&)> act;
    // Expected is_loaded() after the operation.
    bool loaded;
    // Expected scene_disabled(): true once the screen has asked for another one, after which it
    // accepts no more input.
    bool disabled;
    // The complete list of requested labels, so a request made twice fails the row.
    std::vector<std::string> asked;
    bool save_kept;  // the saved run is still in the file
};

TEST_F(CreationTest, StateMachineTransitions) {
    const std::vector<Row> rows = {
        {"new: start goes to the verse and empties the save", false, [](CreationScreen& c) { c.press_start(); }, false,
         true, {"verse"}, false},
        {"loaded: start continues without the verse, save kept", true, [](CreationScreen& c) { c.press_start(); },
         true, true, {"game"}, true},
        {"loaded: clear leaves the file alone", true, [](CreationScreen& c) { c.press_continue(); }, false, false, {}, true},
        {"loaded: clear then quit keeps the file", true,
         [](CreationScreen& c) {
             // In the loaded state this button clears the character from the screen only. The file
             // stays until a new run is started.
             c.press_continue();
             c.press_exit("first");
         },
         false, true, {"first"}, true},
        {"loaded: clear then start erases it", true,
         [](CreationScreen& c) {
             // Clearing first makes the start a new run: it goes to the verse and empties the
             // save, where a start while loaded would go to the game.
             c.press_continue();
             c.press_start();
         },
         false, true, {"verse"}, false},
        {"loaded: clear then load again", true,
         [](CreationScreen& c) {
             // The same button works both ways: the first press clears, the second reads the run
             // back from the untouched file.
             c.press_continue();
             c.press_continue();
         },
         true, false, {}, true},
        {"loaded: a locked button only leaves the loaded state", true,
         [](CreationScreen& c) { c.press_choice(ChoiceKind::Race, "Tugar"); }, false, false, {}, true},
        {"loaded: stepping leaves the loaded state", true, [](CreationScreen& c) { c.step(ChoiceKind::God); }, false,
         false, {}, true},
        {"loaded: randomize leaves the loaded state", true, [](CreationScreen& c) { c.randomize(); }, false, false, {},
         true},
        {"new: a second start asks once", false,
         [](CreationScreen& c) {
             // The first press disables the screen, so neither the second start nor the exit adds
             // a label.
             c.press_start();
             c.press_start();
             c.press_exit("first");
         },
         false, true, {"verse"}, false},
        {"new: a compendium missing from the build is refused quietly", false,
         [](CreationScreen& c) { c.press_exit("armory"); }, false, false, {}, false},
        {"new: continue without a save does nothing", false, [](CreationScreen& c) { c.press_continue(); }, false,
         false, {}, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // A character on the path to save, or an empty save.
        {
            // Opened even for the rows without a save; it puts a character on the sheet that
            // write_saved_run() can store.
            CreationScreen& first = creation();
            (void)first;
            // All rows share one user folder, so a run left by an earlier row must be erased or
            // this one would start loaded.
            if (r.with_save) write_saved_run();
            else ASSERT_TRUE(SaveLoad(services().console, user_dir()).erase_run());
        }
        // A second screen, since the saved run is looked for when a screen opens.
        CreationScreen& c = creation();
        EXPECT_EQ(c.is_loaded(), r.with_save);
        r.act(c);
        EXPECT_EQ(c.is_loaded(), r.loaded);
        EXPECT_EQ(c.scene_disabled(), r.disabled);
        EXPECT_EQ(root_.asked, r.asked);
        // A file without the EXISTS key counts as holding no run.
        EXPECT_EQ(read_save().value("EXISTS", Json(false)) == Json(true), r.save_kept);
    }
}

TEST_F(CreationTest, LoadedCharacterShowsTheSavedSheet) {
    {
        creation();
        // A name that looks like an image tag, to show that saved text cannot bring markup into
        // the name line.
        services().sheet->title_name = "Saved[img]../../etc/x.png[/img]";
        services().sheet->STR = 42;
        write_saved_run();
    }
    // Overwritten in memory after saving, so the 42 expected below can only come from the file.
    services().sheet->STR = 1;
    CreationScreen& c = creation();
    ASSERT_TRUE(c.is_loaded());
    EXPECT_EQ(services().sheet->STR, 42);
    EXPECT_EQ(button("Button_Start")->label, "Continue");
    // A loaded character leaves the choice buttons without a selection.
    EXPECT_EQ(c.selected(ChoiceKind::Race), "");
    EXPECT_FALSE(button("Continue")->disabled);
    // The saved name is shown as text: no picture, no tag of its own.
    const std::string& line = c.name_text();
    EXPECT_NE(line.find(" [color=#707070](Loaded)[/color]"), std::string::npos);
    for (const RichRun& run : tokenize_rich(line)) EXPECT_NE(run.kind, RichRun::Kind::Image);
    // The brackets survive the stripping, so the name was escaped and not cut.
    EXPECT_NE(strip_bbcode(line).find("Saved[img]../../etc/x.png[/img]"), std::string::npos);
}

TEST_F(CreationTest, SaveOfAnotherVersionIsLeftAsItIsAndANewRunStarts) {
    {
        creation();
        write_saved_run();
    }
    Json rec = read_save();
    // Only the version changes; the rest of the record stays valid, so the refusal must come from
    // this number.
    rec["version_number"] = 2;
    ASSERT_TRUE(atomic_write(save_path(), dump_json(rec), services().console));
    CreationScreen& c = creation();
    EXPECT_FALSE(c.is_loaded());
    EXPECT_EQ(c.save_status(), SaveStatus::InvalidVersion);
    EXPECT_TRUE(console_has("SAVE FROM INVALID VERSION"));
    EXPECT_TRUE(button("Continue")->disabled);
    // Compared before the start is pressed, as merely looking at the screen must not touch the
    // file.
    EXPECT_EQ(read_save(), rec) << "opening the creation screen changed the saved run";
    c.press_start();
    EXPECT_EQ(root_.asked, std::vector<std::string>{"verse"});
    // The new character set the old run aside, whole, before anything was written.
    const auto kept = read_text_file(save_path() + ".old-version-1");
    ASSERT_TRUE(kept);
    // Compared as parsed JSON: the whole record has to be there, whatever its layout in the file.
    EXPECT_EQ(parse_json(*kept, "kept").value.value_or(Json()), rec);
}

TEST_F(CreationTest, ARunWhoseMapCannotBeRebuiltIsKeptAsideBeforeANewStart) {
    {
        creation();
        write_saved_run();
    }
    Json rec = read_save();
    // The damage below needs a first tile to spoil.
    ASSERT_TRUE(rec.contains("world_tiles") && !rec["world_tiles"].empty());
    // Text where a number belongs makes the rebuilding of the map fail, while the file is still
    // valid JSON of the right version.
    rec["world_tiles"][0]["y"] = "text";
    const std::string damaged = dump_json(rec);
    ASSERT_TRUE(atomic_write(save_path(), damaged, services().console));
    // Announced before the screen opens, because opening it is what reads the run and reports the
    // error.
    expect_console_error("its world map could not be rebuilt");
    CreationScreen& c = creation();
    EXPECT_FALSE(c.is_loaded());
    c.press_start();
    EXPECT_EQ(root_.asked, std::vector<std::string>{"verse"});
    // Compared as text, so the copy must match the file character for character; a missing copy
    // fails too.
    EXPECT_EQ(read_text_file(save_path() + ".damaged-1"), damaged);
}

TEST_F(CreationTest, CorruptOrDamagedSavesLeaveANewRunPossible) {
    // Three depths of damage: no JSON at all, JSON that is not an object, and an object of the
    // right version with text for a number.
    for (const char* text : {"{ not json", "[1, 2]", "{\"EXISTS\": true, \"version_number\": 3, \"HP\": \"lots\"}"}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(atomic_write(save_path(), text, services().console));
        CreationScreen& c = creation();
        EXPECT_FALSE(c.is_loaded());
        EXPECT_FALSE(c.continuable());
        EXPECT_TRUE(button("Continue")->disabled);
        // The button is disabled, but the method is called directly and must refuse by itself.
        c.press_continue();
        EXPECT_FALSE(c.is_loaded());
        c.press_start();
        EXPECT_EQ(root_.asked, std::vector<std::string>{"verse"});
    }
}

TEST_F(CreationTest, StepsWrapAmongAvailableChoicesAndALockedSelectionStays) {
    CreationScreen& c = creation();
    // Written after opening, so the lists stand exactly as given. Warden is a class and Eris a
    // god, which leaves two cultures to step through.
    services().settings->settings_data["locked_keys"] = Json::array({"Warden", "Eris"});
    services().settings->settings_data["unlocked_keys"] = Json::array({"Stran", "Tugar", "Amir", "Ashem"});
    c.step(ChoiceKind::Race);
    EXPECT_EQ(c.selected(ChoiceKind::Race), "Tugar");
    c.step(ChoiceKind::Race);
    EXPECT_EQ(c.selected(ChoiceKind::Race), "Stran");
    c.step(ChoiceKind::Class);  // only Amir is available
    EXPECT_EQ(c.selected(ChoiceKind::Class), "Amir");
    // A selection that became locked stays put.
    services().settings->settings_data["locked_keys"] = Json::array({"Stran", "Warden", "Eris"});
    // Stran is now in both lists, and being locked wins. The step does not move on to Tugar
    // although it is available.
    c.step(ChoiceKind::Race);
    EXPECT_EQ(c.selected(ChoiceKind::Race), "Stran");
    // Randomize draws only unlocked records.
    for (int i = 0; i < 20; ++i) {
        // One unlocked record is left of each kind, so every draw has a known result; twenty
        // rounds give a locked one ample chance to show up.
        c.randomize();
        EXPECT_EQ(c.selected(ChoiceKind::Race), "Tugar");
        EXPECT_EQ(c.selected(ChoiceKind::Class), "Amir");
        EXPECT_EQ(c.selected(ChoiceKind::God), "Ashem");
    }
}

TEST_F(CreationTest, KeysActOnlyWhileTheScreenAcceptsThem) {
    CreationScreen& c = creation();
    services().settings->settings_data["unlocked_keys"] = Json::array({"Stran", "Tugar", "Amir", "Ashem"});
    services().settings->settings_data["locked_keys"] = Json::array({"Warden", "Eris"});
    send("c");
    EXPECT_EQ(c.selected(ChoiceKind::Race), "Tugar");
    // A waiting pop-up is enough to block the keys, even before it is shown.
    services().menu_popups->queue.push_back(PopupRecord{"unlock", Json::object()});
    send("c");
    EXPECT_EQ(c.selected(ChoiceKind::Race), "Tugar");  // a pop-up is waiting
    services().menu_popups->queue.clear();
    // The second press arrives at a disabled screen, so the verse is asked for once.
    send("enter");
    send("enter");
    EXPECT_EQ(root_.asked, std::vector<std::string>{"verse"});
    send("c");
    EXPECT_EQ(c.selected(ChoiceKind::Race), "Tugar");  // disabled now
}

TEST_F(CreationTest, GloryFillsPointByPointAndPaysForUnlocksWithACappedPrice) {
    SettingsProfile& st = *services().settings;
    // Ten points to add against a price of 4: four frames pay the first unlock and the other six
    // count towards the next.
    st.settings_data["glory_needed"] = 4;
    st.settings_data["glory_added"] = 10;
    CreationScreen& c = creation();
    for (int i = 0; i < 3; ++i) c.glory_frame();
    EXPECT_DOUBLE_EQ(st.get_real("glory"), 3);
    c.glory_frame();  // reaches 4: one unlock, price 7
    // Paying takes the price off the glory, 4 - 4 = 0, and raises the next price by 3, from 4 to
    // 7.
    EXPECT_DOUBLE_EQ(st.get_real("glory"), 0);
    EXPECT_DOUBLE_EQ(st.get_real("glory_needed"), 7);
    EXPECT_EQ(st.get_list("locked_keys").size(), 2u);
    EXPECT_EQ(services().menu_popups->queue.size(), 1u);
    // Six more points use up the ten and stop one short of 7, so nothing else is unlocked.
    for (int i = 0; i < 6; ++i) c.glory_frame();
    EXPECT_DOUBLE_EQ(st.get_real("glory"), 6);
    EXPECT_DOUBLE_EQ(st.get_real("glory_added"), 0);
    EXPECT_EQ(st.get_list("locked_keys").size(), 2u);

    // Glory is set equal to the price, so one frame pays. 9 would rise to 12 but stops at 10, and
    // 10 stays. These two payments also use up the last two locked keys.
    for (auto [from, to] : std::vector<std::pair<double, double>>{{9, 10}, {10, 10}}) {
        st.settings_data["glory_needed"] = from;
        st.settings_data["glory"] = from;
        c.glory_frame();
        EXPECT_DOUBLE_EQ(st.get_real("glory_needed"), to);
    }
    // Everything unlocked: glory keeps growing and the bar stays full.
    EXPECT_TRUE(st.get_list("locked_keys").empty());
    st.settings_data["glory_added"] = 30;
    for (int i = 0; i < 30; ++i) c.glory_frame();
    // With nothing left to buy no price is taken off, so the thirty points pass the price of 10.
    EXPECT_GT(st.get_real("glory"), st.get_real("glory_needed"));
    EXPECT_DOUBLE_EQ(dynamic_cast<ProgressBar*>(c.find_descendant("meter"))->value, 500);
}

TEST_F(CreationTest, UnlockPopupsComeOneAfterTheOther) {
    SettingsProfile& st = *services().settings;
    st.settings_data["glory_needed"] = 4;
    // Set before opening, with no points left to add: 11 - 4 = 7, which is exactly the next price.
    st.settings_data["glory"] = 11;  // pays 4, then 7, in two frames
    CreationScreen& c = creation();
    // Resting the pointer on a choice button that the unlock rebuilds.
    Button* stran = button("race_Stran");
    ASSERT_NE(stran, nullptr);
    // The offset puts the pointer inside the button and not on its corner.
    tree_.input().set_pointer(stran->global_position() + Vec2{15, 15});
    tree_.refresh_hover();
    ASSERT_EQ(c.hovered(), "race_Stran");
    frames(1);  // the first unlock rebuilds the buttons; its pop-up is not shown yet
    EXPECT_EQ(c.hovered(), "race_Stran");  // the rebuilt button under the pointer
    // The old pointer is only compared, never read, because its button has been replaced.
    EXPECT_NE(button("race_Stran"), stran);
    EXPECT_EQ(c.description().rfind("[color=#c0c0c0]" + services().tables->races.find("Stran")->name, 0), 0u);
    frames(2);
    // Two of the three locked keys are gone after the two payments, though only one pop-up is
    // open; the other waits in the queue.
    EXPECT_EQ(st.get_list("locked_keys").size(), 1u);
    EXPECT_EQ(c.open_popups(), 1);
    EXPECT_EQ(services().menu_popups->queue.size(), 1u);
    frames(5);
    EXPECT_EQ(c.open_popups(), 1);  // the second waits for the first
    Button* ok = dynamic_cast<Button*>(c.find_descendant("ButtonA"));
    ASSERT_NE(ok, nullptr);
    // Closing the first pop-up is what lets the second one out of the queue.
    ok->press();
    frames(3);
    EXPECT_EQ(c.open_popups(), 1);
    EXPECT_TRUE(services().menu_popups->queue.empty());
    // The same key starts a run when no pop-up is open, so the empty list of labels below shows
    // that the pop-up took it.
    send("enter");  // closes the pop-up, starts nothing
    frames(2);
    EXPECT_EQ(c.open_popups(), 0);
    EXPECT_TRUE(root_.asked.empty());
}

TEST_F(CreationTest, CycleStepsAndClearingUnlocks) {
    SettingsProfile& st = *services().settings;
    // The steps run from 1 to this number and wrap at both ends: up from 3 to 1 and down from 1 to
    // 3.
    st.settings_data["cycle_unlocked"] = 3;
    CreationScreen& c = creation();
    std::vector<int64_t> up, down;
    for (int i = 0; i < 3; ++i) {
        c.cycle_next();
        up.push_back(st.get_int("cycle_current"));
    }
    for (int i = 0; i < 3; ++i) {
        c.cycle_prev();
        down.push_back(st.get_int("cycle_current"));
    }
    EXPECT_EQ(up, (std::vector<int64_t>{2, 3, 1}));
    EXPECT_EQ(down, (std::vector<int64_t>{3, 2, 1}));

    // Warden has to be unlocked before it can be chosen; the clearing then takes away a class that
    // is in use.
    st.settings_data["unlocked_keys"] = Json::array({"Stran", "Amir", "Ashem", "Warden"});
    st.settings_data["locked_keys"] = Json::array({"Tugar", "Eris"});
    c.press_choice(ChoiceKind::Class, "Warden");
    EXPECT_EQ(c.selected(ChoiceKind::Class), "Warden");
    c.clear_unlocks();
    // The selected class is locked again, so the selection falls back to the starting one.
    EXPECT_EQ(c.selected(ChoiceKind::Class), "Amir");
    EXPECT_TRUE(st.list_has("locked_keys", "Warden"));
    EXPECT_TRUE(button("class_Warden")->disabled);
    EXPECT_EQ(st.get_int("cycle_unlocked"), 3);  // cycles survive
}

TEST_F(CreationTest, StaleLockedKeysAreDropped) {
    // Set before opening, because the screen drops keys unknown to the tables when it is built.
    services().settings->settings_data["locked_keys"] = Json::array({"Tugar", "NoSuchKey"});
    creation();
    EXPECT_FALSE(services().settings->list_has("locked_keys", "NoSuchKey"));
    EXPECT_TRUE(services().settings->list_has("locked_keys", "Tugar"));
}

TEST_F(CreationTest, SearchDimsTheButtonsThatOfferNothingOfIt) {
    CreationScreen& c = creation();
    c.set_search("zzzz-nothing");
    EXPECT_NE(c.choice_tint("race_Stran"), kWhite);
    // The placeholder text counts as no search, so nothing is dimmed.
    c.set_search("Search...");
    EXPECT_EQ(c.choice_tint("race_Stran"), kWhite);
    // Matches through the starting gear; the word is not the key of any choice.
    c.set_search("shortsword");  // Amir's gear
    EXPECT_EQ(c.choice_tint("class_Amir"), kWhite);
    EXPECT_NE(c.choice_tint("race_Stran"), kWhite);
    EXPECT_NE(c.choice_tint("race_Tugar"), kWhite);  // locked: dark either way
}

TEST_F(CreationTest, CompendiumExitsGoWhereTheRegistryHasScreens) {
    MenuLinks links;
    // Stands in for a registry that knows a single screen.
    links.has_screen = [](const std::string& l) { return l == "armory"; };
    CreationScreen& c = creation(links);
    // A refused exit must leave the screen enabled, otherwise the exit to the armoury below could
    // not work.
    c.press_exit("bestiary");
    EXPECT_TRUE(root_.asked.empty());
    EXPECT_FALSE(c.scene_disabled());
    c.press_exit("armory");
    EXPECT_EQ(root_.asked, std::vector<std::string>{"armory"});
    // The chosen culture is in the settings by the time the screen has been left.
    EXPECT_EQ(services().settings->get_text("race"), "Stran");
}

}  // namespace
}  // namespace quelm::testing_menus
