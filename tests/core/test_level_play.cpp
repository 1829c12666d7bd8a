// The level's play state without any screen: game turns, delayed markers, the floor
// cleared once, and what a press on the board does.
#include <gtest/gtest.h>

#include <span>

#include <algorithm>

#include "core/level_play.h"
#include "test_engine_support.h"

namespace quelm::testing {
namespace {

Item named(const std::string& name) {
    Item it;
    it.name = name;
    return it;
}

// Counts lines that contain the text, not occurrences, so a repeat folded into one line with x2
// counts once.
int count(std::span<const std::string> log, const std::string& text) {
    return static_cast<int>(std::ranges::count_if(log, [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

struct ShownItems : IDisplay {
    std::vector<std::string> items;
    void spawn_display(const Json&, const std::string&) override {}
    void spawn_display_unit(const UnitType&, const std::string&) override {}
    void spawn_display_item(const Item& item) override { items.push_back(item.name); }
    void unit_kinds_changed() override {}
};

// No level screen at all: the game goes on by the engine's steps alone.
struct Screenless : EngineWorld {
    Screenless() {
        s.game = nullptr;
        play->view = nullptr;
    }
    // Marks a game turn as due and runs a single engine step. Records that the turn queues wait
    // for a later step, which is why tests call step_once again.
    void run_due_game_turn() {
        s.scheduler->is_game_active = true;
        s.engine->step_once();
    }
};

TEST(LevelPlay, GameTurnsCountAndReleaseDelayedMarkersWithoutAScreen) {
    Screenless w;
    TestUnit& bob = w.add("Bob", "player", 0, 0);
    // A delay of 1 outlasts the first game turn and goes off in the second, which queues the
    // message. The step after that writes it to the log.
    const int id = w.play->delayed_events.add(w.level->tile_ref(3, 3), bob.self, 1, message("boom"));
    w.run_due_game_turn();
    EXPECT_EQ(w.play->turn_number(), 1);
    EXPECT_EQ(w.play->stats().game_turns, 1);
    EXPECT_EQ(w.events.calls, std::vector<std::string>{"turn"});
    EXPECT_FALSE(w.play->delayed_events.find(id)->spent) << "one game turn left on it";
    w.run_due_game_turn();
    // Asserted first, since the next line dereferences the result. A spent marker can still be
    // found by its id.
    ASSERT_NE(w.play->delayed_events.find(id), nullptr);
    EXPECT_TRUE(w.play->delayed_events.find(id)->spent);
    w.s.engine->step_once();  // the released record
    EXPECT_EQ(count(w.log(), "boom"), 1);
    w.run_due_game_turn();
    w.s.engine->step_once();
    EXPECT_EQ(count(w.log(), "boom"), 1) << "a marker goes off once";
    EXPECT_EQ(w.play->turn_number(), 3);
}

TEST(LevelPlay, CountsAcrossFloorsWhereItIsToldTo) {
    Screenless w;
    w.add("Bob", "player", 0, 0);
    LevelRunStats run;
    run.game_turns = 7;
    // With run_stats set, the turn is added to the caller's figures, from 7 to 8, while
    // turn_number still belongs to this level.
    w.play->run_stats = &run;
    w.run_due_game_turn();
    EXPECT_EQ(run.game_turns, 8);
    EXPECT_EQ(w.play->turn_number(), 1) << "the level's own count starts at its first turn";
}

// The floor counts as cleared when enemies have been placed and none is left alive. The row with
// nobody placed has an empty enemy list too, and shows that this alone is not enough.
struct ClearCase {
    const char* name;
    bool enemy_placed, foe_left;
    bool cleared;
};

class FloorCleared : public ::testing::TestWithParam<ClearCase> {};

TEST_P(FloorCleared, OnceWhenTheLastFoeIsGone) {
    const ClearCase& c = GetParam();
    Screenless w;
    TestUnit& bob = w.add("Bob", "player", 0, 0);
    Buff vines;
    vines.name = "Entangle";
    bob.Buffs.push_back(vines);
    TestUnit& rat = w.add("Rat", "enemy", 5, 5);
    // The rat is moved between the lists by hand, so the play has to find the kill in Enemies_Dead
    // and not through a death event.
    if (!c.foe_left) {
        w.level->Enemies.clear();
        w.level->Enemies_Dead.push_back(rat.self);
    }
    w.play->enemy_placed = c.enemy_placed;
    // The second turn proves that clearing happens once: the log line must not appear again and
    // the kill must not be added twice.
    w.play->new_turn();
    w.play->new_turn();
    EXPECT_EQ(w.play->floor_cleared(), c.cleared);
    EXPECT_EQ(count(w.log(), "Vanquished!"), c.cleared ? 1 : 0);
    EXPECT_EQ(count(w.log(), "entangling vines"), c.cleared ? 1 : 0);
    EXPECT_EQ(bob.range_move, c.cleared ? 30 : 1);
    // The removal of the vines is queued as a record and not carried out at once, so the test
    // searches the effect queue.
    const bool undone = std::ranges::any_of(w.s.engine->queue_effects, [](const Action& a) {
        return a.name == "remove_buff" && a.buff && a.buff->name == "Entangle";
    });
    EXPECT_EQ(undone, c.cleared);
    EXPECT_EQ(w.play->stats().kills, c.foe_left ? 0 : 1) << "a kill counts once";
}

INSTANTIATE_TEST_SUITE_P(Cases, FloorCleared,
                         ::testing::Values(ClearCase{"cleared", true, false, true},
                                           ClearCase{"foe_left", true, true, false},
                                           ClearCase{"nobody_placed_yet", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LevelPlay, APressStepsOrPicksUpWhatFitsTheBag) {
    Screenless w;
    ShownItems shown;
    w.s.display = &shown;
    TestUnit& bob = w.add("Bob", "player", 0, 0);
    // One place is free, so the axe fits and the bow stays on the tile, which is then marked as
    // refused.
    std::vector<Item> bag(kBagSize - 1, named("stone"));
    bob.bag = &bag;
    w.level->tile(0, 0)->pile = {named("axe"), named("bow")};
    w.play->tile_pressed(bob.residence, false);
    ASSERT_EQ(bag.size(), static_cast<size_t>(kBagSize));
    EXPECT_EQ(bag.back().name, "axe");
    ASSERT_EQ(w.level->tile(0, 0)->pile.size(), 1u);
    EXPECT_EQ(w.level->tile(0, 0)->pile[0].name, "bow");
    EXPECT_TRUE(w.play->pile_refused(bob.residence));
    EXPECT_EQ(count(w.log(), "Bag is full"), 1);
    EXPECT_EQ(shown.items, std::vector<std::string>{"axe"}) << "the picked item's pop-up";
    EXPECT_EQ(w.events.calls, std::vector<std::string>{"move Bob 0,0>0,0"}) << "then a stand-still";

    // A press beside the player is a step there.
    w.events.calls.clear();
    // Puts the engine back to idle with an empty queue, so that the second press is not held up by
    // the first.
    w.s.engine->ACTIVE = false;
    w.s.engine->queue.clear();
    w.play->tile_pressed(w.level->tile_ref(1, 0), false);
    EXPECT_EQ(w.events.calls, std::vector<std::string>{"move Bob 0,0>1,0"});
    EXPECT_FALSE(w.play->pile_refused(w.level->tile_ref(1, 0)));
}

TEST(LevelPlay, AnEndedPlayTakesNoTurn) {
    Screenless w;
    w.add("Bob", "player", 0, 0);
    LevelPlay* ended = w.play;
    w.s.current->end_play();
    EXPECT_EQ(w.s.current->play(), nullptr);
    // Called directly on the ended play and then through the engine; neither way counts a turn or
    // sends a turn event.
    ended->new_turn();
    w.run_due_game_turn();
    EXPECT_EQ(ended->turn_number(), 0);
    EXPECT_TRUE(w.events.calls.empty());
}

}  // namespace
}  // namespace quelm::testing
