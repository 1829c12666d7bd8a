/*
 * Checks the poem composers against a table of test words such as "verb3", which carry the name of
 * their list, so a pattern can tell which list filled each place in a poem. The title poems and
 * continent lines are drawn from seeded generators, while the end poem follows from a run record
 * and is compared with literal text. Small helpers supply the words, the names, the gods and the
 * records. Each test loads its own words, so the tests do not depend on one another's order.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "menus/poems.h"
#include "records_fixture.h"

using namespace quelm;
using namespace quelm::testing_records;

namespace {

PoemWords words() {
    std::vector<std::string> problems;
    PoemWords w = PoemWords::load(std::string(QUELM_TEST_DATA_DIR) + "/menus/Table_Poems.json", problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    return w;
}

// The counter sits behind a shared pointer, so copies of the function go on counting together:
// Name1, then Name2. Each call of names() starts again at Name1, which the patterns below rely on.
proem::NameFn names() {
    auto n = std::make_shared<int>(0);
    return [n] { return "Name" + std::to_string(++*n); };
}

TEST(Poems, WordsLoadWithTheirSizesAndProblemsAreNamed) {
    PoemWords w = words();
    for (const auto& [role, size] : PoemWords::list_sizes()) EXPECT_EQ(w.lists[role].size(), size) << role;
    EXPECT_EQ(w.home_lines.size(), 18u);
    EXPECT_EQ(w.void_lines.size(), 20u);
    EXPECT_EQ(w.elements.size(), 10u);

    std::vector<std::string> problems;
    // One small record with four kinds of fault: a list that is too short, a list that is absent,
    // an element without its phrase, and an element that is absent. Loading must go on after each
    // fault, since all four are expected from one call.
    Json j = Json{{"address", Json::array({"one"})}, {"elements", Json{{"Fire", Json{{"noun", "x"}}}}}};
    PoemWords::from_json(j, "Table_Poems.json", problems);
    auto has = [&](const std::string& p) { return std::find(problems.begin(), problems.end(), p) != problems.end(); };
    EXPECT_TRUE(has("Table_Poems.json: address: 1 entries, wants 10"));
    EXPECT_TRUE(has("Table_Poems.json: cry: missing list"));
    EXPECT_TRUE(has("Table_Poems.json: elements: Fire: phrase: missing text"));
    EXPECT_TRUE(has("Table_Poems.json: elements: Body: missing record"));
}

TEST(Poems, TheThreeTitleForms) {
    const PoemWords w = words();
    Rng rng(7);
    // regex_match must cover the whole poem, so quotes, blank lines and punctuation are checked as
    // well as the order of the lists.
    const std::regex form1(
        "'O address\\d+ of quality\\d+ abstraction\\d+\n\nmay boon\\d+ verb\\d+ thy vice\\d+ self\\d+\n\n"
        "setting\\d+ of cosmic_adjective\\d+ cosmic_noun\\d+'");
    // The last line wants quality2 followed by at least one more digit: "quality21" fits, while
    // "quality1" does not.
    const std::regex form2(
        "'O Name1 of the colour\\d+ object\\d+\n\nsetting\\d+ of vice\\d+ cosmic_noun\\d+\n\ncry\\d+!\n\n"
        "verb\\d+ thy quality2\\d+ abstraction\\d+!'");
    // The only form with two names. They must come out as Name1 and Name2, so the name function is
    // called once for each, in reading order.
    const std::regex form3(
        "'O Name1 who deed\\d+ Name2\n\nverb\\d+ thy colour\\d+ object\\d+\n\n"
        "may vice\\d+ cosmic_noun\\d+ action\\d+ you\n\nsetting\\d+ of abstraction\\d+\\.\\.\\.'");
    EXPECT_TRUE(std::regex_match(proem::compose_form(1, w, rng, names()), form1));
    EXPECT_TRUE(std::regex_match(proem::compose_form(2, w, rng, names()), form2));
    EXPECT_TRUE(std::regex_match(proem::compose_form(3, w, rng, names()), form3));

    // compose draws each form, and every word of a list in time.
    std::set<int> forms;
    std::set<std::string> settings;
    for (int i = 0; i < 300; ++i) {
        const std::string p = proem::compose(w, rng, names());
        // A poem that fits no form is recorded as 0, so the comparison with {1, 2, 3} also proves
        // that none fell outside the forms.
        forms.insert(std::regex_match(p, form1) ? 1 : std::regex_match(p, form2) ? 2 : std::regex_match(p, form3) ? 3 : 0);
        std::smatch m;
        // Each form contains a setting word, so each poem adds to this set. Reaching 11 shows that
        // the draw covers the list to both ends.
        if (std::regex_search(p, m, std::regex("setting\\d+"))) settings.insert(m.str());
    }
    EXPECT_EQ(forms, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(settings.size(), 11u);
}

TEST(Poems, ContinentLinesComeFromTheLandsList) {
    const PoemWords w = words();
    Rng rng(3);
    std::set<std::string> seen_void;
    // 400 draws make it practically certain that each of the 20 void lines turns up, while a draw
    // that skipped an entry would leave the set short.
    for (int i = 0; i < 400; ++i) {
        const std::string v = proem::get_continent_line(w, "void", rng);
        EXPECT_EQ(v.rfind("void line ", 0), 0u) << v;
        seen_void.insert(v);
        for (const char* land : {"quelm", "dust"})
            EXPECT_EQ(proem::get_continent_line(w, land, rng).rfind("home line ", 0), 0u);
    }
    EXPECT_EQ(seen_void.size(), 20u);
    // With no lines loaded the result is an empty string; nothing is picked from the empty list.
    EXPECT_EQ(proem::get_continent_line(PoemWords{}, "void", rng), "");
}

// Builds a run record with one power for each element, in the order given. The two traits have no
// element, so the powers alone decide the elemental words.
Json record(const std::string& condition, std::vector<std::string> elements) {
    Json s = Json::object();
    s["condition"] = condition;
    Json powers = Json::array();
    for (const auto& e : elements) powers.push_back(trait("P" + e, false, "", e));
    s["powers"] = powers;
    s["traits"] = Json::array({trait("Stran", true, "racial", ""), trait("Ashem", true, "god", "")});
    s["killer_sprite"] = "Pev_Sprite/Enemies/Jackal.png";
    s["place_sprite"] = "Pev_Sprite/World/Desert.png";
    return s;
}

// Knows a single god and answers nullopt for other titles, the racial trait "Stran" included.
proem::GodNameFn gods() {
    return [](const std::string& t) -> std::optional<std::string> {
        if (t == "Ashem") return std::string("[color=#ff9060]Ashem[/color]");
        return std::nullopt;
    };
}

// The three results are noun, phrase and adjective. A repeated element does not count as new:
// Fire, Ice, Fire gives Fire's noun, Ice's phrase and Fire's adjective. Three different elements
// give one word each. With a fourth, only the first noun is left and the other two are empty.
TEST(Poems, ElementalWordsFollowTheFirstOccurrenceOrder) {
    const PoemWords w = words();
    using A = std::array<std::string, 3>;
    const std::string fn = "[color=#ff8000]FireNoun[/color]", fp = "[color=#ff8000]FirePhrase[/color]",
                      fa = "[color=#ff8000]FireAdj[/color]", ip = "[color=#5080ff]IcePhrase[/color]",
                      ba = "[color=#ff1010]BloodAdj[/color]";
    EXPECT_EQ(proem::elemental_words(w, record("victory", {})), (A{"", "", ""}));
    EXPECT_EQ(proem::elemental_words(w, record("victory", {"Fire", "Fire"})), (A{fn, fp, fa}));
    EXPECT_EQ(proem::elemental_words(w, record("victory", {"Fire", "Ice", "Fire"})), (A{fn, ip, fa}));
    EXPECT_EQ(proem::elemental_words(w, record("victory", {"Fire", "Ice", "Blood"})), (A{fn, ip, ba}));
    EXPECT_EQ(proem::elemental_words(w, record("victory", {"Fire", "Ice", "Blood", "Body"})), (A{fn, "", ""}));
}

TEST(Poems, EndPoemInItsThreeForms) {
    const PoemWords w = words();
    const std::string open = "[center][img]Pev_Sprite/World/Sea2.png[/img]\n[color=#a0a0a0]";
    const std::string close = "[/color]\n[img]Pev_Sprite/World/Sea2.png[/img][/center]";

    const std::string bare = proem::compose_end_poem(w, record("victory", {}), gods());
    EXPECT_EQ(bare.rfind(open, 0), 0u);
    EXPECT_TRUE(bare.ends_with(close));
    EXPECT_NE(bare.find("[color=#ff9060]Ashem[/color] has watched"), std::string::npos);
    EXPECT_NE(bare.find("Quelm"), std::string::npos);
    // Without elements the three lines about them are left out altogether, not printed with gaps.
    EXPECT_EQ(bare.find("Thou didst carry"), std::string::npos);

    const std::string fire = proem::compose_end_poem(w, record("victory", {"Fire"}), gods());
    EXPECT_NE(fire.find("\n\nThou didst carry [color=#ff8000]FireNoun[/color]"
                        "\n\nThou didst walk [color=#ff8000]FirePhrase[/color]"
                        "\n\nThou art become [color=#ff8000]FireAdj[/color]\n\n"),
              std::string::npos);

    const std::string death = proem::compose_end_poem(w, record("death", {"Fire", "Ice"}), gods());
    EXPECT_NE(death.find("\n\nThy hands once held [color=#ff8000]FireNoun[/color]"
                         "\n\nThy feet once knew [color=#5080ff]IcePhrase[/color]\n\n"),
              std::string::npos);
    // A death uses the noun and the phrase only, so the adjective must not appear in any place.
    EXPECT_EQ(death.find("FireAdj"), std::string::npos);
    EXPECT_NE(death.find("\n\n[img]Pev_Sprite/Enemies/Jackal.png[/img] [img]Pev_Sprite/World/Desert.png[/img]" + close),
              std::string::npos);

    Json tampered = record("death", {});
    // A picture path that climbs out of the picture folder must not reach the markup, even though
    // it stands in the record.
    tampered["killer_sprite"] = "../../secret.png";
    EXPECT_EQ(proem::compose_end_poem(w, tampered, gods()).find("secret"), std::string::npos);

    const std::string abandon = proem::compose_end_poem(w, record("abandon", {"Fire"}), gods());
    // Compared as a whole: a run that was given up gets fixed text, so neither its Fire power nor
    // its god shows.
    EXPECT_EQ(abandon, open + "O wanderer who turned aside,\n\nthe path does not remember those who leave it." + close);

    Json godless = record("victory", {});
    // Without a god trait there is no name to look up, and the line about the watcher says
    // "nothing".
    godless["traits"] = Json::array({trait("Stran", true, "racial", "")});
    EXPECT_NE(proem::compose_end_poem(w, godless, gods()).find("\n\nnothing has watched"), std::string::npos);
}

}  // namespace
