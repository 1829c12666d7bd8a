#pragma once
// The effect primitives: one effect of a power, an item, a buff or an invocation turned
// into its pieces. They pick the units or tiles the effect reaches and, for each, push an
// action record onto the effect queue or raise the event that applies it at once.
// Records pushed in a row run in the reverse order of pushing.
//
// Everything the primitives reach outside themselves goes through MagicPorts, so they run
// on a bare level in tests; the app fills the ports from the engine, the routers, the
// data tables and the board.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/action.h"
#include "core/outbox.h"
#include "core/handles.h"
#include "core/interfaces.h"

namespace quelm {

struct Services;
class Level;
class Unit;

struct MagicPorts {
    std::function<Level*()> level;                                         // the current level; null outside one
    std::function<void(Action)> push;                                      // add_effect of the engine
    std::function<void(const std::string& color, const std::string& text)> log;  // the message log
    // The routers, raised at once.
    std::function<void(double damage, const std::string& type, Unit* caster, Unit& target, const std::string& msg)>
        on_damage;
    std::function<void(Unit& attacker, Unit& defender, const Item* weapon, double hit, const std::string& msg)> on_hit;
    std::function<void(const Buff& buff)> apply_buff;
    std::function<void(Unit& unit, const Buff& buff, const std::string& msg)> remove_buff;
    std::function<void(Unit& unit, TileRef tile, const std::string& msg)> teleport;  // tile may be none
    // Delayed events: creates one on the tile holding `stored`, returns its id; removes one.
    std::function<int(TileRef tile, UnitRef source, int duration, Action stored)> create_delayed;
    std::function<void(int delayed_node)> remove_delayed;
    std::function<bool(const std::string& key)> tileset_exists;      // the tileset table
    std::function<void(TileRef tile)> retile;  // recompute a tile's kind and look (default: the level's)
    std::function<void()> write_buffs;                              // redraw the player's buff drawer
};

// The damage types in the fixed order "Imp" draws from.
extern const char* const kDamageTypes[11];

class EffectPrimitives : public IMagic {
public:
    // The ports start wired to the services (engine queue, message log, routers, data
    // tables, current level); tests and the app may replace any of them.
    explicit EffectPrimitives(Services& s);
    MagicPorts ports;

    // The engine's entry points.
    void add_attack(Unit& attacker, Unit& defender, const std::string& msg) override;
    std::vector<UnitRef> get_enemies(Unit& caster) override { return get_enemies(static_cast<const Unit&>(caster)); }
    std::vector<UnitRef> get_number_of_enemy_targets_in_range(Unit& caster, const std::vector<UnitRef>& enemies,
                                                              int number_of_targets, int effect_range) override {
        return get_number_of_enemy_targets_in_range(static_cast<const Unit&>(caster), enemies, number_of_targets,
                                                    effect_range);
    }
    void create_effect_animated(double x, double y, const std::string& effect_sprite) override;

    // Queue builders.
    void add_attack(Unit& attacker, TileRef tile_start, TileRef tile_end, int tile_range, Unit& defender,
                    const std::string& msg);
    void add_ANYHAND_attack(Unit& attacker, TileRef tile_start, TileRef tile_end, int tile_range, Unit& defender,
                            const Item* weapon, const std::string& msg);
    void add_damage_event(Unit& target, Unit* caster, double damage, const std::string& damage_type,
                          const std::string& effect_sprite, const std::string& msg);
    void add_hit_event(Unit& defender, Unit& attacker, double hit, const Item* weapon, const std::string& msg);
    void add_heal_event(double amount, Unit& healer, Unit& healed, const std::string& msg);
    void add_buff_event(const Buff& buff);
    void add_effect_event(EffectPos position, const std::string& effect_sprite, TileRef tile);

    // Selection (never the caster itself).
    std::vector<UnitRef> get_enemies(const Unit& caster);
    std::vector<UnitRef> get_targets_of_alliance(const Unit& unit, bool is_allied);
    std::vector<UnitRef> get_number_of_enemy_targets_in_range(const Unit& caster, const std::vector<UnitRef>& enemies,
                                                              int number_of_targets, int effect_range);
    std::vector<UnitRef> get_number_of_targets_in_range_is_allied(const Unit& caster, bool is_allied,
                                                                  int number_of_targets, int effect_range);
    UnitRef get_closest_enemy(const Unit& actor, const std::vector<UnitRef>& enemy_array);
    UnitRef get_furthest_enemy(const Unit& actor, const std::vector<UnitRef>& enemy_array);

    // Area, line and path damage.
    void magic_damage_tiles_in_range(Unit& caster, double damage, const std::string& damage_type,
                                     const std::string& effect_sprite, int effect_range, const std::string& msg) override;
    void magic_damage_tiles_in_area(Unit& caster, double damage, const std::string& damage_type,
                                    const std::string& effect_sprite, int effect_range, TileRef tile_target,
                                    const std::string& msg) override;
    void magic_damage_tiles_in_line(Unit* target, Unit& caster, double damage, const std::string& damage_type,
                                    const std::string& effect_sprite, const std::string& msg) override;
    void magic_damage_tiles_in_path(Unit* target, Unit& caster, double damage, const std::string& damage_type,
                                    const std::string& effect_sprite, const std::string& msg) override;
    void magic_damage_tiles_in_path_to_furthest(Unit& caster, double damage, const std::string& damage_type,
                                                const std::string& effect_sprite, const std::string& msg) override;
    void magic_damage_targets_range(Unit& caster, double damage, const std::string& damage_type,
                                    const std::string& effect_sprite, int number_of_targets, int effect_range,
                                    const std::string& msg) override;

    // Delayed damage.
    void create_delayed_damage_effect(Unit* source, TileRef target_tile, double damage, const std::string& damage_type,
                                      const std::string& effect_sprite, int duration, const std::string& msg);
    void delayed_damage_tile(Unit* caster, double damage, const std::string& damage_type,
                             const std::string& effect_sprite, TileRef target_tile, int delayed_node,
                             const std::string& msg) override;
    void delayed_magic_damage_tiles_in_range(Unit& caster, double damage, const std::string& damage_type,
                                             const std::string& effect_sprite, int effect_range, int duration,
                                             const std::string& msg) override;
    void delayed_magic_damage_tiles_in_path(Unit& target, Unit& caster, double damage, const std::string& damage_type,
                                            const std::string& effect_sprite, int duration, const std::string& msg) override;
    void delayed_damage_target(Unit& target, Unit* caster, double damage, const std::string& damage_type,
                               const std::string& effect_sprite, int duration, const std::string& msg) override;

    // Direct damage.
    void damage_target(Unit& target, Unit* caster, double damage, const std::string& damage_type,
                       const std::string& effect_sprite, const std::string& msg) override;
    void damage_target_closest(Unit& caster, double damage, const std::string& damage_type,
                               const std::string& effect_sprite, const std::string& msg) override;
    void damage_target_furthest(Unit& caster, double damage, const std::string& damage_type,
                                const std::string& effect_sprite, const std::string& msg);

    // Attacks and hits.
    void attack_targets(Unit& attacker, int number_of_targets, const std::string& msg) override;
    void hit_targets_range(Unit& attacker, double hit, const Item* weapon, int number_of_targets, int effect_range,
                           const std::string& msg) override;
    void hit_target(Unit& attacker, Unit& defender, double hit, const Item* weapon, const std::string& msg) override;

    // Buffs.
    void add_buff(const Buff& buff) override;
    void remove_buff(Unit& unit, const Buff& buff, const std::string& msg) override;
    void reduce_buff(Unit& unit, const Buff& buff, int64_t duration, const std::string& msg) override;
    void buff_tiles_in_range(Unit* caster, const std::string& effect_sprite, int effect_range, const Buff& buff,
                             const std::string& alliance) override;  // "Allies" (or "ally") or "Enemies"
    void buff_targets_range_is_allied(Unit& caster, const std::string& effect_sprite, int number_of_targets,
                                      int effect_range, const Buff& buff, bool is_allied) override;

    // Heals.
    void heal_allies_in_range(Unit& caster, double amount, int effect_range, const std::string& msg) override;
    void heal_targets_range_is_allied(Unit& caster, double amount, int number_of_targets, int effect_range,
                                      bool is_allied, const std::string& msg);

    // Teleports.
    void teleport(Unit& unit, TileRef tile_target, const std::string& msg) override;
    void teleport_random(Unit& unit, const std::string& msg) override;

    // Retiling.
    void change_tileset_in_area(TileRef tile_target, const std::string& tileset, int effect_range,
                                const std::string& effect_sprite) override;
    void change_tileset_in_path(TileRef tile_start, TileRef tile_end, const std::string& tileset,
                                const std::string& effect_sprite) override;

private:
    Level* level() const;
    void push(Action a);
    void damage_and_animate(Unit* caster, const std::vector<TileRef>& tiles, bool spare_caster, double damage,
                            const std::string& damage_type, const std::string& effect_sprite, const std::string& msg);
    void retile(TileRef t, const std::string& tileset, const std::string& effect_sprite);
    const Item* main_weapon(const Unit& u) const;
    Services& s_;
};

}  // namespace quelm
