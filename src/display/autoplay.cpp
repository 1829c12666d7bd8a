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
    while (stats.game_turns - first_turns < opt.turns) {
        auto* screen = dynamic_cast<LevelScreen*>(s.game);
        if (screen) {
            const Unit* p = screen->player();
            if (p && p->is_dead()) {
                sum.outcome = "death";
                break;
            }
            if (s.world && s.world->victorious) {
                sum.outcome = "victory";
                break;
            }
            if (screen->board_idle()) {
                if (s.world && s.world->type == "path" && opt.on_path) opt.on_path();
                else screen->command("tab");
            } else if (opt.on_blocked && quiet % 60 == 59) {
                opt.on_blocked();
            }
        }
        opt.step_frame();
        ++frames;
        if (opt.stop && opt.stop()) {
            sum.outcome = "stopped";
            break;
        }
        if (stats.game_turns != last_turns) {
            last_turns = stats.game_turns;
            quiet = 0;
        } else if (++quiet > opt.stuck_frames) {
            sum.outcome = s.game ? "stuck" : "error";
            break;
        }
        if (stats.floors != floor_seen) {
            floor_seen = stats.floors;
            floor_start = stats.game_turns;
        } else if (opt.floor_turns > 0 && stats.game_turns - floor_start > opt.floor_turns) {
            s.console.error("autoplay seed " + std::to_string(opt.seed) + ": the floor did not clear in " +
                            std::to_string(opt.floor_turns) + " game turns");
            sum.outcome = "stuck";
            break;
        }
        if (frames >= max_frames) {
            sum.outcome = "stuck";
            break;
        }
    }
    if (const Unit* p = s.current->player(); p && p->is_dead()) sum.outcome = "death";
    sum.game_turns = stats.game_turns - first_turns;
    sum.floors = stats.floors;
    sum.kills = stats.kills;
    sum.seconds = opt.now ? opt.now() - start : 0;
    return sum;
}

}  // namespace quelm
