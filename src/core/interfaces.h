#pragma once
// What core needs of the layers above it. Core declares these; the app installs the
// implementations into Services at start-up. Each may be absent (null) in small tests:
// the callers then skip the call (and say so once on the console).
#include <string>
#include <vector>

#include "core/ally_gains.h"
#include "core/handles.h"
#include "core/rule_answers.h"
#include "core/records.h"
#include "platform/json_util.h"

namespace quelm {

class Unit;

// The trait-rule routers: one entry per game event. Units passed by reference are alive
// when the engine calls; a pointer may be null ("none"). Every router pushes the records
// its rules produce with add_effect; none starts a fight directly.
class IEvents {
public:
    virtual ~IEvents() = default;

    // event_all
    virtual void on_attack(Unit& attacker, Unit& defender, const Item* weapon, const std::string& cause) = 0;
    virtual double on_hit(Unit& attacker, Unit& defender, const Item* weapon, double hit, const std::string& cause) = 0;
    virtual void on_damage(double damage, const std::string& damage_type, Unit* attacker, Unit& defender,
                           const std::string& cause) = 0;
    virtual void on_death(Unit& unit, Unit* killer) = 0;
    // event_attack: the attack line of a fight, not logged here.
    virtual std::string message_hit(Unit& defender, Unit& attacker, const std::string& cause) = 0;

    // Reactions raised during the fight's rolls.
    virtual void dodge(Unit& attacker, Unit& defender, const Item* weapon) = 0;
    virtual void block(Unit& attacker, Unit& defender, const Item* weapon, double block_strength) = 0;
    virtual void shrug(Unit& attacker, Unit& defender, const Item* weapon, double armor) = 0;
    // The block strength or armour a blow meets, after the resistance factor, as the traits
    // of both sides change it (`block`: block strength, else armour).
    virtual double guard(Unit& attacker, Unit& defender, const Item* weapon, double value, bool block) = 0;
    // The damage type a caster's traits choose for its direct damage; false: its own stands.
    virtual bool dealt_type(Unit& caster, std::string& type) = 0;

    // Board events.
    virtual void move(Unit& unit, TileRef start, TileRef end) = 0;  // a stand-still when start == end
    virtual void heal(double amount, Unit& healer, Unit& healed, const std::string& cause) = 0;
    virtual void summon(const std::string& alliance, const UnitType& type, TileRef tile, Unit& summoner,
                        const std::string& cause) = 0;
    virtual void teleport(Unit& unit, TileRef tile, const std::string& cause) = 0;
    virtual void spawn(Unit& unit, const std::string& alliance) = 0;
    virtual void enter_level(Unit& unit, TileRef tile) = 0;  // ends with run_queue
    // A summoned ally of the player: its traits' and the player's gains, filled in `gains`.
    virtual void ally_gains(Unit& ally, const Unit& player, AllyGains& gains) = 0;
    // Whether the god may rescue the dying player, and its life share.
    virtual void rescue_terms(Unit& player, RescueTerms& terms) = 0;
    // What the player's traits add to a Vigor level gain.
    virtual void vigor_gain(Unit& player, VigorGain& gain) = 0;
    // What the player's traits add to the sacrifice of an item (asked also to describe it).
    virtual void sacrifice_gain(const Unit& player, SacrificeGain& gain) = 0;

    // Buffs and bonuses.
    virtual void apply_buff(const Buff& buff) = 0;  // target, source and duration set
    virtual void remove_buff(Unit& unit, const Buff& buff, const std::string& cause) = 0;
    virtual void apply_bonus(Unit* origin, Unit& target, const std::string& type, double amount,
                             const std::string& cause) = 0;

    // The game turn (event_turn.run) and one unit's share of it (event_turn.check).
    virtual void turn() = 0;
    virtual void turn_unit(Unit& unit) = 0;

    // Player events.
    virtual void invoke(const std::string& key) = 0;
    virtual void levelup(Unit& player) = 0;
    virtual void pickup(Item& item) = 0;  // may change the item in place
    virtual void intervention(Unit& player) = 0;
};

// The root screen switcher.
class IScreens {
public:
    virtual ~IScreens() = default;
    // Starts the transition animation; at its end new_screen(label) runs.
    virtual void transition(const std::string& label) = 0;
    virtual void new_screen(const std::string& label) = 0;
};

// The screen that shows the level in play: what the level's play state (`LevelPlay`) has
// it redraw. The game goes on the same without one.
class ILevelScreen {
public:
    virtual ~ILevelScreen() = default;
    virtual void units_updated() = 0;  // every unit updated itself: the board, its revision, the bars
    virtual void looks_changed() = 0;  // a pile or the floor's state changed what tiles look like
    virtual void bars_changed() = 0;   // the board was unpaused: the speed bars
    // A line floating over a tile ("Bag is full").
    virtual void floating_text(TileRef tile, const std::string& color, const std::string& text) = 0;
};

// The in-game display layer (pop-ups).
class IDisplay {
public:
    virtual ~IDisplay() = default;
    // A pop-up of a plain record: type "tab".
    virtual void spawn_display(const Json& data, const std::string& type) = 0;
    // A pop-up about a unit kind: type "intro" (a boss) or "preta".
    virtual void spawn_display_unit(const UnitType& kind, const std::string& type) = 0;
    // The pop-up of a picked-up item: type "item".
    virtual void spawn_display_item(const Item& item) = 0;
    // A kind joined the level's list of unit kinds: the unit list shows it.
    virtual void unit_kinds_changed() = 0;
};

// Invocation charges.
class IInvokes {
public:
    virtual ~IInvokes() = default;
    virtual void recharge(const std::string& label) = 0;
    virtual void lose_charge(const std::string& label) = 0;
    virtual void force_lose_charge(const std::string& label) = 0;
    virtual void cast(const std::string& key, const std::string& title) = 0;
};

// The effect primitives the action records reach (EffectPrimitives) and the one-shot
// animation of the effect maker. EffectPrimitives implements it.
class IMagic {
public:
    virtual ~IMagic() = default;

    // Queue builders and target choice.
    virtual void add_attack(Unit& attacker, Unit& defender, const std::string& msg) = 0;
    virtual std::vector<UnitRef> get_enemies(Unit& caster) = 0;
    virtual std::vector<UnitRef> get_number_of_enemy_targets_in_range(Unit& caster, const std::vector<UnitRef>& enemies,
                                                                      int number_of_targets, int effect_range) = 0;

    // Buffs, heals, teleports.
    virtual void add_buff(const Buff& buff) = 0;
    virtual void remove_buff(Unit& target, const Buff& buff, const std::string& msg) = 0;
    virtual void reduce_buff(Unit& target, const Buff& buff, int64_t duration, const std::string& msg) = 0;
    virtual void buff_tiles_in_range(Unit* caster, const std::string& effect_sprite, int effect_range, const Buff& buff,
                                     const std::string& alliance) = 0;
    virtual void buff_targets_range_is_allied(Unit& caster, const std::string& effect_sprite, int number_of_targets,
                                              int effect_range, const Buff& buff, bool is_allied) = 0;
    virtual void heal_allies_in_range(Unit& caster, double amount, int effect_range, const std::string& msg) = 0;
    virtual void teleport(Unit& unit, TileRef tile_target, const std::string& msg) = 0;
    virtual void teleport_random(Unit& unit, const std::string& msg) = 0;

    // Attacks and hits.
    virtual void attack_targets(Unit& attacker, int number_of_targets, const std::string& msg) = 0;
    virtual void hit_target(Unit& attacker, Unit& defender, double hit, const Item* weapon, const std::string& msg) = 0;
    virtual void hit_targets_range(Unit& attacker, double hit, const Item* weapon, int number_of_targets,
                                   int effect_range, const std::string& msg) = 0;

    // Damage.
    virtual void delayed_damage_tile(Unit* caster, double damage, const std::string& damage_type,
                                     const std::string& effect_sprite, TileRef target_tile, int delayed_node,
                                     const std::string& msg) = 0;
    virtual void magic_damage_targets_range(Unit& caster, double damage, const std::string& damage_type,
                                            const std::string& effect_sprite, int number_of_targets, int effect_range,
                                            const std::string& msg) = 0;
    virtual void magic_damage_tiles_in_range(Unit& caster, double damage, const std::string& damage_type,
                                             const std::string& effect_sprite, int effect_range,
                                             const std::string& msg) = 0;
    virtual void magic_damage_tiles_in_area(Unit& caster, double damage, const std::string& damage_type,
                                            const std::string& effect_sprite, int effect_range, TileRef target_tile,
                                            const std::string& msg) = 0;
    virtual void magic_damage_tiles_in_line(Unit* target, Unit& caster, double damage, const std::string& damage_type,
                                            const std::string& effect_sprite, const std::string& msg) = 0;
    virtual void magic_damage_tiles_in_path(Unit* target, Unit& caster, double damage, const std::string& damage_type,
                                            const std::string& effect_sprite, const std::string& msg) = 0;
    virtual void magic_damage_tiles_in_path_to_furthest(Unit& caster, double damage, const std::string& damage_type,
                                                        const std::string& effect_sprite, const std::string& msg) = 0;
    virtual void delayed_magic_damage_tiles_in_path(Unit& target, Unit& caster, double damage,
                                                    const std::string& damage_type, const std::string& effect_sprite,
                                                    int duration, const std::string& msg) = 0;
    virtual void delayed_magic_damage_tiles_in_range(Unit& caster, double damage, const std::string& damage_type,
                                                     const std::string& effect_sprite, int effect_range, int duration,
                                                     const std::string& msg) = 0;
    virtual void delayed_damage_target(Unit& target, Unit* caster, double damage, const std::string& damage_type,
                                       const std::string& effect_sprite, int duration, const std::string& msg) = 0;
    virtual void damage_target_closest(Unit& caster, double damage, const std::string& damage_type,
                                       const std::string& effect_sprite, const std::string& msg) = 0;
    virtual void damage_target(Unit& target, Unit* caster, double damage, const std::string& damage_type,
                               const std::string& effect_sprite, const std::string& msg) = 0;

    // Retiling.
    virtual void change_tileset_in_area(TileRef tile_target, const std::string& tileset, int effect_range,
                                        const std::string& effect_sprite) = 0;
    virtual void change_tileset_in_path(TileRef tile_start, TileRef tile_end, const std::string& tileset,
                                        const std::string& effect_sprite) = 0;

    // The effect maker's one-shot animation at a pixel position.
    virtual void create_effect_animated(double x, double y, const std::string& effect_sprite) = 0;
};

}  // namespace quelm
