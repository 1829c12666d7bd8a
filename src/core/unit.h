#pragma once
// The interface every figure on the board shares: the player and every other unit.
// Units are plain logic objects owned by their Level; the board draws them through
// views that read them by handle. How a unit moves on screen is the board view's: the
// game tells it through the outbox.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/handles.h"
#include "core/records.h"

namespace quelm {

struct Services;
class Level;


// A persistent animated effect attached to a unit; each game turn detaches it and marks it temporary.
struct UnitEffect {
    std::string effect_name;
    bool temp = false;
};

// What the stat table found of its trait rows in a unit's trait set, one list per
// statistic, kept while the table and the set are the very ones it was found in (their
// serial and stamp; see StatTable::run). A copy starts empty: its set has a stamp of its own.
struct StatRowsMemo {
    struct Found {
        uint16_t row = 0;
        const Trait* trait = nullptr;  // null for a row that needs no trait
    };
    struct List {
        uint64_t table = 0;   // the table's serial; 0: never found
        uint64_t traits = 0;  // the set's stamp
        bool busy = false;    // a walk reads it now
        std::vector<Found> found;
    };
    std::vector<List> by_stat;
    StatRowsMemo() = default;
    StatRowsMemo(const StatRowsMemo&) {}
    StatRowsMemo& operator=(const StatRowsMemo&) { return *this; }  // its keys stay its own
};

// What a unit is in the game's model: the board's player or enemy, or a plain unit (a
// stand-in). The board's typed accessors (`as_player`, `as_enemy`) answer from it.
enum class UnitModel : uint8_t { plain, player, enemy };

class Unit {
public:
    virtual ~Unit() = default;
    UnitModel model() const { return model_; }

    // Identity and side
    std::string object_type = "enemy";  // "player", "ally" or "enemy"
    UnitRef self;                       // this unit's own handle
    TileRef residence;
    Services* services = nullptr;

    // Life and base values
    double HP = 1, HP_max = 1;
    double STR = 5, DEX = 5, WIL = 5, SPEED = 10;
    double ACC = 0, DMG = 0, DEF = 0, ARM = 0;
    int range_move = 1, range_attack = 1, hands_used = 1;
    std::optional<Item> weapon_main, weapon_off;  // always none on a non-player unit
    std::vector<Buff> Buffs;
    std::vector<UnitEffect> Effects;
    double tick = 1.0;
    int player_turn = 0;  // the player's turn counter: grows by one as each turn starts
    TraitMap trait_memory;
    mutable StatRowsMemo stat_rows;  // the stat table's, see StatTable::run
    std::vector<std::string> inherited_types;
    UnitRef event_killer;
    std::string taunt, spritescreen, sprite_corpse = "CorpseRed";
    bool is_stationary = false;
    // Grows each time the unit recomputes its figures; a view redraws when it changed.
    uint64_t revision = 0;

    bool is_player() const { return object_type == "player"; }

    // Life, death and state
    virtual bool is_dead() const { return HP < 1.0; }
    virtual void update() = 0;
    virtual void update_damage() = 0;
    virtual void die() = 0;
    virtual void buffs_tick() = 0;
    virtual void level_up() {}  // the player's glory level; other units have none
    virtual std::vector<Item>* carried() { return nullptr; }  // the player's bag; others carry none
    double hp_percent() const { return HP_max > 0 ? HP / HP_max : 0.0; }

    // Identity and traits
    virtual std::string get_name() const = 0;
    virtual std::string get_name_color() const = 0;
    virtual std::string get_killer_name() const = 0;
    virtual const TraitMap& get_traits() const { return trait_memory; }
    virtual void update_traits() = 0;
    bool has_trait(std::string_view title) const { return get_traits().find(title) != get_traits().end(); }
    std::vector<std::string> get_buff_names() const {
        std::vector<std::string> out;
        for (const auto& b : Buffs) out.push_back(b.name);
        return out;
    }
    int count_buff(std::string_view name) const {
        int n = 0;
        for (const auto& b : Buffs) n += b.name == name;
        return n;
    }
    bool has_buff(std::string_view name) const {
        for (const auto& b : Buffs)
            if (b.name == name) return true;
        return false;
    }

    // Statistics. `weapon` may be null; other units ignore it.
    virtual double get_ACC(const Item* weapon) const = 0;
    virtual double get_ACC_sides(const Item* weapon) const = 0;
    virtual double get_ACC_total(const Item* weapon) const = 0;
    virtual int get_range_attack(const Item* weapon) const = 0;
    virtual int get_hands_used() const = 0;
    virtual double get_aoe(const Item* weapon) const = 0;
    virtual std::string get_projectile_art(const Item* weapon) const = 0;  // "" when none
    virtual double get_DMG(const Item* weapon) const = 0;
    virtual double get_DMG_sides(const Item* weapon) const = 0;
    virtual double get_DMG_max(const Item* weapon) const { return get_DMG_sides(weapon) * get_DMG(weapon); }
    virtual double get_DMG_total(const Item* weapon) const = 0;
    virtual std::string get_DMG_type(const Item* weapon) const = 0;
    virtual double get_DEF() const = 0;
    virtual double get_DEF_sides() const = 0;
    virtual double get_DEF_total() const = 0;
    virtual double get_ARM() const = 0;
    virtual double get_block() const = 0;
    virtual double get_block_sides() const = 0;
    virtual double get_block_chance() const = 0;
    virtual double get_block_strength() const = 0;
    virtual double get_resist(const std::string& label) const = 0;
    virtual double get_SPEED() const = 0;
    virtual double get_total_STR() const = 0;
    virtual double get_total_DEX() const = 0;
    virtual double get_total_WIL() const = 0;
    virtual double get_total_inflex() const = 0;
    virtual double get_total_weapon_size() const = 0;
    virtual double get_total_weight() const = 0;
    virtual std::vector<Item> get_armor_list() const = 0;
    // How many armour pieces are worn, and whether one of them sits at `position`. The
    // player answers from its slots without copying the pieces.
    virtual size_t armor_count() const { return get_armor_list().size(); }
    virtual bool wears_armor_at(std::string_view position) const {
        for (const Item& piece : get_armor_list())
            if (piece.position == position) return true;
        return false;
    }

    // The unit-type record of a non-player unit; null for the player.
    virtual const UnitType* type() const { return nullptr; }

protected:
    UnitModel model_ = UnitModel::plain;  // set once by the board's Player and Enemy
};

}  // namespace quelm
