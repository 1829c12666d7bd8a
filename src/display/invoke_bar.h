#pragma once
// The invocation bar: one button per invocation with hotkey 1, 2 or 3, showing its
// charges; a press or the number key recites it when a whole charge is left.
//
//   auto& bar = hud.add<InvokeBar>(services, invokes);  // the HUD makes it, per level
//   bar.idle = [&hud] { return hud.is_idle(); };         // the board's idle gate
//   bar.rebuild();                                       // each time the HUD redraws
#include <functional>
#include <string>
#include <vector>

#include "platform/json_util.h"
#include "platform/node.h"
#include "platform/widgets.h"

namespace quelm {

struct Services;
class Invocations;
class InvokeBar;

// One invocation's button, named "Button_Invoke_<hotkey>". It names its invocation by
// title and looks it up on every use, so a new level's player never leaves it dangling.
class InvokeButton : public Button {
public:
    static constexpr float kWidth = 145, kHeight = 36;
    InvokeButton(InvokeBar& bar, std::string title, int hotkey, Vec2 pos);

    std::string title;
    int hotkey;

    void initiate();  // the label without charges, then redraw()
    void redraw();    // the label with the charges; 30% opacity while out of the Glory level's reach
    // The manual cast gate: spends one charge and recites; true when it recited.
    bool invoke();

    // What the scripted-play state shows of the button.
    Json state() const;

    // Long names wrap onto a second line instead of running past the button.
    void draw(Canvas& canvas) override;

private:
    InvokeBar& bar_;
    CachedRichLayout wrapped_;
};

class InvokeBar : public Node {
public:
    static constexpr float kSpacing = 150;
    InvokeBar(Services& s, Invocations& invokes);

    Services& s;
    Invocations& invokes;
    // The board's idle gate (no window, panel or modal open, the level not paused, the
    // engine neither paused nor active). Unset: only the engine is asked.
    std::function<bool()> idle;

    // One button per invocation, hotkey 1 first, 150 apart, every label redrawn. The
    // buttons are made anew only when the invocations or their hotkeys changed, so the
    // one under the pointer keeps its hover between redraws.
    void rebuild();
    // Every button of this hotkey recites (through its own gate).
    void invoke_hotkey(int hotkey);
    // Whether a press or a number key is taken now: a living player, the run not won, idle.
    bool gate() const;
    // The buttons of the last rebuild, in the order they were made.
    std::vector<InvokeButton*> buttons() const;

    // The number keys "1", "2" and "3".
    void input(InputEvent& ev) override;

private:
    std::vector<NodeRef> buttons_;
};

}  // namespace quelm
