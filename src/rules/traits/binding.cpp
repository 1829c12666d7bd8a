/*
 * Cross-checks the rule registry against the loaded game data and reports each mismatch as a line
 * of text. bind_traits first checks the titles the code names, then gathers the titles the data
 * hands out, and last compares the two sets. The result goes through print_binding, whose answer
 * run_check_bindings turns into an exit code. Problems fail the check, while traits marked as
 * having no rule only raise a warning.
 */
#include "rules/traits/binding.h"

#include <filesystem>
#include <map>
#include <set>

#include "core/data_tables.h"
#include "core/services.h"
#include "core/text.h"
#include "core/validate.h"
#include "rules/traits/registry.h"

namespace quelm {

namespace {

// A description promises an effect unless it is empty once its markup is stripped.
bool promises(const Trait& t) {
    const std::string plain = textstrip::strip_bbcode(t.Description);
    // Whitespace left over after stripping counts as empty, so a description of only tags and
    // newlines promises nothing.
    return plain.find_first_not_of(" \t\n") != std::string::npos;
}

// The string test comes before the read, so a record with no "rule" key, or with a number or null
// there, simply counts as unmarked.
bool marked_none(const Trait& t) {
    auto it = t.raw.find("rule");
    return it != t.raw.end() && it->is_string() && it->get<std::string>() == "none";
}

}  // namespace

TraitBinding bind_traits(const TraitRegistry& registry, const DataTables& d) {
    TraitBinding out;
    const auto& powers = d.power_table.trait_data;
    const auto& generic = d.generic_table.trait_data;
    auto file_of = [&](const std::string& title) { return generic.has(title) ? generic.file() : powers.file(); };

    // Titles the code names.
    for (const std::string& t : registry.trait_titles())
        if (!d.any_trait(t)) out.problems.push_back(generic.file() + ": " + t + ": (record) missing; a trait entry names it");
    for (const std::string& t : registry.buff_titles())
        if (!d.buff_table.buff_data.has(t))
            out.problems.push_back(d.buff_table.buff_data.file() + ": " + t + ": (record) missing; a worn-buff entry names it");
    // Holds the registry's titles plus those ruled elsewhere. It must be complete before the last
    // loop, which takes a title absent from it as having no rule.
    std::set<std::string> ruled;
    for (const std::string& t : registry.trait_titles()) ruled.insert(t);
    for (const RuleElsewhere& r : rules_elsewhere()) {
        if (!d.any_trait(r.title))
            out.problems.push_back(generic.file() + ": " + r.title + ": (record) missing; " + r.where + " names it");
        ruled.insert(r.title);
    }

    // Traits the data hands out, with who hands each out first.
    std::map<std::string, std::string> handed;
    // emplace keeps the first giver, so the order of the loops below decides whom a message names:
    // a trait on both a weapon and an enemy is reported under the weapon. Empty and "none" titles
    // mean no trait.
    auto hand = [&](const std::string& title, const std::string& by) {
        if (!title.empty() && title != "none") handed.emplace(title, by);
    };
    for (const Item& i : d.weapon_table.weapon_data)
        for (const std::string& a : i.abilities) hand(a, "weapon " + i.title);
    for (const Item& i : d.armor_table.armor_data)
        for (const std::string& a : i.abilities) hand(a, "armour " + i.title);
    for (const UnitType& u : d.enemy_table.enemy_data)
        for (const std::string& a : u.abilities) hand(a, "enemy " + u.title);
    for (const UnitType& u : d.ally_table.ally_data)
        for (const std::string& a : u.abilities) hand(a, "ally " + u.title);
    for (const Choice& c : d.races) hand(c.trait, "culture " + c.title);
    for (const Choice& c : d.classes) hand(c.trait, "class " + c.title);
    for (const Choice& c : d.gods) hand(c.trait, "god " + c.title);
    // Powers and prestige classes have no holder record to walk, so the trait's own organize field
    // decides whether it is handed out.
    for (const Trait& t : powers)
        if (t.organize == "power") hand(t.title, "a power");
    for (const Trait& t : generic)
        if (t.organize == "prestige") hand(t.title, "a prestige class");

    // The map iterates in title order, which is what keeps unruled sorted as the header promises.
    for (const auto& [title, by] : handed) {
        const Trait* t = d.any_trait(title);
        if (!t) continue;  // the table check names it
        if (marked_none(*t)) {
            // A stale mark hides a rule from the count the rule work goes by.
            if (ruled.count(title))
                out.problems.push_back(file_of(title) + ": " + title +
                                       ": rule: marked \"rule\": \"none\", but an entry carries it out; drop the mark");
            else out.unruled.push_back(title);
            continue;
        }
        // Reached only by unmarked traits; a marked one lands in unruled even when its description
        // is empty.
        if (ruled.count(title) || !promises(*t)) continue;
        out.problems.push_back(file_of(title) + ": " + title + ": rule: handed out by " + by +
                               " and promises an effect, but no entry carries it out; give it an entry or mark it "
                               "\"rule\": \"none\"");
    }
    return out;
}

bool print_binding(const TraitBinding& b, std::ostream& out) {
    for (const std::string& p : b.problems) out << p << "\n";
    if (!b.unruled.empty()) {
        out << "warning: " << b.unruled.size() << (b.unruled.size() == 1 ? " trait has" : " traits have")
            << " no rule yet (\"rule\": \"none\"):";
        for (const std::string& t : b.unruled) out << " " << t;
        out << "\n";
    }
    return b.problems.empty();
}

int run_check_bindings(const std::string& dir, std::ostream& out) {
    const std::unique_ptr<Services> services = check_services(dir);
    Services& s = *services;
    if (!s.tables->load(dir).empty()) return 1;  // the tables' own check has said why
    TraitRegistry registry;
    add_all_traits(registry);
    TraitBinding b = bind_traits(registry, *s.tables);
    // Registry problems join the list before printing, so they count towards the exit code too.
    for (const std::string& p : registry.problems()) b.problems.push_back("rules: " + p);
    if (print_binding(b, out)) return 0;
    out << b.problems.size() << (b.problems.size() == 1 ? " problem" : " problems") << " binding the rules to " << dir
        << "\n";
    return 1;
}

}  // namespace quelm
