/*
 * Puts the setting "auto_level" on a button: a press steps the stored value, applies the settings
 * and rewrites the label, while the pointer's entry and exit set and clear the shared hover record
 * and mark the message log as changed. The constructor ends with update_text and update, so label
 * and visibility are right before the first frame.
 */
#include "display/auto_level_button.h"

#include "core/current_level.h"
#include "core/message_log.h"
#include "core/services.h"
#include "core/ui_state.h"
#include "core/settings.h"

namespace quelm {

std::string auto_level_short_label(int64_t value) {
    static const char* const kLabels[] = {
        "[right][color=#707070]...[/color]",
        "[right][color=#ffff50]+[/color] [color=#ff7050]STR[/color]",
        "[right][color=#ffff50]+[/color] [color=#50ff70]DEX[/color]",
        "[right][color=#ffff50]+[/color] [color=#c050ff]WIL[/color]",
        "[right][color=#ffff50]+[/color] [color=#ff8080]VIG[/color]",
        "[right][color=#ff2090]Rand[/color]"};
    return kLabels[value >= 0 && value <= 5 ? value : 0];
}

AutoLevelButton::AutoLevelButton(Services& s, std::function<void(const std::string&)> play_sound)
    : Button(kName, "", Rect{760, 4, 90, 24}, Font{12, false}), s_(s), play_sound_(std::move(play_sound)) {
    auto& l = add<RichLabel>("AutoLevel", "", Vec2{82, 18}, Font{12, false});
    l.position = {4, 3};
    // The label covers most of the button and would otherwise take the clicks meant for it.
    l.mouse_filter = MouseFilter::Ignore;
    on_pressed = [this] {
        const int64_t v = s_.settings->get_int("auto_level");
        // Runs 0 to 5 and wraps to 0; a stored value out of range, such as -3 or 9, also goes to
        // 0.
        s_.settings->set("auto_level", v >= 5 || v < 0 ? 0 : v + 1);
        s_.settings->apply_settings();
        update_text();
    };
    on_enter = [this] {
        if (play_sound_) play_sound_("Hover");
        s_.ui->hover.set(Json::object(), "autolevel");
        if (MessageLog* log = s_.messages.get()) log->mark_changed();
    };
    on_exit = [this] {
        // Another element may have set its own hover by now, and that one must stay.
        if (s_.ui->hover.type != "autolevel") return;
        s_.ui->hover.clear();
        if (MessageLog* log = s_.messages.get()) log->mark_changed();
    };
    update_text();
    update(0);
}

void AutoLevelButton::update_text() {
    if (auto* l = find_as<RichLabel>("AutoLevel")) l->set_text(auto_level_short_label(s_.settings->get_int("auto_level")));
}

const std::string& AutoLevelButton::text() const { return find_as<RichLabel>("AutoLevel")->text(); }

void AutoLevelButton::update(double dt) {
    (void)dt;
    // Only a character in play has Glory levels to gain.
    const bool player = s_.current && s_.current->player();
    visible = player;
    mouse_filter = player ? MouseFilter::Stop : MouseFilter::Ignore;
}

}  // namespace quelm
