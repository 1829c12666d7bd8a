// Unit decisions: whom to attack, when to step, when to hold, and the passed-turn test.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "core/range_queries.h"
#include "core/unit_decisions.h"
#include "support/board_fixture.h"

using namespace quelm;
using quelm::test::BoardFixture;

namespace {

// The expected decision. Fields that do not belong to the kind keep their defaults and are not
// compared.
struct Want {
    std::string kind;
    char target = 0;  // attack: the unit attacked
    int step_x = -1, step_y = -1;  // move: the step tile
};

// Stops after a wrong kind, since the remaining fields would only repeat the failure. For "none"
// the kind alone is checked, so nothing is promised about the other fields of such an entry.
void expect_decision(BoardFixture& b, char actor, const QueueEntry& e, const Want& w, const std::string& why) {
    EXPECT_EQ(e.kind, w.kind) << why;
    if (e.kind != w.kind || w.kind == "none") return;
    EXPECT_EQ(e.actor, b.ref(actor)) << why;
    EXPECT_EQ(e.start, b.tile_of(actor)) << why;
    if (w.kind == "unit_attack_enemy") {
        EXPECT_EQ(e.target, b.ref(w.target)) << why;
        EXPECT_EQ(e.end, b.tile_of(w.target)) << why;
        EXPECT_EQ(e.range, b.unit(actor).range_attack) << why;
    } else if (w.kind == "unit_move") {
        EXPECT_EQ(e.end, b.at(w.step_x, w.step_y)) << why;
        EXPECT_EQ(e.range, 1) << why;
    }
}

}  // namespace

// On the maps, '@' and small letters stand on one side and capitals on the other. Tiles are
// counted from 0 at the top left, so in "@.....A" the unit A stands at x 6 and its step goes to 5.
TEST(Ai, DecisionsOnDrawnBoards) {
    struct Case {
        const char* why;
        std::vector<std::string> map;
        char actor;
        int range;
        const char* order;
        Want want;
    };
    // Two results look alike but differ. A unit that has an opponent but holds its ground gets a
    // "unit_move" ending on its own tile, as in "@a...B", where a stands at x 1 and the wanted
    // step is also 1. A unit with no opponent, or with no step to take toward one, gets "none".
    const std::vector<Case> cases = {
        {"two opponents at the same distance: the earlier in the ally list",
         {"a.X.b"}, 'X', 2, "attack", {"unit_attack_enemy", 'a'}},
        {"the nearer opponent wins over list order",
         {"a..X.b"}, 'X', 3, "attack", {"unit_attack_enemy", 'b'}},
        {"an opponent behind a drawn wall is no target: step toward the nearest",
         {"#######",
          "#X.#.a#",
          "#..#..#",
          "#.....#",
          "#######"}, 'X', 4, "attack", {"unit_move", 0, 2, 2}},
        {"an opponent behind a blank wall is a target",
         {"X. a"}, 'X', 3, "attack", {"unit_attack_enemy", 'a'}},
        {"a neighbour past a wall corner is always a target",
         {"#X#",
          "#.a"}, 'X', 1, "attack", {"unit_attack_enemy", 'a'}},
        {"out of reach: one step along the way",
         {"@.....A"}, 'A', 1, "attack", {"unit_move", 0, 5, 0}},
        {"two opponents out of reach at the same distance: toward the one earlier on the ground",
         {"b...X...a"}, 'X', 1, "attack", {"unit_move", 0, 3, 0}},
        {"allies fight the enemy list",
         {"@a..B.C"}, 'a', 2, "attack", {"unit_move", 0, 2, 0}},
        {"hold: an ally attacks what it reaches",
         {"@a.B"}, 'a', 2, "hold", {"unit_attack_enemy", 'B'}},
        {"hold: an ally with nothing in reach stands still",
         {"@a...B"}, 'a', 1, "hold", {"unit_move", 0, 1, 0}},
        {"hold does not hold enemies",
         {"@...B"}, 'B', 1, "hold", {"unit_move", 0, 3, 0}},
        {"no opponents left", {"A..B"}, 'A', 1, "attack", {"none"}},
        {"next to the nearest opponent but without reach through the wall",
         {"a#X"}, 'X', 1, "attack", {"none"}},
        {"no way to the nearest opponent", {"@# #A"}, 'A', 1, "attack", {"none"}},
    };
    for (const Case& c : cases) {
        // Each case draws a board of its own, and the range is set before the decision is asked
        // for, because the choice between attack and step depends on it.
        BoardFixture b(c.map);
        b.unit(c.actor).range_attack = c.range;
        expect_decision(b, c.actor, UnitDecisions::determine_action(b.level, b.ref(c.actor), c.order), c.want, c.why);
    }
}

// S stands 5 tiles from '@'. With range 2 it cannot reach and stays, which shows as a move to its
// own tile and counts as a passed turn; with range 5 the same unit attacks.
TEST(Ai, StationaryUnitsAttackButNeverStep) {
    BoardFixture b({"@....S"});
    b.unit('S').add_trait("stationary");
    b.unit('S').range_attack = 2;
    const QueueEntry stay = UnitDecisions::determine_action(b.level, b.ref('S'));
    EXPECT_EQ(stay.kind, "unit_move");
    EXPECT_EQ(stay.end, b.tile_of('S'));
    EXPECT_TRUE(range_queries::is_turn_passed(b.level, b.ref('S')));

    b.unit('S').range_attack = 5;
    EXPECT_EQ(UnitDecisions::determine_action(b.level, b.ref('S')).kind, "unit_attack_enemy");
    EXPECT_FALSE(range_queries::is_turn_passed(b.level, b.ref('S')));
}

// A turn counts as passed when the unit would neither attack nor leave its tile. The last two rows
// use the same map and actor, so the order alone turns the answer from true to false.
TEST(Ai, TurnPassedTable) {
    struct Case {
        const char* why;
        std::vector<std::string> map;
        char actor;
        const char* order;
        bool passed;
    };
    const std::vector<Case> cases = {
        {"attacks", {"@A"}, 'A', "attack", false},
        {"steps", {"@..A"}, 'A', "attack", false},
        {"nothing to fight", {"A.B"}, 'A', "attack", true},
        {"holding ally out of reach", {"@a..B"}, 'a', "hold", true},
        {"attacking ally out of reach steps", {"@a..B"}, 'a', "attack", false},
    };
    for (const Case& c : cases) {
        BoardFixture b(c.map);
        EXPECT_EQ(range_queries::is_turn_passed(b.level, b.ref(c.actor), c.order), c.passed) << c.why;
        // The test only asks: nothing on the board changes.
        EXPECT_EQ(b.draw(), BoardFixture(c.map).draw()) << c.why;
    }
}

// Three ways to be out of play: a reference to no unit, HP below 1, and no tile. HP 0.5 is above
// zero and still counts as gone. HP goes back to 1 before the unit leaves the board, so the last
// check does not merely repeat the one before it.
TEST(Ai, GoneOrOffBoardActorsDoNothing) {
    BoardFixture b({"@.A"});
    EXPECT_EQ(UnitDecisions::determine_action(b.level, UnitRef{}).kind, "none");
    b.unit('A').HP = 0.5;
    EXPECT_EQ(UnitDecisions::determine_action(b.level, b.ref('A')).kind, "none");
    b.unit('A').HP = 1;
    b.level.vacate(b.ref('A'));
    EXPECT_EQ(UnitDecisions::determine_action(b.level, b.ref('A')).kind, "none");
}

// An entry is already waiting, so the size of 2 and the look at back() show that the placeholder
// joins the end of the queue and does not replace or overtake what is there.
TEST(Ai, TakeActionQueuesThePlaceholder) {
    BoardFixture b({"@A"});
    std::deque<QueueEntry> queue;
    queue.push_back(QueueEntry{});
    UnitDecisions::take_action(queue, b.ref('A'));
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue.back().kind, "take_action");
    EXPECT_EQ(queue.back().actor, b.ref('A'));
}
