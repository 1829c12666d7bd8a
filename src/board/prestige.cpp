/*
 * Works out which classes a player's points, gear and level open, turns those titles into trait
 * records, grants one, and words the requirement and achievement texts. prestige_facts takes the
 * snapshot, count sums its powers into Counters, prestige_titles_met runs the tests in a fixed
 * order, and look_for_prestige looks the titles up in the trait table. add_prestige is the one
 * step that changes the player and the sheet. The constant tables near the top feed the tests, the
 * texts and prestige_test_order together, so a new class usually touches a table, a test and a
 * text.
 */
#include "board/prestige.h"

#include <algorithm>
#include <array>
#include <map>

#include "board/player.h"
#include "core/data_tables.h"
#include "core/sheet.h"
#include "platform/console.h"
#include "core/text.h"

namespace quelm {

namespace {

// An exact, case-sensitive match, so titles and element keys must be spelled just as the data
// spells them.
bool has(const std::vector<std::string>& v, const std::string& x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// One row of kPairs. The title is also the key look_for_prestige uses in the trait table, and
// first and second must be keys from kElements, because count() collects no points under other
// elements. Ten elements make 45 pairs; kPairs names each pair once, and Berserker makes it 46
// rows.
struct Pair {
    const char* title;
    const char* first;   // element keys ("Body" is Martial)
    const char* second;
};

// Two-element classes in test order; Berserker (second place) is its own test.
constexpr std::array<Pair, 46> kPairs{{
    {"Hazar", "Fire", "Poison"},         {"Berserker", "Body", ""},          {"Sahasi", "Astral", "Body"},
    {"Plaguemancer", "Poison", "Death"}, {"IllProphet", "Astral", "Poison"}, {"Tamasa", "Lightning", "Fire"},
    {"Shantih", "Lightning", "Body"},    {"FrostKnight", "Ice", "Body"},     {"MindKnightPrestige", "Body", "Psychic"},
    {"Exultite", "Fire", "Blood"},       {"Mindbreaker", "Psychic", "Blood"}, {"Topheth", "Fire", "Death"},
    {"WormMonk", "Life", "Death"},       {"Bolga", "Lightning", "Death"},    {"BloodDrinker", "Life", "Blood"},
    {"Frenzied", "Psychic", "Fire"},     {"Dreamer", "Ice", "Psychic"},      {"Uspori", "Ice", "Poison"},
    {"Anqarak", "Ice", "Blood"},         {"Mura", "Astral", "Ice"},          {"Ormjarl", "Lightning", "Life"},
    {"Horror", "Astral", "Blood"},       {"Gliva", "Psychic", "Life"},       {"Arsonist", "Fire", "Life"},
    {"VoidMage", "Ice", "Death"},        {"Stormbringer", "Ice", "Lightning"}, {"Kashra", "Fire", "Astral"},
    {"Samnite", "Life", "Body"},         {"Executioner", "Blood", "Body"},   {"PainCleric", "Blood", "Death"},
    {"Psychonaut", "Psychic", "Astral"}, {"IceShah", "Ice", "Life"},         {"DeathKnight", "Body", "Death"},
    {"Alizeh", "Astral", "Lightning"},   {"Surtmir", "Fire", "Ice"},         {"Vengati", "Poison", "Psychic"},
    {"Merzot", "Poison", "Blood"},       {"SnakeCharmer", "Poison", "Life"}, {"Arborus", "Astral", "Life"},
    {"Acolyte", "Death", "Psychic"},     {"Samsi", "Lightning", "Psychic"},  {"Dianmai", "Body", "Poison"},
    {"FlameKnight", "Fire", "Body"},     {"Destroyer", "Astral", "Death"},   {"Damunja", "Blood", "Lightning"},
    {"Shazuza", "Poison", "Lightning"},
}};

// One-element classes in test order.
constexpr std::array<std::pair<const char*, const char*>, 10> kSingles{{
    {"Champion", "Body"},
    {"ArchMagus", "Astral"},
    {"Angiok", "Ice"},
    {"Pyromaniac", "Fire"},
    {"EarthMage", "Life"},
    {"Gothi", "Lightning"},
    {"Doomsayer", "Death"},
    {"Venite", "Poison"},
    {"BloodMage", "Blood"},
    {"Mesmer", "Psychic"},
}};

// Read only by prestige_test_order. The tests in prestige_titles_met spell these eight titles out
// again, so the order has to be kept the same by hand in both places.
constexpr const char* kGearTitles[] = {"Paragon", "UrBeast", "LizardLord", "NightCrow",
                                       "Gallus",  "Windblade", "Anroth",   "Ogham"};
// Parallel to the counters array in prestige_titles_met: entry i here is tested against value i
// there. Inserting or moving a title means making the same change in that array, or classes get
// judged by another class's points.
constexpr const char* kCounterTitles[] = {"Shapeshifter", "Torturer", "Oozemancer", "Necromancer", "Beastmaster",
                                          "BheithNochti", "Liturgist", "Strijela",   "Starjumper",  "Uhrata",
                                          "Aqliyya",      "Suwag",     "Elementalist"};

// Title counters: the powers each takes by title.
const std::map<std::string, std::vector<std::string>>& title_counters() {
    // Built on the first call and shared afterwards. Being a std::map, it iterates in key order
    // (beast, form, gallus, ...), and that is the order prestige_counted_powers returns. No power
    // title stands under two counters, so one power feeds at most one of them.
    static const std::map<std::string, std::vector<std::string>> m{
        {"form", {"Batform", "Snakeform", "Wormform", "Sparkform", "Geistform", "Vineform"}},
        {"beast", {"SummonRedDragon", "SummonGrika", "PoisonFamiliar"}},
        {"ooze", {"Oozemancy", "Slime", "BurningOoze"}},
        {"necro", {"Necromancy", "MavetKa", "HungryGrave", "ChannelDeath"}},
        {"gallus", {"Tenacity"}},
        {"strijela", {"Aim"}},
        {"nochti", {"Rampage"}},
        {"gorecleave", {"GoreCleave"}},
        {"mindfight", {"MindKnight"}},
        {"starjumper", {"Astrostoicism", "Astrohunting", "AstralSeeking", "Shimmergang"}},
        {"lit", {"BlightCult", "MinionFeast", "GroveCult", "FlameCult", "FulminantCult", "StarCult"}},
        {"master", {"MasterEntangle", "MasterScorch", "Parafrost", "MasterDoom", "MasterBleed"}},
    };
    return m;
}

// The elements that get a counter of their own. A power of another element still adds to the
// overall total, which is what Paragon is tested on.
constexpr const char* kElements[] = {"Body", "Fire", "Lightning", "Poison", "Life",
                                     "Death", "Astral", "Ice", "Blood", "Psychic"};

// Holds sums of points, not numbers of powers, except for staff, which counts items. The two maps
// contain only keys that received points; e() and t() answer 0 for the rest and, unlike
// operator[], add no entry.
struct Counters {
    double all = 0, self_damage = 0, chant = 0, kinesis = 0;
    int staff = 0;
    std::map<std::string, double> element, title;
    double e(const std::string& k) const {
        auto it = element.find(k);
        return it == element.end() ? 0 : it->second;
    }
    double t(const std::string& k) const {
        auto it = title.find(k);
        return it == title.end() ? 0 : it->second;
    }
};

// Walks the traits once and adds each power's points to every counter it fits. A Fire power of
// cost 5 at Level 3 is worth 15: 15 to all, 15 to Fire, and 15 more to chant if its name contains
// that word.
Counters count(const PrestigeFacts& f) {
    Counters c;
    // Carried items include equipped ones, so a staff in hand counts beside those in the bag. Any
    // item whose name contains the word is taken, in any letter case; null pointers are passed
    // over.
    for (const Item* it : f.carried)
        if (it && plain_lower(it->name).find("staff") != std::string::npos) ++c.staff;
    for (const auto& [key, tr] : f.traits) {
        // Generic traits, prestige classes among them, bring no points, so a class already held
        // does not help to open another.
        if (tr.generic) continue;
        const double pts = tr.cost * tr.Level;
        c.all += pts;
        // The braces hold two iterators, which makes a temporary vector of the element keys for
        // has() to search.
        if (has({std::begin(kElements), std::end(kElements)}, tr.Element)) c.element[tr.Element] += pts;
        for (const auto& [counter, titles] : title_counters())
            if (has(titles, tr.title)) c.title[counter] += pts;
        // Found by the wording of the description, hyphen included, so rewording a power's text
        // can add it to or drop it from the Berserker sum.
        if (plain_lower(tr.Description).find("self-damage") != std::string::npos) c.self_damage += pts;
        const std::string name = plain_lower(tr.Name);
        // Chant and kinesis go by the displayed Name, not the title, so no list needs a new entry
        // when such a power is added.
        if (name.find("chant") != std::string::npos) c.chant += pts;
        if (name.find("kinesis") != std::string::npos) c.kinesis += pts;
    }
    return c;
}

// Points needed by element classes and Paragon, by title and word counters, and by Shapeshifter.
// The numbers in tail_of are typed out separately; a change here has to be repeated there.
constexpr double kStandard = 25, kTitled = 20, kForm = 10;

// Gives the coloured display name of an element key; Body is shown as Martial. An unknown key
// comes back unchanged and uncoloured.
std::string label(const std::string& element) {
    static const std::map<std::string, std::string> m{
        {"Body", "[color=#af8f50]Martial[/color]"},   {"Fire", "[color=#ff7000]Fire[/color]"},
        {"Lightning", "[color=#0060ff]Lightning[/color]"}, {"Poison", "[color=#70ff00]Poison[/color]"},
        {"Life", "[color=#00a000]Life[/color]"},      {"Death", "[color=#a0a000]Death[/color]"},
        {"Astral", "[color=#8030af]Astral[/color]"},  {"Ice", "[color=#5080ff]Ice[/color]"},
        {"Blood", "[color=#ff1010]Blood[/color]"},    {"Psychic", "[color=#ffaf30]Psychic[/color]"},
    };
    auto it = m.find(element);
    return it == m.end() ? element : it->second;
}

// Puts an empty line after the head, then each entry on its own line indented by two spaces, with
// no newline after the last.
std::string listed(const std::string& head, const std::vector<std::string>& lines) {
    std::string s = head + "\n";
    for (const std::string& l : lines) s += "\n  " + l;
    return s;
}

// The requirement wording without its opening. Hand-written texts cover gear, counter and
// Berserker classes, while element classes are composed from their table rows: Surtmir becomes 25
// points between Fire and Ice, with both names coloured. A title found nowhere yields an empty
// string.
std::string tail_of(const std::string& title) {
    static const std::map<std::string, std::string> fixed{
        {"Paragon", "25 points in [color=#ffff50]anything[/color]"},
        {"UrBeast",
         "[color=#a07040]Beast Visage[/color] equipped, or Main-hand [color=#ffff50]'Axe'[/color] weapon with at least "
         "300 base [color=#ff8030]Hit[/color]"},
        {"LizardLord",
         "[color=#40a000]Lizard Visage[/color] equipped, or head armor with at least 40 base [color=#5050ff]Armor[/color]"},
        {"NightCrow",
         "[color=#7050a0]Crow Visage[/color] equipped, or at least 3 [color=#ffff50]'Staff'[/color] weapons in inventory"},
        {"Gallus",
         "20 points in [color=#af8f50]Heavyweight[/color], or chest armor with at least 120 base "
         "[color=#5050ff]Armor[/color]"},
        {"Windblade", "Main-hand [color=#af8f50]Slash[/color] weapon with at least 350 base [color=#ff8030]Hit[/color]"},
        {"Anroth", "20 [color=#ffff50]Glory[/color] with [color=#ff5050]no powers[/color]"},
        {"Ogham", "20 [color=#ffff50]Glory[/color]"},
        {"BheithNochti", "20 points in [color=#af8f50]Bheith Nocht[/color]"},
        {"Strijela", "20 points in [color=#af8f50]Aim[/color]"},
        {"Aqliyya", "20 points in [color=#ffaf30]Mindfighter[/color]"},
        {"Suwag", "20 points in [color=#ff1010]Gore Cleave[/color]"},
        {"Uhrata", "20 points in any [color=#78bca4]chant[/color]"},
        {"Berserker", "25 points between [color=#af8f50]Martial[/color] and [color=#ff5050]'self-damage'[/color]"},
        {"Shapeshifter",
         listed("10 points in any [color=#ffff50]transformation[/color]",
                {"[color=#a0a000]Batform[/color]", "[color=#ff8000]Newtform[/color]", "[color=#70ff00]Snakeform[/color]",
                 "[color=#0060ff]Sparkform[/color]", "[color=#5080ff]Geistform[/color]",
                 "[color=#00a000]Vineform[/color]"})},
        {"Torturer",
         listed("20 points in any [color=#ff5050]harmful[/color] [color=#ffff50]master[/color]",
                {"[color=#ff8000]Master Scorch[/color]", "[color=#5080ff]Master Freeze[/color]",
                 "[color=#a0a000]Master Doom[/color]", "[color=#ff1010]Master Bleed[/color]",
                 "[color=#00a000]Master Entangle[/color]"})},
        {"Beastmaster",
         listed("20 points in any [color=#ffff50]beast familiar[/color]",
                {"[color=#ff8000]Fire Familiar[/color]", "[color=#5080ff]Ice Familiar[/color]",
                 "[color=#70ff00]Poison Familiar[/color]"})},
        {"Elementalist",
         listed("20 points in any [color=#ffff50]kinesis[/color]",
                {"[color=#00a000]Vinakinesis[/color]  [color=#ff8000]Pyrokinesis[/color]",
                 "[color=#70ff00]Toxokinesis[/color]  [color=#8030af]Astrokinesis[/color]",
                 "[color=#0060ff]Electrokinesis[/color]  [color=#ffaf30]Psychokinesis[/color]",
                 "[color=#5080ff]Cryokinesis[/color]  [color=#a0a000]Necrokinesis[/color]",
                 "[color=#ff1010]Hemokinesis[/color]"})},
        {"Starjumper",
         listed("20 points in any [color=#a030b0]teleportation[/color]",
                {"[color=#8030af]Astrostoicism[/color]", "[color=#8030af]Astrohunting[/color]",
                 "[color=#8030af]Master Teleport[/color]", "[color=#8030af]Shimmergang[/color]"})},
        {"Necromancer",
         listed("20 points in any [color=#a0a000]undead[/color]",
                {"[color=#a0a000]Necrokinesis[/color]", "[color=#a0a000]Necromancy[/color]",
                 "[color=#a0a000]Dread Legion[/color]", "[color=#a0a000]Grave Chant[/color]"})},
        {"Liturgist",
         listed("20 points in any [color=#8050f0]cult[/color]",
                {"[color=#a0a000]Blight Cult[/color]", "[color=#ff1010]Gore Cult[/color]",
                 "[color=#00a000]Grove Cult[/color]", "[color=#ff8000]Flame Cult[/color]",
                 "[color=#0060ff]Fulminant Cult[/color]", "[color=#8030af]Star Cult[/color]"})},
        {"Oozemancer",
         listed("20 points in any [color=#70ff00]Ooze[/color]",
                {"[color=#70ff00]Oozemancy[/color]", "[color=#70ff00]Burning Ooze[/color]",
                 "[color=#70ff00]Acidify[/color]"})},
    };
    // The fixed texts must be searched first: Berserker also has a row in kPairs, and the composed
    // wording there would not mention self-damage.
    if (auto it = fixed.find(title); it != fixed.end()) return it->second;
    for (const auto& [t, e] : kSingles)
        if (title == t) return "25 points in " + label(e);
    for (const Pair& p : kPairs)
        if (title == p.title) return "25 points between " + label(p.first) + " and " + label(p.second);
    return "";
}

}  // namespace

// The traits and elements are copied, but head, chest, main and carried point at the player's own
// items. Use the facts before the bag or the equipment changes, since moving or removing an item
// can leave those pointers dangling.
PrestigeFacts prestige_facts(const Player& p) {
    PrestigeFacts f;
    f.traits = p.get_traits();
    f.glory = p.level;
    f.elements = p.ELEMENTS;
    // A slot holds an optional item, so the pointer is null when nothing is worn, and the tests
    // check for that before reading a field.
    f.head = p.armor_head ? &*p.armor_head : nullptr;
    f.chest = p.armor_chest ? &*p.armor_chest : nullptr;
    f.main = p.main();
    for (const Item& it : p.bag) f.carried.push_back(&it);
    // Adds the equipped items after the bag. Empty slots are skipped, so this list gets no null
    // entries.
    for (const auto* s : {&p.weapon_main, &p.weapon_off, &p.armor_head, &p.armor_chest, &p.armor_hands, &p.armor_legs})
        if (*s) f.carried.push_back(&**s);
    return f;
}

// Both conditions are needed. Since a prestige trait is generic, count() skips it.
bool is_prestige(const Trait& t) { return t.generic && t.organize == "prestige"; }

// False for a player without traits.
bool prestige_held(const TraitMap& traits) {
    return std::any_of(traits.begin(), traits.end(), [](const auto& kv) { return is_prestige(kv.second); });
}

// Runs every test on its own, so one player can meet many classes at once. Nothing removes
// duplicates: a beast visage worn together with a strong enough axe lists UrBeast twice, and
// look_for_prestige then returns two copies of its record. Keep the sequence in step with
// prestige_test_order.
std::vector<std::string> prestige_titles_met(const PrestigeFacts& f) {
    const Counters c = count(f);
    std::vector<std::string> out;
    // Appends the title when the condition holds, so the order of the calls below is the order of
    // the result.
    auto test = [&out](bool holds, const char* title) {
        if (holds) out.emplace_back(title);
    };
    const Item* head = f.head;
    const Item* main = f.main;
    // Uses the total over all non-generic powers, whatever their elements: 10 Fire, 10 Ice and 5
    // of something else are enough.
    test(c.all >= kStandard, "Paragon");
    test(head && head->title == "beast_visage", "UrBeast");
    // The item pointer is tested first so that an empty hand fails instead of being read. Damage
    // here is a tenth of the figure in the requirement text: 30 stands for the 300 base Hit shown
    // there, and 35 for 350 at Windblade. Armor uses the same figure in both places.
    test(main && main->dmg >= 30 && plain_lower(main->name).find("axe") != std::string::npos, "UrBeast");
    test(head && (head->title == "lizard_visage" || head->arm >= 40), "LizardLord");
    test(head && head->title == "crow_visage", "NightCrow");
    test(c.staff >= 3, "NightCrow");
    test(f.chest && f.chest->arm >= 120, "Gallus");
    test(c.t("gallus") >= kTitled, "Gallus");
    test(main && main->dmg >= 35 && main->dmgtype == "slash", "Windblade");
    // A level 20 player with no elements meets both Anroth and Ogham; with at least one element,
    // only Ogham of the two.
    test(f.glory >= 20 && f.elements.empty(), "Anroth");
    test(f.glory >= 20, "Ogham");
    // Only the points matter here; the player's element list is not consulted, unlike in the pair
    // tests below.
    for (const auto& [title, e] : kSingles) test(c.e(e) >= kStandard, title);
    // Same order as kCounterTitles, value for value. Chant and kinesis are plain sums and the
    // others are looked up by counter key; a misspelled key would silently read as 0.
    const double counters[] = {c.t("form"),   c.t("master"),     c.t("ooze"),       c.t("necro"),    c.t("beast"),
                               c.t("nochti"), c.t("lit"),        c.t("strijela"),   c.t("starjumper"), c.chant,
                               c.t("mindfight"), c.t("gorecleave"), c.kinesis};
    // Index 0 is Shapeshifter, the one title with the lower threshold of 10. Putting another title
    // first would hand it that threshold.
    for (size_t i = 0; i < std::size(kCounterTitles); ++i)
        test(counters[i] >= (i == 0 ? kForm : kTitled), kCounterTitles[i]);
    for (const Pair& p : kPairs) {
        // Berserker has no second element, so its points come from Body and self-damage powers. 15
        // Body points plus 10 self-damage points from other powers reach 25, while 25 Body points
        // with no self-damage fail the last condition. The continue keeps the row away from the
        // general pair test.
        if (std::string(p.title) == "Berserker") {
            test(c.e("Body") + c.self_damage >= kStandard && has(f.elements, "Body") && c.self_damage > 0, p.title);
            continue;
        }
        // The sum may be lopsided, but the player must have both elements: 24 Fire and 1 Poison
        // open Hazar, while 25 Fire without Poison among the elements does not.
        test(c.e(p.first) + c.e(p.second) >= kStandard && has(f.elements, p.first) && has(f.elements, p.second),
             p.title);
    }
    return out;
}

// Returns copies, so the offer does not depend on the table afterwards. With testmode on, the full
// list follows the classes really met, so a met class can appear again further down.
std::vector<Trait> look_for_prestige(const PrestigeFacts& f, const GenericTraitTable& table, bool testmode,
                                     Console* con) {
    if (con) con->info("prestige searched");
    std::vector<Trait> out;
    for (const std::string& t : prestige_titles_met(f))
        if (const Trait* r = table.trait_data.find(t)) out.push_back(*r);
    if (testmode)
        for (const Trait* r : table.prestige_list) out.push_back(*r);
    return out;
}

// Does not check whether a class is already held; callers ask prestige_held first. A second grant
// would lengthen the class title again. With sheet title Monk and trait Name Gothi, player and
// sheet both end up as Monk Gothi; without a sheet the player's own title is the base.
void add_prestige(Player& p, PlayerSheet* sheet, const Trait& trait,
                  const std::function<void(const std::string&, const std::string&)>& learn, Console* con) {
    if (con) con->info("prestige added!");
    // The player holds its own copy: the table's record stays as loaded.
    p.abilities[trait.title] = Trait(trait);
    // The unit's class title is written back into the sheet when the level is left, so it
    // carries the combined title too; the prestige name alone would overwrite the sheet's.
    const std::string combined = (sheet ? sheet->title_class : p.title_class) + " " + trait.Name;
    p.title_class = combined;
    if (sheet) {
        sheet->title_class = combined;
        // Stored under the same key as on the player, replacing an entry already there.
        sheet->abilities[trait.title] = trait;
    }
    // Runs after the trait and both titles are in place, so the refresh works on the finished
    // state; learn comes last and meets a refreshed player.
    p.update();
    if (learn) learn(trait.title, trait.Name);
}

std::string prestige_requirement_text(const std::string& title) { return "[color=#a0a0a0]Requires " + tail_of(title); }

// Three outcomes: the listed classes give their title in lower case (EarthMage becomes earthmage),
// MindKnightPrestige gives a shortened label, and other known classes give their title unchanged,
// as with Hazar.
std::string prestige_cheevo(const std::string& title) {
    static const char* const kLower[] = {"Champion",   "Pyromaniac",  "Gothi",     "Shapeshifter", "EarthMage",
                                         "Executioner", "Doomsayer",  "Psychonaut", "IceShah",      "Venite",
                                         "VoidMage",   "ArchMagus",   "Samnite",   "Sahasi",       "Angiok",
                                         "Kashra",     "Mindbreaker", "BloodMage", "Paragon",      "PainCleric",
                                         "Oozemancer", "Stormbringer", "Arsonist", "Exultite"};
    if (title == "MindKnightPrestige") return "mindknight";
    for (const char* t : kLower)
        if (title == t) return plain_lower(title);
    // The full title list serves as the membership check here, so a class left out of the tables
    // gets no label.
    const auto& all = prestige_test_order();
    return std::find(all.begin(), all.end(), title) != all.end() ? title : std::string();
}

// Covers the powers matched by title only. Those counted through a word in the name or
// description, such as chants, are not included.
std::vector<std::string> prestige_counted_powers() {
    std::vector<std::string> out;
    for (const auto& [counter, titles] : title_counters()) out.insert(out.end(), titles.begin(), titles.end());
    return out;
}

// Joined once from the four tables, in the sequence prestige_titles_met tests them: 8 gear, 10
// single, 13 counter and 46 pair titles. The reference stays valid for the rest of the run.
const std::vector<std::string>& prestige_test_order() {
    static const std::vector<std::string> v = [] {
        std::vector<std::string> o(std::begin(kGearTitles), std::end(kGearTitles));
        for (const auto& [t, e] : kSingles) o.emplace_back(t);
        o.insert(o.end(), std::begin(kCounterTitles), std::end(kCounterTitles));
        for (const Pair& p : kPairs) o.emplace_back(p.title);
        return o;
    }();
    return v;
}

}  // namespace quelm
