/*
 * Takes parsed options through to an exit code. The data check returns early; otherwise run_game
 * reads the scenario, settles profile and seed, then builds services, backend, sound, runtime and
 * app, each resting on those before it. Once a scenario or the first screen is up, control goes to
 * the built-in player, the script, a headless run or the window loop. An unusable scenario or
 * script gives 2, while a missing scratch folder, bad data, no display or a failing script gives
 * 1.
 */
#include "app/game_main.h"

#include <cstdlib>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>

#include "app/autoplay_main.h"
#include "app/game_app.h"
#include "app/scenario.h"
#include "core/data_tables.h"
#include "core/services.h"
#include "core/validate.h"
#include "menus/older_creation_screen.h"
#include "menus/poems.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/null_sound.h"
#include "platform/sdl/sdl_sound.h"
#include "platform/rng.h"
#include "rules/traits/binding.h"
#include "platform/runtime.h"
#include "platform/script.h"
#include "platform/sdl/sdl_platform.h"

namespace quelm {

namespace {


std::optional<std::string> read_script_text(const std::string& path) {
    // Reads standard input to its end. Empty input still gives a text, so only the file branch can
    // return nothing.
    if (path == "-") return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return read_text_file(path);
}

}  // namespace

int run_game(const Options& opts) {
    if (opts.check_data) {
        // The option given without a folder checks the default one.
        const std::string dir = opts.check_data->empty() ? default_data_dir() : *opts.check_data;
        const int tables = run_check_data(dir, std::cout, [](const std::string& d, std::vector<std::string>& problems) {
            PoemWords::load(join_path(d, "Table_Poems.json"), problems);
            check_older_choices(d, problems);
        });
        // Both checks run and both print their report; joining the codes with | gives 0 only if
        // each was 0, so 1 and 0 make 1.
        return run_check_bindings(dir, std::cout) | tables;
    }

    // A fixture's seed seeds everything, so it is read before the services exist.
    ScenarioFile scenario;
    const bool have_scenario = !opts.scenario.empty();
    if (have_scenario) {
        scenario = read_scenario(opts.scenario);
        if (!scenario.ok()) {
            std::cerr << "quelm: scenario " << opts.scenario << ": " << scenario.error << "\n";
            return 2;
        }
    }

    // The built-in player starts from a new profile and leaves the player's own alone: the
    // profile (loadout, cycle, glory, a saved run) would otherwise decide its game, and each
    // of its runs would change the next. --user-dir names a folder to play from instead.
    std::optional<ScratchDir> bot_profile;
    if (opts.autoplay && opts.user_dir.empty()) {
        // Fills the optional declared outside this block, so the folder object outlasts the
        // services and the app, which are declared later and destroyed first.
        bot_profile.emplace("quelm-autoplay-");
        if (bot_profile->path().empty()) {
            std::cerr << "quelm: cannot make a scratch folder for the built-in player's profile\n";
            return 1;
        }
    }

    ServicesConfig cfg;
    cfg.data_dir = default_data_dir();
    cfg.res_dir = cfg.data_dir;
    cfg.user_dir = bot_profile ? bot_profile->path() : resolve_user_dir(opts.user_dir);
    // The scenario's seed beats the option, and the option beats the clock: 7 in the scenario and
    // 9 in the options play as 7. A 0 from any of them becomes 1 on the next line.
    cfg.seed = scenario.seed ? *scenario.seed : opts.seed ? *opts.seed : clock_seed();
    if (cfg.seed == 0) cfg.seed = 1;  // 0 means "from the clock" to the services
    cfg.headless = opts.headless;
    Services services(cfg);
    Console& console = services.console;
    // Not fatal: the game goes on after the warning.
    if (!ensure_dir(cfg.user_dir)) console.warn("Cannot make the user folder " + cfg.user_dir);
    sweep_stale_temp_files(cfg.user_dir, console);

    // The whole script is checked before anything opens, so a bad line changes nothing.
    ScriptParse script;
    bool have_script = !opts.script.empty();
    if (have_script) {
        auto text = read_script_text(opts.script);
        if (!text) {
            console.error("Cannot read the script " + opts.script);
            return 2;
        }
        script = parse_script(*text, opts.script == "-" ? "stdin" : opts.script);
        if (!script.ok()) {
            console.error(script.error);
            return 2;
        }
    }

    // Invalid data would break rules silently: refuse to start and say what is wrong.
    std::vector<std::string> problems = services.tables->load(cfg.data_dir);
    if (!problems.empty()) {
        // The whole list is printed before giving up, so several mistakes can be mended in one go.
        for (const auto& p : problems) std::cerr << p << "\n";
        std::cerr << "The game data in " << cfg.data_dir << " has " << problems.size()
                  << " problem(s); the game cannot start.\n";
        return 1;
    }

    // May come back null. Headless play then goes on without screenshotter and measurer, while a
    // windowed start ends below for want of a backend.
    std::unique_ptr<SdlContext> sdl = SdlContext::create(!opts.headless, console);
    // Declared after sdl and therefore destroyed before it, as the window backend is built on that
    // context.
    std::unique_ptr<Backend> backend;
    if (opts.headless) {
        auto hb = std::make_unique<HeadlessBackend>(console);
        if (sdl) {
            OffscreenKit kit = make_offscreen(*sdl, cfg.res_dir, console);
            hb->set_screenshotter(std::move(kit.shot));
            hb->set_measurer(std::move(kit.canvas));
        }
        backend = std::move(hb);
    } else {
        if (sdl) {
            WindowOptions wo;
            wo.resource_root = cfg.res_dir;
            wo.user_dir = cfg.user_dir;
            backend = make_window_backend(*sdl, wo, console);
        }
        // Catches both a missing SDL context and a window that could not be made.
        if (!backend) {
            console.error("No display to open a window on. Headless play: quelm --headless --script FILE");
            return 1;
        }
    }

    std::unique_ptr<SoundPlayer> player;
    if (opts.headless) player = std::make_unique<NullSoundPlayer>();
    else player = std::make_unique<SdlSoundPlayer>(cfg.res_dir, console);

    Runtime rt(*backend, console);
    rt.set_max_frames(opts.frames);
    // Comes after runtime, backend and player because its destructor still uses the runtime's tree
    // to free the screen; locals are destroyed in reverse order.
    GameApp app(opts, services, rt, player.get());
    rt.hooks.queue_effect = [&app](const Json& record) { return queue_scripted_effect(app, record); };
    if (have_scenario) {
        // Only the first half of start runs, since the scenario brings up its own screen in place
        // of the title.
        app.prepare();
        const std::string problem = start_scenario(app, scenario.doc);
        if (!problem.empty()) {
            std::cerr << "quelm: scenario " << opts.scenario << ": " << problem << "\n";
            return 2;
        }
        rt.idle(kDefaultIdleFrames);  // until the game waits for the player
    } else {
        app.start();
    }

    if (opts.autoplay) {
        int code = run_autoplay(app, *opts.autoplay);
        // With a script as well, a successful automatic run falls through and the script continues
        // in the same game.
        if (code != 0 || !have_script) return code;
    }
    if (have_script) {
        ScriptEnd end = run_script(rt, script.commands);
        if (end == ScriptEnd::Failed) return 1;
        // A script that finishes without quitting leaves a windowed game to the player; a headless
        // one ends here.
        if (end == ScriptEnd::Quit || rt.quit_requested() || opts.headless) return rt.exit_code();
    } else if (opts.headless) {
        // A given frame count is run as it stands; without one the game idles for up to the
        // default number of frames.
        if (opts.frames) rt.run_frames(*opts.frames);
        else rt.idle(kDefaultIdleFrames);
        return rt.exit_code();
    }
    // Only a windowed game gets here, as the headless branches above have all returned.
    rt.run_loop();
    return rt.exit_code();
}

}  // namespace quelm
