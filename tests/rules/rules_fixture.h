/*
 * A test draws a board, sets fields on its units, calls a rule through kit() and compares what was
 * recorded. The ports replaced here, the invokes and the display end in lists held by the fixture,
 * so a spawn or a victory becomes a line to compare and not a change to the game. Effects that
 * rules queue stay in the engine until drain() runs them. The level owns the units, and the
 * fixture keeps plain pointers to them by letter.
 */
#pragma once
// A headless game with the real routers installed: the shipped data tables, a level
// drawn in ASCII, units whose update raises their death as the game's units do, and
// recorders for the charges, pictures, experience and end-of-run calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data_tables.h"
#include "core/current_level.h"
#include "core/interfaces.h"
#include "core/level.h"
#include "core/message_log.h"
#include "core/turn_engine.h"
#include "core/action_dispatch.h"
#include "core/services.h"
#include "core/settings.h"
#include "core/sheet.h"
#include "core/world_state.h"
#include "rules/event_routers.h"
#include "support/outbox_recorder.h"
#include "support/test_game.h"

namespace quelm::rules_test {

// Stats are fields a test sets or fixed constants, and the getters return them whatever item is
// passed, so expected numbers follow from the fields alone. update_traits() does nothing, so
// traits put in by add_trait() stay as they were set.
class RuleUnit : public Unit {
public:
    std::string name = "Rat";
    double acc = 50, dmg = 40, def = 1, block_chance = 0, block_strength = 0, speed = 10, inflex = 1, weight = 0;
    int hands = 1, range = 1;
    std::string dmgtype = "slash";
    Resists resists;
    std::optional<UnitType> kind;
    bool died = false;
    int updates = 0;

    // The title is the key, so a second call with the same title replaces the first trait.
    void add_trait(const std::string& title, double level = 1, const std::string& display = "") {
        Trait t;
        t.title = title;
        t.Name = display.empty() ? title : display;
        t.Level = level;
        trait_memory[title] = t;
    }

    void update() override {
        ++updates;
        if (HP < 1 && !died) die();
    }
    void update_damage() override {}
    void die() override {
        Level* l = services->current->level();
        const bool listed = l && (l->in_enemies(self) || l->in_allies(self));
        // A unit already taken off both side lists raises no death, while the player does so
        // whether listed or not. On this exit died stays false.
        if (!is_player() && !listed) return;
        // Set before on_death(), because a rule run from there may update this unit again, and
        // update() would then enter die() a second time.
        died = true;
        if (services->events) services->events->on_death(*this, services->current->get(event_killer));
    }
    void buffs_tick() override {
        // Expired buffs go before the countdown, so a buff with duration 1 drops to 0 on this
        // tick, stays on the unit until the next one and is removed then.
        std::erase_if(Buffs, [](const Buff& b) { return b.duration <= 0; });
        for (Buff& b : Buffs) b.duration -= 1;
    }
    std::string get_name() const override { return name; }
    // Allies get the colour tags too, so an expected log line built from this name has to contain
    // them.
    std::string get_name_color() const override { return is_player() ? name : "[color=#ff0000]" + name + "[/color]"; }
    std::string get_killer_name() const override { return name; }
    void update_traits() override {}
    double get_ACC(const Item*) const override { return acc; }
    double get_ACC_sides(const Item*) const override { return 1; }
    double get_ACC_total(const Item*) const override { return acc; }
    int get_range_attack(const Item*) const override { return range; }
    int get_hands_used() const override { return hands; }
    double get_aoe(const Item*) const override { return 1; }
    std::string get_projectile_art(const Item*) const override { return ""; }
    double get_DMG(const Item*) const override { return dmg; }
    double get_DMG_sides(const Item*) const override { return 1; }
    double get_DMG_total(const Item*) const override { return dmg; }
    std::string get_DMG_type(const Item*) const override { return dmgtype; }
    double get_DEF() const override { return def; }
    double get_DEF_sides() const override { return 1; }
    double get_DEF_total() const override { return def; }
    double get_ARM() const override { return ARM; }
    double get_block() const override { return block_strength; }
    double get_block_sides() const override { return 1; }
    double get_block_chance() const override { return block_chance; }
    double get_block_strength() const override { return block_strength; }
    double get_resist(const std::string& t) const override {
        auto it = resists.find(t);
        return it == resists.end() ? 0 : it->second;
    }
    double get_SPEED() const override { return speed; }
    double get_total_STR() const override { return STR; }
    double get_total_DEX() const override { return DEX; }
    double get_total_WIL() const override { return WIL; }
    double get_total_inflex() const override { return inflex; }
    double get_total_weapon_size() const override { return 0; }
    double get_total_weight() const override { return weight; }
    std::vector<Item> get_armor_list() const override { return {}; }
    const UnitType* type() const override { return kind ? &*kind : nullptr; }
};

class RecordingInvokes : public IInvokes {
public:
    std::vector<std::string> calls;  // "+label" for a recharge, "-label" for a loss
    void recharge(const std::string& l) override { calls.push_back("+" + l); }
    void lose_charge(const std::string& l) override { calls.push_back("-" + l); }
    // Marked apart from an ordinary loss, so a test can tell which of the two a rule asked for.
    void force_lose_charge(const std::string& l) override { calls.push_back("!" + l); }
    void cast(const std::string& key, const std::string&) override { calls.push_back("*" + key); }
};

class RulesTest : public TestGame {
protected:
    TestGameOptions options() const override {
        TestGameOptions o;
        o.data_dir = test_data_dir() + "/../../data";  // the shipped tables
        return o;
    }

    // The order matters: the base class sets up the services, and the routers must exist before
    // their address is handed to the services and their ports are filled.
    void SetUp() override {
        TestGame::SetUp();
        Services& s = services();
        s.settings->set("floating_text", true);
        level = &s.current->new_level();
        events = std::make_unique<EventRouters>(s);
        s.events = events.get();
        s.invokes = &invokes;
        s.display = &display;
        RulePorts& p = events->ports;
        told = std::make_unique<test::OutboxRecorder>(*s.outbox);
        p.gain_xp = [this](Unit&, double a) { xp.push_back(a); };
        p.death_popup = [this](Unit&, const std::string& t) { ends.push_back(t); };
        p.change_to_void = [this] { ends.push_back("void"); };
        p.victory_feats = [this] { ends.push_back("feats"); };
        // Records the request and places nothing, so the board keeps its units. A Rat for side
        // "ally" at column 3, row 2 reads "ally Rat 3,2".
        p.spawn_unit = [this](const std::string& side, const UnitType& k, TileRef t, Unit&, const std::string&) {
            spawned.push_back(side + " " + k.title + " " + std::to_string(t.x) + "," + std::to_string(t.y));
        };
        s.sheet->ensure_score_counters();
    }

    // Rows of the board: '.' ground, '#' wall, '@' the player, a-z allies, A-Z enemies.
    void draw(const std::vector<std::string>& rows) {
        for (int y = 0; y < int(rows.size()); ++y)
            for (int x = 0; x < int(rows[y].size()); ++x) {
                const char c = rows[y][x];
                if (c == '#' || c == ' ') continue;
                Tile* t = level->tile(x, y);
                t->kind = TileType::GROUND;
                level->join_ground(t->ref.is_none() ? level->tile_ref(x, y) : t->ref);
                if (c == '.') continue;
                const std::string side = c == '@' ? "player" : (c >= 'a' && c <= 'z') ? "ally" : "enemy";
                // One unit is kept per character, so a letter drawn twice adds two units and u()
                // finds the later one. With rows "@A.B" and "a...", A stands at 1,0 and a at 0,1.
                units[c] = &add(std::string(1, c), side, x, y);
            }
        level->link_neighbours();
    }

    RuleUnit& add(const std::string& name, const std::string& side, int x, int y) {
        auto u = std::make_unique<RuleUnit>();
        RuleUnit* raw = u.get();
        raw->name = name;
        raw->object_type = side;
        raw->services = &services();
        raw->HP = raw->HP_max = 100;
        // The level takes ownership here. raw stays usable because moving the unique_ptr does not
        // move the unit itself.
        UnitRef r = level->add_unit(std::move(u));
        raw->self = r;
        raw->residence = level->tile_ref(x, y);
        level->tile(x, y)->resident = r;
        if (side == "enemy") level->Enemies.push_back(r);
        else if (side == "player") {
            // The player goes to the front of Allies even when allies were drawn before it.
            level->Allies.insert(level->Allies.begin(), r);
            services().current->player_ref = r;
        } else level->Allies.push_back(r);
        return *raw;
    }
    // Throws std::out_of_range for a letter that was not drawn. Units made by calling add()
    // directly are not in the map, so keep the reference it returns.
    RuleUnit& u(char c) { return *units.at(c); }

    RuleKit& kit() { return events->kit; }
    const LogLines& log() { return services().messages->message_array; }
    std::string last_line() { return log().empty() ? std::string() : log().back(); }
    bool logged(const std::string& line) {
        return std::find(log().begin(), log().end(), line) != log().end();
    }
    std::vector<std::string> queued() {
        std::vector<std::string> out;
        for (const Action& a : services().engine->queue_effects) out.push_back(a.name + " " + a.msg);
        return out;
    }
    // Runs the effect queue dry (the engine's step, one record after another).
    void drain(int cap = 1000) {
        // An effect may queue further effects, and the cap ends a chain that would never run dry.
        // Whatever is left then stays in the queue.
        for (int i = 0; i < cap && !services().engine->queue_effects.empty(); ++i) {
            // Copied and popped before it runs, since running it can change the queue.
            Action a = services().engine->queue_effects.front();
            services().engine->queue_effects.pop_front();
            ActionDispatch::check(services(), a);
        }
    }
    // Builds the buff without attaching it; the caller adds it to the target's Buffs. The title
    // must exist in the tables, because the lookup result is dereferenced.
    Buff buff(const std::string& title, Unit& target, Unit& source, int64_t duration) {
        Buff b = *services().tables->buff(title);
        b.target = target.self;
        b.source = source.self;
        b.duration = duration;
        return b;
    }
    int64_t score(const std::string& key) { return services().sheet->score_int(key); }

    Level* level = nullptr;
    std::unique_ptr<EventRouters> events;
    RecordingInvokes invokes;
    // Pop-ups the rules open, by type ("intro Rat", "tab", "item Club").
    struct RecordingDisplay : IDisplay {
        std::vector<std::string> shown;
        void spawn_display(const Json&, const std::string& type) override { shown.push_back(type); }
        void spawn_display_unit(const UnitType& k, const std::string& type) override {
            shown.push_back(type + " " + k.title);
        }
        void spawn_display_item(const Item& i) override { shown.push_back("item " + i.name); }
        void unit_kinds_changed() override {}
    } display;
    std::map<char, RuleUnit*> units;
    // What the board was told: its one-shot animations and floating texts.
    std::unique_ptr<test::OutboxRecorder> told;
    // Both views are given told while it is still empty, and SetUp() fills it later. told has to
    // stay declared above them.
    test::OutboxLines pictures{told, OutboxEvent::Kind::animation, test::picture_line};
    test::OutboxLines popups{told, OutboxEvent::Kind::floating_text, test::floating_line};
    // ends holds death pop-up types, "void" and "feats" together, in the order the rules raised
    // them.
    std::vector<std::string> ends, spawned;
    std::vector<double> xp;
};

}  // namespace quelm::rules_test
