#pragma once
// The shared kit of every router: trait lookup, the records rules queue, the sides of
// the board, the log's cause arrow and the player's charges. A trait's hook then reads:
//   k.push(k.buff_on("Poise", e.attacker, e.attacker, 5, h.name()));
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "core/action.h"
#include "core/unit.h"
#include "core/text.h"
#include "rules/rule_ports.h"
#include "rules/traits/events.h"

namespace quelm {

struct Services;
class Level;
class TraitRegistry;
class Invocations;
struct Tile;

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
    const TraitRegistry* traits = nullptr;  // the trait entries the routers run
    CounterCap counter_attacks;             // counter-attacks since the last game turn
    ChainCap damage_reactions{kDamageReactionsPerTurn};  // damage events whose reactions ran this turn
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
    // The same lists read in place, for a rule that changes no list while it reads them.
    const std::vector<UnitRef>& enemies_in_place() const;
    const std::vector<UnitRef>& opposing_in_place(const Unit& u) const;
    bool adjacent(const Unit& a, const Unit& b) const;   // within 1, never the same tile
    bool adjacent_to_any(const Unit& u, const std::vector<UnitRef>& list) const;

    // Weapons and hands.
    static const Item* main_weapon(const Unit& u);
    static bool bare_fist(const Item* weapon);
    int bare_fists(const Unit& u) const;  // 1 per bare hand in use
    int armour_pieces(const Unit& u) const;

    // What the rules read of a unit's buffs, hands and invocations.
    static std::vector<Buff> buffs_named(const Unit& u, const std::string& name);  // copies, in list order
    static std::vector<int64_t> durations(const Unit& u, const std::string& name);  // in list order
    static double total_duration(const Unit& u, std::initializer_list<const char*> names);
    static double damage_total(const Unit& u);  // with its main weapon
    // The harmful buff with the shortest time left, judged against the first buff of the list.
    static std::optional<Buff> shortest_affliction(const Unit& u);
    static std::string plain_lower(const std::string& text);  // markup stripped, lower case
    bool holds_any(const Unit& u, std::initializer_list<const char*> titles) const;
    // The player's invocations that its level unlocks and whose charges are full.
    int charged_invokes(Unit& u) const;
    bool foes_present() const { return !enemies_in_place().empty(); }
    // The list names that area records read: the side `u` fights, or its own.
    std::string opposing_list(const Unit& u) const { return in_enemies(u) ? "Allies" : "Enemies"; }
    std::string own_list(const Unit& u) const { return in_allies(u) ? "Allies" : "Enemies"; }
    // One more counter-attack of `u` before the next game turn, if the cap allows it.
    bool take_counter(CounterCap& cap, const Unit& u) const;
    std::vector<Unit*> allies_named(const std::string& name) const;  // allies with that display name
    // The player in exactly one armour piece, and that piece on the head.
    bool head_piece_only(const Unit* u) const;
    bool on_dust() const;                     // the run is on the Path of Dust
    bool no_chest(const Unit& u) const;       // only the player wears armour
    static bool within(const Unit& a, const Unit& b, int range);
    // Tiles between two units, the larger of the two axes (0 for one tile; 1000 without a tile).
    static int distance(const Unit& a, const Unit& b);
    // The closest living unit opposed to `u` that stands on a tile; none when there is none.
    Unit* closest_opposing(const Unit& u) const;
    const Tile* tile_of(const Unit& u) const;
    std::vector<const Invoke*> reached_invokes(Unit& u) const;
    Invocations* invocations() const;  // the invocation service with its special recharges, if any  // the invocations the player's level reached
    static int charged_invokes_of(const Unit& u);               // a player unit's full invocations
    // How many times a rule repeats: a trait's whole level, never below 0.
    static int64_t times(const Held& h) { return std::max<int64_t>(0, whole(h.level())); }
    // "Level times": a fractional count still runs its last part (at most 1000 times).
    template <class F>
    static void repeat(double n, F f) {
        for (double i = 0; i < n && i < 1000; ++i) f();
    }
    static int64_t turns_of(const Unit& u, const std::string& name);  // total duration of the buffs of that name
    static double sum(const std::vector<int64_t>& v);
    static int range_of(double v);  // a range from a level: its whole part within 0..1000
    // Calls f for each buff of that title on `u`, over a copy of the list.
    template <class F>
    static void for_buffs(const Unit& u, const std::string& title, F f) {
        const std::vector<Buff> buffs = u.Buffs;
        for (const Buff& b : buffs)
            if (b.title == title) f(b);
    }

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
    Action hit_with(const Unit& attacker, const Unit& defender, double hit, const Item* weapon,
                    const std::string& msg) const;  // hit_on with that weapon (none: bare)
    Action hits_in_range(const Unit& attacker, double hit, int range, int targets, const std::string& msg) const;
    Action hits_in_range_with(const Unit& attacker, const std::optional<Item>& weapon, double hit, int range,
                              int targets, const std::string& msg) const;
    Action damage_from(const Unit& target, UnitRef caster, double damage, const std::string& type,
                       const std::string& sprite, const std::string& msg) const;
    Action damage_self(const Unit& u, double damage, const std::string& type, const std::string& sprite,
                       const std::string& msg) const;
    Action damage_path_furthest(const Unit& caster, double damage, const std::string& type, const std::string& sprite,
                                const std::string& msg) const;
    Action damage_tiles_at(const Unit& caster, double damage, const std::string& type, const std::string& sprite,
                           int range, TileRef at, const std::string& msg) const;
    // Damage along the tiles toward `target`: "magic_damage_tiles_in_path" or "..._in_line".
    Action damage_toward(const char* how, const Unit& caster, const Unit& target, double damage,
                         const std::string& type, const std::string& sprite, const std::string& msg) const;
    // A buff on every unit of a list ("Allies" or "Enemies") within range of the caster.
    Action buff_area(const Unit& caster, const Buff& buff, const std::string& sprite, int range,
                     const std::string& alliance, const std::string& msg) const;
    std::optional<Action> buff_area(const Unit& caster, const std::string& title, double duration,
                                    const std::string& sprite, int range, const std::string& alliance,
                                    const std::string& msg) const;
    // The caster's own copy of a buff on some units in range (buff_targets).
    std::optional<Action> buff_some(const Unit& caster, const std::string& title, double duration,
                                    const std::string& sprite, int targets, int range, const std::string& msg,
                                    bool is_allied = false) const;
    // A bonus record: "apply_bonus" (then set .target), "apply_bonus_random_ally" ...
    Action bonus(const char* name, const Unit& origin, const std::string& type, double amount,
                 const std::string& msg) const;
    Action bonus_on(const Unit& target, const Unit& origin, const std::string& type, double amount,
                    const std::string& msg) const;  // apply_bonus
    std::optional<Action> summon_enemy(const std::string& enemy_key, const Unit& summoner, const std::string& msg,
                                       bool random_tile = false) const;
    Action teleport_to(const Unit& u, TileRef tile, const std::string& msg) const;
    std::optional<Action> damage_in_path(const Unit& caster, const Unit* target, double damage,
                                         const std::string& type, const std::string& sprite,
                                         const std::string& msg) const;  // none without a target
    // Heals the caster's side within range (heal_allies_in_range).
    Action heal_around(const Unit& caster, double amount, int range, const std::string& msg) const;
    // Damage that lands a turn later: on the tiles around the caster, or on one unit's tile.
    Action delayed_tiles(const Unit& caster, double damage, const std::string& type, const std::string& sprite,
                         int range, const std::string& msg) const;
    Action delayed_on(const Unit& target, const Unit& caster, double damage, const std::string& type,
                      const std::string& sprite, const std::string& msg) const;
    // An extra attack with the main weapon, reaching as far as `range` (attack_extra).
    Action strike_within(const Unit& attacker, const Unit& defender, int range, const std::string& msg) const;
    // A teleport to a random open ground tile chosen now; none when no tile is open.
    std::optional<Action> teleport_anywhere(const Unit& u, const std::string& msg) const;
    // One removal per buff of those names on `u`, in list order.
    void cleanse(const Unit& u, std::initializer_list<const char*> names, const std::string& msg) const;
    // Whether the unit's kind carries the tag (a marked-up text compared whole).
    static bool tagged(const Unit& u, const std::string& tag);
    static constexpr const char* kPlantTag = "[color=#00a000]Plant[/color]";
    static constexpr const char* kFungusTag = "[color=#30f000]Fungus[/color]";
    static constexpr const char* kReptileTag = "[color=#10df90]Reptile[/color]";
    // One chained reaction more this turn, or false once the bound is reached (said once per turn).
    bool take_chain(ChainCap& cap, const std::string& what) const;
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
