/*
 * Gives tests a unit whose figures can be worked out by hand. A test sets the plain numbers and
 * adds traits, buffs or armor; the getters then return either the bare number or that number plus
 * what StatMods::check answers for a label under env. The class caches nothing, so each call asks
 * again with the traits and buffs of that moment.
 */
#pragma once
// A unit for modifier tests and benchmarks: fixed base values, and getters that add
// StatMods the way the player's and the other units' getters do.
#include <algorithm>
#include <string>
#include <vector>

#include "core/stat_mods.h"
#include "core/unit.h"

namespace quelm::testing {

class ModsUnit : public Unit {
public:
    // Passed to StatMods on each call of mod. A test can point env.table at a table of its own
    // before asking for a figure.
    StatEnv env;
    std::vector<Item> armor;
    double weight = 0, weapon_size = 0, total_str = 5, total_wil = 5, inflex = 1;
    double block = 0;
    std::string name = "Dummy";

    // Traits are stored by title, so adding the same title again replaces the earlier one.
    void add_trait(const std::string& title, double level, double base = 0) {
        Trait t;
        t.title = title;
        t.Level = level;
        t.base = base;
        trait_memory[title] = t;
    }
    // Buffs are appended, so unlike traits the same name can be held twice, each with its own
    // duration.
    void add_buff(const std::string& name, int64_t duration) {
        Buff b;
        b.name = b.title = name;
        b.duration = duration;
        b.target = self;
        Buffs.push_back(b);
    }

    void update() override {}
    void update_damage() override {}
    void die() override {}
    void buffs_tick() override {}
    std::string get_name() const override { return name; }
    std::string get_name_color() const override { return name; }
    std::string get_killer_name() const override { return name; }
    void update_traits() override {}

    double mod(std::string_view label) const { return StatMods::check(*this, label, env); }

    double get_ACC(const Item*) const override { return ACC; }
    double get_ACC_sides(const Item*) const override { return 6; }
    // The sum is cut toward zero after the modifier is added: 5 + 1.9 gives 6. The accuracy, dodge
    // and speed totals are cut this way, while the damage total keeps its fraction.
    double get_ACC_total(const Item*) const override { return static_cast<int64_t>(ACC + mod("attack")); }
    int get_range_attack(const Item*) const override { return range_attack; }
    int get_hands_used() const override { return hands_used; }
    double get_aoe(const Item*) const override { return 1; }
    std::string get_projectile_art(const Item*) const override { return ""; }
    double get_DMG(const Item*) const override { return DMG; }
    double get_DMG_sides(const Item*) const override { return 6; }
    double get_DMG_total(const Item*) const override { return DMG + mod("damage"); }
    std::string get_DMG_type(const Item*) const override { return "blunt"; }
    double get_DEF() const override { return DEF; }
    // Two labels act on defense: "defense" widens the die, so a modifier of 2 gives 8 sides, while
    // "dodge" raises the total below.
    double get_DEF_sides() const override { return 6 + mod("defense"); }
    double get_DEF_total() const override { return static_cast<int64_t>(DEF + mod("dodge")); }
    double get_ARM() const override { return ARM + mod("armor"); }
    double get_block() const override { return block; }
    double get_block_sides() const override { return 6; }
    double get_block_chance() const override { return block + mod("block"); }
    double get_block_strength() const override { return 1; }
    double get_resist(const std::string&) const override { return 0; }
    double get_SPEED() const override { return static_cast<int64_t>(SPEED + mod("speed")); }
    double get_total_STR() const override { return total_str; }
    double get_total_DEX() const override { return DEX; }
    double get_total_WIL() const override { return total_wil; }
    // Never falls below 1: a base of 1 with a modifier of -3 still gives 1.
    double get_total_inflex() const override { return std::max(1.0, inflex + mod("inflex")); }
    double get_total_weapon_size() const override { return weapon_size; }
    double get_total_weight() const override { return weight; }
    // Has no base value, so the answer is the modifier sum alone.
    double get_encumbrance() const { return mod("encumbrance"); }
    std::vector<Item> get_armor_list() const override { return armor; }
};

}  // namespace quelm::testing
