/*
 * Drives a WorldMapView over a generated Continent with pointer events, map commands and frames,
 * then checks both what it shows and what it changes in the map, the world and the UI state. Input
 * changes the selection in the Continent, and the view's buttons and texts are brought up to date
 * by the next frame(). The view works only while the Root's label is "game" and the world's type
 * is "path". Entering a place or pressing a preview ends in a transition request, which the
 * factory here merely records.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/continent.h"
#include "display/sound_director.h"
#include "display/status_bars.h"
#include "board/unit_world.h"
#include "display/world_map_view.h"
#include "core/current_level.h"
#include "core/message_log.h"
#include "core/turn_engine.h"
#include "core/root.h"
#include "core/world_state.h"
#include "platform/headless/null_sound.h"
#include "support/board_fixture.h"
#include "support/test_game.h"
#include "board/world_fixture.h"
#include "core/ui_state.h"

namespace quelm {
namespace {

// Notes the labels and does nothing else: no veil runs and no callback reaches the Root, so a test
// sees the request itself and can count repeated ones.
struct RecordingFactory : IScreenFactory {
    std::vector<std::string> transitions, built;
    void start_transition(const std::string& label) override { transitions.push_back(label); }
    void reset_buttons() override {}
    void free_current() override {}
    void build(const std::string& label) override { built.push_back(label); }
    void quit() override {}
};

class MapViewTest : public TestGame {
protected:
    SceneTree tree;
    NullSoundPlayer player;
    // Has to stay below player: the director points to it, and members are destroyed in reverse
    // order, so the player outlives the director.
    SoundDirector sound{&player};
    UnitWorld units;
    std::unique_ptr<Continent> map;
    RecordingFactory factory;
    std::unique_ptr<Root> root;
    std::unique_ptr<GameContext> ctx;
    WorldMapView* view = nullptr;
    Rng rng{42};

    // The order matters: the map is generated and published in the world, the Root is put on
    // "game", and the player and a selected tile exist before the view is built. The closing
    // frame() fills the view and is the first frame the connector test counts.
    void SetUp() override {
        TestGame::SetUp();
        Services& s = services();
        map = std::make_unique<Continent>(s.console, testing_world::catalog(5, 600));
        ASSERT_TRUE(map->generate("quelm", rng));
        s.world->continent = map.get();
        s.world->type = "path";
        root = std::make_unique<Root>(s, factory);
        root->current_screen_label = "game";
        s.screens = root.get();
        Node& overlay = tree.root().add<Node>("Overlay");
        ctx = std::make_unique<GameContext>(GameContext{s, tree, *map, sound, overlay, units, "", true});
        make_player();
        map->select_next_tile();
        view = &tree.root().add<WorldMapView>(*ctx);
        frame();
    }
    // Puts a player on tile (3, 3), which is made GROUND before place() is asked. The level owns
    // the unit and player_ref only refers to it, so the player goes when the level does. Presses
    // on previews depend on this player being there and alive.
    void make_player() {
        Level& level = services().current->new_level();
        level.tile(3, 3)->kind = TileType::GROUND;
        auto p = std::make_unique<test::TestUnit>();
        p->object_type = "player";
        UnitRef r = level.add_unit(std::move(p));
        level.Allies.push_back(r);
        ASSERT_TRUE(level.place(r, level.tile_ref(3, 3)));
        services().current->player_ref = r;
    }
    void frame() {
        tree.update(1.0 / 60);
        tree.flush_frees();
    }
    // Moves the pointer to the node's centre without pressing. click() sends no move of its own,
    // so tests that need the node entered call this first.
    void hover(const Node& n) {
        InputEvent ev = InputEvent::make_mouse_move(n.global_rect().center());
        tree.dispatch(ev);
    }
    void click(const Node& n) {
        for (bool down : {true, false}) {
            InputEvent ev = InputEvent::make_mouse_button(MouseButton::Left, down, n.global_rect().center());
            tree.dispatch(ev);
        }
    }
    size_t hovers() const {
        size_t n = 0;
        // Accepts the sound under its plain name or its file path; each match adds 1.
        for (const std::string& s : player.sounds_played()) n += s == "Sounds/Hover.wav" || s == "Hover";
        return n;
    }
    MapTileButton& tile(int x, int y) { return *view->tile_button(map->tile_at(x, y)->id); }
};

TEST_F(MapViewTest, ButtonsFollowClickabilityAndWaterIsDimOnlyAhead) {
    ASSERT_TRUE(view->active());
    ASSERT_EQ(view->tile_buttons().size(), map->tile_list().size());
    int enabled = 0;
    for (const MapTileButton* b : view->tile_buttons()) {
        const TileWorld& t = *map->tile(b->id());
        // The current tile is in column 1, so only land in column 2 can be entered. Dimming is a
        // separate rule: water in column 3 is dimmed, water in column 1 is not, and land in column
        // 3 is disabled yet bright.
        EXPECT_EQ(!b->disabled, t.x == 2 && !t.is_water()) << t.x << "," << t.y;
        EXPECT_EQ(b->view.dimmed, t.is_water() && t.x > 1);
        EXPECT_EQ(b->position.x, float(t.px));
        enabled += !b->disabled;
    }
    // Without this the loop would also pass on a map where no tile can be entered.
    EXPECT_GT(enabled, 0);
    // The enter button sits on the selection; the place picture shows its icon.
    const TileWorld* sel = map->selected_tile();
    ASSERT_NE(sel, nullptr);
    EXPECT_TRUE(view->enter_button().visible);
    EXPECT_FALSE(view->enter_button().disabled);
    EXPECT_EQ(view->enter_button().position, (Vec2{float(sel->px), float(sel->py)}));
    EXPECT_EQ(view->place_picture().texture, sel->data.sprite);
    EXPECT_EQ(view->description_area().text(), map->description_area());
    EXPECT_EQ(view->date_area().text(), map->date_area());
}

TEST_F(MapViewTest, HoveringALandTileOfTheNextColumnSelectsIt) {
    TileWorld* target = nullptr;
    // Picks a reachable tile other than the selected one, so that the hover has something to
    // change.
    for (TileWorld* t : map->get_next_tiles())
        if (t != map->selected_tile()) target = t;
    ASSERT_NE(target, nullptr);
    hover(*view->tile_button(target->id));
    EXPECT_EQ(map->selected_tile(), target);
    EXPECT_GE(hovers(), 1u);
    // The map has the new selection already; the enter button and the text are read after a frame
    // has carried it over.
    frame();
    EXPECT_EQ(view->enter_button().position, (Vec2{float(target->px), float(target->py)}));
    EXPECT_NE(view->description_area().text().find("You gaze upon " + target->Name), std::string::npos);

    // The current column never takes the selection, whatever the pointer does.
    MapTileButton& here = tile(1, 3);
    hover(here);
    click(here);
    EXPECT_EQ(map->selected_tile(), target);
}

TEST_F(MapViewTest, InertOnAnyOtherScreenAndOffThePath) {
    const int before = map->selected_tile()->id;
    // The unary plus turns each lambda into a plain function pointer; the two closures have
    // different types, and the braced list needs a single one. The first case leaves the screen,
    // the second the path.
    for (auto setup : {+[](Root& r, Services&) { r.current_screen_label = "bestiary"; },
                       +[](Root&, Services& s) { s.world->type = "land"; }}) {
        setup(*root, services());
        frame();
        EXPECT_FALSE(view->active());
        EXPECT_FALSE(view->visible);
        for (const MapTileButton* b : view->tile_buttons()) EXPECT_TRUE(b->disabled);
        for (const PreviewButton* b : view->preview_buttons()) EXPECT_TRUE(b->disabled);
        for (TileWorld* t : map->get_next_tiles()) {
            hover(*view->tile_button(t->id));
            click(*view->tile_button(t->id));
        }
        EXPECT_EQ(map->selected_tile()->id, before);
        // The functions behind the buttons are called directly as well, so they have to refuse by
        // themselves and not rely on the buttons being disabled.
        EXPECT_FALSE(enter_selected(*ctx).entered);
        for (size_t i = 0; i < map->previews().size(); ++i) EXPECT_FALSE(press_map_preview(*ctx, i));
        EXPECT_TRUE(factory.transitions.empty());
        // Restores both conditions, so the next case breaks just one of them, and shows that the
        // view wakes up again.
        root->current_screen_label = "game";
        services().world->type = "path";
        frame();
        EXPECT_TRUE(view->active());
    }
}

TEST_F(MapViewTest, PreviewButtonsAndTheBestiaryPress) {
    const std::vector<PreviewButton*> buttons = view->preview_buttons();
    ASSERT_EQ(buttons.size(), map->previews().size());
    ASSERT_FALSE(buttons.empty());
    int enemy = -1;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const PreviewView& v = map->previews()[i];
        EXPECT_EQ(buttons[i]->position.x, float(v.px));
        // Items and hidden enemies cannot be pressed; the first preview that is neither is used
        // for the rest of the test.
        EXPECT_EQ(buttons[i]->disabled, v.is_item || v.hidden);
        if (!v.is_item && !v.hidden && enemy < 0) enemy = int(i);
    }
    ASSERT_GE(enemy, 0);
    hover(*buttons[size_t(enemy)]);
    EXPECT_EQ(services().ui->hover.type, "enemy_cont");

    // Without a living player the press does nothing.
    services().current->level()->get(services().current->player_ref)->HP = 0;
    EXPECT_FALSE(press_map_preview(*ctx, size_t(enemy)));
    EXPECT_EQ(services().ui->bestiary_selected, "none");
    // Brings the player back to life so that the same press now goes through.
    services().current->level()->get(services().current->player_ref)->HP = 10;

    click(*view->preview_buttons()[size_t(enemy)]);
    EXPECT_EQ(services().ui->bestiary_selected, map->previews()[size_t(enemy)].enemy->title);
    EXPECT_EQ(factory.transitions, std::vector<std::string>{"bestiary"});
    // The press gives up the level, and the player with it, which is why the second press below is
    // refused.
    EXPECT_EQ(services().current->level(), nullptr);
    EXPECT_EQ(services().ui->hover.type, "none");
    // A second press (the player is gone) does nothing.
    EXPECT_FALSE(press_map_preview(*ctx, size_t(enemy)));
    EXPECT_EQ(factory.transitions.size(), 1u);
}

TEST_F(MapViewTest, EnteringFloodsBehindStartsThePlaceAndRebuildsTheLevelOnce) {
    const TileWorld* sel = map->selected_tile();
    // The id is kept because entering makes this tile the current one, and it is compared
    // afterwards.
    const int target = sel->id;
    click(view->enter_button());
    EXPECT_EQ(map->current_tile()->id, target);
    EXPECT_EQ(services().world->type, map->tile(target)->is_tower ? "tower" : "land");
    EXPECT_EQ(factory.transitions, std::vector<std::string>{"game"});
    for (const TileWorld& t : map->tile_list()) {
        // Column 1 is behind once a tile of column 2 is entered. Its tiles turn to water, except
        // those of type "obelisk", which the test leaves out.
        if (t.x == 1 && t.data.type != "obelisk") {
            EXPECT_TRUE(t.is_water()) << t.y;
        }
    }
    frame();
    // Off the path now: inert, and the flooded columns behind are drawn bright.
    EXPECT_FALSE(view->active());
    for (const MapTileButton* b : view->tile_buttons()) {
        if (map->tile(b->id())->x == 1) {
            EXPECT_FALSE(b->view.dimmed);
        }
    }
    // The world's type is no longer "path", so entering again is refused and the count stays at
    // one transition.
    EXPECT_FALSE(enter_selected(*ctx).entered);
    EXPECT_EQ(factory.transitions.size(), 1u);
}

TEST_F(MapViewTest, PadCommandsCycleAndEnter) {
    const int first = map->selected_tile()->id;
    map_command(*ctx, "right");
    // With a single reachable tile the cycle has nowhere to go, so a change is expected only when
    // there are more.
    if (map->get_next_tiles().size() > 1) {
        EXPECT_NE(map->selected_tile()->id, first);
    }
    const int chosen = map->selected_tile()->id;
    EXPECT_TRUE(map_command(*ctx, "enter").entered);
    EXPECT_EQ(map->current_tile()->id, chosen);
    EXPECT_EQ(factory.transitions, std::vector<std::string>{"game"});
}

TEST_F(MapViewTest, SwapButtonHoverAndConnectorFromTheFiftiethFrame) {
    hover(view->swap_button());
    EXPECT_EQ(services().ui->hover.type, "SwapCont");
    hover(view->date_area());
    EXPECT_EQ(services().ui->hover.type, "none");
    // SetUp ran one frame on the path.
    for (int i = 2; i < WorldMapView::kConnectorFrom; ++i) frame();
    EXPECT_FALSE(view->connector_shown());
    frame();
    EXPECT_TRUE(view->connector_shown());
    root->current_screen_label = "score";
    frame();
    // One frame on another screen sets the count back to 0, and after the return it has to grow
    // from the start again.
    EXPECT_EQ(view->connector_frames(), 0);
    root->current_screen_label = "game";
    frame();
    EXPECT_FALSE(view->connector_shown());
}

TEST_F(MapViewTest, VictoryShowsTheDarkAndNoPreviews) {
    services().world->victorious = true;
    // The flag is only set above; the view takes it up in this frame, dropping the previews and
    // adding the victory line to the date.
    frame();
    EXPECT_EQ(view->description_area().text(), "There is a vast and silent dark... \n\n");
    EXPECT_TRUE(view->preview_buttons().empty());
    EXPECT_FALSE(map->marker_shown());
    const std::string date = view->date_area().text();
    EXPECT_TRUE(date.ends_with("\n[color=#ff9020]Victory![/color]")) << date;
}

// The map keeps out of the side column where the level's status bars and the message area
// lie (the swap button sits above them).
TEST_F(MapViewTest, NothingOfTheMapReachesTheStatusBarsOrBelowThem) {
    // Runs from the top left corner of the status bars to the bottom right of the 1024 by 600
    // screen, so it takes in whatever lies below them.
    const Rect side{kStatusBarsRect.x, kStatusBarsRect.y, 1024 - kStatusBarsRect.x, 600 - kStatusBarsRect.y};
    int seen = 0;
    std::function<void(const Node&)> walk = [&](const Node& n) {
        for (const auto& c : n.children()) {
            // A hidden node is skipped together with its children. A visible one without size
            // cannot overlap anything, but its children are still walked.
            if (!c->visible) continue;
            const Rect r = c->global_rect();
            const Rect cut = r.intersect(side);
            if (r.w > 0 && r.h > 0) ++seen;
            EXPECT_FALSE(cut.w > 0 && cut.h > 0) << c->name << " at " << r.x << "," << r.y;
            walk(*c);
        }
    };
    walk(*view);
    // These two checks keep the test from passing on an empty view or on one without previews.
    EXPECT_GT(seen, 10);
    EXPECT_FALSE(view->preview_buttons().empty());
}

TEST_F(MapViewTest, WorldStateRecord) {
    map->tile_at(1, 3)->explored = true;
    services().world->Floor_Current = 2;
    services().world->day = 4;
    Json out = Json::object();
    world_state_json(*ctx, out);
    const Json& w = out["world"];
    // The column and row are not set by the test: they come from the map's starting tile. explored
    // lists the ids of explored tiles, here just the one marked above.
    EXPECT_EQ(w["land"], "quelm");
    EXPECT_EQ(w["column"], 1);
    EXPECT_EQ(w["row"], 3);
    EXPECT_EQ(w["floor"], 2);
    EXPECT_EQ(w["day"], 4);
    EXPECT_EQ(w["current"], map->current_tile()->id);
    EXPECT_EQ(w["selected"], map->selected_tile()->id);
    EXPECT_EQ(w["explored"], Json::array({map->tile_at(1, 3)->id}));
}

}  // namespace
}  // namespace quelm
