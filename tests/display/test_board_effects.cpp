// Board effects and text pop-ups on a headless scene tree: lifetimes, sounds, drift,
// settings, fallback art, and a long level that must not leak nodes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/board_effects.h"
#include "board/enemy.h"
#include "board/services_unit_world.h"
#include "core/current_level.h"
#include "core/level.h"
#include "core/outbox.h"
#include "core/services.h"
#include "core/settings.h"
#include "platform/headless/null_canvas.h"
#include "support/test_game.h"

namespace quelm {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class BoardEffectsTest : public TestGame {
protected:
    void SetUp() override {
        TestGame::SetUp();
        services().settings->set("floating_text", true);
        services().settings->set("short_animation", false);
        fx = std::make_unique<BoardEffects>(services(), tree.root());
        fx->play_sound = [this](const std::string& n) { sounds.push_back(n); };
        watching = std::make_unique<Outbox::Reader>(*services().outbox);
    }
    void TearDown() override {
        watching.reset();
        fx.reset();
        tree.flush_frees();
        TestGame::TearDown();
    }
    // What the game told the board since the last frame, shown as a level screen does;
    // sounds heard outside the board (windows) are heard here too.
    void tell() {
        for (const OutboxEvent& e : services().outbox->take()) {
            if (e.kind == OutboxEvent::Kind::sound) sounds.push_back(e.name);
            else fx->show(e);
        }
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            tell();
            tree.update(kFrame);
            tree.flush_frees();
        }
    }
    // Frames until one animation has played through at the normal speed, and a little more.
    static int animation_frames() {
        return int(EffectAnimated::kFrames / EffectAnimated::kFps / kFrame) + 3;
    }
    EffectAnimated* only_animated() {
        EffectAnimated* found = nullptr;
        for (auto& c : fx->layer()->children())
            if (auto* e = dynamic_cast<EffectAnimated*>(c.get()); e && !e->is_going()) {
                EXPECT_EQ(found, nullptr) << "more than one animated effect";
                found = e;
            }
        return found;
    }

    SceneTree tree;
    std::unique_ptr<BoardEffects> fx;
    std::unique_ptr<Outbox::Reader> watching;
    std::vector<std::string> sounds;
};

TEST_F(BoardEffectsTest, LayerSitsAtTheBoardOffsetAndGoesWithItsMaker) {
    Node* layer = fx->layer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->parent(), &tree.root());
    EXPECT_EQ(layer->position, (Vec2{88, 102}));
    fx->flash_tile(TileRef{1, 2, 3});
    ASSERT_EQ(fx->live_nodes(), 1);
    EXPECT_EQ(layer->children()[0]->global_position(), (Vec2{88 + 64, 102 + 96}));
    fx.reset();
    tree.flush_frees();
    EXPECT_TRUE(tree.root().children().empty());
    frames(2);  // nothing left calls into the gone maker
}

TEST(EffectSound, TheAnimationTable) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Zap", "Zap"},       {"Ice", "Ice"},         {"Click", "Click"},       {"AFlame", "Flame"},
        {"Curse", "Flame"},   {"Wind", "Flame"},      {"Bash", "Blunt"},        {"Transform", "Summon"},
        {"Blood", "PoisonHit"}, {"YuPoison", "Ice"},  {"Bastral", "Ice"},       {"Power", "Heal"},
        {"Astral", "Zap"},    {"ZapLight", "Zap"},    {"Purge", "Zap"},         {"PsychicDark", "Psychic"},
        {"Dodge", "Miss"},    {"Block", "Hit"},       {"Shrug", "Hit"},         {"Phoenix", "Invoke"},
        {"Apophis", "Invoke"}, {"Humbaba", "Invoke"}, {"Bleed", ""},            {"CorpseRed", ""},
        {"zap", ""},          {"", ""},
    };
    for (const auto& [animation, sound] : cases) EXPECT_EQ(effect_sound(animation), sound) << animation;
}

TEST_F(BoardEffectsTest, AnimationsPlayTheirSoundThroughTheGlobalPlayer) {
    fx->create_effect_animated({0, 0}, "Bash");
    fx->create_effect_animated({0, 0}, "Bleed");  // outside the table: silent
    fx->create_effect_animated_spread({0, 0}, "Dodge");
    fx->create_effect_animated_persist(UnitRef{}, {0, 0}, "Shrug");
    EXPECT_EQ(sounds, (std::vector<std::string>{"Blunt", "Miss", "Hit"}));
}

// Names outside the old self-freeing list (bonuses, forms, most gods, data-made names) went
// on living for ever; now every temporary animation goes when it ends.
TEST_F(BoardEffectsTest, EveryTemporaryAnimationIsFreedWhenItEnds) {
    for (const char* name : {"Flame", "Power", "Transform", "Phoenix", "Hadad", "Plague", "SomeNewSpell"}) {
        fx->create_effect_animated({32, 32}, name);
        EXPECT_EQ(fx->live_nodes(), 2) << name;  // the effect and its sprite
        frames(animation_frames() - 4);
        EXPECT_EQ(fx->live_nodes(), 2) << name << " ended too soon";
        frames(4);
        EXPECT_EQ(fx->live_nodes(), 0) << name;
    }
}

TEST_F(BoardEffectsTest, AnAnimationWithoutANamePlaysNothingAndGoesAtOnce) {
    for (const char* name : {"", "none"}) {
        fx->create_effect_animated({0, 0}, name);
        EffectAnimated* e = only_animated();
        EXPECT_EQ(e, nullptr) << name;  // already on its way out
        tree.flush_frees();
        EXPECT_EQ(fx->live_nodes(), 0) << name;
    }
    EXPECT_TRUE(sounds.empty());
}

TEST_F(BoardEffectsTest, ShortAnimationsEndInHalfTheTime) {
    services().settings->set("short_animation", true);
    fx->create_effect_animated({0, 0}, "Flame");
    frames(animation_frames() / 2 + 2);
    EXPECT_EQ(fx->live_nodes(), 0);
}

TEST_F(BoardEffectsTest, OneShotJitterStaysWithinFivePixelsAndSpreadWithinFifty) {
    bool moved = false;
    for (int i = 0; i < 200; ++i) {
        fx->create_effect_animated({100, 60}, "Zap");
        EffectAnimated* e = only_animated();
        ASSERT_NE(e, nullptr);
        EXPECT_LE(std::abs(e->position.x - 100), 5);
        EXPECT_LE(std::abs(e->position.y - 60), 5);
        moved |= e->position != Vec2{100, 60};
        e->queue_free();
        tree.flush_frees();
    }
    EXPECT_TRUE(moved);
    float widest = 0;
    for (int i = 0; i < 200; ++i) {
        EffectAnimated* e = fx->create_effect_animated_spread({100, 60}, "Phoenix");
        EXPECT_LE(std::abs(e->position.x - 100), 50);
        EXPECT_LE(std::abs(e->position.y - 60), 50);
        widest = std::max(widest, std::abs(e->position.x - 100));
        e->queue_free();
        tree.flush_frees();
    }
    EXPECT_GT(widest, 5);
}

TEST_F(BoardEffectsTest, FallbackBurstWithoutASheetAndFramesWithOne) {
    NullCanvas canvas;
    fx->create_effect_animated({0, 0}, "Flame");
    frames(2);
    tree.draw(canvas);
    EXPECT_GT(canvas.count(DrawCall::Kind::Circle), 0);
    EXPECT_EQ(canvas.count(DrawCall::Kind::Texture), 0);

    canvas.clear();
    canvas.add_texture(effect_sheet("Flame"), {256, 32});
    tree.draw(canvas);
    ASSERT_EQ(canvas.count(DrawCall::Kind::Texture), 1);
    EXPECT_EQ(canvas.calls[0].text, "Pev_Sprite/Effects/Flame.png");
    EXPECT_EQ(canvas.count(DrawCall::Kind::Circle), 0);
}

// A level with one enemy in the Enemies list, for the persistent effects.
struct OneEnemy {
    explicit OneEnemy(Services& s) : world(s) {
        Level& lv = s.current->new_level();
        UnitType t;
        t.title = t.name = "Rat";
        t.hp = 50;
        ref = lv.add_unit(std::make_unique<Enemy>(world, t));
        lv.Enemies.push_back(ref);
        unit = lv.get(ref);
        unit->self = ref;
        unit->residence = lv.tile_ref(2, 3);
    }
    ServicesUnitWorld world;
    UnitRef ref;
    Unit* unit = nullptr;
};

TEST_F(BoardEffectsTest, APersistentEffectIsMadeOncePerUnitAndName) {
    OneEnemy rat(services());
    fx->create_effect_animated_persist(rat.ref, {64, 96}, "Bleed");
    rat.unit->Effects.push_back({"Bleed", false});
    // The buff ticks clear the unit's list and ask again every game turn.
    for (int turn = 0; turn < 20; ++turn) {
        rat.unit->Effects.clear();
        fx->create_effect_animated_persist(rat.ref, {64, 96}, "Bleed");
        rat.unit->Effects.push_back({"Bleed", false});
        frames(5);
    }
    EXPECT_EQ(fx->live_persistent(), 1);
    EXPECT_EQ(fx->live_nodes(), 2);
    EffectAnimated* e = only_animated();
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->temp);
    EXPECT_EQ(e->effect_name, "Bleed");
    EXPECT_EQ(e->unit, rat.ref);
    // It repeats past many finishes.
    frames(animation_frames() * 3);
    EXPECT_EQ(fx->live_persistent(), 1);
    // Another name, or another unit, is another effect.
    fx->create_effect_animated_persist(rat.ref, {64, 96}, "Burn");
    rat.unit->Effects.push_back({"Burn", false});
    EXPECT_EQ(fx->live_persistent(), 2);
}

TEST_F(BoardEffectsTest, AReleasedPersistentEffectGoesAtItsNextFinishNotAtOnce) {
    OneEnemy rat(services());
    fx->create_effect_animated_persist(rat.ref, {64, 96}, "Chill");
    rat.unit->Effects.push_back({"Chill", false});
    frames(3);
    fx->release_persistent(rat.ref, "Chill");
    rat.unit->Effects.clear();
    EffectAnimated* e = only_animated();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->temp);
    frames(animation_frames() - 8);
    EXPECT_EQ(fx->live_nodes(), 2);
    frames(8);
    EXPECT_EQ(fx->live_nodes(), 0);
}

TEST_F(BoardEffectsTest, APersistentEffectAskedAgainWhileFinishingStays) {
    OneEnemy rat(services());
    fx->create_effect_animated_persist(rat.ref, {64, 96}, "Chill");
    fx->release_persistent(rat.ref, "Chill");
    fx->create_effect_animated_persist(rat.ref, {64, 96}, "Chill");  // the buff came back
    rat.unit->Effects.push_back({"Chill", false});
    frames(animation_frames() * 2);
    EXPECT_EQ(fx->live_persistent(), 1);
    EXPECT_EQ(sounds.size(), 0u);  // "Chill" is silent; and made once anyway
}

TEST_F(BoardEffectsTest, APersistentEffectFollowsItsUnitAndEndsWhenTheUnitOrItsListDoes) {
    OneEnemy rat(services());
    Level& lv = *services().current->level();
    fx->create_effect_animated_persist(rat.ref, tile_position(rat.unit->residence), "Poise");
    rat.unit->Effects.push_back({"Poise", false});
    EffectAnimated* e = only_animated();
    const Vec2 jitter = e->jitter;
    rat.unit->residence = lv.tile_ref(5, 1);
    frames(1);
    EXPECT_EQ(e->position, (Vec2{160 + jitter.x, 32 + jitter.y}));

    // Buff gone without a release call (the game turn just cleared the list): it still ends.
    rat.unit->Effects.clear();
    frames(animation_frames() + 1);
    EXPECT_EQ(fx->live_nodes(), 0);

    // The unit leaves the lists (death): its effects end too.
    fx->create_effect_animated_persist(rat.ref, {0, 0}, "Poise");
    rat.unit->Effects.push_back({"Poise", false});
    lv.Enemies.clear();
    lv.Enemies_Dead.push_back(rat.ref);
    frames(animation_frames() + 1);
    EXPECT_EQ(fx->live_nodes(), 0);

    // A level replaced under it: the handle resolves to nothing.
    fx->create_effect_animated_persist(rat.ref, {0, 0}, "Poise");
    services().current->new_level();
    frames(animation_frames() + 1);
    EXPECT_EQ(fx->live_nodes(), 0);
}

TEST_F(BoardEffectsTest, StaticEffectsAgeByGameTurn) {
    Effect* zero = fx->create_effect({0, 0}, 0, "Pev_Sprite/TraitIcons/aoe.png");
    Effect* two = fx->create_effect({32, 0}, 2, "Pev_Sprite/TraitIcons/aoe.png");
    ASSERT_TRUE(zero && two);
    EXPECT_TRUE(zero->is_in_group("effect"));
    NodeRef z = zero->ref(), t = two->ref();
    frames(200);  // time alone ages nothing
    EXPECT_EQ(fx->live_nodes(), 2);
    fx->age_effects();
    tree.flush_frees();
    EXPECT_FALSE(z);
    ASSERT_TRUE(t);
    EXPECT_EQ(two->duration, 1);
    fx->age_effects();
    tree.flush_frees();
    ASSERT_TRUE(t);
    EXPECT_EQ(two->duration, 0);
    fx->age_effects();
    tree.flush_frees();
    EXPECT_FALSE(t);
    EXPECT_EQ(fx->live_nodes(), 0);
}

TEST_F(BoardEffectsTest, AProjectileFliesAndFreesItselfWhenItLands) {
    fx->effect_proj("Pev_Sprite/Proj/Proj_Pilum.png", {0, 0}, {128, 64}, 45);
    ASSERT_EQ(fx->live_nodes(), 2);  // the projectile and its flight
    auto* p = dynamic_cast<Effect*>(fx->layer()->children()[0].get());
    ASSERT_NE(p, nullptr);
    NodeRef ref = p->ref();
    EXPECT_TRUE(p->flying);
    EXPECT_FLOAT_EQ(p->rotation_deg, 45);
    EXPECT_EQ(p->texture, "Pev_Sprite/Proj/Proj_Pilum.png");
    frames(6);  // 0.1 s: about half way
    ASSERT_TRUE(ref);
    EXPECT_NEAR(p->position.x, 64, 12);
    EXPECT_NEAR(p->position.y, 32, 12);
    frames(7);
    EXPECT_FALSE(ref);
    EXPECT_EQ(fx->live_nodes(), 0);
    // The game turns that follow find nothing to free again.
    fx->age_effects();
    fx->age_effects();
    tree.flush_frees();
    EXPECT_EQ(fx->live_nodes(), 0);
}

// Two game turns can pass within one flight: the turn frees it, and the flight's own end
// must not free it a second time.
TEST_F(BoardEffectsTest, AProjectileFreedByTheGameTurnMidFlightIsFreedOnce) {
    for (bool flush_between : {false, true}) {
        fx->effect_proj("Pev_Sprite/Proj/Proj_Zap.png", {0, 0}, {320, 0}, 0);
        NodeRef ref = fx->layer()->children()[0]->ref();
        frames(2);
        fx->age_effects();  // duration 1 -> 0
        if (flush_between) tree.flush_frees();
        fx->age_effects();  // freed
        fx->age_effects();  // and again: nothing more to do
        tree.update(kFrame);  // the flight cannot step under a going node
        tree.flush_frees();
        EXPECT_FALSE(ref);
        frames(30);
        EXPECT_EQ(fx->live_nodes(), 0);
    }
}

TEST_F(BoardEffectsTest, FloatingTextDriftsFadesAndIsRecorded) {
    const uint64_t game_next = Rng(services().rng).next_u64();
    int lo_x = 0, hi_x = 0, lo_y = 0, hi_y = 0;
    for (int i = 0; i < 300; ++i) {
        fx->spawn_text_popup({100, 200}, "12", "[color=#ff0000]");
        auto* p = dynamic_cast<TextPopup*>(fx->layer()->children().back().get());
        ASSERT_NE(p, nullptr);
        const int dx = int(p->position.x) - 100, dy = int(p->position.y) - 200;
        lo_x = std::min(lo_x, dx), hi_x = std::max(hi_x, dx), lo_y = std::min(lo_y, dy), hi_y = std::max(hi_y, dy);
        p->queue_free();
        tree.flush_frees();
    }
    EXPECT_EQ(lo_x, -20);
    EXPECT_EQ(hi_x, 20);
    EXPECT_EQ(lo_y, -60);
    EXPECT_EQ(hi_y, 0);
    EXPECT_EQ(Rng(services().rng).next_u64(), game_next) << "drift must not draw from the game's generator";

    const auto texts = fx->take_floating();
    ASSERT_EQ(texts.size(), BoardEffects::kFloatingKept);  // the oldest fell off
    EXPECT_EQ(texts[0], "[color=#ff0000]12[/color]");
    EXPECT_TRUE(fx->take_floating().empty());

    fx->spawn_text_popup({0, 0}, "Teleport", "[color=#8080ff]");
    auto* p = dynamic_cast<TextPopup*>(fx->layer()->children().back().get());
    EXPECT_EQ(p->text(), "[color=#8080ff]Teleport[/color]");
    EXPECT_FLOAT_EQ(p->opacity, 1);
    frames(1);
    EXPECT_FLOAT_EQ(p->opacity, 1.f - 2.f / 75.f);
    frames(72);  // count 74
    ASSERT_EQ(fx->live_nodes(), 1);
    frames(1);
    EXPECT_EQ(fx->live_nodes(), 0);
}

TEST_F(BoardEffectsTest, SpeechOutlivesPlainTextBy225Frames) {
    fx->spawn_text_popup({0, 0}, "3", "[color=#ffffff]");
    TextPopup* speech = fx->spawn_speech_popup({0, 0}, "Grr!", "[color=#ffff00]");
    ASSERT_NE(speech, nullptr);
    EXPECT_TRUE(speech->speech);
    EXPECT_EQ(speech->count_max, 300);
    EXPECT_EQ(speech->z, 100);
    NodeRef s = speech->ref();
    frames(74);
    EXPECT_EQ(fx->live_nodes(), 1);
    frames(224);
    ASSERT_TRUE(s);
    frames(1);
    EXPECT_FALSE(s);
}

TEST_F(BoardEffectsTest, FloatingTextOffHidesNumbersButNotSpeech) {
    services().settings->set("floating_text", false);
    fx->spawn_text_popup({0, 0}, "12", "[color=#ff0000]");
    EXPECT_EQ(fx->live_nodes(), 0);
    EXPECT_TRUE(fx->take_floating().empty());
    fx->spawn_speech_popup({0, 0}, "Hss", "[color=#ffff00]");
    EXPECT_EQ(fx->live_nodes(), 1);
    EXPECT_EQ(fx->take_floating(), (std::vector<std::string>{"[color=#ffff00]Hss[/color]"}));
    // Windows' own pop-ups show whatever the setting.
    Node& window = tree.root().add<Node>("Window");
    TextPopup* w = spawn_text_popup_context(services(), window, {10, 10}, "+1", "[color=#00ff00]");
    EXPECT_EQ(w->parent(), &window);
}

TEST_F(BoardEffectsTest, WindowAnimationsSitAboveTheWindowWithoutJitter) {
    Node& window = tree.root().add<Node>("Window");
    EffectAnimated* e = create_effect_animated_ui_context(services(), window, {40, 50}, "Click");
    EXPECT_EQ(e->parent(), &window);
    EXPECT_EQ(e->position, (Vec2{56, 66}));
    EXPECT_EQ(e->z, 2000);
    tell();  // a window's sound goes out with the game's
    EXPECT_EQ(sounds, (std::vector<std::string>{"Click"}));
    frames(animation_frames());
    EXPECT_TRUE(window.children().empty());
}

// A level of 1,000 game turns: units gain and lose buffs with animations (some outside the
// old self-freeing list), every turn shows hits, bonuses, projectiles and numbers, and
// turns come at uneven frame gaps. Once the first cycles' speech (300 frames, longer than
// a cycle) overlaps the later ones, the live node count must come back to the same value
// at the same points of every cycle.
TEST_F(BoardEffectsTest, AThousandGameTurnsKeepTheNodeCountFlat) {
    ServicesUnitWorld world(services());
    Level& lv = services().current->new_level();
    std::vector<Enemy*> units;
    for (int i = 0; i < 4; ++i) {
        UnitType t;
        t.title = t.name = "Rat" + std::to_string(i);
        t.hp = 1000;
        UnitRef r = lv.add_unit(std::make_unique<Enemy>(world, t));
        lv.Enemies.push_back(r);
        auto* e = static_cast<Enemy*>(lv.get(r));
        e->self = r;
        e->residence = lv.tile_ref(i + 1, 2);
        units.push_back(e);
    }
    auto buff = [](const std::string& name, const std::string& animation, int64_t duration) {
        Buff b;
        b.title = b.name = name;
        b.animation = animation;
        b.duration = duration;
        return b;
    };
    constexpr int kCycle = 10;
    std::vector<int> samples, mid_samples, persistent_mid;
    for (int turn = 0; turn < 1000; ++turn) {
        const int phase = turn % kCycle;
        if (phase == 0)
            for (size_t i = 0; i < units.size(); ++i) {
                units[i]->Buffs.push_back(buff("Bleeding", "Bleed", 3));
                units[i]->Buffs.push_back(buff("Regen", "Regenerate", 6));  // not a self-freeing name
                if (i % 2) units[i]->Buffs.push_back(buff("Blessed", "Phoenix", 8));
            }
        // The game turn: the units' buff ticks, the clean-up, the ageing.
        for (Enemy* u : units) {
            u->buffs_tick();
            world.just_erase(*u);
        }
        tell();
        fx->age_effects();
        for (Enemy* u : units) {
            fx->create_effect_animated(tile_position(u->residence), phase % 2 ? "Power" : "Slash");
            fx->spawn_text_popup(tile_position(u->residence), std::to_string(turn), "[color=#ff0000]");
        }
        fx->effect_proj("Pev_Sprite/Proj/Proj_Pilum.png", {0, 0}, {96, 64}, 30);
        fx->create_effect_animated_spread({64, 64}, "Hadad");
        fx->flash_tile(lv.tile_ref(phase, 0));
        if (phase == 7) fx->spawn_speech_popup({32, 32}, "Squeak", "[color=#ffff00]");
        // Sometimes the next turn comes within a frame or two, sometimes after a while.
        frames(phase == 3 || phase == 4 ? 1 : (phase == 9 ? 90 : 8));
        if (phase == 2) {
            mid_samples.push_back(fx->live_nodes());
            persistent_mid.push_back(fx->live_persistent());
        }
        if (phase == kCycle - 1) samples.push_back(fx->live_nodes());
        (void)fx->take_floating();
    }
    ASSERT_EQ(samples.size(), 100u);
    for (size_t i = 3; i < samples.size(); ++i) {
        ASSERT_EQ(samples[i], samples[2]) << "cycle " << i;
        ASSERT_EQ(mid_samples[i], mid_samples[2]) << "cycle " << i;
    }
    // One persistent effect per unit and buff animation while the buffs last: 2 + 2 + 3 + 3.
    for (int n : persistent_mid) ASSERT_EQ(n, 10);

    for (Enemy* u : units) {
        u->Buffs.clear();
        world.just_erase(*u);
    }
    tell();
    fx->age_effects();
    fx->age_effects();
    frames(400);
    EXPECT_EQ(fx->live_nodes(), 0);
}

}  // namespace
}  // namespace quelm
