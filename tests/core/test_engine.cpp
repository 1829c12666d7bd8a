// The engine step: order of records and entries, the unit-action handlers, speed ticks,
// the pause holders, the re-entrancy guard and the effect-chain budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "support/outbox_recorder.h"
#include "test_engine_support.h"

namespace quelm::testing {
namespace {

// Drives the engine and its scheduler inside an EngineWorld and checks what they did through
// recorded text: unit actions in w.events.calls, messages in w.log(), display calls in w.screen.
// Most tests place units, fill engine.queue or call add_effect, run step_once, then compare whole
// call lists, so an extra or reordered call fails as surely as a missing one. Scheduler tests
// first clear is_game_active and is_player_active so that a search really runs, then read the
// entries it left in the queue. A few tests call a handler such as player_move directly, with no
// queue involved.
QueueEntry entry(const std::string& kind) {
    QueueEntry e;
    e.kind = kind;
    return e;
}

// Both calls go into one list, so a test that expects just "transition game" also proves that
// new_screen was not called.
struct RecordingScreens : IScreens {
    std::vector<std::string> calls;
    void transition(const std::string& l) override { calls.push_back("transition " + l); }
    void new_screen(const std::string& l) override { calls.push_back("new_screen " + l); }
};

// Queues a move first and three records after it, yet the move must run last. Steps one to four
// handle C, D, B and A, one record per step, and only the fifth step reaches the entry queue.
TEST(Engine, RecordsRunNewestFirstAndBeforeEntries) {
    EngineWorld w;
    TestUnit& p = w.add("Bob", "player", 0, 0);
    w.level->tile(1, 0)->pile.push_back(Item{});  // Bob has no bag: a pick-up tried says so
    auto& engine = *w.s.engine;
    QueueEntry mv = entry("player_move");
    mv.start = p.residence;
    mv.end = w.level->tile_ref(1, 0);
    engine.queue.push_back(mv);
    engine.add_effect(message("A"));
    engine.add_effect(message("B"));
    engine.add_effect(message("C"));
    engine.step_once();
    engine.add_effect(message("D"));  // raised while C was handled: runs before B and A
    for (int i = 0; i < 3; ++i) engine.step_once();
    std::vector<std::string> want{"[color=#ffffff]C", "[color=#ffffff]D", "[color=#ffffff]B", "[color=#ffffff]A"};
    EXPECT_EQ(w.log(), want);
    EXPECT_TRUE(w.events.calls.empty()) << "the move waited for the records";
    EXPECT_EQ(w.screen.units_updates, 4) << "the level is checked after every record";
    engine.step_once();
    ASSERT_EQ(w.events.calls.size(), 1u);
    EXPECT_EQ(w.events.calls[0], "move Bob 0,0>1,0");
    EXPECT_EQ(w.screen.floating, std::vector<std::string>{"[color=#a0a0a0]Bag is full"}) << "a pick-up on 1,0";
    EXPECT_TRUE(engine.queue.empty());
}

// A new_level entry must wipe out work queued behind it, because that work holds tiles and units
// of the level being dropped. Here the stale work is a move entry and an active unit.
TEST(Engine, NewLevelEmptiesBothQueuesAndReplacesTheLevel) {
    EngineWorld w;
    RecordingScreens screens;
    w.s.screens = &screens;
    TestUnit& p = w.add("Bob", "player", 0, 0);
    // The handle is copied out while the level still exists. After the step the test goes by this
    // handle alone and no longer touches p.
    UnitRef bob = p.self;
    // Starts unpaused so that the sheet hook can tell whether the step had already paused play
    // when it was called.
    w.play->paused = false;
    std::vector<std::string> order;
    auto& engine = *w.s.engine;
    engine.hooks.floor_up = [&] { order.push_back("floor_up"); };
    engine.hooks.sheet_update = [&] {
        order.push_back(w.play->paused ? "sheet after pause" : "sheet before pause");
    };
    engine.queue.push_back(entry("new_level"));
    QueueEntry mv = entry("player_move");
    mv.start = p.residence;
    mv.end = w.level->tile_ref(1, 0);
    engine.queue.push_back(mv);
    w.s.scheduler->active_units.push_back(bob);
    engine.ACTIVE = true;
    engine.step_once();

    EXPECT_TRUE(engine.queue.empty());
    EXPECT_TRUE(engine.queue_effects.empty());
    EXPECT_TRUE(w.s.scheduler->active_units.empty());
    EXPECT_TRUE(engine.STOP);
    EXPECT_FALSE(engine.ACTIVE);
    EXPECT_EQ(order, (std::vector<std::string>{"floor_up", "sheet after pause"}));
    EXPECT_EQ(screens.calls, std::vector<std::string>{"transition game"});
    EXPECT_EQ(w.s.current->level(), nullptr);
    EXPECT_EQ(w.s.current->get(bob), nullptr) << "handles into the old level resolve to nothing";
    EXPECT_EQ(w.s.game, nullptr);
    EXPECT_TRUE(w.events.calls.empty()) << "the move behind the new level never ran";

    // A fresh level: the old handle still resolves to nothing.
    w.s.current->new_level();
    EXPECT_EQ(w.s.current->get(bob), nullptr);
}

// Unlike the new_level entry, which empties both queues, clear_level_data drops only the effect
// records and the player reference. The entry queue keeps its one entry.
TEST(Engine, ClearLevelDataEmptiesEffectsButNotEntries) {
    EngineWorld w;
    w.add("Bob", "player", 0, 0);
    w.s.engine->queue.push_back(entry("none"));
    w.s.engine->add_effect(message("A"));
    w.s.current->clear_level_data();
    EXPECT_TRUE(w.s.engine->queue_effects.empty());
    EXPECT_EQ(w.s.engine->queue.size(), 1u);
    EXPECT_TRUE(w.s.current->player_ref.is_none());
}

TEST(Engine, TakeActionOfADeadActorIsRemovedUnasked) {
    EngineWorld w;
    w.add("Bob", "player", 0, 0);
    TestUnit& rat = w.add("Rat", "enemy", 5, 5);
    int asked = 0;
    w.s.engine->hooks.determine_action = [&](Unit&) {
        ++asked;
        return entry("none");
    };
    QueueEntry t = entry("take_action");
    t.actor = rat.self;
    w.s.engine->queue.push_back(t);
    // Killed only after the entry is queued, so the step itself has to notice the death. The entry
    // is dropped without calling the decision hook, but the level check still runs once.
    rat.HP = 0;
    w.s.engine->step_once();
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(w.s.engine->queue.empty());
    EXPECT_EQ(w.screen.units_updates, 1);
}

// A take_action entry is only a placeholder: the step asks the hook for a decision and carries it
// out at once. One step is therefore enough to see the attack and leave the queue empty. The
// attacker at 1,1 hits a target at 0,0 with range 1, so a diagonal neighbour is within reach.
TEST(Engine, TakeActionBecomesTheDecisionAndFights) {
    EngineWorld w;
    TestUnit& p = w.add("Bob", "player", 0, 0);
    TestUnit& rat = w.add("Rat", "enemy", 1, 1);
    w.s.engine->hooks.determine_action = [&](Unit& u) {
        QueueEntry e = entry("unit_attack_enemy");
        e.start = u.residence;
        e.end = p.residence;
        e.range = 1;
        e.actor = u.self;
        e.target = p.self;
        return e;
    };
    // Rolls always give their upper bound, so the fight does not depend on chance.
    w.s.fight->set_roller([](int64_t, int64_t hi) { return hi; });
    rat.acc = 20;
    // Has to exist before the step, since the wobble it is to count is raised during that step.
    const test::OutboxRecorder told(*w.s.outbox);
    QueueEntry t = entry("take_action");
    t.actor = rat.self;
    w.s.engine->queue.push_back(t);
    w.s.engine->step_once();
    ASSERT_FALSE(w.events.calls.empty());
    EXPECT_EQ(w.events.calls[0], "attack Rat>Bob Initial");
    EXPECT_EQ(std::ranges::count_if(told.events(), [&](const OutboxEvent& e) {
                  return e.kind == OutboxEvent::Kind::wobble && e.unit == rat.self;
              }),
              1);
    EXPECT_TRUE(w.s.engine->queue.empty());
}

// Passes of the search until somebody is due, at given speeds and clocks.
struct PassCase {
    const char* name;
    double speed, tick, clock;
    int passes;
    bool player_turn;
};

void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

// Runs one search per case. A player's turn is handed over in the same step and clears ACTIVE, so
// the engine waits for input; a game turn leaves ACTIVE set and needs a second step to run.
class SearchPasses : public ::testing::TestWithParam<PassCase> {};

TEST_P(SearchPasses, CountsPassesToTheTurn) {
    const PassCase& c = GetParam();
    EngineWorld w;
    TestUnit& p = w.add("Bob", "player", 0, 0);
    p.speed = c.speed;
    p.tick = c.tick;
    w.play->tick_new = c.clock;
    w.s.scheduler->is_game_active = false;
    w.s.scheduler->is_player_active = false;
    w.s.engine->ACTIVE = true;
    w.s.engine->step_once();
    EXPECT_EQ(w.s.scheduler->passes_last_search, c.passes);
    EXPECT_EQ(p.player_turn, c.player_turn ? 1 : 0);
    EXPECT_EQ(w.s.engine->ACTIVE, !c.player_turn);
    if (c.player_turn) {
        EXPECT_EQ(w.log().back(), "[color=#702070]*");
        EXPECT_FALSE(w.play->paused);
        EXPECT_EQ(w.screen.bars, 1);
    } else {
        EXPECT_TRUE(w.s.scheduler->is_game_active);
        w.s.engine->step_once();  // the due game turn runs by itself
        EXPECT_EQ(w.play->turn_number(), 1);
        EXPECT_EQ(w.events.calls, std::vector<std::string>{"turn"});
    }
}

// A unit is due at 100 ticks, and a pass looks for due units before it hands out ticks. Speed 10
// from 0 thus takes ten passes to gain 100 and an eleventh to be found; speed 50 takes 2 + 1 = 3.
// The game turn comes on pass 21 with the clock at 1. In the last case the player has only 10 + 20
// * 4 = 90 ticks by then, so the game turn wins.
INSTANTIATE_TEST_SUITE_P(Engine, SearchPasses,
                         ::testing::Values(PassCase{"EnteringALevel", 10, 100, 1, 1, true},
                                           PassCase{"SpeedTenFromZero", 10, 0, 1, 11, true},
                                           PassCase{"SpeedFiftyFromZero", 50, 0, 1, 3, true},
                                           PassCase{"GameTurnEvery21Passes", 1, 0, 1, 21, false},
                                           PassCase{"GameTurnBeforeSlowPlayer", 4, 10, 1, 21, false}),
                         [](const auto& i) { return std::string(i.param.name); });

// A unit that is due but has nothing to do neither spends its ticks nor gains more: the rat stays
// at 100 through a whole search. Once it can act, the next search finds it on pass 1, sets its
// ticks to 0 and queues its take_action.
TEST(Engine, DueUnitWithNothingToDoKeepsItsTicks) {
    EngineWorld w;
    TestUnit& p = w.add("Bob", "player", 0, 0);
    // At speed 1 the player gains too little to be due before the game turn, so he cannot end the
    // search early.
    p.speed = 1;
    p.tick = 0;
    TestUnit& rat = w.add("Rat", "enemy", 8, 8);
    rat.tick = 100;
    bool can_act = false;
    w.s.engine->hooks.is_turn_passed = [&](Unit&) { return !can_act; };
    w.s.scheduler->is_game_active = false;
    w.s.scheduler->is_player_active = false;
    w.s.scheduler->search_for_turn();  // runs to the game turn
    EXPECT_EQ(rat.tick, 100);
    EXPECT_TRUE(w.s.engine->queue.empty());

    can_act = true;
    // The first search ended on the game turn and left this flag set. It is cleared so that the
    // second call searches again.
    w.s.scheduler->is_game_active = false;
    w.s.scheduler->search_for_turn();
    EXPECT_EQ(w.s.scheduler->passes_last_search, 1);
    EXPECT_EQ(rat.tick, 0);
    ASSERT_EQ(w.s.engine->queue.size(), 1u);
    EXPECT_EQ(w.s.engine->queue[0].kind, "take_action");
    EXPECT_EQ(w.s.engine->queue[0].actor, rat.self);
}

// A due unit's decision is made once, while the scheduler looks for who acts; the first
// to act acts on it in the next step. One who acts after another decides anew: the other's
// action may have changed the board.
TEST(Engine, EachDueUnitDecidesOnceUnlessAnotherActedFirst) {
    EngineWorld w;
    TestUnit& p = w.add("Bob", "player", 0, 0);
    // With no speed and no ticks the player never comes due, which leaves the turn to the two
    // enemies.
    p.speed = 0;
    p.tick = 0;
    TestUnit& rat = w.add("Rat", "enemy", 5, 5);
    TestUnit& bat = w.add("Bat", "enemy", 7, 7);
    rat.tick = bat.tick = 100;
    std::map<std::string, int> asked;
    w.s.engine->hooks.determine_action = [&](Unit& u) {
        ++asked[u.get_name()];
        QueueEntry e = entry("unit_move");
        e.actor = u.self;
        e.start = u.residence;
        e.end = w.level->tile_ref(u.residence.x - 1, u.residence.y);
        return e;
    };
    auto& engine = *w.s.engine;
    w.s.scheduler->is_game_active = false;
    w.s.scheduler->is_player_active = false;
    engine.ACTIVE = true;
    engine.step_once();  // the search: both are due, each decided once
    ASSERT_EQ(engine.queue.size(), 2u);
    EXPECT_EQ(asked["Rat"], 1);
    EXPECT_EQ(asked["Bat"], 1);
    // The order of units due together is not fixed, so the test reads who comes first from the
    // queue instead of assuming it.
    const std::string first = w.s.current->get(engine.queue[0].actor)->get_name();
    const std::string second = first == "Rat" ? "Bat" : "Rat";
    engine.step_once();
    engine.step_once();
    EXPECT_EQ(asked[first], 1) << "the first to act acts on its kept decision";
    EXPECT_EQ(asked[second], 2) << "after another's move the board may differ";
    EXPECT_EQ(engine.decisions_reused, 1);
    const std::vector<std::string> moves{"move Bat 7,7>6,7", "move Rat 5,5>4,5"};
    std::vector<std::string> got = w.events.calls;
    // Sorted because either unit may have moved first; the expected list is in alphabetical order.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, moves);
}

// The dog would have gained ticks over the 21 passes up to the game turn, yet it still holds the 1
// it started with.
TEST(Engine, OnALevelWithoutEnemiesAlliesGainNothing) {
    EngineWorld w;
    TestUnit& p = w.add("Bob", "player", 0, 0);
    p.speed = 1;
    p.tick = 0;
    TestUnit& dog = w.add("Dog", "ally", 1, 0);
    dog.tick = 1;
    w.s.scheduler->is_game_active = false;
    w.s.scheduler->is_player_active = false;
    w.s.scheduler->search_for_turn();
    EXPECT_EQ(w.s.scheduler->passes_last_search, 21);
    EXPECT_EQ(dog.tick, 1);
}

// Four units have 24 possible orders, and twenty rounds must show at least two of them. A fixed
// order, such as the order in which units were added, would give a set of size 1.
TEST(Engine, UnitsDueTogetherDoNotAlwaysActInOneOrder) {
    EngineWorld w(3);
    TestUnit& p = w.add("Bob", "player", 0, 0);
    std::vector<TestUnit*> rats;
    for (int i = 0; i < 4; ++i) rats.push_back(&w.add("Rat" + std::to_string(i), "enemy", 5 + i, 5));
    w.s.engine->hooks.is_turn_passed = [](Unit&) { return false; };
    std::set<std::vector<uint32_t>> orders;
    for (int round = 0; round < 20; ++round) {
        p.tick = 0;
        p.speed = 0;
        // A search spends the ticks of the units it queues, so they are filled up again each round
        // to make all four due at once.
        for (TestUnit* r : rats) r->tick = 100;
        w.s.engine->queue.clear();
        w.s.scheduler->is_game_active = false;
        w.s.scheduler->is_player_active = false;
        w.s.scheduler->search_for_turn();
        std::vector<uint32_t> order;
        for (const QueueEntry& e : w.s.engine->queue) order.push_back(e.actor.index);
        ASSERT_EQ(order.size(), 4u);
        orders.insert(order);
    }
    EXPECT_GT(orders.size(), 1u);
}

// The three variants are a dead player, an empty player reference and a play that has ended. In
// each one create_turn must back out without a message, without unpausing and without redrawing
// the bars, and must clear ACTIVE.
TEST(Engine, NoPlayerTurnWithoutALevelOrALivingPlayer) {
    for (int variant = 0; variant < 3; ++variant) {
        EngineWorld w;
        TestUnit& p = w.add("Bob", "player", 0, 0);
        if (variant == 0) p.HP = 0;
        if (variant == 1) w.s.current->player_ref = {};
        if (variant == 2) w.s.current->end_play();
        w.s.engine->ACTIVE = true;
        w.s.scheduler->is_player_active = true;
        w.s.scheduler->create_turn();
        EXPECT_TRUE(w.log().empty()) << variant;
        EXPECT_EQ(p.player_turn, 0) << variant;
        EXPECT_TRUE(w.play->paused) << variant;
        EXPECT_EQ(w.screen.bars, 0) << variant;
        EXPECT_FALSE(w.s.engine->ACTIVE) << variant;
    }
    // Without any level, run_queue does nothing either.
    EngineWorld w;
    w.s.current->clear_level_data();
    w.s.engine->queue.push_back(entry("take_action"));
    w.s.engine->run_queue();
    w.s.engine->run_queue();
    EXPECT_TRUE(w.log().empty());
    EXPECT_TRUE(w.events.calls.empty());
}

// Two modal holders, released in either order: only the last release frees the engine.
class PauseOrder : public ::testing::TestWithParam<bool> {};

// Each holder pauses under its own name, so releasing one says nothing about the other. A single
// on/off flag would fail here, because the first release would already resume the engine.
TEST_P(PauseOrder, OnlyTheLastReleaseResumes) {
    EngineWorld w;
    auto& engine = *w.s.engine;
    engine.pause("popup");
    engine.pause("options");
    bool popup_first = GetParam();
    engine.unpause(popup_first ? "popup" : "options");
    EXPECT_TRUE(engine.PAUSED());
    engine.unpause(popup_first ? "options" : "popup");
    EXPECT_FALSE(engine.PAUSED());
}

INSTANTIATE_TEST_SUITE_P(Engine, PauseOrder, ::testing::Bool());

// Holds are counted per name: two pauses by "popup" need two releases. A release by a name that
// holds nothing only warns. If it took the count to -1, the later pause by "log" would bring it
// back to 0 and the engine would run on while the log is open.
TEST(Engine, PauseHoldersCountAndStrayReleasesAreRefused) {
    EngineWorld w;
    auto& engine = *w.s.engine;
    engine.pause("popup");
    engine.pause("popup");  // two item pop-ups at once
    engine.unpause("popup");
    EXPECT_TRUE(engine.PAUSED());
    engine.unpause("popup");
    EXPECT_FALSE(engine.PAUSED());
    int warns = w.s.console.warn_count();
    engine.unpause("log");
    EXPECT_EQ(w.s.console.warn_count(), warns + 1);
    EXPECT_FALSE(engine.PAUSED());
    engine.pause("log");
    EXPECT_TRUE(engine.PAUSED()) << "a stray release must not leave a debt";
}

TEST(Engine, RunQueueInsideAStepWaitsForTheNextStep) {
    EngineWorld w;
    TestUnit& p = w.add("Bob", "player", 0, 0);
    auto& engine = *w.s.engine;
    // Calls run_queue from inside the move event, that is, while step_once is still at work. Were
    // the nested call let through, the second move would run within the first and both would be
    // gone after one step.
    struct ReentrantEvents : RecordingEvents {
        using RecordingEvents::RecordingEvents;
        TurnEngine* engine = nullptr;
        void move(Unit& u, TileRef a, TileRef b) override {
            RecordingEvents::move(u, a, b);
            engine->run_queue();
        }
    } ev(w.s);
    // Set before the recorder is installed, because its move follows this pointer.
    ev.engine = &engine;
    w.s.events = &ev;
    for (int x = 1; x <= 2; ++x) {
        QueueEntry mv = entry("player_move");
        mv.start = w.level->tile_ref(x - 1, 0);
        mv.end = w.level->tile_ref(x, 0);
        mv.range = 1;
        engine.queue.push_back(mv);
    }
    engine.step_once();
    EXPECT_EQ(engine.queue.size(), 1u);
    EXPECT_EQ(ev.calls.size(), 1u);
    engine.step_once();
    EXPECT_TRUE(engine.queue.empty());
    EXPECT_EQ(p.residence, w.level->tile_ref(2, 0));
}

// The opening blow is struck directly and raises the first record. Steps 1 to 50 each handle one
// record, which attacks and raises the next; step 51 finds the budget spent and drops what is
// left. That gives 51 steps and 1 + 50 = 51 attacks.
TEST(Engine, SelfFeedingChainStopsAtTheBudget) {
    EngineWorld w;
    TestUnit& a = w.add("Bob", "player", 0, 0);
    TestUnit& b = w.add("Rat", "enemy", 1, 0);
    auto& engine = *w.s.engine;
    engine.effect_budget = 50;
    w.events.apply_hits = false;
    // Every attack grants a counter-attack: the chain feeds itself.
    w.events.on_attack_rule = [&](Unit& att, Unit& def) {
        Action x;
        x.name = "attack_extra";
        x.attacker = def.self;
        x.defender = att.self;
        x.tile_range = 1;
        x.msg = "Riposte";
        engine.add_effect(x);
    };
    w.s.fight->fight(a, b, nullptr, "Initial");
    int steps = 0;
    // The step limit lets the test fail instead of looping forever if the budget does not stop the
    // chain.
    while (!engine.queue_effects.empty() && steps < 1000) {
        engine.step_once();
        ++steps;
    }
    EXPECT_TRUE(engine.queue_effects.empty());
    EXPECT_EQ(steps, 51);
    auto attacks = std::ranges::count_if(w.events.calls, [](const std::string& c) { return c.starts_with("attack"); });
    EXPECT_EQ(attacks, 51);  // the first blow and 50 records
    bool told = std::ranges::any_of(w.s.console.lines(),
                                    [](const std::string& l) { return l.find("effect chain passed 50") != l.npos; });
    EXPECT_TRUE(told);

    // A new game turn gives the budget back.
    engine.new_game_turn();
    // After the reset one direct blow and one record bring the total from 51 to 53. With the
    // budget still spent, the record would be dropped and the count would stop at 52.
    w.s.fight->fight(a, b, nullptr, "Initial");
    engine.step_once();
    EXPECT_EQ(std::ranges::count_if(w.events.calls, [](const std::string& c) { return c.starts_with("attack"); }), 53);
}

// The player's move is raised before the ally's, and both carry the tiles held before the swap.
TEST(Engine, PlayerMoveOntoAnAllySwapsAndPicksUp) {
    EngineWorld w;
    TestUnit& p = w.add("Bob", "player", 0, 0);
    TestUnit& dog = w.add("Dog", "ally", 1, 0);
    w.level->tile(1, 0)->pile.push_back(Item{});  // Bob has no bag: a pick-up tried says so
    const test::OutboxRecorder told(*w.s.outbox);
    QueueEntry mv = entry("player_move");
    mv.start = p.residence;
    mv.end = dog.residence;
    w.s.engine->player_move(mv);
    EXPECT_EQ(w.events.calls, (std::vector<std::string>{"move Bob 0,0>1,0", "move Dog 1,0>0,0"}));
    EXPECT_EQ(w.screen.floating, std::vector<std::string>{"[color=#a0a0a0]Bag is full"}) << "a pick-up on 1,0";
    EXPECT_EQ(told.names(OutboxEvent::Kind::sound), std::vector<std::string>{"Move"});

    // Standing still raises a stand-still and picks up nothing.
    w.events.calls.clear();
    w.screen.floating.clear();
    mv.start = mv.end = p.residence;
    w.s.engine->player_move(mv);
    EXPECT_EQ(w.events.calls, std::vector<std::string>{"move Bob 1,0>1,0"});
    EXPECT_TRUE(w.screen.floating.empty()) << "the pile stays where it lies";
}

// The entry names both a tile and a target, and the two must still agree when it runs. The tile is
// the rat's old place at 1,0 while the rat is now at 5,0, so neither an attack nor a wobble may
// come out.
TEST(Engine, PlayerAttackOnATargetThatMovedAwayDoesNothing) {
    EngineWorld w;
    TestUnit& p = w.add("Bob", "player", 0, 0);
    TestUnit& rat = w.add("Rat", "enemy", 1, 0);
    QueueEntry at = entry("player_attack_enemy");
    at.start = p.residence;
    at.end = rat.residence;
    at.range = 1;
    at.target = rat.self;
    // Moved only after the entry has stored the old tile, which makes the entry stale.
    rat.residence = w.level->tile_ref(5, 0);  // moved by a record that ran first
    const test::OutboxRecorder told(*w.s.outbox);
    w.s.engine->player_attack_enemy(at);
    EXPECT_TRUE(w.events.calls.empty());
    EXPECT_EQ(told.count(OutboxEvent::Kind::wobble), 0u);
}

// The swap rules of a unit stepping onto a neighbour of its own side.
struct SwapCase {
    const char* name;
    std::function<void(TestUnit& actor, TestUnit& other)> setup;
    bool swaps;
};

void PrintTo(const SwapCase& c, std::ostream* os) { *os << c.name; }

class UnitSwap : public ::testing::TestWithParam<SwapCase> {};

// Both units start with range 2 and the case then changes what it needs. A refused swap must raise
// no move at all, not even a stand-still.
TEST_P(UnitSwap, ChangesPlacesOnlyByTheRules) {
    EngineWorld w;
    // Far from the two units, so the player's tile plays no part in the swap.
    w.add("Bob", "player", 9, 9);
    TestUnit& a = w.add("Rat", "enemy", 0, 0);
    TestUnit& o = w.add("Bat", "enemy", 1, 0);
    a.range = 2;
    o.range = 2;
    GetParam().setup(a, o);
    QueueEntry mv = entry("unit_move");
    mv.start = a.residence;
    mv.end = o.residence;
    mv.actor = a.self;
    w.s.engine->unit_move(mv);
    EXPECT_EQ(!w.events.calls.empty(), GetParam().swaps);
    if (GetParam().swaps) {
        EXPECT_EQ(w.events.calls, (std::vector<std::string>{"move Rat 0,0>1,0", "move Bat 1,0>0,0"}));
    }
}

// A unit swaps past a stationary neighbour or one with a longer range: 1 against 2 swaps, 2
// against 2 does not. A Familiar also swaps at equal range, but not with another Familiar, nor
// when its own range is longer, as with 3 against 2. Only the presence of the trait counts here,
// since an empty Trait is enough.
INSTANTIATE_TEST_SUITE_P(
    Engine, UnitSwap,
    ::testing::Values(SwapCase{"EqualRangesStay", [](TestUnit&, TestUnit&) {}, false},
                      SwapCase{"StationaryNeighbour",
                               [](TestUnit&, TestUnit& o) { o.trait_memory["stationary"] = Trait{}; }, true},
                      SwapCase{"ShorterReachGoesFirst", [](TestUnit& a, TestUnit&) { a.range = 1; }, true},
                      SwapCase{"FamiliarYieldsToOthers",
                               [](TestUnit& a, TestUnit&) { a.trait_memory["Familiar"] = Trait{}; }, true},
                      SwapCase{"FamiliarsDoNotSwap",
                               [](TestUnit& a, TestUnit& o) {
                                   a.trait_memory["Familiar"] = Trait{};
                                   o.trait_memory["Familiar"] = Trait{};
                               },
                               false},
                      SwapCase{"FamiliarWithLongerReachStays",
                               [](TestUnit& a, TestUnit&) {
                                   a.trait_memory["Familiar"] = Trait{};
                                   a.range = 3;
                               },
                               false},
                      SwapCase{"OtherSideIsNoSwap", [](TestUnit&, TestUnit& o) { o.object_type = "ally"; }, false}),
    [](const auto& i) { return std::string(i.param.name); });

// The player is never pushed aside by an ally. The move turns into one from the dog's tile to
// itself, so a move event is still raised, whereas a refused swap raises none.
TEST(Engine, UnitStepOntoThePlayerStandsStill) {
    EngineWorld w;
    TestUnit& p = w.add("Bob", "player", 1, 0);
    TestUnit& dog = w.add("Dog", "ally", 0, 0);
    QueueEntry mv = entry("unit_move");
    mv.start = dog.residence;
    mv.end = p.residence;
    mv.actor = dog.self;
    w.s.engine->unit_move(mv);
    EXPECT_EQ(w.events.calls, std::vector<std::string>{"move Dog 0,0>0,0"});
}

// The count includes the player: 1 for Bob alone, and 2 once the dog joins, as the two familiars
// are left out. Here a familiar is known by its kind's abilities, not by trait_memory as in the
// swap cases. With the level data cleared the count falls to 0.
TEST(CurrentLevel, AlliesLessFamiliarsCountThePlayer) {
    EngineWorld w;
    w.add("Bob", "player", 0, 0);
    EXPECT_EQ(w.s.current->get_allies_size_minus_familiars(), 1);
    UnitType familiar;
    familiar.abilities = {"Familiar"};
    w.add("Imp", "ally", 1, 0).kind = familiar;
    w.add("Owl", "ally", 2, 0).kind = familiar;
    w.add("Dog", "ally", 3, 0).kind = UnitType{};
    EXPECT_EQ(w.s.current->get_allies_size_minus_familiars(), 2);
    w.s.current->clear_level_data();
    EXPECT_EQ(w.s.current->get_allies_size_minus_familiars(), 0);
}

}  // namespace
}  // namespace quelm::testing
