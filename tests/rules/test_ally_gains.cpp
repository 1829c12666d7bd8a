// What a summoned ally gains from the player's traits and inherits through its own: the
// board's summon run through the shipped trait entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>

#include "board/summon_board.h"
#include "ruled_world.h"

namespace quelm::test {
namespace {

UnitType kind(const std::string& name, double hp = 100) { return summon_kind(name, hp); }

// The summon board with the game's routers deciding the gains.
struct RuledSummons : SummonBoard {
    // The world w comes with the SummonBoard base, so it is already built when the constructor
    // body installs the rules into it, and the rules go away before it does.
    RuledAnswers rules;
    RuledSummons(int level, std::initializer_list<std::pair<const char*, double>> traits) : SummonBoard(level, traits) {
        rules.install(w);
    }
};

// The expected list runs in three blocks: the two bonuses of Summoned, five from the ally's own
// Familiar ability, then the player's traits, where Innervation alone accounts for three rows. The
// whole vector is compared, so an added, missing or moved bonus fails.
TEST(AllyGains, BonusesInTableOrder) {
    RuledSummons b(1, {{"Vigorlord", 1}, {"CommandBracers", 1}, {"Innervation", 2}});
    b.w.add_generic("Familiar");
    UnitType t = kind("Imp", 100);
    t.abilities = {"Familiar"};
    UnitFactory::create_summoned(b.lv, b.w, t, TileRef{});
    EXPECT_EQ(b.bonuses(), (std::vector<std::string>{
                               "life 20 Summoned", "damage 1 Summoned", "accuracy 4 Familiar", "block 5 Familiar",
                               "armor 10 Familiar", "dodge 3 Familiar", "speed 2 Familiar",
                               "life 10 [color=#30ff30]Vigorlord[/color]",
                               "damage 10 [color=#30ff30]CommandBracers[/color]",
                               "speed 6 [color=#30ff30]Innervation[/color]",
                               "accuracy 6 [color=#30ff30]Innervation[/color]",
                               "damage 10 [color=#30ff30]Innervation[/color]"}));

    // The first ally's records have to go, or the empty check below would see them.
    b.w.effects.clear();
    UnitFactory::create_summoned(b.lv, b.w, kind("Rat", 3), TileRef{}, "enemy");
    EXPECT_TRUE(b.bonuses().empty());  // enemies get no summon bonuses
}

// The trait stays at Level 1 in both rounds; what changes is the board's level. Level 4 gives
// factor 1 (life 100, damage 6), level 12 gives factor 2 (life 200, damage 12).
TEST(AllyGains, BeastmasterFactorByLevel) {
    for (const auto& [level, k] : {std::pair{4, 1}, std::pair{12, 2}}) {
        RuledSummons b(level, {{"Beastmaster", 1}});
        UnitFactory::create_summoned(b.lv, b.w, kind("Grika2", 100), TileRef{});
        const auto got = b.bonuses();
        // Entries 2 and 3 are read next, so a shorter list must stop the test here. Entries 0 and
        // 1 are the pair from Summoned.
        ASSERT_EQ(got.size(), 4u);
        EXPECT_EQ(got[2], "life " + std::to_string(100 * k) + " [color=#30ff30]Beastmaster[/color]");
        EXPECT_EQ(got[3], "damage " + std::to_string(6 * k) + " [color=#30ff30]Beastmaster[/color]");
    }
}

// One player trait at a time: the bonuses after the two every ally gets.
struct BonusCase {
    // Also the source of the generated test name, so two rows must still differ once their spaces
    // and punctuation have become underscores.
    const char* name;
    const char* trait;
    // The trait's Level, not the board's, which the test keeps at 1.
    double level;
    const char* ally;
    const char* tag;  // a tag of the ally's kind, or none
    std::vector<std::string> expected;
};

// Where a summoning power improves its own kind, the bonus counts the Levels past the first:
// SummonRedDragon at 3 gives 2 x 100 life and 2 x 6 damage, SummonGrika at 2 gives 100 and 6, and
// Level 1 gives nothing. An empty list therefore means that just the pair from Summoned is
// expected.
const BonusCase kBonusCases[] = {
    {"Summoner grows with Willpower", "Summoner", 1, "Rat", nullptr,
     {"life 100 [color=#30ff30]Summoner[/color]", "damage 10 [color=#30ff30]Summoner[/color]"}},
    {"Invigoration by level", "Invigoration", 2, "Rat", nullptr,
     {"life 100 [color=#30ff30]Invigoration[/color]", "armor 100 [color=#30ff30]Invigoration[/color]",
      "life 60 [color=#30ff30]Invigoration[/color]", "resist_poison 50 [color=#30ff30]Invigoration[/color]",
      "resist_blood 50 [color=#30ff30]Invigoration[/color]"}},
    {"robe of wind", "robe_wind", 1, "Rat", nullptr, {"speed 5 [color=#30ff30]robe_wind[/color]"}},
    {"snake charmer and a reptile", "SnakeCharmer", 1, "Viper", "[color=#10df90]Reptile[/color]",
     {"damage 20 [color=#30ff30]SnakeCharmer[/color]", "speed 8 [color=#30ff30]SnakeCharmer[/color]"}},
    {"snake charmer and no reptile", "SnakeCharmer", 1, "Rat", nullptr, {}},
    {"red dragon past its first level", "SummonRedDragon", 3, "Red Dragon", nullptr,
     {"life 200 [color=#30ff30]SummonRedDragon[/color]", "damage 12 [color=#30ff30]SummonRedDragon[/color]"}},
    {"red dragon at its first level", "SummonRedDragon", 1, "Red Dragon", nullptr, {}},
    {"another kind than the power's", "Bloodcalling", 3, "Grika", nullptr, {}},
    {"grika past its first level", "SummonGrika", 2, "Grika", nullptr,
     {"life 100 [color=#30ff30]SummonGrika[/color]", "damage 6 [color=#30ff30]SummonGrika[/color]"}},
    {"beastmaster and a lesser beast", "Beastmaster", 1, "Grika", nullptr, {}},
};

class AllyBonuses : public ::testing::TestWithParam<BonusCase> {};

TEST_P(AllyBonuses, Case) {
    const BonusCase& c = GetParam();
    RuledSummons b(1, {{c.trait, c.level}});
    UnitType t = kind(c.ally, 100);
    // Most rows hold a null tag, which must not be turned into a string; their kind keeps the tags
    // it came with.
    if (c.tag) t.tags = {c.tag};
    UnitFactory::create_summoned(b.lv, b.w, t, TileRef{});
    std::vector<std::string> got = b.bonuses();
    // Guards both the read of the first entry and the erase of two, which would run past the end
    // of a shorter list.
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0], "life 20 Summoned");
    got.erase(got.begin(), got.begin() + 2);
    EXPECT_EQ(got, c.expected);
}

// GoogleTest accepts only letters, digits and underscores in a parameter name, so "robe of wind"
// is registered as robe_of_wind.
INSTANTIATE_TEST_SUITE_P(Table, AllyBonuses, ::testing::ValuesIn(kBonusCases), [](const auto& info) {
    std::string n = info.param.name;
    // The cast matters: isalnum is undefined for a negative char.
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

// Summoning only queues the bonuses; this test lands them by hand, in queue order, and then reads
// the ally's figures and the log.
TEST(AllyGains, BonusesLandOnTheAlly) {
    RuledSummons b(1, {{"Invigoration", 1}});
    Enemy* a = UnitFactory::create_summoned(b.lv, b.w, kind("Rat", 100), TileRef{});
    // Read before the bonuses land, so that the check below measures the gain of 50 whatever armor
    // the kind starts with.
    const double arm = a->ARM;
    for (const Action& x : b.w.effects)
        if (x.name == "apply_bonus") a->apply_bonus(x.bonus_type, x.amount, x.msg);
    // The kind's 100, 20 from Summoned, then 50 and 30 from Invigoration at Level 1, half of the
    // 100 and 60 that the table lists for Level 2: 200 in all.
    EXPECT_DOUBLE_EQ(a->HP_max, 100 + 20 + 50 + 30);
    EXPECT_DOUBLE_EQ(a->ARM, arm + 50);
    EXPECT_DOUBLE_EQ(a->type_record.resist["poison"], 25);
    EXPECT_DOUBLE_EQ(a->type_record.resist["blood"], 25);
    const std::string life = "[color=#ff0000]Rat[/color] [color=#ff8080]Life[/color] rises![color=#707070] <- ";
    std::vector<std::string> lives;
    // rfind with position 0 is a starts-with test. What is left after the prefix is the cause and
    // its closing tag, and Invigoration shows twice because its two life bonuses land separately.
    for (const auto& [color, text] : b.w.log)
        if (text.rfind(life, 0) == 0) lives.push_back(text.substr(life.size()));
    EXPECT_EQ(lives, (std::vector<std::string>{"Summoned[/color]", "Invigoration[/color]", "Invigoration[/color]"}));
}

TEST(AllyGains, InheritanceAfterBonusesAndRefusals) {
    RuledSummons b(1, {{"Vigorlord", 1}});
    // The fraction shows the rounding: the ally must end with 230, the whole part.
    b.p->HP_max = 230.7;
    b.w.add_generic("gorse", 1, "[color=#ffaa00]Gorse[/color]");
    b.w.add_generic("DumuziServant", 1, "Dumuzi");
    UnitType t = kind("Thorn", 100);
    t.abilities = {"gorse", "DumuziServant"};
    Enemy* a = UnitFactory::create_summoned(b.lv, b.w, t, TileRef{});
    // The player's life replaces the kind's 100 instead of adding to it, and the queued bonuses
    // have not landed yet, so the figure is exactly 230.
    EXPECT_DOUBLE_EQ(a->HP_max, 230);
    EXPECT_DOUBLE_EQ(a->ARM, whole_part(b.p->get_ARM()));
    // The table further down shows that gorse brings life alone, so armor and block come from
    // DumuziServant. The life message names Dumuzi all the same, being the last match.
    EXPECT_EQ(a->inherited_types, (std::vector<std::string>{"life", "armor", "block"}));
    // Bonuses first, then one message per label; the cause is the last matching trait.
    std::vector<std::string> order;
    // Only the names are compared: two bonuses from Summoned and one from Vigorlord, then a
    // message for each of the three labels. Indexes 2 and 3 below rely on this order.
    for (const Action& x : b.w.effects) order.push_back(x.name);
    EXPECT_EQ(order, (std::vector<std::string>{"apply_bonus", "apply_bonus", "apply_bonus", "add_message",
                                               "add_message", "add_message"}));
    EXPECT_EQ(b.w.effects[3].message,
              "[color=#ff0000]Thorn[/color] [color=#ff8080]Life[/color] [color=#c04040]inherited[/color] from "
              "player...[color=#707070] <- Dumuzi[/color]");
    EXPECT_EQ(b.w.effects[3].color, "[color=#707070]");
    EXPECT_EQ(b.w.effects[2].msg, "[color=#30ff30]Vigorlord[/color]");  // the ally lands it as any other bonus
}

// The kinds that take the player's figures: what each takes, the later trait's life share winning.
struct InheritCase {
    const char* name;
    // The order counts: a later ability overrides the life share of an earlier one and becomes the
    // cause.
    std::vector<std::string> abilities;
    // Repeats stay: two abilities that both give life leave "life" twice.
    std::vector<std::string> labels;
    double life_share;  // 0: the kind's own life
    const char* cause;
};

// With a player's life of 230.7, a share of 0.2 is 46.14 and leaves 46, while a share of 1 leaves
// 230.
const InheritCase kInheritCases[] = {
    {"sacred skin: a fifth of the life", {"SacredSkin"}, {"life"}, 0.2, "SacredSkin"},
    {"psychomorph: hit and accuracy", {"Psychomorph"}, {"damage", "accuracy"}, 0, "Psychomorph"},
    {"hemogoblin: life and hit", {"Hemogoblin"}, {"life", "damage"}, 1, "Hemogoblin"},
    {"oros appendage: hit", {"OrosAppendage"}, {"damage"}, 0, "OrosAppendage"},
    {"mardok beast: hit", {"MardokBeast"}, {"damage"}, 0, "MardokBeast"},
    {"gorse then sacred skin: the skin's share", {"gorse", "SacredSkin"}, {"life", "life"}, 0.2, "SacredSkin"},
    {"sacred skin then hemogoblin: whole life", {"SacredSkin", "Hemogoblin"}, {"life", "life", "damage"}, 1,
     "Hemogoblin"},
};

class AllyInherits : public ::testing::TestWithParam<InheritCase> {};

// The player holds no traits and the queue is never landed, so the ally's figures show inheritance
// alone.
TEST_P(AllyInherits, Case) {
    const InheritCase& c = GetParam();
    RuledSummons b(1, {});
    b.p->HP_max = 230.7;
    UnitType t = kind("Thing", 100);
    // A known starting figure: rows without the accuracy label must still read 1.
    t.accuracy = {1, 10};
    t.abilities = c.abilities;
    for (const std::string& title : c.abilities) b.w.add_generic(title);
    Enemy* a = UnitFactory::create_summoned(b.lv, b.w, t, TileRef{});
    EXPECT_EQ(a->inherited_types, c.labels);
    EXPECT_DOUBLE_EQ(a->HP_max, c.life_share > 0 ? whole_part(c.life_share * 230.7) : 100);
    const bool hit = std::find(c.labels.begin(), c.labels.end(), "damage") != c.labels.end();
    const Item* w = b.p->main();
    // A tenth of the player's total, cut to its whole part and never below 1: a total of 57 gives
    // 5, a total of 8 gives 0 and is raised to 1. Without the label the kind keeps its own 6.
    if (hit) EXPECT_DOUBLE_EQ(a->damage, std::max(1.0, whole_part(b.p->get_DMG_total(w) / 10)));
    else EXPECT_DOUBLE_EQ(a->damage, 6);
    const bool acc = std::find(c.labels.begin(), c.labels.end(), "accuracy") != c.labels.end();
    if (acc) EXPECT_DOUBLE_EQ(a->accuracy, std::max(1.0, whole_part(b.p->get_ACC_total(w) / 10)));
    else EXPECT_DOUBLE_EQ(a->accuracy, 1);
    // One line per label, each naming the last trait that had it inherit.
    size_t lines = 0;
    // Bonus records share this queue, so the messages are picked out by name before they are
    // counted. Two "life" labels must yield two messages.
    for (const Action& x : b.w.effects)
        if (x.name == "add_message") {
            ++lines;
            EXPECT_NE(x.message.find(std::string("<- ") + c.cause + "[/color]"), std::string::npos) << x.message;
        }
    EXPECT_EQ(lines, c.labels.size());
}

INSTANTIATE_TEST_SUITE_P(Table, AllyInherits, ::testing::ValuesIn(kInheritCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

}  // namespace
}  // namespace quelm::test
