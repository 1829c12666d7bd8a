/*
 * Checks what buffs do to a unit: the damage they push each tick, the spreading of Plague, and the
 * showing and releasing of their animations. Tick functions hand their actions to a sink, which
 * the tests collect and compare in pushing order. Animation functions keep records in the unit's
 * Effects and tell an outbox about them, and the tests hold the two against each other. Most
 * boards are built by hand; the last test takes its Plague record from the game's own tables.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

#include "core/buff_queries.h"
#include "core/level.h"
#include "platform/console.h"
#include "platform/rng.h"
#include "support/outbox_recorder.h"
#include "test_stat_mods_unit.h"

namespace quelm {
namespace {

using testing::ModsUnit;

// What the board was told to show.
struct RecordingEffects {
    // Must stay above the recorder, which is built from it.
    Outbox box;
    test::OutboxRecorder told{box};
    std::vector<std::string> persisted() const { return told.names(OutboxEvent::Kind::persistent); }
    std::vector<std::string> released() const { return told.names(OutboxEvent::Kind::release); }
};

struct Board {
    Level level{3};
    std::vector<Action> pushed;
    // Captures this, so a copied or moved Board would still push into the old one's list. Build it
    // in place and leave it there.
    ActionSink push = [this](Action a) { pushed.push_back(std::move(a)); };
    // The reference is taken before the pointer is moved into the level. The unit itself stays
    // where it is on the heap, so the reference holds for as long as the level keeps the unit. A
    // side other than "Allies" is treated as the enemy's.
    ModsUnit& add(const std::string& side) {
        auto p = std::make_unique<ModsUnit>();
        p->object_type = side == "Allies" ? "ally" : "enemy";
        ModsUnit& u = *p;
        UnitRef r = level.add_unit(std::move(p));
        (side == "Allies" ? level.Allies : level.Enemies).push_back(r);
        return u;
    }
};

// The default animation "none" means that nothing is shown for the buff.
Buff make_buff(const std::string& name, int64_t d, const std::string& anim = "none", bool form = false) {
    Buff b;
    b.title = b.name = name;
    b.duration = d;
    b.animation = anim;
    b.form = form;
    return b;
}

struct Blow {
    double damage;
    const char* type;
    const char* sprite;
    const char* cause;
};

struct TickCase {
    const char* buff;
    int64_t duration;
    bool master_scorch;
    std::vector<Blow> blows;  // in pushing order
};

// GoogleTest finds this by argument lookup and uses it to print the parameter of a failing case,
// so it has to stay in the namespace of TickCase.
void PrintTo(const TickCase& c, std::ostream* os) {
    *os << c.buff << " " << c.duration << (c.master_scorch ? " MasterScorch" : "");
}

class BuffTickDamage : public ::testing::TestWithParam<TickCase> {};

TEST_P(BuffTickDamage, PushesItsBlowsFromTheSource) {
    const TickCase& c = GetParam();
    Board b;
    ModsUnit& victim = b.add("Enemies");
    ModsUnit& caster = b.add("Allies");
    if (c.master_scorch) victim.add_trait("MasterScorch", 1);
    // Its duration of 9 differs from the 4 in the table below, so the expected 40 proves that
    // damage follows the duration passed in and not the record's.
    const Buff plague = make_buff("Plague", 9);
    // A std::string, because comparing the const char* with a literal would compare addresses and
    // not text.
    const std::string name = c.buff;
    if (name == "Sickness") buff_queries::poison(c.duration, victim, caster.self, b.push);
    if (name == "Plague") buff_queries::plague(c.duration, victim, caster.self, b.level, &plague, b.push, nullptr);
    if (name == "Scorch") buff_queries::burn(c.duration, victim, caster.self, b.push);

    // Plague also pushes its spread, which has a test of its own, so only the damage is kept here.
    std::vector<Action> damage;
    for (const Action& a : b.pushed)
        if (a.name == "magic_damage_target") damage.push_back(a);
    // Has to stop the test on a mismatch, since the loop indexes the expected blows by the
    // position of the pushed ones.
    ASSERT_EQ(damage.size(), c.blows.size());
    for (size_t i = 0; i < damage.size(); ++i) {
        EXPECT_DOUBLE_EQ(damage[i].damage, c.blows[i].damage) << i;
        EXPECT_EQ(damage[i].damage_type, c.blows[i].type) << i;
        EXPECT_EQ(damage[i].effect_sprite, c.blows[i].sprite) << i;
        EXPECT_EQ(damage[i].msg, c.blows[i].cause) << i;
        EXPECT_EQ(damage[i].target, victim.self);
        EXPECT_EQ(damage[i].caster, caster.self);
    }
}

const Blow kFire190{190, "fire", "Flame", "Scorch"}, kFire200{200, "fire", "Flame", "Scorch"},
    kFire450{450, "fire", "Flame", "Scorch"};
// Sickness deals 5 for each turn left, and at 0 it still pushes a blow of 0. Plague deals 10 a
// turn twice, once as poison and once as death. Scorch deals 10 a turn, with one more blow for
// each full 20 turns: 19 gives one of 190, 20 gives two of 200, and 45 gives three of 450.
// MasterScorch on the victim leaves no blow at all.
INSTANTIATE_TEST_SUITE_P(
    Table, BuffTickDamage,
    ::testing::Values(TickCase{"Sickness", 4, false, {{20, "poison", "PoisonHit", "Sickness"}}},
                      TickCase{"Sickness", 0, false, {{0, "poison", "PoisonHit", "Sickness"}}},
                      TickCase{"Plague", 4, false,
                               {{40, "poison", "PoisonHit", "Plague"}, {40, "death", "Curse", "Plague"}}},
                      TickCase{"Scorch", 19, false, {kFire190}},
                      TickCase{"Scorch", 20, false, {kFire200, kFire200}},
                      TickCase{"Scorch", 45, false, {kFire450, kFire450, kFire450}},
                      TickCase{"Scorch", 45, true, {}}));

TEST(BuffTicks, PlagueSpreadsToItsOwnSideAndRunsFirst) {
    Board b;
    ModsUnit& ally = b.add("Allies");
    ModsUnit& enemy = b.add("Enemies");
    Buff record = make_buff("Plague", 5, "PlagueCloud");
    record.harmful = true;
    record.msg = "old cause";
    // The source passed in is the enemy both times, yet the spread must name the sick unit as
    // caster, target and source, and use that unit's side. The ally's round is the one that tells
    // these apart.
    for (ModsUnit* u : {&ally, &enemy}) {
        // Without this the second round would also count the first round's three actions.
        b.pushed.clear();
        buff_queries::plague(4, *u, enemy.self, b.level, &record, b.push, nullptr);
        ASSERT_EQ(b.pushed.size(), 3u);
        const Action& spread = b.pushed.back();  // pushed last: the queue runs it first
        EXPECT_EQ(spread.name, "buff_tiles_in_range");
        EXPECT_EQ(spread.msg, "Plague spread");
        EXPECT_EQ(spread.caster, u->self);
        EXPECT_EQ(spread.effect_sprite, "Plague");
        EXPECT_EQ(spread.effect_range, 1);
        EXPECT_EQ(spread.alliance, u == &ally ? "Allies" : "Enemies");
        ASSERT_TRUE(spread.buff.has_value());
        EXPECT_EQ(spread.buff->name, "Plague");
        EXPECT_EQ(spread.buff->duration, 4);
        EXPECT_EQ(spread.buff->target, u->self);
        EXPECT_EQ(spread.buff->source, u->self);
        EXPECT_TRUE(spread.buff->harmful);
    }
    EXPECT_EQ(record.duration, 5);  // the table's record is untouched
}

TEST(BuffTicks, PlagueWithoutItsRecordStillDamagesAndSaysSo) {
    Board b;
    ModsUnit& u = b.add("Enemies");
    Console console;
    console.set_echo(false);
    // Without a record there is nothing to spread, so two actions come instead of three, and the
    // console gets a warning. The second call below must not add another, or a long illness would
    // fill the console.
    buff_queries::plague(3, u, u.self, b.level, nullptr, b.push, &console);
    ASSERT_EQ(b.pushed.size(), 2u);
    EXPECT_EQ(b.pushed[0].name, "magic_damage_target");
    EXPECT_EQ(b.pushed[1].name, "magic_damage_target");
    EXPECT_EQ(console.warn_count(), 1);
    buff_queries::plague(3, u, u.self, b.level, nullptr, b.push, &console);
    EXPECT_EQ(console.warn_count(), 1);  // once
}

TEST(BuffTicks, PersistentAnimationOncePerNameNeverForForms) {
    Board b;
    ModsUnit& u = b.add("Allies");
    RecordingEffects fx;
    buff_queries::check(u, make_buff("Freeze", 3, "IceAura"), &fx.box);
    buff_queries::check(u, make_buff("Chill", 2, "IceAura"), &fx.box);  // same animation
    // A form is drawn through the other entry point and still makes no persistent effect, although
    // it has an animation.
    buff_queries::just_draw(u, make_buff("Batform", 5, "BatAura", true), &fx.box);
    buff_queries::check(u, make_buff("Dull", 5), &fx.box);  // no animation
    EXPECT_EQ(fx.persisted(), std::vector<std::string>{"IceAura"});
    ASSERT_EQ(u.Effects.size(), 1u);
    EXPECT_EQ(u.Effects[0].effect_name, "IceAura");
    // Game turns go by: the effect is not made again.
    for (int turn = 0; turn < 5; ++turn) buff_queries::check(u, make_buff("Freeze", 3, "IceAura"), &fx.box);
    EXPECT_EQ(fx.persisted().size(), 1u);
}

TEST(BuffTicks, JustEraseReleasesStaleAnimationsAndDropsSpentBuffs) {
    Board b;
    ModsUnit& u = b.add("Allies");
    RecordingEffects fx;
    // Two buffs share an animation and only one of them is live, so dropping Freeze must not take
    // "IceAura" away from Chill.
    u.Buffs = {make_buff("Freeze", 0, "IceAura"), make_buff("Chill", 2, "IceAura"), make_buff("Doom", 0, "Skull")};
    // Spent buffs are checked as well, so both animations have a record before the erase.
    for (const Buff& buff : u.Buffs) buff_queries::check(u, buff, &fx.box);
    ASSERT_EQ(u.Effects.size(), 2u);
    buff_queries::just_erase(u, &fx.box);
    // "IceAura" still shows Chill; "Skull" has no live buff.
    ASSERT_EQ(u.Effects.size(), 1u);
    EXPECT_EQ(u.Effects[0].effect_name, "IceAura");
    EXPECT_EQ(fx.released(), std::vector<std::string>{"Skull"});
    EXPECT_EQ(u.get_buff_names(), std::vector<std::string>{"Chill"});
    // Now the last buff showing "IceAura" is spent, so its effect is released too. The earlier
    // release of "Skull" must not be told a second time.
    u.Buffs[0].duration = 0;
    buff_queries::just_erase(u, &fx.box);
    EXPECT_TRUE(u.Effects.empty());
    EXPECT_TRUE(u.Buffs.empty());
    EXPECT_EQ(fx.released(), (std::vector<std::string>{"Skull", "IceAura"}));
}

TEST(BuffTicks, HeadlessKeepsTheSameRecords) {
    Board b;
    ModsUnit& u = b.add("Allies");
    // A null outbox means nobody is watching. The unit's own records must still come and go as
    // they do with one, and a repeated check must not double them.
    buff_queries::check(u, make_buff("Freeze", 3, "IceAura"), nullptr);
    buff_queries::check(u, make_buff("Freeze", 3, "IceAura"), nullptr);
    ASSERT_EQ(u.Effects.size(), 1u);
    EXPECT_FALSE(u.Effects[0].temp);
    u.Buffs.clear();
    buff_queries::just_erase(u, nullptr);
    EXPECT_TRUE(u.Effects.empty());
}

}  // namespace
}  // namespace quelm

namespace quelm {
namespace {

// Counts the board's live persistent elements per unit and animation, as the outbox
// tells them.
struct CountingEffects {
    Outbox box;
    test::OutboxRecorder told{box};
    // Keyed by unit and animation, since several units can show the same animation at once.
    std::map<std::pair<uint32_t, std::string>, int> live;
    int created = 0;
    // How many events have been counted so far. follow() goes on from here, so calling it each
    // turn does not count old events again.
    size_t read = 0;
    void follow() {
        const auto& ev = told.events();
        for (; read < ev.size(); ++read) {
            const OutboxEvent& e = ev[read];
            if (e.kind == OutboxEvent::Kind::persistent) {
                ++live[{e.unit.index, e.name}];
                ++created;
            } else if (e.kind == OutboxEvent::Kind::release && --live[{e.unit.index, e.name}] == 0) {
                // Entries that reach zero are removed, so the map's size is the number of elements
                // on show. A release that nothing had created would leave -1 behind, which the
                // test's check for exactly 1 catches.
                live.erase({e.unit.index, e.name});
            }
        }
    }
};

TEST(BuffTicks, ThousandTurnsKeepOneElementPerShownAnimation) {
    Level level(5);
    std::vector<testing::ModsUnit*> units;
    for (int i = 0; i < 6; ++i) {
        auto p = std::make_unique<testing::ModsUnit>();
        // The raw pointer is taken before the level becomes the owner; it is good for as long as
        // the level keeps the unit.
        units.push_back(p.get());
        level.Allies.push_back(level.add_unit(std::move(p)));
    }
    CountingEffects fx;
    Rng rng(11);
    const char* anims[] = {"IceAura", "FireAura", "Skull"};
    for (int turn = 0; turn < 1000; ++turn) {
        for (testing::ModsUnit* u : units) {
            // About one chance in four per unit and turn. With three animations to draw from,
            // buffs on one unit often overlap and share one.
            if (rng.randi_range(1, 4) == 1) {  // a buff applied now and then
                Buff b = make_buff("B", rng.randi_range(1, 6), anims[rng.index(3)]);
                u->Buffs.push_back(b);
                buff_queries::just_draw(*u, b, &fx.box);
            }
            // The unit's tick: spent buffs go, the rest count down and are checked.
            std::erase_if(u->Buffs, [](const Buff& b) { return b.duration <= 0; });
            // A buff with 1 turn left falls to 0 here and is still checked; the erase below then
            // drops it, along with its animation if no other buff shows it.
            for (Buff& b : u->Buffs) {
                --b.duration;
                buff_queries::check(*u, b, &fx.box);
            }
            buff_queries::just_erase(*u, &fx.box);  // the unit's update
            // A set, so buffs sharing an animation count once, just as the unit should hold one
            // effect for them.
            std::set<std::string> shown;
            for (const Buff& b : u->Buffs) shown.insert(b.animation);
            ASSERT_EQ(u->Effects.size(), shown.size()) << "turn " << turn;
        }
        size_t expected = 0;
        for (testing::ModsUnit* u : units) expected += u->Effects.size();
        // Brings the count up to date with this turn's events before it is compared with the
        // units' own records.
        fx.follow();
        ASSERT_EQ(fx.live.size(), expected) << "turn " << turn;
        for (const auto& [key, n] : fx.live) ASSERT_EQ(n, 1);
    }
    // Buffs are applied in roughly 1500 of the 6000 unit turns, and a showing starts with one of
    // these, so the count stays well under 3000.
    EXPECT_LT(fx.created, 6 * 1000 / 2);  // made once per showing, not once per turn
    for (testing::ModsUnit* u : units) {
        // With no buffs left, the erase must release whatever is still shown, which leaves the
        // count of live elements empty.
        u->Buffs.clear();
        buff_queries::just_erase(*u, &fx.box);
    }
    fx.follow();
    EXPECT_TRUE(fx.live.empty());
}

}  // namespace
}  // namespace quelm

#include "core/data_tables.h"
#include "support/test_game.h"

namespace quelm {
namespace {

class BuffTicksInGame : public TestGame {};

TEST_F(BuffTicksInGame, PlagueSpreadsACopyOfTheTableRecord) {
    const Buff* record = services().tables->buff("Plague");
    // Stops the test here, as the record is read through this pointer below.
    ASSERT_NE(record, nullptr);
    Level level(4);
    auto p = std::make_unique<testing::ModsUnit>();
    testing::ModsUnit& u = *p;
    level.Enemies.push_back(level.add_unit(std::move(p)));
    std::vector<Action> pushed;
    buff_queries::plague(6, u, u.self, level, record, [&](Action a) { pushed.push_back(std::move(a)); },
                      &services().console);
    // Two blows and then the spread, which is therefore at index 2. Title and animation must match
    // the table's record, while the duration is the 6 passed to the call.
    ASSERT_EQ(pushed.size(), 3u);
    ASSERT_TRUE(pushed[2].buff.has_value());
    EXPECT_EQ(pushed[2].buff->title, record->title);
    EXPECT_EQ(pushed[2].buff->animation, record->animation);
    EXPECT_EQ(pushed[2].buff->duration, 6);
    EXPECT_EQ(pushed[2].alliance, "Enemies");
}

}  // namespace
}  // namespace quelm
