// What the player sees of calls the units make into the game's own world: the Powers
// button's glow, the hover of a target picked by key, and the words of speaking enemies.
#include <algorithm>
#include <optional>

#include "board/continent.h"
#include "board/speech.h"
#include "core/outbox.h"
#include "core/ui_state.h"
#include "spawn_fixture.h"
#include "board/world_fixture.h"

namespace quelm::rules_test {
namespace {

class UnitViews : public BoardUnitsTest {
protected:
    void TearDown() override {
        services().world->continent = nullptr;
        BoardUnitsTest::TearDown();
    }

    // A hobgoblin that speaks, with `speechtype` before its words.
    UnitType speaker(const std::string& speechtype = "growls") {
        UnitType k = kind("hobgoblin");
        k.speech = true;
        k.speechtype = speechtype;
        k.hp = 1000;
        k.abilities = {"none"};
        return k;
    }

    // The map tile being played gets `boss` (none: no boss at all).
    void map_with_boss(std::optional<UnitType> boss) {
        map_ = std::make_unique<Continent>(services().console, testing_world::catalog(5, 40));
        ASSERT_TRUE(map_->generate("quelm", services().rng));
        ASSERT_NE(map_->current_tile(), nullptr);
        map_->current_tile()->boss = std::move(boss);
        services().world->continent = map_.get();
    }
    UnitType boss_saying(std::vector<std::string> phrases) {
        UnitType b = kind("hobgoblin");
        b.boss = true;
        b.phrase = std::move(phrases);
        return b;
    }

    std::vector<OutboxEvent> spoken(const std::vector<OutboxEvent>& events) {
        std::vector<OutboxEvent> out;
        for (const OutboxEvent& e : events)
            if (e.kind == OutboxEvent::Kind::speech) out.push_back(e);
        return out;
    }

    std::unique_ptr<Continent> map_;
};

TEST_F(UnitViews, ThePlayersCheckLightsThePowersButtonWhenAPowerIsAffordable) {
    struct Case {
        double points;
        bool lit_before, lit_after;
    };
    // Powers cost 3 or 4; the check only lights, never puts the glow out.
    const Case cases[] = {{0, false, false}, {2, false, false}, {3, false, true}, {10, false, true}, {0, true, true}};
    for (const Case& c : cases) {
        services().ui->trait_glow = c.lit_before;
        player->POINTS_TRAITS = c.points;
        player->ELEMENTS.clear();
        player->check_inv_glow();
        EXPECT_EQ(services().ui->trait_glow, c.lit_after) << "points " << c.points << ", lit before " << c.lit_before;
    }
}

TEST_F(UnitViews, CyclingTheTargetDescribesTheChosenEnemyAsThePointerWould) {
    UnitType k = kind("hobgoblin");
    k.abilities = {"none"};
    const UnitRef a = enter(k, 1, 0).self;
    const UnitRef b = enter(k, 0, 1).self;
    services().ui->hover.clear();
    player->update_targeted(false);
    const UnitRef first = player->target_enemy;
    ASSERT_TRUE(first == a || first == b);
    // Taking the nearest target on its own is no key press: the hover stays.
    EXPECT_EQ(services().ui->hover.type, "none");

    for (UnitRef expected : {first == a ? b : a, first}) {
        const uint64_t before = services().ui->hover.revision;
        player->update_targeted(true);
        EXPECT_EQ(player->target_enemy, expected);
        EXPECT_EQ(services().ui->hover.type, "unit");
        const UnitRef* shown = std::get_if<UnitRef>(&services().ui->hover.info);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(*shown, expected);
        EXPECT_GT(services().ui->hover.revision, before);  // the message area redraws
    }
}

TEST_F(UnitViews, AnEnemyThatSpeaksShowsTheBossPhraseOverItselfAndInTheLog) {
    map_with_boss(boss_saying({"Feed the hounds!"}));
    Outbox::Reader watching(*services().outbox);
    Enemy& e = enter(speaker("growls"), 3, 3);
    services().outbox->take();
    services().messages->clear();

    ASSERT_TRUE(events->ports.create_speech) << "the rules' speech port is not set";
    events->ports.create_speech(e);

    const std::vector<OutboxEvent> said = spoken(services().outbox->take());
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].name, "'Feed the hounds!'");
    EXPECT_EQ(said[0].at, tile_position(e.residence));
    ASSERT_FALSE(log().empty());
    EXPECT_EQ(log().back(), "[color=#c0a0e0]The " + e.get_name_color() + " growls 'Feed the hounds!'");
}

TEST_F(UnitViews, SilentCasesSayNothingAnywhere) {
    struct Case {
        const char* what;
        std::optional<std::vector<std::string>> boss_phrases;  // none: no boss
        bool speaks;
    };
    const Case cases[] = {
        {"no boss on the map tile", std::nullopt, true},
        {"a boss without phrases", std::vector<std::string>{}, true},
        {"a kind that does not speak", std::vector<std::string>{"Mine!"}, false},
    };
    for (const Case& c : cases) {
        map_with_boss(c.boss_phrases ? std::optional<UnitType>(boss_saying(*c.boss_phrases)) : std::nullopt);
        Outbox::Reader watching(*services().outbox);
        UnitType k = speaker();
        k.speech = c.speaks;
        Enemy& e = enter(k, 4, 4);
        services().outbox->take();
        services().messages->clear();
        events->ports.create_speech(e);
        EXPECT_TRUE(spoken(services().outbox->take()).empty()) << c.what;
        EXPECT_TRUE(log().empty()) << c.what;
        level->get(e.residence)->resident = {};
    }
}

TEST_F(UnitViews, SpeechIsShownEvenWithFloatingTextOff) {
    services().settings->set("floating_text", false);
    map_with_boss(boss_saying({"Mine!"}));
    Outbox::Reader watching(*services().outbox);
    Enemy& e = enter(speaker(""), 2, 2);
    services().outbox->take();
    services().messages->clear();
    events->ports.create_speech(e);
    EXPECT_EQ(spoken(services().outbox->take()).size(), 1u);
    ASSERT_FALSE(log().empty());
    EXPECT_EQ(log().back(), "[color=#c0a0e0]The " + e.get_name_color() + " 'Mine!'");  // no verb: the words follow the name
}

// The rules themselves reach the port: a speaking enemy walking about speaks now and then.
TEST_F(UnitViews, AWalkingEnemySpeaksSometimes) {
    map_with_boss(boss_saying({"Onward!"}));
    Outbox::Reader watching(*services().outbox);
    Enemy& e = enter(speaker(), 5, 5);
    services().outbox->take();
    size_t words = 0;
    TileRef from = e.residence, to = level->tile_ref(6, 5);
    for (int i = 0; i < 60; ++i) {
        level->get(from)->resident = {};
        services().events->move(e, from, to);
        std::swap(from, to);
        words += spoken(services().outbox->take()).size();
    }
    // One step in five on average: none in sixty steps would be a fault, sixty too.
    EXPECT_GT(words, 0u);
    EXPECT_LT(words, 60u);
}

}  // namespace
}  // namespace quelm::rules_test
