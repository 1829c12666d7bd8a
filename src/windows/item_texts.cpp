/*
 * Builds the tagged text the inventory window shows for items, traits, buffs and the player's
 * stats. write_description is the dispatcher: it takes the label under the cursor, finds the first
 * kind of thing that label matches, calls the matching describe function and fills in title, icon
 * and frame. Short readouts come from get_info_string and describe_total_info instead. Abilities
 * and effects are resolved through the two TextLookups callbacks, and a failed lookup drops that
 * section instead of failing the whole text. Apart from two constant tables nothing is kept
 * between calls, so a caller has to ask again after the player changes.
 */
#include "windows/item_texts.h"

#include <cmath>
#include <map>

#include "board/player.h"
#include "core/data_tables.h"
#include "core/text.h"
#include "display/hover.h"
#include "board/equipment.h"

namespace quelm {

// Both callbacks hold a pointer to the tables and copy nothing, so the tables must outlive the
// returned lookups and everything that stores them.
TextLookups lookups_from(const DataTables& tables) {
    const DataTables* t = &tables;
    return {[t](const std::string& k) { return t->generic_table.trait_data.find(k); },
            [t](const std::string& k) { return t->buff_table.buff_data.find(k); }};
}

// Fixes the order in which resistances are listed for items and for the player. The average in
// get_info_string divides by the size of this list, so a new entry changes that number as well as
// adding a line. The list is built once, and the returned reference stays valid for the rest of
// the program.
const std::vector<std::string>& resist_order() {
    static const std::vector<std::string> kOrder{"slash", "blunt",   "pierce", "fire",   "ice",  "poison",
                                                 "lightning", "death", "psychic", "astral", "blood"};
    return kOrder;
}

namespace {

// An item lists only the types it affects; a type without an entry counts as 0.
double resist_of(const Item& item, const std::string& type) {
    auto it = item.resist.find(type);
    return it == item.resist.end() ? 0 : it->second;
}

// Every line starts with its own newline, so an item without resistances adds an empty string and
// no stray blank line.
std::string resist_lines(const Item& item) {
    std::string t;
    for (const std::string& type : resist_order()) {
        const double v = resist_of(item, type);
        // Only exact zero is skipped. Negative values are printed too, since a penalty matters to
        // the player.
        if (v == 0) continue;
        t += "\n" + translate::damage_type_to_color(type) + "Resist " + "[/color]" + translate::damage_type(type) +
             translate::value_to_color(v) + " " + fmt_num(v) + "%" + "[/color]";
    }
    return t;
}

// Gives an empty string when the trait names no buff, when no buff lookup is set, or when the
// lookup finds nothing. The lookup is tested before the call because calling an empty
// std::function throws.
std::string effect_text(const Trait& tr, const TextLookups& look) {
    if (tr.reference == "none" || tr.reference.empty() || !look.buff) return "";
    const Buff* b = look.buff(tr.reference);
    if (!b) return "";
    // The buff's color field has to hold an opening tag, because the closing tag is written right
    // after the name. describe_buff relies on the same thing.
    return "\n\n[color=#707070]Effect[/color]\n" + b->color + b->name + ": [/color]" + b->description;
}

// The abilities of an item; `armor` picks the plain description and the long note.
std::string ability_lines(const Player& p, const Item& item, const TextLookups& look, bool armor) {
    std::string t;
    // Without a trait lookup no key can be resolved, so the whole ability section is left out.
    if (!look.generic_trait) return t;
    for (const std::string& key : item.abilities) {
        // Both the word "none" and an empty string mark an unused ability entry. A key the lookup
        // does not know is skipped below in the same way, so one bad entry does not hide the
        // others.
        if (key == "none" || key.empty()) continue;
        const Trait* tr = look.generic_trait(key);
        if (!tr) continue;
        t += "\n[img]" + tr->sprite + "[/img]";
        t += (armor ? "\n" : "\n[color=#c0c0c0]") + tr->Description;
        t += effect_text(*tr, look);
        // The duplicate check goes by the trait's title, not by the key stored on the item. The
        // note therefore appears on each item whose ability resolves to a title in the player's
        // duplicate set.
        if (p.traits_duplicate.count(tr->title))
            t += armor ? "\n[color=#c07070]You are receiving this trait from multiple items, but its effect only "
                         "applies once.[/color]"
                       : "\n[color=#c07070]*Redundant[/color]";
        t += "\n";
    }
    return t;
}


}  // namespace

// A null item means a bare fist, which gets fixed Accuracy and Hit figures and has no weight,
// size, resistance or ability sections.
std::string describe_weapon(const Player& p, const Item* w, const TextLookups& look) {
    std::string t;
    if (w) {
        // Accuracy and hit are stored at a tenth of the displayed scale: an acc of 7.5 is shown as
        // 75. Block is shown unscaled.
        t += "\n[color=#ffa050]" + fmt_num(10 * w->acc) + " [color=#a0a0a0]Accuracy[/color][/color]";
        t += "\n[color=#ff8030]" + fmt_num(10 * w->dmg) + " [color=#a0a0a0]Hit[/color][/color] " +
             translate::damage_type(w->dmgtype);
        t += "\n[color=#5050ff]" + fmt_num(w->arm) + " [color=#a0a0a0]Block[/color][/color]";
    } else {
        t += "\n[color=#ffa050]75[/color] [color=#a0a0a0]Accuracy[/color]";
        t += "\n[color=#ff8030]10[/color] [color=#a0a0a0]Hit[/color] [color=#af8f50]Blunt[/color]";
    }
    t += "\n";
    // This call and the range call below run for a bare fist too, so both must accept a null item.
    if (translate::is_bare_fist(w)) t += translate::get_bare_fist_text() + "\n";
    t += "\n" + std::to_string(p.get_range_attack(w)) + "[/color] [color=#a0a0a0]Range[/color] \n";
    if (w) {
        t += "\n[color=#ff0000]" + fmt_num(w->weight) + " [/color][color=#a0a0a0]Encumbrance[/color]";
        t += "\n[color=#ff0000]" + fmt_num(w->size) + " [/color][color=#a0a0a0]Weapon Size[/color]";
        t += "\n" + resist_lines(*w);
        t += translate::get_shield_or_aoe_text(*w);
    }
    t += "\n";
    if (w) t += ability_lines(p, *w, look, false);
    return (w ? w->name : std::string("[color=#ffff50]Bare Fist[/color]")) + "\n" + t;
}

std::string describe_armor(const Player& p, const Item* a, const TextLookups& look) {
    // An empty slot gives no text here; write_description handles that case itself with
    // empty_slot_text.
    if (!a) return "";
    std::string t = a->name;
    t += "\n\n[color=#5050ff]+" + fmt_num(a->arm) + " [color=#a0a0a0]Armor[/color][/color]\n";
    t += "\n[color=#ff0000]+" + fmt_num(a->weight) + " [color=#a0a0a0]Encumbrance[/color][/color]";
    // Only a positive value gets the red color and a written plus sign. Zero and negative values
    // are green, and a minus sign comes from the number itself.
    if (a->inflex > 0)
        t += "\n[color=#ff0000]+" + fmt_num(a->inflex) + " [color=#a0a0a0]Inflexibility[/color][/color]";
    else
        t += "\n[color=#50ff50]" + fmt_num(a->inflex) + "[/color] [color=#a0a0a0]Inflexibility[/color]";
    t += "\n" + resist_lines(*a) + "\n";
    t += ability_lines(p, *a, look, true);
    return t;
}

std::string describe_trait(const Trait& tr, const TextLookups& look) {
    std::string t = tr.Name + "\n\n";
    // Generic traits are labelled by their organize group, with Item as the fallback for any other
    // value, and show a level only if they are levelable. The rest always show element and level,
    // and end with the element's resistance text.
    if (tr.generic) {
        if (tr.organize == "racial") t += "[color=#808080]Culture[/color]\n";
        else if (tr.organize == "class") t += "[color=#808080]Class[/color]\n";
        else if (tr.organize == "god") t += "[color=#808080]Religion[/color]\n";
        else if (tr.organize == "prestige") t += "[color=#808080]Prestige class[/color]\n";
        else t += "[color=#808080]Item[/color]\n";
        if (tr.levelable) t += "[color=#808080]Level [/color]" + fmt_num(tr.Level);
    } else {
        t += translate::element(tr.Element) + "[color=#808080] element[/color]" + "\n\n[color=#808080]Level [/color]" +
             fmt_num(tr.Level);
    }
    t += "\n\n" + tr.Description;
    t += effect_text(tr, look);
    if (!tr.generic) t += "\n\n\n\n\n" + translate::element_to_resist_description(tr.Element);
    return t;
}

std::string describe_buff(const Buff& b) {
    return b.color + b.name + "[/color]" + "\n\n" + "[color=#808080]Effect[/color]" + "\n\n" + b.description;
}

std::string describe_info(const Json& record, const Player& p) {
    std::string t = json_str(record, "description", "") + "\n\n";
    // The resistances record is the one entry with live numbers added to its stored description.
    // Unlike resist_lines, it prints types at 0 as well, so the player sees the full list.
    if (json_str(record, "title", "") == "resistances")
        for (const std::string& type : resist_order()) {
            const double v = p.get_resist(type);
            t += "\n" + translate::damage_type(type) + translate::value_to_color(v) + " " + fmt_num(v) + "%" + "[/color]";
        }
    return t;
}

// Long form of the three states, always one sentence per state. describe_total_info makes the same
// three tests for the one-line form, so a new state or a changed condition has to be made in both.
std::string describe_states(const Player& p) {
    std::string t = "\n\n[color=#707070]";
    t += is_two_handing(p) ? "[color=#ffff50]Two-handing[/color]: your Off-hand is empty and supports your Main-hand, "
                             "adding Hit and Accuracy"
                           : "[color=#50ffff]Single-handing[/color]: your Off-hand holds a weapon, or your Main-hand "
                             "is a bare fist; you attack with both hands";
    t += is_encumbered(p) ? "\n\n[color=#ff0000]Encumbered[/color]: your Speed and Dodge are reduced because your "
                            "Encumbrance is higher than your Strength"
                          : "\n\n[color=#00ff00]Unencumbered[/color]: your Encumbrance is lower than or equal to your "
                            "Strength, and accrues no penalty";
    t += is_inflexible(p) ? "\n\n[color=#ff0000]Inflexible[/color]: your Inflexibility is above 1, usually due to "
                            "certain equipped armor; your Speed and Willpower damage bonus are heavily penalized, "
                            "while your Block is raised"
                          : "\n\n[color=#00ff00]Flexible[/color]: your Inflexibility is at 1 and accrues no penalty";
    return t;
}

std::string describe_total_info(const Player& p) {
    std::string t = is_two_handing(p) ? "[color=#ffff50]Two-handing[/color]" : "[color=#50ffff]Single-handing[/color]";
    t += is_encumbered(p) ? "[color=#707070],[/color] [color=#ff0000]Encumbered[/color]"
                          : "[color=#707070],[/color] [color=#00ff00]Unencumbered[/color]";
    t += is_inflexible(p) ? "[color=#707070],[/color] [color=#ff0000]Inflexible[/color]"
                          : "[color=#707070],[/color] [color=#00ff00]Flexible[/color]";
    return t;
}

std::string empty_slot_text(const std::string& slot) {
    static const std::map<std::string, std::string> kNaked{
        {"head", "Head"}, {"chest", "Chest"}, {"hand", "Arm"}, {"leg", "Leg"}};
    auto it = kNaked.find(slot);
    // Only the four armor slots have a text, and the hand slot reads "Naked Arm". Any other label
    // gives an empty string.
    return it == kNaked.end() ? "" : "[color=#c0c0c0]Naked " + it->second + "[/color]";
}

std::string get_info_string(const Json& record, const Player& p, const LoweredFn& lowered) {
    const std::string title = json_str(record, "title", "");
    // The callback may be unset, in which case no stat counts as lowered.
    auto low = [&](const char* stat) { return lowered && lowered(stat); };
    // Red replaces the stat's own color when the caller reports a penalty; the value itself is not
    // changed.
    auto coloured = [&](const char* own, bool red, const std::string& v) {
        return std::string(red ? "[color=#ff0000]" : own) + v + "[/color]";
    };
    // While two-handing, the off hand makes no attack of its own, so both second-hand readouts
    // show a dash instead of numbers.
    const bool two = is_two_handing(p);
    std::string t;
    if (title == "STR") t = fmt_num(p.get_total_STR());
    else if (title == "DEX") t = fmt_num(p.get_total_DEX());
    else if (title == "WIL") t = fmt_num(p.get_total_WIL());
    else if (title == "attack") t = coloured("[color=#ffa050]", low("attack"), whole_text(p.get_ACC_total(p.main())));
    else if (title == "damage") t = coloured("[color=#ff8030]", low("damage"), whole_text(p.get_DMG_total(p.main())));
    else if (title == "attack2")
        t = two ? "[color=#c0c0c0] - [/color]"
                : coloured("[color=#ffa050]", low("attack"), whole_text(p.get_ACC_total(p.off())));
    else if (title == "damage2")
        t = two ? "[color=#c0c0c0] - [/color]"
                : coloured("[color=#ff8030]", low("damage"), whole_text(p.get_DMG_total(p.off())));
    else if (title == "life")
        t = "[color=#ff8080]" + fmt_num(p.HP) + "[/color] [color=#707070]/" + fmt_num(p.HP_max) + "[/color]";
    else if (title == "speed")
        t = coloured("[color=#20ff20]", is_encumbered(p) || is_inflexible(p) || low("speed"), whole_text(p.get_SPEED())) +
            "[color=#707070] (" + whole_text(p.get_SPEED_min()) + ")[/color]";
    else if (title == "resistances") {
        // Shows the plain average over all listed types, with untouched types counting as 0. With
        // 100 against fire and 10 against ice, the sum of 110 over 11 types gives 10%. The color
        // is picked from the mean before it is turned into whole-number text.
        double sum = 0;
        for (const std::string& type : resist_order()) sum += p.get_resist(type);
        const double mean = sum / static_cast<double>(resist_order().size());
        t = "[color=#a0a0a0]~" + translate::value_to_color(mean) + whole_text(mean) + "%";
    } else if (title == "armor") t = coloured("[color=#5050ff]", low("armor"), whole_text(p.get_ARM()));
    else if (title == "block")
        t = std::string(low("block") ? "[color=#ff0000]" : "[color=#5050ff]") + "[color=#707070]" +
            whole_text(p.get_block_chance()) + "%[/color] " + whole_text(p.get_block_strength()) + "[/color]";
    else if (title == "dodge") t = coloured("[color=#50ffff]", is_encumbered(p) || low("dodge"), whole_text(p.get_DEF_total()));
    else if (title == "encumbrance")
        t = std::string(p.get_total_weight() <= p.get_total_STR() ? "[color=#00ff00]" : "[color=#ff0000]") +
            whole_text(p.get_total_weight()) + "[/color] [color=#707070]" + fmt_num(p.get_total_STR()) + " STR";
    else if (title == "inflex") {
        // Exactly 1 still counts as fine and stays green; the warning mark appears only above it.
        const double v = p.get_total_inflex();
        t = v > 1 ? "[color=#ff0000]" + whole_text(v) + " ![/color]" : "[color=#50ff50]" + whole_text(v) + "[/color]";
    } else if (title == "weaponsize") {
        // Any total above 0 is shown as a penalty in red.
        const double v = p.get_total_weapon_size();
        t = std::string(v > 0 ? "[color=#ff0000]" : "[color=#50ff50]") + whole_text(v) + "[/color]";
    }
    // A title that matches no branch leaves only the alignment tag, so an unknown record shows as
    // an empty value.
    return "[right]" + t;
}

namespace {
// Buff labels are the buff's title with "buff" appended, so a title of "haste" answers to
// "hastebuff". The first match wins, and the pointer is valid only while the player's buff list
// stays unchanged.
const Buff* find_buff_label(const Player& p, const std::string& label) {
    for (const Buff& b : p.Buffs)
        if (b.title + "buff" == label) return &b;
    return nullptr;
}
// Matches the title field inside each record, not the key it is stored under. A table that is not
// an object gives null, and the result points into the table passed in.
const Json* find_info(const Json& table, const std::string& title) {
    if (!table.is_object()) return nullptr;
    for (auto it = table.begin(); it != table.end(); ++it)
        if (json_str(*it, "title", "") == title) return &*it;
    return nullptr;
}
}  // namespace

// The order of the tests decides what a label means: slots and bag positions come before traits,
// then info records, then buffs. A trait whose title equals a slot label could never be described
// here.
Description write_description(const Player& p, const std::string& hovered, const TextLookups& look,
                              const Json& info_table, bool preview) {
    Description d;
    // Used for real items only. Traits and buffs set an icon but no frame, and a bare fist or an
    // empty slot sets neither.
    auto item_icon = [&](const Item& it) {
        d.icon = it.sprite;
        d.frame = true;
        d.title = "[center]" + it.name;
    };
    if (hovered == "states") {
        d.text = "[color=#707070]States[/color]" + describe_states(p);
    } else if (hovered == "main" || (hovered == "off" && !is_two_handing(p))) {
        // Either hand can be null here, which means a bare fist. The off hand reaches this branch
        // only when not two-handing; otherwise the next branch explains that it supports the main
        // hand.
        const Item* w = hovered == "main" ? p.main() : p.off();
        d.text = describe_weapon(p, w, look);
        if (w) item_icon(*w);
        else d.title = "[center][color=#ffff50]Bare Fist[/color]";
    } else if (hovered == "off") {
        d.text = "[color=#c0c0c0]Support Hand\n\nMain Hand is 'two-handing'";
        d.title = "[center][color=#c0c0c0]Support Hand";
    } else if (const std::optional<Item>* slot = slot_of(p, hovered)) {
        // Two levels are tested: a null pointer from slot_of means the label is no armor slot,
        // while an empty optional means the slot exists but nothing is worn.
        if (*slot) {
            d.text = describe_armor(p, &**slot, look);
            item_icon(**slot);
        } else {
            d.text = empty_slot_text(hovered);
            d.title = "[center][color=#a0a0a0]Empty";
        }
    } else if (auto i = bag_index_of(hovered)) {
        // A bag label past the last item still ends the search here, so it gives no title and no
        // item text. With two items in the bag, index 2 is already out of range.
        if (*i < p.bag.size()) {
            const Item& it = p.bag[*i];
            d.title = "[center]" + it.name;
            // The preview replaces the item's description with the text from write_destroy and
            // keeps the title, but leaves icon and frame unset.
            if (preview) {
                d.text = write_destroy(p, it);
            } else {
                d.text = it.is_weapon() ? describe_weapon(p, &it, look) : describe_armor(p, &it, look);
                item_icon(it);
            }
        }
    } else if (auto tr = p.get_traits().find(hovered); tr != p.get_traits().end()) {
        d.text = describe_trait(tr->second, look);
        d.icon = tr->second.sprite;
    } else if (const Json* info = find_info(info_table, hovered)) {
        d.text = describe_info(*info, p);
    } else if (const Buff* b = find_buff_label(p, hovered)) {
        d.text = describe_buff(*b);
        d.icon = b->icon;
    }
    // The base color goes in front of every result, even when nothing matched, so the text is
    // never an empty string and cannot be used to detect an unknown label.
    d.text = "[color=#c0c0c0]" + d.text;
    return d;
}

}  // namespace quelm
