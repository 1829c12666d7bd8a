#include "core/level.h"

#include <algorithm>

namespace quelm {

Level::Level(uint32_t id) : id_(id) {
    for (int x = 0; x < kLevelWidth; ++x) {
        for (int y = 0; y < kLevelHeight; ++y) {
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
    slots_.back().unit->self = r;
    return r;
}

Unit* Level::get(UnitRef r) const {
    if (r.level != id_ || r.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[r.index];
    return s.gen == r.gen ? s.unit.get() : nullptr;
}

std::vector<UnitRef> Level::all_units() const {
    std::vector<UnitRef> out;
    out.reserve(slots_.size());
    for (uint32_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].unit) out.push_back(UnitRef{id_, i, slots_[i].gen});
    return out;
}

Tile* Level::tile(int x, int y) {
    return in_bounds(x, y) ? &tiles_[static_cast<size_t>(x * kLevelHeight + y)] : nullptr;
}
const Tile* Level::tile(int x, int y) const {
    return in_bounds(x, y) ? &tiles_[static_cast<size_t>(x * kLevelHeight + y)] : nullptr;
}
Tile* Level::get(TileRef r) { return r.level == id_ ? tile(r.x, r.y) : nullptr; }
const Tile* Level::get(TileRef r) const { return r.level == id_ ? tile(r.x, r.y) : nullptr; }
TileRef Level::tile_ref(int x, int y) const { return in_bounds(x, y) ? TileRef{id_, x, y} : TileRef{}; }

Unit* Level::resident(TileRef r) const {
    const Tile* t = get(r);
    return t ? get(t->resident) : nullptr;
}

void Level::join_ground(TileRef t) {
    if (std::find(Tile_Ground.begin(), Tile_Ground.end(), t) == Tile_Ground.end()) Tile_Ground.push_back(t);
}
void Level::leave_ground(TileRef t) { std::erase(Tile_Ground, t); }
void Level::join_wall(TileRef t) {
    if (std::find(Tile_Wall.begin(), Tile_Wall.end(), t) == Tile_Wall.end()) Tile_Wall.push_back(t);
}
void Level::leave_wall(TileRef t) { std::erase(Tile_Wall, t); }

}  // namespace quelm
