/*
 * Implements the UnitWorld interface over one Services object, held by reference and not owned.
 * Queries and commands are meant to reach the game through that reference, while redrawing the
 * invocation bar goes through a callback that is installed from outside. The stat calls take the
 * units' own UnitStatEnv, and the private stat_env gives a StatEnv for one.
 */
#pragma once
// The units' window on the game: every call forwards to the services.
#include <functional>

#include "board/unit_world.h"

namespace quelm {

struct Services;

class ServicesUnitWorld : public UnitWorld {
public:
    // Keeps the reference without copying, so `s` must outlive this object. Being explicit, it
    // stops a Services from converting silently into a world.
    explicit ServicesUnitWorld(Services& s) : s_(s) {}

    Level* level() const override;
    Rng* rng() const override;
    void console(const std::string& line) const override;

    const Trait* generic_trait(const std::string& key) const override;
    const Trait* any_trait(const std::string& key) const override;
    std::vector<const Trait*> all_powers() const override;

    int auto_level() const override;
    double cycle_current() const override;
    bool log_detail() const override;
    bool testmode() const override;
    void add_glory(double glory) override;

    std::string land() const override;
    int floor() const override;

    double stat_mod(const Unit& unit, const std::string& label, const UnitStatEnv& env) const override;
    double stat_step(const Unit& unit, Stat step, const UnitStatEnv& env, double value, double t,
                     std::string_view label) const override;
    double glory_bonus(double glory) override;

    void just_erase(Unit& unit) override;
    Outbox* outbox() const override;
    void buff_check(Unit& unit, const Buff& buff) override;

    void add_effect(Action a) override;
    void append_queue(QueueEntry e) override;
    void run_queue() override;
    void press_tile(TileRef tile) override;
    void set_active() override;
    void pause(const std::string& holder) override;
    void unpause(const std::string& holder) override;

    void add_message(const std::string& color, const std::string& text) override;
    void add_if_unique(const std::string& color, const std::string& text) override;

    void on_death(Unit& unit, Unit* killer) override;
    void enter_level(Unit& player, TileRef tile) override;
    void levelup(Unit& player) override;
    void intervention(Unit& player) override;
    void spawn(Unit& unit, const std::string& alliance) override;
    void ally_gains(Unit& ally, const Unit& player, AllyGains& gains) override;
    void rescue_terms(Unit& player, RescueTerms& terms) override;
    void vigor_gain(Unit& player, VigorGain& gain) override;
    void sacrifice_gain(const Unit& player, SacrificeGain& gain) override;

    void recharge(const std::string& label) override;
    void set_trait_glow() override;
    void set_hover_unit(UnitRef u) override;
    // The invocation bar over the level redraws through this; unset: nothing to redraw.
    std::function<void()> on_update_invokes;
    // Calling an empty std::function throws std::bad_function_call, so the test is what lets a
    // world without a callback take this call.
    void update_invokes() override {
        if (on_update_invokes) on_update_invokes();
    }

private:
    StatEnv stat_env(const UnitStatEnv& env) const;
    // A reference cannot be reseated, so the object serves one Services for its whole life and
    // cannot be assigned to. Const methods can still change the services through it, because const
    // stops at the reference.
    Services& s_;
};

}  // namespace quelm
