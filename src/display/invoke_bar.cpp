/*
 * Draws up to three hotkeys' worth of invocation buttons and turns a click or key press into a
 * cast. The bar builds its buttons from the invocation list and shares that list with them; a
 * button keeps only a title and looks the entry up each time, so a changed list leaves no stale
 * pointer. Clicks and keys both pass the bar's gate before a button spends a charge, casts and
 * runs the engine queue. Because that queue can rebuild the bar, buttons are held by handles and
 * freed late.
 */
#include "display/invoke_bar.h"

#include <algorithm>

#include "core/current_level.h"
#include "core/message_log.h"
#include "core/turn_engine.h"
#include "core/outbox.h"
#include "core/services.h"
#include "core/ui_state.h"
#include "core/unit.h"
#include "core/world_state.h"
#include "display/hover.h"
#include "board/invokes.h"

namespace quelm {

namespace {

std::string hotkey_tag(int hotkey) {
    return "[color=#a0a0a0][[color=#ffff50]" + std::to_string(hotkey) + "[/color]][/color] ";
}

}  // namespace

// InvokeButton

InvokeButton::InvokeButton(InvokeBar& bar, std::string t, int hk, Vec2 pos)
    : Button("Button_Invoke_" + std::to_string(hk), "", Rect{pos.x, pos.y, kWidth, kHeight}, Font{12, false}),
      title(std::move(t)),
      hotkey(hk),
      bar_(bar) {
    // The callbacks capture a handle instead of the raw pointer, so one that runs after the button
    // is freed finds null and does nothing.
    NodeRef self = ref();
    on_pressed = [self] {
        auto* b = self.as<InvokeButton>();
        if (b && b->bar_.gate()) b->invoke();
    };
    on_enter = [self] {
        auto* b = self.as<InvokeButton>();
        if (!b) return;
        Services& s = b->bar_.s;
        s.outbox->sound("Hover");
        const Invoke* v = b->bar_.invokes.find(b->title);
        if (!s.messages || !v) return;
        s.ui->hover.set(*v, "invoke");
        // The hover text is not a log entry, so the log is marked changed to get the message area
        // redrawn.
        s.messages->mark_changed();
    };
    on_exit = [self] {
        auto* b = self.as<InvokeButton>();
        if (!b || !b->bar_.s.messages) return;
        b->bar_.s.ui->hover.clear();
        b->bar_.s.messages->mark_changed();
    };
}

void InvokeButton::initiate() {
    if (const Invoke* v = bar_.invokes.find(title)) label = hotkey_tag(hotkey) + v->name;
    redraw();
}

void InvokeButton::redraw() {
    const Invoke* v = bar_.invokes.find(title);
    if (!v) {
        label.clear();
        return;
    }
    // An invocation above the player's level shows 0 charges and is dimmed, whatever it holds:
    // with level 5 required and a level 3 player, 2 of 4 reads as 0 /4. state() still reports the
    // 2.
    const bool reached = v->level_required <= bar_.invokes.player_level();
    std::string charges = reached ? " [color=#6080a0]" + fmt_num(v->use) : "[color=#6080a0] 0";
    charges += "[color=#707070] /" + fmt_num(v->use_max);
    label = "[center]" + hotkey_tag(hotkey) + v->name + charges;
    opacity = reached ? 1.0f : 0.3f;
}

// Returns true only when a cast was made. It does not ask the gate, so callers must do that first.
bool InvokeButton::invoke() {
    Invocations& inv = bar_.invokes;
    Invoke* v = inv.find(title);
    if (!v || inv.player_dead() || v->level_required > inv.player_level()) return false;
    bool recited = false;
    // A whole charge must be left: gains may leave fractions, and a fraction is no charge.
    Unit* p = inv.player_unit();
    if (v->use >= 1 && !(p && p->has_trait("Ogham"))) {
        // The charge is paid before the cast, so whatever the cast or the queue triggers sees the
        // reduced count. From 1.5 charges one press leaves 0.5, and the next is refused.
        v->use = std::max(0.0, v->use - 1);
        const std::string key = v->title;
        inv.cast(*v, key);
        if (bar_.s.engine) bar_.s.engine->run_queue();
        recited = true;
    }
    // The engine step may have rebuilt the bar; a freed button lives until the frame ends.
    redraw();
    return recited;
}

Json InvokeButton::state() const {
    const Invoke* v = bar_.invokes.find(title);
    const Rect r = global_rect();
    return {{"hotkey", hotkey},
            {"title", title},
            {"label", label},
            {"use", v ? v->use : 0.0},
            {"use_max", v ? v->use_max : 0.0},
            {"opacity", opacity},
            {"rect", {r.x, r.y, r.w, r.h}}};
}

void InvokeButton::draw(Canvas& canvas) {
    const Color f = is_down() ? down : hovered() ? hover : normal;
    canvas.fill_rect(rect(), f);
    canvas.rect_outline(rect(), hovered() ? kWhite : border, hovered() ? 2.f : 1.f);
    const RichLayout& lay = wrapped_.get(canvas, label, size.x - 8, font);
    const float lh = canvas.line_height(font);
    // Centres the wrapped text vertically: two 15-pixel lines in a height of 40 start at 5. Text
    // taller than the button starts at the top edge.
    draw_rich(canvas, lay, {4, std::max(0.f, (size.y - lh * float(lay.lines.size())) / 2)}, font, text_color);
}

// InvokeBar

InvokeBar::InvokeBar(Services& services, Invocations& inv) : Node("Invokes"), s(services), invokes(inv) {
    size = {3 * kSpacing, InvokeButton::kHeight};
    mouse_filter = MouseFilter::Pass;
}

void InvokeBar::rebuild() {
    std::vector<std::pair<std::string, int>> wanted;
    if (const std::vector<Invoke>* list = invokes.invokes())
        for (int hotkey = 1; hotkey <= 3; ++hotkey)
            for (const Invoke& v : *list)
                if (v.hotkey == hotkey) wanted.emplace_back(v.title, hotkey);
    const std::vector<InvokeButton*> held = buttons();
    // buttons() skips dead handles, so a shorter result means some button is gone and the bar must
    // be built anew.
    bool same = held.size() == buttons_.size() && held.size() == wanted.size();
    for (size_t i = 0; same && i < held.size(); ++i)
        same = !held[i]->is_going() && held[i]->title == wanted[i].first && held[i]->hotkey == wanted[i].second;
    if (same) {
        // Same titles and hotkeys in the same order: the buttons stay, keeping handles held
        // elsewhere valid, and only their labels are refreshed.
        for (InvokeButton* b : held) b->initiate();
        return;
    }
    for (const NodeRef& r : buttons_)
        if (Node* n = r.get()) n->queue_free();
    buttons_.clear();
    float x = 0;
    for (const auto& [title, hotkey] : wanted) {
        auto& b = add<InvokeButton>(*this, title, hotkey, Vec2{x, 0});
        buttons_.push_back(b.ref());
        b.initiate();
        x += kSpacing;
    }
}

std::vector<InvokeButton*> InvokeBar::buttons() const {
    std::vector<InvokeButton*> out;
    for (const NodeRef& r : buttons_)
        if (auto* b = r.as<InvokeButton>()) out.push_back(b);
    return out;
}

void InvokeBar::invoke_hotkey(int hotkey) {
    // A recital may rebuild the bar: walk a copy of the handles and skip the freed.
    const std::vector<NodeRef> held = buttons_;
    for (const NodeRef& r : held) {
        auto* b = r.as<InvokeButton>();
        if (b && !b->is_going() && b->hotkey == hotkey) b->invoke();
    }
}

bool InvokeBar::gate() const {
    if (invokes.player_dead()) return false;
    if (s.world && s.world->victorious) return false;
    // When set, the idle callback replaces the engine check below; death and victory block either
    // way.
    if (idle) return idle();
    return !(s.engine && (s.engine->PAUSED() || s.engine->ACTIVE));
}

void InvokeBar::input(InputEvent& ev) {
    if (ev.consumed || !ev.pressed || ev.echo) return;
    for (int hotkey = 1; hotkey <= 3; ++hotkey) {
        if (!ev.is_action(std::to_string(hotkey))) continue;
        // With the gate closed the key is left unconsumed for other nodes. Past it the key is
        // consumed even if no button casts.
        if (!gate()) return;
        ev.consume();
        invoke_hotkey(hotkey);
        return;
    }
}

}  // namespace quelm
