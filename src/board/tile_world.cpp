#include "board/tile_world.h"

#include <algorithm>

namespace quelm {

namespace {

bool tier_matches(double value, int64_t tier) { return value == static_cast<double>(tier); }

}  // namespace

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
        if (!tier_matches(u.tier, tier) && !tier_matches(u.tier_special, tier)) continue;
        out.push_back(u);
        out.back().map_hidden = false;
    }
    return out;
}

std::vector<UnitType> WorldCatalog::enemies_for_dust(int64_t tier) const {
    std::vector<UnitType> out;
    for (const UnitType& u : enemies) {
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
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part == ".." || part == "." || part.empty()) return false;
        start = end + 1;
    }
    return true;
}

Json enemy_record_json(const UnitType& u) {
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
bool same_record(const Item& a, const Item& b) { return a.title == b.title && a.raw.identity() == b.raw.identity(); }
bool same_record(const UnitType& a, const UnitType& b) {
    return a.title == b.title && a.map_hidden == b.map_hidden && a.raw.identity() == b.raw.identity();
}
template <class Rec>
bool same_records(const std::vector<Rec>& a, const std::vector<Rec>& b) {
    return std::ranges::equal(a, b, [](const Rec& x, const Rec& y) { return same_record(x, y); });
}
}  // namespace

bool TileTextCache::same(const TileWorld& k, const TileWorld& t) {
    const TileWorldData &kd = k.data, &d = t.data;
    if (k.x != t.x || k.y != t.y || k.Name != t.Name || k.is_tower != t.is_tower || k.explored != t.explored ||
        kd.type != d.type || kd.tier != d.tier || kd.floors != d.floors || kd.danger != d.danger || kd.sprite != d.sprite)
        return false;
    if (k.boss.has_value() != t.boss.has_value() || (t.boss && !same_record(*k.boss, *t.boss))) return false;
    return same_records(k.items, t.items) && same_records(k.enemies, t.enemies);
}

const TileTextCache::Text& TileTextCache::text(const TileWorld& t) {
    auto at = std::ranges::find_if(entries_, [&](const Entry& e) { return e.kept.id == t.id; });
    if (at != entries_.end() && same(at->kept, t)) return at->text;
    if (at == entries_.end()) at = entries_.insert(entries_.end(), Entry{});
    at->kept = t;
    const Json j = t.to_json();
    // Dumped on its own, then indented as the element of a list under a top-level key;
    // a dumped text has no line break but its layout's.
    const std::string own = dump_json(j);
    std::string& body = at->text.body;
    body.clear();
    body.reserve(own.size() + own.size() / 8);
    for (char c : own) {
        body += c;
        if (c == '\n') body += "  ";
    }
    at->text.finite = !has_non_finite(j);
    ++rebuilt_;
    return at->text;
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
