#pragma once
// A headless level with a player unit on the shipped tables, and power records made on the
// spot, for the powers, god and prestige tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/player.h"
#include "board/services_unit_world.h"
#include "core/data_tables.h"
#include "core/current_level.h"
#include "core/level.h"
#include "core/services.h"
#include "core/sheet.h"
#include "display/display_fixture.h"
#include "display/hud.h"
#include "support/player_on_level.h"
#include "support/test_game.h"
#include "windows/character_windows.h"

namespace quelm {

class ShippedPlayerTest : public TestGame {
protected:
    TestGameOptions options() const override {
        TestGameOptions o;
        o.data_dir = test_data_dir() + "/../../data";  // every name the windows use must be there
        return o;
    }
    void SetUp() override {
        TestGame::SetUp();
        Services& s = services();
        world_ = std::make_unique<ServicesUnitWorld>(s);
        player = &test::player_on_new_level(s, *world_);
        player->abilities.clear();
        player->ELEMENTS.clear();
        player->TRAITS_UNLOCKED.clear();
        player->bag.clear();
        player->weapon_main.reset();
        player->weapon_off.reset();
        player->update_traits();
    }
    const Trait& power(const std::string& title) {
        const Trait* t = services().tables->power_table.trait_data.find(title);
        EXPECT_NE(t, nullptr) << title;
        static const Trait none;
        return t ? *t : none;
    }
    const Trait& generic(const std::string& title) {
        const Trait* t = services().tables->generic_table.trait_data.find(title);
        EXPECT_NE(t, nullptr) << title;
        static const Trait none;
        return t ? *t : none;
    }
    // Gives the player a power at a level, as if learned.
    void know(const std::string& title, double level = 1) {
        Trait t = power(title);
        t.Level = level;
        player->abilities[title] = t;
        if (std::find(player->ELEMENTS.begin(), player->ELEMENTS.end(), t.Element) == player->ELEMENTS.end())
            player->ELEMENTS.push_back(t.Element);
        player->update_traits();
    }

    std::unique_ptr<ServicesUnitWorld> world_;
    Player* player = nullptr;
};

// The same with the HUD over a board probe and the character windows installed.
class ShippedHudTest : public ShippedPlayerTest {
protected:
    void SetUp() override {
        ShippedPlayerTest::SetUp();
        shared_ = std::make_unique<InGameDisplay>(services());
        shared_->play_sound = [this](const std::string& n) { sounds.push_back(n); };
        windows_ = install_character_windows(services(), *shared_);
        board = &tree.root().add<BoardProbe>();
        hud = &tree.root().add<Hud>(*shared_);
        hud->z = 10;
    }
    void TearDown() override {
        tree.root().remove_child(hud);
        shared_->windows = nullptr;
        ShippedPlayerTest::TearDown();
    }
    // The open window of a kind on the HUD, or null.
    template <class W>
    W* find() {
        for (const auto& c : hud->pause_layer().children())
            if (auto* w = dynamic_cast<W*>(c.get()); w && !w->closed() && !w->is_going()) return w;
        return nullptr;
    }
    void send(const std::string& action) {
        InputEvent ev = InputEvent::make_action(action, true);
        tree.dispatch(ev);
        tree.flush_frees();
    }

    SceneTree tree;
    std::unique_ptr<InGameDisplay> shared_;
    std::unique_ptr<CharacterWindows> windows_;
    BoardProbe* board = nullptr;
    Hud* hud = nullptr;
    std::vector<std::string> sounds;
};

// A power record of the given element and points (cost x 1).
inline Trait make_power(const std::string& title, const std::string& element, double points,
                        const std::string& name = "", const std::string& description = "", bool generic = false) {
    Trait t;
    t.title = title;
    t.Name = name.empty() ? title : name;
    t.Description = description;
    t.Element = element;
    t.cost = points;
    t.Level = 1;
    t.generic = generic;
    t.organize = generic ? "racial" : "power";
    return t;
}

}  // namespace quelm
