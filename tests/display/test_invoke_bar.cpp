// The invocation bar on the HUD: its buttons and labels, the gate of a press or a number
// key, the hover text, and a recital that runs through the engine to its effect.
#include <gtest/gtest.h>

#include "core/ui_state.h"

#include "core/current_level.h"
#include "core/world_state.h"
#include "display/hud.h"
#include "display/invoke_bar.h"
#include "invoke_fixture.h"
#include "rules/event_routers.h"

namespace quelm {
namespace {

// Puts a Hud in the tree over an InGameDisplay whose invokes points at the fixture's tool. The
// tests change the player's invocations or charges, redraw with update_display, then read the
// buttons or send input through the tree. They judge the outcome by the log, the charges left and
// the labels.
class InvokeBarTest : public InvokeTest {
protected:
    void SetUp() override {
        InvokeTest::SetUp();
        shared = std::make_unique<InGameDisplay>(services());
        shared->invokes = tool.get();
        hud = &tree.root().add<Hud>(*shared);
    }
    // Members are destroyed in reverse order, so shared goes before tree. The Hud was built on
    // *shared, so it has to leave the tree here, while both still exist.
    void TearDown() override {
        tree.root().remove_child(hud);
        InvokeTest::TearDown();
    }
    InvokeBar& bar() { return *hud->invoke_bar(); }
    std::vector<InvokeButton*> buttons() { return bar().buttons(); }
    void key(const std::string& action) {
        InputEvent ev = InputEvent::make_action(action, true);
        tree.dispatch(ev);
        tree.flush_frees();
    }
    // Sends press and release as two events at one point. The centre is taken before the first
    // dispatch, so nothing is read from the button after the press has been handled.
    void click(const InvokeButton& b) {
        const Vec2 at = b.global_rect().center();
        for (bool down : {true, false}) {
            InputEvent ev = InputEvent::make_mouse_button(MouseButton::Left, down, at);
            tree.dispatch(ev);
        }
        tree.flush_frees();
    }
    void pointer_to(Vec2 at) {
        InputEvent ev = InputEvent::make_mouse_move(at);
        tree.dispatch(ev);
    }
    // Searches the whole log, so a test has to clear the messages first or an older recital counts
    // as a new one.
    bool recited() {
        for (const std::string& l : lines())
            if (l.starts_with("You recite the")) return true;
        return false;
    }

    SceneTree tree;
    std::unique_ptr<InGameDisplay> shared;
    Hud* hud = nullptr;
};

TEST_F(InvokeBarTest, ButtonsByHotkeyThenOrder150Apart) {
    struct LayoutCase {
        std::vector<std::pair<std::string, int>> invokes;  // key, hotkey
        std::vector<std::string> shown;                    // titles left to right
    };
    // Buttons are packed from the left whatever their hotkeys: with awe on 2 and meditate on 3
    // they stand at 0 and 150, with no gap for key 1. Equal hotkeys keep the player's order, so
    // meditate comes before vendi when both have 2. In that case both buttons also carry the name
    // Button_Invoke_2.
    const LayoutCase cases[] = {
        {{{"meditate", 1}, {"awe", 2}, {"vendi", 3}}, {"meditate", "awe", "vendi"}},
        {{{"meditate", 3}, {"awe", 2}}, {"awe", "meditate"}},
        {{{"meditate", 2}, {"awe", 1}, {"vendi", 2}}, {"awe", "meditate", "vendi"}},
        {{{"meditate", 4}, {"awe", 0}, {"vendi", 1}}, {"vendi"}},  // no slot for 4 or 0
        {{}, {}},
    };
    for (const LayoutCase& c : cases) {
        player->invokes.clear();
        for (const auto& [k, hk] : c.invokes) {
            player->invokes.push_back(*services().tables->invoke(k));
            player->invokes.back().hotkey = hk;
        }
        hud->update_display();
        // The bar's children are counted below, so buttons replaced by this redraw must be freed
        // first.
        tree.flush_frees();
        std::vector<std::string> shown;
        float x = 0;
        for (InvokeButton* b : buttons()) {
            shown.push_back(b->title);
            EXPECT_FLOAT_EQ(b->position.x, x) << b->title;
            EXPECT_FLOAT_EQ(b->position.y, 0) << b->title;
            EXPECT_EQ(b->name, "Button_Invoke_" + std::to_string(b->hotkey));
            x += 150;
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(bar().children().size(), c.shown.size());  // the old buttons are gone
    }
}

TEST_F(InvokeBarTest, LabelsShowChargesAndDimOutOfReach) {
    give({"meditate", "awe", "vendi"});
    iv("meditate").use = 1;
    iv("awe").use = 1;  // Glory 3 needed
    iv("vendi").use = 0.5;
    hud->update_display();
    const std::vector<InvokeButton*> b = buttons();
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0]->label,
              "[center][color=#a0a0a0][[color=#ffff50]1[/color]][/color] [color=#ffff80]Med Vohu[/color] "
              "[color=#6080a0]1[color=#707070] /1");
    EXPECT_FLOAT_EQ(b[0]->opacity, 1);
    // awe holds one charge but shows 0 while the Glory level is too low. The blank before the
    // figure sits inside the colour tag here, while the reachable label above has it outside, so
    // the two strings differ by more than the number.
    EXPECT_EQ(b[1]->label,
              "[center][color=#a0a0a0][[color=#ffff50]2[/color]][/color] [color=#ffff80]Yazata[/color]"
              "[color=#6080a0] 0[color=#707070] /2");
    EXPECT_FLOAT_EQ(b[1]->opacity, 0.3f);
    // A Glory level reaches it: the same button, opaque, its charges shown.
    player->level = 6;
    // Only the labels and opacity are refreshed here. The pointers in b are read again afterwards,
    // so this call must not rebuild the buttons.
    hud->update_invokes();
    EXPECT_EQ(buttons()[1], b[1]);
    EXPECT_FLOAT_EQ(b[1]->opacity, 1);
    EXPECT_TRUE(b[1]->label.ends_with("[color=#6080a0]1[color=#707070] /2"));
    EXPECT_TRUE(b[2]->label.ends_with("[color=#6080a0]0.5[color=#707070] /1"));
    // The state lists the bar.
    Json st;
    hud->state(st);
    ASSERT_EQ(st["hud"]["invokes"].size(), 3u);
    EXPECT_EQ(st["hud"]["invokes"][2]["title"], "vendi");
    EXPECT_EQ(st["hud"]["invokes"][2]["use"], 0.5);
}

// One state of the board and what a recital attempt does in it. An empty setup is skipped. When
// recites is false, use_after equals use, because a refused attempt must not cost a charge or part
// of one.
struct GateCase {
    const char* what;
    double use;
    int level_required;
    std::function<void()> setup;
    bool recites;
    double use_after;
};

TEST_F(InvokeBarTest, APressOrItsKeyRecitesOnlyWithAWholeChargeOnAnIdleBoard) {
    const std::vector<GateCase> cases = {
        {"two charges", 2, 1, {}, true, 1},
        {"the last charge", 1, 1, {}, true, 0},
        {"no charge", 0, 1, {}, false, 0},
        {"a fraction is no charge", 0.75, 1, {}, false, 0.75},
        {"out of the Glory level's reach", 2, 3, {}, false, 2},
        {"Ogham forbids reciting by hand", 2, 1,
         [this] {
             player->abilities["Ogham"] = Trait{.title = "Ogham", .Name = "Ogham"};
             player->update_traits();
         },
         false, 2},
        {"the engine runs", 2, 1, [this] { services().engine->ACTIVE = true; }, false, 2},
        {"the engine is held", 2, 1, [this] { services().engine->pause("test"); }, false, 2},
        {"a character window is open", 2, 1,
         [this] { hud->set_window("inventory", hud->add<Node>("inventory").ref()); }, false, 2},
        {"the player is dead", 2, 1, [this] { player->HP = 0; }, false, 2},
        {"the run is won", 2, 1, [this] { services().world->victorious = true; }, false, 2},
    };
    for (bool by_key : {false, true}) {
        // The whole table runs twice, by mouse and by number key, so both ways in must pass the
        // same gate. The flags are put back before setup, which may then set one of them as the
        // single obstacle of its case.
        for (const GateCase& c : cases) {
            fresh_level();
            give({"meditate"});
            iv("meditate").use = c.use;
            iv("meditate").level_required = c.level_required;
            services().engine->ACTIVE = false;
            services().world->victorious = false;
            services().messages->clear();
            if (c.setup) c.setup();
            hud->update_display();
            if (by_key) key("1");
            else click(*buttons().at(0));
            EXPECT_EQ(recited(), c.recites) << c.what << (by_key ? " (key)" : " (press)");
            EXPECT_DOUBLE_EQ(iv("meditate").use, c.use_after) << c.what << (by_key ? " (key)" : " (press)");
            EXPECT_TRUE(buttons().at(0)->label.find("Med Vohu") != std::string::npos) << c.what;
            // The hold and the window belong to one case; left in place, they would block the
            // recitals of the cases after it.
            if (services().engine->PAUSED()) services().engine->unpause("test");
            hud->set_window("inventory", {});
        }
    }
    // No button of that hotkey: the key recites nothing.
    fresh_level();
    give({"awe", "vendi"});
    // Both remaining invocations get full charges and a requirement of 1, so a lack of charge or
    // Glory cannot explain why key 1 does nothing. Key 3 then recites on the same board, which
    // proves that the gate was open.
    for (Invoke& v : player->invokes) {
        v.use = v.use_max;
        v.level_required = 1;
    }
    services().engine->ACTIVE = false;
    services().world->victorious = false;
    services().messages->clear();
    hud->update_display();
    key("1");
    EXPECT_FALSE(recited());
    key("3");
    EXPECT_TRUE(recited());
}

TEST_F(InvokeBarTest, HoverShowsTheInvocationAndLeavingClearsIt) {
    give({"meditate", "awe", "vendi"});
    hud->update_display();
    tree.update(0);
    pointer_to(buttons()[1]->global_rect().center());
    EXPECT_EQ(services().ui->hover.type, "invoke");
    Json st;
    shared->state(st);
    const std::string text = st["hud"]["messages"];
    // The text is that of awe, the second button, whose displayed name is Yazata.
    EXPECT_NE(text.find("Recite the[/color] [color=#ffff80]Yazata"), std::string::npos) << text;
    EXPECT_NE(text.find("requires Glory 3"), std::string::npos) << text;
    pointer_to({5, 5});
    EXPECT_EQ(services().ui->hover.type, "none");
}

// The recital runs through the engine: the records resolve by the event rules and the
// magic maker, and the charges come back by their labels.
TEST_F(InvokeBarTest, ARecitalResolvesThroughTheEngineAndRechargesByItsLabel) {
    EventRouters events(services());
    services().events = &events;
    give({"meditate", "awe", "vendi"});
    player->level = 3;
    player->HP = 400;
    iv("meditate").use = 1;
    iv("awe").use = 1;
    TypedUnit& rat = foe(7, 5, "Rat");
    hud->update_display();
    // Steps the engine until its queue is empty, with a cap of 100 steps so that effects which
    // keep queuing more cannot hang the test. ACTIVE is then cleared, since a running engine
    // refuses the next press, and the redraw brings the new charges into the labels.
    auto settle = [&] {
        for (int i = 0; i < 100 && !services().engine->queue_effects.empty(); ++i) services().engine->step_once();
        services().engine->ACTIVE = false;
        hud->update_display();
    };
    click(*buttons()[0]);
    settle();
    EXPECT_DOUBLE_EQ(player->HP, 700);  // 200, and half again for 5 Willpower
    EXPECT_DOUBLE_EQ(iv("meditate").use, 0);
    EXPECT_TRUE(buttons()[0]->label.ends_with("[color=#6080a0]0[color=#707070] /1"));

    click(*buttons()[1]);
    settle();
    EXPECT_LT(rat.HP, 500);
    bool cause = false;
    for (const std::string& l : lines()) cause = cause || l.find("<- Yazata") != std::string::npos;
    EXPECT_TRUE(cause);
    // Both recitals are counted, one for each click above.
    EXPECT_EQ(services().sheet->score_int("times_pray"), 2);

    // Med Vohu gathers a quarter with each kill; four make a charge to recite again.
    for (int i = 0; i < 4; ++i) tool->recharge("kill");
    EXPECT_DOUBLE_EQ(iv("meditate").use, 1);
    // The routers are a local of this test, so the services must drop the pointer before they go
    // out of scope.
    services().events = nullptr;
}

}  // namespace
}  // namespace quelm
