/*
 * Carves a board of floor and walls over a weighted graph, then plans the stairs, the player's
 * start, the items and the units. generate() resets the state and either builds a landing on the
 * spot or prepares a floor for tick(), which carves branches from the centers, then routes between
 * them, and ends with finish(). Carving goes through recreate(), which keeps the ground and wall
 * lists in step with the tile kinds, and finish() picks from those lists. Layout draws come from
 * rng_ in a fixed order, so adding or moving one changes the level a seed gives.
 */
#include "board/level_generator.h"
#include "core/text.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace quelm {

namespace {

enum class Shape { Ring, Square };
// A radius counts a diagonal as one step: a Ring is only the outline at distance r, a Square takes
// in everything up to it.
struct Step {
    Shape shape;
    int r;
};
// Within an area the first row that lists a kind is used, and its steps run in order. {Square 1,
// Ring 2} floors the eight neighbours, then draws the walls left two tiles out.
struct DetailRow {
    DetailArea area;
    std::vector<std::string> kinds;
    std::vector<Step> steps;
};

const std::vector<DetailRow>& detail_table() {
    using S = Shape;
    // Built on the first call and constant from then on, so detail_rows_ can hold plain indexes
    // into it.
    static const std::vector<DetailRow> rows = {
        {DetailArea::BranchSegment, {"MindWarren"}, {{S::Square, 1}, {S::Ring, 2}}},
        {DetailArea::BranchSegment,
         {"BloodVoid", "Trod", "AstralSwamp", "marblespires", "jewelled_crypt", "forest", "tower_red", "desertruins",
          "bluestar"},
         {{S::Ring, 1}}},
        {DetailArea::BranchEnd, {"AstralSwamp", "Trod", "jewelled_crypt", "tower_purple"}, {{S::Ring, 1}}},
        {DetailArea::BranchEnd, {"MindWarren", "greenstar"}, {{S::Ring, 2}}},
        {DetailArea::BranchEnd, {"lapis_gate", "dust"}, {{S::Ring, 2}, {S::Square, 1}}},
        {DetailArea::BranchEnd, {"marblespires"}, {{S::Ring, 1}, {S::Square, 1}}},
        {DetailArea::BranchEnd, {"desert", "mountain"}, {{S::Square, 1}}},
        {DetailArea::BranchEnd, {"obelisk", "BlueTower", "astrolith"}, {{S::Square, 1}, {S::Ring, 3}}},
        {DetailArea::Center, {"PaleSpires"}, {{S::Square, 1}, {S::Ring, 3}, {S::Ring, 5}}},
        {DetailArea::Center, {"AstralSwamp"}, {{S::Square, 3}, {S::Ring, 4}}},
        {DetailArea::Center, {"MindWarren", "greenstar"}, {{S::Ring, 2}}},
        {DetailArea::Center, {"BloodVoid"}, {{S::Square, 2}}},
        {DetailArea::Center, {"Trod", "desert", "forest", "pinkstar"}, {{S::Square, 2}, {S::Ring, 3}}},
        {DetailArea::Center, {"jewelled_crypt", "desertruins"}, {{S::Square, 3}}},
        {DetailArea::Center, {"brass_temple"}, {{S::Ring, 4}, {S::Square, 3}}},
        {DetailArea::Center, {"marblespires"}, {{S::Ring, 1}}},
        {DetailArea::Center, {"tower_green"}, {{S::Ring, 3}, {S::Square, 2}}},
        {DetailArea::Center, {"tower_red", "tower_purple"}, {{S::Ring, 2}, {S::Square, 1}}},
        {DetailArea::Center, {"obelisk", "BlueTower", "astrolith"}, {{S::Square, 1}, {S::Ring, 3}}},
        {DetailArea::CenterSegment, {"MindWarren"}, {{S::Ring, 2}}},
        {DetailArea::CenterSegment,
         {"BloodVoid", "Trod", "jewelled_crypt", "marblespires", "mountain", "forest", "desertruins"},
         {{S::Ring, 1}}},
    };
    return rows;
}

// Tiles are numbered column by column, the order in which Tile_All is filled: (2, 3) gives 2 * 10
// + 3 = 23. The caller must keep x and y on the board, since (0, 10) would give the same index as
// (1, 0).
size_t cell(int x, int y) { return static_cast<size_t>(x * kLevelHeight + y); }

// Least and most of a `quant` pair, whole and never below 0.
std::pair<int64_t, int64_t> quant_range(const UnitType& t) {
    // An empty quant means one unit. A pair may come in either order: {4, 2} gives 2 to 4, a
    // single 3 gives 3 to 3, and a negative bound becomes 0.
    if (t.quant.empty()) return {1, 1};
    const double lo = t.quant[0], hi = t.quant.size() > 1 ? t.quant[1] : t.quant[0];
    auto count = [](double v) { return std::max<int64_t>(0, whole(v)); };
    return {count(std::min(lo, hi)), count(std::max(lo, hi))};
}

}  // namespace

std::vector<std::string> altpool_titles(const std::vector<Tileset>& tilesets) {
    std::vector<std::string> out;
    for (const Tileset& t : tilesets)
        if (t.altpool) out.push_back(t.title);
    return out;
}

// Diagonal neighbours are 1 apart; (2, 3) and (5, 1) differ by 3 and 2, so they are 3 apart.
int tile_distance(const Tile& a, const Tile& b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

// Off the board the answer is false. The bounds have to be tested before cell(), which would fold
// a bad y into another column.
bool LevelGenerator::is_alt(int x, int y) const {
    return x >= 0 && y >= 0 && x < kLevelWidth && y < kLevelHeight && alt_[cell(x, y)] != 0;
}

// ---- set-up ----------------------------------------------------------------------

void LevelGenerator::generate(Level& level, const LevelGenInput& input, Rng& rng) {
    level_ = &level;
    in_ = input;
    // Kept until finish(), where the preta rolls use it, so the caller's generator must live as
    // long as the generation runs.
    shared_ = &rng;
    rng_ = rng.derive();
    look_rng_ = rng_.derive();
    plan_ = LevelPlan{};
    generating_ = finished_ = false;
    ticks_ = 0;
    centers_.clear();
    alt_paths_.clear();
    std::fill(alt_.begin(), alt_.end(), 0);
    std::fill(ids_.begin(), ids_.end(), -1);
    points_.clear();
    // give_carving() moves the graph out and leaves a null pointer, so a generator used again
    // needs a fresh one.
    if (!carving_) carving_ = std::make_shared<CarvingGraph>();
    alt_tileset_ = in_.tileset;
    occupied_.assign(kLevelWidth * kLevelHeight, 0);
    listed_.assign(kLevelWidth * kLevelHeight, 0);
    walls_stale_ = false;

    console_.info("FLOOR NUMBER " + std::to_string(in_.floor_current) + "-" + std::to_string(in_.floor_max));

    // Both lists are emptied along with listed_: recreate() trusts listed_ alone, and a list that
    // kept old tiles would end up with duplicates.
    level.Tile_Ground.clear();
    level.Tile_Wall.clear();
    if (in_.on_path)
        build_landing();
    else
        setup_floor();
}

// generating_ stays false here, so tick() does nothing and the loop in generate_now() never runs.
// The tile joins the ground list directly instead of through recreate(), which leaves the wall
// list empty and draws no variant.
void LevelGenerator::build_landing() {
    Level& lv = *level_;
    // Only one tile exists on the landing; the rest of the grid stays dark and unlisted.
    for (int x = 0; x < kLevelWidth; ++x)
        for (int y = 0; y < kLevelHeight; ++y) {
            Tile& t = *lv.tile(x, y);
            t.kind = TileType::WALL;
            t.drawn = false;
            t.pile.clear();
            t.resident = UnitRef{};
            t.tileset = in_.tileset;
            t.wall_neighbours = 0;
        }
    Tile& t = *lv.tile(0, 0);
    t.kind = TileType::GROUND;
    t.drawn = true;
    t.visible = false;  // the player stands on the world map, not on a board
    lv.Tile_All = {t.ref};
    lv.join_ground(t.ref);
    plan_.landing = true;
    plan_.cleared_at_start = true;
    plan_.player_start = t.ref;
    finished_ = true;
}

void LevelGenerator::setup_floor() {
    Level& lv = *level_;
    auto on_frame = [](int x, int y) { return x == 0 || y == 0 || x == kLevelWidth - 1 || y == kLevelHeight - 1; };
    lv.Tile_All.clear();
    for (int x = 0; x < kLevelWidth; ++x)
        for (int y = 0; y < kLevelHeight; ++y) {
            Tile& t = *lv.tile(x, y);
            lv.Tile_All.push_back(t.ref);
            t.kind = TileType::WALL;
            // A tower's frame is drawn from the start, which keeps it out of the points below:
            // routes run over the inner 14 by 8 tiles, 112 points instead of 160.
            t.drawn = in_.is_tower && on_frame(x, y);
            t.pile.clear();
            t.resident = UnitRef{};
            t.visible = true;
        }
    // recreate() looks at the eight neighbours, so running it inside the loop above would count
    // walls left over from the previous level.
    for (const TileRef& r : lv.Tile_All) recreate(*lv.get(r));  // once every tile is reset

    center_current_ = branch_current_ = center_current_connected_ = 0;
    connecting_ = false;
    generating_ = true;

    // The blank walls, in level order, are the carving graph's points.
    for (const TileRef& r : lv.Tile_All) {
        const Tile& t = *lv.get(r);
        if (t.kind == TileType::WALL && !t.drawn) {
            // Ids are handed out in Tile_All order, so sorting ids later sorts tiles. A tile that
            // is no point keeps -1 in ids_.
            point_id(t.x, t.y) = static_cast<int>(points_.size());
            points_.push_back(r);
        }
    }
    // Picked with repeats: two centers may be the same tile, and tick() then carves no route
    // between them.
    for (int i = 0; i < kCentersTotal; ++i) centers_.push_back(points_[rng_.index(points_.size())]);

    // The joins follow from the points alone: a graph over the very same tiles keeps them.
    AStarGraph& graph = carving_->graph;
    std::vector<std::pair<int, int>> tiles;
    tiles.reserve(points_.size());
    for (const TileRef& p : points_) tiles.emplace_back(p.x, p.y);
    // Rebuilding takes no draws, so a kept graph and a new one lead to the same floor.
    if (tiles != carving_->tiles) {
        graph.clear();
        for (size_t i = 0; i < points_.size(); ++i) graph.add_point(static_cast<int>(i), points_[i].x, points_[i].y, 1.0);
        for (size_t i = 0; i < points_.size(); ++i) {
            const TileRef& p = points_[i];
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) {
                    if ((dx == 0 && dy == 0) || !lv.in_bounds(p.x + dx, p.y + dy)) continue;
                    const int other = point_id(p.x + dx, p.y + dy);
                    // A tower's frame tiles have id -1 and get no joins.
                    if (other >= 0) graph.connect_points(static_cast<int>(i), other);
                }
        }
        carving_->tiles = std::move(tiles);
        carving_->joins.read(graph);
    }
    // Weights are drawn once; the graph then stays as it is for the whole level.
    for (size_t i = 0; i < points_.size(); ++i)
        graph.add_point(static_cast<int>(i), points_[i].x, points_[i].y, static_cast<double>(rng_.randi_range(1, 100)));
    // The weights have just changed, so routes swept on an earlier floor no longer hold. The trees
    // themselves stay in sweeps_ and route() grows them anew.
    sweeps_used_ = 0;

    std::vector<std::string> others;
    for (const std::string& t : in_.altpool)
        if (t != in_.tileset) others.push_back(t);
    // With no other title in the pool the marked tiles keep the level's own look, and no draw is
    // made.
    alt_tileset_ = others.empty() ? in_.tileset : others[rng_.index(others.size())];
    const auto n = static_cast<int64_t>(points_.size());
    // These paths carve nothing. They mark cells, and recreate() gives a marked cell the other
    // look once carving has turned it into floor.
    for (int i = 0; i < kAltPaths; ++i) {
        const int a = static_cast<int>(rng_.randi_range(0, n - 1));
        const int b = static_cast<int>(rng_.randi_range(0, n - 1));
        std::vector<TileRef> path;
        for (int id : graph.get_id_path(a, b)) {
            const TileRef& r = points_[static_cast<size_t>(id)];
            alt_[cell(r.x, r.y)] = 1;
            path.push_back(r);
        }
        alt_paths_.push_back(std::move(path));
    }
}

// ---- carving ---------------------------------------------------------------------

std::vector<TileRef> LevelGenerator::carve_path(int from, int to) {
    const auto n = static_cast<int64_t>(points_.size());
    // An end given as -1 is drawn from all points, `from` before `to`. A branch passes its center
    // and -1 and so costs one draw; a route between two centers costs none.
    if (from < 0) from = static_cast<int>(rng_.randi_range(0, n - 1));
    if (to < 0) to = static_cast<int>(rng_.randi_range(0, n - 1));
    std::vector<int> ids;
    route(from, to, ids);
    // On a full board the route 52, 43, 44, 35, 36, 37 becomes 35, 36, 37, 43, 44, 52: it started
    // at (5, 2), yet that tile is now the last one and gets the BranchEnd shapes.
    std::sort(ids.begin(), ids.end());  // ids follow level order
    std::vector<TileRef> out;
    for (int id : ids) out.push_back(points_[static_cast<size_t>(id)]);
    return out;
}

// Reuses the sweep already grown from this start, or grows one. Carved routes start at centers, so
// a floor needs at most three.
void LevelGenerator::route(int from, int to, std::vector<int>& out) {
    const AStarGraph& graph = carving_->graph;
    RouteTree* sweep = nullptr;
    for (size_t i = 0; i < sweeps_used_ && !sweep; ++i)
        if (sweeps_[i].from() == from) sweep = &sweeps_[i];
    if (!sweep) {
        // Slots beyond sweeps_used_ are left from earlier floors and are taken before new ones are
        // added. The pointer is set after emplace_back(), which may move the elements.
        if (sweeps_used_ == sweeps_.size()) sweeps_.emplace_back();
        sweep = &sweeps_[sweeps_used_++];
        sweep->grow(graph, carving_->joins, from);
    }
    if (!sweep->route_to(to, out)) out = graph.get_id_path(from, to);
}

// Brings a tile's look and its list into line with its kind, so `kind` and `drawn` must be set
// before the call. The neighbours are not refreshed: their wall counts may be out of date until
// finish() recreates every tile.
void LevelGenerator::recreate(Tile& t) {
    Level& lv = *level_;
    // Unseen until finish() recreates every tile: only the draw and the lists count now.
    if (!unseen_) {
        const bool alt = alt_[cell(t.x, t.y)] != 0;
        t.tileset = (alt && !alt_tileset_.empty() && t.kind != TileType::WALL) ? alt_tileset_ : in_.tileset;
        int walls = 0;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                if (dx == 0 && dy == 0) continue;
                // Neighbours off the board are null and undrawn walls do not count, so a corner
                // tile reaches 3 at most.
                const Tile* n = lv.tile(t.x + dx, t.y + dy);
                if (n && n->kind == TileType::WALL && n->drawn) ++walls;
            }
        t.wall_neighbours = walls;
    }
    // Drawn even while unseen_ is set, so the variants come out the same whether a floor is carved
    // tick by tick or all at once.
    t.variant = look_rng_.randi_range(1, 3) == 3 ? 0 : 1;  // 0: the "_a" picture, 1: "_b"
    // The lists change only when the kind does; recreating is frequent while carving.
    // `listed_` says which list holds the tile (both were emptied with it), so a join needs
    // no search; carved all at once, the walls' list drops its carved tiles in one pass at
    // finish(), which leaves it as dropping them one by one would.
    uint8_t& listed = listed_[cell(t.x, t.y)];
    if (t.is_ground() && listed != kListedGround) {
        lv.Tile_Ground.push_back(t.ref);
        if (listed == kListedWall) {
            if (unseen_) walls_stale_ = true;
            else lv.leave_wall(t.ref);
        }
        listed = kListedGround;
    } else if (!t.is_ground() && listed != kListedWall) {
        if (listed == kListedGround) {
            // Has to run while listed_ still says ground for this tile. Once it is filed as a wall
            // again, a stale entry would pass as valid and the tile would stand in the list twice.
            drop_carved_walls();
            lv.leave_ground(t.ref);
        }
        lv.Tile_Wall.push_back(t.ref);
        listed = kListedWall;
    }
}

void LevelGenerator::drop_carved_walls() {
    if (!walls_stale_) return;
    walls_stale_ = false;
    std::erase_if(level_->Tile_Wall, [this](const TileRef& r) { return listed_[cell(r.x, r.y)] != kListedWall; });
}

// Routes overlap, so the tile may be ground already. It then keeps its place in the list and only
// its look is worked out again.
void LevelGenerator::place_floor(Tile& t) {
    t.kind = TileType::GROUND;
    t.drawn = true;
    recreate(t);
}

// Carved floor stays floor; only walls are drawn. A ring does not block later carving, because a
// drawn wall is still a WALL to the routes and squares that follow.
void LevelGenerator::wall_ring(const Tile& at, int r) {
    for (int dx = -r; dx <= r; ++dx)
        for (int dy = -r; dy <= r; ++dy) {
            if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
            Tile* t = level_->tile(at.x + dx, at.y + dy);
            if (!t || t->kind != TileType::WALL) continue;
            t->drawn = true;
            recreate(*t);
        }
}

// Carves drawn walls as well as blank ones, so near the edge it can open a tower's frame. The
// middle tile is left as it is.
void LevelGenerator::floor_square(const Tile& at, int r) {
    for (int dx = -r; dx <= r; ++dx)
        for (int dy = -r; dy <= r; ++dy) {
            if (dx == 0 && dy == 0) continue;
            Tile* t = level_->tile(at.x + dx, at.y + dy);
            if (t && t->kind == TileType::WALL) place_floor(*t);
        }
}

void LevelGenerator::check_detail(TileRef at, DetailArea area, const std::string& place_kind) {
    if (!level_) return;
    const Tile* t = level_->get(at);
    if (!t) return;
    // The level's own kind is asked for on every carved tile: its rows are looked up once.
    const std::vector<DetailRow>& table = detail_table();
    // A new kind refills all four slots. For "desert" they become -1, 6, 12, -1: shapes at branch
    // ends and centers, none along the segments.
    if (detail_kind_ != place_kind) {
        detail_kind_ = place_kind;
        detail_rows_.fill(-1);
        for (size_t i = 0; i < table.size(); ++i) {
            int& slot = detail_rows_[static_cast<size_t>(table[i].area)];
            if (slot < 0 && std::find(table[i].kinds.begin(), table[i].kinds.end(), place_kind) != table[i].kinds.end())
                slot = static_cast<int>(i);
        }
    }
    const int at_row = detail_rows_[static_cast<size_t>(area)];
    if (at_row < 0) return;
    const DetailRow* row = &table[static_cast<size_t>(at_row)];
    for (const Step& s : row->steps) {
        if (s.shape == Shape::Ring)
            wall_ring(*t, s.r);
        else
            floor_square(*t, s.r);
    }
}

// Each center takes ten branch ticks and one to move on, 33 in all. One tick switches to
// connecting_, then each center takes three more and one to move on, 12 in all, and the last tick
// runs finish(): 33 + 1 + 12 + 1 = 47.
bool LevelGenerator::tick() {
    if (!generating_) return false;
    ++ticks_;
    if (centers_.empty()) {
        console_.error("ERROR");
        return false;
    }
    const std::string& kind = in_.tileset;
    if (center_current_ < kCentersTotal && !connecting_) {
        if (branch_current_ < kBranchesTotal) {
            const TileRef c = centers_[static_cast<size_t>(center_current_)];
            const std::vector<TileRef> tiles = carve_path(point_id(c.x, c.y), -1);
            // Placing and shaping go tile by tile. A ring may draw walls on route tiles still to
            // come, and place_floor() then carves those.
            for (const TileRef& r : tiles) {
                place_floor(*level_->get(r));
                check_detail(r, DetailArea::BranchSegment, kind);
            }
            // The last tile in level order, which need not be where the branch ends.
            if (!tiles.empty()) check_detail(tiles.back(), DetailArea::BranchEnd, kind);
            ++branch_current_;
        } else {
            ++center_current_;
            branch_current_ = 0;
        }
    } else if (center_current_ < kCentersTotal && connecting_) {
        if (center_current_connected_ < kCentersTotal) {
            const TileRef a = centers_[static_cast<size_t>(center_current_)];
            const TileRef b = centers_[static_cast<size_t>(center_current_connected_)];
            // Pairs are visited in both directions, so three different centers give six routes,
            // and each center gets its Center shapes twice. A pair on one tile uses up its tick
            // without carving.
            if (a != b) {
                for (const TileRef& r : carve_path(point_id(a.x, a.y), point_id(b.x, b.y))) {
                    place_floor(*level_->get(r));
                    check_detail(r, DetailArea::CenterSegment, kind);
                }
                check_detail(a, DetailArea::Center, kind);
            }
            ++center_current_connected_;
        } else {
            ++center_current_;
            center_current_connected_ = 0;
        }
    } else if (center_current_ >= kCentersTotal && !connecting_) {
        connecting_ = true;
        center_current_ = 0;
    } else {
        finish();
        return true;
    }
    return false;
}

const LevelPlan& LevelGenerator::generate_now(Level& level, const LevelGenInput& input, Rng& rng) {
    // Nobody looks at the board between the steps, so its looks wait for finish().
    unseen_ = true;
    generate(level, input, rng);
    while (generating_) tick();
    // finish() clears the flag for a floor, but a landing does not pass through it.
    unseen_ = false;
    return plan_;
}

// ---- finish ----------------------------------------------------------------------

void LevelGenerator::finish() {
    generating_ = false;
    // Cleared before the pass below, which would otherwise skip the tilesets and wall counts.
    unseen_ = false;
    drop_carved_walls();
    Level& lv = *level_;
    // wall_neighbours is up to date only after this pass, and the choice of the player's start
    // reads it.
    for (const TileRef& r : lv.Tile_All) recreate(*lv.get(r));
    console_.info("FINISHED GENERATION!");

    // Stairs on a random ground tile.
    if (!lv.Tile_Ground.empty()) {
        const TileRef s = lv.Tile_Ground[rng_.index(lv.Tile_Ground.size())];
        Tile& st = *lv.get(s);
        st.kind = TileType::STAIRS;
        recreate(st);
        plan_.stairs = s;
    }

    // Player start: free ground away from the stairs, the most enclosed tiles first.
    const Tile* stairs = lv.get(plan_.stairs);
    std::vector<TileRef> cands, near;
    for (const TileRef& r : lv.Tile_Ground) {
        const Tile& t = *lv.get(r);
        if (t.kind == TileType::STAIRS) continue;
        near.push_back(r);
        // The start has to be at least 5 from the stairs: with stairs at (3, 3), (7, 5) is 4 away
        // and left out, while (8, 3) qualifies. If no tile is that far, any ground but the stairs
        // will do.
        if (!stairs || tile_distance(t, *stairs) > 4) cands.push_back(r);
    }
    if (cands.empty()) cands = near;
    if (cands.empty()) cands = lv.Tile_Ground;  // a floor of one tile: start on the stairs
    if (!cands.empty()) {
        std::vector<TileRef> pick;
        // Class 6 stands for six or more walls, the others for an exact count. Among counts 1, 3,
        // 3 and 5 the tile with 5 is taken; if every tile has 0 or 1, the draw is over all
        // candidates.
        for (int cls : {6, 5, 4, 3, 2}) {
            for (const TileRef& r : cands) {
                const int w = lv.get(r)->wall_neighbours;
                if (cls == 6 ? w >= 6 : w == cls) pick.push_back(r);
            }
            if (!pick.empty()) break;
        }
        if (pick.empty()) pick = cands;
        plan_.player_start = pick[rng_.index(pick.size())];
        occupied_[cell(plan_.player_start.x, plan_.player_start.y)] = 1;
    }

    // Items on the last floor of the map tile, anywhere on the ground.
    if (in_.floor_current == in_.floor_max && !lv.Tile_Ground.empty()) {
        // occupied_ is neither read nor set here, so several items may share a tile and a unit may
        // be placed on one.
        for (const Item& it : in_.items) {
            const TileRef r = lv.Tile_Ground[rng_.index(lv.Tile_Ground.size())];
            lv.get(r)->pile.push_back(it);
            plan_.items.push_back(ItemDrop{r, it.title});
        }
    }

    // Comes after the start is chosen, since place_units() keeps its distance from that tile.
    plan_units();
    finished_ = true;
}

void LevelGenerator::add_enemy_type(const UnitType& t) {
    // The first type with a title stays. A later one of the same title is dropped even if its
    // other values differ.
    for (const UnitType& e : plan_.enemy_types)
        if (e.title == t.title) return;
    plan_.enemy_types.push_back(t);
}

void LevelGenerator::place_units(const UnitType& kind, SpawnKind sk) {
    // Amplified once per call, so the whole group shares one type and its quant is read from the
    // result. The type is listed even when the count is 0 or no tile is free.
    const UnitType t = in_.amplify ? in_.amplify(kind) : kind;
    add_enemy_type(t);
    const auto [lo, hi] = quant_range(t);
    const int64_t count = rng_.randi_range(lo, hi);
    const Tile* player = level_->get(plan_.player_start);
    for (int64_t i = 0; i < count; ++i) {
        // Collected anew for each unit, because the one before has taken a tile. Nobody is placed
        // within 2 tiles of the player.
        std::vector<TileRef> cands;
        for (const TileRef& r : level_->Tile_Ground) {
            const Tile& g = *level_->get(r);
            if (occupied_[cell(g.x, g.y)]) continue;
            if (player && tile_distance(g, *player) <= 2) continue;
            cands.push_back(r);
        }
        if (cands.empty()) continue;  // a full floor places nobody more
        const TileRef at = cands[rng_.index(cands.size())];
        occupied_[cell(at.x, at.y)] = 1;
        plan_.units.push_back(UnitSpawn{t, at, sk});
    }
}

void LevelGenerator::plan_units() {
    const bool last = in_.floor_current == in_.floor_max;
    const bool dust = in_.land == "dust";

    // The boss goes first, so regular groups cannot take up the last free tiles before it.
    if (in_.boss && last) place_units(*in_.boss, SpawnKind::Boss);

    // Counts groups, not units, and a kind may come up more than once: two draws of a kind with
    // quant {2, 4} plan 4 to 8 units while there is room.
    const int64_t draws = (in_.is_tower || dust) ? rng_.randi_range(2, 4) : rng_.randi_range(1, 3);
    if (!in_.enemies.empty())
        for (int64_t i = 0; i < draws; ++i)
            place_units(in_.enemies[rng_.index(in_.enemies.size())], SpawnKind::Regular);

    // Pretas follow tinted gear; their rolls come from the shared generator.
    Rng& g = *shared_;
    int pretas = 0;
    for (int i = 0; i < in_.tint_number; ++i) {
        // The land is tested before the day, so day 20 changes nothing in "quelm". `last` is
        // tested before the roll, so earlier floors there leave the shared generator untouched. On
        // day 20 elsewhere, three tints on the last floor give 3 certain pretas and up to 3 more
        // by roll.
        if (in_.land == "quelm") {
            if (last && g.randi_range(1, 3) == 1) ++pretas;
        } else if (in_.day == 20) {
            if (g.randi_range(1, 2) == 1) ++pretas;
            if (last) ++pretas;
        } else if (last && g.randi_range(1, 2) == 1) {
            ++pretas;
        }
    }
    // Added whatever tint_number is: floor 3 rolls 1 to 4.
    if (dust) pretas += static_cast<int>(g.randi_range(1, int64_t{in_.floor_current} + 1));
    plan_.pretas = pretas;
    if (pretas > 0 && !in_.make_preta) console_.warn_once("levelgen.preta", "level generator: no preta maker, pretas skipped");
    // make_preta may return nothing, which places nobody but leaves plan_.pretas as rolled. Each
    // kind it does return goes through place_units(), where quant decides the number of units.
    for (int i = 0; i < pretas && in_.make_preta; ++i)
        if (std::optional<UnitType> p = in_.make_preta()) place_units(*p, SpawnKind::Preta);

    // Mended: the enemy stage ran, so the floor can be cleared even if nobody came.
    plan_.enemy_placed = true;
}

// ---- dumps -----------------------------------------------------------------------

std::vector<std::string> level_rows(const Level& level) {
    // Indexed by row first, unlike cell(): tile (x, y) is character x of string y.
    std::vector<std::string> rows(kLevelHeight, std::string(kLevelWidth, ' '));
    for (int x = 0; x < kLevelWidth; ++x)
        for (int y = 0; y < kLevelHeight; ++y) {
            const Tile& t = *level.tile(x, y);
            char c = ' ';
            if (t.kind == TileType::STAIRS)
                c = '>';
            else if (t.kind == TileType::GROUND)
                c = '.';
            else if (t.drawn)
                c = '#';
            rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = c;
        }
    return rows;
}

// The marks for the other look are read from `gen`, so it must still hold this level, before its
// next generate().
std::string dump_level(const Level& level, const LevelPlan& plan, const LevelGenerator& gen) {
    std::ostringstream o;
    auto at = [](const TileRef& r) { return std::to_string(r.x) + "," + std::to_string(r.y); };
    const std::vector<std::string> rows = level_rows(level);
    o << "board (alt look: " << gen.alt_tileset() << ")\n";
    // Per row: the board, then 'a' where ground shows the alternative look ('o' the
    // level's own, '-' wall), then the picture variant of every tile.
    for (int y = 0; y < kLevelHeight; ++y) {
        std::string look, var;
        for (int x = 0; x < kLevelWidth; ++x) {
            const Tile& t = *level.tile(x, y);
            // Both the mark and the tileset must match. If the pool had no other title,
            // alt_tileset() is the level's own and marked ground still shows 'a'.
            look += t.is_ground() ? (gen.is_alt(x, y) && t.tileset == gen.alt_tileset() ? 'a' : 'o') : '-';
            var += static_cast<char>('0' + t.variant);
        }
        o << "|" << rows[static_cast<size_t>(y)] << "|  " << look << "  " << var << "\n";
    }
    o << "player " << at(plan.player_start) << "\n";
    // A landing has no stairs, and the line is then left out.
    if (plan.stairs) o << "stairs " << at(plan.stairs) << "\n";
    for (const ItemDrop& d : plan.items) o << "item " << at(d.tile) << " " << d.title << "\n";
    for (const UnitSpawn& u : plan.units) {
        const char* k = u.kind == SpawnKind::Boss ? "boss" : u.kind == SpawnKind::Preta ? "preta" : "enemy";
        o << k << " " << at(u.tile) << " " << u.type.title << "\n";
    }
    o << "types";
    for (const UnitType& t : plan.enemy_types) o << " " << t.title;
    // The two flags print as 0 or 1.
    o << "\npretas " << plan.pretas << " cleared_at_start " << plan.cleared_at_start << " enemy_placed "
      << plan.enemy_placed << "\n";
    return o.str();
}

}  // namespace quelm
