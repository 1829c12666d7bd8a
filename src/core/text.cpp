/*
 * Turns internal keys, numbers and marked-up names into display text, and holds a few small rules
 * on traits, weapons, immunity and prayer charges. The label functions scan short constant tables,
 * and each picks its own answer for an unknown key: an empty string, the key itself or a default
 * picture. Some build on others, as the resistance sentence does on element. No function changes
 * its arguments' game records; update_trait hands back a refreshed copy and logs a line.
 */
#include "core/text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "core/cycles.h"
#include "core/data_tables.h"
#include "core/unit.h"
#include "platform/console.h"
#include "platform/json_util.h"
#include "platform/rich_text.h"

namespace quelm {

// trunc lets NaN and infinities through, so it is saturate_i64 that settles them.
int64_t whole(double v) { return saturate_i64(std::trunc(v)); }

std::string whole_text(double v) { return std::to_string(whole(v)); }

std::string fmt_num(double v) {
    if (!std::isfinite(v)) return "0";
    // The bound keeps the cast within range and the digits exact. Anything else gets six
    // significant digits: 1234567.5 reads "1.23457e+06", and a whole 1e15 reads "1e+15".
    if (v == std::trunc(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

namespace {

// color holds only the opening tag. Whoever joins it to text must add "[/color]", as damage_type
// does.
struct DamageRow {
    const char* key;
    const char* name;
    const char* color;
    const char* animation;
    const char* projectile;
};

const DamageRow kDamage[] = {
    {"pierce", "Pierce", "[color=#af8f50]", "Pierce", "Pev_Sprite/Proj/Proj_Vine.png"},
    {"slash", "Slash", "[color=#af8f50]", "Slash", "Pev_Sprite/Proj/proj_voggite.png"},
    {"blunt", "Blunt", "[color=#af8f50]", "Blunt", "Pev_Sprite/Proj/proj_voggite.png"},
    {"blood", "Blood", "[color=#ff1010]", "Blood", "Pev_Sprite/Proj/Proj_Blood.png"},
    {"fire", "Fire", "[color=#ff7000]", "Flame", "Pev_Sprite/Proj/Proj_Fireball.png"},
    {"lightning", "Lightning", "[color=#0060ff]", "Zap", "Pev_Sprite/Proj/Proj_Zap.png"},
    {"astral", "Astral", "[color=#8030af]", "Astral", "Pev_Sprite/Proj/Proj_Astral.png"},
    {"poison", "Poison", "[color=#70ff00]", "PoisonHit", "Pev_Sprite/Proj/Proj_Poison.png"},
    {"psychic", "Psychic", "[color=#ffaf30]", "Psychic", "Pev_Sprite/Proj/Proj_Psychic.png"},
    {"death", "Death", "[color=#a0a000]", "Curse", "Pev_Sprite/Proj/Proj_Curse.png"},
    {"ice", "Ice", "[color=#5080ff]", "Ice", "Pev_Sprite/Proj/Proj_Ice.png"},
};

// Keys match exactly, in lower case, unlike the capitalised element keys below. The pointer leads
// into a constant table and stays valid; null means an unknown key.
const DamageRow* damage_row(const std::string& key) {
    for (const auto& r : kDamage)
        if (key == r.key) return &r;
    return nullptr;
}

const std::pair<const char*, const char*> kElements[] = {
    {"Body", "[color=#af8f50]Martial[/color]"},   {"Life", "[color=#00a000]Life[/color]"},
    {"Fire", "[color=#ff8000]Fire[/color]"},       {"Lightning", "[color=#0060ff]Lightning[/color]"},
    {"Astral", "[color=#8030af]Astral[/color]"},   {"Psychic", "[color=#ffaf30]Psychic[/color]"},
    {"Poison", "[color=#70ff00]Poison[/color]"},   {"Death", "[color=#a0a000]Death[/color]"},
    {"Ice", "[color=#5080ff]Ice[/color]"},         {"Blood", "[color=#ff1010]Blood[/color]"},
};

}  // namespace

namespace translate {

std::string damage_type(const std::string& key) {
    const DamageRow* r = damage_row(key);
    return r ? std::string(r->color) + r->name + "[/color]" : "";
}
std::string damage_type_to_color(const std::string& key) {
    const DamageRow* r = damage_row(key);
    return r ? r->color : "";
}
std::string dmgtype_to_animation(const std::string& key) {
    const DamageRow* r = damage_row(key);
    return r ? r->animation : "";
}
std::string damage_type_to_projectile_art(const std::string& key) {
    const DamageRow* r = damage_row(key);
    return r ? r->projectile : "Pev_Sprite/Proj/Proj_Pilum.png";
}

std::string element(const std::string& e) {
    // Every label differs from its key, if only by its colour tags. element_to_resist_description
    // relies on this: a result equal to the key means the element is unknown.
    for (const auto& [k, label] : kElements)
        if (e == k) return label;
    return e;
}

std::string element_to_resist_description(const std::string& e) {
    std::string grant;
    // Body and Life are in the element table too, so they must be tested before the general case,
    // which would give them the 2% text.
    if (e == "Body")
        grant = "[color=#ffff00]1%[/color] [color=#af8f50]Pierce[/color], [color=#af8f50]Slash[/color] and "
                "[color=#af8f50]Blunt[/color] resistance";
    else if (e == "Life")
        grant = "[color=#ffff00]1%[/color] [color=#70ff00]Poison[/color], [color=#a0a000]Death[/color] and "
                "[color=#ff1010]Blood[/color] resistance";
    else if (element(e) != e)
        grant = "[color=#ffff00]2%[/color] " + element(e) + " resistance";
    return "[color=#707070]Each point spent in " + element(e) + " grants you " + grant + "[/color]";
}

std::string element_to_feat(const std::string& e) {
    // These two have feat names that are not their lower-case form. The rest are simply lowered,
    // so "Fire" gives "fire".
    if (e == "Body") return "martial";
    if (e == "Death") return "death2";
    std::string out = e;
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string attribute_to_string(const std::string& key) {
    static const std::pair<const char*, const char*> kAttr[] = {
        {"speed", "[color=#20ff20]Speed[/color]"},      {"life", "[color=#ff8080]Life[/color]"},
        {"armor", "[color=#5050ff]Armor[/color]"},      {"accuracy", "[color=#ffa050]Accuracy[/color]"},
        {"damage", "[color=#ff8030]Hit[/color]"},       {"block", "[color=#5050ff]Block[/color]"},
        {"dodge", "[color=#50ffff]Dodge[/color]"},
    };
    for (const auto& [k, label] : kAttr)
        if (key == k) return label;
    return "";
}

// Zero takes the red tag along with the negatives.
std::string value_to_color(double v) { return v > 0 ? "[color=#50ff50]" : "[color=#ff5050]"; }

std::string get_spaced_lines_from_int(int64_t n) {
    std::string out;
    // 3 gives "| | | ", and zero or a negative number gives "". The cap of 1000 bounds the text
    // for huge counts.
    for (int64_t i = 0; i < n && i < 1000; ++i) out += "| ";
    return out;
}

std::string add_commas(const std::string& digits) {
    // A leading sign is not a digit: "-1234" reads "-1,234", not "-,1234".
    const size_t start = (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) ? 1 : 0;
    const std::string body = digits.substr(start);
    // Returns the whole input, so a short number keeps its sign.
    if (body.size() <= 3) return digits;
    std::string out = digits.substr(0, start);
    // The first group takes the odd digits so that the rest split evenly: "1234567" has 7 digits,
    // 7 % 3 is 1, and the result is "1,234,567". With 6 digits the remainder is 0 and the first
    // group takes 3. Characters after the sign are not checked, so pass whole numbers only.
    const size_t first = body.size() % 3 == 0 ? 3 : body.size() % 3;
    out += body.substr(0, first);
    for (size_t i = first; i < body.size(); i += 3) out += "," + body.substr(i, 3);
    return out;
}

std::string add_commas(int64_t n) { return add_commas(std::to_string(n)); }

std::string a_or_an(const std::string& markup) {
    // Markup goes first, or the "c" of a colour tag would decide. Quotes, digits and spaces before
    // the first letter are passed over, and a name without letters gets "a ".
    for (char c : strip_bbcode(markup)) {
        if (!std::isalpha(static_cast<unsigned char>(c))) continue;
        return std::string("aeiouAEIOU").find(c) != std::string::npos ? "an " : "a ";
    }
    return "a ";
}

double element_to_points(const TraitMap* traits, const std::string& e) {
    if (!traits) return 0;
    double sum = 0;
    for (const auto& [title, t] : *traits)
        if (!t.generic && t.Element == e) sum += t.Level * t.cost;
    return sum;
}

bool is_bare_fist(const Item* w) {
    // Null means an empty hand. StatCtx's bare-fist conditions depend on this answer.
    if (!w) return true;
    // The name is searched for a part, so an orb with markup or extra words around its name still
    // matches, while titles must be equal.
    return w->name.find("Shimmering Orb") != std::string::npos || w->title == "mindeye" || w->title == "EmeraldEye" ||
           w->title == "zclaw";
}

std::string get_bare_fist_text() { return "[color=#707070]Counts as a '[color=#8040a0]Bare Fist[/color]'"; }

std::string get_weapon_name(const Item* w) { return w ? w->name : "[color=#ffff50]Bare fist[/color]"; }

// The two notes are independent and may both appear. Each starts with a line break so that it can
// be appended to other text; an item with neither gives "".
std::string get_shield_or_aoe_text(const Item& w) {
    std::string out;
    if (w.aoe > 1)
        out += "\n[img]Pev_Sprite/TraitIcons/aoe.png[/img]\n[color=#ff9090]Attacks area[/color] "
               "[color=#a0a0a0]if Two-Handing[/color]\n[color=#707070]requires empty Off-hand[/color]";
    if (w.shield)
        out += "\n[img]Pev_Sprite/TraitIcons/Shield.png[/img]\n[color=#a0a0a0]Gain +50% [color=#5050ff]Block "
               "chance[/color][/color] [color=#707070]unique[/color]";
    return out;
}

bool check_immune(const Unit& unit, const TraitMap& unit_traits, const Unit* source,
                  const TraitMap* source_traits, bool unit_is_ally) {
    // Comes before any look at the source, so this trait also holds against damage without one.
    if (unit_traits.count("DamageImmune")) return true;
    // Past this point the source is the player and the unit is another ally; a player hitting
    // itself is not spared.
    if (!source || !unit_is_ally || source == &unit || !source->is_player()) return false;
    if (source_traits)
        for (const char* t : {"Innervation", "Invigoration", "Summoner"})
            if (source_traits->count(t)) return true;
    const UnitType* type = unit.type();
    // Reached also when the source's traits are null, so this type of ally is spared by the player
    // whatever traits the player has.
    return type && type->title == "PearlMirror";
}

double count_empty_prayers(const std::vector<Invoke>& invokes, double player_level) {
    double sum = 0;
    // An invocation with use_max 5 and use 2 adds 3. One whose required level equals the player's
    // is counted.
    for (const Invoke& v : invokes)
        if (v.level_required <= player_level) sum += v.use_max - v.use;
    return sum;
}

Trait update_trait(const Trait& t, const DataTables& tables, Console& con) {
    // The generic flag picks the one table searched; a title found only in the other table counts
    // as missing.
    const Table<Trait>& table = t.generic ? tables.generic_table.trait_data : tables.power_table.trait_data;
    const Trait* rec = table.find(t.title);
    // Without a record the copy goes back as it came, and nothing is logged.
    if (!rec) return t;
    Trait out = t;
    out.Description = rec->Description;
    out.Name = rec->Name;
    out.cost = rec->cost;
    // The raw record repeats these three values, so it is written too, or the two would disagree.
    // Everything else in the copy, such as Level, is kept.
    out.raw["Description"] = out.Description;
    out.raw["Name"] = out.Name;
    out.raw["cost"] = out.cost;
    con.info("trait updated!!!");
    return out;
}

}  // namespace translate

std::string int_to_cycle_name(double cycle) { return CycleRules::int_to_cycle_name(cycle); }

namespace textstrip {
// The rule for log causes, searches and name comparisons: each shortest "[x...]" on one
// line goes; "[]" stays.
std::string strip_bbcode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        // The character after "[" must exist and not be a line break. It is taken unseen, since
        // the search for "]" starts one further on, which is why a lone "[]" stays. "[b]x[/b]"
        // gives "x".
        if (text[i] == '[' && i + 1 < text.size() && text[i + 1] != '\n') {
            size_t k = i + 2;
            while (k < text.size() && text[k] != ']' && text[k] != '\n') ++k;
            // Without a "]" before the line ends, the "[" is kept as text and the scan goes on
            // with the next character, so later tags are still removed.
            if (k < text.size() && text[k] == ']') {
                i = k + 1;
                continue;
            }
        }
        out.push_back(text[i]);
        ++i;
    }
    return out;
}
}  // namespace textstrip

std::string plain_lower(const std::string& markup) {
    std::string s = strip_bbcode(markup);
    // Taking each byte as unsigned char keeps tolower defined for bytes above 127, as in UTF-8
    // names.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace quelm
