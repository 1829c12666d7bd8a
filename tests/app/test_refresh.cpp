// The views follow the model once a frame and only where it changed: what the player
// gains shows on the HUD in the frame it happens, and a frame in which nothing changed
// leaves the HUD's board cells as they were.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/game_app.h"
#include "app/options.h"
#include "app/scenario.h"
#include "board/player.h"
#include "core/current_level.h"
#include "core/data_tables.h"
#include "core/level.h"
#include "core/services.h"
#include "display/board_cells.h"
#include "display/hud.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/null_sound.h"
#include "platform/runtime.h"
#include "platform/script.h"
#include "platform/widgets.h"

namespace quelm {
namespace {

// A level in play, built in this process from a fixture: the player in a room with one
// enemy far enough away to walk towards him.
class RefreshTest : public ::testing::Test {
protected:
    void SetUp() override {
        ServicesConfig cfg;
        cfg.data_dir = default_data_dir();
        cfg.res_dir = cfg.data_dir;
        cfg.user_dir = user_.path();
        cfg.seed = 5;
        cfg.headless = true;
        s_ = std::make_unique<Services>(cfg);
        s_->console.set_echo(false);
        ASSERT_TRUE(s_->tables->load(cfg.data_dir).empty());
        backend_ = std::make_unique<HeadlessBackend>(s_->console);
        rt_ = std::make_unique<Runtime>(*backend_, s_->console);
        opts_.headless = true;
        app_ = std::make_unique<GameApp>(opts_, *s_, *rt_, &sound_);
        app_->prepare();
        Json doc = {{"format", 1}, {"seed", 11}, {"settings", {{"auto_level", 1}}}};
        Json rows = Json::array({"################", "#........#######", "#........#######", "#........#######"});
        while (rows.size() < 10) rows.push_back("################");
        doc["board"] = {{"rows", rows}};
        doc["player"] = {{"x", 1}, {"y", 1}, {"sheet", {{"HP_max", 100000}, {"level", 6}}}};
        doc["units"] = Json::array({{{"id", "e1"}, {"side", "enemy"}, {"kind", "hobgoblin"}, {"x", 8}, {"y", 3}}});
        ASSERT_EQ(start_scenario(*app_, doc), "");
        rt_->idle(kDefaultIdleFrames);
        Level* lv = s_->current->level();
        ASSERT_NE(lv, nullptr);
        player_ = dynamic_cast<Player*>(lv->get(lv->player()));
        hud_ = app_->display().hud();
        ASSERT_TRUE(player_ && hud_);
    }
    void TearDown() override {
        app_.reset();
        rt_.reset();
        s_.reset();
    }

    Node* cells() const {
        for (const auto& c : hud_->children())
            if (c->name == "BoardCells" && !c->is_going()) return c.get();
        return nullptr;
    }
    std::string points() const { return hud_->find_as<RichLabel>("PowerPoints")->text(); }

    ScratchDir user_{"quelm-refresh-"};
    std::unique_ptr<Services> s_;
    std::unique_ptr<HeadlessBackend> backend_;
    NullSoundPlayer sound_;
    std::unique_ptr<Runtime> rt_;
    Options opts_;
    std::unique_ptr<GameApp> app_;
    Player* player_ = nullptr;
    Hud* hud_ = nullptr;
};

TEST_F(RefreshTest, AFrameWithoutChangeKeepsTheHudAndItsBoardCells) {
    Node* before = cells();
    ASSERT_NE(before, nullptr);
    const NodeRef kept = before->ref();
    const uint64_t revision = player_->revision;
    player_->update();  // nothing the views show changed
    for (int i = 0; i < 5; ++i) rt_->step_frame();
    EXPECT_EQ(player_->revision, revision);
    EXPECT_EQ(cells(), before);
    EXPECT_TRUE(kept);

    // A refresh of the board over the same places keeps the cells, in the grid as before.
    hud_->update_deckbuttons();
    EXPECT_EQ(cells(), before);
    EXPECT_EQ(hud_->children().back().get(), before) << "the cells stand where new ones would";
}

TEST_F(RefreshTest, WhatThePlayerGainsShowsOnTheHudInTheSameFrame) {
    const std::string points_before = points();
    player_->POINTS_TRAITS = 7;
    const auto& powers = s_->tables->power_table.trait_data;
    const Trait* power = powers.size() ? &*powers.begin() : nullptr;
    ASSERT_NE(power, nullptr);
    ASSERT_FALSE(player_->has_trait(power->title));
    player_->abilities[power->title] = *power;
    // The game's own refresh in the middle of a turn: the getter answers at once, the HUD
    // at the end of the frame.
    player_->update();
    EXPECT_TRUE(player_->has_trait(power->title));
    EXPECT_EQ(points(), points_before) << "no redraw before the frame";
    rt_->step_frame();
    EXPECT_EQ(points(), "+7");

    // A buff worn from a record the engine runs shows in the getters of the same frame.
    const double speed = player_->get_SPEED();
    Buff haste;
    haste.name = haste.title = "Jin-bu";
    haste.duration = 5;
    player_->Buffs.push_back(haste);
    const uint64_t revision = player_->revision;
    player_->update();
    EXPECT_GT(player_->revision, revision) << "a buff put on is shown";
    EXPECT_NE(player_->get_SPEED(), speed);
}

TEST_F(RefreshTest, AUnitThatMovesMovesItsCellInTheNextFrame) {
    auto cell_at_enemy = [&] {
        Level* lv = s_->current->level();
        for (UnitRef r : lv->Enemies)
            if (const Unit* e = lv->get(r))
                return "Unit_" + std::to_string(e->residence.x) + "_" + std::to_string(e->residence.y);
        return std::string("none");
    };
    Node* before = cells();
    ASSERT_NE(before, nullptr);
    const std::string first = cell_at_enemy();
    EXPECT_NE(before->find_child(first), nullptr) << first;
    const uint64_t revision = player_->revision;
    for (int turn = 0; turn < 6 && cell_at_enemy() == first; ++turn) {
        rt_->post(InputEvent::make_action("pass", true));
        rt_->post(InputEvent::make_action("pass", false));
        rt_->idle(kDefaultIdleFrames);
    }
    rt_->step_frame();
    const std::string second = cell_at_enemy();
    ASSERT_NE(second, first) << "the enemy walked towards the player";
    ASSERT_NE(cells(), nullptr);
    EXPECT_NE(cells()->find_child(second), nullptr) << second;
    EXPECT_EQ(cells()->find_child(first), nullptr) << first;
    EXPECT_EQ(player_->revision, revision) << "the board alone moved the cells";
}

// When some places change, the places that stay keep their very cells, and the cells
// stand in the order, under the names and at the positions a build from nothing gives.
TEST_F(RefreshTest, PlacesThatStayKeepTheirCellsWhenOthersChange) {
    auto shown = [](const Node& parent) {
        std::vector<std::pair<std::string, Vec2>> out;
        for (const auto& c : parent.children())
            if (!c->is_going()) out.emplace_back(c->name, c->position);
        return out;
    };
    Node* before = cells();
    ASSERT_NE(before, nullptr);
    std::map<std::string, const Node*> old_cells;
    for (const auto& c : before->children()) old_cells[c->name] = c.get();
    const std::vector<std::pair<std::string, Vec2>> old_shown = shown(*before);

    Level* lv = s_->current->level();
    Unit* foe = lv->get(lv->Enemies.front());
    ASSERT_NE(foe, nullptr);
    const TileRef from = foe->residence;
    const TileRef to{from.level, from.x - 1, from.y};
    ASSERT_TRUE(lv->get(to) && lv->get(to)->is_ground() && !lv->resident(to));
    lv->get(from)->resident = {};
    lv->get(to)->resident = foe->self;
    foe->residence = to;
    hud_->update_deckbuttons();

    Node* after = cells();
    ASSERT_NE(after, nullptr);
    ASSERT_NE(after, before) << "other places: a new set of cells";
    Node fresh("fresh");
    board_cells(*s_, app_->display().deck, fresh, board_places(*s_));
    EXPECT_EQ(shown(*after), shown(fresh));
    EXPECT_NE(shown(*after), old_shown);
    size_t kept = 0;
    for (const auto& c : after->children()) {
        auto it = old_cells.find(c->name);
        const bool moved = c->name.starts_with("Unit_");
        if (it != old_cells.end() && !moved) {
            EXPECT_EQ(it->second, c.get()) << c->name << ": its place stayed, its cell too";
            ++kept;
        }
    }
    EXPECT_GT(kept, 0u);
    EXPECT_EQ(old_cells.count("Unit_" + std::to_string(from.x) + "_" + std::to_string(from.y)), 1u);
    EXPECT_EQ(after->find_child("Unit_" + std::to_string(from.x) + "_" + std::to_string(from.y)), nullptr);
    EXPECT_NE(after->find_child("Unit_" + std::to_string(to.x) + "_" + std::to_string(to.y)), nullptr);
}

}  // namespace
}  // namespace quelm
