#pragma once
// The binding of the registry to the data: every title an entry names exists in the data,
// and every trait the data hands out (by an item, a unit kind, a culture, a class, a god,
// a power or a prestige class) whose description promises an effect has a rule, or says
// in its record that it has none yet ("rule": "none").
#include <ostream>
#include <string>
#include <vector>

namespace quelm {

class DataTables;
class TraitRegistry;

struct TraitBinding {
    std::vector<std::string> problems;  // each names file, key and what is wrong
    std::vector<std::string> unruled;   // titles marked "rule": "none", in title order
};

TraitBinding bind_traits(const TraitRegistry& registry, const DataTables& data);

// The traits whose rules still live outside the registry (inline in a router or a stat
// getter), each with the file that holds them: they count as having a rule.
struct RuleElsewhere {
    const char* title;
    const char* where;
};
const std::vector<RuleElsewhere>& rules_elsewhere();

// Prints the binding's problems and the marked traits as warnings with their count; true
// when there is no problem.
bool print_binding(const TraitBinding& b, std::ostream& out);

// `quelm --check-data [DIR]`, the rules' half: loads DIR, binds the shipped registry to it
// and prints what print_binding prints; returns 1 when there is a problem, else 0.
int run_check_bindings(const std::string& dir, std::ostream& out);

}  // namespace quelm
