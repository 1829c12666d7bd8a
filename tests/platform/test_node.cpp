/*
 * Drives a SceneTree by hand through update, dispatch, draw and flush_frees, and checks which
 * nodes are reached, in what order and how long they live. Probe nodes write what reached them
 * into a shared journal and can run test code from inside their own callbacks, so a test can free,
 * move or add nodes in the middle of a walk. NodeRef handles show whether a node still exists
 * without touching freed memory. The later tests cover hover and the focus moved by a gamepad,
 * which both end in the same tree state.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/headless/null_canvas.h"
#include "platform/node.h"
#include "platform/widgets.h"

namespace quelm {
namespace {

// A node that records what reached it and can act from inside its own callbacks.
struct Probe : Node {
    using Node::Node;
    // Borrowed, not owned: the vector has to outlive the events sent to the node. Null means that
    // nothing is recorded.
    std::vector<std::string>* journal = nullptr;
    std::function<void(Probe&, InputEvent&)> on_input;
    std::function<void(Probe&)> on_update;
    int updates = 0;
    void update(double) override {
        ++updates;
        if (on_update) on_update(*this);
    }
    void input(InputEvent& ev) override {
        // Recorded before the callback runs, so the entry exists even if the callback consumes the
        // event or frees the node.
        if (journal) journal->push_back(name + ":" + ev.action);
        if (on_input) on_input(*this, ev);
    }
    // White leaves a tint unchanged, so the recorded colour of the fill is the tint and opacity
    // the node was drawn with.
    void draw(Canvas& c) override { c.fill_rect(rect(), kWhite); }
};

TEST(NodeTree, FreeingANodeInItsOwnCallbackWaitsForTheEndOfTheFrame) {
    SceneTree tree;
    auto& a = tree.root().add<Probe>("a");
    auto& child = a.add<Probe>("child");
    // The handles are taken while both nodes are alive. After the flush, a and child refer to
    // destroyed objects, and only the handles may be asked.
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
    // Queueing alone must not destroy the node: it outlives the whole update and goes only in
    // flush_frees.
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
    // The higher z gets the event first, so low is already queued when its turn would come and
    // does not appear in the journal.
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

// A node's code may destroy other nodes outright (not queued) in the middle of a frame's
// update or of an event's delivery: the destroyed ones are skipped, the others still run,
// and a node added meanwhile starts at the next frame.
TEST(NodeTree, NodesDestroyedDuringAWalkAreSkipped) {
    struct Case {
        const char* what;
        bool input;
    };
    for (const Case c : {Case{"update", false}, Case{"input", true}}) {
        SCOPED_TRACE(c.what);
        SceneTree tree;
        std::vector<std::string> journal;
        auto& a = tree.root().add<Probe>("a");
        auto& b = tree.root().add<Probe>("b");
        // The child of the node to be destroyed records too, so a walk that still entered the
        // removed branch would show up.
        b.add<Probe>("b_child").journal = &journal;
        auto& last = tree.root().add<Probe>("last");
        a.z = 1;  // input goes to a first, as the update does
        Probe* born = nullptr;
        auto act = [&](Probe&) {
            // The second update below calls this again, when b is already destroyed. Without the
            // guard it would be removed through a dangling pointer.
            if (born) return;
            // remove_child hands over ownership, and resetting the returned pointer destroys b and
            // its child at once, while the walk is still under way.
            tree.root().remove_child(&b).reset();
            born = &tree.root().add<Probe>("born");
            born->journal = &journal;
        };
        a.on_update = act;
        a.on_input = [&](Probe& self, InputEvent&) { act(self); };
        for (Probe* p : {&a, &b, &last}) p->journal = &journal;
        // Probe::update does not write to the journal itself, so the update case needs this entry
        // to prove that the node after the destroyed one still ran.
        last.on_update = [&](Probe& self) { journal.push_back(self.name + ":update"); };
        if (c.input) {
            InputEvent ev = InputEvent::make_action("enter", true);
            tree.dispatch(ev);
            EXPECT_EQ(journal, (std::vector<std::string>{"a:enter", "last:enter"}));
        } else {
            tree.update(0.1);
            EXPECT_EQ(journal, (std::vector<std::string>{"last:update"}));
            EXPECT_EQ(last.updates, 1);
        }
        ASSERT_NE(born, nullptr);
        EXPECT_EQ(born->updates, 0) << "added during the walk";
        // A new frame: the node added during the walk before now takes part and gets its first
        // update.
        tree.update(0.1);
        EXPECT_EQ(born->updates, 1);
    }
}

TEST(NodeTree, HandlesToFreedOrDetachedNodesResolveToNull) {
    SceneTree tree;
    NodeRef r;
    {
        auto& b = tree.root().add<Button>("b", "ok", Rect{0, 0, 10, 10});
        r = b.ref();
        EXPECT_EQ(r.as<Button>(), &b);
        // The node is alive but is no Panel, so the typed access gives null just as it would for a
        // dead node.
        EXPECT_EQ(r.as<Panel>(), nullptr);
        // Ownership passes to this local, which dies at the closing brace. Up to there the handle
        // stays valid although the node is outside the tree.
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
    // Children come before their parent, and the whole modal branch comes before the board despite
    // its z of 5. Being modal alone does not stop the event; that takes a consume.
    EXPECT_EQ(journal, (std::vector<std::string>{"inner:escape", "popup:escape", "board:escape"}));

    journal.clear();
    popup.on_input = [](Probe&, InputEvent& ev) { ev.consume(); };
    InputEvent e2 = InputEvent::make_action("escape", true);
    tree.dispatch(e2);
    EXPECT_TRUE(e2.consumed);
    // The inner node is asked before its parent, so it still sees the event that the pop-up then
    // consumes.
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
    // The rectangle is relative to the panel, so the button covers 200 to 250 on both axes and the
    // click at (210, 210) hits it. The click at (10, 10) lies over the button below but outside
    // the modal.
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
    // The hidden node adds no fill. The assertion also stops the test before the fills are
    // accessed by index.
    ASSERT_EQ(canvas.count(DrawCall::Kind::FillRect), 3);
    EXPECT_EQ(fills[0].rect, (Rect{0, 0, 3, 3}));    // b, z -1, first
    EXPECT_EQ(fills[1].rect, (Rect{10, 20, 5, 5}));  // a
    // Half of 255 is 127.5, which is rounded up to 128.
    EXPECT_EQ(fills[1].color, (Color{255, 0, 0, 128}));
    // Positions add up along the parents: 10 + 1 and 20 + 1.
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
    // The child of the menu gets no journal, so it is judged by its update count and the journal
    // holds just the entry of the menu.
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
    // Inside the button, which covers x 10 to 60 and y 10 to 30 because its panel starts at the
    // origin.
    InputEvent m1 = InputEvent::make_mouse_move({20, 15});
    tree.dispatch(m1);
    EXPECT_TRUE(btn.hovered());
    InputEvent m2 = InputEvent::make_mouse_move({150, 150});
    tree.dispatch(m2);
    // Leaving the button does not leave the panel, so the panel takes over the hover.
    EXPECT_EQ(tree.hovered().get(), &panel);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
}

// The hovered node is the top-most in drawing order (z, then tree order) that takes the
// pointer, inside its clips and inside the top-most modal.
TEST(NodeTree, HoverIsTheTopMostNodeInDrawingOrder) {
    struct Case {
        const char* what;
        std::function<Node*(SceneTree&)> build;  // returns the node to be hovered
    };
    // Makes a node that takes the pointer. The default rectangle covers the test point (50, 50)
    // when the parent sits at the origin, so the outcome depends on order, clips and modals and
    // not on position.
    auto box = [](Node& parent, const char* name, Rect r = {0, 0, 100, 100}) -> Node& {
        Node& n = parent.add<Probe>(name);
        n.position = {r.x, r.y};
        n.size = {r.w, r.h};
        n.mouse_filter = MouseFilter::Stop;
        return n;
    };
    const Case cases[] = {
        {"the later of two siblings", [&](SceneTree& t) {
             box(t.root(), "a");
             return &box(t.root(), "b");
         }},
        {"a raised node over a later one", [&](SceneTree& t) {
             Node& a = box(t.root(), "a");
             a.z = 1;
             box(t.root(), "b");
             return &a;
         }},
        {"a raised parent's child over a later sibling", [&](SceneTree& t) {
             Node& a = box(t.root(), "a");
             a.z = 2;
             // The child keeps its own z at 0 but is drawn with its parent at 2, above the sibling
             // at 1.
             Node& c = box(a, "c", {10, 10, 80, 80});
             Node& b = box(t.root(), "b");
             b.z = 1;
             return &c;
         }},
        {"a child lowered under its parent's later sibling", [&](SceneTree& t) {
             Node& a = box(t.root(), "a");
             Node& c = box(a, "c");
             // Its z counts from that of its parent, so it ends at -1, below both a and b.
             c.z = -1;
             return &box(t.root(), "b");
         }},
        {"a child clipped away by its parent", [&](SceneTree& t) {
             Node& low = box(t.root(), "low");
             Node& p = box(t.root(), "p", {0, 0, 40, 40});
             // The child reaches to 100 but its parent ends at 40, so the point (50, 50) is cut
             // away. The parent ignores the pointer, which leaves the node beneath.
             p.clip_children = true;
             p.mouse_filter = MouseFilter::Ignore;
             box(p, "c", {0, 0, 100, 100});
             return &low;
         }},
        {"a node that ignores the pointer", [&](SceneTree& t) {
             Node& low = box(t.root(), "low");
             box(t.root(), "top").mouse_filter = MouseFilter::Ignore;
             return &low;
         }},
        {"a hidden parent's child", [&](SceneTree& t) {
             Node& low = box(t.root(), "low");
             Node& p = box(t.root(), "p");
             box(p, "c");
             p.visible = false;
             return &low;
         }},
        {"a node going away", [&](SceneTree& t) {
             Node& low = box(t.root(), "low");
             // Only queued and not yet destroyed, but it already gives up the pointer to the node
             // beneath.
             box(t.root(), "top").queue_free();
             return &low;
         }},
        {"a node the pause stops", [&](SceneTree& t) {
             Node& low = box(t.root(), "low");
             low.pause_mode = PauseMode::Process;
             box(t.root(), "top");
             t.set_paused(true);
             return &low;
         }},
        {"the modal's own node under a higher one outside it", [&](SceneTree& t) {
             Node& m = box(t.root(), "modal");
             m.modal = true;
             Node& inner = box(m, "inner", {20, 20, 60, 60});
             box(t.root(), "over").z = 5;
             return &inner;
         }},
        {"the later of two modals", [&](SceneTree& t) {
             Node& a = box(t.root(), "a");
             a.modal = true;
             a.z = 1;
             Node& b = box(t.root(), "b");
             b.modal = true;
             // Both modals have the same z, so the later one wins, and the inner node of the other
             // modal is out of reach.
             b.z = 1;
             box(a, "inner");
             return &b;
         }},
        {"nothing where nothing takes the pointer", [&](SceneTree& t) {
             box(t.root(), "far", {200, 200, 10, 10});
             return static_cast<Node*>(nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneTree tree;
        Node* want = c.build(tree);
        InputEvent move = InputEvent::make_mouse_move({50, 50});
        tree.dispatch(move);
        EXPECT_EQ(tree.hovered().get(), want) << (tree.hovered().get() ? tree.hovered().get()->name : "nothing");
        // Looks again without a pointer event, at the position the tree remembers.
        tree.refresh_hover();
        EXPECT_EQ(tree.hovered().get(), want) << "a second look finds the same";
    }
}

// Nodes queued for deletion anywhere in the tree, or before they joined it, go at the next
// flush; a flush with nothing queued changes nothing.
TEST(NodeTree, EveryQueuedNodeGoesAtTheNextFlush) {
    SceneTree tree;
    auto& a = tree.root().add<Probe>("a");
    auto& deep = a.add<Probe>("b").add<Probe>("deep");
    NodeRef ra = a.ref(), rd = deep.ref();
    // Nothing is queued yet, so both nodes have to survive this flush.
    tree.flush_frees();
    EXPECT_TRUE(ra && rd);
    deep.queue_free();
    tree.flush_frees();
    EXPECT_FALSE(rd);
    EXPECT_TRUE(ra);

    // Queued in one branch, then moved under another before the flush; and one queued in
    // a branch beside a branch that holds nothing queued.
    auto& here = a.add<Probe>("here");
    auto& moved = here.add<Probe>("moved");
    auto& there = tree.root().add<Probe>("there").add<Probe>("below");
    auto& beside = tree.root().add<Probe>("beside");
    auto& late = beside.add<Probe>("late");
    NodeRef rm = moved.ref(), rh = here.ref(), rt = there.ref(), rlate = late.ref();
    moved.queue_free();
    // The detached node goes straight from one parent to the other, and its queued state has to
    // travel with it.
    there.add_child(here.remove_child(&moved));
    tree.flush_frees();
    EXPECT_FALSE(rm) << "queued, then moved";
    EXPECT_TRUE(rh && rt && rlate);
    // This branch held nothing queued at the flush before. If a flush remembers which branches to
    // skip, that note must be renewed when a node in one of them is queued.
    late.queue_free();
    tree.flush_frees();
    EXPECT_FALSE(rlate) << "a branch flushed before is looked at again";
    EXPECT_TRUE(rh && rt);

    auto loose = std::make_unique<Probe>("loose");
    // The node has no parent or tree yet, so the request can only take effect once add_child
    // brings it in.
    loose->queue_free();
    NodeRef rl = loose->ref();
    a.add_child(std::move(loose));
    tree.flush_frees();
    EXPECT_FALSE(rl) << "queued before it joined the tree";

    // Freed while the tree flushes: the parent's destructor queues a sibling.
    struct Queuer : Probe {
        using Probe::Probe;
        NodeRef other;
        // Runs in the middle of flush_frees and queues a node beside its own. The handle is
        // checked because that sibling may already be gone.
        ~Queuer() override {
            if (Node* o = other.get()) o->queue_free();
        }
    };
    auto& q = tree.root().add<Queuer>("q");
    auto& first = tree.root().add<Probe>("first");
    // This sibling is not queued and has to survive a flush whose list of children changes under
    // it.
    tree.root().add_child(std::make_unique<Probe>("later"));
    NodeRef rlater = tree.root().children().back()->ref(), rfirst = first.ref();
    q.other = rfirst;
    q.queue_free();
    tree.flush_frees();
    EXPECT_TRUE(rlater);
    // Both outcomes are accepted: the sibling may go in the same flush, or in the next one if the
    // walk had already passed it.
    if (rfirst) tree.flush_frees();  // queued behind the walk: the next flush takes it
    EXPECT_FALSE(rfirst);
    EXPECT_TRUE(ra && rlater);
}

TEST(VirtualPointer, PadMovesFocusToTheNearestButtonAndPresses) {
    SceneTree tree;
    std::vector<std::string> pressed;
    auto make = [&](const char* n, float x, float y) -> Button& {
        auto& b = tree.root().add<Button>(n, n, Rect{x, y, 80, 30});
        // The list is captured by reference and has to outlive the buttons' presses; the name is a
        // pointer to a literal, so copying the pointer is enough.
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
        // Tells whether a node or the virtual pointer took the action, which is how a focus move
        // that finds no target is noticed.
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
    // The two moves before it go from right back to top and then down to the nearest button, at y
    // 200.
    EXPECT_EQ(tree.pointer().focus.get(), &below);
    // From y 200 the only button further down is the disabled one at 400, so the focus stays and
    // the action is left unconsumed.
    EXPECT_FALSE(send("gamepad_down")) << "the disabled button cannot take focus";
    send("gamepad_a");
    EXPECT_EQ(pressed, (std::vector<std::string>{"below"}));
    // Keys drive it only when asked.
    send("up");
    EXPECT_EQ(tree.pointer().focus.get(), &below);
    tree.pointer().keyboard_nav = true;
    // From (100, 200) the button straight above at (100, 100) is nearer than the one at (300,
    // 100), so the enter that follows presses "top".
    send("up");
    send("enter");
    EXPECT_EQ(pressed, (std::vector<std::string>{"below", "top"}));
}

}  // namespace
}  // namespace quelm
