/*
 * Builds the title screen, and in one test the credits screen, on the shared menu fixture, drives
 * them with sent inputs and button presses, and judges most steps by the scene names gathered in
 * root_.asked. Once a scene has been asked for, the screen is disabled, so further input must add
 * nothing to that list. The erasing test works on stored data instead: it writes a save, a profile
 * and a graveyard first, so that each wipe has something to act on.
 */
#include <gtest/gtest.h>

#include "core/current_level.h"
#include "core/settings.h"
#include "menus/credits_screen.h"
#include "menus/graveyard.h"
#include "menus/title_screen.h"
#include "test_creation_fixture.h"
#include "core/ui_state.h"

namespace quelm::testing_menus {
namespace {

class TitleTest : public MenuTest {};

TEST_F(TitleTest, StartIsAskedOnceAndNotWhileTheMenuIsOpen) {
    int menus = 0;
    MenuLinks links;
    // The callback only counts calls and opens nothing, so the test sets and clears
    // options_menu_open itself and runs a frame after each change before sending input.
    links.open_options_menu = [&menus](Node&) { ++menus; };
    TitleScreen& t = show<TitleScreen>(make_title_screen(*ctx_, links));
    services().ui->options_menu_open = true;  // the options menu says it is open
    frames(1);
    send("enter");
    EXPECT_TRUE(root_.asked.empty());
    send("escape");
    EXPECT_EQ(menus, 0);  // Escape belongs to the open menu
    services().ui->options_menu_open = false;
    frames(1);
    send("escape");
    EXPECT_EQ(menus, 1);
    services().ui->options_menu_open = false;
    frames(1);
    send("enter");
    send("enter");
    button("Button_Start")->press();
    EXPECT_EQ(root_.asked, std::vector<std::string>{"start"});
    EXPECT_TRUE(t.scene_disabled());
}

TEST_F(TitleTest, ScreensMissingFromTheBuildAreRefusedQuietly) {
    // No links are passed here. A refused request must leave the scene enabled, or the credits
    // request that follows would be ignored too.
    TitleScreen& t = show<TitleScreen>(make_title_screen(*ctx_));
    EXPECT_FALSE(t.go_graveyard());
    EXPECT_FALSE(t.go_feats());
    EXPECT_FALSE(t.scene_disabled());
    EXPECT_TRUE(t.go_credits());
    EXPECT_EQ(root_.asked, std::vector<std::string>{"credits"});
}

TEST_F(TitleTest, PadReachesFiveButtonsButNotCredits) {
    TitleScreen& t = show<TitleScreen>(make_title_screen(*ctx_));
    std::vector<std::string> names;
    for (Button* b : t.grid()) names.push_back(b->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Button_Start", "Button_Graveyard", "Button_Feats", "Button_Quit",
                                               "Button_Menu"}));
    EXPECT_FALSE(button("Button_Credits")->focusable());
    EXPECT_FALSE(t.picture().empty());  // an enemy of tier above 0
}

TEST_F(TitleTest, ConcealedControlsEraseTheSaveOrAllData) {
    TitleScreen& t = show<TitleScreen>(make_title_screen(*ctx_));
    EXPECT_TRUE(button("ButtonCharacter")->disabled);
    // The erase button starts disabled, and pressing this label is what enables it.
    button("hiddenbuttonslabel")->press();
    EXPECT_FALSE(button("ButtonCharacter")->disabled);

    ASSERT_TRUE(atomic_write(save_path(), "{\"EXISTS\": true, \"version_number\": 3}", services().console));
    services().settings->settings_data["glory"] = 55;
    services().settings->save_settings();
    button("ButtonCharacter")->press();
    // Erasing the character leaves a save file behind that says EXISTS is false, without the
    // version number. Glory stays at 55 until the second button wipes everything.
    EXPECT_EQ(read_save(), Json({{"EXISTS", false}}));
    EXPECT_DOUBLE_EQ(services().settings->get_real("glory"), 55);  // the profile is untouched

    Graveyard gy(services().console, user_dir());
    Json g = gy.create_empty_file();
    ASSERT_TRUE(gy.saveData(g));
    button("ButtonData")->press();
    EXPECT_DOUBLE_EQ(services().settings->get_real("glory"), 0);
    // The graveyard must still load after the wipe, only without entries, so the result is checked
    // before it is dereferenced.
    auto after = gy.loadData();
    ASSERT_TRUE(after);
    EXPECT_TRUE(Graveyard::keys(*after).empty());
    EXPECT_EQ(t.popups(), (std::vector<std::string>{"SAVED CHARACTER ERASED", "ALL DATA ERASED"}));
    frames(90);  // the floating texts fade and go
    EXPECT_EQ(t.find_child("FloatText"), nullptr);
}

TEST_F(TitleTest, CreditsLeadBackOnce) {
    show<CreditsScreen>(make_credits_screen(*ctx_));
    send("escape");
    send("escape");
    button("Button_Quit")->press();
    EXPECT_EQ(root_.asked, std::vector<std::string>{"first"});
}

}  // namespace
}  // namespace quelm::testing_menus
