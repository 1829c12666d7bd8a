#pragma once
// The game's own units on an open board with the real routers and the board's ports: the
// player from the character sheet and enemies that enter as the level screen places them,
// so the spawn event, its records and their log lines run as in play.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/enemy.h"
#include "board/player.h"
#include "board/services_unit_world.h"
#include "core/action_dispatch.h"
#include "core/current_level.h"
#include "core/data_tables.h"
#include "core/interfaces.h"
#include "core/level.h"
#include "core/message_log.h"
#include "core/services.h"
#include "core/settings.h"
#include "core/sheet.h"
#include "core/turn_engine.h"
#include "core/world_state.h"
#include "rules/board_ports.h"
#include "rules/event_routers.h"
#include "rules_fixture.h"
#include "support/player_on_level.h"
#include "support/test_game.h"

namespace quelm::rules_test {

// The pop-ups the game would show, by type ("intro rat_king", "preta mud_golem", "item").
struct RecordedPopUps : IDisplay {
    std::vector<std::string> shown;
    void spawn_display(const Json&, const std::string& type) override { shown.push_back(type); }
    void spawn_display_unit(const UnitType& kind, const std::string& type) override {
        shown.push_back(type + " " + kind.title);
    }
    void spawn_display_item(const Item&) override { shown.push_back("item"); }
    void unit_kinds_changed() override {}
};

class BoardUnitsTest : public TestGame {
protected:
    TestGameOptions options() const override {
        TestGameOptions o;
        o.data_dir = test_data_dir() + "/../../data";
        return o;
    }

    void SetUp() override {
        TestGame::SetUp();
        Services& s = services();
        s.settings->set("first_play", false);
        s.settings->set("log_detail", true);
        s.world->type = "land";
        s.world->land = "quelm";
        world_ = std::make_unique<ServicesUnitWorld>(s);
        new_board();
        events = std::make_unique<EventRouters>(s);
        install_board_ports(*events, s, *world_);
        s.events = events.get();
        s.invokes = &invokes;
        s.display = &popups;
    }
    void TearDown() override {
        services().events = nullptr;
        services().invokes = nullptr;
        services().display = nullptr;
        TestGame::TearDown();
    }

    // A fresh open level with the player alone in its corner.
    void new_board() {
        Services& s = services();
        player = &test::player_on_new_level(s, *world_);
        level = s.current->level();
        for (int y = 0; y < kLevelHeight; ++y)
            for (int x = 0; x < kLevelWidth; ++x) {
                level->tile(x, y)->kind = TileType::GROUND;
                level->join_ground(level->tile_ref(x, y));
            }
        level->link_neighbours();
        level->place(player->self, level->tile_ref(0, 0));
    }

    void in_cycle(int cycle, int64_t day, const std::string& land = "quelm", int64_t floor = 1) {
        SettingsProfile& st = *services().settings;
        st.set("cycle_unlocked", cycle);
        st.set("cycle_current", cycle);
        services().world->day = day;
        services().world->land = land;
        services().world->Floor_Current = floor;
    }

    const UnitType& kind(const std::string& key) {
        const UnitType* k = services().tables->unit_type(key);
        EXPECT_NE(k, nullptr) << key;
        static const UnitType none;
        return k ? *k : none;
    }

    // An enemy placed as the level screen places it: set up, then the spawn event.
    Enemy& enter(UnitType type, int x, int y, const std::string& side = "enemy") {
        auto owned = std::make_unique<Enemy>(*world_, std::move(type));
        Enemy* e = owned.get();
        e->object_type = side;
        e->services = &services();
        const UnitRef r = level->add_unit(std::move(owned));
        level->place(r, level->tile_ref(x, y));
        e->initiate();
        return *e;
    }

    std::vector<std::string> queued() {
        std::vector<std::string> out;
        for (const Action& a : services().engine->queue_effects)
            out.push_back(a.name + (a.summon_type ? " " + a.summon_type->title : "") +
                          (a.display_type.empty() ? "" : " " + a.display_type) + (a.bonus_type.empty() ? "" : " " + a.bonus_type));
        return out;
    }
    // Works the effect queue off, newest first, as the engine does.
    void drain(int cap = 5000) {
        TurnEngine& e = *services().engine;
        for (int i = 0; i < cap && !e.queue_effects.empty(); ++i) {
            Action a = e.queue_effects.front();
            e.queue_effects.pop_front();
            ActionDispatch::check(services(), a);
        }
    }
    const LogLines& log() { return services().messages->message_array; }
    size_t count_units(const std::vector<UnitRef>& side, const std::string& title) {
        size_t n = 0;
        for (UnitRef r : side)
            if (const Unit* u = level->get(r); u && u->type() && u->type()->title == title) ++n;
        return n;
    }

    std::unique_ptr<ServicesUnitWorld> world_;
    std::unique_ptr<EventRouters> events;
    RecordingInvokes invokes;
    RecordedPopUps popups;
    Player* player = nullptr;
    Level* level = nullptr;
};

}  // namespace quelm::rules_test
