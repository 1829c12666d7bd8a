#include "app/game_main.h"

#include <cstdlib>
#include <iostream>
#include <iterator>
#include <memory>

#include "app/placeholder_title.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "platform/rng.h"
#include "platform/runtime.h"
#include "platform/script.h"
#include "platform/sdl/sdl_platform.h"

namespace quelm {

namespace {

std::string resource_root() {
    if (const char* d = std::getenv("QUELM_DATA_DIR"); d && *d) return d;
    return join_path(QUELM_SOURCE_DIR, "data");
}

std::optional<std::string> read_script_text(const std::string& path) {
    if (path == "-") return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    return read_text_file(path);
}

}  // namespace

int run_game(const Options& opts) {
    Console console;
    Rng rng(opts.seed ? *opts.seed : clock_seed());
    std::string user_dir = resolve_user_dir(opts.user_dir);
    if (!ensure_dir(user_dir)) console.warn("Cannot make the user folder " + user_dir);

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

    std::unique_ptr<SdlContext> sdl = SdlContext::create(!opts.headless, console);
    std::unique_ptr<Backend> backend;
    if (opts.headless) {
        auto hb = std::make_unique<HeadlessBackend>(console);
        if (sdl) hb->set_screenshotter(make_offscreen_screenshotter(*sdl, resource_root(), console));
        backend = std::move(hb);
    } else {
        if (sdl) {
            WindowOptions wo;
            wo.resource_root = resource_root();
            wo.user_dir = user_dir;
            backend = make_window_backend(*sdl, wo, console);
        }
        if (!backend) {
            console.error("No display to open a window on. Headless play: quelm --headless --script FILE");
            return 1;
        }
    }

    Runtime rt(*backend, console);
    rt.set_max_frames(opts.frames);
    PlaceholderTitle title;
    install_placeholder_title(rt, title);
    rt.hooks.on_unhandled_input = [&rt](InputEvent& ev) {
        if (ev.is_action_pressed("fullscreen")) rt.backend().set_fullscreen(!rt.backend().fullscreen());
    };
    (void)rng;  // the run's generator; the real screens take it

    if (have_script) {
        ScriptEnd end = run_script(rt, script.commands);
        if (end == ScriptEnd::Failed) return 1;
        if (end == ScriptEnd::Quit || rt.quit_requested() || opts.headless) return rt.exit_code();
    } else if (opts.headless) {
        if (opts.frames) rt.run_frames(*opts.frames);
        else rt.idle(kDefaultIdleFrames);
        return rt.exit_code();
    }
    rt.run_loop();
    return rt.exit_code();
}

}  // namespace quelm
