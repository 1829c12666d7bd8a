/*
 * Builds a small playable level from rows of text and can draw it back as text for comparison. The
 * constructor first sets the kind of each tile, then links and creates the tiles, then places the
 * units and last prepares the path search. Units are known by their letter, which leads through
 * units_ to a reference into the level. Bad input stops the test program with a message.
 */
#include "support/board_fixture.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace quelm::test {

namespace {
// Does not return, so callers go on without a check of their own; ref, for one, reads its iterator
// right after.
void fail(const std::string& msg) {
    std::fprintf(stderr, "BoardFixture: %s\n", msg.c_str());
    std::abort();
}
}  // namespace

BoardFixture::BoardFixture(const std::vector<std::string>& rows, uint32_t level_id, uint64_t seed)
    : level(level_id), rng(seed) {
    if (rows.size() > static_cast<size_t>(kLevelHeight)) fail("more than 10 rows");
    for (TileRef r : level.Tile_All) level.get(r)->drawn = false;  // blank walls all round

    struct Pending {
        char c;
        int x, y;
    };
    // Units wait here until the tiles they stand on have been created.
    std::vector<Pending> pending;
    for (size_t y = 0; y < rows.size(); ++y) {
        if (rows[y].size() > static_cast<size_t>(kLevelWidth)) fail("more than 16 columns in row " + std::to_string(y));
        for (size_t x = 0; x < rows[y].size(); ++x) {
            const char c = rows[y][x];
            Tile& t = *level.tile(static_cast<int>(x), static_cast<int>(y));
            if (c == '#') {
                t.kind = TileType::WALL;
                t.drawn = true;
            } else if (c == ' ') {
                t.kind = TileType::WALL;
                t.drawn = false;
            } else if (c == '.' || c == '>' || c == '@' || std::isalpha(static_cast<unsigned char>(c))) {
                t.kind = c == '>' ? TileType::STAIRS : TileType::GROUND;
                t.drawn = true;  // as a fresh tile: drawn if it ever becomes a wall
                if (c != '.' && c != '>') pending.push_back({c, static_cast<int>(x), static_cast<int>(y)});
            } else {
                fail(std::string("unknown character '") + c + "'");
            }
        }
    }
    level.link_neighbours();
    // Walls first (any order), then the ground in reading order.
    for (TileRef r : level.Tile_All)
        if (level.get(r)->is_wall()) level.create_tile(r, "test", rng);
    // Creation draws on rng, so a fixed order keeps a level repeatable for the same seed.
    for (int y = 0; y < kLevelHeight; ++y)
        for (int x = 0; x < kLevelWidth; ++x)
            if (level.tile(x, y)->is_ground()) level.create_tile(level.tile_ref(x, y), "test", rng);

    for (const Pending& p : pending) {
        // '@' is the player, a capital such as 'E' an enemy, a small letter such as 'a' an ally.
        const std::string side = p.c == '@' ? "player" : std::isupper(static_cast<unsigned char>(p.c)) ? "enemy" : "ally";
        add_unit(p.c, p.x, p.y, side);
    }
    level.astar.build_for_play(level);
}

// The player goes to the front of Allies wherever it stands in the drawing; other units are
// appended in order of arrival.
UnitRef BoardFixture::add_unit(char c, int x, int y, const std::string& side) {
    if (units_.count(c)) fail(std::string("letter '") + c + "' used twice");
    auto u = std::make_unique<TestUnit>();
    u->name = std::string(1, c);
    u->object_type = side;
    if (side == "player") u->tick = 100.0;
    const UnitRef r = level.add_unit(std::move(u));
    if (!level.place(r, level.tile_ref(x, y))) fail(std::string("cannot place '") + c + "'");
    if (side == "enemy") level.Enemies.push_back(r);
    else if (side == "player") level.Allies.insert(level.Allies.begin(), r);
    else level.Allies.push_back(r);
    units_[c] = r;
    return r;
}

// The letter stays in units_, so it cannot be given to a new unit afterwards.
void BoardFixture::remove_unit(char c) {
    const UnitRef r = ref(c);
    level.vacate(r);
    std::erase(level.Enemies, r);
    std::erase(level.Allies, r);
}

UnitRef BoardFixture::ref(char c) const {
    auto it = units_.find(c);
    if (it == units_.end()) fail(std::string("no unit '") + c + "'");
    return it->second;
}

// The cast relies on add_unit, which creates each lettered unit as a TestUnit.
TestUnit& BoardFixture::unit(char c) { return static_cast<TestUnit&>(*level.get(ref(c))); }

TileRef BoardFixture::tile_of(char c) { return unit(c).residence; }

std::string BoardFixture::draw() const {
    std::string out;
    for (int y = 0; y < kLevelHeight; ++y) {
        std::string row;
        for (int x = 0; x < kLevelWidth; ++x) {
            const Tile& t = *level.tile(x, y);
            char c = t.is_stairs() ? '>' : t.is_ground() ? '.' : t.drawn ? '#' : ' ';
            // A unit hides the ground or stairs below it, and shows only while it is the tile's
            // resident and still exists in the level.
            for (const auto& [letter, r] : units_)
                if (t.resident == r && level.get(r)) c = letter;
            row += c;
        }
        while (!row.empty() && row.back() == ' ') row.pop_back();
        out += row + "\n";
    }
    return out;
}

}  // namespace quelm::test
