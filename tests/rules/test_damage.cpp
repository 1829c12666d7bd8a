// The damage event: lines, the immunity gate, modifiers and resistance, score, charges
// and the killer it records.
#include "rules/routers.h"
#include "rules_fixture.h"

namespace quelm::rules_test {
namespace {

// The cases call EventDamage directly and read back the log line, the life, the score and the
// recorded charges. GoogleTest builds a new fixture and runs SetUp for each TEST_F, so life lost
// in one test does not carry into the next.
class Damage : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // Positions matter: E stands beside '@', B directly below it, and a three tiles away. The
        // adjacency checks further down rely on these distances, so a changed drawing can change
        // their results.
        draw({"@E.a", "B..."});
        u('@').WIL = 0;  // no willpower bonus unless a case sets one
    }
};

// The wording depends on which side the player is on: "You" as attacker, "you" as defender,
// "yourself" for both, and a greyed line when the player has no part. Whole strings are compared,
// so colours and spacing count too. The 12.9 of fire must show as 12, since fractions are dropped,
// and the type "strange" gets the plain white "hits".
TEST_F(Damage, LinesByWhoHitsWhom) {
    struct Case {
        char attacker, defender;
        std::string type;
        double dmg;
        std::string line;
    };
    const std::vector<Case> cases = {
        {'@', 'E', "slash", 40, "[color=#c0c0c0]You [color=#af8f50]cut[/color] the [color=#ff0000]E[/color] for "
                                "[color=#ffff50]40[/color][color=#707070] <- Hit[/color]"},
        {'E', '@', "fire", 12.9, "[color=#c0c0c0][color=#ff0000]E[/color] [color=#ff7000]burns[/color] you for "
                                 "[color=#df5050]12[/color][color=#707070] <- Hit[/color]"},
        {'@', '@', "ice", 3, "[color=#c0c0c0]You [color=#5080ff]chill[/color] yourself for "
                             "[color=#df5050]3[/color][color=#707070] <- Hit[/color]"},
        {'E', 'E', "poison", 2, "[color=#c0c0c0][color=#707070][color=#ff0000]E[/color] [color=#50ff00]poisons[/color]"
                                " itself for 2[color=#707070] <- Hit[/color]"},
        {'E', 'a', "strange", 5, "[color=#c0c0c0][color=#707070][color=#ff0000]E[/color] [color=#ffffff]hits[/color]"
                                 " the [color=#ff0000]a[/color] for 5[color=#707070] <- Hit[/color]"},
    };
    // The board is not redrawn between rows, so damage adds up on the same units. Amounts must
    // stay small enough that nobody dies, because a dead defender is answered with "is immune!"
    // instead of a damage line.
    for (const Case& c : cases) {
        EventDamage::check(kit(), c.dmg, c.type, &u(c.attacker), u(c.defender), "Hit");
        EXPECT_EQ(last_line(), c.line) << c.attacker << ">" << c.defender << " " << c.type;
    }
}

// The text after the arrow has two parts, the cause and, with log_detail on, the raw amount and
// its modifiers. The four calls cover both settings, each with a cause and without one.
TEST_F(Damage, CauseDetailAndMarkup) {
    services().settings->set("log_detail", true);
    u('E').resists["fire"] = 10;
    // The four hits take 45 + 50 + 7 + 7 = 109 life in total, so E needs a large pool to be alive
    // for the last one.
    u('E').HP = u('E').HP_max = 1000;
    // A fire resistance of 10 takes 5 off the raw 50. The line shows the resulting 45 as the
    // damage and keeps the 50 and the -5 in the detail.
    EventDamage::check(kit(), 50, "fire", &u('B'), u('E'), "Hit");
    EXPECT_EQ(last_line(), "[color=#c0c0c0][color=#707070][color=#ff0000]B[/color] [color=#ff7000]burns[/color] the "
                           "[color=#ff0000]E[/color] for 45[color=#707070] <- Hit 50, Resistance -5[/color]");
    // With an empty cause the detail still follows the arrow, which leaves two spaces before the
    // 50.
    EventDamage::check(kit(), 50, "blunt", &u('B'), u('E'), "");
    EXPECT_NE(last_line().find("for 50[color=#707070] <-  50[/color]"), std::string::npos) << last_line();
    services().settings->set("log_detail", false);
    // Markup inside the cause is stripped, so a coloured name cannot break the grey of the tail.
    EventDamage::check(kit(), 7, "blunt", &u('B'), u('E'), "[color=#ff0000]Red Name[/color]");
    EXPECT_NE(last_line().find(" <- Red Name[/color]"), std::string::npos);
    // With neither cause nor detail the arrow is dropped as well, and the line ends at the amount.
    EventDamage::check(kit(), 7, "blunt", &u('B'), u('E'), "");
    EXPECT_EQ(last_line().substr(last_line().size() - 5), "for 7");
}

// The gate looks at the pair of units and not just at the defender: with Summoner on the player,
// its own ally is closed to the player but still open to E.
TEST_F(Damage, ImmunityGateSaysImmuneAndTakesNothing) {
    u('@').add_trait("Summoner");
    const double hp = u('a').HP;
    EventDamage::check(kit(), 30, "slash", &u('@'), u('a'), "Hit");
    EXPECT_EQ(last_line(), "[color=#a0a0a0][color=#ff0000]a[/color] is immune!");
    EXPECT_EQ(u('a').HP, hp);
    // A refused hit must not reach the score either.
    EXPECT_EQ(score("damage_dealt"), 0);
    EventDamage::check(kit(), 30, "slash", &u('E'), u('a'), "Hit");  // an enemy still hurts it
    EXPECT_EQ(u('a').HP, hp - 30);

    // DamageImmune refuses a hit even from E, a unit of B's own side.
    u('B').add_trait("DamageImmune");
    EventDamage::check(kit(), 30, "slash", &u('E'), u('B'), "Hit");
    EXPECT_EQ(last_line(), "[color=#a0a0a0][color=#ff0000]B[/color] is immune!");

    u('E').HP = 0;  // already dead
    // Earlier hits may already have recorded charges, so the count is compared with this starting
    // value and not with zero.
    const auto charges = invokes.calls.size();
    EventDamage::check(kit(), 30, "slash", &u('@'), u('E'), "Hit");
    EXPECT_EQ(last_line(), "[color=#a0a0a0][color=#ff0000]E[/color] is immune!");
    EXPECT_EQ(u('E').HP, 0);
    EXPECT_EQ(invokes.calls.size(), charges);
}

// The killer is the unit whose blow brings life to zero or below, however much the others dealt
// before it: B takes 30 of E's 31 life, yet the kill and the score go to the player.
TEST_F(Damage, KillerBookkeeping) {
    u('E').HP = 31;
    EventDamage::check(kit(), 30, "slash", &u('B'), u('E'), "Hit");  // left at 1: no killer yet
    EXPECT_TRUE(u('E').event_killer.is_none());
    EXPECT_FALSE(u('E').died);
    EventDamage::check(kit(), 2.9, "slash", &u('@'), u('E'), "Hit");  // 2 life: dies, the player's kill
    EXPECT_EQ(u('E').event_killer, u('@').self);
    EXPECT_TRUE(u('E').died);
    EXPECT_EQ(score("enemies_killed"), 1);

    // Damage without a source: the unit dies with no killer; nothing crashes, no kill line.
    u('B').HP = 3;
    // Counted just before the hit, so that a kill line written after the damage line would show up
    // as a second new line.
    const size_t lines = log().size();
    // The null attacker goes through the whole event, including the death, so code on that path
    // must check the pointer before it reads the attacker.
    EventDamage::check(kit(), 5, "poison", nullptr, u('B'), "Plague");
    EXPECT_TRUE(u('B').event_killer.is_none());
    EXPECT_TRUE(u('B').died);
    EXPECT_EQ(log().size(), lines + 1);  // only the damage line
    EXPECT_EQ(level->Enemies_Dead.back(), u('B').self);
}

TEST_F(Damage, ScoreAndCharges) {
    // The life is far above the 1,234,567 dealt, so no death adds lines after the damage line.
    u('B').HP = u('B').HP_max = 1e9;
    // The fraction is dropped before the amount is shown and scored, so 1234567.4 becomes
    // 1,234,567 in the line and 1234567 in the sheet.
    EventDamage::check(kit(), 1234567.4, "fire", &u('@'), u('B'), "Hit");
    EXPECT_NE(last_line().find("[color=#ffff50]1,234,567[/color]"), std::string::npos);
    EXPECT_EQ(score("highest_damage"), 1234567);
    EXPECT_EQ(services().sheet->score_data["highest_damage_type"], "[color=#ff7000]Fire[/color]");

    invokes.calls.clear();
    EventDamage::check(kit(), 14.9, "slash", &u('E'), u('@'), "Hit");
    EXPECT_EQ(invokes.calls, (std::vector<std::string>{"+damaged by enemy"}));
    invokes.calls.clear();
    // 15 is the lowest hit here that gives "+take 15 damage", and that charge is recorded before
    // the general one. The 14.9 above stays below it.
    EventDamage::check(kit(), 15, "slash", &u('E'), u('@'), "Hit");
    EXPECT_EQ(invokes.calls, (std::vector<std::string>{"+take 15 damage", "+damaged by enemy"}));
    // Each hit is cut to a whole number before it is added: 14 + 15 makes 29, where the raw sum
    // would be 29.9.
    EXPECT_EQ(score("damage_taken"), 14 + 15);

    invokes.calls.clear();
    u('@').add_trait("Formus");
    // Tile (1, 1) touches the player's corner at (0, 0), so a diagonal neighbour counts as
    // adjacent.
    u('a').residence = level->tile_ref(1, 1);  // next to the player
    EventDamage::check(kit(), 5, "slash", &u('E'), u('a'), "Hit");
    EXPECT_EQ(invokes.calls, (std::vector<std::string>{"+adjacent ally damaged by enemy"}));
    invokes.calls.clear();
    EventDamage::check(kit(), 5, "slash", &u('E'), u('@'), "Hit");  // the player's own tile never counts
    EXPECT_EQ(invokes.calls, (std::vector<std::string>{"+damaged by enemy"}));

    // Self-damage counts as both dealt and taken. Both totals are already above zero from the hits
    // before, so the growth is what gets checked.
    const int64_t dealt = score("damage_dealt"), taken = score("damage_taken");
    EventDamage::check(kit(), 4, "slash", &u('@'), u('@'), "Hit");
    EXPECT_EQ(score("damage_dealt"), dealt + 4);
    EXPECT_EQ(score("damage_taken"), taken + 4);
    EXPECT_EQ(popups.back(), "[color=#ff3030]4");
}

// The modifier table: each case is the raw damage, type, a setup, the result and texts.
TEST_F(Damage, ModifiersAndResistance) {
    struct Case {
        std::string what;
        char attacker;
        double raw;
        std::string type;
        std::function<void()> setup;
        double result;
        std::vector<std::string> texts;
    };
    auto& e = u('E');
    auto& p = u('@');
    auto& b = u('B');
    // The rows also fix the order of the steps. Willpower comes before resistance: 40 + 40 = 80,
    // less 25% is 60. With inflex at 2 the 25% is taken twice: 80, 60, 45. Grace would take 20
    // down to -30, but the result stops at 1.
    const std::vector<Case> cases = {
        {"resisted", 'B', 40, "fire", [&] { e.resists["fire"] = 50; }, 20, {"40", "Resistance -20"}},
        {"willpower", '@', 40, "slash", [&] { p.WIL = 10; e.resists["slash"] = 25; }, 60,
         {"40", "Willpower +40", "Resistance -20"}},
        {"inflexible", '@', 40, "slash", [&] { p.WIL = 10; p.inflex = 2; e.resists["slash"] = 25; }, 45,
         {"40", "Willpower +40", "Inflexibility -20", "Resistance -15"}},
        {"negative", 'B', 20, "slash", [&] { e.resists["slash"] = -50; }, 30, {"20", "Negative Resistance +10"}},
        {"grace", 'B', 20, "slash", [&] { e.Buffs.push_back(buff("Grace", e, e, 10)); }, 1, {"20", "Grace -50"}},
        {"agony", 'B', 3, "slash", [&] { e.HP_max = e.HP = 1000; e.Buffs.push_back(buff("Agony", e, e, 1)); }, 20,
         {"3", "Agony +17"}},
        {"protection", 'B', 500, "slash",
         [&] {
             // Agony can raise the small hit of 3 above to 20, but it leaves 500 as it is and adds
             // no text. Protection then brings the amount down to 1.
             e.Buffs.push_back(buff("Agony", e, e, 1));
             e.Buffs.push_back(buff("Protection", e, e, 1));
         },
         1, {"500", "Protection -499"}},
        {"self", 'E', 12, "slash",
         [&] {
             // On self-damage both the resistance and the Protection are skipped, so the full 12
             // comes through.
             e.resists["slash"] = 50;
             e.Buffs.push_back(buff("Protection", e, e, 1));
         },
         12, {"12 (self damage)"}},
        {"self small", 'E', 0.4, "slash", [] {}, 1, {"0 (self damage)"}},
        {"dread axe", 'B', 30, "slash", [&] { b.add_trait("DreadAxe"); e.resists["slash"] = 40; }, 30,
         {"30", "Dread Axe ignores resistance"}},
        {"dread axe negative", 'B', 20, "slash", [&] { b.add_trait("DreadAxe"); e.resists["slash"] = -50; }, 30,
         {"20", "Negative Resistance +10"}},
        {"charge and mark", 'B', 20, "slash",
         [&] {
             b.Buffs.push_back(buff("Charge", b, b, 2));
             e.Buffs.push_back(buff("Mark", e, e, 5));
         },
         20 + 10 + 10, {"20", "Charge +10", "Mark +10"}},
        {"spite at full life", 'B', 9.5, "blunt", [&] { b.add_trait("Spite", 1, "Spite!"); }, 18.5, {"9", "Spite! +9"}},
    };
    // The rows share three units, so whatever a setup may change is put back first. A leftover
    // Protection would cut the next row to 1, and a leftover DreadAxe would cancel its resistance.
    for (const Case& c : cases) {
        e.resists.clear();
        e.Buffs.clear();
        b.Buffs.clear();
        b.trait_memory.clear();
        e.HP = e.HP_max = 100;
        p.WIL = 0;
        // 1 is the neutral value: the willpower row runs with it and shows no Inflexibility text.
        p.inflex = 1;
        c.setup();
        // The list starts with the raw amount as a whole number. The returned damage keeps its
        // fraction, as in the Spite row: 9.5 + 9 gives 18.5 while the texts say 9 and +9.
        std::vector<std::string> texts{whole_text(c.raw)};
        const double out = EventDamage::check_resists(kit(), c.raw, c.type, &u(c.attacker), e, texts);
        EXPECT_DOUBLE_EQ(out, c.result) << c.what;
        EXPECT_EQ(texts, c.texts) << c.what;
    }
}

TEST_F(Damage, AssassinClassAddsDexterityNextToTheDefenderAndRollsItsCritical) {
    u('@').add_trait("AssassinClass", 1, "Assassin Class");
    u('@').DEX = 2;
    std::vector<std::string> texts{"10"};
    const double out = EventDamage::check_resists(kit(), 10, "fire", &u('@'), u('E'), texts);
    EXPECT_EQ(texts[1], "Assassin Class +40");
    // DEX 2 adds 40 to the raw 10 against the adjacent E. Fire is used because a random critical
    // would make the exact sum impossible to check.
    EXPECT_DOUBLE_EQ(out, 50);  // fire: no critical roll
    // a is three tiles away, so the trait adds no text and the list keeps its single starting
    // entry.
    std::vector<std::string> far{"10"};
    EventDamage::check_resists(kit(), 10, "fire", &u('@'), u('a'), far);
    EXPECT_EQ(far.size(), 1u);
}

}  // namespace
}  // namespace quelm::rules_test
