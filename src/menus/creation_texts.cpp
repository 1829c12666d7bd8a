/*
 * Builds the markup strings of the character creation screen from the data tables and a player
 * sheet. Small helpers turn a trait, a buff or a resistance map into a piece of text, and the
 * description functions join these pieces for a choice, an equipment slot or a prayer. The
 * functions keep no state between calls, and a key that is "none" or not found in its table adds
 * no text. Where a loaded flag is passed, names are looked up again in the tables, and the saved
 * wording is used, cleaned, only when the lookup fails. The search at the end reads the same
 * trait, gear and prayer records.
 */
#include "menus/creation_texts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/data_tables.h"
#include "core/current_level.h"
#include "core/cycles.h"
#include "core/sheet.h"
#include "core/text.h"
#include "platform/rich_text.h"

namespace quelm {

const char* choice_kind_name(ChoiceKind k) {
    switch (k) {
        case ChoiceKind::Race: return "race";
        case ChoiceKind::Class: return "class";
        case ChoiceKind::God: return "god";
    }
    // Reached only by a value outside the three enumerators, so the function still returns a valid
    // string.
    return "race";
}

namespace creation_text {

namespace {

// Fixes the order of resistance lines whatever the order of the map. A type missing from this list
// is not shown, so a new damage type has to be added here too.
const char* kResistOrder[] = {"slash", "blunt",   "pierce",  "fire",   "ice",  "poison",
                              "lightning", "death", "psychic", "astral", "blood"};

// Resolves a trait key. Null stands for "no trait" as well as "unknown key", so callers test the
// pointer and skip the entry. The result points into the table and is not owned by the caller.
const Trait* generic(const DataTables& t, const std::string& key) {
    if (key.empty() || key == "none") return nullptr;
    return t.generic_table.trait_data.find(key);
}

std::string trait_text(const DataTables& t, const std::string& key) {
    const Trait* tr = generic(t, key);
    if (!tr) return "";
    return tr->Description + effect_block(tr->reference, t);
}

std::string lower(std::string s) {
    // The parameter is unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Expects q in lower case already; only the markup side is folded here. Tags are stripped first so
// that a query such as "color" does not hit the markup itself. An empty q matches any text.
bool found_in(const std::string& q, const std::string& markup) {
    return lower(textstrip::strip_bbcode(markup)).find(q) != std::string::npos;
}

// The trait's Description, its buff's description or its Name holds the text.
bool trait_matches(const std::string& q, const Trait* tr, const DataTables& t) {
    if (!tr) return false;
    if (found_in(q, tr->Description) || found_in(q, tr->Name)) return true;
    // The buff's description is tried last, and only when the trait names one. The lookup goes one
    // step, from trait to buff, and no further.
    if (tr->reference != "none")
        if (const Buff* b = t.buff_table.buff_data.find(tr->reference)) return found_in(q, b->description);
    return false;
}

// Read from the raw record, with an empty string as the fallback, so a choice without this key
// gives an empty line.
std::string start_line(const Choice& c) { return json_str(c.raw, "description_start", ""); }

}  // namespace

// Formats a number without needless decimals: 5.0 gives "5", 2.5 gives "2.5", and 0.1 + 0.2 gives
// "0.3" because fifteen digits hide the rounding error.
std::string num(double v) {
    if (!std::isfinite(v)) return "0";
    // The bound keeps the cast to int64_t in range, where an overflow would be undefined. NaN and
    // infinity have already left above. From 1e15 on, the value takes the "%.15g" form, such as
    // "1e+15".
    if (v == std::trunc(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<int64_t>(v));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

// For text that comes from a save file: its tags are removed first, and what remains is escaped so
// that it is displayed as plain characters instead of being read as markup.
std::string saved_text(const std::string& s) { return escape_markup(textstrip::strip_bbcode(s)); }

// Returns an empty string when there is no buff, so callers can append the result without a check.
// The buff's color field must be an opening tag, since the closing one is added here. The prayer
// flag only moves the colon outside the coloured part.
std::string effect_block(const std::string& reference, const DataTables& t, bool prayer) {
    if (reference.empty() || reference == "none") return "";
    const Buff* b = t.buff_table.buff_data.find(reference);
    if (!b) return "";
    return "\n\n[color=#707070]Effect[/color]\n" + b->color + b->name + (prayer ? "[/color]: " : ": [/color]") +
           b->description;
}

std::vector<std::string> resistance_lines(const Resists& r) {
    std::vector<std::string> out;
    for (const char* type : kResistOrder) {
        auto it = r.find(type);
        // Zero counts the same as absent, but negative values are kept. With fire 10, ice 0 and
        // slash -5 the result is two lines, slash before fire.
        if (it == r.end() || it->second == 0) continue;
        const double v = it->second;
        out.push_back(translate::damage_type_to_color(type) + "Resist " + "[/color]" + translate::damage_type(type) +
                      translate::value_to_color(v) + " " + num(v) + "%" + "[/color]");
    }
    return out;
}

// The common top of a choice's text: name, icon, brief and bonuses. The victory mark is matched by
// title, not by the displayed name, and a null list leaves it out.
std::string record_head(const Choice& c, const std::vector<std::string>* winning) {
    std::string s = "[color=#c0c0c0]" + c.name;
    if (winning && std::find(winning->begin(), winning->end(), c.title) != winning->end())
        s += "   [color=#707070]~victorious~[/color]";
    s += "\n\n[img]" + c.icon + "[/img]\n[color=#a070a0]" + c.brief + "[/color]";
    // Within the block a bonus is written only when above zero: life 10 with speed 0 prints the
    // Life part alone.
    if (c.life + c.speed > 0) {
        s += "\n\n";
        if (c.life > 0) s += "[color=#ff8080]Life[/color] [color=#ffff50]+" + whole_text(c.life) + "[/color]  ";
        if (c.speed > 0) s += "[color=#20ff20]Speed[/color] [color=#ffff50]+" + whole_text(c.speed) + "[/color]";
    }
    if (c.dex + c.str + c.wil > 0) {
        s += "\n\n";
        if (c.str > 0) s += "[color=#ff7050]STR[/color] [color=#ffff50]+" + whole_text(c.str) + "[/color]  ";
        if (c.dex > 0) s += "[color=#50ff70]DEX[/color] [color=#ffff50]+" + whole_text(c.dex) + "[/color]  ";
        if (c.wil > 0) s += "[color=#c050ff]WIL[/color] [color=#ffff50]+" + whole_text(c.wil) + "[/color]";
    }
    return s;
}

// The head and the trait frame a middle part that depends on the kind: gear names for a class, the
// start line for a god, resistances for a culture.
std::string choice_description(ChoiceKind kind, const Choice& c, const DataTables& t,
                               const std::vector<std::string>& winning) {
    std::string s = record_head(c, &winning);
    if (kind == ChoiceKind::Class) {
        s += "\n\n";
        // The flag selects the table for the key, since weapons and armour are stored apart. The
        // array order is the display order.
        const std::pair<const std::string*, bool> gear[] = {{&c.weapon_main, true},  {&c.weapon_off, true},
                                                            {&c.armor_head, false},  {&c.armor_chest, false},
                                                            {&c.armor_hand, false},  {&c.armor_leg, false}};
        for (const auto& [key, weapon] : gear) {
            if (key->empty() || *key == "none") continue;
            const Item* it = weapon ? t.weapon_table.weapon_data.find(*key) : t.armor_table.armor_data.find(*key);
            if (!it) continue;
            if (has_special_abilities(*it)) s += "[color=#a020c0]*[/color]";
            s += it->name + "\n";
        }
    }
    s += "\n";
    // A class gets one line break fewer, because each gear line already ends with its own.
    if (kind != ChoiceKind::Class) s += "\n";
    if (kind == ChoiceKind::God) s += "[color=#707070]" + start_line(c) + "[/color]\n\n";
    if (kind == ChoiceKind::Race) {
        for (const std::string& l : resistance_lines(c.resist)) s += l + "\n";
        s += "\n";
    }
    return s + trait_text(t, c.trait);
}

// Passes no winning list, so the figure's text never carries the victory mark that the choice
// button's text can have.
std::string god_figure_description(const Choice& god, const DataTables& t) {
    return record_head(god, nullptr) + "\n\n[color=#707070]" + start_line(god) + "[/color]\n\n" +
           trait_text(t, god.trait);
}

std::string culture_figure_description(const Choice& race, const DataTables& t) {
    std::string s = record_head(race, nullptr) + "\n\n";
    for (const std::string& l : resistance_lines(race.resist)) s += l + "\n";
    return s + "\n" + trait_text(t, race.trait);
}

// The name is passed in instead of read from the item, because the caller has already decided
// between the table's name and the saved one.
std::string weapon_description(const Item& w, const DataTables& t, const std::string& name) {
    std::string s;
    // Accuracy and Hit are displayed at ten times the stored value, so an acc of 3 reads 30.
    // Block, weight and size are shown unscaled.
    s += "\n[color=#ffa050]" + num(10 * w.acc) + " [color=#a0a0a0]Accuracy[/color][/color]";
    s += "\n[color=#ff8030]" + num(10 * w.dmg) + " [color=#a0a0a0]Hit[/color][/color]" + " " +
         translate::damage_type(w.dmgtype);
    s += "\n[color=#5050ff]" + num(w.arm) + " [color=#a0a0a0]Block[/color][/color]" + "\n";
    s += "\n[color=#ffff50]" + whole_text(w.range) + "[/color] [color=#a0a0a0]Range[/color] " + "\n";
    s += "\n[color=#ff0000]" + num(w.weight) + " [/color][color=#a0a0a0]Encumbrance[/color]";
    s += "\n[color=#ff0000]" + num(w.size) + " [/color][color=#a0a0a0]Weapon Size[/color]" + "\n";
    for (const std::string& l : resistance_lines(w.resist)) s += "\n" + l;
    s += "\n";
    if (w.shield) s += translate::get_shield_or_aoe_text(w);
    s += "\n";
    if (w.aoe > 1)
        s += "\n[img]Pev_Sprite/TraitIcons/aoe.png[/img]\n[color=#ff9090]Attacks area[/color] [color=#a0a0a0]if "
             "Two-Handing[/color]\n[color=#707070]requires empty Off-hand";
    s += "\n";
    for (const std::string& a : w.abilities) {
        // Skips "none" and unknown keys, so placeholder abilities leave no empty icon.
        const Trait* tr = generic(t, a);
        if (!tr) continue;
        s += "\n[img]" + tr->sprite + "[/img]\n[color=#c0c0c0]" + tr->Description + effect_block(tr->reference, t) +
             "\n";
    }
    return name + "\n" + s;
}

std::string armor_description(const Item& a, const DataTables& t, const std::string& name) {
    std::string s = name + "\n\n[color=#5050ff]+" + num(a.arm) + " [color=#a0a0a0]Armor[/color][/color]\n";
    s += "\n[color=#ff0000]+" + num(a.weight) + " [color=#a0a0a0]Encumbrance[/color][/color]";
    // A positive value is a penalty, shown in red with a plus. Zero or less is green and relies on
    // the number's own sign: -2 prints as "-2", 0 as "0".
    if (a.inflex > 0)
        s += "\n[color=#ff0000]+" + num(a.inflex) + " [color=#a0a0a0]Inflexibility[/color][/color]";
    else
        s += "\n[color=#50ff50]" + num(a.inflex) + "[/color] [color=#a0a0a0]Inflexibility[/color]";
    s += "\n";
    for (const std::string& l : resistance_lines(a.resist)) s += "\n" + l;
    s += "\n[color=#c0c0c0]";
    for (const std::string& ab : a.abilities) {
        const Trait* tr = generic(t, ab);
        if (!tr) continue;
        s += "\n[img]" + tr->sprite + "[/img]\n" + tr->Description + effect_block(tr->reference, t) + "\n";
    }
    return s;
}

// Labels end in a space because "empty..." is appended directly after them.
std::string slot_label(const std::string& area) {
    if (area == "head") return "Head ";
    if (area == "off") return "Off hand ";
    if (area == "main") return "Main hand ";
    if (area == "arm") return "Arms ";
    if (area == "chest") return "Chest ";
    if (area == "leg") return "Legs ";
    return "";  // "arm2" has none
}

// Tells two cases apart: a null pointer means the area name is unknown, while a pointer to an
// empty optional means the slot exists but holds nothing. Both arm areas share the single hands
// item. The pointer refers into the sheet and must not outlive it.
const std::optional<Item>* slot_item(const PlayerSheet& sh, const std::string& area) {
    if (area == "head") return &sh.armor_head;
    if (area == "off") return &sh.weapon_off;
    if (area == "main") return &sh.weapon_main;
    if (area == "arm" || area == "arm2") return &sh.armor_hands;
    if (area == "chest") return &sh.armor_chest;
    if (area == "leg") return &sh.armor_legs;
    return nullptr;
}

// For a loaded character the item's title is looked up in the current table, so the name shown
// follows the table and not the save. An item no longer in the table falls back to its cleaned
// saved name.
std::string item_name(const Item& it, const DataTables& t, bool loaded) {
    if (!loaded) return it.name;
    const Item* known = it.is_weapon() ? t.weapon_table.weapon_data.find(it.title) : t.armor_table.armor_data.find(it.title);
    return known ? known->name : saved_text(it.name);
}

std::string slot_description(const PlayerSheet& sh, const std::string& area, const DataTables& t, bool loaded) {
    const std::optional<Item>* slot = slot_item(sh, area);
    // The pointer is tested before the optional, as dereferencing comes second. An unknown area
    // reads as empty, with no label.
    if (!slot || !*slot) return "[color=#707070][color=#c0c0c0]" + slot_label(area) + "empty...[/color]";
    const Item& it = **slot;
    const std::string name = item_name(it, t, loaded);
    return (area == "main" || area == "off") ? weapon_description(it, t, name) : armor_description(it, t, name);
}

// Returns the text of the first prayer bound to the hotkey, or an empty string when none is.
std::string prayer_description(const PlayerSheet& sh, int hotkey, const DataTables& t) {
    for (const Invoke& v : sh.invokes) {
        if (v.hotkey != hotkey) continue;
        return "[color=#c0c0c0]" + v.name + "\n\n[color=#78bca4]Prayer[/color]\n\n" + num(v.use_max) +
               " max charges" + "\n\n" + v.description_short + effect_block(v.reference, t, true);
    }
    return "";
}

// The yellow letters C, l and R mark the keys that step through culture, class and religion. The
// last line names the pad button or the TAB key, depending on the device in use.
std::string none_description(bool gamepad_active) {
    std::string s =
        "[color=#c0c0c0]\n\n\n[center][color=#707070]Combine[/color]\n\n[color=#a0a0a0][color=#ffff50]C[/color]ulture[/"
        "color]\n\n[color=#a0a0a0]C[color=#ffff50]l[/color]ass[/color]\n\n[color=#a0a0a0][color=#ffff50]R[/"
        "color]eligion[/color]";
    if (gamepad_active)
        s += "\n\n\n\n[color=#707070][img]Pev_Sprite/UI/gamepad_b.png[/img] to randomize[/color]";
    else
        s += "\n\n\n\n[color=#707070][color=#ffff50]TAB [/color]to randomize[/color]";
    return s;
}

// The deletion warning is added only when the flag says a save exists that is not the character
// being shown.
std::string start_description(bool save_exists_not_loaded) {
    std::string s = "[color=#c0c0c0]Enter the [color=#ffff50]land of Quelm[/color]...";
    if (save_exists_not_loaded)
        s += "\n\nYour [color=#ffff00]currently saved character[/color] will be [color=#ff3030]deleted[/color]";
    return s;
}

std::string continue_description() {
    return "[color=#c0c0c0][color=#50c050]Load[/color] / [color=#c05050]Clear[/color] an existing character."
           "\n\nThis character will be [color=#ff3030]deleted[/color] if:\n\n     You start the game with a new "
           "character\n\n     You close an in-progress game without saving";
}

std::string randomize_description() {
    return "[color=#c0c0c0][img]Pev_Sprite/UI/Dice.png[/img]\nCombine culture, class and religion to create a new "
           "character";
}
std::string armory_description() { return "[color=#c0c0c0]View possible treasures that can be found on the path..."; }
std::string nemesis_description() { return "[color=#c0c0c0]View possible enemies of the path..."; }
std::string powers_description() {
    return "[color=#c0c0c0]View powers and prestige classes that can be selected on the path...";
}

std::string glory_help_text(double cycle) {
    const std::string name = int_to_cycle_name(cycle);
    return std::string("[color=#c0c0c0]") + "[color=#ffff50]Glory[/color] is gained when you walk the path of Quelm" +
           "\n\nWhen you achieve [color=#ff9020]Victory![/color], a new Cycle is unlocked" +
           "\n\nEach Cycle accelerates [color=#ffff50]Glory[/color] gain [color=#707070]slows when glory-level "
           "passes " +
           std::to_string(static_cast<int>(kCycleTaper)) +
           "[/color] and adds bonuses to [color=#ff8080]max Life gain[/color] [color=#707070]on game start / raising "
           "vigor / strength[/color]" +
           "\n\nEnemies receive [color=#af40af]Amplification[/color], providing random bonuses to "
           "[color=#ff8030]Hit[/color] / [color=#ffa050]Accuracy[/color] / [color=#ff8080]Life[/color] / "
           "[color=#20ff20]Speed[/color] / [color=#50ffff]Dodge[/color] / [color=#5050ff]Block[/color] / "
           "[color=#5050ff]Armor[/color] and stacks of [color=#ffff50]applied effects[/color]" +
           "\n\nYou are in the " + name +
           "\n\n[color=#808080]*The intended difficulty and 'true game' is the [color=#c09050]First[/color] Cycle of "
           "[color=#c09050]Humility[/color]; further Cycles are meant to be bonus modes that add fast progression "
           "and random enemy strength for experienced players";
}

// An item is plain only if its list is exactly two "none" entries. Any other list, whatever its
// length, earns the star.
bool has_special_abilities(const Item& it) {
    return !(it.abilities.size() == 2 && it.abilities[0] == "none" && it.abilities[1] == "none");
}

// Serves new and loaded characters alike. For a loaded one, class, god, item and power names come
// from the save or the tables as described for item_name, and the powers are listed as well.
std::string summary_text(const PlayerSheet& sh, const DataTables& t, bool loaded) {
    const std::string cls = loaded ? saved_text(sh.title_class) : sh.title_class;
    std::string god = json_str(sh.God, "name", "");
    if (loaded) {
        // The saved god is identified by its title; its saved name is used only if the table has
        // no such title.
        const Choice* known = t.gods.find(json_str(sh.God, "title", ""));
        god = known ? known->name : saved_text(god);
    }
    std::string s = "[color=#c0c0c0]" + cls + " of " + god + "\n\n";
    s += "[color=#ff8080]Life[/color] [color=#ffff50]" + whole_text(sh.HP) + "[/color]";
    // Speed includes two points per DEX: SPEED 10 with DEX 3 is shown as 16.
    s += "  [color=#20ff20]Speed[/color] [color=#ffff50]" + whole_text(sh.SPEED + 2 * sh.DEX) + "[/color]";
    s += "\n\n[color=#ff7050]STR[/color] [color=#ffff50]" + whole_text(sh.STR) + "[/color]";
    s += "  [color=#50ff70]DEX[/color] [color=#ffff50]" + whole_text(sh.DEX) + "[/color]";
    s += "  [color=#c050ff]WIL[/color] [color=#ffff50]" + whole_text(sh.WIL) + "[/color]\n\n";
    const std::optional<Item>* order[] = {&sh.weapon_main, &sh.weapon_off,  &sh.armor_head,
                                          &sh.armor_chest, &sh.armor_hands, &sh.armor_legs};
    for (const std::optional<Item>* slot : order) {
        if (!*slot) continue;
        // The star is given to a new character's items only.
        if (!loaded && has_special_abilities(**slot)) s += "[color=#a020c0]*[/color]";
        s += item_name(**slot, t, loaded);
        // Compares slot addresses to leave out the break after the last slot. Empty slots were
        // skipped above and take no line.
        if (slot != &sh.armor_legs) s += "\n";
    }
    if (loaded) {
        s += "\n\n";
        for (const auto& [key, tr] : sh.abilities) {
            // Generic traits are left out; the others are looked up by title in the power table
            // and followed by their level.
            if (tr.generic) continue;
            const Trait* known = t.power_table.trait_data.find(tr.title);
            s += (known ? known->Name : saved_text(tr.Name)) + " " + num(tr.Level) + "\n";
        }
    }
    return s;
}

// The race is resolved like the god in summary_text: a table name if the title is known, else the
// cleaned saved text. The character's own name has no table entry, so it is escaped in both cases.
std::string name_line(const PlayerSheet& sh, const DataTables& t, bool loaded) {
    std::string race = sh.title_race;
    if (loaded) {
        const Choice* known = t.races.find(json_str(sh.RACE, "title", ""));
        race = known ? known->name : saved_text(race);
    }
    // Names are generated, or read from the save: never markup of their own.
    std::string s = "[color=#c0c0c0][color=#ffff50]" + escape_markup(sh.title_name) + "[/color] the " + race;
    if (loaded) s += " [color=#707070](Loaded)[/color]";
    return s;
}

// Tells whether a choice fits the search text. It looks at what the choice grants, meaning its
// trait, gear and prayers, and not at the choice's own name. The query is lowered once here
// because the helpers compare against lower-case text.
bool search_matches(const Choice& c, const std::string& q_in, const DataTables& t) {
    const std::string q = lower(q_in);
    // An empty box and the box's "search..." placeholder both count as no filter, so each choice
    // matches.
    if (q.empty() || q == "search...") return true;
    if (trait_matches(q, generic(t, c.trait), t)) return true;
    // The presence of the raw key tells whether this record carries gear, so the same function can
    // take a choice of each kind without being told which.
    if (c.raw.contains("weapon_main")) {
        const std::pair<const std::string*, bool> gear[] = {{&c.weapon_main, true},  {&c.weapon_off, true},
                                                            {&c.armor_head, false},  {&c.armor_hand, false},
                                                            {&c.armor_chest, false}, {&c.armor_leg, false}};
        for (const auto& [key, weapon] : gear) {
            if (key->empty() || *key == "none") continue;
            const Item* it = weapon ? t.weapon_table.weapon_data.find(*key) : t.armor_table.armor_data.find(*key);
            if (!it) continue;
            if (found_in(q, it->name)) return true;
            for (const std::string& a : it->abilities)
                if (trait_matches(q, generic(t, a), t)) return true;
        }
    }
    // Works like the gear test, for records that carry prayers. One hit in a prayer's name, short
    // description or buff is enough.
    if (c.raw.contains("invoke_1")) {
        for (const std::string* key : {&c.invoke_1, &c.invoke_2, &c.invoke_3}) {
            if (*key == "none") continue;
            const Invoke* v = t.invokes.find(*key);
            if (!v) continue;
            if (found_in(q, v->description_short) || found_in(q, v->name)) return true;
            if (v->reference != "none")
                if (const Buff* b = t.buff_table.buff_data.find(v->reference); b && found_in(q, b->description))
                    return true;
        }
    }
    return false;
}

}  // namespace creation_text
}  // namespace quelm
