#pragma once
// The shared kit of every router: trait lookup, the records rules queue, the sides of
// the board, the log's cause arrow and the player's charges. A rule row then reads:
//   if (auto t = kit.held(u, "Qamar")) kit.push(kit.remove(u, buff, t.name()));
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/action.h"
#include "core/unit.h"
#include "core/text.h"
#include "rules/rule_ports.h"
#include "rules/rule_tables.h"

namespace quelm {

struct Services;
class Level;

// A trait a unit holds, or none. `level()` is the record's Level, `name()` its display name.
struct Held {
    const Trait* trait = nullptr;
    explicit operator bool() const { return trait != nullptr; }
    double level() const { return trait ? trait->Level : 0.0; }
    std::string name() const { return trait ? trait->Name : std::string(); }
    double base() const { return trait ? trait->base : 0.0; }
};

// Cuts toward zero and saturates at the 64-bit range (NaN gives 0).
std::string number_text(double v);  // a whole value without decimals, else the shortest form

class RuleKit {
public:
    RuleKit(Services& s, RulePorts& ports);

    Services& s;
    RulePorts& ports;
    RuleTables rules;  // the rows of every event; empty until a table fills them
    uint64_t next_buff_id = 1;  // identity of each applied buff entry

    // Traits.
    Held held(const Unit& u, const std::string& title) const;
    bool has(const Unit& u, const std::string& title) const { return static_cast<bool>(held(u, title)); }
    static Held held_in(const TraitMap& traits, const std::string& title);

    // Units and sides.
    Level* level() const;
    Unit* get(UnitRef r) const;
    Unit* player() const;
    bool is_player(const Unit& u) const;
    bool in_enemies(const Unit& u) const;
    bool in_allies(const Unit& u) const;
    std::vector<UnitRef> enemies() const;  // copies of the level lists
    std::vector<UnitRef> allies() const;
    std::vector<UnitRef> opposing(const Unit& u) const;  // allies for an enemy, else enemies
    std::vector<UnitRef> own_side(const Unit& u) const;  // allies for a unit in them, else enemies
    bool adjacent(const Unit& a, const Unit& b) const;   // within 1, never the same tile
    bool adjacent_to_any(const Unit& u, const std::vector<UnitRef>& list) const;

    // Weapons and hands.
    static const Item* main_weapon(const Unit& u);
    static bool bare_fist(const Item* weapon);
    int bare_fists(const Unit& u) const;  // 1 per bare hand in use
    int armour_pieces(const Unit& u) const;

    // Records. Every builder fixes its numbers now; targets it names are handles.
    std::optional<Buff> buff_copy(const std::string& title, const Unit& target, const Unit& source,
                                  double duration) const;  // none when the buff table lacks it
    std::optional<Action> buff_on(const std::string& title, const Unit& target, const Unit& source, double duration,
                                  const std::string& msg) const;
    Action damage_on(const Unit& target, const Unit* caster, double damage, const std::string& type,
                     const std::string& sprite, const std::string& msg) const;
    Action damage_range(const Unit& caster, double damage, const std::string& type, const std::string& sprite,
                        int targets, int range, const std::string& msg) const;
    Action damage_path_range(const Unit& caster, double damage, const std::string& type, const std::string& sprite,
                             int targets, int range, const std::string& msg) const;
    Action damage_tiles(const Unit& caster, double damage, const std::string& type, const std::string& sprite,
                        int range, const std::string& msg) const;
    Action damage_closest(const Unit& caster, double damage, const std::string& type, const std::string& sprite,
                          const std::string& msg) const;
    Action buff_targets(const Unit& caster, const Buff& buff, const std::string& sprite, int targets, int range,
                        bool is_allied, const std::string& msg) const;
    Action strike(const Unit& attacker, const Unit& defender, const std::string& msg) const;  // attack_extra
    Action attack_adjacent(const Unit& attacker, int targets, const std::string& msg) const;  // attack_targets
    Action hit_on(const Unit& attacker, const Unit& defender, double hit, const std::string& msg) const;
    std::optional<Action> summon(const std::string& ally_key, const Unit& summoner, const std::string& msg,
                                 bool random_tile = false) const;
    Action summon_kind(const UnitType& kind, const std::string& alliance, const Unit& summoner, const std::string& msg,
                       bool random_tile = false) const;  // alliance "ally" or "enemy"
    Action heal(double amount, const Unit& healer, const Unit& healed, const std::string& msg) const;
    Action remove(const Unit& target, const Buff& buff, const std::string& msg) const;
    Action reduce(const Unit& target, const Buff& buff, double by, const std::string& msg) const;
    Action teleport_random(const Unit& u, const std::string& msg) const;
    void push(Action a) const;  // front of the effect queue
    void push(const std::optional<Action>& a) const {
        if (a) push(*a);
    }

    // The log.
    void log(const std::string& color, const std::string& text) const;
    static std::string cause(const std::string& msg);  // "[color=#707070] <- " + plain cause + "[/color]"; "" for ""
    static std::string detail(const std::string& msg, const std::vector<std::string>& texts);
    bool log_detail() const;

    // Charges (nothing without the invocation service).
    void recharge(const std::string& label) const;
    void lose_charge(const std::string& label) const;

    // Pictures.
    void animate(const Unit& at, const std::string& animation) const;
    void animate(TileRef at, const std::string& animation) const;
    void popup(const Unit& at, const std::string& text, const std::string& color) const;
    void sound(const std::string& name) const;

    // Player-only figures; a non-player unit has level 0, no invocations and no armour.
    double player_level(const Unit& u) const;
    std::vector<Invoke>* invokes(Unit& u) const;

    int64_t roll(int64_t lo, int64_t hi) const;  // inclusive; lo when hi < lo
};

}  // namespace quelm
