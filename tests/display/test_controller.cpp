// The player controller: clicks and keys to queue entries, and the auto-play order.
#include <gtest/gtest.h>

#include "display/level_world.h"

namespace quelm {
namespace {

using testlevel::drawn;
using testlevel::LevelWorld;

// A room with a sealed pocket at (12,1), stairs at (14,3) and one enemy far away.
const std::vector<std::string> kRoom = {
    "################",
    "#@..#......#.#Z#",
    "#...#......###.#",
    "#.............>#",
    "################",
};

struct Board : LevelWorld {
    explicit Board(const std::vector<std::string>& rows) {
        setup.board = drawn(rows);
        start();
        settle();
    }
    LevelScreen& sc() { return *screen(); }
    TileRef at(int x, int y) { return level().tile_ref(x, y); }
    std::vector<std::string> hero_moves() {
        std::vector<std::string> out;
        for (const auto& m : rules.moves)
            if (m.rfind("Hero ", 0) == 0) out.push_back(m.substr(5));
        return out;
    }
    // One command once the board is idle; returns the hero's moves it made.
    std::vector<std::string> cmd(const std::string& label) {
        settle();
        rules.moves.clear();
        sc().command(label);
        settle();
        return hero_moves();
    }
};

TEST(Controller, ClicksQueueTheMoveAClickMeans) {
    Board b(kRoom);
    ASSERT_TRUE(b.sc().board_idle());
    // A neighbouring tile: one step there.
    b.sc().tile_clicked(b.at(2, 1), false);
    b.settle();
    EXPECT_EQ(b.hero_moves(), std::vector<std::string>{"1,1>2,1"});
    // A far tile: the first step of the path only.
    b.rules.moves.clear();
    b.sc().tile_clicked(b.at(2, 3), false);
    b.settle();
    EXPECT_EQ(b.hero_moves(), std::vector<std::string>{"2,1>2,2"});
    // A wall: nothing is queued, no turn passes.
    b.rules.moves.clear();
    const int turn = b.sc().turn_number();
    b.sc().tile_clicked(b.at(0, 0), false);
    b.settle();
    EXPECT_TRUE(b.hero_moves().empty());
    EXPECT_EQ(b.sc().turn_number(), turn);
    // A ground tile nobody can reach: a wait.
    b.sc().tile_pressed(b.at(12, 1), false);
    b.settle();
    EXPECT_EQ(b.hero_moves(), std::vector<std::string>{"2,2>2,2"});
}

TEST(Controller, PassOnAPilePicksItUpAndWaits) {
    Board b(kRoom);
    Item sword;
    sword.title = "sword";
    sword.name = "Sword";
    b.level().tile(1, 1)->pile.push_back(sword);
    EXPECT_EQ(b.cmd("pass"), std::vector<std::string>{"1,1>1,1"});
    ASSERT_EQ(b.bag.size(), 1u);
    EXPECT_EQ(b.bag[0].title, "sword");
    EXPECT_TRUE(b.level().tile(1, 1)->pile.empty());
    EXPECT_EQ(b.s.messages->message_array.end()[-2].find("[color=#ffffff][color=#808080]You pick up a [/color]Sword"),
              0u);
}

TEST(Controller, DirectionsStepWallsBlockAndTheEdgeWaits) {
    struct Case {
        const char* label;
        std::vector<std::string> moves;
    };
    Board b(kRoom);
    for (const Case& c : {Case{"right", {"1,1>2,1"}}, Case{"down", {"2,1>2,2"}}, Case{"upleft", {"2,2>1,1"}},
                          Case{"up", {}}, Case{"left", {}}}) {
        EXPECT_EQ(b.cmd(c.label), c.moves) << c.label;
    }
    // At the edge of the board (x = 0) a step off it is a pass.
    Board e({"################", "@....#........Z#", "################"});
    EXPECT_EQ(e.cmd("left"), std::vector<std::string>{"0,1>0,1"});
}

TEST(Controller, EnterDescendsOnlyFromTheStairs) {
    Board b({"################", "#@>..........#Z#", "################"});
    EXPECT_TRUE(b.cmd("enter").empty());
    EXPECT_EQ(b.screens.builds, 1);
    EXPECT_EQ(b.cmd("right"), std::vector<std::string>{"1,1>2,1"});
    LevelScreen* first = b.screen();
    first->tile_clicked(b.at(2, 1), false);  // a click on the player's own stairs descends at once
    EXPECT_EQ(b.screens.builds, 2);
    EXPECT_NE(b.screen(), first);
    b.frame();
    EXPECT_EQ(b.s.world->Floor_Current, 2);
}

TEST(Controller, AutoPlayAttacksTheTargetBeforeAnyCloserEnemy) {
    Board b({"################", "#@A.B.........##", "################"});
    std::vector<std::string> attacked;
    b.setup.controller.standard_attack = [&](Unit& t, TileRef, TileRef) { attacked.push_back(t.get_name()); };
    UnitRef target;
    b.setup.controller.target_enemy = [&](const Unit&) { return target; };
    b.screens.new_screen("game");
    b.settle();
    b.player()->range_attack = 3;
    for (UnitRef r : b.level().Enemies)
        if (b.level().get(r)->get_name() == "B") target = r;
    b.sc().command("tab");
    EXPECT_EQ(b.sc().controller().last_decision, "attack_target");
    target = {};
    b.sc().command("tab");
    EXPECT_EQ(b.sc().controller().last_decision, "attack_in_range");
    EXPECT_EQ(attacked, (std::vector<std::string>{"B", "A"}));
}

TEST(Controller, AutoPlayTieGoesToTheEarlierEnemyThenApproaches) {
    Board b({"################", "#@.A..........##", "#..............#", "#B.............#", "################"});
    std::vector<std::string> attacked;
    b.setup.controller.standard_attack = [&](Unit& t, TileRef, TileRef) { attacked.push_back(t.get_name()); };
    b.screens.new_screen("game");
    b.settle();
    b.player()->range_attack = 2;
    b.sc().command("tab");
    EXPECT_EQ(attacked, std::vector<std::string>{"A"});  // A and B both two away; A is listed first
    b.player()->range_attack = 1;
    EXPECT_EQ(b.cmd("tab").size(), 1u);
    EXPECT_EQ(b.sc().controller().last_decision, "approach");
}

TEST(Controller, AutoPlayOnAClearFloorTakesPilesInGroundOrderThenTheStairs) {
    Board b({"################", "#@.........#...#", "#..........#.>.#", "#..............#", "################"});
    ASSERT_TRUE(b.sc().play().floor_cleared());  // the enemy stage ran and placed nobody
    Item a, c;
    a.title = a.name = "ring";
    c.title = c.name = "cloak";
    b.level().tile(9, 1)->pile.push_back(a);  // nearer in the ground order
    b.level().tile(2, 3)->pile.push_back(c);  // nearer to the player, later in order
    EXPECT_EQ(b.cmd("tab"), std::vector<std::string>{"1,1>9,1"});
    EXPECT_EQ(b.sc().controller().last_decision, "to_items");
    EXPECT_EQ(b.cmd("tab"), std::vector<std::string>{"9,1>2,3"});
    ASSERT_EQ(b.bag.size(), 2u);
    EXPECT_EQ(b.bag[0].title, "ring");
    EXPECT_EQ(b.cmd("tab"), std::vector<std::string>{"2,3>13,2"});
    EXPECT_EQ(b.sc().controller().last_decision, "to_stairs");
    b.cmd("tab");
    EXPECT_EQ(b.screens.builds, 2);
}

TEST(Controller, AutoPlayDescendingFromTheLastFloorOntoThePathIsSafe) {
    Board b({"################", "#@>............#", "################"});
    b.s.world->Floor_Max = b.s.world->Floor_Current;  // the stairs lead out onto the path
    EXPECT_EQ(b.cmd("tab"), std::vector<std::string>{"1,1>2,1"});
    b.cmd("tab");  // the level the decision was made on is gone when the path is checked
    EXPECT_EQ(b.screens.builds, 2);
    EXPECT_EQ(b.s.world->type, "path");
}

TEST(Controller, AutoPlayWithAFullBagGoesOnAfterOneBagIsFull) {
    Board b({"################", "#@.........#...#", "#..........#.>.#", "################"});
    b.bag.assign(33, Item{});
    Item gem;
    gem.title = gem.name = "gem";
    b.level().tile(5, 1)->pile.push_back(gem);
    EXPECT_EQ(b.cmd("tab"), std::vector<std::string>{"1,1>5,1"});
    EXPECT_EQ(b.sc().floating().size(), 1u);
    EXPECT_EQ(b.sc().floating()[0].text, "[color=#a0a0a0]Bag is full");
    EXPECT_EQ(b.cmd("tab"), std::vector<std::string>{"5,1>13,2"});  // on to the stairs, no retry
    EXPECT_EQ(b.sc().floating().size(), 1u);
    EXPECT_EQ(b.level().tile(5, 1)->pile.size(), 1u);
    EXPECT_EQ(b.bag.size(), 33u);
}

TEST(Controller, HeldAutoKeyWaitsFifteenTicksAndStopsWhenHurt) {
    // The only enemy is sealed in a pocket: every auto-play decision is a stand-still.
    Board b({"################", "#@..#......#Z#.#", "#...#......###.#", "#.............>#", "################"});
    auto holding = [](const char* key) { return [key](const std::string& a) { return a == key; }; };
    b.setup.repeat_interval = 1e9;  // the test times the repeat timer itself
    int commands = 0;
    for (int tick = 1; tick <= 20; ++tick) {
        b.settle();
        b.rules.moves.clear();
        b.sc().repeat_tick(holding("tab"));
        b.settle();
        const bool moved = !b.hero_moves().empty();
        if (tick < 15) EXPECT_FALSE(moved) << tick;
        else EXPECT_TRUE(moved) << tick;
        commands += moved;
    }
    EXPECT_EQ(commands, 6);
    b.player()->HP = 0.19 * b.player()->HP_max;
    b.rules.moves.clear();
    b.sc().repeat_tick(holding("tab"));
    b.settle();
    EXPECT_TRUE(b.hero_moves().empty());
    b.sc().repeat_tick([](const std::string&) { return false; });
    EXPECT_EQ(b.sc().auto_buffer, 0);
}

TEST(Controller, HeldPassWithoutEnemiesNeverWaits) {
    Board b({"################", "#@.........#...#", "#..........#.>.#", "################"});
    b.setup.repeat_interval = 1e9;
    for (int i = 0; i < 20; ++i) b.sc().repeat_tick([](const std::string& a) { return a == "pass"; });
    b.settle();
    EXPECT_TRUE(b.hero_moves().empty());
    EXPECT_EQ(b.sc().auto_buffer, 0);
}

}  // namespace
}  // namespace quelm
