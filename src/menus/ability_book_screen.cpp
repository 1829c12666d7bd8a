/*
 * Turns the trait tables into a searchable list of powers and prestige classes, with a detail text
 * for the entry shown. The book_view functions make entries and markup from the tables alone, and
 * the screen passes the entries to the compendium base. Entries and buttons share one index, which
 * detail_of and decorate use to get back to the record. The feats and the marker setting must be
 * loaded before the list is built, since decorate reads them.
 */
#include "menus/ability_book_screen.h"

#include <algorithm>

#include "core/data_tables.h"
#include "core/services.h"
#include "core/settings.h"
#include "core/text.h"
#include "menus/creation_texts.h"
#include "platform/widgets.h"
#include "board/prestige.h"

namespace quelm {

namespace book_view {

std::vector<CompendiumEntry> entries(const DataTables& t) {
    std::vector<CompendiumEntry> out;
    for (const Trait& tr : t.power_table.trait_data)
        if (tr.ready) out.push_back(CompendiumEntry{"power", tr.title, tr.sprite, search_fields(tr, false, t), 0, {}});
    const int next_row = compendium::place(out, 0, kPerRow, 0);
    // Remembers where the prestige entries begin, so that the second placement leaves the powers
    // where they are.
    const size_t powers = out.size();
    for (const Trait* tr : t.generic_table.prestige_list)
        if (tr) out.push_back(CompendiumEntry{"prestige", tr->title, tr->sprite, search_fields(*tr, true, t), 0, {}});
    compendium::place(out, powers, kPerRow, next_row + 2);
    return out;
}

// The victorious note depends on the trait's title being in the feats list. A prestige class then
// shows its requirement, a power its cost and element.
std::string detail(const Trait& tr, bool prestige, const DataTables& t, const std::vector<std::string>& feats) {
    std::string s = "[color=#c0c0c0]" + tr.Name;
    if (std::find(feats.begin(), feats.end(), tr.title) != feats.end()) s += "   [color=#707070]~victorious~[/color]";
    s += "\n\n[img]" + tr.sprite + "[/img]";
    if (prestige)
        s += "\n\n" + prestige_requirement_text(tr.title);
    else
        s += "\n\nCost [color=#ffff50]" + creation_text::num(tr.cost) + "[/color], " + translate::element(tr.Element);
    return s + "\n\n" + tr.Description + creation_text::effect_block(tr.reference, t);
}

std::vector<std::string> search_fields(const Trait& tr, bool prestige, const DataTables& t) {
    std::vector<std::string> f{tr.Description};
    // The referenced buff's description is searchable too. A reference of "none", an unknown buff
    // or an empty description adds no field.
    if (tr.reference != "none")
        if (const Buff* b = t.buff_table.buff_data.find(tr.reference); b && !b->description.empty()) f.push_back(b->description);
    f.push_back(tr.Name);
    f.push_back(prestige ? prestige_requirement_text(tr.title) : translate::element(tr.Element));
    return f;
}

}  // namespace book_view

AbilityBookScreen::AbilityBookScreen(GameContext& ctx, MenuLinks links)
    : CompendiumScreen(ctx, std::move(links), "start", true, book_view::kMiss) {
    name = "AbilityBook";
    // The list takes the whole height: the title sits over the detail panel.
    add<RichLabel>("Header", "[color=#c0c0c0]Powers", Vec2{440, 24}, Font{18, false}).position = {492, 22};
    feats_ = ctx_.s.settings->get_list("feats");
    markers_ = ctx_.s.settings->get_bool("victory_markers");
    // Called here and not in the base constructor, where virtual calls would not yet reach this
    // class's overrides.
    build(book_view::entries(*ctx_.s.tables), book_view::kPerRow);
    // The prestige rows start again at the first column: the columns the last power row
    // leaves empty take one empty place, so the pad walks straight down.
    setup_deckbuttons();
    // Counting up to the first other type works because entries() puts all powers first.
    size_t powers = 0;
    while (powers < entries_.size() && entries_[powers].type == "power") ++powers;
    if (powers % book_view::kPerRow != 0 && powers < entries_.size())
        for (size_t x = powers % book_view::kPerRow; x < static_cast<size_t>(book_view::kPerRow) && x + 1 < grid_.size(); ++x) {
            auto& col = grid_[x];
            const auto first_prestige = std::find_if(col.begin(), col.end(), [this, powers](Button* b) {
                const auto it = std::find(buttons_.begin(), buttons_.end(), b);
                return it != buttons_.end() && static_cast<size_t>(it - buttons_.begin()) >= powers;
            });
            if (first_prestige != col.end()) col.insert(first_prestige, nullptr);
        }
    update_selected();
}

// Powers and prestige classes live in different tables, so the entry's type picks the one to
// search. A title not found gives null, which detail_of turns into an empty text.
const Trait* AbilityBookScreen::record(size_t i) const {
    const CompendiumEntry& e = entries_[i];
    return e.type == "power" ? ctx_.s.tables->power_table.trait_data.find(e.title)
                             : ctx_.s.tables->generic_table.trait_data.find(e.title);
}

std::string AbilityBookScreen::detail_of(size_t i) const {
    const Trait* tr = record(i);
    return tr ? book_view::detail(*tr, entries_[i].type == "prestige", *ctx_.s.tables, feats_) : "";
}

void AbilityBookScreen::decorate(Button& b, size_t i) {
    if (entries_[i].type != "prestige") return;
    auto& mark = b.add<Sprite>("victory", "Pev_Sprite/Environment/AstrolithExit.png", Vec2{10, 10});
    mark.position = {20, 0};
    // The mark is added to each prestige button and only hidden when not earned or when markers
    // are switched off.
    mark.visible = markers_ && std::find(feats_.begin(), feats_.end(), entries_[i].title) != feats_.end();
}

bool AbilityBookScreen::victory_mark_shown(size_t i) const {
    // Power buttons have no such child, so they report false.
    const Node* m = buttons_[i]->find_child("victory");
    return m && m->visible;
}

std::unique_ptr<Screen> make_ability_book_screen(GameContext& ctx, MenuLinks links) {
    return std::make_unique<AbilityBookScreen>(ctx, std::move(links));
}

}  // namespace quelm
