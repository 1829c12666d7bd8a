#include "app/autoplay_main.h"

#include <chrono>
#include <iostream>

#include "app/game_app.h"
#include "board/autoplay.h"
#include "board/world_map_view.h"
#include "core/services.h"

namespace quelm {

// The bot starts from a new character of the profile's loadout: the creation screen's
// Start and the verse page are pressed for it, so the run begins as a player's would.
int run_autoplay(GameApp& app, int64_t turns) {
    Services& s = app.services();
    Runtime& rt = app.runtime();
    // Title -> creation -> verse -> the first floor, each by its focused button.
    for (int presses = 0; presses < 8 && app.root().current_screen_label != "game"; ++presses) {
        rt.idle(2000);
        InputEvent press = InputEvent::make_action("enter", true);
        rt.post(press);
        InputEvent release = InputEvent::make_action("enter", false);
        rt.post(release);
        rt.idle(2000);
    }
    if (app.root().current_screen_label != "game") {
        s.console.error("autoplay could not reach the first floor from \"" + app.root().current_screen_label + "\"");
        return 1;
    }
    AutoplayOptions opt;
    opt.seed = s.rng.seed();
    opt.turns = turns;
    opt.step_frame = [&rt] { rt.step_frame(); };
    opt.now = [] {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    };
    opt.on_path = [&app] { map_command(app.context(), "enter"); };
    AutoplaySummary sum = run_autoplay(s, app.level_setup().stats, opt);
    std::cout << sum.line() << std::endl;
    return sum.exit_code();
}

}  // namespace quelm
