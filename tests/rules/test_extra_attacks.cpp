// The extra attacks an initial attack brings: which traits and buffs queue how many, in
// which order, and what the board shows once they have been fought.
#include "core/fight.h"
#include "late_rows_fixture.h"
#include "rules/traits/registry.h"

namespace quelm::rules_test {
namespace {

class ExtraAttacks : public LateRows {
protected:
    // Only the extra attacks of the player's initial attack on A.
    std::vector<std::string> extra() {
        services().engine->queue_effects.clear();
        ExtraAttackEvent e{u('@'), u('A'), nullptr};
        kit().traits->run(kit(), e);
        return queue();
    }
    void table(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            reset();
            c.setup(u('@'), u('A'));
            EXPECT_EQ(extra(), c.queued) << c.what;
        }
    }
};

const std::string kStrike = "attack_extra on A by @ | ";

TEST_F(ExtraAttacks, EveryRowOfTheTable) {
    table({
        {"nothing held", [](RuleUnit&, RuleUnit&) {}, {}},
        {"AttackTwice", [](RuleUnit& p, RuleUnit&) { p.add_trait("AttackTwice"); }, {kStrike + "AttackTwice"}},
        {"Javelins with two hands",
         [](RuleUnit& p, RuleUnit&) {
             p.add_trait("Javelins");
             p.hands = 2;
         },
         {kStrike + "Javelins"}},
        {"Javelins with one hand", [](RuleUnit& p, RuleUnit&) { p.add_trait("Javelins"); }, {}},
        {"LiYan without buffs", [](RuleUnit& p, RuleUnit&) { p.add_trait("LiYan"); }, {}},
        {"LiYan with three buffs",
         [this](RuleUnit& p, RuleUnit&) {
             p.add_trait("LiYan");
             give(p, "Grace", 1);
             give(p, "Poise", 2);
             give(p, "Charge", 3);
         },
         {kStrike + "LiYan", kStrike + "LiYan", kStrike + "LiYan"}},
        {"Mask_Frenzy with an Inflame of 4",
         [this](RuleUnit& p, RuleUnit&) {
             p.add_trait("Mask_Frenzy");
             give(p, "Inflame", 4);
         },
         {kStrike + "Mask_Frenzy", kStrike + "Mask_Frenzy", kStrike + "Mask_Frenzy", kStrike + "Mask_Frenzy"}},
        {"Mask_Frenzy without Inflame", [](RuleUnit& p, RuleUnit&) { p.add_trait("Mask_Frenzy"); }, {}},
        {"Kashra", [](RuleUnit& p, RuleUnit&) { p.add_trait("Kashra"); }, {kStrike + "Kashra", kStrike + "Kashra"}},
        {"Kendo at Level 2", [](RuleUnit& p, RuleUnit&) { p.add_trait("Kendo", 2); },
         {"attack_targets x1 by @ | Kendo", "attack_targets x1 by @ | Kendo"}},
        {"Claideb without armour: four", [](RuleUnit& p, RuleUnit&) { p.add_trait("Claideb"); },
         std::vector<std::string>(4, "attack_targets x1 by @ | Claideb")},
        {"Taugh with one hand", [](RuleUnit& p, RuleUnit&) { p.add_trait("Taugh"); },
         std::vector<std::string>(4, "attack_targets x1 by @ | Taugh")},
        {"Taugh with two hands",
         [](RuleUnit& p, RuleUnit&) {
             p.add_trait("Taugh");
             p.hands = 2;
         },
         {}},
        {"the Anqarak buff", [this](RuleUnit& p, RuleUnit&) { give(p, "Anqarak", 3); },
         {kStrike + "Anqarak", kStrike + "Anqarak"}},
        {"the Berserk buff", [this](RuleUnit& p, RuleUnit&) { give(p, "Berserk", 3); }, {kStrike + "Berserk"}},
        {"Herja at Level 2", [](RuleUnit& p, RuleUnit&) { p.add_trait("Herja", 2); },
         {kStrike + "Herja", kStrike + "Herja"}},
        {"Venite against a sick defender",
         [this](RuleUnit& p, RuleUnit& e) {
             p.add_trait("Venite");
             give(e, "Sickness", 2);
         },
         {kStrike + "Venite", kStrike + "Venite", kStrike + "Venite"}},
        {"Venite against a healthy one", [](RuleUnit& p, RuleUnit&) { p.add_trait("Venite"); }, {}},
        {"the last row's attacks run first",
         [this](RuleUnit& p, RuleUnit& e) {
             p.add_trait("AttackTwice");
             p.add_trait("Venite");
             give(e, "Sickness", 2);
         },
         {kStrike + "Venite", kStrike + "Venite", kStrike + "Venite", kStrike + "AttackTwice"}},
    });
}

TEST_F(ExtraAttacks, OnlyAnInitialAttackBringsThemAndTheRulesRunFirst) {
    reset();
    u('@').add_trait("Kashra");
    // Not initial: only Kashra's own attack rule.
    EXPECT_EQ(attack(u('@'), u('A'), "Kashra"), std::vector<std::string>{"add_buff Inflame:3 on @ | Kashra"});
    EXPECT_EQ(attack(u('@'), u('A'), ""), std::vector<std::string>{"add_buff Inflame:3 on @ | Kashra"});
    EXPECT_EQ(attack(u('@'), u('A'), "Initial"),
              (std::vector<std::string>{"add_buff Inflame:3 on @ | Kashra", kStrike + "Kashra", kStrike + "Kashra"}));
    // The extra attacks reach as far as the initial attack's weapon and fight with the main one.
    u('@').range = 3;
    attack(u('@'), u('A'), "Initial");
    ASSERT_EQ(services().engine->queue_effects.size(), 3u);
    EXPECT_EQ(services().engine->queue_effects.back().tile_range, 3);
}

TEST_F(ExtraAttacks, ExtraAttacksAreFoughtAndLoggedWithTheirCause) {
    reset();
    services().fight->set_roller([](int64_t, int64_t hi) { return hi == 10 ? 1 : hi; });
    u('@').add_trait("AttackTwice", 1, "[color=#ffff50]Attack Twice[/color]");
    u('A').HP = u('A').HP_max = 1000;
    attack(u('@'), u('A'), "Initial");
    drain();
    int extra = 0;
    for (const std::string& l : log())
        if (l.find("Extra <- Attack Twice[/color]") != std::string::npos) ++extra;
    EXPECT_EQ(extra, 1) << ::testing::PrintToString(log());
    EXPECT_LT(u('A').HP, 1000);
    // An extra attack whose defender has died meanwhile is not fought.
    reset();
    u('@').add_trait("AttackTwice");
    attack(u('@'), u('A'), "Initial");
    u('A').HP = 0;
    u('A').die();
    services().messages->message_array.clear();
    drain();
    for (const std::string& l : log()) EXPECT_EQ(l.find("Extra <-"), std::string::npos) << l;
}

TEST_F(ExtraAttacks, OghamRecitesOnePrayerPerEmptyArmourSlot) {
    reset();
    PlayerSheet& sheet = *services().sheet;
    sheet.level = 2;
    Invoke low;
    low.title = "low";
    low.use = 1;
    low.level_required = 1;
    Invoke high = low;
    high.title = "high";
    high.level_required = 9;  // out of reach: never recited
    sheet.invokes = {low, high};
    u('@').add_trait("Ogham");
    invokes.calls.clear();
    EXPECT_EQ(extra(), std::vector<std::string>{});  // recited at once, nothing queued
    EXPECT_EQ(std::count(invokes.calls.begin(), invokes.calls.end(), "*low"), 4);
    EXPECT_EQ(std::count(invokes.calls.begin(), invokes.calls.end(), "*high"), 0);
    EXPECT_EQ(sheet.invokes[0].use, 0);  // the one charge spent; the empty prayer is still recited
    // An enemy holding it recites nothing; no prayer in reach recites nothing.
    invokes.calls.clear();
    u('A').add_trait("Ogham");
    services().engine->queue_effects.clear();
    ExtraAttackEvent e{u('A'), u('@'), nullptr};
    kit().traits->run(kit(), e);
    sheet.level = 0;
    extra();
    EXPECT_TRUE(std::none_of(invokes.calls.begin(), invokes.calls.end(), [](const std::string& c) { return c[0] == '*'; }));
}

}  // namespace
}  // namespace quelm::rules_test
