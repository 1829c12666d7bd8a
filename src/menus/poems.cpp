/*
 * Makes poems out of lists of words. from_json() reads the lists and notes what is missing or
 * miscounted without giving up, so composing works with whatever was read and leaves a gap where a
 * list is empty. compose() draws one of the fixed line patterns and fills it with random words.
 * compose_end_poem() uses no chance: it builds the closing text from a run's JSON record, taking
 * coloured words from elemental_words() and the god's name from a callback.
 */
#include "menus/poems.h"

#include <algorithm>

#include "menus/save_run.h"

namespace quelm {

namespace {

// Each word list with the number of entries it must have. from_json() reads exactly these keys, so
// a role used in compose_form() has to stand here too, or pick() gives an empty text for it.
const std::vector<std::pair<std::string, size_t>> kSizes = {
    {"address", 10}, {"quality", 6},          {"quality2", 6},     {"abstraction", 8}, {"boon", 7},
    {"verb", 7},     {"vice", 7},             {"self", 8},         {"setting", 11},    {"cosmic_adjective", 8},
    {"cosmic_noun", 9}, {"cry", 5},           {"colour", 6},       {"object", 6},      {"deed", 7},
    {"action", 7}};

// The names serve as keys in the word file and are compared exactly with the Element of a power.
// Each colour is just the opening tag; elemental_words() adds the closing one.
const std::array<std::pair<const char*, const char*>, 10> kElements = {{{"Body", "[color=#af8f50]"},
                                                                         {"Fire", "[color=#ff8000]"},
                                                                         {"Lightning", "[color=#0060ff]"},
                                                                         {"Poison", "[color=#70ff00]"},
                                                                         {"Life", "[color=#00a000]"},
                                                                         {"Ice", "[color=#5080ff]"},
                                                                         {"Astral", "[color=#8030af]"},
                                                                         {"Death", "[color=#a0a000]"},
                                                                         {"Psychic", "[color=#ffaf30]"},
                                                                         {"Blood", "[color=#ff1010]"}}};

const char* kSea = "[img]Pev_Sprite/World/Sea2.png[/img]";

// A wrong count is reported, but the list is still used. If 10 are wanted and one of 10 entries is
// a number, 9 texts come back with two problems: the entry that is not a text, and "9 entries,
// wants 10".
std::vector<std::string> read_lines(const Json& j, const std::string& key, size_t size, const std::string& file,
                                    std::vector<std::string>& problems) {
    std::vector<std::string> out;
    if (!j.contains(key) || !j[key].is_array()) {
        problems.push_back(file + ": " + key + ": missing list");
        return out;
    }
    for (const Json& v : j[key]) {
        if (v.is_string()) out.push_back(v.get<std::string>());
        else problems.push_back(file + ": " + key + ": an entry is not a text");
    }
    if (out.size() != size)
        problems.push_back(file + ": " + key + ": " + std::to_string(out.size()) + " entries, wants " +
                           std::to_string(size));
    return out;
}

// An unknown or empty role returns before any draw, so a missing list also shifts the words that
// later draws give for the same seed.
std::string pick(const PoemWords& w, const std::string& role, Rng& rng) {
    auto it = w.lists.find(role);
    if (it == w.lists.end() || it->second.empty()) return "";
    return it->second[rng.index(it->second.size())];
}

std::string name_of(const proem::NameFn& f) { return f ? f() : std::string("Nameless"); }

}  // namespace

const std::vector<std::pair<std::string, size_t>>& PoemWords::list_sizes() { return kSizes; }
const std::array<std::pair<const char*, const char*>, 10>& poem_elements() { return kElements; }

PoemWords PoemWords::from_json(const Json& j, const std::string& file, std::vector<std::string>& problems) {
    PoemWords w;
    if (!j.is_object()) {
        problems.push_back(file + ": not an object");
        return w;
    }
    for (const auto& [key, size] : kSizes) w.lists[key] = read_lines(j, key, size, file, problems);
    w.home_lines = read_lines(j, "continent_home", kHomeLines, file, problems);
    w.void_lines = read_lines(j, "continent_void", kVoidLines, file, problems);
    // Stays null when the record is missing. The loop below then keeps quiet, so one problem is
    // reported and not one more for each element.
    const Json* el = j.contains("elements") && j["elements"].is_object() ? &j["elements"] : nullptr;
    if (!el) problems.push_back(file + ": elements: missing record");
    for (const auto& [name, color] : kElements) {
        (void)color;
        if (!el || !el->contains(name) || !(*el)[name].is_object()) {
            if (el) problems.push_back(file + ": elements: " + name + ": missing record");
            continue;
        }
        const Json& e = (*el)[name];
        // A missing field becomes an empty text and is reported just below, yet the element is
        // still stored. An element with no record at all gets no entry, and elemental_words()
        // gives no word for it.
        ElementWords words{json_str(e, "noun", ""), json_str(e, "phrase", ""), json_str(e, "adjective", "")};
        for (const char* k : {"noun", "phrase", "adjective"})
            if (!e.contains(k) || !e[k].is_string())
                problems.push_back(file + ": elements: " + name + ": " + k + ": missing text");
        w.elements[name] = words;
    }
    return w;
}

PoemWords PoemWords::load(const std::string& path, std::vector<std::string>& problems) {
    JsonParse p = load_json_file(path);
    // The words returned here have no lists at all, not even empty ones, which is why pick() looks
    // roles up with find().
    if (!p.value) {
        problems.push_back(p.error);
        return PoemWords{};
    }
    // Problems name the file without its folders: "data/words.json" is reported as "words.json",
    // and a path with no slash is used whole.
    const auto slash = path.find_last_of('/');
    return from_json(*p.value, slash == std::string::npos ? path : path.substr(slash + 1), problems);
}

namespace proem {

std::string get_continent_line(const PoemWords& w, const std::string& land, Rng& rng) {
    // Any land other than exactly "void" takes its line from the home lines.
    const auto& lines = land == "void" ? w.void_lines : w.home_lines;
    if (lines.empty()) return "";
    return lines[rng.index(lines.size())];
}

// Forms 1 and 2 have their own patterns, and any other number falls to the last one. The generator
// is used just for the words; names come from generate_name, or are "Nameless" when no function is
// given.
std::string compose_form(int form, const PoemWords& w, Rng& rng, const NameFn& generate_name) {
    auto r = [&](const char* role) { return pick(w, role, rng); };
    std::vector<std::string> lines;
    if (form == 1) {
        lines.push_back("O " + r("address") + " of " + r("quality") + " " + r("abstraction"));
        lines.push_back("may " + r("boon") + " " + r("verb") + " thy " + r("vice") + " " + r("self"));
        lines.push_back(r("setting") + " of " + r("cosmic_adjective") + " " + r("cosmic_noun"));
    } else if (form == 2) {
        lines.push_back("O " + name_of(generate_name) + " of the " + r("colour") + " " + r("object"));
        lines.push_back(r("setting") + " of " + r("vice") + " " + r("cosmic_noun"));
        lines.push_back(r("cry") + "!");
        lines.push_back(r("verb") + " thy " + r("quality2") + " " + r("abstraction") + "!");
    } else {
        // Taken in a statement of its own so that it is asked for before the second name; C++
        // leaves the order of calls inside one chain of + open.
        const std::string first = name_of(generate_name);
        lines.push_back("O " + first + " who " + r("deed") + " " + name_of(generate_name));
        lines.push_back(r("verb") + " thy " + r("colour") + " " + r("object"));
        lines.push_back("may " + r("vice") + " " + r("cosmic_noun") + " " + r("action") + " you");
        lines.push_back(r("setting") + " of " + r("abstraction") + "...");
    }
    std::string out = "'";
    // A blank line goes between lines but not before the first, and single quotes enclose the
    // whole: A and B become 'A, a blank line, then B'.
    for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\n\n" : "") + lines[i];
    return out + "'";
}

std::string compose(const PoemWords& w, Rng& rng, const NameFn& generate_name) {
    return compose_form(static_cast<int>(rng.randi_range(1, 3)), w, rng, generate_name);
}

// Takes the elements of the run's powers in order of first appearance, without repeats: Fire, Ice,
// Fire counts as Fire, Ice. The result holds a noun, a phrase and an adjective in that order, all
// empty when no power has an element.
std::array<std::string, 3> elemental_words(const PoemWords& w, const Json& s) {
    std::vector<std::string> order;
    if (s.contains("powers") && s["powers"].is_array())
        for (const Json& p : s["powers"]) {
            const std::string e = json_str(p, "Element", "");
            if (!e.empty() && std::find(order.begin(), order.end(), e) == order.end()) order.push_back(e);
        }
    std::array<std::string, 3> out{};
    if (order.empty()) return out;
    // The second argument is a pointer to member, so one lambda can read the noun, the phrase or
    // the adjective.
    auto word = [&](const std::string& element, std::string ElementWords::*part) -> std::string {
        auto it = w.elements.find(element);
        const char* color = nullptr;
        for (const auto& [name, c] : kElements)
            if (element == name) color = c;
        // An element the poem does not know gives no word rather than an uncoloured one.
        if (it == w.elements.end() || !color) return "";
        return std::string(color) + it->second.*part + "[/color]";
    };
    // Fire alone gives all three words. Fire and Ice give Fire's noun, Ice's phrase and Fire's
    // adjective. Fire, Ice and Blood give one word each.
    const size_t n = order.size();
    out[0] = word(order[0], &ElementWords::noun);
    // Four or more elements leave the second and third words empty.
    if (n <= 3) out[1] = word(n == 1 ? order[0] : order[1], &ElementWords::phrase);
    if (n <= 2) out[2] = word(order[0], &ElementWords::adjective);
    else if (n == 3) out[2] = word(order[2], &ElementWords::adjective);
    return out;
}

std::string compose_end_poem(const PoemWords& w, const Json& s, const GodNameFn& god_name) {
    // Stays "nothing" when no trait belongs to a god, when there is no callback, or when the
    // callback has no name for the title.
    std::string god = "nothing";
    if (s.contains("traits") && s["traits"].is_array()) {
        for (const Json& t : s["traits"]) {
            if (!json_bool(t, "generic", false) || json_str(t, "organize", "") != "god") continue;
            const std::string title = json_str(t, "title", "");
            if (auto n = god_name ? god_name(title) : std::nullopt) god = *n;
            // The first god trait settles it: even when no name was found for it, later ones are
            // not tried.
            break;
        }
    }
    const auto words = elemental_words(w, s);
    // word() wraps its text in colour tags, so the first word is empty only when there is no
    // element or the first one is unknown. That test decides whether the element lines appear.
    const bool has_words = !words[0].empty();
    const std::string condition = json_str(s, "condition", "");
    std::string body;
    // Victory uses all three words and death the first two. Any other condition, or none, gets the
    // short poem for a run that was left, with neither god nor elements.
    if (condition == "victory") {
        body += "O pilgrim who outlasted the sea,\n\n";
        body += god + " has watched thy every step upon the dunes.\n\n";
        body += "The bell of the hollow tower is silent now.\n";
        body += "The astrolith burns cold beneath thy hand.";
        if (has_words) {
            body += "\n\nThou didst carry " + words[0];
            body += "\n\nThou didst walk " + words[1];
            body += "\n\nThou art become " + words[2];
        }
        body += "\n\nRest, and let the tide forget thy footprints.\n";
        body += "Hail to thee, and hail to Quelm, green once more!";
    } else if (condition == "death") {
        body += "O fallen one, the dunes have taken thee.";
        if (has_words) {
            body += "\n\nThy hands once held " + words[0];
            body += "\n\nThy feet once knew " + words[1];
        }
        body += "\n\nThe sand will keep thy name a little while.\n";
        body += "The sea will keep the rest.";
        body += "\n\n";
        const std::string killer = json_str(s, "killer_sprite", "");
        const std::string place = json_str(s, "place_sprite", "");
        // The path goes inside an img tag, where unsuitable characters could break the markup
        // around it, so a picture whose path fails the test is left out. The space between the two
        // pictures stays in any case.
        if (is_markup_safe_path(killer)) body += "[img]" + killer + "[/img]";
        body += " ";
        if (is_markup_safe_path(place)) body += "[img]" + place + "[/img]";
    } else {
        body += "O wanderer who turned aside,\n\n";
        body += "the path does not remember those who leave it.";
    }
    // The grey wraps the whole body, and the element colours sit inside it, each closing its own
    // tag so that the text after it turns grey again.
    return std::string("[center]") + kSea + "\n[color=#a0a0a0]" + body + "[/color]\n" + kSea + "[/center]";
}

}  // namespace proem
}  // namespace quelm
