#pragma once
// A board drawn in ASCII, for range, path, decision and fight tests.
//
//   BoardFixture b({
//       "#########",
//       "#@..#..A#",
//       "#.a. ...#",
//       "#######>#",
//   });
//   b.unit('A').range_attack = 3;          // TestUnit fields are public
//   b.unit('a').add_trait("Familiar");
//   range_queries::is_range_unblocked(b.level, b.tile_of('@'), b.tile_of('A'));
//
// Characters:
//   '#'  drawn wall          ' '  blank (undrawn) wall; so is every cell outside the drawing
//   '.'  ground              '>'  stairs
//   '@'  the player ("player", first in Allies), standing on ground
//   a-z  allies ("ally", in Allies)      A-Z  enemies ("enemy", in Enemies), on ground
// Rows are y (0 at the top), columns x; at most 16 columns and 10 rows.
// Order: tiles become ground in reading order (row by row, left to right), so the ground
// list and every query that follows it run in reading order. Units are registered and
// listed in reading order too; each letter is one unit (use a letter once).
// After drawing, the neighbour lists, the level lists and the three path graphs are built,
// as the level generator does when it finishes a level.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/level.h"
#include "core/unit.h"
#include "platform/rng.h"

namespace quelm::test {

// A unit with plain settable numbers; every getter reads a field.
class TestUnit : public Unit {
public:
    std::string name = "unit";
    double acc = 1, acc_sides = 6, dmg = 1, dmg_sides = 6, def = 1, def_sides = 6;
    double block = 0, block_sides = 1, block_chance = 0, block_strength = 0, speed = 10;
    std::map<std::string, double> resists;
    int updates = 0, deaths = 0;
    std::vector<Item>* bag = nullptr;  // none: every pick-up finds the bag full

    void add_trait(const std::string& title) {
        Trait t;
        t.title = title;
        trait_memory[title] = t;
        if (title == "stationary") is_stationary = true;
    }

    void update() override { ++updates; }
    std::vector<Item>* carried() override { return bag; }
    void update_damage() override {}
    void die() override { ++deaths; }
    void buffs_tick() override {}
    std::string get_name() const override { return name; }
    std::string get_name_color() const override { return name; }
    std::string get_killer_name() const override { return name; }
    void update_traits() override {}
    double get_ACC(const Item*) const override { return acc; }
    double get_ACC_sides(const Item*) const override { return acc_sides; }
    double get_ACC_total(const Item*) const override { return acc * acc_sides; }
    int get_range_attack(const Item*) const override { return range_attack; }
    int get_hands_used() const override { return hands_used; }
    double get_aoe(const Item*) const override { return 1; }
    std::string get_projectile_art(const Item*) const override { return ""; }
    double get_DMG(const Item*) const override { return dmg; }
    double get_DMG_sides(const Item*) const override { return dmg_sides; }
    double get_DMG_total(const Item*) const override { return dmg * dmg_sides; }
    std::string get_DMG_type(const Item*) const override { return "blunt"; }
    double get_DEF() const override { return def; }
    double get_DEF_sides() const override { return def_sides; }
    double get_DEF_total() const override { return def * def_sides; }
    double get_ARM() const override { return ARM; }
    double get_block() const override { return block; }
    double get_block_sides() const override { return block_sides; }
    double get_block_chance() const override { return block_chance; }
    double get_block_strength() const override { return block_strength; }
    double get_resist(const std::string& label) const override {
        auto it = resists.find(label);
        return it == resists.end() ? 0 : it->second;
    }
    double get_SPEED() const override { return speed; }
    double get_total_STR() const override { return STR; }
    double get_total_DEX() const override { return DEX; }
    double get_total_WIL() const override { return WIL; }
    double get_total_inflex() const override { return 1; }
    double get_total_weapon_size() const override { return 0; }
    double get_total_weight() const override { return 0; }
    std::vector<Item> get_armor_list() const override { return {}; }
};

class BoardFixture {
public:
    explicit BoardFixture(const std::vector<std::string>& rows, uint32_t level_id = 1, uint64_t seed = 1);

    Level level;
    Rng rng;

    TileRef at(int x, int y) const { return level.tile_ref(x, y); }
    Tile& tile(int x, int y) { return *level.tile(x, y); }
    // The unit drawn with letter c (or '@'); fails the test when there is none.
    TestUnit& unit(char c);
    UnitRef ref(char c) const;
    TileRef tile_of(char c);
    // Adds a unit after drawing (registered last): side "player", "ally" or "enemy".
    UnitRef add_unit(char c, int x, int y, const std::string& side);
    // Takes a unit off the board and out of its list, as a death would.
    void remove_unit(char c);
    // Redraws the board in the fixture's characters (units shown by their letters).
    std::string draw() const;

private:
    std::map<char, UnitRef> units_;
};

}  // namespace quelm::test
