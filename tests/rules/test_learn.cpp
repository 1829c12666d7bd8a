// The one-off effects of learning a power or taking a prestige class.
#include "board/player.h"
#include "board/services_unit_world.h"
#include "rules/routers.h"
#include "rules_fixture.h"

namespace quelm::rules_test {
namespace {

// Learning a title through EventLearn::check is run against a small drawn board, and the results
// are read from the unit's own fields, the message log and the engine's effect queue. Life gifts,
// weapon changes and attribute gains show on the unit at once, while summons and buffs wait as
// records in queue_effects, which the tests inspect but do not run. The table-driven tests reuse
// one unit for all their rows, so whatever a row depends on is reset before it. Anroth has a
// fixture of its own, which puts a real Player on the level.
class LearnTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        draw({"@...", "....", "...."});
        services().settings->set("cycle_unlocked", int64_t(32));
    }
    // The shown name differs from the title and from the names the tests give to held traits, so a
    // message tells which one the rule picked: "My WarChant" comes from the trait, "shown
    // Necromancy" from the caller.
    void learn(const std::string& title) { EventLearn::check(kit(), title, "shown " + title); }
    // Summoned kinds in the order the rule queued them (the queue holds the newest first).
    std::vector<std::string> summons() {
        std::vector<std::string> out;
        for (const Action& a : services().engine->queue_effects) {
            EXPECT_EQ(a.name, "summon");
            EXPECT_EQ(a.alliance, "ally");
            EXPECT_EQ(a.summoner, u('@').self);
            // Joining kind and message into one string lets a single vector comparison check kind,
            // name, count and order together.
            out.insert(out.begin(), a.summon_type->title + " " + a.msg);
        }
        return out;
    }
};

TEST_F(LearnTest, LifeGiftsWithTheirCycleBonus) {
    struct Case {
        std::string title;
        double cycle;
        int times;
        double gain;
        std::vector<std::string> lines;
    };
    const std::string gore = "[color=#a0c0c0][color=#ff1010]Gore Tide[/color]! [color=#707070]+50 life[/color]";
    const std::string kuga = "[color=#a0c0c0][color=#a0a000]Kuga[/color]! [color=#707070]+50 life[/color]";
    auto cyc = [](const std::string& n) {
        return "[color=#ff5050]You are invigorated by the cycle...[color=#707070] +" + n + " life[/color]";
    };
    // The bonus rows fit 8% of the gift per cycle number: 50 * 0.08 * 3 = 12 at cycle 3, 500 *
    // 0.08 * 2 = 80 at cycle 2. At cycle 1 there is neither a bonus nor a bonus line.
    const std::vector<Case> cases = {
        {"GoreTide", 1, 1, 50, {gore}},
        {"GoreTide", 3, 1, 62, {gore, cyc("12")}},
        {"Merzot", 2, 1, 580, {"[color=#a0c0c0][color=#70ff00]Merzot[/color]! [color=#707070]+500 life[/color]", cyc("80")}},
        {"AmplifiedHealing", 2, 1, 58, {"[color=#a0c0c0][color=#00a000]Life Chant[/color]! [color=#707070]+50 life[/color]", cyc("8")}},
        {"Kuga", 1, 2, 100, {kuga, kuga + " [color=#505050]x2[/color]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title + " at cycle " + std::to_string(c.cycle));
        services().messages->clear();
        services().settings->set("cycle_current", int64_t(c.cycle));
        RuleUnit& p = u('@');
        // Starting below the maximum shows that a gift raises current life by the gain and does
        // not fill it up: with a gain of 50, 40 becomes 90 while 100 becomes 150.
        p.HP = 40;
        p.HP_max = 100;
        const int updates = p.updates;
        for (int i = 0; i < c.times; ++i) learn(c.title);
        EXPECT_DOUBLE_EQ(p.HP, 40 + c.gain);
        EXPECT_DOUBLE_EQ(p.HP_max, 100 + c.gain);
        // One update per learning, even where the gift and its cycle bonus log two lines.
        EXPECT_EQ(p.updates, updates + c.times);
        // With repeated learning only the last log line is compared, the one that carries the x2
        // mark; the number of entries is not checked there.
        if (c.times == 1) EXPECT_EQ(log(), c.lines);
        else EXPECT_EQ(log().back(), c.lines.back());
        // The life is given inside the call itself, so nothing is left for the engine to run
        // later.
        EXPECT_TRUE(services().engine->queue_effects.empty());
    }
}

TEST_F(LearnTest, SummonBatchesQueueOneRecordPerAlly) {
    struct Case {
        std::string title, ally;
        size_t count;
    };
    const std::vector<Case> cases = {
        {"WormMonk", "Crawler", 10}, {"MinionFeast", "bloodacolyte", 3}, {"WarChant", "Thrall", 2},
        {"Zahan", "fireworm", 4},    {"Arsonist", "Root", 10},           {"StarCult", "StarPriest", 3},
        {"Uspori", "Bukavac", 1},    {"Bloodcalling", "Hemogoblin", 1},  {"SummonRedDragon", "RedDragon", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        services().engine->queue_effects.clear();
        // Traits from earlier rows stay on the unit, so the exact counts also show that only the
        // learned title's rule runs, not the rule of every trait held.
        u('@').add_trait(c.title, 1, "My " + c.title);
        learn(c.title);
        const UnitType* kind = services().tables->ally(c.ally);
        // ASSERT leaves the test when the ally table has no such entry, before kind->title would
        // dereference null.
        ASSERT_NE(kind, nullptr);
        // The parentheses pick the count-and-value constructor: WarChant expects two equal
        // strings, the Thrall's title followed by "My WarChant".
        EXPECT_EQ(summons(), std::vector<std::string>(c.count, kind->title + " My " + c.title));
    }
    services().engine->queue_effects.clear();
    learn("Necromancy");  // not held: the caller's name stands in
    EXPECT_EQ(summons(), (std::vector<std::string>{services().tables->ally("skeleton")->title + " shown Necromancy",
                                                   services().tables->ally("skeleton_archer")->title +
                                                       " shown Necromancy"}));
}

TEST_F(LearnTest, BeastmasterFollowsTheLargestInvestment) {
    struct Case {
        std::vector<std::tuple<std::string, double, double>> powers;  // title, Level, cost
        std::string beast;
    };
    // The investment is Level times cost: Grika at 3 * 2 = 6 beats RedDragon at 1 * 4 = 4 although
    // the dragon costs more per level. With no such power held the result is RedDragon2.
    const std::vector<Case> cases = {
        {{}, "RedDragon2"},
        {{{"PoisonFamiliar", 1, 3}}, "Tsuchigumo2"},
        {{{"SummonGrika", 3, 2}, {"SummonRedDragon", 1, 4}}, "Grika2"},
        // Equal products: the later trait of the dictionary wins.
        {{{"SummonGrika", 2, 2}, {"SummonRedDragon", 1, 4}}, "RedDragon2"},
        {{{"PoisonFamiliar", 2, 2}, {"SummonGrika", 1, 4}}, "Grika2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.beast);
        services().engine->queue_effects.clear();
        RuleUnit& p = u('@');
        // A power left from the row before would still compete for the largest product, so the
        // traits are wiped too and Beastmaster is added again to supply the name in the message.
        p.trait_memory.clear();
        p.add_trait("Beastmaster", 1, "Beast Lord");
        for (const auto& [title, lvl, cost] : c.powers) {
            p.add_trait(title, lvl);
            p.trait_memory[title].cost = cost;
        }
        learn("Beastmaster");
        EXPECT_EQ(summons(), std::vector<std::string>{services().tables->ally(c.beast)->title + " Beast Lord"});
    }
}

TEST_F(LearnTest, StrijelaSparkformAndTitlesWithoutARule) {
    RuleUnit& p = u('@');
    learn("Strijela");  // no main weapon: nothing
    Item bow;
    bow.range = 1;
    p.weapon_main = bow;
    learn("Strijela");
    EXPECT_DOUBLE_EQ(p.weapon_main->aoe, 1);
    // The same weapon is used again, so the aoe of 2 is what stands after both runs, not the
    // result of one run on a new bow.
    p.weapon_main->range = 3;
    learn("Strijela");
    EXPECT_DOUBLE_EQ(p.weapon_main->aoe, 2);

    p.add_trait("Sparkform", 2, "Spark Form");
    learn("Sparkform");
    learn("Sparkform");  // a level raised runs the rule again
    // Guards the front() below, which needs a non-empty queue. The front is the newest record, so
    // the second learning is the one inspected.
    ASSERT_EQ(services().engine->queue_effects.size(), 2u);
    const Action& a = services().engine->queue_effects.front();
    EXPECT_EQ(a.name, "add_buff");
    EXPECT_EQ(a.msg, "Spark Form");
    EXPECT_EQ(a.buff->title, "Sparkform");
    EXPECT_EQ(a.buff->target, p.self);
    EXPECT_EQ(a.buff->source, p.self);
    EXPECT_EQ(a.buff->duration, 10);

    services().engine->queue_effects.clear();
    services().messages->clear();
    const double hp = p.HP;
    // Titles must match exactly: "gore tide" and "Beastmaster " find no rule although GoreTide and
    // Beastmaster have one. The empty title is accepted and does nothing.
    for (const char* t : {"Fireball", "", "gore tide", "Beastmaster "}) learn(t);
    EXPECT_TRUE(services().engine->queue_effects.empty());
    EXPECT_TRUE(log().empty());
    EXPECT_DOUBLE_EQ(p.HP, hp);
}

// Anroth needs the player's own attribute gains.
class AnrothTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        draw({"...", "..."});
        Services& s = services();
        world_ = std::make_unique<ServicesUnitWorld>(s);
        auto owned = std::make_unique<Player>(*world_);
        owned->load_from(*s.sheet);
        player = owned.get();
        // The move hands the unit to the level; the raw pointer taken above stays usable for as
        // long as the level keeps it.
        const UnitRef r = level->add_unit(std::move(owned));
        player->self = r;
        player->residence = level->tile_ref(0, 0);
        level->tile(0, 0)->resident = r;
        level->Allies.insert(level->Allies.begin(), r);
        s.current->player_ref = r;
    }
    std::unique_ptr<ServicesUnitWorld> world_;
    Player* player = nullptr;
};

// Reading the attribute once matters because each gain raises it: a loop that compared its count
// with the live value would never catch up.
TEST_F(AnrothTest, DoublesEachAttributeReadOnceAtTheStartOfItsRun) {
    struct Case {
        double str, dex, wil;
    };
    for (const Case c : {Case{7, 5, 3}, Case{0, 2, 0}}) {
        SCOPED_TRACE(std::to_string(c.str) + "/" + std::to_string(c.dex) + "/" + std::to_string(c.wil));
        services().settings->set("cycle_current", int64_t(1));
        services().messages->clear();
        player->STR = c.str;
        player->DEX = c.dex;
        player->WIL = c.wil;
        player->HP = player->HP_max = 100;
        EventLearn::check(kit(), "Anroth", "Anroth");
        EXPECT_DOUBLE_EQ(player->STR, 2 * c.str);
        EXPECT_DOUBLE_EQ(player->DEX, 2 * c.dex);
        EXPECT_DOUBLE_EQ(player->WIL, 2 * c.wil);
        // Each point of strength gained brings 25 maximum life: strength 7 gains 7 more, giving
        // 100 + 25 * 7 = 275.
        EXPECT_DOUBLE_EQ(player->HP_max, 100 + 25 * c.str);
        ASSERT_FALSE(log().empty());
        EXPECT_EQ(log().front(), "[color=#309fbf]The spirit of Anroth surges through you![/color]");
        // One line per run of gains (repeats fold), strength first.
        std::vector<std::string> runs;
        // Entry 0 is the heading checked above. A line naming none of the three attributes becomes
        // "?", which fails the comparison instead of slipping by.
        for (size_t i = 1; i < log().size(); ++i) {
            const std::string& l = log()[i];
            runs.push_back(l.find("Strength") != std::string::npos    ? "S"
                           : l.find("Dexterity") != std::string::npos ? "D"
                           : l.find("Willpower") != std::string::npos ? "W"
                                                                      : "?");
        }
        std::vector<std::string> want;
        // An attribute of 0 gains nothing and logs nothing, so 0/2/0 expects only D.
        if (c.str) want.push_back("S");
        if (c.dex) want.push_back("D");
        if (c.wil) want.push_back("W");
        EXPECT_EQ(runs, want);
    }
}

}  // namespace
}  // namespace quelm::rules_test
