#include "app/autoplay_main.h"

#include <chrono>
#include <iostream>

#include "app/game_app.h"
#include "display/autoplay.h"
#include "display/world_map_view.h"
#include "core/services.h"

namespace quelm {

namespace {
// Presses Enter every second until the score screen has been passed and creation shows.
bool finish_run(GameApp& app) {
    Runtime& rt = app.runtime();
    bool scored = false;
    for (int frame = 0; frame < 60 * 120 && !rt.quit_requested(); ++frame) {
        const std::string label = app.root().current_screen_label;
        if (label == "score") scored = true;
        if (scored && label == "start") return true;
        if (frame % 60 == 59) {
            rt.post(InputEvent::make_action("enter", true));
            rt.post(InputEvent::make_action("enter", false));
        }
        rt.step_frame();
    }
    app.services().console.error("autoplay: the run ended but the game stayed on \"" +
                                 app.root().current_screen_label + "\"");
    return false;
}
}  // namespace

// The bot starts from a new character of the profile's loadout: the creation screen's
// Start and the verse page are pressed for it, so the run begins as a player's would.
int run_autoplay(GameApp& app, int64_t turns, bool frame_by_frame) {
    Services& s = app.services();
    Runtime& rt = app.runtime();
    // Headless, nobody watches: the game runs without waiting for animation time.
    const bool unwatched = app.context().headless && !frame_by_frame;
    app.set_quick_screen_changes(unwatched);
    // Title -> creation -> verse -> the first floor, each by its focused button.
    for (int presses = 0; presses < 8 && app.root().current_screen_label != "game" && !rt.quit_requested(); ++presses) {
        rt.idle(2000);
        InputEvent press = InputEvent::make_action("enter", true);
        rt.post(press);
        InputEvent release = InputEvent::make_action("enter", false);
        rt.post(release);
        rt.idle(2000);
    }
    if (rt.quit_requested()) return rt.exit_code();
    if (app.root().current_screen_label != "game") {
        s.console.error("autoplay could not reach the first floor from \"" + app.root().current_screen_label + "\"");
        return 1;
    }
    const double sum_start = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    AutoplayOptions opt;
    opt.seed = s.rng.seed();
    opt.turns = turns;
    opt.step_frame = [&rt] { rt.step_frame(); };
    opt.between_frames = unwatched;
    opt.stop = [&rt] { return rt.quit_requested(); };
    opt.now = [] {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    };
    // On the path: pick the next map tile if none is picked, then enter it.
    opt.on_path = [&app] {
        if (!map_command(app.context(), "enter").entered) map_command(app.context(), "tab");
    };
    // Pop-ups close on a press; a glory choice takes its first gain.
    opt.on_blocked = [&rt] {
        for (const char* a : {"enter", "1"}) {
            rt.post(InputEvent::make_action(a, true));
            rt.post(InputEvent::make_action(a, false));
        }
    };
    opt.answer_awaited = [&rt] { return rt.waiting_for_player(); };
    AutoplaySummary sum = run_autoplay(s, app.level_setup().stats, opt);
    if (sum.outcome == "death" || sum.outcome == "victory") {
        // The end of the run as a player sees it: the panel's quit, the score screen's
        // back button, and creation again.
        if (!finish_run(app)) sum.outcome += "-unfinished";
        if (opt.now) sum.seconds = opt.now() - sum_start;
    }
    // A script played after the bot keeps the frame-exact pace.
    app.set_quick_screen_changes(false);
    std::cout << sum.line() << std::endl;
    return sum.exit_code();
}

}  // namespace quelm
