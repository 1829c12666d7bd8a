// The invocation labels the events raise: deaths and kills, dodges and blocks, dreams,
// pickups, the Gilded Dead and a corroded enemy's step.
#include "rules/routers.h"
#include "rules_fixture.h"

namespace quelm::rules_test {
namespace {

// Checks which invocation labels a board event raises, and in which order. An event is fired
// through the router inside a helper that returns only the labels recorded during that call, and
// the result is compared as a whole list, so an extra or missing label fails too. The death cases
// rebuild the board each time, while the remaining events share one board and build on each
// other's changes.
class ChargeLabels : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        fresh();
    }
    // '@' the player, 'A' and 'F' enemies next to and two away from it, 'G' far off, 'n'
    // an ally named Ant further off.
    void fresh() {
        // The new level drops whatever earlier events did to the old one, and the unit table is
        // emptied so that the letters refer to the newly drawn units.
        level = &services().current->new_level();
        units.clear();
        draw({"@AF.....G", ".........", "n........"});
        for (auto& [c, unit] : units) unit->HP = unit->HP_max = 1000;
        // The name is what the "+ant kill" case relies on.
        u('n').name = "Ant";
    }
    // Clears the record first, so labels raised during preparation do not count.
    std::vector<std::string> calls_of(const std::function<void()>& event) {
        invokes.calls.clear();
        event();
        return invokes.calls;
    }
};

TEST_F(ChargeLabels, DeathsAndKills) {
    struct Case {
        const char* what;
        char dying, killer;  // ' ' for no killer
        std::function<void()> setup;
        std::vector<std::string> calls;
    };
    // Distance decides the kill labels: A at one tile gives the adjacent one, F at two tiles is in
    // range but non adjacent, and G at eight gives neither. The kill labels proper need the player
    // as killer; the ant's kill has only its own.
    const std::vector<Case> cases = {
        {"the player kills next to itself", 'A', '@', {},
         {"+enemy death", "+enemy death adjacent", "+enemy death in range", "+kill", "-kill"}},
        {"the player kills two tiles off", 'F', '@', {},
         {"+enemy death", "+enemy death in range", "+kill", "-kill", "+kill non adjacent", "-kill non adjacent"}},
        {"under Bloodrage", 'A', '@', [&] { u('@').Buffs.push_back(buff("Bloodrage", u('@'), u('@'), 3)); },
         {"+enemy death", "+enemy death adjacent", "+enemy death in range", "+kill", "-kill", "+kill while bloodrage",
          "-kill while bloodrage"}},
        {"an ant kills far off", 'G', 'n', {}, {"+ant kill", "+enemy death"}},
        {"no killer, on grass", 'G', ' ', [&] { level->tile(8, 0)->tileset = "ninhurs"; },
         {"+enemy death", "+kill on grass"}},
        {"a boss", 'G', ' ', [&] { u('G').kind = UnitType{.boss = true}; }, {"+enemy death", "+kill boss"}},
        {"an ally, enemies left", 'n', 'A', {}, {"-ally death", "+ally death"}},
    };
    for (const Case& c : cases) {
        // The board must be rebuilt before the setup runs, or the setup would be lost. The setups
        // look their units up when called, so they reach the new ones.
        fresh();
        if (c.setup) c.setup();
        Unit* killer = c.killer == ' ' ? nullptr : &u(c.killer);
        EXPECT_EQ(calls_of([&] { events->on_death(u(c.dying), killer); }), c.calls) << c.what;
    }
}

// Dodge and block raise a label only when the player is the second unit passed; with the roles
// swapped the list stays empty. Clearing the enemies comes last because the earlier checks need
// them.
TEST_F(ChargeLabels, DodgeBlockDreamPickupGildedAndDudar) {
    EXPECT_EQ(calls_of([&] { events->dodge(u('A'), u('@'), nullptr); }), std::vector<std::string>{"+dodge"});
    EXPECT_TRUE(calls_of([&] { events->dodge(u('@'), u('A'), nullptr); }).empty());
    EXPECT_EQ(calls_of([&] { events->block(u('A'), u('@'), nullptr, 5); }), std::vector<std::string>{"+block"});
    EXPECT_TRUE(calls_of([&] { events->block(u('@'), u('A'), nullptr, 5); }).empty());
    EXPECT_EQ(calls_of([&] { events->apply_buff(buff("Dream", u('A'), u('@'), 2)); }),
              std::vector<std::string>{"+dreaming"});
    Item axe;
    EXPECT_EQ(calls_of([&] { events->pickup(axe); }), std::vector<std::string>{"+pickup"});
    u('G').name = "Gilded Dead";
    EXPECT_EQ(calls_of([&] { events->spawn(u('G'), "enemy"); }), std::vector<std::string>{"+gilded"});
    // The corroded F raises a label by stepping, while A, without Corrosion, moves silently below.
    u('F').Buffs.push_back(buff("Corrosion", u('F'), u('@'), 2));
    EXPECT_EQ(calls_of([&] { events->move(u('F'), u('F').residence, level->tile_ref(3, 1)); }),
              std::vector<std::string>{"+dudar step"});
    EXPECT_TRUE(calls_of([&] { events->move(u('A'), u('A').residence, level->tile_ref(1, 1)); }).empty());
    // No dream charge once the level is clear.
    level->Enemies.clear();
    EXPECT_TRUE(calls_of([&] { events->apply_buff(buff("Dream", u('@'), u('@'), 2)); }).empty());
}

}  // namespace
}  // namespace quelm
