#pragma once
// The event routers. Each is a set of operations without state over the shared kit:
// its `check` runs the event's fixed steps and, at its place among them, its rule rows
// (RuleKit::rules). Everything else an event causes is a record on the effect queue.
#include <cstdint>
#include <string>
#include <vector>

#include "core/handles.h"
#include "core/records.h"
#include "core/unit.h"

namespace quelm {

class RuleKit;
class Unit;

// The game turn: the beat at which buffs run down and the game-turn rules act.
struct EventTurn {
    static void run(RuleKit& k);
    static void check(RuleKit& k, Unit& unit);
    // The harmful buffs the player's Willpower never shakes off.
    static bool exempt_from_willpower(const TraitMap& player_traits, const std::string& buff_name);
    // The damage-over-time ticks of one buff.
    static void burn(RuleKit& k, int64_t duration, Unit& target, UnitRef source);
    static void poison(RuleKit& k, int64_t duration, Unit& target, UnitRef source);
    static void plague(RuleKit& k, int64_t duration, Unit& target, UnitRef source);
};

struct EventApplyBonus {
    static void apply_bonus(RuleKit& k, Unit* origin, Unit& target, const std::string& type, double amount,
                            const std::string& msg);
    static std::string popup_text(const std::string& type, double amount);  // "+20"
    static std::string popup_color(const std::string& type);
};

struct EventApplyBuff {
    static void check(RuleKit& k, const Buff& buff);
    static void truecheck(RuleKit& k, const Buff& buff);
    static std::string message_buff(RuleKit& k, const Buff& b, double duration, std::string& color);
    static void add_score(RuleKit& k, const Buff& b);
};

struct EventAttack {
    static void check(RuleKit& k, Unit& attacker, Unit& defender, const Item* weapon, const std::string& msg);
    static std::string message_hit(RuleKit& k, Unit& defender, Unit& attacker, const std::string& msg);
    static void add_score(RuleKit& k, Unit& unit);
};

struct EventHit {
    static void check(RuleKit& k, Unit& attacker, Unit& defender, const Item* weapon, double hit,
                      const std::string& msg);
    static std::string message_hit(RuleKit& k, Unit& defender, Unit& attacker, double hit, const std::string& msg);
};

struct EventDamage {
    static void check(RuleKit& k, double dmg, const std::string& dmg_type, Unit* attacker, Unit& defender,
                      const std::string& msg);
    static void check_go(RuleKit& k, double dmg, const std::string& dmg_type, Unit* attacker, Unit& defender,
                         const std::string& msg);
    // The final damage, at least 1; appends one text per modifier that applies.
    static double check_resists(RuleKit& k, double dmg, const std::string& dmg_type, Unit* attacker, Unit& defender,
                                std::vector<std::string>& mod_info);
    static std::string message_damage(RuleKit& k, const std::string& dmg_type, Unit& defender, Unit* attacker);
    static std::string message_damage_value(RuleKit& k, double dmg, Unit* attacker, Unit& defender);
    static std::string damage_verb(RuleKit& k, const std::string& dmg_type, Unit* attacker);
    static std::string popup_color(const std::string& dmg_type, bool defender_is_player);
    static bool is_physical(const std::string& t);
};

struct EventHeal {
    static void check(RuleKit& k, double amount, Unit& healer, Unit& healed, const std::string& msg);
    static double check_effects(RuleKit& k, double amount, Unit& healer, Unit& healed,
                                std::vector<std::string>& mod_info);
    static std::string message_heal(RuleKit& k, double amount, Unit& healed, Unit& healer, std::string& color);
};

struct EventEnterLevel {
    static void check(RuleKit& k, Unit& unit);
    static void check_effects(RuleKit& k, Unit& unit);
};

struct EventDeath {
    static void check(RuleKit& k, Unit& dying, Unit* killer);
    static void add_score(RuleKit& k, Unit& dying, Unit* killer);
    static void death_message(RuleKit& k, Unit& dying, Unit* killer);
    // The invocation charges a death gives and takes.
    static void charge_labels(RuleKit& k, Unit& dying, Unit* killer);
};

struct EventIntervention {
    static void check(RuleKit& k, Unit& unit, int64_t interventions);
    // The life the player keeps after a rescue: a quarter (half with Apophis) of its
    // maximum, never below 1, so a rescued player is never left dead.
    static double restored_life(const Unit& player);
};

struct EventMove {
    static void check(RuleKit& k, Unit& unit, TileRef start, TileRef end);
    static void check_move(RuleKit& k, Unit& unit, TileRef start, TileRef end);
    static void check_wait(RuleKit& k, Unit& unit);
    static void check_end(RuleKit& k, Unit& unit);
    static void add_score(RuleKit& k, Unit& unit);
};

struct EventTeleport {
    static void check(RuleKit& k, Unit& unit, TileRef target, const std::string& msg);
    static std::string message_teleport(RuleKit& k, Unit& unit, const std::string& msg);
};

struct EventRemoveBuff {
    // True when the unit carried that very entry (and so it was removed and logged).
    static bool check(RuleKit& k, Unit& unit, const Buff& buff, const std::string& msg);
};

// The one-off effects of gaining a trait, chosen by its title; always on the player.
struct EventLearn {
    static void check(RuleKit& k, const std::string& title, const std::string& name);
};

// A non-player unit entering a level, placed or summoned: the boss and preta pop-ups, the
// cycle's amplification of an enemy, the "gilded" charges, then the spawn rows.
struct EventSpawn {
    static void check(RuleKit& k, Unit& unit, const std::string& alliance);
};

struct EventSummon {
    static void check(RuleKit& k, const std::string& alliance, const UnitType& type, TileRef tile, Unit& summoner,
                      const std::string& msg);
    static UnitType modify_abilities(RuleKit& k, const UnitType& type, Unit& summoner);
    static void check_effects(RuleKit& k, const std::string& alliance, const UnitType& type, TileRef tile,
                              Unit& summoner);
    static double summon_limit(RuleKit& k, const Unit& player);
    static bool is_familiar(const UnitType& type);
};

}  // namespace quelm
