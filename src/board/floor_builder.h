#pragma once
// The floor of the level in play, built by the game: the level generator run at once or one
// step per call, its plan turned into the play state (start, stairs, kinds) and units, units
// and items placed, and a floor whose plan left no foe declared cleared. What a screen has to
// redraw goes through the play's ILevelScreen; nothing here needs a screen.
#include <functional>
#include <memory>
#include <optional>

#include "board/level_generator.h"
#include "core/handles.h"
#include "core/level_play.h"
#include "core/records.h"
#include "platform/rng.h"

namespace quelm {

struct Services;
class Unit;
class UnitWorld;

// How the level makes its units. Unset members fall back to a plain unit-less board
// (the level is built, nobody is placed).
struct LevelUnits {
    std::function<std::unique_ptr<Unit>(Services&)> make_player;                    // from the character sheet
    std::function<std::unique_ptr<Unit>(Services&, const UnitType&)> make_enemy;    // its own copy of the kind
    // After the unit is registered, listed and placed; unset: the game's player raises the
    // level-entry rules (which end with run_queue), its enemies the spawn event (any other
    // unit: the events themselves).
    std::function<void(Unit&)> initiate;
};

// The game's own units: Player from the character sheet, Enemy from its kind. `world`
// must outlive every floor.
LevelUnits game_level_units(UnitWorld& world);

// What every floor of a run is built with. The run keeps one.
struct FloorSetup {
    LevelUnits units;
    // A hand-made board instead of the generator (tests): fills the level, returns the plan.
    std::function<LevelPlan(Level&, Rng&)> board;
    // The last floor's carving graph, lent to the next floor's generator while it carves.
    std::shared_ptr<CarvingGraph> carving;
};

class FloorBuilder {
public:
    // The level's own generator is derived from the shared one here. `play` is the play
    // state of the level to build; both it and `setup` outlive the builder.
    FloorBuilder(Services& s, LevelPlay& play, FloorSetup& setup);

    // The setup's hand-made board, peopled at once.
    void build_drawn();
    // The generator on `in`: all at once when `at_once` or for the path's landing, else
    // one step per step() call.
    void generate(const LevelGenInput& in, bool at_once);
    // Steps are still to come.
    bool stepping() const { return !finished_ && gen_.generating(); }
    // One generator step; the floor is peopled on the step that finishes it.
    void step();
    bool finished() const { return finished_; }
    const LevelPlan& plan() const { return drawn_plan_ ? *drawn_plan_ : gen_.plan(); }

    // An enemy of `type` on a free tile out of range 2 of the player.
    void place_enemy(const UnitType& type);

private:
    void finish();
    void place_unit(std::unique_ptr<Unit> u, TileRef at, bool is_player);
    void looks_changed();

    Services& s_;
    LevelPlay& play_;
    FloorSetup& setup_;
    LevelGenerator gen_;
    Rng rng_;  // the level's own generator, derived from the shared one
    std::optional<LevelPlan> drawn_plan_;
    bool finished_ = false;
};

}  // namespace quelm
