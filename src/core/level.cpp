/*
 * Builds the tile grid, registers units and keeps the level lists and the unit/tile links in step.
 * On set-up `link_neighbours` has to run before `create_tile`, which counts walls through the
 * neighbour lists and ends in `update_type`, where the tile joins the ground or wall list. A unit
 * goes through `add_unit` first, because `place` and `vacate` work on handles.
 */
#include "core/level.h"

#include <algorithm>

#include "core/range_queries.h"
#include "platform/rng.h"

namespace quelm {

Level::Level(uint32_t id) : id_(id) {
    for (int x = 0; x < kLevelWidth; ++x) {
        for (int y = 0; y < kLevelHeight; ++y) {
            // Column by column: tile (2, 3) sits at 2 * 10 + 3 = 23, the same index `tile`
            // computes.
            Tile& t = tiles_[static_cast<size_t>(x * kLevelHeight + y)];
            t.x = x;
            t.y = y;
            t.ref = TileRef{id_, x, y};
            Tile_All.push_back(t.ref);
        }
    }
}

UnitRef Level::add_unit(std::unique_ptr<Unit> unit) {
    slots_.push_back(Slot{std::move(unit), 1});
    UnitRef r{id_, static_cast<uint32_t>(slots_.size() - 1), 1};
    // The unit learns its own handle here, so the pointer passed in must not be null.
    slots_.back().unit->self = r;
    return r;
}


std::vector<UnitRef> Level::all_units() const {
    std::vector<UnitRef> out;
    out.reserve(slots_.size());
    for (uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].unit) out.push_back(UnitRef{id_, i, slots_[i].gen});
    return out;
}

TileRef Level::tile_ref(int x, int y) const { return in_bounds(x, y) ? TileRef{id_, x, y} : TileRef{}; }


void Level::join_ground(TileRef t) {
    if (std::find(Tile_Ground.begin(), Tile_Ground.end(), t) == Tile_Ground.end()) Tile_Ground.push_back(t);
}
void Level::leave_ground(TileRef t) { std::erase(Tile_Ground, t); }
void Level::join_wall(TileRef t) {
    if (std::find(Tile_Wall.begin(), Tile_Wall.end(), t) == Tile_Wall.end()) Tile_Wall.push_back(t);
}
void Level::leave_wall(TileRef t) { std::erase(Tile_Wall, t); }

Level::~Level() = default;
Level::Level(Level&&) noexcept = default;
Level& Level::operator=(Level&&) noexcept = default;

Tile* Level::tile_of(UnitRef u) {
    const Unit* unit = get(u);
    return unit ? get(unit->residence) : nullptr;
}

void Level::link_neighbours() {
    for (Tile& t : tiles_) {
        // Cleared first, so a second call rebuilds the lists instead of doubling them.
        t.neighbors.clear();
        for (auto [nx, ny] : range_queries::get_adjacent_vectors(t.x, t.y)) t.neighbors.push_back(tile_ref(nx, ny));
    }
}

void Level::create_tile(TileRef r, const std::string& current_tileset, Rng& rng) {
    Tile* t = get(r);
    if (!t) return;
    t->tileset = (t->alt_tile && !t->alt_tileset.empty() && !t->is_wall()) ? t->alt_tileset : current_tileset;
    // Counts the neighbours as they are drawn now; a neighbour changed later alters this only when
    // `create_tile` runs again.
    t->wall_neighbours = 0;
    for (TileRef n : t->neighbors) {
        const Tile* nt = get(n);
        if (nt && nt->is_drawn_wall()) ++t->wall_neighbours;
    }
    update_type(r, rng);
}

void Level::update_type(TileRef r, Rng& rng) {
    Tile* t = get(r);
    if (!t) return;
    if (t->is_ground()) {
        join_ground(r);
        leave_wall(r);
    } else {
        join_wall(r);
        leave_ground(r);
    }
    // The "a" picture one time in three.
    t->variant = rng.randi_range(1, 3) == 3 ? 0 : 1;
    ++board_version_;
}

std::vector<TileRef> Level::stairs() const {
    std::vector<TileRef> out;
    for (TileRef r : Tile_Ground) {
        const Tile* t = get(r);
        if (t && t->is_stairs()) out.push_back(r);
    }
    return out;
}

bool Level::place(UnitRef u, TileRef r) {
    Unit* unit = get(u);
    Tile* t = get(r);
    if (!unit || !t || !t->is_ground()) return false;
    // A handle that resolves to null does not block the tile, nor does the unit itself; a dead
    // unit does until it is vacated.
    if (get(t->resident) && !(t->resident == u)) return false;
    // Comes after the refusals, so a refused unit keeps its old tile, and before the new link,
    // which it would otherwise wipe.
    vacate(u);
    t->resident = u;
    unit->residence = r;
    return true;
}

void Level::vacate(UnitRef u) {
    Unit* unit = get(u);
    if (!unit) return;
    // The tile is cleared only if it still names this unit, so another resident is left alone.
    if (Tile* t = get(unit->residence); t && t->resident == u) t->resident = UnitRef{};
    unit->residence = TileRef{};
}

UnitRef Level::player() const {
    for (UnitRef r : Allies) {
        const Unit* u = get(r);
        if (u && u->is_player()) return r;
    }
    return UnitRef{};
}

bool Level::in_allies(UnitRef u) const { return std::find(Allies.begin(), Allies.end(), u) != Allies.end(); }
bool Level::in_enemies(UnitRef u) const { return std::find(Enemies.begin(), Enemies.end(), u) != Enemies.end(); }

}  // namespace quelm
