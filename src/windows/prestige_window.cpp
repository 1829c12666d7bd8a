/*
 * Shows the prestige classes of the generic trait table as a grid of cells, lets one be selected
 * and grants it through add_prestige. initiate fills entries_ and makes one button per entry under
 * the same name, so entry() and button_of() find the two halves of a class by that name. Presses,
 * cycling and popup toggles change button_selected, button_hovered and popup_visible, then call
 * highlight, which derives the frame, popup and pad columns from them, and write_description for
 * the text. The constructor builds just the fixed controls; initiate has to follow for the classes
 * to appear.
 */
#include "windows/prestige_window.h"

#include <algorithm>

#include "board/player.h"
#include "core/data_tables.h"
#include "display/hover.h"
#include "platform/rich_text.h"
#include "platform/widgets.h"
#include "windows/powers.h"
#include "board/prestige.h"

namespace quelm {

namespace {

constexpr Color kDimmed{77, 77, 77, 255};
constexpr float kCellSize = 32;
constexpr float kRowStart = 64, kRowEnd = 320;

}  // namespace

PrestigeWindow::PrestigeWindow(PrestigeDeps deps) : PowerButtonHost("UI_Prestige"), deps_(std::move(deps)) {
    // deps has been moved from by now, so the callback comes from deps_; sound() in the base class
    // plays through this copy.
    play_sound_ = deps_.play_sound;
    // Has to come before add_popup, which takes the extent of the popup's background from this
    // window's size.
    become_window();
    add<Panel>("Back", Rect{8, 44, 1008, 516}, Color{18, 18, 26, 255});
    add<RichLabel>("ElementsLine", "", Vec2{440, 18}, Font{12, false}).position = {24, 52};
    add<RichLabel>("Heading", "[color=#ffff50]Prestige classes[/color]", Vec2{300, 18}, Font{14, true}).position = {
        64, 80};
    auto& quit = kit_button(*this, "Button_Quit", "Back", Rect{940, 52, 62, 26});
    quit.on_pressed = bind_live(*this, [](PrestigeWindow& w) { w.back_to_powers(); });
    quit.on_enter = quit.on_exit = bind_live(*this, [](PrestigeWindow& w) { w.sound("Hover"); });

    add_search(Rect{780, 52, 150, 24}, false);  // focus empties it and keeps the brightness

    add<Node>("List");
    add<Sprite>("Trait_Info_Pic", "", Vec2{40, 40}).position = {400, 100};
    add<RichLabel>("Description", "", Vec2{590, 400}, Font{12, false}).position = {400, 148};
    // The callback reads button_selected when it is pressed, so this one popup serves whichever
    // class is selected then.
    popup_ = &add_popup(Rect{900, 0, 200, 62}, {32, 32},
                        bind_live(*this, [](PrestigeWindow& w) { w.learn_prestige(w.button_selected); }));
}

// Covers a window destroyed without finish(). finish() sets closed_, so on_close isn't told a
// second time here.
PrestigeWindow::~PrestigeWindow() {
    if (!closed_ && deps_.on_close) deps_.on_close();
}

// Fetches the list of won titles afresh at each call; without the callback no class counts as won.
bool PrestigeWindow::won(const std::string& title) const {
    if (!deps_.feats) return false;
    const auto f = deps_.feats();
    return std::find(f.begin(), f.end(), title) != f.end();
}

const PrestigeWindow::Entry* PrestigeWindow::entry(const std::string& name) const {
    for (const Entry& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

Button* PrestigeWindow::button_of(const std::string& name) const {
    return name.empty() ? nullptr : find_as<Button>("List/" + name);
}

bool PrestigeWindow::victory_shown(const std::string& name) const {
    const Button* b = button_of(name);
    const Node* v = b ? b->find_child("victory") : nullptr;
    return v && v->visible;
}

// Without a player or tables the list stays empty. entries_ is appended to and not cleared, so
// this is to run once per window.
void PrestigeWindow::initiate() {
    Player* p = player();
    if (!p || !deps_.tables) return;
    elements_text_ = elements_line(*p, "Acquire powers to unlock...");
    find_as<RichLabel>("ElementsLine")->set_text(elements_text_);
    std::vector<std::string> available;
    // look_for_prestige gives the classes open to this player; the loop below lists the others
    // too, but dimmed.
    for (const Trait& t : look_for_prestige(prestige_facts(*p), deps_.tables->generic_table, deps_.testmode, deps_.console))
        available.push_back(t.title);

    Node* list = find_path("List");
    // Cells stand at x = 64, 96 and so on up to 320, nine to a row. The tenth class therefore
    // starts the next row at {64, 142}, with col 1 and row 1.
    Vec2 at{kRowStart, 110};
    int col = 1, row = 0;
    for (const Trait* t : deps_.tables->generic_table.prestige_list) {
        Entry e{"C_" + t->title, *t, col, row};
        e.available = std::find(available.begin(), available.end(), t->title) != available.end();
        e.lit = e.available;
        auto& b = kit_button(*list, e.name, "", Rect{at.x, at.y, 30, 30});
        b.icon = t->sprite;
        b.modulate = e.lit ? kWhite : kDimmed;
        auto& cost = b.add<RichLabel>("Label", fmt_num(t->cost), Vec2{16, 12}, Font{9, false});
        cost.position = {20, 18};
        cost.mouse_filter = MouseFilter::Ignore;
        auto& vic = b.add<RichLabel>("victory", "[color=#ffff50]*[/color]", Vec2{10, 12}, Font{10, true});
        vic.position = {1, 0};
        vic.mouse_filter = MouseFilter::Ignore;
        vic.visible = false;
        // The callbacks hold their own copy of the name, because e is moved into entries_ below.
        const std::string n = e.name;
        b.on_pressed = bind_live(*this, [n](PrestigeWindow& w) { w.press(n); });
        b.on_enter = bind_live(*this, [n](PrestigeWindow& w) { w.enter(n); });
        b.on_exit = bind_live(*this, [](PrestigeWindow& w) { w.leave(); });
        entries_.push_back(std::move(e));
        // The row ends before a place beyond x = 320 and starts again at x = 64, column 1.
        at.x += kCellSize;
        ++col;
        if (at.x > kRowEnd) {
            at = {kRowStart, at.y + kCellSize};
            col = 1;
            ++row;
        }
    }
    // The first available class in table order is preselected, or else the first class, so a list
    // that isn't empty starts with a selection.
    for (const Entry& e : entries_)
        if (button_selected.empty() && e.available) button_selected = e.name;
    if (button_selected.empty() && !entries_.empty()) button_selected = entries_.front().name;
    highlight();
    write_description(entry(button_selected));
    grid_.set_columns(grid_columns());
    // Puts the pad's cursor on column 0, which is Button_Quit.
    grid_.reset();
}

void PrestigeWindow::highlight() {
    Button* sb = button_of(button_selected);
    auto* marker = find_as<Panel>("Select");
    marker->visible = sb != nullptr;
    // The frame is 32 pixels wide and a cell 30, so one pixel up and left centres it on the
    // button.
    if (sb) marker->position = sb->global_position() - global_position() - Vec2{1, 1};
    const bool markers = deps_.victory_markers && deps_.victory_markers();
    // A button found here means entry() finds its class too, which the unchecked use of sel below
    // relies on.
    const bool open = popup_visible && sb;
    for (const Entry& e : entries_)
        if (Button* b = button_of(e.name)) {
            // While the popup is open the other class buttons ignore the pointer, so crossing them
            // on the way to the popup doesn't change the hover and the description.
            b->mouse_filter = !open || e.name == button_selected ? MouseFilter::Stop : MouseFilter::Ignore;
            b->find_child("victory")->visible = markers && won(e.trait.title);
        }
    find_path("Button_Popup_Background")->visible = open;
    popup_->visible = open;
    if (open) {
        const Entry* sel = entry(button_selected);
        Vec2 pos = sb->global_position() - global_position() + Vec2{0, 34};
        // Shifts the popup left for cells further right: at x = 224 it stays at 224, while at 256
        // it goes to 64.
        if (pos.x >= 225) pos.x -= 192;
        popup_->position = pos;
        popup_->find_as<RichLabel>("Title")->set_text("[center]" + sel->trait.Name);
        auto* learn = popup_->find_as<Button>("Button_Learn");
        // An unavailable class can get here, because cycle_selection and close_popup don't test
        // availability as press does.
        action_line_ = sel->available ? "[center][color=#c0c0c0][[color=#ffff50]1[/color]] Become![/color]"
                                      : "[center][color=#505050]requirements unmet[/color]";
        learn->label = action_line_;
        learn->mouse_filter = sel->available ? MouseFilter::Stop : MouseFilter::Ignore;
    } else {
        popup_->position = {900, popup_->position.y};
    }
    // The columns differ with the popup open, but the cursor's indices stay as they were. Callers
    // that want it on a certain button follow up with update_deck_selected.
    grid_.set_columns(grid_columns());
}

// A null entry leaves the last text and picture standing. The victory note doesn't depend on
// victory_markers, which governs just the marks on the cells.
void PrestigeWindow::write_description(const Entry* e) {
    if (!e || !deps_.tables) return;
    const Trait& t = e->trait;
    std::string s = "[color=#c0c0c0]- " + prestige_requirement_text(t.title) + "\n\n\n" + t.Name;
    if (won(t.title)) s += "   [color=#707070]~victorious~[/color]";
    s += "\n\n[img]" + t.sprite + "[/img]\n\n" + t.Description;
    if (t.reference != "none")
        if (const Buff* b = deps_.tables->buff_table.buff_data.find(t.reference))
            s += "\n\n[color=#707070]Effect[/color]\n" + b->color + b->name + ": [/color]" + b->description;
    description_ = s;
    find_as<Sprite>("Trait_Info_Pic")->texture = t.sprite;
    find_as<RichLabel>("Description")->set_text(description_);
}

// Steps to the entry after the selected one and wraps: with ten entries, index 9 goes to 0. A
// selection that matches no entry also leads to 0. An open popup stays open and moves to the new
// class.
void PrestigeWindow::cycle_selection() {
    if (entries_.empty()) return;
    size_t i = 0;
    for (size_t k = 0; k < entries_.size(); ++k)
        if (entries_[k].name == button_selected) i = (k + 1) % entries_.size();
    button_selected = button_hovered = entries_[i].name;
    sound("Hover");
    highlight();
    write_description(entry(button_selected));
}

// The flag flips even when the list is empty. highlight and grid_columns also ask for a selected
// class, so no popup shows then.
void PrestigeWindow::close_popup() {
    if (!entry(button_selected) && !entries_.empty()) button_selected = entries_.front().name;
    popup_visible = !popup_visible;
    sound("Hover");
    popup_->find_as<Button>("Button_Learn")->visible = true;
    button_hovered = button_selected;
    highlight();
    write_description(entry(button_selected));
}

void PrestigeWindow::learn_prestige(const std::string& name) {
    const Entry* e = entry(name);
    Player* p = player();
    // Availability is tested here as well as on the popup's button, because the key "1" comes
    // straight to this method.
    if (!e || !e->available || !p) return;
    // A copy, so the grant and its callbacks don't depend on entries_ staying as it is.
    const Trait chosen = e->trait;
    add_prestige(*p, deps_.sheet, chosen, deps_.learn, deps_.console);
    sound("Invoke");
    back_to_powers();
}

void PrestigeWindow::back_to_powers() {
    if (deps_.open_window) deps_.open_window("traits");
    // Without a way back the window still goes.
    if (!closed_ && !deps_.open_window) close();
}

// text has to be lowercase already, since just the searched fields are lowered here; the search
// box sees to that through lower_search_box. The search changes brightness alone: a lit class may
// still be unavailable, and press goes by available.
void PrestigeWindow::set_search(const std::string& text) {
    const bool active = !text.empty() && text != "search...";
    for (Entry& e : entries_) {
        if (active) {
            // The line breaks between the fields keep a match from running from the end of one
            // into the start of the next.
            std::string hay = plain_lower(e.trait.Name) + "\n" + plain_lower(e.trait.Description) + "\n" +
                              plain_lower(prestige_requirement_text(e.trait.title));
            if (e.trait.reference != "none" && deps_.tables)
                if (const Buff* b = deps_.tables->buff_table.buff_data.find(e.trait.reference); b && !b->description.empty())
                    hay += "\n" + plain_lower(b->description);
            e.lit = hay.find(text) != std::string::npos;
        } else {
            e.lit = e.available;
        }
        if (Button* b = button_of(e.name)) b->modulate = e.lit ? kWhite : kDimmed;
    }
}

void PrestigeWindow::press(const std::string& name) {
    const Entry* e = entry(name);
    if (!e) return;
    sound("Hover");
    button_selected = button_hovered = name;
    // An unavailable class is still selected and described, but its press doesn't toggle the
    // popup.
    if (e->available) popup_visible = !popup_visible;
    highlight();
    write_description(e);
    update_deck_selected();
}

void PrestigeWindow::close() {
    grid_.reset();
    finish(deps_.on_close);
}

std::vector<WindowGrid::Column> PrestigeWindow::grid_columns() const {
    std::vector<WindowGrid::Column> cols{{"Button_Quit"}};
    // An open popup leaves the pad two places, the quit button and the learn button.
    if (popup_visible && entry(button_selected)) {
        cols.push_back({"Popup/Button_Learn"});
        return cols;
    }
    for (const Entry& e : entries_) {
        // index_x starts at 1, so column 0 stays with Button_Quit. Ten classes fill columns 1 to
        // 9, and column 1 then holds two cells.
        if (static_cast<size_t>(e.index_x) >= cols.size()) cols.resize(static_cast<size_t>(e.index_x) + 1);
        cols[static_cast<size_t>(e.index_x)].push_back("List/" + e.name);
    }
    return cols;
}

void PrestigeWindow::update_deck_selected() {
    grid_.set_columns(grid_columns());
    // The cursor goes to the learn button or the selected class, and back to Button_Quit when that
    // class has no cell.
    if (popup_visible && entry(button_selected)) grid_.select("Popup/Button_Learn");
    else if (!grid_.select("List/" + button_selected)) grid_.reset();
}

void PrestigeWindow::input(InputEvent& ev) {
    // Comes first, since it sorts out pointer events, typing, releases and repeats; what passes is
    // a fresh key press.
    if (!take_key(ev, [this] { back_to_powers(); })) return;
    const std::string& a = ev.action;
    const bool full = deps_.gamepad_mode && deps_.gamepad_mode() == "full";
    if (a == "escape" || a == "r" || a == "mouse_right") return back_to_powers();
    // The hovered class goes before the selected one, and the popup need not be open.
    if (a == "1") return learn_prestige(button_hovered.empty() ? button_selected : button_hovered);
    if (a == "tab") {
        const bool alt = tree() && tree()->input().is_action_pressed("alt");
        if (!ev.shift && !alt && !entries_.empty()) cycle_selection();
        return;
    }
    if (full && a == "gamepad_b") {
        cycle_selection();
        return update_deck_selected();
    }
    if (full && a == "gamepad_x") {
        close_popup();
        return update_deck_selected();
    }
    if (full && a == "gamepad_y") return back_to_powers();
    // The directions below work in any mode but "none", while the pad's buttons ask for "full".
    if (!deps_.gamepad_mode || deps_.gamepad_mode() == "none") return;
    grid_.set_columns(grid_columns());
    if (pad_move(grid_, a, [this](const std::string& path) { return find_path(path); }, tree())) return;
    if (a == "gamepad_a" && full)
        if (auto* b = dynamic_cast<Button*>(find_path(grid_.selected())); b && b->is_visible_in_tree()) b->press();
}

void PrestigeWindow::update(double) {
    if (closed_ || !tree()) return;
    // Held "tab" repeats every 15 frames, typing or not.
    if (!tree()->input().is_action_pressed("tab")) {
        auto_buffer = 0;
        return;
    }
    // Counts update calls, not seconds: the 15th in a row makes a step and the count starts again.
    // The first step of a press comes from input. With shift or alt held the count runs on, but
    // nothing moves.
    if (++auto_buffer < kAutoBufferMax) return;
    auto_buffer = 0;
    const bool alt = tree()->input().is_action_pressed("alt") || tree()->input().is_action_pressed("shift");
    if (!alt && !entries_.empty()) cycle_selection();
}

}  // namespace quelm
