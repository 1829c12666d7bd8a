#pragma once
// What the player and the other units reach outside the board: data tables, settings,
// stat modifiers, cycles, the turn engine, the message log, the trait-rule events and
// invocation charges. One interface so the level scene (and a test) installs it once;
// every default is neutral (nothing found, nothing happens), so a fake overrides only
// what it needs. The app's implementation forwards to the services.
#include <string>
#include <vector>

#include "core/ally_gains.h"
#include "core/rule_answers.h"
#include "core/stat_mods.h"
#include "core/action.h"
#include "core/handles.h"
#include "core/outbox.h"
#include "core/records.h"

namespace quelm {

class Unit;
class Level;
class Rng;

// The context the stat modifiers read that a unit does not carry (mirrors the modifier
// service's own environment record field by field).
struct UnitStatEnv {
    const Level* level = nullptr;
    const Item* weapon_main = nullptr;
    const Item* weapon_off = nullptr;
    bool dust = false;
    const Invoke* contemplation = nullptr;
    double unit_level = 0;
    int bag_items = 0;
};

// The glory level-up choice screen. open() is called with the engine paused; the screen
// answers later with Player::choose_level_gain, which releases the engine.
class ILevelUpChoice {
public:
    virtual ~ILevelUpChoice() = default;
    virtual void open() = 0;
};

// The end of a run: the run-end panel and the saved run.
class IRunEnd {
public:
    virtual ~IRunEnd() = default;
    // `killer` null for a victory (and for a death without a killer).
    virtual void play_screen(const Unit* killer, const std::string& type) = 0;
    virtual void erase_saved_run() = 0;
};

class UnitWorld {
public:
    virtual ~UnitWorld() = default;

    // The current level; null outside one.
    virtual Level* level() const { return nullptr; }
    virtual Rng* rng() const { return nullptr; }  // the shared generator
    virtual void console(const std::string& line) const { (void)line; }

    // Data tables.
    virtual const Trait* generic_trait(const std::string& key) const { (void)key; return nullptr; }
    // A trait of either table (generic first), silent when absent: refreshes learned copies.
    virtual const Trait* any_trait(const std::string& key) const { (void)key; return nullptr; }
    virtual std::vector<const Trait*> all_powers() const { return {}; }  // list_all, table order

    // Settings.
    virtual int auto_level() const { return 0; }
    virtual double cycle_current() const { return 1; }
    virtual bool log_detail() const { return false; }
    virtual bool testmode() const { return false; }
    virtual void add_glory(double glory) { (void)glory; }  // glory_added, then the profile is saved

    // Run state.
    virtual std::string land() const { return "quelm"; }
    virtual int floor() const { return 1; }

    // Stat modifiers: the sum for one unit and label.
    virtual double stat_mod(const Unit& unit, const std::string& label, const UnitStatEnv& env) const {
        (void)unit, (void)label, (void)env;
        return 0;
    }
    // A getter's step: the value after the trait entries' places of `step`.
    virtual double stat_step(const Unit& unit, Stat step, const UnitStatEnv& env, double value, double t,
                             std::string_view label) const {
        (void)unit, (void)step, (void)env, (void)t, (void)label;
        return value;
    }
    // Cycles: the glory gain after its cycle bonus. (The amplification of a new enemy
    // belongs to the spawn rules, reached through spawn() below.)
    virtual double glory_bonus(double glory) { return glory; }

    // Buff upkeep: drop the buffs that ran out (and release their animations); the
    // per-turn check of one buff after its duration fell.
    virtual void just_erase(Unit& unit);
    virtual void buff_check(Unit& unit, const Buff& buff) { (void)unit, (void)buff; }

    // Turn engine.
    virtual void add_effect(Action a) { (void)a; }
    virtual void append_queue(QueueEntry e) { (void)e; }
    virtual void run_queue() {}
    // A click handed to a tile (a step or a path toward it).
    virtual void press_tile(TileRef tile) { (void)tile; }
    virtual void set_active() {}
    virtual void pause(const std::string& holder) { (void)holder; }
    virtual void unpause(const std::string& holder) { (void)holder; }

    // Message log.
    virtual void add_message(const std::string& color, const std::string& text) { (void)color, (void)text; }
    virtual void add_if_unique(const std::string& color, const std::string& text) { add_message(color, text); }

    // Trait-rule events.
    virtual void on_death(Unit& unit, Unit* killer) { (void)unit, (void)killer; }
    virtual void enter_level(Unit& player, TileRef tile) { (void)player, (void)tile; }
    virtual void levelup(Unit& player) { (void)player; }
    virtual void intervention(Unit& player) { (void)player; }
    virtual void spawn(Unit& unit, const std::string& alliance) { (void)unit, (void)alliance; }
    // What a summoned ally gains from the player's traits and inherits through its own.
    virtual void ally_gains(Unit& ally, const Unit& player, AllyGains& gains) { (void)ally, (void)player, (void)gains; }
    // Whether the god may rescue the dying player, and with what share of its life.
    virtual void rescue_terms(Unit& player, RescueTerms& terms) { (void)player, (void)terms; }
    // What the player's traits add to a Vigor level gain.
    virtual void vigor_gain(Unit& player, VigorGain& gain) { (void)player, (void)gain; }
    // What the player's traits add to the sacrifice of an item.
    virtual void sacrifice_gain(const Unit& player, SacrificeGain& gain) { (void)player, (void)gain; }

    // What the views are told (pictures on the unit); null: nobody watches.
    virtual Outbox* outbox() const { return nullptr; }
    void animate(const Unit& unit, const std::string& animation) const;
    void animate_spread(const Unit& unit, const std::string& animation) const;

    // Invocation charges and the display layer.
    virtual void recharge(const std::string& label) { (void)label; }
    virtual void update_invokes() {}
    virtual void set_trait_glow() {}
    virtual void set_hover_unit(UnitRef u) { (void)u; }

    // The level scene's run-over flag.
    virtual bool game_over() const { return game_over_; }
    virtual void set_game_over() { game_over_ = true; }
    // A new level of a run: the run is not over.
    void clear_game_over() { game_over_ = false; }

    // Installed by the level scene; null until the screens exist.
    ILevelUpChoice* level_up_choice = nullptr;
    IRunEnd* run_end = nullptr;

private:
    bool game_over_ = false;
};

}  // namespace quelm
