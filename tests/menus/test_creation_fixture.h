/*
 * Builds the surroundings of a menu screen so that a test can show one, send it input and read
 * back what it asked for. SetUp lays the map, hangs an adapter of it in the run state, registers
 * the recording root and binds everything into one GameContext, which comes last because its
 * arguments dereference the map and the sound. The show helper then puts a single screen under the
 * tree's root. Input goes in through the tree, and requests for another screen end up as strings
 * in root_.
 */
#pragma once
// A headless game with everything a menu screen is built with: the node tree, the world
// map (wired into the run state), silent sound, and a root that records what it is asked.
#include <memory>
#include <string>
#include <vector>

#include "board/continent.h"
#include "display/game_context.h"
#include "board/unit_world.h"
#include "display/sound_director.h"
#include "core/data_tables.h"
#include "core/interfaces.h"
#include "core/services.h"
#include "core/settings.h"
#include "core/sheet.h"
#include "core/world_state.h"
#include "menus/creation_screen.h"
#include "menus/save_run.h"
#include "platform/files.h"
#include "platform/widgets.h"
#include "support/tree_drive.h"
#include "support/test_game.h"

namespace quelm::testing_menus {

// Changes no screen, only keeps the requests in order. A new_screen("first") is kept as
// "new:first" and a transition("first") as "first", so a test can tell the two apart.
class RecordingRoot : public IScreens {
public:
    std::vector<std::string> asked;
    void transition(const std::string& label) override { asked.push_back(label); }
    void new_screen(const std::string& label) override { asked.push_back("new:" + label); }
};

// Passes each call on to a Continent held by reference, so that map must outlive the adapter.
class MapAdapter : public IWorldMap {
public:
    explicit MapAdapter(Continent& c) : c_(c) {}
    std::string current_terrain() const override { return c_.current_terrain(); }
    bool current_explored() const override { return c_.current_explored(); }
    void set_current_explored() override { c_.set_current_explored(); }
    bool current_is_tower() const override { return c_.current_is_tower(); }
    int current_floors() const override { return c_.current_floors(); }
    void spread_ocean() override { c_.spread_ocean(); }
    const std::optional<UnitType>& current_boss() const override { return c_.current_boss(); }

private:
    Continent& c_;
};

// The live run as the saved-run file reads it: the sheet, the run state and the map.
class SheetRun : public IRunSnapshot {
public:
    SheetRun(Services& s, Continent& c) : s_(s), c_(c) {}
    std::optional<Json> sheet_record() override {
        // The saved run's own fields, powers unlocked left out.
        Json r = LiveRun::sheet_fields(*s_.sheet);
        // The key is written with an empty array and not dropped, so a reader of the record still
        // finds it.
        r["TRAITS_UNLOCKED"] = Json::array();
        return r;
    }
    Json world_record() const override {
        // Only the tileset comes from the live run state. A saved run made here has day 3 whatever
        // the test did before.
        return Json{{"day", 3}, {"type", "path"}, {"tileset", s_.world->tileset.to_json()}, {"land", "quelm"}};
    }
    std::optional<Json> map_record() const override { return c_.save_tiles(); }
    // This class serves writing only: restoring a world is refused and restoring a sheet does
    // nothing.
    bool restore_world(const Json&) override { return false; }
    void restore_sheet(const Json&) override {}

private:
    Services& s_;
    Continent& c_;
};

inline WorldCatalog catalog_of(const DataTables& t) {
    WorldCatalog c;
    c.enemies = t.enemy_table.enemy_data.records();
    c.armors = t.armor_table.armor_data.records();
    c.weapons = t.weapon_table.weapon_data.records();
    c.tilesets = t.tilesets.records();
    return c;
}

class MenuTest : public TestGame {
protected:
    void SetUp() override {
        // The base goes first, because the lines below read the services, their tables and the run
        // state.
        TestGame::SetUp();
        Services& s = services();
        continent_ = std::make_unique<Continent>(s.console, catalog_of(*s.tables));
        sound_ = std::make_unique<SoundDirector>(nullptr);
        map_ = std::make_unique<MapAdapter>(*continent_);
        // The run state gets a bare pointer while map_ keeps ownership, so TearDown has to clear
        // it.
        s.world->continent = map_.get();
        s.screens = &root_;
        ctx_ = std::make_unique<GameContext>(GameContext{s, tree_, *continent_, *sound_, overlay_, units_, "", true});
    }
    void TearDown() override {
        // Points into the tree, so it is cleared before the nodes go. The screen is then taken
        // down while the map, sound and context still exist.
        screen_ = nullptr;
        while (!tree_.root().children().empty()) tree_.root().remove_child(tree_.root().children().back().get());
        services().world->continent = nullptr;
        services().screens = nullptr;
        TestGame::TearDown();
    }

    // Builds a screen and makes it current under the tree's root.
    template <class T>
    T& show(std::unique_ptr<Screen> s) {
        while (!tree_.root().children().empty()) tree_.root().remove_child(tree_.root().children().back().get());
        // Cleared after the old screen is gone and before the new one enters, so requests made on
        // entering the tree are kept.
        root_.asked.clear();
        // The tree takes ownership. References from an earlier show must not be used after this
        // call, since that screen has been taken off the tree.
        Screen& ref = static_cast<Screen&>(tree_.root().add_child(std::move(s)));
        screen_ = &ref;
        // Throws std::bad_cast if the screen is not a T, which ends the test here.
        return dynamic_cast<T&>(ref);
    }
    CreationScreen& creation(MenuLinks links = {}) { return show<CreationScreen>(make_creation_screen(*ctx_, std::move(links))); }

    void frames(int n) { test::step_frames(tree_, n); }
    void send(const std::string& action) { test::send_action(tree_, action); }
    // Gives null when no screen is shown, the name is not found or the node is not a button.
    Button* button(const std::string& name) {
        return screen_ ? dynamic_cast<Button*>(screen_->find_descendant(name)) : nullptr;
    }

    std::string save_path() const { return join_path(user_dir(), "game-data.json"); }
    // A missing file and a text that does not parse both give a null Json.
    Json read_save() const {
        auto t = read_text_file(save_path());
        if (!t) return Json();
        auto p = parse_json(*t, "save");
        return p.value ? *p.value : Json();
    }
    // Writes a real saved run of the character now on the sheet, on the map now laid.
    void write_saved_run() {
        SaveLoad sl(services().console, user_dir());
        SheetRun run(services(), *continent_);
        // A failed assertion leaves only this helper; the calling test carries on.
        ASSERT_TRUE(sl.save_run(run));
    }

    // Members are destroyed from the last to the first, so the context and the adapter go before
    // the map they were built on, and the tree goes after them.
    SceneTree tree_;
    Node overlay_{"Overlay"};
    RecordingRoot root_;
    UnitWorld units_;
    std::unique_ptr<Continent> continent_;
    std::unique_ptr<SoundDirector> sound_;
    std::unique_ptr<MapAdapter> map_;
    std::unique_ptr<GameContext> ctx_;
    Screen* screen_ = nullptr;
};

}  // namespace quelm::testing_menus
