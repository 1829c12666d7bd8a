#pragma once
// Generated verse: the world map's line, the title screen's poem in three forms and the
// end-of-run poem. The words are data ("Table_Poems.json"); the end poem's fixed lines
// are ours here. Chance comes from the generator passed in, never from the clock.
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/json_util.h"
#include "platform/rng.h"

namespace quelm {

struct ElementWords {
    std::string noun, phrase, adjective;
};

struct PoemWords {
    // Word lists by role: "address", "quality", "quality2", "abstraction", "boon", "verb",
    // "vice", "self", "setting", "cosmic_adjective", "cosmic_noun", "cry", "colour",
    // "object", "deed", "action".
    std::map<std::string, std::vector<std::string>> lists;
    std::vector<std::string> home_lines, void_lines;  // the world map's lines
    std::map<std::string, ElementWords> elements;     // by element name ("Body" ...)

    // Reads the words; every problem ("Table_Poems.json: KEY: what is wrong") goes to
    // `problems`. A list of the wrong size is kept; a missing one stays empty.
    static PoemWords load(const std::string& path, std::vector<std::string>& problems);
    static PoemWords from_json(const Json& j, const std::string& file, std::vector<std::string>& problems);

    // The size each list must have.
    static const std::vector<std::pair<std::string, size_t>>& list_sizes();
    static constexpr size_t kHomeLines = 18, kVoidLines = 20;
};

// The ten elements of the end poem, in order, with their colour tags.
const std::array<std::pair<const char*, const char*>, 10>& poem_elements();

namespace proem {

using NameFn = std::function<std::string()>;
using GodNameFn = std::function<std::optional<std::string>(const std::string& god_title)>;

// One world-map line: the Void's list when the land is "void", else the home list.
std::string get_continent_line(const PoemWords& w, const std::string& land, Rng& rng);
// A title-screen poem of form 1, 2 or 3 with equal chance.
std::string compose(const PoemWords& w, Rng& rng, const NameFn& generate_name);
std::string compose_form(int form, const PoemWords& w, Rng& rng, const NameFn& generate_name);

// The end poem of a score record, by its "condition".
std::string compose_end_poem(const PoemWords& w, const Json& score_data, const GodNameFn& god_name);
// The three coloured words of the elemental portion (empty ones as "").
std::array<std::string, 3> elemental_words(const PoemWords& w, const Json& score_data);

}  // namespace proem
}  // namespace quelm
