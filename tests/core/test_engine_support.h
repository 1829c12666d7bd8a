/*
 * Builds a small but real game world for tests: actual services, level, scheduler and engine, with
 * doubles only where rules or screens would plug in. EngineWorld owns the services and installs
 * the event recorder and the level screen in them, then opens a board and its play state. Tests
 * place units through its add method, which keeps the level lists, the tile and the unit's own
 * position in agreement. Engine code then asks the units for their figures and reports what
 * happens to the recorder, which writes a line per event and applies a few simple effects to the
 * same level. Tests compare those lines, the message log and the units afterwards.
 */
#pragma once
// Small doubles for the engine tests and the engine benchmark: a unit with settable
// figures, event and effect routers that record what they are asked, a level screen
// that runs the game turn, and a bare board of ground tiles.
#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "core/fight.h"
#include "core/current_level.h"
#include "core/interfaces.h"
#include "core/level_play.h"
#include "core/message_log.h"
#include "core/turn_engine.h"
#include "core/turn_scheduler.h"
#include "core/services.h"
#include "core/unit.h"
#include "support/quiet_events.h"

namespace quelm::testing {

// A unit whose combat figures are plain public fields, returned as they stand with no bonus from
// items or attributes. A test can therefore set acc to 12.7 and know that the fight sees exactly
// 12.7. The item argument is ignored throughout, so passing a null weapon works.
class TestUnit : public Unit {
public:
    std::string name = "Rat";
    double acc = 10, dmg = 10, def = 10, block_chance = 0, block_strength = 0, arm = 0, speed = 10, aoe = 1;
    double weapon_size = 10;
    int range = 1;
    std::string dmgtype = "slash";
    Resists resists;
    // While this is empty, type() returns null; set it for code that needs a unit type. The
    // pointer handed out points into this field and goes stale when the field is reset.
    std::optional<UnitType> kind;
    // The unit does not own the bag. The vector belongs to the test and must stay alive for as
    // long as the unit may be asked for it.
    std::vector<Item>* bag = nullptr;  // none: every pick-up finds the bag full

    void update() override {}
    std::vector<Item>* carried() override { return bag; }
    void update_damage() override {}
    // Left empty because death is handled in RecordingEvents::on_death, which moves the unit
    // between the level lists.
    void die() override {}
    void buffs_tick() override {}
    std::string get_name() const override { return name; }
    std::string get_name_color() const override { return "[color=#ff0000]" + name + "[/color]"; }
    std::string get_killer_name() const override { return name; }
    void update_traits() override {}
    double get_ACC(const Item*) const override { return acc; }
    double get_ACC_sides(const Item*) const override { return 1; }
    double get_ACC_total(const Item*) const override { return acc; }
    int get_range_attack(const Item*) const override { return range; }
    int get_hands_used() const override { return 1; }
    double get_aoe(const Item*) const override { return aoe; }
    std::string get_projectile_art(const Item*) const override { return ""; }
    double get_DMG(const Item*) const override { return dmg; }
    double get_DMG_sides(const Item*) const override { return 1; }
    double get_DMG_total(const Item*) const override { return dmg; }
    std::string get_DMG_type(const Item*) const override { return dmgtype; }
    double get_DEF() const override { return def; }
    double get_DEF_sides() const override { return 1; }
    double get_DEF_total() const override { return def; }
    double get_ARM() const override { return arm; }
    double get_block() const override { return block_strength; }
    double get_block_sides() const override { return 1; }
    double get_block_chance() const override { return block_chance; }
    double get_block_strength() const override { return block_strength; }
    // A damage type without an entry counts as resistance 0, so a test needs to set just the types
    // it cares about.
    double get_resist(const std::string& t) const override {
        auto it = resists.find(t);
        return it == resists.end() ? 0 : it->second;
    }
    double get_SPEED() const override { return speed; }
    double get_total_STR() const override { return STR; }
    double get_total_DEX() const override { return DEX; }
    double get_total_WIL() const override { return WIL; }
    double get_total_inflex() const override { return 0; }
    double get_total_weapon_size() const override { return weapon_size; }
    double get_total_weight() const override { return 0; }
    std::vector<Item> get_armor_list() const override { return {}; }
    const UnitType* type() const override { return kind ? &*kind : nullptr; }
    // Counts the calls and changes no figure, so a level gained in the middle of a test does not
    // shift the numbers.
    void level_up() override { ++level_ups; }
    int level_ups = 0;
};

// Records every event; the hit applies its damage and a unit below 1 HP dies, leaving
// the level lists and its tile (the trivial rules the engine runs on).
class RecordingEvents : public test::QuietEvents {
public:
    explicit RecordingEvents(Services& s) : s_(s) {}
    std::vector<std::string> calls;
    // Set to false to keep the target's HP unchanged, so that many fights can run against one unit
    // without killing it.
    bool apply_hits = true;
    // Rules that queue more records, run on each attack (a self-feeding chain).
    std::function<void(Unit&, Unit&)> on_attack_rule;

    void on_attack(Unit& a, Unit& d, const Item*, const std::string& cause) override {
        calls.push_back("attack " + a.get_name() + ">" + d.get_name() + " " + cause);
        // The attack is recorded before the rule runs, so whatever the rule causes comes after it
        // in calls. An unset rule is skipped.
        if (on_attack_rule) on_attack_rule(a, d);
    }
    // The recorded number is cut to a whole one, so 7.9 reads as hit 7, while the HP loses the
    // full value and the full value is returned. A fatal hit records its own line first and the
    // death line after it.
    double on_hit(Unit& a, Unit& d, const Item*, double hit, const std::string& cause) override {
        calls.push_back("hit " + std::to_string(static_cast<int>(hit)) + " " + cause);
        if (apply_hits) {
            d.HP -= hit;
            if (d.is_dead()) on_death(d, &a);
        }
        return hit;
    }
    void on_damage(double, const std::string&, Unit*, Unit&, const std::string&) override { calls.push_back("damage"); }
    void on_death(Unit& u, Unit*) override {
        calls.push_back("death " + u.get_name());
        // Without an open level the death is still recorded, but there are no lists or tiles to
        // update.
        if (Level* l = s_.current->level()) {
            // std::erase returns how many refs it removed, so a unit enters the dead list only if
            // it was in the living one. A second death of the same unit therefore adds no
            // duplicate.
            if (std::erase(l->Enemies, u.self)) l->Enemies_Dead.push_back(u.self);
            if (std::erase(l->Allies, u.self)) l->Allies_Dead.push_back(u.self);
            // The tile is emptied only if it still holds this unit; another unit standing there by
            // now keeps its place.
            if (Tile* t = l->get(u.residence); t && t->resident == u.self) t->resident = {};
        }
    }
    std::string message_hit(Unit& d, Unit& a, const std::string& cause) override {
        return a.get_name() + " attacks " + d.get_name() + " <- " + cause;
    }
    void dodge(Unit&, Unit&, const Item*) override { calls.push_back("dodge"); }
    void block(Unit&, Unit&, const Item*, double bs) override {
        calls.push_back("block " + std::to_string(static_cast<int>(bs)));
    }
    void shrug(Unit&, Unit&, const Item*, double arm) override {
        calls.push_back("shrug " + std::to_string(static_cast<int>(arm)));
    }
    void move(Unit& u, TileRef a, TileRef b) override {
        calls.push_back("move " + u.get_name() + " " + std::to_string(a.x) + "," + std::to_string(a.y) + ">" +
                        std::to_string(b.x) + "," + std::to_string(b.y));
        // The tile may be missing, but the residence is set in either case, so the unit's own
        // position follows the move.
        if (Tile* t = s_.current->get(b)) t->resident = u.self;
        u.residence = b;
    }
    void heal(double amount, Unit&, Unit& healed, const std::string&) override {
        calls.push_back("heal " + std::to_string(static_cast<int>(amount)) + " " + healed.get_name());
    }
    void summon(const std::string& alliance, const UnitType& type, TileRef tile, Unit&, const std::string&) override {
        calls.push_back("summon " + alliance + " " + type.title + " " + std::to_string(tile.x) + "," +
                        std::to_string(tile.y));
    }
    void teleport(Unit&, TileRef, const std::string&) override { calls.push_back("teleport"); }
    void spawn(Unit&, const std::string&) override { calls.push_back("spawn"); }
    void enter_level(Unit&, TileRef) override { calls.push_back("enter_level"); }
    void ally_gains(Unit&, const Unit&, AllyGains&) override { calls.push_back("ally_gains"); }
    // Stands in for the traits that choose a caster's damage type.
    std::function<bool(Unit&, std::string&)> dealt;
    // With no rule set it returns false and leaves the type untouched.
    bool dealt_type(Unit& caster, std::string& type) override { return dealt ? dealt(caster, type) : false; }
    void apply_buff(const Buff& b) override { calls.push_back("apply_buff " + b.name); }
    void remove_buff(Unit&, const Buff& b, const std::string&) override { calls.push_back("remove_buff " + b.name); }
    void apply_bonus(Unit*, Unit& t, const std::string& type, double, const std::string&) override {
        calls.push_back("apply_bonus " + type + " " + t.get_name());
    }
    void turn() override { calls.push_back("turn"); }

private:
    Services& s_;
};

// Stands in for the screen that shows the level: counts what it is told to redraw.
class TestLevelScreen : public ILevelScreen {
public:
    int units_updates = 0, looks = 0, bars = 0;
    std::vector<std::string> floating;
    void units_updated() override { ++units_updates; }
    void looks_changed() override { ++looks; }
    void bars_changed() override { ++bars; }
    // The tile is dropped and the colour tag is joined to the text, so tests compare a single
    // string.
    void floating_text(TileRef, const std::string& color, const std::string& text) override {
        floating.push_back(color + text);
    }
};

// A services object with an open 16x10 ground board, the doubles installed.
struct EngineWorld {
    // Must stay the first member: events is built with a reference to it, and members are built in
    // the order they are declared.
    Services s;
    RecordingEvents events{s};
    TestLevelScreen screen;
    // This pointer and the one below do not own anything; both objects belong to the services.
    Level* level = nullptr;
    LevelPlay* play = nullptr;  // the level's play state, shown by `screen`

    // A static function, because the settings are needed in the initialiser of s, before the
    // constructor body runs.
    static ServicesConfig config(uint64_t seed) {
        ServicesConfig c;
        c.seed = seed;
        c.headless = true;
        return c;
    }

    // The default seed is fixed rather than taken from the clock, so runs start from the same
    // configuration.
    explicit EngineWorld(uint64_t seed = 7) : s(config(seed)) {
        s.console.set_echo(false);
        s.events = &events;
        level = &s.current->new_level();
        for (TileRef t : level->Tile_All) {
            level->get(t)->kind = TileType::GROUND;
            level->join_ground(t);
        }
        s.game = &screen;
        play = s.current->begin_play().get();
        // The screen is installed twice, in the services and in the play state. A test without a
        // screen has to clear both.
        play->view = &screen;
        s.scheduler->is_game_active = false;  // a fresh session has one due; the tests start past it
    }

    // Puts a unit with 100 HP on the board and returns a reference to it. The tile is dereferenced
    // without a check, so x must be 0 to 15 and y 0 to 9. A side other than enemy or player lands
    // at the end of Allies.
    TestUnit& add(const std::string& name, const std::string& side, int x, int y) {
        auto u = std::make_unique<TestUnit>();
        // The pointer is taken before the move, since u is empty once the level owns the unit.
        TestUnit* raw = u.get();
        raw->name = name;
        raw->object_type = side;
        raw->services = &s;
        raw->HP = raw->HP_max = 100;
        UnitRef r = level->add_unit(std::move(u));
        raw->residence = level->tile_ref(x, y);
        level->tile(x, y)->resident = r;
        if (side == "enemy") level->Enemies.push_back(r);
        else if (side == "player") {
            // The player goes to the front of Allies, even when other allies were added earlier.
            level->Allies.insert(level->Allies.begin(), r);
            s.current->player_ref = r;
            raw->tick = 100.0;
        } else level->Allies.push_back(r);
        return *raw;
    }

    // A reference to the live log, so it shows lines added after the call; copy it to keep an
    // earlier state.
    const LogLines& log() const { return s.messages->message_array; }
};

// A plain white log line, as the records that write one carry it.
inline Action message(const std::string& text) {
    Action a;
    a.name = "add_message";
    a.color = "[color=#ffffff]";
    a.message = text;
    return a;
}

}  // namespace quelm::testing
