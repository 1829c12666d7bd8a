// The ally-order button: shown only with allies, the order and the three counts in its
// label, and a press that toggles the order only when the board is idle.
#include <gtest/gtest.h>

#include "core/message_log.h"
#include "display/order_button.h"
#include "display_fixture.h"
#include "core/ui_state.h"

namespace quelm {
namespace {

// Mounts one OrderButton in a tree of its own. The hooks read limit and idle and append to sounds
// through this, so a test steers the button by assigning those members and needs no new button.
class OrderButtonTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        add_unit("player", 1, 1);
        OrderButtonHooks h;
        h.summon_limit = [this] { return limit; };
        h.idle = [this] { return idle; };
        h.play_sound = [this](const std::string& n) { sounds.push_back(n); };
        button = &tree.root().add<OrderButton>(services(), std::move(h));
        button->position = {860, 100};
    }
    void TearDown() override {
        // The tree is a member and outlives TearDown(), so the button is taken out by hand while
        // the services it was built with are still set up.
        tree.root().remove_child(button);
        services().ui->summon_order = "attack";
        DisplayTest::TearDown();
    }
    // Adds an ally on row 4. The button sorts allies by the abilities of their kind: one that
    // lists "Familiar" goes to the familiar count, the others to the summoned count.
    void ally(bool familiar, int x) {
        TypedUnit& u = add_unit("ally", x, 4);
        u.kind = UnitType{};
        u.kind->abilities = {familiar ? "Familiar" : "none"};
    }
    void click() {
        const Vec2 at = button->global_rect().center();
        for (bool down : {true, false}) {
            InputEvent ev = InputEvent::make_mouse_button(MouseButton::Left, down, at);
            tree.dispatch(ev);
        }
    }
    const std::string& order() { return services().ui->summon_order; }

    SceneTree tree;
    OrderButton* button = nullptr;
    double limit = 4;
    bool idle = true;
    std::vector<std::string> sounds;
};

TEST_F(OrderButtonTest, HiddenAndDeafWithThePlayerAlone) {
    button->update();
    EXPECT_FALSE(button->visible);
    EXPECT_EQ(button->button().mouse_filter, MouseFilter::Ignore);
    click();
    EXPECT_EQ(order(), "attack");
}

TEST_F(OrderButtonTest, LabelShowsOrderSummonedLimitAndFamiliars) {
    struct Case {
        int summoned, familiars;
        double limit;
        std::string order, label;
        Color tint;
    };
    // The first row reads 3, /4 and +1: three plain allies, the limit, one familiar, with the
    // player in neither count. The last row shows the limit 7.9 as 7, so the fraction is dropped,
    // not rounded.
    const Case cases[] = {
        {3, 1, 4, "attack",
         "[center][color=#ff5050]Attack[/color] [color=#b050b0]3[/color] [color=#707070]/4 [color=#703080]+1[/color]",
         {204, 128, 128, 255}},
        {0, 2, 5, "hold",
         "[center][color=#ffff50]Hold[/color] [color=#b050b0]0[/color] [color=#707070]/5 [color=#703080]+2[/color]",
         {204, 204, 128, 255}},
        {1, 0, 7.9, "attack",
         "[center][color=#ff5050]Attack[/color] [color=#b050b0]1[/color] [color=#707070]/7 [color=#703080]+0[/color]",
         {204, 128, 128, 255}},
    };
    for (const Case& c : cases) {
        // A new level per case starts the ally list afresh, so the player has to be added again
        // and allies of an earlier case are not counted.
        Level& lv = services().current->new_level();
        (void)lv;
        add_unit("player", 1, 1);
        int x = 2;
        for (int i = 0; i < c.summoned; ++i) ally(false, x++);
        for (int i = 0; i < c.familiars; ++i) ally(true, x++);
        limit = c.limit;
        services().ui->summon_order = c.order;
        button->update();
        EXPECT_TRUE(button->visible) << c.label;
        EXPECT_EQ(button->button().mouse_filter, MouseFilter::Stop);
        EXPECT_EQ(button->label_text(), c.label);
        EXPECT_EQ(button->tint(), c.tint) << c.label;
    }
}

TEST_F(OrderButtonTest, APlayerNoLongerListedIsNotTakenOff) {
    ally(false, 2);
    ally(false, 3);
    Level& lv = *services().current->level();
    lv.Allies.erase(lv.Allies.begin());  // the player died and left the list
    // Two listed allies give 2. Taking one off for the player without looking whether it is in the
    // list would give 1.
    EXPECT_EQ(button->counts().summoned, 2);
    EXPECT_EQ(button->counts().familiars, 0);
}

TEST_F(OrderButtonTest, PressTogglesOnlyWhenIdle) {
    ally(false, 2);
    button->update();
    // The pointer enters first, so the sound of entering is over before the list is cleared and
    // what follows comes from presses alone.
    InputEvent over = InputEvent::make_mouse_move(button->global_rect().center());
    tree.dispatch(over);
    sounds.clear();  // the pointer's own "Hover"
    click();
    EXPECT_EQ(order(), "hold");
    EXPECT_NE(button->label_text().find("Hold"), std::string::npos);
    EXPECT_EQ(sounds, std::vector<std::string>{"Hover"});
    click();
    EXPECT_EQ(order(), "attack");
    idle = false;
    click();
    EXPECT_EQ(order(), "attack");
    // Two presses went through while idle and left one sound apiece; the refused third adds none.
    EXPECT_EQ(sounds.size(), 2u);
    EXPECT_EQ(toggled_order("attack"), "hold");
    EXPECT_EQ(toggled_order("hold"), "attack");
    // A word that is neither order falls back to "attack".
    EXPECT_EQ(toggled_order("sideways"), "attack");
}

TEST_F(OrderButtonTest, HoverSetsTheOrderKindAndLeavingClearsIt) {
    ally(false, 2);
    button->update();
    const HoverState& hover = services().ui->hover;
    InputEvent in = InputEvent::make_mouse_move(button->global_rect().center());
    tree.dispatch(in);
    EXPECT_EQ(hover.type, "order");
    InputEvent out = InputEvent::make_mouse_move({5, 5});
    tree.dispatch(out);
    EXPECT_EQ(hover.type, "none");
}

}  // namespace
}  // namespace quelm
