#pragma once
// The world map of a run: its tiles, the tile the player stands on and the one offered
// next. Generation, selection, flooding, entering and the saved tiles are logic only; the
// map screen draws from views() and the texts, and forwards pointer and pad input here.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "board/tile_world.h"
#include "core/world_state.h"
#include "platform/console.h"
#include "platform/rng.h"

namespace quelm {

class Outbox;

// What the map reads of the run (the world state and the root); the owner keeps it current.
struct MapRun {
    std::string land = "quelm";  // "quelm", "void" or "dust"
    std::string type = "none";   // "none", "land", "tower" or "path"
    int64_t day = 0;
    bool victorious = false;
    std::string cycle_name;      // coloured name of the run's cycle
    std::string screen = "game"; // the root's current screen
    bool player_alive = false;
};

// Services of higher layers the map uses; each may be empty.
struct ContinentHooks {
    std::function<std::string(const std::string& land)> poem_line;              // a line of verse
    std::function<void(const std::string& color, const std::string& text)> log;  // message log
};

// One map tile as the screen draws it.
struct TileView {
    int id = 0, x = 1, y = 1, px = 0, py = 0;
    std::string icon;                // "" when the tileset gives none (draw a fallback)
    std::string button = "normal";   // the active button: "normal" or "explored"
    bool shown = false, clickable = false;
    bool selected = false, current = false, explored = false, flooded = false, dimmed = false;
    std::string name;
};

// A preview button under the description: an item, an enemy kind or the boss.
struct PreviewView {
    int px = 0;                      // offset from the preview anchor
    std::string icon;
    bool hidden = false;             // shows a question mark and cannot be pressed
    bool is_item = false, is_boss = false, tint = false;
    std::string hover_type;          // "item_cont" or "enemy_cont"
    std::optional<Item> item;        // a copy of the record
    std::optional<UnitType> enemy;
};

struct EnterResult {
    bool entered = false;
    int tile_id = -1;
    int slide_x = 0, slide_y = 0;  // where the player unit slides to
};

// The run state reaches the current tile through IWorldMap.
class Continent : public IWorldMap {
public:
    static constexpr int kSpacing = 32;
    static constexpr int kGenTop = 125;   // rows start here when generated
    static constexpr int kLoadTop = 140;  // and here when rebuilt from a save

    Continent(Console& console, WorldCatalog catalog);
    // Where the map's own sounds go (entering a tile, selecting one); may be null.
    void set_outbox(Outbox* outbox) { outbox_ = outbox; }
    void set_hooks(ContinentHooks hooks) {
        hooks_ = std::move(hooks);
        draw_poem_line();
    }
    void set_map_position(int x, int y) { map_x_ = x; map_y_ = y; }
    int map_x() const { return map_x_; }
    int map_y() const { return map_y_; }
    const WorldCatalog& catalog() const { return catalog_; }

    MapRun& run() { return run_; }
    const MapRun& run() const { return run_; }

    // ---- generation (world generation) ----
    // Lays the map for `land` ("quelm" or "dust") and sets run().land; draws from a
    // generator derived from `rng`. False (map untouched) for an unknown land.
    bool generate(const std::string& land, Rng& rng);
    // The home land becomes the Void; returns the obelisk tile (the player's new residence).
    const TileWorld* change_to_void(Rng& rng);
    // Refills a tile's enemies, boss and items, drawing items from `pool` without putting
    // them back; returns what is left of the pool.
    std::vector<Item> populate_enemies_and_items(TileWorld& t, Rng& rng, std::vector<Item> pool);

    // ---- saved run ----
    // "current_tile_id", "selected_tile_id" and "world_tiles" (the saved run adds the rest).
    Json save_tiles() const;
    // The text "world_tiles" of save_tiles() takes in the saved run's writing (under a
    // top-level key), each tile's from `cache`, written over `out` (whose room is kept from
    // one save to the next); `finite` is false when a number in it is not.
    void world_tiles_text(TileTextCache& cache, std::string& out, bool& finite) const;
    // Rebuilds the map from a saved run record. Repairs what it can (unknown place kinds
    // become water, unknown enemy and item records are dropped, numbers are clamped) with
    // a console line each; refuses (false, map unchanged) a record without a usable grid
    // or current tile. Sets run().land and run().day from the record.
    bool load_continent(const Json& rec, Rng& rng);

    // ---- map operations ----
    void delete_tiles();
    // Makes the tile at column x, row y (from 1) the current one and offers the next
    // column's; false (map unchanged) when there is no such tile.
    bool set_current_at(int x, int y);
    void update_marker();
    EnterResult enter_tile();
    // Floods the columns passed and logs the line (hooks.log; also kept in last_flood_line).
    void spread_ocean() override;
    const std::string& last_flood_line() const { return flood_line_; }
    void select_next_tile();
    void tab_next_tile();
    std::vector<TileWorld*> get_next_tiles();
    // Pointer entered or pressed a tile's button: selects it when that button is clickable.
    bool select_tile(int id);
    // The pad or keyboard on the path: "enter" enters, any other command cycles.
    EnterResult controller_command(const std::string& command);
    // A preview press: the enemy kind's title when the bestiary should open at it.
    std::optional<std::string> press_preview(size_t index) const;
    void swap_pressed() { if (!paused_ && run_.type == "path") tab_next_tile(); }

    // ---- queries (also what the run state and the level generator read) ----
    const std::vector<TileWorld>& tile_list() const { return tiles_; }
    TileWorld* tile(int id);
    const TileWorld* tile(int id) const;
    TileWorld* tile_at(int x, int y);
    TileWorld* current_tile() { return tile(current_); }
    const TileWorld* current_tile() const { return tile(current_); }
    TileWorld* selected_tile() { return tile(selected_); }
    const TileWorld* selected_tile() const { return tile(selected_); }
    int columns() const { return cols_; }
    int rows() const { return rows_; }
    const Tileset* tileset_of(const TileWorld& t) const { return catalog_.tileset(t.data.type); }
    const Tileset* current_tileset() const;
    // What the run state reads of the current tile (the names of its IWorldMap).
    std::string current_terrain() const override { return current_tile() ? current_tile()->data.type : "none"; }
    bool current_explored() const override { return current_tile() && current_tile()->explored; }
    bool current_is_tower() const override { return current_tile() && current_tile()->is_tower; }
    int current_floors() const override { return current_tile() ? static_cast<int>(current_tile()->data.floors) : 0; }
    // After the current tile's last floor.
    void set_current_explored() override;
    const std::optional<UnitType>& current_boss() const override;

    // ---- what the screen shows (valid after update_marker) ----
    std::vector<TileView> views() const;
    const std::vector<PreviewView>& previews() const { return previews_; }
    bool paused() const { return paused_; }
    bool opaque() const { return !paused_; }
    bool marker_shown() const { return marker_shown_; }
    bool enter_shown() const { return enter_shown_; }
    bool enter_clickable() const { return enter_shown_ && !paused_; }
    const std::string& place_picture() const { return place_picture_; }
    bool swap_shown() const { return !paused_; }
    const std::string& description_area() const { return description_area_; }
    const std::string& description_area2() const { return description_area2_; }
    const std::string& date_area() const { return date_area_; }
    const std::string& poem_line() const { return poem_line_; }

    std::string date_text() const;
    std::string description_text() const;
    std::string rumour_text() const;

private:
    struct Button {
        bool shown = false, clickable = false;
    };

    void clear();
    TileWorld& add_tile(int x, int y, int top);
    void create(TileWorld& t);
    void tower(TileWorld& t, const std::string& kind, int64_t tier, Rng& rng);
    void draw_poem_line();
    bool on_path() const { return run_.type == "path"; }
    void build_previews();
    bool validate_tile(TileWorld& t, Rng& rng, const std::string& where);

    Console& console_;
    WorldCatalog catalog_;
    Outbox* outbox_ = nullptr;
    ContinentHooks hooks_;
    MapRun run_;
    int map_x_ = 0, map_y_ = 0;

    std::vector<TileWorld> tiles_;
    std::vector<Button> buttons_;  // the active button of each tile
    int cols_ = 0, rows_ = 0;
    int current_ = -1, selected_ = -1;

    bool paused_ = true;
    bool marker_shown_ = false;
    bool enter_shown_ = false;
    std::string place_picture_;
    std::string description_area_, description_area2_, date_area_, poem_line_, flood_line_;
    std::vector<PreviewView> previews_;
};

}  // namespace quelm
