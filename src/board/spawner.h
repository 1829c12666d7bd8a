#pragma once
// Putting a summoned or spawned unit on a tile during play: its own copy of the kind,
// the amplification or summoned mark, the score, the level's unit-type lists, the unit
// itself, the summon line and the spawn event.
#include <functional>
#include <string>
#include <vector>

#include "core/handles.h"
#include "core/records.h"

namespace quelm {

struct Services;
class Unit;
class UnitWorld;

// Whether a new enemy kind takes the cycle's amplification mark: always on the Path of
// Dust, elsewhere from the second cycle on once a day has passed.
bool amplification_due(const std::string& land, double cycle_current, int64_t day);
// Puts "Amplification" at the front of the kind's abilities when due; returns `type`.
UnitType& compose_amplification(UnitType& type, const std::string& land, double cycle_current, int64_t day);

// The level screen's side of a spawn; every member may be empty.
struct SpawnHooks {
    // Makes the non-player unit from its own kind copy at the tile: registers it in the
    // level as its tile's resident, with `alliance` as its side, and sets it up as a
    // summoned unit. Returns it, or null when it could not be made.
    std::function<Unit*(const std::string& alliance, UnitType type, TileRef tile)> create_unit;
    // Rebuilds the unit-type list after the lists below changed (or not).
    std::function<void()> rebuild_unit_list;
    // The level's kinds shown by the unit-type list, one per title.
    std::vector<UnitType>* enemy_types = nullptr;
    std::vector<UnitType>* ally_types = nullptr;
};

// The usual unit factory: a non-player unit of `world`'s current level, placed on the
// tile (refused when the tile is taken or not ground) and set up as a summoned unit.
std::function<Unit*(const std::string&, UnitType, TileRef)> enemy_factory(UnitWorld& world);

class Spawner {
public:
    Spawner(Services& s, SpawnHooks hooks) : s_(s), hooks_(std::move(hooks)) {}

    // `alliance` "enemy" or "ally"; a none tile does nothing. Returns the new unit or null.
    Unit* spawn_unit(const std::string& alliance, const UnitType& type, TileRef target_tile, Unit& summoner,
                     const std::string& msg);
    // With the run's land, cycle setting and day.
    UnitType& compose_amplification(UnitType& type) const;
    void update_info_buttons(const std::string& alliance, const UnitType& type);
    void spawn_message(const Unit& unit, const Unit& summoner, const std::string& msg);
    void add_score(const UnitType& type, const std::string& alliance, const Unit& summoner);

    // "[color=#707070] <- " + the cause without markup + "[/color]", or "" for no cause.
    static std::string cause_suffix(const std::string& msg);

private:
    Services& s_;
    SpawnHooks hooks_;
};

}  // namespace quelm
