#pragma once
// The ally-order button: switches the allies' standing order between attacking and
// holding position, and shows it with the number of summoned allies, the summon limit
// and the familiars. Shown only while the player has allies.
//
//   auto& order = hud.add<OrderButton>(services, hooks);  // "SummonButton"
//   order.update();                                        // on each redraw of the HUD
#include <functional>
#include <string>

#include "platform/json_util.h"
#include "platform/widgets.h"

namespace quelm {

struct Services;

struct OrderButtonHooks {
    std::function<double()> summon_limit;  // the player's; unset: 0
    // The idle gate: level not paused, engine neither paused nor active, no window open,
    // the unit-type list closed. Unset: only the engine is asked.
    std::function<bool()> idle;
    std::function<void(const std::string&)> play_sound;
};

// "attack" becomes "hold"; anything else becomes "attack".
std::string toggled_order(const std::string& order);

class OrderButton : public Node {
public:
    OrderButton(Services& s, OrderButtonHooks hooks = {});

    using Node::update;  // the frame step stays; this one shows or hides the button
    void update();
    void write_display();
    void toggle_order();
    // A press: only when idle; true when the order changed.
    bool press_check();

    // The counts shown: summoned allies, the limit, familiars.
    struct Counts {
        int summoned = 0, familiars = 0;
        double limit = 0;
    };
    Counts counts() const;
    const std::string& label_text() const;
    Color tint() const;
    Button& button() { return *button_; }

    Json state() const;

private:
    void sound(const std::string& name) const;

    Services& s_;
    OrderButtonHooks hooks_;
    Sprite* sprite_ = nullptr;
    RichLabel* label_ = nullptr;
    Button* button_ = nullptr;
};

}  // namespace quelm
