#pragma once
// The root screen switcher: every screen change goes through transition() and then
// new_screen(), which clears the engine, the hover and the button grid before the new
// screen is built. The screens themselves come from a factory the app installs.
#include <string>

#include "core/interfaces.h"

namespace quelm {

struct Services;

class IScreenFactory {
public:
    virtual ~IScreenFactory() = default;
    virtual void start_transition(const std::string& label) = 0;  // its end calls new_screen
    virtual void reset_buttons() = 0;                              // the button grid
    virtual void free_current() = 0;                               // at the end of the frame
    virtual void build(const std::string& label) = 0;              // instance and make current
    virtual void quit() = 0;                                       // ends the program
};

class Root : public IScreens {
public:
    Root(Services& s, IScreenFactory& factory) : s_(s), factory_(factory) {}

    std::string current_screen_label = "first";
    std::string last_scene_label = "first";
    bool paused = false;  // the store overlay's pause

    static bool is_label(const std::string& label);

    void transition(const std::string& label) override;
    void new_screen(const std::string& label) override;
    // Each overlay notification flips the pause, whatever it carries.
    void pause_for_overlay() { paused = !paused; }

private:
    Services& s_;
    IScreenFactory& factory_;
};

}  // namespace quelm
