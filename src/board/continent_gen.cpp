// Laying the world map: the home land, the Path of Dust and the change into the Void.
#include <algorithm>
#include <array>

#include "board/continent.h"

namespace quelm {

namespace {

bool chance(Rng& r, int n) { return r.randi_range(1, n) == 1; }

constexpr int kHomeCols = 16, kHomeRows = 5;
constexpr int kDustSide = 5;

int64_t tier_of_column(int x) {
    if (x <= 3) return 1;
    if (x <= 7) return 2;
    if (x <= 11) return 3;
    return 4;
}

}  // namespace

// The id is the tile's index in tiles_, and adding tiles row by row makes it equal to (y - 1) *
// cols + (x - 1), the rule load_continent counts on. buttons_ grows in step, one entry for each
// tile. The returned reference holds only until the next call, since push_back may move the tiles.
TileWorld& Continent::add_tile(int x, int y, int top) {
    TileWorld t;
    t.id = static_cast<int>(tiles_.size());
    t.x = x;
    t.y = y;
    t.px = (x - 1) * kSpacing;
    t.py = (y - 1) * kSpacing + top;
    tiles_.push_back(std::move(t));
    buttons_.push_back({});
    return tiles_.back();
}

// Has to run before populate_enemies_and_items, which reads the is_tower and tier set here. Taking
// over a danger tile clears its danger mark.
void Continent::tower(TileWorld& t, const std::string& kind, int64_t tier, Rng& rng) {
    t.data.type = kind;
    t.data.floors = tier >= 6 ? rng.randi_range(3, 5) : rng.randi_range(5, 8);
    t.data.tier = tier;
    t.data.danger = false;
    t.is_tower = true;
}

// The pool comes in by value and goes back without the items drawn here, so a caller that hands
// the returned pool to the next tile never gives out the same entry twice.
std::vector<Item> Continent::populate_enemies_and_items(TileWorld& t, Rng& rng, std::vector<Item> pool) {
    t.enemies.clear();
    t.boss.reset();
    t.items.clear();

    const bool dust = t.data.type == "dust";
    std::vector<UnitType> kinds = dust ? catalog_.enemies_for_dust(t.data.tier) : catalog_.enemies_of_tier(t.data.tier, false);
    const size_t keep = t.is_tower ? 4 : (t.data.danger ? 1 : 2);
    if (!dust)
        while (kinds.size() > keep) kinds.erase(kinds.begin() + static_cast<std::ptrdiff_t>(rng.index(kinds.size())));
    if (kinds.empty())
        console_.warn("world: no enemy kinds of tier " + std::to_string(t.data.tier) + " for " + t.data.type);
    t.enemies = std::move(kinds);

    if (t.is_tower) {
        std::vector<UnitType> bosses = catalog_.enemies_of_tier(t.data.tier, true);
        if (auto b = rng.pick(bosses)) t.boss = std::move(*b);
        else console_.warn("world: no boss of tier " + std::to_string(t.data.tier) + " for " + t.data.type);
    }

    int64_t count = (t.is_tower || t.data.danger) ? rng.randi_range(3, 7) : rng.randi_range(1, 4);
    // The order of these two overrides counts because the astrolith is a tower in the Void: it
    // gets 3 here and 0 on the next line.
    if (run_.land == "void") count = t.is_tower ? 3 : 1;
    if (t.data.type == "astrolith") count = 0;
    for (int64_t i = 0; i < count && !pool.empty(); ++i) {
        const size_t k = rng.index(pool.size());
        t.items.push_back(std::move(pool[k]));
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(k));
    }
    return pool;
}

bool Continent::generate(const std::string& land, Rng& source) {
    if (land != "quelm" && land != "dust") {
        console_.warn("world: cannot lay the land '" + land + "'");
        return false;
    }
    Rng rng = source.derive();
    // Set ahead of the population pass, which reads run_.land: a leftover "void" would fix the
    // item counts at 1 or 3.
    run_.land = land;
    clear();
    std::vector<Item> pool = catalog_.item_pool(1);

    if (land == "dust") {
        console_.info("Path of Dust generated");
        cols_ = rows_ = kDustSide;
        for (int y = 1; y <= rows_; ++y)
            for (int x = 1; x <= cols_; ++x) {
                TileWorld& t = add_tile(x, y, kGenTop);
                t.data = {"void", 5, 3, false, ""};
            }
        TileWorld& start = tiles_[0];
        start.data.type = "dust";
        start.data.floors = 1000;
        current_ = selected_ = start.id;
    } else {
        console_.info("Quelm generated");
        cols_ = kHomeCols;
        rows_ = kHomeRows;
        std::array<bool, kHomeCols + 1> column_danger{};
        for (int y = 1; y <= rows_; ++y)
            for (int x = 1; x <= cols_; ++x) {
                TileWorld& t = add_tile(x, y, kGenTop);
                t.data = {"desert", 1, 3, false, ""};
                // None of these three tests touches row 3, so land runs unbroken from the start at
                // 1,3 to the obelisk at 16,3.
                if (y == 1 || y == 5) t.data.type = "ocean";
                if (y == 2 && chance(rng, 2)) t.data.type = "ocean";
                if (x == 16 && y != 3) t.data.type = "ocean";
                if (t.data.type == "ocean") continue;
                // Later rolls overwrite earlier ones, so the order sets the odds: marblespires
                // 20%, desertruins and forest 16% each, mountain 12%, and 36% stay desert, before
                // the danger kinds below.
                if (chance(rng, 4)) t.data.type = "mountain";
                if (chance(rng, 4)) t.data.type = "forest";
                if (chance(rng, 5)) t.data.type = "desertruins";
                if (chance(rng, 5)) t.data.type = "marblespires";
                if (x >= 5) {
                    for (const char* kind : {"jewelled_crypt", "lapis_gate", "brass_temple"}) {
                        // The roll comes before the column test, so a taken column still uses up
                        // its draws. The first hit claims the column against the remaining kinds
                        // and the rows below.
                        if (!chance(rng, 10) || column_danger[x]) continue;
                        t.data.type = kind;
                        t.data.danger = true;
                        t.data.floors = 1;
                        column_danger[x] = true;
                    }
                }
            }
        for (TileWorld& t : tiles_) {
            if (t.data.type == "ocean") continue;
            t.data.tier = t.data.danger ? 5 : tier_of_column(t.x);
        }
        struct TowerSpot {
            const char* kind;
            int64_t tier;
            int col_from, col_to;
        };
        // The column ranges do not overlap, and each holds a tile of row 3, which is never ocean,
        // so every tower finds a spot. It may replace a danger tile.
        for (const TowerSpot& s : {TowerSpot{"tower_green", 1, 3, 3}, TowerSpot{"tower_purple", 2, 5, 7},
                                   TowerSpot{"tower_red", 3, 9, 11}}) {
            std::vector<int> spots;
            for (const TileWorld& t : tiles_)
                if (t.x >= s.col_from && t.x <= s.col_to && t.data.type != "ocean" && !t.is_tower) spots.push_back(t.id);
            if (auto id = rng.pick(spots)) tower(tiles_[static_cast<size_t>(*id)], s.kind, s.tier, rng);
        }
        tower(*tile_at(16, 3), "obelisk", 4, rng);
        current_ = tile_at(1, 3)->id;
        selected_ = tile_at(2, 3)->id;
    }
    tiles_[static_cast<size_t>(current_)].explored = false;

    for (TileWorld& t : tiles_)
        if (!t.is_water() && !t.explored) pool = populate_enemies_and_items(t, rng, std::move(pool));
    for (TileWorld& t : tiles_) create(t);
    update_marker();
    return true;
}

// Rebuilds the home land in place, keeping ids and positions. The size test refuses the 5 by 5
// dust land and ensures that the places used below, such as 6,3 and row 4, lie on the grid. The
// result points into tiles_, so it lasts only until that list is refilled.
const TileWorld* Continent::change_to_void(Rng& source) {
    if (tiles_.empty() || cols_ < 6 || rows_ < 4) {
        console_.warn("world: no home land to change into the Void");
        return nullptr;
    }
    Rng rng = source.derive();
    run_.land = "void";
    std::vector<Item> pool = catalog_.item_pool(2);
    static const std::array<const char*, 3> stars = {"bluestar", "pinkstar", "greenstar"};
    auto star = [&] { return std::string(stars[rng.index(stars.size())]); };

    std::vector<int> candidates;
    for (TileWorld& t : tiles_) {
        t.data.danger = false;
        t.data.tier = 5;
        t.is_tower = false;
        t.explored = false;
        t.data.type = "void";
        // The old land's kinds and finds would linger, unreachable, in every save.
        t.enemies.clear();
        t.boss.reset();
        t.items.clear();
        if (t.y == 3 && t.x <= 5) {
            t.data.type = star();
            t.data.floors = 3;
        } else if (t.y == 3 && t.x == 6) {
            tower(t, "astrolith", 5, rng);
        } else if ((t.y == 2 || t.y == 4) && t.x >= 2 && t.x <= 5 && rng.randi_range(1, 4) <= 3) {
            t.data.type = star();
            t.data.floors = 3;
            // Only the side stars of rows 2 and 4 are offered to the special place, so it never
            // breaks row 3, the line from the obelisk to the astrolith.
            candidates.push_back(t.id);
        }
    }
    struct Special {
        const char* kind;
        int64_t tier;
    };
    static const std::array<Special, 6> specials = {Special{"MindWarren", 6}, Special{"BloodVoid", 7},
                                                    Special{"Trod", 8},       Special{"AstralSwamp", 10},
                                                    Special{"BlueTower", 9},  Special{"PaleSpires", 11}};
    const Special& sp = specials[rng.index(specials.size())];
    // Each of the eight side tiles becomes a star three times in four, so an empty list is rare
    // but possible; the land then has no special place.
    if (auto id = rng.pick(candidates)) {
        tower(tiles_[static_cast<size_t>(*id)], sp.kind, sp.tier, rng);
        console_.info(std::string(sp.kind) + " added");
    }
    TileWorld& obelisk = *tile_at(1, 3);
    obelisk.data.type = "obelisk";
    // Marked explored before the pass below, which therefore gives the obelisk no enemies or
    // items. The star that the loop put on this tile is overwritten.
    obelisk.explored = true;
    current_ = obelisk.id;
    selected_ = tile_at(2, 3)->id;

    for (TileWorld& t : tiles_)
        if (t.data.type != "void" && !t.explored) pool = populate_enemies_and_items(t, rng, std::move(pool));
    for (TileWorld& t : tiles_) create(t);
    update_marker();
    return &obelisk;
}

}  // namespace quelm
