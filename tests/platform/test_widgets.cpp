/*
 * Runs the scene tree and its widgets without a window and checks what they do over time, on input
 * and when drawn. Time passes when step() updates the tree, input arrives through dispatched
 * events, and drawing is read back from the calls a NullCanvas recorded. Each test builds its own
 * tree, so no state passes between tests. Nodes expected to disappear are watched through a
 * NodeRef, which tests false once its node is gone, because the plain reference from add() dangles
 * by then.
 */
#include <gtest/gtest.h>

#include "platform/headless/null_canvas.h"
#include "platform/widgets.h"

namespace quelm {
namespace {

constexpr double kDt = 1.0 / 60;

// One frame is an update and then a flush, so a node that calls queue_free() during an update is
// gone before the next one starts. At the default dt, 15 frames make 0.25 s.
void step(SceneTree& tree, int frames, double dt = kDt) {
    for (int i = 0; i < frames; ++i) {
        tree.update(dt);
        tree.flush_frees();
    }
}

// The intervals end between frames, so rounding in the summed dt cannot shift a firing. The 0.49 s
// one-shot is still waiting after 29 frames (0.483 s) and fires on the 30th (0.5 s).
TEST(Timer, OneShotAndRepeatFireOnTheRightFrames) {
    SceneTree tree;
    auto& once = tree.root().add<Timer>("once", 0.49, true);
    auto& again = tree.root().add<Timer>("again", 0.24, false);
    int fired_once = 0, fired_again = 0;
    once.on_timeout = [&] { ++fired_once; };
    again.on_timeout = [&] { ++fired_again; };
    step(tree, 10);
    EXPECT_EQ(fired_once + fired_again, 0) << "timers do not run until started";
    once.start();
    again.start();
    EXPECT_NEAR(*tree.next_deadline(), 0.24, 1e-9);
    step(tree, 29);
    EXPECT_EQ(fired_once, 0);
    step(tree, 1);  // 30 frames = 0.5 s
    EXPECT_EQ(fired_once, 1);
    EXPECT_TRUE(once.is_stopped());
    // The 0.24 s timer first fires on frame 15 (0.25 s) and has fired twice by frame 30. After 90
    // frames, or 1.5 s, it stands at 6.
    EXPECT_EQ(fired_again, 2);
    step(tree, 60);
    EXPECT_EQ(fired_once, 1);
    EXPECT_EQ(fired_again, 6);
    again.stop();
    EXPECT_FALSE(tree.next_deadline().has_value());
}

// A repeating 0.1 s timer would fire several times in 30 frames (0.5 s). The count stays at 1
// because the callback queues the free and the flush ending that same frame removes the timer.
TEST(Timer, CanFreeItselfFromItsTimeout) {
    SceneTree tree;
    auto& t = tree.root().add<Timer>("t", 0.1, false);
    NodeRef r = t.ref();
    int fired = 0;
    t.on_timeout = [&] {
        ++fired;
        r.get()->queue_free();
    };
    t.start();
    step(tree, 30);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(r);
}

// The three tracks start together and end apart: opacity at 0.5 s, position at 1.0 s, and tint at
// 1.5 s, its 0.5 s delay plus 1.0 s. on_finished waits for the last one, so it is still unset at
// 0.75 s and set after 95 frames (1.58 s).
TEST(Tween, MovesFadesAndTintsWithEasingThenFreesItself) {
    SceneTree tree;
    auto& target = tree.root().add<Node>("target");
    target.position = {0, 0};
    auto& tw = tree.root().add<Tween>();
    NodeRef tw_ref = tw.ref();
    bool done = false;
    tw.position(target.ref(), {100, 50}, 1.0)
        .opacity(target.ref(), 0.0f, 0.5, Ease::In)
        .tint(target.ref(), Color{0, 0, 0, 255}, 1.0, Ease::Out, 0.5);
    tw.on_finished = [&] { done = true; };
    EXPECT_TRUE(tree.is_animating());
    step(tree, 15);  // 0.25 s
    EXPECT_NEAR(target.position.x, 25, 0.01);
    EXPECT_NEAR(target.position.y, 12.5, 0.01);
    EXPECT_NEAR(target.opacity, 1 - 0.25, 0.01);  // ease in: (0.5)^2
    EXPECT_EQ(target.modulate, kWhite) << "the tint waits for its delay";
    step(tree, 30);  // 0.75 s: tint at 0.25 of its time, ease out 1-(0.75)^2 = 0.4375
    EXPECT_NEAR(target.modulate.r, 255 * (1 - 0.4375), 1.0);
    EXPECT_FLOAT_EQ(target.opacity, 0);
    EXPECT_FALSE(done);
    step(tree, 50);
    EXPECT_TRUE(done);
    EXPECT_EQ(target.position, (Vec2{100, 50}));
    EXPECT_EQ(target.modulate, (Color{0, 0, 0, 255}));
    EXPECT_FALSE(tw_ref);
    EXPECT_FALSE(tree.is_animating());
}

TEST(Tween, ATargetFreedMidwayEndsItsTrackQuietly) {
    SceneTree tree;
    auto& target = tree.root().add<Node>("target");
    auto& tw = tree.root().add<Tween>();
    bool done = false;
    tw.on_finished = [&] { done = true; };
    tw.position(target.ref(), {10, 10}, 1.0);
    step(tree, 10);
    // The target goes in the flush of the next frame, so the second frame is the first update to
    // find it gone. That ends the tween's one track about 0.2 s into its 1.0 s, and on_finished
    // runs.
    target.queue_free();
    step(tree, 2);
    EXPECT_TRUE(done);
}

TEST(EaseCurves, EndsAndMidpoints) {
    for (Ease e : {Ease::Linear, Ease::In, Ease::Out, Ease::InOut}) {
        EXPECT_DOUBLE_EQ(ease(e, 0), 0);
        EXPECT_DOUBLE_EQ(ease(e, 1), 1);
        EXPECT_DOUBLE_EQ(ease(e, 2), 1) << "clamped";
    }
    EXPECT_DOUBLE_EQ(ease(Ease::InOut, 0.5), 0.5);
    EXPECT_LT(ease(Ease::In, 0.5), 0.5);
    EXPECT_GT(ease(Ease::Out, 0.5), 0.5);
}

// The move comes first so that the tree knows what is under p before the button goes down. The
// events are named variables because dispatch() writes to them, as the consumed flag of a key
// event shows further down.
void click(SceneTree& tree, Vec2 p) {
    InputEvent m = InputEvent::make_mouse_move(p);
    InputEvent d = InputEvent::make_mouse_button(MouseButton::Left, true, p);
    InputEvent u = InputEvent::make_mouse_button(MouseButton::Left, false, p);
    tree.dispatch(m);
    tree.dispatch(d);
    tree.dispatch(u);
}

// A press is counted on the release, which must also land inside the rect. Disabling closes both
// routes to on_pressed, the mouse and a direct activate().
TEST(ButtonWidget, PressesOnReleaseInsideAndNotWhenDisabled) {
    SceneTree tree;
    auto& b = tree.root().add<Button>("b", "Go", Rect{10, 10, 100, 30});
    int presses = 0;
    b.on_pressed = [&] { ++presses; };
    click(tree, {20, 20});
    EXPECT_EQ(presses, 1);
    // Pressed inside, released outside: no press.
    InputEvent d = InputEvent::make_mouse_button(MouseButton::Left, true, {20, 20});
    InputEvent u = InputEvent::make_mouse_button(MouseButton::Left, false, {300, 300});
    tree.dispatch(d);
    tree.dispatch(u);
    EXPECT_EQ(presses, 1);
    b.disabled = true;
    click(tree, {20, 20});
    b.activate();
    EXPECT_EQ(presses, 1);
}

TEST(ButtonWidget, CallbackMayFreeItsOwnButton) {
    SceneTree tree;
    auto& b = tree.root().add<Button>("b", "Go", Rect{0, 0, 50, 50});
    NodeRef r = b.ref();
    // The callback runs while the button is still handling the release. queue_free() leaves the
    // button alive until flush_frees(), so that handling can finish; the ref still being true
    // before the flush checks this.
    b.on_pressed = [r] { r.get()->queue_free(); };
    click(tree, {5, 5});
    ASSERT_TRUE(r);
    tree.flush_frees();
    EXPECT_FALSE(r);
    EXPECT_FALSE(tree.hovered()) << "the hover moved off the freed button";
}

TEST(TextInputWidget, TypesEditsAndKeepsKeysFromTheGame) {
    SceneTree tree;
    auto& field = tree.root().add<TextInput>("search", Rect{0, 0, 200, 24});
    field.max_chars = 5;
    field.lowercase = true;
    std::vector<std::string> changes;
    field.on_changed = [&](const std::string& t) { changes.push_back(t); };
    InputEvent t0 = InputEvent::make_text("x");
    tree.dispatch(t0);
    EXPECT_EQ(field.text(), "") << "not focused yet";
    click(tree, {5, 5});
    ASSERT_TRUE(field.focused());
    InputEvent t1 = InputEvent::make_text("AbÉ");
    tree.dispatch(t1);
    EXPECT_EQ(field.text(), "abÉ") << "ASCII lower-casing only";
    InputEvent left = InputEvent::make_key(Key::Left, true);
    // The caret stands at 3, after the É. Left moves it to 2, and Backspace then removes the b
    // before it, which leaves it at 1.
    tree.dispatch(left);
    InputEvent bs = InputEvent::make_key(Key::Backspace, true);
    tree.dispatch(bs);
    EXPECT_EQ(field.text(), "aÉ");
    EXPECT_EQ(field.caret(), 1u);
    // Two of the five code points are in use, so w, x and y go in at the caret, between a and É,
    // and z is dropped.
    InputEvent t2 = InputEvent::make_text("wxyz");
    tree.dispatch(t2);
    EXPECT_EQ(field.text(), "awxyÉ") << "at most five code points";
    InputEvent key_i = InputEvent::make_key(Key::I, true);
    key_i.action = "i";
    tree.dispatch(key_i);
    EXPECT_TRUE(key_i.consumed);
    EXPECT_EQ(changes.size(), 3u);
    click(tree, {500, 500});
    EXPECT_FALSE(field.focused());
}

TEST(ScrollViewWidget, WheelScrollsWithinItsContentAndClips) {
    SceneTree tree;
    auto& sv = tree.root().add<ScrollView>("log", Rect{0, 0, 100, 100});
    for (int i = 0; i < 10; ++i) {
        auto& row = sv.content().add<Panel>("row", Rect{0, float(i) * 30, 100, 30});
        row.mouse_filter = MouseFilter::Ignore;
    }
    EXPECT_FLOAT_EQ(sv.max_scroll(), 200);
    InputEvent m = InputEvent::make_mouse_move({50, 50});
    tree.dispatch(m);
    for (int i = 0; i < 3; ++i) {
        InputEvent w = InputEvent::make_wheel(-1, {50, 50});
        tree.dispatch(w);
    }
    // Three notches make 96, so each moves 32. Ten more would reach 416, but ten rows of 30 in a
    // view of 100 leave 200 to scroll, and the offset stops there.
    EXPECT_FLOAT_EQ(sv.scroll(), 96);
    for (int i = 0; i < 10; ++i) {
        InputEvent w = InputEvent::make_wheel(-1, {50, 50});
        tree.dispatch(w);
    }
    EXPECT_FLOAT_EQ(sv.scroll(), 200);
    NullCanvas canvas;
    tree.draw(canvas);
    EXPECT_EQ(canvas.calls.front().kind, DrawCall::Kind::Clip);
    EXPECT_EQ(canvas.calls.front().rect, (Rect{0, 0, 100, 100}));
}

TEST(RichLabelWidget, LaysOutOncePerTextAndDrawsColouredRuns) {
    SceneTree tree;
    auto& l = tree.root().add<RichLabel>("l", "[color=#ff0000]red[/color] [img]Pev_Sprite/a.png[/img]", Vec2{300, 40});
    NullCanvas canvas;
    // Repeated draws reuse the layout, and set_text() makes the next draw build a new one, so the
    // count follows text changes and not frames.
    for (int i = 0; i < 5; ++i) tree.draw(canvas);
    EXPECT_EQ(l.layout_count(), 1);
    l.set_text("other");
    tree.draw(canvas);
    EXPECT_EQ(l.layout_count(), 2);
    canvas.clear();
    l.set_text("[color=#ff0000]red[/color] [img]Pev_Sprite/a.png[/img]");
    tree.draw(canvas);
    // The two runs are the coloured word and the space between its closing tag and the image.
    ASSERT_EQ(canvas.count(DrawCall::Kind::Text), 2);
    EXPECT_EQ(canvas.calls[0].text, "red");
    EXPECT_EQ(canvas.calls[0].color, (Color{255, 0, 0, 255}));
    EXPECT_EQ(canvas.count(DrawCall::Kind::Texture), 1);
}

TEST(RichLabelWidget, ALogTallerThanItsLabelShowsItsNewestLinesInsideIt) {
    SceneTree tree;
    // Font 16 lines are 20 high: three fit in 60.
    auto& l = tree.root().add<RichLabel>("log", "one\ntwo\nthree\nfour\nfive", Vec2{300, 60}, Font{16});
    l.position = {10, 100};
    NullCanvas canvas;
    tree.draw(canvas);
    EXPECT_EQ(canvas.count(DrawCall::Kind::Text), 5) << "a plain label draws every line";
    // Five lines need 100 and the label has 60, so the first two are left out and the others sit
    // at y 100, 120 and 140. The last one ends at 160, exactly on the label's lower edge.
    l.keep_last_lines = true;
    canvas.clear();
    tree.draw(canvas);
    std::vector<std::string> shown;
    for (const DrawCall& c : canvas.calls)
        if (c.kind == DrawCall::Kind::Text) {
            shown.push_back(c.text);
            EXPECT_GE(c.rect.y, 100);
            EXPECT_LE(c.rect.y + 20, 160);
        }
    EXPECT_EQ(shown, (std::vector<std::string>{"three", "four", "five"}));
    l.set_text("short");
    canvas.clear();
    tree.draw(canvas);
    ASSERT_EQ(canvas.count(DrawCall::Kind::Text), 1);
    EXPECT_EQ(canvas.calls[0].rect.y, 100) << "text that fits stays at the top";
}

TEST(AnimatedSpriteWidget, SheetFramesOrABurstWhenTheSheetIsMissing) {
    SceneTree tree;
    NullCanvas canvas;
    canvas.add_texture("fx/sheet.png", {128, 64});
    // Cells of 32 by 32 cut the 128 by 64 sheet into 4 columns and 2 rows, which gives the 8
    // frames. Frame 5 is the second cell of the second row.
    auto& sheet = tree.root().add<AnimatedSprite>("s", "fx/sheet.png", Vec2{32, 32}, 8, 10.0);
    auto& burst = tree.root().add<AnimatedSprite>("b", "fx/missing", Vec2{32, 32}, 6, 30.0);
    burst.free_on_finish = true;
    NodeRef burst_ref = burst.ref();
    int finished = 0;
    burst.on_finished = [&] { ++finished; };
    step(tree, 31);  // 0.52 s: sheet frame 5 (second row), burst done at 0.2 s
    EXPECT_EQ(sheet.frame(), 5);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(burst_ref);
    tree.draw(canvas);
    ASSERT_EQ(canvas.count(DrawCall::Kind::Texture), 1);
    EXPECT_EQ(canvas.calls[0].rect, (Rect{0, 0, 32, 32}));

    // The first burst freed itself before anything was drawn, so a new one is added and drawn
    // without stepping, while it is still alive.
    auto& burst2 = tree.root().add<AnimatedSprite>("b2", "fx/missing", Vec2{32, 32}, 6, 30.0);
    (void)burst2;
    canvas.clear();
    tree.draw(canvas);
    EXPECT_GT(canvas.count(DrawCall::Kind::Circle), 0) << "the procedural burst";
    EXPECT_EQ(canvas.calls.back().color.r, burst_color("fx/missing").r);
}

TEST(ProgressBarWidget, FillFollowsTheRatio) {
    SceneTree tree;
    auto& bar = tree.root().add<ProgressBar>("hp", Rect{0, 0, 200, 10}, 40);
    bar.value = 10;
    NullCanvas canvas;
    tree.draw(canvas);
    EXPECT_EQ(canvas.calls[1].rect.w, 50);
    bar.value = 99;
    EXPECT_DOUBLE_EQ(bar.ratio(), 1);
    // A maximum of zero gives a ratio of 0 instead of a division by zero. A value above the
    // maximum, such as 99 of 40, is held at 1.
    bar.max_value = 0;
    EXPECT_DOUBLE_EQ(bar.ratio(), 0);
}

// The glyph is the first two letters of the record's name, capital then small: "slot_off" loses
// its prefix and gives "Of". A name without letters gives "?". The shape goes by folder or prefix,
// so Weapons and Icon_Class_ give a diamond, Enemies and Icon_God_ a disc.
TEST(FallbackArt, SamePathSameArtNamedAfterTheRecordShapedByKind) {
    using Shape = FallbackArt::Shape;
    FallbackArt a = fallback_art("Pev_Sprite/Units/wolf_grey.png");
    FallbackArt b = fallback_art("Pev_Sprite/Units/wolf_grey.png");
    EXPECT_EQ(a.color, b.color);
    EXPECT_EQ(a.shape, b.shape);
    EXPECT_EQ(a.glyph, "Wo");
    struct Case {
        const char* path;
        const char* glyph;
        Shape shape;
    };
    // The "Icon_" of the file name names no record: the letters come after the kind's prefix.
    for (const Case& c : {Case{"Pev_Sprite/UI/Icon_Race_Stran.png", "St", Shape::Square},
                          Case{"Pev_Sprite/UI/Icon_Class_Amir.png", "Am", Shape::Diamond},
                          Case{"Pev_Sprite/UI/Icon_God_Ashem.png", "As", Shape::Disc},
                          Case{"Pev_Sprite/Player/Player_Stran3.png", "St", Shape::Disc},
                          Case{"Pev_Sprite/UI/SlotChest.png", "Ch", Shape::Square},
                          Case{"Pev_Sprite/UI/slot_off.png", "Of", Shape::Square},
                          Case{"Pev_Sprite/Weapons/PilumAmir.png", "Pi", Shape::Diamond},
                          Case{"Pev_Sprite/Enemies/golden_wretch.png", "Go", Shape::Disc},
                          Case{"x/_.png", "?", Shape::Square}, Case{"x/__", "?", Shape::Square}}) {
        const FallbackArt f = fallback_art(c.path);
        EXPECT_EQ(f.glyph, c.glyph) << c.path;
        EXPECT_EQ(f.shape, c.shape) << c.path;
    }
    EXPECT_NE(fallback_art("Pev_Sprite/UI/Icon_Race_Stran.png").glyph, fallback_art("Pev_Sprite/UI/Icon_Race_Ihra.png").glyph);
    // A relative path is joined to the root, while one that begins with ".." or a slash gives no
    // value.
    EXPECT_EQ(resolve_resource("/res", "a/b.png"), std::optional<std::string>("/res/a/b.png"));
    EXPECT_FALSE(resolve_resource("/res", "../b.png"));
    EXPECT_FALSE(resolve_resource("/res", "/etc/passwd"));
}

}  // namespace
}  // namespace quelm
