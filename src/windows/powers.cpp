/*
 * Decides which powers a player may take, applies the purchase and writes the texts for it. The
 * rules share three player fields: POINTS_TRAITS, ELEMENTS and TRAITS_UNLOCKED. unlock_powers
 * rewrites the last of these, and is_unlocked and random_pool read it, so it has to run again
 * after add_power has changed points, elements or traits. The text functions read the same player
 * state and change nothing.
 */
#include "windows/powers.h"

#include <algorithm>

#include "board/player.h"
#include "core/data_tables.h"
#include "core/text.h"
#include "display/hover.h"
#include "windows/window_kit.h"

namespace quelm {

namespace {

bool has(const std::vector<std::string>& v, const std::string& x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// An element already acquired passes, and so does a new one while a slot is free. With Fire, Ice
// and Death taken, Fire passes and Blood fails.
bool element_open(const Player& p, const std::string& element) {
    return has(p.ELEMENTS, element) || p.ELEMENTS.size() < static_cast<size_t>(kLimitElements);
}

}  // namespace

const std::vector<std::string>& power_elements() {
    static const std::vector<std::string> v{"Body", "Fire", "Lightning", "Poison", "Death",
                                            "Ice",  "Astral", "Psychic", "Life",  "Blood"};
    return v;
}

// Counts titles, not levels: a power at level 4 uses one of the kLimitKnown places, and generic
// traits use none.
int known_count(const TraitMap& traits) {
    return static_cast<int>(std::count_if(traits.begin(), traits.end(), [](const auto& kv) { return !kv.second.generic; }));
}

void unlock_powers(Player& p, const PowerTraitTable& powers) {
    const TraitMap& traits = p.get_traits();
    const int known = known_count(traits);
    // Old power titles go out before new ones are pushed, so a repeated call does not pile up
    // duplicates.
    for (const Trait* t : powers.list_all)
        if (auto it = std::find(p.TRAITS_UNLOCKED.begin(), p.TRAITS_UNLOCKED.end(), t->title);
            it != p.TRAITS_UNLOCKED.end())
            p.TRAITS_UNLOCKED.erase(it);
    // While an element slot is free no element is filtered out; at three elements only powers of
    // those three get through.
    const bool any = p.ELEMENTS.size() < static_cast<size_t>(kLimitElements);
    for (const Trait* t : powers.list_all) {
        if (!any && !has(p.ELEMENTS, t->Element)) continue;
        // With 6 known powers a new title can still unlock. With 7, only titles the player already
        // has do, which keeps levelling up possible at the limit.
        if (known < kLimitKnown || traits.count(t->title)) p.TRAITS_UNLOCKED.push_back(t->title);
    }
}

bool is_unlocked(const Player& p, const std::string& title) { return has(p.TRAITS_UNLOCKED, title); }

// Tests the player's present elements and traits instead of TRAITS_UNLOCKED, so the answer does
// not depend on when unlock_powers last ran. A held power passes the limit of 7 because learning
// it again only raises its level.
bool can_learn(const Player& p, const Trait& power) {
    const TraitMap& traits = p.get_traits();
    return !power.generic && p.POINTS_TRAITS >= power.cost && element_open(p, power.Element) &&
           (known_count(traits) < kLimitKnown || traits.count(power.title)) && !p.really_dead;
}

// Checks nothing itself: the caller must have made sure of the cost, or POINTS_TRAITS drops below
// zero. For a power already in abilities only Level changes, and the stored copy keeps its other
// fields.
void add_power(Player& p, const Trait& power) {
    p.POINTS_TRAITS -= power.cost;
    if (auto it = p.abilities.find(power.title); it != p.abilities.end()) {
        it->second.Level += 1;
        return;
    }
    p.abilities[power.title] = power;
    if (!has(p.ELEMENTS, power.Element)) p.ELEMENTS.push_back(power.Element);
}

// Known powers are a fallback, not extra candidates. With 2 points and unlocked stalk powers
// costing 3 and 4, the pool holds the known powers that cost 2 or less; it may also end up empty.
std::vector<PowerCandidate> random_pool(const std::vector<PowerCandidate>& stalk,
                                        const std::vector<PowerCandidate>& known, const Player& p) {
    std::vector<PowerCandidate> pool;
    for (const PowerCandidate& c : stalk)
        if (!c.trait.generic && c.trait.cost <= p.POINTS_TRAITS && is_unlocked(p, c.trait.title)) pool.push_back(c);
    if (!pool.empty()) return pool;
    for (const PowerCandidate& c : known)
        if (!c.trait.generic && c.trait.cost <= p.POINTS_TRAITS) pool.push_back(c);
    return pool;
}

std::string power_description(const Trait& t, const Player& p, const BuffTable& buffs) {
    std::string s = "[color=#c0c0c0]" + t.Name;
    const auto& mine = p.get_traits();
    // The level shown comes from the player's own copy, since t may be the table's record of the
    // power.
    const auto own = mine.find(t.title);
    if (!t.generic) {
        s += "\n\n" + translate::element(t.Element) + " [color=#808080]element[/color]\n\n";
        s += own != mine.end() ? "[color=#808080]Level [/color]" + fmt_num(own->second.Level)
                               : "[color=#808080]Unknown[/color]";
        s += "\n\n[color=#808080]Costs [color=#ffff00]" + fmt_num(t.cost) + "[/color] to " +
             (own != mine.end() ? "level up[/color]" : "learn[/color]");
    } else {
        s += "\n\n\n";
        if (t.organize == "prestige") s += "[color=#c0c0c0]Prestige class";
        else if (t.organize == "racial") s += "[color=#c0c0c0]Culture";
        else if (t.organize == "god") s += "[color=#c0c0c0]Religion";
        else if (t.organize == "unit/item") s += "[color=#c0c0c0]Item";
        else if (t.organize == "class") s += "[color=#c0c0c0]Class";
        s += "\n";
    }
    s += "\n\n" + t.Description;
    if (t.reference != "none")
        if (const Buff* b = buffs.buff_data.find(t.reference))
            s += "\n\n[color=#707070]Effect[/color]\n" + b->color + b->name + ": [/color]" + b->description;
    if (!t.generic) s += "\n\n\n" + translate::element_to_resist_description(t.Element);
    return s;
}

std::string learn_button_text(const Trait& t, const Player& p) {
    if (t.generic) return "[color=#c0c0c0]A prestige class";
    const bool known = p.get_traits().count(t.title) > 0;
    return std::string("[color=#a0a0a0][[color=#ffff50]1[/color]][/color] ") +
           (known ? "[color=#c0c0c0]Level Up[/color] " : "[color=#c0c0c0]Learn[/color] ") + " [color=#ff0000]-" +
           fmt_num(t.cost) + "[/color]" + "[color=#ffff00] / " + fmt_num(p.POINTS_TRAITS) + "[/color]";
}

std::string elements_line(const Player& p, const std::string& empty_hint) {
    std::string s = "[color=#c0c0c0]";
    if (p.ELEMENTS.empty()) return s + "[color=#707070]" + empty_hint + "[/color]";
    const auto& traits = p.get_traits();
    for (size_t i = 0; i < p.ELEMENTS.size() && i < 3; ++i) {
        if (i) s += " / ";
        s += translate::element(p.ELEMENTS[i]) + " " + fmt_num(translate::element_to_points(&traits, p.ELEMENTS[i]));
    }
    return s;
}

std::string points_line(const Player& p) {
    return "[color=#ffff30]" + fmt_num(p.POINTS_TRAITS) + "[/color]" + " [color=#c0c0c0]points available";
}

bool search_active(const std::string& text) { return !text.empty() && text != "search..."; }

// Only the trait's texts go through plain_lower, so text must arrive in lower case to match.
bool search_matches(const Trait& t, const std::string& text, const BuffTable& buffs) {
    if (plain_lower(t.Description).find(text) != std::string::npos) return true;
    if (t.reference != "none")
        if (const Buff* b = buffs.buff_data.find(t.reference); b && !b->description.empty())
            if (plain_lower(b->description).find(text) != std::string::npos) return true;
    return plain_lower(t.Name).find(text) != std::string::npos;
}

}  // namespace quelm
