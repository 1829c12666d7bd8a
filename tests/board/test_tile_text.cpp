// A map tile's saved text, written from its fields and its records' remembered texts, is
// the text of its JSON record as the saved run lays it out, whatever the tile holds.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "board/continent.h"
#include "board/tile_world.h"
#include "world_fixture.h"

namespace quelm {
namespace {

// What the saved run writes for a tile inside its "world_tiles" list: the tile's JSON
// dumped alone, two places further in.
std::string expected_text(const TileWorld& t) {
    std::string out;
    for (char c : dump_json(t.to_json())) {
        out += c;
        if (c == '\n') out += "  ";
    }
    return out;
}

::testing::AssertionResult written_as_its_record(TileTextCache& cache, const TileWorld& t) {
    const TileTextCache::Text& got = cache.text(t);
    const std::string want = expected_text(t);
    if (got.body != want) return ::testing::AssertionFailure() << "tile " << t.id << " written as\n" << got.body << "\nnot\n" << want;
    if (got.finite == has_non_finite(t.to_json())) return ::testing::AssertionFailure() << "tile " << t.id << ": finite mark wrong";
    return ::testing::AssertionSuccess();
}

TEST(TileText, EveryTileOfGeneratedMapsIsItsRecordsText) {
    Console console;
    console.set_echo(false);
    Continent map(console, testing_world::catalog(5, 60));
    Rng rng(7);
    TileTextCache cache;
    auto all_written = [&] {
        for (const TileWorld& t : map.tile_list()) EXPECT_TRUE(written_as_its_record(cache, t));
    };
    // Each map over the same memory: records met before, tiles of other contents.
    ASSERT_TRUE(map.generate("quelm", rng));
    all_written();
    map.spread_ocean();
    all_written();
    ASSERT_NE(map.change_to_void(rng), nullptr);
    all_written();
    ASSERT_TRUE(map.generate("dust", rng));
    all_written();
    ASSERT_TRUE(map.generate("quelm", rng));
    all_written();
}

TEST(TileText, OddFieldsAndRecordsAreWrittenAsTheirJson) {
    const UnitType kind = testing_world::enemy("e1_0", 1);
    const Item blade = testing_world::item("w1_1", "weapon", 1);
    TileWorld base;
    base.id = 3;
    base.x = 4;
    base.y = 1;
    base.Name = "Tall Reach";
    base.data.type = "forest";
    base.data.sprite = "icon_forest";
    base.items = {blade, blade};
    base.enemies = {kind};
    struct Case {
        const char* what;
        std::function<void(TileWorld&)> change;
    };
    const Case cases[] = {
        {"as generated", [](TileWorld&) {}},
        {"nothing held", [](TileWorld& t) { t.items.clear(), t.enemies.clear(), t.boss.reset(); }},
        {"a boss", [&](TileWorld& t) { t.boss = testing_world::enemy("boss1", 1, true); }},
        {"texts to escape", [](TileWorld& t) { t.Name = "a \"quoted\"\\ name\n\ttab \x01 \xc3\xa9"; t.data.sprite = "\xff\xfe bad"; }},
        {"numbers at the edges", [](TileWorld& t) { t.id = -1, t.data.tier = std::numeric_limits<int64_t>::max(), t.data.floors = std::numeric_limits<int64_t>::min(); }},
        {"flags set", [](TileWorld& t) { t.is_tower = t.explored = t.data.danger = true; }},
        {"a record without JSON", [](TileWorld& t) { t.items[0].raw = SharedJson(); t.enemies[0].raw = Json::array({1, 2}); }},
        {"a hidden kind and a renamed copy", [](TileWorld& t) { t.enemies[0].map_hidden = true, t.items[1].title = "other"; }},
        {"a record holding what JSON text cannot", [](TileWorld& t) { t.items[1].raw["rarity"] = std::numeric_limits<double>::quiet_NaN(); }},
        {"a boss with a nested record", [](TileWorld& t) { t.boss = testing_world::enemy("boss2", 2, true), t.boss->raw["gear"] = Json{{"list", Json::array({Json::object(), Json::array(), 1.5})}}; }},
    };
    TileTextCache cache;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TileWorld t = base;
        c.change(t);
        EXPECT_TRUE(written_as_its_record(cache, t));
    }
}

// A record written in place after its text was remembered, while another tile still
// holds the first JSON: each tile is written with the record it holds.
TEST(TileText, ARecordChangedInPlaceIsWrittenAnew) {
    TileWorld a;
    a.id = 0;
    a.items = {testing_world::item("a1_0", "chest", 1)};
    a.enemies = {testing_world::enemy("e2_0", 2)};
    TileWorld b = a;
    b.id = 1;
    TileTextCache cache;
    ASSERT_TRUE(written_as_its_record(cache, a));
    ASSERT_TRUE(written_as_its_record(cache, b));
    b.items[0].raw["rarity"] = 9;
    b.enemies[0].raw["tier"] = 5;
    EXPECT_TRUE(written_as_its_record(cache, b));
    EXPECT_TRUE(written_as_its_record(cache, a));
    EXPECT_NE(cache.text(a).body, cache.text(b).body);
}

}  // namespace
}  // namespace quelm
