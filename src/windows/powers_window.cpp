/*
 * Shows the player's powers as rows of buttons and lets the player inspect, learn and level them
 * by mouse, keys or gamepad. build makes the fixed widgets once, while refresh rebuilds entries_
 * and one button per entry from the player and the tables. The state between events is held as
 * names in button_selected and button_hovered plus popup_visible; highlight and write_description
 * carry it over to the widgets. A purchase runs through add_trait, which changes the player and
 * then calls refresh, so pointers into entries_ do not outlive it.
 */
#include "windows/powers_window.h"

#include <algorithm>

#include "board/player.h"
#include "core/data_tables.h"
#include "core/text.h"
#include "display/hover.h"
#include "platform/rng.h"
#include "platform/widgets.h"
#include "board/prestige.h"

namespace quelm {

namespace {

constexpr Color kExpensive{153, 51, 51, 255};
constexpr Color kGrey{77, 77, 77, 255};
constexpr Color kLockedTint{26, 26, 26, 255};
constexpr Color kDim{51, 51, 51, 255};
constexpr float kCell = 30;      // stalk cell
constexpr int kStalkRows = 13;   // a longer stalk folds into a second column
constexpr const char* kRandomText =
    "[color=#c0c0c0][[color=#ffff50]0[/color]] Learn a new random power from available elements\n\nIf at power "
    "limit, randomly level up a known power[/color]";

}  // namespace

PowersWindow::PowersWindow(PowersDeps deps) : PowerButtonHost("UI_Traits_Basic"), deps_(std::move(deps)) {
    // Read from deps_, because the parameter deps has already been moved from.
    play_sound_ = deps_.play_sound;
    become_window();
    build();
}

// Covers a window destroyed without being closed first; closed_ keeps on_close from being called
// here for one that was.
PowersWindow::~PowersWindow() {
    if (!closed_ && deps_.on_close) deps_.on_close();
}

// A missing gamepad_mode callback counts as not full.
bool PowersWindow::pad_full() const { return deps_.gamepad_mode && deps_.gamepad_mode() == "full"; }

void PowersWindow::build() {
    add<Panel>("Back", Rect{8, 44, 1008, 516}, Color{18, 18, 26, 255});
    add<RichLabel>("ElementsLine", "", Vec2{440, 18}, Font{12, false}).position = {24, 52};
    add<RichLabel>("PointsLine", "", Vec2{300, 18}, Font{12, false}).position = {24, 72};

    auto& quit = kit_button(*this, "Button_Quit", "Close", Rect{940, 52, 62, 26});
    quit.on_pressed = bind_live(*this, [](PowersWindow& w) { w.close(); });
    auto& inv = kit_button(*this, "Button_Inventory", "Inventory", Rect{860, 52, 74, 26});
    inv.on_pressed = bind_live(*this, [](PowersWindow& w) {
        if (w.deps_.open_window) w.deps_.open_window("inventory");
    });
    auto& god = kit_button(*this, "Button_God", "God", Rect{790, 52, 64, 26});
    god.on_pressed = bind_live(*this, [](PowersWindow& w) {
        if (w.deps_.open_window) w.deps_.open_window("god");
    });
    for (Button* b : {&quit, &inv, &god}) b->on_enter = bind_live(*this, [](PowersWindow& w) { w.sound("Hover"); });

    auto& pres = kit_button(*this, "Button_Prestige", "Prestige", Rect{700, 52, 84, 26});
    pres.on_pressed = bind_live(*this, [](PowersWindow& w) { w.open_prestige(); });
    pres.on_enter = bind_live(*this, [](PowersWindow& w) { w.enter_info("prestige"); });
    pres.on_exit = bind_live(*this, [](PowersWindow& w) { w.leave_info("prestige"); });
    auto& plus = add<RichLabel>("Plus", "[color=#ffff50]+[/color]", Vec2{14, 18}, Font{14, true});
    // The plus and the alarm lie on top of the Prestige button (x 700 to 784), so both ignore the
    // mouse and leave hover and clicks to the button.
    plus.position = {704, 56};
    plus.mouse_filter = MouseFilter::Ignore;
    plus.z = 2;
    auto& alarm = add<RichLabel>("PrestigeAlarm", "[color=#ff5050]![/color]", Vec2{12, 18}, Font{14, true});
    alarm.position = {772, 56};
    alarm.mouse_filter = MouseFilter::Ignore;
    alarm.z = 2;

    auto& random = kit_button(*this, "ButtonRandom", "Random", Rect{596, 52, 98, 26});
    random.on_pressed = bind_live(*this, [](PowersWindow& w) { w.random_power(); });
    random.on_enter = bind_live(*this, [](PowersWindow& w) { w.enter_info("random"); });
    random.on_exit = bind_live(*this, [](PowersWindow& w) { w.leave_info("random"); });
    for (const char* d : {"SpriteDice", "SpriteDice2"}) {
        auto& s = add<Sprite>(d, "Pev_Sprite/UI/dice.png", Vec2{16, 16});
        // One die sits at each end of the Random button, which spans x 596 to 694.
        s.position = {std::string(d) == "SpriteDice" ? 600.0f : 674.0f, 57};
        s.mouse_filter = MouseFilter::Ignore;
        s.z = 2;
    }

    add_search(Rect{446, 52, 144, 24}, true);

    // Element headers over the stalks.
    for (size_t i = 0; i < power_elements().size(); ++i) {
        auto& l = add<RichLabel>("Head_" + power_elements()[i], translate::element(power_elements()[i]), Vec2{64, 16},
                                 Font{10, false});
        // The step of 66 and the start at 24 match the stalk positions in refresh; change them
        // together or the headers drift off their stalks.
        l.position = {24.0f + static_cast<float>(i) * 66, 146};
        l.mouse_filter = MouseFilter::Ignore;
    }
    auto& known = add<RichLabel>("KnownTitle", "[color=#808080]Known[/color]", Vec2{80, 16}, Font{10, false});
    known.position = {24, 92};
    auto& gen = add<RichLabel>("GenericTitle", "[color=#808080]Traits[/color]", Vec2{80, 16}, Font{10, false});
    gen.position = {690, 476};

    // Description and attributes.
    add<Sprite>("Trait_Info_Pic", "", Vec2{32, 32}).position = {690, 100};
    add<RichLabel>("Description", "", Vec2{310, 280}, Font{12, false}).position = {690, 138};
    const char* attrs[] = {"STR", "DEX", "WIL"};
    for (int i = 0; i < 3; ++i) {
        const std::string a = attrs[i];
        auto& b = kit_button(*this, "Button_" + a, "[color=#c0c0c0]" + a + "[/color]",
                               Rect{690, 420.0f + i * 18.0f, 140, 16});
        // The name is captured by value, since the handler runs long after the loop variable is
        // gone.
        b.on_enter = bind_live(*this, [a](PowersWindow& w) { w.enter_info(a); });
        b.on_exit = bind_live(*this, [a](PowersWindow& w) { w.leave_info(a); });
        auto& v = add<RichLabel>("Value_" + a, "", Vec2{60, 16}, Font{12, false});
        v.position = {766, 420.0f + i * 18.0f};
        v.mouse_filter = MouseFilter::Ignore;
        v.z = 2;
    }

    // Holds the buttons that depend on the player. refresh swaps the whole box, so the fixed
    // widgets stay outside it.
    powers_ = &add<Node>("Powers");
    popup_ = &add_popup(Rect{0, 0, 200, 62}, {28, 28},
                        bind_live(*this, [](PowersWindow& w) { w.press_learn(); }));
    auto& learn = *popup_->find_as<Button>("Button_Learn");
    learn.on_enter = bind_live(*this, [](PowersWindow& w) { w.sound("Hover"); });
    // Hovering the popup button leaves button_hovered alone, so on exit the description can be
    // written again from it.
    learn.on_exit = bind_live(*this, [](PowersWindow& w) {
        w.highlight();
        w.write_description(w.entry(w.button_hovered));
    });
}

void PowersWindow::initiate() {
    if (Player* p = player())
        if (auto* g = find_as<Button>("Button_God")) g->icon = json_str(p->god, "sprite", "");
    refresh();
}

// Searches only the current box, so after a rebuild a name leads to the new button.
Button* PowersWindow::button_of(const std::string& name) const {
    if (name.empty() || !powers_) return nullptr;
    return powers_->find_as<Button>(name);
}

// The pointer goes into entries_ and is invalid once refresh has cleared the list; keep the name
// if it must last longer.
const PowersWindow::Entry* PowersWindow::entry(const std::string& name) const {
    for (const Entry& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

// Translates a grid path into a node. "Powers/K_x" loses its 7 leading characters and K_x is
// looked up in the current box; other paths are resolved from the window.
Node* PowersWindow::node_at(const std::string& path) const {
    if (path.empty()) return nullptr;
    if (path.starts_with("Powers/")) return button_of(path.substr(7));
    return find_path(path);
}

std::vector<std::string> PowersWindow::names_in(Row row) const {
    std::vector<std::string> out;
    for (const Entry& e : entries_)
        if (e.row == row) out.push_back(e.name);
    return out;
}

// Sets the order for cycling: unlocked stalk powers first, then known and prestige ones. Locked
// powers and the generic row are left out, so keyboard cycling passes them by.
std::vector<std::string> PowersWindow::buttons_tab() const {
    std::vector<std::string> out;
    for (const Entry& e : entries_)
        if (e.row == Row::Stalk && !e.locked) out.push_back(e.name);
    for (const Entry& e : entries_)
        if (e.row == Row::Known || e.row == Row::Prestige) out.push_back(e.name);
    return out;
}

void PowersWindow::refresh() {
    Player* p = player();
    if (!p || !deps_.tables) return;
    const DataTables& t = *deps_.tables;
    // Has to come before the stalks are built, because their locked flag is read from the list
    // this call rewrites.
    unlock_powers(*p, t.power_table);
    elements_text_ = elements_line(*p, "Acquire powers from 3 elements...");
    points_text_ = points_line(*p);
    find_as<RichLabel>("ElementsLine")->set_text(elements_text_);
    find_as<RichLabel>("PointsLine")->set_text(points_text_);
    // Remembers the title, not the button name, before the entries go. A power learned from a
    // stalk changes its name from S_ to K_, and only the title finds it again.
    if (const Entry* e = entry(button_selected)) trait_selected = e->trait.title;
    button_selected.clear();
    entries_.clear();
    // A rebuilt window holds new buttons; the old ones go with their box.
    powers_->queue_free();
    // powers_ must point to the new box before any button is made or looked up.
    powers_ = &add<Node>("Powers");

    // Makes the button and its entry together, so that each entry has a button of the same name in
    // the box.
    auto make = [this](Entry e, Rect r, const std::string& label) {
        auto& b = kit_button(*powers_, e.name, "", r);
        b.icon = e.trait.sprite;
        // The cost (or the level of a known power) in the cell's corner.
        auto& l = b.add<RichLabel>(e.row == Row::Known ? "Level" : "Label", label, Vec2{16, 12}, Font{9, false});
        l.position = {r.w - 11, r.h - 12};
        l.mouse_filter = MouseFilter::Ignore;
        // A separate copy for the handlers, because e is moved into entries_ at the end.
        const std::string n = e.name;
        b.on_pressed = bind_live(*this, [n](PowersWindow& w) { w.press(n); });
        b.on_enter = bind_live(*this, [n](PowersWindow& w) { w.enter(n); });
        b.on_exit = bind_live(*this, [](PowersWindow& w) { w.leave(); });
        if (e.row == Row::Stalk) b.normal = {31, 31, 42, 255};
        entries_.push_back(std::move(e));
    };

    // Known row, then the prestige slot.
    int n = 0;
    for (const auto& [title, tr] : p->abilities) {
        if (title == "none" || tr.generic) continue;
        // The prefix tells the rows apart and keeps names unique when one title could show up in
        // more than one place. Cells are 40 apart, so the third known power starts at x 104.
        make({"K_" + title, tr, Row::Known}, Rect{24.0f + n * 40.0f, 110, 34, 34},
             "[color=#ffff50]" + fmt_num(tr.Level) + "[/color]");
        ++n;
    }
    auto& m1 = powers_->add<RichLabel>("Sprite", "[color=#808080][[/color]", Vec2{10, 34}, Font{16, false});
    m1.position = {14, 116};
    auto& m2 = powers_->add<RichLabel>("Sprite2", "[color=#808080]][/color]", Vec2{10, 34}, Font{16, false});
    m2.position = {24.0f + n * 40.0f, 116};
    auto& slot = powers_->add<Panel>("PrestigeSlot", Rect{380, 108, 38, 38}, Color{0, 0, 0, 0}, Color{160, 140, 60, 255});
    slot.mouse_filter = MouseFilter::Ignore;
    for (const auto& [title, tr] : p->abilities)
        if (title != "none" && is_prestige(tr)) make({"P_" + title, tr, Row::Prestige}, Rect{382, 110, 34, 34}, "");

    // Stalks.
    for (size_t i = 0; i < power_elements().size(); ++i) {
        int r = 0;
        for (const Trait* pw : t.power_table.list_for(power_elements()[i])) {
            // Held powers leave their stalk. r advances only for cells that are drawn, so skipped
            // powers leave no gap.
            if (!pw->ready || p->abilities.count(pw->title)) continue;
            // Integer division picks the column and the remainder the row. For r = 14 that is
            // column 1, row 1: 30 to the right of the stalk's start and at y 194.
            const float x = 24.0f + static_cast<float>(i) * 66 + static_cast<float>(r / kStalkRows) * kCell;
            const float y = 164.0f + static_cast<float>(r % kStalkRows) * kCell;
            Entry e{"S_" + pw->title, *pw, Row::Stalk};
            e.locked = !is_unlocked(*p, pw->title);
            make(std::move(e), Rect{x, y, 28, 28}, fmt_num(pw->cost));
            ++r;
        }
    }

    // Generic row.
    n = 0;
    for (const auto& [title, tr] : p->get_traits()) {
        if (!tr.generic || is_prestige(tr)) continue;
        // Nine to a row: the tenth trait (n = 9) goes back to x 690 and down to y 528.
        make({"G_" + title, tr, Row::Generic}, Rect{690.0f + (n % 9) * 34.0f, 494.0f + (n / 9) * 34.0f, 32, 32}, "");
        ++n;
    }

    retint();
    // Must run before write_description, as it drops a hovered name that no longer exists and
    // settles on a new one.
    select_after_rebuild();
    write_description(entry(button_hovered));

    // Prestige marker and alarm.
    auto* plus = find_as<RichLabel>("Plus");
    auto* alarm = find_as<RichLabel>("PrestigeAlarm");
    // The plus shows while no prestige is held. It is lit, and the alarm appears, only if
    // look_for_prestige finds at least one; otherwise it stays dim.
    plus_shown_ = !prestige_held(p->get_traits());
    plus_lit_ = false;
    alarm_ = false;
    if (plus_shown_)
        alarm_ = plus_lit_ = !look_for_prestige(prestige_facts(*p), t.generic_table, deps_.testmode, deps_.console).empty();
    plus->visible = plus_shown_;
    plus->modulate = plus_lit_ ? kWhite : Color{102, 102, 102, 128};
    alarm->visible = alarm_;

    highlight();
    const double totals[] = {p->get_total_STR(), p->get_total_DEX(), p->get_total_WIL()};
    const char* attrs[] = {"STR", "DEX", "WIL"};
    for (int i = 0; i < 3; ++i)
        find_as<RichLabel>(std::string("Value_") + attrs[i])
            ->set_text("[right][color=#ffff50]" + fmt_num(totals[i]) + "[/color][/right]");
    // The rebuild changed the set of buttons, so the grid gets fresh columns before its cursor is
    // reset and the focus moved.
    grid_.set_columns(grid_columns());
    grid_.reset();
    grid_warp();
}

// Later rules override earlier ones: cost, then search, then lock. With 2 points a power costing 3
// is kExpensive; during a search it turns white on a match and grey otherwise; a locked stalk
// power stays at kLockedTint even if it matches. Both the entry and its button get the result.
void PowersWindow::retint() {
    Player* p = player();
    if (!p || !deps_.tables) return;
    const bool searching = search_active(search_);
    for (Entry& e : entries_) {
        const bool lit_row = e.row == Row::Stalk || e.row == Row::Known || e.row == Row::Prestige;
        e.tint = kWhite;
        if (lit_row && !e.trait.generic && e.trait.cost > p->POINTS_TRAITS) e.tint = kExpensive;
        if (lit_row && searching) e.tint = search_matches(e.trait, search_, deps_.tables->buff_table) ? kWhite : kGrey;
        if (e.row == Row::Stalk && e.locked) e.tint = kLockedTint;
        if (Button* b = button_of(e.name)) b->modulate = e.tint;
    }
}

// Chooses the selection for the new entries. The order of the steps sets the priority:
// last_learned or a default first, then trait_selected, and at the end a hovered entry that still
// exists wins over both. Example: with S_a selected, a random pick teaches b. K_b becomes selected
// and hovered, trait_selected puts the selection back on S_a, and the last step moves it to K_b.
void PowersWindow::select_after_rebuild() {
    auto known_of = [this](const std::string& title) -> const Entry* {
        for (const Entry& e : entries_)
            if ((e.row == Row::Known || e.row == Row::Prestige) && e.trait.title == title) return &e;
        return nullptr;
    };
    auto any_of = [this, &known_of](const std::string& title) -> const Entry* {
        if (const Entry* k = known_of(title)) return k;
        for (const Entry& e : entries_)
            if (e.row == Row::Stalk && e.trait.title == title) return &e;
        return nullptr;
    };
    // A hovered stalk button is gone once its power has been learned; clearing the name lets the
    // steps below replace it.
    if (!entry(button_hovered)) button_hovered.clear();
    if (last_learned.empty()) {
        // Nothing learned yet: take the first known or prestige entry, else the first unlocked
        // stalk power, else whatever entry comes first.
        const Entry* pick = nullptr;
        for (const Entry& e : entries_)
            if (!pick && (e.row == Row::Known || e.row == Row::Prestige)) pick = &e;
        for (const Entry& e : entries_)
            if (!pick && e.row == Row::Stalk && !e.locked) pick = &e;
        if (!pick && !entries_.empty()) pick = &entries_.front();
        if (pick) button_selected = pick->name;
    } else if (const Entry* e = any_of(last_learned)) {
        button_selected = e->name;
        // A learned power now sits in the known row, so hover follows it there and the next
        // press_learn acts on it.
        if (e->row != Row::Stalk) button_hovered = e->name;
    }
    if (!trait_selected.empty())
        if (const Entry* e = any_of(trait_selected)) button_selected = e->name;
    if (button_hovered.empty()) button_hovered = button_selected;
    else button_selected = button_hovered;
}

// With no entry the old text stays, so callers may pass the result of a failed lookup.
void PowersWindow::write_description(const Entry* e) {
    Player* p = player();
    if (!e || !p || !deps_.tables) return;
    description_ = power_description(e->trait, *p, deps_.tables->buff_table);
    learn_text_ = learn_button_text(e->trait, *p);
    auto* pic = find_as<Sprite>("Trait_Info_Pic");
    pic->texture = e->trait.sprite;
    pic->visible = !pic->texture.empty();
    find_as<RichLabel>("Description")->set_text(description_);
    auto* learn = popup_->find_as<Button>("Button_Learn");
    learn->label = learn_text_;
    // Generic traits cannot be bought, so the button lets the mouse through for them.
    learn->mouse_filter = e->trait.generic ? MouseFilter::Ignore : MouseFilter::Stop;
}

// Brings the widgets in line with the selection, hover and popup state. Call it after changing any
// of these; it also restores the learn button that enter_info hides.
void PowersWindow::highlight() {
    Player* p = player();
    if (!p) return;
    auto* learn = popup_->find_as<Button>("Button_Learn");
    learn_shown_ = true;
    learn->visible = true;
    learn->modulate = kWhite;
    // The Random button and its dice vanish when there is nothing affordable to draw.
    random_shown_ = !pool_entries().empty();
    for (const char* n : {"ButtonRandom", "SpriteDice", "SpriteDice2"}) find_path(n)->visible = random_shown_;

    const Entry* sel = entry(button_selected);
    auto* marker = find_as<Panel>("Select");
    Button* sb = button_of(button_selected);
    marker->visible = sb != nullptr;
    if (sb) {
        // Global positions are turned into window coordinates. The frame extends 2 beyond the
        // button on each side, hence 4 more in size.
        marker->position = sb->global_position() - global_position() - Vec2{2, 2};
        marker->size = sb->size + Vec2{4, 4};
    }
    // Dimmed without a selection, or when a power that isn't generic is locked or costs more than
    // the points left.
    learn_dimmed_ = !sel || ((sel->trait.cost > p->POINTS_TRAITS || sel->locked) && !sel->trait.generic);
    if (const Entry* hov = entry(button_hovered); hov && button_hovered != button_selected)
        learn_dimmed_ = hov->trait.cost > p->POINTS_TRAITS && !hov->trait.generic;
    if (learn_dimmed_) learn->modulate = kDim;

    const bool open = popup_visible && sb;
    // While the popup is open only the selected button takes the mouse, so a click on it can close
    // the popup and the neighbours do not react.
    for (const Entry& e : entries_)
        if (Button* b = button_of(e.name))
            b->mouse_filter = !open || e.name == button_selected ? MouseFilter::Stop : MouseFilter::Ignore;
    for (const char* a : {"Button_STR", "Button_DEX", "Button_WIL"})
        find_path(a)->mouse_filter = open ? MouseFilter::Ignore : MouseFilter::Stop;
    auto* bg = find_as<Button>("Button_Popup_Background");
    bg->visible = open;
    popup_->visible = open;
    if (open) {
        // The popup hangs 4 below the cell unless that is too low. For a stalk cell at y 434 and
        // 28 high, 466 exceeds 400 and becomes 367; with a height of 62 the popup then ends at
        // 429, just above the cell. From x 225 on it shifts left.
        Vec2 at = sb->global_position() - global_position() + Vec2{0, sb->size.y + 4};
        if (at.x >= 225) at.x -= 128;
        if (at.y > 400) at.y -= 99;
        popup_->position = at;
        popup_->find_as<RichLabel>("Title")->set_text("[center]" + sel->trait.Name);
    } else {
        popup_->position = {-900, -900};
    }
    // The columns depend on whether the popup is open, so they are renewed here as well.
    grid_.set_columns(grid_columns());
}

// Built from the entries on screen. The known flag records the row, which pool_entries needs to
// find the way back.
std::vector<PowerCandidate> PowersWindow::pool() const {
    std::vector<PowerCandidate> stalk, known;
    for (const Entry& e : entries_) {
        if (e.row == Row::Stalk) stalk.push_back({e.trait, false});
        else if (e.row == Row::Known || e.row == Row::Prestige) known.push_back({e.trait, true});
    }
    Player* p = player();
    return p ? random_pool(stalk, known, *p) : std::vector<PowerCandidate>{};
}

std::vector<const PowersWindow::Entry*> PowersWindow::pool_entries() const {
    std::vector<const Entry*> out;
    for (const PowerCandidate& c : pool())
        for (const Entry& e : entries_)
            if (e.trait.title == c.trait.title && (e.row == Row::Stalk) != c.known) out.push_back(&e);
    return out;
}

// A click on the selected power toggles the popup. A click on another one selects it and opens the
// popup, unless it is locked: then the description shows and the popup closes. Generic traits do
// not react.
void PowersWindow::press(const std::string& name) {
    const Entry* e = entry(name);
    if (!e || e->trait.generic) return;
    sound("Hover");
    if (name == button_selected && !e->locked) {
        popup_visible = !popup_visible;
    } else {
        button_selected = button_hovered = name;
        popup_visible = !e->locked;
    }
    highlight();
    write_description(entry(name));
    update_deck_selected();
}

void PowersWindow::enter_info(const std::string& which) {
    // Without a hovered entry press_learn finds nothing to buy, so the learn key has no effect
    // while an info text is shown.
    button_hovered.clear();
    learn_shown_ = false;
    popup_->find_as<Button>("Button_Learn")->visible = false;
    find_as<Sprite>("Trait_Info_Pic")->visible = false;
    if (which == "random") {
        description_ = kRandomText;
    } else {
        std::string d;
        if (deps_.tables) {
            const Json& info = deps_.tables->info_table.info_data;
            // An unknown key leaves the description empty apart from its colour tag.
            if (info.contains(which)) d = json_str(info[which], "description", "");
        }
        description_ = "[color=#c0c0c0]" + d;
    }
    find_as<RichLabel>("Description")->set_text(description_);
}

void PowersWindow::leave_info(const std::string& which) {
    // Leaving the Prestige or Random button keeps its text until something else is hovered.
    if (which == "prestige" || which == "random") return;
    // enter_info cleared the hover, so it falls back to the selection.
    button_hovered = button_selected;
    learn_shown_ = true;
    highlight();
    write_description(entry(button_selected));
}

void PowersWindow::effect(const std::string& name, Node* at) {
    sound(name.c_str());
    if (!at) return;
    // The sprite is added to the window, not to the button, so it can play to its end although the
    // purchase replaces the buttons.
    auto& e = add<AnimatedSprite>("Effect_" + name, "Pev_Sprite/UI/" + name + ".png", Vec2{40, 40}, 6, 20.0);
    e.position = at->global_position() - global_position() - Vec2{4, 4};
    e.free_on_finish = true;
    e.z = 15;
}

// Buys the hovered power, which can differ from the selected one. The effect is placed before
// add_trait, while the pressed button is still in the current box.
void PowersWindow::press_learn() {
    Player* p = player();
    const Entry* e = entry(button_hovered);
    if (!p || !e || !can_learn(*p, e->trait)) return;
    effect("Click", button_of(e->name));
    add_trait(*e);
}

void PowersWindow::add_trait(const Entry& e) {
    Player* p = player();
    if (!p) return;
    const Trait power = e.trait;  // the entry goes with the rebuild
    add_power(*p, power);
    // Set before refresh, where select_after_rebuild reads it to follow the power into its new
    // row.
    last_learned = power.title;
    // Closes the popup when the rest cannot pay for another level. At cost 3, starting from 5
    // points leaves 2 and closes it; starting from 6 leaves 3 and keeps it open.
    if (p->POINTS_TRAITS < power.cost) popup_visible = false;
    // The player is updated first so that refresh shows the new totals; the learn callback comes
    // after the rebuild.
    p->update();
    refresh();
    if (deps_.learn) deps_.learn(power.title, power.Name);
    update_deck_selected();
}

void PowersWindow::random_power() {
    const auto pool = pool_entries();
    // The empty test also protects the index call below, which needs at least one element to
    // choose from.
    if (pool.empty() || !deps_.rng) return;
    const Entry* e = pool[deps_.rng->index(pool.size())];
    effect("Click", button_of(e->name));
    effect("Click", find_path("ButtonRandom"));
    add_trait(*e);
}

// Does nothing for a player who already holds a prestige or is really_dead.
void PowersWindow::open_prestige() {
    Player* p = player();
    if (!p || prestige_held(p->get_traits()) || p->really_dead) return;
    if (deps_.open_window) deps_.open_window("prestige");
}

void PowersWindow::close() {
    grid_.reset();
    finish(deps_.on_close);
}

// With the popup closed, the first step only opens it at the current power; the next one moves on.
// A selection outside the list jumps to the first entry.
void PowersWindow::cycle_buttons_tab(int dir) {
    const auto tab = buttons_tab();
    if (tab.empty()) return;
    auto it = std::find(tab.begin(), tab.end(), button_selected);
    if (it != tab.end()) {
        if (!popup_visible) {
            popup_visible = true;
        } else {
            const auto n = static_cast<long>(tab.size());
            // Adding n keeps the sum from going negative: from index 0 with dir -1 and n = 5 the
            // result is 4, the last entry.
            const long i = ((it - tab.begin()) + dir + n) % n;
            button_selected = tab[static_cast<size_t>(i)];
        }
    } else {
        button_selected = tab.front();
        popup_visible = true;
    }
    button_hovered = button_selected;
    if (const Entry* e = entry(button_selected)) trait_selected = e->trait.title;
    sound("Hover");
    learn_shown_ = true;
    highlight();
    write_description(entry(button_selected));
}

// Toggles in spite of its name: a closed popup opens. A selection that cannot be cycled to, such
// as a locked power, is first replaced by the front of the list.
void PowersWindow::close_popup() {
    const auto tab = buttons_tab();
    if (!tab.empty() && std::find(tab.begin(), tab.end(), button_selected) == tab.end()) button_selected = tab.front();
    popup_visible = !popup_visible;
    sound("Hover");
    learn_shown_ = true;
    button_hovered = button_selected;
    highlight();
    write_description(entry(button_selected));
}

// Only the tints change, so buttons, selection and popup survive while the player types.
void PowersWindow::set_search(const std::string& text) {
    search_ = text;
    retint();
}

// Lists the node paths the gamepad can reach, column by column. With the popup open, only the Quit
// column and the learn button remain, in step with highlight, which stops the other power buttons
// from taking the mouse.
std::vector<WindowGrid::Column> PowersWindow::grid_columns() const {
    std::vector<WindowGrid::Column> cols{{"Button_Quit", "Button_Inventory"}};
    if (popup_visible && entry(button_selected)) {
        cols.push_back({"Popup/Button_Learn"});
        return cols;
    }
    cols.push_back({"Button_Prestige"});
    // Known powers lie side by side, so each one forms a column of its own.
    for (const Entry& e : entries_)
        if (e.row == Row::Known || e.row == Row::Prestige) cols.push_back({"Powers/" + e.name});
    cols.push_back({"ButtonRandom"});
    // A stalk stays one column here even when it is drawn folded in two; an element without
    // entries adds none.
    for (const std::string& el : power_elements()) {
        WindowGrid::Column c;
        for (const Entry& e : entries_)
            if (e.row == Row::Stalk && e.trait.Element == el) c.push_back("Powers/" + e.name);
        if (!c.empty()) cols.push_back(std::move(c));
    }
    for (const Entry& e : entries_)
        if (e.row == Row::Prestige) cols.push_back({"Powers/" + e.name});
    for (const Entry& e : entries_)
        if (e.row == Row::Generic) cols.push_back({"Powers/" + e.name});
    cols.push_back({});
    return cols;
}

// Columns come first, since select looks the path up in them. If the selected power is not in the
// grid, the cursor is reset.
void PowersWindow::update_deck_selected() {
    grid_.set_columns(grid_columns());
    if (popup_visible && entry(button_selected)) grid_.select("Popup/Button_Learn");
    else if (!grid_.select("Powers/" + button_selected)) grid_.reset();
    grid_warp();
}

// Moves the focus only if the gamepad was used last, so a mouse or keyboard player does not have
// it pulled away.
void PowersWindow::grid_warp() {
    if (!pad_last_ || !tree()) return;
    if (Node* n = node_at(grid_.selected())) tree()->focus(n);
}

void PowersWindow::input(InputEvent& ev) {
    // Noted before take_key, so a pointer event counts even if the handling ends there.
    if (ev.is_pointer()) pad_last_ = false;
    if (!take_key(ev, [this] { close(); })) return;
    const std::string& a = ev.action;
    if (a.starts_with("gamepad_")) pad_last_ = true;
    else if (ev.kind != InputEvent::Kind::Pad) pad_last_ = false;
    if (a == "escape" || a == "p" || a == "mouse_right") return close();
    if (a == "r") return open_prestige();
    if (a == "1") return press_learn();
    if (a == "pass") return close_popup();
    if (a == "0") return random_power();
    if (pad_full()) {
        if (a == "gamepad_b") {
            cycle_buttons_tab(1);
            return update_deck_selected();
        }
        if (a == "gamepad_x") {
            close_popup();
            return update_deck_selected();
        }
        // Backs out one level at a time: the popup first, then the window.
        if (a == "gamepad_y") {
            if (popup_visible) return close_popup();
            return close();
        }
    }
    // Grid movement works in any mode but "none", while pressing with gamepad_a needs the full
    // mode and a button that is visible.
    if (deps_.gamepad_mode && deps_.gamepad_mode() != "none") {
        grid_.set_columns(grid_columns());
        if (pad_move(grid_, a, [this](const std::string& path) { return node_at(path); }, tree())) return;
        if (a == "gamepad_a" && pad_full())
            if (auto* b = dynamic_cast<Button*>(node_at(grid_.selected())); b && b->is_visible_in_tree()) b->press();
    }
    if (a == "tab") {
        const bool alt = tree() && tree()->input().is_action_pressed("alt");
        // Tab with shift or alt is used up here without cycling.
        if (!ev.shift && !alt) cycle_buttons_tab(1);
        return;
    }
    if (a == "right" || a == "down" || a == "downright" || a == "downleft") return cycle_buttons_tab(1);
    if (a == "target" || a == "left" || a == "up" || a == "upleft" || a == "upright") return cycle_buttons_tab(-1);
}

// Repeats the cycling while a direction is held, at most one step per call.
void PowersWindow::update(double dt) {
    if (closed_ || !tree()) return;
    tick_left_ -= dt;
    if (tick_left_ > 0) return;
    // Adding the interval carries the overshoot along: with 0.1, a timer at -0.03 continues from
    // 0.07. After a long frame, say -0.28, the sum is still negative and the timer starts afresh
    // instead of catching up with several steps.
    tick_left_ += deps_.repeat_interval;
    if (tick_left_ < 0) tick_left_ = deps_.repeat_interval;
    // Held keys belong to the search text while the player is typing.
    if (is_typing) return;
    if (const int step = held_cycle_step(*tree(), auto_buffer)) cycle_buttons_tab(step);
}

}  // namespace quelm
