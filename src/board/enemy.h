#pragma once
// Every figure on the board that is not the player: enemies, allies, summons, familiars.
// Built from its own copy of a unit-type record; its statistics are the type's dice
// counts plus the stat modifiers, real throughout.
#include <string>
#include <vector>

#include "board/unit_world.h"
#include "core/unit.h"

namespace quelm {

class Player;

class Enemy : public Unit {
public:
    Enemy(UnitWorld& world, UnitType type);

    UnitWorld* world;
    UnitType type_record;  // this unit's own copy; bonuses to resistances change it only

    double speedmin = 1.0;
    std::string projectile_art;  // "" when none
    std::string DMG_type = "blunt";
    double dodge = 0, accuracy = 0, damage = 0;
    double deflect = 0, deflect_sides = 0, deflect_strength = 0;
    std::vector<std::string> cycle;  // enemies only: what the cycle amplification raises
    TraitMap abilities;              // title -> generic trait, from the type's list
    double Turns = 0;
    int speed = 10;                  // read by the cycle amplification
    bool cycle_boosted = false;
    int aoe = 1;

    const UnitType* type() const override { return &type_record; }

    // Placed by the level scene: lists, type, update, spawn event, update.
    void initiate();
    // Placed by the spawner: lists, type, traits, summon bonuses, inheritance, update.
    void initiate_summoned();
    void load_type();
    void update() override;
    void update_traits() override;
    void update_damage() override;
    void die() override;
    void buffs_tick() override;

    bool check_next_turn() const;
    bool has_turn(double player_speed);

    // Summons and bonuses: a summoned ally's own bonuses, then what the trait rules give it
    // (its bonuses queued, what it inherits from the player set at once).
    AllyGains add_bonuses();
    void apply_inheritances(const AllyGains& gains);
    void apply_bonus(const std::string& label, double increase, const std::string& msg);

    // The player's click and standard attack.
    void pressed();
    void standard_attack(TileRef tile_start, TileRef tile_end);

    std::string get_name() const override { return type_record.name; }
    std::string get_name_color() const override { return type_record.name_color; }
    std::string get_killer_name() const override { return type_record.name_color; }

    double get_SPEED() const override;
    int get_range_attack(const Item*) const override { return range_attack; }
    int get_hands_used() const override { return 1; }
    double get_aoe(const Item*) const override { return has_trait("AOE") ? 2 : 1; }
    std::string get_projectile_art(const Item*) const override { return projectile_art; }
    double get_ACC(const Item* weapon) const override;
    double get_ACC_sides(const Item*) const override { return 10; }
    double get_ACC_total(const Item* weapon) const override { return 10 * get_ACC(weapon); }
    double get_DMG(const Item* weapon) const override;
    double get_DMG_sides(const Item*) const override { return 10; }
    double get_DMG_max(const Item* weapon) const override { return 10 * get_DMG(weapon); }
    double get_DMG_total(const Item* weapon) const override { return 10 * get_DMG(weapon); }
    std::string get_DMG_type(const Item*) const override { return DMG_type; }
    double get_DEF() const override;
    double get_DEF_sides() const override { return 10; }
    double get_DEF_total() const override;
    double get_ARM() const override;
    double get_block() const override;
    double get_block_sides() const override { return deflect_sides; }
    double get_block_chance() const override { return 50; }
    double get_block_strength() const override;
    double get_resist(const std::string& label) const override;
    double get_total_STR() const override { return 5; }
    double get_total_DEX() const override { return 5; }
    double get_total_WIL() const override { return 5; }
    double get_total_inflex() const override { return 1; }
    double get_total_weapon_size() const override { return 0; }
    double get_total_weight() const override { return 0; }
    std::vector<Item> get_armor_list() const override { return {}; }

private:
    // The stamps of `abilities` and `trait_memory` when the traits were last built.
    uint64_t traits_from_ = 0, traits_built_ = 0;
    double m(const std::string& label) const;
    Player* player() const;
    void push_bonus(const std::string& label, double amount, const std::string& msg);
};

// The unit as one of the game's enemies (or summoned allies), or null.
inline Enemy* as_enemy(Unit* u) { return u && u->model() == UnitModel::enemy ? static_cast<Enemy*>(u) : nullptr; }
inline const Enemy* as_enemy(const Unit* u) {
    return u && u->model() == UnitModel::enemy ? static_cast<const Enemy*>(u) : nullptr;
}

}  // namespace quelm
