/*
 * Looks up and filters the map's records, and turns map tiles into saved JSON, either as a Json
 * value or as cached text. TileTextCache::text finds a tile's entry by id, returns its text if
 * nothing written has changed, and otherwise calls write, which reuses the tile's records part or
 * rebuilds it through record_text. TileWorld::to_json and write describe the same object, so their
 * keys, order and values must stay in step.
 */
#include "board/tile_world.h"

#include <algorithm>
#include <string_view>
#include <type_traits>

namespace quelm {

namespace {

// Record tiers are doubles and the comparison is exact, so a tier of 2.5 matches no whole tier.
bool tier_matches(double value, int64_t tier) { return value == static_cast<double>(tier); }

}  // namespace

// The first match wins. The pointer goes into the catalog's own vector, so it lasts only until
// that vector changes; the other lookups here work the same way.
const Tileset* WorldCatalog::tileset(const std::string& key) const {
    for (const Tileset& t : tilesets)
        if (t.title == key) return &t;
    return nullptr;
}

const UnitType* WorldCatalog::enemy(const std::string& title) const {
    for (const UnitType& u : enemies)
        if (u.title == title) return &u;
    return nullptr;
}

const Item* WorldCatalog::item(const std::string& title) const {
    for (const Item& i : weapons)
        if (i.title == title) return &i;
    for (const Item& i : armors)
        if (i.title == title) return &i;
    return nullptr;
}

std::vector<UnitType> WorldCatalog::enemies_of_tier(int64_t tier, bool boss) const {
    std::vector<UnitType> out;
    for (const UnitType& u : enemies) {
        if (u.summoned || u.boss != boss) continue;
        // A kind that matches by both tier and tier_special is still added once.
        if (!tier_matches(u.tier, tier) && !tier_matches(u.tier_special, tier)) continue;
        out.push_back(u);
        // Clears the mark on the copy just added; the table's record keeps its own value.
        out.back().map_hidden = false;
    }
    return out;
}

std::vector<UnitType> WorldCatalog::enemies_for_dust(int64_t tier) const {
    std::vector<UnitType> out;
    for (const UnitType& u : enemies) {
        // Written as !(tier > 0) so that a NaN tier is dropped too. For tier 3, kinds of tier 0 or
        // 4 are left out, while 1, 2.5 and 3 are kept.
        if (u.summoned || !(u.tier > 0) || u.tier > static_cast<double>(tier)) continue;
        out.push_back(u);
        out.back().map_hidden = false;
    }
    return out;
}

std::vector<Item> WorldCatalog::item_pool(int rarity) const {
    std::vector<Item> out;
    for (const Item& i : armors)
        if (i.rarity == rarity) out.push_back(i);
    for (const Item& i : weapons)
        if (i.rarity == rarity) out.push_back(i);
    return out;
}

bool safe_resource_path(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.front() == '~') return false;
    if (path.find('\\') != std::string::npos || path.find(':') != std::string::npos) return false;
    if (path.find('\0') != std::string::npos) return false;
    size_t start = 0;
    // The <= gives a trailing slash one more, empty segment: for "icons/" start becomes 6, equal
    // to the size, and the empty part is refused. "icons/a.png" passes.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        // Whole segments are compared, so "a..b" is accepted while "a/../b" and "a//b" are not.
        if (part == ".." || part == "." || part.empty()) return false;
        start = end + 1;
    }
    return true;
}

Json enemy_record_json(const UnitType& u) {
    // Starts from the record as read, so fields the map does not change survive the save. A `raw`
    // that is no object gives way to an empty one.
    Json j = u.raw.is_object() ? u.raw.get() : Json::object();
    j["title"] = u.title;
    j["map_hidden"] = u.map_hidden;
    return j;
}

Json item_record_json(const Item& it) {
    Json j = it.raw.is_object() ? it.raw.get() : Json::object();
    j["title"] = it.title;
    return j;
}

namespace {
// Compares which JSON is shared, not its contents. Equal contents held in two separate JSONs count
// as different, which costs a rewrite but cannot leave stale text.
bool same_record(const Item& a, const Item& b) { return a.title == b.title && a.raw.identity() == b.raw.identity(); }
bool same_record(const UnitType& a, const UnitType& b) {
    return a.title == b.title && a.map_hidden == b.map_hidden && a.raw.identity() == b.raw.identity();
}
template <class Rec>
bool same_records(const std::vector<Rec>& a, const std::vector<Rec>& b) {
    return std::ranges::equal(a, b, [](const Rec& x, const Rec& y) { return same_record(x, y); });
}
}  // namespace

bool TileTextCache::same_held(const TileWorld& k, const TileWorld& t) {
    if (k.x != t.x || k.y != t.y) return false;
    // Comparing has_value first means that both bosses exist when they are dereferenced.
    if (k.boss.has_value() != t.boss.has_value() || (t.boss && !same_record(*k.boss, *t.boss))) return false;
    return same_records(k.items, t.items) && same_records(k.enemies, t.enemies);
}

// Must cover each field that write puts in the text, apart from id, by which the entry was found.
// A field written but not compared here would go on being saved with its old value.
bool TileTextCache::same(const TileWorld& k, const TileWorld& t) {
    const TileWorldData &kd = k.data, &d = t.data;
    if (k.Name != t.Name || k.is_tower != t.is_tower || k.explored != t.explored || kd.type != d.type ||
        kd.tier != d.tier || kd.floors != d.floors || kd.danger != d.danger || kd.sprite != d.sprite)
        return false;
    return same_held(k, t);
}

// Tries the entry after the last one used, then searches all by id. Passes in the same tile order
// therefore hit at once: after entry 4, next_ is 5. The reference returned holds only until the
// next call, which may grow entries_ or rewrite the text.
const TileTextCache::Text& TileTextCache::text(const TileWorld& t) {
    auto id_is = [&](const Entry& e) { return e.kept.id == t.id; };
    auto at = next_ < entries_.size() && id_is(entries_[next_]) ? entries_.begin() + static_cast<ptrdiff_t>(next_)
                                                                 : std::ranges::find_if(entries_, id_is);
    const bool known = at != entries_.end();
    if (!known) at = entries_.insert(entries_.end(), Entry{});
    next_ = static_cast<size_t>(at - entries_.begin()) + 1;
    // `known` matters: a fresh entry holds a default tile, and a default tile passed in would
    // match it and get the empty text back.
    if (known && same(at->kept, t)) return at->text;
    // A flood renames and retypes a tile and leaves its records: their text stays as written.
    const bool same_records_held = known && same_held(at->kept, t);
    // Position and records already match, so copying these fields brings the entry up to date
    // without copying the item and enemy lists.
    if (same_records_held) {
        // What same() reads besides the records (the place on the map element it does not).
        TileWorld& k = at->kept;
        k.data = t.data;
        k.Name = t.Name;
        k.is_tower = t.is_tower;
        k.explored = t.explored;
    } else {
        // The full copy also goes on sharing the records' JSON, which keeps later identity
        // comparisons meaningful.
        at->kept = t;
    }
    write(t, *at, !same_records_held);
    ++rebuilt_;
    return at->text;
}

namespace {

// Where a tile's keys and the elements of its lists begin, inside "world_tiles".
constexpr std::string_view kKeyPad = "   ", kListPad = "    ";

// `text` with `pad` after each of its line breaks: a dumped text has none but its layout's,
// so this is the text as dumped that many places further in.
void append_indented(std::string& out, std::string_view text, std::string_view pad) {
    // The first line gets no pad, since the caller has already written what stands before it. With
    // a pad of four spaces, a closing brace dumped at column 0 ends up at column 4.
    size_t from = 0;
    for (size_t nl = text.find('\n'); nl != std::string_view::npos; nl = text.find('\n', from)) {
        out.append(text.substr(from, nl + 1 - from));
        out.append(pad);
        from = nl + 1;
    }
    out.append(text.substr(from));
}

}  // namespace

size_t TileTextCache::RecordKeyHash::operator()(const RecordKey& k) const {
    // Adding 1 maps the marks -1, 0 and 1 to 0, 1 and 2. A collision costs only time, as the map
    // still compares whole keys.
    return std::hash<const void*>{}(k.json) ^ (std::hash<std::string>{}(k.title) * 31u) ^ static_cast<size_t>(k.hidden + 1);
}

// The reference can die at the next call, which may clear records_, so write copies the text out
// straight away.
template <class Rec>
const TileTextCache::Text& TileTextCache::record_text(const Rec& r) {
    constexpr bool enemy = std::is_same_v<Rec, UnitType>;
    RecordKey key{r.raw.identity(), r.title, -1};
    // The mark is written into the text but lies outside the shared JSON, so a hidden and a shown
    // copy of one kind need separate entries.
    if constexpr (enemy) key.hidden = r.map_hidden ? 1 : 0;
    if (auto at = records_.find(key); at != records_.end()) return at->second.text;
    // The memory stays the size of what the tables and one map hold.
    if (records_.size() >= 4096) records_.clear();
    Json j;
    if constexpr (enemy) j = enemy_record_json(r);
    else j = item_record_json(r);
    RecordText& rt = records_[std::move(key)];
    rt.kept = r.raw;
    rt.text.body = dump_json(j);
    rt.text.finite = !has_non_finite(j);
    return rt.text;
}

// The text of dump_json(t.to_json()) as an element of the top-level "world_tiles" list,
// laid out the same way, with each record's text taken from `records_`.
void TileTextCache::write(const TileWorld& t, Entry& e, bool records_too) {
    constexpr std::string_view inner = kListPad;
    Text& out = e.text;
    std::string& b = out.body;
    b.clear();
    auto key = [&](std::string_view name, std::string_view at = kKeyPad) {
        b.append(at);
        b += '"';
        b.append(name);
        b += "\": ";
    };
    // Ends with its own comma because a number is not the last key of either object. `text` and
    // `truth` leave the comma to the caller, as "sprite" and "explored" close theirs.
    auto number = [&](std::string_view name, int64_t v, std::string_view at = kKeyPad) {
        key(name, at);
        b += std::to_string(v);
        b += ",\n";
    };
    auto text = [&](std::string_view name, const std::string& v, std::string_view at = kKeyPad) {
        key(name, at);
        // Dumped as JSON so that quotes, backslashes and control characters in the string are
        // escaped.
        b += dump_json(Json(v));
    };
    auto truth = [&](std::string_view name, bool v, std::string_view at = kKeyPad) {
        key(name, at);
        b += v ? "true" : "false";
    };

    b += "{\n";
    number("id", t.id);
    number("x", t.x);
    number("y", t.y);
    if (records_too) {
        // The records' part, kept for the next time only the tile's own fields change.
        std::string& r = e.records;
        r.clear();
        e.records_finite = true;
        auto record = [&](const auto& rec, std::string_view at) {
            const Text& rt = record_text(rec);
            e.records_finite = e.records_finite && rt.finite;
            append_indented(r, rt.body, at);
        };
        auto list = [&](std::string_view name, const auto& records) {
            r.append(kKeyPad);
            r += '"';
            r.append(name);
            r += "\": ";
            if (records.empty()) {
                r += "[],\n";
                return;
            }
            r += "[\n";
            for (size_t i = 0; i < records.size(); ++i) {
                // The comma goes before each element but the first, so the list ends without one.
                if (i) r += ",\n";
                r.append(inner);
                record(records[i], inner);
            }
            r += '\n';
            r.append(kKeyPad);
            r += "],\n";
        };
        list("items", t.items);
        list("enemies", t.enemies);
        r.append(kKeyPad);
        r += "\"boss\": ";
        if (t.boss) record(*t.boss, kKeyPad);
        else r += "null";
        r += ",\n";
    }
    // Holds either the part just built or the one kept from an earlier write, so a new entry must
    // come with records_too set.
    b += e.records;
    // The tile's own fields are integers, booleans and strings, so only its records can bring in a
    // non-finite number.
    out.finite = e.records_finite;
    text("Name", t.Name);
    b += ",\n";
    key("data");
    b += "{\n";
    text("type", t.data.type, inner);
    b += ",\n";
    number("tier", t.data.tier, inner);
    number("floors", t.data.floors, inner);
    truth("danger", t.data.danger, inner);
    b += ",\n";
    text("sprite", t.data.sprite, inner);
    b += '\n';
    b.append(kKeyPad);
    b += "},\n";
    truth("is_tower", t.is_tower);
    b += ",\n";
    truth("explored", t.explored);
    b += "\n  }";
}

Json TileWorld::to_json() const {
    Json j = Json::object();
    j["id"] = id;
    j["x"] = x;
    j["y"] = y;
    Json items_j = Json::array();
    for (const Item& it : items) items_j.push_back(item_record_json(it));
    j["items"] = std::move(items_j);
    Json enemies_j = Json::array();
    for (const UnitType& u : enemies) enemies_j.push_back(enemy_record_json(u));
    j["enemies"] = std::move(enemies_j);
    j["boss"] = boss ? enemy_record_json(*boss) : Json(nullptr);
    j["Name"] = Name;
    j["data"] = Json{{"type", data.type}, {"tier", data.tier}, {"floors", data.floors}, {"danger", data.danger},
                     {"sprite", data.sprite}};
    j["is_tower"] = is_tower;
    j["explored"] = explored;
    return j;
}

}  // namespace quelm
