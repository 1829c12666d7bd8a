// Prestige classes: the eligibility tests over powers, gear and Glory, the grant, and the
// requirement and achievement texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "board/prestige.h"
#include "windows_fixture.h"

namespace quelm {
namespace {

// Checks the prestige rules in three ways: hand-built facts passed to the eligibility function,
// the text lookups by class title, and the search and grant on a player backed by the shipped
// tables. The rule tests are tables of cases, and a loop builds new facts for each case and counts
// titles in the result, where one title can appear twice. The grant tests run from reading the
// player, through the search, to adding the class. Titles tie the parts together: the same string
// names a class in the test order, the texts and the generic table.
Item gear(const std::string& title, const std::string& name, double dmg, double arm, const std::string& dmgtype = "blunt") {
    Item i;
    i.title = title;
    i.name = name;
    i.dmg = dmg;
    i.arm = arm;
    i.dmgtype = dmgtype;
    return i;
}

// The chosen elements are kept apart from the powers because some classes want both: points in an
// element and that element chosen. A title in neither list goes unchecked, so a case need not name
// every class it unlocks.
struct Case {
    const char* what;
    std::vector<Trait> powers;
    std::vector<std::string> elements;
    int glory = 1;
    std::vector<std::string> offered;      // each must be there
    std::vector<std::string> not_offered;  // none of these
};

// Counts instead of searching, because a class that is met in two ways is listed once for each
// way. A plain lookup would miss both that and an unwanted duplicate.
size_t times(const std::vector<std::string>& v, const std::string& x) {
    return static_cast<size_t>(std::count(v.begin(), v.end(), x));
}

TEST(PrestigeRules, PowersAndGloryOfferTheirClasses) {
    // Berserker asks for 25 points between Martial and self-damage, yet one 14-point Body power
    // with this text earns it. The power has to count on both sides for that: 14 + 14 = 28.
    const std::string self = "Hurts you: [color=#ff0000]Self-damage[/color] 10";
    // Neighbouring cases bracket the thresholds: 25 against 24 points in an element, 10 against 9
    // of transformation, Glory 20 against 19. Paragon is looser than the other element classes:
    // Fire 13 + Life 12 = 25 earns it with only Fire chosen, and so do 30 points in an element
    // outside the ten. Anroth is stricter than Ogham, since one chosen element rules it out.
    const std::vector<Case> cases = {
        {"Body power with self-damage", {make_power("Rage", "Body", 14, "", self)}, {"Body"}, 1, {"Berserker"},
         {"Champion", "Paragon"}},
        {"self-damage without Body chosen", {make_power("Rage", "Body", 14, "", self)}, {}, 1, {}, {"Berserker"}},
        {"two elements, both chosen", {make_power("F", "Fire", 13), make_power("L", "Life", 12)}, {"Fire", "Life"}, 1,
         {"Paragon", "Arsonist"}, {"Pyromaniac", "EarthMage"}},
        {"two elements, one chosen", {make_power("F", "Fire", 13), make_power("L", "Life", 12)}, {"Fire"}, 1,
         {"Paragon"}, {"Arsonist"}},
        {"exactly 25 in one element", {make_power("B", "Body", 25)}, {"Body"}, 1, {"Champion", "Paragon"}, {}},
        {"24 points", {make_power("B", "Body", 24)}, {"Body"}, 1, {}, {"Champion", "Paragon"}},
        {"9 transformation points", {make_power("Batform", "Death", 9)}, {"Death"}, 1, {}, {"Shapeshifter"}},
        {"10 transformation points", {make_power("Batform", "Death", 10)}, {"Death"}, 1, {"Shapeshifter"}, {}},
        {"generic traits never count", {make_power("Rage", "Body", 30, "Chant kinesis", self, true)}, {"Body"}, 1,
         {}, {"Paragon", "Champion", "Berserker", "Uhrata", "Elementalist"}},
        {"chant by name", {make_power("X", "Life", 20, "[color=#00a000]Life Chant[/color]")}, {}, 1, {"Uhrata"}, {}},
        {"kinesis by name", {make_power("Y", "Fire", 20, "Pyrokinesis")}, {}, 1, {"Elementalist"}, {}},
        {"titled counters", {make_power("Aim", "Body", 20), make_power("Tenacity", "Body", 20)}, {}, 1,
         {"Strijela", "Gallus"}, {}},
        {"cult counter over elements",
         {make_power("BlightCult", "Death", 10), make_power("FlameCult", "Fire", 10)}, {}, 1, {"Liturgist"}, {}},
        {"element outside the ten", {make_power("Z", "Void", 30)}, {"Void"}, 1, {"Paragon"}, {"Champion"}},
        {"Glory 20 without powers", {}, {}, 20, {"Anroth", "Ogham"}, {}},
        {"Glory 20 with an element", {}, {"Fire"}, 20, {"Ogham"}, {"Anroth"}},
        {"Glory 19", {}, {}, 19, {}, {"Anroth", "Ogham"}},
    };
    for (const Case& c : cases) {
        PrestigeFacts f;
        // Traits are keyed by title, so two powers in one case need different titles or the later
        // one replaces the earlier.
        for (const Trait& t : c.powers) f.traits[t.title] = t;
        f.elements = c.elements;
        f.glory = c.glory;
        const auto got = prestige_titles_met(f);
        // Exactly one is required, so a class listed twice fails here as well as a missing one.
        for (const auto& t : c.offered) EXPECT_EQ(times(got, t), 1u) << c.what << ": " << t;
        for (const auto& t : c.not_offered) EXPECT_EQ(times(got, t), 0u) << c.what << ": " << t;
    }
}

TEST(PrestigeRules, GearTests) {
    // The cases and the facts hold the addresses of these items, not copies, so the items must
    // outlive the loop below.
    const Item staff = gear("oak_staff", "[color=#a0a0a0]Oak Staff[/color]", 10, 0);
    // Its title is plain "robe", but the name contains "Staff" and that makes it the third staff.
    // Without it, two staffs offer nothing.
    const Item staff_robe = gear("robe", "Staffbearer's Robe", 0, 10);
    const Item beast = gear("beast_visage", "Beast Visage", 0, 5);
    const Item helm40 = gear("helm", "Great Helm", 0, 40);
    const Item helm39 = gear("helm", "Great Helm", 0, 39);
    // The colour tags sit inside the name, so matching has to cope with marked-up text.
    const Item axe = gear("axe", "Battle [color=#ff0000]Axe[/color]", 30, 0);
    // Spear and sabre deal the same 35 damage, which leaves the damage type to decide Windblade.
    const Item spear = gear("spear", "Spear", 35, 0, "pierce");
    const Item sabre = gear("sabre", "Sabre", 35, 0, "slash");
    // Heavy chest armour earns Gallus with no powers at all. The power cases reach the same class
    // through Tenacity.
    const Item plate = gear("plate", "Plate", 0, 120);
    struct G {
        const char* what;
        const Item *head, *chest, *main;
        std::vector<const Item*> carried;
        // Each title comes with its exact count: 0 for not offered, 2 for a class met by both of
        // its ways, as with the visage and the axe.
        std::vector<std::pair<std::string, size_t>> expect;
    };
    const std::vector<G> cases = {
        {"three staffs, a robe among them", nullptr, nullptr, &staff, {&staff, &staff, &staff_robe}, {{"NightCrow", 1}}},
        {"two staffs", nullptr, nullptr, &staff, {&staff, &staff}, {{"NightCrow", 0}}},
        {"head armour 40", &helm40, nullptr, nullptr, {}, {{"LizardLord", 1}}},
        {"head armour 39", &helm39, nullptr, nullptr, {}, {{"LizardLord", 0}}},
        {"visage and axe: both ways", &beast, nullptr, &axe, {}, {{"UrBeast", 2}}},
        {"35 pierce is no Windblade", nullptr, nullptr, &spear, {}, {{"Windblade", 0}}},
        {"35 slash", nullptr, nullptr, &sabre, {}, {{"Windblade", 1}}},
        {"heavy chest", nullptr, &plate, nullptr, {}, {{"Gallus", 1}}},
        {"empty slots fail", nullptr, nullptr, nullptr, {}, {{"UrBeast", 0}, {"LizardLord", 0}, {"Gallus", 0}}},
    };
    for (const G& c : cases) {
        PrestigeFacts f;
        f.head = c.head;
        f.chest = c.chest;
        f.main = c.main;
        f.carried = c.carried;
        const auto got = prestige_titles_met(f);
        for (const auto& [t, n] : c.expect) EXPECT_EQ(times(got, t), n) << c.what << ": " << t;
    }
}

TEST(PrestigeRules, TwoElementPairsNeedBothChosen) {
    // Every pair class is offered by its own two elements and by no other single pair.
    const auto& order = prestige_test_order();
    // The size and the set size together show 77 titles with no repeats.
    ASSERT_EQ(order.size(), 77u);
    EXPECT_EQ(std::set<std::string>(order.begin(), order.end()).size(), 77u);
    const char* elements[] = {"Body", "Fire", "Lightning", "Poison", "Life", "Death", "Astral", "Ice", "Blood", "Psychic"};
    std::set<std::string> pair_classes;
    for (const char* a : elements)
        for (const char* b : elements) {
            // Keeps each pair once, in alphabetical order, and drops an element paired with
            // itself: Body+Fire stays, Fire+Body is skipped. Ten elements leave 10 * 9 / 2 = 45
            // pairs.
            if (std::string(a) >= b) continue;
            PrestigeFacts f;
            // 13 + 12 just reaches 25 while neither element does so alone, which keeps the
            // single-element classes out of the result.
            f.traits["A"] = make_power("A", a, 13);
            f.traits["B"] = make_power("B", b, 12);
            f.elements = {a, b};
            std::vector<std::string> got = prestige_titles_met(f);
            // Drop what is not a two-element class (Paragon, and nothing else at 13 + 12).
            std::erase(got, "Paragon");
            // Has to stop the test on failure, because front() on an empty vector is undefined.
            ASSERT_EQ(got.size(), 1u) << a << "+" << b;
            pair_classes.insert(got.front());
        }
    // 45 distinct titles from 45 pairs means that no class serves two pairs.
    EXPECT_EQ(pair_classes.size(), 45u);
}

TEST(PrestigeTexts, RequirementTexts) {
    // The element keyed "Body" in the rules is shown to the player as "Martial", so the texts must
    // not use the key.
    const std::pair<const char*, const char*> cases[] = {
        {"Champion", "[color=#a0a0a0]Requires 25 points in [color=#af8f50]Martial[/color]"},
        {"Pyromaniac", "[color=#a0a0a0]Requires 25 points in [color=#ff7000]Fire[/color]"},
        {"Hazar",
         "[color=#a0a0a0]Requires 25 points between [color=#ff7000]Fire[/color] and [color=#70ff00]Poison[/color]"},
        {"Berserker",
         "[color=#a0a0a0]Requires 25 points between [color=#af8f50]Martial[/color] and "
         "[color=#ff5050]'self-damage'[/color]"},
        {"Ogham", "[color=#a0a0a0]Requires 20 [color=#ffff50]Glory[/color]"},
        {"Oozemancer",
         "[color=#a0a0a0]Requires 20 points in any [color=#70ff00]Ooze[/color]\n\n  [color=#70ff00]Oozemancy[/color]\n"
         "  [color=#70ff00]Burning Ooze[/color]\n  [color=#70ff00]Acidify[/color]"},
        {"Stran", "[color=#a0a0a0]Requires "},
    };
    for (const auto& [title, text] : cases) EXPECT_EQ(prestige_requirement_text(title), text) << title;
    const std::string el = prestige_requirement_text("Elementalist");
    // Rows start with a newline and two spaces, and two spaces part the names within a row. The
    // last name has no newline after it.
    EXPECT_NE(el.find("\n  [color=#00a000]Vinakinesis[/color]  [color=#ff8000]Pyrokinesis[/color]\n"), std::string::npos);
    EXPECT_TRUE(el.ends_with("\n  [color=#ff1010]Hemokinesis[/color]"));
    // Stran gets only the bare prefix above, which this loop forbids for titles in the test order.
    for (const std::string& t : prestige_test_order())
        EXPECT_GT(prestige_requirement_text(t).size(), std::string("[color=#a0a0a0]Requires ").size()) << t;
}

TEST(PrestigeTexts, AchievementLabels) {
    // Labels cannot be derived by lower-casing the title: IceShah is lowered, MindKnightPrestige
    // also loses its suffix, DeathKnight and Ogham keep their capitals, and Stran has an empty
    // label.
    const std::pair<const char*, const char*> cases[] = {
        {"Champion", "champion"}, {"IceShah", "iceshah"},     {"MindKnightPrestige", "mindknight"},
        {"DeathKnight", "DeathKnight"}, {"Ogham", "Ogham"}, {"Stran", ""},
    };
    for (const auto& [title, label] : cases) EXPECT_EQ(prestige_cheevo(title), label) << title;
}

class PrestigeGrantTest : public ShippedPlayerTest {};

TEST_F(PrestigeGrantTest, EveryClassAndCountedPowerIsInTheShippedTables) {
    for (const std::string& t : prestige_test_order()) {
        const Trait* r = services().tables->generic_table.trait_data.find(t);
        // find gives a null pointer for an unknown title, so the test must stop before the
        // dereference below.
        ASSERT_NE(r, nullptr) << t;
        EXPECT_TRUE(is_prestige(*r)) << t;
    }
    EXPECT_EQ(services().tables->generic_table.prestige_list.size(), 77u);
    // Generic traits earn no points towards a class, so a counted power flagged generic in the
    // table could never help to unlock one.
    for (const std::string& t : prestige_counted_powers()) {
        const Trait* r = services().tables->power_table.trait_data.find(t);
        ASSERT_NE(r, nullptr) << t;
        EXPECT_FALSE(r->generic) << t;
    }
}

TEST_F(PrestigeGrantTest, SearchReadsThePlayerAndCopiesTheRecords) {
    // 21 points suffice for Strijela but stay under the 25 that Paragon and Champion need, so
    // exactly one title is expected.
    know("Aim", 7);  // 21 points of Aim, Body
    player->bag.push_back(Item{});
    player->bag.back().title = "staff";
    player->bag.back().name = "Staff";
    // Read after the bag is filled, so that the staff is among the carried items. One staff is too
    // few for NightCrow.
    PrestigeFacts f = prestige_facts(*player);
    EXPECT_EQ(f.carried.size(), 1u);
    const auto offer = look_for_prestige(f, services().tables->generic_table, false);
    std::vector<std::string> titles;
    for (const Trait& t : offer) titles.push_back(t.title);
    EXPECT_EQ(titles, std::vector<std::string>{"Strijela"});
    // The switch appends the whole list to what was already met: 1 + 77 = 78, with Strijela in it
    // twice.
    EXPECT_EQ(look_for_prestige(f, services().tables->generic_table, true).size(), 78u) << "the switch adds all 77";
    EXPECT_FALSE(prestige_held(player->get_traits()));
}

TEST_F(PrestigeGrantTest, GrantAddsACopyAndBothClassTitles) {
    Services& s = services();
    // Sheet and player each hold a class title, and both start as "Amir". Checking the sheet
    // before and after write_to shows that writing the player back does not undo the grant.
    s.sheet->title_class = "Amir";
    player->title_class = "Amir";
    const Trait& rec = generic("Champion");
    std::vector<std::pair<std::string, std::string>> learned;
    add_prestige(*player, s.sheet.get(), rec, [&](const std::string& t, const std::string& n) { learned.emplace_back(t, n); });
    // Stops here if the class is missing, since the indexing further down would otherwise insert a
    // blank entry and hide the failure.
    ASSERT_TRUE(player->abilities.count("Champion"));
    EXPECT_TRUE(prestige_held(player->get_traits()));
    EXPECT_EQ(s.sheet->title_class, "Amir " + rec.Name);
    player->write_to(*s.sheet);
    EXPECT_EQ(s.sheet->title_class, "Amir " + rec.Name) << "the level's write-back keeps the combined title";
    EXPECT_EQ(learned, (std::vector<std::pair<std::string, std::string>>{{"Champion", rec.Name}}));
    EXPECT_NE(std::find(player->TRAITS_UNLOCKED.begin(), player->TRAITS_UNLOCKED.end(), "Champion"),
              player->TRAITS_UNLOCKED.end());
    // The player must own a separate copy: an edit that reached the shared table would change the
    // class for everything that reads it.
    player->abilities["Champion"].Description = "changed";
    EXPECT_NE(s.tables->generic_table.trait_data.find("Champion")->Description, "changed");
}

}  // namespace
}  // namespace quelm
