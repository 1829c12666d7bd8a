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
class LevelPlay;

// The level being played and the handle of its player.
class CurrentLevel {
public:
    explicit CurrentLevel(Services& s);
    ~CurrentLevel();

    // Every handle names its level, so once the level is replaced or cleared, handles into
    // the old one resolve to null.
    Level* level() const { return level_.get(); }
    Level& new_level();  // replaces the current level by an empty one with a fresh id
    // The play state of the level in play (its pause, game turns, kinds, stairs, presses);
    // null outside a level in play. begin_play starts a fresh one for the current level.
    LevelPlay* play() const { return play_.get(); }
    std::shared_ptr<LevelPlay> play_handle() const { return play_; }
    std::shared_ptr<LevelPlay> begin_play();
    void end_play();  // the level is no longer played (its screen went, or the run ended)
    UnitRef player_ref;  // the current player unit; none outside a level

    Unit* get(UnitRef r) const;
    Tile* get(TileRef r) const;
    Unit* player() const { return get(player_ref); }
    Unit* resident(TileRef r) const;  // the unit on a tile, or null

    // The size of Allies less every member other than the player whose kind is a familiar.
    int get_allies_size_minus_familiars() const;
    // Drops the level (and so its lists), its play, the effect queue, the level screen and the player.
    void clear_level_data();

    Rng& rng();  // the shared generator

private:
    Services& s_;
    std::unique_ptr<Level> level_;
    // A play that ended stays until the next one ends: its rule may still be on the stack.
    std::shared_ptr<LevelPlay> play_, ended_;
    uint32_t next_level_id_ = 1;
};

}  // namespace quelm
