/*
 * Turns JSON table entries into typed records and most of them back again. Reading starts from a
 * copy of the entry, kept whole in raw, and fills each field from its key or a default; the table
 * key stands in for a missing title. Where there is a to_json, it starts from raw and writes the
 * typed fields over it, so keys this code does not know survive a round trip. For that reason a
 * new field needs a line in both directions, and an edit belongs in the typed field, because the
 * same key in raw is overwritten.
 */
#include "core/records.h"

#include <algorithm>

namespace quelm {

namespace {

// Lenient reads: load-time validation reports wrong types, so here a wrong type just
// keeps the field's default.
std::string read_text(const Json& j, const char* k, const std::string& def) {
    auto it = j.find(k);
    if (it == j.end()) return def;
    // An empty string in the data is a real value and is kept; the default covers only a missing
    // key or a wrong type.
    if (it->is_string()) return it->get<std::string>();
    return def;
}
double real(const Json& j, const char* k, double def) { return json_real(j, k, def); }
bool flag(const Json& j, const char* k, bool def) {
    auto it = j.find(k);
    // Only a JSON boolean counts: 1 or "true" gives the default.
    if (it == j.end() || !it->is_boolean()) return def;
    return it->get<bool>();
}
std::vector<std::string> strings(const Json& j, const char* k) {
    std::vector<std::string> out;
    auto it = j.find(k);
    // Entries that are not text are dropped and later ones move up: ["a", 3, "b"] gives "a", "b".
    if (it == j.end() || !it->is_array()) return out;
    for (const auto& e : *it)
        if (e.is_string()) out.push_back(e.get<std::string>());
    return out;
}
std::vector<double> reals(const Json& j, const char* k, const std::vector<double>& def) {
    auto it = j.find(k);
    if (it == j.end() || !it->is_array()) return def;
    std::vector<double> out;
    // Here a wrong entry becomes 0 and is not dropped, because dropping it would shift the numbers
    // after it: [2, "x", 5] gives 2, 0, 5. An empty array stays empty, so the default's length is
    // not guaranteed to readers.
    for (const auto& e : *it) out.push_back(e.is_number() ? e.get<double>() : 0.0);
    return out;
}
// A null, list or plain value becomes an empty object, so the record is built entirely from its
// defaults and its key.
Json object_or_empty(const Json& j) { return j.is_object() ? j : Json::object(); }

// The reverse of read_resists. It adds or overwrites keys and erases none, so the resist keys
// copied from raw stay unless the map holds the same type.
void put_resists(Json& j, const Resists& r) {
    for (const auto& [type, v] : r) j["resist_" + type] = v;
}

}  // namespace

Resists read_resists(const Json& j) {
    Resists out;
    // This can be called with any JSON value, and key() below throws when the iterator is not over
    // an object.
    if (!j.is_object()) return out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        // rfind with position 0 tests for the prefix, which is 7 characters long. "resist_fire": 4
        // becomes out["fire"] = 4, while a bare "resist_" is skipped because it would give an
        // empty type name.
        if (k.rfind("resist_", 0) == 0 && k.size() > 7 && it->is_number()) out[k.substr(7)] = it->get<double>();
    }
    return out;
}

Trait Trait::from_json(const std::string& key, const Json& src) {
    const Json j = object_or_empty(src);
    Trait t;
    t.raw = j;
    t.title = read_text(j, "title", key);
    // Name falls back to the title just read, so the title must come first. An entry with neither
    // shows its table key for both.
    t.Name = read_text(j, "Name", t.title);
    t.Description = read_text(j, "Description", "");
    t.Description_Unit = read_text(j, "Description_Unit", "");
    // Level is the one number held to a range here: -3 becomes 0 and a missing one is 1. cost and
    // base are taken as they come.
    t.Level = std::clamp(real(j, "Level", 1), 0.0, kMaxTraitLevel);
    t.cost = real(j, "cost", 1);
    t.base = real(j, "base", 0);
    t.Element = read_text(j, "Element", "");
    t.organize = read_text(j, "organize", "");
    t.reference = read_text(j, "reference", "none");
    t.sprite = read_text(j, "sprite", "");
    t.generic = flag(j, "generic", false);
    t.ready = flag(j, "ready", false);
    t.levelable = flag(j, "levelable", false);
    t.resist = read_resists(j);
    return t;
}

Json Trait::to_json() const {
    // The copy of raw must come first; the assignments below then replace its stale values.
    Json j = raw;
    j["title"] = title;
    j["Name"] = Name;
    j["Description"] = Description;
    // Written only when it has text or the source had the key, so a record that never carried it
    // does not gain an empty one.
    if (!Description_Unit.empty() || raw.contains("Description_Unit")) j["Description_Unit"] = Description_Unit;
    j["Level"] = Level;
    j["cost"] = cost;
    j["base"] = base;
    j["Element"] = Element;
    j["organize"] = organize;
    j["reference"] = reference;
    j["sprite"] = sprite;
    j["generic"] = generic;
    j["ready"] = ready;
    j["levelable"] = levelable;
    put_resists(j, resist);
    return j;
}

Buff Buff::from_json(const std::string& key, const Json& src) {
    const Json j = object_or_empty(src);
    Buff b;
    b.raw = j;
    b.title = read_text(j, "title", key);
    b.name = read_text(j, "name", b.title);
    b.color = read_text(j, "color", "[color=#ffffff]");
    b.description = read_text(j, "description", "");
    b.icon = read_text(j, "icon", "");
    b.formsprite = read_text(j, "formsprite", "none");
    b.animation = read_text(j, "animation", "none");
    // Saturating before the clamp matters because casting a double outside the int64 range is
    // undefined in C++. A duration of -5 ends up as 0.
    b.duration = std::clamp<int64_t>(saturate_i64(real(j, "duration", 0)), 0, kMaxBuffDuration);
    b.harmful = flag(j, "harmful", false);
    b.unique = flag(j, "unique", false);
    b.form = flag(j, "form", false);
    // msg stays unset when the key is missing, which is different from an empty message, and
    // to_json writes it only when it is set.
    if (auto it = j.find("msg"); it != j.end() && it->is_string()) b.msg = it->get<std::string>();
    return b;
}

Json Buff::to_json() const {
    Json j = raw;
    // Whatever raw holds under these two keys is left out of the result; raw itself is not
    // changed, since j is a copy.
    j.erase("target");
    j.erase("source");
    j["title"] = title;
    j["name"] = name;
    j["color"] = color;
    j["description"] = description;
    j["icon"] = icon;
    j["formsprite"] = formsprite;
    j["animation"] = animation;
    j["duration"] = duration;
    j["harmful"] = harmful;
    j["unique"] = unique;
    j["form"] = form;
    if (msg) j["msg"] = *msg;
    return j;
}

Item Item::from_json(const std::string& key, const Json& src) {
    const Json j = object_or_empty(src);
    Item it;
    it.raw = j;
    it.title = read_text(j, "title", key);
    it.name = read_text(j, "name", it.title);
    it.sprite = read_text(j, "sprite", "");
    it.rumor = read_text(j, "rumor", "");
    it.type = read_text(j, "type", "weapon");
    // The default slot depends on the type, so type must be read before it. With both missing the
    // item is a weapon in the weapon slot; any other type without a position goes to the chest.
    it.position = read_text(j, "position", it.type == "weapon" ? "weapon" : "chest");
    it.item_class = read_text(j, "class", "equipment");  // a missing class behaves as plain equipment
    it.rarity = real(j, "rarity", 1);
    // The list is then padded with "none" so that indexes 0 and 1 exist: ["a"] becomes ["a",
    // "none"]. Longer lists are kept whole.
    it.abilities = strings(j, "abilities");
    while (it.abilities.size() < 2) it.abilities.push_back("none");
    it.tint = flag(j, "tint", false);
    it.resist = read_resists(j);
    it.dmg = real(j, "dmg", 0);
    it.acc = real(j, "acc", 0);
    it.arm = real(j, "arm", 0);
    it.range = real(j, "range", 1);
    it.aoe = real(j, "aoe", 1);
    it.weight = real(j, "weight", 0);
    it.size = real(j, "size", 0);
    it.def = real(j, "def", 0);
    it.inflex = real(j, "inflex", 0);
    it.dmgtype = read_text(j, "dmgtype", "blunt");
    it.proj_art = read_text(j, "proj_art", "none");
    it.shield = flag(j, "shield", false);
    it.use = read_text(j, "use", "");
    return it;
}

Json Item::to_json() const {
    Json j = raw;
    j["title"] = title;
    j["name"] = name;
    j["sprite"] = sprite;
    j["rumor"] = rumor;
    j["type"] = type;
    j["position"] = position;
    j["class"] = item_class;
    j["rarity"] = rarity;
    j["abilities"] = abilities;
    // A false tint is written only when the source already had the key; shield below follows the
    // same rule.
    if (tint || raw.contains("tint")) j["tint"] = tint;
    put_resists(j, resist);
    j["arm"] = arm;
    j["weight"] = weight;
    // Only the group that fits the item's kind is written from the typed fields. For anything but
    // a weapon, a dmg or range in the output comes straight from raw, so changing those fields has
    // no effect on the saved record.
    if (is_weapon()) {
        j["dmg"] = dmg;
        j["acc"] = acc;
        j["range"] = range;
        j["aoe"] = aoe;
        j["size"] = size;
        j["def"] = def;
        j["use"] = use;
        j["dmgtype"] = dmgtype;
        j["proj_art"] = proj_art;
        if (shield || raw.contains("shield")) j["shield"] = shield;
    } else {
        j["inflex"] = inflex;
    }
    return j;
}

bool UnitType::has_ability(const std::string& t) const {
    return std::find(abilities.begin(), abilities.end(), t) != abilities.end();
}
bool UnitType::has_tag(const std::string& t) const { return std::find(tags.begin(), tags.end(), t) != tags.end(); }

UnitType UnitType::from_json(const std::string& key, const Json& src) {
    const Json j = object_or_empty(src);
    UnitType u;
    u.raw = j;
    u.title = read_text(j, "title", key);
    u.name = read_text(j, "name", u.title);
    // The third link of a chain: title falls back to the key, name to the title, and name_color to
    // the name, so these lines must stay in this order.
    u.name_color = read_text(j, "name_color", u.name);
    u.description = read_text(j, "description", "");
    u.rumor = read_text(j, "rumor", "");
    u.tier = real(j, "tier", 0);
    u.tier_special = real(j, "tier_special", -1);
    u.lvl = real(j, "lvl", 1);
    u.hp = real(j, "hp", 10);
    u.speed = real(j, "speed", 10);
    // A missing speedmin stays unset and is not read as 0, so a reader can tell "no minimum given"
    // from a minimum of zero.
    if (auto it = j.find("speedmin"); it != j.end() && it->is_number()) u.speedmin = it->get<double>();
    u.arm = real(j, "arm", 0);
    u.size = real(j, "size", 0);
    u.range_attack = real(j, "range_attack", 1);
    u.boss = flag(j, "boss", false);
    u.summoned = flag(j, "summoned", false);
    u.speech = flag(j, "speech", false);
    u.map_hidden = flag(j, "map_hidden", false);
    u.dmgtype = read_text(j, "dmgtype", "blunt");
    u.proj_art = read_text(j, "proj_art", "none");
    u.sprite = read_text(j, "sprite", "");
    u.sprite_corpse = read_text(j, "sprite_corpse", "CorpseRed");
    u.taunt = read_text(j, "taunt", "");
    u.speechtype = read_text(j, "speechtype", "");
    u.intro = read_text(j, "intro", "");
    // These lists are read by reals, so the default applies only when the key is missing or is no
    // array. A shorter list in the data is not filled up; check the length before indexing.
    u.dodge = reals(j, "dodge", {1, 1});
    u.deflect = reals(j, "deflect", {0, 1, 0});
    u.accuracy = reals(j, "accuracy", {1, 1});
    u.damage = reals(j, "damage", {1, 1});
    u.quant = reals(j, "quant", {1, 1});
    u.abilities = strings(j, "abilities");
    u.tags = strings(j, "tags");
    u.cycle = strings(j, "cycle");  // a kind without the key amplifies nothing
    u.phrase = strings(j, "phrase");
    u.resist = read_resists(j);
    return u;
}

Json UnitType::to_json() const {
    Json j = raw;
    j["title"] = title;
    j["name"] = name;
    j["name_color"] = name_color;
    j["description"] = description;
    j["rumor"] = rumor;
    j["tier"] = tier;
    j["tier_special"] = tier_special;
    j["lvl"] = lvl;
    j["hp"] = hp;
    j["speed"] = speed;
    // When it is unset, nothing is written over j, so a speedmin of the wrong type in the source
    // passes through unchanged.
    if (speedmin) j["speedmin"] = *speedmin;
    j["arm"] = arm;
    j["size"] = size;
    j["range_attack"] = range_attack;
    j["boss"] = boss;
    j["summoned"] = summoned;
    j["speech"] = speech;
    j["map_hidden"] = map_hidden;
    j["dmgtype"] = dmgtype;
    j["proj_art"] = proj_art;
    j["sprite"] = sprite;
    j["sprite_corpse"] = sprite_corpse;
    j["taunt"] = taunt;
    j["speechtype"] = speechtype;
    if (!intro.empty() || raw.contains("intro")) j["intro"] = intro;
    j["dodge"] = dodge;
    j["deflect"] = deflect;
    j["accuracy"] = accuracy;
    j["damage"] = damage;
    j["quant"] = quant;
    j["abilities"] = abilities;
    j["tags"] = tags;
    j["cycle"] = cycle;
    j["phrase"] = phrase;
    put_resists(j, resist);
    return j;
}

Invoke Invoke::from_json(const std::string& key, const Json& src) {
    const Json j = object_or_empty(src);
    Invoke v;
    v.raw = j;
    v.title = read_text(j, "title", key);
    v.name = read_text(j, "name", v.title);
    v.use_recharge_type = read_text(j, "use_recharge_type", "");
    v.use_lose = read_text(j, "use_lose", "");
    v.recharge_message = read_text(j, "recharge_message", "");
    v.description = read_text(j, "description", "");
    v.description_short = read_text(j, "description_short", "");
    v.reference = read_text(j, "reference", "none");
    v.sprite = read_text(j, "sprite", "");
    // hotkey is "1".."3" as text in some tables, a number in others
    if (auto it = j.find("hotkey"); it != j.end()) {
        // A number is not limited to one digit, unlike the text form below.
        if (it->is_number()) v.hotkey = saturate_int(it->get<double>());
        else if (it->is_string()) {
            const std::string h = it->get<std::string>();
            // Exactly one digit is accepted: "2" gives 2, while "10", "a" and an empty text leave
            // the field at its initial value. Subtracting '0' turns the character into its number.
            if (h.size() == 1 && h[0] >= '0' && h[0] <= '9') v.hotkey = h[0] - '0';
        }
    }
    v.use = real(j, "use", 0);
    v.use_max = real(j, "use_max", 1);
    v.use_gain = real(j, "use_gain", 1);
    v.level_required = real(j, "level_required", 1);
    v.infpen = flag(j, "infpen", false);
    return v;
}

Json Invoke::to_json() const {
    Json j = raw;
    j["title"] = title;
    j["name"] = name;
    j["use_recharge_type"] = use_recharge_type;
    j["use_lose"] = use_lose;
    j["recharge_message"] = recharge_message;
    j["description"] = description;
    j["description_short"] = description_short;
    j["reference"] = reference;
    j["sprite"] = sprite;
    // Written as a number even when the source had text, so "2" comes back as 2.
    j["hotkey"] = hotkey;
    j["use"] = use;
    j["use_max"] = use_max;
    j["use_gain"] = use_gain;
    j["level_required"] = level_required;
    j["infpen"] = infpen;
    return j;
}

Tileset Tileset::from_json(const std::string& key, const Json& src) {
    const Json j = object_or_empty(src);
    Tileset t;
    t.raw = j;
    t.title = read_text(j, "title", key);
    t.description = read_text(j, "description", t.title);
    t.description_suffix = read_text(j, "description_suffix", "");
    t.world_icon = read_text(j, "world_icon", "");
    t.ground_a = read_text(j, "ground_a", "");
    // A tileset with one ground picture uses it for both, so ground_a must be read first; the
    // walls work the same way.
    t.ground_b = read_text(j, "ground_b", t.ground_a);
    t.wall_a = read_text(j, "wall_a", "");
    t.wall_b = read_text(j, "wall_b", t.wall_a);
    t.stairs = read_text(j, "stairs", "");
    t.altpool = flag(j, "altpool", false);
    t.special = flag(j, "special", false);
    return t;
}

Json Tileset::to_json() const {
    Json j = raw;
    j["title"] = title;
    j["description"] = description;
    j["description_suffix"] = description_suffix;
    j["world_icon"] = world_icon;
    j["ground_a"] = ground_a;
    // A value that was only borrowed from ground_a is written out as well. Once saved and read
    // again, ground_b no longer follows a change to ground_a.
    j["ground_b"] = ground_b;
    j["wall_a"] = wall_a;
    j["wall_b"] = wall_b;
    j["stairs"] = stairs;
    j["altpool"] = altpool;
    j["special"] = special;
    return j;
}

Choice Choice::from_json(const std::string& key, const Json& src) {
    const Json j = object_or_empty(src);
    Choice c;
    c.raw = j;
    c.title = read_text(j, "title", key);
    c.name = read_text(j, "name", c.title);
    c.icon = read_text(j, "icon", "");
    c.brief = read_text(j, "brief", "");
    c.trait = read_text(j, "trait", "none");
    c.sprite = read_text(j, "sprite", "");
    c.description = read_text(j, "description", "");
    c.life = real(j, "life", 0);
    c.speed = real(j, "speed", 0);
    c.str = real(j, "str", 0);
    c.dex = real(j, "dex", 0);
    c.wil = real(j, "wil", 0);
    // An absent invoke or trait reads "none", whereas an absent weapon or armor piece below reads
    // as empty text, so a test for an empty slot differs between the two groups.
    c.invoke_1 = read_text(j, "invoke_1", "none");
    c.invoke_2 = read_text(j, "invoke_2", "none");
    c.invoke_3 = read_text(j, "invoke_3", "none");
    c.weapon_main = read_text(j, "weapon_main", "");
    c.weapon_off = read_text(j, "weapon_off", "");
    c.armor_head = read_text(j, "armor_head", "");
    c.armor_chest = read_text(j, "armor_chest", "");
    c.armor_hand = read_text(j, "armor_hand", "");
    c.armor_leg = read_text(j, "armor_leg", "");
    c.resist = read_resists(j);
    return c;
}

Feat Feat::from_json(const std::string& key, const Json& src) {
    const Json j = object_or_empty(src);
    // name falls back to the key and not to the title, unlike the records above. The values are
    // matched to members by position, so reordering the members of Feat would mix them up without
    // an error where the types agree.
    return Feat{read_text(j, "title", key), read_text(j, "name", key), read_text(j, "sprite", ""), read_text(j, "description", ""), j};
}

Verse Verse::from_json(const std::string& key, const Json& src) {
    const Json j = object_or_empty(src);
    // Filled by position like Feat, so the order here must match the declaration.
    return Verse{read_text(j, "title", key), read_text(j, "text", ""), read_text(j, "book", "quelm"), j};
}

Lore Lore::from_json(const std::string& key, const Json& src) {
    const Json j = object_or_empty(src);
    Lore l;
    // The title is the table key even when the entry has a title of its own; that one remains
    // visible only in raw.
    l.title = key;
    l.raw = j;
    // Without a text of the right type the field keeps the state it was constructed with.
    if (auto it = j.find("text"); it != j.end() && it->is_string()) l.text = it->get<std::string>();
    return l;
}

}  // namespace quelm
