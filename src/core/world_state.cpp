/*
 * Moves the run between map tiles and floors: world_new sets up the current tile and resets the
 * floor count to 0, and floor_up then counts up. After restart that gives floor 1. Passing the
 * last floor re-enters world_new, this time for a finished tile.
 */
#include "core/world_state.h"

#include <limits>

#include "core/data_tables.h"
#include "core/services.h"

namespace quelm {

void WorldState::restart() {
    s_.console.info("restarted!!!");
    day = 0;
    type = "none";
    world_new();
    floor_up();
}

void WorldState::world_new() {
    s_.console.info("NEW WORLD");
    if (!continent) {
        s_.console.error("world_new without a world map; the run stays where it is");
        return;
    }
    victorious = false;
    const std::string terrain = continent->current_terrain();
    if (const Tileset* t = s_.tables->tileset(terrain)) {
        tileset = *t;
    } else if (tileset.title.empty()) {
        // Keep a usable look so the level can still be drawn.
        tileset = Tileset::from_json(terrain, Json::object());
    }
    if (!continent->current_explored()) {
        continent->spread_ocean();
        if (land != "dust" && store) store->erase_run();
        type = continent->current_is_tower() ? "tower" : "land";
    } else {
        type = "path";
        if (day < std::numeric_limits<int64_t>::max()) ++day;
        if (store && store->player_alive()) store->save_run();
    }
    Floor_Current = 0;
    Floor_Max = continent->current_floors();
    s_.console.info("FLOOR " + std::to_string(Floor_Current));
}

void WorldState::floor_up() {
    s_.console.info("FLOOR UP");
    if (Floor_Current < std::numeric_limits<int64_t>::max()) ++Floor_Current;
    // In "dust" the last floor rises with the current one, so 3 of 5 becomes 4 of 6 and the climb
    // goes on.
    if (land == "dust" && Floor_Max < std::numeric_limits<int64_t>::max()) ++Floor_Max;
    if (Floor_Current > Floor_Max) {
        // Must come before world_new, which picks its "path" branch by this mark.
        if (continent) continent->set_current_explored();
        type = "path";
        world_new();
        s_.console.info("FLOOR UP! TYPE IS " + type);
    }
}

}  // namespace quelm
