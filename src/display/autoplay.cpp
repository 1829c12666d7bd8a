#include "display/autoplay.h"

#include <cstdio>

#include "display/level_screen.h"
#include "core/current_level.h"
#include "core/turn_engine.h"
#include "core/services.h"
#include "core/unit.h"
#include "core/world_state.h"

namespace quelm {

std::string AutoplaySummary::line_without_time() const {
    return "autoplay seed=" + std::to_string(seed) + " turns=" + std::to_string(game_turns) +
           " floors=" + std::to_string(floors) + " kills=" + std::to_string(kills) + " outcome=" + outcome;
}

std::string AutoplaySummary::line() const {
    char t[32];
    std::snprintf(t, sizeof t, "%.3f", seconds);
    return line_without_time() + " time=" + t + "s";
}

AutoplaySummary run_autoplay(Services& s, LevelRunStats& stats, const AutoplayOptions& opt) {
    AutoplaySummary sum;
    sum.seed = opt.seed;
    const double start = opt.now ? opt.now() : 0;
    const int64_t max_frames = opt.max_frames > 0 ? opt.max_frames : 2000 * (opt.turns + 1);
    int64_t frames = 0, quiet = 0, last_turns = stats.game_turns;
    const int64_t first_turns = stats.game_turns;
    int64_t floor_seen = stats.floors, floor_start = stats.game_turns;
    if (!opt.step_frame) {
        sum.outcome = "error";
        return sum;
    }
    // What ends the run or the floor, asked after every frame and, between frames, after
    // every engine step; quiet counts both.
    auto over = [&](bool framed) {
        if (framed && opt.stop && opt.stop()) {
            sum.outcome = "stopped";
            return true;
        }
        if (stats.game_turns != last_turns) {
            last_turns = stats.game_turns;
            quiet = 0;
        } else if (++quiet > opt.stuck_frames) {
            sum.outcome = s.game ? "stuck" : "error";
            return true;
        }
        if (stats.floors != floor_seen) {
            floor_seen = stats.floors;
            floor_start = stats.game_turns;
        } else if (opt.floor_turns > 0 && stats.game_turns - floor_start > opt.floor_turns) {
            s.console.error("autoplay seed " + std::to_string(opt.seed) + ": the floor did not clear in " +
                            std::to_string(opt.floor_turns) + " game turns");
            sum.outcome = "stuck";
            return true;
        }
        if (framed && frames >= max_frames) {
            sum.outcome = "stuck";
            return true;
        }
        return false;
    };
    // The checks at the head of the loop, for a screen in play.
    auto ended = [&](const LevelScreen& screen) {
        const Unit* p = screen.player();
        if (p && p->is_dead()) {
            sum.outcome = "death";
            return true;
        }
        if (s.world && s.world->victorious) {
            sum.outcome = "victory";
            return true;
        }
        return false;
    };
    bool done = false;
    // Between frames the engine stops where a frame would have let the loop look.
    auto after_step = [&] {
        done = stats.game_turns - first_turns >= opt.turns || over(false);
        if (!done)
            if (auto* sc = dynamic_cast<LevelScreen*>(s.game)) done = ended(*sc);
        return done;
    };
    // A pop-up that takes keys is answered at once, and not again before a frame went by.
    int64_t answered_at = -1;
    auto answer_now = [&] {
        return opt.between_frames && opt.answer_awaited && answered_at != frames && opt.answer_awaited();
    };
    while (!done && stats.game_turns - first_turns < opt.turns) {
        auto* screen = dynamic_cast<LevelScreen*>(s.game);
        if (screen) {
            if (ended(*screen)) break;
            if (opt.between_frames && screen->run_engine(after_step) > 0) continue;
            if (screen->board_idle()) {
                if (s.world && s.world->type == "path" && opt.on_path) opt.on_path();
                else screen->command("tab");
                // A command that set the engine going is run on at once; one that changed
                // nothing on the board (a map tile being entered) waits for a frame.
                if (opt.between_frames && s.game == screen && !screen->board_idle()) {
                    if (after_step()) break;
                    continue;
                }
            } else if (opt.on_blocked && (quiet % 60 == 59 || answer_now())) {
                opt.on_blocked();
                answered_at = frames;
            }
        }
        opt.step_frame();
        ++frames;
        if (over(true)) break;
    }
    if (const Unit* p = s.current->player(); p && p->is_dead()) sum.outcome = "death";
    sum.game_turns = stats.game_turns - first_turns;
    sum.floors = stats.floors;
    sum.kills = stats.kills;
    sum.seconds = opt.now ? opt.now() - start : 0;
    return sum;
}

}  // namespace quelm
