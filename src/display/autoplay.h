#pragma once
// The headless bot: the controller's auto-play plays the game by itself for a number of
// game turns, across floors, and sums the run up in one line. The app builds the game
// (services, rules, screens) and hands in its frame step.
#include <cstdint>
#include <functional>
#include <string>

namespace quelm {

struct Services;
struct LevelRunStats;

struct AutoplaySummary {
    uint64_t seed = 0;
    int64_t game_turns = 0, floors = 0, kills = 0;
    std::string outcome = "alive";  // "alive", "death", "victory", "stuck", "stopped" or "error"
    double seconds = 0;
    // "autoplay seed=7 turns=200 floors=3 kills=11 outcome=alive time=0.41s"
    std::string line() const;
    // The line without its wall time: equal for equal seeds.
    std::string line_without_time() const;
    int exit_code() const { return outcome == "error" ? 1 : 0; }
};

struct AutoplayOptions {
    uint64_t seed = 0;
    int64_t turns = 100;
    int64_t max_frames = 0;            // 0: 2000 frames per turn asked
    int64_t stuck_frames = 20000;      // frames with no game turn: the run is stuck
    int64_t floor_turns = 5000;        // game turns on one floor: the floor never clears, stuck
    std::function<void()> step_frame;  // one frame of the game's loop
    // The engine runs to the next decision without waiting for frames; a frame is stepped
    // only while something else holds the game (a pop-up, a screen change). The same
    // seed plays the same game either way.
    bool between_frames = false;
    std::function<double()> now;       // seconds on a monotonic clock (the summary's time)
    std::function<void()> on_path;     // on the world map's path: enter the next map tile
    // Something over the board waits for an answer (a pop-up, a choice): give the usual one.
    // It is given every 60 frames of a hold, and between frames also as soon as
    // `answer_awaited` says the pop-up takes keys.
    std::function<void()> on_blocked;
    std::function<bool()> answer_awaited;
    // The game was asked to end (its window closed, a signal): stop playing at once.
    std::function<bool()> stop;
};

// Plays until `turns` game turns have passed (counted in `stats`), the player is dead, the
// run is won, or nothing moves any more. Issues one auto-play decision whenever the
// current level screen waits for the player.
AutoplaySummary run_autoplay(Services& s, LevelRunStats& stats, const AutoplayOptions& opt);

}  // namespace quelm
