#include "core/unit_decisions.h"

#include <string>
#include <utility>

#include "core/range_queries.h"
#include "core/level.h"
#include "core/paths.h"

namespace quelm {

namespace {
QueueEntry entry(std::string kind, TileRef start = {}, TileRef end = {}, int range = 1, UnitRef actor = {},
                 UnitRef target = {}) {
    QueueEntry e;
    e.kind = std::move(kind);
    e.start = start;
    e.end = end;
    e.range = range;
    e.actor = actor;
    e.target = target;
    return e;
}
}  // namespace

QueueEntry UnitDecisions::determine_action(Level& level, UnitRef actor, std::string_view summon_order) {
    const QueueEntry none = entry("none");
    const Unit* self = level.get(actor);
    if (!self || self->is_dead() || !level.get(self->residence)) return none;
    const TileRef here = self->residence;

    // A unit in neither list fights the allies.
    const bool ally = level.in_allies(actor);
    const std::vector<UnitRef>& opponents = ally ? level.Enemies : level.Allies;

    std::vector<TileRef> opponent_tiles;
    std::vector<UnitRef> opponent_units;
    for (UnitRef o : opponents) {
        const Unit* u = level.get(o);
        if (!u || u->is_dead() || !level.get(u->residence)) continue;
        opponent_tiles.push_back(u->residence);
        opponent_units.push_back(o);
    }
    if (opponent_units.empty()) return none;

    const int r = self->get_range_attack(nullptr);
    std::vector<TileRef> candidates;
    for (TileRef t : opponent_tiles)
        if (range_queries::tile_is_in_range_unblocked(level, here, t, r)) candidates.push_back(t);
    if (const TileRef target_tile = range_queries::get_closest_tile(here, candidates); !target_tile.is_none()) {
        const Tile* t = level.get(target_tile);
        return entry("unit_attack_enemy", here, target_tile, r, actor, t->resident);
    }

    const QueueEntry stay = entry("unit_move", here, here, 1, actor);
    if (self->is_stationary || (ally && summon_order == "hold")) return stay;

    std::vector<TileRef> goals;
    for (TileRef g : level.Tile_Ground) {
        const Tile* t = level.get(g);
        for (size_t i = 0; t && i < opponent_units.size(); ++i)
            if (t->resident == opponent_units[i] && opponent_tiles[i] == g) {
                goals.push_back(g);
                break;
            }
    }
    const TileRef goal = range_queries::get_closest_tile(here, goals);
    if (goal.is_none()) return none;
    const TileRef step = path_queries::new_path(level, here, goal);
    if (step.is_none()) return none;
    return entry("unit_move", here, step, 1, actor);
}

}  // namespace quelm
