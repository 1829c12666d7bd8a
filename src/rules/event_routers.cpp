/*
 * Passes what happens on the board to the rules. Some calls go to an Event class's check(); others
 * pack their arguments into an event struct and run the traits over it, and a few, such as
 * guard(), read their answer back from that struct. All of them work through one shared kit, which
 * the constructor links to the ports and traits. The ports start with fallbacks based on the
 * sheet, and install_board_ports() later puts the board's versions over several of them.
 */
#include "rules/event_routers.h"

#include "core/current_level.h"
#include "core/interfaces.h"
#include "core/turn_engine.h"
#include "core/services.h"
#include "core/sheet.h"
#include "rules/routers.h"

namespace quelm {

namespace {

// Each port looks at s.sheet when it is called, so a sheet set later is picked up; without one the
// level is 0, the invokes pointer is null and no chest is worn. The lambdas hold `s` by reference,
// so it must outlive them. install_board_ports() doesn't replace wears_chest, which goes on
// reading the sheet.
void install_default_ports(Services& s, RulePorts& p) {
    p.player_level = [&s](const Unit&) { return s.sheet ? s.sheet->level : 0.0; };
    p.invokes = [&s](Unit&) { return s.sheet ? &s.sheet->invokes : nullptr; };
    p.wears_chest = [&s](const Unit&) { return s.sheet && s.sheet->armor_chest.has_value(); };
    p.gain_xp = [&s](Unit&, double amount) {
        s.console.warn_once("rules-xp", "rules: no player experience service; experience goes to the sheet");
        // Zero or negative amounts leave the sheet's experience alone.
        if (s.sheet && amount > 0) s.sheet->xp += amount;
    };
}

}  // namespace


EventRouters::EventRouters(Services& s) : kit(s, ports), s_(s) {
    install_default_ports(s, ports);
    add_all_traits(traits);
    kit.traits = &traits;
    // Services gets the address of the traits' table, not a copy, so it depends on this object
    // staying alive.
    s.stat_table = &traits.stat_table();
    // Problems in the traits are logged and construction goes on.
    for (const std::string& p : traits.problems()) s.console.error("traits: " + p);
}

void EventRouters::on_attack(Unit& a, Unit& d, const Item* w, const std::string& cause) {
    EventAttack::check(kit, a, d, w, cause);
}
// `hit` is a local copy; the caller gets whatever value it holds after the check and must use the
// result.
double EventRouters::on_hit(Unit& a, Unit& d, const Item* w, double hit, const std::string& cause) {
    EventHit::check(kit, a, d, w, hit, cause);
    return hit;
}
void EventRouters::on_damage(double damage, const std::string& type, Unit* a, Unit& d, const std::string& cause) {
    EventDamage::check(kit, damage, type, a, d, cause);
}
void EventRouters::on_death(Unit& unit, Unit* killer) { EventDeath::check(kit, unit, killer); }
// The units come as d, a here, the reverse of on_attack().
std::string EventRouters::message_hit(Unit& d, Unit& a, const std::string& cause) {
    return EventAttack::message_hit(kit, d, a, cause);
}
void EventRouters::dodge(Unit& a, Unit& d, const Item* w) {
    // Only a dodge by the player recharges, and it does so before the traits run; the animation
    // comes last. block() keeps the same order, while shrug() has no recharge.
    if (kit.is_player(d)) kit.recharge("dodge");
    DodgeEvent e{a, d, w};
    traits.run(kit, e);
    kit.animate(d, "Dodge");
}
void EventRouters::block(Unit& a, Unit& d, const Item* w, double strength) {
    if (kit.is_player(d)) kit.recharge("block");
    BlockEvent e{a, d, w, strength};
    traits.run(kit, e);
    kit.animate(d, "Block");
}
void EventRouters::shrug(Unit& a, Unit& d, const Item* w, double armor) {
    ShrugEvent e{a, d, w, armor};
    traits.run(kit, e);
    kit.animate(d, "Shrug");
}
void EventRouters::move(Unit& unit, TileRef start, TileRef end) { EventMove::check(kit, unit, start, end); }
void EventRouters::heal(double amount, Unit& healer, Unit& healed, const std::string& cause) {
    EventHeal::check(kit, amount, healer, healed, cause);
}
void EventRouters::summon(const std::string& alliance, const UnitType& type, TileRef tile, Unit& summoner,
                      const std::string& cause) {
    EventSummon::check(kit, alliance, type, tile, summoner, cause);
}
void EventRouters::teleport(Unit& unit, TileRef tile, const std::string& cause) {
    EventTeleport::check(kit, unit, tile, cause);
}
void EventRouters::spawn(Unit& unit, const std::string& alliance) { EventSpawn::check(kit, unit, alliance); }
void EventRouters::enter_level(Unit& unit, TileRef) { EventEnterLevel::check(kit, unit); }
void EventRouters::ally_gains(Unit& ally, const Unit& player, AllyGains& gains) {
    AllyGainEvent e{ally, player, gains};
    traits.run(kit, e);
}
void EventRouters::rescue_terms(Unit& player, RescueTerms& terms) {
    RescueGateEvent e{player, terms};
    traits.run(kit, e);
}
void EventRouters::vigor_gain(Unit& player, VigorGain& gain) {
    VigorEvent e{player, gain};
    traits.run(kit, e);
}
void EventRouters::sacrifice_gain(const Unit& player, SacrificeGain& gain) {
    SacrificeEvent e{player, gain};
    traits.run(kit, e);
}
double EventRouters::guard(Unit& a, Unit& d, const Item* w, double value, bool block) {
    GuardEvent e{a, d, w, value, block};
    traits.run(kit, e);
    // Starts from the caller's value, so if no trait changes it the same number comes back.
    return e.value;
}
bool EventRouters::dealt_type(Unit& caster, std::string& type) {
    DealtTypeEvent e{caster, type};
    traits.run(kit, e);
    return e.chosen;
}
void EventRouters::apply_buff(const Buff& buff) { EventApplyBuff::check(kit, buff); }
void EventRouters::remove_buff(Unit& unit, const Buff& buff, const std::string& cause) {
    EventRemoveBuff::check(kit, unit, buff, cause);
}
void EventRouters::apply_bonus(Unit* origin, Unit& target, const std::string& type, double amount,
                           const std::string& cause) {
    EventApplyBonus::apply_bonus(kit, origin, target, type, amount, cause);
}
void EventRouters::turn() { EventTurn::run(kit); }
void EventRouters::turn_unit(Unit& unit) { EventTurn::check(kit, unit); }
void EventRouters::invoke(const std::string& key) {
    // A recital that sets off another one inside it (a stand-still a trait runs at once, a
    // rule that recites) nests; past a few levels the chain is cut.
    if (invoke_depth_ >= kInvokeDepth) {
        s_.console.warn("rules: recitals nested " + std::to_string(kInvokeDepth) + " deep; the recital of '" + key +
                        "' sets off no more rules");
        return;
    }
    // Lowers the counter on leaving the function, even by an exception; a missed decrement would
    // use up a level for good. It must exist before the traits run, since nested calls read the
    // same counter.
    struct Depth {
        int& d;
        explicit Depth(int& x) : d(++x) {}
        ~Depth() { --d; }
    } depth(invoke_depth_);
    // The recital's own steps (charges, the prayer count, the player's buffs) come first in its order.
    InvokeEvent e{key};
    traits.run(kit, e);
}
void EventRouters::levelup(Unit& player) {
    LevelUpEvent e{player};
    traits.run(kit, e);
}
void EventRouters::pickup(Item& item) {
    kit.recharge("pickup");
    PickupEvent e{item};
    traits.run(kit, e);
    // Checked after the traits have run, because they are what can set the flag.
    if (e.transformed) kit.recharge("transform item");
}
void EventRouters::intervention(Unit& player) {
    // Counts per unit, keyed by player.self, and before the check, so the first intervention
    // passes 1.
    const int64_t n = ++interventions_[player.self];
    EventIntervention::check(kit, player, n);
}
int64_t EventRouters::interventions(const Unit& player) const {
    // Uses find() because operator[] would add an entry and can't be used in a const method; a
    // unit without interventions gives 0.
    auto it = interventions_.find(player.self);
    return it == interventions_.end() ? 0 : it->second;
}

}  // namespace quelm
