/*
 * Builds names from three word lists and creature records from coloured fragments, and checks both
 * against rules written out here. why_unreadable turns a name into the reason it is refused, or
 * into an empty string, and is tried on the full product of the lists as well as on picked good
 * and bad names. The later tests compose pretas over the base record from mud_golem, find the
 * drawn fragments again in the coloured name, and derive from them the traits and the ranges of
 * life and damage to expect. The random tests start from fixed seeds, so a run repeats its draws.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>

#include <algorithm>
#include <map>
#include <set>

#include "board/names.h"

namespace quelm {
namespace {

// What a made-up name must be to read as one: letters with at most one apostrophe inside,
// never three vowels or three consonants in a row, no doubled vowel, consonant pairs only
// from a short list, a vowel after an apostrophe, at least three letters, a soft ending.
std::string why_unreadable(const std::string& name) {
    // Order counts within a pair: "rk" may stand in a name, "kr" may not.
    static const std::set<std::string> kPairs = {"th", "sh", "kh", "zh", "ch", "rk", "rn", "rd", "rm", "rt", "rs",
                                                 "rz", "nd", "nt", "nk", "ng", "ns", "nz", "lk", "lm", "ld", "lt",
                                                 "ls", "lz", "sk", "st", "sp", "mb", "mp"};
    // The empty case has to go first, since front() and back() below need a character to read.
    if (name.empty()) return "empty";
    if (std::count(name.begin(), name.end(), '\'') > 1) return "two apostrophes";
    if (name.front() == '\'' || name.back() == '\'') return "apostrophe at an end";
    std::string low;
    // The cast keeps tolower defined where char is signed and the value is negative.
    for (char c : name) low += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A "y" is a consonant right before a, e, i, o or u and a vowel elsewhere: "yo" starts with a
    // consonant, "ry" ends in a vowel. The word passed in is one part of the name, so a y just
    // before the apostrophe is a vowel whatever follows it.
    const auto vowel_at = [&](const std::string& w, size_t i) {
        const char c = w[i];
        if (std::string("aeiou").find(c) != std::string::npos) return true;
        return c == 'y' && !(i + 1 < w.size() && std::string("aeiou").find(w[i + 1]) != std::string::npos);
    };
    size_t letters = 0;
    size_t from = 0;
    // Walks the parts on either side of the apostrophe. Where no apostrophe is left, find gives
    // npos, min turns that into the length, and from = to + 1 then passes the length and ends the
    // loop. "ka'zoth" gives "ka" and "zoth", "qako" gives one part.
    for (bool first = true; from <= low.size(); first = false) {
        const size_t to = std::min(low.find('\'', from), low.size());
        const std::string part = low.substr(from, to - from);
        if (part.empty()) return "nothing beside the apostrophe";
        bool has_vowel = false;
        // The counts start again with each part, so a run does not reach across the apostrophe.
        int vowels = 0, consonants = 0;
        for (size_t i = 0; i < part.size(); ++i) {
            if (!std::isalpha(static_cast<unsigned char>(part[i]))) return "not a letter";
            ++letters;
            if (vowel_at(part, i)) {
                has_vowel = true;
                consonants = 0;
                if (++vowels > 2) return "three vowels";
                if (i > 0 && part[i - 1] == part[i]) return "doubled vowel";
            } else {
                vowels = 0;
                if (++consonants > 2) return "three consonants";
                // A second consonant in a row means i is at least 1, so i - 1 is a valid start. In
                // "kzthx" the pair "kz" is refused here, before a third consonant is reached.
                if (consonants == 2 && !kPairs.count(part.substr(i - 1, 2))) return "cluster " + part.substr(i - 1, 2);
            }
        }
        // The first part may lack a vowel; the second needs one, in any position.
        if (!first && !has_vowel) return "no vowel after the apostrophe";
        from = to + 1;
    }
    if (letters < 3) return "too short";
    if (std::string("qjwv").find(low.back()) != std::string::npos) return "hard ending";
    return "";
}

// 73 x 59 x 59 makes 254113 names, and the loops try them all.
TEST(Names, EveryNameTheListsCanBuildReadsAsAName) {
    const auto& p = NameGenerator::prefix_list();
    const auto& m = NameGenerator::midix_list();
    const auto& s = NameGenerator::suffix_list();
    // Drawn by index, so the sizes are the weights of the draw.
    ASSERT_EQ(p.size(), 73u);
    ASSERT_EQ(m.size(), 59u);
    ASSERT_EQ(s.size(), 59u);
    EXPECT_EQ(std::set<std::string>(p.begin(), p.end()).size(), 73u);
    std::map<char, int> initials;
    for (const auto& x : p) initials[x[0]]++;
    EXPECT_EQ(initials.size(), 26u);  // every initial from A to Z
    // Repeats in the middle list act as weights: 7 blanks and 5 lone apostrophes among 59 entries.
    EXPECT_EQ(std::count(m.begin(), m.end(), ""), 7);
    EXPECT_EQ(std::count(m.begin(), m.end(), "'"), 5);
    // Counts all refused names, while the messages stop after five: ++bad runs only once a reason
    // was found.
    int bad = 0;
    for (const auto& a : p)
        for (const auto& b : m)
            for (const auto& c : s)
                if (const std::string why = why_unreadable(a + b + c); !why.empty() && ++bad <= 5)
                    ADD_FAILURE() << a + b + c << ": " << why;
    EXPECT_EQ(bad, 0);
}

TEST(Names, TheReadabilityRulesRefuseTheNamesPlayersStumbledOn) {
    // The hyphens fail as "not a letter", "Ak" has two letters, "Aeou" runs to three vowels, and
    // "Kzthx" fails at its first pair.
    for (const char* n : {"La-e-or", "Do-o-l", "Ku-a-ys", "He-e-ul", "Ka''", "Ga''", "Kito'", "Ak", "Aeou", "Kzthx"})
        EXPECT_NE(why_unreadable(n), "") << n;
    for (const char* n : {"Gukeor", "Ka'zoth", "Shizashan", "Eri'rim", "Qako"}) EXPECT_EQ(why_unreadable(n), "") << n;
}

TEST(Names, NamesDrawFromTheGeneratorAndVary) {
    // Two separate Rng objects with one seed. Both generators must be called once per round to
    // stay in step.
    Rng a(5), b(5);
    NameGenerator ga(a), gb(b);
    std::set<std::string> names;
    for (int i = 0; i < 200; ++i) {
        const std::string n = ga.generate_name();
        EXPECT_EQ(n, gb.generate_name());  // same seed, same names
        EXPECT_FALSE(n.empty());
        EXPECT_LE(std::count(n.begin(), n.end(), '\''), 2);
        names.insert(n);
    }
    EXPECT_GT(names.size(), 150u);  // two names in a row are not one name
    EXPECT_EQ(NameGenerator::generate_name_place("Burning Sands"), "the Burning Sands");
}

UnitType mud_golem() {
    UnitType u;
    u.title = "mud_golem";
    u.abilities = {"Slow"};
    u.tier = 2;
    u.damage = {3, 6};
    u.dodge = {1, 4};
    u.accuracy = {2, 6};
    u.deflect = {1, 6, 3};
    u.sprite_corpse = "CorpseMud";
    u.raw = Json{{"title", "mud_golem"}, {"sprite_corpse", "CorpseMud"}, {"boss", false}};
    return u;
}

TEST(Preta, ComposedRecordFollowsItsFragments) {
    Rng rng(77);
    PretaMaker maker(rng, [](const std::string& t) { return "Pev_Sprite/Proj/Proj_" + t + ".png"; });
    int melee = 0;
    for (int i = 0; i < 400; ++i) {
        const UnitType p = maker.compose_preta(mud_golem(), 1);
        ASSERT_GE(p.abilities.size(), 6u);
        EXPECT_EQ(p.abilities[0], "Preta");
        // Find the fragments from the coloured name and check the trait order.
        const PretaPrefix* pre = nullptr;
        // rfind(x, 0) == 0 asks whether the text starts with x. The loop has no break, so the last
        // match counts.
        for (const auto& x : PretaMaker::prefixes())
            if (p.name_color.rfind(x.fragment, 0) == 0) pre = &x;
        ASSERT_NE(pre, nullptr);
        const std::string rest = p.name_color.substr(pre->fragment.size());
        const PretaCore* core = nullptr;
        for (const auto& x : PretaMaker::cores())
            if (rest.rfind(x.fragment, 0) == 0) core = &x;
        ASSERT_NE(core, nullptr);
        const PretaSuffix* suf = nullptr;
        // The suffix must equal all that is left after prefix and core, so no other text may stand
        // in the coloured name.
        for (const auto& x : PretaMaker::suffixes())
            if (rest.substr(core->fragment.size()) == x.fragment) suf = &x;
        ASSERT_NE(suf, nullptr);
        std::vector<std::string> want = {"Preta", pre->traits[2], pre->traits[0], pre->traits[1], core->trait,
                                         suf->traits[1], suf->traits[0]};
        EXPECT_EQ(p.abilities, want);
        EXPECT_EQ(p.title, strip_tags(p.name_color));
        EXPECT_EQ(p.name, p.title);
        EXPECT_EQ(p.title.find('['), std::string::npos);
        EXPECT_EQ(p.taunt, "The " + p.name_color + " rips you from existence...");
        EXPECT_EQ(p.description, "A [color=#af40af]Preta[/color] of chaotic design...");
        EXPECT_EQ(p.tier, 0);
        EXPECT_EQ(p.size, 50);
        EXPECT_EQ(p.quant, (std::vector<double>{1, 1}));
        EXPECT_EQ(p.sprite_corpse, "CorpseMud");  // kept from the base
        EXPECT_EQ(p.raw["sprite_corpse"], "CorpseMud");
        EXPECT_EQ(p.raw["hp"], p.hp);
        EXPECT_EQ(p.proj_art, "Pev_Sprite/Proj/Proj_" + p.dmgtype + ".png");
        EXPECT_EQ(p.resist.size(), 11u);
        for (const auto& [t, v] : p.resist) {
            EXPECT_GE(v, -25);
            EXPECT_LE(v, 90);
        }
        const bool is_melee = p.range_attack == 1;
        melee += is_melee;
        if (is_melee) {
            ASSERT_EQ(p.cycle.size(), 3u);
            EXPECT_EQ(p.cycle[0], "hit");
            EXPECT_EQ(p.cycle[1], "hp");
        } else {
            ASSERT_EQ(p.cycle.size(), 2u);
            EXPECT_EQ(p.cycle[0], "hp");
        }
        // stoi reads the digits after the fixed path and stops at the first other character.
        const int n = std::stoi(p.sprite.substr(std::string("Pev_Sprite/Enemies/Preta").size()));
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 15);
        // Day 0: 300..1000 life (doubled by a life core), speed 1..7, damage 5..30 (doubled by a damage core).
        const double life_k = core->doubled == "life" ? 2 : 1, dmg_k = core->doubled == "damage" ? 2 : 1;
        // Doubling moves both bounds: a life core gives 600..2000 life, a damage core 10..60
        // damage.
        EXPECT_GE(p.hp, 300 * life_k);
        EXPECT_LE(p.hp, 1000 * life_k);
        EXPECT_GE(p.speed, 1);
        EXPECT_LE(p.speed, 7);
        EXPECT_GE(p.damage[0], 5 * dmg_k);
        EXPECT_LE(p.damage[0], 30 * dmg_k);
    }
    // In integers 400 * 4 / 7 is 228, so 169 to 287 melee pretas pass.
    EXPECT_GT(melee, 400 * 4 / 7 - 60);
    EXPECT_LT(melee, 400 * 4 / 7 + 60);
}

TEST(Preta, StatisticsScaleCapAndDouble) {
    // m = 10 (day 9): speed caps at 50, damage above 100 is squeezed.
    Rng rng(3);
    PretaMaker maker(rng, nullptr);
    double max_speed = 0, max_damage = 0;
    for (int i = 0; i < 300; ++i) {
        UnitType u = mud_golem();
        // With "damage" and m = 10, speed 1..7 becomes 10..70 before the cap, and damage 5..30
        // becomes 100..600 before the squeeze.
        maker.set_randomized_attributes(u, "damage", 10);
        max_speed = std::max(max_speed, u.speed);
        max_damage = std::max(max_damage, u.damage[0]);
        EXPECT_LE(u.speed, 50);
        // A fifth of what lies above 100 is kept: 100 + 500 / 5 = 200, and in the same way 180
        // gives 100 + 80 / 5 = 116.
        EXPECT_LE(u.damage[0], 200);  // 600 before the squeeze
        EXPECT_GE(u.damage[0], 100);  // 100 at least: 2 x 10 x 5
        EXPECT_EQ(static_cast<int64_t>(u.hp) % 10, 0);
    }
    EXPECT_EQ(max_speed, 50);
    // A result above 150 needs more than 350 before the squeeze, so this shows that high draws do
    // occur.
    EXPECT_GT(max_damage, 150);
    EXPECT_EQ(preta_multiplier("quelm", 9, 3), 10);
    EXPECT_EQ(preta_multiplier("dust", 9, 3), 3);
    // The squeeze itself: 180 -> 116.
    UnitType u = mud_golem();
    Rng fixed(1);
    PretaMaker m2(fixed, nullptr);
    for (int i = 0; i < 2000; ++i) {
        u = mud_golem();
        m2.set_randomized_attributes(u, "armor", 6);  // damage 30..180, not doubled
        if (u.damage[0] > 100) {
            EXPECT_LE(u.damage[0], 116);
        }
    }
}

TEST(Preta, TwoPretasAreTwoRecords) {
    Rng rng(9);
    PretaMaker maker(rng, nullptr);
    // Both come from one maker and one Rng, drawn one after the other, and compose_preta has to
    // work here with a null path function.
    UnitType a = maker.compose_preta(mud_golem(), 2), b = maker.compose_preta(mud_golem(), 2);
    a.abilities.push_back("Changed");
    EXPECT_NE(a.abilities, b.abilities);
    EXPECT_NE(dump_json(a.raw), dump_json(b.raw));
}

TEST(Names, StripTags) {
    EXPECT_EQ(strip_tags("[color=#70ff00]Il[/color][color=#e0a050]dag[/color]"), "Ildag");
    // An empty pair of brackets and a bracket that is not closed are no tags and stay in the text.
    EXPECT_EQ(strip_tags("a[]b[c"), "a[]b[c");
}

}  // namespace
}  // namespace quelm
