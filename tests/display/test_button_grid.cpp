// The pad grid: moves that wrap, pass over gaps and over cells of the element already
// under the cursor; the one-event slot; the gamepad modes; presses by group; the pointer.
#include <gtest/gtest.h>

#include <map>

#include "display/button_grid.h"
#include "platform/widgets.h"

namespace quelm {
namespace {

class ButtonGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        grid.gamepad_mode = [this] { return mode; };
        grid.move_pointer = [this](Node& n, Vec2 at) {
            pointed = n.name;
            pointer = at;
        };
    }
    Button& button(const std::string& name, Vec2 at = {100, 100}) {
        auto& b = root.add<Button>(name, name, Rect{at.x, at.y, 40, 20});
        b.on_pressed = [this, name] { pressed.push_back(name); };
        return b;
    }
    // Columns by element names; "" is a gap; a repeated name is the same element.
    void layout(const std::vector<std::vector<std::string>>& cols) {
        grid.reset_buttons();
        for (const auto& col : cols) {
            ButtonGrid::Column c;
            for (const std::string& n : col) {
                if (n.empty()) {
                    c.push_back({});
                    continue;
                }
                if (!made.count(n)) made[n] = &button(n);
                c.push_back(made[n]->ref());
            }
            grid.deckbuttons.push_back(c);
        }
    }
    void at(int x, int y) {
        grid.index_x = x;
        grid.index_y = y;
        grid.set_first_button();
    }
    std::string selected() const {
        const Node* n = grid.selected();
        return n ? n->name : "";
    }
    bool send(const std::string& action) {
        grid.tick();
        return grid.input_handler(InputEvent::make_action(action, true));
    }

    Node root;
    ButtonGrid grid;
    std::string mode = "full";
    std::map<std::string, Button*> made;
    std::vector<std::string> pressed;
    std::string pointed;
    Vec2 pointer{-1, -1};
};

TEST_F(ButtonGridTest, MovesWrapSkipGapsAndRepeats) {
    struct Move {
        std::vector<std::vector<std::string>> cols;
        int x, y;          // start cell
        int dx, dy;        // the move
        std::string want;  // the element selected after it
        int wx, wy;        // the cell reached
    };
    const std::vector<std::vector<std::string>> five_two_five = {
        {"a0", "a1", "a2", "a3", "a4"}, {"b0", "b1"}, {"c0", "c1", "c2", "c3", "c4"}};
    const Move moves[] = {
        // Sideways into a shorter column lands on its first row, and on again.
        {five_two_five, 0, 3, 1, 0, "b0", 1, 0},
        {five_two_five, 1, 0, 1, 0, "c0", 2, 0},
        // Wrap at every edge.
        {five_two_five, 0, 0, 0, -1, "a4", 0, 4},
        {five_two_five, 0, 4, 0, 1, "a0", 0, 0},
        {five_two_five, 2, 1, 1, 0, "a1", 0, 1},
        {five_two_five, 0, 2, -1, 0, "c2", 2, 2},
        // Leftward into a shorter column keeps a row it has, else its first.
        {five_two_five, 2, 4, -1, 0, "b0", 1, 0},
        // Gaps are passed in the direction of the move.
        {{{"top", "", "", "bottom"}}, 0, 0, 0, 1, "bottom", 0, 3},
        {{{"top", "", "", "bottom"}}, 0, 3, 0, -1, "top", 0, 0},
        // A wide element: one move passes all its cells.
        {{{"x"}, {"wide"}, {"wide"}, {"y"}}, 0, 0, 1, 0, "wide", 1, 0},
        {{{"x"}, {"wide"}, {"wide"}, {"y"}}, 1, 0, 1, 0, "y", 3, 0},
        // An empty column is stepped over.
        {{{"x"}, {}, {"y"}}, 0, 0, 1, 0, "y", 2, 0},
        // One element in every row: it stays, after the whole search.
        {{{"solo", "solo", "solo"}, {"other"}}, 0, 1, 0, 1, "solo", 0, 1},
    };
    for (const Move& m : moves) {
        layout(m.cols);
        at(m.x, m.y);
        grid.cycle_deckbutton(m.dx, m.dy);
        EXPECT_EQ(selected(), m.want) << m.x << "," << m.y << " by " << m.dx << "," << m.dy;
        EXPECT_EQ(grid.index_x, m.wx) << m.want;
        EXPECT_EQ(grid.index_y, m.wy) << m.want;
    }
}

TEST_F(ButtonGridTest, LostSelectionAndDeadEndsFallBackToTheFirstCell) {
    layout({{"a0", "a1"}, {"b0"}});
    at(1, 0);
    ASSERT_EQ(selected(), "b0");
    // The selected element went: the next move takes the cell under the cursor, no step.
    made["b0"]->queue_free();
    grid.cycle_deckbutton(0, 1);
    EXPECT_EQ(selected(), "a0");
    EXPECT_EQ(grid.index_x, 0);
    EXPECT_EQ(grid.index_y, 0);
    // Only gaps around: the search gives up and the first cell is taken.
    layout({{"a0"}, {"", ""}});
    grid.index_x = 1;
    grid.index_y = 0;
    grid.cycle_deckbutton(0, 1);
    EXPECT_EQ(selected(), "a0");
    // No columns at all: nothing happens, but the pad is active.
    grid.reset_buttons();
    grid.gamepad_active = false;
    grid.cycle_deckbutton(1, 0);
    EXPECT_EQ(selected(), "");
    EXPECT_TRUE(grid.gamepad_active);
}

TEST_F(ButtonGridTest, SetFirstButtonClampsTheCursor) {
    struct Case {
        int x, y;
        std::string want;
    };
    layout({{"a0", "a1"}, {}, {"c0", "c1", "c2"}});
    const Case cases[] = {{2, 2, "c2"}, {5, 1, "a1"}, {2, 7, "c0"}, {1, 1, "a0"}};
    for (const Case& c : cases) {
        at(c.x, c.y);
        EXPECT_EQ(selected(), c.want) << c.x << "," << c.y;
    }
    // The pointer follows only while the pad is in use.
    pointed.clear();
    at(0, 1);
    EXPECT_EQ(pointed, "");
    grid.gamepad_active = true;
    at(0, 1);
    EXPECT_EQ(pointed, "a1");
}

TEST_F(ButtonGridTest, ModesAndTheOneEventSlot) {
    struct Case {
        std::string mode;
        bool moves, presses;
    };
    const Case cases[] = {{"full", true, true}, {"none", false, false}, {"simple", true, false}};
    for (const Case& c : cases) {
        mode = c.mode;
        pressed.clear();
        layout({{"a0", "a1"}});
        at(0, 0);
        EXPECT_EQ(send("gamepad_down"), c.moves) << c.mode;
        EXPECT_EQ(selected(), c.moves ? "a1" : "a0") << c.mode;
        send("gamepad_a");
        EXPECT_EQ(pressed.size(), c.presses ? 1u : 0u) << c.mode;
    }
    // Two pad events in one frame: the second waits for the next.
    mode = "full";
    layout({{"a0", "a1", "a2"}});
    at(0, 0);
    grid.tick();
    EXPECT_TRUE(grid.input_handler(InputEvent::make_action("gamepad_down", true)));
    EXPECT_FALSE(grid.input_handler(InputEvent::make_action("gamepad_down", true)));
    EXPECT_EQ(selected(), "a1");
    // A pointer move, a release or another action never takes the slot.
    grid.tick();
    EXPECT_FALSE(grid.input_handler(InputEvent::make_mouse_move({3, 3})));
    EXPECT_FALSE(grid.input_handler(InputEvent::make_action("gamepad_up", false)));
    EXPECT_FALSE(grid.input_handler(InputEvent::make_action("enter", true)));
    EXPECT_TRUE(grid.input_handler(InputEvent::make_action("gamepad_down", true)));
    EXPECT_EQ(selected(), "a2");
    // B, X and Y are the screen's: the grid lets them through, marking the pad active.
    grid.gamepad_active = false;
    EXPECT_FALSE(send("gamepad_b"));
    EXPECT_TRUE(grid.gamepad_active);
    // Not allowed: nothing moves.
    grid.allowed = false;
    EXPECT_FALSE(send("gamepad_up"));
    EXPECT_EQ(selected(), "a2");
}

TEST_F(ButtonGridTest, PressesAndPointerByGroup) {
    auto& menu = root.add<Node>("MenuEntry");
    menu.position = {10, 10};
    menu.add_to_group("startmenu");
    auto& open = menu.add<Button>("Button_Open", "", Rect{0, 0, 10, 10});
    bool opened = false;
    open.on_pressed = [&] { opened = true; };
    auto& wrap = root.add<Node>("Wrapper");
    wrap.add_to_group("ButtonButton");
    auto& inner = wrap.add<Button>("Button", "", Rect{0, 0, 10, 10});
    bool inner_pressed = false;
    inner.on_pressed = [&] { inner_pressed = true; };
    Button& tile = button("tile", {200, 40});
    tile.add_to_group("tile");
    Button& level = button("lvl", {300, 60});
    level.add_to_group("LevelUp");
    Button& colors = button("col", {50, 300});
    colors.add_to_group("Colors");

    grid.reset_buttons();
    grid.deckbuttons = {{menu.ref(), wrap.ref(), tile.ref(), level.ref(), colors.ref()}};
    at(0, 0);
    send("gamepad_a");
    EXPECT_TRUE(opened);
    at(0, 1);
    send("gamepad_a");
    EXPECT_TRUE(inner_pressed);

    // The player-cursor mode: on for a tile, kept by a level-up element, off otherwise.
    at(0, 1);
    send("gamepad_down");
    EXPECT_EQ(selected(), "tile");
    EXPECT_TRUE(grid.cursor_on_player);
    EXPECT_TRUE(grid.pointer_hidden());
    EXPECT_EQ(pointer, (Vec2{205, 45}));
    send("gamepad_down");
    EXPECT_EQ(selected(), "lvl");
    EXPECT_TRUE(grid.cursor_on_player);
    send("gamepad_down");
    EXPECT_EQ(selected(), "col");
    EXPECT_FALSE(grid.cursor_on_player);
    EXPECT_EQ(pointer, (Vec2{55, 280}));

    // A mouse button hands the pointer back; the next pad move takes it again.
    send("gamepad_up");
    send("gamepad_up");
    EXPECT_EQ(selected(), "tile");
    EXPECT_TRUE(grid.cursor_on_player);
    grid.mouse_button();
    EXPECT_FALSE(grid.gamepad_active);
    EXPECT_FALSE(grid.cursor_on_player);
    send("gamepad_up");
    EXPECT_TRUE(grid.gamepad_active);
}

}  // namespace
}  // namespace quelm
