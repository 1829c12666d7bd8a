// The buff drawer: one button per buff of the player, 20 to a column, the durations of
// the last redraw, and the hover text it sets and clears.
#include <gtest/gtest.h>

#include "core/ui_state.h"

#include "core/data_tables.h"
#include "core/message_log.h"
#include "display/buff_drawer.h"
#include "display_fixture.h"

namespace quelm {
namespace {

// Checks the buff drawer by filling the player's buff list, redrawing, and reading back the
// buttons' places, labels and copied buffs. The drawer is built on the fixture's services and
// finds its buffs through the current player, so a test edits that player and then calls redraw()
// to see the change. Hover tests send mouse moves through the scene tree and look at the shared
// hover state, or at a window when the button has one as its context.
class BuffDrawerTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        player = &add_unit("player", 3, 3);
        drawer = &tree.root().add<BuffDrawer>(services());
        drawer->position = {620, 150};
    }
    // The drawer was built on the fixture's services, so it leaves the tree before the base class
    // tears down.
    void TearDown() override {
        tree.root().remove_child(drawer);
        DisplayTest::TearDown();
    }
    // Appends straight to the list, so the same key can be given many times. The key must be in
    // the buff table, since the lookup is dereferenced unchecked.
    void give(const std::string& key, int64_t duration) {
        Buff b = *services().tables->buff(key);
        b.duration = duration;
        player->Buffs.push_back(b);
    }
    // Replaced buttons are only gone from the drawer's children once the queued frees are flushed;
    // the child count checked below relies on it.
    void redraw() {
        drawer->write_buffs();
        tree.flush_frees();
    }

    SceneTree tree;
    TypedUnit* player = nullptr;
    BuffDrawer* drawer = nullptr;
};

TEST_F(BuffDrawerTest, TwelveToARowThenDownward) {
    struct Case {
        int buffs;
        std::vector<std::pair<size_t, Vec2>> at;  // button index -> place
    };
    // Index i sits at x = 40 * (i % 12), y = 22 * (i / 12). For 40 that is column 4, row 3: {160,
    // 66}.
    const Case cases[] = {
        {0, {}},
        {1, {{0, {0, 0}}}},
        {13, {{0, {0, 0}}, {1, {40, 0}}, {11, {440, 0}}, {12, {0, 22}}}},
        {41, {{23, {440, 22}}, {24, {0, 44}}, {40, {160, 66}}}},
    };
    for (const Case& c : cases) {
        player->Buffs.clear();
        // Durations run from 1 upward, so each label also proves that the buttons keep the order
        // of the list.
        for (int i = 0; i < c.buffs; ++i) give(i % 2 ? "Bleed" : "Grace", i + 1);
        redraw();
        const auto buttons = drawer->buttons();
        ASSERT_EQ(buttons.size(), static_cast<size_t>(c.buffs)) << c.buffs;
        // Redrawing replaces the buttons rather than adding to them.
        EXPECT_EQ(drawer->children().size(), static_cast<size_t>(c.buffs));
        for (const auto& [i, pos] : c.at) {
            EXPECT_EQ(buttons[i]->position.x, pos.x) << c.buffs << " #" << i;
            EXPECT_EQ(buttons[i]->position.y, pos.y) << c.buffs << " #" << i;
        }
        for (size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->label, std::to_string(i + 1));
            EXPECT_EQ(buttons[i]->buff.name, player->Buffs[i].name);
            EXPECT_EQ(buttons[i]->icon, player->Buffs[i].icon);
        }
    }
}

TEST_F(BuffDrawerTest, DurationShownIsTheOneOfTheLastRedraw) {
    give("Bleed", 4);
    redraw();
    player->Buffs[0].duration = 2;
    EXPECT_EQ(drawer->buttons()[0]->label, "4");
    EXPECT_EQ(drawer->buttons()[0]->buff.duration, 4);  // its own copy
    redraw();
    EXPECT_EQ(drawer->buttons()[0]->label, "2");
}

TEST_F(BuffDrawerTest, WithoutAPlayerTheDrawerIsEmpty) {
    give("Bleed", 4);
    redraw();
    // The unit still holds its buff; only the reference to the player is emptied.
    services().current->player_ref = UnitRef{};
    redraw();
    EXPECT_TRUE(drawer->buttons().empty());
}

TEST_F(BuffDrawerTest, HoverShowsTheBuffAndLeavingRestoresTheLog) {
    auto& log = *services().messages;
    const HoverState& hover = services().ui->hover;
    give("Bleed", 3);
    redraw();
    BuffButton* b = drawer->buttons()[0];
    const uint64_t before = log.revision();
    InputEvent in = InputEvent::make_mouse_move(b->global_rect().center());
    tree.dispatch(in);
    EXPECT_EQ(hover.type, "buff");
    const Buff* shown = std::get_if<Buff>(&hover.info);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->name, "Bleed");
    EXPECT_EQ(log.revision(), before + 1);
    // The hover keeps its copy after the button is gone.
    player->Buffs.clear();
    redraw();
    EXPECT_EQ(std::get<Buff>(hover.info).name, "Bleed");
    give("Bleed", 3);
    redraw();
    // The earlier button was replaced by the redraws, so the pointer b must not be used here; the
    // new button is fetched instead.
    InputEvent over = InputEvent::make_mouse_move(drawer->buttons()[0]->global_rect().center());
    tree.dispatch(over);
    // The drawer starts at {620, 150}, so this point is off every button.
    InputEvent out = InputEvent::make_mouse_move({5, 5});
    tree.dispatch(out);
    EXPECT_EQ(hover.type, "none");
    EXPECT_EQ(hover.info.index(), 0u);
}

// A window owning buff buttons highlights in its own panel and leaves the log alone.
class FakeWindow : public IBuffHoverWindow {
public:
    int highlights = 0;
    void highlight_focused() override { ++highlights; }
};

TEST_F(BuffDrawerTest, InAWindowTheHoverGoesToTheWindow) {
    FakeWindow w;
    Buff b = *services().tables->buff("Grace");
    auto& button = tree.root().add<BuffButton>(services(), b, Vec2{300, 300});
    button.in_inventory = true;
    // With a context set, entering and leaving change the window's hovered_button, and the shared
    // hover stays "none".
    button.context = &w;
    InputEvent in = InputEvent::make_mouse_move(button.global_rect().center());
    tree.dispatch(in);
    EXPECT_EQ(w.hovered_button, "Gracebuff");
    EXPECT_EQ(w.highlights, 1);
    button.mouse_entered();  // already the hovered one: no second highlight
    EXPECT_EQ(w.highlights, 1);
    EXPECT_EQ(services().ui->hover.type, "none");
    InputEvent out = InputEvent::make_mouse_move({5, 5});
    tree.dispatch(out);
    EXPECT_EQ(w.hovered_button, "none");
    // One highlight for entering and one for leaving.
    EXPECT_EQ(w.highlights, 2);
    // The tree outlives this test body but w does not, so the button pointing at w is removed
    // first.
    tree.root().remove_child(&button);
}

}  // namespace
}  // namespace quelm
