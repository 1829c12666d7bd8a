/*
 * Checks where the character creation screen draws its connector lines, and how the world catalog
 * is filled from the data tables. The line tests feed connector_lines() either a layout built by
 * hand or one that read_layout() takes from a small node tree, then compare end points in pixels.
 * The catalog test goes further down the chain: tables make a catalog, the catalog feeds a
 * Continent, and the run's world state takes its start tile from that map.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/connector_lines.h"
#include "board/continent.h"
#include "board/world_catalog.h"
#include "core/data_tables.h"
#include "core/world_state.h"
#include "support/test_game.h"

namespace quelm {
namespace {

// Builds a fixed set of positions, so the expected points below can be worked out by hand. It
// holds no entry for an arm picture, and the "arm" case depends on that gap.
CreationLayout layout(bool loaded, const std::string& hovered) {
    CreationLayout l;
    l.is_loaded = loaded;
    l.hovered = hovered;
    l.pos = {{"Select_Race", {10, 10}}, {"Select_Class", {10, 60}}, {"Select_God", {10, 110}},
             {"Sprite", {300, 200}},    {"God", {500, 100}},        {"P2", {520, 140}},
             {"chestsprite", {40, 300}}, {"offsprite", {40, 400}}};
    return l;
}

TEST(ConnectorLines, SelectorsAndHoverLines) {
    const std::vector<ConnectorLine> plain = connector_lines(layout(false, ""));
    // Five lines are two between neighbouring selectors and three that end at the sprite. The
    // assert stops the test here because the code below indexes up to 4.
    ASSERT_EQ(plain.size(), 5u);
    // Selector ends lie 16 pixels in from the stored position on both axes: {10, 10} gives {26,
    // 26}.
    EXPECT_EQ(plain[0].a, (Vec2{26, 26}));
    EXPECT_EQ(plain[0].b, (Vec2{26, 76}));
    EXPECT_EQ(plain[1].b, (Vec2{26, 126}));
    for (size_t i = 2; i < 5; ++i) EXPECT_EQ(plain[i].b, (Vec2{300, 200}));

    struct Case {
        const char* hovered;
        Vec2 a, b;
    };
    // Expected ends follow from the layout. For "chest" the line ends 10 above the sprite at {300,
    // 200}, for "off" 20 left of it and 4 below. "P2" starts 8 pixels inside {520, 140} and ends
    // at the god's position, not at the sprite.
    const Case cases[] = {{"chest", {300, 300}, {300, 190}}, {"off", {300, 400}, {280, 204}}, {"P2", {528, 148}, {500, 100}}};
    for (const Case& c : cases) {
        const std::vector<ConnectorLine> lines = connector_lines(layout(true, c.hovered));
        ASSERT_EQ(lines.size(), 1u) << c.hovered;  // a saved run shows only the hover line
        EXPECT_EQ(lines[0].a, c.a) << c.hovered;
        EXPECT_EQ(lines[0].b, c.b) << c.hovered;
    }
    EXPECT_TRUE(connector_lines(layout(true, "")).empty());
    EXPECT_TRUE(connector_lines(layout(true, "Button_Back")).empty());
    EXPECT_TRUE(connector_lines(layout(true, "arm")).empty());  // its picture is missing
}

TEST(ConnectorLines, ReadsPositionsFromTheScreen) {
    // Positions of child nodes are relative to their parent, so read_layout() has to add them up:
    // headsprite is at 100 + 0 + 5 across and 0 + 200 + 5 down.
    Node screen("Start_Menu");
    screen.position = {100, 0};
    screen.add<Node>("Sprite").position = {50, 50};
    Node& body = screen.add<Node>("bodybuttons");
    body.position = {0, 200};
    body.add<Node>("headsprite").position = {5, 5};
    const CreationLayout l = ConnectorLines::read_layout(screen, true, "head");
    EXPECT_EQ(l.pos.at("Sprite"), (Vec2{150, 50}));
    EXPECT_EQ(l.pos.at("headsprite"), (Vec2{105, 205}));
    const std::vector<ConnectorLine> lines = connector_lines(l);
    ASSERT_EQ(lines.size(), 1u);
    // The head line ends 20 above the sprite, which sits at {150, 50}.
    EXPECT_EQ(lines[0].b, (Vec2{150, 30}));
}

class CatalogTest : public TestGame {};

TEST_F(CatalogTest, FilledFromTheTablesInFileOrder) {
    const DataTables& t = *services().tables;
    const WorldCatalog c = make_world_catalog(t);
    ASSERT_EQ(c.enemies.size(), t.enemy_table.enemy_data.size());
    ASSERT_EQ(c.tilesets.size(), t.tilesets.size());
    EXPECT_EQ(c.armors.size(), t.armor_table.armor_data.size());
    EXPECT_EQ(c.weapons.size(), t.weapon_table.weapon_data.size());
    // Row by row comparison by title shows that the table order is kept. The size assert above
    // keeps the index valid in both lists.
    for (size_t i = 0; i < c.enemies.size(); ++i) EXPECT_EQ(c.enemies[i].title, t.enemy_table.enemy_data.records()[i].title);
    ASSERT_FALSE(c.tilesets.empty());
    EXPECT_NE(c.tileset(c.tilesets.front().title), nullptr);

    // The continent is the run state's world map.
    Continent map(services().console, c);
    // Before generate() there is no current tile, and the map answers with "none" and 0 floors.
    IWorldMap& w = map;
    EXPECT_EQ(w.current_terrain(), "none");
    EXPECT_EQ(w.current_floors(), 0);
    // The world has to know the map before world_new(), since the type, floors and tileset checked
    // below come from the map's current tile.
    services().world->continent = &map;
    Rng rng(5);
    ASSERT_TRUE(map.generate("quelm", rng));
    services().world->world_new();  // the start tile: flooding, its kind and floors
    EXPECT_EQ(services().world->type, map.current_is_tower() ? "tower" : "land");
    EXPECT_EQ(services().world->Floor_Max, map.current_floors());
    EXPECT_EQ(services().world->tileset.title, map.current_terrain());
}

}  // namespace
}  // namespace quelm
