// Gear that changes with its bearer: the starting gear reshaped as a run begins.
#include "core/ui_state.h"
#include "rules/gear_reshaping.h"
#include "spawn_fixture.h"

namespace quelm::rules_test {
namespace {

Item weapon(const std::string& name, double dmg, const std::string& dmgtype = "slash", double range = 1) {
    Item i;
    i.title = "test_weapon";
    i.type = "weapon";
    i.position = "weapon";
    i.name = "[color=#c0a070]" + name + "[/color]";
    i.rumor = "A plain thing";
    i.sprite = "Pev_Sprite/Weapons/plain.png";
    i.dmg = dmg;
    i.dmgtype = dmgtype;
    i.range = range;
    i.weight = 2;
    i.arm = 0;
    return i;
}
Item shield(double range = 1) {
    Item i = weapon("Buckler", 1, "blunt", range);
    i.shield = true;
    i.arm = 40;
    return i;
}
Item armour(const std::string& name, const std::string& position, double weight) {
    Item i;
    i.title = "test_armour";
    i.type = "armor";
    i.position = position;
    i.name = "[color=#d09050]" + name + "[/color]";
    i.sprite = "Pev_Sprite/Armor/plain.png";
    i.weight = weight;
    i.arm = 20;
    i.inflex = 2;
    return i;
}

class GearRows : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        draw({"@E..", "....", "...."});
        services().sheet->ELEMENTS.clear();
    }
    RuleUnit& p() { return u('@'); }
    void give(const std::vector<std::string>& traits) {
        p().trait_memory.clear();
        for (const std::string& t : traits) p().add_trait(t, 1, "[color=#ffff50]" + t + "[/color]");
    }
    std::vector<std::string> queue() {
        std::vector<std::string> out;
        for (const Action& a : services().engine->queue_effects)
            out.push_back(a.name + " " + a.msg + (a.item ? " " + a.item->name : ""));
        return out;
    }
};

TEST_F(GearRows, TheStartingGearIsReshapedOnceWithItsPopUps) {
    give({"Virya", "Pallas", "Ihra"});
    Item main = weapon("Spear", 4, "pierce", 2), off = shield(), legs = armour("Greaves", "leg", 3);
    main.weight = 2;
    reshape_starting_gear(kit(), p(), &main, &off, &legs);
    EXPECT_EQ(main.name, "[color=#c03090]Mighty Blade[/color] [color=#707070](Spear)[/color]");
    EXPECT_EQ(main.rumor, "[color=#c0a070]Spear[/color] reforged by [color=#c03090]Viryanism[/color]...");
    EXPECT_EQ(main.dmgtype, "slash");
    EXPECT_EQ(main.range, 1);
    EXPECT_EQ(main.dmg, 10);
    EXPECT_EQ(main.weight, 5);
    // The shield is a weapon too: first the blade, then the Hoplon over it.
    EXPECT_EQ(off.name, "[color=#ff7070]Hoplon[/color] [color=#707070](Mighty Blade (Buckler))[/color]");
    EXPECT_EQ(off.dmg, 20);
    EXPECT_EQ(legs.sprite, "Pev_Sprite/Armor/IhranicGem.png");
    // One pop-up per reshaping, the last pushed first; no charge moves.
    EXPECT_EQ(queue().size(), 4u);
    EXPECT_EQ(queue().front(), "display_item  " + legs.name);
    EXPECT_EQ(queue().back(), "display_item  [color=#c03090]Mighty Blade[/color] [color=#707070](Buckler)[/color]");
    EXPECT_TRUE(invokes.calls.empty());

    Item strong = weapon("Greatsword", 12);
    strong.weight = 9;
    give({"Virya"});
    virya_starting(kit(), p(), strong);
    EXPECT_EQ(strong.dmg, 12);
    EXPECT_EQ(strong.weight, 9);
}

// The level entry of the game's own player reshapes what it wears, on the first floor of a
// new run only.
class StartingGear : public BoardUnitsTest {};

TEST_F(StartingGear, OnlyTheFirstFloorOfANewRunReshapesTheWornGear) {
    struct Case {
        std::string what, land;
        int64_t day, floor;
        bool reshaped;
    };
    const std::vector<Case> cases = {
        {"first floor of day 0", "quelm", 0, 1, true},
        {"a later day", "quelm", 1, 1, false},
        {"a later floor", "quelm", 0, 2, false},
        {"the Path of Dust", "dust", 0, 1, false},
    };
    const Trait* virya = services().tables->generic_table.trait_data.find("Virya");
    ASSERT_NE(virya, nullptr);
    for (const Case& c : cases) {
        new_board();
        in_cycle(1, c.day, c.land, c.floor);
        player->abilities["Virya"] = *virya;
        player->weapon_main = weapon("Spear", 4, "pierce");
        player->update_traits();
        player->update();
        services().engine->queue_effects.clear();
        services().ui->inv_glow = false;
        events->enter_level(*player, player->residence);
        EXPECT_EQ(player->weapon_main->name.starts_with("[color=#c03090]Mighty Blade[/color]"), c.reshaped) << c.what;
        // The entry starts the engine, whose first step may already show the pop-up.
        bool shown = services().ui->inv_glow;
        for (const Action& a : services().engine->queue_effects) shown = shown || a.name == "display_item";
        EXPECT_EQ(shown, c.reshaped) << c.what;
    }
}

}  // namespace
}  // namespace quelm::rules_test
