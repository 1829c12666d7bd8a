/*
 * Checks how units are summoned onto a level and how a speaking unit voices a phrase of the boss.
 * The shared fixture builds a level of open ground with a player and a goblin as summoners, and
 * gives the spawner a factory that counts its calls. A test then calls spawn_unit and compares the
 * returned unit with what was left behind: events, animations, log lines, score and type lists.
 * Refused summons must return null and leave no event or log line. The speech tests build on the
 * same fixture and add a recorder for popups.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/enemy.h"
#include "board/spawner.h"
#include "board/unit_world.h"
#include "board/speech.h"
#include "core/current_level.h"
#include "core/interfaces.h"
#include "core/message_log.h"
#include "core/settings.h"
#include "core/sheet.h"
#include "core/world_state.h"
#include "support/board_fixture.h"
#include "support/outbox_recorder.h"
#include "support/quiet_events.h"
#include "support/test_game.h"

namespace quelm {
namespace {

// A unit with its own kind record, as the spawner's factory makes them.
class KindUnit : public test::TestUnit {
public:
    // The name is read from the member, since the parameter has already been moved from.
    explicit KindUnit(UnitType t) : kind(std::move(t)) { name = kind.name_color; }
    UnitType kind;
    // The pointer leads into this unit, so it is good only as long as the unit lives.
    const UnitType* type() const override { return &kind; }
};

// Keeps the unit's address and not a copy, so a test can check that the event carried the very
// unit spawn_unit returned.
struct SpawnEvents : test::QuietEvents {
    std::vector<std::pair<Unit*, std::string>> spawns;
    void spawn(Unit& unit, const std::string& alliance) override { spawns.emplace_back(&unit, alliance); }
};

// Every kind starts with one ability, which lets the tests see that a mark such as "Summoned" is
// put in front and that the old ability is kept.
UnitType kind(const std::string& title, const std::string& name_color) {
    UnitType u;
    u.title = title;
    u.name = title;
    u.name_color = name_color;
    u.abilities = {"Bite"};
    return u;
}

class SpawnTest : public TestGame {
protected:
    SpawnEvents events;
    // The spawner's hooks point at these two lists, so a test sees a newly listed kind here
    // directly.
    std::vector<UnitType> enemy_types, ally_types;
    // The one-shot animations the board is told of, as "name@column,row".
    std::unique_ptr<test::OutboxRecorder> told;
    // The recorder pointer is still empty when this view is built from it. SetUp fills it before a
    // test reads a line, and told must stay declared above.
    test::OutboxLines animations{told, OutboxEvent::Kind::animation, test::picture_line};
    // The factory raises made before it tries the tile, so made counts requests and not units
    // placed.
    int rebuilds = 0, made = 0;
    Level* level = nullptr;
    UnitRef player_ref, goblin_ref;
    std::unique_ptr<Spawner> spawner;

    void SetUp() override {
        TestGame::SetUp();
        told = std::make_unique<test::OutboxRecorder>(*services().outbox);
        services().events = &events;
        level = &services().current->new_level();
        // A tile's kind and its place in the ground list are set together. The list ends up
        // holding the whole level, and its size is the bound the summon limit is tested against.
        for (int x = 0; x < kLevelWidth; ++x)
            for (int y = 0; y < kLevelHeight; ++y) {
                level->tile(x, y)->kind = TileType::GROUND;
                level->join_ground(level->tile_ref(x, y));
            }
        auto p = std::make_unique<test::TestUnit>();
        p->object_type = "player";
        p->name = "you";
        player_ref = level->add_unit(std::move(p));
        level->Allies.push_back(player_ref);
        services().current->player_ref = player_ref;
        auto g = std::make_unique<KindUnit>(kind("goblin", "[color=#40a040]Goblin[/color]"));
        g->object_type = "enemy";
        // Neither summoner is given a tile, so the whole level stays free for the summons.
        goblin_ref = level->add_unit(std::move(g));

        SpawnHooks h;
        // The unit is handed to the level first and reached through its ref from then on. It joins
        // an alliance list only once the tile has accepted it; otherwise the caller gets null. The
        // level is read through the fixture at each call, so a test may swap it.
        h.create_unit = [this](const std::string& alliance, UnitType type, TileRef tile) -> Unit* {
            ++made;
            auto u = std::make_unique<KindUnit>(std::move(type));
            u->object_type = alliance;
            UnitRef r = level->add_unit(std::move(u));
            if (!level->place(r, tile)) return nullptr;
            (alliance == "enemy" ? level->Enemies : level->Allies).push_back(r);
            return level->get(r);
        };
        h.rebuild_unit_list = [this] { ++rebuilds; };
        h.enemy_types = &enemy_types;
        h.ally_types = &ally_types;
        spawner = std::make_unique<Spawner>(services(), h);
    }
    // The ref is looked up in the present level, so this helper and the next must not be used
    // after a test has moved on to a new level.
    Unit& player() { return *level->get(player_ref); }
    Unit& goblin() { return *level->get(goblin_ref); }
    const LogLines& log() { return services().messages->message_array; }
};

// A default TileRef stands for no tile. With made at 0, the refusal is known to come before the
// factory is asked.
TEST_F(SpawnTest, NoTileMakesNothing) {
    EXPECT_EQ(spawner->spawn_unit("ally", kind("wolf", "Wolf"), TileRef{}, player(), "Howl"), nullptr);
    EXPECT_EQ(made, 0);
    EXPECT_TRUE(log().empty());
    EXPECT_TRUE(animations.empty());
    EXPECT_TRUE(ally_types.empty());
    EXPECT_TRUE(events.spawns.empty());
    EXPECT_EQ(services().sheet->score_int("allies_summoned"), 0);
}

TEST_F(SpawnTest, PlacesTheUnitOnItsTileAndRaisesTheSpawnEvent) {
    const UnitType wolf = kind("wolf", "[color=#a0a0a0]Wolf[/color]");
    const TileRef at = level->tile_ref(4, 6);
    Unit* u = spawner->spawn_unit("ally", wolf, at, player(), "[color=#ff0000]Call[/color] of the pack");
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(level->resident(at), u);
    EXPECT_EQ(u->residence, at);
    EXPECT_EQ(u->object_type, "ally");
    ASSERT_EQ(events.spawns.size(), 1u);
    EXPECT_EQ(events.spawns[0].first, u);
    EXPECT_EQ(events.spawns[0].second, "ally");
    ASSERT_EQ(animations.size(), 1u);
    EXPECT_EQ(animations[0], "Summon@" + std::to_string(at.x) + "," + std::to_string(at.y));
    // The unit holds its own marked copy; the kind passed in is untouched.
    EXPECT_EQ(u->type()->abilities, (std::vector<std::string>{"Summoned", "Bite"}));
    EXPECT_EQ(wolf.abilities, std::vector<std::string>{"Bite"});
    ASSERT_EQ(log().size(), 1u);
    // The source's own colour tags are stripped, leaving "Call of the pack" inside the grey part,
    // while the unit's name keeps its colour.
    EXPECT_EQ(log()[0],
              "[color=#c0c0c0]You summon a [color=#a0a0a0]Wolf[/color][color=#707070] <- Call of the pack[/color]");
}

TEST_F(SpawnTest, AlliesAreCountedAndListedOnce) {
    const UnitType wolf = kind("wolf", "Wolf");
    spawner->spawn_unit("ally", wolf, level->tile_ref(1, 1), player(), "");
    spawner->spawn_unit("ally", wolf, level->tile_ref(2, 1), player(), "");
    spawner->spawn_unit("ally", wolf, level->tile_ref(3, 1), goblin(), "");  // not the player's
    EXPECT_EQ(services().sheet->score_int("allies_summoned"), 2);
    // The score names a kind once by its title, however many of it are summoned.
    EXPECT_EQ(services().sheet->score_data["allies"], Json::array({"wolf"}));
    ASSERT_EQ(ally_types.size(), 1u);
    EXPECT_EQ(ally_types[0].title, "wolf");
    EXPECT_EQ(rebuilds, 3);  // the list is rebuilt every time
    // With an empty source text the line ends at the unit's name, without the arrow part.
    EXPECT_EQ(log().back(), "[color=#707070][color=#40a040]Goblin[/color] summons a Wolf");

    // Enemies are listed but not counted.
    spawner->spawn_unit("enemy", kind("rat", "Rat"), level->tile_ref(4, 1), goblin(), "");
    spawner->spawn_unit("enemy", kind("rat", "Rat"), level->tile_ref(5, 1), goblin(), "");
    // The two rats come from separate kind records, so a kind counts as listed by its contents and
    // not by its address.
    EXPECT_EQ(enemy_types.size(), 1u);
    EXPECT_EQ(services().sheet->score_data["allies"], Json::array({"wolf"}));
    EXPECT_EQ(services().sheet->score_int("allies_summoned"), 2);
}

TEST_F(SpawnTest, AFloorTakesNoMoreSummonsFromOthersThanItHasGround) {
    // Each summon dies at once and frees its tile: only the floor's bound stops the summoner.
    const TileRef at = level->tile_ref(3, 3);
    const size_t ground = level->Tile_Ground.size();
    for (size_t i = 0; i < ground; ++i) {
        Unit* u = spawner->spawn_unit("enemy", kind("lapsi", "Lapsi"), at, goblin(), "");
        ASSERT_NE(u, nullptr) << i;
        // Without this the second summon would be refused for the occupied tile, and the bound
        // would never be reached.
        level->vacate(u->self);
    }
    EXPECT_EQ(spawner->spawn_unit("enemy", kind("lapsi", "Lapsi"), at, goblin(), ""), nullptr);
    EXPECT_EQ(spawner->spawn_unit("ally", kind("lapsi", "Lapsi"), at, goblin(), ""), nullptr);
    // The bound is shared by both alliances, and the two refused calls never reached the factory.
    EXPECT_EQ(made, static_cast<int>(ground));
    // The player's own summons are bounded by the player's limits, not by the floor's.
    EXPECT_NE(spawner->spawn_unit("ally", kind("wolf", "Wolf"), at, player(), ""), nullptr);
    // A new floor starts afresh.
    level = &services().current->new_level();
    level->tile(0, 0)->kind = TileType::GROUND;
    level->join_ground(level->tile_ref(0, 0));
    // The new floor needs its own summoner, as the first goblin belongs to the old level. With one
    // ground tile the bound is 1, so this single summon just fits.
    auto g = std::make_unique<KindUnit>(kind("goblin", "Goblin"));
    g->object_type = "enemy";
    Unit& other = *level->get(level->add_unit(std::move(g)));
    EXPECT_NE(spawner->spawn_unit("enemy", kind("lapsi", "Lapsi"), level->tile_ref(0, 0), other, ""), nullptr);
}

TEST_F(SpawnTest, AnOccupiedTileGivesNoUnitAndNoLine) {
    const TileRef at = level->tile_ref(1, 1);
    ASSERT_NE(spawner->spawn_unit("enemy", kind("rat", "Rat"), at, goblin(), ""), nullptr);
    // Taken after the first summon, so that its own log line is not counted against the refused
    // one.
    const size_t lines = log().size();
    EXPECT_EQ(spawner->spawn_unit("enemy", kind("rat", "Rat"), at, goblin(), ""), nullptr);
    EXPECT_EQ(log().size(), lines);
    EXPECT_EQ(events.spawns.size(), 1u);
}

TEST_F(SpawnTest, TheEnemyFactoryPlacesASummonedUnitOnFreeGroundOnly) {
    // The factory under test reaches the level through this small world, which supplies nothing
    // else of its own.
    struct World : UnitWorld {
        Level* lv = nullptr;
        Level* level() const override { return lv; }
    } world;
    world.lv = level;
    level->tile(9, 9)->kind = TileType::WALL;
    level->leave_ground(level->tile_ref(9, 9));
    // Only the factory is set, so spawning also has to work without type lists or a rebuild hook.
    SpawnHooks h;
    h.create_unit = enemy_factory(world);
    Spawner sp(services(), h);
    UnitType wolf = kind("wolf", "Wolf");
    wolf.hp = 12;
    const TileRef at = level->tile_ref(6, 2);
    Unit* u = sp.spawn_unit("ally", wolf, at, player(), "");
    // The factory makes an Enemy even for the ally side; the alliance shows only in the list the
    // unit joins.
    ASSERT_NE(dynamic_cast<Enemy*>(u), nullptr);
    EXPECT_EQ(level->resident(at), u);
    EXPECT_EQ(u->residence, at);
    EXPECT_EQ(u->HP, 12);
    EXPECT_TRUE(level->in_allies(u->self));
    EXPECT_EQ(u->type()->abilities.front(), "Summoned");
    EXPECT_EQ(sp.spawn_unit("enemy", wolf, at, player(), ""), nullptr);                        // taken
    EXPECT_EQ(sp.spawn_unit("enemy", wolf, level->tile_ref(9, 9), player(), ""), nullptr);  // a wall
    EXPECT_EQ(events.spawns.size(), 1u);
}

TEST(Amplification, DustAlwaysElsewhereFromTheSecondCycleAfterDayZero) {
    struct Case {
        const char* land;
        double cycle;
        int64_t day;
        bool marked;
    };
    // Away from dust both conditions must hold: cycle 2 on day 0 is unmarked and on day 1 marked.
    // A cycle of 1.9 does not round up to 2.
    const Case cases[] = {{"dust", 1, 0, true},   {"quelm", 1, 5, false}, {"quelm", 2, 0, false},
                          {"quelm", 2, 1, true},  {"void", 3.9, 2, true}, {"void", 1.9, 2, false}};
    for (const Case& c : cases) {
        UnitType u = kind("rat", "Rat");
        // The kind is changed in place and returned by reference, so the caller's own record
        // carries the mark.
        UnitType& same = compose_amplification(u, c.land, c.cycle, c.day);
        EXPECT_EQ(&same, &u);
        EXPECT_EQ(!u.abilities.empty() && u.abilities.front() == "Amplification", c.marked)
            << c.land << " " << c.cycle << " " << c.day;
    }
}

TEST_F(SpawnTest, EnemiesTakeTheRunsAmplification) {
    services().settings->set("cycle_unlocked", 3);
    // Cycle 2 and day 3 meet both conditions, so the mark is due whatever land the run is in.
    services().settings->set("cycle_current", 2);
    services().world->day = 3;
    Unit* u = spawner->spawn_unit("enemy", kind("rat", "Rat"), level->tile_ref(1, 2), goblin(), "");
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->type()->abilities.front(), "Amplification");
}

// ---- speech --------------------------------------------------------------------------

class SpeechTest : public SpawnTest {
protected:
    std::vector<std::pair<std::string, std::string>> popups;
    SpeechPopup popup = [this](const Unit&, const std::string& c, const std::string& t) { popups.emplace_back(c, t); };
    std::optional<UnitType> boss() {
        UnitType b = kind("lich", "Lich");
        b.phrase = {"Kneel", "Rot", "Return"};
        return b;
    }
    // Each call adds another unit, owned by the level, so the reference ends with the level's
    // data.
    KindUnit& speaker(const std::string& speechtype = "") {
        UnitType k = kind("cultist", "[color=#c0c0c0]Cultist[/color]");
        k.speech = true;
        k.speechtype = speechtype;
        auto u = std::make_unique<KindUnit>(k);
        return static_cast<KindUnit&>(*level->get(level->add_unit(std::move(u))));
    }
};

TEST_F(SpeechTest, SilentUnlessTheKindSpeaksAndTheBossHasPhrases) {
    Rng rng(1);
    std::optional<UnitType> mute_boss = boss();
    mute_boss->phrase.clear();
    EXPECT_EQ(get_speech(goblin(), boss(), rng), "...");       // the kind does not speak
    EXPECT_EQ(get_speech(speaker(), std::nullopt, rng), "...");  // no boss on this map tile
    EXPECT_EQ(get_speech(speaker(), mute_boss, rng), "...");   // a boss without phrases
    // Where get_speech answers "...", create_speech returns an empty string and shows nothing.
    EXPECT_EQ(create_speech(services(), speaker(), mute_boss, popup), "");
    EXPECT_TRUE(popups.empty());
    EXPECT_TRUE(log().empty());
}

TEST_F(SpeechTest, EveryPhraseOfTheBossCanBeSpoken) {
    Rng rng(9);
    std::set<std::string> heard;
    // The fixed seed makes the 200 draws the same on every run. The set drops repeats, and
    // comparing it whole also proves that "..." never came up.
    for (int i = 0; i < 200; ++i) heard.insert(get_speech(speaker(), boss(), rng));
    EXPECT_EQ(heard, (std::set<std::string>{"Kneel", "Rot", "Return"}));
}

TEST_F(SpeechTest, PopupAndLogLine) {
    // The phrase is drawn at random, so the expected popup and log line are built from the
    // returned text.
    const std::string said = create_speech(services(), speaker("hisses"), boss(), popup);
    ASSERT_FALSE(said.empty());
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].first, "[color=#c0a0e0]");
    EXPECT_EQ(popups[0].second, "'" + said + "'");
    EXPECT_EQ(log().back(), "[color=#c0a0e0]The [color=#c0c0c0]Cultist[/color] hisses '" + said + "'");

    const std::string plain = create_speech(services(), speaker(), boss(), popup);
    // An empty speechtype must leave one space before the quote, not two.
    EXPECT_EQ(log().back(), "[color=#c0a0e0]The [color=#c0c0c0]Cultist[/color] '" + plain + "'");
}

TEST_F(SpeechTest, NothingOutsideALevel) {
    // The kind is copied into a unit outside the level before the level is cleared, so the speaker
    // outlives it.
    KindUnit standalone(speaker().kind);
    services().current->clear_level_data();
    EXPECT_EQ(create_speech(services(), standalone, boss(), popup), "");
    EXPECT_TRUE(popups.empty());
}

}  // namespace
}  // namespace quelm
