/*
 * Holds the steps that windows with power buttons share: building the search box and popup,
 * sorting input and closing. The host changes the common state, such as button_hovered, is_typing
 * and closed_, and calls the virtual highlight, describe, set_search and close_popup for what
 * differs by window. Callbacks reach the window through a node reference and do nothing once it is
 * gone or closed.
 */
#include "windows/window_kit.h"

#include <algorithm>
#include <cctype>

#include "platform/rich_text.h"
#include "platform/widgets.h"

namespace quelm {

Button& kit_button(Node& parent, const std::string& name, const std::string& label, Rect r) {
    auto& b = parent.add<Button>(name, label, r, Font{12, false});
    b.mouse_filter = MouseFilter::Stop;
    return b;
}

std::string lower_search_box(TextInput& box, const std::string& text) {
    std::string low = text;
    // Works byte by byte, so the length stays the same and the saved caret still fits. The
    // unsigned char matters, because tolower is undefined for negative values other than EOF.
    std::transform(low.begin(), low.end(), low.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (low != text) {
        const size_t caret = box.caret();
        box.set_text(low);
        box.set_caret(caret);
    }
    return low;
}

bool pad_move(WindowGrid& grid, const std::string& action, const std::function<Node*(const std::string&)>& at,
              SceneTree* tree) {
    const std::pair<const char*, std::pair<int, int>> dirs[] = {
        {"gamepad_up", {0, -1}}, {"gamepad_down", {0, 1}}, {"gamepad_left", {-1, 0}}, {"gamepad_right", {1, 0}}};
    for (const auto& [name, d] : dirs)
        if (action == name) {
            const std::string to = grid.move(d.first, d.second);
            if (Node* n = to.empty() ? nullptr : at(to); n && tree) tree->focus(n);
            // A direction counts as handled even when the cursor found nowhere to go.
            return true;
        }
    return false;
}

int held_cycle_step(SceneTree& tree, int& auto_buffer) {
    static constexpr const char* kHeld[] = {"tab",      "target", "right", "down",   "downright",
                                            "downleft", "left",   "up",    "upleft", "upright"};
    std::string held;
    // The last held key in the list's order wins: "tab" with "left" gives "left", and so -1.
    for (const char* a : kHeld)
        if (tree.input().is_action_pressed(a)) held = a;
    if (held.empty()) {
        auto_buffer = 0;
        return 0;
    }
    // The first six ticks only count; from the seventh on each tick steps. Changing keys without a
    // gap keeps the count.
    if (auto_buffer < 6) {
        ++auto_buffer;
        return 0;
    }
    const bool forward = held == "tab" || held == "right" || held == "down" || held == "downright" || held == "downleft";
    return forward ? 1 : -1;
}

void PowerButtonHost::enter(const std::string& name) {
    sound("Hover");
    button_hovered = name;
    highlight();
    describe(name);
}

void PowerButtonHost::leave() {
    // The hover falls back to the selection, so the description returns to the selected power.
    button_hovered = button_selected;
    highlight();
    describe(button_selected);
}

void PowerButtonHost::finish(const std::function<void()>& on_close) {
    if (closed_) return;
    // Set before anything else, so a further call, or a bind_live callback fired from on_close,
    // does nothing.
    closed_ = true;
    visible = false;
    if (SceneTree* t = tree())
        if (Node* f = t->pointer().focus.get(); f && is_ancestor_of(this, f)) t->focus(nullptr);
    if (on_close) on_close();
    queue_free();
}

bool PowerButtonHost::take_key(InputEvent& ev, const std::function<void()>& right_click) {
    if (closed_) return false;
    if (ev.is_pointer()) {
        if (ev.kind == InputEvent::Kind::MouseButton && ev.pressed && ev.button == MouseButton::Right) {
            ev.consume();
            right_click();
        }
        return false;
    }
    ev.consume();  // modal: the board never sees a key while the window is open
    // Brings is_typing in line with the box's real focus before it decides about the key.
    if (auto* s = find_as<TextInput>("Search"); s && s->focused() != is_typing) is_typing = s->focused();
    return !is_typing && ev.pressed && !ev.echo;
}

void PowerButtonHost::become_window() {
    size = {1024, 600};
    modal = true;
    mouse_filter = MouseFilter::Stop;
    z = 50;
}

void PowerButtonHost::add_search(Rect r, bool refilter_on_focus) {
    auto& search = add<TextInput>("Search", r);
    search.mouse_filter = MouseFilter::Stop;
    search.z = 11;  // sees every click first, so a click anywhere else ends the typing
    search.placeholder = "search...";
    NodeRef self = ref();
    // Losing the focus ends the typing but leaves the text and its filter in place.
    search.on_focus = [self, refilter_on_focus](bool gained) {
        auto* w = self.as<PowerButtonHost>();
        if (!w || w->closed()) return;
        w->is_typing = gained;
        if (!gained) return;
        if (auto* box = w->find_as<TextInput>("Search")) box->set_text("");
        if (refilter_on_focus) w->set_search("");
    };
    search.on_changed = [self](const std::string& text) {
        auto* w = self.as<PowerButtonHost>();
        if (!w || w->closed()) return;
        if (auto* box = w->find_as<TextInput>("Search")) w->set_search(lower_search_box(*box, text));
    };
}

Node& PowerButtonHost::add_popup(Rect hidden, Vec2 frame, std::function<void()> learn) {
    auto& sel = add<Panel>("Select", Rect{0, 0, frame.x, frame.y}, Color{0, 0, 0, 0}, Color{255, 255, 80, 255});
    sel.mouse_filter = MouseFilter::Ignore;
    sel.z = 5;
    sel.visible = false;
    // Stacking decides who gets a click: the popup at 10 lies over this background at 9, and the
    // selection frame at 5 ignores the pointer.
    auto& bg = kit_button(*this, "Button_Popup_Background", "", Rect{0, 0, size.x, size.y});
    bg.normal = bg.hover = bg.down = bg.border = {0, 0, 0, 0};
    bg.z = 9;
    bg.visible = false;
    bg.on_pressed = bind_live(*this, [](PowerButtonHost& w) { w.close_popup(); });
    auto& pop = add<Panel>("Popup", hidden, Color{28, 28, 40, 245});
    pop.z = 10;
    pop.visible = false;
    pop.add<RichLabel>("Title", "", Vec2{hidden.w - 16, 18}, Font{12, false}).position = {8, 4};
    // Leaves 8 pixels on either side: a popup 200 wide gets a button 184 wide.
    auto& b = kit_button(pop, "Button_Learn", "", Rect{8, 28, hidden.w - 16, 26});
    b.on_pressed = std::move(learn);
    return pop;
}

}  // namespace quelm
