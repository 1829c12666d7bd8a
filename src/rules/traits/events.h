#pragma once
// The records the routers build for the trait hooks: one per event, holding the units in
// it, the numbers it carries and the state its hooks share while it is being processed.
// `first()` and `second()` are the units whose traits a hook may be bound to (Who).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/ally_gains.h"
#include "core/handles.h"
#include "core/rule_answers.h"
#include "core/records.h"
#include "core/unit.h"

namespace quelm {

class RuleKit;

// Whose trait a hook is: the event's first or second unit, the player, or nobody's (a fixed step).
enum class Who : uint8_t { first, second, player, anyone };

// The names of the units of each event, for reading an entry.
namespace by {
inline constexpr Who attacker = Who::first;  // attack, hit, dodge, block, shrug, damage
inline constexpr Who defender = Who::second;
inline constexpr Who dying = Who::first;  // death
inline constexpr Who killer = Who::second;
inline constexpr Who survivor = Who::first;  // a survivor of the dying unit's side
inline constexpr Who unit = Who::first;      // game turn, step, stand-still, floor entry, spawn, summon
inline constexpr Who enemy = Who::first;     // an enemy answering the player
inline constexpr Who source = Who::first;    // buff application
inline constexpr Who target = Who::second;
inline constexpr Who player = Who::player;
inline constexpr Who learned = Who::first;  // learning: the trait being learned
inline constexpr Who healed = Who::first;   // heal
inline constexpr Who summoner = Who::first;  // a summon's kind and limit
}  // namespace by

// The traits an event reads for nobody (a hook bound to that side never runs).
const TraitMap& no_traits();

// Counter-attacks one unit may answer with between two game turns; two units that answer
// each other would otherwise trade blows for ever.
inline constexpr int kCounterAttacksPerTurn = 16;

// The counter-attacks each unit has queued since the last game turn (the engine's effect
// count drops back when a game turn falls due). It outlives single attacks: the kit owns it.
class CounterCap {
public:
    bool take(int64_t effects_this_turn, UnitRef u);
    bool say_once();  // true the first time the cap cuts a chain this turn

private:
    bool said_ = false;
    int64_t seen_ = 0;
    std::vector<std::pair<UnitRef, int>> used_;
};

// Reactions of one kind the rules may chain within one turn (damage answering damage);
// a cycle of them would otherwise never let the turn end.
class ChainCap {
public:
    explicit ChainCap(int limit) : limit_(limit) {}
    bool take(int64_t turn);  // the engine's count of game turns begun
    bool say_once();          // true the first time the bound cuts a chain this turn
    int limit() const { return limit_; }

private:
    int limit_;
    int64_t turn_ = 0;
    int used_ = 0;
    bool said_ = false;
};
inline constexpr int kDamageReactionsPerTurn = 400;

struct AttackEvent {
    Unit& attacker;
    Unit& defender;
    const Item* weapon;
    CounterCap& counters;  // shared by every counter-attack rule
    const Unit* first() const { return &attacker; }
    const Unit* second() const { return &defender; }
};

// The extra attacks an initial attack brings, before the attack rules.
struct ExtraAttackEvent {
    Unit& attacker;
    Unit& defender;
    const Item* weapon;
    const Unit* first() const { return &attacker; }
    const Unit* second() const { return &defender; }
};

struct DodgeEvent {
    Unit& attacker;
    Unit& defender;
    const Item* weapon;
    const Unit* first() const { return &attacker; }
    const Unit* second() const { return &defender; }
};

struct BlockEvent {
    Unit& attacker;
    Unit& defender;
    const Item* weapon;
    double strength;
    const Unit* first() const { return &attacker; }
    const Unit* second() const { return &defender; }
};

struct ShrugEvent {
    Unit& attacker;
    Unit& defender;
    const Item* weapon;
    double armor;
    const Unit* first() const { return &attacker; }
    const Unit* second() const { return &defender; }
};

struct HitEvent {
    Unit& attacker;
    Unit& defender;
    const Item* weapon;
    double hit;
    const Unit* first() const { return &attacker; }
    const Unit* second() const { return &defender; }
};

struct DamageEvent {
    double damage;  // final, after resistances
    const std::string& type;
    Unit* attacker;  // may be none
    Unit& defender;
    const Unit* first() const { return attacker; }
    const Unit* second() const { return &defender; }
};

struct DeathEvent {
    Unit& dying;
    Unit* killer;   // may be none
    size_t allies;  // units in Allies as the death is processed
    const Unit* first() const { return &dying; }
    const Unit* second() const { return killer; }
    bool enemy_died() const { return dying.object_type == "enemy"; }
    bool ally_died() const { return dying.object_type == "ally"; }
};

// One unit of the dying unit's side, answering the death.
struct SurvivorEvent {
    Unit& survivor;
    Unit& dying;
    bool enemy_fell;  // the dying unit was an enemy (else an ally)
    const Unit* first() const { return &survivor; }
    const Unit* second() const { return &dying; }
};

struct LevelEntryEvent {
    Unit& unit;  // the player
    const Unit* first() const { return &unit; }
    const Unit* second() const { return nullptr; }
};

struct StepEvent {
    Unit& unit;
    TileRef start, end;  // before the unit is placed on `end`
    const Unit* first() const { return &unit; }
    const Unit* second() const { return nullptr; }
};

struct WaitEvent {
    Unit& unit;  // the unit standing still
    const Unit* first() const { return &unit; }
    const Unit* second() const { return nullptr; }
};

// One enemy answering the player's step or stand-still.
struct AnswerEvent {
    Unit& enemy;
    Unit& player;
    bool stepped;  // a step (else a stand-still)
    const Unit* first() const { return &enemy; }
    const Unit* second() const { return &player; }
};

struct SummonEvent {
    const std::string& alliance;
    const UnitType& type;
    TileRef tile;
    Unit& summoner;
    const Unit* first() const { return &summoner; }
    const Unit* second() const { return nullptr; }
};

struct SpawnEvent {
    Unit& unit;
    const std::string& alliance;
    const Unit* first() const { return &unit; }
    const Unit* second() const { return nullptr; }
};

struct InvokeEvent {
    const std::string& label;  // the recited invocation's label
    const Unit* first() const { return nullptr; }
    const Unit* second() const { return nullptr; }
};

struct LevelUpEvent {
    Unit& player;
    const Unit* first() const { return &player; }
    const Unit* second() const { return nullptr; }
};

struct PickupEvent {
    Item& item;
    bool transformed = false;  // a reshaping that refills the "transform item" charges acted
    const Unit* first() const { return nullptr; }
    const Unit* second() const { return nullptr; }
};

// The damage modifiers an attacker brings, before resistance: hooks add to `sum` and
// give each amount its text. The player's Willpower bonus is `will` until it joins the sum.
struct ResistEvent {
    double raw;
    const std::string& type;
    Unit& attacker;
    Unit& defender;
    const TraitsAsNow& attacker_traits;  // as they were when the damage began
    std::vector<std::string>& mods;
    double sum = 0;
    double will = 0;
    bool will_uncut = false;  // no Inflexibility cut of the Willpower bonus
    const Unit* first() const { return &attacker; }
    const Unit* second() const { return &defender; }
    const TraitMap* traits_of(Who w) const { return w == Who::first ? &attacker_traits.get() : &no_traits(); }
    bool physical() const { return type == "pierce" || type == "slash" || type == "blunt"; }
    bool one_of(std::initializer_list<const char*> types) const;
    void add(double amount, const std::string& label);           // "<label> +<whole>"
    void add_positive(double amount, const std::string& label);  // only a whole amount above 0
};

// The defender's resistance against an attacker: a hook may set it aside.
struct ResistanceEvent {
    Unit& attacker;
    Unit& defender;
    const std::string& type;
    double resist;    // the defender's resistance to the type
    double resisted;  // what it would take off
    std::string ignored;  // the text of what sets it aside; empty while it counts
    const Unit* first() const { return &attacker; }
    const Unit* second() const { return &defender; }
    const TraitMap* traits_of(Who w) const { return w == Who::first ? nullptr : &no_traits(); }
};

// The charges a blow on the player's side gives, after the damage line and the score.
struct DamageChargeEvent {
    Unit* attacker;  // may be none
    Unit& defender;
    const Unit* first() const { return nullptr; }
    const Unit* second() const { return nullptr; }
    bool from_enemy() const { return attacker && attacker->object_type == "enemy"; }
};

// One heal, the healed unit's traits: hooks add to `sum` with a text, or queue records.
struct HealEvent {
    double amount;
    Unit& healer;
    Unit& healed;
    const TraitMap& healed_traits;  // as read when the heal began
    std::vector<std::string>& mods;
    double sum = 0;
    const Unit* first() const { return &healed; }
    const Unit* second() const { return &healer; }
    const TraitMap* traits_of(Who w) const { return w == Who::first ? &healed_traits : &no_traits(); }
    void add(double v, const std::string& label);  // "<label> +<whole>"
};

// A god's rescue of the player, after its count, charges and score.
struct InterventionEvent {
    Unit& unit;
    int64_t interventions;
    const std::vector<UnitRef>& foes;  // the enemies as the rescue began
    const TraitMap& traits;             // the unit's, as read when the rescue began
    const Unit* first() const { return &unit; }
    const Unit* second() const { return nullptr; }
    const TraitMap* traits_of(Who w) const { return w == Who::first ? &traits : &no_traits(); }
};

// Whether Stasis keeps a unit from teleporting; a hook may free it.
struct TeleportGateEvent {
    Unit& unit;
    bool held = true;  // the unit stands in Stasis
    const Unit* first() const { return &unit; }
    const Unit* second() const { return nullptr; }
    const TraitMap* traits_of(Who w) const { return w == Who::first ? nullptr : &no_traits(); }
};

// A teleport done: the unit's traits and the player's answer it.
struct TeleportEvent {
    Unit& unit;
    bool is_player;  // the unit is the player
    const Unit* first() const { return &unit; }
    const Unit* second() const { return nullptr; }
};

// The kind a summoner calls, reshaped before the limit check; hooks change `kind`.
struct ReshapeEvent {
    const UnitType& type;  // the kind as asked
    UnitType& kind;        // the kind that will be made
    Unit& summoner;
    bool familiar;     // the asked kind is a familiar
    bool had_revenge;  // the asked kind already takes revenge
    const Unit* first() const { return &summoner; }
    const Unit* second() const { return nullptr; }
    const TraitMap* traits_of(Who w) const { return w == Who::first ? nullptr : &no_traits(); }
};

// How many summons the player keeps; hooks raise `limit`.
struct SummonLimitEvent {
    const Unit& player;
    double limit;
    const Unit* first() const { return &player; }
    const Unit* second() const { return nullptr; }
    const TraitMap* traits_of(Who w) const { return w == Who::first ? nullptr : &no_traits(); }
};

// The player gains a trait (a power learned or levelled, a prestige class granted): only
// the hooks of that trait run, with its record as the player holds it.
struct LearnEvent {
    Unit& player;
    TraitMap learned;  // the one trait being learned
    const Unit* first() const { return &player; }
    const Unit* second() const { return nullptr; }
    const TraitMap* traits_of(Who w) const { return w == Who::first ? &learned : &no_traits(); }
};

// A unit ends a step beside another: the neighbour's traits answer it.
struct BesideEvent {
    Unit& neighbour;
    Unit& mover;
    bool opposing;  // the neighbour is of the mover's opposing side
    const Unit* first() const { return &neighbour; }
    const Unit* second() const { return &mover; }
    const TraitMap* traits_of(Who w) const { return w == Who::first ? nullptr : &no_traits(); }
};

// The damage type of a hit, chosen before its line; none chosen gives the weapon's.
struct HitTypeEvent {
    Unit& attacker;
    Unit& defender;
    const Item* weapon;
    std::string type;
    const Unit* first() const { return &attacker; }
    const Unit* second() const { return &defender; }
    const TraitMap* traits_of(Who w) const { return w == Who::first ? nullptr : &no_traits(); }
};

// A buff about to be applied: the target's traits may refuse it.
struct BuffGateEvent {
    const Buff& buff;
    Unit& target;
    bool refused = false;
    const Unit* first() const { return &target; }
    const Unit* second() const { return nullptr; }
    const TraitMap* traits_of(Who w) const { return w == Who::first ? nullptr : &no_traits(); }
};

// One buff of a unit at its game turn, before its tick: a hook may spare the tick.
struct TickEvent {
    Unit& unit;
    const Buff& buff;
    const TraitMap& traits;  // the unit's, as read at the start of the turn
    bool spared = false;
    const Unit* first() const { return &unit; }
    const Unit* second() const { return nullptr; }
    const TraitMap* traits_of(Who w) const { return w == Who::first ? &traits : &no_traits(); }
};

// The natural recovery of a unit other than the player: the player's traits may keep
// buffs on it.
struct RecoveryEvent {
    Unit& unit;
    std::vector<std::string> kept;  // buff names it does not recover from
    const Unit* first() const { return &unit; }
    const Unit* second() const { return nullptr; }
    const TraitMap* traits_of(Who w) const { return w == Who::player ? nullptr : &no_traits(); }
    bool keeps(const std::string& name) const;
};

// One unit's game turn, its traits as read at the start of the turn.
struct TurnEvent {
    Unit& unit;
    const TraitMap& traits;
    const Unit* first() const { return &unit; }
    const Unit* second() const { return nullptr; }
    const TraitMap* traits_of(Who w) const { return w == Who::first ? &traits : nullptr; }
};

// One buff application. The stacked duration is fixed before any hook runs; hooks that
// lengthen the buff change `incoming` and add a text to `detail`.
struct BuffEvent {
    Buff& entry;     // the existing entry (the incoming copy itself for a new entry)
    Buff& incoming;  // the incoming copy
    bool repeated;
    std::vector<std::string>& detail;
    Unit* source;  // may be gone
    Unit* target;
    int64_t stacked;
    const Unit* first() const { return source; }
    const Unit* second() const { return target; }
    bool is(const char* name) const { return incoming.name == name; }
    double incoming_turns() const { return static_cast<double>(incoming.duration); }
    // Lengthens the incoming copy; the cause's text goes to the log's detail.
    void lengthen(const std::string& name, double amount);
};

// A newly summoned ally of the player: the player's traits give it bonuses, then its own
// traits have it inherit figures of the player. Hooks only fill `gains`; the ally lands them.
struct AllyGainEvent {
    Unit& ally;
    const Unit& player;
    AllyGains& gains;
    const Unit* first() const { return &ally; }
    const Unit* second() const { return nullptr; }
    const TraitMap* traits_of(Who w) const {
        return w == Who::player ? &player.get_traits() : w == Who::first ? nullptr : &no_traits();
    }
    void bonus(const std::string& label, double amount, const std::string& cause) {
        gains.bonuses.push_back({label, amount, cause});
    }
    // The ally takes these figures of the player as its own (life: `life_share` of it).
    void inherit(std::initializer_list<const char*> labels, const std::string& cause) {
        for (const char* l : labels) gains.inherited.push_back(l);
        gains.cause = cause;
    }
};

// An item sacrificed (or described): what the player's traits add. Hooks only fill `gain`.
struct SacrificeEvent {
    const Unit& player;
    SacrificeGain& gain;
    const Unit* first() const { return &player; }
    const Unit* second() const { return nullptr; }
};

// One foe of the player witnessing the player's summon.
struct FoeSummonEvent {
    Unit& foe;
    Unit& summoner;  // the player
    const Unit* first() const { return &foe; }
    const Unit* second() const { return nullptr; }
    const TraitMap* traits_of(Who w) const { return w == Who::first ? nullptr : &no_traits(); }
};

// The block strength or armour a blow meets, after the resistance factor: hooks change `value`.
struct GuardEvent {
    Unit& attacker;
    Unit& defender;
    const Item* weapon;
    double value;
    bool block;  // block strength (else armour)
    const Unit* first() const { return &attacker; }
    const Unit* second() const { return &defender; }
};

// The damage type of a caster's direct damage: a hook may choose another.
struct DealtTypeEvent {
    Unit& caster;
    std::string& type;
    bool chosen = false;  // a hook chose the type
    const Unit* first() const { return &caster; }
    const Unit* second() const { return nullptr; }
};

// The dying player: its traits may forbid the god's rescue or change the life it keeps.
struct RescueGateEvent {
    Unit& player;
    RescueTerms& terms;
    const Unit* first() const { return &player; }
    const Unit* second() const { return nullptr; }
};

// A Vigor level gain: what the player's traits add.
struct VigorEvent {
    Unit& player;
    VigorGain& gain;
    const Unit* first() const { return &player; }
    const Unit* second() const { return nullptr; }
};

template <class E>
struct EventHooks;

using AllEventHooks =
    std::tuple<EventHooks<AttackEvent>, EventHooks<ExtraAttackEvent>, EventHooks<DodgeEvent>, EventHooks<BlockEvent>,
               EventHooks<ShrugEvent>, EventHooks<HitEvent>, EventHooks<DamageEvent>, EventHooks<DeathEvent>,
               EventHooks<SurvivorEvent>, EventHooks<LevelEntryEvent>, EventHooks<StepEvent>, EventHooks<WaitEvent>,
               EventHooks<AnswerEvent>, EventHooks<SummonEvent>, EventHooks<SpawnEvent>, EventHooks<InvokeEvent>,
               EventHooks<LevelUpEvent>, EventHooks<PickupEvent>, EventHooks<TurnEvent>, EventHooks<BuffEvent>,
               EventHooks<ResistEvent>, EventHooks<ResistanceEvent>, EventHooks<DamageChargeEvent>,
               EventHooks<HealEvent>, EventHooks<InterventionEvent>, EventHooks<TeleportGateEvent>,
               EventHooks<TeleportEvent>, EventHooks<ReshapeEvent>, EventHooks<SummonLimitEvent>,
               EventHooks<LearnEvent>, EventHooks<BesideEvent>, EventHooks<HitTypeEvent>,
               EventHooks<BuffGateEvent>, EventHooks<TickEvent>, EventHooks<RecoveryEvent>,
               EventHooks<AllyGainEvent>, EventHooks<GuardEvent>, EventHooks<DealtTypeEvent>,
               EventHooks<RescueGateEvent>, EventHooks<VigorEvent>, EventHooks<FoeSummonEvent>,
               EventHooks<SacrificeEvent>>;

}  // namespace quelm
