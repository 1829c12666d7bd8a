/*
 * Turns a finished or running game into a score record and turns such a record into markup text.
 * The filling half takes a ScoreSource from the live player and sheet and writes it into the
 * sheet's score_data, leaving keys it doesn't set as they were. The text half reads only a record,
 * so it works without a live run. Since a record may come from a user file, its texts are escaped
 * down to colours, its numbers are truncated and saturated, and its picture paths are checked
 * before they enter a tag.
 */
#include "menus/score.h"

#include <algorithm>
#include <cmath>

#include "core/text.h"
#include "core/data_tables.h"
#include "core/current_level.h"
#include "core/services.h"
#include "core/sheet.h"
#include "core/unit.h"
#include "core/world_state.h"
#include "menus/save_run.h"
#include "platform/rich_text.h"

namespace quelm {
namespace score {

namespace {

// These labels are both the keys score_source puts into slots and the record keys that receive
// each slot's sprite. A label changed in one place only would make that slot read as empty.
const char* kSlotLabels[] = {"main", "off", "head", "hand", "leg", "chest"};

std::string text_of(const Json& rec, const char* key) { return json_str(rec, key, ""); }
// A text of the record as markup: the record may come from a user file, so colours at most.
std::string shown(const Json& rec, const char* key) { return escape_markup_keep_colors(text_of(rec, key)); }

// An empty path, the "none" placeholder or a path that is not markup-safe gives no tag at all, so
// one unusable picture drops out without disturbing its neighbours.
std::string img(const std::string& path) {
    if (path.empty() || path == "none" || !is_markup_safe_path(path)) return "";
    return "[img]" + path + "[/img]";
}

bool generic_of(const Json& t) { return json_bool(t, "generic", false); }

}  // namespace

std::string add_commas(int64_t n) {
    const bool negative = n < 0;
    // Through unsigned so the lowest value has a magnitude.
    uint64_t mag = negative ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    const std::string digits = std::to_string(mag);
    std::string out;
    // A comma goes before a digit when the digits left, this one included, are a multiple of
    // three. For 1234567 that is at i = 1 (6 left) and i = 4 (3 left), giving 1,234,567; the i > 0
    // test keeps 123 from becoming ,123.
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

// The fraction is cut toward zero, not rounded: 1999.9 gives 1,999.
std::string add_commas(double v) { return add_commas(saturate_i64(std::trunc(v))); }

std::string field_text(const Json& rec, const char* key, double def) {
    return std::to_string(saturate_i64(std::trunc(json_real(rec, key, def))));
}

// The usual award is the level itself up to 15 and double above it, so it jumps from 15 to 32
// between levels 15 and 16. On the path of dust it is 1 below floor 6, then half the level rounded
// down but at least 1: level 7 gives 3 and level 1 gives 1.
int64_t glory_award(double glory_level, bool path_of_dust, int64_t floor_current) {
    const int64_t level = saturate_i64(std::trunc(glory_level));
    if (path_of_dust) {
        if (floor_current < 6) return 1;
        return std::max<int64_t>(1, level / 2);
    }
    if (level <= 15) return level;
    // Tested before doubling, because signed overflow is undefined; a saturated level stays at the
    // maximum.
    return level > INT64_MAX / 2 ? INT64_MAX : 2 * level;
}

// Only a value that is not an object is replaced. An existing record keeps its other keys, such as
// the counters that statistics reads, so filling it again overwrites just the keys set here.
void build_score_elements(Json& s, const ScoreSource& src) {
    if (!s.is_object()) s = Json::object();
    // The race, class and god names keep the colours the data gives them, nothing more.
    s["name"] = "[color=#ffff50]" + escape_markup_text(src.name) + "[/color][color=#c0c0c0] the[/color] " +
                escape_markup_keep_colors(src.race) + " " + escape_markup_keep_colors(src.cls) +
                " [color=#c0c0c0]of[/color] " + escape_markup_keep_colors(src.god_name);
    s["place"] = text_of(src.tileset, "description");
    s["place_sprite"] = "Pev_Sprite/World/" + text_of(src.tileset, "world_icon") + ".png";
    s["place_suffix"] = text_of(src.tileset, "description_suffix");
    s["day"] = saturate_i64(src.day);
    s["cycle"] = saturate_i64(src.cycle);
    s["body"] = src.body;
    // Gives null both for a missing label and for an empty slot, which score_source stores as JSON
    // null. The pointer points into src.slots and is good only while src lives.
    auto slot = [&](const char* label) -> const Json* {
        if (!src.slots.is_object() || !src.slots.contains(label)) return nullptr;
        const Json& it = src.slots[label];
        return it.is_object() ? &it : nullptr;
    };
    // The inventory closes up over empty slots, so its positions don't tell the slot; the sprite
    // keys below do, with "none" for an empty one.
    Json inventory = Json::array();
    for (const char* label : {"main", "off", "head", "hand", "leg", "chest"})
        if (const Json* it = slot(label)) inventory.push_back(*it);
    s["inventory"] = inventory;
    for (const char* label : kSlotLabels) {
        const Json* it = slot(label);
        s[label] = it ? json_str(*it, "sprite", "none") : std::string("none");
    }
    // Generic entries go to "traits" and the rest to "powers", which left_column lists as learned.
    // The titles used as keys are dropped; only the records are kept.
    Json powers = Json::array(), traits = Json::array();
    if (src.traits.is_object()) {
        for (const auto& [title, t] : src.traits.items()) {
            if (!t.is_object()) continue;
            (generic_of(t) ? traits : powers).push_back(t);
        }
    }
    s["powers"] = powers;
    s["traits"] = traits;
    s["str"] = src.str;
    s["dex"] = src.dex;
    s["wil"] = src.wil;
    s["life"] = src.life;
}

// The sheet is updated from the player before anything is read from it, or names and equipment
// could be out of date. A player that is no ISheetSource leaves the sheet as it stands.
ScoreSource score_source(Services& s, const Unit& player) {
    PlayerSheet& sh = *s.sheet;
    if (const auto* src = dynamic_cast<const ISheetSource*>(&player)) sh.update(src);
    ScoreSource out;
    out.name = sh.title_name;
    out.race = sh.title_race;
    out.cls = sh.title_class;
    out.god_name = json_str(sh.God, "name", "");
    out.tileset = s.world->tileset.to_json();
    out.day = static_cast<double>(s.world->day);
    out.cycle = static_cast<double>(s.world->cycle);
    out.body = sh.sprite_skin;
    const std::pair<const char*, const std::optional<Item>*> slots[] = {
        {"main", &sh.weapon_main}, {"off", &sh.weapon_off},   {"head", &sh.armor_head},
        {"hand", &sh.armor_hands}, {"leg", &sh.armor_legs},   {"chest", &sh.armor_chest}};
    for (const auto& [label, slot] : slots) out.slots[label] = *slot ? (*slot)->to_json() : Json();
    for (const auto& [title, t] : player.get_traits()) out.traits[title] = t.to_json();
    // Attributes are the player's totals, and life is the maximum, not the hit points left, so a
    // dead character still shows a full value.
    out.str = player.get_total_STR();
    out.dex = player.get_total_DEX();
    out.wil = player.get_total_WIL();
    out.life = player.HP_max;
    return out;
}

// Without a player unit, score_data stays untouched and the caller gets false.
bool build_score_elements(Services& s) {
    const Unit* p = s.current->player();
    if (!p) {
        s.console.error("The score record was not completed: there is no player unit");
        return false;
    }
    build_score_elements(s.sheet->score_data, score_source(s, *p));
    return true;
}

// The returned function holds a reference to the tables, so they must outlive it. An unknown title
// gives none, which right_column skips.
KindLookup enemy_lookup(const DataTables& t) {
    return [&t](const std::string& title) -> std::optional<KindPicture> {
        if (const UnitType* u = t.enemy_table.enemy_data.find(title)) return KindPicture{u->sprite, u->boss};
        return std::nullopt;
    };
}

KindLookup ally_lookup(const DataTables& t) {
    return [&t](const std::string& title) -> std::optional<KindPicture> {
        // Allies are never marked as bosses; right_column keeps them in a row of their own.
        if (const UnitType* u = t.ally_table.ally_data.find(title)) return KindPicture{u->sprite, false};
        return std::nullopt;
    };
}

std::string left_column(const Json& rec, const CycleName& cycle_name) {
    std::string t = "[color=#c0c0c0]" + shown(rec, "name") + "\n\n";
    const std::string condition = shown(rec, "condition");
    // Any other condition, a missing one included, adds no line about the end.
    if (condition == "victory") {
        t += "[color=#ff3000]Victory![/color]";
    } else if (condition == "death") {
        t += "Killed by " + translate::a_or_an(shown(rec, "killer_name")) + shown(rec, "killer_name") + "..." +
             shown(rec, "place_suffix") + " " + shown(rec, "place") + "...";
    } else if (condition == "abandon") {
        t += "[color=#ff5050]Abandoned the path...[/color]";
    }
    t += "\n\nIt was day [color=#ffff00]" + field_text(rec, "day") + "[/color]\n\n";
    t += "In the " + (cycle_name ? cycle_name(json_real(rec, "cycle", 1)) : std::string()) + "\n\n";
    t += "[color=#ff8080]Life[/color] [color=#ffff00]" + field_text(rec, "life") + "[/color]\n";
    t += "[color=#ff7050]Strength[/color] [color=#ffff00]" + field_text(rec, "str") + "[/color]\n";
    t += "[color=#50ff70]Dexterity[/color] [color=#ffff00]" + field_text(rec, "dex") + "[/color]\n";
    t += "[color=#c050ff]Willpower[/color] [color=#ffff00]" + field_text(rec, "wil") + "[/color]";
    t += "\n\n[color=#707070]Equipped[/color]";
    if (rec.contains("inventory") && rec["inventory"].is_array())
        for (const Json& it : rec["inventory"]) t += "\n" + shown(it, "name");
    t += "\n\n[color=#707070]Learned[/color]";
    // A power without a level is shown as level 1.
    if (rec.contains("powers") && rec["powers"].is_array())
        for (const Json& p : rec["powers"]) t += "\n" + shown(p, "Name") + " " + field_text(p, "Level", 1);
    t += "\n\n[color=#707070]Feats";
    if (rec.contains("feats") && rec["feats"].is_array())
        for (const Json& f : rec["feats"])
            if (f.is_string()) t += "\n" + escape_markup_keep_colors(f.get<std::string>());
    return t;
}

std::string statistics(const Json& rec) {
    // A missing counter counts as 0, so an incomplete record still gives the full text.
    auto n = [&](const char* key) { return add_commas(json_real(rec, key, 0)); };
    std::string t = "[center][color=#a0a0a0]";
    t += "[color=#ff5050]" + field_text(rec, "game_turns") + "[/color] game turns passed\n\n";
    t += "Performed [color=#ffff00]" + n("times_attack") + "[/color] attacks\n";
    t += "Stood still [color=#ffff00]" + n("times_stood") + "[/color] times\n";
    t += "Prayed [color=#ffff00]" + n("times_pray") + "[/color] times\n";
    t += "Received [color=#ffff00]" + n("times_intervention") + "[/color] divine interventions\n\n";
    t += "Dealt [color=#ffff00]" + n("damage_dealt") + "[/color] total damage\n";
    t += "Highest damage was [color=#ffff00]" + n("highest_damage") + "[/color]";
    // The damage type stays the number 0 until a blow has set it.
    if (rec.contains("highest_damage_type") && rec["highest_damage_type"].is_string())
        t += " " + escape_markup_keep_colors(rec["highest_damage_type"].get<std::string>());
    t += "\n";
    t += "Took [color=#ffff00]" + n("damage_taken") + "[/color] total damage\n";
    t += "Received [color=#ffff00]" + n("amount_healed") + "[/color] total healing\n\n";
    // The label is read only when the highest stack is above 0.
    if (json_real(rec, "highest_stack_effect", 0) > 0)
        t += "Highest applied effect [color=#ffff00]" + n("highest_stack_effect") + "[/color] " +
             shown(rec, "highest_stack_effect_label");
    else
        t += "Applied [color=#ff5050]no effects[/color]";
    t += "\n\n";
    t += "Killed [color=#ffff00]" + n("enemies_killed") + "[/color] enemies\n\n";
    t += "Summoned [color=#ffff00]" + n("allies_summoned") + "[/color] allies\n";
    t += "[color=#ffff00]" + n("enemies_killed_by_allies") + "[/color] enemies were killed by allies\n";
    t += "Killed [color=#ffff00]" + n("allies_killed") + "[/color] allies";
    return t;
}

// Bosses fill the first row, other enemies the second, and allies a third that exists only when
// one has a picture. Repeated titles repeat their picture.
std::string right_column(const Json& rec, const KindLookup& enemy, const KindLookup& ally) {
    std::string bosses, others, allies;
    auto titles = [&](const char* key) {
        std::vector<std::string> out;
        if (rec.contains(key) && rec[key].is_array())
            for (const Json& v : rec[key])
                if (v.is_string()) out.push_back(v.get<std::string>());
        return out;
    };
    for (const auto& title : titles("enemies")) {
        auto k = enemy ? enemy(title) : std::nullopt;
        if (!k) continue;
        (k->boss ? bosses : others) += img(k->sprite);
    }
    // These entries are picture paths already, not titles, so they skip the lookup and rely on the
    // check in img.
    for (const auto& sprite : titles("preta")) others += img(sprite);
    for (const auto& title : titles("allies")) {
        auto k = ally ? ally(title) : std::nullopt;
        if (k) allies += img(k->sprite);
    }
    std::string t = "[right]" + bosses + "\n" + others;
    if (!allies.empty()) t += "\n" + allies;
    return t + "[/right]";
}

}  // namespace score
}  // namespace quelm
