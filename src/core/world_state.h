#pragma once
// Where the run is: land, map tile, floor, day. The world map and the saved-run store
// are later layers; they plug in through the two interfaces below.
#include <cstdint>
#include <optional>
#include <string>

#include "core/records.h"

namespace quelm {

struct Services;

// The world map of the run, as the run state needs it (the current map tile).
class IWorldMap {
public:
    virtual ~IWorldMap() = default;
    virtual std::string current_terrain() const = 0;  // the `type` of the tile's data
    virtual bool current_explored() const = 0;
    virtual void set_current_explored() = 0;
    virtual bool current_is_tower() const = 0;
    virtual int current_floors() const = 0;
    virtual void spread_ocean() = 0;  // floods the columns behind the current tile
    // The boss of the current tile (its followers speak its phrases); empty for none.
    virtual const std::optional<UnitType>& current_boss() const = 0;
};

// The saved run.
class ISaveStore {
public:
    virtual ~ISaveStore() = default;
    virtual void save_run() = 0;
    virtual void erase_run() = 0;           // writes an empty save
    virtual bool player_alive() const = 0;  // a player unit exists and lives
};

class WorldState {
public:
    explicit WorldState(Services& s) : s_(s) {}

    std::string land = "quelm";  // "quelm", "void" or "dust"
    std::string type = "none";   // "none", "land", "tower" or "path"
    int64_t day = 0;
    int64_t Floor_Current = 0, Floor_Max = 5;
    bool victorious = false;
    int64_t cycle = 1;
    IWorldMap* continent = nullptr;  // installed when a world map is generated or loaded
    ISaveStore* store = nullptr;     // installed by the app
    Tileset tileset;                 // the current place's look

    void restart();
    void world_new();
    void floor_up();

private:
    Services& s_;
};

}  // namespace quelm
