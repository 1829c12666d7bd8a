#pragma once
// The engine's trait events for a test in which nothing happens: a blow lands as rolled,
// a guard stays as it is, a caster keeps its damage type, and every other event does
// nothing. A test's own stand-in derives from it and overrides what it records or needs.
// Test code only: the game keeps its events pure, so that an unwired one shows.
#include <string>

#include "core/interfaces.h"

namespace quelm::test {

class QuietEvents : public IEvents {
public:
    void on_attack(Unit&, Unit&, const Item*, const std::string&) override {}
    double on_hit(Unit&, Unit&, const Item*, double hit, const std::string&) override { return hit; }
    void on_damage(double, const std::string&, Unit*, Unit&, const std::string&) override {}
    void on_death(Unit&, Unit*) override {}
    std::string message_hit(Unit&, Unit&, const std::string&) override { return ""; }

    void dodge(Unit&, Unit&, const Item*) override {}
    void block(Unit&, Unit&, const Item*, double) override {}
    void shrug(Unit&, Unit&, const Item*, double) override {}
    double guard(Unit&, Unit&, const Item*, double value, bool) override { return value; }
    bool dealt_type(Unit&, std::string&) override { return false; }

    void move(Unit&, TileRef, TileRef) override {}
    void heal(double, Unit&, Unit&, const std::string&) override {}
    void summon(const std::string&, const UnitType&, TileRef, Unit&, const std::string&) override {}
    void teleport(Unit&, TileRef, const std::string&) override {}
    void spawn(Unit&, const std::string&) override {}
    void enter_level(Unit&, TileRef) override {}
    void ally_gains(Unit&, const Unit&, AllyGains&) override {}
    void rescue_terms(Unit&, RescueTerms&) override {}
    void vigor_gain(Unit&, VigorGain&) override {}
    void sacrifice_gain(const Unit&, SacrificeGain&) override {}

    void apply_buff(const Buff&) override {}
    void remove_buff(Unit&, const Buff&, const std::string&) override {}
    void apply_bonus(Unit*, Unit&, const std::string&, double, const std::string&) override {}

    void turn() override {}
    void turn_unit(Unit&) override {}

    void invoke(const std::string&) override {}
    void levelup(Unit&) override {}
    void pickup(Item&) override {}
    void intervention(Unit&) override {}
};

}  // namespace quelm::test
