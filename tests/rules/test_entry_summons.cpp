// The allies a floor entry brings, the stand-still rows from Unataak on, the shrug-off rows
// and the recital rows: what each leaves on the board once its records have run.
#include "rules/routers.h"
#include "rules/traits/registry.h"
#include "rules_fixture.h"

namespace quelm::rules_test {
namespace {

class EntryRules : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // Summons become real units on the tile they were given, as the spawner makes them.
        events->ports.spawn_unit = [this](const std::string& side, const UnitType& k, TileRef t, Unit&,
                                          const std::string& msg) {
            ASSERT_EQ(level->get(t)->resident, UnitRef{}) << "two units on one tile";
            RuleUnit& a = add(k.name, side == "enemy" ? "enemy" : "ally", t.x, t.y);
            a.kind = k;
            a.HP = a.HP_max = k.hp;
            summons.push_back(k.title + " <" + msg + ">");
            services().sheet->score_add("allies_summoned", 1);
        };
        WorldState& w = *services().world;
        w.type = "land";
        w.day = 1;  // no start-of-run gifts
        w.Floor_Current = 2;
        services().settings->set("first_play", false);
    }
    void enter() {
        events->enter_level(u('@'), u('@').residence);
        drain();
    }
    // The kinds of the allies on the board other than the player, in list order.
    std::vector<std::string> allies_present() {
        std::vector<std::string> out;
        for (UnitRef r : level->Allies)
            if (Unit* a = kit().get(r); a && !kit().is_player(*a)) out.push_back(a->type() ? a->type()->title : "?");
        return out;
    }
    int64_t turns(Unit& x, const std::string& buff) { return RuleKit::turns_of(x, buff); }
    std::vector<std::string> summons;
};

using Lines = std::vector<std::string>;

TEST_F(EntryRules, FloorEntrySummonsTheTraitsAllies) {
    struct Case {
        std::string trait;
        double level, base, player_level;
        Lines allies;
    };
    const std::vector<Case> cases = {
        {"Stran", 1, 0, 1, {"tugar"}},
        {"BurningOoze", 2, 0, 1, {"ooze", "ooze"}},
        {"Hobgang", 1, 0, 1, {"hobgoblin", "hobgoblin"}},  // enemy kinds joining as allies
        {"Packmaster", 1, 3, 1, {"hound", "hound", "hound"}},
        {"Amir", 1, 0, 4, {"pilgrim"}},
        {"Amir", 1, 0, 5, {"pilgrim", "pilgrim"}},
        {"Amir", 1, 0, 60, Lines(10, "pilgrim")},
        // The skeleton of each pair is queued first, so the archer takes effect first.
        {"Necromancy", 2, 0, 1, {"skeleton_archer", "skeleton", "skeleton_archer", "skeleton"}},
        {"Beastmaster", 1, 0, 1, {"RedDragon2"}},  // no familiar held
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trait + " at player level " + std::to_string(int(c.player_level)));
        draw({"@....", ".....", ".....", "....E"});
        RuleUnit& p = u('@');
        p.WIL = 20;
        p.trait_memory.clear();
        p.add_trait(c.trait, c.level);
        p.trait_memory[c.trait].base = c.base;
        services().sheet->level = c.player_level;
        summons.clear();
        enter();
        EXPECT_EQ(allies_present(), c.allies);
        for (const std::string& s : summons) EXPECT_TRUE(s.ends_with("<" + c.trait + ">")) << s;
        // Start the next case on a fresh board.
        level = &services().current->new_level();
        units.clear();
    }
}

TEST_F(EntryRules, BeastmasterCallsTheBestFamiliarsBeastALaterEqualOneWinning) {
    draw({"@...", "...E"});
    RuleUnit& p = u('@');
    p.WIL = 10;
    p.add_trait("Beastmaster");
    p.add_trait("SummonGrika", 2);
    p.add_trait("PoisonFamiliar", 2);
    p.trait_memory["SummonGrika"].cost = 1;
    p.trait_memory["PoisonFamiliar"].cost = 1;
    p.trait_memory["Beastmaster"].cost = 0;
    enter();
    // PoisonFamiliar comes first in the trait list, SummonGrika later: Grika2 with the familiars.
    const Lines present = allies_present();
    EXPECT_EQ(std::count(present.begin(), present.end(), "Grika2"), 1) << ::testing::PrintToString(present);
    EXPECT_EQ(std::count(present.begin(), present.end(), "Tsuchigumo2"), 0);
    EXPECT_EQ(std::count(present.begin(), present.end(), "grika"), 1);
    EXPECT_EQ(std::count(present.begin(), present.end(), "Tsuchigumo"), 1);
}

TEST_F(EntryRules, MorlockPaysInBloodForEachEmptySlot) {
    draw({"@...", "...E"});
    RuleUnit& p = u('@');
    p.WIL = 10;
    p.HP = p.HP_max = 1000;
    p.add_trait("Morlock", 1, "Med-Mora");
    enter();
    // No armour worn: four Sacred Skins, each after a fifth of the maximum life in blood.
    EXPECT_EQ(allies_present(), Lines(4, "SacredSkin"));
    EXPECT_LT(p.HP, 1000);
    EXPECT_GE(p.HP, 1000 - 4 * 200);
}

TEST_F(EntryRules, EntrySummonsKeepTheLimitAndFailAloudWithoutRoom) {
    // Willpower 2: the player and three allies; familiars go free.
    draw({"@......", "......E"});
    RuleUnit& p = u('@');
    p.WIL = 2;
    p.add_trait("Arsonist");        // ten Roots
    p.add_trait("PoisonFamiliar");  // a familiar
    enter();
    const Lines present = allies_present();
    // The familiar runs first and is free; the player and two Roots then fill the limit.
    EXPECT_EQ(std::count(present.begin(), present.end(), "Root"), 2) << ::testing::PrintToString(present);
    EXPECT_EQ(std::count(present.begin(), present.end(), "Tsuchigumo"), 1);
    EXPECT_TRUE(logged("[color=#ff3090]Summoning failed! Not enough Willpower..."));
    EXPECT_EQ(score("allies_summoned"), 3);

    // A floor with two open tiles: two units, never two on one tile, and the player is told.
    level = &services().current->new_level();
    units.clear();
    services().messages->clear();
    draw({"@..E"});
    u('@').WIL = 50;
    u('@').add_trait("RatKing");  // five ratmen
    enter();
    EXPECT_EQ(allies_present(), Lines(2, "ratman_phalangite"));
    EXPECT_TRUE(logged("[color=#ff3090]Summoning failed! There is no room..."));
}

// ---- the stand-still ----

class StandStill : public EntryRules {
protected:
    void SetUp() override {
        EntryRules::SetUp();
        draw({"@E...", ".....", "....B"});
        for (auto& [c, unit] : units) unit->HP = unit->HP_max = 1000;
        u('@').WIL = 10;
    }
    void give(char c, const std::string& name, int64_t duration, char source = 0) {
        Buff b = buff(name, u(c), u(source ? source : c), duration);
        b.id = kit().next_buff_id++;
        u(c).Buffs.push_back(b);
    }
    // Takes the summoned allies of the last case off the board.
    void clear_allies() {
        for (UnitRef r : std::vector<UnitRef>(level->Allies)) {
            Unit* a = kit().get(r);
            if (!a || kit().is_player(*a)) continue;
            level->get(a->residence)->resident = UnitRef{};
            level->Allies.erase(std::find(level->Allies.begin(), level->Allies.end(), r));
        }
    }
    // Willpower lengthens buffs and heals; the rows' own numbers show without it, while
    // summons need it for the limit.
    void will_for(const std::string& trait) {
        static const std::set<std::string> summoners = {"Arba", "Druid", "IceShah", "Oozemancy", "Arsonist", "Mehtar"};
        u('@').WIL = summoners.count(trait) ? 20 : 0;
    }
    void stand(char c = '@') {
        events->move(u(c), u(c).residence, u(c).residence);
        drain();
    }
};

TEST_F(StandStill, RowsLeaveTheirMarkOnTheBoard) {
    struct Case {
        std::string trait;
        double level;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"Ascetic", 1, [this] { EXPECT_EQ(turns(u('@'), "Meditate"), 4 + 1); }},  // its own +1 to Meditate
        {"Paragon", 1, [this] { EXPECT_EQ(turns(u('@'), "Anoint"), 2); }},
        {"Torturer", 1, [this] { EXPECT_EQ(turns(u('@'), "Agony"), 2); }},
        {"Arborus", 1, [this] { EXPECT_EQ(turns(u('@'), "Treeform"), 6); }},
        {"Psychokinesis", 2, [this] { EXPECT_EQ(turns(u('@'), "Repulsion"), 4); }},
        {"Hat_Psychic", 1, [this] { EXPECT_EQ(turns(u('@'), "Repulsion"), 5); }},
        {"Parafrost", 2, [this] { EXPECT_EQ(turns(u('@'), "Freeze"), 20 + 2); }},  // and its own lengthening
        {"StaffLife", 1,
         [this] {
             EXPECT_EQ(u('@').HP, 600);  // from 500, a tenth of 1000
         }},
        {"Arba", 1, [this] { EXPECT_EQ(allies_present(), Lines{"vinespawn"}); }},
        {"Druid", 1, [this] { EXPECT_EQ(allies_present(), Lines{"fleshfly"}); }},
        {"Fawdaa", 1, [this] { EXPECT_FALSE(u('@').has_buff("Stasis")); }},
        {"Tamasa", 1,
         [this] {
             // Every buff but Charge is gone; each Charge is matched and one of 5 added.
             EXPECT_FALSE(u('@').has_buff("Stasis"));
             EXPECT_EQ(turns(u('@'), "Charge"), 3 + 3 + 5);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trait);
        RuleUnit& p = u('@');
        p.trait_memory.clear();
        p.Buffs.clear();
        p.HP = c.trait == "StaffLife" ? 500 : 1000;
        if (c.trait == "Fawdaa" || c.trait == "Tamasa") give('@', "Stasis", 3);
        if (c.trait == "Tamasa") give('@', "Charge", 3);
        p.add_trait(c.trait, c.level);
        will_for(c.trait);
        clear_allies();
        stand();
        c.check();
    }
}

TEST_F(StandStill, BareFistsStrikeAndFoesAnswerAfterTheRows) {
    RuleUnit& p = u('@');
    p.hands = 2;  // two bare hands: three strikes
    p.add_trait("Unataak");
    give('@', "Bleed", 5, 'E');  // a foreign buff to shed
    u('E').add_trait("Gati");
    events->move(p, p.residence, p.residence);
    int attacks = 0, sheds = 0;
    for (const Action& a : services().engine->queue_effects) {
        attacks += a.name == "attack_targets" && a.msg == "Unataak";
        sheds += a.name == "remove_random_buff" && a.msg == "Unataak";
    }
    EXPECT_EQ(attacks, 3);
    EXPECT_EQ(sheds, 3);
    // The enemies' answer was queued last, so it runs first.
    ASSERT_FALSE(services().engine->queue_effects.empty());
    EXPECT_EQ(services().engine->queue_effects.front().msg, "Gati");
    drain();
    EXPECT_FALSE(p.has_buff("Bleed"));
    EXPECT_EQ(turns(u('E'), "Repulsion"), 5);
}

TEST_F(StandStill, ChaosAndTheProphetsTint) {
    RuleUnit& p = u('@');
    p.add_trait("IllProphet");
    stand();
    // The player's own tile and its neighbours turn strange, and one more patch elsewhere.
    EXPECT_EQ(level->get(p.residence)->tileset, "strangetint");
    int tinted = 0;
    for (TileRef t : level->Tile_Ground) tinted += level->get(t)->tileset == "strangetint";
    EXPECT_GE(tinted, 4);
    // The foe beside the player now stands on the tint: the next stand-still strikes it by
    // how far the tint has spread.
    const double before = u('E').HP;
    stand();
    EXPECT_LT(u('E').HP, before);
}

// ---- the shrug-off ----

TEST_F(StandStill, ShrugOffRows) {
    RuleUnit& p = u('@');
    RuleUnit& e = u('E');
    p.add_trait("Champion");
    p.add_trait("FlameKnight");
    p.add_trait("Bully");
    p.add_trait("DeathKnight", 1, "Death Knight");
    give('@', "Poise", 4);
    e.HP = e.HP_max = 1e6;  // the flame knight's burn must not kill it: a kill brings more Poise
    events->shrug(e, p, nullptr, 10);
    Lines q;
    for (const Action& a : services().engine->queue_effects) q.insert(q.begin(), a.name + " <" + a.msg + ">");
    EXPECT_EQ(q, (Lines{"add_buff <Champion>", "attack_targets <Champion>", "add_buff <Death Knight>",
                        "add_buff <FlameKnight>", "attack_extra <Bully>"}));
    EXPECT_EQ(pictures.back(), "Shrug@0,0");
    drain();
    EXPECT_EQ(turns(p, "Poise"), 4 + 2);
    EXPECT_EQ(turns(p, "Inflame"), 2);
    EXPECT_EQ(turns(e, "Doom"), 4);  // one Doom per Poise the player held, as long
    // A foe two tiles off is no bully's target.
    services().engine->queue_effects.clear();
    p.trait_memory.clear();
    p.add_trait("Bully");
    events->shrug(u('B'), p, nullptr, 10);
    EXPECT_TRUE(services().engine->queue_effects.empty());
}

TEST_F(StandStill, TaughCountsTheEmptySlotsOfAOneHandedDefender) {
    RuleUnit& p = u('@');
    p.add_trait("Taugh");
    events->shrug(u('E'), p, nullptr, 10);
    EXPECT_EQ(services().engine->queue_effects.size(), 4u);  // no armour: four attacks
    services().engine->queue_effects.clear();
    p.hands = 2;
    events->shrug(u('E'), p, nullptr, 10);
    EXPECT_TRUE(services().engine->queue_effects.empty());
}

// ---- the recital ----

TEST_F(StandStill, RecitalCountsThePrayerAndRunsTheBuffRules) {
    RuleUnit& p = u('@');
    p.add_trait("Naqui", 1, "Naqui");
    struct Case {
        int64_t attune, want;
    };
    for (const Case& c : std::vector<Case>{{4, 6}, {100, 120}, {500, 530}}) {
        p.Buffs.clear();
        give('@', "Attune", c.attune);
        give('@', "Beastform", 3);
        events->invoke("meditate");
        drain();
        EXPECT_EQ(turns(p, "Attune"), c.want) << c.attune;
        EXPECT_EQ(turns(p, "Beastform"), 2);
    }
    EXPECT_EQ(score("times_pray"), 3);
    EXPECT_EQ(invokes.calls, Lines(3, "+meditate"));
}

TEST_F(StandStill, RecitalRows) {
    struct Case {
        std::string trait;
        double level;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"Ashem", 1, [this] { EXPECT_EQ(turns(u('@'), "Grace"), 3); }},
        {"Azhdaha", 1, [this] { EXPECT_EQ(turns(u('@'), "Drakeform"), 5); }},
        {"Geistform", 2, [this] { EXPECT_EQ(turns(u('@'), "Crystalform"), 10); }},
        {"Templar", 1, [this] { EXPECT_EQ(turns(u('@'), "Anoint"), 2); }},
        {"IceShah", 1, [this] { EXPECT_EQ(allies_present(), Lines(8, "livingice")); }},
        {"Oozemancy", 2, [this] { EXPECT_EQ(allies_present(), Lines(2, "ooze")); }},
        // Three Roots come; each summon also sends the arsonist's fire down a path, which may
        // burn a Root standing in it.
        {"Arsonist", 1, [this] { EXPECT_EQ(std::count(summons.begin(), summons.end(), "Root <Arsonist>"), 3); }},
        {"Albaz", 1, [this] { EXPECT_EQ(u('@').HP, 500 + 100 + 10 * 3); }},
        {"Exultite", 1, [this] { EXPECT_EQ(turns(u('@'), "Inflame"), 2); }},  // no Inflame yet: no blast
        {"Mehtar", 1,
         [this] {
             // One Dream of 2 held: three rounds, each a phantasm and a Dream of 1.
             EXPECT_EQ(allies_present(), Lines(3, "phantasm"));
             EXPECT_EQ(turns(u('@'), "Dream"), 2 + 3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trait);
        RuleUnit& p = u('@');
        p.trait_memory.clear();
        p.Buffs.clear();
        p.HP = 500;
        p.DEX = 3;
        if (c.trait == "Mehtar") give('@', "Dream", 2);
        p.add_trait(c.trait, c.level);
        will_for(c.trait);
        clear_allies();
        events->invoke("meditate");
        drain();
        c.check();
    }
}

TEST_F(StandStill, BheithNochtiGrowsTheMainWeaponUpToAHundred) {
    RuleUnit& p = u('@');
    p.add_trait("BheithNochti", 1, "Bheith Nochti");
    struct Case {
        double dmg, after;
        std::string line;
    };
    const std::vector<Case> cases = {
        {98, 100, "[color=#c0c0c0]You upgrade your Blade [color=#ff8030]+20 Hit[/color] [color=#707070]to 1000 <- Bheith Nochti"},
        {99, 100, "[color=#c0c0c0]You upgrade your Blade [color=#ff8030]+10 Hit[/color] [color=#707070]to 1000 <- Bheith Nochti"},
        {100, 100, ""},
    };
    for (const Case& c : cases) {
        services().messages->clear();
        Item blade;
        blade.name = "Blade";
        blade.dmg = c.dmg;
        p.weapon_main = blade;
        events->invoke("meditate");
        services().engine->queue_effects.clear();
        EXPECT_EQ(p.weapon_main->dmg, c.after);
        EXPECT_EQ(logged(c.line), !c.line.empty()) << c.dmg;
    }
}

// A recital that recites again inside itself stops after a few levels, with a console line.
TEST_F(StandStill, RecitalsInsideRecitalsAreCut) {
    int depth = 0;
    events->traits.step<InvokeEvent>("the prayer counted", [&](RuleKit&, InvokeEvent& e) {
        ++depth;
        events->invoke(e.label);
    });
    events->invoke("meditate");
    EXPECT_EQ(depth, 8);
    EXPECT_EQ(score("times_pray"), 8);
    bool cut = false;
    for (const auto& l : services().console.lines())
        cut = cut || l.find("recitals nested 8 deep") != std::string::npos;
    EXPECT_TRUE(cut);
}

}  // namespace
}  // namespace quelm::rules_test
