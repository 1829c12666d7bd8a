/*
 * Checks the player sheet and the world's run state through the services that the TestGame fixture
 * provides. The sheet tests fill fields by hand or from a small source object, then read back what
 * update, clear and the score helpers leave behind. The world tests plug in a fake map and a fake
 * save store, drive the world with restart, floor_up and world_new, and read the outcome from the
 * world's own fields and from the counters in the fakes.
 */
#include <gtest/gtest.h>

#include "core/data_tables.h"
#include "core/sheet.h"
#include "core/world_state.h"
#include "support/test_game.h"

namespace quelm {
namespace {

class Sheet : public TestGame {};

// Stands in for the player unit: it writes what it holds into the sheet.
struct FakePlayer : ISheetSource {
    // 42 differs from the sheet's starting HP of 100, so a sheet that was never updated cannot
    // pass for one that was.
    double hp = 42, level = 3;
    std::vector<Item> bag;
    void write_sheet(PlayerSheet& s) const override {
        s.HP = hp;
        s.level = level;
        s.bag = bag;
    }
};

TEST_F(Sheet, StartValues) {
    const PlayerSheet& s = *services().sheet;
    EXPECT_EQ(s.HP, 100.0);
    EXPECT_EQ(s.SPEED, 8);
    EXPECT_EQ(s.POINTS, 3);
    EXPECT_EQ(s.POINTS_TRAITS, 1);
    EXPECT_EQ(s.xp_needed, 5);
    EXPECT_EQ(s.title_name, "Telemachus");
    EXPECT_EQ(s.title_class, "Phalangite");
    EXPECT_EQ(s.sprite_skin, "Pev_Sprite/Player/Player_Human.png");
    EXPECT_TRUE(s.score_data.empty());
}

TEST_F(Sheet, UpdateCopiesFromThePlayerAndNullIsSafe) {
    PlayerSheet& s = *services().sheet;
    FakePlayer p;
    p.bag.push_back(*services().tables->item("bow"));
    s.update(&p);
    EXPECT_EQ(s.HP, 42);
    EXPECT_EQ(s.level, 3);
    ASSERT_EQ(s.bag.size(), 1u);
    // A null source leaves the sheet as it is: HP stays at 42 and does not fall back to 100.
    s.update(nullptr);
    EXPECT_EQ(s.HP, 42);
}

TEST_F(Sheet, ClearKeepsLastScoreAndCountersRestart) {
    PlayerSheet& s = *services().sheet;
    s.ensure_score_counters();
    s.score_add("enemies_killed", 1);
    s.score_add("damage_dealt", 7.9);  // whole part
    // The larger value wins whatever the order: 12 and then 4 leaves 12.
    s.score_max("highest_damage", 12);
    s.score_max("highest_damage", 4);
    // Adding the same name twice must leave one entry, so the list ends as just "rat".
    s.score_add_unique("enemies", "rat");
    s.score_add_unique("enemies", "rat");
    s.HP = 3;
    s.STR = 11;
    s.bag.push_back(*services().tables->item("bow"));
    s.armor_chest = *services().tables->item("leather_chest");
    s.abilities["Fireball"] = *services().tables->trait("Fireball");
    // clear has to hand score_data over to last_score_data before emptying it, and then puts the
    // other fields back to their starting values.
    s.clear();
    EXPECT_EQ(s.last_score_data["enemies_killed"], 1);
    EXPECT_EQ(s.last_score_data["damage_dealt"], 7);
    EXPECT_EQ(s.last_score_data["highest_damage"], 12);
    EXPECT_EQ(s.last_score_data["enemies"], Json({"rat"}));
    EXPECT_TRUE(s.score_data.empty());
    EXPECT_EQ(s.HP, 100.0);
    EXPECT_EQ(s.STR, 5.0);
    EXPECT_TRUE(s.bag.empty() && s.abilities.empty() && !s.armor_chest);
    EXPECT_EQ(s.RACE["name"], "[color=#bf9f40]Human[/color]");
    // After clear the counters do not exist until this call creates them again, each with the
    // empty value of its own kind: 0, an empty string or an empty array.
    s.ensure_score_counters();
    EXPECT_EQ(s.score_data["enemies_killed"], 0);
    EXPECT_EQ(s.score_data["highest_stack_effect_label"], "");
    EXPECT_EQ(s.score_data["allies"], Json::array());
}

TEST_F(Sheet, ScoreCountersSaturate) {
    PlayerSheet& s = *services().sheet;
    s.ensure_score_counters();
    s.score_add("damage_taken", 9e18);
    // One 9e18 still fits in an int64_t, whose largest value is about 9.22e18, but two do not. The
    // counter must stop at that maximum instead of wrapping round to a negative score.
    s.score_add("damage_taken", 9e18);
    EXPECT_EQ(s.score_int("damage_taken"), std::numeric_limits<int64_t>::max());
    // A NaN amount adds nothing, so the counter keeps its 0.
    s.score_add("amount_healed", std::nan(""));
    EXPECT_EQ(s.score_int("amount_healed"), 0);
}

TEST_F(Sheet, TintNumberCountsTintedSlots) {
    PlayerSheet& s = *services().sheet;
    EXPECT_EQ(s.get_tint_number(), 0);
    s.armor_chest = *services().tables->item("leather_chest");  // tinted
    s.weapon_main = *services().tables->item("buckler");        // tinted
    s.armor_head = *services().tables->item("cloth_head");      // not
    // Weapon slots count like armor slots: the chest and the main weapon make 2, and the untinted
    // head piece adds nothing.
    EXPECT_EQ(s.get_tint_number(), 2);
}

// --- run state --------------------------------------------------------------

struct FakeMap : IWorldMap {
    std::string terrain = "forest";
    bool explored = false, tower = false;
    // floors is what the world takes as Floor_Max when it enters a land; floods counts the calls
    // to spread_ocean.
    int floors = 3, floods = 0;
    std::string current_terrain() const override { return terrain; }
    bool current_explored() const override { return explored; }
    void set_current_explored() override { explored = true; }
    bool current_is_tower() const override { return tower; }
    int current_floors() const override { return floors; }
    void spread_ocean() override { ++floods; }
    // Returns a reference, so it needs a real member to refer to; a temporary would be gone before
    // the caller could read it.
    const std::optional<UnitType>& current_boss() const override { return boss; }
    std::optional<UnitType> boss;
};

// Counts the requests instead of touching a disk. A test sets alive to false to act as a dead
// player.
struct FakeStore : ISaveStore {
    int saves = 0, erases = 0;
    bool alive = true;
    void save_run() override { ++saves; }
    void erase_run() override { ++erases; }
    bool player_alive() const override { return alive; }
};

class World : public TestGame {
protected:
    void SetUp() override {
        TestGame::SetUp();
        // The world holds pointers to the fakes and does not own them. They are members of the
        // fixture, so each test starts with new ones and with counters at 0.
        w().continent = &map;
        w().store = &store;
    }
    WorldState& w() { return *services().world; }
    FakeMap map;
    FakeStore store;
};

TEST_F(World, RestartOnAFreshLand) {
    // A day left over from before, so that the 0 below must come from restart.
    w().day = 4;
    w().restart();
    EXPECT_EQ(w().type, "land");
    EXPECT_EQ(w().Floor_Current, 1);
    EXPECT_EQ(w().Floor_Max, 3);
    EXPECT_EQ(w().day, 0);
    EXPECT_EQ(store.erases, 1);
    EXPECT_EQ(map.floods, 1);
    EXPECT_EQ(w().tileset.title, "forest");
    EXPECT_TRUE(console_has("restarted!!!"));
}

TEST_F(World, TowerTileAndDustKeepsTheSave) {
    map.tower = true;
    // The tile decides the type and the land decides about the save: the tower tile gives "tower",
    // and a restart in the dust erases nothing.
    w().land = "dust";
    w().restart();
    EXPECT_EQ(w().type, "tower");
    EXPECT_EQ(store.erases, 0);
}

TEST_F(World, LastFloorLeadsToThePathAndSaves) {
    w().restart();
    // The map has 3 floors and restart begins on 1, so two steps reach the last floor without
    // leaving the land or saving.
    w().floor_up();
    w().floor_up();
    EXPECT_EQ(w().Floor_Current, 3);
    EXPECT_EQ(store.saves, 0);
    // Stepping past floor 3 marks the tile explored, turns the world into a path at floor 0,
    // passes one day and saves once.
    w().floor_up();
    EXPECT_TRUE(map.explored);
    EXPECT_EQ(w().type, "path");
    EXPECT_EQ(w().day, 1);
    EXPECT_EQ(w().Floor_Current, 0);
    EXPECT_EQ(store.saves, 1);
    EXPECT_TRUE(console_has("FLOOR UP! TYPE IS path"));
}

TEST_F(World, DeadPlayerPassesTheDayButIsNotSaved) {
    map.explored = true;
    store.alive = false;
    // The day still moves on to 1, but no save is made while player_alive answers false.
    w().world_new();
    EXPECT_EQ(w().day, 1);
    EXPECT_EQ(store.saves, 0);
}

TEST_F(World, PathOfDustNeverRunsOut) {
    w().land = "dust";
    map.floors = 1000;
    w().restart();
    // From floor 1, 2000 steps lead to 2001, far past the 1000 floors of the map. Floor_Max has to
    // grow along the way, and ends 1000 above the current floor, at 3001.
    for (int i = 0; i < 2000; ++i) w().floor_up();
    EXPECT_EQ(w().type, "land");
    EXPECT_EQ(w().Floor_Current, 2001);
    EXPECT_EQ(w().Floor_Max, 3001);
}

TEST_F(World, UnknownTerrainIsGuarded) {
    map.terrain = "nowhere";
    expect_console_error("Table_Tilesets.json has no record 'nowhere'");
    // A terrain without a tileset record is reported, yet the restart goes through: the tileset
    // carries the terrain's name as its title and the type is still "land".
    w().restart();
    EXPECT_EQ(w().tileset.title, "nowhere");
    EXPECT_EQ(w().type, "land");
}

TEST(WorldNoMap, WorldNewWithoutMapDoesNothing) {
    // The harness is made by hand because the World fixture would give the world a map. The type
    // stays "none", and the announced message is the one error that may appear.
    TestGameHarness g;
    g.expect_console_error("without a world map");
    g.services().world->world_new();
    EXPECT_EQ(g.services().world->type, "none");
    EXPECT_TRUE(g.unexpected_errors().empty());
}

}  // namespace
}  // namespace quelm
