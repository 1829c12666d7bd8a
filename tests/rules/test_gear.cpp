// Gear that changes with its bearer: weapon upgrades at each glory level, items reshaped
// as they are picked up, and the starting gear reshaped as a run begins.
#include <functional>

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

TEST_F(GearRows, NihangUpgradesTheWieldedWeaponAtEveryLevel) {
    give({"Nihang"});
    p().weapon_main = weapon("Sword", 5);
    events->levelup(p());
    EXPECT_EQ(p().weapon_main->dmg, 7);
    EXPECT_EQ(log().back(), "[color=#c0c0c0]You upgrade your [color=#c0a070]Sword[/color] [color=#ff8030]+20 Hit[/color] "
                            "[color=#707070]to 70");
    EXPECT_EQ(p().weapon_main->name, "[color=#a08080]Abdi-blessed[/color] [color=#c0a070]Sword[/color]");
    events->levelup(p());
    EXPECT_EQ(p().weapon_main->dmg, 9);
    EXPECT_EQ(p().weapon_main->name, "[color=#a08080]Abdi-blessed[/color] [color=#c0a070]Sword[/color]");
    EXPECT_NE(log().back().find("Abdi-blessed[/color] [color=#c0a070]Sword[/color] [color=#ff8030]+20 Hit"), std::string::npos);

    // Only an off-hand weapon: that one; no weapon at all: nothing.
    p().weapon_main.reset();
    p().weapon_off = shield();
    events->levelup(p());
    EXPECT_EQ(p().weapon_off->dmg, 3);
    p().weapon_off.reset();
    const size_t lines = log().size();
    events->levelup(p());
    EXPECT_EQ(log().size(), lines);
    EXPECT_TRUE(services().engine->queue_effects.empty());
}

TEST_F(GearRows, AnrothUpgradesBothHandsHealsAndPurgesWhileNoPowerIsLearned) {
    give({"Nihang", "Anroth"});
    p().weapon_main = weapon("Mace", 3, "blunt");
    p().weapon_off = shield();
    p().HP = 60;
    p().Buffs = {buff("Bleed", p(), u('E'), 3), buff("Grace", p(), p(), 3)};
    events->levelup(p());
    // Nihang first, on the main weapon: 3 + 2, then Anroth's 10 on both hands.
    EXPECT_EQ(p().weapon_main->dmg, 15);
    EXPECT_EQ(p().weapon_main->arm, 100);
    EXPECT_EQ(p().weapon_off->dmg, 11);
    EXPECT_EQ(p().weapon_off->arm, 140);
    EXPECT_EQ(p().weapon_off->name, "[color=#309fbf]Anrothic[/color] [color=#c0a070]Buckler[/color]");
    EXPECT_TRUE(logged("[color=#c0c0c0]You upgrade your [color=#c0a070]Buckler[/color] [color=#ff8030]+100 Hit[/color] / "
                       "[color=#5050ff]+100 Block[/color] [color=#707070]to 110 Hit / 140 Block[/color]"))
        << testing::PrintToString(log());
    // The purge of the foreign buff runs before the heal; the player's own Grace stays.
    EXPECT_EQ(queue(), (std::vector<std::string>{"remove_buff Anroth", "heal Anroth"}));
    EXPECT_EQ(services().engine->queue_effects.back().amount, 40);
    EXPECT_EQ(services().engine->queue_effects.front().buff->title, "Bleed");

    // A learned power of any element: Anroth does nothing at all.
    services().engine->queue_effects.clear();
    services().sheet->ELEMENTS = {"Fire"};
    give({"Anroth"});
    events->levelup(p());
    EXPECT_EQ(p().weapon_main->dmg, 15);
    EXPECT_TRUE(services().engine->queue_effects.empty());
}

TEST_F(GearRows, PickupsAreReshapedByThePlayersTraits) {
    p().STR = 7;
    struct Case {
        std::string what;
        std::vector<std::string> traits;
        Item item;
        std::function<void(const Item&)> check;
        bool counted;
    };
    const std::vector<Case> cases = {
        {"no trait", {}, weapon("Sword", 5), [](const Item& i) { EXPECT_EQ(i.name, "[color=#c0a070]Sword[/color]"); }, false},
        {"Mardok on a helm", {"Mardok"}, armour("Bronze Helm", "head", 3),
         [](const Item& i) {
             EXPECT_EQ(i.name, "[color=#ff8030]Helm of Mardok[/color] [color=#707070](Bronze Helm)[/color]");
             EXPECT_EQ(i.rumor, "[color=#d09050]Bronze Helm[/color] transformed by Mordok...");
             EXPECT_EQ(i.weight, 10);
             EXPECT_EQ(i.sprite, "Pev_Sprite/Armor/MardokHelm.png");
         },
         false},
        {"Mardok then Dumuzi on a helm", {"Mardok", "Dumuzi"}, armour("Bronze Helm", "head", 1),
         [](const Item& i) {
             EXPECT_EQ(i.name, "[color=#d09000]Gilded Helm[/color] [color=#707070](Helm of Mardok (Bronze Helm))[/color]");
             EXPECT_EQ(i.sprite, "Pev_Sprite/Armor/GildedHead.png");
             EXPECT_EQ(i.item_class, "dumuzi");
             EXPECT_EQ(i.arm, 120);
             EXPECT_EQ(i.inflex, 3);
         },
         true},
        {"Dumuzi on light armour", {"Dumuzi"}, armour("Cloth Skirt", "leg", 1),
         [](const Item& i) { EXPECT_EQ(i.name, "[color=#d09050]Cloth Skirt[/color]"); }, false},
        {"Dumuzi on heavy bracers", {"Dumuzi"}, armour("Iron Bracers", "arm", 4),
         [](const Item& i) {
             EXPECT_EQ(i.name, "[color=#d09000]Gilded Bracers[/color] [color=#707070](Iron Bracers)[/color]");
             EXPECT_EQ(i.rumor, "[color=#d09050]Iron Bracers[/color] transformed by Dumuzi...");
         },
         true},
        {"Strijela on a bow", {"Strijela"}, weapon("Bow", 4, "pierce", 4), [](const Item& i) { EXPECT_EQ(i.aoe, 2); }, false},
        {"Strijela on a sword", {"Strijela"}, weapon("Sword", 4), [](const Item& i) { EXPECT_EQ(i.aoe, 1); }, false},
        {"Virya on a piercing sword", {"Virya"}, weapon("Rapier", 6, "pierce"),
         [](const Item& i) { EXPECT_EQ(i.name, "[color=#c0a070]Rapier[/color]"); }, false},
        {"Virya on a slashing sword", {"Virya"}, weapon("Sabre", 6),
         [](const Item& i) {
             EXPECT_EQ(i.name, "[color=#c03090]Mighty Blade[/color] [color=#707070](Sabre)[/color]");
             EXPECT_EQ(i.rumor, "[color=#c0a070]Sabre[/color] reforged by Vyranism...");
             EXPECT_EQ(i.dmg, 12);
             EXPECT_EQ(i.weight, 4);
             EXPECT_EQ(i.size, 7);
             EXPECT_EQ(i.aoe, 2);
         },
         true},
        {"Pallas on a ranged shield", {"Pallas"}, shield(3),
         [](const Item& i) {
             EXPECT_EQ(i.name, "[color=#ff7070]Hoplon[/color] [color=#707070](Buckler)[/color]");
             EXPECT_EQ(i.proj_art, "Pev_Sprite/Proj/Hoplon.png");
             EXPECT_EQ(i.dmg, 2);
             EXPECT_EQ(i.arm, 80);
             EXPECT_EQ(i.size, 6);
         },
         true},
        {"Pallas on a melee shield", {"Pallas"}, shield(1), [](const Item& i) { EXPECT_EQ(i.proj_art, "none"); }, true},
        {"Ihra on greaves", {"Ihra"}, armour("Greaves", "leg", 5),
         [](const Item& i) {
             EXPECT_EQ(i.name, "[color=#60a0d0]Ihranic Gem[/color] [color=#707070](Greaves)[/color]");
             EXPECT_EQ(i.rumor, "[color=#d09050]Greaves[/color] transformed by your Sublime Body...");
             EXPECT_EQ(i.weight, 1);
             EXPECT_EQ(i.inflex, 0);
         },
         true},
        {"Virya then Oros on a slashing sword", {"Virya", "Oros"}, weapon("Sabre", 6),
         [](const Item& i) {
             EXPECT_EQ(i.name,
                       "[color=#8040a0]Shimmering Orb[/color] [color=#707070](Mighty Blade (Sabre))[/color]");
             EXPECT_EQ(i.range, 2);
             EXPECT_EQ(i.dmgtype, "astral");
             EXPECT_EQ(i.weight, 1);
             EXPECT_EQ(i.dmg, 12);
             EXPECT_EQ(i.item_class, "oros");
             EXPECT_EQ(i.proj_art, "Pev_Sprite/Proj/Proj_Astral.png");
         },
         true},
        {"Oros on a chestplate", {"Oros"}, armour("Cuirass", "chest", 6),
         [](const Item& i) {
             EXPECT_EQ(i.name, "[color=#8040a0]Vestige[/color] [color=#707070](Cuirass)[/color]");
             EXPECT_EQ(i.sprite, "Pev_Sprite/Armor/OrosChest.png");
             EXPECT_EQ(i.resist.at("astral"), 10);
             EXPECT_EQ(i.weight, 1);
         },
         true},
    };
    for (const Case& c : cases) {
        give(c.traits);
        invokes.calls.clear();
        Item item = c.item;
        events->pickup(item);
        SCOPED_TRACE(c.what);
        c.check(item);
        const std::vector<std::string> charges =
            c.counted ? std::vector<std::string>{"+pickup", "+transform item"} : std::vector<std::string>{"+pickup"};
        EXPECT_EQ(invokes.calls, charges);
    }
}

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

TEST_F(StartingGear, AGloryLevelUpgradesTheWeaponOnce) {
    const Trait* nihang = services().tables->generic_table.trait_data.find("Nihang");
    ASSERT_NE(nihang, nullptr);
    player->abilities["Nihang"] = *nihang;
    player->weapon_main = weapon("Sword", 5);
    player->update_traits();
    services().settings->set("auto_level", 1);
    player->level_up();
    EXPECT_EQ(player->weapon_main->dmg, 7);
    EXPECT_EQ(player->weapon_main->name, "[color=#a08080]Abdi-blessed[/color] [color=#c0a070]Sword[/color]");
}

}  // namespace
}  // namespace quelm::rules_test
