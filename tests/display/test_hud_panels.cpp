// The side panels on the HUD: the pad grid it fills from its own buttons, the unit-type
// panel holding the board's keys and the layer's buttons, and the drawer it redraws.
#include <gtest/gtest.h>

#include "core/data_tables.h"
#include "core/message_log.h"
#include "core/turn_engine.h"
#include "core/settings.h"
#include "core/sheet.h"
#include "core/world_state.h"
#include "display/buff_drawer.h"
#include "display/hud.h"
#include "display/invoke_bar.h"
#include "display/order_button.h"
#include "display/unit_list.h"
#include "platform/widgets.h"
#include "invoke_fixture.h"
#include "core/ui_state.h"

namespace quelm {
namespace {

class HudPanelsTest : public InvokeTest {
protected:
    void SetUp() override {
        InvokeTest::SetUp();
        shared = std::make_unique<InGameDisplay>(services());
        shared->invokes = tool.get();
        HudHooks h;
        h.unit_types = [this](bool ally) { return ally ? &allies : &enemies; };
        h.quit_button = [this]() -> Node* { return quit; };
        h.player_dead = [this] { return dead; };
        h.leveling_up = [this] { return leveling_up; };
        hud = &tree.root().add<Hud>(*shared, std::move(h));
        give({"meditate", "awe", "vendi"});
        hud->initiate();
        tree.flush_frees();
    }
    void TearDown() override {
        tree.root().remove_child(hud);
        if (quit) tree.root().remove_child(quit);
        InvokeTest::TearDown();
    }
    void send(InputEvent ev) {
        tree.dispatch(ev);
        tree.flush_frees();
        tree.update(0.016);
    }
    Json deck() {
        Json st;
        hud->state(st);
        return st["hud"]["deck"];
    }

    SceneTree tree;
    std::unique_ptr<InGameDisplay> shared;
    Hud* hud = nullptr;
    Node* quit = nullptr;
    std::vector<UnitType> allies, enemies;
    bool dead = false, leveling_up = false;
};

TEST_F(HudPanelsTest, TheGridHoldsTheLayersButtonsByState) {
    Buff grace = *services().tables->buff("Grace");
    grace.duration = 3;
    player->Buffs = {grace, grace};
    hud->write_buffs();  // the drawer's redraw alone brings its buttons into the grid
    const Json alive = deck();
    // Then the board: the player's tile and the eight around it, column by column.
    EXPECT_EQ(alive["columns"],
              Json::parse(R"([["Button_Inventory2","Button_Magi","Button_Buff","Button_Buff","Button_Log",
                              "Button_StartMenu"],["Button_Invoke_1"],["Button_Invoke_2"],["Button_Invoke_3"],
                             ["Tile_4_4","Tile_4_5","Tile_4_6"],["Tile_5_4","Tile_5_5","Tile_5_6"],
                             ["Tile_6_4","Tile_6_5","Tile_6_6"]])"));

    // The run is over: the quit button stands three times in column 1, the cursor on it.
    quit = &tree.root().add<Button>("Button_QuitGame", "Quit", Rect{300, 300, 100, 30});
    dead = true;
    hud->update_deckbuttons();
    const Json over = deck();
    EXPECT_EQ(over["columns"][1], Json::parse(R"(["Button_QuitGame","Button_QuitGame","Button_QuitGame"])"));
    EXPECT_EQ(over["columns"].size(), 2u);
    EXPECT_EQ(over["selected"], "Button_QuitGame");
    EXPECT_EQ(over["index"], Json::parse("[1,2]"));

    // Behind the level-up choice (or a window) the grid is left as it was.
    dead = false;
    leveling_up = true;
    hud->update_deckbuttons();
    EXPECT_EQ(deck()["columns"], over["columns"]);
}

// On a floor the board's places follow the invocations: units in view stand for their tile,
// the stairs are there, and the root's automatic-attribute button closes the grid. A press
// on a cell is a click on the board; the cursor on a cell shows its description.
TEST_F(HudPanelsTest, TheBoardAndTheAutoLevelButtonStandInTheGrid) {
    services().settings->set("gamepad_mode", "full");
    foe(9, 2, "Imp");
    services().current->level()->tile(11, 8)->kind = TileType::STAIRS;
    hud->update_deckbuttons();
    const Json cols = deck()["columns"];
    ASSERT_EQ(cols.size(), 9u) << cols.dump();
    EXPECT_EQ(cols[6], Json::parse(R"(["Tile_6_4","Tile_6_5","Tile_6_6"])"));
    EXPECT_EQ(cols[7], Json::parse(R"(["Unit_9_2"])"));
    EXPECT_EQ(cols[8], Json::parse(R"(["Tile_11_8"])")) << "the stairs";
    hud->update_deckbuttons();
    EXPECT_EQ(deck()["columns"], cols) << "rebuilt alike";
    auto& auto_level = tree.root().add<Button>("ButtonAutoLevel", "", Rect{760, 4, 90, 24});
    shared->auto_level_button = auto_level.ref();
    hud->update_deckbuttons();
    ASSERT_EQ(deck()["columns"].size(), 10u);
    EXPECT_EQ(deck()["columns"].back(), Json::parse(R"(["ButtonAutoLevel"])"));

    // The pad onto the imp: its description, then a press attacks it as a click would.
    shared->deck.index_x = 7;
    shared->deck.index_y = 0;
    shared->deck.set_first_button();
    send(InputEvent::make_action("gamepad_up", true));
    EXPECT_EQ(deck()["selected"], "Unit_9_2");
    EXPECT_EQ(services().ui->hover.type, "unit");
    tree.root().remove_child(&auto_level);
}

TEST_F(HudPanelsTest, ThePadWalksTheLayerAndTheHoverFollows) {
    services().settings->set("gamepad_mode", "full");
    hud->setup_deckbuttons();
    EXPECT_EQ(deck()["selected"], "Button_Inventory2");
    send(InputEvent::make_action("gamepad_right", true));
    EXPECT_EQ(deck()["selected"], "Button_Invoke_1");
    EXPECT_EQ(services().ui->hover.type, "invoke");
    send(InputEvent::make_action("gamepad_left", true));
    send(InputEvent::make_action("gamepad_up", true));  // wraps to the menu button
    EXPECT_EQ(deck()["selected"], "Button_StartMenu");
    send(InputEvent::make_action("gamepad_a", true));
    ASSERT_EQ(hud->modals().size(), 1u);
    EXPECT_EQ(hud->modals()[0].kind, "options");
}

TEST_F(HudPanelsTest, TheOpenUnitPanelBlocksTheLayer) {
    enemies = {*services().tables->enemy_table.enemy_data.begin()};
    hud->update_display();
    UnitList& list = *hud->unit_list();
    ASSERT_EQ(list.rows().size(), 1u);
    // A familiar-free ally makes the order button show.
    TypedUnit& a = add_unit("ally", 7, 7);
    a.kind = UnitType{};
    hud->update_display();
    OrderButton& order = *hud->order_button();
    ASSERT_TRUE(order.visible);

    list.rows()[0]->open();
    tree.flush_frees();
    EXPECT_TRUE(hud->unit_list_open());
    EXPECT_FALSE(hud->is_idle());
    EXPECT_FALSE(hud->show_log());
    EXPECT_FALSE(order.press_check());
    EXPECT_EQ(services().ui->summon_order, "attack");
    send(InputEvent::make_action("1", true));
    EXPECT_EQ(iv("meditate").use, services().tables->invoke("meditate")->use) << "no recital behind the panel";
    // Escape closes the panel and goes no further: no menu opens.
    send(InputEvent::make_action("escape", true));
    EXPECT_FALSE(hud->unit_list_open());
    EXPECT_TRUE(hud->modals().empty());
    EXPECT_TRUE(hud->is_idle());
    EXPECT_TRUE(order.press_check());
    EXPECT_EQ(services().ui->summon_order, "hold");
    services().ui->summon_order = "attack";
    // The same key recites once the panel is closed.
    const double before = iv("meditate").use;
    send(InputEvent::make_action("1", true));
    EXPECT_EQ(iv("meditate").use, before - 1);
}

// The model never calls the HUD: the message area and the counters follow the log's, the
// hover's and the player's revisions once a frame, and a frame with no change redraws neither.
TEST_F(HudPanelsTest, TheMessagesAndCountersRedrawOnceAFrameAfterAChange) {
    auto* msgs = hud->find_as<RichLabel>("Messages");
    auto* points = hud->find_as<RichLabel>("PowerPoints");
    tree.update(0.016);
    for (const char* line : {"First", "Second", "Third"}) services().messages->add_message("[color=#c0c0c0]", line);
    EXPECT_EQ(msgs->text().find("Third"), std::string::npos) << "no redraw before the frame";
    tree.update(0.016);
    EXPECT_NE(msgs->text().find("Third"), std::string::npos);
    // The pointer's subject is not the log's: its own revision brings the redraw.
    services().ui->hover.set(Json::object(), "log");
    EXPECT_NE(msgs->text().find("Third"), std::string::npos) << "no redraw before the frame";
    tree.update(0.016);
    EXPECT_NE(msgs->text().find("Extended log of events"), std::string::npos) << msgs->text();
    services().ui->hover.clear();
    tree.update(0.016);
    EXPECT_NE(msgs->text().find("Third"), std::string::npos);

    const std::string shown = points->text();
    services().sheet->POINTS_TRAITS = 7;
    tree.update(0.016);
    EXPECT_EQ(points->text(), shown) << "the figures were not recomputed: nothing to redraw";
    player->update();
    EXPECT_EQ(points->text(), shown);
    tree.update(0.016);
    EXPECT_EQ(points->text(), "+7");
}

TEST_F(HudPanelsTest, NewKindsRebuildTheListOnTheNextRedraw) {
    hud->update_display();
    EXPECT_TRUE(hud->unit_list()->rows().empty());
    auto it = services().tables->enemy_table.enemy_data.begin();
    enemies.push_back(*it);
    allies.push_back(*(++it));
    hud->update_display();
    tree.flush_frees();
    const auto rows = hud->unit_list()->rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0]->ally);
    EXPECT_FALSE(rows[1]->ally);
    // An unchanged list keeps its rows (and an open panel).
    rows[1]->open();
    hud->update_display();
    EXPECT_TRUE(hud->unit_list_open());
}

}  // namespace
}  // namespace quelm
