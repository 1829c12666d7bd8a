#pragma once
// The SDL back end, seen from the app. This header names no SDL type, so code outside
// src/platform/sdl can use it without SDL headers.
#include <memory>
#include <string>

#include "platform/console.h"
#include "platform/headless/headless_backend.h"
#include "platform/runtime.h"

namespace quelm {

// SDL, SDL_ttf and SDL_image set up once for the program; fonts are shared from here.
class SdlContext {
public:
    // video: also the display, events and game controllers. Nothing (and a console line)
    // when that fails, for example with no display.
    static std::unique_ptr<SdlContext> create(bool video, Console& console);
    ~SdlContext();
    SdlContext(const SdlContext&) = delete;
    SdlContext& operator=(const SdlContext&) = delete;

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    explicit SdlContext(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

struct WindowOptions {
    std::string title = "Quelm";
    std::string resource_root;  // sprites are looked up under here
    std::string user_dir;       // gamecontrollerdb.txt is read from here when present
    bool fullscreen = false;
    bool vsync = true;
    int fps_cap = 60;           // 0: no cap of our own
};

// A resizable window with the logical canvas letterboxed in it. Nothing when the window or
// its renderer cannot be made.
std::unique_ptr<Backend> make_window_backend(SdlContext& ctx, const WindowOptions& opts, Console& console);

// Screenshots without a display: the frame drawn to an off-screen software surface and
// saved as PNG. The context must outlive the function.
HeadlessBackend::Screenshotter make_offscreen_screenshotter(SdlContext& ctx, const std::string& resource_root,
                                                           Console& console);
// The same, with the off-screen canvas for measuring text as a window would draw it.
struct OffscreenKit {
    HeadlessBackend::Screenshotter shot;
    HeadlessBackend::Measurer canvas;
};
OffscreenKit make_offscreen(SdlContext& ctx, const std::string& resource_root, Console& console);

}  // namespace quelm
