// The run-end panel: the glory award, the death and victory texts, the idle gate of quit
// and the whole road from a death to the score screen and the graveyard file.
#include "core/cycles.h"
#include "menus/score_screen.h"
#include "platform/widgets.h"
#include "run_end_fixture.h"
#include "core/ui_state.h"

namespace quelm::testing_run_end {
namespace {

TEST_F(RunEndTest, GloryAwardTableMatchesWhatTheProfileGets) {
    struct Case {
        int level;
        const char* land;
        int floor;
        int64_t award;
    };
    // Off the dust land the level is paid as it stands up to 15 and doubled from 16, so 15 gives
    // 15 and 16 gives 32. On dust, floor 5 pays 1 at level 30, while from floor 6 half the level
    // is paid, rounded down and not below 1: 31 gives 15 and level 1 gives 1.
    const Case cases[] = {{1, "quelm", 1, 1},  {15, "quelm", 3, 15}, {16, "quelm", 3, 32}, {40, "void", 2, 80},
                          {30, "dust", 5, 1},  {30, "dust", 6, 15},  {1, "dust", 6, 1},    {31, "dust", 9, 15}};
    Services& s = services();
    double pending = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.land + " floor " + std::to_string(c.floor));
        s.world->land = c.land;
        s.world->Floor_Current = c.floor;
        Player& p = make_player(c.level);
        Enemy& rat = make_killer();
        RunEndPanel& panel = make_panel();
        die(p, &rat);
        EXPECT_TRUE(panel.active());
        EXPECT_EQ(panel.award(), c.award);
        EXPECT_EQ(panel.description2(), "You won " + std::to_string(c.award) + " Glory");
        // The setting is a running total that is not reset between rows: 1, then 16, then 48,
        // ending at 160.
        pending += static_cast<double>(c.award);
        EXPECT_DOUBLE_EQ(s.settings->get_real("glory_added"), pending);
        // Takes this row's panel out of the tree, so the next death meets its own panel. The row
        // does not use the reference after this.
        tree_.root().remove_child(&panel);
    }
}

TEST_F(RunEndTest, DeathToScoreScreenAndGraveyard) {
    Services& s = services();
    // A saved run on disk: the death must empty it.
    SaveLoad(s.console, user_dir()).saveData(Json{{"EXISTS", true}, {"marker", 1}});
    Player& p = make_player(3);
    Enemy& rat = make_killer();
    RunEndPanel& panel = make_panel();

    send("enter");  // not played yet: nothing happens
    EXPECT_FALSE(panel.active());
    EXPECT_FALSE(panel.scene_disabled());

    // Set before the death, so the finished record has to carry the counter along; it comes out on
    // the score screen as 12,345.
    s.sheet->score_data["damage_dealt"] = 12345;
    die(p, &rat);
    ASSERT_TRUE(panel.active());
    EXPECT_TRUE(panel.visible);
    // The fallback is true, so a file without the key fails too: the death must have written
    // EXISTS as false.
    EXPECT_EQ(json_bool(read_user("game-data.json"), "EXISTS", true), false);
    EXPECT_EQ(panel.description(), "[color=#c0c0c0]was slain by a Rat[color=#ff3030] You die...[/color]");
    EXPECT_EQ(panel.description2(), "You won 3 Glory");
    EXPECT_EQ(panel.picture(), "Pev_Sprite/Enemies/rat.png");
    // A reference, not a copy: it follows the sheet's record, which quitting empties, so the
    // checks after the quit read the graveyard and last_score_data instead.
    const Json& sd = s.sheet->score_data;
    EXPECT_EQ(json_str(sd, "condition", ""), "death");
    EXPECT_EQ(json_str(sd, "killer_name", ""), "[color=#d0a060]Rat[/color]");
    EXPECT_EQ(json_str(sd, "killer_sprite", ""), "Pev_Sprite/Enemies/rat.png");
    EXPECT_EQ(json_str(sd, "place", ""), "the Dunes");

    Json st = Json::object();
    run_end_state(tree_.root(), st);
    EXPECT_EQ(st["run_end"]["buttons"], Json::array({"Button_QuitGame", "Button_View"}));
    EXPECT_EQ(st["run_end"]["description2"], "You won 3 Glory");

    // The engine stepping the units left after the death never hands a turn back: it does
    // not hold the quit. A pause (a modal over the board) does.
    s.engine->ACTIVE = true;
    EXPECT_TRUE(panel.idle());
    s.engine->ACTIVE = false;
    s.engine->pause("options");
    EXPECT_FALSE(panel.press_quit());
    s.engine->unpause("options");
    EXPECT_TRUE(screens_.asked.empty());

    panel.quit_button().press();  // the button is the way scripts quit
    EXPECT_TRUE(panel.scene_disabled());
    EXPECT_EQ(screens_.asked, std::vector<std::string>{"score"});
    // Quitting works once. With the scene disabled both the call and the Return key are ignored,
    // so the list of asked screens stays at one entry.
    EXPECT_FALSE(panel.press_quit());
    send("enter");
    EXPECT_EQ(screens_.asked.size(), 1u);

    // The graveyard holds the character with its finished score.
    const Json g = read_user("graveyard.json");
    ASSERT_TRUE(g.is_object());
    // Has to stop the test on failure: g is const, and looking up an absent key in a const JSON
    // object is undefined behaviour.
    ASSERT_TRUE(g.contains("Orlo")) << g.dump();
    EXPECT_EQ(json_str(g["Orlo"]["score_data"], "condition", ""), "death");
    EXPECT_EQ(json_str(g["Orlo"]["score_data"], "killer_name", ""), "[color=#d0a060]Rat[/color]");
    // The run is cleared; the name stays; the last score is the finished one.
    EXPECT_EQ(s.current->level(), nullptr);
    EXPECT_EQ(s.sheet->title_name, "Orlo");
    EXPECT_TRUE(s.sheet->score_data.empty());
    EXPECT_EQ(json_str(s.ui->last_score_data, "condition", ""), "death");

    // The score screen the transition makes shows that record.
    auto screen = make_score_screen(*ctx_);
    // The tree takes over the screen and gives back a reference to it; the cast throws if the
    // factory made another type, which fails the test.
    auto& score = dynamic_cast<ScoreScreen&>(tree_.root().add_child(std::move(screen)));
    EXPECT_NE(score.left_text().find("Killed by a [color=#d0a060]Rat[/color]...in the Dunes..."), std::string::npos)
        << score.left_text();
    EXPECT_NE(score.statistics().find("Dealt [color=#ffff00]12,345[/color] total damage"), std::string::npos);
    EXPECT_EQ(score.middle_text(), score.poem());
    send("escape");
    EXPECT_EQ(screens_.asked, (std::vector<std::string>{"score", "start"}));
}

TEST_F(RunEndTest, QuitWaitsForTheLevelWindowsAndUnitList) {
    bool level_paused = true, window = true, list = true;
    RunEndHooks h;
    // The hooks capture the flags by reference, so changing a flag below changes the panel's next
    // answer without making the panel again.
    h.level_paused = [&] { return level_paused; };
    h.window_open = [&] { return window; };
    h.unit_list_open = [&] { return list; };
    Player& p = make_player(2);
    RunEndPanel& panel = make_panel(h);
    die(p, &make_killer());
    // The three holds are lifted one after the other. Quit stays refused while one remains, down
    // to the unit list alone, and the panel turns idle when the last is gone.
    EXPECT_FALSE(panel.press_quit());
    level_paused = false;
    EXPECT_FALSE(panel.press_quit());
    window = false;
    EXPECT_FALSE(panel.press_quit());
    list = false;
    EXPECT_TRUE(panel.idle());
    send("enter");
    EXPECT_TRUE(panel.scene_disabled());
    EXPECT_EQ(screens_.asked, std::vector<std::string>{"score"});
}

TEST_F(RunEndTest, VictoryOpensTheNextCycleOnlyFromTheHighest) {
    Services& s = services();
    struct Case {
        double current, unlocked;
        bool opens;
    };
    // 1 of 1 moves on to 2 of 2, and 5 of 5 to 6 of 6. At 2 of 4 the next cycle is already
    // unlocked, and 32 of 32 does not go on to 33, so neither of those rows changes the settings.
    const Case cases[] = {{1, 1, true}, {5, 5, true}, {2, 4, false}, {32, 32, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + "/" + std::to_string(c.unlocked));
        s.settings->set("cycle_unlocked", c.unlocked);
        s.settings->set("cycle_current", c.current);
        Player& p = make_player(4);
        RunEndPanel& panel = make_panel();
        p.death_popup("victory");
        ASSERT_TRUE(panel.active());
        std::string want = "[color=#ff9020]Victory![/color][color=#c0c0c0] Praise [color=#ff9060]Ashem[/color]!";
        if (c.opens)
            want += "\n\nYou enter the " + CycleRules::int_to_cycle_name(c.current + 1);
        else
            want += "\n\nA strange portal beckons, but a path has yet to be revealed...";
        EXPECT_EQ(panel.description(), want);
        EXPECT_EQ(panel.description2(), "You won 4 Glory");
        EXPECT_EQ(panel.picture(), "Pev_Sprite/Gods/Ashem.png");
        EXPECT_EQ(json_str(s.sheet->score_data, "condition", ""), "victory");
        // Checked before any quit: the cycle moves on with the victory itself, not with leaving
        // the panel.
        EXPECT_DOUBLE_EQ(s.settings->get_real("cycle_current"), c.opens ? c.current + 1 : c.current);
        EXPECT_DOUBLE_EQ(s.settings->get_real("cycle_unlocked"), c.opens ? c.unlocked + 1 : c.unlocked);
        tree_.root().remove_child(&panel);
    }
}

TEST_F(RunEndTest, WinnersOnlyKeepsTheDeadOutOfTheGraveyard) {
    Services& s = services();
    s.settings->set("winners_only", true);
    {
        Player& p = make_player(2);
        RunEndPanel& panel = make_panel();
        die(p, &make_killer());
        ASSERT_TRUE(panel.press_quit());
        EXPECT_TRUE(console_has("Not added to graveyard"));
        const Json g = read_user("graveyard.json");
        // Holds both when the file has no entry for Orlo and when there is no object to look in at
        // all.
        EXPECT_FALSE(g.is_object() && g.contains("Orlo")) << g.dump();
        tree_.root().remove_child(&panel);
    }
    {
        // Graves are keyed by name, so another name keeps the entry found below from being taken
        // for the first character's.
        s.sheet->title_name = "Vessa";
        Player& p = make_player(2);
        RunEndPanel& panel = make_panel();
        p.death_popup("victory");
        ASSERT_TRUE(panel.press_quit());
        const Json g = read_user("graveyard.json");
        ASSERT_TRUE(g.is_object() && g.contains("Vessa")) << g.dump();
        EXPECT_EQ(json_str(g["Vessa"]["score_data"], "condition", ""), "victory");
    }
    EXPECT_EQ(screens_.asked, (std::vector<std::string>{"score", "score"}));
}

TEST_F(RunEndTest, PathOfDustRecordsTheDepthAndLeavesTheFiles) {
    Services& s = services();
    // A character already in the graveyard walks the Path of Dust.
    Json entry = Graveyard::make_entry(Json{{"title_name", "Orlo"}, {"level", 9}}, 3);
    entry["dust"] = 4;
    ASSERT_EQ(flow_->graveyard().add_entry(entry).result, GraveAddResult::Added);
    // The marker makes the content recognisable. The file must come out equal to this, where a
    // death off the dust land would have set EXISTS to false.
    const Json save_before = Json{{"EXISTS", true}, {"marker", 7}};
    ASSERT_TRUE(flow_->save_file().saveData(save_before));
    s.ui->selected_maqbara = "Orlo";
    s.world->land = "dust";
    s.world->Floor_Current = 7;

    Player& p = make_player(9);
    RunEndPanel& panel = make_panel();
    die(p, &make_killer());
    // Floor 7 is deep enough for half the level: 9 gives 4, rounded down.
    EXPECT_EQ(panel.award(), 4);
    ASSERT_TRUE(panel.press_quit());
    EXPECT_EQ(screens_.asked, std::vector<std::string>{"graveyard"});
    const Json g = read_user("graveyard.json");
    EXPECT_EQ(Graveyard::keys(g), std::vector<std::string>{"Orlo"});
    // The depth rises from 4 to 7 in the entry already there; the key list above shows that no
    // second entry was added.
    EXPECT_EQ(json_real(g["Orlo"], "dust", 0), 7);
    EXPECT_EQ(read_user("game-data.json"), save_before);
}

TEST_F(RunEndTest, DeathWithoutKillerStillHasACause) {
    Services& s = services();
    Player& p = make_player(2);
    RunEndPanel& panel = make_panel();
    // With a null killer the record still gets a fixed name, so the score screen has a cause to
    // print, while the picture stays empty.
    die(p, nullptr);
    EXPECT_EQ(json_str(s.sheet->score_data, "condition", ""), "death");
    EXPECT_EQ(json_str(s.sheet->score_data, "killer_name", ""), RunEndFlow::kUnknownKiller);
    EXPECT_EQ(panel.picture(), "");
    EXPECT_NE(panel.description().find("[color=#ff3030] You die...[/color]"), std::string::npos);
}

TEST_F(RunEndTest, OwnEffectShowsThePlayersTauntAndName) {
    Services& s = services();
    Player& p = make_player(2);
    p.spritescreen = s.sheet->sprite_skin;
    RunEndPanel& panel = make_panel();
    // The player is its own killer here: a taunt takes the place of the "was slain by" text, and
    // the record names a mistake instead of the character.
    die(p, &p);
    EXPECT_EQ(panel.description(), "[color=#c0c0c0]How could you do this?[color=#ff3030] You die...[/color]");
    EXPECT_EQ(json_str(s.sheet->score_data, "killer_name", ""), "[color=#ff0000]mistake[/color]");
    EXPECT_EQ(panel.picture(), "Pev_Sprite/Player/Stran1.png");
}

// View puts the panel aside: nothing of it shows, the board is in view, Return can no
// longer quit unseen; Return (or Tab) brings it back, and then it quits as before.
TEST_F(RunEndTest, ViewPutsThePanelAsideAndReturnBringsItBack) {
    Player& p = make_player(2);
    RunEndPanel& panel = make_panel();
    die(p, &make_killer());
    panel.view_button().press();
    EXPECT_TRUE(panel.viewing());
    EXPECT_FALSE(panel.modal);
    // The children are hidden one by one while the panel itself stays in the tree, which is why
    // find still returns it after a frame.
    for (const auto& c : panel.children()) EXPECT_FALSE(c->visible) << c->name;
    frames(1);
    EXPECT_EQ(RunEndPanel::find(tree_.root()), &panel);
    EXPECT_FALSE(panel.press_quit()) << "no quit from a panel put aside";
    // This first Return is used up by bringing the panel back; the second one quits. The end is
    // recorded with the quit, so end_recorded is still false in between.
    send("enter");
    EXPECT_FALSE(panel.viewing());
    EXPECT_TRUE(panel.modal);
    EXPECT_TRUE(panel.quit_button().visible);
    EXPECT_TRUE(screens_.asked.empty()) << "bringing it back is not quitting";
    EXPECT_FALSE(panel.end_recorded());
    send("enter");
    EXPECT_EQ(screens_.asked, std::vector<std::string>{"score"});
    EXPECT_TRUE(panel.end_recorded());
    panel.record_end();  // a second time writes nothing more
    int graves = 0;
    const Json g = read_user("graveyard.json");
    for (const auto& [k, v] : g.items()) graves += v.is_object();
    EXPECT_EQ(graves, 1);
}

TEST_F(RunEndTest, PanelFadesInAndIsPlayedOnce) {
    Player& p = make_player(2);
    RunEndPanel& panel = make_panel();
    die(p, &make_killer());
    // The panel is active as soon as the death returns, though still fully transparent; sixty
    // frames are enough to finish the fade.
    EXPECT_FLOAT_EQ(panel.opacity, 0.0f);
    frames(60);
    EXPECT_FLOAT_EQ(panel.opacity, 1.0f);
    const std::string first = panel.description();
    // A second call is ignored even with another condition, so a later victory cannot replace the
    // death already shown.
    panel.play_screen(nullptr, "victory");
    EXPECT_EQ(panel.description(), first);
    EXPECT_EQ(panel.condition(), "death");
}

}  // namespace
}  // namespace quelm::testing_run_end
