/*
 * Runs the inventory window: six equipment slots, the bag, rows of traits, stats and buffs, a
 * description area and a command popup. Pointer, keys and pad change focused_button,
 * hovered_button and popup_visible, and highlight_focused redraws the popup, the selection square
 * and the pointer filters from them. The commands call the free functions equip1, equip2, destroy
 * and swap_weapons on the player and hand the EquipOutcome to apply, which shows messages and
 * effects and then redraws. The constructor builds the fixed nodes, and initiate must follow to
 * fill them. Slots, bag cells and traits are known by string labels, which element_of and path_of
 * turn into nodes and node paths.
 */
#include "windows/inventory_window.h"

#include <algorithm>
#include <cctype>

#include "board/player.h"
#include "core/text.h"
#include "display/hover.h"
#include "platform/widgets.h"

namespace quelm {

namespace {

constexpr const char* kCmd3 = "[color=#a0a0a0][[color=#ffff50]3[/color]] [color=#ff4000]Sacrifice[/color]";
constexpr Color kDark{25, 25, 25, 255};

std::string lower(std::string s) {
    // The lambda takes an unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for bytes outside ASCII.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool is_slot(const std::string& label) {
    const auto& s = slot_labels();
    return std::find(s.begin(), s.end(), label) != s.end();
}

// A floating text that rises and fades, then frees itself.
class FloatLabel : public RichLabel {
public:
    FloatLabel(std::string markup, Vec2 at) : RichLabel("Float", std::move(markup), Vec2{120, 18}) { position = at; }
    // The text lives 1.25 seconds and rises 20 a second. After 0.5 seconds it is 10 higher and its
    // opacity is 0.75 / 1.25 = 0.6.
    void update(double dt) override {
        left_ -= dt;
        position.y -= static_cast<float>(20 * dt);
        opacity = static_cast<float>(std::max(0.0, left_ / 1.25));
        if (left_ <= 0) queue_free();
    }
    bool is_animating() const override { return left_ > 0; }

private:
    double left_ = 1.25;
};

Button& plain_button(Node& parent, const std::string& name, const std::string& label, Rect r) {
    auto& b = parent.add<Button>(name, label, r, Font{12, false});
    b.mouse_filter = MouseFilter::Stop;
    return b;
}

}  // namespace

// Chooses the three popup lines for the hovered label. visible decides whether a line is there at
// all and lit whether it is bright, so an empty slot still shows its command, but dimmed.
// highlight_focused copies the result onto the buttons.
std::array<PopupCommand, 3> popup_commands(const Player& p, const std::string& hovered) {
    std::array<PopupCommand, 3> c;
    c[2].label = kCmd3;
    if (auto i = bag_index_of(hovered)) {
        // A label can name a cell past the end of the bag after an item has left it; returning
        // here keeps the index below in range.
        if (*i >= p.bag.size()) return c;
        if (p.bag[*i].is_weapon()) {
            c[0] = {true, true, "[color=#a0a0a0][[color=#ffff50]1[/color]] Wield in Main hand[/color]"};
            c[1] = {true, true, "[color=#a0a0a0][[color=#ffff50]2[/color]] [color=#c0c0c0]Wield in Off hand[/color]"};
        } else {
            c[0] = {true, true, "[color=#a0a0a0][[color=#ffff50]1[/color]] Wear as armor[/color]"};
        }
        c[2].lit = true;
        return c;
    }
    // The hands are tested before slot_of, which answers for them too; the other way round they
    // would lose the line that swaps hands.
    if (hovered == "main" || hovered == "off") {
        const bool held = hovered == "main" ? p.weapon_main.has_value() : p.weapon_off.has_value();
        c[0] = {true, held,
                hovered == "main" ? "[color=#a0a0a0][[color=#ffff50]1[/color]] Put in bag[/color]"
                                  : "[color=#a0a0a0][[color=#ffff50]1[/color]] Put in bag"};
        c[1] = {true, true, "[color=#a0a0a0][[color=#ffff50]2[/color]] Swap hands"};
        return c;
    }
    if (const std::optional<Item>* s = slot_of(p, hovered)) {
        c[0] = {true, s->has_value(),
                hovered == "leg" ? "[color=#a0a0a0][[color=#ffff50]1[/color]] [color=#c0c0c0]Put in bag[/color]"
                                 : "[color=#a0a0a0][[color=#ffff50]1[/color]] Put in bag[/color]"};
        return c;
    }
    // These labels keep the default visibility, while the loop below hides the lines for what is
    // left and keeps their text.
    if (hovered == "states" || hovered.ends_with("buff")) return c;
    // A trait or an info button: no commands at all.
    for (auto& cmd : c) cmd = {false, false, cmd.label};
    return c;
}

InventoryWindow::InventoryWindow(InventoryDeps deps) : Node("UI_Inv"), deps_(std::move(deps)) {
    size = {1024, 600};
    modal = true;
    mouse_filter = MouseFilter::Stop;
    z = 50;
    build();
}

InventoryWindow::~InventoryWindow() {
    // Freed with its level without a close: the opener still forgets it.
    if (!closed_ && deps_.on_close) deps_.on_close();
}

void InventoryWindow::sound(const char* name) const {
    if (deps_.play_sound) deps_.play_sound(name);
}

bool InventoryWindow::pad_full() const { return deps_.gamepad_mode && deps_.gamepad_mode() == "full"; }

// Built anew for each command, so the drop switch and the state of the floor count as they are at
// that moment. Without a floor_cleared callback the floor counts as not cleared.
EquipEnv InventoryWindow::env() const {
    return {.floor_cleared = deps_.floor_cleared && deps_.floor_cleared(), .discard_mode = MODE_DROP};
}

// Wraps a handler so that it holds a NodeRef instead of a bare pointer to the window. A call that
// arrives after the window was closed or freed does nothing.
template <class F>
std::function<void()> InventoryWindow::bind(F fn) {
    NodeRef self = ref();
    return [self, fn] {
        if (auto* w = self.as<InventoryWindow>(); w && !w->closed()) fn(*w);
    };
}

void InventoryWindow::wire_hover(Button& b, const std::string& label) {
    b.on_enter = bind([label](InventoryWindow& w) { w.hover(label); });
    b.on_exit = bind([](InventoryWindow& w) { w.unhover(); });
}

void InventoryWindow::build() {
    NodeRef self = ref();
    auto with = [this](auto fn) { return bind(fn); };
    add<Panel>("Back", Rect{8, 44, 1008, 516}, Color{18, 18, 26, 255});

    // The six slots.
    const Vec2 slot_at[] = {{84, 118}, {212, 118}, {148, 64}, {84, 172}, {148, 118}, {148, 172}};
    // slot_at follows the order of slot_labels(), and so does the table of blank pictures in
    // draw_slots. Reordering the labels means reordering both.
    for (size_t i = 0; i < slot_labels().size(); ++i) {
        const std::string label = slot_labels()[i];
        auto& b = plain_button(*this, "Slot_" + label, "", Rect{slot_at[i].x, slot_at[i].y, 44, 44});
        b.on_pressed = with([label](InventoryWindow& w) {
            Player* p = w.player();
            const bool filled = p && slot_of(*p, label)->has_value();
            // Pressing a filled slot toggles the popup; pressing an empty one closes it, as there
            // is no item to act on.
            w.popup_visible = filled && !w.popup_visible;
            w.focused_button = label;
            // The press is on this element: what the popup acts on, even when the hover
            // was moved elsewhere (to the slot an item just went to) with the pointer still.
            w.hovered_button = label;
            w.sound("Hover");
            w.highlight_focused();
            w.grid_to(label);
        });
        wire_hover(b, label);
    }

    // The bag.
    add<RichLabel>("BagTitle", "[color=#9f6040]Bag[/color]", Vec2{40, 20}).position = {300, 58};
    auto& drop = plain_button(*this, "Button_Drop", "", Rect{340, 56, 24, 24});
    drop.icon = "Pev_Sprite/UI/Bag.png";
    drop.on_pressed = with([](InventoryWindow& w) {
        w.MODE_DROP = !w.MODE_DROP;
        w.highlight_bag();
    });
    auto& search = add<TextInput>("Search", Rect{372, 56, 180, 22});
    search.mouse_filter = MouseFilter::Stop;
    search.z = 11;  // sees every click first, so a click anywhere else ends the typing
    search.placeholder = "search bag...";
    // Gaining the focus starts a new search by clearing the old one. Losing it leaves the text and
    // the filter in place, so the result can be used with the bag.
    search.on_focus = [self](bool gained) {
        auto* w = self.as<InventoryWindow>();
        if (!w || w->closed()) return;
        w->is_typing = gained;
        if (gained) w->set_search("");
    };
    search.on_changed = [self](const std::string& text) {
        if (auto* w = self.as<InventoryWindow>(); w && !w->closed()) w->set_search(text);
    };
    bag_box_ = &add<Node>("BagButtons");
    // The cells are made once and stay hidden until rebuild_bag shows those that have an item.
    // They run 11 to a row: cell 13 is column 2 of row 1, at x 380 and y 126.
    for (int i = 0; i < kBagSize; ++i) {
        auto& b = plain_button(*bag_box_, "Bag_" + std::to_string(i), "",
                               Rect{300.0f + (i % 11) * 40.0f, 86.0f + (i / 11) * 40.0f, 36, 36});
        b.visible = false;
        const std::string label = bag_label(static_cast<size_t>(i));
        b.on_pressed = with([label](InventoryWindow& w) {
            w.sound("Hover");
            w.popup_visible = !w.popup_visible;
            w.focused_button = label;
            w.hovered_button = label;
            w.highlight_focused();
            w.grid_to(label);
        });
        wire_hover(b, label);
    }
    trait_box_ = &add<Node>("TraitButtons");
    info_box_ = &add<Node>("InfoButtons");
    buff_box_ = &add<Node>("BuffButtons");

    // Description area, states and the paper doll.
    auto& frame = add<Panel>("ItemFrame", Rect{300, 296, 40, 40});
    frame.mouse_filter = MouseFilter::Ignore;
    add<Sprite>("DescIcon", "", Vec2{32, 32}).position = {304, 300};
    add<RichLabel>("Description", "", Vec2{410, 250}, Font{12, false}).position = {350, 296};
    add<RichLabel>("StatesLine", "", Vec2{210, 34}, Font{12, false}).position = {770, 236};
    // A transparent button laid over the StatesLine text: the label draws the words and the button
    // supplies the hover.
    auto& states = plain_button(*this, "ButtonStates", "", Rect{770, 236, 210, 34});
    states.normal = states.hover = states.down = {0, 0, 0, 0};
    states.border = {0, 0, 0, 0};
    wire_hover(states, "states");
    auto& doll = add<Node>("Doll");
    doll.position = {60, 300};
    doll.add<Sprite>("Body", "", Vec2{96, 96});
    for (const std::string& l : slot_labels()) doll.add<Sprite>("Layer_" + l, "", Vec2{96, 96});

    // Window buttons.
    plain_button(*this, "Button_Close", "Close", Rect{914, 48, 62, 26}).on_pressed =
        with([](InventoryWindow& w) { w.close(); });
    plain_button(*this, "Button_Magi", "Powers", Rect{842, 48, 66, 26}).on_pressed = with([](InventoryWindow& w) {
        if (w.deps_.open_window) w.deps_.open_window("traits");
    });
    plain_button(*this, "Button_God", "God", Rect{770, 48, 66, 26}).on_pressed = with([](InventoryWindow& w) {
        if (w.deps_.open_window) w.deps_.open_window("god");
    });
    plain_button(*this, "Button_SWAP", "Swap", Rect{84, 266, 172, 22}).on_pressed =
        with([](InventoryWindow& w) { w.swap_weapons(); });
    for (const char* n : {"Button_Close", "Button_Magi", "Button_God", "Button_SWAP"})
        find_as<Button>(n)->on_enter = with([](InventoryWindow& w) { w.sound("Hover"); });

    // The selection square and the command popup.
    auto& sel = add<Panel>("Select", Rect{0, 0, 44, 44}, Color{0, 0, 0, 0}, Color{255, 255, 80, 255});
    sel.mouse_filter = MouseFilter::Ignore;
    sel.z = 5;
    auto& pop = add<Node>("Popup");
    pop.z = 10;
    pop.size = {220, 130};
    pop.visible = false;
    popup_ = &pop;
    // Catches clicks inside the popup that miss a command. The commands lie above it at z 1, so
    // they get theirs first, and a click here closes the open popup through toggle_popup.
    auto& bg = plain_button(pop, "Button_Popup_Background", "", Rect{0, 0, 220, 130});
    bg.on_pressed = with([](InventoryWindow& w) { w.toggle_popup(); });
    pop.add<RichLabel>("Title", "", Vec2{204, 18}, Font{12, false}).position = {8, 4};
    const char* cmds[] = {"Equip", "Equip2", "Destroy"};
    for (int i = 0; i < 3; ++i) {
        auto& c = plain_button(pop, cmds[i], "", Rect{8, 26.0f + i * 24.0f, 204, 22});
        c.z = 1;
        c.on_pressed = with([i](InventoryWindow& w) {
            if (i == 0) w.equip1();
            else if (i == 1) w.equip2();
            else w.destroy();
        });
        c.on_enter = with([i](InventoryWindow& w) {
            w.sound("Hover");
            // Pointing at the third command over a bag item turns the description into a preview
            // of destroying it; write_descriptions reads the flag.
            if (i == 2 && bag_index_of(w.resolved_hover())) {
                w.destroy_hovered = true;
                w.write_descriptions();
            }
        });
        c.on_exit = with([i](InventoryWindow& w) {
            // Must come before unhover, which rewrites the description and would still see the
            // preview flag.
            if (i == 2) w.destroy_hovered = false;
            w.unhover();
        });
    }
    auto& cancel = plain_button(pop, "Cancel", "Cancel", Rect{8, 100, 204, 22});
    cancel.z = 1;
    cancel.on_pressed = with([](InventoryWindow& w) {
        w.popup_visible = false;
        w.highlight_focused();
    });
    cancel.on_enter = with([](InventoryWindow& w) { w.sound("Hover"); });
}

void InventoryWindow::initiate() {
    if (Player* p = player())
        if (auto* g = find_as<Button>("Button_God")) g->icon = json_str(p->god, "sprite", "");
    refresh();
}

// Redraws the whole window from the player. The player is updated first so that the rows and texts
// show the result, and rebuild_traits must run before the grid columns are set, because
// grid_columns reads trait_titles_. The grid ends on its first cell, so a caller that wants the
// cursor elsewhere calls grid_to afterwards, as apply does.
void InventoryWindow::refresh() {
    Player* p = player();
    if (!p) return;
    p->update();
    draw_slots();
    rebuild_bag();
    highlight_focused();
    rebuild_traits();
    rebuild_info();
    rebuild_buffs();
    highlight_bag();
    write_descriptions();
    draw_doll();
    // The grid starts again at its first cell (Close).
    grid_.set_columns(grid_columns());
    grid_.reset();
    grid_warp();
}

void InventoryWindow::draw_slots() {
    Player* p = player();
    if (!p) return;
    const char* blank[] = {"Pev_Sprite/UI/SlotWeapon.png", "Pev_Sprite/UI/SlotWeapon.png", "Pev_Sprite/UI/SlotHead.png",
                           "Pev_Sprite/UI/SlotHand.png",   "Pev_Sprite/UI/SlotChest.png",  "Pev_Sprite/UI/SlotLeg.png"};
    for (size_t i = 0; i < slot_labels().size(); ++i) {
        const std::string& l = slot_labels()[i];
        auto* b = find_as<Button>("Slot_" + l);
        const std::optional<Item>& it = *slot_of(*p, l);
        b->modulate = kWhite;
        if (it) {
            b->icon = it->sprite;
            b->label = it->tint ? "[color=#ff60ff]*[/color]" : "";
        } else if (l == "main" || (l == "off" && !p->weapon_main)) {
            b->icon = "Pev_Sprite/UI/fist.png";
            b->label = "";
        } else if (l == "off" && is_two_handing(*p)) {
            b->icon = p->weapon_main->sprite;
            b->label = "";
        } else {
            b->icon = blank[i];
            b->label = "";
            b->modulate = {120, 120, 120, 255};
        }
    }
}

void InventoryWindow::rebuild_bag() {
    Player* p = player();
    if (!p) return;
    // An item at index kBagSize or beyond gets no button. highlight_bag, buttons_tab, element_of
    // and grid_columns keep to the same bound.
    for (int i = 0; i < kBagSize; ++i) {
        auto* b = bag_box_->find_as<Button>("Bag_" + std::to_string(i));
        const bool shown = static_cast<size_t>(i) < p->bag.size();
        b->visible = shown;
        if (!shown) continue;
        const Item& it = p->bag[static_cast<size_t>(i)];
        b->icon = it.sprite;
        b->label = it.tint ? "[color=#ff60ff]*[/color]" : "";
    }
}

void InventoryWindow::rebuild_traits() {
    Player* p = player();
    if (!p) return;
    trait_titles_.clear();
    // Old buttons can still be among the children when new ones of the same name are added. This
    // is why element_of and node_at skip nodes that are going.
    for (const auto& c : trait_box_->children()) c->queue_free();
    int n = 0;
    for (const auto& [title, tr] : p->get_traits()) {
        trait_titles_.push_back(title);
        // One row; it folds at the bag's width so a long list stays on screen.
        const Rect r{300.0f + static_cast<float>(n % 13) * 34, 212.0f + static_cast<float>(n / 13) * 36, 32, 32};
        ++n;
        auto& b = plain_button(*trait_box_, "Trait_" + title, tr.generic ? "" : fmt_num(tr.Level), r);
        b.icon = tr.sprite;
        const std::string label = title;
        b.on_pressed = bind([label](InventoryWindow& w) {
            if (w.focused_button == label) return;
            w.sound("Hover");
            w.focused_button = label;
            w.highlight_focused();
        });
        wire_hover(b, label);
    }
}

void InventoryWindow::rebuild_info() {
    Player* p = player();
    if (!p) return;
    info_titles_.clear();
    for (const auto& c : info_box_->children()) c->queue_free();
    // Adds one stat line, with the icon text and the value text laid over each other in a
    // transparent button.
    auto place = [&](const Json& rec, Vec2 at, bool tinted) {
        const std::string title = json_str(rec, "title", "");
        // The title names the button, and write_descriptions finds the record again through that
        // name, so a record without one cannot be placed.
        if (title.empty()) return;
        info_titles_.push_back(title);
        auto& b = plain_button(*info_box_, "Info_" + title, "", Rect{at.x, at.y, 100, 16});
        b.add<RichLabel>("icon", json_str(rec, "text_icon", ""), Vec2{98, 16}, Font{10, false}).position = {2, 1};
        b.normal = b.hover = b.down = {0, 0, 0, 0};
        auto& v = b.add<RichLabel>("value", get_info_string(rec, *p, deps_.lowered), Vec2{96, 16}, Font{10, false});
        v.position = {2, 1};
        if (tinted) v.color = {255, 255, 190, 255};
        b.on_enter = bind([title](InventoryWindow& w) {
            w.sound("Hover");
            // While the popup is open the hover stays where it is, since the popup's commands act
            // on the hovered element.
            if (!w.popup_visible) w.hover(title);
        });
        b.on_exit = bind([](InventoryWindow& w) { w.unhover(); });
    };
    const Json& t = deps_.info_table;
    // Without a usable table the old lines are already gone and the area stays empty.
    if (!t.is_object()) return;
    auto by_title = [&](const char* title) -> const Json* {
        for (auto it = t.begin(); it != t.end(); ++it)
            if (json_str(*it, "title", "") == title) return &*it;
        return nullptr;
    };
    const Vec2 attributes{770, 86};
    float y = 0;
    // y grows when a record is found, so a missing title leaves no gap: without DEX, WIL moves up
    // to y 102.
    for (const char* k : {"STR", "DEX", "WIL"})
        if (const Json* r = by_title(k)) place(*r, {attributes.x, attributes.y + (y++) * 16}, true);
    y = 0;
    for (const char* k : {"attack", "damage"})
        if (const Json* r = by_title(k)) place(*r, {60, 226 + (y++) * 16}, false);
    y = 0;
    for (const char* k : {"attack2", "damage2"})
        if (const Json* r = by_title(k)) place(*r, {170, 226 + (y++) * 16}, false);
    // Records marked auto carry their own cell, in columns of 100 and rows of 16 that start 60
    // below the attributes. x 1 and y 2 give 870 and 178.
    for (auto it = t.begin(); it != t.end(); ++it)
        if (it->is_object() && json_bool(*it, "auto", false))
            place(*it,
                  {attributes.x + static_cast<float>(json_real(*it, "x", 0)) * 100,
                   attributes.y + 60 + static_cast<float>(json_real(*it, "y", 0)) * 16},
                  false);
}

void InventoryWindow::rebuild_buffs() {
    Player* p = player();
    if (!p) return;
    for (const auto& c : buff_box_->children()) c->queue_free();
    for (size_t i = 0; i < p->Buffs.size(); ++i) {
        const Buff& bf = p->Buffs[i];
        auto& b = plain_button(*buff_box_, "Buff_" + std::to_string(i), std::to_string(bf.duration),
                               Rect{60.0f + static_cast<float>(i % 5) * 34, 410.0f + static_cast<float>(i / 5) * 34, 32, 32});
        b.icon = bf.icon;
        // The label ends in "buff", which is the ending popup_commands tests for. The node itself
        // is named by index, so equal titles would not clash.
        wire_hover(b, bf.title + "buff");
    }
}

bool InventoryWindow::bag_lit(size_t index) const { return index < bag_lit_.size() && bag_lit_[index]; }

// Keeps the search in lower case and writes it back to the field if the player typed capitals,
// with the caret held within the new length. Should set_text report that as a change, the nested
// call finds both texts equal and goes no further.
void InventoryWindow::set_search(const std::string& text) {
    search_ = lower(text);
    if (auto* s = find_as<TextInput>("Search"); s && s->text() != search_) {
        const size_t caret = s->caret();
        s->set_text(search_);
        s->set_caret(std::min(caret, search_.size()));
    }
    highlight_bag();
}

// Marks the bag items that match the search. An item without a match is darkened but stays in
// place and can still be used, and bag_lit_ records the outcome for bag_lit. With no search every
// item counts as lit.
void InventoryWindow::highlight_bag() {
    Player* p = player();
    if (!p) return;
    bag_lit_.assign(p->bag.size(), true);
    const bool filter = !search_.empty() && search_ != "search bag...";
    for (size_t i = 0; i < p->bag.size() && i < static_cast<size_t>(kBagSize); ++i) {
        auto* b = bag_box_->find_as<Button>("Bag_" + std::to_string(i));
        b->modulate = kWhite;
        if (!filter) continue;
        const Item& it = p->bag[i];
        std::string trait_desc, buff_desc;
        for (const std::string& key : it.abilities) {
            if (key == "none" || key.empty() || !deps_.look.generic_trait) continue;
            if (const Trait* tr = deps_.look.generic_trait(key)) {
                trait_desc = tr->Description;
                buff_desc.clear();
                if (tr->reference != "none" && deps_.look.buff)
                    if (const Buff* bf = deps_.look.buff(tr->reference)) buff_desc = bf->description;
            }
        }
        std::vector<std::string> hay{trait_desc, it.name, it.type};
        if (!buff_desc.empty()) hay.push_back(buff_desc);
        if (it.is_weapon()) {
            hay.push_back(it.dmgtype);
            hay.push_back(translate::get_shield_or_aoe_text(it));
            if (translate::is_bare_fist(&it)) hay.push_back(translate::get_bare_fist_text());
        }
        const bool hit = std::any_of(hay.begin(), hay.end(), [&](const std::string& h) {
            // Markup is stripped before the comparison, so a search for "color" does not hit the
            // tags. Both sides are lower case, which makes the match ignore capitals.
            return lower(textstrip::strip_bbcode(h)).find(search_) != std::string::npos;
        });
        bag_lit_[i] = hit;
        if (!hit) b->modulate = kDark;
    }
}

// The order in which the keys step: the slots first, then the bag cells that have a button.
// Traits, stats and buffs are not part of it, so cycle_buttons_tab and toggle_popup treat a focus
// on one of them as outside the list.
std::vector<std::string> InventoryWindow::buttons_tab() const {
    std::vector<std::string> out = slot_labels();
    if (Player* p = player())
        for (size_t i = 0; i < p->bag.size() && i < static_cast<size_t>(kBagSize); ++i) out.push_back(bag_label(i));
    return out;
}

// Finds the button for a slot, bag or trait label. The result is null for a bag cell that no
// longer has an item and for a label of another kind, so callers must test it or accept null.
Node* InventoryWindow::element_of(const std::string& label) const {
    if (is_slot(label)) return find_child("Slot_" + label);
    if (auto i = bag_index_of(label)) {
        Player* p = player();
        if (p && *i < p->bag.size() && *i < static_cast<size_t>(kBagSize))
            return bag_box_->find_child("Bag_" + std::to_string(*i));
        return nullptr;
    }
    for (const auto& c : trait_box_->children())
        if (!c->is_going() && c->name == "Trait_" + label) return c.get();
    return nullptr;
}

// Brings the window in line with focused_button, hovered_button and popup_visible, none of which
// it changes. Handlers set these first and call it afterwards; a change without the call leaves
// the popup, the selection square and the pointer filters as they were.
void InventoryWindow::highlight_focused() {
    Player* p = player();
    if (!p) return;
    const std::string hovered = resolved_hover();
    const auto cmds = popup_commands(*p, hovered);
    const char* names[] = {"Equip", "Equip2", "Destroy"};
    for (int i = 0; i < 3; ++i) {
        auto* b = popup_->find_as<Button>(names[i]);
        b->visible = cmds[static_cast<size_t>(i)].visible;
        b->mouse_filter = cmds[static_cast<size_t>(i)].visible ? MouseFilter::Stop : MouseFilter::Ignore;
        b->modulate = cmds[static_cast<size_t>(i)].lit ? kWhite : Color{110, 110, 110, 255};
        b->label = cmds[static_cast<size_t>(i)].label;
    }
    Node* at = element_of(focused_button);
    // The focused element may be gone, for instance when the last bag item was used. The square
    // and the popup then stand at the main hand, while focused_button keeps its value.
    if (!at) at = find_child("Slot_main");
    popup_->visible = popup_visible;
    if (popup_visible) {
        // Beside the element, below the search row and on screen.
        const Vec2 p = at->global_position() - global_position() + Vec2{48, 0};
        // The popup is 220 wide, so 796 puts its right edge at 1016, where the back panel ends.
        // The search field ends at y 78, and the slot at y 64 gets its popup at 84.
        popup_->position = {std::min(p.x, 796.0f), std::max(p.y, 84.0f)};
    } else {
        popup_->position = {-2000, -2000};
    }
    if (auto* sel = find_as<Node>("Select")) sel->position = at->global_position() - global_position() - Vec2{2, 2};
    grid_.set_columns(grid_columns());
    // While the popup is open only the focused element and the popup take the pointer.
    auto filter = [&](Node& n) {
        n.mouse_filter = (!popup_visible || &n == at) ? MouseFilter::Stop : MouseFilter::Ignore;
    };
    for (const std::string& l : slot_labels()) filter(*find_child("Slot_" + l));
    for (const auto& c : bag_box_->children()) filter(*c);
    for (Node* box : {trait_box_, info_box_, buff_box_})
        for (const auto& c : box->children()) filter(*c);
    write_descriptions();
}

// Writes the description, the popup title, the states line and the stat values. It runs at the end
// of highlight_focused, so a change of hover also brings the numbers up to date.
void InventoryWindow::write_descriptions() {
    Player* p = player();
    if (!p) return;
    const std::string hovered = resolved_hover();
    const bool preview = destroy_hovered && bag_index_of(hovered).has_value();
    // In the preview the item is taken from focused_button, because the pointer is on the popup's
    // command and not on the item.
    Description d = write_description(*p, preview ? focused_button : hovered, deps_.look, deps_.info_table, preview);
    description_ = d.text;
    find_as<RichLabel>("Description")->set_text(d.text);
    auto* icon = find_as<Sprite>("DescIcon");
    icon->texture = d.icon;
    icon->visible = !d.icon.empty();
    find_as<Node>("ItemFrame")->visible = d.frame;
    // A description without a title leaves the popup's last title standing.
    if (!d.title.empty()) popup_->find_as<RichLabel>("Title")->set_text(d.title);
    states_line_ = describe_total_info(*p);
    find_as<RichLabel>("StatesLine")->set_text(states_line_);
    for (const auto& c : info_box_->children()) {
        if (c->is_going()) continue;
        // Drops the five characters of "Info_" that rebuild_info put in front: "Info_STR" gives
        // "STR".
        const std::string title = c->name.substr(5);
        if (!deps_.info_table.is_object()) break;
        for (auto it = deps_.info_table.begin(); it != deps_.info_table.end(); ++it)
            if (json_str(*it, "title", "") == title)
                if (auto* v = c->find_as<RichLabel>("value")) v->set_text(get_info_string(*it, *p, deps_.lowered));
    }
}

void InventoryWindow::draw_doll() {
    Player* p = player();
    if (!p) return;
    find_as<Sprite>("Doll/Body")->texture = deps_.skin_sprite;
    for (const std::string& l : slot_labels()) {
        const std::optional<Item>& it = *slot_of(*p, l);
        auto* s = find_as<Sprite>("Doll/Layer_" + l);
        s->texture = it ? it->sprite : "";
        // An empty slot hides its layer, so the body shows through.
        s->visible = it.has_value();
    }
}

void InventoryWindow::hover(const std::string& label) {
    sound("Hover");
    hovered_button = label;
    highlight_focused();
}

void InventoryWindow::unhover() {
    hovered_button = "none";
    highlight_focused();
}

// Gives the node path in the form grid_columns uses. The label is not checked: one that is neither
// a slot nor a bag cell becomes a trait path, and node_at returns null if nothing has that name.
std::string InventoryWindow::path_of(const std::string& label) const {
    if (is_slot(label)) return "Slot_" + label;
    if (auto i = bag_index_of(label)) return "BagButtons/Bag_" + std::to_string(*i);
    return "TraitButtons/Trait_" + label;
}

// Follows a path one name at a time from the window: "BagButtons/Bag_3" goes to the bag box and
// then to its cell. A name that is not found ends the walk with null, and an empty path gives the
// window itself.
Node* InventoryWindow::node_at(const std::string& path) const {
    const Node* cur = this;
    std::string_view rest = path;
    while (cur && !rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        const Node* next = nullptr;
        for (const auto& c : cur->children())
            if (!c->is_going() && c->name == part) next = c.get();
        cur = next;
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    return const_cast<Node*>(cur);
}

// Lists what the pad can reach, as columns of node paths. An open popup replaces the slots, buffs,
// bag and traits with its commands, in keeping with the pointer filters that highlight_focused
// sets.
std::vector<WindowGrid::Column> InventoryWindow::grid_columns() const {
    std::vector<WindowGrid::Column> cols{{"Button_Close", "Button_Magi"}};
    if (popup_visible) {
        cols.push_back({"Popup/Equip", "Popup/Equip2", "Popup/Destroy"});
        return cols;
    }
    WindowGrid::Column slots;
    for (const std::string& l : slot_labels()) slots.push_back("Slot_" + l);
    cols.push_back(std::move(slots));
    Player* p = player();
    // Column k holds the k-th button of every row: 5 buffs, 11 bag slots to a row.
    auto by_rows = [&](size_t count, size_t per_row, const std::string& prefix) {
        // With 13 bag items at 11 to a row, column 0 holds cells 0 and 11, column 1 holds cells 1
        // and 12, and column 2 holds cell 2 alone.
        for (size_t k = 0; k < std::min(count, per_row); ++k) {
            WindowGrid::Column c;
            for (size_t i = k; i < count; i += per_row) c.push_back(prefix + std::to_string(i));
            cols.push_back(std::move(c));
        }
    };
    by_rows(p ? p->Buffs.size() : 0, 5, "BuffButtons/Buff_");
    by_rows(p ? std::min(p->bag.size(), static_cast<size_t>(kBagSize)) : 0, 11, "BagButtons/Bag_");
    for (const std::string& t : trait_titles_) cols.push_back({"TraitButtons/Trait_" + t});
    return cols;
}

// Moves the pad's cursor to an element, or to the first command while the popup is open. The
// columns are set first because the popup and a changed bag alter which paths exist.
void InventoryWindow::grid_to(const std::string& label) {
    grid_.set_columns(grid_columns());
    grid_.select(popup_visible ? "Popup/Equip" : path_of(label));
    grid_warp();
}

void InventoryWindow::grid_warp() {
    // The pointer follows the cursor only while the pad is in use, so the hover follows it.
    if (!pad_last_ || !tree()) return;
    if (Node* n = node_at(grid_.selected())) tree()->focus(n);
}

// Floats a text just above the given node, or near the bag title without one. color is the opening
// markup tag, which is closed here. The text is also kept in last_notice_.
void InventoryWindow::notice(const std::string& text, const std::string& color, Node* at) {
    last_notice_ = text;
    const Vec2 pos = (at ? at->global_position() - global_position() : Vec2{300, 60}) + Vec2{0, -18};
    add<FloatLabel>(color + text + "[/color]", pos).z = 20;
}

void InventoryWindow::effect(const std::string& name, Node* at) {
    // The sound plays even when there is no element to show the picture on.
    sound(name.c_str());
    if (!at) return;
    auto& e = add<AnimatedSprite>("Effect_" + name, "Pev_Sprite/UI/" + name + ".png", Vec2{40, 40}, 6, 20.0);
    e.position = at->global_position() - global_position();
    e.free_on_finish = true;
    e.z = 15;
}

void InventoryWindow::flash(const std::string& layer) {
    // "body" names the doll's base picture and other names a slot layer. A name without a node is
    // ignored.
    Node* n = find_path(layer == "body" ? "Doll/Body" : "Doll/Layer_" + layer);
    if (!n) return;
    auto& t = add<Tween>("Flash");
    t.tint(n->ref(), Color{255, 150, 80, 255}, 0.08).tint(n->ref(), kWhite, 0.25, Ease::Out, 0.08);
}

// Shows the player what a command did. A refusal floats its message and returns before the log,
// the effects and the refresh. Otherwise the window's state is set first, the effects and messages
// follow, and the redraw comes last so that it sees the new state.
void InventoryWindow::apply(const EquipOutcome& o, Node* refusal_at) {
    if (!o.refusal.empty()) {
        notice(o.refusal, kRefuseColor, refusal_at);
        if (o.hover_to_focus) {
            hovered_button = focused_button;
            highlight_focused();
            grid_to(focused_button);
        }
        return;
    }
    if (o.close_popup) popup_visible = false;
    // The new focus must be in place before the hover copies it on the next line.
    if (o.focus) focused_button = *o.focus;
    if (o.hover_to_focus) hovered_button = focused_button;
    if (!o.flame_at.empty()) {
        effect("Flame", element_of(o.flame_at));
        sound("Click");
    }
    for (const std::string& c : o.click_at) effect("Click", element_of(c));
    for (const auto& [color, text] : o.log)
        if (deps_.add_message) deps_.add_message(color, text);
    for (const FloatText& f : o.floats) {
        Node* at = f.at == "body" ? find_path("Doll/Body") : find_path("Doll/Layer_" + f.at);
        notice(f.text, f.color, at);
    }
    // notice stored each float in last_notice_; clearing it here means the field is left holding a
    // text after a refusal but not after a success.
    last_notice_.clear();
    for (const std::string& l : o.flash) flash(l);
    if (o.refresh_level && deps_.update_game) deps_.update_game();
    if (o.changed || o.focus || o.close_popup) refresh();
    else highlight_focused();
    // refresh has put the grid back to its first cell, so the cursor is returned to the focused
    // element here.
    grid_to(focused_button);
}

void InventoryWindow::equip1() {
    Player* p = player();
    if (!p) return;
    const std::string h = resolved_hover();
    Node* at = bag_index_of(h) && !popup_visible ? element_of(h) : popup_;
    // The qualifier is needed: inside the class the plain name finds the member function of the
    // same name, which takes no arguments. The other commands do the same.
    apply(quelm::equip1(*p, h, env()), at);
}

void InventoryWindow::equip2() {
    Player* p = player();
    if (!p) return;
    const std::string h = resolved_hover();
    apply(quelm::equip2(*p, h, focused_button, env()), element_of(h));
}

void InventoryWindow::destroy() {
    Player* p = player();
    if (!p) return;
    apply(quelm::destroy(*p, resolved_hover(), p->bag.size()), nullptr);
}

void InventoryWindow::swap_weapons() {
    Player* p = player();
    if (!p) return;
    apply(quelm::swap_weapons(*p, focused_button), nullptr);
}

// The first step opens the popup on the focused element without moving; later steps walk through
// the slots and the bag with the popup open. A focus outside that list starts over at the main
// hand.
void InventoryWindow::cycle_buttons_tab(int step) {
    const std::vector<std::string> tab = buttons_tab();
    auto it = std::find(tab.begin(), tab.end(), focused_button);
    if (it != tab.end()) {
        if (!popup_visible) {
            popup_visible = true;
        } else {
            const long n = static_cast<long>(tab.size());
            // The remainder keeps the sign of a negative step, so n is added before the last %.
            // With 8 elements, index 0 and step -1 give (0 - 1 + 8) % 8 = 7, the last one. n
            // cannot be zero because the slots are always in the list.
            const long i = ((it - tab.begin()) + step % n + n) % n;
            focused_button = tab[static_cast<size_t>(i)];
        }
    } else {
        focused_button = "main";
        popup_visible = true;
    }
    // The commands act on the hovered element, so the hover has to follow the focus when keys move
    // it.
    hovered_button = focused_button;
    sound("Hover");
    highlight_focused();
}

void InventoryWindow::toggle_popup() {
    const std::vector<std::string> tab = buttons_tab();
    // The popup belongs to slots and bag cells, so a focus on a trait, or on a bag item that is
    // gone, falls back to the main hand.
    if (std::find(tab.begin(), tab.end(), focused_button) == tab.end()) focused_button = "main";
    popup_visible = !popup_visible;
    hovered_button = focused_button;
    sound("Hover");
    highlight_focused();
}

void InventoryWindow::close() {
    if (closed_) return;
    // Set first: from here on the bound handlers, input and update do nothing, and the destructor
    // does not call on_close again.
    closed_ = true;
    visible = false;
    // The pad's cursor leaves with the window; the level's own buttons take it again.
    if (SceneTree* t = tree())
        if (Node* f = t->pointer().focus.get(); f && is_ancestor_of(this, f)) t->focus(nullptr);
    if (deps_.on_close) deps_.on_close();
    queue_free();
}

// Handles keys and pad in a fixed order: pointer events, typing in the search field, filtering of
// releases and echoes, keyboard commands, then the pad. Each command returns, so one event does
// one thing.
void InventoryWindow::input(InputEvent& ev) {
    if (closed_) return;
    if (ev.is_pointer()) {
        // Clicks outside every element stay inside the window too.
        if (ev.kind == InputEvent::Kind::MouseButton && ev.pressed && ev.button == MouseButton::Right) {
            ev.consume();
            close();
        }
        // Using the mouse ends pad control, so grid_warp stops moving the focus until a pad action
        // comes in.
        pad_last_ = false;
        return;
    }
    ev.consume();  // a modal: nothing below sees a key while the window is open
    if (auto* s = find_as<TextInput>("Search")) {
        // The field's own focus decides, and is_typing is brought in line with it before the key
        // is read.
        if (s->focused() != is_typing) {
            is_typing = s->focused();
            if (is_typing) set_search("");
        }
        // While typing, keys such as 1, 2, 3 and i are text and not commands. Escape stops here
        // too and does not close the window.
        if (is_typing) return;
    }
    // The repeat of a held key comes from update, so echoes are dropped to avoid stepping twice.
    if (!ev.pressed || ev.echo) return;
    const std::string& a = ev.action;
    // A pad event without the "gamepad_" prefix leaves the flag as it was; an action from another
    // device clears it.
    if (a.starts_with("gamepad_")) pad_last_ = true;
    else if (ev.kind != InputEvent::Kind::Pad) pad_last_ = false;
    if (a == "escape" || a == "i" || a == "mouse_right") return close();
    if (a == "1") return equip1();
    if (a == "2") return equip2();
    if (a == "3") return destroy();
    if (a == "pass") return toggle_popup();
    if (a == "tab") {
        const bool alt = tree() && tree()->input().is_action_pressed("alt");
        // Tab with shift or alt is consumed but does not step.
        if (!ev.shift && !alt) cycle_buttons_tab(1);
        return;
    }
    if (a == "right" || a == "down" || a == "downright" || a == "downleft") return cycle_buttons_tab(1);
    if (a == "target" || a == "left" || a == "up" || a == "upleft" || a == "upright") return cycle_buttons_tab(-1);
    if (pad_full()) {
        if (a == "gamepad_b") return cycle_buttons_tab(1);
        if (a == "gamepad_x") return toggle_popup();
        // Backs out one level at a time: the popup first, then the window.
        if (a == "gamepad_y") {
            if (popup_visible) {
                popup_visible = false;
                highlight_focused();
                return;
            }
            return close();
        }
    }
    // A missing gamepad_mode callback counts as no pad. Moving the cursor works in every mode but
    // "none", while pressing with A below needs "full".
    if (!deps_.gamepad_mode || deps_.gamepad_mode() == "none") return;
    const std::pair<const char*, std::pair<int, int>> dirs[] = {
        {"gamepad_up", {0, -1}}, {"gamepad_down", {0, 1}}, {"gamepad_left", {-1, 0}}, {"gamepad_right", {1, 0}}};
    for (const auto& [name, d] : dirs)
        if (a == name) {
            grid_.set_columns(grid_columns());
            if (Node* n = node_at(grid_.move(d.first, d.second)); n && tree()) tree()->focus(n);
            return;
        }
    // The visibility test matters because the grid lists the popup's commands even when
    // highlight_focused has hidden some of them.
    if (a == "gamepad_a" && pad_full())
        if (auto* b = dynamic_cast<Button*>(node_at(grid_.selected())); b && b->is_visible_in_tree()) b->press();
}

// Repeats the step while a move key is held. Time is cut into ticks of repeat_interval: the first
// six ticks with a key down fill auto_buffer, and from the seventh on each tick moves one element.
void InventoryWindow::update(double dt) {
    if (closed_ || !tree()) return;
    tick_left_ -= dt;
    if (tick_left_ > 0) return;
    tick_left_ += deps_.repeat_interval;
    // After a long frame the missed ticks are dropped instead of being made up in a burst. With an
    // interval of 0.1, a dt of 0.5 from 0 leaves -0.4 after the addition, and the wait starts
    // again at 0.1.
    if (tick_left_ < 0) tick_left_ = deps_.repeat_interval;
    if (is_typing) return;
    static constexpr const char* kHeld[] = {"tab", "target", "right", "down", "downright",
                                            "downleft", "left", "up", "upleft", "upright"};
    const char* held = nullptr;
    // With several keys down the last one in kHeld wins, so right and left together step back.
    for (const char* a : kHeld)
        if (tree()->input().is_action_pressed(a)) held = a;
    if (!held) {
        // Letting go resets the wait, so the next hold has to last as long before it repeats.
        auto_buffer = 0;
        return;
    }
    if (auto_buffer < 6) {
        ++auto_buffer;
        return;
    }
    const std::string a = held;
    cycle_buttons_tab(a == "tab" || a == "right" || a == "down" || a == "downright" || a == "downleft" ? 1 : -1);
}

std::optional<double> InventoryWindow::next_deadline() const {
    // Only a held move key needs the repeat ticks; otherwise the window waits for input.
    if (closed_ || !tree()) return std::nullopt;
    // These are the same names as kHeld in update; a key missing here would not ask for the ticks
    // that its repeat needs. An overdue tick gives 0 instead of a negative time.
    for (const char* a : {"tab", "target", "right", "down", "downright", "downleft", "left", "up", "upleft", "upright"})
        if (tree()->input().is_action_pressed(a)) return std::max(0.0, tick_left_);
    return std::nullopt;
}

}  // namespace quelm
