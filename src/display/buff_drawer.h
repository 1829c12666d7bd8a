#pragma once
// The buff drawer: one small button per buff the player unit holds, with its icon and the
// duration at the last redraw; hovering shows the buff's description. The same button
// serves the character windows, where hovering highlights the buff in the window's own
// description panel instead.
//
//   auto& drawer = hud.add<BuffDrawer>(services);  // "UI_BuffDrawer"
//   drawer.write_buffs();                          // after every change of the player's buffs
#include <functional>
#include <string>
#include <vector>

#include "core/records.h"
#include "platform/json_util.h"
#include "platform/widgets.h"

namespace quelm {

struct Services;

// A window that lays out buff buttons of its own (the inventory window).
class IBuffHoverWindow {
public:
    virtual ~IBuffHoverWindow() = default;
    std::string hovered_button = "none";
    virtual void highlight_focused() = 0;
};

class BuffButton : public Button {
public:
    static constexpr float kWidth = 40, kHeight = 20;
    BuffButton(Services& s, Buff buff, Vec2 pos);

    Buff buff;  // on the drawer a copy of the player's buff at the redraw
    bool in_inventory = false;
    IBuffHoverWindow* context = nullptr;  // the owning window when in_inventory
    std::string type = "buff";
    int index_x = 0;
    std::function<void(const std::string&)> play_sound;

    void mouse_entered() override;
    void mouse_exited() override;

private:
    Services& s_;
};

class BuffDrawer : public Node {
public:
    // Rows of twelve under the board, clear of the bars, the life number and the messages.
    static constexpr float kRowStep = 22, kColumnStep = 40, kRowWidth = 480;
    explicit BuffDrawer(Services& s);

    std::function<void(const std::string&)> play_sound;

    // Frees every button and lays out one for each of the player unit's buffs, 20 to a
    // column, further columns to the right.
    void write_buffs();
    std::vector<BuffButton*> buttons() const;

    // What the scripted-play state shows: name, duration, icon and place of each button.
    Json state() const;

private:
    Services& s_;
    std::vector<NodeRef> buttons_;
};

}  // namespace quelm
