/*
 * Checks the veil of squares that covers a screen change, the backdrop colours and the whole path
 * of a transition. Root::transition() asks the factory, which hangs a veil under the overlay node;
 * when the veil has run out, its callback calls Root::new_screen(), and that ends in the factory's
 * build(). The Veil tests step a veil by hand, while the TransitionRoot tests move it through the
 * tree's update() and flush_frees().
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/transition.h"
#include "core/root.h"
#include "platform/widgets.h"
#include "support/test_game.h"

namespace quelm {
namespace {

// Frames until the veil reports both lists empty (counted on the veil itself).
int frames_to_empty(Veil& v, int cap = 1000) {
    while ((v.untouched() || v.half_done()) && v.frames() < cap) v.step();
    // The veil's own counter is returned, so steps made before the call are included. A veil that
    // does not end gives the cap and fails the comparison instead of hanging.
    return v.frames();
}

TEST(Veil, FrameCountsPerKindAndSpeed) {
    struct Case {
        Veil::Kind kind;
        bool fast;
        int grids;
        int frames;
    };
    // A fast Transition finishes up to 10 squares per frame, and squares touched in a frame are
    // finished in a later one: 200 / 10 + 1 = 21 frames. A second grid adds 10 frames to a fast
    // FadeOut (11 to 21) and 17 to a slow one (18 to 35).
    const Case cases[] = {
        {Veil::Kind::Transition, false, 1, 51}, {Veil::Kind::Transition, true, 1, 21},
        {Veil::Kind::FadeOut, false, 1, 18},    {Veil::Kind::FadeOut, true, 1, 11},
        {Veil::Kind::FadeOut, false, 2, 35},    {Veil::Kind::FadeOut, true, 2, 21},
        {Veil::Kind::FadeIn, false, 1, 18},     {Veil::Kind::FadeIn, true, 1, 11},
    };
    for (const Case& c : cases) {
        Veil v("v", c.kind, [&] { return c.fast; }, 7);
        for (int g = 0; g < c.grids; ++g) v.lay_grid();
        EXPECT_EQ(v.squares().size(), size_t(200 * c.grids));
        EXPECT_EQ(frames_to_empty(v), c.frames) << int(c.kind) << " fast " << c.fast << " grids " << c.grids;
    }
}

TEST(Veil, EndStates) {
    Veil out("out", Veil::Kind::FadeOut, {}, 1);
    out.fade_out();
    for (const auto& sq : out.squares()) EXPECT_FLOAT_EQ(sq.opacity, 1.f);
    frames_to_empty(out);
    // A finished fade-out hides itself, unlike the fade-in below, which stays visible and
    // therefore has to ignore the mouse to let clicks through.
    EXPECT_FALSE(out.visible);
    for (const auto& sq : out.squares()) EXPECT_TRUE(sq.freed);
    // Squares laid later are never seen.
    out.fade_out();
    frames_to_empty(out);
    EXPECT_FALSE(out.visible);

    Veil in("in", Veil::Kind::FadeIn, {}, 1);
    in.fade_in();
    in.step();
    size_t light = 0;
    for (const auto& sq : in.squares()) light += sq.opacity == 0.1f;
    // One step lightens 24 of the 200 squares to 0.1; by the end all of them rest at 0.3.
    EXPECT_EQ(light, 24u);
    frames_to_empty(in);
    EXPECT_TRUE(in.visible);  // it stays until its screen goes
    for (const auto& sq : in.squares()) EXPECT_FLOAT_EQ(sq.opacity, 0.3f);
    EXPECT_EQ(in.mouse_filter, MouseFilter::Ignore);
}

TEST(Veil, SpeedSettingIsReadEveryFrame) {
    bool fast = false;
    Veil v("v", Veil::Kind::Transition, [&] { return fast; }, 3);
    v.lay_grid();
    v.step();
    EXPECT_EQ(v.untouched(), 192u);  // 8 per frame
    fast = true;
    v.step();
    EXPECT_EQ(v.untouched(), 172u);  // 20 per frame from the next frame on
    // The second frame finishes the 8 squares of the first, fewer than its limit of 10, and
    // touches 20 new ones, so 20 are half done and 8 are black.
    EXPECT_EQ(v.half_done(), 20u);  // up to 10 finished: all 8 of the first frame
    size_t black = 0;
    for (const auto& sq : v.squares()) black += sq.opacity == 1.f;
    EXPECT_EQ(black, 8u);
}

TEST(Backdrop, TableColoursAndUnknownKeepsTheLast) {
    std::string value = "lightblue";
    Backdrop b([&] { return value; });
    b.update(0);
    EXPECT_EQ(b.color, (Color{13, 51, 51, 255}));
    value = "mauve";
    // The name is read through the lambda at each update; one without a table entry leaves the
    // colour of "lightblue" in place.
    b.update(0);
    EXPECT_EQ(b.color, (Color{13, 51, 51, 255}));
    value = "black";
    b.update(0);
    EXPECT_EQ(b.color, kBlack);
    for (const char* name : {"brown", "green", "blue", "grey", "red", "lightbrown", "lightpurp"})
        EXPECT_TRUE(Backdrop::color_of(name).has_value()) << name;
    EXPECT_EQ(*Backdrop::color_of("red"), (Color{51, 13, 13, 255}));
}

// The app's side of the root: transitions under an overlay node of the tree.
struct Factory : IScreenFactory {
    // Both pointers are filled in by the fixture after construction: Root takes the factory in its
    // constructor, so the factory can learn of the Root only afterwards.
    Node* overlay = nullptr;
    Root* root = nullptr;
    bool fast = false;
    std::vector<std::string> built;
    void start_transition(const std::string& label) override {
        // Nothing is switched here. The last lambda runs when the veil ends and only then hands
        // the label to the Root.
        start_screen_transition(*overlay, label, [this] { return fast; }, 99,
                                [this](const std::string& l) { root->new_screen(l); });
    }
    void reset_buttons() override {}
    void free_current() override {}
    void build(const std::string& label) override { built.push_back(label); }
    void quit() override {}
};

class TransitionRoot : public TestGame {
protected:
    SceneTree tree;
    Factory factory;
    std::unique_ptr<Root> root;
    Node* overlay = nullptr;

    void SetUp() override {
        TestGame::SetUp();
        overlay = &tree.root().add<Node>("Overlay");
        factory.overlay = overlay;
        root = std::make_unique<Root>(services(), factory);
        factory.root = root.get();
    }
    // Runs up to n frames and returns how many it took until no transition was left, 0 if none was
    // running. The flush belongs to the frame: it removes a veil that has freed itself.
    int run_frames(int n) {
        int frames = 0;
        for (; frames < n && running_transition(*overlay); ++frames) {
            tree.update(1.0 / 60);
            tree.flush_frees();
        }
        return frames;
    }
};

TEST_F(TransitionRoot, SwitchesOnceAtTheLastFrameAndIgnoresASecondRequest) {
    root->transition("game");
    ASSERT_NE(running_transition(*overlay), nullptr);
    for (int i = 0; i < 50; ++i) {
        tree.update(1.0 / 60);
        tree.flush_frees();
        if (i == 10) root->transition("game");  // while one runs: ignored
        if (i == 20) root->transition("score");
    }
    // Fifty frames have run and nothing is built yet; the slow Transition takes 51, so exactly one
    // more is needed. The requests made at frames 10 and 20 leave no trace: only one "game" is
    // built.
    EXPECT_TRUE(factory.built.empty());
    EXPECT_EQ(run_frames(10), 1);
    EXPECT_EQ(factory.built, std::vector<std::string>{"game"});
    EXPECT_EQ(root->current_screen_label, "game");
    EXPECT_TRUE(overlay->children().empty());  // the veil freed itself

    // The next request after the end starts a new one.
    factory.fast = true;
    root->transition("score");
    EXPECT_EQ(run_frames(100), 21);
    EXPECT_EQ(factory.built, (std::vector<std::string>{"game", "score"}));
}

// The same click at (20, 20), inside the button's rectangle, is sent twice: during the transition
// the veil takes it, and after the veil is gone it reaches the button.
TEST_F(TransitionRoot, TheVeilCatchesThePointer) {
    int presses = 0;
    auto& b = tree.root().add<Button>("Below", "x", Rect{10, 10, 50, 50});
    b.on_pressed = [&] { ++presses; };
    root->transition("game");
    for (bool down : {true, false}) {
        InputEvent ev = InputEvent::make_mouse_button(MouseButton::Left, down, {20, 20});
        tree.dispatch(ev);
    }
    EXPECT_EQ(presses, 0);
    run_frames(100);
    for (bool down : {true, false}) {
        InputEvent ev = InputEvent::make_mouse_button(MouseButton::Left, down, {20, 20});
        tree.dispatch(ev);
    }
    EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace quelm
