/*
 * Drives the game one frame at a time and owns the quit state. Each step posts the polled events
 * to the node tree, advances time, runs the game's hook, draws and counts the frame; run_frames,
 * idle and run_loop differ only in when they stop and whether they may sleep. A quit request does
 * not break off a running frame: the loops see the flag before the next one. The write functions
 * build their text from hooks and the tree.
 */
#include "platform/runtime.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/layout_check.h"

namespace quelm {

Runtime::Runtime(Backend& backend, Console& console) : backend_(backend), console_(console) {}

void Runtime::post(InputEvent ev) {
    if (ev.kind == InputEvent::Kind::Quit) {
        request_quit(0);
        return;
    }
    // Actions, text and mouse moves skip the binding table; actions are already what it would
    // produce.
    if (ev.kind != InputEvent::Kind::Action && ev.kind != InputEvent::Kind::Text &&
        ev.kind != InputEvent::Kind::MouseMove)
        map_.translate(ev);
    // These kinds have no place of their own, so they take the pointer's last position before
    // dispatch.
    if (ev.kind == InputEvent::Kind::Action || ev.kind == InputEvent::Kind::Key || ev.kind == InputEvent::Kind::Pad ||
        ev.kind == InputEvent::Kind::Text)
        ev.pos = tree_.input().pointer();
    tree_.dispatch(ev);
    if (!ev.consumed && hooks.on_unhandled_input) hooks.on_unhandled_input(ev);
}

void Runtime::step_frame(double wait_seconds) {
    double start = backend_.now();
    pending_.clear();
    backend_.poll(pending_, wait_seconds);
    for (InputEvent& ev : pending_) post(std::move(ev));
    pending_.clear();

    double dt = kHeadlessDt;
    if (!backend_.headless()) {
        double now = backend_.now();
        // The first frame has no predecessor and counts as 1/60 s. Later ones are capped, so a 3 s
        // stall advances the game by 0.25 s only.
        dt = last_frame_ < 0 ? kHeadlessDt : std::clamp(now - last_frame_, 0.0, 0.25);
        last_frame_ = now;
    }
    time_ += dt;
    tree_.update(dt);
    if (hooks.on_frame) hooks.on_frame(dt);
    tree_.refresh_hover();  // nodes may have moved under the pointer
    backend_.present(tree_);
    tree_.flush_frees();
    ++frames_;
    if (max_frames_ && frames_ >= *max_frames_) request_quit(exit_code_);
    backend_.limit_frame(start);
}

void Runtime::run_frames(int64_t n) {
    for (int64_t i = 0; i < n && !quit_; ++i) step_frame();
}

bool Runtime::waiting_for_player() const { return !hooks.is_waiting_for_player || hooks.is_waiting_for_player(); }

bool Runtime::is_idle() { return waiting_for_player() && !tree_.is_animating(); }

// The test comes before each step, so a game already waiting runs 0 frames. Reaching the cap gives
// a warning, not an error.
int64_t Runtime::idle(int64_t max_frames) {
    int64_t n = 0;
    while (!quit_ && n < max_frames && !waiting_for_player()) {
        step_frame();
        ++n;
    }
    if (!quit_ && !waiting_for_player()) console_.warn("idle: the game is still busy after " + std::to_string(n) + " frames");
    return n;
}

void Runtime::run_loop() {
    while (!quit_) {
        double wait = 0;
        // Headless and frame-capped runs never sleep; otherwise a sleep lasts at most one second.
        if (!backend_.headless() && !max_frames_ && is_idle()) {
            // Nothing moves and the player is to act: sleep until input or the next timer.
            wait = 1.0;
            if (auto d = tree_.next_deadline()) wait = std::min(wait, *d);
        }
        step_frame(wait);
    }
}

// The first call fixes the exit code. Both flags are set before the hook runs, so a hook that
// requests a quit again neither changes the code nor runs itself twice.
void Runtime::request_quit(int code) {
    if (!quit_) exit_code_ = code;
    quit_ = true;
    if (!quit_hook_ran_) {
        quit_hook_ran_ = true;
        if (hooks.on_quit) hooks.on_quit();
    }
}

Json Runtime::state() {
    Json j = Json::object();
    j["screen"] = hooks.screen_label ? hooks.screen_label() : std::string();
    if (hooks.state_json) {
        Json extra = hooks.state_json();
        // Copied after "screen" is set, so an extra key of that name replaces it. A value that is
        // not an object is dropped.
        if (extra.is_object())
            for (auto it = extra.begin(); it != extra.end(); ++it) j[it.key()] = it.value();
    }
    return j;
}

bool Runtime::write_state(const std::string& path) { return atomic_write(path, dump_json(state()) + "\n", console_); }

bool Runtime::write_log(const std::string& path, bool raw) {
    std::string out;
    if (hooks.log_lines)
        for (const std::string& line : hooks.log_lines(raw)) out += line + "\n";
    return atomic_write(path, out, console_);
}

bool Runtime::screenshot(const std::string& path) { return backend_.screenshot(tree_, path); }

bool Runtime::write_layout(const std::string& path) {
    return atomic_write(path, dump_json(check_layout(tree_, backend_.measuring_canvas()).to_json()) + "\n", console_);
}

}  // namespace quelm
