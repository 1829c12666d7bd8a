#pragma once
// The back end of --headless and of tests: no window, no device events, a clock that
// advances a fixed 1/60 s per frame. Screenshots go to a function the app installs
// (an off-screen software renderer), so this library needs no SDL.
#include <functional>
#include <string>

#include "platform/console.h"
#include "platform/runtime.h"

namespace quelm {

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(Console& console) : console_(console) {}
    using Screenshotter = std::function<bool(SceneTree&, const std::string&)>;
    void set_screenshotter(Screenshotter s) { shot_ = std::move(s); }
    using Measurer = std::function<Canvas*()>;
    void set_measurer(Measurer m) { measure_ = std::move(m); }
    Canvas* measuring_canvas() override { return measure_ ? measure_() : nullptr; }

    bool headless() const override { return true; }
    void poll(std::vector<InputEvent>&, double) override { ++frames_; }
    void present(SceneTree&) override {}
    bool screenshot(SceneTree& tree, const std::string& path) override;
    double now() override { return double(frames_) / 60.0; }

private:
    Console& console_;
    Screenshotter shot_;
    Measurer measure_;
    long long frames_ = 0;
};

}  // namespace quelm
