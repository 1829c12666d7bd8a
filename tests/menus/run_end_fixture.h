#pragma once
// A headless end of a run: the test data, a level with a real player unit (and, when
// asked, its killer), the run-end flow on a temporary user folder, a recording screen
// switcher and a scene tree for the panel and the score screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/continent.h"
#include "board/enemy.h"
#include "display/game_context.h"
#include "board/player.h"
#include "board/services_unit_world.h"
#include "display/sound_director.h"
#include "core/data_tables.h"
#include "core/current_level.h"
#include "core/interfaces.h"
#include "core/level.h"
#include "core/turn_engine.h"
#include "core/services.h"
#include "core/settings.h"
#include "core/sheet.h"
#include "core/world_state.h"
#include "menus/run_end_flow.h"
#include "menus/run_end_panel.h"
#include "menus/save_run.h"
#include "platform/files.h"
#include "support/player_on_level.h"
#include "support/tree_drive.h"
#include "support/test_game.h"

namespace quelm::testing_run_end {

struct RecordingScreens : IScreens {
    std::vector<std::string> asked;
    void transition(const std::string& label) override { asked.push_back(label); }
    void new_screen(const std::string& label) override { asked.push_back("new:" + label); }
};

class RunEndTest : public TestGame {
protected:
    void SetUp() override {
        TestGame::SetUp();
        Services& s = services();
        continent_ = std::make_unique<Continent>(s.console, WorldCatalog{});
        sound_ = std::make_unique<SoundDirector>(nullptr);
        live_ = std::make_unique<LiveRun>(s, *continent_);
        flow_ = std::make_unique<RunEndFlow>(s, *live_);
        s.screens = &screens_;
        world_ = std::make_unique<ServicesUnitWorld>(s);
        ctx_ = std::make_unique<GameContext>(GameContext{s, tree_, *continent_, *sound_, overlay_, *world_, "", true});
        PlayerSheet& sh = *s.sheet;
        sh.title_name = "Orlo";
        sh.God = Json{{"title", "Ashem"}, {"name", "[color=#ff9060]Ashem[/color]"}, {"sprite", "Pev_Sprite/Gods/Ashem.png"}};
        sh.sprite_skin = "Pev_Sprite/Player/Stran1.png";
        s.world->tileset.description = "the Dunes";
        s.world->tileset.description_suffix = "in";
        s.world->tileset.world_icon = "Dunes";
        s.world->day = 4;
    }
    void TearDown() override {
        while (!tree_.root().children().empty()) tree_.root().remove_child(tree_.root().children().back().get());
        services().screens = nullptr;
        TestGame::TearDown();
    }

    // A fresh level with the player unit of the sheet at the given glory level.
    Player& make_player(int glory_level) {
        Services& s = services();
        world_->clear_game_over();
        Player& p = test::player_on_new_level(s, *world_);
        p.level = glory_level;
        return p;
    }
    Enemy& make_killer(const std::string& kind = "rat") {
        Services& s = services();
        const UnitType* t = s.tables->enemy_table.enemy_data.find(kind);
        EXPECT_NE(t, nullptr) << kind;
        auto owned = std::make_unique<Enemy>(*world_, *t);
        Enemy* e = owned.get();
        Level& lv = *s.current->level();
        lv.Enemies.push_back(lv.add_unit(std::move(owned)));
        e->load_type();  // its taunt, name and picture, without the spawn rules
        return *e;
    }
    // The panel over the "level", installed as the end of the run.
    RunEndPanel& make_panel(RunEndHooks hooks = {}) {
        hooks.world = world_.get();
        auto& p = tree_.root().add<RunEndPanel>(services(), *flow_, std::move(hooks));
        if (world_) world_->run_end = &p;
        return p;
    }
    // The player dies by `killer`'s hand (null: nobody's).
    void die(Player& p, Unit* killer) {
        p.HP = 0;
        if (killer) p.event_killer = killer->self;
        p.death_popup("death");
    }

    Json read_user(const std::string& file) const {
        auto t = read_text_file(join_path(user_dir(), file));
        if (!t) return Json();
        auto parsed = parse_json(*t, file);
        return parsed.value ? *parsed.value : Json();
    }
    void frames(int n) { test::step_frames(tree_, n); }
    void send(const std::string& action) { test::send_action(tree_, action); }

    SceneTree tree_;
    Node overlay_{"Overlay"};
    RecordingScreens screens_;
    std::unique_ptr<Continent> continent_;
    std::unique_ptr<SoundDirector> sound_;
    std::unique_ptr<LiveRun> live_;
    std::unique_ptr<RunEndFlow> flow_;
    std::unique_ptr<ServicesUnitWorld> world_;
    std::unique_ptr<GameContext> ctx_;
};

}  // namespace quelm::testing_run_end
