// The player unit: glory levels and gains, intervention, death, traits, targeting and
// the trip through the character sheet.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "board/unit_factory.h"
#include "core/level.h"
#include "support/board_fixture.h"
#include "unit_test_world.h"

namespace quelm::test {
namespace {

// One row: the state before, the gain, then what gain_xp must leave behind. records is the number
// of effects the world has received.
struct XpCase {
    double xp, needed, gain;
    int level_after;
    double xp_after, needed_after;
    size_t records;
};

TEST(PlayerGlory, XpAndLevelTable) {
    // Reaching the need exactly is enough: 5 of 5 gives level 2 with nothing left. In the first
    // row 4 + 11 = 15 pays the 5 and leaves 10. The need itself grows by ten, from 5 to 15.
    const XpCase cases[] = {
        {4, 5, 11, 2, 10, 15, 1},  // one level per check; the surplus waits for level_up
        {0, 5, 4, 1, 4, 5, 0},
        {0, 5, 5, 2, 0, 15, 1},
        {3, 5, 0, 1, 3, 5, 0},     // nothing for a gain of 0
        {3, 5, -7, 1, 3, 5, 0},
    };
    for (const XpCase& c : cases) {
        FakeWorld w;
        Player p(w);
        p.xp = c.xp;
        p.xp_needed = c.needed;
        p.gain_xp(c.gain);
        EXPECT_EQ(p.level, c.level_after) << c.gain;
        EXPECT_DOUBLE_EQ(p.xp, c.xp_after) << c.gain;
        EXPECT_DOUBLE_EQ(p.xp_needed, c.needed_after) << c.gain;
        // Stops the test on a wrong count, because effects[0] is read next.
        ASSERT_EQ(w.effects.size(), c.records) << c.gain;
        if (c.records) {
            EXPECT_EQ(w.effects[0].name, "level_up");
        }
    }
}

TEST(PlayerGlory, LevelUpCarriesTheSurplusAndTestModeMultiplies) {
    FakeWorld w;
    // The value 2 selects Dexterity as the gain that level_up hands out.
    w.auto_level_v = 2;
    Player p(w);
    p.god = {{"name", "Ishtar"}, {"title", "Ishtar"}};
    p.gain_xp(30);  // 30 -> level 2 with 25 left, needing 15
    ASSERT_EQ(p.level, 2);
    p.level_up();   // its own check: level 3 with 10 left, needing 25
    EXPECT_EQ(p.level, 3);
    EXPECT_DOUBLE_EQ(p.xp, 10);
    // The level rose twice but level_up ran once, so DEX moved by one, from 5 to 6: gain_xp raises
    // the level without handing out the gain.
    EXPECT_DOUBLE_EQ(p.DEX, 6);
    EXPECT_DOUBLE_EQ(p.POINTS_TRAITS, 1);
    // Both rises leave a record, the one inside gain_xp and the one from level_up's own check,
    // while levelups counts the single call of level_up.
    EXPECT_EQ(w.effects.size(), 2u);
    EXPECT_EQ(w.levelups, 1);
    EXPECT_EQ(w.log.front().first, "[color=#ffff00]");
    EXPECT_EQ(w.log.front().second, "Praise Ishtar! Your Glory rises!");

    FakeWorld t;
    // In test mode a gain of 1 counts as 50: less the 5 needed, 45 is left. One check still gives
    // one level, although 45 would pay for the next one too.
    t.test_mode = true;
    Player q(t);
    q.gain_xp(1);
    EXPECT_EQ(q.level, 2);
    EXPECT_DOUBLE_EQ(q.xp, 45);
}

// auto_level picks the gain: 1 Strength, 2 Dexterity, 3 Willpower, 4 Vigor. The stats start at 5
// and life at 100; lines are the log texts after the first.
struct GainCase {
    int auto_level;
    double cycle;
    double str, dex, wil, hp_max;
    std::vector<std::string> lines;
};

TEST(PlayerGlory, GainsByCycle) {
    const std::string cyc = "You are invigorated by the cycle...[color=#707070] +";
    // Strength brings 25 life and Vigor 75. Cycles 2 and 3 add 2 x cycle for Strength and 6 x
    // cycle for Vigor, with a log line of its own; cycle 1 adds neither. Vigor in cycle 3 gives
    // 100 + 75 + 18 = 193. Dexterity and Willpower leave life alone even in cycle 3.
    const GainCase cases[] = {
        {1, 1, 6, 5, 5, 125, {"Your [color=#ff7050]Strength[/color] rises! [color=#707070]+25 life[/color]"}},
        {1, 2, 6, 5, 5, 129,
         {"Your [color=#ff7050]Strength[/color] rises! [color=#707070]+25 life[/color]", cyc + "4 life[/color]"}},
        {1, 3, 6, 5, 5, 131,
         {"Your [color=#ff7050]Strength[/color] rises! [color=#707070]+25 life[/color]", cyc + "6 life[/color]"}},
        {2, 3, 5, 6, 5, 100, {"Your [color=#50ff70]Dexterity[/color] rises!"}},
        {3, 3, 5, 5, 6, 100, {"Your [color=#c050ff]Willpower[/color] rises!"}},
        {4, 1, 5, 5, 5, 175, {"Your [color=#ff8080]Vigor[/color] rises! [color=#707070]+75 life[/color]"}},
        {4, 2, 5, 5, 5, 187,
         {"Your [color=#ff8080]Vigor[/color] rises! [color=#707070]+75 life[/color]", cyc + "12 life[/color]"}},
        {4, 3, 5, 5, 5, 193,
         {"Your [color=#ff8080]Vigor[/color] rises! [color=#707070]+75 life[/color]", cyc + "18 life[/color]"}},
    };
    for (const GainCase& c : cases) {
        FakeWorld w;
        w.auto_level_v = c.auto_level;
        w.cycle = c.cycle;
        Player p(w);
        p.HP = p.HP_max = 100;
        // No glory was gained before this: level_up called directly still hands out one gain.
        p.level_up();
        EXPECT_DOUBLE_EQ(p.STR, c.str);
        EXPECT_DOUBLE_EQ(p.DEX, c.dex);
        EXPECT_DOUBLE_EQ(p.WIL, c.wil);
        EXPECT_DOUBLE_EQ(p.HP_max, c.hp_max) << c.auto_level << " cycle " << c.cycle;
        const std::vector<std::string> all = w.texts();
        // The first text announces the rise itself and is left out. begin() + 1 relies on at least
        // one text being there.
        const std::vector<std::string> gains(all.begin() + 1, all.end());
        EXPECT_EQ(gains, c.lines);
    }
}

TEST(PlayerGlory, VigorGainAddsWhatTheRulesGive) {
    FakeWorld w;
    w.auto_level_v = 4;
    w.cycle = 2;
    // The rules get the Vigor gain by reference. What they add to life ends up in HP_max, and
    // their lines are logged after the built-in ones, in a colour of their own.
    w.vigor = [](Unit&, VigorGain& g) {
        g.life += 50;
        g.lines.push_back("more life");
    };
    Player p(w);
    p.HP = p.HP_max = 100;
    p.level_up();
    // 75 from Vigor, 6 x 2 for the second cycle and 50 from the hook make 237.
    EXPECT_DOUBLE_EQ(p.HP_max, 100 + 75 + 12 + 50);
    EXPECT_EQ(w.log.back(), (std::pair<std::string, std::string>{"[color=#a0c0c0]", "more life"}));
}

// Which harmful buffs Vigor takes off, by the player's trait.
TEST(PlayerGlory, VigorKeepTable) {
    // removed lists the buffs in the order in which their removal is expected, which is the order
    // they were put on.
    struct KeepCase {
        const char* trait;
        std::vector<std::string> removed;
    };
    // Torturer keeps all four harmful buffs on, the other traits one each; MasterBleed and Damunja
    // both keep Bleed.
    const KeepCase cases[] = {
        {"", {"Freeze", "Bleed", "Doom", "Corrosion"}},
        {"Torturer", {}},
        {"MasterBleed", {"Freeze", "Doom", "Corrosion"}},
        {"Damunja", {"Freeze", "Doom", "Corrosion"}},
        {"Parafrost", {"Bleed", "Doom", "Corrosion"}},
        {"MasterDoom", {"Freeze", "Bleed", "Corrosion"}},
        {"Acid_Necklace", {"Freeze", "Bleed", "Doom"}},
    };
    for (const KeepCase& c : cases) {
        FakeWorld w;
        w.auto_level_v = 4;
        Player p(w);
        p.HP_max = 100;
        // Life rises together with its maximum: 40 + 75 = 115 of 175, which leaves 60 for the
        // heal.
        p.HP = 40;
        if (*c.trait) p.abilities[c.trait] = trait(c.trait);
        for (const char* n : {"Freeze", "Bleed", "Doom", "Corrosion"}) p.Buffs.push_back(buff(n, 5, true));
        // Focus is not marked harmful, so it must not turn up in removed for any trait.
        p.Buffs.push_back(buff("Focus", 5, false));
        p.level_up();
        ASSERT_GE(w.effects.size(), 1u);
        EXPECT_EQ(w.effects[0].name, "heal");
        EXPECT_DOUBLE_EQ(w.effects[0].amount, 60);  // the life missing after +75 of 175
        EXPECT_EQ(w.effects[0].msg, "Vigor!");
        EXPECT_EQ(w.effects[0].healed_unit, p.self);
        std::vector<std::string> removed;
        // Starts at 1 because the heal comes first and the removals follow it.
        for (size_t i = 1; i < w.effects.size(); ++i) {
            EXPECT_EQ(w.effects[i].name, "remove_buff");
            EXPECT_EQ(w.effects[i].msg, "Vigor!");
            removed.push_back(w.effects[i].buff->name);
        }
        EXPECT_EQ(removed, c.removed) << c.trait;
    }
}

// Stands in for the choice screen and counts how often it is opened. The choice itself is made by
// the test through choose_level_gain.
struct FakeChoice : ILevelUpChoice {
    int opened = 0;
    void open() override { ++opened; }
};

TEST(PlayerGlory, ManualChoiceHoldsTheEngineUntilChosen) {
    FakeWorld w;
    // With 0 no gain is picked automatically: level_up opens the screen and pauses, and STR stays
    // at 5 until a choice is made.
    w.auto_level_v = 0;
    FakeChoice screen;
    w.level_up_choice = &screen;
    Player p(w);
    p.level_up();
    EXPECT_EQ(screen.opened, 1);
    EXPECT_EQ(w.paused, 1);
    EXPECT_DOUBLE_EQ(p.STR, 5);
    p.choose_level_gain(LevelGain::Willpower);
    EXPECT_DOUBLE_EQ(p.WIL, 6);
    EXPECT_EQ(w.paused, 0);
    // The first choice used up the one that was pending. Another call must neither raise WIL again
    // nor release a pause that is no longer held.
    p.choose_level_gain(LevelGain::Willpower);  // nothing waits any more
    EXPECT_DOUBLE_EQ(p.WIL, 6);
    EXPECT_EQ(w.paused, 0);
}

TEST(PlayerGlory, ManualChoiceWithoutAScreenDoesNotStopTheGame) {
    FakeWorld w;
    w.auto_level_v = 0;
    Player p(w);
    // Without a screen nothing would ever end a pause, so the choice is only counted as pending
    // and can still be made later.
    p.level_up();
    EXPECT_EQ(w.paused, 0);
    EXPECT_EQ(p.pending_level_choices, 1);
    p.choose_level_gain(LevelGain::Strength);
    EXPECT_DOUBLE_EQ(p.STR, 6);
    EXPECT_EQ(p.pending_level_choices, 0);
}

// The title doubles as the name, so a log line reads the same whichever of the two it prints.
Invoke charged(const std::string& title, double use, double use_max, double level_required) {
    Invoke v;
    v.title = title;
    v.name = title;
    v.use = use;
    v.use_max = use_max;
    v.level_required = level_required;
    return v;
}

TEST(PlayerDeath, Intervention) {
    // saved and hp are the expected outcome. terms holds whether a rescue is allowed and which
    // share of HP_max it gives back; the default allows it with a quarter.
    struct Case {
        const char* trait;  // the case's name
        double level_required;
        bool saved;
        double hp;
        double hp_max = 101;
        RescueTerms terms = {};  // as the trait rules answer
    };
    // The life given back is the share of HP_max rounded down, but at least 1: 101 x 0.25 = 25.25
    // gives 25, 101 x 0.5 = 50.5 gives 50, and 3 x 0.25 = 0.75 gives 1. A new player is level 1,
    // so a prayer that requires level 3 does not answer and the player dies.
    const Case cases[] = {
        {"", 1, true, 25}, {"half share", 1, true, 50, 101, {true, 0.5}}, {"refused", 1, false, 0, 101, {false, 0.25}},
        {"", 3, false, 0},
        {"", 1, true, 1, 3},  // a quarter of 3 would save it with no life at all
    };
    for (const Case& c : cases) {
        FakeWorld w;
        // The hook writes over the terms it is handed, so the row decides both permission and
        // share.
        w.rescue = [&c](Unit&, RescueTerms& t) { t = c.terms; };
        Player p(w);
        // Name and title differ, which shows where each one goes: the log line carries the name,
        // the animations carry the title.
        p.god = {{"name", "Ishtar"}, {"title", "IshtarFx"}};
        p.HP_max = c.hp_max;
        p.HP = 0;
        p.invokes.push_back(charged("prayer", 3, 3, c.level_required));
        p.update_traits();
        p.update_damage();
        EXPECT_EQ(!p.has_died, c.saved) << c.trait;
        EXPECT_DOUBLE_EQ(p.HP, c.hp) << c.trait;
        EXPECT_EQ(w.deaths, c.saved ? 0 : 1);
        if (c.saved) {
            // The rescue spends all three charges, in line with the "-3 charges" in the log text.
            EXPECT_DOUBLE_EQ(p.invokes[0].use, 0);
            ASSERT_EQ(w.log.size(), 1u);
            EXPECT_EQ(w.log[0].first, "[color=#ff0000]");
            EXPECT_EQ(w.log[0].second,
                      "[color=#78bca4]Divine intervention[/color]! Ishtar preserves your life!...prayer[color=#ff5050] "
                      "-3 charges[/color][img]Pev_Sprite/UI/Ankh.png[/img]");
            EXPECT_EQ(w.told.count(OutboxEvent::Kind::unit_animation, "IshtarFx"), 10u);
        } else {
            EXPECT_TRUE(p.really_dead);
            EXPECT_TRUE(p.is_dead());
        }
    }
}

TEST(PlayerDeath, GloryTable) {
    // Without the flag, 16 is doubled to 32 while 15 stays 15. With the flag and a last argument
    // of 8 the result is half, rounded down: 9 gives 4 and 3 gives 1. With 5 as the last argument,
    // 9 gives just 1.
    EXPECT_EQ(Player::glory_for_death(16, false, 3), 32);
    EXPECT_EQ(Player::glory_for_death(15, false, 3), 15);
    EXPECT_EQ(Player::glory_for_death(9, true, 5), 1);
    EXPECT_EQ(Player::glory_for_death(3, true, 8), 1);
    EXPECT_EQ(Player::glory_for_death(9, true, 8), 4);
}

// Records the screens asked for and counts the erasures, so that a call made twice shows up.
struct FakeRunEnd : IRunEnd {
    std::vector<std::string> screens;
    int erased = 0;
    void play_screen(const Unit*, const std::string& type) override { screens.push_back(type); }
    void erase_saved_run() override { ++erased; }
};

TEST(PlayerDeath, DeathPopupOnceAndKeepsTheDustSave) {
    // Both lands run the same death. They differ in the glory given and in whether the saved run
    // is erased.
    for (const std::string land : {"quelm", "dust"}) {
        Level lv(1);
        FakeWorld w;
        w.lv = &lv;
        w.land_v = land;
        w.floor_v = 7;
        FakeRunEnd end;
        w.run_end = &end;
        auto owned = std::make_unique<Player>(w);
        owned->level = 16;
        // The raw pointer has to be taken before ownership moves into the level. The test goes on
        // reading the player through it after the player has left Allies.
        Player* p = owned.get();
        lv.Allies.push_back(lv.add_unit(std::move(owned)));
        p->death_popup("death");
        // The second call must change nothing: glory, screen and erasure are checked below as if
        // there had been one call.
        p->death_popup("death");
        EXPECT_TRUE(lv.Allies.empty());
        // For level 16 the dust gives half, 8, and the other land gives double, 32.
        EXPECT_DOUBLE_EQ(w.glory_added, land == "dust" ? 8 : 32);
        EXPECT_EQ(end.screens, std::vector<std::string>{"death"});
        EXPECT_EQ(end.erased, land == "dust" ? 0 : 1);
        EXPECT_TRUE(p->hidden);
    }
}

TEST(PlayerTraits, ItemTraitsDuplicatesAndMissingKeys) {
    FakeWorld w;
    w.add_generic("Gallus");
    w.add_generic("Yu");
    Player p(w);
    // Yu is both learned and carried by the leg piece, which still does not make it a duplicate.
    p.abilities["Yu"] = trait("Yu");
    Item a = armour("head");
    a.name = "Helm";
    // ghost_key is not registered with the world, so it gives no trait but one console line. The
    // "none" on the gloves is passed over without a line, hence the count of one further down.
    a.abilities = {"Gallus", "ghost_key"};
    Item b = armour("hands");
    b.name = "Gloves";
    b.abilities = {"Gallus", "none"};
    Item c = armour("legs");
    c.abilities = {"Yu", "Yu"};  // one item twice is not two items
    p.armor_head = a;
    p.armor_hands = b;
    p.armor_legs = c;
    p.update_traits();
    EXPECT_EQ(p.traits_duplicate.size(), 1u);
    // Gallus is a duplicate because two separate pieces, head and hands, carry it.
    ASSERT_TRUE(p.traits_duplicate.count("Gallus"));
    EXPECT_EQ(p.get_traits().at("Gallus").Name, "Gloves");  // head, then hands: the later item's name
    EXPECT_EQ(p.equipment.size(), 3u);
    ASSERT_EQ(w.console_lines.size(), 1u);
    EXPECT_NE(w.console_lines[0].find("ghost_key"), std::string::npos);
}

// The traits are built again only when what they come from changed; every such change,
// made between two refreshes the way the game makes it, shows at the next refresh.
TEST(PlayerTraits, EveryChangeOfWhatTheTraitsComeFromShowsAtTheNextRefresh) {
    // change is one edit made between two refreshes, and shows tells whether the trait set
    // reflects it after the second.
    struct Case {
        const char* what;
        std::function<void(Player&)> change;
        std::function<bool(const Player&)> shows;
    };
    // Looks the title up with find, since at() would throw in a row whose trait has gone.
    auto name_of = [](const Player& p, const char* title) {
        auto it = p.get_traits().find(title);
        return it == p.get_traits().end() ? std::string("(none)") : it->second.Name;
    };
    // Each row gets a fresh player, so the rows do not depend on one another. The start is three
    // pieces, helm, club and knife: boots make four, and taking the helm off leaves two.
    const Case cases[] = {
        {"a power learned", [](Player& p) { p.abilities["Kendo"] = trait("Kendo"); },
         [](const Player& p) { return p.has_trait("Kendo"); }},
        {"a power raised in place", [](Player& p) { p.abilities.find("Yu")->second.Level += 1; },
         [](const Player& p) { return p.get_traits().at("Yu").Level == 2; }},
        {"a power forgotten", [](Player& p) { p.abilities.erase("Yu"); },
         [](const Player& p) { return !p.has_trait("Yu"); }},
        {"a piece put on", [](Player& p) {
             // The boots carry Gallus like the helm already worn, which turns it into a duplicate.
             Item boots = armour("legs");
             boots.abilities = {"Gallus"};
             p.armor_legs = boots;
         },
         [](const Player& p) { return p.traits_duplicate.count("Gallus") == 1 && p.equipment.size() == 4; }},
        {"a piece taken off", [](Player& p) { p.armor_head.reset(); },
         [](const Player& p) { return !p.has_trait("Gallus") && p.equipment.size() == 2; }},
        {"a worn piece renamed", [](Player& p) { p.armor_head->name = "Crown"; },
         [=](const Player& p) { return name_of(p, "Gallus") == "Crown"; }},
        {"a worn piece given a trait", [](Player& p) { p.armor_head->abilities.push_back("Volkite"); },
         [](const Player& p) { return p.has_trait("Volkite"); }},
        {"the hands swapped", [](Player& p) { std::swap(p.weapon_main, p.weapon_off); },
         [=](const Player& p) { return name_of(p, "Elding") == "Club"; }},
        {"the built set written over", [](Player& p) { p.trait_memory.clear(); },
         [](const Player& p) { return p.has_trait("Yu") && p.has_trait("Gallus"); }},
        {"a new sheet loaded", [](Player& p) {
             // Loading a sheet replaces everything: Yu is no longer learned, and with the weapons
             // gone Elding goes too.
             SheetData sheet;
             sheet.abilities["Might"] = trait("Might");
             p.load_from(sheet);
         },
         [](const Player& p) { return p.has_trait("Might") && !p.has_trait("Yu") && !p.has_trait("Elding"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeWorld w;
        // Item traits come from entries the world knows, so each key put on a piece in these rows
        // is registered here.
        for (const char* g : {"Gallus", "Elding", "Volkite"}) w.add_generic(g);
        Player p(w);
        p.abilities["Yu"] = trait("Yu");
        Item helm = armour("head");
        helm.name = "Helm";
        helm.abilities = {"Gallus"};
        p.armor_head = helm;
        Item club = weapon("club", "heavy"), knife = weapon("knife", "light");
        club.name = "Club";
        knife.name = "Knife";
        // Both weapons carry the same trait, so the name shown with Elding tells which hand was
        // read last: Knife at first, Club once the hands are swapped.
        club.abilities = knife.abilities = {"Elding"};
        p.weapon_main = club;
        p.weapon_off = knife;
        p.update();
        // Lets the change fall on a set that is already built and settled, not on the first build.
        p.update();  // nothing changed: the same set stays
        ASSERT_EQ(name_of(p, "Elding"), "Knife");  // the off hand is read after the main hand
        ASSERT_TRUE(p.has_trait("Yu") && p.has_trait("Gallus") && !p.has_trait("Volkite"));
        c.change(p);
        p.update();
        EXPECT_TRUE(c.shows(p));
    }
}

// One player through a run of changes and their undoing: each shows (the revision moves)
// and a refresh after it without a change does not; what a refresh compares with is the
// last state shown, however long or short its lists were.
TEST(PlayerViews, EachChangeShownOnceAndItsUndoingToo) {
    struct Case {
        const char* what;
        std::function<void(Player&)> change;
    };
    // The rows run in order on one player and build on each other: a row that uses back() or
    // front() needs the row that filled the list. Several keep the count the same and change the
    // content, such as the bag item replaced by another or the last letter of a nine-letter name,
    // so comparing sizes alone would miss them.
    const Case cases[] = {
        {"life lost", [](Player& p) { p.HP -= 3; }},
        {"life back", [](Player& p) { p.HP += 3; }},
        {"a buff put on", [](Player& p) { p.Buffs.push_back(buff("Jin-bu", 5)); }},
        {"a second buff", [](Player& p) { p.Buffs.push_back(buff("Bleed", 2)); }},
        {"a buff ticks", [](Player& p) { p.Buffs.back().duration -= 1; }},
        {"a buff renamed in place", [](Player& p) { p.Buffs.front().name = "Entangle"; }},
        {"both buffs gone", [](Player& p) { p.Buffs.clear(); }},
        {"an item carried", [](Player& p) { p.bag.push_back(armour("legs")); }},
        {"the carried item changed for another of the same count", [](Player& p) { p.bag.back() = weapon("axe", "heavy"); }},
        {"the hands swapped", [](Player& p) { std::swap(p.weapon_main, p.weapon_off); }},
        {"the bag emptied", [](Player& p) { p.bag.clear(); }},
        {"an element learned", [](Player& p) { p.ELEMENTS.push_back("Fire"); }},
        {"the element forgotten", [](Player& p) { p.ELEMENTS.clear(); }},
        {"a new name", [](Player& p) { p.title_name = "A name longer than a short text keeps in place"; }},
        {"the old name", [](Player& p) { p.title_name = "Ana"; }},
        {"a name of nine letters", [](Player& p) { p.title_name = "Anastasia"; }},
        {"its last letter changed", [](Player& p) { p.title_name = "Anastasio"; }},
        {"one of its first eight letters changed", [](Player& p) { p.title_name = "Anastesio"; }},
        {"its first letter changed", [](Player& p) { p.title_name = "Bnastesio"; }},
        {"the short name again", [](Player& p) { p.title_name = "Ana"; }},
        {"an invocation learned", [](Player& p) { p.invokes.push_back(Invoke{.title = "prayer"}); }},
        {"the invocation charged", [](Player& p) { p.invokes.back().use += 1; }},
        {"the god named", [](Player& p) { p.god["name"] = "Ishtar"; }},
        {"the god renamed", [](Player& p) { p.god["name"] = "Nabu"; }},
        {"another god, its name after its title", [](Player& p) { p.god = Json{{"title", "Ea"}, {"name", "Enki"}}; }},
        {"another god, its name first", [](Player& p) { p.god = Json{{"name", "Anu"}, {"title", "Ea"}}; }},
        {"the name taken out", [](Player& p) { p.god.erase("name"); }},
        {"a name again, last", [](Player& p) { p.god["name"] = "Utu"; }},
        {"a worn piece tinted", [](Player& p) { p.weapon_main->tint = true; }},
        {"a piece carried and tinted", [](Player& p) {
             // The piece is tinted after it was put in the bag, so the next row can take the tint
             // off the same piece.
             p.bag.push_back(armour("head"));
             p.bag.back().tint = true;
         }},
        {"the carried piece untinted", [](Player& p) { p.bag.back().tint = false; }},
    };
    FakeWorld w;
    Player p(w);
    p.title_name = "Ana";
    p.weapon_main = weapon("club", "heavy");
    p.weapon_off = weapon("knife", "light");
    // Sets the state that the first row is compared with; without it the first change could not be
    // told from the first build.
    p.update();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint64_t before = p.revision;
        c.change(p);
        p.update();
        // The revision has to rise, by whatever amount. Then the second update, with nothing
        // changed, must leave it exactly where it was.
        EXPECT_GT(p.revision, before);
        const uint64_t shown = p.revision;
        p.update();
        EXPECT_EQ(p.revision, shown) << "a refresh without a change";
    }
}

// What update() writes of the figures is what the getters answer at that moment, whatever
// moved: a buff, an item (also changed where it is worn), a trait, damage, death, the
// level's allies. The modifiers here read the unit and its environment, as the trait
// entries' do.
TEST(PlayerFigures, EachKindOfChangeShowsAtTheNextUpdate) {
    // Makes each stat read different parts of the unit and its surroundings, so that the rows
    // below move at least one figure. Attack follows bag, buffs, their turns and the charge of
    // contemplation; damage follows land, Yu and life; dodge follows level, Bleed and allies;
    // armour follows the weapon in the main hand.
    struct EnvWorld : FakeWorld {
        double stat_mod(const Unit& u, const std::string& label, const UnitStatEnv& env) const override {
            // The invocation may be absent from the environment; it then counts as no charge.
            const double inv = env.contemplation ? env.contemplation->use : 0;
            double turns = 0;
            for (const Buff& b : u.Buffs) turns += static_cast<double>(b.duration);
            if (label == "attack")
                return 10.0 * env.bag_items + 100.0 * static_cast<double>(u.Buffs.size()) + turns + inv;
            if (label == "damage") return (env.dust ? 3.0 : 0.0) + (u.has_trait("Yu") ? 7.0 : 0.0) + u.HP / 10;
            if (label == "dodge") {
                double allies = 0;
                // Without a level the loop runs over an empty list, and a reference that no longer
                // leads to a unit is skipped. An ally called Ooze counts 10 instead of 1, so a
                // change of name alone moves the sum by 9.
                for (UnitRef r : env.level ? env.level->Allies : std::vector<UnitRef>{})
                    if (const Unit* a = env.level->get(r)) allies += a->get_name() == "Ooze" ? 10.0 : 1.0;
                return 2.0 * env.unit_level + (u.has_buff("Bleed") ? -4.0 : 0.0) + allies;
            }
            // An empty hand answers -1, which sets it apart from a weapon whose arm is 0.
            if (label == "armor") return env.weapon_main ? env.weapon_main->arm : -1.0;
            return 0;
        }
    };
    struct Case {
        const char* what;
        std::function<void(Player&, EnvWorld&, BoardFixture&)> change;
    };
    using P = Player&;
    using W = EnvWorld&;
    using B = BoardFixture&;
    // The rows share one player, world and board and must keep their order: the weapon is taken up
    // before it is improved and put down, the armour is put on before it gets heavier, and death
    // comes last.
    const Case cases[] = {
        {"a buff put on", [](P p, W, B) { p.Buffs.push_back(buff("Bleed", 3)); }},
        {"the buff ticks", [](P p, W, B) { p.Buffs.back().duration -= 1; }},
        {"the buff taken off", [](P p, W, B) { p.Buffs.pop_back(); }},
        {"an item carried", [](P p, W, B) { p.bag.push_back(armour("legs")); }},
        {"a weapon taken in hand", [](P p, W, B) { p.weapon_main = weapon("spear", "light", 1, 1.5, 2, 1, 1, 1, 5, 4); }},
        {"the weapon made better where it is", [](P p, W, B) { p.weapon_main->arm += 3; }},
        {"a piece of armour put on", [](P p, W, B) { p.armor_chest = armour("chest", 6, 3); }},
        {"the armour made heavier where it is", [](P p, W, B) { p.armor_chest->weight += 2; }},
        {"strength rises", [](P p, W, B) { p.STR += 2; }},
        {"the weapon put down", [](P p, W, B) { p.weapon_main.reset(); }},
        {"a trait learned", [](P p, W, B) { p.abilities["Yu"] = trait("Yu"); }},
        {"the invocation charged", [](P p, W, B) { p.invokes.front().use += 2; }},
        {"a glory level", [](P p, W, B) { p.level += 1; }},
        {"the land changed", [](P, W w, B) { w.land_v = "dust"; }},
        {"an ally joins", [](P, W, B b) { b.add_unit('b', 3, 1, "ally"); }},
        {"an ally of the kind counted", [](P, W, B b) { b.unit('a').name = "Ooze"; }},
        {"damage taken", [](P p, W, B) { p.HP -= 40; }},
        {"death", [](P p, W, B) { p.HP = 0; }},
    };
    BoardFixture b({
        "#####",
        "#.a.#",
        "#####",
    });
    EnvWorld w;
    w.lv = &b.level;
    Player p(w);
    p.HP = p.HP_max = 100;
    p.invokes.push_back(Invoke{.title = "contemplation", .use_max = 10});  // never charged: no rescue
    p.update();
    // Reads the figures as update() stored them.
    const auto figures = [](const Player& q) {
        return std::array{q.ACC, q.DMG, q.DEF, q.ARM, double(q.range_attack), double(q.hands_used)};
    };
    // Asks the getters for the same six figures in the same order, so the two arrays can be
    // compared directly.
    const auto answers = [](const Player& q) {
        return std::array{q.get_ACC(q.main()), q.get_DMG(q.main()), q.get_DEF(), q.get_ARM(),
                          double(q.get_range_attack(q.main())), double(q.get_hands_used())};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = figures(p);
        c.change(p, w, b);
        p.update();
        EXPECT_EQ(figures(p), answers(p));
        // Guards the check above: if a row moved no figure, stale stored values would match the
        // getters as well.
        EXPECT_NE(before, answers(p)) << "the change moves a figure";
    }
    EXPECT_TRUE(p.has_died);
    // A figure written over from outside is worked out again.
    p.ACC = -1;
    // Nothing the figures depend on has changed here, just a stored result. update() must notice
    // that too and not skip the work.
    p.update();
    EXPECT_EQ(figures(p), answers(p));
}

// Every learned key stands in TRAITS_UNLOCKED after an update, however the list was
// changed in between; an update never takes one out.
TEST(PlayerTraits, LearnedKeysStayUnlocked) {
    using Keys = std::vector<std::string>;
    // unlocked is compared with its order, so it also fixes where a key is added: at the end.
    struct Step {
        const char* what;
        std::function<void(Player&)> change;
        Keys unlocked;
    };
    // The steps build on each other. Bolt was never learned and still stays, since an update only
    // adds. Yu stays after it is forgotten, until the list is emptied; then Kendo, the one trait
    // still learned, comes back. The step with the same count replaces two keys by two others, so
    // a check of the size would not see it.
    const Step steps[] = {
        {"nothing new", [](Player&) {}, {"Yu"}},
        {"a trait learned", [](Player& p) { p.abilities["Kendo"] = trait("Kendo"); }, {"Yu", "Kendo"}},
        {"a key taken out", [](Player& p) { p.TRAITS_UNLOCKED = {"Kendo"}; }, {"Kendo", "Yu"}},
        {"the list written over with the same count", [](Player& p) { p.TRAITS_UNLOCKED = {"Kendo", "Bolt"}; },
         {"Kendo", "Bolt", "Yu"}},
        {"a trait forgotten", [](Player& p) { p.abilities.erase("Yu"); }, {"Kendo", "Bolt", "Yu"}},
        {"the list emptied", [](Player& p) { p.TRAITS_UNLOCKED.clear(); }, {"Kendo"}},
        {"a new sheet loaded", [](Player& p) {
             SheetData sheet;
             sheet.abilities["Might"] = trait("Might");
             // The key "none" is passed over: it is learned on this sheet but must not appear
             // among the unlocked ones.
             sheet.abilities["none"] = trait("none");
             sheet.TRAITS_UNLOCKED = {"Might"};
             p.load_from(sheet);
         },
         {"Might"}},
        {"the loaded key taken out", [](Player& p) { p.TRAITS_UNLOCKED.clear(); }, {"Might"}},
    };
    FakeWorld w;
    Player p(w);
    p.abilities["Yu"] = trait("Yu");
    p.update();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change(p);
        p.update();
        EXPECT_EQ(p.TRAITS_UNLOCKED, s.unlocked);
        p.update();
        EXPECT_EQ(p.TRAITS_UNLOCKED, s.unlocked) << "a second update adds nothing";
    }
}

TEST(PlayerTraits, PowerGlow) {
    struct Case {
        std::vector<std::string> elements;
        std::string element;
        double cost;
        bool glow;
    };
    // With one point to spend, a power glows if it costs no more than that and its element can be
    // taken: either it is known already or fewer than two elements are known. Death fails as a
    // third element, and the last row fails on its cost of 2.
    const Case cases[] = {{{"Fire"}, "Ice", 1, true}, {{"Fire", "Ice"}, "Death", 1, false},
                          {{"Fire", "Ice"}, "Ice", 1, true}, {{}, "Ice", 2, false}};
    for (const Case& c : cases) {
        // all_powers hands out a pointer to the world's own member, so the fields set on w.power
        // below are what the player sees.
        struct GlowWorld : FakeWorld {
            Trait power;
            std::vector<const Trait*> all_powers() const override { return {&power}; }
        } w;
        w.power = trait("Bolt");
        w.power.ready = true;
        w.power.Element = c.element;
        w.power.cost = c.cost;
        Player p(w);
        p.POINTS_TRAITS = 1;
        p.ELEMENTS = c.elements;
        p.check_inv_glow();
        EXPECT_EQ(w.glow, c.glow) << c.element;
    }
}

// A player with a bow of the given reach at (x, y) on a board of enemies.
struct Archer {
    // b has to exist before the player is created on its level. The world keeps a pointer to that
    // level, and p points to a unit the level holds, so an Archer should stay where it was built
    // and not be copied.
    BoardFixture b;
    FakeWorld w;
    SheetData sheet;
    Player* p = nullptr;
    Archer(const std::vector<std::string>& rows, int x, int y, int reach) : b(rows) {
        w.lv = &b.level;
        p = UnitFactory::create_player(b.level, w, sheet, b.at(x, y));
        // The bow is put in hand after creation, so the targets reflect its reach only after the
        // next refresh that a test makes.
        p->weapon_main = weapon("bow", "light", 1, 1, reach);
    }
};

TEST(PlayerTargeting, NextEnemyInRangeAndTheClosestFirst) {
    // The player stands at column 5, row 1. A is two columns and one row away, B two rows straight
    // down, C three columns and two rows away.
    Archer a({
                 "##########",
                 "#........#",
                 "#..A.....#",
                 "#....B..C#",
                 "##########",
             },
             5, 1, 2);
    BoardFixture& b = a.b;
    Player* p = a.p;
    p->update_targeted(false);
    // The list keeps A before B although B is closer: the choice goes by distance, the list does
    // not.
    EXPECT_EQ(p->targets, (std::vector<UnitRef>{b.ref('A'), b.ref('B')}));  // C is out of reach
    EXPECT_EQ(p->target_enemy, b.ref('B'));                                 // the closer one
    // With true the choice moves to the next entry of the list and wraps at the end: from B, the
    // last, to A, and then to B again.
    p->update_targeted(true);
    EXPECT_EQ(p->target_enemy, b.ref('A'));
    p->update_targeted(true);
    EXPECT_EQ(p->target_enemy, b.ref('B'));
    b.remove_unit('A');
    b.remove_unit('B');
    p->update_targeted(true);
    // With no target left, the choice is cleared and does not keep pointing to a removed unit.
    EXPECT_FALSE(p->target_enemy);
}

// The targets after an update are the enemies in reach and in sight, whatever moved since
// the last one: an enemy, its life, a wall, the player, the reach.
TEST(PlayerTargeting, EachKindOfChangeShowsAtTheNextUpdate) {
    // The player starts at column 1 with a reach of 4: A at column 5 is just within it, B at
    // column 8 is not.
    Archer a({
                 "##########",
                 "#........#",
                 "#....A..B#",
                 "#........#",
                 "##########",
             },
             1, 2, 4);
    BoardFixture& b = a.b;
    Player* p = a.p;
    p->HP = p->HP_max = 100;
    // The unit must give up its old tile before it is placed on the new one. The ASSERT leaves
    // only this lambda, not the whole test.
    const auto move = [&b](UnitRef u, int x, int y) {
        b.level.vacate(u);
        ASSERT_TRUE(b.level.place(u, b.at(x, y)));
    };
    // Turns a tile into a wall in place, then has the level take in the new type through
    // update_type.
    const auto wall = [&b](int x, int y) {
        b.tile(x, y).kind = TileType::WALL;
        b.tile(x, y).drawn = true;
        b.level.update_type(b.at(x, y), b.rng);
    };
    const UnitRef A = b.ref('A'), B = b.ref('B');
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<UnitRef> targets;
        UnitRef chosen;
    };
    // The rows follow on from each other. In the second, B at three tiles is closer than A at
    // four, yet A stays chosen, because a target that is still valid is not exchanged. A drops out
    // at 0 life while still on the board. The three walls fill column 3 from top to bottom, so no
    // line of sight is left until the player stands at column 4.
    const Case cases[] = {
        {"as it stands: the far one out of reach", [] {}, {A}, A},
        {"an enemy comes into reach: the chosen one stays", [&] { move(B, 4, 2); }, {A, B}, A},
        {"the chosen one dies: the closest next", [&] { b.unit('A').HP = 0; }, {B}, B},
        {"a wall rises between", [&] { wall(3, 1), wall(3, 2), wall(3, 3); }, {}, UnitRef{}},
        {"the player steps past the wall", [&] { move(p->self, 4, 1); }, {B}, B},
        {"the reach shrinks to nothing", [&] { p->weapon_main->range = 0; }, {}, UnitRef{}},
        {"the reach comes back", [&] { p->weapon_main->range = 4; }, {B}, B},
        {"the enemy taken off the board", [&] { b.remove_unit('B'); }, {}, UnitRef{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        // Goes through update() and not update_targeted, so it also shows that an ordinary refresh
        // brings the targets up to date.
        p->update();
        EXPECT_EQ(p->targets, c.targets);
        EXPECT_EQ(p->target_enemy, c.chosen);
    }
}

TEST(PlayerSheet, CopyBackAfterALevel) {
    Level lv(1);
    lv.link_neighbours();
    FakeWorld w;
    w.lv = &lv;
    w.auto_level_v = 1;
    w.add_generic("Gallus");
    SheetData sheet;
    // One counter is set beforehand: creating the player must keep its 4 and fill in the entries
    // that are absent, such as game_turns and feats, in the sheet itself.
    sheet.score_data = {{"enemies_killed", 4}};
    sheet.abilities["Yu"] = trait("Yu");
    sheet.invokes.push_back(charged("prayer", 1, 3, 1));
    sheet.God = {{"name", "Ishtar"}, {"title", "Ishtar"}};
    sheet.weapon_main = weapon("sword", "light");
    // An empty tile reference puts the player on no tile, yet the player still joins the level's
    // allies.
    Player* p = UnitFactory::create_player(lv, w, sheet, TileRef{});
    EXPECT_EQ(lv.Allies.front(), p->self);
    EXPECT_DOUBLE_EQ(p->tick, 100);
    EXPECT_EQ(w.enter, 1);
    EXPECT_EQ(sheet.score_data["enemies_killed"], 4);
    EXPECT_EQ(sheet.score_data["game_turns"], 0);
    EXPECT_TRUE(sheet.score_data["feats"].is_array());
    EXPECT_EQ(sheet.score_data["highest_stack_effect_label"], "");

    // 7 pays the 5 needed and leaves 2 at level 2. level_up then finds 2 of 15, adds no level, and
    // hands out the Strength gain.
    p->gain_xp(7);
    p->level_up();
    p->HP -= 30;
    p->invokes[0].use = 2;
    Item helm = armour("head");
    helm.abilities = {"Gallus", "none"};
    p->armor_head = helm;
    p->bag.push_back(weapon("axe", "heavy"));
    // Builds the traits with the helm on, so Gallus is active when the level is left and the
    // checks on the learned traits have something to catch.
    p->update();
    UnitFactory::leave_level(*p, sheet);

    EXPECT_DOUBLE_EQ(sheet.level, 2);
    EXPECT_DOUBLE_EQ(sheet.xp, 2);
    EXPECT_DOUBLE_EQ(sheet.xp_needed, 15);
    EXPECT_DOUBLE_EQ(sheet.STR, 6);
    EXPECT_DOUBLE_EQ(sheet.HP_max, 125);
    // 100 + 25 from Strength makes 125, and the 30 lost leave 95: the damage is carried over and
    // not healed on leaving.
    EXPECT_DOUBLE_EQ(sheet.HP, 95);
    EXPECT_DOUBLE_EQ(sheet.POINTS_TRAITS, 2);
    EXPECT_DOUBLE_EQ(sheet.invokes[0].use, 2);
    ASSERT_TRUE(sheet.armor_head);
    EXPECT_EQ(sheet.armor_head->title, "head_piece");
    ASSERT_EQ(sheet.bag.size(), 1u);
    EXPECT_EQ(sheet.bag[0].title, "axe");
    // Gallus works through the helm but is neither unlocked nor learned. It goes back to the sheet
    // with the helm alone.
    EXPECT_EQ(sheet.TRAITS_UNLOCKED, std::vector<std::string>{"Yu"});
    EXPECT_EQ(sheet.abilities.count("Gallus"), 0u);  // item traits are not learned
}

}  // namespace
}  // namespace quelm::test
