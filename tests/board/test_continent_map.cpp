/*
 * Exercises the world map of a run: which tiles can be chosen, what entering one does, the texts
 * and previews for the chosen tile, and saving and loading. The fixture generates one map from a
 * fixed seed and puts the run on the path, with tile (1, 3) current and (2, 3) selected. Tests
 * edit the run state or a tile in place, then mostly call update_marker to bring the derived texts
 * up to date. Entering a tile and flooding the columns behind it are separate calls, made in that
 * order. The last two tests load saved tiles into a second map.
 */
#include <gtest/gtest.h>

#include "board/continent.h"
#include "core/outbox.h"
#include "world_fixture.h"

namespace quelm {
namespace {

using testing_world::catalog;

// Members are built in the order written, and the order matters: the reader is bound to the outbox
// above it, and the map's initialiser uses the console.
struct MapFixture : ::testing::Test {
    Console console;
    Outbox told;
    Outbox::Reader reading{told};
    // The comma expression turns echo off and then yields the console itself, so the map is handed
    // one that is already silent.
    Continent map{(console.set_echo(false), console), catalog(5, 600)};
    std::vector<std::pair<std::string, std::string>> log;
    Rng rng{42};

    void SetUp() override {
        map.set_outbox(&told);
        // The first hook's verse comes back at the end of rumour_text. The second keeps what the
        // map reports as pairs, colour first and text second.
        map.set_hooks({[](const std::string& land) { return "verse of " + land; },
                       [this](const std::string& c, const std::string& t) { log.emplace_back(c, t); }});
        // A fatal failure in SetUp also skips the test body, so no test runs on a map that was not
        // generated.
        ASSERT_TRUE(map.generate("quelm", rng));
        on_path();
    }
    // The sounds the map asked for since the last call.
    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        for (const OutboxEvent& e : told.take())
            if (e.kind == OutboxEvent::Kind::sound) out.push_back(e.name);
        return out;
    }
    void on_path() {
        map.run().type = "path";
        map.run().player_alive = true;
        map.run().cycle_name = "[color=#c09050]First[/color] Cycle";
        map.update_marker();
    }
    // Coordinates start at 1 and the list runs row by row, 16 tiles to a row: (3, 1) is index 2
    // and (1, 3) is index 32. The list is copied into a member so that the returned reference
    // outlives the call; the next call replaces it, so do not hold on to an earlier reference.
    const TileView& view(int x, int y) {
        views = map.views();
        return views[static_cast<size_t>((y - 1) * 16 + (x - 1))];
    }
    std::vector<TileView> views;
};

TEST_F(MapFixture, OnlyLandOfTheNextColumnWithinTwoRowsIsClickable) {
    for (const TileView& v : map.views()) {
        const TileWorld& t = *map.tile(v.id);
        // No row check is needed: 80 tiles in rows of 16 make 5 rows, and from row 3 the rows 1 to
        // 5 are all within two.
        const bool expect = t.x == 2 && !t.is_water();
        EXPECT_EQ(v.clickable, expect) << t.x << "," << t.y;
        if (t.x == 1 && !t.is_water()) {
            EXPECT_TRUE(v.shown);  // near but behind: shown, not clickable
        }
    }
    EXPECT_TRUE(view(1, 3).current);
    EXPECT_FALSE(view(1, 3).clickable);
    EXPECT_TRUE(map.enter_shown());
    EXPECT_TRUE(map.marker_shown());
    // Off the path, or on another screen, the map is inert.
    for (auto setup : {+[](MapRun& r) { r.type = "land"; }, +[](MapRun& r) { r.screen = "bestiary"; }}) {
        // The whole run state is put back at the end of the round, so the second change is tested
        // alone and not on top of the first.
        MapRun saved = map.run();
        // The unary plus turned both lambdas into plain function pointers; without it they would
        // have two different types and could not share one list.
        setup(map.run());
        map.update_marker();
        EXPECT_TRUE(map.paused());
        EXPECT_FALSE(map.opaque());
        for (const TileView& v : map.views()) EXPECT_FALSE(v.clickable);
        EXPECT_FALSE(map.enter_clickable());
        EXPECT_FALSE(map.enter_tile().entered);
        map.run() = saved;
        map.update_marker();
    }
}

TEST_F(MapFixture, EnterMovesOnFloodsBehindAndLocksThePast) {
    TileWorld* target = map.selected_tile();
    ASSERT_EQ(target->x, 2);
    EnterResult r = map.enter_tile();
    ASSERT_TRUE(r.entered);
    EXPECT_EQ(r.tile_id, target->id);
    EXPECT_EQ(r.slide_x, target->px);
    EXPECT_EQ(r.slide_y, target->py);
    // Nothing was taken since the fixture was built, so the single "Wave" also shows that
    // generating the map and placing the marker asked for no sound.
    EXPECT_EQ(sounds(), std::vector<std::string>{"Wave"});
    EXPECT_EQ(map.current_tile(), target);

    // The run state starts the place: it floods the columns passed.
    map.spread_ocean();
    EXPECT_EQ(map.last_flood_line(), "The [color=#0000ff]ocean[/color] rises...");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].first, "[color=#c0c0c0]");
    // The tile entered is now current, so columns 1 and 2 flood and the tile stood on is spared.
    // Ahead of it just row 3 is tested, because other tiles there may be water from the start, as
    // (3, 1) is.
    for (const TileWorld& t : map.tile_list()) {
        if (t.x <= 2 && t.id != target->id) {
            EXPECT_EQ(t.data.type, "ocean");
        }
        if (t.x > 2 && t.y == 3) {
            EXPECT_NE(t.data.type, "ocean");
        }
    }
    EXPECT_EQ(map.tile_at(1, 3)->Name, "the Place ocean");
    map.update_marker();
    EXPECT_FALSE(view(1, 3).dimmed);   // water behind is bright
    EXPECT_TRUE(view(3, 1).dimmed);    // water ahead is dim
    // Inside the place the map is inert; entering again does nothing.
    map.run().type = "land";
    map.update_marker();
    EXPECT_FALSE(map.enter_tile().entered);
    // Back on the path after the last floor.
    map.set_current_explored();
    map.run().type = "path";
    map.select_next_tile();
    EXPECT_EQ(map.selected_tile()->x, 3);
    EXPECT_TRUE(map.selected_tile()->is_tower);  // column 3 holds the green tower
    for (const TileView& v : map.views())
        if (map.tile(v.id)->x <= 2) {
            EXPECT_FALSE(v.clickable);
        }
}

TEST_F(MapFixture, EnterNeedsALivingPlayerAndALandSelection) {
    map.run().player_alive = false;
    // No update_marker comes between, so enter_tile must read player_alive at the moment of the
    // call and not rely on the last refresh.
    EXPECT_FALSE(map.enter_tile().entered);
    map.run().player_alive = true;
    // (2, 3) is the selected tile. Once explored it stays selected but cannot be entered, and the
    // rumour falls back to a fixed line with no previews.
    map.tile_at(2, 3)->explored = true;
    map.update_marker();
    EXPECT_FALSE(map.enter_shown());
    EXPECT_FALSE(map.enter_tile().entered);
    EXPECT_EQ(map.rumour_text(), "You walk the path...");
    EXPECT_TRUE(map.previews().empty());
}

TEST_F(MapFixture, CyclingAndSelection) {
    std::vector<TileWorld*> next = map.get_next_tiles();
    ASSERT_GE(next.size(), 2u);  // rows 3 and 4 of column 2 are land
    // The selection is a candidate: cycling takes the one after it, wrapping.
    std::vector<int> seen;
    // As many steps as there are candidates make one full round, so the last tile seen is the one
    // selected at the start, (2, 3).
    for (size_t i = 0; i < next.size(); ++i) {
        map.tab_next_tile();
        seen.push_back(map.selected_tile()->id);
    }
    EXPECT_EQ(seen.back(), map.tile_at(2, 3)->id);
    // A selection that is no candidate: the second candidate.
    ASSERT_TRUE(map.select_tile(map.tile_at(2, 4)->id));
    map.tile_at(2, 4)->explored = true;  // no longer a candidate
    next = map.get_next_tiles();
    map.tab_next_tile();
    if (next.size() >= 2) {
        EXPECT_EQ(map.selected_tile(), next[1]);
    }
    // Hovering a tile that cannot be clicked changes nothing.
    const int before = map.selected_tile()->id;
    // Three refusals: a tile two columns ahead, the tile stood on, and an id that no tile has.
    EXPECT_FALSE(map.select_tile(map.tile_at(3, 3)->id));
    EXPECT_FALSE(map.select_tile(map.current_tile()->id));
    EXPECT_FALSE(map.select_tile(9999));
    EXPECT_EQ(map.selected_tile()->id, before);
    // The pad: any command cycles, "enter" enters.
    const int sel = map.selected_tile()->id;
    map.controller_command("ui_right");
    EXPECT_NE(map.selected_tile()->id, sel);
    EXPECT_TRUE(map.controller_command("enter").entered);
}

TEST_F(MapFixture, TextsAndPreviews) {
    TileWorld* sel = map.selected_tile();
    sel->enemies.resize(2);
    sel->enemies[1].map_hidden = true;
    sel->items.resize(1);
    sel->items[0].tint = true;
    map.update_marker();
    EXPECT_EQ(map.date_text(), "[right][color=#c0c0c0]Day 0\nLand of [color=#ffff50]Quelm[/color]\n[color=#c09050]First[/color] Cycle");
    EXPECT_EQ(map.description_text(), "[color=#c0c0c0]You gaze upon " + sel->Name + "...");
    // The enemies' rumours are joined by full stops. The empty red pair is the boss's place, kept
    // even when the tile has no boss, and the hook's verse closes the text.
    EXPECT_EQ(map.rumour_text(), "[color=#a0a0a0]" + sel->enemies[0].rumor + ". " + sel->enemies[1].rumor +
                                     ". [/color][color=#ff5050][/color]\n\n[color=#707070]verse of quelm");
    EXPECT_EQ(map.description_area(), map.description_text() + " \n\n" + map.rumour_text());
    const auto& p = map.previews();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_TRUE(p[0].is_item);
    EXPECT_TRUE(p[0].tint);
    EXPECT_EQ(p[0].px, 0);
    // Previews stand 32 apart: the item at 0, a gap at 32, the first enemy at 64.
    EXPECT_EQ(p[1].px, 64);  // one empty step after the items
    EXPECT_EQ(p[1].icon, sel->enemies[0].sprite);
    EXPECT_TRUE(p[2].hidden);
    EXPECT_EQ(p[2].icon, "Pev_Sprite/UI/Question.png");
    EXPECT_EQ(p[1].hover_type, "enemy_cont");
    EXPECT_EQ(p[0].hover_type, "item_cont");
    EXPECT_EQ(map.press_preview(1), sel->enemies[0].title);
    EXPECT_EQ(map.press_preview(0), std::nullopt);  // an item does nothing
    EXPECT_EQ(map.press_preview(2), std::nullopt);  // hidden
    map.run().player_alive = false;
    EXPECT_EQ(map.press_preview(1), std::nullopt);

    // A forbidden place and a tower's boss.
    sel->data.danger = true;
    // The boss is a copy, so hiding it on the next line leaves the first enemy visible.
    sel->boss = sel->enemies[0];
    sel->boss->map_hidden = true;
    map.update_marker();
    // Searching backwards from position 0 can match just at the start, which makes this a "begins
    // with" test.
    EXPECT_EQ(map.rumour_text().rfind("[color=#ff5050]A forbidden place... [color=#a0a0a0]", 0), 0u);
    EXPECT_NE(map.rumour_text().find("[color=#ff5050]" + sel->boss->rumor + ". [/color]"), std::string::npos);
    EXPECT_EQ(map.previews().back().icon, "Pev_Sprite/UI/QuestionRed.png");

    // The Void and victory.
    map.run().land = "void";
    map.run().victorious = true;
    map.run().day = 12;
    map.update_marker();
    EXPECT_EQ(map.date_text(), "[right][color=#c0c0c0]Day 12\nShimmering [color=#9000a0]Void[/color]\n[color=#ff9020]Victory![/color]");
    EXPECT_EQ(map.description_text(), "There is a vast and silent dark...");
    EXPECT_EQ(map.rumour_text(), "");
    EXPECT_TRUE(map.previews().empty());
    EXPECT_FALSE(map.marker_shown());
    map.spread_ocean();
    EXPECT_EQ(map.last_flood_line(), "The [color=#9000a0]shimmering darkness[/color] rises...");
}

TEST_F(MapFixture, VoidFloodSparesTheObelisk) {
    map.change_to_void(rng);
    on_path();
    ASSERT_TRUE(map.enter_tile().entered);
    map.spread_ocean();
    // Both tiles lie in the column just passed: the obelisk keeps its type and its neighbour turns
    // to void.
    EXPECT_EQ(map.tile_at(1, 3)->data.type, "obelisk");
    EXPECT_EQ(map.tile_at(1, 2)->data.type, "void");
    EXPECT_NE(map.tile_at(2, 3)->data.type, "void");
}

TEST_F(MapFixture, SaveRoundTripRebuildsLowerWithFreshNames) {
    map.tile_at(2, 3)->enemies[0].map_hidden = true;
    map.tile_at(1, 3)->Name = "edited";
    const Json saved = [&] {
        Json j = map.save_tiles();
        j["land"] = "quelm";
        j["day"] = 4;
        return j;
    }();
    Console c2;
    c2.set_echo(false);
    Continent back(c2, catalog(5, 600));
    // The seed differs from the fixture's, so tiles that match below must come from the save and
    // not from the same draws.
    Rng r2(1);
    ASSERT_TRUE(back.load_continent(saved, r2));
    EXPECT_EQ(c2.warn_count(), 0);
    EXPECT_EQ(back.run().day, 4);
    ASSERT_EQ(back.tile_list().size(), 80u);
    EXPECT_EQ(back.current_tile()->id, map.current_tile()->id);
    EXPECT_EQ(back.selected_tile()->id, map.selected_tile()->id);
    for (const TileWorld& t : back.tile_list()) {
        const TileWorld& o = *map.tile(t.id);
        // A loaded map sits 15 lower than a generated one. The dumps compared at the end must
        // still be equal, so a py saved as it stands would make this test fail.
        EXPECT_EQ(t.py, o.py + 15);
        EXPECT_EQ(t.data.type, o.data.type);
        EXPECT_EQ(t.data.tier, o.data.tier);
        EXPECT_EQ(t.data.floors, o.data.floors);
        EXPECT_EQ(t.is_tower, o.is_tower);
        EXPECT_EQ(t.enemies.size(), o.enemies.size());
        EXPECT_EQ(t.items.size(), o.items.size());
        EXPECT_EQ(t.boss.has_value(), o.boss.has_value());
    }
    EXPECT_TRUE(back.tile_at(2, 3)->enemies[0].map_hidden);
    EXPECT_EQ(back.tile_at(1, 3)->Name, "the Place " + back.tile_at(1, 3)->data.type);  // not "edited"
    // Saving again gives the same tiles but for the moved rows.
    Json a = map.save_tiles(), b = back.save_tiles();
    for (auto* j : {&a, &b})
        for (auto& t : (*j)["world_tiles"]) t.erase("Name");
    EXPECT_EQ(dump_json(a), dump_json(b));
}

TEST_F(MapFixture, CorruptSavesAreRepairedOrRefused) {
    const Json good = [&] {
        Json j = map.save_tiles();
        j["land"] = "quelm";
        return j;
    }();
    // The check runs just for rows that load, so refused rows can leave it null.
    struct Case {
        const char* what;
        std::function<void(Json&)> edit;
        bool loads;
        std::function<void(const Continent&)> check;
    };
    const int sel_id = map.selected_tile()->id;
    // Damage to one tile's contents is repaired, and a lost selection is chosen again. Losing the
    // current tile or the shape of the grid refuses the save: ids end at 79, so 80 is missing, and
    // entry 5 is tile (6, 1), so giving it x = 5 puts it on top of entry 4.
    std::vector<Case> cases = {
        {"unknown place kind", [&](Json& j) { j["world_tiles"][sel_id]["data"]["type"] = "../../etc/passwd"; }, true,
         [&](const Continent& c) {
             EXPECT_EQ(c.tile(sel_id)->data.type, "ocean");
             EXPECT_EQ(c.tile(sel_id)->data.sprite, "Pev_Sprite/World/icon_ocean.png");
         }},
        {"unknown enemy", [&](Json& j) {
             j["world_tiles"][sel_id]["enemies"][0]["title"] = "ghost";
             j["world_tiles"][sel_id]["enemies"][1] = 7;
         }, true,
         [&](const Continent& c) {
             // Both kinds gone: the tile draws its kinds again rather than offer an empty pool.
             EXPECT_EQ(c.tile(sel_id)->enemies.size(), 2u);
         }},
        {"edited sprite and rumour", [&](Json& j) {
             j["world_tiles"][sel_id]["enemies"][0]["sprite"] = "/etc/shadow";
             j["world_tiles"][sel_id]["enemies"][0]["rumor"] = "[img]../../x[/img]";
         }, true,
         [&](const Continent& c) {
             const UnitType& e = c.tile(sel_id)->enemies[0];
             EXPECT_EQ(e.sprite, "Pev_Sprite/Enemies/" + e.title + ".png");
             EXPECT_EQ(e.rumor, "Rumour of " + e.title);
         }},
        {"unknown item and bad numbers", [&](Json& j) {
             j["world_tiles"][sel_id]["items"].push_back(Json{{"title", "nothing"}});
             // Numbers out of range are brought to the nearest limit, 99 to 11 and -3 to 1, while
             // the unreadable id is replaced by the tile's place in the list.
             j["world_tiles"][sel_id]["data"]["tier"] = 99;
             j["world_tiles"][sel_id]["data"]["floors"] = -3;
             j["world_tiles"][sel_id]["id"] = "x";
         }, true,
         [&](const Continent& c) {
             EXPECT_EQ(c.tile(sel_id)->items.size(), map.selected_tile()->items.size());
             EXPECT_EQ(c.tile(sel_id)->data.tier, 11);
             EXPECT_EQ(c.tile(sel_id)->data.floors, 1);
             EXPECT_EQ(c.tile(sel_id)->id, sel_id);
         }},
        {"missing selected tile", [&](Json& j) { j["selected_tile_id"] = 500; }, true,
         [&](const Continent& c) { EXPECT_EQ(c.selected_tile()->x, 2); }},
        {"missing current tile", [&](Json& j) { j["current_tile_id"] = 80; }, false, nullptr},
        {"no tiles", [&](Json& j) { j["world_tiles"] = Json::array(); }, false, nullptr},
        {"tiles not a list", [&](Json& j) { j["world_tiles"] = "many"; }, false, nullptr},
        {"a hole in the grid", [&](Json& j) { j["world_tiles"].erase(5); }, false, nullptr},
        {"two tiles on one place", [&](Json& j) { j["world_tiles"][5]["x"] = 5; }, false, nullptr},
        {"a tile off the grid", [&](Json& j) { j["world_tiles"][5]["x"] = 1e12; }, false, nullptr},
        {"unknown land", [&](Json& j) { j["land"] = "mars"; }, false, nullptr},
        {"not a record", [&](Json& j) { j = Json::array(); }, false, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Json j = good;
        k.edit(j);
        Console c;
        c.set_echo(false);
        Continent back(c, catalog(5, 600));
        Rng prior(9);
        // This map has 25 tiles against the save's 80, so the size alone tells whether a refused
        // load touched it.
        ASSERT_TRUE(back.generate("dust", prior));  // a map that a refusal must leave alone
        Rng r(5);
        EXPECT_EQ(back.load_continent(j, r), k.loads);
        // Every repair or refusal says so; the table's copies replace edited fields silently.
        if (std::string(k.what) != "edited sprite and rumour") {
            EXPECT_GT(c.warn_count(), 0);
        }
        if (k.loads) {
            ASSERT_EQ(back.tile_list().size(), 80u);
            k.check(back);
        } else {
            EXPECT_EQ(back.tile_list().size(), 25u);
            EXPECT_EQ(back.run().land, "dust");
        }
    }
}

}  // namespace
}  // namespace quelm
