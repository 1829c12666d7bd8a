/*
 * Lays out one button per buff of the player unit and sends pointer hovers to one of two places. A
 * button on the drawer copies its buff into the shared hover state and marks the message log as
 * changed; a button in a window sets that window's hovered_button key and asks it to highlight.
 * The buttons show the buffs as they stood at the last write_buffs(), so a changed duration
 * appears only after another call.
 */
#include "display/buff_drawer.h"

#include "core/current_level.h"
#include "core/message_log.h"
#include "core/services.h"
#include "core/ui_state.h"
#include "core/unit.h"

namespace quelm {

// The Button base is built before the members, so the duration is read from b before b is moved
// into buff.
BuffButton::BuffButton(Services& s, Buff b, Vec2 pos)
    : Button("Button_Buff", std::to_string(b.duration), Rect{pos.x, pos.y, kWidth, kHeight}, Font{11, false}),
      buff(std::move(b)),
      s_(s) {
    icon = buff.icon;
    normal = {24, 24, 32, 200};
    hover = {60, 60, 90, 230};
    border = {0, 0, 0, 0};
}

void BuffButton::mouse_entered() {
    Button::mouse_entered();
    if (play_sound) play_sound("Hover");
    if (in_inventory) {
        if (!context) return;
        const std::string key = buff.title + "buff";
        // Entering the buff that is already highlighted does nothing; leaving sets the key to
        // "none", so the next entry highlights again.
        if (context->hovered_button != key) {
            context->hovered_button = key;
            context->highlight_focused();
        }
        return;
    }
    if (!s_.messages) return;
    // The hover keeps its own copy: the button goes at the next redraw.
    s_.ui->hover.set(buff, "buff");
    s_.messages->mark_changed();
}

void BuffButton::mouse_exited() {
    Button::mouse_exited();
    if (in_inventory) {
        if (!context) return;
        context->hovered_button = "none";
        context->highlight_focused();
        return;
    }
    if (!s_.messages) return;
    s_.ui->hover.clear();
    s_.messages->mark_changed();
}

BuffDrawer::BuffDrawer(Services& s) : Node("UI_BuffDrawer"), s_(s) {}

void BuffDrawer::write_buffs() {
    // Freeing is queued, so old buttons may still exist while the new ones are added. Clearing the
    // list at once keeps them out of buttons() and state().
    for (const NodeRef& r : buttons_)
        if (Node* n = r.get()) n->queue_free();
    buttons_.clear();
    const Unit* p = s_.current ? s_.current->player() : nullptr;
    if (!p) return;
    Vec2 at{0, 0};
    for (const Buff& b : p->Buffs) {
        auto& button = add<BuffButton>(s_, b, at);
        button.play_sound = play_sound;
        buttons_.push_back(button.ref());
        // The twelfth button moves x from 440 to 480, which reaches kRowWidth, so the thirteenth
        // starts at x 0, 22 lower.
        at.x += kColumnStep;
        if (at.x >= kRowWidth) {
            at.x = 0;
            at.y += kRowStep;
        }
    }
}

std::vector<BuffButton*> BuffDrawer::buttons() const {
    std::vector<BuffButton*> out;
    for (const NodeRef& r : buttons_)
        if (auto* b = r.as<BuffButton>(); b && !b->is_going()) out.push_back(b);
    return out;
}

Json BuffDrawer::state() const {
    Json out = Json::array();
    for (const BuffButton* b : buttons())
        out.push_back({{"name", b->buff.name},
                       {"duration", b->label},
                       {"icon", b->icon},
                       {"pos", {b->position.x, b->position.y}}});
    return out;
}

}  // namespace quelm
