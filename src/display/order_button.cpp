/*
 * Shows the allies' standing order and flips it on a press. The order itself lives in the shared
 * UI state, not in this node, so a change made elsewhere appears only after the next update().
 * That method decides whether the button is shown and, if so, has write_display() rebuild the tint
 * and label from counts(). A press passes the idle gate in press_check() before anything is
 * written.
 */
#include "display/order_button.h"

#include <algorithm>

#include "core/current_level.h"
#include "core/level.h"
#include "core/message_log.h"
#include "core/turn_engine.h"
#include "core/services.h"
#include "display/hover.h"
#include "core/ui_state.h"
#include "core/text.h"

namespace quelm {

std::string toggled_order(const std::string& order) { return order == "attack" ? "hold" : "attack"; }

OrderButton::OrderButton(Services& s, OrderButtonHooks hooks) : Node("SummonButton"), s_(s), hooks_(std::move(hooks)) {
    size = {150, 28};
    sprite_ = &add<Sprite>("Sprite", "Pev_Sprite/UI/Summon.png", Vec2{24, 24});
    sprite_->position = {2, 2};
    label_ = &add<RichLabel>("Label", "", Vec2{120, 24}, Font{12, false});
    label_->position = {28, 6};
    auto& b = add<Button>("Button", "", Rect{0, 0, size.x, size.y});
    b.normal = {30, 24, 36, 200};
    b.hover = {60, 46, 70, 230};
    b.z = -1;
    b.on_pressed = [this] { press_check(); };
    b.on_enter = [this] {
        sound("Hover");
        // Without a message log the hover state is left alone, though the sound has already
        // played.
        if (!s_.messages) return;
        s_.ui->hover.set(Json::object(), "order");
        s_.messages->mark_changed();
    };
    b.on_exit = [this] {
        if (!s_.messages) return;
        s_.ui->hover.clear();
        s_.messages->mark_changed();
    };
    button_ = &b;
    // Must come last: update() uses button_, and may go on to write sprite_ and label_.
    update();
}

void OrderButton::sound(const std::string& name) const {
    if (hooks_.play_sound) hooks_.play_sound(name);
}

OrderButton::Counts OrderButton::counts() const {
    Counts c;
    const Level* lv = s_.current ? s_.current->level() : nullptr;
    if (!lv) return c;
    // With 5 allies listed, the player among them, and 4 that are not familiars, this gives 3
    // summoned and 1 familiar.
    const int not_familiars = s_.current->get_allies_size_minus_familiars();
    // A dead player is no longer in the list: it is not taken off twice.
    const bool player_in = s_.current->player() &&
                           std::find(lv->Allies.begin(), lv->Allies.end(), s_.current->player_ref) != lv->Allies.end();
    c.summoned = std::max(0, not_familiars - (player_in ? 1 : 0));
    c.familiars = std::max(0, static_cast<int>(lv->Allies.size()) - not_familiars);
    c.limit = hooks_.summon_limit ? hooks_.summon_limit() : 0;
    return c;
}

void OrderButton::update() {
    // Starts hidden and deaf to the mouse; write_display() undoes both, so a hidden button takes
    // no clicks.
    visible = false;
    button_->mouse_filter = MouseFilter::Ignore;
    const Level* lv = s_.current ? s_.current->level() : nullptr;
    // The player's own entry counts towards the size, so a list holding just the player shows
    // nothing.
    if (s_.current && s_.current->player() && lv && lv->Allies.size() > 1) write_display();
}

void OrderButton::write_display() {
    visible = true;
    button_->mouse_filter = MouseFilter::Stop;
    const std::string order = s_.current ? s_.ui->summon_order : "attack";
    std::string text = "[center]";
    if (order == "attack") {
        sprite_->tint = Color{204, 128, 128, 255};
        text += "[color=#ff5050]Attack[/color]";
    } else {
        sprite_->tint = Color{204, 204, 128, 255};
        text += "[color=#ffff50]Hold[/color]";
    }
    const Counts c = counts();
    text += " [color=#b050b0]" + std::to_string(c.summoned) + "[/color] [color=#707070]/" + whole_text(c.limit) +
            " [color=#703080]+" + std::to_string(c.familiars) + "[/color]";
    label_->set_text(text);
}

void OrderButton::toggle_order() {
    if (s_.current) s_.ui->summon_order = toggled_order(s_.ui->summon_order);
}

bool OrderButton::press_check() {
    // The hook replaces the engine test rather than adding to it. With neither hook nor engine,
    // the button counts as idle.
    const bool idle = hooks_.idle ? hooks_.idle() : !(s_.engine && (s_.engine->ACTIVE || s_.engine->PAUSED()));
    if (!idle) return false;
    sound("Hover");
    toggle_order();
    // The tint and label change nowhere but in write_display(), so the new order needs this
    // redraw.
    update();
    // The order's hover text names the current order.
    if (s_.messages && s_.ui->hover.type == "order") s_.messages->mark_changed();
    return true;
}

const std::string& OrderButton::label_text() const { return label_->text(); }
Color OrderButton::tint() const { return sprite_->tint; }

Json OrderButton::state() const {
    if (!visible) return nullptr;
    return {{"order", s_.current ? s_.ui->summon_order : "attack"}, {"label", label_->text()}};
}

}  // namespace quelm
