// Delayed events: release timing, one release only, the forecast; and the status bars.
#include <gtest/gtest.h>

#include "core/delayed_events.h"
#include "display/status_bars.h"
#include "support/board_fixture.h"

namespace quelm {
namespace {

// Only name and tag are filled in. The tag lets a test tell which record came out of tick.
Action blast(const std::string& tag) {
    Action a;
    a.name = "delayed_damage_tile";
    a.tag = tag;
    return a;
}

// Game turns until the marker lets its record go (1 = the first turn after it was laid).
int release_turn(int64_t duration) {
    // Each tick call stands for one game turn and the count starts at 1, so a duration of 2 is
    // waited out on turns 1 and 2 and released on turn 3. A result of -1 means nothing came out
    // within ten turns.
    DelayedEvents ev;
    ev.add({1, 2, 3}, UnitRef{1, 0, 1}, duration, blast("x"));
    for (int turn = 1; turn <= 10; ++turn) {
        int pushed = 0;
        ev.tick([&](Action) { ++pushed; });
        if (pushed) return turn;
    }
    return -1;
}

TEST(DelayedEvents, ReleasedAtTheTurnAfterItsDuration) {
    EXPECT_EQ(release_turn(0), 1);
    EXPECT_EQ(release_turn(2), 3);
    EXPECT_EQ(release_turn(5), 6);
}

TEST(DelayedEvents, ReleasesACopyOnceAndStaysUntilRemoved) {
    DelayedEvents ev;
    const int id = ev.add({1, 4, 4}, UnitRef{1, 0, 1}, 0, blast("boom"));
    std::vector<Action> got;
    // Duration 0 releases on the first tick, and the other three ticks must add nothing.
    for (int i = 0; i < 4; ++i) ev.tick([&](Action a) { got.push_back(std::move(a)); });
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].name, "delayed_damage_tile");
    EXPECT_EQ(got[0].tag, "boom");
    EXPECT_EQ(got[0].delayed_node, id);  // the handler removes the marker by this id
    ASSERT_NE(ev.find(id), nullptr);
    // Release marks the marker as spent but leaves it in the list, so find still works until
    // remove is called with the same id.
    EXPECT_TRUE(ev.find(id)->spent);
    ev.remove(id);
    EXPECT_EQ(ev.find(id), nullptr);
    EXPECT_TRUE(ev.list().empty());
}

TEST(DelayedEvents, WithoutASourceNothingIsReleased) {
    DelayedEvents ev;
    // The zero duration makes the marker due on the first tick, so the default UnitRef is what
    // holds it back.
    ev.add({1, 0, 0}, UnitRef{}, 0, blast("x"));
    int pushed = 0;
    for (int i = 0; i < 3; ++i) ev.tick([&](Action) { ++pushed; });
    EXPECT_EQ(pushed, 0);
}

TEST(DelayedEvents, ARecordThatRemovesAnotherMarkerMidTickIsSafe) {
    DelayedEvents ev;
    const int a = ev.add({1, 0, 0}, UnitRef{1, 0, 1}, 0, blast("a"));
    const int b = ev.add({1, 1, 0}, UnitRef{1, 0, 1}, 0, blast("b"));
    std::vector<std::string> got;
    // The callback changes the event list while tick is still working through it. Marker a was
    // laid first and comes out first; b is removed before its turn and must not be released,
    // although it was due in the same tick.
    ev.tick([&](Action x) {
        got.push_back(x.tag);
        ev.remove(b);  // the handler of one strike clears the other
    });
    EXPECT_EQ(got, std::vector<std::string>{"a"});
    // Being released does not remove a, since only b was passed to remove.
    EXPECT_NE(ev.find(a), nullptr);
}

TEST(DelayedEvents, BrightOnlyWhenDueBeforeThePlayerActs) {
    test::TestUnit p;
    p.tick = 80;
    DelayedEvent due;
    due.duration = 0;
    p.speed = 10;  // 2 ticks left, the game 2 ticks: the turn comes first
    // A tie goes to the game turn: 2 ticks against 2 gives true, while 1 against 2 below gives
    // false.
    EXPECT_TRUE(turn_forecast(90, &p));
    EXPECT_TRUE(DelayedEvents::bright(due, 90, &p, false));
    p.speed = 20;  // 1 tick left: the player acts first
    EXPECT_FALSE(turn_forecast(90, &p));
    EXPECT_FALSE(DelayedEvents::bright(due, 90, &p, false));
    EXPECT_TRUE(DelayedEvents::bright(due, 90, &p, true));  // the game turn is running
    DelayedEvent waiting;
    waiting.duration = 1;
    // A running game turn overrides the forecast but not the duration, so a marker with a turn
    // left stays dim.
    EXPECT_FALSE(DelayedEvents::bright(waiting, 90, &p, true));
    EXPECT_FALSE(turn_forecast(90, nullptr));
}

TEST(StatusBars, LifeAndGloryTexts) {
    // The percentage is cut, not rounded: 37 of 120 is 30.8 and shows as 30%. Life below zero
    // shows as 0 in both places.
    EXPECT_EQ(life_text(37, 120), "[color=#ff8080]37 [color=#c0c0c0]/120 30%");
    EXPECT_EQ(life_text(120, 120), "[color=#ff8080]120 [color=#c0c0c0]/120 100%");
    EXPECT_EQ(life_text(-15, 250), "[color=#ff8080]0 [color=#c0c0c0]/250 0%");
    const std::string ankh = StatusBars::kAnkh;
    EXPECT_EQ(glory_label(3, 4), "[right]" + ankh + ankh + ankh + "  *4");
    // With no glory the symbols vanish but the two blanks before the multiplier stay.
    EXPECT_EQ(glory_label(0, 1), "[right]  *1");
}

TEST(StatusBars, FillsTintAndHiddenBars) {
    StatusBars bars;
    BarSource src;
    src.has_player = true;
    src.HP = 0;
    src.HP_max = 50;
    src.xp = 2;
    src.xp_needed = 8;
    src.tick = 80;
    src.speed = 10;
    src.tick_new = 90;
    // The lambda reads src by reference, so later changes to src reach the bars at their next call
    // without setting source again.
    bars.source = [&] { return src; };
    bars.update_bars();
    EXPECT_DOUBLE_EQ(bars.life_fill, 0.0);
    EXPECT_DOUBLE_EQ(bars.glory_fill, 0.25);
    EXPECT_TRUE(bars.texts_shown);
    bars.draw_speed();
    EXPECT_DOUBLE_EQ(bars.speed_fill, 0.9);
    // The tint and label follow the same forecast as the markers: speed 10 ties with the game turn
    // and turns them on, speed 20 lets the player act first and clears them.
    bars.update(0);
    EXPECT_TRUE(bars.speed_green);
    EXPECT_EQ(bars.turn_label, "[right]-> turn");
    src.speed = 20;
    bars.update(0);
    EXPECT_FALSE(bars.speed_green);
    EXPECT_EQ(bars.turn_label, "");
    src.game_turn_running = true;
    bars.draw_speed();
    EXPECT_DOUBLE_EQ(bars.speed_fill, 1.0);
    src.hide_big_bar = true;
    bars.update(0);  // the next frame hides the bars, the texts stay
    EXPECT_FALSE(bars.big_bars_shown);
    EXPECT_TRUE(bars.texts_shown);
}

}  // namespace
}  // namespace quelm
