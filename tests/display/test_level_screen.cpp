// The level screen: clearing, placements, state, and whole headless games on generated
// floors (walk, fight, descend), the same seed giving the same game.
#include <gtest/gtest.h>

#include <span>

#include "display/autoplay.h"
#include "display/board_effects.h"
#include "display/board_view.h"
#include "display/level_world.h"
#include "platform/headless/null_canvas.h"

namespace quelm {
namespace {

using testlevel::drawn;
using testlevel::LevelWorld;

// Counts lines that contain the text, not occurrences: the comparison adds 0 or 1 per line, so a
// line with two matches counts once.
int count_lines(std::span<const std::string> log, const std::string& part) {
    int n = 0;
    for (const auto& l : log) n += l.find(part) != std::string::npos;
    return n;
}

// One "tab" kills the adjacent enemy, and the clearing follows from that death without a call from
// the test. Clearing raises range_move from 1 to 30, which is what turns the next "tab" into a
// single long move.
TEST(LevelScreen, ClearingOnceLogsFreesAndLetsThePlayerCrossTheLevel) {
    LevelWorld w;
    w.player_dmg = 100;  // one blow kills
    w.setup.board = drawn({"################", "#@A...........>#", "################"});
    LevelScreen& sc = w.start();
    w.settle();
    w.player()->range_attack = 1;
    ASSERT_FALSE(sc.play().floor_cleared());
    EXPECT_EQ(w.player()->range_move, 1);
    sc.command("tab");
    w.settle();
    ASSERT_TRUE(w.level().Enemies.empty());
    EXPECT_TRUE(sc.play().floor_cleared());
    EXPECT_EQ(w.player()->range_move, 30);
    const auto& log = w.s.messages->message_array;
    EXPECT_EQ(count_lines(log, "[color=#ffff00]Vanquished!"), 1);
    // One command now crosses the level.
    w.rules.moves.clear();
    sc.command("tab");
    w.settle();
    // The hero goes from x = 1 to the stairs at x = 14, thirteen tiles, in one move.
    EXPECT_EQ(w.rules.moves.front(), "Hero 1,1>14,1");
    // A new turn on a floor already cleared must not announce it again.
    sc.play().new_turn();
    EXPECT_EQ(count_lines(w.s.messages->message_array, "Vanquished!"), 1);
}

// level_cleared is called directly while the enemy still stands, so the clean-up is tested apart
// from any fight. It queues the removals instead of touching the buffs itself; Haste, placed
// between the other two, must not be queued.
TEST(LevelScreen, ClearingFreesThePlayerFromVinesAndBleeding) {
    LevelWorld w;
    w.setup.board = drawn({"################", "#@............A#", "################"});
    LevelScreen& sc = w.start();
    w.settle();
    Buff vines, blood, haste;
    vines.name = "Entangle";
    blood.name = "Bleed";
    haste.name = "Haste";
    w.player()->Buffs = {vines, haste, blood};
    // Emptied so that the loop below sees nothing but what level_cleared pushes.
    w.s.engine->queue_effects.clear();
    sc.level_cleared();
    const auto& log = w.s.messages->message_array;
    EXPECT_EQ(count_lines(log, "[color=#707070]The [color=#60af20]entangling vines[/color] begin to fall away..."), 1);
    EXPECT_EQ(count_lines(log, "[color=#707070]The [color=#ff1010]bleeding[/color] begins to stop..."), 1);
    std::vector<std::string> removed;
    for (const Action& a : w.s.engine->queue_effects) {
        EXPECT_EQ(a.name, "remove_buff");
        EXPECT_EQ(a.msg, "enemies defeated");
        EXPECT_EQ(a.target, w.player()->self);
        removed.push_back(a.buff->name);
    }
    EXPECT_EQ(removed, (std::vector<std::string>{"Bleed", "Entangle"}));  // newest first
    sc.level_cleared();  // once per level
    EXPECT_EQ(count_lines(w.s.messages->message_array, "Vanquished!"), 1);
}

// The limit holds for every draw, and a tile takes one enemy, so the free tiles can run out; a
// call that finds no place then adds nobody and raises no error.
TEST(LevelScreen, EnemiesArePlacedOutsideRangeTwoOfThePlayer) {
    LevelWorld w;
    w.setup.board = drawn({"################", "#..............#", "#......@.......#", "#..............#",
                           "################"});
    LevelScreen& sc = w.start();
    w.settle();
    UnitType rat;
    rat.title = rat.name = "rat";
    for (int i = 0; i < 12; ++i) sc.floor().place_enemy(rat);
    const Unit* p = w.player();
    EXPECT_EQ(w.level().Enemies.size(), 12u);
    for (UnitRef r : w.level().Enemies)
        EXPECT_GT(range_queries::get_range_between_tiles(w.level().get(r)->residence, p->residence), 2);
    // 27 of the 42 ground tiles lie outside range 2; the rest of the draws place nobody.
    for (int i = 0; i < 40; ++i) sc.floor().place_enemy(rat);
    // Range 2 around the hero at 7,2 covers x 5 to 9 on all three rows, 15 tiles, and 42 - 15 =
    // 27. The 12 enemies from before count towards this.
    EXPECT_EQ(w.level().Enemies.size(), 27u);
}

// state() gives a snapshot of the board, plus the floating texts and sounds collected since the
// last call. Reading it empties those two lists, so two readers would take entries from each
// other.
TEST(LevelScreen, StateShowsTheBoardFromOutside) {
    LevelWorld w;
    w.setup.board = drawn({"################", "#@..A.........>#", "################"});
    LevelScreen& sc = w.start();
    w.settle();
    Json st;
    sc.state(st);
    EXPECT_EQ(st["turn"], sc.turn_number());
    EXPECT_EQ(st["floor"], 1);
    EXPECT_EQ(st["player"]["x"], 1);
    EXPECT_EQ(st["player"]["y"], 1);
    EXPECT_EQ(st["player"]["hp"], 200.0);
    ASSERT_EQ(st["units"].size(), 1u);
    EXPECT_EQ(st["units"][0]["kind"], "A");
    EXPECT_EQ(st["units"][0]["side"], "enemy");
    EXPECT_EQ(st["units"][0]["x"], 4);
    // Ten rows are given although the drawn board has three; rows past it are spaces. Units are
    // listed apart, so neither the hero nor the enemy shows in the row below.
    ASSERT_EQ(st["tiles"].size(), 10u);
    EXPECT_EQ(st["tiles"][1], "#.............>#");
    EXPECT_EQ(st["tiles"][5], "                ");
    // The colour tag and the text are passed separately and come out joined in the state.
    sc.add_floating(w.level().tile_ref(1, 1), "[color=#a0a0a0]", "Bag is full");
    sc.play("Click");
    Json again;
    sc.state(again);
    EXPECT_EQ(again["floating"], Json::array({"[color=#a0a0a0]Bag is full"}));
    EXPECT_EQ(again["sounds"], Json::array({"Click"}));
    Json third;
    sc.state(third);  // only what happened since the previous state
    EXPECT_TRUE(third["floating"].empty());
    EXPECT_TRUE(third["sounds"].empty());
}

// What the game tells the board shows in the frame it happens in (a step slides the unit
// between its tiles, a blow shakes it, a picture and a sound play), and each unit's motion
// is forgotten once it ends: the view keeps nothing for units at rest or gone.
TEST(LevelScreen, TheBoardShowsWhatTheGameToldItAndForgetsEachMotionWhenItEnds) {
    LevelWorld w;
    w.setup.board = drawn({"################", "#@............A#", "################"});
    LevelScreen& sc = w.start();
    w.settle();
    // Lets any motion from the start of the level end, so that the counts below begin at 0.
    for (int i = 0; i < 30; ++i) w.frame();
    BoardView& view = *sc.board_view();
    ASSERT_EQ(view.moving_units(), 0u);
    Unit& p = *w.player();
    const TileRef from = p.residence;
    sc.command("right");
    // Runs at least one frame and stops in the one where the unit changes tile, ten at most.
    // Further frames might finish the slide before the position is read.
    for (int i = 0; i < 10 && (i == 0 || p.residence == from); ++i) w.frame();
    ASSERT_NE(p.residence, from);
    EXPECT_EQ(view.moving_units(), 1u);
    // A tile is 32 wide, so on the step from x = 1 to x = 2 the drawn position must lie strictly
    // between 32 and 64.
    const float x = view.unit_position(p).x;
    EXPECT_GT(x, from.x * 32.0f);
    EXPECT_LT(x, p.residence.x * 32.0f);  // on its way, not yet there
    for (int i = 0; i < 20; ++i) w.frame();
    EXPECT_EQ(view.moving_units(), 0u);
    EXPECT_EQ(view.unit_position(p), (Vec2{p.residence.x * 32.0f, p.residence.y * 32.0f}));

    Unit& rat = *w.level().get(w.level().Enemies.at(0));
    // The outbox holds these events until a frame reads them, so nothing is visible or audible
    // before the next w.frame().
    w.s.outbox->wobble(rat.self);
    w.s.outbox->wobble(UnitRef{});  // a unit of no level: nothing to shake
    w.s.outbox->animation(tile_position(rat.residence), "Slash");
    w.s.outbox->sound("Hit");
    // Drops the sounds already played. "Hit" is still waiting in the outbox at this point, so it
    // counts among those heard after the next frame.
    w.sound.end_period();
    (void)w.sound.take_played();
    w.frame();
    EXPECT_TRUE(view.is_animating());
    EXPECT_EQ(view.moving_units(), 1u);
    EXPECT_EQ(sc.effects()->live_nodes(), 2);  // the animation and its sprite
    const std::vector<std::string> heard = w.sound.take_played();
    EXPECT_NE(std::find(heard.begin(), heard.end(), "Hit"), heard.end());
    EXPECT_NE(std::find(heard.begin(), heard.end(), "Slash"), heard.end()) << "the animation's own sound";
    for (int i = 0; i < 20; ++i) w.frame();
    EXPECT_EQ(view.moving_units(), 0u);
    EXPECT_FALSE(view.is_animating());

    // With no level on show nobody reads: the game's events are not kept.
    w.screens.new_screen("none");
    w.frame();
    // Events are kept only while a level screen is there to read them; otherwise they would pile
    // up with nobody to take them.
    w.s.outbox->animation({0, 0}, "Slash");
    EXPECT_TRUE(w.s.outbox->pending().empty());
}

// Outside headless mode the generator advances with the timer, so the screen stays in its
// generating state over many frames, and must not ask for input meanwhile.
TEST(LevelScreen, TheEngineStepsOnlyForTheCurrentScreenAndGenerationRunsOnTheTimer) {
    LevelWorld w;
    w.ctx.headless = false;  // as in play: one generator step per timeout
    w.setup.units.make_player = nullptr;
    LevelScreen& sc = w.start();
    EXPECT_TRUE(sc.generating());
    EXPECT_FALSE(sc.waiting_for_player());
    int frames = 0;
    // The limit turns a generator that never ends into a failed check below instead of a hanging
    // test.
    while (sc.generating() && frames < 1000) {
        w.frame();
        ++frames;
    }
    EXPECT_FALSE(sc.generating());
    EXPECT_GE(frames, 2);  // 47 steps at 0.01 s each take about 0.5 s of frames
    EXPECT_FALSE(w.level().Tile_Ground.empty());
}

// What two runs are compared by: the whole message log, the final state as text, and the summary.
// The frame count depends on the pace and is kept apart from these.
struct Game {
    std::string log, state, summary;
    int64_t floors = 0, kills = 0, turns = 0, frames = 0;
};

// How the bot's frames go: their length, and whether the engine waits for them.
struct Pace {
    // With between_frames set, the bot does not spend a frame on each engine step, so a game needs
    // far fewer of them.
    double dt = 1.0 / 60.0;
    bool between_frames = false;
};

// Builds a new world for each call, so nothing carries over between runs, and gives the same seed
// to the world and to the bot. It also checks that the run ended without errors, so a caller
// comparing two games need not.
Game play_game(uint64_t seed, int64_t turns, Pace pace = {}) {
    LevelWorld w(seed);
    w.player_hp = 400;
    w.player_acc = 4;
    w.player_dmg = 4;
    w.start();
    AutoplayOptions o;
    o.seed = seed;
    o.turns = turns;
    o.between_frames = pace.between_frames;
    o.step_frame = [&] {
        w.frame(pace.dt);
        ++w.frames;
    };
    AutoplaySummary sum = run_autoplay(w.s, w.setup.stats, o);
    Game g;
    g.frames = w.frames;
    // The time is left out because it differs from run to run, and the summary has to be equal for
    // equal games.
    g.summary = sum.line_without_time();
    g.floors = sum.floors;
    g.kills = sum.kills;
    g.turns = sum.game_turns;
    for (const auto& l : w.s.messages->message_array) g.log += l + "\n";
    Json st;
    if (w.screen()) w.screen()->state(st);
    g.state = st.dump();
    EXPECT_EQ(sum.exit_code(), 0) << g.summary;
    EXPECT_TRUE(w.game.unexpected_errors().empty());
    return g;
}

// Plays 150 turns with the bot on generated floors. The counts checked are lower bounds, so a
// change in balance or generation can shift the game without failing the test, as long as the bot
// still fights, clears a floor and takes the stairs.
TEST(LevelScreen, AHeadlessGameWalksFightsAndDescends) {
    LevelWorld w(4242);
    w.player_hp = 400;
    w.player_acc = 4;
    w.player_dmg = 4;
    LevelScreen& first = w.start();
    w.settle();
    Json st;
    first.state(st);
    ASSERT_TRUE(st["player"].is_object());
    const int x = st["player"]["x"], y = st["player"]["y"];
    // Rows are indexed by y and characters by x. The state draws no units into the rows, so the
    // ground under the player shows as '.'.
    EXPECT_EQ(std::string(st["tiles"][static_cast<size_t>(y)]).at(static_cast<size_t>(x)), '.');
    EXPECT_FALSE(st["units"].empty());
    for (const Json& u : st["units"]) {
        const int ux = u["x"], uy = u["y"];
        // The distance is the larger of the two offsets: with the player at 5,5 an enemy at 7,6 is
        // at 2 and fails, one at 8,6 is at 3 and passes.
        EXPECT_GT(std::max(std::abs(ux - x), std::abs(uy - y)), 2) << "an enemy starts next to the player";
    }
    // The bot plays on: it fights, clears, takes the stairs.
    AutoplayOptions o;
    o.seed = 4242;
    o.turns = 150;
    o.step_frame = [&] { w.frame(); };
    AutoplaySummary sum = run_autoplay(w.s, w.setup.stats, o);
    EXPECT_EQ(sum.outcome, "alive") << sum.line();
    EXPECT_EQ(sum.game_turns, 150);
    EXPECT_GE(sum.floors, 2) << sum.line();
    EXPECT_GE(sum.kills, 1);
    EXPECT_GE(w.screens.builds, 2);
    EXPECT_GE(w.s.world->Floor_Current, 2);
    const auto& log = w.s.messages->message_array;
    EXPECT_GE(count_lines(log, "Vanquished!"), 1);
    EXPECT_GE(count_lines(log, "Hero hits"), 1);
    EXPECT_GE(count_lines(log, " dies"), 1);
    EXPECT_GE(count_lines(log, "[color=#702070]*"), 10);  // a marker at each player turn
    Json end;
    // The current screen is asked for again, because each descent builds a new one and first was
    // that of the starting floor.
    ASSERT_NE(w.screen(), nullptr);
    w.screen()->state(end);
    EXPECT_EQ(end["floor"], w.s.world->Floor_Current);
    EXPECT_GT(end["turn"].get<int>(), 0);
    // Drawing a full level frame works on the null canvas.
    NullCanvas canvas;
    // The null canvas records the calls instead of painting, so the frame is judged by how many
    // shapes it asked for.
    w.tree.draw(canvas);
    EXPECT_GT(canvas.count(DrawCall::Kind::FillRect), 100);
    EXPECT_GE(canvas.count(DrawCall::Kind::Circle), 1);
}

// Two runs with seed 99 must agree in summary, log and final state. The run with seed 100 must
// differ in its log; otherwise the comparison would also pass for a game that ignores its seed.
TEST(LevelScreen, TheSameSeedGivesTheSameGame) {
    const Game a = play_game(99, 80), b = play_game(99, 80);
    EXPECT_EQ(a.summary, b.summary);
    EXPECT_EQ(a.log, b.log);
    EXPECT_EQ(a.state, b.state);
    // Shows that the equal games went the full 80 turns and were not cut short alike.
    EXPECT_EQ(a.turns, 80);
    const Game c = play_game(100, 80);
    EXPECT_NE(a.log, c.log);
}

// The rules must not depend on frame length or on how many frames pass. Each pace replays seed 77
// and is held against the run at 60 frames a second, so a random draw or a decision tied to a
// frame would show up as a different log.
TEST(LevelScreen, TheSameSeedPlaysTheSameGameWhetherFramesAreDrawnOrNot) {
    const Game shown = play_game(77, 60);
    ASSERT_EQ(shown.turns, 60) << shown.summary;
    // Generating a new floor has to be part of the comparison, so a run that stays on the first
    // floor is of no use here.
    ASSERT_GE(shown.floors, 2) << "the run crosses floors: " << shown.summary;
    const struct {
        const char* name;
        Pace pace;
    } paces[] = {
        {"at 20 frames a second", {1.0 / 20.0, false}},
        {"at 144 frames a second", {1.0 / 144.0, false}},
        {"without waiting for frames", {1.0 / 60.0, true}},
    };
    for (const auto& p : paces) {
        const Game g = play_game(77, 60, p.pace);
        EXPECT_EQ(g.summary, shown.summary) << p.name;
        // Gives the first line that differs, or "" if there is none, which reads better in a
        // failure than two whole logs.
        EXPECT_EQ(first_different_line(g.log, shown.log), "") << p.name;
        EXPECT_EQ(g.state, shown.state) << p.name;
    }
    // Unhurried, a frame is stepped only where something but the engine holds the game.
    const Game quick = play_game(77, 60, {1.0 / 60.0, true});
    // Multiplying avoids rounding: if the shown game took 2000 frames, the quick one must take
    // fewer than 100.
    EXPECT_LT(quick.frames * 20, shown.frames) << quick.frames << " frames against " << shown.frames;
}

// The seconds are written with three decimals, 0.4104 as 0.410. A summary that is told nothing
// counts as "alive" and exits with 0; the outcome "error" turns the exit code to 1.
TEST(Autoplay, SummaryLine) {
    AutoplaySummary s;
    s.seed = 7;
    s.game_turns = 200;
    s.floors = 3;
    s.kills = 11;
    s.seconds = 0.4104;
    EXPECT_EQ(s.line(), "autoplay seed=7 turns=200 floors=3 kills=11 outcome=alive time=0.410s");
    EXPECT_EQ(s.line_without_time(), "autoplay seed=7 turns=200 floors=3 kills=11 outcome=alive");
    EXPECT_EQ(s.exit_code(), 0);
    s.outcome = "error";
    EXPECT_EQ(s.exit_code(), 1);
}

}  // namespace
}  // namespace quelm
