#pragma once
// Made-up things: pronounceable names from three syllable lists, and pretas (one-of-a-
// kind enemies built from three coloured fragments that each bring traits).
#include <functional>
#include <string>
#include <vector>

#include "core/records.h"
#include "platform/rng.h"

namespace quelm {

class NameGenerator {
public:
    // Draws from `rng` (the shared generator, or one derived from it), never the clock:
    // two names made in the same instant must still differ.
    explicit NameGenerator(Rng& rng) : rng_(rng) {}

    // Prefix, joint and ending, each uniform by index (repeated entries weigh more).
    std::string generate_name();
    // "the " + label: a map tile's place name from its tileset's description.
    static std::string generate_name_place(const std::string& label) { return "the " + label; }

    static const std::vector<std::string>& prefix_list();
    static const std::vector<std::string>& midix_list();
    static const std::vector<std::string>& suffix_list();

private:
    Rng& rng_;
};

struct PretaPrefix {
    std::string fragment;
    std::vector<std::string> traits;
};
struct PretaCore {
    std::string fragment;
    std::string doubled;  // "damage", "armor", "life", "dodge" or "accuracy"
    std::string trait;
};
struct PretaSuffix {
    std::string fragment;
    std::vector<std::string> traits;  // two
};

// The damage types in draw order (also the order of the resistances).
const std::vector<std::string>& damage_type_order();

// m of the preta statistics: the day plus one, or on the Path of Dust the current floor.
int64_t preta_multiplier(const std::string& land, int64_t day, int64_t floor_current);

class PretaMaker {
public:
    static constexpr int preta_variation = 15;
    // The missile picture of a damage type (the text utilities own the table).
    using ProjArt = std::function<std::string(const std::string& dmgtype)>;

    PretaMaker(Rng& rng, ProjArt proj_art) : rng_(rng), proj_art_(std::move(proj_art)) {}

    // A fresh preta made from `base` (the enemy table's mud_golem record), its numbers
    // scaled by `m` (see preta_multiplier).
    UnitType compose_preta(const UnitType& base, int64_t m);

    const PretaPrefix& pick_prefix();
    const PretaCore& pick_core();
    const PretaSuffix& pick_suffix();
    std::string pick_sprite();
    void set_randomized_attributes(UnitType& u, const std::string& doubled, int64_t m);

    static const std::vector<PretaPrefix>& prefixes();
    static const std::vector<PretaCore>& cores();
    static const std::vector<PretaSuffix>& suffixes();

private:
    Rng& rng_;
    ProjArt proj_art_;
};

// Removes every "[...]" tag with at least one character inside (markup of our own fragments).
std::string strip_tags(const std::string& text);

}  // namespace quelm
