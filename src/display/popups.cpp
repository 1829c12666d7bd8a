/*
 * Builds the content of each kind of pop-up, queues pop-ups while holding the engine, and shows
 * one as a modal node. The popup_ functions turn records into a PopupContent. PopupQueue pairs
 * every entry with one pause of the engine. PopupView knows nothing of the queue: it reports a
 * dismissal through on_dismiss, and that callback has to connect the two.
 */
#include "display/popups.h"

#include "core/turn_engine.h"
#include "core/services.h"
#include "core/text.h"
#include "platform/widgets.h"

namespace quelm {

PopupContent popup_tab(const Json& data) {
    PopupContent c;
    c.type = "tab";
    // Anything but an object is swapped for an empty one, so the lookup falls back to an empty
    // picture path.
    c.picture = json_str(data.is_object() ? data : Json::object(), "icon", "");
    c.text = "[color=#c0c0c0]Your journey begins...\n\nTry pressing [[color=#c0c050]TAB[/color] / "
             "[color=#c0c050]right click[/color]] to perform auto-moves\n\n[img]Pev_Sprite/UI/Powers.png[/img] lets you "
             "[color=#ffff50]acquire new powers[/color]";
    c.button = "Onward";
    return c;
}

std::string item_summary(const Item& item) {
    const auto n = [](double v) { return fmt_num(v); };
    if (item.type == "weapon") {
        std::string t = item.shield ? "[color=#a0a0a0]Shield[/color]" : "[color=#a0a0a0]Weapon[/color]";
        // Accuracy and damage are shown times ten, range and block as stored: acc 11 and dmg 5
        // read as 110 Accuracy and 50 Hit.
        t += ": [color=#ffa050]" + n(10 * item.acc) + "[/color] Accuracy, [color=#ff8030]" + n(10 * item.dmg) +
             "[/color] Hit " + translate::damage_type(item.dmgtype) + ", range " + n(item.range);
        if (item.shield) t += ", [color=#5050ff]" + n(item.arm) + "[/color] Block";
        return t;
    }
    if (item.type == "armor") {
        static const std::map<std::string, std::string> kSlot = {
            {"head", "Head"}, {"chest", "Body"}, {"arm", "Hands"}, {"hand", "Hands"}, {"leg", "Legs"}};
        // Both "arm" and "hand" read as Hands. An unknown position drops the slot, leaving plain
        // "Armour".
        const auto it = kSlot.find(item.position);
        std::string t = "[color=#a0a0a0]Armour" + (it == kSlot.end() ? "" : ", " + it->second) + "[/color]";
        t += ": [color=#5050ff]+" + n(item.arm) + "[/color] Armor";
        if (item.weight > 0) t += ", [color=#ff0000]+" + n(item.weight) + "[/color] Encumbrance";
        return t;
    }
    // Other item types have no summary, and popup_item() then leaves that line out.
    return "";
}

PopupContent popup_item(const Item& item, const PlayerFacts& p) {
    PopupContent c;
    c.type = "item";
    c.picture = item.sprite;
    c.second_picture = true;
    c.text = "[color=#c0c0c0]" + item.name + "\n\n";
    if (const std::string what = item_summary(item); !what.empty()) c.text += what + "\n";
    c.text += "\n";
    if (item.raw.contains("rumor") || !item.rumor.empty()) c.text += "[color=#a0a0a0]" + item.rumor + "[/color]";
    // For equipment the animation stays empty, and PopupView then adds no effect node.
    if (item.item_class != "equipment") c.animation = p.god_title;
    return c;
}

PopupContent popup_intro(const UnitType& kind) {
    PopupContent c;
    c.type = "intro";
    c.picture = kind.sprite;
    c.text = "[color=#c0c0c0]" + kind.intro;
    return c;
}

PopupContent popup_preta(Services& s, const UnitType& kind, const PlayerFacts& p) {
    PopupContent c;
    c.type = "preta";
    c.picture = kind.sprite;
    c.text = "[color=#c0c0c0]A " + kind.name_color + " appears...";
    // The shared generator is used only when there is something to pick, so an empty list leaves
    // the random sequence where it was.
    if (!p.tint_items.empty()) c.text += "\n\nDrawn to your " + s.rng.pick(p.tint_items)->name + "...";
    c.text += "\n\n[color=#707070]O hungry ghost...[/color]";
    return c;
}

PopupContent popup_unlock(const Json& data) {
    const Json d = data.is_object() ? data : Json::object();
    PopupContent c;
    c.type = "unlock";
    c.picture = json_str(d, "icon", "");
    c.text = json_str(d, "name", "") + " unlocked!" + "\n\n[color=#a070a0]" + json_str(d, "brief", "") + "[/color]";
    return c;
}

bool popup_dismisses(const InputEvent& ev, bool in_game, const std::string& gamepad_mode) {
    if (!ev.pressed || ev.echo) return false;
    if (ev.kind == InputEvent::Kind::MouseButton && ev.button == MouseButton::Left) return true;
    // These actions dismiss in either setting, on the creation screen as well as in game.
    static const char* const kAlways[] = {"tab",    "enter", "click", "pass",     "up",        "upleft",   "upright",
                                          "left",   "right", "down",  "downleft", "downright", "gamepad_a"};
    for (const char* a : kAlways)
        if (ev.action == a) return true;
    if (!in_game) return false;
    // In game the right mouse button also dismisses, and gamepad_b does so only in "full" mode; in
    // other modes that button leaves the pop-up up.
    return ev.action == "mouse_right" || (ev.action == "gamepad_b" && gamepad_mode == "full");
}

PopupQueue::~PopupQueue() {
    // A level freed with pop-ups still up must not leave the engine held.
    if (engine_)
        for (size_t i = 0; i < items_.size(); ++i) engine_->unpause("popup");
}

void PopupQueue::push(PopupContent c) {
    // One pause for each entry, given back by one unpause in dismiss() or the destructor. With
    // three queued and one dismissed, the destructor releases the other two.
    if (engine_) engine_->pause("popup");
    items_.push_back(std::move(c));
}

bool PopupQueue::dismiss() {
    // Returns before the unpause, so a dismissal with nothing queued cannot release a hold that
    // push() never took.
    if (items_.empty()) return false;
    items_.pop_front();
    if (engine_) engine_->unpause("popup");
    return true;
}

PopupView::PopupView(const PopupContent& c, bool in_game, std::function<std::string()> gamepad_mode)
    : Node(in_game ? "UI_Popup" : "UI_Popup_Nongame"),
      content_(c),
      in_game_(in_game),
      gamepad_mode_(std::move(gamepad_mode)) {
    position = {312, 150};
    size = {400, 300};
    modal = true;
    mouse_filter = MouseFilter::Stop;
    z = 50;
    add<Sprite>("Sprite", c.picture, Vec2{64, 64}).position = {168, 16};
    if (in_game) {
        auto& s2 = add<Sprite>("Sprite2", "Pev_Sprite/UI/Glow.png", Vec2{80, 80});
        s2.position = {160, 8};
        s2.visible = c.second_picture;
        s2.z = -1;
        if (!c.animation.empty()) add<AnimatedSprite>("GodEffect", c.animation, Vec2{64, 64}, 8, 12).position = {168, 16};
    }
    add<RichLabel>("Label", c.text, Vec2{368, 160}).position = {16, 92};
    auto& a = add<Button>("ButtonA", c.button, Rect{150, 256, 100, 32});
    // The button callbacks hold a node reference instead of `this`, and do nothing once it no
    // longer resolves to a PopupView.
    NodeRef self = ref();
    a.on_pressed = [self] {
        if (auto* p = self.as<PopupView>()) p->press_A();
    };
    a.on_enter = [self] {
        if (auto* p = self.as<PopupView>(); p && p->play_sound) p->play_sound("Hover");
    };
    if (in_game) {
        auto& b = add<Button>("ButtonB", "", Rect{260, 256, 100, 32});
        b.visible = false;
        b.mouse_filter = MouseFilter::Ignore;
    }
}

void PopupView::press_A() {
    // A press can arrive from the button or from input(). The flag is set before the callback
    // runs, so a second one cannot call on_dismiss again and take the next pop-up off the queue.
    if (done_) return;
    done_ = true;
    // on_dismiss is still read after this call, so the node has to outlive it; deleting the node
    // at once here would break the next line.
    queue_free();
    if (on_dismiss) on_dismiss();
}

void PopupView::input(InputEvent& ev) {
    // With no mode callback the mode is "none", so gamepad_b does not dismiss.
    if (!done_ && popup_dismisses(ev, in_game_, gamepad_mode_ ? gamepad_mode_() : "none")) press_A();
    // Modal: nothing behind a pop-up sees the event (a direction never moves the player).
    ev.consume();
}

void PopupView::draw(Canvas& canvas) {
    canvas.fill_rect(rect(), {18, 16, 24, 240});
    canvas.rect_outline(rect(), {150, 130, 90, 255}, 2);
}

}  // namespace quelm
