/*
 * Runs the shared behaviour of a list screen: entries become buttons, and a selected and a
 * pointed-at index decide the text and the tints. A derived screen places its entries, passes them
 * to build and then refreshes through update_selected, which asks detail_of for the text. The
 * entries and buttons are parallel lists, and the button handlers capture plain indices, so the
 * order must not change after build. Keys, pad and pointer all end in the same few methods, and
 * leaving goes through gate_.
 */
#include "menus/compendium.h"

#include <algorithm>
#include <cctype>

#include "display/sound_director.h"
#include "core/services.h"
#include "core/settings.h"
#include "core/text.h"
#include "menus/save_run.h"
#include "platform/widgets.h"

namespace quelm {

namespace compendium {

// Both sides are lowered byte by byte, so only the case of single-byte letters is ignored. With a
// real search text and no fields the answer is false.
bool matches(const std::vector<std::string>& fields, const std::string& search) {
    if (search.empty() || search == "search...") return true;
    std::string q = search;
    std::transform(q.begin(), q.end(), q.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const std::string& f : fields) {
        std::string t = textstrip::strip_bbcode(f);
        std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (t.find(q) != std::string::npos) return true;
    }
    return false;
}

// Needs per_row above 0 and from no larger than the list. With from 0, per_row 11 and first_row 0,
// entry 12 lands in column 1 of row 1, at (32, 32). A list of exactly 11 entries returns row 1,
// because row 0 is full.
int place(std::vector<CompendiumEntry>& list, size_t from, int per_row, int first_row) {
    for (size_t i = from; i < list.size(); ++i) {
        const int n = static_cast<int>(i - from);
        list[i].index_x = n % per_row;
        list[i].at = {static_cast<float>(list[i].index_x * 32), static_cast<float>((first_row + n / per_row) * 32)};
    }
    // Integer division counts the full rows only, so a partly filled last row is itself the
    // returned row.
    return first_row + static_cast<int>(list.size() - from) / per_row;
}

}  // namespace compendium

CompendiumScreen::CompendiumScreen(GameContext& ctx, MenuLinks links, std::string back, bool with_search, Tint3 miss)
    : ctx_(ctx), links_(std::move(links)), back_(std::move(back)), with_search_(with_search), miss_(miss) {
    size = {1024, 600};
    add<Panel>("Background", Rect{0, 0, 1024, 600}, Color{12, 12, 18, 255}, Color{12, 12, 18, 255});
    // These handlers, like the widget callbacks below, capture this, so the screen must stay at
    // one address while they can run.
    keys_in_.quit = [this] { quit(); };
    keys_in_.next = [this] { cycle_selection(); };
    list_ = &add<Node>("Buttons");
    list_->position = {24, 64};
    add<Panel>("DetailPanel", Rect{480, 56, 520, 470}, Color{18, 18, 26, 255}, Color{44, 44, 60, 255});
    detail_label_ = &add<RichLabel>("Detail", "", Vec2{496, 450}, Font{14, false});
    detail_label_->position = {492, 66};
    auto& q = add<Button>("Quit", "Back", Rect{880, 546, 120, 40}, Font{16, false});
    q.on_pressed = [this] { quit(); };
    q.on_enter = [this] { play("Hover"); };
    if (with_search_) {
        // Hundreds of entries: the list takes the whole height, the box goes under the detail.
        list_->position = {24, 12};
        search_box_ = &add<TextInput>("Search", Rect{480, 552, 300, 26});
        search_box_->placeholder = "search...";
        search_box_->lowercase = true;  // typed text turns to lower case where the caret is
        search_box_->on_focus = [this](bool gained) {
            // While the box has the focus, update and input hold back the list keys, so typing a
            // letter cannot also trigger a command.
            typing_ = gained;
            if (gained) {
                // Focusing the box starts a new search: the old text goes and every entry is lit
                // as unfiltered again.
                search_box_->set_text("");
                set_search("");
            }
        };
        search_box_->on_changed = [this](const std::string& t) { set_search(t); };
    }
}

// Entries must already carry their positions, from compendium::place. Call it once: buttons are
// appended, and a second call would leave buttons_ longer than entries_.
void CompendiumScreen::build(std::vector<CompendiumEntry> entries, int columns) {
    entries_ = std::move(entries);
    columns_ = columns;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const CompendiumEntry& e = entries_[i];
        auto& b = list_->add<Button>("Entry" + std::to_string(i), "", Rect{e.at.x, e.at.y, 30, 30}, Font{12, false});
        b.add<Sprite>("sprite", is_markup_safe_path(e.sprite) ? e.sprite : "", Vec2{26, 26}).position = {2, 2};
        b.on_pressed = [this, i] {
            play("Hover");
            select(i);
        };
        b.on_enter = [this, i] { hover(i); };
        b.on_exit = [this, i] {
            // Entering a neighbour may be reported before leaving this button; the test keeps the
            // late exit from clearing the new hover.
            if (hovered_ == i) hover(std::nullopt);
        };
        decorate(b, i);
        buttons_.push_back(&b);
    }
    // An empty list leaves nothing selected, so code that reads selected_ has to test it first.
    if (!entries_.empty()) selected_ = 0;
}

void CompendiumScreen::play(const std::string& sound) { ctx_.sound.new_sound(sound); }

void CompendiumScreen::write_detail(const std::string& text) {
    detail_ = text;
    detail_label_->set_text(text);
}

Tint3 CompendiumScreen::tint_of(size_t i) const {
    // The miss tint is tested first, so even the selected or pointed-at entry goes dark when the
    // search misses it.
    if (!compendium::matches(entries_[i].search, search_)) return miss_;
    if (selected_ == i || hovered_ == i) return {};
    return {0.5f, 0.5f, 0.5f};
}

void CompendiumScreen::retint() {
    // Clamps and rounds to the nearest byte: 0.5 becomes 128 and 1 becomes 255.
    auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const Tint3 t = tint_of(i);
        buttons_[i]->modulate = Color{byte(t.r), byte(t.g), byte(t.b), 255};
    }
}

void CompendiumScreen::update_selected() {
    const std::optional<size_t> shown = hovered_ ? hovered_ : selected_;
    if (shown) write_detail(detail_of(*shown));
    retint();
}

void CompendiumScreen::select(size_t index) {
    if (index >= entries_.size()) return;
    selected_ = index;
    update_selected();
}

void CompendiumScreen::hover(std::optional<size_t> index) {
    // An empty index is valid and means the pointer left; only an index past the end is ignored.
    if (index && *index >= entries_.size()) return;
    hovered_ = index;
    update_selected();
    play("Hover");
}

void CompendiumScreen::cycle_selection() {
    if (entries_.empty()) return;
    // After the last entry, or with nothing selected, it starts at 0. The hovered entry is left
    // alone and still decides the detail text.
    selected_ = selected_ && *selected_ + 1 < entries_.size() ? *selected_ + 1 : 0;
    play("Hover");
    update_selected();
}

bool CompendiumScreen::quit() { return gate_.request(ctx_, links_, back_, false); }

void CompendiumScreen::set_search(const std::string& text) {
    search_ = text;
    retint();
}

std::vector<Button*> CompendiumScreen::last_column() { return {find_as<Button>("Quit")}; }

void CompendiumScreen::setup_deckbuttons() {
    // Counts the columns really filled: 3 entries in an 11-column layout give 3, and the grid gets
    // a fourth column for last_column.
    size_t used = 0;  // columns holding an entry
    for (const CompendiumEntry& e : entries_) used = std::max(used, static_cast<size_t>(e.index_x) + 1);
    // Columns past the layout's width are cut off here, and the test on x below leaves their
    // buttons out of the grid.
    used = std::min(used, static_cast<size_t>(columns_));
    grid_.assign(used + 1, {});
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const auto x = static_cast<size_t>(entries_[i].index_x);
        if (x < used) grid_[x].push_back(buttons_[i]);
    }
    grid_.back() = last_column();
    // The grid may have shrunk since the last call, so the cursor returns to the start of
    // whichever axis is now out of range.
    if (grid_x_ >= grid_.size()) grid_x_ = 0;
    if (grid_y_ >= grid_[grid_x_].size()) grid_y_ = 0;
    // The pad cursor waits there; the pointer stays where it is.
    if (!grid_[grid_x_].empty() && grid_[grid_x_][grid_y_]) ctx_.tree.pointer().focus = grid_[grid_x_][grid_y_]->ref();
}

void CompendiumScreen::update(double) { keys_in_.frame(ctx_.tree.input(), !gate_.disabled && !typing_ && !entries_.empty()); }

void CompendiumScreen::input(InputEvent& ev) {
    if (!ev.pressed || ev.echo || ev.consumed || ev.action.empty() || gate_.disabled || typing_) return;
    if (keys_in_.input(ev, ctx_.tree.input(), ctx_.s.settings->get_text("gamepad_mode") == "full")) ev.consume();
}

void CompendiumScreen::state(Json& out) const {
    Json list = Json::array();
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Tint3 t = tint_of(i);
        list.push_back(Json{{"title", entries_[i].title}, {"type", entries_[i].type}, {"tint", Json::array({t.r, t.g, t.b})}});
    }
    Json j = Json::object();
    j["entries"] = list;
    // An absent selection is written as null, not as an empty title, so the two can be told apart.
    j["selected"] = selected_ ? Json(entries_[*selected_].title) : Json();
    j["hovered"] = hovered_ ? Json(entries_[*hovered_].title) : Json();
    j["detail"] = textstrip::strip_bbcode(detail_);
    j["search"] = search_;
    j["back"] = back_;
    j["disabled"] = gate_.disabled;
    out[label()] = j;
}

}  // namespace quelm
