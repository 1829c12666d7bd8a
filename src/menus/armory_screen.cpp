/*
 * Lists the weapons and armour from the data tables and shows a picture and a stat text for the
 * one hovered or selected. The armory_view functions choose the items and write their markup and
 * search text. The screen keeps the chosen items in the same order as the compendium's entries and
 * buttons, so one index serves all three. For that reason the items are collected before the list
 * is built, and neither may be reordered alone.
 */
#include "menus/armory_screen.h"

#include "core/data_tables.h"
#include "core/services.h"
#include "core/text.h"
#include "menus/creation_texts.h"
#include "menus/save_run.h"
#include "platform/widgets.h"

namespace quelm {

namespace armory_view {

namespace {

using creation_text::num;

// The void phrase is nested inside the grey rumour text, so its own colour is closed first and the
// grey one on return.
std::string head(const Item& it) {
    std::string s = it.name + "\n\n[color=#707070]" + it.rumor + "..";
    if (from_the_void(it)) s += "found in the [color=#9000a0]void[/color]";
    return s + "[/color]";
}

std::string resistances(const Item& it) {
    std::string s;
    for (const std::string& l : creation_text::resistance_lines(it.resist)) s += "\n" + l;
    return s;
}

// The key "none" stands for no ability and is not looked up. Callers must expect null for it and
// for unknown keys.
const Trait* ability(const DataTables& t, const std::string& key) {
    return key == "none" ? nullptr : t.generic_table.trait_data.find(key);
}

}  // namespace

// Since items() drops rarity 0, a listed item of rarity 1 is an ordinary one and 2 or more comes
// from the void.
bool from_the_void(const Item& it) { return it.rarity >= 2; }

// Weapons come before armour; null slots and rarity 0 are left out. The pointers refer to items
// held elsewhere, which must outlive the list.
std::vector<const Item*> items(const DataTables& t) {
    std::vector<const Item*> out;
    for (const auto* list : {&t.weapon_table.weapons, &t.armor_table.armors})
        for (const Item* it : *list)
            if (it && it->rarity != 0) out.push_back(it);
    return out;
}

std::vector<CompendiumEntry> entries(const std::vector<const Item*>& items, const DataTables& t) {
    std::vector<CompendiumEntry> out;
    for (const Item* it : items) out.push_back(CompendiumEntry{it->type, it->title, it->sprite, search_fields(*it, t), 0, {}});
    compendium::place(out, 0, kPerRow, 0);
    return out;
}

std::string weapon_text(const Item& w, const DataTables& t) {
    std::string s = head(w);
    // Accuracy and hit are shown at ten times the stored value, so an acc of 7 reads 70. Block,
    // range, weight and size are shown as stored.
    s += "\n\n[color=#ffa050]" + num(10 * w.acc) + " [color=#a0a0a0]Accuracy[/color][/color]";
    s += "\n[color=#ff8030]" + num(10 * w.dmg) + " [color=#a0a0a0]Hit[/color][/color] " + translate::damage_type(w.dmgtype);
    s += "\n[color=#5050ff]" + num(w.arm) + " [color=#a0a0a0]Block[/color][/color]\n";
    if (translate::is_bare_fist(&w)) s += translate::get_bare_fist_text() + "\n";
    s += "\n[color=#c0c0c0]" + num(w.range) + "[/color] [color=#a0a0a0]Range[/color] \n";
    s += "\n[color=#ff0000]" + num(w.weight) + " [/color][color=#a0a0a0]Encumbrance[/color]";
    s += "\n[color=#ff0000]" + num(w.size) + " [/color][color=#a0a0a0]Weapon Size[/color]\n";
    s += resistances(w);
    s += translate::get_shield_or_aoe_text(w) + "\n";
    for (const std::string& key : w.abilities)
        if (const Trait* a = ability(t, key))
            s += "\n[img]" + a->sprite + "[/img]\n[color=#c0c0c0]" + a->Description +
                 creation_text::effect_block(a->reference, t) + "\n";
    return s;
}

std::string armor_text(const Item& a, const DataTables& t) {
    std::string s = head(a);
    s += "\n\n[color=#5050ff]+" + num(a.arm) + " [color=#a0a0a0]Armor[/color][/color]\n";
    s += "\n[color=#ff0000]+" + num(a.weight) + " [color=#a0a0a0]Encumbrance[/color][/color]";
    // Only a value above 0 counts as a burden, in red with a plus sign. Zero and below are green
    // and get no added sign.
    if (a.inflex > 0)
        s += "\n[color=#ff0000]+" + num(a.inflex) + " [color=#a0a0a0]Inflexibility[/color][/color]";
    else
        s += "\n[color=#50ff50]" + num(a.inflex) + "[/color] [color=#a0a0a0]Inflexibility[/color]";
    s += "\n" + resistances(a) + "\n[color=#c0c0c0]";
    for (const std::string& key : a.abilities) {
        if (const Trait* ab = ability(t, key))
            s += "\n[img]" + ab->sprite + "[/img]\n" + ab->Description + creation_text::effect_block(ab->reference, t);
        // Added for each key, even one without a trait, so a "none" entry still leaves a line
        // break here, unlike in weapon_text.
        s += "\n";
    }
    return s;
}

std::vector<std::string> search_fields(const Item& it, const DataTables& t) {
    std::vector<std::string> f;
    // When several abilities are found, the last one supplies the searchable description and buff
    // text.
    const Trait* last = nullptr;
    for (const std::string& key : it.abilities)
        if (const Trait* a = ability(t, key)) last = a;
    if (last) {
        f.push_back(last->Description);
        if (last->reference != "none")
            if (const Buff* b = t.buff_table.buff_data.find(last->reference); b && !b->description.empty())
                f.push_back(b->description);
    }
    f.push_back(it.name);
    f.push_back(it.type);
    // Damage type, shield or area text and the bare fist text apply to weapons only, as in
    // weapon_text.
    if (it.is_weapon()) {
        f.push_back(it.dmgtype);
        f.push_back(translate::get_shield_or_aoe_text(it));
        if (translate::is_bare_fist(&it)) f.push_back(translate::get_bare_fist_text());
    }
    return f;
}

}  // namespace armory_view

ArmoryScreen::ArmoryScreen(GameContext& ctx, MenuLinks links, const std::string& opened_from)
    : CompendiumScreen(ctx, std::move(links), opened_from, true, armory_view::kMiss) {
    name = "Armory";
    add<RichLabel>("Header", "[color=#c0c0c0]Armoury", Vec2{440, 24}, Font{18, false}).position = {492, 22};
    items_ = armory_view::items(*ctx_.s.tables);
    picture_sprite_ = &add<Sprite>("Picture", "", Vec2{96, 96});
    picture_sprite_->position = {492, 66};
    // The text goes under the picture.
    detail_label_->position = {492, 172};
    detail_label_->size = {496, 344};
    build(armory_view::entries(items_, *ctx_.s.tables), armory_view::kPerRow);
    setup_deckbuttons();
    // Comes last because the override below writes to picture_sprite_ and reads items_.
    update_selected();
}

std::string ArmoryScreen::detail_of(size_t i) const {
    const Item& it = *items_[i];
    return it.is_weapon() ? armory_view::weapon_text(it, *ctx_.s.tables) : armory_view::armor_text(it, *ctx_.s.tables);
}

void ArmoryScreen::update_selected() {
    CompendiumScreen::update_selected();
    // The hovered entry wins over the selected one. With neither, the last picture stays.
    const std::optional<size_t> shown = hovered_ ? hovered_ : selected_;
    if (!shown) return;
    // A sprite path that is_markup_safe_path refuses gives an empty texture, not the previous
    // item's picture.
    picture_ = is_markup_safe_path(items_[*shown]->sprite) ? items_[*shown]->sprite : "";
    picture_sprite_->texture = picture_;
}

void ArmoryScreen::decorate(Button& b, size_t i) {
    // Each button gets a body, fully transparent at first, and only items from the void have it
    // tinted. void_mark_shown compares that fill, so both must use the same tint.
    auto& body = b.add<Panel>("Body", Rect{0, 0, 30, 30}, Color{0, 0, 0, 0}, Color{0, 0, 0, 0});
    body.z = -1;  // behind the picture
    if (armory_view::from_the_void(*items_[i])) body.fill = body.border = armory_view::kVoidTint;
}

bool ArmoryScreen::void_mark_shown(size_t i) const {
    const auto* body = dynamic_cast<const Panel*>(buttons_[i]->find_child("Body"));
    return body && body->fill == armory_view::kVoidTint;
}

std::unique_ptr<Screen> make_armory_screen(GameContext& ctx, MenuLinks links, const std::string& opened_from) {
    return std::make_unique<ArmoryScreen>(ctx, std::move(links), opened_from);
}

}  // namespace quelm
