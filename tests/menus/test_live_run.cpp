// The saved run bound to the real character sheet, run state and world map.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "board/continent.h"
#include "board/world_fixture.h"
#include "core/sheet.h"
#include "core/world_state.h"
#include "menus/save_run.h"
#include "platform/files.h"
#include "support/test_game.h"

using namespace quelm;

namespace {

// The live run with the sheet as it stands (these tests have no player unit to update it).
class SheetOnlyRun : public LiveRun {
public:
    SheetOnlyRun(Services& s, Continent& map) : LiveRun(s, map), s_(s) {}
    // Replaces only the source of the sheet record; the rest of the save path is LiveRun's own.
    // The last test uses a plain LiveRun to show what happens without this override.
    std::optional<Json> sheet_record() override { return sheet_fields(*s_.sheet); }

private:
    Services& s_;
};

// The abilities include the word "none" as an ordinary entry, so that the round trip can show it
// is kept and not dropped.
Item gear(const std::string& title, const std::string& type) {
    Item i = testing_world::item(title, type, 1);
    i.abilities = {"Cleave", "none"};
    i.dmg = 4;
    return i;
}

// Fills the sheet with one of each kind of value: markup text, a fraction (33.5), a map of traits,
// a list of invokes, raw JSON records and optional gear slots. armor_head is left empty on
// purpose, because the continue test checks that an empty slot stays empty.
void fill_sheet(PlayerSheet& sh) {
    sh.title_name = "Ashur";
    sh.title_race = "[color=#d0a060]Stran[/color]";
    sh.level = 7;
    sh.HP = 33.5;
    sh.HP_max = 90;
    sh.ELEMENTS = {"Fire"};
    Trait ember;
    ember.title = "Ember";
    ember.Name = "Ember";
    ember.Element = "Fire";
    ember.Level = 3;
    ember.reference = "Burning";
    sh.abilities["Ember"] = ember;
    Invoke word;
    word.title = "ashem_1";
    word.name = "Word of Ashem";
    word.use = 1;
    word.use_max = 3;
    sh.invokes = {word};
    sh.God = Json{{"title", "Ashem"}, {"name", "Ashem"}};
    sh.RACE = Json{{"title", "Stran"}, {"sprite", "Pev_Sprite/Player/Stran.png"}};
    sh.sprite_skin = "Pev_Sprite/Player/Stran2.png";
    sh.bag = {gear("bow", "weapon")};
    sh.weapon_main = gear("longaxe", "weapon");
    sh.armor_legs = gear("leather_leg", "leg");
    sh.ensure_score_counters();
    sh.score_data["game_turns"] = 321;
}

class LiveRunFile : public TestGame {};

TEST_F(LiveRunFile, TheRealSheetAndWorldMapSurviveASaveAndAContinue) {
    Services& s = services();
    fill_sheet(*s.sheet);
    Continent map(s.console, testing_world::catalog());
    ASSERT_TRUE(map.generate("quelm", s.rng));
    s.world->day = 5;
    s.world->type = "path";
    s.world->land = "quelm";
    s.world->tileset.title = "desert";
    s.world->tileset.description = "Desert";

    SheetOnlyRun run(s, map);
    SaveLoad file(s.console, user_dir());
    ASSERT_TRUE(file.save_run(run));

    // A new game process: fresh services, the same user folder.
    TestGameHarness other;
    // The second harness has its own services, but file2 below is given the first harness's
    // user_dir(), so both sides share nothing except the saved file.
    Services& s2 = other.services();
    // map2 is never generated here. Whatever tiles it has after continue_run must come from the
    // record.
    Continent map2(s2.console, testing_world::catalog());
    SheetOnlyRun run2(s2, map2);
    SaveLoad file2(s2.console, user_dir());
    // Loading only reads and judges the file; continue_run then applies the record to the live
    // objects. The status is asserted in between, so a bad record is not applied.
    LoadedRun loaded = file2.load_for_continue();
    ASSERT_EQ(loaded.status, SaveStatus::Ok) << loaded.problem;
    ASSERT_TRUE(file2.continue_run(run2, loaded.record));

    // Both sides go through sheet_fields, the function that also made the saved record. A field it
    // left out would be missing on both sides and go unnoticed, so some members are also checked
    // directly below.
    EXPECT_EQ(LiveRun::sheet_fields(*s2.sheet), LiveRun::sheet_fields(*s.sheet));
    EXPECT_EQ(s2.sheet->weapon_main->abilities, (std::vector<std::string>{"Cleave", "none"}));
    EXPECT_EQ(s2.sheet->abilities.at("Ember").reference, "Burning");
    EXPECT_FALSE(s2.sheet->armor_head.has_value());
    EXPECT_EQ(s2.world->day, 5);
    EXPECT_EQ(s2.world->type, "path");
    EXPECT_EQ(s2.world->tileset.description, "Desert");
    EXPECT_EQ(map2.save_tiles()["current_tile_id"], map.save_tiles()["current_tile_id"]);
    EXPECT_EQ(map2.save_tiles()["selected_tile_id"], map.save_tiles()["selected_tile_id"]);
    EXPECT_EQ(map2.tile_list().size(), map.tile_list().size());
}

// The saved file is the record's own text after every change of a map tile, and a save
// writes anew only the tiles that changed since the last.
TEST_F(LiveRunFile, EachChangeOfTheMapReachesTheFileAndOnlyChangedTilesAreWrittenAnew) {
    Services& s = services();
    fill_sheet(*s.sheet);
    Continent map(s.console, testing_world::catalog());
    ASSERT_TRUE(map.generate("quelm", s.rng));
    s.world->type = "path";
    s.world->land = "quelm";
    SheetOnlyRun run(s, map);
    SaveLoad file(s.console, user_dir());
    std::string last;
    // Saves, reads the file back and compares it with a record built afresh, so a stale tile text
    // kept from an earlier save shows up as a difference. It also demands a text unlike the
    // previous one, so calling it twice without a change fails. The first call passes that check
    // because last is still empty.
    auto saved_as_the_record = [&] {
        if (!file.save_run(run)) return ::testing::AssertionFailure() << "not saved";
        const std::optional<std::string> text = read_text_file(file.path());
        const std::optional<Json> rec = file.create_player_file(run);
        if (!text || !rec) return ::testing::AssertionFailure() << "no file or no record";
        if (*text != dump_json(*rec)) return ::testing::AssertionFailure() << "the file is not the record's text";
        if (*text == last) return ::testing::AssertionFailure() << "the file did not change";
        last = *text;
        return ::testing::AssertionSuccess();
    };
    ASSERT_TRUE(saved_as_the_record());
    const size_t tiles = map.tile_list().size();
    // rebuilt() is a running total that is not reset between saves. The first save writes each
    // tile once, so the total equals the number of tiles.
    EXPECT_EQ(run.tile_texts().rebuilt(), tiles);
    // Calls save_run directly, because saved_as_the_record would reject an unchanged file.
    ASSERT_TRUE(file.save_run(run));
    EXPECT_EQ(run.tile_texts().rebuilt(), tiles) << "nothing changed, nothing written anew";

    // Searches the read-only list but returns the tile through map.tile(), which gives a pointer
    // that the cases can write through. Returns null when no tile matches.
    auto find_tile = [&](auto pred) -> TileWorld* {
        for (const TileWorld& t : map.tile_list())
            if (pred(t)) return map.tile(t.id);
        return nullptr;
    };
    // Two items are the least that will do: one case removes the last item, and later steps still
    // use items[0].
    TileWorld* full = find_tile([](const TileWorld& t) { return t.items.size() > 1 && !t.enemies.empty(); });
    ASSERT_NE(full, nullptr);
    // Must be another tile than full, or the case that changes two tiles would write only one
    // anew.
    TileWorld* guarded = find_tile([&](const TileWorld& t) { return t.boss.has_value() && t.id != full->id; });
    ASSERT_NE(guarded, nullptr);
    struct Case {
        const char* what;
        std::function<void()> change;
        size_t written;  // tiles written anew
    };
    // The cases run in order on the same two tiles and their changes add up. The boss has to be
    // written before the case that removes it, and each change must differ from what earlier cases
    // left, or the file would stay the same and the check would fail.
    const Case cases[] = {
        {"an item's record written in place", [&] { full->items[0].raw["rarity"] = 77; }, 1},
        {"an item taken", [&] { full->items.pop_back(); }, 1},
        {"an item renamed", [&] { full->items[0].title = "renamed"; }, 1},
        {"an enemy kind hidden", [&] { full->enemies[0].map_hidden = !full->enemies[0].map_hidden; }, 1},
        {"an enemy's record replaced", [&] { full->enemies[0].raw = Json{{"title", "other"}, {"tier", 2}}; }, 1},
        {"the boss written in place", [&] { guarded->boss->raw["hp"] = 5; }, 1},
        {"the boss gone", [&] { guarded->boss.reset(); }, 1},
        {"a tile explored", [&] { full->explored = !full->explored; }, 1},
        {"a tile flooded", [&] { full->data.type = "ocean"; }, 1},
        {"a tile's danger and floors", [&] { full->data.danger = !full->data.danger, full->data.floors += 1; }, 1},
        {"a tile renamed", [&] { full->Name = "Elsewhere"; }, 1},
        {"two tiles at once", [&] { full->Name = "Here", guarded->Name = "There"; }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = run.tile_texts().rebuilt();
        c.change();
        EXPECT_TRUE(saved_as_the_record());
        // Only the growth since before the change counts. With 50 tiles written so far, a one-tile
        // change must bring the total to 51.
        EXPECT_EQ(run.tile_texts().rebuilt() - before, c.written);
    }

    // A number the text cannot hold fails the save, as the record's own JSON would.
    full->items[0].raw["rarity"] = std::numeric_limits<double>::infinity();
    // Both messages are announced before the save that prints them. JSON has no form for infinity,
    // so the save is expected to return false.
    expect_console_error("does not hold what was written");
    expect_console_error("Character NOT saved");
    EXPECT_FALSE(file.save_run(run));
}

TEST_F(LiveRunFile, WithoutAPlayerUnitNothingIsSaved) {
    Services& s = services();
    Continent map(s.console, testing_world::catalog());
    ASSERT_TRUE(map.generate("quelm", s.rng));
    // A plain LiveRun takes the sheet from the player unit, and this test creates none.
    LiveRun run(s, map);
    SaveLoad file(s.console, user_dir());
    SaveRunStore store(file, run);
    expect_console_error("there is no live player");
    expect_console_error("Character NOT saved");
    EXPECT_FALSE(run.player_alive());
    store.save_run();
    // save_run() on the store returns nothing to the caller here, so last_ok() is how a failure is
    // learned.
    EXPECT_FALSE(store.last_ok());
    store.erase_run();
    // Erasing counts as a success although this test never managed to save a run. last_ok() speaks
    // for the latest operation, so the earlier failure does not stick.
    EXPECT_TRUE(store.last_ok());
    EXPECT_TRUE(console_has("Character erased"));
}

}  // namespace
