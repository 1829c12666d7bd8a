/*
 * Starts SDL for the program and provides two ways to show a scene tree: a window with input, and
 * an off-screen surface saved as PNG. SdlContext comes first and must outlive the rest, as the
 * canvases use its fonts. The window backend turns SDL events into InputEvents in poll, draws in
 * present and paces the loop in limit_frame. Its screenshots and text measuring go to an Offscreen
 * of its own, with a separate renderer and canvas, so they don't touch the window's picture.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <map>

#include "platform/files.h"
#include "platform/sdl/sdl_canvas.h"
#include "platform/sdl/sdl_platform.h"

namespace quelm {

struct SdlContext::Impl {
    Console& console;
    bool video = false;
    bool ttf = false;
    std::unique_ptr<SdlFonts> fonts;
    explicit Impl(Console& c) : console(c) {}
    // The order matters: fonts can be closed only while SDL_ttf is running, and SDL itself goes
    // last because the other libraries rest on it.
    ~Impl() {
        fonts.reset();
        if (ttf) TTF_Quit();
        IMG_Quit();
        SDL_Quit();
    }
};

SdlContext::SdlContext(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because Impl is complete only in this file, and unique_ptr needs the complete type
// to delete it.
SdlContext::~SdlContext() = default;

std::unique_ptr<SdlContext> SdlContext::create(bool video, Console& console) {
    auto impl = std::make_unique<Impl>(console);
    // Without video the timer is enough: the off-screen path draws into plain memory and needs no
    // display.
    Uint32 flags = video ? (SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_TIMER) : SDL_INIT_TIMER;
    if (SDL_Init(flags) != 0) {
        console.error(std::string("SDL could not start: ") + SDL_GetError());
        SDL_Quit();
        return nullptr;
    }
    impl->video = video;
    // Not fatal: the context is still made, and ttf stays false so that the destructor skips
    // TTF_Quit.
    if (TTF_Init() != 0) console.warn(std::string("SDL_ttf could not start: ") + TTF_GetError());
    else impl->ttf = true;
    IMG_Init(IMG_INIT_PNG);
    impl->fonts = std::make_unique<SdlFonts>(console);
    // The constructor is private, so make_unique could not call it.
    return std::unique_ptr<SdlContext>(new SdlContext(std::move(impl)));
}

namespace {

Key key_from_sdl(SDL_Keycode k) {
    // The three ranges rely on Key listing its letters, digits and function keys without gaps in
    // SDL's order. SDLK_c, for example, is 2 past SDLK_a and becomes Key::A + 2. Reordering Key
    // would break this without a compile error.
    if (k >= SDLK_a && k <= SDLK_z) return Key(int(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return Key(int(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return Key(int(Key::F1) + (k - SDLK_F1));
    // Keys that are not in a usable run are looked up one by one. The keypad digits are here
    // because SDL numbers keypad 0 after keypad 9.
    static const std::map<SDL_Keycode, Key> kMap = {
        {SDLK_KP_0, Key::Kp0}, {SDLK_KP_1, Key::Kp1}, {SDLK_KP_2, Key::Kp2}, {SDLK_KP_3, Key::Kp3},
        {SDLK_KP_4, Key::Kp4}, {SDLK_KP_5, Key::Kp5}, {SDLK_KP_6, Key::Kp6}, {SDLK_KP_7, Key::Kp7},
        {SDLK_KP_8, Key::Kp8}, {SDLK_KP_9, Key::Kp9}, {SDLK_KP_ENTER, Key::KpEnter}, {SDLK_KP_PERIOD, Key::KpPeriod},
        {SDLK_UP, Key::Up}, {SDLK_DOWN, Key::Down}, {SDLK_LEFT, Key::Left}, {SDLK_RIGHT, Key::Right},
        {SDLK_HOME, Key::Home}, {SDLK_END, Key::End}, {SDLK_PAGEUP, Key::PageUp}, {SDLK_PAGEDOWN, Key::PageDown},
        {SDLK_INSERT, Key::Insert}, {SDLK_DELETE, Key::Delete}, {SDLK_SPACE, Key::Space}, {SDLK_PERIOD, Key::Period},
        {SDLK_COMMA, Key::Comma}, {SDLK_SLASH, Key::Slash}, {SDLK_MINUS, Key::Minus}, {SDLK_EQUALS, Key::Equals},
        {SDLK_RETURN, Key::Return}, {SDLK_TAB, Key::Tab}, {SDLK_ESCAPE, Key::Escape}, {SDLK_BACKSPACE, Key::Backspace},
        {SDLK_LSHIFT, Key::LShift}, {SDLK_RSHIFT, Key::RShift}, {SDLK_LALT, Key::LAlt}, {SDLK_RALT, Key::RAlt},
        {SDLK_LCTRL, Key::LCtrl}, {SDLK_RCTRL, Key::RCtrl},
    };
    auto it = kMap.find(k);
    return it == kMap.end() ? Key::Unknown : it->second;
}

// Buttons not listed become None, which translate drops.
PadButton pad_from_sdl(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
        default: return PadButton::None;
    }
}

// Draws a tree into an off-screen surface of the logical size and saves it as PNG.
class Offscreen {
public:
    Offscreen(SdlContext& ctx, std::string root, Console& console) : ctx_(ctx), root_(std::move(root)), console_(console) {}
    ~Offscreen() {
        // The canvas goes while its renderer still exists, and the renderer goes before the
        // surface it draws into.
        canvas_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;

    // The off-screen canvas, made on first use; nothing when no renderer can be made.
    Canvas* canvas() {
        if (!canvas_) {
            // One pixel per logical unit, so the saved picture has the logical size whatever the
            // window's size is.
            surface_ = SDL_CreateRGBSurfaceWithFormat(0, kLogicalWidth, kLogicalHeight, 32, SDL_PIXELFORMAT_RGBA32);
            renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
            if (!renderer_) {
                console_.error(std::string("screenshot: no software renderer: ") + SDL_GetError());
                return nullptr;
            }
            // Set last, so a non-null canvas_ means that the surface and renderer are ready too.
            canvas_ = std::make_unique<SdlCanvas>(renderer_, *ctx_.impl().fonts, root_, console_);
        }
        return canvas_.get();
    }

    bool save(SceneTree& tree, const std::string& path) {
        if (!canvas()) return false;
        tree.draw(*canvas_);
        // SDL may queue drawing commands; presenting carries them out, so the surface holds the
        // finished frame before it is saved.
        SDL_RenderPresent(renderer_);
        if (IMG_SavePNG(surface_, path.c_str()) != 0) {
            console_.error("screenshot: cannot write " + path + ": " + IMG_GetError());
            return false;
        }
        return true;
    }

private:
    SdlContext& ctx_;
    std::string root_;
    Console& console_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlCanvas> canvas_;
};

class WindowBackend : public Backend {
public:
    // Makes no SDL objects yet. The options are copied, but the context and console are kept by
    // reference and must outlive the backend.
    WindowBackend(SdlContext& ctx, const WindowOptions& o, Console& console)
        : ctx_(ctx), opts_(o), console_(console), shots_(ctx, o.resource_root, console) {}
    ~WindowBackend() override {
        // Everything is released in the reverse order of its making. The null checks matter
        // because open may have failed halfway.
        for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
        canvas_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
    }
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    // Must succeed before any other method that uses the window, renderer or canvas. On failure it
    // leaves what it has made to the destructor.
    bool open() {
        // SDL reads this hint when a texture is created, so it is set before there are any. "1"
        // asks for linear filtering.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (opts_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow(opts_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kLogicalWidth,
                                   kLogicalHeight, flags);
        if (!window_) {
            console_.error(std::string("Cannot open a window: ") + SDL_GetError());
            return false;
        }
        Uint32 rflags = SDL_RENDERER_ACCELERATED | (opts_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        renderer_ = SDL_CreateRenderer(window_, -1, rflags);
        // The second try gives up both acceleration and vsync, so that a machine without a usable
        // graphics driver still gets a window.
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            console_.error(std::string("Cannot make a renderer: ") + SDL_GetError());
            return false;
        }
        // Letterboxed, never stretched; SDL maps pointer events into these coordinates too.
        SDL_RenderSetLogicalSize(renderer_, kLogicalWidth, kLogicalHeight);
        canvas_ = std::make_unique<SdlCanvas>(renderer_, *ctx_.impl().fonts, opts_.resource_root, console_);
        fullscreen_ = opts_.fullscreen;
        fps_cap_ = opts_.fps_cap;
        std::string db = join_path(opts_.user_dir, "gamecontrollerdb.txt");
        // A negative result is an error, while zero or more is the number of mappings added. A
        // file that adds none therefore gives no warning.
        if (!opts_.user_dir.empty() && file_exists(db) && SDL_GameControllerAddMappingsFromFile(db.c_str()) < 0)
            console_.warn("Cannot read " + db + ": " + SDL_GetError());
        SDL_StartTextInput();
        return true;
    }

    bool headless() const override { return false; }

    // Waits up to `wait` seconds for a first event, then empties the queue without waiting. A
    // positive wait lasts at least 1 ms: 0.0004 would otherwise be cut to 0. With a wait of zero
    // or less it only takes what is already queued.
    void poll(std::vector<InputEvent>& out, double wait) override {
        SDL_Event e;
        bool have = false;
        if (wait > 0) have = SDL_WaitEventTimeout(&e, std::max(1, int(wait * 1000))) != 0;
        if (!have) have = SDL_PollEvent(&e) != 0;
        while (have) {
            translate(e, out);
            have = SDL_PollEvent(&e) != 0;
        }
    }

    void present(SceneTree& tree) override {
        tree.draw(*canvas_);
        SDL_RenderPresent(renderer_);
        ++frames_in_second_;
        double now = this->now();
        // The rate is averaged over the time that really passed, not over an exact second: 61
        // frames in 1.02 s give about 59.8.
        if (now - second_start_ >= 1.0) {
            fps_ = frames_in_second_ / (now - second_start_);
            frames_in_second_ = 0;
            second_start_ = now;
        }
    }

    bool screenshot(SceneTree& tree, const std::string& path) override { return shots_.save(tree, path); }
    // Text is measured on the off-screen canvas, at the logical size. This is null when that
    // canvas cannot be made.
    Canvas* measuring_canvas() override { return shots_.canvas(); }

    // Seconds from an arbitrary starting point, so only differences between two calls mean
    // anything.
    double now() override { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

    // `start` must come from now(). Sleeping can overrun, so it sleeps to about 1 ms before the
    // target and spins through the rest. At 60 fps a frame has 16.7 ms; if 10 ms are used, 6.7 are
    // left, it sleeps 5 and then checks the clock again.
    void limit_frame(double start) override {
        if (fps_cap_ <= 0) return;
        double target = start + 1.0 / fps_cap_;
        for (double left = target - now(); left > 0; left = target - now()) {
            if (left > 0.002) SDL_Delay(Uint32(std::max(1.0, (left - 0.001) * 1000)));
        }
    }

    void set_fullscreen(bool on) override {
        // The flag changes only when SDL accepts the switch, so fullscreen() keeps reporting the
        // real mode after a failure.
        if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
        else console_.warn(std::string("Cannot switch full screen: ") + SDL_GetError());
    }
    bool fullscreen() const override { return fullscreen_; }
    void set_vsync(bool on) override { SDL_RenderSetVSync(renderer_, on ? 1 : 0); }
    // A negative cap becomes 0, which limit_frame treats as no cap.
    void set_fps_cap(int fps) override { fps_cap_ = std::max(0, fps); }
    double measured_fps() const override { return fps_; }

private:
    void translate(const SDL_Event& e, std::vector<InputEvent>& out) {
        switch (e.type) {
            case SDL_QUIT: out.push_back(InputEvent::make_quit()); break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Keys without a match are still sent, as Key::Unknown, and auto-repeats are sent
                // with their flag set, so the receiver decides what to ignore.
                out.push_back(InputEvent::make_key(key_from_sdl(e.key.keysym.sym), e.type == SDL_KEYDOWN,
                                                   (e.key.keysym.mod & KMOD_SHIFT) != 0, e.key.repeat != 0));
                break;
            case SDL_TEXTINPUT: out.push_back(InputEvent::make_text(e.text.text)); break;
            case SDL_MOUSEMOTION:
                pointer_ = {float(e.motion.x), float(e.motion.y)};
                out.push_back(InputEvent::make_mouse_move(pointer_));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // The position is stored even for a button that is then dropped, because wheel
                // events reuse it.
                pointer_ = {float(e.button.x), float(e.button.y)};
                MouseButton b = e.button.button == SDL_BUTTON_LEFT    ? MouseButton::Left
                                : e.button.button == SDL_BUTTON_RIGHT ? MouseButton::Right
                                : e.button.button == SDL_BUTTON_MIDDLE ? MouseButton::Middle
                                                                       : MouseButton::None;
                if (b != MouseButton::None)
                    out.push_back(InputEvent::make_mouse_button(b, e.type == SDL_MOUSEBUTTONDOWN, pointer_));
                break;
            }
            case SDL_MOUSEWHEEL: {
                // A flipped wheel reports the opposite sign, so it is turned back first. Then only
                // the direction counts: y = 3 sends a single step of 1, and a purely sideways
                // scroll has y = 0 and sends nothing.
                int y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                if (y != 0) out.push_back(InputEvent::make_wheel(y > 0 ? 1 : -1, pointer_));
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // Here `which` is a device index, but in the removed event it is an instance id.
                // The pad is therefore stored under its instance id, or it could not be found
                // again to be closed.
                if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                    pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
                    SDL_GameControllerClose(it->second);
                    pads_.erase(it);
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (PadButton b = pad_from_sdl(e.cbutton.button); b != PadButton::None)
                    out.push_back(InputEvent::make_pad(b, e.type == SDL_CONTROLLERBUTTONDOWN));
                break;
            default: break;  // window events only wake the loop, which then redraws
        }
    }

    SdlContext& ctx_;
    WindowOptions opts_;
    Console& console_;
    Offscreen shots_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlCanvas> canvas_;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    // Outside the canvas until the first mouse event arrives.
    Vec2 pointer_{-1, -1};
    bool fullscreen_ = false;
    int fps_cap_ = 60;
    double fps_ = 0, second_start_ = 0;
    int frames_in_second_ = 0;
};

}  // namespace

std::unique_ptr<Backend> make_window_backend(SdlContext& ctx, const WindowOptions& opts, Console& console) {
    if (!ctx.impl().video) {
        console.error("No display: the SDL context was made without video");
        return nullptr;
    }
    // SDL falls back to an invisible driver when there is no display; a window there helps
    // nobody unless it was asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // With SDL_VIDEODRIVER unset or empty, "dummy" means that SDL found no display, so this
    // refuses. With any value set, the invisible driver is accepted as a deliberate choice.
    if (driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy") && !(asked && *asked)) {
        console.error("No display found (SDL video driver \"" + std::string(driver) + "\")");
        return nullptr;
    }
    auto b = std::make_unique<WindowBackend>(ctx, opts, console);
    // A half-opened backend is destroyed here, which releases whatever open had made.
    if (!b->open()) return nullptr;
    return b;
}

HeadlessBackend::Screenshotter make_offscreen_screenshotter(SdlContext& ctx, const std::string& root, Console& console) {
    // The kit is temporary, but the returned function holds its own share of the Offscreen and
    // keeps it alive.
    return make_offscreen(ctx, root, console).shot;
}

OffscreenKit make_offscreen(SdlContext& ctx, const std::string& root, Console& console) {
    // Both functions share one Offscreen, so measuring and screenshots use the same canvas and its
    // caches. It is destroyed with the last copy of either function, which must happen while the
    // context still exists.
    auto shots = std::make_shared<Offscreen>(ctx, root, console);
    return {[shots](SceneTree& tree, const std::string& path) { return shots->save(tree, path); },
            [shots]() { return shots->canvas(); }};
}

}  // namespace quelm
