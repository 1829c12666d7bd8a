#include <gtest/gtest.h>

#include "platform/headless/null_canvas.h"
#include "platform/node.h"
#include "platform/widgets.h"

namespace quelm {
namespace {

// A node that records what reached it and can act from inside its own callbacks.
struct Probe : Node {
    using Node::Node;
    std::vector<std::string>* journal = nullptr;
    std::function<void(Probe&, InputEvent&)> on_input;
    std::function<void(Probe&)> on_update;
    int updates = 0;
    void update(double) override {
        ++updates;
        if (on_update) on_update(*this);
    }
    void input(InputEvent& ev) override {
        if (journal) journal->push_back(name + ":" + ev.action);
        if (on_input) on_input(*this, ev);
    }
    void draw(Canvas& c) override { c.fill_rect(rect(), kWhite); }
};

TEST(NodeTree, FreeingANodeInItsOwnCallbackWaitsForTheEndOfTheFrame) {
    SceneTree tree;
    auto& a = tree.root().add<Probe>("a");
    auto& child = a.add<Probe>("child");
    NodeRef ra = a.ref(), rc = child.ref();
    bool still_there_after_queue = false;
    a.on_update = [&](Probe& self) {
        self.queue_free();
        // Its own members and children are fine until the frame ends.
        still_there_after_queue = ra.get() == &self && self.children().size() == 1;
    };
    tree.update(1.0 / 60);
    EXPECT_TRUE(still_there_after_queue);
    EXPECT_EQ(child.updates, 0) << "the children of a queued node take no more part in the frame";
    ASSERT_TRUE(ra);
    tree.flush_frees();
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rc) << "children go with their parent";
    EXPECT_EQ(ra.get(), nullptr);
    EXPECT_EQ(rc.as<Probe>(), nullptr);
    EXPECT_TRUE(tree.root().children().empty());
}

TEST(NodeTree, FreeingDuringInputDispatchIsSafeAndStopsFurtherDelivery) {
    SceneTree tree;
    std::vector<std::string> journal;
    auto& low = tree.root().add<Probe>("low");
    auto& high = tree.root().add<Probe>("high");
    high.z = 1;
    low.journal = high.journal = &journal;
    // The top node frees the one below it and itself, without consuming.
    high.on_input = [&](Probe& self, InputEvent&) {
        self.queue_free();
        low.queue_free();
    };
    InputEvent ev = InputEvent::make_action("enter", true);
    tree.dispatch(ev);
    EXPECT_EQ(journal, (std::vector<std::string>{"high:enter"}));
    tree.flush_frees();
    EXPECT_TRUE(tree.root().children().empty());
}

TEST(NodeTree, HandlesToFreedOrDetachedNodesResolveToNull) {
    SceneTree tree;
    NodeRef r;
    {
        auto& b = tree.root().add<Button>("b", "ok", Rect{0, 0, 10, 10});
        r = b.ref();
        EXPECT_EQ(r.as<Button>(), &b);
        EXPECT_EQ(r.as<Panel>(), nullptr);
        auto owned = tree.root().remove_child(&b);
        EXPECT_TRUE(r) << "detached but still owned";
    }
    EXPECT_FALSE(r);
    NodeRef empty;
    EXPECT_FALSE(empty);
}

TEST(NodeTree, TopMostModalGetsInputFirstAndConsumptionStopsIt) {
    SceneTree tree;
    std::vector<std::string> journal;
    auto& board = tree.root().add<Probe>("board");
    auto& popup = tree.root().add<Probe>("popup");
    auto& inner = popup.add<Probe>("inner");
    board.z = 5;  // drawn above the pop-up, but the pop-up is modal
    popup.modal = true;
    for (Probe* p : {&board, &popup, &inner}) p->journal = &journal;

    InputEvent e1 = InputEvent::make_action("escape", true);
    tree.dispatch(e1);
    EXPECT_EQ(journal, (std::vector<std::string>{"inner:escape", "popup:escape", "board:escape"}));

    journal.clear();
    popup.on_input = [](Probe&, InputEvent& ev) { ev.consume(); };
    InputEvent e2 = InputEvent::make_action("escape", true);
    tree.dispatch(e2);
    EXPECT_TRUE(e2.consumed);
    EXPECT_EQ(journal, (std::vector<std::string>{"inner:escape", "popup:escape"}));

    // Hidden, it is no longer a modal.
    journal.clear();
    popup.visible = false;
    InputEvent e3 = InputEvent::make_action("escape", true);
    tree.dispatch(e3);
    EXPECT_EQ(journal, (std::vector<std::string>{"board:escape"}));
}

TEST(NodeTree, ModalKeepsPointerEventsFromNodesBelow) {
    SceneTree tree;
    int below = 0, modal_hits = 0;
    auto& under = tree.root().add<Button>("under", "x", Rect{0, 0, 100, 100});
    under.on_pressed = [&] { ++below; };
    auto& pop = tree.root().add<Panel>("pop", Rect{200, 200, 50, 50});
    pop.modal = true;
    auto& ok = pop.add<Button>("ok", "ok", Rect{0, 0, 50, 50});
    ok.on_pressed = [&] { ++modal_hits; };
    for (Vec2 p : {Vec2{10, 10}, Vec2{210, 210}}) {
        InputEvent d = InputEvent::make_mouse_button(MouseButton::Left, true, p);
        InputEvent u = InputEvent::make_mouse_button(MouseButton::Left, false, p);
        tree.dispatch(d);
        tree.dispatch(u);
    }
    EXPECT_EQ(below, 0);
    EXPECT_EQ(modal_hits, 1);
}

TEST(NodeTree, DrawsInZOrderWithInheritedPositionTintAndOpacity) {
    SceneTree tree;
    auto& a = tree.root().add<Probe>("a");
    a.position = {10, 20};
    a.size = {5, 5};
    a.modulate = {255, 0, 0, 255};
    a.opacity = 0.5f;
    auto& a_child = a.add<Probe>("a_child");
    a_child.position = {1, 1};
    a_child.size = {2, 2};
    auto& b = tree.root().add<Probe>("b");
    b.size = {3, 3};
    b.z = -1;
    auto& hidden = tree.root().add<Probe>("hidden");
    hidden.visible = false;
    NullCanvas canvas;
    tree.draw(canvas);
    auto fills = canvas.calls;
    ASSERT_EQ(canvas.count(DrawCall::Kind::FillRect), 3);
    EXPECT_EQ(fills[0].rect, (Rect{0, 0, 3, 3}));    // b, z -1, first
    EXPECT_EQ(fills[1].rect, (Rect{10, 20, 5, 5}));  // a
    EXPECT_EQ(fills[1].color, (Color{255, 0, 0, 128}));
    EXPECT_EQ(fills[2].rect, (Rect{11, 21, 2, 2}));  // a's child inherits both
    EXPECT_EQ(fills[2].color, (Color{255, 0, 0, 128}));
}

TEST(NodeTree, PauseStopsNodesThatDoNotOptOut) {
    SceneTree tree;
    auto& normal = tree.root().add<Probe>("normal");
    auto& menu = tree.root().add<Probe>("menu");
    menu.pause_mode = PauseMode::Process;
    auto& menu_child = menu.add<Probe>("menu_child");
    std::vector<std::string> journal;
    normal.journal = menu.journal = &journal;
    tree.set_paused(true);
    tree.update(0.1);
    InputEvent ev = InputEvent::make_action("enter", true);
    tree.dispatch(ev);
    EXPECT_EQ(normal.updates, 0);
    EXPECT_EQ(menu.updates, 1);
    EXPECT_EQ(menu_child.updates, 1) << "inherits Process from its parent";
    EXPECT_EQ(journal, (std::vector<std::string>{"menu:enter"}));
    tree.set_paused(false);
    tree.update(0.1);
    EXPECT_EQ(normal.updates, 1);
}

TEST(NodeTree, GroupsPathsAndHover) {
    SceneTree tree;
    auto& panel = tree.root().add<Panel>("Panel", Rect{0, 0, 200, 200});
    auto& btn = panel.add<Button>("Button_Close", "x", Rect{10, 10, 50, 20});
    btn.add_to_group("ui");
    panel.add_to_group("ui");
    EXPECT_EQ(tree.root().find_path("Panel/Button_Close"), &btn);
    EXPECT_EQ(tree.root().find_path("Panel/Nope"), nullptr);
    EXPECT_EQ(tree.nodes_in_group("ui").size(), 2u);
    int enters = 0, exits = 0;
    btn.on_enter = [&] { ++enters; };
    btn.on_exit = [&] { ++exits; };
    InputEvent m1 = InputEvent::make_mouse_move({20, 15});
    tree.dispatch(m1);
    EXPECT_TRUE(btn.hovered());
    InputEvent m2 = InputEvent::make_mouse_move({150, 150});
    tree.dispatch(m2);
    EXPECT_EQ(tree.hovered().get(), &panel);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
}

TEST(VirtualPointer, PadMovesFocusToTheNearestButtonAndPresses) {
    SceneTree tree;
    std::vector<std::string> pressed;
    auto make = [&](const char* n, float x, float y) -> Button& {
        auto& b = tree.root().add<Button>(n, n, Rect{x, y, 80, 30});
        b.on_pressed = [&pressed, n] { pressed.push_back(n); };
        return b;
    };
    Button& top = make("top", 100, 100);
    Button& right = make("right", 300, 100);
    Button& below = make("below", 100, 200);
    Button& far_below = make("far", 120, 400);
    far_below.disabled = true;
    auto send = [&](const char* action) {
        InputEvent ev = InputEvent::make_action(action, true);
        tree.dispatch(ev);
        return ev.consumed;
    };
    EXPECT_TRUE(send("gamepad_down")) << "nothing focused: the top-left button takes focus";
    EXPECT_EQ(tree.pointer().focus.get(), &top);
    EXPECT_TRUE(top.hovered());
    send("gamepad_right");
    EXPECT_EQ(tree.pointer().focus.get(), &right);
    EXPECT_FALSE(top.hovered());
    send("gamepad_left");
    send("gamepad_down");
    EXPECT_EQ(tree.pointer().focus.get(), &below);
    EXPECT_FALSE(send("gamepad_down")) << "the disabled button cannot take focus";
    send("gamepad_a");
    EXPECT_EQ(pressed, (std::vector<std::string>{"below"}));
    // Keys drive it only when asked.
    send("up");
    EXPECT_EQ(tree.pointer().focus.get(), &below);
    tree.pointer().keyboard_nav = true;
    send("up");
    send("enter");
    EXPECT_EQ(pressed, (std::vector<std::string>{"below", "top"}));
}

}  // namespace
}  // namespace quelm
