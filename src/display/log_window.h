#pragma once
// The extended log: a header, the whole log in a 42-line view with held scrolling, and a
// search that marks the matching lines. The model is plain; the window is a thin view.
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "display/hover.h"
#include "platform/node.h"

namespace quelm {

class LogWindowModel {
public:
    static constexpr int kViewLines = 42;
    int scroll_offset = 0;
    int scroll_timer = 0;
    bool is_typing = false;
    std::string search;  // "" or "search..." filter nothing

    static std::string header(const PlayerFacts& p, const Json& score_data);
    // One line as the search shows it (without its line break).
    std::string filter_line(const std::string& line) const;
    // The end of the composed text that the view shows: its last 42 lines.
    std::string visible(std::span<const std::string> log) const;
    bool scroll_up(size_t log_size);
    bool scroll_down();
    // One frame of held scrolling: dir -1 up, +1 down, 0 nothing held. True when it scrolled.
    bool held_frame(int dir, size_t log_size);
};

struct LogWindowDeps {
    std::function<std::span<const std::string>()> log;
    std::function<PlayerFacts()> player;
    std::function<Json()> score_data;
    std::function<std::string()> gamepad_mode;
    std::function<void(const std::string&)> play_sound;
    std::function<void()> on_close;  // the opener releases the engine
};

class LogWindow : public Node {
public:
    explicit LogWindow(LogWindowDeps deps);
    LogWindowModel model;
    void write_log();
    void close();
    bool closed() const { return scene_disabled_; }
    void set_on_close(std::function<void()> f) { deps_.on_close = std::move(f); }
    void input(InputEvent& ev) override;
    void update(double dt) override;
    void draw(Canvas& canvas) override;

private:
    LogWindowDeps deps_;
    bool scene_disabled_ = false;
};

}  // namespace quelm
