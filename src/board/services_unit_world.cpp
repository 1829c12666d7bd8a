/*
 * Gives units their view of the game by forwarding each call to the matching part of the shared
 * Services, keeping no game state of its own here. Parts that may be absent (events, ui, invokes,
 * the running level play) are checked, and the call then does nothing or takes a fallback. The
 * tables, settings, engine, messages, world and current level holder are used unchecked, so they
 * must be set before units call in.
 */
#include "board/services_unit_world.h"

#include "core/level_play.h"
#include "core/buff_queries.h"
#include "core/cycles.h"
#include "core/data_tables.h"
#include "core/current_level.h"
#include "core/interfaces.h"
#include "core/message_log.h"
#include "core/turn_engine.h"
#include "core/services.h"
#include "core/settings.h"
#include "core/stat_mods.h"
#include "core/ui_state.h"
#include "core/world_state.h"
#include "core/build_info.h"

namespace quelm {

Level* ServicesUnitWorld::level() const { return s_.current->level(); }
Rng* ServicesUnitWorld::rng() const { return &s_.rng; }
void ServicesUnitWorld::console(const std::string& line) const { s_.console.warn(line); }

const Trait* ServicesUnitWorld::generic_trait(const std::string& key) const { return s_.tables->generic_trait(key); }
// The generic table wins when both tables hold the key; the power table is searched only after a
// miss.
const Trait* ServicesUnitWorld::any_trait(const std::string& key) const {
    if (const Trait* t = s_.tables->generic_table.trait_data.find(key)) return t;
    return s_.tables->power_table.trait_data.find(key);
}
// The pointers lead into the power table itself, so they hold only while its records stay where
// they are.
std::vector<const Trait*> ServicesUnitWorld::all_powers() const {
    std::vector<const Trait*> out;
    for (const Trait& t : s_.tables->power_table.trait_data) out.push_back(&t);
    return out;
}

int ServicesUnitWorld::auto_level() const { return static_cast<int>(s_.settings->get_int("auto_level")); }
double ServicesUnitWorld::cycle_current() const { return s_.settings->get_real("cycle_current"); }
bool ServicesUnitWorld::log_detail() const { return s_.settings->get_bool(SettingFlag::log_detail); }
bool ServicesUnitWorld::testmode() const { return s_.build_info->test_mode; }
// Adds to the stored total and saves the settings at once: 12 stored and 3 added leaves 15. Every
// call triggers a save, so avoid calling it in a tight loop.
void ServicesUnitWorld::add_glory(double glory) {
    s_.settings->set("glory_added", s_.settings->get_real("glory_added") + glory);
    s_.settings->save_settings();
}

std::string ServicesUnitWorld::land() const { return s_.world->land; }
int ServicesUnitWorld::floor() const { return static_cast<int>(s_.world->Floor_Current); }

// Completes the caller's environment for the stat rules. A level given by the caller takes
// precedence over the current one. A missing modifier table is reported once and passed on as
// null.
StatEnv ServicesUnitWorld::stat_env(const UnitStatEnv& env) const {
    StatEnv e;
    e.table = s_.stat_table;
    if (!e.table) s_.console.warn_once("stat-table", "units: no stat modifiers installed; statistics go unmodified");
    e.level = env.level ? env.level : s_.current->level();
    e.dust = env.dust;
    e.contemplation = env.contemplation;
    e.unit_level = env.unit_level;
    e.bag_items = env.bag_items;
    return e;
}

// This and stat_step both build their environment through stat_env, so the same level fallback and
// table warning apply to each.
double ServicesUnitWorld::stat_mod(const Unit& unit, const std::string& label, const UnitStatEnv& env) const {
    return StatMods::check(unit, label, stat_env(env));
}

double ServicesUnitWorld::stat_step(const Unit& unit, Stat step, const UnitStatEnv& env, double value, double t,
                                    std::string_view label) const {
    return StatMods::step(unit, step, stat_env(env), value, t, label);
}

double ServicesUnitWorld::glory_bonus(double glory) { return CycleRules::glory_bonus(glory, CycleRules::state(s_), s_.rng); }

void ServicesUnitWorld::just_erase(Unit& unit) { buff_queries::just_erase(unit, s_.outbox.get()); }
void ServicesUnitWorld::buff_check(Unit& unit, const Buff& buff) { buff_queries::check(unit, buff, s_.outbox.get()); }
Outbox* ServicesUnitWorld::outbox() const { return s_.outbox.get(); }

// Without a running level play, the press is dropped.
void ServicesUnitWorld::press_tile(TileRef tile) {
    if (LevelPlay* play = s_.current->play()) play->tile_pressed(tile, false);
}

void ServicesUnitWorld::add_effect(Action a) { s_.engine->add_effect(std::move(a)); }
// Only places the entry at the back of the queue; run_queue has to be called for it to be worked
// off.
void ServicesUnitWorld::append_queue(QueueEntry e) { s_.engine->queue.push_back(std::move(e)); }
void ServicesUnitWorld::run_queue() { s_.engine->run_queue(); }
void ServicesUnitWorld::set_active() { s_.engine->ACTIVE = true; }
void ServicesUnitWorld::pause(const std::string& holder) { s_.engine->pause(holder); }
void ServicesUnitWorld::unpause(const std::string& holder) { s_.engine->unpause(holder); }

void ServicesUnitWorld::add_message(const std::string& color, const std::string& text) {
    s_.messages->add_message(color, text);
}
void ServicesUnitWorld::add_if_unique(const std::string& color, const std::string& text) {
    s_.messages->add_if_unique(color, text);
}

// This hook and the ones below hand the event to the installed rules; with none installed, a death
// has no further effect from here.
void ServicesUnitWorld::on_death(Unit& unit, Unit* killer) {
    if (s_.events) s_.events->on_death(unit, killer);
}
void ServicesUnitWorld::enter_level(Unit& player, TileRef tile) {
    // With rules installed, the queue is not started from here, so getting the level going is left
    // to their enter_level.
    if (s_.events) s_.events->enter_level(player, tile);
    else s_.engine->run_queue();  // without rules the level still starts
}
void ServicesUnitWorld::levelup(Unit& player) {
    if (s_.events) s_.events->levelup(player);
}
void ServicesUnitWorld::intervention(Unit& player) {
    if (s_.events) s_.events->intervention(player);
}
void ServicesUnitWorld::spawn(Unit& unit, const std::string& alliance) {
    if (s_.events) s_.events->spawn(unit, alliance);
}
// The gains are passed by reference for the rules to adjust. Without rules they stay as the caller
// filled them in, so set usable defaults before the call. The same goes for the terms and gains in
// the next three hooks.
void ServicesUnitWorld::ally_gains(Unit& ally, const Unit& player, AllyGains& gains) {
    if (s_.events) s_.events->ally_gains(ally, player, gains);
}
void ServicesUnitWorld::rescue_terms(Unit& player, RescueTerms& terms) {
    if (s_.events) s_.events->rescue_terms(player, terms);
}
void ServicesUnitWorld::vigor_gain(Unit& player, VigorGain& gain) {
    if (s_.events) s_.events->vigor_gain(player, gain);
}
void ServicesUnitWorld::sacrifice_gain(const Unit& player, SacrificeGain& gain) {
    if (s_.events) s_.events->sacrifice_gain(player, gain);
}

// The same flag the level-up window lights: the HUD shows it on the Powers button.
void ServicesUnitWorld::set_trait_glow() {
    // Only ever switches the glow on; nothing in this class switches it off.
    if (s_.ui) s_.ui->trait_glow = true;
}
// A target picked by key is described as if the pointer rested on it.
void ServicesUnitWorld::set_hover_unit(UnitRef u) {
    // An empty reference leaves the earlier hover target in place instead of clearing it.
    if (s_.ui && u) s_.ui->hover.set(u, "unit");
}

void ServicesUnitWorld::recharge(const std::string& label) {
    // Does nothing while no invokes part is installed.
    if (s_.invokes) s_.invokes->recharge(label);
}

}  // namespace quelm
