/*
 * Stands in for the game around a unit, so that unit rules can be tested without a running board.
 * What the unit asks is answered from plain fields that a test sets beforehand; what the unit
 * orders is stored, summed or counted and not carried out, and the test reads it afterwards. Hooks
 * held as std::function let a test supply a rule of its own where a fixed answer won't do.
 * Messages to the views pass through one outbox with a recorder attached. SheetData and the small
 * builders supply the characters, items, traits and buffs that go in.
 */
#pragma once
// A recording UnitWorld for the unit tests, and a stand-in character sheet with the
// sheet's field names.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "board/unit_common.h"
#include "board/unit_world.h"
#include "core/level.h"
#include "platform/rng.h"
#include "support/outbox_recorder.h"

namespace quelm::test {

struct FakeWorld : UnitWorld {
    Level* lv = nullptr;
    // Each world starts from the same 7, so a test's rolls repeat from run to run. It is mutable
    // because the const rng() hands out a pointer through which the generator is changed.
    mutable Rng generator{7};
    std::map<std::string, Trait> generic;        // key -> record
    std::map<std::string, double> mods;          // label -> modifier for every unit
    int auto_level_v = 1;
    double cycle = 1;
    bool detail = false, test_mode = false;
    std::string land_v = "quelm";
    int floor_v = 1;
    double glory_added = 0;
    std::vector<Action> effects;                 // in push order
    std::vector<QueueEntry> queue;
    std::vector<std::pair<std::string, std::string>> log;
    mutable std::vector<std::string> console_lines;
    int runs = 0, paused = 0, deaths = 0, spawns = 0, levelups = 0, enter = 0;
    bool glow = false;
    mutable Outbox box;  // what the views are told
    // Built from box, so it must stay declared below it: members are initialised in the order they
    // are declared.
    OutboxRecorder told{box};

    Level* level() const override { return lv; }
    Rng* rng() const override { return &generator; }
    void console(const std::string& l) const override { console_lines.push_back(l); }
    // Null for an unknown key. The pointer leads into the map itself and stays valid while other
    // records are added, since a std::map does not move its nodes.
    const Trait* generic_trait(const std::string& k) const override {
        auto it = generic.find(k);
        return it == generic.end() ? nullptr : &it->second;
    }
    int auto_level() const override { return auto_level_v; }
    double cycle_current() const override { return cycle; }
    bool log_detail() const override { return detail; }
    bool testmode() const override { return test_mode; }
    void add_glory(double g) override { glory_added += g; }
    std::string land() const override { return land_v; }
    int floor() const override { return floor_v; }
    // The unit and the environment are ignored: a label found in mods gives the same modifier to
    // whoever asks, and one that is not there gives 0.
    double stat_mod(const Unit&, const std::string& label, const UnitStatEnv&) const override {
        auto it = mods.find(label);
        return it == mods.end() ? 0 : it->second;
    }
    void add_effect(Action a) override { effects.push_back(std::move(a)); }
    void append_queue(QueueEntry e) override { queue.push_back(std::move(e)); }
    // Only counts the call. The entries stay in queue, so a test can still look at them after the
    // unit has asked for a run.
    void run_queue() override { ++runs; }
    // A balance and not a total: two pauses and one unpause leave 1, and 0 means that they
    // matched. The names passed in are not compared.
    void pause(const std::string&) override { ++paused; }
    void unpause(const std::string&) override { --paused; }
    void add_message(const std::string& c, const std::string& t) override { log.emplace_back(c, t); }
    void on_death(Unit&, Unit*) override { ++deaths; }
    void spawn(Unit&, const std::string&) override { ++spawns; }
    void levelup(Unit&) override { ++levelups; }
    void enter_level(Unit&, TileRef) override { ++enter; }
    // What a summoned ally gains; none unless a test stands in for the trait rules.
    std::function<void(Unit&, const Unit&, AllyGains&)> gains;
    // Calling an empty std::function throws, hence the check. With no hook set, the gains stay as
    // the caller filled them in; the other hooks below work the same way.
    void ally_gains(Unit& ally, const Unit& player, AllyGains& g) override {
        if (gains) gains(ally, player, g);
    }
    // The god's rescue terms, a Vigor gain's extra; the plain ones unless a test stands in.
    std::function<void(Unit&, RescueTerms&)> rescue;
    std::function<void(Unit&, VigorGain&)> vigor;
    void rescue_terms(Unit& player, RescueTerms& t) override {
        if (rescue) rescue(player, t);
    }
    void vigor_gain(Unit& player, VigorGain& g) override {
        if (vigor) vigor(player, g);
    }
    std::function<void(const Unit&, SacrificeGain&)> sacrifice;  // what a sacrifice brings beside its own
    void sacrifice_gain(const Unit& player, SacrificeGain& g) override {
        if (sacrifice) sacrifice(player, g);
    }
    void set_trait_glow() override { glow = true; }
    Outbox* outbox() const override { return &box; }

    // The title is the key, so adding the same title again replaces the earlier record. An empty
    // name falls back to the title.
    void add_generic(const std::string& title, double level = 1, const std::string& name = "") {
        Trait t;
        t.title = title;
        t.Name = name.empty() ? title : name;
        t.Level = level;
        generic[title] = t;
    }
    // Drops the first half of each logged pair and keeps the order, for tests that compare just
    // the wording.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& [c, t] : log) out.push_back(t);
        return out;
    }
};

// The character sheet's fields, as the factory reads and writes them.
struct SheetData {
    // The defaults give an unhurt level 1 character, with HP equal to HP_max, so a test sets just
    // the fields it is about.
    double HP = 100, HP_max = 100, STR = 5, DEX = 5, WIL = 5, SPEED = 8, POINTS = 3, POINTS_TRAITS = 1;
    double level = 1, xp = 0, xp_needed = 5;
    std::vector<std::string> ELEMENTS, TRAITS_UNLOCKED;
    TraitMap abilities;
    std::vector<Invoke> invokes;
    std::string title_name = "Telemachus", title_race = "Human", title_class = "Phalangite";
    Json RACE = Json::object(), God = Json::object();
    std::string sprite_skin;
    std::vector<Item> bag;
    // An empty optional is a slot with nothing in it.
    std::optional<Item> weapon_main, weapon_off, armor_head, armor_chest, armor_hands, armor_legs;
    Json score_data = Json::object();
};

// The numbers are positional: to change the weight, a test must also pass acc, dmg, range and aoe
// before it.
inline Item weapon(const std::string& title, const std::string& use, double acc = 1, double dmg = 1.5,
                   double range = 1, double aoe = 1, double weight = 1, double size = 1, double def = 5,
                   double arm = 1) {
    Item w;
    w.title = title;
    w.name = title;
    w.type = "weapon";
    set_weapon_use(w, use);
    w.acc = acc;
    w.dmg = dmg;
    w.range = range;
    w.aoe = aoe;
    w.weight = weight;
    w.size = size;
    w.def = def;
    w.arm = arm;
    return w;
}

// The title comes from the position, so "chest" gives "chest_piece", and two pieces for one
// position share title and name.
inline Item armour(const std::string& position, double arm = 0, double weight = 0, double inflex = 0) {
    Item a;
    a.title = position + "_piece";
    a.name = a.title;
    a.type = "armor";
    a.position = position;
    a.arm = arm;
    a.weight = weight;
    a.inflex = inflex;
    return a;
}

// A loose record. Unlike add_generic it enters no world, so generic_trait will not find it until a
// test stores it.
inline Trait trait(const std::string& title, double level = 1) {
    Trait t;
    t.title = title;
    t.Name = title;
    t.Level = level;
    return t;
}

inline Buff buff(const std::string& name, int64_t duration = 5, bool harmful = false) {
    Buff b;
    b.title = b.name = name;
    b.duration = duration;
    b.harmful = harmful;
    return b;
}

}  // namespace quelm::test
