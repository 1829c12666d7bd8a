/*
 * Builds random names and pretas by gluing together entries of fixed tables, with each choice
 * drawn from the Rng the caller passed in. A preta starts as a copy of a base record:
 * compose_preta draws its range, cycle, sprite and three fragments, lets set_randomized_attributes
 * roll the figures, and mirrors the result into the record's JSON last. The generators keep no
 * state beyond that shared Rng, so the sequence of draws is part of the result: moving, adding or
 * dropping one changes what the same Rng state yields afterwards.
 */
#include "board/names.h"

#include <algorithm>

namespace quelm {

namespace {

// Keeps the typed fields and the record's JSON in step for the keys a preta changes,
// so a saved preta and a live one read the same.
void sync_raw(UnitType& u) {
    Json& r = u.raw.edit();
    // Anything but an object, such as null or an array, is replaced, because the string keys below
    // need an object to write to.
    if (!r.is_object()) r = Json::object();
    r["title"] = u.title;
    r["name"] = u.name;
    r["name_color"] = u.name_color;
    r["description"] = u.description;
    r["taunt"] = u.taunt;
    r["sprite"] = u.sprite;
    // Written as a constant, whatever the base record held under this key.
    r["world"] = 0;
    r["tier"] = u.tier;
    r["quant"] = u.quant;
    r["size"] = u.size;
    r["range_attack"] = u.range_attack;
    r["cycle"] = u.cycle;
    r["abilities"] = u.abilities;
    r["hp"] = u.hp;
    r["speed"] = u.speed;
    r["arm"] = u.arm;
    r["dodge"] = u.dodge;
    r["deflect"] = u.deflect;
    r["damage"] = u.damage;
    r["accuracy"] = u.accuracy;
    r["dmgtype"] = u.dmgtype;
    r["proj_art"] = u.proj_art;
    // Gives keys such as "resist_fire". A resistance in the JSON with no entry in u.resist is left
    // as it was.
    for (const auto& [type, v] : u.resist) r["resist_" + type] = v;
}

// Dice lists of a base record may be short; the draws below index into them.
void ensure_size(std::vector<double>& v, size_t n) {
    // Only grows, never cuts: an empty list asked for 3 becomes {1, 1, 1}, while a list of 5 stays
    // as it is.
    if (v.size() < n) v.resize(n, 1.0);
}

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference. The
// other tables here work the same way.
const std::vector<std::string>& NameGenerator::prefix_list() {
    static const std::vector<std::string> k = {
        "Ara", "Aza", "Ali", "Amu", "Avo", "Ela", "Emi", "Esa", "Eri", "Evo", "Ila", "Iro", "Ona", "Ori",
        "Uma", "Uri", "Ba", "Bo", "Ca", "Ce", "Da", "De", "Do", "Fa", "Fi", "Ga", "Go", "Gu",
        "Ha", "He", "Ja", "Jo", "Ka", "Ki", "Ku", "La", "Li", "Lu", "Ma", "Mi", "Mo", "Na",
        "Ne", "Nu", "Pa", "Pe", "Qa", "Ra", "Re", "Ri", "Ro", "Sa", "Se", "Su", "Shi", "Ta",
        "Te", "Ti", "To", "Va", "Ve", "Vi", "Vo", "Wa", "We", "Xa", "Ya", "Yo", "Za", "Zu",
        "Ko", "Bu", "Hi"
    };
    return k;
}

const std::vector<std::string>& NameGenerator::midix_list() {
    // Repeats are deliberate weights, not duplicates to tidy up: the apostrophe fills 5 of the 59
    // entries, so roughly one name in twelve gets it as its joint.
    static const std::vector<std::string> k = {
        "", "", "", "", "", "", "", "'", "'", "'", "'", "'", "ba", "ji",
        "xu", "mu", "mu", "ka", "ri", "no", "ze", "la", "to", "vi", "sa", "du", "ge", "ho",
        "ne", "ra", "ki", "lo", "ma", "zu", "te", "ya", "fa", "go", "he", "ju", "lu", "ni",
        "pe", "ro", "si", "ta", "ve", "wa", "yo", "za", "ke", "da", "bo", "na", "mi", "su",
        "re", "ko", "li"
    };
    return k;
}

const std::vector<std::string>& NameGenerator::suffix_list() {
    static const std::vector<std::string> k = {
        "ra", "ni", "ko", "la", "mu", "ta", "re", "zo", "ga", "di", "ka", "no", "sa", "vi",
        "lu", "gon", "zoth", "mir", "dor", "kan", "zul", "ram", "tep", "nox", "vel", "thas", "shan", "rak",
        "nor", "lek", "mon", "tar", "ris", "dun", "gar", "sek", "kul", "bel", "ruk", "zan", "thor", "vas",
        "mek", "lin", "dar", "bor", "kesh", "nath", "rim", "sul", "tok", "yas", "zed", "hal", "ron", "vek",
        "dis", "kor", "lam"
    };
    return k;
}

// Three draws, in the order the parts are read. Indexes 0, 12 and 0 give "Ara" + "ba" + "ra" =
// "Arabara". Nothing remembers earlier names, so the same one can come up again.
std::string NameGenerator::generate_name() {
    const auto& p = prefix_list();
    const auto& m = midix_list();
    const auto& s = suffix_list();
    std::string name = p[rng_.index(p.size())];
    name += m[rng_.index(m.size())];
    name += s[rng_.index(s.size())];
    return name;
}

// Serves both as the pick list for a preta's own damage type and as the loop that rolls its
// resistances. A twelfth entry would therefore also add one more draw per preta.
const std::vector<std::string>& damage_type_order() {
    static const std::vector<std::string> k = {"slash", "blunt",   "pierce", "fire",   "ice",  "poison",
                                               "lightning", "death", "psychic", "astral", "blood"};
    return k;
}

// Day 4 gives 5, while floor 4 in "dust" gives 4. The floor is used unshifted, so it has to be at
// least 1 for the scaled figures to come out above zero.
int64_t preta_multiplier(const std::string& land, int64_t day, int64_t floor_current) {
    return land == "dust" ? floor_current : day + 1;
}

// The order inside a row matters: compose_preta puts the last trait ahead of the others, and it
// reads back() unchecked, so a row needs at least one trait.
const std::vector<PretaPrefix>& PretaMaker::prefixes() {
    static const std::vector<PretaPrefix> k = {
        {"[color=#70ff00]Il[/color]", {"SicknessSkin", "PoisonHit", "Force"}},
        {"[color=#5070ff]Anu[/color]", {"ChillHit", "CrushingFrost", "Force"}},
        {"[color=#ff8000]Aza[/color]", {"BurnHit", "Sitanna", "Force"}},
        {"[color=#ffd000]Obu[/color]", {"CorrosionHit", "CorrosionSkin", "Force"}},
        {"[color=#ff1010]Mag[/color]", {"BleedHit", "AuraBleed", "Force"}},
        {"[color=#a0a000]Uk[/color]", {"DoomHit", "DoomSkin", "Force"}},
        {"[color=#e0a050]Sar[/color]", {"Shockwave", "Trample", "Frenzy"}},
    };
    return k;
}

// The middle word must be one that set_randomized_attributes compares against; any other word
// doubles nothing and raises no error. Of the nine rows three double damage, two armor, two life,
// and one each dodge and accuracy.
const std::vector<PretaCore>& PretaMaker::cores() {
    static const std::vector<PretaCore> k = {
        {"[color=#e0a050]dag[/color]", "damage", "ProjectiveForce"},
        {"[color=#e0a050]'ag[/color]", "damage", "ProjectiveForce"},
        {"[color=#5050ff]ru[/color]", "armor", "Bully"},
        {"[color=#ffff90]a'[/color]", "damage", "Protection_Harm"},
        {"[color=#ffff90]iz'[/color]", "armor", "Protection_Death"},
        {"[color=#a0a000]og[/color]", "life", "FeastCruel"},
        {"[color=#a0a000]ra[/color]", "life", "FeastDeadly"},
        {"[color=#904060]ek[/color]", "dodge", "AbsorbTime"},
        {"[color=#a030b0]t'[/color]", "accuracy", "Seeker"},
    };
    return k;
}

// compose_preta reads traits[1] and then traits[0] without a check, so a row must list two.
const std::vector<PretaSuffix>& PretaMaker::suffixes() {
    static const std::vector<PretaSuffix> k = {
        {"[color=#ff8000]az[/color]", {"AOE", "FireBreath"}},
        {"[color=#0060ff]liga[/color]", {"AuraCharge", "HitZap"}},
        {"[color=#ff7000]fra[/color]", {"AuraInflame", "Impact"}},
        {"[color=#8030af]oz[/color]", {"Warding", "Impact"}},
        {"[color=#a0a000]og[/color]", {"Prescience", "Scourge"}},
        {"[color=#af8f50]sha[/color]", {"Vigilance", "Penetration"}},
        {"[color=#ff7000]ak[/color]", {"Vigilance", "Tracking"}},
        {"[color=#e050e0]ax[/color]", {"Retort", "Impact"}},
        {"[color=#8030af]tet[/color]", {"DisruptionHit", "Autoblink"}},
    };
    return k;
}

// Each pick costs one draw and returns a reference into a static table, which stays valid after
// the maker is gone.
const PretaPrefix& PretaMaker::pick_prefix() { return prefixes()[rng_.index(prefixes().size())]; }
const PretaCore& PretaMaker::pick_core() { return cores()[rng_.index(cores().size())]; }
const PretaSuffix& PretaMaker::pick_suffix() { return suffixes()[rng_.index(suffixes().size())]; }

std::string PretaMaker::pick_sprite() {
    return "Pev_Sprite/Enemies/Preta" + std::to_string(rng_.randi_range(1, preta_variation)) + ".png";
}

// Works in three steps whose order counts: roll every figure, double the one the core names, then
// flatten high damage. With m = 3 a life roll of 500 becomes 1500.
void PretaMaker::set_randomized_attributes(UnitType& u, const std::string& doubled, int64_t m) {
    const double md = static_cast<double>(m);
    ensure_size(u.dodge, 1);
    ensure_size(u.deflect, 3);
    ensure_size(u.damage, 1);
    ensure_size(u.accuracy, 1);
    u.hp = md * static_cast<double>(rng_.randi_range(300, 1000));
    // The cap applies after scaling: m = 20 with a roll of 7 would be 140 and ends as 50.
    u.speed = std::min(50.0, md * static_cast<double>(rng_.randi_range(1, 7)));
    u.arm = md * static_cast<double>(rng_.randi_range(0, 100));
    u.dodge[0] = md * static_cast<double>(rng_.randi_range(0, 10));
    // Only the third entry is rolled; the first two keep the base record's values, or 1 where
    // ensure_size had to add them.
    u.deflect[2] = md * static_cast<double>(rng_.randi_range(1, 200));
    u.damage[0] = md * static_cast<double>(rng_.randi_range(5, 30));
    u.accuracy[0] = md * static_cast<double>(rng_.randi_range(1, 10));
    const auto& types = damage_type_order();
    u.dmgtype = types[rng_.index(types.size())];
    // With no lookup function set, the base record's picture stays.
    u.proj_art = proj_art_ ? proj_art_(u.dmgtype) : u.proj_art;
    // Resistances are not multiplied by m, so they keep the same range however late the preta
    // appears.
    for (const auto& t : types) u.resist[t] = static_cast<double>(rng_.randi_range(-25, 90));

    if (doubled == "damage") u.damage[0] *= 2;
    else if (doubled == "armor") u.arm *= 2;
    else if (doubled == "life") u.hp *= 2;
    else if (doubled == "dodge") u.dodge[0] *= 2;
    else if (doubled == "accuracy") u.accuracy[0] *= 2;

    // Only a fifth of the damage above 100 counts, in whole points. It has to follow the doubling:
    // a roll of 20 at m = 4 is 80, doubled 160, and ends as 100 + 60 / 5 = 112. Damage of 100 or
    // less is untouched.
    if (u.damage[0] > 100) u.damage[0] = 100 + std::trunc((u.damage[0] - 100) / 5);
}

UnitType PretaMaker::compose_preta(const UnitType& base, int64_t m) {
    UnitType u = base;  // a value copy: nothing is shared with the table
    u.abilities.clear();
    u.tier = 0;
    u.quant = {1, 1};
    u.size = 50;

    u.range_attack = static_cast<double>(rng_.randi_range(1, 7));
    // The coin is drawn even when the range is already 1, and it makes melee pretas far more
    // common than the first roll alone would.
    if (rng_.randi_range(1, 2) == 1) u.range_attack = 1;

    if (u.range_attack <= 1) {
        static const std::vector<std::string> melee = {"accuracy", "armor", "armor", "dodge", "dodge", "speed"};
        // Repeated words weigh more here too: "armor" and "dodge" each fill two of the six
        // entries.
        u.cycle = {"hit", "hp", melee[rng_.index(melee.size())]};
    } else {
        static const std::vector<std::string> ranged = {"hit", "accuracy", "armor", "armor", "dodge", "dodge", "speed"};
        u.cycle = {"hp", ranged[rng_.index(ranged.size())]};
    }

    u.sprite = pick_sprite();

    const PretaPrefix& pre = pick_prefix();
    const PretaCore& core = pick_core();
    const PretaSuffix& suf = pick_suffix();
    const std::string colored = pre.fragment + core.fragment + suf.fragment;
    // Il, dag and az give Force, SicknessSkin, PoisonHit, ProjectiveForce, FireBreath, AOE, with
    // "Preta" put in front further down. The title is then "Ildagaz".
    u.abilities.push_back(pre.traits.back());
    for (size_t i = 0; i + 1 < pre.traits.size(); ++i) u.abilities.push_back(pre.traits[i]);
    u.abilities.push_back(core.trait);
    u.abilities.push_back(suf.traits[1]);
    u.abilities.push_back(suf.traits[0]);

    u.title = strip_tags(colored);
    u.name = u.title;
    u.name_color = colored;
    u.description = "A [color=#af40af]Preta[/color] of chaotic design...";
    u.taunt = "The " + colored + " rips you from existence...";

    set_randomized_attributes(u, core.doubled, m);
    u.abilities.insert(u.abilities.begin(), "Preta");
    // Must stay the last step: it copies the fields as they stand, so a change made after it would
    // be missing from the JSON.
    sync_raw(u);
    return u;
}

// "[color=#70ff00]Il[/color]" becomes "Il". A "[" that is never closed and an empty "[]" are kept
// as ordinary text.
std::string strip_tags(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '[') {
            size_t close = text.find(']', i + 1);
            if (close != std::string::npos && close > i + 1) {
                i = close + 1;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

}  // namespace quelm
