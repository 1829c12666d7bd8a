/*
 * Composes the markup text of the message area and of the pop-up beside it from whatever the
 * pointer rests on. compose_message_area() is the way in: it starts with the tail of the log and,
 * when the shared hover state in s.ui is set, replaces that with create_hovered_string(), which
 * picks a writer by the hover's type. Enemy and item records held as JSON go to the pop-up writers
 * instead. Facts about the player come through player_facts(), from a hook if it gives any, else
 * from the sheet and the unit on the level. Missing tables, level or sheet are tolerated and
 * shorten the text or give default figures.
 */
#include "display/hover.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/data_tables.h"
#include "core/current_level.h"
#include "core/message_log.h"
#include "core/services.h"
#include "core/settings.h"
#include "core/sheet.h"
#include "core/text.h"
#include "core/unit.h"
#include "platform/rich_text.h"
#include "core/ui_state.h"

namespace quelm {

namespace {

// The resist lists below walk this array, so it sets their order, and a damage type that is not in
// it does not show up in them.
const char* const kDamageOrder[] = {"slash", "blunt",   "pierce", "fire",   "ice",  "poison",
                                    "lightning", "death", "psychic", "astral", "blood"};

// An absent entry reads as 0, and the lists skip zeros, so "not given" and "0" look the same to
// the player.
double resist_of(const Resists& r, const std::string& k) {
    auto it = r.find(k);
    return it == r.end() ? 0 : it->second;
}

const Buff* buff_of(Services& s, const std::string& key) { return s.tables ? s.tables->buff(key) : nullptr; }

// True when the "cycle_current" setting is above 1 and the enemy's own list names the stat; on
// cycle 1 no stat is marked.
bool cycle_on(Services& s, const std::vector<std::string>& cycle, const std::string& stat) {
    if (!s.settings || s.settings->get_real("cycle_current") <= 1) return false;
    return std::find(cycle.begin(), cycle.end(), stat) != cycle.end();
}

// The tag only marks the stat; the figure printed before it is not scaled here.
std::string cycle_tag(Services& s, const std::vector<std::string>& cycle, const std::string& stat) {
    return cycle_on(s, cycle, stat) ? " [color=#af40af]+ cycle[/color]" : "";
}

// Reads entry i, not just the first, and gives 0 past the end: index 2 of {4, 6, 8} is 8, and of
// {4, 6} it is 0.
double first(const std::vector<double>& v, size_t i) { return v.size() > i ? v[i] : 0; }

// The generic trait's block of an item pop-up; "" for "none" or an unknown key.
std::string trait_block(Services& s, const std::string& key, bool weapon) {
    if (key == "none" || !s.tables) return "";
    const Trait* t = s.tables->generic_trait(key);
    if (!t) return "";
    std::string out = "\n[img]" + t->sprite + "[/img]";
    out += weapon ? "\n[color=#c0c0c0]" + t->Description : "\n" + t->Description;
    // A trait may point to a buff by its key; the buff's own description then follows as the
    // effect. A key that finds no buff leaves the trait's text on its own.
    if (t->reference != "none")
        if (const Buff* b = buff_of(s, t->reference))
            out += "\n\n[color=#707070]Effect[/color]\n" + b->color + b->name + ": [/color]" + b->description;
    return out;
}

// Each entry brings its own leading line break, so an item without resists adds no blank line.
std::string item_resists(const Item& it) {
    std::string out;
    for (const char* k : kDamageOrder) {
        double v = resist_of(it.resist, k);
        if (v == 0) continue;
        out += "\n" + translate::damage_type_to_color(k) + "Resist [/color]" + k + translate::value_to_color(v) + " " +
               fmt_num(v) + "%[/color]";
    }
    return out;
}

std::string rumor_line(const Item& it) {
    // One full stop after the rumour, or an ellipsis leading to where it was found.
    return "[color=#707070]" + it.rumor + (it.rarity >= 2 ? "... found in the [color=#9000a0]void[/color]" : ".") +
           "[/color]";
}

// Takes the raw record, because the place is read from its keys and not from the parsed Item. A
// record without "tile_name" gets no place line.
std::string place_line(const Json& rec) {
    if (!rec.is_object() || !rec.contains("tile_name")) return "";
    // The place name comes from a saved file: it shows as text, never as markup.
    return "\n...in " + escape_markup(json_str(rec, "tile_name", "")) + "  [img]" + json_str(rec, "tile_sprite", "") +
           "[/img]";
}

}  // namespace


// Facts from the hook are taken whole and not mixed with the sheet's. If the hook is unset or
// returns nothing, the sheet fills the fields, and without a sheet they keep their defaults.
PlayerFacts player_facts(Services& s, const HoverHooks& h) {
    if (h.player_facts)
        if (auto p = h.player_facts()) return *p;
    PlayerFacts p;
    if (s.sheet) {
        const PlayerSheet& sh = *s.sheet;
        p.title_name = sh.title_name;
        p.title_race = sh.title_race;
        p.title_class = sh.title_class;
        // The God field may hold something other than an object; an empty object then stands in,
        // so each of the three reads falls back to "".
        p.god_name = json_str(sh.God.is_object() ? sh.God : Json::object(), "name", "");
        p.god_title = json_str(sh.God.is_object() ? sh.God : Json::object(), "title", "");
        p.god_sprite = json_str(sh.God.is_object() ? sh.God : Json::object(), "sprite", "");
        p.level = sh.level;
        p.xp = sh.xp;
        p.xp_needed = sh.xp_needed;
        p.POINTS_TRAITS = sh.POINTS_TRAITS;
        p.SPEED = sh.SPEED;
        p.ELEMENTS = sh.ELEMENTS;
        p.invokes = sh.invokes;
        // Tinted items are copied, those of the bag first and the worn ones after them, so their
        // order follows the bag and then slots().
        for (const Item& it : sh.bag)
            if (it.tint) p.tint_items.push_back(it);
        // Each slot is a pointer to a holder that may be empty, hence the test before the double
        // dereference.
        for (const auto* slot : sh.slots())
            if (*slot && (*slot)->tint) p.tint_items.push_back(**slot);
    }
    const Unit* u = s.current ? s.current->player() : nullptr;
    if (u) {
        // Speed plus twice Dexterity, capped by Strength: with SPEED 3, DEX 4 and STR 10 the sum
        // is 11, so the minimum is 10.
        p.speed_min = std::min(u->SPEED + 2 * u->get_total_DEX(), u->get_total_STR());
        p.dead = u->is_dead();
    } else {
        // With no unit on the level the same formula runs on the sheet's own figures, which leave
        // out whatever the unit's totals add. Without a sheet, 5 stands in for both attributes.
        p.speed_min = std::min(p.SPEED + 2 * (s.sheet ? s.sheet->DEX : 5), s.sheet ? s.sheet->STR : 5);
    }
    return p;
}

// The two kinds of escaping differ on purpose: the title name goes through the full one, so colour
// tags in it are not kept, while race, class and god go through the one that keeps colours.
std::string title_line(const PlayerFacts& p) {
    // The race, class and god names keep the colours the data gives them, nothing more.
    return "[color=#ffff50]" + escape_markup(p.title_name) + "[/color][color=#c0c0c0] the[/color] " +
           escape_markup_keep_colors(p.title_race) + " " + escape_markup_keep_colors(p.title_class) +
           " [color=#c0c0c0]of[/color] " + escape_markup_keep_colors(p.god_name);
}

std::string message_area_text(std::span<const std::string> log, bool long_log) {
    const size_t window = long_log ? 50 : 5;
    const std::string sep = long_log ? "   " : "\n";
    // The size is compared before subtracting because size_t cannot go below zero. A log of 8
    // entries with the short window of 5 starts at index 3 and shows entries 3 to 7.
    const size_t from = log.size() > window ? log.size() - window : 0;
    std::string out;
    for (size_t i = from; i < log.size(); ++i) {
        // The first entry opens the colour where the others get a separator, so an empty log gives
        // an empty string without a stray tag.
        out += i == from ? "[color=#c0c0c0]" : sep;
        out += log[i];
    }
    return out;
}

// Serves both the player and other units, and P chooses between them throughout. The player's text
// adds hand, encumbrance and inflexibility figures; other units get their buffs listed at the end.
// The figures are read from the live unit, so the text is true only for the moment it is composed.
std::string write_unit(Services& s, const HoverHooks& h, const Unit& u) {
    const bool P = u.is_player();
    const Level* lv = s.current ? s.current->level() : nullptr;
    const UnitType* type = u.type();
    // Only the player's main weapon is passed on; for any other unit W is null, and the unit's
    // getters are asked without a weapon.
    const Item* W = P && u.weapon_main ? &*u.weapon_main : nullptr;
    PlayerFacts pf;
    if (P) pf = player_facts(s, h);

    std::string out = "[color=#909090]";
    // An empty title name falls back to the unit's own name. Other units print name_color where
    // the name goes, as the data gives it.
    out += P ? "[color=#ffff50]" + escape_markup(pf.title_name.empty() ? u.get_name() : pf.title_name) + "[/color]"
             : (type ? type->name_color : u.get_name_color());
    // The marks come from the level's lists, not from object_type, so a unit that changes lists
    // changes its mark. The player gets no Ally mark even when listed among the allies.
    if (lv && lv->in_enemies(u.self)) out += "  [color=#ff5050]Enemy[/color]";
    if (lv && lv->in_allies(u.self) && !P) out += "  [color=#50ff50]Ally[/color]";
    if (!P && type && type->has_ability("Familiar")) out += "  [color=#c050ff]familiar[/color]";
    if (u.object_type == "ally" && type) {
        std::vector<std::string> seen;
        for (const auto& tag : type->tags) {
            // Repeated tags and "none" are passed over while the order is kept: {beast, none,
            // beast, fire} shows "beast  fire".
            if (tag == "none" || std::find(seen.begin(), seen.end(), tag) != seen.end()) continue;
            seen.push_back(tag);
            out += "  " + tag;
        }
    }
    out += "  [color=#ff8080]" + whole_text(u.HP) + "[/color] /" + whole_text(u.HP_max);
    out += "  Range [color=#ffff50]" + std::to_string(u.get_range_attack(W)) + "[/color]";
    // A tileset's description is added only when the tileset is marked special, so ordinary ground
    // adds nothing.
    if (const Tile* t = s.current ? s.current->get(u.residence) : nullptr)
        if (const Tileset* ts = s.tables && !t->tileset.empty() ? s.tables->tileset(t->tileset) : nullptr;
            ts && ts->special)
            out += "  " + ts->description;

    // Shared by both hands. A null weapon is allowed, and an empty off hand is shown that way.
    auto figures = [&](const Item* w) {
        return "Acc [color=#ffa050]" + whole_text(u.get_ACC_total(w)) + "[/color]" + "  Hit [color=#ff8030]" +
               whole_text(u.get_DMG_total(w)) + "[/color]" + " " + translate::damage_type(u.get_DMG_type(w));
    };
    out += P ? "\nMain  " : "\n";
    out += figures(W);
    if (P) {
        // The off hand's figures appear only when more than one hand is in use; at one or none the
        // words "Two-Handing" take their place.
        if (u.get_hands_used() <= 1) out += "  Two-Handing";
        else out += "  /  Off  " + figures(u.weapon_off ? &*u.weapon_off : nullptr);
    }
    // The player's minimum comes from player_facts(), so a hook can override it. Other units use
    // their type's speedmin, or 1 when the type is unknown or gives none.
    const double smin = P ? pf.speed_min : (type && type->speedmin ? *type->speedmin : 1);
    out += "\nSpeed [color=#20ff20]" + whole_text(u.get_SPEED()) + "[/color]" + " [color=#707070](" + whole_text(smin) +
           ")[/color]" + "  Dodge [color=#50ffff]" + whole_text(u.get_DEF_total()) + "[/color]" +
           "  Armor [color=#5050ff]" + whole_text(u.get_ARM()) + "[/color]";
    // For units other than the player the 50% is fixed text; only the strength after it is read
    // from the unit. The colour opened here is closed on the next line.
    out += P ? "  Block [color=#5050ff]" + whole_text(u.get_block_chance()) + "% " : "  Block [color=#5050ff]50% ";
    out += whole_text(u.get_block_strength()) + "[/color]";
    if (P) {
        const double wt = u.get_total_weight(), str = u.get_total_STR();
        // Whole parts are compared, so a weight of 10.9 against a Strength of 10.2 still shows
        // green. The last colour is reached only when the weight is not above 0 and Strength is
        // negative.
        std::string col = std::trunc(wt) <= std::trunc(str) ? "[color=#00ff00]"
                          : wt > 0                          ? "[color=#ff0000]"
                                                            : "[color=#50ff50]";
        out += "  Encumb. " + col + whole_text(wt) + "[/color]" + " [color=#707070]-" + fmt_num(str);
        const double inf = u.get_total_inflex();
        // Above 1 the figure turns red and gains an exclamation mark; exactly 1 is still green.
        out += "  Inflex. " + std::string(inf > 1 ? "[color=#ff0000]" : "[color=#50ff50]") + whole_text(inf) +
               (inf > 1 ? " !" : "") + "[/color]";
    }
    out += "\n";
    bool any = false;
    for (const char* k : kDamageOrder) {
        double v = u.get_resist(k);
        if (v == 0) continue;
        // The heading waits for the first resist that is not zero, so a unit without resists shows
        // no empty heading.
        if (!any) out += "[/color][color=#707070]Resists [/color]";
        any = true;
        out += translate::damage_type_to_color(k) + "[/color]" + k + translate::value_to_color(v) + " " + fmt_num(v) +
               "%" + "[/color]" + "  ";
    }
    // The player's buffs are left out here; the buff drawer shows them as buttons.
    if (!P && !u.Buffs.empty()) {
        out += " ";
        for (const Buff& b : u.Buffs) out += b.color + b.name + "[/color] " + std::to_string(b.duration) + "  ";
    }
    return out;
}

// Builds the text from top to bottom: exit, items on the ground, ground, then the player if
// standing there. A resident other than the player adds nothing and also suppresses the ground's
// description.
std::string write_tile_feature(Services& s, const HoverHooks& h, const Tile& t) {
    std::string out = "[color=#c0c0c0]";
    if (t.is_stairs()) out += "This is the [color=#ffff50]Exit[/color]\n";
    if (!t.pile.empty()) {
        out += "[color=#c0c0c0]On the ground you see: [/color]";
        for (const Item& it : t.pile) out += it.name + "\n";
    }
    const Unit* res = s.current ? s.current->get(t.resident) : nullptr;
    // The ground is described here only when nobody stands on the tile. For the player's tile
    // write_unit() adds the same description, so printing it here as well would double it.
    if (!res)
        if (const Tileset* ts = s.tables && !t.tileset.empty() ? s.tables->tileset(t.tileset) : nullptr; ts && ts->special)
            out += "  " + ts->description;
    if (res && res->is_player()) out += write_unit(s, h, *res);
    return out;
}

// Works from a saved record rather than a unit on the level, so the figures are those of the
// enemy's type. A record that is not an object is read as an empty one, which still gives a
// pop-up, filled with default values.
std::string write_enemy_popup(Services& s, const HoverHooks& h, const Json& rec) {
    (void)h;
    const UnitType t = UnitType::from_json(json_str(rec, "title", ""), rec.is_object() ? rec : Json::object());
    const auto& c = t.cycle;
    std::string out = "[color=#c0c0c0]" + t.name_color + "\n\n[color=#707070]" + t.description + "[/color]" + "\n\n";
    out += "[color=#ff8080]" + fmt_num(t.hp) + "[/color] Life" + cycle_tag(s, c, "hp") + "\n";
    out += "[color=#20ff20]" + fmt_num(t.speed) + "[/color] Speed, " +
           (t.speedmin ? fmt_num(*t.speedmin) + " min" : std::string()) + cycle_tag(s, c, "speed");
    const Unit* p = s.current ? s.current->player() : nullptr;
    // The player's resist to this enemy's damage type: green above 0, red below and yellow at
    // exactly 0, which is also what shows when there is no player on the level.
    const double mine = p ? p->get_resist(t.dmgtype) : 0;
    const std::string col = mine > 0 ? "[color=#00ff00]" : mine < 0 ? "[color=#ff0000]" : "[color=#ffff50]";
    out += "\n[color=#b0b0b0]" + fmt_num(t.range_attack) + "[/color] range" + ", " + translate::damage_type(t.dmgtype) +
           " damage" + " [color=#707070]you resist[/color] " + col + fmt_num(mine) + "%[/color]";
    // Accuracy, hit and dodge use the first entry of their lists and are shown times ten, so 4.5
    // reads as 45.
    out += "\n[color=#ffa050]" + fmt_num(10 * first(t.accuracy, 0)) + "[/color] Accuracy" + cycle_tag(s, c, "accuracy");
    out += "\n[color=#ff8030]" + fmt_num(10 * first(t.damage, 0)) + "[/color] Hit" + cycle_tag(s, c, "hit");
    out += "\n[color=#50ffff]" + fmt_num(10 * first(t.dodge, 0)) + "[/color] Dodge" + cycle_tag(s, c, "dodge");
    // Block takes the third entry of deflect and is not multiplied; a shorter list shows 0.
    out += "\n[color=#5050ff]" + fmt_num(first(t.deflect, 2)) + "[/color] Block" + cycle_tag(s, c, "block");
    out += "\n[color=#5050ff]" + fmt_num(t.arm) + "[/color] Armor" + cycle_tag(s, c, "armor");
    out += "\n\n\n[color=#808080]Resists:\n";
    for (const char* k : kDamageOrder) {
        double v = resist_of(t.resist, k);
        if (v == 0) continue;
        out += translate::damage_type_to_color(k) + "\n" + "[/color]" + k + translate::value_to_color(v) + " " +
               fmt_num(v) + "%" + "[/color]";
    }
    out += "\n\n\n[color=#808080]Traits:\n";
    for (const auto& a : t.abilities) {
        if (a == "none") continue;
        const Trait* tr = s.tables ? s.tables->generic_trait(a) : nullptr;
        // A trait without an entry in the tables is listed by its key, so it still appears.
        out += "\n" + (tr ? tr->Name : a);
    }
    out += "\n\n\n[color=#707070][[color=#ffff50]click[/color]] for detailed trait information";
    return out;
}

// Writes text for weapons and armor; any other type, or a record that is not an object, gives "".
// The caller shows the pop-up even then.
std::string write_item_popup(Services& s, const Json& rec) {
    if (!rec.is_object()) return "";
    const Item it = Item::from_json(json_str(rec, "title", ""), rec);
    std::string out;
    if (it.type == "weapon") {
        out += it.name + "\n\n" + rumor_line(it);
        // Accuracy and hit are shown times ten, as in the enemy pop-up, while the block, range and
        // weight lines print the values as they stand.
        out += "\n\n[color=#ffa050]" + fmt_num(10 * it.acc) + " [color=#a0a0a0]Accuracy[/color][/color]";
        out += "\n[color=#ff8030]" + fmt_num(10 * it.dmg) + " [color=#a0a0a0]Hit[/color][/color]" + " " +
               translate::damage_type(it.dmgtype);
        out += "\n[color=#5050ff]" + fmt_num(it.arm) + " [color=#a0a0a0]Block[/color][/color]" + "\n";
        if (translate::is_bare_fist(&it)) out += translate::get_bare_fist_text() + "\n";
        out += "\n[color=#c0c0c0]" + fmt_num(it.range) + "[/color] [color=#a0a0a0]Range[/color] " + "\n";
        out += "\n[color=#ff0000]" + fmt_num(it.weight) + " [/color][color=#a0a0a0]Encumbrance[/color]";
        out += "\n[color=#ff0000]" + fmt_num(it.size) + " [/color][color=#a0a0a0]Weapon Size[/color]" + "\n";
        out += item_resists(it);
        out += translate::get_shield_or_aoe_text(it);
        out += "\n";
        for (const auto& a : it.abilities) {
            std::string b = trait_block(s, a, true);
            // A trait with no text is skipped whole here, line break included; the armor branch
            // below keeps the break.
            if (!b.empty()) out += b + "\n";
        }
        out += place_line(rec);
    } else if (it.type == "armor") {
        out += it.name + "\n\n" + rumor_line(it);
        out += "\n\n[color=#5050ff]+" + fmt_num(it.arm) + " [color=#a0a0a0]Armor[/color][/color]\n";
        out += "\n[color=#ff0000]+" + fmt_num(it.weight) + " [color=#a0a0a0]Encumbrance[/color][/color]";
        // Above 0 the figure is red with a plus sign; 0 or less is green without one, so 2 shows
        // as "+2" and 0 as "0".
        out += it.inflex > 0 ? "\n[color=#ff0000]+" + fmt_num(it.inflex) + " [color=#a0a0a0]Inflexibility[/color][/color]"
                             : "\n[color=#50ff50]" + fmt_num(it.inflex) + "[/color] [color=#a0a0a0]Inflexibility[/color]";
        out += "\n";
        out += item_resists(it);
        out += "\n[color=#c0c0c0]";
        // The record's own list: an entry "none" still ends with its line break.
        std::vector<std::string> abilities = it.abilities;
        // When the record has no "abilities" array, the parsed item's list stays in use. In the
        // array an entry that is not a string becomes "none", which keeps its place as an empty
        // line.
        if (rec.contains("abilities") && rec["abilities"].is_array()) {
            abilities.clear();
            for (const Json& a : rec["abilities"]) abilities.push_back(a.is_string() ? a.get<std::string>() : "none");
        }
        for (const auto& a : abilities) out += trait_block(s, a, false) + "\n";
        out += place_line(rec);
    }
    return out;
}

// The type picks the branch, and the info must hold the matching kind. On a mismatch, on a
// reference that finds nothing on the level, or for a type not handled here, only the opening
// colour tag comes back. A new hover type needs its own branch here.
std::string create_hovered_string(Services& s, const HoverHooks& h) {
    const std::string& type = s.ui->hover.type;
    std::string out = "[color=#a0a0a0]";
    const HoverInfo& info = s.ui->hover.info;
    if (type == "unit") {
        if (const UnitRef* r = std::get_if<UnitRef>(&info))
            if (const Unit* u = s.current ? s.current->get(*r) : nullptr) out += write_unit(s, h, *u);
    } else if (type == "feature") {
        if (const TileRef* r = std::get_if<TileRef>(&info))
            if (const Tile* t = s.current ? s.current->get(*r) : nullptr) out += write_tile_feature(s, h, *t);
    } else if (type == "invoke") {
        if (const Invoke* iv = std::get_if<Invoke>(&info)) {
            const PlayerFacts p = player_facts(s, h);
            out += "[color=#a0a0a0][[color=#ffff50]" + std::to_string(iv->hotkey) + "[/color]] " +
                   "[color=#c0c0c0][color=#589c84]Recite the[/color] " + iv->name;
            // The requirement is shown only while it is above the player's level: an invoke of
            // level 5 carries it at level 4 and loses it at level 5.
            if (iv->level_required > p.level)
                out += "   [color=#ff5050]requires Glory " + fmt_num(iv->level_required) + "[/color]";
            out += "\n" + iv->description_short;
            if (iv->reference != "none")
                if (const Buff* b = buff_of(s, iv->reference))
                    out += "\n" + b->color + b->name + ": [/color]" + b->description;
        }
    } else if (type == "buff") {
        if (const Buff* b = std::get_if<Buff>(&info))
            out += "[color=#c0c0c0]" + b->color + b->name + "[/color]" + "[color=#c0c0c0]: " + b->description + "[/color]";
    } else if (type == "inventory") {
        out += "[color=#a0a0a0][[color=#ffff50]i[/color]] Inventory, attributes, equip weapons and armor"
               "\n\nPress [color=#a0a0a0][[color=#ffff50]5[/color]] to swap Main hand and Off hand weapons "
               "[color=#707070]does not count as an action, can also be performed in the inventory";
    } else if (type == "powers") {
        out += "[color=#a0a0a0][[color=#ffff50]p[/color]] Learn and level up new powers";
    } else if (type == "menu") {
        out += "[color=#a0a0a0][[color=#ffff50]esc[/color]] Options menu, change settings";
    } else if (type == "log") {
        out += "[color=#a0a0a0][[color=#ffff50]g[/color]] Extended log of events";
    } else if (type == "SwapCont") {
        out += "[color=#a0a0a0][[color=#ffff50]tab[/color]] switch lands";
    } else if (type == "autolevel") {
        out += "Toggles an attribute to [color=#ff9000]automatically select[/color] when your Glory rises";
    } else if (type == "life") {
        const PlayerFacts p = player_facts(s, h);
        // The hook's value is held between 0 and 1 before it becomes a percentage, so 0.42 shows
        // as 42 and 1.3 as 100. Without the hook it is 0.
        const double fill = h.speed_bar_fill ? std::clamp(h.speed_bar_fill(), 0.0, 1.0) : 0.0;
        out += "Your [color=#ff5050]vital essence[/color]...  [color=#ff3030]Death[/color] will be prevented by your "
               "deity through [color=#78bca4]divine intervention[/color] [img]Pev_Sprite/UI/Ankh.png[/img], at the "
               "cost of all the charges of a random [color=#78bca4]fully-charged prayer[/color]\n[color=#ffff50]Glory " +
               fmt_num(p.level) + "  [color=#c0c0c0]" + fmt_num(p.xp) + " /" + fmt_num(p.xp_needed) +
               "  gained from entering new areas and killing non-summoned enemies" + "\n[color=#50a050]" +
               whole_text(100 * fill) +
               "%[/color] to next 'game turn,' progresses relative to your Speed; turns [color=#50ff50]green[/color] "
               "if 'game turn' about to occur";
    } else if (type == "order") {
        const Level* lv = s.current ? s.current->level() : nullptr;
        const int not_fam = s.current ? s.current->get_allies_size_minus_familiars() : 0;
        const int all = lv ? static_cast<int>(lv->Allies.size()) : 0;
        const Unit* p = s.current ? s.current->player() : nullptr;
        // The figure the ally-order button shows, not a bare Willpower.
        const double limit = h.summon_limit ? h.summon_limit() : (p ? p->get_total_WIL() : 0);
        // Without a level the order reads as "attack"; with one, any order other than "attack" is
        // shown as Hold.
        const bool attack = !s.current || s.ui->summon_order == "attack";
        out += "[color=#a0a0a0]Ally order, current: " +
               std::string(attack ? "move to [color=#ff5050]Attack[/color]" : "[color=#ffff50]Hold[/color] position") +
               "\n\nYou have [color=#b050b0]" + std::to_string(std::max(0, not_fam - 1)) + " summoned[/color] allies" +
               ", limited to [color=#707070]" + whole_text(limit) + " (Willpower)[/color]" +
               "\nYou have [color=#703080]" + std::to_string(std::max(0, all - not_fam)) +
               " summoned Familiars[/color], unlimited";
    } else if (type == "cycle") {
        const double m = h.cycle_multi ? h.cycle_multi() : 1;
        out += "The current floor on the Path of Dust\nEnemies gain [color=#af40af]Amplification[/color] up to "
               "x[color=#ffff50]" +
               fmt_num(m) + "[/color]\nWill only gain [color=#a0a000]death glory[/color] on floor >5";
    }
    return out;
}

// Builds the whole view anew on each call and keeps nothing between calls. s.ui must be set, as it
// is read without a check.
MessageAreaView compose_message_area(Services& s, const HoverHooks& h, const MessageLog& log, bool long_log) {
    MessageAreaView v;
    // The pop-up goes to the side away from the pointer: at x 360 or more it stands at 21,
    // otherwise at 400. Without a pointer hook x counts as 0, which gives 400.
    v.popup_x = (h.pointer_x ? h.pointer_x() : 0) >= 360 ? 21 : 400;
    v.text = message_area_text(log.message_array, long_log);
    const HoverState& hover = s.ui->hover;
    // Either part is enough to count as a hover: types such as "menu" or "log" need no info, so
    // testing the info alone would miss them.
    if (hover.info.index() != 0 || hover.type != "none") {
        // For "enemy_cont" and "item_cont" this gives just the opening colour tag, so the log
        // gives way to an empty area while the pop-up carries the text.
        v.text = create_hovered_string(s, h);
        if (const Json* rec = std::get_if<Json>(&hover.info)) {
            if (hover.type == "enemy_cont") {
                v.popup_text = write_enemy_popup(s, h, *rec);
                v.popup_visible = true;
            } else if (hover.type == "item_cont") {
                v.popup_text = write_item_popup(s, *rec);
                v.popup_visible = true;
            }
        }
    }
    return v;
}

}  // namespace quelm
