/*
 * Checks the wording of the shipped JSON tables against what a player may see. One checker strips
 * the markup from a text and returns the first forbidden piece it finds, or nothing; its own test
 * runs it on sample sentences before the data test relies on it. The data tests read the tables
 * from the source tree and are skipped when the traits table is absent. The last one pins which
 * traits carry a word that other code searches for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/json_util.h"
#include "platform/rich_text.h"

// The texts of the shipped tables are read by players: they must never show the rules'
// field names or the wording of an algorithm.
namespace quelm {
namespace {

// Matched by exact, case-sensitive field name; a string under another name is not checked.
const std::set<std::string> kTextFields = {
    "Description", "Description_Unit", "description", "description_short", "description_start",
    "description_small", "text", "rumor", "sighting", "intro", "taunt", "prayer", "recharge_message"};

// Pieces of rule wording and engine names that once leaked into descriptions.
const std::vector<std::string> kRuleWording = {
    "list order", "in this order", "cut to a whole number", "whole part", "Unit type (", "game turn none",
    "Charged by:", "lost by:", "Condition:", "Getters:", "Holder:", "Amount:", "Animation:", "Targets:",
    "Range:", "Labels:", "Effect:", "Action:", "Buff:", "Number:", "Count:", "Text:", "Harmful buff kept",
    "When a buff takes hold:", "When damage is dealt:", "Against damage:", "In battle:", "Queued", "queued",
    "× Level", "x Level", "Level times", "Level of", "Name +", "for each unit of", "one per buff",
    "raw damage", "real division", "stacked duration", "incoming duration", "Added to the bonus sum",
    "see below", "D carries", "A carries", "`", "is_allied", "effect_sprite", "object_type", "caster",
    "summoner", "healer", "alliance", "HP_max", "use_max", "level_required", "tartile"};

// What is wrong with one text, or empty when it reads as the game speaks.
std::string rule_wording_in(const std::string& markup) {
    // Needs lower-case letters on both sides of the underscore, so HP_max slips past it and is
    // caught by the word list alone.
    static const std::regex snake_case(R"(\b[a-z]+_[a-z_]+\b)");
    // Strip first: a phrase split by a colour tag is then found whole, and the tags themselves
    // cannot match.
    const std::string text = strip_bbcode(markup);
    // Plain case-sensitive substring search in list order, so the first entry of the list wins,
    // not the first in the text. "effect_sprite Corrode, ... is_allied false" reports 'is_allied',
    // which stands earlier in the list.
    for (const auto& w : kRuleWording)
        if (text.find(w) != std::string::npos) return "'" + w + "'";
    std::smatch m;
    if (std::regex_search(text, m, snake_case)) return "'" + m.str() + "'";
    static const std::regex bare_blessing(R"(^\s*The blessing of \w+\.?\s*$)");
    // The whole text has to match, so "The blessing of Dorok: each attack gives..." passes while
    // "The blessing of Azhdaha. " fails, trailing space included.
    if (std::regex_match(text, bare_blessing)) return "a blessing that says nothing";
    return "";
}

TEST(PlayerTexts, CheckerFlagsRuleWordingAndPassesPlainSentences) {
    struct Case {
        const char* text;
        bool bad;
    };
    const Case cases[] = {
        {"effect_sprite Corrode, targets 3, range 3, is_allied false", true},
        {"For each unit of the allies list other than the player, in list order: a bonus", true},
        {"Then S = 0.2 × speed, cut to a whole number", true},
        {"Unit type (ally table unless marked): Bukavac; Number: 1", true},
        {"[color=#707070]Charged by: game turn none adjacent[/color]", true},
        {"The blessing of Azhdaha. ", true},
        {"Damage 30 × Level, astral, Astral on the defender", true},
        {"[color=#c0c0c0]Each hit deals 35 [color=#a0a000]Death[/color] per level to the foe.[/color]", false},
        {"A Bukavac joins you on every floor.", false},
        {"The blessing of Dorok: each attack gives you Poise for 3 turns.", false},
    };
    // Only the verdict is compared; which piece was found is left open.
    for (const auto& c : cases) EXPECT_EQ(!rule_wording_in(c.text).empty(), c.bad) << c.text;
}

std::string shipped(const std::string& file) { return join_path(std::string(QUELM_SOURCE_DIR) + "/data", file); }

TEST(PlayerTexts, ShippedTablesSpeakToPlayers) {
    const std::string dir = std::string(QUELM_SOURCE_DIR) + "/data";
    if (!file_exists(dir + "/Table_Traits.json")) GTEST_SKIP() << "no shipped data in this tree yet";
    std::vector<std::string> tables;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        // rfind with position 0 is a prefix test.
        if (e.is_regular_file() && name.rfind("Table_", 0) == 0 && e.path().extension() == ".json") tables.push_back(name);
    }
    // Directory order is unspecified; sorting makes failures come out in the same order on each
    // run.
    std::sort(tables.begin(), tables.end());
    // Without a minimum, a wrong folder or name pattern would leave the loop empty and the test
    // green.
    ASSERT_GE(tables.size(), 10u);
    for (const std::string& file : tables) {
        const JsonParse parse = load_json_file(shipped(file));
        // An unreadable table ends the test here, while a bad text below is only recorded, so one
        // run lists them all.
        ASSERT_TRUE(parse.value) << parse.error;
        for (const auto& [key, record] : parse.value->items()) {
            if (!record.is_object()) continue;
            for (const auto& [field, value] : record.items()) {
                if (!kTextFields.count(field) || !value.is_string()) continue;
                const std::string bad = rule_wording_in(value.get<std::string>());
                EXPECT_TRUE(bad.empty()) << file << ": " << key << ": " << field << ": shows " << bad << " in \""
                                         << strip_bbcode(value.get<std::string>()) << "\"";
            }
        }
    }
}

// The prestige counter of self-harming powers finds them by this word in their text.
TEST(PlayerTexts, SelfDamagePowersKeepTheirMark) {
    if (!file_exists(shipped("Table_Traits.json"))) GTEST_SKIP() << "no shipped data in this tree yet";
    const JsonParse parse = load_json_file(shipped("Table_Traits.json"));
    ASSERT_TRUE(parse.value) << parse.error;
    std::set<std::string> marked;
    for (const auto& [key, record] : parse.value->items()) {
        std::string text = strip_bbcode(json_str(record, "Description", ""));
        // The cast to unsigned char matters: tolower is undefined for negative values, which bytes
        // of UTF-8 text can be.
        for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (text.find("self-damage") != std::string::npos) marked.insert(key);
    }
    // Compared as a full set, so a trait that loses the word and a new trait that gains it both
    // fail. Update this list together with the table.
    const std::set<std::string> expected = {"AuroraChant",   "Bloodbath",     "BloodDance",    "BloodRetort",
                                            "BloodVengeance", "ChannelDeath",  "FrenziedChant", "GoreCleave",
                                            "GoreTide",       "Immolation",    "Plaguedrinking", "UnstableThirst"};
    EXPECT_EQ(marked, expected);
}

}  // namespace
}  // namespace quelm
