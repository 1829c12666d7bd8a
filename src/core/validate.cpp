/*
 * Checks the loaded game tables and writes each problem found as one line of text, without
 * changing the tables. Static lists of Field rows describe the form of a record, sets hold the
 * allowed words, and Checker compares records with both and appends to a vector the caller owns.
 * validate_tables walks the tables record by record, then checks the default settings, the names
 * looked up by key and the pools that must not be empty. run_check_data is the command around
 * this: it builds quiet Services, loads a directory, prints the problems and turns their presence
 * into the return value.
 */
#include "core/validate.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "core/data_tables.h"
#include "core/services.h"
#include "core/settings.h"

namespace quelm {

namespace {

// The JSON shapes a field may have. A new kind needs a case in both kind_name and kind_ok; without
// one, kind_ok falls through to false and rejects every value of it.
enum class F { Str, Num, Bool, StrList, NumList, StrOrNull };

// One row of a record's form. A min_len of 0 means that the length is not checked, so an empty
// list passes.
struct Field {
    const char* name;
    F kind;
    bool required;
    size_t min_len = 0;  // lists
};

const char* kind_name(F k) {
    switch (k) {
        case F::Str: return "text";
        case F::Num: return "a number";
        case F::Bool: return "true or false";
        case F::StrList: return "a list of texts";
        case F::NumList: return "a list of numbers";
        case F::StrOrNull: return "text or null";
    }
    return "?";
}

// A list is accepted when all its elements fit, which is also true of an empty one; the least
// length is tested separately in Checker::fields. Num takes whole numbers and fractions alike.
bool kind_ok(F k, const Json& v) {
    switch (k) {
        case F::Str: return v.is_string();
        case F::Num: return v.is_number();
        case F::Bool: return v.is_boolean();
        case F::StrList: return v.is_array() && std::all_of(v.begin(), v.end(), [](const Json& e) { return e.is_string(); });
        case F::NumList: return v.is_array() && std::all_of(v.begin(), v.end(), [](const Json& e) { return e.is_number(); });
        case F::StrOrNull: return v.is_string() || v.is_null();
    }
    return false;
}

const std::vector<Field> kTrait = {
    {"title", F::Str, true},   {"Name", F::Str, true},         {"Description", F::Str, true},
    {"Level", F::Num, true},   {"cost", F::Num, true},         {"Element", F::Str, true},
    {"generic", F::Bool, true}, {"sprite", F::Str, true},       {"reference", F::Str, false},
    {"ready", F::Bool, false}, {"levelable", F::Bool, false},  {"organize", F::Str, false},
    {"base", F::Num, false},   {"Description_Unit", F::Str, false}, {"rule", F::Str, false}};
// Differs from kTrait in what must be present: Level, cost and Element are optional here, while
// organize, optional there, is required.
const std::vector<Field> kGeneric = {
    {"title", F::Str, true},   {"Name", F::Str, true},         {"Description", F::Str, true},
    {"generic", F::Bool, true}, {"organize", F::Str, true},     {"sprite", F::Str, true},
    {"Level", F::Num, false},  {"cost", F::Num, false},        {"Element", F::Str, false},
    {"reference", F::Str, false}, {"levelable", F::Bool, false}, {"base", F::Num, false},
    {"ready", F::Bool, false}, {"Description_Unit", F::Str, false}, {"rule", F::Str, false}};
const std::vector<Field> kBuff = {
    {"title", F::Str, true},   {"name", F::Str, true},         {"color", F::Str, true},
    {"description", F::Str, true}, {"icon", F::Str, true},     {"duration", F::Num, true},
    {"harmful", F::Bool, true}, {"unique", F::Bool, false},    {"form", F::Bool, false},
    {"formsprite", F::Str, false}, {"animation", F::Str, false}};
// Checked for weapons and armour alike, before the list of their own kind. position is optional
// here because a weapon may leave it out; kArmor makes it required.
const std::vector<Field> kItemCommon = {
    {"title", F::Str, true},  {"name", F::Str, true},     {"sprite", F::Str, true},  {"type", F::Str, true},
    {"rarity", F::Num, true}, {"abilities", F::StrList, true, 2}, {"arm", F::Num, true}, {"weight", F::Num, true},
    {"rumor", F::Str, false}, {"class", F::Str, false},   {"tint", F::Bool, false},  {"position", F::Str, false}};
const std::vector<Field> kWeapon = {
    {"dmg", F::Num, true},   {"dmgtype", F::Str, true}, {"acc", F::Num, true},      {"range", F::Num, true},
    {"aoe", F::Num, false},  {"size", F::Num, false},   {"use", F::Str, false},     {"def", F::Num, false},
    {"shield", F::Bool, false}, {"proj_art", F::Str, false}};
const std::vector<Field> kArmor = {{"position", F::Str, true}, {"inflex", F::Num, true}};
// Shared by enemies and allies, so tier is optional here and check_units demands it of enemies. A
// length on an optional field, such as the 2 of quant, counts only when the field is present.
const std::vector<Field> kUnit = {
    {"title", F::Str, true},        {"name", F::Str, true},          {"name_color", F::Str, true},
    {"hp", F::Num, true},           {"speed", F::Num, true},         {"sprite", F::Str, true},
    {"dodge", F::NumList, true, 1}, {"deflect", F::NumList, true, 3}, {"accuracy", F::NumList, true, 1},
    {"damage", F::NumList, true, 1}, {"abilities", F::StrList, true}, {"tags", F::StrList, false},
    {"cycle", F::StrList, false},   {"quant", F::NumList, false, 2}, {"tier", F::Num, false},
    {"tier_special", F::Num, false}, {"boss", F::Bool, false},       {"summoned", F::Bool, false},
    {"lvl", F::Num, false},         {"arm", F::Num, false},          {"size", F::Num, false},
    {"range_attack", F::Num, false}, {"dmgtype", F::Str, false},     {"proj_art", F::Str, false},
    {"speedmin", F::Num, false},    {"sprite_corpse", F::Str, false}, {"taunt", F::Str, false},
    {"speech", F::Bool, false},     {"speechtype", F::Str, false},   {"phrase", F::StrList, false},
    {"description", F::Str, false}, {"rumor", F::Str, false},        {"intro", F::Str, false}};
// The common part of races, classes and gods. Classes add kClass and gods add kGod through the
// last argument of check_choices; races add nothing.
const std::vector<Field> kChoice = {
    {"title", F::Str, true}, {"name", F::Str, true}, {"icon", F::Str, true}, {"brief", F::Str, true},
    {"trait", F::Str, true}, {"life", F::Num, false}, {"speed", F::Num, false}, {"str", F::Num, false},
    {"dex", F::Num, false},  {"wil", F::Num, false}, {"sprite", F::Str, false}};
const std::vector<Field> kClass = {{"weapon_main", F::Str, true}, {"weapon_off", F::Str, false},
                                   {"armor_head", F::Str, false}, {"armor_chest", F::Str, false},
                                   {"armor_hand", F::Str, false}, {"armor_leg", F::Str, false}};
const std::vector<Field> kGod = {{"invoke_1", F::Str, true}, {"invoke_2", F::Str, true}, {"invoke_3", F::Str, true}};
const std::vector<Field> kInvoke = {
    {"title", F::Str, true},          {"name", F::Str, true},         {"use", F::Num, true},
    {"use_max", F::Num, true},        {"use_recharge_type", F::Str, true}, {"level_required", F::Num, true},
    {"description", F::Str, true},    {"sprite", F::Str, true},       {"use_gain", F::Num, false},
    {"use_lose", F::Str, false},      {"recharge_message", F::Str, false}, {"description_short", F::Str, false},
    {"reference", F::Str, false},     {"infpen", F::Bool, false}};
const std::vector<Field> kTileset = {
    {"title", F::Str, true},   {"description", F::Str, true}, {"world_icon", F::Str, true},
    {"ground_a", F::Str, true}, {"ground_b", F::Str, true},   {"wall_a", F::Str, true},
    {"wall_b", F::Str, true},  {"stairs", F::Str, true},      {"description_suffix", F::Str, false},
    {"altpool", F::Bool, false}, {"special", F::Bool, false}};
const std::vector<Field> kFeat = {{"title", F::Str, true}, {"name", F::Str, true}, {"description", F::Str, true},
                                  {"sprite", F::Str, false}};
// The key must be present, but its value may be null.
const std::vector<Field> kLore = {{"text", F::StrOrNull, true}};
const std::vector<Field> kVerse = {{"text", F::Str, true}, {"book", F::Str, true}};

// Comparison is by exact text, so case matters: "fire" is a damage type and "Fire" an element, and
// neither passes for the other.
const std::set<std::string> kDamageTypes = {"pierce", "slash", "blunt",  "blood", "fire",  "lightning",
                                            "astral", "poison", "psychic", "death", "ice"};
const std::set<std::string> kElements = {"Body", "Fire", "Death", "Life", "Lightning",
                                         "Poison", "Astral", "Psychic", "Ice", "Blood"};
const std::set<std::string> kCycleStats = {"hp", "armor", "accuracy", "hit", "block", "speed", "dodge"};
const std::set<std::string> kPositions = {"weapon", "head", "chest", "arm", "leg"};
const std::set<std::string> kBooks = {"quelm", "king", "prayer", "history", "dune", "imp"};

// Names the rules look up by key: they must exist or the rule does nothing.
const char* kNamedBuffs[] = {"Grace", "Bloodrage", "Bleed", "Sickness", "Dream",      "Freeze",    "Corrosion", "Doom",
                             "Scorch", "Poise",    "Entangle", "Drakeform", "Refraction", "Blind", "Horrorform", "Plague"};
const char* kNamedTilesets[] = {"desert",   "ocean",     "mountain", "forest",      "desertruins", "marblespires",
                                "jewelled_crypt", "lapis_gate", "brass_temple", "tower_green", "tower_purple",
                                "tower_red", "obelisk",  "dust",      "void",        "bluestar",    "pinkstar",
                                "greenstar", "astrolith", "ninhurs"};
const char* kNamedFeats[] = {"victory", "powerless", "martial", "fire",   "lightning", "poison",
                             "life",    "ice",       "astral",  "death2", "psychic",   "blood"};
// Enemy pools the world generator draws from: a non-boss and a boss for each tier.
constexpr int kPoolTiers = 11;  // towers 1-3, obelisk 4, astrolith 5, special towers 6-11

// Collects problems and never stops at the first one, so a single run lists them all. It holds a
// reference to the vector, which must outlive it.
class Checker {
public:
    explicit Checker(std::vector<std::string>& out) : out_(out) {}

    // Builds the one line format used throughout, for example "Default_Settings.json: (defaults):
    // EXISTS: must be true".
    void add(const std::string& file, const std::string& key, const std::string& field, const std::string& what) {
        out_.push_back(file + ": " + key + ": " + field + ": " + what);
    }

    // Walks the expected fields, not the record's own keys, so a key that is not in the list goes
    // unreported. A field yields at most one form problem: missing, wrong kind or too short, in
    // that order.
    void fields(const std::string& file, const std::string& key, const Json& rec, const std::vector<Field>& fs) {
        for (const Field& f : fs) {
            auto it = rec.find(f.name);
            if (it == rec.end()) {
                if (f.required) add(file, key, f.name, "missing");
                continue;
            }
            if (!kind_ok(f.kind, *it)) {
                add(file, key, f.name, std::string("is not ") + kind_name(f.kind));
                continue;
            }
            // Reached only once the kind is right, so size() counts list elements. A deflect of
            // [1, 2] is a proper number list but fails here, because kUnit asks for 3.
            if (f.min_len && it->size() < f.min_len)
                add(file, key, f.name, "needs at least " + std::to_string(f.min_len) + " elements");
        }
        // Runs whichever field list was passed, and needs a text title to compare. A missing or
        // non-text title is left to the field check above.
        auto t = rec.find("title");
        if (t != rec.end() && t->is_string() && t->get<std::string>() != key)
            add(file, key, "title", "'" + t->get<std::string>() + "' differs from the record key");
    }

    // Says nothing when the field is absent or not text, since that is for fields() to report. It
    // judges just the word itself, so call it along with fields(), not in its place.
    void in_set(const std::string& file, const std::string& key, const Json& rec, const char* field,
                const std::set<std::string>& allowed, const char* what) {
        auto it = rec.find(field);
        if (it != rec.end() && it->is_string() && !allowed.count(it->get<std::string>()))
            add(file, key, field, "'" + it->get<std::string>() + "' is not " + what);
    }

    // `field` names a key of `target` (or "none" when allowed).
    template <class R>
    void ref(const std::string& file, const std::string& key, const std::string& field, const std::string& value,
             const Table<R>& target, bool none_ok = true) {
        // With the target table not loaded, every reference into it would look broken, so none is
        // reported. Otherwise the value must be a key, except that "none" passes where none_ok is
        // set.
        if (!target.loaded() || (none_ok && value == "none")) return;
        if (!target.has(value)) add(file, key, field, "'" + value + "' is not a key of " + target.file());
    }

private:
    std::vector<std::string>& out_;
};

// Finds a record's key from its position: the address difference to the first record is the index,
// so the third record gets keys()[2]. `rec` must therefore be a reference into the table's own
// records; with a copy the subtraction has no meaning. The loops below bind by const reference for
// this reason.
std::string key_of(const auto& table, const auto& rec) { return table.keys()[&rec - &table.records()[0]]; }

// Form is checked on the raw JSON and meaning on the typed fields. `enemies` adds the demand for a
// tier, which the shared field list cannot make.
void check_units(Checker& c, const Table<UnitType>& t, const DataTables& d, bool enemies) {
    for (const UnitType& u : t) {
        const std::string k = key_of(t, u);
        c.fields(t.file(), k, u.raw, kUnit);
        if (enemies && !u.raw.contains("tier")) c.add(t.file(), k, "tier", "missing");
        c.in_set(t.file(), k, u.raw, "dmgtype", kDamageTypes, "a damage type");
        for (const auto& a : u.abilities) c.ref(t.file(), k, "abilities", a, d.generic_table.trait_data);
        for (const auto& s : u.cycle)
            if (!kCycleStats.count(s)) c.add(t.file(), k, "cycle", "'" + s + "' is not a statistic the cycle raises");
        // The size is tested before the two elements are read. [1, 1] and [2, 5] pass, [0, 2]
        // fails on its minimum and [3, 2] because the maximum is below the minimum.
        if (u.raw.contains("quant") && u.quant.size() >= 2 && (u.quant[0] < 1 || u.quant[1] < u.quant[0]))
            c.add(t.file(), k, "quant", "needs 1 <= minimum <= maximum");
    }
}

void check_items(Checker& c, const Table<Item>& t, const DataTables& d, bool weapons) {
    for (const Item& i : t) {
        const std::string k = key_of(t, i);
        c.fields(t.file(), k, i.raw, kItemCommon);
        c.fields(t.file(), k, i.raw, weapons ? kWeapon : kArmor);
        const std::string want = weapons ? "weapon" : "armor";
        // Compared only if the record has a type; a missing one has already been reported by the
        // common field list.
        if (i.raw.contains("type") && i.type != want) c.add(t.file(), k, "type", "'" + i.type + "' should be '" + want + "'");
        if (weapons) c.in_set(t.file(), k, i.raw, "dmgtype", kDamageTypes, "a damage type");
        c.in_set(t.file(), k, i.raw, "position", kPositions, "an equipment position");
        for (const auto& a : i.abilities) c.ref(t.file(), k, "abilities", a, d.generic_table.trait_data);
    }
}

void check_choices(Checker& c, const Table<Choice>& t, const DataTables& d, const std::vector<Field>& extra) {
    for (const Choice& ch : t) {
        const std::string k = key_of(t, ch);
        c.fields(t.file(), k, ch.raw, kChoice);
        c.fields(t.file(), k, ch.raw, extra);
        c.ref(t.file(), k, "trait", ch.trait, d.generic_table.trait_data);
        // A choice's trait is either "none" or has the same text as its title. This comes on top
        // of the reference check, which merely asks that the trait exists.
        if (ch.raw.contains("trait") && ch.trait != "none" && ch.trait != ch.title)
            c.add(t.file(), k, "trait", "'" + ch.trait + "' differs from the title '" + ch.title + "'");
    }
}

// The settings are one object instead of a table of records, so "(defaults)" takes the place of
// the record key in each line.
void check_settings(Checker& c, const DataTables& d) {
    const std::string f = "Default_Settings.json";
    if (!d.default_settings_loaded) return;
    const Json& s = d.default_settings;
    for (const SettingRule& rule : settings_schema()) {
        auto it = s.find(rule.key);
        if (it == s.end()) {
            c.add(f, "(defaults)", rule.key, "missing");
            continue;
        }
        Json v = *it;
        // sanitize works on a copy. A default is a problem if it is refused, and also if it is
        // accepted but altered, because the file would then hold something other than what is
        // used. The message shows the value as it stands in the file.
        if (!SettingsProfile::sanitize(rule, v) || v != *it) c.add(f, "(defaults)", rule.key, "holds " + it->dump() + ", out of its type or range");
    }
    // Both marks may be absent; when present they must hold exactly this boolean. A 1 in place of
    // true is reported, since JSON numbers and booleans do not compare equal.
    if (s.contains("EXISTS") && s["EXISTS"] != Json(true)) c.add(f, "(defaults)", "EXISTS", "must be true");
    if (s.contains("feats_updated2") && s["feats_updated2"] != Json(false))
        c.add(f, "(defaults)", "feats_updated2", "must be false");
    auto unl = s.find("unlocked_keys");
    if (unl != s.end() && unl->is_array()) {
        // The same three names are required as a race, a class and a god at the end of
        // validate_tables, so a change of default loadout has to touch both places.
        for (const char* need : {"Stran", "Amir", "Ashem"})
            if (std::find(unl->begin(), unl->end(), Json(need)) == unl->end())
                c.add(f, "(defaults)", "unlocked_keys", std::string("must hold ") + need);
        for (const auto& e : *unl) {
            if (!e.is_string()) continue;
            const std::string k = e.get<std::string>();
            // Waits until all three tables are loaded. A key of a table that failed to load would
            // otherwise be called unknown.
            if (d.races.loaded() && d.classes.loaded() && d.gods.loaded() && !d.races.has(k) && !d.classes.has(k) &&
                !d.gods.has(k))
                c.add(f, "(defaults)", "unlocked_keys", "'" + k + "' is no culture, class or god");
        }
    }
    // Passes false for none_ok: "none" is no valid start choice here unless the table really has a
    // record of that key.
    for (auto [key, table] : {std::pair{"race", &d.races}, std::pair{"class", &d.classes}, std::pair{"god", &d.gods}}) {
        auto it = s.find(key);
        if (it != s.end() && it->is_string()) c.ref(f, "(defaults)", key, it->get<std::string>(), *table, false);
    }
}

}  // namespace

// Tables that did not load are meant to be passed over quietly: the later checks ask loaded()
// first, so a failed table does not also bring a line for each name expected in it.
void validate_tables(const DataTables& d, std::vector<std::string>& problems) {
    Checker c(problems);
    const auto& traits = d.power_table.trait_data;
    const auto& generic = d.generic_table.trait_data;
    const auto& buffs = d.buff_table.buff_data;

    for (const Trait& t : traits) {
        const std::string k = key_of(traits, t);
        c.fields(traits.file(), k, t.raw, kTrait);
        // The set has a single member, so a rule field is either left out or says "none"; any
        // other text is reported.
        c.in_set(traits.file(), k, t.raw, "rule", {"none"}, "\"none\" (the only mark a rule-less trait carries)");
        c.in_set(traits.file(), k, t.raw, "Element", kElements, "an element");
        c.ref(traits.file(), k, "reference", t.reference, buffs);
    }
    for (const Trait& t : generic) {
        const std::string k = key_of(generic, t);
        c.fields(generic.file(), k, t.raw, kGeneric);
        c.in_set(generic.file(), k, t.raw, "rule", {"none"}, "\"none\" (the only mark a rule-less trait carries)");
        c.ref(generic.file(), k, "reference", t.reference, buffs);
    }
    for (const Buff& b : buffs) c.fields(buffs.file(), key_of(buffs, b), b.raw, kBuff);
    check_items(c, d.weapon_table.weapon_data, d, true);
    check_items(c, d.armor_table.armor_data, d, false);
    check_units(c, d.enemy_table.enemy_data, d, true);
    check_units(c, d.ally_table.ally_data, d, false);
    check_choices(c, d.races, d, {});
    check_choices(c, d.classes, d, kClass);
    check_choices(c, d.gods, d, kGod);
    // The equipment of classes is checked apart from check_choices, since these fields have no
    // counterpart in races and gods.
    for (const Choice& ch : d.classes) {
        const std::string k = key_of(d.classes, ch);
        for (auto [field, value] : {std::pair{"weapon_main", ch.weapon_main}, std::pair{"weapon_off", ch.weapon_off}}) {
            if (value.empty() || value == "none" || !d.weapon_table.weapon_data.loaded()) continue;
            // A hand may hold a record of either table, so a value is reported only when both lack
            // it. Checker::ref looks in one table and cannot express that, hence the test by hand.
            if (!d.weapon_table.weapon_data.has(value) && !d.armor_table.armor_data.has(value))
                c.add(d.classes.file(), k, field, "'" + value + "' is not a key of Table_Weapons.json");
        }
        // An empty value stands for a slot the class does not fill and is skipped here; "none" is
        // let through by ref itself.
        for (auto [field, value] : {std::pair{"armor_head", ch.armor_head}, std::pair{"armor_chest", ch.armor_chest},
                                    std::pair{"armor_hand", ch.armor_hand}, std::pair{"armor_leg", ch.armor_leg}})
            if (!value.empty()) c.ref(d.classes.file(), k, field, value, d.armor_table.armor_data);
    }
    for (const Choice& g : d.gods) {
        const std::string k = key_of(d.gods, g);
        c.ref(d.gods.file(), k, "invoke_1", g.invoke_1, d.invokes);
        c.ref(d.gods.file(), k, "invoke_2", g.invoke_2, d.invokes);
        c.ref(d.gods.file(), k, "invoke_3", g.invoke_3, d.invokes);
    }
    for (const Invoke& v : d.invokes) {
        const std::string k = key_of(d.invokes, v);
        c.fields(d.invokes.file(), k, v.raw, kInvoke);
        c.ref(d.invokes.file(), k, "reference", v.reference, buffs);
    }
    for (const Tileset& t : d.tilesets) c.fields(d.tilesets.file(), key_of(d.tilesets, t), t.raw, kTileset);
    for (const Feat& f : d.feats) c.fields(d.feats.file(), key_of(d.feats, f), f.raw, kFeat);
    for (const Lore& l : d.lore) c.fields(d.lore.file(), key_of(d.lore, l), l.raw, kLore);
    for (const Verse& v : d.verses) {
        c.fields(d.verses.file(), key_of(d.verses, v), v.raw, kVerse);
        c.in_set(d.verses.file(), key_of(d.verses, v), v.raw, "book", kBooks, "a verse book");
    }
    check_settings(c, d);

    // Names the rules reach by key.
    if (buffs.loaded())
        for (const char* b : kNamedBuffs) {
            // The name must equal the key as well, because Unit::has_buff and Unit::count_buff
            // compare names: a record under "Grace" with another name would not be found by asking
            // for "Grace".
            const Buff* r = buffs.find(b);
            if (!r) c.add(buffs.file(), b, "(record)", "missing; the rules add it by key");
            else if (r->name != b) c.add(buffs.file(), b, "name", "'" + r->name + "' should equal the key");
        }
    if (d.tilesets.loaded())
        for (const char* t : kNamedTilesets)
            if (!d.tilesets.has(t)) c.add(d.tilesets.file(), t, "(record)", "missing; the world uses this place kind");
    if (d.feats.loaded())
        for (const char* f : kNamedFeats)
            if (!d.feats.has(f)) c.add(d.feats.file(), f, "(record)", "missing; a run can earn this feat");
    // Race, class and god are each looked up in their own table, so the right name in the wrong
    // table does not count.
    for (auto [table, key] : {std::pair{&d.races, "Stran"}, std::pair{&d.classes, "Amir"}, std::pair{&d.gods, "Ashem"}})
        if (table->loaded() && !table->has(key)) c.add(table->file(), key, "(record)", "missing; it is the default loadout");

    // Pools the game draws from.
    if (d.verses.loaded() && d.verses.empty()) c.add(d.verses.file(), "(table)", "(records)", "empty; a verse is drawn from it");
    // none_of is also true of an empty range, so a table that loaded with no records is reported
    // too. The two rarity checks below work the same way.
    if (traits.loaded() && std::none_of(traits.begin(), traits.end(), [](const Trait& t) { return t.ready; }))
        c.add(traits.file(), "(table)", "ready", "no power is ready to be learned");
    if (d.weapon_table.weapon_data.loaded() &&
        std::none_of(d.weapon_table.weapon_data.begin(), d.weapon_table.weapon_data.end(), [](const Item& i) { return i.rarity == 1; }))
        c.add(d.weapon_table.weapon_data.file(), "(table)", "rarity", "no weapon of rarity 1 for the home land's pools");
    if (d.armor_table.armor_data.loaded() &&
        std::none_of(d.armor_table.armor_data.begin(), d.armor_table.armor_data.end(), [](const Item& i) { return i.rarity == 1; }))
        c.add(d.armor_table.armor_data.file(), "(table)", "rarity", "no armour of rarity 1 for the home land's pools");
    if (d.enemy_table.enemy_data.loaded()) {
        const std::string f = d.enemy_table.enemy_data.file();
        // Every tier needs both pools, which makes 22 lookups for the 11 tiers. A tier without any
        // kind gives two lines, one for the non-boss pool and one for the boss pool.
        for (int tier = 1; tier <= kPoolTiers; ++tier) {
            if (d.enemy_table.get_enemies_of_tier(tier, false).empty())
                c.add(f, "(table)", "tier", "no non-boss kind of tier " + std::to_string(tier));
            if (d.enemy_table.get_enemies_of_tier(tier, true).empty())
                c.add(f, "(table)", "tier", "no boss of tier " + std::to_string(tier));
        }
    }
}

// Builds Services for a check with no game behind it: headless, with a fixed seed and a user
// directory under the system's temporary one in place of the player's own. Console echo is off by
// the time the object is handed back. temp_directory_path throws if the system has no usable
// temporary directory, and that passes to the caller.
std::unique_ptr<Services> check_services(const std::string& dir) {
    ServicesConfig cfg;
    cfg.data_dir = dir;
    cfg.user_dir = (std::filesystem::temp_directory_path() / "quelm-check-data-unused").string();
    cfg.seed = 1;
    cfg.headless = true;
    auto s = std::make_unique<Services>(cfg);
    s->console.set_echo(false);
    return s;
}

// Returns 0 when nothing was found and 1 otherwise, whatever the number of problems. The list
// begins with what load returns; `more` may be empty and, if set, gets the same list to append to,
// so its findings count toward the result.
int run_check_data(const std::string& dir, std::ostream& out, const MoreDataChecks& more) {
    const std::unique_ptr<Services> services = check_services(dir);
    Services& s = *services;
    std::vector<std::string> problems = s.tables->load(dir);
    if (more) more(dir, problems);
    for (const auto& p : problems) out << p << "\n";
    if (problems.empty()) {
        out << dir << ": the data is sound\n";
        return 0;
    }
    // The noun follows the count: "1 problem in data", "2 problems in data" for a directory named
    // data.
    out << problems.size() << (problems.size() == 1 ? " problem" : " problems") << " in " << dir << "\n";
    return 1;
}

}  // namespace quelm
