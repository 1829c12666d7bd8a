#pragma once
// The event facade: core raises every game event here and each is handed, unchanged, to
// its router. The app makes one per Services and installs it:
//   EventRouters events(services);       // default ports, every trait entry
//   events.ports.spawn_unit = ...;       // wire what the board and units provide
//   services.events = &events;
#include <cstdint>
#include <unordered_map>

#include "core/interfaces.h"
#include "rules/rule_kit.h"
#include "rules/rule_ports.h"
#include "rules/traits/registry.h"

namespace quelm {

struct Services;

class EventRouters : public IEvents {
public:
    explicit EventRouters(Services& s);  // also installs the registry's stat table in s
    EventRouters(const EventRouters&) = delete;
    EventRouters& operator=(const EventRouters&) = delete;

    RulePorts ports;  // filled with defaults; the app may replace any of them
    RuleKit kit;
    TraitRegistry traits;  // every trait's entry; kit.traits points here

    void on_attack(Unit& attacker, Unit& defender, const Item* weapon, const std::string& cause) override;
    double on_hit(Unit& attacker, Unit& defender, const Item* weapon, double hit, const std::string& cause) override;
    void on_damage(double damage, const std::string& damage_type, Unit* attacker, Unit& defender,
                   const std::string& cause) override;
    void on_death(Unit& unit, Unit* killer) override;
    std::string message_hit(Unit& defender, Unit& attacker, const std::string& cause) override;
    void dodge(Unit& attacker, Unit& defender, const Item* weapon) override;
    void block(Unit& attacker, Unit& defender, const Item* weapon, double block_strength) override;
    void shrug(Unit& attacker, Unit& defender, const Item* weapon, double armor) override;
    void move(Unit& unit, TileRef start, TileRef end) override;
    void heal(double amount, Unit& healer, Unit& healed, const std::string& cause) override;
    void summon(const std::string& alliance, const UnitType& type, TileRef tile, Unit& summoner,
                const std::string& cause) override;
    void teleport(Unit& unit, TileRef tile, const std::string& cause) override;
    void spawn(Unit& unit, const std::string& alliance) override;
    void enter_level(Unit& unit, TileRef tile) override;
    void ally_gains(Unit& ally, const Unit& player, AllyGains& gains) override;
    void rescue_terms(Unit& player, RescueTerms& terms) override;
    void vigor_gain(Unit& player, VigorGain& gain) override;
    void sacrifice_gain(const Unit& player, SacrificeGain& gain) override;
    double guard(Unit& attacker, Unit& defender, const Item* weapon, double value, bool block) override;
    bool dealt_type(Unit& caster, std::string& type) override;
    void apply_buff(const Buff& buff) override;
    void remove_buff(Unit& unit, const Buff& buff, const std::string& cause) override;
    void apply_bonus(Unit* origin, Unit& target, const std::string& type, double amount,
                     const std::string& cause) override;
    void turn() override;
    void turn_unit(Unit& unit) override;
    void invoke(const std::string& key) override;
    void levelup(Unit& player) override;
    void pickup(Item& item) override;
    void intervention(Unit& player) override;

    // Interventions of each player unit on this level (a new player unit starts at 0).
    int64_t interventions(const Unit& player) const;

private:
    Services& s_;
    std::unordered_map<UnitRef, int64_t> interventions_;
    static constexpr int kInvokeDepth = 8;  // recitals inside recitals
    int invoke_depth_ = 0;
};

}  // namespace quelm
