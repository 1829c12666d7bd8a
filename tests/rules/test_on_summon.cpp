// What a summoner's traits queue as it summons: each rule's records in the order they run,
// and what a summon costs the kin-callers that feed it with their own life.
#include "rules/routers.h"
#include "rules/traits/registry.h"
#include "rules_fixture.h"

namespace quelm::rules_test {
namespace {

using Lines = std::vector<std::string>;

class OnSummon : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        draw({"@....", ".a...", ".....", "....E", "....F"});
    }
    // The records the summon queued, first run first, each as "name <msg>".
    Lines queued_in_order() {
        Lines out;
        for (const Action& a : services().engine->queue_effects) out.insert(out.begin(), a.name + " <" + a.msg + ">");
        return out;
    }
    const Action& first_queued() { return services().engine->queue_effects.back(); }
    UnitType kind(const std::string& title) {
        UnitType t;
        t.title = title;
        t.hp = 10;
        return t;
    }
    void summon(Unit& by, const UnitType& k, const std::string& side = "ally") {
        services().engine->queue_effects.clear();
        events->summon(side, k, level->tile_ref(2, 2), by, "");
    }
};

TEST_F(OnSummon, EachTraitQueuesItsRecords) {
    struct Case {
        std::string trait;
        double level, base;
        Lines queued;
        double number;  // the first record's damage, duration or amount
    };
    const std::vector<Case> cases = {
        {"Ormjarl", 1, 0, {"magic_damage_targets_range <Ormjarl>"}, 100},
        {"IceShah", 1, 0, {"change_tileset_in_area <>"}, 0},
        {"Slime", 2, 0, {"buff_targets_in_range <Slime>"}, 10},
        {"MinionFeast", 3, 0, {"magic_damage_target <MinionFeast>", "buff_targets_in_range <MinionFeast>"}, 15},
        {"Vineform", 2, 0, {"add_buff <Vineform>"}, 4},
        {"SnakeCharmer", 1, 0, {"buff_targets_in_range <SnakeCharmer>"}, 7},  // as long as its Dexterity
        {"VileCoup", 1, 0, {"magic_damage_tiles_in_path_to_targets_in_range <VileCoup>"}, 35},
        {"Ninhurs", 1, 0, {"change_tileset_in_area <>"}, 0},
        {"StaffDruid", 1, 0, {"magic_damage_target_closest <StaffDruid>"}, 50},
        {"EarthMage", 1, 0, {"buff_tiles_in_range <EarthMage>"}, 5},
        {"FulminantCult", 3, 0, {"add_buff <FulminantCult>"}, 3},
        {"StarCult", 2, 0, {"add_buff <StarCult>"}, 2},
        {"StaffStasis", 1, 0, {"add_buff <StaffStasis>"}, 1},
        {"GroveCult", 2, 15, {"heal <GroveCult>"}, 30},
        {"Arsonist", 1, 0, {"magic_damage_tiles_in_path_to_targets_in_range <Arsonist>"}, 75},
        {"FlameCult", 2, 0, {"magic_damage_tiles_in_path_to_targets_in_range <FlameCult>"}, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trait);
        RuleUnit& p = u('@');
        p.trait_memory.clear();
        p.WIL = 20;
        p.DEX = 7;
        p.add_trait(c.trait, c.level);
        p.trait_memory[c.trait].base = c.base;
        summon(p, kind("skeleton"));
        ASSERT_EQ(queued_in_order(), c.queued);
        const Action& a = first_queued();
        const double n = a.buff ? double(a.buff->duration) : a.name == "heal" ? a.amount : a.damage;
        EXPECT_DOUBLE_EQ(n, c.number);
        if (a.name == "change_tileset_in_area") {
            EXPECT_EQ(a.tile_target, level->tile_ref(2, 2));  // around the new unit's tile
            EXPECT_EQ(a.effect_range, 1);
            EXPECT_EQ(a.effect_sprite, "none");
        }
    }
}

TEST_F(OnSummon, RulesThatLookAtTheBoard) {
    RuleUnit& p = u('@');
    p.WIL = 20;
    // Oozemancy counts the oozes already at the player's side; the new one is not yet there.
    p.add_trait("Oozemancy", 1);
    summon(p, kind("ooze"));
    EXPECT_TRUE(queued_in_order().empty());
    u('a').kind = kind("ooze");
    add("b", "ally", 0, 2).kind = kind("ooze");
    summon(p, kind("ooze"));
    ASSERT_EQ(queued_in_order(), Lines{"magic_damage_targets_range <Oozemancy>"});
    EXPECT_DOUBLE_EQ(first_queued().damage, 40);
    EXPECT_EQ(first_queued().number_of_targets, 3);
    p.trait_memory.clear();

    // A Liturgist's priest brings a worshipper while a foe is left; with none, nothing.
    p.add_trait("Liturgist");
    UnitType priest = kind("acolyte");
    priest.tags = {"[color=#8050f0]Priest[/color]"};
    summon(p, kind("skeleton"));
    EXPECT_TRUE(queued_in_order().empty());
    summon(p, priest);
    EXPECT_EQ(queued_in_order(), Lines{"summon <Liturgist>"});
    level->Enemies.clear();
    summon(p, priest);
    EXPECT_TRUE(queued_in_order().empty());
}

TEST_F(OnSummon, WardedFoesFlareWhenThePlayerSummons) {
    u('E').add_trait("Warding", 1, "Warding");
    u('F').add_trait("Warding", 1, "Warding of Oz");
    summon(u('@'), kind("skeleton"));
    EXPECT_EQ(queued_in_order(), (Lines{"add_buff <Warding>", "add_buff <Warding of Oz>"}));
    EXPECT_EQ(first_queued().target, u('E').self);
    EXPECT_EQ(first_queued().buff->title, "Inflame");
    EXPECT_EQ(first_queued().buff->duration, 2);
    summon(u('a'), kind("skeleton"));  // an ally's summon stirs no ward
    EXPECT_TRUE(queued_in_order().empty());
}

// The kin-callers pay for every summon with their own life, once however many of the five they
// hold; the player holding the same traits pays nothing.
TEST_F(OnSummon, KinCallersPayWithTheirOwnLife) {
    struct Case {
        Lines traits;
        Lines queued;
        double share;
    };
    const std::vector<Case> cases = {
        {{"VariLapsi"}, {"magic_damage_target <Varikorpus>"}, 0.1},
        {{"VariGore", "VariLapsi", "VariTaggla"}, {"magic_damage_target <Varikorpus>"}, 0.1},
        {{"VariOkokorpus"}, {"magic_damage_target <Varikorpus>"}, 0.3},
        {{"VariOkopodBeast"}, {"magic_damage_target <Varikorpus>"}, 0.03},
        {{"VariOkopod", "VariOkokorpus"}, {"magic_damage_target <Varikorpus>", "magic_damage_target <Varikorpus>"}, 0.1},
    };
    RuleUnit& e = u('E');
    e.HP = e.HP_max = 400;
    e.dmgtype = "blood";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.traits.front());
        e.trait_memory.clear();
        for (const std::string& t : c.traits) e.add_trait(t);
        summon(e, kind("lapsi"), "enemy");
        ASSERT_EQ(queued_in_order(), c.queued);
        const Action& a = first_queued();
        EXPECT_EQ(a.target, e.self);
        EXPECT_DOUBLE_EQ(a.damage, c.share * 400);
        EXPECT_EQ(a.damage_type, "blood");
        EXPECT_EQ(a.effect_sprite, "Blood");
    }
    RuleUnit& p = u('@');
    p.WIL = 20;
    p.add_trait("VariOkokorpus");
    p.add_trait("VariLapsi");
    summon(p, kind("lapsi"));
    EXPECT_TRUE(queued_in_order().empty());
}

// End to end: a Dancing Flesh calling its kin every turn bleeds itself dry instead of filling the floor.
TEST_F(OnSummon, TheCostLandsOnTheSummoner) {
    RuleUnit& e = u('E');
    e.HP = e.HP_max = 100;
    e.dmgtype = "blunt";
    e.add_trait("VariLapsi");
    summon(e, kind("lapsi"), "enemy");
    drain();
    EXPECT_DOUBLE_EQ(e.HP, 90);
}

}  // namespace
}  // namespace quelm::rules_test
