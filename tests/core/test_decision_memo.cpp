// Kept decisions: given again on an unchanged board, worked out afresh after any change
// a decision reads, and leaving the route weights as deciding would.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/turn_engine.h"
#include "core/turn_scheduler.h"
#include "core/ui_state.h"
#include "core/unit_decisions.h"
#include "support/board_fixture.h"
#include "test_engine_support.h"

using namespace quelm;
using quelm::test::BoardFixture;

namespace {

std::string show(const QueueEntry& e) {
    auto tile = [](TileRef t) { return std::to_string(t.x) + "," + std::to_string(t.y); };
    return e.kind + " " + tile(e.start) + ">" + tile(e.end) + " r" + std::to_string(e.range) + " a" +
           std::to_string(e.actor.index) + " t" + std::to_string(e.target.index) + (e.target ? "" : "-");
}

// Moves a unit as a step does: both sides of the link.
void move(BoardFixture& b, char c, int x, int y) { ASSERT_TRUE(b.level.place(b.ref(c), b.at(x, y))); }

// Makes a tile a drawn wall the way the game retiles.
void wall(BoardFixture& b, int x, int y) {
    b.tile(x, y).kind = TileType::WALL;
    b.tile(x, y).drawn = true;
    b.level.update_type(b.at(x, y), b.rng);
}

}  // namespace

TEST(DecisionMemo, EachChangeADecisionReadsGivesTheFreshDecision) {
    struct Case {
        const char* why;
        std::vector<std::string> map;
        char actor;
        const char* order;
        std::function<void(BoardFixture&)> change;
        const char* order_after = nullptr;  // the allies' order after the change, when it changes
        int reach = 1;                      // the actor's reach before the change
    };
    const std::vector<Case> cases = {
        {"an opponent steps into reach", {"@.....A"}, 'A', "attack", [](BoardFixture& b) { move(b, '@', 5, 0); }},
        {"the opponent aimed at dies", {"@.A.b"}, 'A', "attack", [](BoardFixture& b) { b.unit('@').HP = 0.5; }},
        {"the opponent aimed at leaves the list", {"@.A.b"}, 'A', "attack", [](BoardFixture& b) { std::erase(b.level.Allies, b.ref('@')); }},
        {"the last unit listed leaves the list (the board reads as a shorter one)", {"@.a..B"}, 'a', "attack",
         [](BoardFixture& b) { std::erase(b.level.Enemies, b.ref('B')); }},
        {"a new opponent joins nearer", {"@....A"}, 'A', "attack",
         [](BoardFixture& b) { b.add_unit('z', 4, 0, "ally"); }},
        {"an opponent is taken off the board", {"@.A.b"}, 'A', "attack", [](BoardFixture& b) { b.level.vacate(b.ref('@')); }},
        {"a wall rises in the line of fire",
         {"A...@",
          "....."}, 'A', "attack", [](BoardFixture& b) { wall(b, 2, 0); }, nullptr, 4},
        {"a blank wall becomes drawn between them", {"A. .@"}, 'A', "attack",
         [](BoardFixture& b) {
             b.tile(2, 0).drawn = true;
             b.level.update_type(b.at(2, 0), b.rng);
         }, nullptr, 4},
        {"its reach grows (a buff, a weapon)", {"@...A"}, 'A', "attack", [](BoardFixture& b) { b.unit('A').range_attack = 4; }},
        {"it becomes stationary", {"@...A"}, 'A', "attack", [](BoardFixture& b) { b.unit('A').is_stationary = true; }},
        {"it moves", {"@.....A"}, 'A', "attack", [](BoardFixture& b) { move(b, 'A', 3, 0); }},
        {"the allies' order changes to hold", {"@a...B"}, 'a', "attack", [](BoardFixture&) {}, "hold"},
        {"a unit on the way makes the route turn aside",
         {"A.....",
          "......",
          "......",
          "@....."}, 'A', "attack", [](BoardFixture& b) { b.add_unit('Q', 0, 1, "enemy"); }},
        {"the neighbour in the way turns stationary (it may be swapped with)",
         {"#####",
          "@.BA.",
          "#####"}, 'A', "attack", [](BoardFixture& b) { b.unit('B').add_trait("stationary"); }},
        {"the neighbour in the way gains a longer reach (it may be swapped with)",
         {"#####",
          "@.BA.",
          "#####"}, 'A', "attack", [](BoardFixture& b) { b.unit('B').range_attack = 2; }},
        {"it turns Familiar behind a neighbour that is not",
         {"#####",
          "@.BA.",
          "#####"}, 'A', "attack", [](BoardFixture& b) { b.unit('A').add_trait("Familiar"); }},
        {"the neighbour in the way leaves its tile",
         {"#####",
          "@.BA.",
          "#####"}, 'A', "attack", [](BoardFixture& b) { move(b, 'B', 4, 1); }},
        // A tile away from the unit, whose resident handle alone changes: the unit in the way
        // keeps its place in the list, so only the tile tells.
        {"a tile on the short way comes to hold a handle that names no unit (it counts as free)",
         {"######",
          "@.B..A",
          "#.##.#",
          "#....#",
          "######"}, 'A', "attack", [](BoardFixture& b) { b.tile(2, 1).resident = UnitRef{b.level.id(), 999, 1}; }},
        {"a tile on the short way comes to hold a handle of another level (it counts as free)",
         {"######",
          "@.B..A",
          "#.##.#",
          "#....#",
          "######"}, 'A', "attack",
         [](BoardFixture& b) { b.tile(2, 1).resident = UnitRef{b.level.id() + 1, b.ref('B').index, b.ref('B').gen}; }},
    };
    for (const Case& c : cases) {
        BoardFixture b(c.map);
        b.unit(c.actor).range_attack = c.reach;
        DecisionMemo memo;
        const QueueEntry before = memo.decide(b.level, b.ref(c.actor), c.order);
        EXPECT_EQ(show(memo.decide(b.level, b.ref(c.actor), c.order)), show(before)) << c.why;
        EXPECT_EQ(memo.reused, 1) << c.why << ": nothing changed, so the decision is given again";

        c.change(b);
        const char* order = c.order_after ? c.order_after : c.order;
        const QueueEntry fresh = UnitDecisions::determine_action(b.level, b.ref(c.actor), order);
        EXPECT_NE(show(fresh), show(before)) << c.why << ": the case must change the decision";
        EXPECT_EQ(show(memo.decide(b.level, b.ref(c.actor), order)), show(fresh)) << c.why;
        EXPECT_EQ(memo.reused, 1) << c.why;
        EXPECT_EQ(memo.made, 2) << c.why;
    }
}

TEST(DecisionMemo, EachUnitKeepsItsOwnDecision) {
    BoardFixture b({"@...A", ".....", "B...."});
    DecisionMemo memo;
    const QueueEntry a = memo.decide(b.level, b.ref('A'));
    const QueueEntry bb = memo.decide(b.level, b.ref('B'));
    EXPECT_EQ(show(memo.decide(b.level, b.ref('A'))), show(a));
    EXPECT_EQ(show(memo.decide(b.level, b.ref('B'))), show(bb));
    EXPECT_EQ(memo.made, 2);
    EXPECT_EQ(memo.reused, 2);
    // A change anywhere on the board is a change for every unit.
    move(b, '@', 1, 1);
    EXPECT_EQ(show(memo.decide(b.level, b.ref('A'))), show(UnitDecisions::determine_action(b.level, b.ref('A'))));
    EXPECT_EQ(show(memo.decide(b.level, b.ref('B'))), show(UnitDecisions::determine_action(b.level, b.ref('B'))));
    EXPECT_EQ(memo.reused, 2);
}

TEST(DecisionMemo, ADecisionGivenAgainLeavesTheRouteWeightsAsDecidingWould) {
    // Two units walking toward the player from either side, asked in turn: the walkable
    // graph is left weighted for the last one asked, kept or not.
    const std::vector<std::string> map = {"A....@....B", "...........", "....C......"};
    BoardFixture kept(map), fresh(map);
    DecisionMemo memo;
    for (char c : std::string("ABACBA")) {
        EXPECT_EQ(show(memo.decide(kept.level, kept.ref(c))), show(UnitDecisions::determine_action(fresh.level, fresh.ref(c))));
        for (TileRef t : kept.level.Tile_All)
            ASSERT_EQ(kept.level.astar.walkable_weight(kept.level, t), fresh.level.astar.walkable_weight(fresh.level, t))
                << "after asking " << c << ", tile " << t.x << "," << t.y;
    }
    EXPECT_EQ(memo.reused, 3);
}

TEST(DecisionMemo, AnOutsideWeightOrANewGraphIsAChange) {
    BoardFixture b({"A.....", "......", "......", "@....."});
    DecisionMemo memo;
    const QueueEntry before = memo.decide(b.level, b.ref('A'));
    const uint64_t revision = b.level.astar.walk_revision();
    b.level.astar.build_for_play(b.level);  // the same board built again
    EXPECT_NE(b.level.astar.walk_revision(), revision);
    EXPECT_EQ(show(memo.decide(b.level, b.ref('A'))), show(before));
    EXPECT_EQ(memo.made, 2);
    EXPECT_EQ(memo.reused, 0);
    // Two graphs never share a revision, so a kept decision cannot cross to another level.
    BoardFixture other({"A.....", "......", "......", "@....."});
    EXPECT_NE(other.level.astar.walk_revision(), b.level.astar.walk_revision());
}

TEST(DecisionMemo, AUnitThatStandsStillIsAskedOnceAcrossSearches) {
    quelm::testing::EngineWorld w;
    quelm::testing::TestUnit& p = w.add("Bob", "player", 0, 0);
    p.speed = 0;
    p.tick = 0;
    quelm::testing::TestUnit& dog = w.add("Dog", "ally", 1, 0);
    quelm::testing::TestUnit& rat = w.add("Rat", "enemy", 9, 5);
    rat.speed = 0;
    rat.tick = 0;
    dog.tick = 100;  // due, and holding: it lets every turn pass
    w.s.ui->summon_order = "hold";
    DecisionMemo& memo = w.s.engine->decision_memo;
    for (int search = 1; search <= 3; ++search) {
        w.s.scheduler->is_game_active = false;
        w.s.scheduler->is_player_active = false;
        w.s.scheduler->search_for_turn();
        EXPECT_TRUE(w.s.scheduler->active_units.empty()) << search;
        EXPECT_EQ(dog.tick, 100) << search;
    }
    EXPECT_EQ(memo.made, 1);
    EXPECT_EQ(memo.reused, 2);

    // The rat comes next to the dog: it is asked afresh and takes its turn.
    ASSERT_TRUE(w.level->place(rat.self, w.level->tile_ref(2, 0)));
    w.s.scheduler->is_game_active = false;
    w.s.scheduler->is_player_active = false;
    w.s.scheduler->search_for_turn();
    EXPECT_EQ(memo.made, 2);
    EXPECT_EQ(dog.tick, 0);
    ASSERT_FALSE(w.s.engine->queue.empty());
    EXPECT_EQ(w.s.engine->queue.back().actor, dog.self);
}

TEST(DecisionMemo, ABoardThatReadsAsTheLastOneCutShortIsAChange) {
    // A handle of another level on a tile names no unit here but is part of the board;
    // once it is gone the board reads as the same words as before, fewer at the end.
    BoardFixture b({"@....A"});
    DecisionMemo memo;
    b.tile(2, 0).resident = UnitRef{b.level.id() + 7, 3, 1};
    const QueueEntry before = memo.decide(b.level, b.ref('A'));
    b.tile(2, 0).resident = UnitRef{};
    EXPECT_EQ(show(memo.decide(b.level, b.ref('A'))), show(before));
    EXPECT_EQ(memo.made, 2) << "the board changed, so the decision is worked out again";
    EXPECT_EQ(show(memo.decide(b.level, b.ref('A'))), show(before));
    EXPECT_EQ(memo.reused, 1);
}
