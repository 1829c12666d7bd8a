/*
 * Shows the graveyard's entries as a grid of small figures with one of them described in full, and
 * lets the player start a run with an entry, delete it or go back. The functions in grave_view
 * turn an entry into text, tint and sheet values, while the screen keeps a copy of the graveyard,
 * its keys, and the selected and hovered entries as indexes into those keys. Keys, indexes and
 * entry buttons must stay in step, so a deletion reads the file again and rebuilds the buttons.
 * Selecting and hovering both lead to show_entry, which refreshes all that depends on the shown
 * entry. Starting and leaving hand over through the screen gate.
 */
#include "menus/graveyard_screen.h"

#include <cctype>

#include "board/continent.h"
#include "display/sound_director.h"
#include "core/cycles.h"
#include "core/current_level.h"
#include "core/services.h"
#include "core/settings.h"
#include "core/sheet.h"
#include "core/text.h"
#include "core/world_state.h"
#include "menus/creation_texts.h"
#include "menus/graveyard.h"
#include "menus/save_run.h"
#include "menus/score.h"
#include "platform/widgets.h"
#include "core/ui_state.h"

namespace quelm {

namespace {

// The entry's slots in the order the description lists them, with the figure's picture names.
struct Slot {
    const char* key;
    // Differs from the key for hands and legs: the item under "armor_hands" is drawn by the node
    // "armor_hand".
    const char* picture;
};
constexpr Slot kSlots[] = {{"weapon_main", "weapon_main"}, {"weapon_off", "weapon_off"},
                           {"armor_head", "armor_head"},   {"armor_chest", "armor_chest"},
                           {"armor_hands", "armor_hand"},  {"armor_legs", "armor_leg"}};

// An empty result means no picture. Paths can end up inside an [img] tag, so one that fails the
// markup check is dropped like "none".
std::string picture(const std::string& path) {
    if (path.empty() || path == "none" || !is_markup_safe_path(path)) return "";
    return path;
}

}  // namespace

namespace grave_view {

namespace {

// A lasting null that member() can return by reference; it is not an object, so further lookups
// through member() also end here.
const Json kNone;

// The reference points into j, so j must outlive it; do not pass a temporary.
const Json& member(const Json& j, const char* key) {
    return j.is_object() && j.contains(key) ? j[key] : kNone;
}

// Text of the file shown as text: its own tags removed, brackets escaped.
std::string text(const Json& j, const char* key, const std::string& def = "") {
    return creation_text::saved_text(json_str(j, key, def));
}

std::string yellow(const Json& entry, const char* key) {
    return "[color=#ffff50]" + score::field_text(entry, key) + "[/color]";
}

std::string lower(std::string s) {
    // The cast is needed because tolower is undefined for negative char values. The work is done
    // byte by byte, so multi-byte letters are not folded.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// With no default case a compiler can warn when a new Tint is left out; the return at the end
// covers values outside the enum.
Color tint_color(Tint t) {
    switch (t) {
        case Tint::Full: return kWhite;
        case Tint::Teal: return {26, 128, 128, 255};
        case Tint::Grey: return {128, 128, 128, 255};
        case Tint::DarkRed: return {128, 26, 26, 255};
        case Tint::SearchMiss: return {51, 26, 26, 255};
    }
    return kWhite;
}

std::string title_text(size_t entries) {
    if (entries == 0) return "[color=#c0c0c0]None have yet walked the path...[/color]";
    return "[color=#c0c0c0]O Pilgrim, recline in thy Glory...[/color]  [color=#a0a000]" + std::to_string(entries) +
           "[/color] [color=#707070]/" + std::to_string(Graveyard::kMaxEntries);
}

// A missing key means no, while a present one means yes unless it is exactly false, so even null
// counts as loadable.
bool loadable(const Json& entry) { return entry.is_object() && entry.contains("loadable") && entry["loadable"] != Json(false); }

std::string start_label(const Json* entry) {
    // A recorded depth comes first, even for an entry that is not loadable; the invitation
    // follows, and the last text also serves when no entry is shown.
    if (entry && entry->is_object() && entry->contains("dust") && (*entry)["dust"].is_number())
        return "[color=#a0a0a0]Has reached [color=#a08060]Dust[/color] [color=#ffff50]" + score::field_text(*entry, "dust") +
               "[/color]";
    if (entry && loadable(*entry)) return "[color=#a0a0a0]Walk the [color=#a08060]Path of Dust[/color]...";
    return "[color=#a08080]O ancient dead...";
}

// Reads only the traits marked "generic"; description() lists the others. A later class trait
// replaces an earlier one, while prestige names add up: class "Mage" with prestiges "Seer" and
// "Sage" gives "Mage Seer Sage".
std::string class_text(const Json& entry) {
    std::string cls = "nomad", prestige;
    const Json& ab = member(entry, "abilities");
    if (ab.is_object())
        for (const auto& [title, t] : ab.items()) {
            if (!t.is_object() || !json_bool(t, "generic", false)) continue;
            const std::string org = json_str(t, "organize", "");
            if (org == "class") cls = text(t, "Name", title);
            else if (org == "prestige") prestige += " " + text(t, "Name", title);
        }
    return cls + prestige;
}

// This text is both displayed and searched, so whatever is added here can also be found through
// the search box.
std::string description(const Json& entry, const std::function<std::string(double)>& cycle_name) {
    const Json& god = member(entry, "God");
    // The entry's own "title_god" wins; the name in the "God" record is used only when that key is
    // absent.
    const std::string god_name = entry.contains("title_god") ? text(entry, "title_god") : text(god, "name");
    std::string d = "[color=#c0c0c0]";
    d += "[color=#ffff50]" + text(entry, "title_name") + "[/color] the " + text(entry, "title_race") + "\n" +
         class_text(entry) + " of " + god_name + "\n\n";
    d += "[color=#ffa000]Glory " + score::field_text(entry, "level", 1) + "[/color]\n\n";
    // The speed shown is the base plus twice DEX: SPEED 10 with DEX 4 reads 18. The sum is wrapped
    // in a small record below because yellow() reads its number by key.
    const double speed = json_real(entry, "SPEED", 0) + 2 * json_real(entry, "DEX", 0);
    d += "[color=#ff8080]Life[/color] " + yellow(entry, "HP_max") + "  [color=#20ff20]Speed[/color] " +
         yellow(Json{{"v", speed}}, "v") + "\n\n";
    d += "[color=#ff7050]STR[/color] " + yellow(entry, "STR") + "  [color=#50ff70]DEX[/color] " + yellow(entry, "DEX") +
         "  [color=#c050ff]WIL[/color] " + yellow(entry, "WIL") + "\n\n";
    for (const Slot& s : kSlots) {
        // An empty slot is stored as null, which is not an object, so it adds no line.
        const Json& item = member(entry, s.key);
        // The title stands in for a missing name and goes through the same tag removal.
        if (item.is_object()) d += text(item, "name", json_str(item, "title", "")) + "\n";
    }
    d += "\n";
    const Json& ab = member(entry, "abilities");
    if (ab.is_object())
        for (const auto& [title, t] : ab.items())
            if (t.is_object() && !json_bool(t, "generic", false))
                d += text(t, "Name", title) + " " + score::field_text(t, "Level", 1) + "\n";
    d += "\n";
    const Json& sd = member(entry, "score_data");
    d += cycle_name(json_real(sd, "cycle", 1)) + "\n\n";
    // Any other condition, or none, leaves the ending out.
    const std::string cond = json_str(sd, "condition", "");
    if (cond == "death") {
        d += "Killed by " + translate::a_or_an(text(sd, "killer_name")) + text(sd, "killer_name") + "...";
        if (const std::string p = picture(json_str(sd, "killer_sprite", "")); !p.empty()) d += "\n\n[img]" + p + "[/img]";
    } else if (cond == "victory") {
        d += "[color=#ff3000]Victorious![/color]\n\n[img]Pev_Sprite/Environment/AstrolithExit.png[/img]";
    }
    return d;
}

// The order of the tests sets the priority. A search miss wins even over a selected or hovered
// entry, and an active entry shows in full colour even when it is not loadable.
Tint tint(const Json& entry, bool active, bool search_miss) {
    if (search_miss) return Tint::SearchMiss;
    if (active) return Tint::Full;
    if (!loadable(entry)) return Tint::DarkRed;
    return json_bool(entry, "viewed", false) ? Tint::Grey : Tint::Teal;
}

// Tags are stripped before the search, so typing "color" does not hit the markup. The match is a
// plain substring without regard to case: "glory 5" finds both "Glory 5" and "Glory 52".
bool search_matches(const std::string& description, const std::string& search) {
    if (search.empty() || search == "search...") return true;
    return lower(strip_bbcode(description)).find(lower(search)) != std::string::npos;
}

void fill_sheet(PlayerSheet& sheet, const Json& entry) {
    Json rec = entry;  // a deep copy: the run changes the sheet, never the list
    // The run starts with an empty bag, whatever the record holds.
    rec["bag"] = Json::array();
    LiveRun::put_sheet_fields(sheet, rec);
    // Has to follow put_sheet_fields, which brings in HP_max: a character stored with HP 0 and
    // HP_max 40 starts with 40.
    sheet.HP = sheet.HP_max;
    // The player unit offers the powers anew from what it knows.
    sheet.TRAITS_UNLOCKED.clear();
}

}  // namespace grave_view

namespace {

std::string entry_picture(const Json& j, const char* key) { return picture(json_str(j, key, "")); }

// The pictures of a figure, back to front: god, body, then each slot's item.
void dress(Node& figure, const Json* entry) {
    // An empty path hides the sprite, and a name the figure lacks is skipped.
    auto set = [&figure](const char* name, const std::string& path) {
        if (auto* s = figure.find_as<Sprite>(name)) {
            s->texture = path;
            s->visible = !path.empty();
        }
    };
    // Without an entry, an empty record stands in and clears each picture, so nothing stays from
    // the figure shown before.
    const Json none = Json::object();
    const Json& e = entry && entry->is_object() ? *entry : none;
    set("god", e.contains("God") ? entry_picture(e["God"], "sprite") : "");
    set("body", entry_picture(e, "sprite_skin"));
    for (const Slot& s : kSlots) set(s.picture, e.contains(s.key) ? entry_picture(e[s.key], "sprite") : "");
}

void add_figure_pictures(Node& figure, Vec2 size) {
    // This list fixes the order of the child nodes. dress() finds them by name, so these names
    // must match those it sets.
    for (const char* n : {"god", "body", "armor_leg", "armor_chest", "armor_hand", "armor_head", "weapon_off",
                          "weapon_main"})
        figure.add<Sprite>(n, "", size).visible = false;
}

}  // namespace

GraveyardScreen::GraveyardScreen(GameContext& ctx, MenuLinks links) : ctx_(ctx), links_(std::move(links)) {
    name = "Graveyard";
    size = {1024, 600};
    add<Panel>("Background", Rect{0, 0, 1024, 600}, Color{12, 12, 18, 255}, Color{12, 12, 18, 255});
    title_label_ = &add<RichLabel>("Title", "", Vec2{600, 24}, Font{18, false});
    title_label_->position = {24, 24};
    add<Panel>("ListPanel", Rect{16, 64, 488, 440}, Color{18, 18, 26, 255}, Color{44, 44, 60, 255});
    // Only a placeholder; build_entries replaces it with a filled node.
    buttons_ = &add<Node>("Buttons");

    figure_ = &add<Node>("Figure");
    figure_->position = {560, 64};
    figure_->add<Panel>("FigurePanel", Rect{0, 0, 440, 460}, Color{18, 18, 26, 255}, Color{44, 44, 60, 255});
    auto& big = figure_->add<Node>("Picture");
    big.position = {180, 10};
    add_figure_pictures(big, Vec2{80, 80});
    description_label_ = &figure_->add<RichLabel>("Description", "", Vec2{416, 360}, Font{13, false});
    description_label_->position = {12, 96};

    search_box_ = &add<TextInput>("Search", Rect{16, 516, 300, 26});
    search_box_->placeholder = "search...";
    // While typing_ is set, update() and input() leave the keys to the text box. Gaining focus
    // also drops the old search, so the tints return to normal at once.
    search_box_->on_focus = [this](bool gained) {
        typing_ = gained;
        if (gained) {
            search_box_->set_text("");
            set_search("");
        }
    };
    search_box_->lowercase = true;  // typed text turns to lower case where the caret is
    search_box_->on_changed = [this](const std::string& t) { set_search(t); };

    start_ = &add<Button>("Start", "", Rect{560, 540, 220, 44}, Font{16, false});
    start_->on_pressed = [this] { start(); };
    auto& caption = start_->add<RichLabel>("ButtonLabel", "[center]Start[/center]", Vec2{220, 20}, Font{16, false});
    caption.position = {0, 22};
    start_label_node_ = &start_->add<RichLabel>("StartLabel", "", Vec2{220, 20}, Font{13, false});
    start_label_node_->position = {6, 4};
    delete_ = &add<Button>("Delete", "Delete", Rect{790, 540, 100, 44}, Font{16, false});
    delete_->on_pressed = [this] { erase(); };
    auto& quit_b = add<Button>("Quit", "Back", Rect{900, 540, 100, 44}, Font{16, false});
    quit_b.on_pressed = [this] { quit(); };
    quit_b.on_enter = [this] { play("Hover"); };

    keys_in_.quit = [this] { quit(); };
    keys_in_.next = [this] { select_next(); };
    // The order matters from here on: first the keys, then the selection as an index into them,
    // then the buttons, and only then show_entry, which tints those buttons.
    read_graveyard();
    // The entry that walked the path last comes back selected.
    const std::string& last = ctx_.s.ui->selected_maqbara;
    for (size_t i = 0; i < keys_.size(); ++i)
        if (!last.empty() && keys_[i] == last) selected_ = i;
    // Falls back to the first entry; in an empty graveyard nothing is selected.
    if (!selected_ && !keys_.empty()) selected_ = 0;
    build_entries();
    refresh_title();
    show_entry();

    // A fresh Path of Dust to walk.
    ctx_.continent.delete_tiles();
    ctx_.s.world->type = "none";
    ctx_.continent.generate("dust", ctx_.s.rng);
    // Needs both the finished buttons and the selection, since it places the pad cursor on the
    // selected one.
    setup_deckbuttons();
}

void GraveyardScreen::play(const std::string& sound) { ctx_.sound.new_sound(sound); }

// Refills the copy in memory. Picture paths are scrubbed only in this copy, and since the
// Graveyard operations load the file for themselves, the scrubbed values are not written back.
void GraveyardScreen::read_graveyard() {
    Graveyard gy(ctx_.s.console, ctx_.s.config.user_dir);
    std::optional<Json> g = gy.loadData();
    // A failed load is shown as an empty graveyard; nothing is saved from here.
    graveyard_ = g && g->is_object() ? *g : Json{{"EXISTS", false}};
    keys_ = Graveyard::keys(graveyard_);
    // Pictures named by the file are shown only when they are ours to show.
    for (const auto& k : keys_) scrub_resource_paths(graveyard_[k], ctx_.s.console, "graveyard entry " + k);
}

void GraveyardScreen::build_entries() {
    // The hovered index and the button pointers belong to the old nodes, so both are dropped
    // before those nodes go.
    hovered_.reset();
    entry_buttons_.clear();
    if (buttons_) {
        // The old node is only queued for removal, so it gives up its name first and a lookup of
        // "Buttons" finds the new one.
        buttons_->name = "Buttons (going)";
        buttons_->queue_free();
    }
    buttons_ = &add<Node>("Buttons");
    for (size_t i = 0; i < keys_.size(); ++i) {
        // Rows fill from the left: entry 14 is in column 2 of row 1, at x = 24 + 78 = 102 and y =
        // 72 + 48 = 120. With 100 entries the ninth row ends at y = 500, still inside the list
        // panel, which ends at 504.
        const float x = 24.0f + static_cast<float>(i % kPerRow) * 39.0f;
        const float y = 72.0f + static_cast<float>(i / kPerRow) * 48.0f;
        auto& b = buttons_->add<Button>("Entry" + std::to_string(i), "", Rect{x, y, 36, 44}, Font{12, false});
        const Json& e = entry(i);
        auto& fig = b.add<Node>("Picture");
        fig.position = {2, 6};
        add_figure_pictures(fig, Vec2{32, 32});
        dress(fig, &e);
        auto& mark = b.add<Sprite>("victory", "Pev_Sprite/Environment/AstrolithExit.png", Vec2{12, 12});
        mark.position = {24, 0};
        mark.visible = json_str(e.contains("score_data") ? e["score_data"] : Json(), "condition", "") == "victory";
        // The handlers hold an index, not an entry, so the buttons must be rebuilt whenever keys_
        // changes.
        b.on_pressed = [this, i] { select(i); };
        b.on_enter = [this, i] { hover(i); };
        b.on_exit = [this, i] {
            // When the pointer moves to a neighbour, that button's enter may come before this
            // exit; the test then keeps the newer hover.
            if (hovered_ == i) hover(std::nullopt);
        };
        entry_buttons_.push_back(&b);
    }
}

void GraveyardScreen::refresh_title() {
    title_ = grave_view::title_text(keys_.size());
    title_label_->set_text(title_);
    const bool empty = keys_.empty();
    delete_->visible = !empty;
    delete_->disabled = empty;
}

void GraveyardScreen::view(size_t i) {
    Json& e = graveyard_[keys_[i]];
    // The default of true skips an entry without the field, just as view_key would leave it
    // unmarked. Returning early for a viewed entry also spares a file write each time the pointer
    // passes over it.
    if (!e.is_object() || json_bool(e, "viewed", true)) return;
    e["viewed"] = true;
    Graveyard(ctx_.s.console, ctx_.s.config.user_dir).view_key(keys_[i]);
}

// Marks both the selected and the hovered entry as viewed, but shows only one: the hovered entry
// if there is one, else the selected.
void GraveyardScreen::show_entry() {
    if (selected_) view(*selected_);
    if (hovered_) view(*hovered_);
    const std::optional<size_t> s = shown();
    const Json* e = s ? &entry(*s) : nullptr;
    // Merely showing a loadable entry overwrites the live sheet; one that is not loadable leaves
    // the sheet as it was.
    if (e && grave_view::loadable(*e)) grave_view::fill_sheet(*ctx_.s.sheet, *e);
    description_ = e ? grave_view::description(*e, [](double c) { return CycleRules::int_to_cycle_name(c); }) : "";
    description_label_->set_text(description_);
    start_label_node_->set_text(grave_view::start_label(e));
    const bool can = e && grave_view::loadable(*e);
    start_->disabled = !can;
    for (auto* n : {static_cast<Node*>(start_label_node_), start_->find_child("ButtonLabel")})
        if (n) n->opacity = can ? 1.0f : 0.2f;
    figure_->visible = e != nullptr;
    if (Node* pic = figure_->find_child("Picture")) dress(*pic, e);
    // Comes last because a first view turns an entry from teal to grey and the active entries may
    // have changed.
    retint();
}

grave_view::Tint GraveyardScreen::tint_of(size_t i) const {
    // An empty optional compares unequal to any index, so no selection and no hover need no test
    // of their own.
    const bool active = selected_ == i || hovered_ == i;
    // Builds the whole description on each call, so one retint does this once for each entry
    // button.
    const bool miss = !grave_view::search_matches(
        grave_view::description(entry(i), [](double c) { return CycleRules::int_to_cycle_name(c); }), search_);
    return grave_view::tint(entry(i), active, miss);
}

void GraveyardScreen::retint() {
    for (size_t i = 0; i < entry_buttons_.size(); ++i) entry_buttons_[i]->modulate = grave_view::tint_color(tint_of(i));
}

// A search only changes tints; no entry is hidden and the selection stays.
void GraveyardScreen::set_search(const std::string& text) {
    search_ = text;
    retint();
}

// The new selection is not what is shown while the pointer rests on another entry, because the
// hovered one comes first.
bool GraveyardScreen::select(size_t index) {
    if (gate_.disabled || index >= keys_.size()) return false;
    play("Hover");
    selected_ = index;
    show_entry();
    return true;
}

// An empty index ends the hover and brings the selected entry back into view.
void GraveyardScreen::hover(std::optional<size_t> index) {
    if (gate_.disabled || (index && *index >= keys_.size())) return;
    play("Hover");
    hovered_ = index;
    show_entry();
}

bool GraveyardScreen::select_next() {
    if (keys_.empty()) return false;
    // Wraps around: with three entries the steps go 0, 1, 2, 0. Without a selection it begins at
    // 0.
    return select(selected_ && *selected_ + 1 < keys_.size() ? *selected_ + 1 : 0);
}

bool GraveyardScreen::start_enabled() const { return start_ && !start_->disabled; }
bool GraveyardScreen::delete_shown() const { return delete_ && delete_->visible && !delete_->disabled; }
bool GraveyardScreen::figure_shown() const { return figure_ && figure_->visible; }
std::string GraveyardScreen::start_label() const { return start_label_node_->text(); }

bool GraveyardScreen::start() {
    if (gate_.disabled || keys_.empty() || !selected_ || !grave_view::loadable(entry(*selected_))) return false;
    // Tested before anything is changed, so a start refused here leaves the sheet and the world as
    // they were.
    if (!ScreenGate::can_build(links_, "game")) return false;
    Services& s = ctx_.s;
    // The selected character walks, whatever the pointer rested on last: its depth is
    // the one the run-end panel records.
    grave_view::fill_sheet(*s.sheet, entry(*selected_));
    // The constructor looks for this key to select the same entry when the screen is built again.
    s.ui->selected_maqbara = keys_[*selected_];
    s.world->land = "dust";
    s.world->restart();
    play("Wave");
    return gate_.request(ctx_, links_, "game", false);
}

bool GraveyardScreen::erase() {
    if (gate_.disabled || keys_.empty()) return false;
    // The same choice as shown(): the entry being described is the one deleted, even if another is
    // selected.
    const std::optional<size_t> target = hovered_ ? hovered_ : selected_;
    if (!target) return false;
    const std::string key = keys_[*target];
    // The entry after it stays selected (the first after the last), by its key.
    std::string next;
    // A key is remembered because indexes shift once the file is read again. Of A, B, C, deleting
    // B selects C and deleting C selects A; deleting a lone entry leaves nothing selected.
    if (keys_.size() > 1) next = keys_[*target + 1 < keys_.size() ? *target + 1 : 0];
    play("Click");
    Graveyard(ctx_.s.console, ctx_.s.config.user_dir).erase_key(key);
    // The list is rebuilt from the file, not patched, so an entry that could not be erased is
    // still listed.
    read_graveyard();
    selected_.reset();
    for (size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == next) selected_ = i;
    ctx_.s.console.line(key + " erased from choices");
    // The buttons come before setup_deckbuttons and show_entry, which both work on them. This also
    // clears the hover, so the selected entry is the one shown next.
    build_entries();
    refresh_title();
    setup_deckbuttons();
    show_entry();
    return true;
}

bool GraveyardScreen::quit() {
    if (gate_.disabled) return false;
    // Drops the ground the constructor generated; start() makes no such call before it hands over.
    ctx_.continent.delete_tiles();
    ctx_.s.world->type = "none";
    return gate_.request(ctx_, links_, "first", false);
}

void GraveyardScreen::setup_deckbuttons() {
    // The grid is a list of columns: twelve for the entries and a last one for Start, Delete and
    // Quit. Entry 14 becomes the second item of column 2. Short columns are simply shorter, not
    // padded with nulls.
    grid_.assign(kPerRow + 1, {});
    for (size_t i = 0; i < entry_buttons_.size(); ++i) grid_[i % kPerRow].push_back(entry_buttons_[i]);
    grid_.back() = {start_, delete_, find_as<Button>("Quit")};
    // With nothing selected the cursor starts on Quit.
    Button* first = selected_ && *selected_ < entry_buttons_.size() ? entry_buttons_[*selected_] : find_as<Button>("Quit");
    // The pad cursor waits there; the pointer stays where it is.
    if (first) ctx_.tree.pointer().focus = first->ref();
}

// Passes the gate and typing state on each frame, so the list keys rest while the player types or
// the screen is disabled.
void GraveyardScreen::update(double) { keys_in_.frame(ctx_.tree.input(), !gate_.disabled && !typing_); }

void GraveyardScreen::input(InputEvent& ev) {
    // Only the first press of a named action counts; releases, repeats and events another handler
    // has consumed are passed over.
    if (!ev.pressed || ev.echo || ev.consumed || ev.action.empty() || gate_.disabled || typing_) return;
    const bool full_pad = ctx_.s.settings->get_text("gamepad_mode") == "full";
    if (keys_in_.input(ev, ctx_.tree.input(), full_pad)) {
        // The list keys have the first claim on an event; "enter" is looked at only if they
        // decline it. It is consumed even when start() refuses.
        ev.consume();
    } else if (ev.action == "enter") {
        start();
        ev.consume();
    }
}

// Reports the screen as plain data under "graveyard", with the markup stripped from its texts.
void GraveyardScreen::state(Json& out) const {
    Json list = Json::array();
    for (size_t i = 0; i < keys_.size(); ++i) {
        // Indexed by the numeric value of Tint, so the names must stay in the order of that enum.
        static const char* kTints[] = {"full", "teal", "grey", "dark red", "search miss"};
        const Json& e = entry(i);
        list.push_back(Json{{"key", keys_[i]},
                            {"condition", json_str(e.contains("score_data") ? e["score_data"] : Json(), "condition", "")},
                            {"level", json_real(e, "level", 0)},
                            {"loadable", grave_view::loadable(e)},
                            {"viewed", json_bool(e, "viewed", false)},
                            {"tint", kTints[static_cast<int>(tint_of(i))]}});
    }
    Json j = Json::object();
    j["title"] = strip_bbcode(title_);
    j["entries"] = list;
    // Reported by key, or null when there is none.
    j["selected"] = selected_ ? Json(keys_[*selected_]) : Json();
    j["hovered"] = hovered_ ? Json(keys_[*hovered_]) : Json();
    j["description"] = strip_bbcode(description_);
    j["start_label"] = strip_bbcode(start_label());
    j["start_enabled"] = start_enabled();
    j["delete_shown"] = delete_shown();
    j["figure_shown"] = figure_shown();
    j["search"] = search_;
    j["disabled"] = gate_.disabled;
    out["graveyard"] = j;
}

std::unique_ptr<Screen> make_graveyard_screen(GameContext& ctx, MenuLinks links) {
    return std::make_unique<GraveyardScreen>(ctx, std::move(links));
}

}  // namespace quelm
