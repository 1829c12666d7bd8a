/*
 * Builds the read-only god window and shows the text of the trait or of one of three invocations
 * in its focus panel. The constructor lays out the nodes with empty contents, so initiate must
 * follow to write the god's record and pictures. The entry buttons change hovered_invoke and
 * selected_invoke through enter, leave and press, and highlight redraws the frame and the panel
 * from those two numbers. on_close runs once, either from close or from the destructor of a window
 * that was not closed.
 */
#include "windows/god_window.h"

#include "display/hover.h"
#include "platform/widgets.h"
#include "windows/window_kit.h"

namespace quelm {

namespace {

constexpr const char* kInflex = "Pev_Sprite/UI/Info/inflex.png";
// The index is the entry number that enter, press and highlight use, so button n + 1 belongs to
// deps_.invokes[n].
const char* const kEntryButtons[] = {"Button_Trait", "Button_Invoke1", "Button_Invoke2", "Button_Invoke3"};

// A missing key or a value that is not a boolean counts as false; the type test comes first
// because get<bool> throws on another type.
bool trait_inflex(const Trait& t) {
    const auto it = t.raw.find("infpen");
    return it != t.raw.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

GodEntryText god_trait_text(const Trait* trait) {
    // A god without a trait of the table shows an empty entry.
    if (!trait) return {"", "", false};
    return {trait->Name + "\n\n[color=#c0c0c0]Trait[/color]\n\n" + trait->Description, trait->sprite, trait_inflex(*trait)};
}

GodEntryText god_invoke_text(const Invoke* inv, int glory) {
    // An empty slot leaves inflex unset, while a missing trait sets it to false and so turns the
    // icon off.
    if (!inv) return {"", "", std::nullopt};
    std::string s = inv->name;
    // With level_required 3, a player at glory 2 gets the red line and a player at 3 does not.
    if (glory < inv->level_required)
        s += "\n\n[color=#ff6c64]Requires Glory " + fmt_num(inv->level_required) + "[/color]";
    s += "\n\n[color=#78bca4]" + fmt_num(inv->use_max) + "[/color]" + " maximum [color=#78bca4]charge[/color]\n\n" +
         inv->description;
    return {s, inv->sprite, inv->infpen};
}

// A missing field leaves its part empty, but the divider is still written.
std::string god_description(const Json& god) {
    return json_str(god, "prayer", "") + "\n\n--\n\n" + json_str(god, "description", "");
}

GodWindow::GodWindow(GodDeps deps) : Node("UI_God"), deps_(std::move(deps)) {
    size = {1024, 600};
    modal = true;
    mouse_filter = MouseFilter::Stop;
    z = 50;
    add<Panel>("Back", Rect{112, 44, 800, 516}, Color{18, 18, 26, 255});
    add<RichLabel>("Title", "", Vec2{400, 24}, Font{18, true}).position = {136, 56};
    add<Sprite>("Sprite_God", "", Vec2{96, 96}).position = {136, 92};
    add<RichLabel>("Description", "", Vec2{420, 200}, Font{12, false}).position = {248, 92};

    auto& close = kit_button(*this, "Button_Close", "Close", Rect{836, 52, 68, 26});
    close.icon = json_str(deps_.god, "sprite", "");
    close.on_pressed = bind_live(*this, [](GodWindow& w) { w.close(); });
    auto& powers = kit_button(*this, "Button_Powers", "Powers", Rect{762, 52, 68, 26});
    powers.on_pressed = bind_live(*this, [](GodWindow& w) {
        if (w.deps_.open_window) w.deps_.open_window("traits");
    });
    auto& inv = kit_button(*this, "Button_Inventory", "Inventory", Rect{680, 52, 76, 26});
    inv.on_pressed = bind_live(*this, [](GodWindow& w) {
        if (w.deps_.open_window) w.deps_.open_window("inventory");
    });
    for (Button* b : {&close, &powers, &inv}) b->on_enter = bind_live(*this, [](GodWindow& w) { w.sound("Hover"); });

    auto& entries = add<Node>("Ivocations");
    entries.position = {136, 310};
    for (int i = 0; i < 4; ++i) {
        auto& b = kit_button(entries, kEntryButtons[i], "", Rect{i * 56.0f, 0, 48, 48});
        b.add<Sprite>("Sprite", "", Vec2{40, 40}).position = {4, 4};
        b.on_enter = bind_live(*this, [i](GodWindow& w) { w.enter(i); });
        b.on_exit = bind_live(*this, [](GodWindow& w) { w.leave(); });
        b.on_pressed = bind_live(*this, [i](GodWindow& w) { w.press(i); });
    }
    // The frame is 52 wide around a 48 wide button, so it stands 2 out on each side; highlight
    // subtracts the same 2 when it moves the frame. It ignores the pointer because it lies over
    // the selected button.
    auto& sel = entries.add<Panel>("Select", Rect{-2, -2, 52, 52}, Color{0, 0, 0, 0}, Color{255, 255, 80, 255});
    sel.mouse_filter = MouseFilter::Ignore;
    sel.z = 5;

    auto& focus = add<Node>("DescriptionFocus");
    focus.position = {136, 376};
    focus.add<Sprite>("Sprite_Selected", "", Vec2{40, 40});
    focus.add<Sprite>("infpen", "", Vec2{20, 20}).position = {0, 48};
    focus.add<RichLabel>("Text", "", Vec2{700, 170}, Font{12, false}).position = {52, 0};
}

GodWindow::~GodWindow() {
    // closed_ keeps on_close from running a second time after a normal close.
    if (!closed_ && deps_.on_close) deps_.on_close();
}

void GodWindow::sound(const char* name) const {
    if (deps_.play_sound) deps_.play_sound(name);
}

void GodWindow::initiate() {
    find_as<RichLabel>("Description")->set_text(god_description(deps_.god));
    find_as<Sprite>("Sprite_God")->texture = json_str(deps_.god, "sprite", "");
    find_as<RichLabel>("Title")->set_text(json_str(deps_.god, "name", ""));
    if (deps_.trait) find_as<Sprite>("Ivocations/Button_Trait/Sprite")->texture = deps_.trait->sprite;
    for (int i = 0; i < 3; ++i)
        if (deps_.invokes[static_cast<size_t>(i)])
            find_as<Sprite>(std::string("Ivocations/") + kEntryButtons[i + 1] + "/Sprite")->texture =
                deps_.invokes[static_cast<size_t>(i)]->sprite;
    highlight();
}

// The frame follows the selected entry and the text follows the hovered one, so pointing at an
// entry previews it without selecting it.
void GodWindow::highlight() {
    auto* frame = find_as<Panel>("Ivocations/Select");
    frame->position = find_path(std::string("Ivocations/") + kEntryButtons[selected_invoke])->position - Vec2{2, 2};
    GodEntryText t;
    if (hovered_invoke == 0) {
        t = god_trait_text(deps_.trait);
    } else {
        // hovered_invoke must be 1 to 3 here, and 3 reads invokes[2]. Without a glory callback the
        // player counts as level 1.
        const auto& inv = deps_.invokes[static_cast<size_t>(hovered_invoke - 1)];
        t = god_invoke_text(inv ? &*inv : nullptr, deps_.glory ? deps_.glory() : 1);
    }
    focus_text_ = t.text;
    focus_picture_ = t.picture;
    if (t.inflex) inflex_icon_ = *t.inflex ? kInflex : "";
    find_as<RichLabel>("DescriptionFocus/Text")->set_text(focus_text_);
    // An empty picture is hidden, not drawn as the missing-art placeholder.
    for (const auto& [path, tex] : {std::pair{"DescriptionFocus/Sprite_Selected", &focus_picture_},
                                    std::pair{"DescriptionFocus/infpen", &inflex_icon_}}) {
        auto* sp = find_as<Sprite>(path);
        sp->texture = *tex;
        sp->visible = !tex->empty();
    }
}

void GodWindow::enter(int entry) {
    sound("Hover");
    hovered_invoke = entry;
    highlight();
}

void GodWindow::leave() {
    // The panel goes back to the selected entry instead of going blank.
    hovered_invoke = selected_invoke;
    highlight();
}

void GodWindow::press(int entry) {
    sound("Hover");
    // Both are set, so the text stays the same when the pointer later leaves the button.
    selected_invoke = hovered_invoke = entry;
    highlight();
}

void GodWindow::close() {
    if (closed_) return;
    // Set before on_close runs, so a callback that closes the window again returns at once.
    closed_ = true;
    visible = false;
    if (deps_.on_close) deps_.on_close();
    queue_free();
}

void GodWindow::input(InputEvent& ev) {
    // Pointer events pass on unconsumed here, since the buttons handle them.
    if (closed_ || ev.is_pointer()) return;
    ev.consume();  // modal: the board never sees a key while the window is open
    // Releases and echoes are consumed as well but do nothing, so a held escape acts once.
    if (ev.pressed && !ev.echo && ev.action == "escape") close();
}

}  // namespace quelm
