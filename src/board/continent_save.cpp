// The map's tiles in the saved run, and their careful reading back: a hand-edited or
// damaged save is repaired where the repair is obvious and refused otherwise.
#include <algorithm>
#include <set>

#include "board/continent.h"

namespace quelm {

namespace {

// Checked before the coordinates are narrowed to int, and keeps the grid to 4096 tiles at most.
constexpr int kMaxSide = 64;

// A whole number from a saved field, or nullopt when it is missing or not a number.
std::optional<int64_t> json_whole(const Json& obj, const char* key) {
    if (!obj.is_object()) return std::nullopt;
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_number()) return std::nullopt;
    return saturate_i64(it->get<double>());
}

}  // namespace

// load_continent also reads land and day from its record, and those two are not written here.
Json Continent::save_tiles() const {
    Json j = Json::object();
    j["current_tile_id"] = current_;
    j["selected_tile_id"] = selected_;
    Json list = Json::array();
    for (const TileWorld& t : tiles_) list.push_back(t.to_json());
    j["world_tiles"] = std::move(list);
    return j;
}

void Continent::world_tiles_text(TileTextCache& cache, std::string& out, bool& finite) const {
    finite = true;
    out.clear();
    if (tiles_.empty()) {
        out = "[]";
        return;
    }
    out += "[\n";
    for (size_t i = 0; i < tiles_.size(); ++i) {
        const TileTextCache::Text& t = cache.text(tiles_[i]);
        // One tile that is not finite settles the flag, yet the loop runs on, so out still holds
        // the whole list.
        finite = finite && t.finite;
        out += "  ";
        out += t.body;
        out += i + 1 < tiles_.size() ? ",\n" : "\n";
    }
    out += " ]";
}

// Repairs the tile in place, and the order counts: the kind and the tier are put right first
// because the redraw at the end looks enemies up by them.
bool Continent::validate_tile(TileWorld& t, Rng& rng, const std::string& where) {
    const std::string water = run_.land == "void" ? "void" : "ocean";
    if (!catalog_.tileset(t.data.type)) {
        console_.warn("world: " + where + ": unknown place kind '" + t.data.type + "', made " + water);
        t.data.type = water;
        t.is_tower = false;
    }
    if (t.data.tier < 1 || t.data.tier > 11) {
        console_.warn("world: " + where + ": tier " + std::to_string(t.data.tier) + " out of 1..11");
        t.data.tier = std::clamp<int64_t>(t.data.tier, 1, 11);
    }
    if (t.data.floors < 1) {
        console_.warn("world: " + where + ": " + std::to_string(t.data.floors) + " floors, made 1");
        t.data.floors = 1;
    }
    if (!t.is_water() && !t.explored && t.enemies.empty()) {
        console_.warn("world: " + where + ": no enemy kinds left, drawn again");
        // populate_enemies_and_items clears items and boss too, so both are set aside first. The
        // empty pool means no new items are dealt out, and a boss drawn afresh stays only when the
        // save had none.
        std::vector<Item> keep = std::move(t.items);
        std::optional<UnitType> boss = std::move(t.boss);
        populate_enemies_and_items(t, rng, {});
        t.items = std::move(keep);
        if (boss) t.boss = std::move(boss);
    }
    return true;
}

// Works in two passes: the first checks and measures the grid, the second fills a local list by
// position. The present map is replaced only after the last possible refusal, so a refused save
// leaves its tiles as they were.
bool Continent::load_continent(const Json& rec, Rng& source) {
    auto refuse = [&](const std::string& why) {
        console_.warn("world: saved map refused: " + why);
        return false;
    };
    if (!rec.is_object()) return refuse("not a record");
    const std::string land = json_str(rec, "land", "quelm", &console_, "saved run");
    if (land != "quelm" && land != "void" && land != "dust") return refuse("unknown land '" + land + "'");
    auto list_it = rec.find("world_tiles");
    if (list_it == rec.end() || !list_it->is_array() || list_it->empty()) return refuse("no world_tiles");
    const Json& list = *list_it;

    // The grid: every (x, y) of a cols x rows rectangle exactly once.
    int cols = 0, rows = 0;
    for (const Json& tj : list) {
        auto x = json_whole(tj, "x"), y = json_whole(tj, "y");
        if (!x || !y || *x < 1 || *y < 1 || *x > kMaxSide || *y > kMaxSide) return refuse("a tile without a place on the grid");
        cols = std::max(cols, static_cast<int>(*x));
        rows = std::max(rows, static_cast<int>(*y));
    }
    // Equal counts alone do not prove a full grid: 80 tiles on 16 by 5 could hold one place twice
    // and miss another. The seen check below catches that, and together they leave no gap.
    if (static_cast<size_t>(cols) * static_cast<size_t>(rows) != list.size()) return refuse("the tiles do not fill the grid");

    Rng rng = source.derive();
    // A copy to fall back on: run_.land changes next, so each refusal from here on has to put run_
    // back first.
    const MapRun saved_run = run_;
    run_.land = land;  // repairs below depend on the land's water

    std::vector<TileWorld> tiles(list.size());
    std::vector<bool> seen(list.size(), false);
    for (const Json& tj : list) {
        // The first pass found both values present and in range, so they are read here without a
        // test.
        const int x = static_cast<int>(*json_whole(tj, "x")), y = static_cast<int>(*json_whole(tj, "y"));
        // The place alone decides the id, whatever the order in the save: on 16 columns, tile 3,2
        // gets 1 * 16 + 2 = 18, as generate would number it.
        const size_t id = static_cast<size_t>((y - 1) * cols + (x - 1));
        if (seen[id]) {
            run_ = saved_run;
            return refuse("two tiles at " + std::to_string(x) + "," + std::to_string(y));
        }
        seen[id] = true;
        const std::string where = "tile " + std::to_string(x) + "," + std::to_string(y);
        auto saved_id = json_whole(tj, "id");
        if (!saved_id || *saved_id != static_cast<int64_t>(id))
            console_.warn("world: " + where + ": id repaired to " + std::to_string(id));

        TileWorld& t = tiles[id];
        t.id = static_cast<int>(id);
        t.x = x;
        t.y = y;
        t.px = (x - 1) * kSpacing;
        t.py = (y - 1) * kSpacing + kLoadTop;
        // Without a data record the fields below take their defaults, and the type "none" is then
        // left to validate_tile.
        const Json data = tj.contains("data") && tj["data"].is_object() ? tj["data"] : Json::object();
        if (!tj.contains("data") || !tj["data"].is_object()) console_.warn("world: " + where + ": no data record");
        t.data.type = json_str(data, "type", "none", &console_, where);
        t.data.tier = json_int(data, "tier", 1, &console_, where);
        t.data.floors = json_int(data, "floors", 3, &console_, where);
        t.data.danger = json_bool(data, "danger", false, &console_, where);
        t.is_tower = json_bool(tj, "is_tower", false, &console_, where);
        t.explored = json_bool(tj, "explored", false, &console_, where);

        // Records come back as the table's copies: a save never brings its own numbers,
        // sprite paths or rumour markup into the game.
        auto restore_enemy = [&](const Json& ej) -> std::optional<UnitType> {
            const std::string title = ej.is_object() ? json_str(ej, "title", "", &console_, where) : "";
            const UnitType* u = catalog_.enemy(title);
            if (!u) {
                console_.warn("world: " + where + ": unknown enemy record '" + title + "' dropped");
                return std::nullopt;
            }
            UnitType c = *u;
            // Apart from the title used for the lookup, this is the one field of an enemy record
            // taken from the save.
            c.map_hidden = json_bool(ej, "map_hidden", false, &console_, where);
            return c;
        };
        if (tj.contains("enemies") && tj["enemies"].is_array()) {
            // Dropped records can leave the list empty; validate_tile then draws new kinds if the
            // tile is unexplored and not water.
            for (const Json& ej : tj["enemies"])
                if (auto u = restore_enemy(ej)) t.enemies.push_back(std::move(*u));
        } else if (tj.contains("enemies")) {
            console_.warn("world: " + where + ": enemies is not a list");
        }
        if (tj.contains("boss") && !tj["boss"].is_null()) {
            if (auto b = restore_enemy(tj["boss"])) t.boss = std::move(*b);
        }
        if (tj.contains("items") && tj["items"].is_array()) {
            for (const Json& ij : tj["items"]) {
                const std::string title = ij.is_object() ? json_str(ij, "title", "", &console_, where) : "";
                if (const Item* it = catalog_.item(title)) t.items.push_back(*it);
                else console_.warn("world: " + where + ": unknown item record '" + title + "' dropped");
            }
        }
        // Comes after the enemies, boss and items are read, since it judges the enemy list and
        // carries the other two over a redraw.
        validate_tile(t, rng, where);
    }

    auto cur = json_whole(rec, "current_tile_id");
    // A bad current tile is refused, while a bad selected tile is repaired further down.
    if (!cur || *cur < 0 || static_cast<size_t>(*cur) >= tiles.size()) {
        run_ = saved_run;
        return refuse("no current tile");
    }
    auto sel = json_whole(rec, "selected_tile_id");

    console_.info("Continent loaded");
    // Nothing below refuses, so the old map can go. buttons_ is then sized to the new list to keep
    // one entry for each tile.
    clear();
    tiles_ = std::move(tiles);
    buttons_.assign(tiles_.size(), {});
    cols_ = cols;
    rows_ = rows;
    current_ = static_cast<int>(*cur);
    run_.day = std::max<int64_t>(0, json_int(rec, "day", 0, &console_, "saved run"));
    for (TileWorld& t : tiles_) create(t);
    if (sel && *sel >= 0 && static_cast<size_t>(*sel) < tiles_.size()) {
        selected_ = static_cast<int>(*sel);
    } else {
        console_.warn("world: saved map: no selected tile, chose the next one");
        // Gives select_next_tile a valid id to start from.
        selected_ = current_;
        select_next_tile();
    }
    update_marker();
    return true;
}

}  // namespace quelm
