#pragma once
// The frame loop: device events in, the node tree stepped and drawn, queued nodes freed.
// Back ends (SDL window, headless) implement Backend; the game installs its hooks.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/input.h"
#include "platform/json_util.h"
#include "platform/node.h"

namespace quelm {

class Backend {
public:
    virtual ~Backend() = default;
    virtual bool headless() const = 0;
    // Appends the device events that arrived (pointer in logical coordinates); may wait up
    // to wait_seconds for the first one when nothing is pending.
    virtual void poll(std::vector<InputEvent>& out, double wait_seconds) = 0;
    // Shows a frame of the tree (headless: nothing).
    virtual void present(SceneTree& tree) = 0;
    // Writes a PNG of the logical canvas; false (with a console line) when it cannot.
    virtual bool screenshot(SceneTree& tree, const std::string& path) = 0;
    // A canvas that measures text as the screenshots draw it, when the back end has one.
    virtual Canvas* measuring_canvas() { return nullptr; }
    // Seconds on a monotonic clock.
    virtual double now() = 0;
    // Holds the frame to the frame-rate cap; frame_start is now() at its start.
    virtual void limit_frame(double frame_start) { (void)frame_start; }

    virtual void set_fullscreen(bool on) { (void)on; }
    virtual bool fullscreen() const { return false; }
    virtual void set_vsync(bool on) { (void)on; }
    virtual void set_fps_cap(int fps) { (void)fps; }
    virtual double measured_fps() const { return 0; }
};

// What the game plugs into the loop. Every hook is optional.
struct RuntimeHooks {
    std::function<void(double dt)> on_frame;          // after the tree's update, each frame
    std::function<bool()> is_waiting_for_player;      // unset: always waiting
    std::function<std::string()> screen_label;        // the "screen" of `state`
    std::function<Json()> state_json;                 // extra keys of `state`
    std::function<std::vector<std::string>(bool raw)> log_lines;  // the message log; raw keeps markup
    std::function<void()> on_quit;                    // once, when the loop ends by a quit
    std::function<void(InputEvent&)> on_unhandled_input;  // events no node consumed
    // Queues an action record on the game now (scripted play); "" when queued, else why not.
    std::function<std::string(const Json&)> queue_effect;
    // Opens a screen or panel that no screen of the play flow opens (scripted play); "" when
    // opened, else why not.
    std::function<std::string(const std::string& name)> open;
};

class Runtime {
public:
    static constexpr double kHeadlessDt = 1.0 / 60.0;

    Runtime(Backend& backend, Console& console);

    SceneTree& tree() { return tree_; }
    InputMap& input_map() { return map_; }
    Backend& backend() { return backend_; }
    Console& console() { return console_; }
    RuntimeHooks hooks;

    // Translates an event through the binding table and routes it at once.
    void post(InputEvent ev);
    // One frame: device events (waiting up to wait_seconds when idle), update, on_frame,
    // draw, then the queued frees.
    void step_frame(double wait_seconds = 0);
    void run_frames(int64_t n);
    // Runs frames until the game waits for the player, at most max_frames; the frames run.
    int64_t idle(int64_t max_frames);
    bool waiting_for_player() const;
    // Waiting and nothing on screen moves: the window loop may sleep.
    bool is_idle();

    // The windowed (or plain headless) loop until quit; --frames caps the frames (and then
    // frames never sleep, so a capped run is quick).
    void run_loop();
    void set_max_frames(std::optional<int64_t> n) { max_frames_ = n; }

    void request_quit(int exit_code = 0);
    bool quit_requested() const { return quit_; }
    int exit_code() const { return exit_code_; }
    int64_t frame_count() const { return frames_; }
    double time() const { return time_; }  // seconds of game time stepped so far

    // What the script commands write.
    Json state();
    bool write_state(const std::string& path);
    bool write_log(const std::string& path, bool raw);
    bool screenshot(const std::string& path);
    // Every visible text with its box, and those off screen, covered or over another.
    bool write_layout(const std::string& path);

private:
    Backend& backend_;
    Console& console_;
    SceneTree tree_;
    InputMap map_;
    std::vector<InputEvent> pending_;
    std::optional<int64_t> max_frames_;
    int64_t frames_ = 0;
    double time_ = 0;
    double last_frame_ = -1;
    bool quit_ = false;
    bool quit_hook_ran_ = false;
    int exit_code_ = 0;
};

}  // namespace quelm
