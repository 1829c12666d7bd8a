#pragma once
// Constants and the references every part of the game reaches: the current level (and
// through it the level lists), the player, the shared generator and a few run-wide flags.
#include <functional>
#include <memory>
#include <string>

#include "core/handles.h"
#include "core/level.h"
#include "platform/json_util.h"

namespace quelm {

struct Services;
class Rng;
class INongameHost;

class Global {
public:
    explicit Global(Services& s);
    ~Global();

    // Build and version.
    std::string export_type = "desktop";
    std::string os_type;
    std::string version = "Version 1.4 the Hollow Bell";
    int version_number = 3;
    bool test = true;
    bool testmode = false;

    // Board geometry.
    static constexpr int Tile_Size = 32;
    static constexpr int game_offset_x = 88;
    static constexpr int game_offset_y = 102;
    static constexpr int Level_Width = kLevelWidth;
    static constexpr int Level_Height = kLevelHeight;
    static constexpr int contspace_x = 32;
    static constexpr int contspace_y = 32;
    static constexpr int bagsize = 33;
    static constexpr int cycle_taper = 40;

    // Run-wide flags and selections.
    Json last_score_data = Json::object();
    std::string selected_maqbara;
    std::string bestiary_selected = "none";
    std::string armory_selected = "none";
    bool inv_glow = false;
    bool trait_glow = false;
    bool options_menu_open = false;
    std::string summon_order = "attack";  // "attack" or "hold"

    // The creation screen while it exists (set by it, cleared on every screen change).
    INongameHost* start_menu = nullptr;

    // The current level. Every handle names its level, so once the level is replaced
    // or cleared, handles into the old one resolve to null.
    Level* level() const { return level_.get(); }
    Level& new_level();  // replaces the current level by an empty one with a fresh id
    UnitRef Player;      // the current player unit; none outside a level

    Unit* get(UnitRef r) const;
    Tile* get(TileRef r) const;
    Unit* player() const { return get(Player); }
    Unit* resident(TileRef r) const;  // the unit on a tile, or null

    // The size of Allies less every member other than the player whose kind is a familiar.
    int get_allies_size_minus_familiars() const;
    // Drops the level (and so its lists), the effect queue, the level screen and the player.
    void clear_level_data();

    Rng& rng();  // the shared generator

    // Plays a named sound when a sound player is wired in (silence otherwise).
    std::function<void(const std::string&)> play_sound;
    void sound(const std::string& name) const {
        if (play_sound) play_sound(name);
    }

private:
    Services& s_;
    std::unique_ptr<Level> level_;
    uint32_t next_level_id_ = 1;
};

}  // namespace quelm
