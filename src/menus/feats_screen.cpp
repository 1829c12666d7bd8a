/*
 * Builds a grid of feat and prestige entries with a detail panel beside it, and keeps both in step
 * with selection and hover. The feat_view functions turn table data into entries and markup
 * without touching the screen; FeatsScreen holds the state and feeds them. Mouse callbacks and
 * keys change selected_ or hovered_, then update_selected rewrites the detail text and the
 * brightness of the buttons. entries_ and buttons_ share one index, which the callbacks, the
 * brightness and the pad grid rely on.
 */
#include "menus/feats_screen.h"

#include <algorithm>

#include "display/sound_director.h"
#include "core/data_tables.h"
#include "core/services.h"
#include "core/settings.h"
#include "menus/feats.h"
#include "menus/graveyard.h"
#include "menus/save_run.h"
#include "platform/widgets.h"

namespace quelm {

namespace feat_view {

std::vector<FeatEntry> entries(const DataTables& tables, const std::vector<std::string>& achieved) {
    std::vector<FeatEntry> out;
    auto won = [&achieved](const std::string& t) { return std::find(achieved.begin(), achieved.end(), t) != achieved.end(); };
    auto push = [&](FeatEntry e) {
        e.unlocked = won(e.title);
        // Taken before the push, so out.size() is this entry's own index: entry 10 lands in column
        // 10, entry 11 back in column 0.
        e.index_x = static_cast<int>(out.size() % kPerRow);
        out.push_back(std::move(e));
    };
    for (const Feat& f : tables.feats) push(FeatEntry{"feat", f.title, f.name, f.sprite, f.description});
    // Prestige entries carry an empty description, since detail() builds their condition from the
    // name.
    for (const Trait* t : tables.generic_table.prestige_list)
        if (t) push(FeatEntry{"prestige", t->title, t->Name, t->sprite, ""});
    return out;
}

// One bar stands for each entry, achieved ones first. With 3 of 10 won it draws 3 bright bars, 7
// dark ones, then "3 /10".
std::string tally(const std::vector<FeatEntry>& entries) {
    const size_t won = static_cast<size_t>(std::count_if(entries.begin(), entries.end(), [](const FeatEntry& e) { return e.unlocked; }));
    return "[color=#707070]Feats achieved...   [color=#ff80ff]" + std::string(won, '|') + "[color=#404040]" +
           std::string(entries.size() - won, '|') + "   [color=#ff80ff]" + std::to_string(won) + " [color=#707070]/" +
           std::to_string(entries.size());
}

// Two fallbacks differ: a title without a lore record keeps the opening phrase, while a record
// without text shows "Lore impending...".
std::string lore(const DataTables& tables, const std::string& title) {
    std::string text = "O glorious Quelm...";
    if (const Lore* l = tables.lore.find(title)) text = l->text ? *l->text : "Lore impending...";
    return "[color=#909090]" + text + "[/color]";
}

// Lore is added for achieved entries alone, so a locked one shows its name, picture and condition.
// The sprite path goes inside an [img] tag, hence the check that it cannot break the markup.
std::string detail(const FeatEntry& e, const DataTables& tables) {
    std::string d = e.name;
    if (is_markup_safe_path(e.sprite)) d += "\n\n[img]" + e.sprite + "[/img]";
    if (e.unlocked) d += "\n\n" + lore(tables, e.title);
    d += e.type == "prestige" ? "\n\nVictory with the " + e.name + " prestige class" : "\n\n" + e.description;
    if (e.unlocked) return "[color=#a0a0a0]" + d + "\n\n[color=#ff80ff]Achieved!";
    return "[color=#707070]" + d + "\n\nYet to be achieved...";
}

float brightness(const FeatEntry& e, bool active) { return e.unlocked ? 1.0f : active ? 0.6f : 0.2f; }

}  // namespace feat_view

FeatsScreen::FeatsScreen(GameContext& ctx, MenuLinks links) : ctx_(ctx), links_(std::move(links)) {
    name = "Feats";
    size = {1024, 600};
    Services& s = ctx_.s;
    add<Panel>("Background", Rect{0, 0, 1024, 600}, Color{12, 12, 18, 255}, Color{12, 12, 18, 255});

    keys_in_.quit = [this] { quit(); };
    keys_in_.next = [this] { cycle_selection(); };
    // Victories won before feats were kept are counted once from the graveyard.
    Graveyard own(s.console, s.config.user_dir);
    Graveyard* gy = ctx_.graveyard ? ctx_.graveyard : &own;
    // Must run before entries_ is built, so that feats found in the graveyard show as achieved on
    // this visit. The awarder is a temporary, so the pointer to the local `own` is not kept past
    // this line.
    FeatAwarder(s.console, feat_services(s, gy)).update_from_graveyard();

    entries_ = feat_view::entries(*s.tables, s.settings->get_list("feats"));
    auto& list = add<Node>("Buttons");
    list.position = {24, 64};
    for (size_t i = 0; i < entries_.size(); ++i) {
        const FeatEntry& e = entries_[i];
        const float x = static_cast<float>(e.index_x) * 32.0f;
        // Entry 12 has column 1 and row 12 / 11 = 1, which puts it at (32, 32). The 32 pixel step
        // leaves a 2 pixel gap between the 30 pixel buttons.
        const float y = static_cast<float>(i / feat_view::kPerRow) * 32.0f;
        auto& b = list.add<Button>("Feat" + std::to_string(i), "", Rect{x, y, 30, 30}, Font{12, false});
        b.add<Sprite>("sprite", is_markup_safe_path(e.sprite) ? e.sprite : "", Vec2{26, 26}).position = {2, 2};
        auto& mark = b.add<Sprite>("unlocked", "Pev_Sprite/Environment/AstrolithExit.png", Vec2{10, 10});
        mark.position = {20, 0};
        mark.visible = e.unlocked;
        b.on_pressed = [this, i] {
            ctx_.sound.new_sound("Hover");
            select(i);
        };
        b.on_enter = [this, i] { hover(i); };
        b.on_exit = [this, i] {
            // Clears the hover only while it still belongs to this button; if the neighbour's
            // enter arrives before this exit, the newer hover stays.
            if (hovered_ == i) hover(std::nullopt);
        };
        buttons_.push_back(&b);
    }
    // When the feats table is empty the list starts with a prestige class or nothing, and the
    // screen opens with no selection.
    if (!entries_.empty() && entries_.front().type == "feat") selected_ = 0;

    add<Panel>("DetailPanel", Rect{400, 56, 600, 460}, Color{18, 18, 26, 255}, Color{44, 44, 60, 255});
    detail_label_ = &add<RichLabel>("Detail", "", Vec2{576, 440}, Font{15, false});
    detail_label_->position = {412, 68};
    // Needs detail_label_ and the buttons in place, because it writes through both.
    update_selected();

    tally_ = feat_view::tally(entries_);
    auto& tally = add<RichLabel>("Tally", tally_, Vec2{980, 24}, Font{16, false});
    tally.position = {24, 20};

    auto& clear = add<Button>("Clear", "Clear", Rect{24, 546, 120, 40}, Font{16, false});
    clear.on_enter = [this] { clear_hovered(true); };
    clear.on_exit = [this] { clear_hovered(false); };
    auto& q = add<Button>("Quit", "Back", Rect{880, 546, 120, 40}, Font{16, false});
    q.on_pressed = [this] { quit(); };
    q.on_enter = [this] { ctx_.sound.new_sound("Hover"); };
    setup_deckbuttons();
}

float FeatsScreen::brightness_of(size_t i) const {
    return feat_view::brightness(entries_[i], selected_ == i || hovered_ == i);
}

void FeatsScreen::write_detail(const std::string& text) {
    detail_ = text;
    detail_label_->set_text(text);
}

// Hover outranks selection for the detail text, and clearing the hover brings the selected entry
// back. With neither set the text stays as it was.
void FeatsScreen::update_selected() {
    const std::optional<size_t> shown = hovered_ ? hovered_ : selected_;
    if (shown) write_detail(feat_view::detail(entries_[*shown], *ctx_.s.tables));
    for (size_t i = 0; i < buttons_.size(); ++i) {
        // Adding 0.5 rounds to the nearest value when the cast cuts the fraction: brightness 1,
        // 0.6 and 0.2 become 255, 153 and 51.
        const auto v = static_cast<uint8_t>(brightness_of(i) * 255.0f + 0.5f);
        buttons_[i]->modulate = Color{v, v, v, 255};
    }
}

void FeatsScreen::select(size_t index) {
    if (index >= entries_.size()) return;
    selected_ = index;
    update_selected();
}

// An empty index clears the hover, while one past the end is ignored and leaves the current hover
// alone.
void FeatsScreen::hover(std::optional<size_t> index) {
    if (index && *index >= entries_.size()) return;
    hovered_ = index;
    update_selected();
    ctx_.sound.new_sound("Hover");
}

void FeatsScreen::cycle_selection() {
    if (entries_.empty()) return;
    // Steps by one and wraps: with 10 entries, 9 goes to 0. Having no selection also leads to 0. A
    // hovered entry keeps the detail panel meanwhile.
    selected_ = selected_ && *selected_ + 1 < entries_.size() ? *selected_ + 1 : 0;
    ctx_.sound.new_sound("Hover");
    update_selected();
}

// The note replaces the detail text for as long as the pointer is on the button; selection is
// untouched, so update_selected can restore the text on leaving.
void FeatsScreen::clear_hovered(bool on) {
    const bool any = std::any_of(entries_.begin(), entries_.end(), [](const FeatEntry& e) { return e.unlocked; });
    if (on) write_detail(any ? kClearNoteAchieved : kClearNote);
    else update_selected();
}

// The Back button and the quit key both come through here, so the one gate sees each request to
// leave.
bool FeatsScreen::quit() { return gate_.request(ctx_, links_, "first", false); }

// The outer index of grid_ is the column, with its buttons from top to bottom. With 13 entries,
// column 0 holds 0 and 11, column 1 holds 1 and 12. The extra last column holds Quit, so this has
// to run after that button is added.
void FeatsScreen::setup_deckbuttons() {
    grid_.assign(feat_view::kPerRow + 1, {});
    for (size_t i = 0; i < buttons_.size(); ++i) grid_[static_cast<size_t>(entries_[i].index_x)].push_back(buttons_[i]);
    grid_.back() = {find_as<Button>("Quit")};
    // The pad cursor waits on the first entry; the pointer stays where it is.
    if (!buttons_.empty()) ctx_.tree.pointer().focus = buttons_.front()->ref();
}

void FeatsScreen::update(double) { keys_in_.frame(ctx_.tree.input(), !gate_.disabled); }

void FeatsScreen::input(InputEvent& ev) {
    if (!ev.pressed || ev.echo || ev.consumed || ev.action.empty() || gate_.disabled) return;
    // The event is consumed only when the key handler used it, leaving other actions to whoever
    // reads the event next.
    if (keys_in_.input(ev, ctx_.tree.input(), ctx_.s.settings->get_text("gamepad_mode") == "full")) ev.consume();
}

// Markup is stripped from the texts, and a missing selection or hover is written as null, so a
// reader can tell it from a title.
void FeatsScreen::state(Json& out) const {
    Json list = Json::array();
    for (size_t i = 0; i < entries_.size(); ++i)
        list.push_back(Json{{"title", entries_[i].title},
                            {"type", entries_[i].type},
                            {"unlocked", entries_[i].unlocked},
                            {"brightness", brightness_of(i)}});
    Json j = Json::object();
    j["tally"] = strip_bbcode(tally_);
    j["entries"] = list;
    j["selected"] = selected_ ? Json(entries_[*selected_].title) : Json();
    j["hovered"] = hovered_ ? Json(entries_[*hovered_].title) : Json();
    j["detail"] = strip_bbcode(detail_);
    j["disabled"] = gate_.disabled;
    out["feats"] = j;
}

std::unique_ptr<Screen> make_feats_screen(GameContext& ctx, MenuLinks links) {
    return std::make_unique<FeatsScreen>(ctx, std::move(links));
}

}  // namespace quelm
