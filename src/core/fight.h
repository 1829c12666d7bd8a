#pragma once
// One attack of one unit on another: accuracy against dodge, the damage roll with its
// floor and cap, block, then armour. Raises the reactions, the attack and the hit events
// and writes the attack's lines; the hit event applies the damage.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/records.h"
#include "platform/rng.h"

namespace quelm {

struct Services;
class Unit;

class FightResolver {
public:
    enum class Result { miss, shrug, block, hit };

    explicit FightResolver(Services& s);

    // Both units alive and the defender in reach: the caller has checked.
    void fight(Unit& attacker, Unit& defender, const Item* weapon, const std::string& msg);

    static bool is_physical(const std::string& dmgtype);
    double total_limit_to_not_max_life(double total, const Unit& defender) const;

    Result result = Result::miss;
    std::string fight_string;  // the detail line of the fight in progress
    int64_t last_hit = 0;      // the whole damage the last fight handed on

    // Tests script the rolls: given the inclusive bounds, return the roll.
    using Roller = std::function<int64_t(int64_t lo, int64_t hi)>;
    void set_roller(Roller r) { roller_ = std::move(r); }

private:
    int64_t roll(double lo, double hi);
    double calculate_hit(Unit& a, Unit& d, const Item* w);
    double calculate_damage(Unit& a, Unit& d, const Item* w);
    double factor_down(double value, Unit& a, Unit& d, const Item* w, bool block) const;
    void guard_break_message(const std::string& which, Unit& a, Unit& d);
    void combat_message(Unit& a, Unit& d);
    void log(const std::string& text);
    // Adds to the detail line when it will be written.
    void note(std::string_view text);
    void note(std::string_view text, int64_t n);
    void note(std::string_view text, const std::string& value);

    Services& s_;
    Rng rng_;  // seeded once from the shared generator, never from the clock per fight
    Roller roller_;
    bool detail_ = false;  // the detail line is wanted in this fight
};

}  // namespace quelm
