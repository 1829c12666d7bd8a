/*
 * Chooses a unit's next queue entry and keeps it so that it can be given again. decide_now does
 * the choosing: it gathers living opponents, tries an attack, then a stand-still, then one step of
 * a route. UnitDecisions::determine_action calls it directly. DecisionMemo::decide first turns the
 * board into a number and the unit into an Inputs value, and calls decide_now when either differs
 * from what the unit's slot in kept_ holds. Between hold_board and release_board the board number
 * is taken once, so the board must not change in that span.
 */
#include "core/unit_decisions.h"

#include <array>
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

namespace {
// The decision; `weighed` gets the route ends when it asked for a step (which weights the
// walkable graph).
QueueEntry decide_now(Level& level, UnitRef actor, std::string_view summon_order, std::pair<TileRef, TileRef>* weighed) {
    // A missing unit, a dead one, or one whose residence gives no tile gets "none" before any
    // opponent is looked at.
    const QueueEntry none = entry("none");
    const Unit* self = level.get(actor);
    if (!self || self->is_dead() || !level.get(self->residence)) return none;
    const TileRef here = self->residence;

    // A unit in neither list fights the allies.
    const bool ally = level.in_allies(actor);
    const std::vector<UnitRef>& opponents = ally ? level.Enemies : level.Allies;

    // The two lists run in parallel: index i is the same opponent's tile and handle. The marking
    // loop further down depends on that, so push to both or to neither.
    std::vector<TileRef> opponent_tiles;
    std::vector<UnitRef> opponent_units;
    for (UnitRef o : opponents) {
        const Unit* u = level.get(o);
        if (!u || u->is_dead() || !level.get(u->residence)) continue;
        opponent_tiles.push_back(u->residence);
        opponent_units.push_back(o);
    }
    if (opponent_units.empty()) return none;

    // The weapon is null because this path is for non-player units, which ignore that argument.
    const int r = self->get_range_attack(nullptr);
    std::vector<TileRef> candidates;
    for (TileRef t : opponent_tiles)
        if (range_queries::tile_is_in_range_unblocked(level, here, t, r)) candidates.push_back(t);
    // With no candidate in reach the closest tile comes back as none and control falls through to
    // moving. The entry's target is read from the tile's resident.
    if (const TileRef target_tile = range_queries::get_closest_tile(here, candidates); !target_tile.is_none()) {
        const Tile* t = level.get(target_tile);
        return entry("unit_attack_enemy", here, target_tile, r, actor, t->resident);
    }

    // Start and end are the same tile, which means standing still. The test comes after the
    // attack, so a stationary or holding unit still strikes what it reaches, and before the route
    // search, so it never weights the graph. "hold" binds allies alone.
    const QueueEntry stay = entry("unit_move", here, here, 1, actor);
    if (self->is_stationary || (ally && summon_order == "hold")) return stay;

    // The ground tiles, in ground-list order, on which an opponent stands where he resides:
    // marked by tile first, so the ground list is walked once.
    std::array<uint8_t, static_cast<size_t>(kLevelWidth) * kLevelHeight> held{};
    for (size_t i = 0; i < opponent_units.size(); ++i)
        if (const Tile* t = level.get(opponent_tiles[i]); t && t->resident == opponent_units[i])
            held[static_cast<size_t>(opponent_tiles[i].x * kLevelHeight + opponent_tiles[i].y)] = 1;
    std::vector<TileRef> goals;
    // The tile is looked up before its coordinates are used as an index, so a handle that gives no
    // tile never reaches the array.
    for (TileRef g : level.Tile_Ground)
        if (level.get(g) && held[static_cast<size_t>(g.x * kLevelHeight + g.y)]) goals.push_back(g);
    const TileRef goal = range_queries::get_closest_tile(here, goals);
    if (goal.is_none()) return none;
    // Noted before the search, so the memo knows the graph was weighted even when the search finds
    // no step and the answer is "none".
    if (weighed) *weighed = {here, goal};
    const TileRef step = path_queries::new_path(level, here, goal);
    if (step.is_none()) return none;
    return entry("unit_move", here, step, 1, actor);
}

// Stands for no tile in the board key. board_number also uses the value one below it for a dead
// unit, so real tile numbers must stay under both.
constexpr uint32_t kNoTile = 0xFFFFFFFFu;
uint32_t tile_number(const Level& level, TileRef t) {
    return level.get(t) ? static_cast<uint32_t>(t.x * kLevelHeight + t.y) : kNoTile;
}

}  // namespace

QueueEntry UnitDecisions::determine_action(Level& level, UnitRef actor, std::string_view summon_order) {
    return decide_now(level, actor, summon_order, nullptr);
}

uint64_t DecisionMemo::board_number(const Level& level) {
    // The address alone is not enough, since another level may come to lie at the same one; the id
    // is compared too.
    if (held_ && held_level_ == &level && held_id_ == level.id()) return board_no_;
    // Handles go in as the numbers they are. A level's unit slots are only ever added, so
    // with the slot count in the key, equal handles name the same unit (or none) on both
    // reads: a key that reads the same is a board that reads the same.
    constexpr size_t kTiles = static_cast<size_t>(kLevelWidth) * kLevelHeight;
    std::vector<uint32_t>& key = next_;
    // Two leading numbers and four per tile are written through the pointer. Resizing also cuts
    // off the lists appended on an earlier read, so the push_back calls below start right after
    // the tiles.
    key.resize(2 + 4 * kTiles);
    uint32_t* out = key.data();
    *out++ = level.id();
    *out++ = static_cast<uint32_t>(level.registered_units());
    // The tiles lie in one array, column by column, as tile(x, y) finds them.
    const Tile* tiles = level.tile(0, 0);
    for (size_t i = 0; i < kTiles; ++i) {
        const Tile& t = tiles[i];
        *out++ = static_cast<uint32_t>(t.kind) | (t.drawn ? 0x100u : 0u);
        *out++ = t.resident.level;
        *out++ = t.resident.index;
        *out++ = t.resident.gen;
    }
    // Each list is preceded by its length, which keeps the key unambiguous: two allies and one
    // enemy cannot read the same as one ally and two enemies.
    key.push_back(static_cast<uint32_t>(level.Tile_Ground.size()));
    for (TileRef g : level.Tile_Ground) key.push_back(tile_number(level, g));
    for (const std::vector<UnitRef>* list : {&level.Allies, &level.Enemies}) {
        key.push_back(static_cast<uint32_t>(list->size()));
        for (UnitRef r : *list) {
            const Unit* u = level.get(r);
            key.push_back(r.level);
            key.push_back(r.index);
            key.push_back(r.gen);
            key.push_back(!u ? kNoTile : u->is_dead() ? kNoTile - 1 : tile_number(level, u->residence));
        }
    }
    // Only the last key is kept, so boards A, B, A get the numbers 1, 2, 3 and the return to A
    // counts as new. Swapping lets both buffers keep their storage.
    if (key != board_) {
        ++board_no_;
        board_.swap(key);
    }
    if (held_) {
        held_level_ = &level;
        held_id_ = level.id();
    }
    return board_no_;
}

// Forgetting the level makes the next board_number call read the board afresh; the calls after it
// reuse that number.
void DecisionMemo::hold_board() {
    held_ = true;
    held_level_ = nullptr;
}

void DecisionMemo::release_board() {
    held_ = false;
    held_level_ = nullptr;
}

DecisionMemo::Inputs DecisionMemo::read_unit(Level& level, const Unit& self, std::string_view summon_order) {
    Inputs in;
    in.actor = self.self;
    in.board_version = level.board_version();
    in.walk_revision = level.astar.walk_revision();
    in.here = tile_number(level, self.residence);
    in.dead = self.is_dead();
    in.stationary = self.is_stationary;
    in.hold = summon_order == "hold";
    in.range = self.get_range_attack(nullptr);
    const Tile* here = level.get(self.residence);
    // i runs from 0 at (-1, -1) through 4, the unit's own tile, to 8 at (1, 1). A place without a
    // tile or resident keeps the default Around.
    for (int dx = -1, i = 0; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy, ++i) {
            const Tile* t = here ? level.tile(here->x + dx, here->y + dy) : nullptr;
            const Unit* u = t ? level.get(t->resident) : nullptr;
            if (!u) continue;
            Around& a = in.around[static_cast<size_t>(i)];
            a.present = true;
            a.stationary = u->has_trait("stationary");
            a.familiar = u->has_trait("Familiar");
            a.range = u->get_range_attack(nullptr);
        }
    return in;
}

QueueEntry DecisionMemo::decide(Level& level, UnitRef actor, std::string_view summon_order) {
    const Unit* self = level.get(actor);
    if (!self) return UnitDecisions::determine_action(level, actor, summon_order);
    const uint64_t board = board_number(level);
    Inputs in = read_unit(level, *self, summon_order);
    // Slots go by index alone, so units of different levels can share one. The full handle in
    // Inputs tells them apart.
    if (kept_.size() <= actor.index) kept_.resize(actor.index + 1);
    Kept& k = kept_[actor.index];
    // A fresh slot holds board 0 and cannot match: the first key read differs from the empty
    // board_, so numbers handed out start at 1.
    if (k.board == board && k.inputs == in) {
        ++reused;
        if (k.weighed) level.astar.set_play_weights(level, k.from, k.to);
        return k.decision;
    }
    ++made;
    std::pair<TileRef, TileRef> weighed{};
    k.decision = decide_now(level, actor, summon_order, &weighed);
    k.board = board;
    // These are the inputs read before deciding. If the decision itself moved the walk revision,
    // the next request compares unequal and decides again.
    k.inputs = in;
    k.weighed = !weighed.first.is_none();
    k.from = weighed.first;
    k.to = weighed.second;
    return k.decision;
}

// The number is raised rather than set back to 0, so no number given out earlier comes round again
// for a different board.
void DecisionMemo::clear() {
    kept_.clear();
    board_.clear();
    ++board_no_;
}

}  // namespace quelm
