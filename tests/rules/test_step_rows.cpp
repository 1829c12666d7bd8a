// What a step sets off besides the move itself.
#include "rules/routers.h"
#include "rules_fixture.h"

namespace quelm::rules_test {
namespace {

// Calls the move and wait routers directly on a small drawn board and checks the actions they
// leave in the engine's queue_effects. Nothing here drains that queue, so the tests see what was
// queued, not its effect on the units. New actions go to the front, so index 0 is the newest and
// expected lists read backwards in time. The tests that loop over cases reuse one unit, so they
// clear the queue and the unit's traits before each step.
class StepRowsTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        draw({"@a...", ".....", "..AB.", "....."});
    }
    void step(Unit& mover) {
        TileRef from = mover.residence;
        TileRef to = level->tile_ref(from.x, from.y + 1);
        EventMove::check_move(kit(), mover, from, to);
    }
    std::vector<Action>& q() {
        // The vector is static and refilled on each call, so q()[0] reads the queue as it stands
        // now, and a reference kept from an earlier call changes with it.
        static std::vector<Action> out;
        out.assign(services().engine->queue_effects.begin(), services().engine->queue_effects.end());
        return out;
    }
};

TEST_F(StepRowsTest, WalkingWearsDownPoiseAndMeditate) {
    struct Case {
        std::string buff;
        int64_t duration;
        bool champion;
        int range;
        int64_t loss;
    };
    // The losses fit a quarter of the duration for Poise and half for Meditate, both rounded down:
    // 8 gives 2, 3 gives 0, 7 gives 3, 1 gives 0. A loss of 0 still queues a reduce_buff; -1
    // stands for no action at all, as for a Champion with range 1.
    const std::vector<Case> cases = {
        {"Poise", 3, false, 1, 0}, {"Poise", 8, false, 1, 2},  {"Poise", 8, true, 1, -1},
        {"Poise", 8, true, 3, 2},  {"Meditate", 1, false, 1, 0}, {"Meditate", 7, false, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buff + " " + std::to_string(c.duration));
        services().engine->queue_effects.clear();
        RuleUnit& m = u('a');
        m.Buffs = {buff(c.buff, m, m, c.duration)};
        m.trait_memory.clear();
        if (c.champion) m.add_trait("Champion");
        m.range = c.range;
        step(m);
        if (c.loss < 0) {
            EXPECT_TRUE(q().empty());
            continue;
        }
        ASSERT_EQ(q().size(), 1u);
        EXPECT_EQ(q()[0].name, "reduce_buff");
        EXPECT_EQ(q()[0].duration, c.loss);
        EXPECT_EQ(q()[0].msg, "Stepping");
    }
}

TEST_F(StepRowsTest, EntangleAndBleedHurtInTheNameOfWhoeverAppliedThem) {
    RuleUnit& m = u('A');
    // The third argument is the unit that applied the buff, and the damage must carry it as
    // caster. Both damages fit 5 per turn left: Entangle 2 gives 10, Bleed 3 gives 15. The buffs
    // are met in worn order, so Entangle's action is the oldest, at index 2.
    m.Buffs = {buff("Entangle", m, u('@'), 2), buff("Bleed", m, u('a'), 3), buff("Dream", m, m, 4)};
    step(m);
    ASSERT_EQ(q().size(), 3u);
    EXPECT_EQ(q()[2].name, "magic_damage_target");
    EXPECT_EQ(q()[2].caster, u('@').self);
    EXPECT_DOUBLE_EQ(q()[2].damage, 10);
    EXPECT_EQ(q()[2].damage_type, "pierce");
    EXPECT_EQ(q()[1].caster, u('a').self);
    EXPECT_DOUBLE_EQ(q()[1].damage, 15);
    EXPECT_EQ(q()[1].msg, "Bleed");
    EXPECT_EQ(q()[0].name, "remove_buff");
    services().engine->queue_effects.clear();
    m.add_trait("MasterEntangle");
    m.add_trait("Damunja");
    // The first step's remove_buff was cleared without running, so the unit still wears its three
    // buffs; with the two traits, one action is left of three.
    step(m);
    EXPECT_EQ(q().size(), 1u);
}

TEST_F(StepRowsTest, TraitRowsCountWhatTheyFindWhenTheyFire) {
    struct Case {
        std::string trait;
        double level;
        std::vector<std::string> want;  // name and damage, newest first
    };
    RuleUnit& m = u('a');
    m.speed = 7;
    m.weight = 4;
    // Kerjata's 14 is twice the speed of 7, and Kendo at level 3 queues three attacks. The
    // add_buff actions never run, so no case leaves a buff behind for the next.
    const std::vector<Case> cases = {
        {"Swipe", 1, {"hit_targets_range 0", "hit_targets_range 0"}},
        {"Kerjata", 2,
         {"add_buff 0", "magic_damage_tiles_in_path_to_targets_in_range 14",
          "magic_damage_tiles_in_path_to_targets_in_range 14"}},
        {"Trample", 1, {"magic_damage_tiles_in_range 29"}},
        {"Kendo", 3, {"attack_targets 0", "attack_targets 0", "attack_targets 0"}},
        {"Tengri", 1, {}},
        {"Windblade", 1, {"add_buff 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trait);
        services().engine->queue_effects.clear();
        m.trait_memory.clear();
        m.add_trait(c.trait, c.level);
        step(m);
        std::vector<std::string> got;
        for (const Action& a : q()) got.push_back(a.name + " " + number_text(a.damage));
        EXPECT_EQ(got, c.want);
    }
    // Windblade only while no Windstrike is carried; the player tramples by weight alone.
    services().engine->queue_effects.clear();
    m.trait_memory.clear();
    m.add_trait("Windblade");
    m.Buffs = {buff("Windstrike", m, m, 1)};
    step(m);
    EXPECT_TRUE(q().empty());
    u('@').add_trait("Trample");
    u('@').weight = 4;
    step(u('@'));
    ASSERT_FALSE(q().empty());
    EXPECT_DOUBLE_EQ(q()[0].damage, 40);
}

TEST_F(StepRowsTest, SeekersJumpToTheTileThePlayerLeavesAndThenAttack) {
    u('A').add_trait("Seeker", 1, "Seek");
    u('B').add_trait("Gati", 1, "G");
    // Taken before the step, because the jump must aim at the tile being left.
    const TileRef from = u('@').residence;
    step(u('@'));
    std::vector<std::string> got;
    for (const Action& a : q()) got.push_back(a.name + " " + a.msg);
    // Newest first: B's repulsion, then A's jump, then A's strike.
    EXPECT_EQ(got, (std::vector<std::string>{"add_buff G", "teleport Seek", "attack_extra Seeker"}));
    EXPECT_EQ(q()[1].tile_target, from);
    EXPECT_EQ(q()[1].unit, u('A').self);
    EXPECT_EQ(q()[2].defender, u('@').self);
    EXPECT_EQ(last_line(), "[color=#c0c0c0]You take a step");
}

}  // namespace
}  // namespace quelm::rules_test

namespace quelm::rules_test {
namespace {

class WaitRowsTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        draw({"@a...", ".....", "..AB.", "....."});
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        // Damage and duration are added to give one number per action: a reduce_buff of 2 turns
        // prints 2, a hit for 10 prints 10.
        for (const Action& a : services().engine->queue_effects)
            out.push_back(a.name + " " + number_text(a.damage + double(a.duration)) + " <" + a.msg + ">");
        return out;
    }
};

TEST_F(WaitRowsTest, RestingBuffsAndTheFirstTraitsComeAheadOfTheGameTurnRows) {
    RuleUnit& m = u('a');
    // Oldest first, Charge 5 loses 2 and Evasion 1 loses 0, half rounded down; then Freeze 2 deals
    // 10. The expected tail lists these in reverse, behind the two Arbestus strikes.
    m.Buffs = {buff("Charge", m, m, 5), buff("Evasion", m, m, 1), buff("Freeze", m, u('A'), 2)};
    m.add_trait("Arbestus", 1, "Arb");  // one hand, bare: two strikes
    m.add_trait("Intabah", 1, "Int");
    m.add_trait("Kairos_Sash", 1, "Sash");
    EventMove::check_wait(kit(), m);
    const std::vector<std::string> got = names();
    // Six entries keep the front apart from the last five and make end() - 5 valid; the game-turn
    // actions between them are left open.
    ASSERT_GE(got.size(), 6u);
    EXPECT_EQ(got.front(), "add_buff 0 <Int>");  // after the game-turn run, so newest
    const std::vector<std::string> tail(got.end() - 5, got.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"hit_targets_range 0 <Arb>", "hit_targets_range 0 <Arb>",
                                              "magic_damage_target 10 <Freeze>", "reduce_buff 0 <Standing still>",
                                              "reduce_buff 2 <Standing still>"}));
    EXPECT_TRUE(logged("[color=#c07070]Sash performs your 'game turn' actions..."));
}

TEST_F(WaitRowsTest, EnemiesAnswerOnlyThePlayersStandStill) {
    u('A').add_trait("Prescience", 1, "Pre");
    u('B').add_trait("Gati", 1, "G");
    EventMove::check_wait(kit(), u('a'));
    // An empty queue here also means the list below comes from the player's wait alone, with no
    // clearing in between.
    EXPECT_TRUE(names().empty());
    EventMove::check_wait(kit(), u('@'));
    EXPECT_EQ(names(), (std::vector<std::string>{"add_buff 0 <G>", "add_buff 0 <Pre>"}));
    EXPECT_EQ(services().engine->queue_effects.front().buff->target, u('B').self);
}

}  // namespace
}  // namespace quelm::rules_test
