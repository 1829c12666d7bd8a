#pragma once
// The current level (and through it the level lists), its player, and the board's geometry.
#include <functional>
#include <memory>
#include <string>

#include "core/handles.h"
#include "core/level.h"
#include "platform/json_util.h"

namespace quelm {

// Board geometry, in canvas pixels.
inline constexpr int kTileSize = 32;
inline constexpr int kBoardOffsetX = 88;   // the board's top-left tile
inline constexpr int kBoardOffsetY = 102;
inline constexpr int kMapSpacingX = 32;    // world-map tiles
inline constexpr int kMapSpacingY = 32;
inline constexpr int kBagSize = 33;        // items the bag holds

struct Services;
class Rng;

// The level being played and the handle of its player.
class CurrentLevel {
public:
    explicit CurrentLevel(Services& s);
    ~CurrentLevel();

    // Every handle names its level, so once the level is replaced or cleared, handles into
    // the old one resolve to null.
    Level* level() const { return level_.get(); }
    Level& new_level();  // replaces the current level by an empty one with a fresh id
    UnitRef player_ref;  // the current player unit; none outside a level

    Unit* get(UnitRef r) const;
    Tile* get(TileRef r) const;
    Unit* player() const { return get(player_ref); }
    Unit* resident(TileRef r) const;  // the unit on a tile, or null

    // The size of Allies less every member other than the player whose kind is a familiar.
    int get_allies_size_minus_familiars() const;
    // Drops the level (and so its lists), the effect queue, the level screen and the player.
    void clear_level_data();

    Rng& rng();  // the shared generator

private:
    Services& s_;
    std::unique_ptr<Level> level_;
    uint32_t next_level_id_ = 1;
};

}  // namespace quelm
