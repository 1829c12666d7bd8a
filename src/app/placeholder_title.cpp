/*
 * Builds a title screen whose buttons are wired to sound, messages and the screen switcher. The
 * factory makes the screen, fills it with child nodes, then gives the buttons callbacks that run
 * later, after the factory has returned. So the callbacks hold copies of node handles, resolved at
 * each use, and a pointer to the services, which must outlive the screen. The press count lives in
 * the screen and is also reported in its state.
 */
#include "app/placeholder_title.h"

#include "core/global.h"
#include "core/interfaces.h"
#include "core/message_log.h"
#include "core/services.h"
#include "platform/rich_text.h"
#include "platform/widgets.h"

namespace quelm {

namespace {

class PlaceholderTitleScreen final : public Screen {
public:
    std::string label() const override { return "first"; }
    void state(Json& out) const override { out["title_presses"] = presses; }
    int presses = 0;
};

}  // namespace

std::unique_ptr<Screen> make_placeholder_title(GameContext& ctx) {
    auto owned = std::make_unique<PlaceholderTitleScreen>();
    PlaceholderTitleScreen& screen = *owned;
    Services& services = ctx.s;
    Services* sv = &services;
    NodeRef screen_self = screen.ref();
    // An unset play_sound hook means silence, so it is tested before the call.
    auto sound = [sv](const std::string& name) {
        if (sv->global->play_sound) sv->global->play_sound(name);
    };
    screen.name = "Title";
    screen.size = {kLogicalWidth, kLogicalHeight};
    screen.add<Panel>("Background", Rect{0, 0, kLogicalWidth, kLogicalHeight}, Color{16, 14, 24, 255}, Color{16, 14, 24, 255});

    auto& heading = screen.add<RichLabel>(
        "Heading", "[center][color=#ffff50]QUELM[/color][/center]", Vec2{kLogicalWidth, 60}, Font{44, false});
    heading.position = {0, 70};
    auto& blurb = screen.add<RichLabel>(
        "Blurb",
        "[center]A land of towers, [color=#78bca4]forbidden places[/color] and an obelisk at the end of the "
        "path. [img]Pev_Sprite/UI/Ankh.png[/img][/center]\n[center][color=#707070]Arrows or the pad move the "
        "pointer; Return or pad A presses.[/color][/center]",
        Vec2{640, 80}, Font{18, false});
    blurb.position = {192, 150};

    auto& hero = screen.add<Sprite>("Hero", "Pev_Sprite/Units/Wanderer.png", Vec2{96, 96});
    hero.position = {464, 250};

    auto& status = screen.add<RichLabel>("Status", "", Vec2{kLogicalWidth, 30}, Font{16, false});
    status.position = {0, 520};
    NodeRef status_ref = status.ref();
    NodeRef screen_ref = screen.ref();
    // Each line goes to the message log and to the status label; if the label is gone, the log
    // still gets it.
    auto say = [sv, status_ref](const std::string& line) {
        sv->messages->add_message("[color=#ffffff]", line);
        if (auto* s = status_ref.as<RichLabel>()) s->set_text("[center]" + line + "[/center]");
    };

    auto& start = screen.add<Button>("Button_Start", "Press me", Rect{412, 380, 200, 44}, Font{20, false});
    NodeRef start_ref = start.ref();
    start.on_enter = [sound, say] {
        sound("Hover");
        say("[color=#a0a0a0]The button is under the pointer.[/color]");
    };
    start.on_exit = [say] { say("[color=#707070]The pointer left the button.[/color]"); };
    start.on_pressed = [sound, say, start_ref, screen_ref] {
        auto* me = screen_ref.as<PlaceholderTitleScreen>();
        if (!me) return;
        int n = ++me->presses;
        sound("Click");
        say("Pressed [color=#ffff50]" + std::to_string(n) + "[/color] time" + (n == 1 ? "" : "s") + ".");
        // The handles are resolved again here, as the burst needs both the screen and the button.
        Node* s = screen_ref.get();
        Node* b = start_ref.get();
        if (!s || !b) return;
        auto& burst = s->add<AnimatedSprite>("Burst", "Effects/Click", Vec2{96, 96}, 12, 30.0);
        // Half the size differences centre the burst on the button: (200 - 96) / 2 = 52 and (44 -
        // 96) / 2 = -26.
        burst.position = b->position + Vec2{52, -26};
        burst.free_on_finish = true;
    };

    auto& quit = screen.add<Button>("Button_Quit", "Quit", Rect{412, 436, 200, 36});
    quit.on_pressed = [sv] {
        if (sv->screens) sv->screens->new_screen("quit");
    };

    ctx.tree.pointer().keyboard_nav = true;
    ctx.tree.focus(&start);
    (void)screen_self;
    return owned;
}

}  // namespace quelm
