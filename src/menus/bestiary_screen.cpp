/*
 * Lists the enemy kinds as a grid of buttons and writes the kind in view as markup text, with a
 * portrait and one button per ability. The beast_view functions turn table records into lists and
 * strings; the screen owns the widgets. The constructor fills kinds_ and the entries in the same
 * order, so one index serves both. A change of the selected or pointed-at entry goes through
 * update_selected, which replaces the ability buttons before the pad grid is laid over them.
 * Pointing at an ability replaces the kind's text until the pointer leaves, and then the selected
 * kind is written again.
 */
#include "menus/bestiary_screen.h"

#include <algorithm>
#include <cmath>

#include "board/continent.h"
#include "display/sound_director.h"
#include "board/tile_world.h"
#include "core/data_tables.h"
#include "core/current_level.h"
#include "core/services.h"
#include "core/text.h"
#include "menus/creation_texts.h"
#include "menus/save_run.h"
#include "platform/widgets.h"
#include "core/ui_state.h"

namespace quelm {

namespace beast_view {

namespace {

// Resistances print in this order, not in the order of the kind's own map. A type missing from
// this list is not shown, even when a kind has a value for it.
constexpr const char* kResistOrder[] = {"slash", "blunt",     "pierce", "fire",    "ice",  "poison",
                                        "lightning", "death", "psychic", "astral", "blood"};

using creation_text::num;

// Numbers kept as a list are shown by their first value; an empty list reads as 0.
double first(const std::vector<double>& v) { return v.empty() ? 0 : v.front(); }

// Labels must match the cycle list exactly, and some differ from the caption on screen: damage is
// looked up as "hit" and life as "hp".
bool grows(const UnitType& k, const char* label) {
    return std::find(k.cycle.begin(), k.cycle.end(), label) != k.cycle.end();
}

std::string cycle_mark(const UnitType& k, const char* label) {
    return grows(k, label) ? " [color=#af40af]+ cycle[/color]" : "";
}

}  // namespace

// The result points into the enemy table, so it outlives the tiles but not the table. A null
// next_tiles means no filter, while an empty vector filters out every kind.
std::vector<const UnitType*> kinds(const DataTables& t, const std::vector<TileWorld*>* next_tiles) {
    std::vector<const UnitType*> out;
    // Dereferences next_tiles, so the loop below tests the pointer before calling it. Tile units
    // are matched to table kinds by title, not by address.
    auto sighted = [next_tiles](const std::string& title) {
        for (const TileWorld* tile : *next_tiles) {
            if (!tile) continue;
            if (tile->boss && tile->boss->title == title) return true;
            for (const UnitType& e : tile->enemies)
                if (e.title == title) return true;
        }
        return false;
    };
    for (const UnitType& k : t.enemy_table.enemy_data)
        if (k.tier > 0 && (!next_tiles || sighted(k.title))) out.push_back(&k);
    return out;
}

std::string realm_phrase(double tier, bool boss) {
    if (tier == 99) return "[color=#B0E0E6]hollow bell[/color]";
    struct Realm {
        const char* boss;
        const char* land;
    };
    // Indexed by the whole tier minus one. A row without a land uses its boss name for wanderers
    // too: tier 7 without the boss flag reads "...wanders the blood-void".
    static const Realm kRealms[] = {
        {"[color=#00ff70]green tower[/color]", "[color=#00ff70]early[/color] lands"},
        {"[color=#8000af]violet tower[/color]", "[color=#8000af]middle[/color] lands"},
        {"[color=#ff5030]red tower[/color]", "[color=#ff5030]late[/color] lands"},
        {"[color=#ff90a0]obelisk[/color]", "[color=#ff90a0]final[/color] lands"},
        {"[color=#8030ff]astrolith[/color]", "[color=#9000a0]void[/color]"},
        {"[color=#ffff80]mind-warren[/color]", nullptr},
        {"[color=#ff2020]blood-void[/color]", nullptr},
        {"[color=#30af50]forbidden trod[/color]", nullptr},
        {"[color=#5070ff]blue tower[/color]", nullptr},
        {"[color=#ff00a0]astral swamps[/color]", nullptr},
        {"[color=#B0E0E6]hollow bell[/color]", nullptr},
    };
    // The verb depends on both arguments: a boss of tier 2 "inhabits the violet tower", a boss of
    // tier 6 "rules the mind-warren", and an ordinary kind "wanders" at any tier.
    std::string s = !boss ? "[color=#707070]...wanders the "
                          : tier < 5 ? "[color=#707070]...inhabits the [/color]" : "[color=#707070]...rules the [/color]";
    // A fractional tier falls to the realm below it, so 3.5 gives row 2, the red tower. The range
    // check keeps the index inside the table; tier 0 or 12 leaves the phrase without a place.
    const double w = std::trunc(tier);
    if (w >= 1 && w <= 11) {
        const Realm& r = kRealms[static_cast<size_t>(w) - 1];
        s += boss || !r.land ? r.boss : r.land;
    }
    return s;
}

std::string description(const UnitType& k) {
    return k.name_color + "[color=#c0c0c0]\n\n" + k.description + "\n" + realm_phrase(k.tier, k.boss);
}

std::string stats(const UnitType& k) {
    // Block is the third value of deflect; a shorter list shows 0.
    const double block = k.deflect.size() > 2 ? k.deflect[2] : 0;
    std::string s = "[color=#c0c0c0]";
    s += "     [color=#ff8080]" + num(k.hp) + "[/color] Life" + cycle_mark(k, "hp");
    s += "\n     [color=#20ff20]" + num(k.speed) + "[/color] Speed, " + num(k.speedmin.value_or(k.speed)) + " min" +
         cycle_mark(k, "speed");
    s += "\n     [color=#b0b0b0]" + num(k.range_attack) + "[/color] range, " + translate::damage_type(k.dmgtype) +
         " damage";
    // Accuracy, damage and dodge are shown at ten times the table's value, so a stored 7 reads 70.
    // Block and armor are shown unscaled.
    s += "\n     [color=#ffa050]" + num(10 * first(k.accuracy)) + "[/color] Accuracy" + cycle_mark(k, "accuracy");
    s += "\n     [color=#ff8030]" + num(10 * first(k.damage)) + "[/color] Damage" + cycle_mark(k, "hit");
    s += "\n     [color=#50ffff]" + num(10 * first(k.dodge)) + "[/color] Dodge" + cycle_mark(k, "dodge");
    s += "\n     [color=#5050ff]" + num(block) + "[/color] Block" + cycle_mark(k, "block");
    s += "\n     [color=#5050ff]" + num(k.arm) + "[/color] Armor" + cycle_mark(k, "armor");
    std::string resists;
    for (const char* type : kResistOrder) {
        auto it = k.resist.find(type);
        // Zero counts as no resistance, but a negative value passes and is printed with its sign.
        if (it == k.resist.end() || it->second == 0) continue;
        resists += "     " + translate::value_to_color(it->second) + num(it->second) + "% [/color]" +
                   translate::damage_type(type) + "\n";
    }
    // A kind without resistances shows no empty heading.
    if (!resists.empty()) s += "\n\n[color=#707070]Resists:[/color]\n\n" + resists;
    return s;
}

std::vector<const Trait*> abilities(const UnitType& k, const DataTables& t) {
    std::vector<const Trait*> out;
    // Keys without a trait record are dropped here, so the pointers handed on are never null.
    for (const std::string& key : k.abilities)
        if (key != "none")
            if (const Trait* a = t.generic_table.trait_data.find(key)) out.push_back(a);
    return out;
}

std::string ability_description(const Trait& a, const DataTables& t) {
    return "[color=#c0c0c0]" + a.Name + "\n\n" + a.Description_Unit + creation_text::effect_block(a.reference, t);
}

}  // namespace beast_view

BestiaryScreen::BestiaryScreen(GameContext& ctx, MenuLinks links, const std::string& opened_from)
    : CompendiumScreen(ctx, std::move(links), opened_from, false, Tint3{}) {
    name = "Bestiary";
    Services& s = ctx_.s;
    // This is a reference into the shared UI state: writing "none" forgets the sighted kind there
    // as well, so an old sighting cannot carry over when the screen opens from elsewhere.
    std::string& sighted = s.ui->bestiary_selected;
    if (opened_from != "game") sighted = "none";
    sighting_ = sighted != "none";
    header_ = sighting_ ? beast_view::kSightingHeader : beast_view::kHeader;
    add<RichLabel>("Header", header_, Vec2{440, 24}, Font{18, false}).position = {24, 24};

    std::vector<TileWorld*> next;
    if (sighting_) next = ctx_.continent.get_next_tiles();
    // The tiles are needed only during this call, since the kinds point into the tables. That is
    // why a local vector is enough.
    kinds_ = beast_view::kinds(*s.tables, sighting_ ? &next : nullptr);
    std::vector<CompendiumEntry> list;
    for (const UnitType* k : kinds_) list.push_back(CompendiumEntry{"unit", k->title, k->sprite, {}, 0, {}});
    compendium::place(list, 0, beast_view::kPerRow, 0);

    marker_ = &list_->add<Panel>("Marker", Rect{0, 0, 30, 30}, Color{0, 0, 0, 0}, Color{255, 255, 160, 255});
    portrait_sprite_ = &add<Sprite>("Portrait", "", Vec2{96, 96});
    portrait_sprite_->position = {24, 420};
    ability_sprite_ = &add<Sprite>("AbilityPicture", "", Vec2{48, 48});
    ability_sprite_->position = {132, 420};
    abilities_node_ = &add<Node>("Abilities");
    abilities_node_->position = {440, 64};
    stats_label_ = &add<RichLabel>("Stats", "", Vec2{496, 230}, Font{14, false});
    stats_label_->position = {492, 296};

    build(std::move(list), beast_view::kPerRow);
    // build has already selected entry 0; the sighted title overrides that, and without a match
    // the first entry stays selected.
    if (sighting_)
        for (size_t i = 0; i < kinds_.size(); ++i)
            if (kinds_[i]->title == sighted) selected_ = i;
    // Comes last because it writes to the marker, portrait, stats and ability widgets created
    // above.
    update_selected();
}

void BestiaryScreen::set_stats(const std::string& text) {
    stats_ = text;
    stats_label_->set_text(text);
}

std::string BestiaryScreen::detail_of(size_t i) const { return beast_view::description(*kinds_[i]); }

// Appends to abilities_ and ability_buttons_, so both must be empty on entry; update_selected
// clears them. The index is read before the push, which keeps button Ability2 paired with
// abilities_[2].
void BestiaryScreen::show_kind(const UnitType& k) {
    portrait_ = is_markup_safe_path(k.sprite) ? k.sprite : "";
    portrait_sprite_->texture = portrait_;
    ability_picture_.clear();
    ability_sprite_->texture.clear();
    ability_sprite_->visible = false;
    set_stats(beast_view::stats(k));
    for (const Trait* a : beast_view::abilities(k, *ctx_.s.tables)) {
        const size_t i = abilities_.size();
        abilities_.push_back(*a);
        auto& b = abilities_node_->add<Button>("Ability" + std::to_string(i), "", Rect{0, static_cast<float>(i * 32), 30, 30},
                                               Font{12, false});
        b.add<Sprite>("sprite", is_markup_safe_path(a->sprite) ? a->sprite : "", Vec2{26, 26}).position = {2, 2};
        b.on_enter = [this, i] { hover_ability(i); };
        b.on_exit = [this] { leave_ability(); };
        ability_buttons_.push_back(&b);
    }
}

void BestiaryScreen::update_selected() {
    // The buttons may be the ones whose pointer handler runs this: they go at the frame's end.
    for (Button* b : ability_buttons_) b->queue_free();
    ability_buttons_.clear();
    abilities_.clear();
    if (selected_) marker_->position = entries_[*selected_].at;
    // The pointed-at entry wins over the selected one for the text, while the marker stays on the
    // selection.
    const std::optional<size_t> shown = hovered_ ? hovered_ : selected_;
    if (shown) {
        write_detail(detail_of(*shown));
        show_kind(*kinds_[*shown]);
    }
    retint();
    // The last grid column holds the ability buttons just replaced, so the grid has to be rebuilt
    // each time or it would keep pointers to buttons about to be freed.
    setup_deckbuttons();
}

void BestiaryScreen::hover_ability(size_t index) {
    // Guards against an index from a button built for a kind with more abilities than the one now
    // shown.
    if (index >= abilities_.size()) return;
    const Trait& a = abilities_[index];
    ability_picture_ = is_markup_safe_path(a.sprite) ? a.sprite : "";
    ability_sprite_->texture = ability_picture_;
    ability_sprite_->visible = !ability_picture_.empty();
    if (selected_) {
        portrait_ = is_markup_safe_path(kinds_[*selected_]->sprite) ? kinds_[*selected_]->sprite : "";
        portrait_sprite_->texture = portrait_;
    }
    write_detail(beast_view::ability_description(a, *ctx_.s.tables));
    set_stats("");
    play("Hover");
}

void BestiaryScreen::leave_ability() {
    // Dropping the hovered entry first makes update_selected fall back to the selected kind and
    // restore its text and numbers.
    hovered_.reset();
    update_selected();
    play("Hover");
}

std::vector<Button*> BestiaryScreen::last_column() {
    std::vector<Button*> col{find_as<Button>("Quit")};
    col.insert(col.end(), ability_buttons_.begin(), ability_buttons_.end());
    return col;
}

Vec2 BestiaryScreen::marker_at() const { return marker_->position; }

void BestiaryScreen::state(Json& out) const {
    CompendiumScreen::state(out);
    Json& j = out["bestiary"];
    j["sighting"] = sighting_;
    j["header"] = textstrip::strip_bbcode(header_);
    j["stats"] = textstrip::strip_bbcode(stats_);
    Json names = Json::array();
    for (const Trait& a : abilities_) names.push_back(a.title);
    j["abilities"] = names;
}

std::unique_ptr<Screen> make_bestiary_screen(GameContext& ctx, MenuLinks links, const std::string& opened_from) {
    return std::make_unique<BestiaryScreen>(ctx, std::move(links), opened_from);
}

}  // namespace quelm
