/*
 * Runs level screens without a window and lets a test step them frame by frame. LevelWorld points
 * the services at its own rules and screen switcher, then `start()` asks the switcher for "game",
 * which hangs a new level screen on the tree. Stepping the tree drives the screen and through it
 * the engine, whose events land in PlainRules; these edit the level's lists and tiles and log the
 * moves. All parts share one Services, and player numbers have to be set before the player is
 * made. `drawn()` supplies a level plan from text rows.
 */
#pragma once
// A headless run for the level-screen tests: the test data pack, plain units (numbers
// only) and plain rules (moves, hits, deaths), the board queries installed in the engine,
// and a screen switcher that builds a new level screen on every "new_level".
#include <memory>
#include <string>
#include <vector>

#include "board/continent.h"
#include "display/level_screen.h"
#include "board/unit_world.h"
#include "display/sound_director.h"
#include "core/engine_wiring.h"
#include "core/range_queries.h"
#include "core/data_tables.h"
#include "core/current_level.h"
#include "core/level.h"
#include "core/message_log.h"
#include "core/paths.h"
#include "core/turn_engine.h"
#include "core/turn_scheduler.h"
#include "core/outbox.h"
#include "core/services.h"
#include "core/unit_decisions.h"
#include "core/world_state.h"
#include "platform/node.h"
#include "support/board_fixture.h"
#include "support/quiet_events.h"
#include "support/test_game.h"

namespace quelm::testlevel {

using test::TestUnit;

// Moves, hits and deaths; everything else does nothing.
class PlainRules : public test::QuietEvents {
public:
    explicit PlainRules(Services& s) : s_(s) {}
    // What the rules were asked to do, in order, for tests to compare; a move reads like "Hero
    // 3,4>4,4".
    std::vector<std::string> turns, moves;

    // Life is not held at zero and the whole hit is returned: 15 against 10 life leaves -5 and
    // returns 15. Death is handled here, before the call returns.
    double on_hit(Unit& a, Unit& d, const Item*, double hit, const std::string&) override {
        d.HP -= hit;
        s_.messages->add_message("[color=#ff8080]", a.get_name() + " hits " + d.get_name());
        if (d.is_dead()) on_death(d, &a);
        return hit;
    }
    void on_death(Unit& u, Unit*) override {
        Level* l = s_.current->level();
        if (!l) return;
        s_.messages->add_message("[color=#ff0000]", u.get_name() + " dies");
        // `std::erase` returns how many entries it removed, so a unit reported dead twice enters
        // the dead list once. The player stays among the allies and on its tile.
        if (std::erase(l->Enemies, u.self)) l->Enemies_Dead.push_back(u.self);
        if (!u.is_player() && std::erase(l->Allies, u.self)) l->Allies_Dead.push_back(u.self);
        if (!u.is_player()) l->vacate(u.self);
    }
    std::string message_hit(Unit& d, Unit& a, const std::string&) override { return a.get_name() + " attacks " + d.get_name(); }
    void move(Unit& u, TileRef a, TileRef b) override {
        Level* l = s_.current->level();
        // Logged ahead of the checks, so a move to the same tile, or with no level, still appears
        // in `moves`.
        moves.push_back(u.get_name() + " " + std::to_string(a.x) + "," + std::to_string(a.y) + ">" + std::to_string(b.x) +
                        "," + std::to_string(b.y));
        if (!l || a == b) return;
        // The old tile is emptied only if this unit is still its resident, so another unit already
        // recorded there is not wiped out.
        if (Tile* t = l->get(a); t && t->resident == u.self) t->resident = {};
        if (Tile* t = l->get(b)) t->resident = u.self;
        u.residence = b;
        s_.outbox->slide(u.self, tile_position(a), tile_position(b));
    }
    void enter_level(Unit&, TileRef) override { s_.engine->run_queue(); }
    void remove_buff(Unit& u, const Buff& b, const std::string&) override {
        std::erase_if(u.Buffs, [&](const Buff& x) { return x.name == b.name; });
    }
    void turn() override { turns.push_back("turn"); }

private:
    Services& s_;
};

// Builds a new level screen when asked; the old one goes at the end of the frame.
class Switcher : public IScreens {
public:
    Switcher(Services& s, GameContext& ctx, LevelSetup& setup) : s_(s), ctx_(ctx), setup_(setup) {}
    LevelScreen* current = nullptr;
    int builds = 0;
    void transition(const std::string& label) override { new_screen(label); }
    // Tears down first, whatever the label; anything but "game" then leaves `current` null. The
    // old screen is only queued for freeing, because the request can come from inside its own
    // update.
    void new_screen(const std::string& label) override {
        s_.scheduler->clear();
        if (current) current->queue_free();
        current = nullptr;
        s_.game = nullptr;
        s_.current->end_play();
        if (label != "game") return;
        ++builds;
        // The tree's root holds the screen; `current` merely points at it.
        current = static_cast<LevelScreen*>(&ctx_.tree.root().add_child(make_level_screen(ctx_, setup_)));
    }

private:
    Services& s_;
    GameContext& ctx_;
    LevelSetup& setup_;
};

// A whole headless run of level screens.
struct LevelWorld {
    // Members are built in the order declared, and later ones take earlier ones: `s` comes from
    // `game`, `continent` uses `s.console`, and `ctx` and `screens` refer to what stands above
    // them. Keep that order.
    TestGameHarness game;
    Services& s;
    PlainRules rules{s};
    SceneTree tree;
    Continent continent{s.console, WorldCatalog{}};
    SoundDirector sound{nullptr};
    Node overlay;
    UnitWorld no_units;
    GameContext ctx{s, tree, continent, sound, overlay, no_units, "", true};
    LevelSetup setup;
    Switcher screens{s, ctx, setup};
    std::vector<Item> bag;
    double player_hp = 200, player_acc = 3, player_dmg = 3;
    int64_t frames = 0;  // counted by whoever steps them

    // Static because the constructor calls it while `game`, the first member, is still being
    // built.
    static TestGameOptions options(uint64_t seed) {
        TestGameOptions o;
        o.seed = seed;
        return o;
    }

    explicit LevelWorld(uint64_t seed = 12345) : game(options(seed)), s(game.services()) {
        s.console.set_echo(false);
        // The services keep bare addresses of members of this object, so a LevelWorld has to stay
        // where it was built.
        s.events = &rules;
        s.screens = &screens;
        install_engine_hooks(s);
        s.world->type = "land";
        s.world->Floor_Current = 1;
        s.world->Floor_Max = 100000;
        // Falls back to the first tileset in the tables, and with none at all leaves the world's
        // tileset as it was.
        if (const Tileset* t = s.tables->tilesets.find("Trod")) s.world->tileset = *t;
        else if (!s.tables->tilesets.empty()) s.world->tileset = *s.tables->tilesets.begin();
        // The numbers are read when a player is made, so a test can change them up to that point.
        // Each new Hero has full life but shares the one `bag`, so items outlast a change of
        // screen.
        setup.units.make_player = [this](Services&) {
            auto u = std::make_unique<TestUnit>();
            u->name = "Hero";
            u->HP = u->HP_max = player_hp;
            u->acc = player_acc;
            u->dmg = player_dmg;
            u->def = 1;
            u->speed = 10;
            u->tick = 100;
            u->bag = &bag;
            return std::unique_ptr<Unit>(std::move(u));
        };
        setup.units.make_enemy = [](Services&, const UnitType& t) {
            auto u = std::make_unique<KindUnit>(t);
            return std::unique_ptr<Unit>(std::move(u));
        };
    }

    // A unit that keeps its kind (the state's "kind").
    class KindUnit : public TestUnit {
    public:
        // Keeps its own copy of the type, so the pointer from `type()` stays good as long as the
        // unit lives. Life, speed and range are raised to at least 1: a range of 0.5 is cut to 0
        // and becomes 1, while 2.7 becomes 2.
        explicit KindUnit(const UnitType& t) : kind_(t) {
            name = t.name;
            HP = HP_max = std::max(1.0, t.hp);
            speed = std::max(1.0, t.speed);
            acc = 1;
            dmg = 1;
            def = 1;
            range_attack = std::max(1, static_cast<int>(t.range_attack));
        }
        const UnitType* type() const override { return &kind_; }

    private:
        UnitType kind_;
    };

    LevelScreen& start() {
        screens.new_screen("game");
        return *screens.current;
    }
    LevelScreen* screen() { return screens.current; }
    // Dereferences without a check, so call it only while a level exists, normally after
    // `start()`.
    Level& level() { return *s.current->level(); }
    Unit* player() { return s.current->player(); }

    // One frame: the tree steps (the screen steps the engine), then the frees.
    void frame(double dt = 1.0 / 60.0) {
        // Frees come after the step, so a node that queues itself for freeing is not destroyed
        // while its own update is running.
        tree.update(dt);
        tree.flush_frees();
    }
    // Frames until the screen waits for the player (or max frames).
    int settle(int max = 5000) {
        // Returns the number of frames stepped, 0 if the screen already waits. The screen is
        // fetched anew each round, since a step can replace it or leave none.
        int n = 0;
        while (n < max && !(screen() && screen()->waiting_for_player())) {
            frame();
            ++n;
        }
        return n;
    }
};

// A hand-drawn board for the level screen (see BoardFixture for the characters): the
// player '@' is placed from the plan; enemies A-Z become kinds named by their letter.
inline std::function<LevelPlan(Level&, Rng&)> drawn(std::vector<std::string> rows) {
    // `rows` is captured by value because the returned function outlives the argument.
    return [rows](Level& lv, Rng& rng) {
        LevelPlan plan;
        // Tiles outside the rows, which may be smaller than the level, stay undrawn.
        for (TileRef r : lv.Tile_All) lv.get(r)->drawn = false;
        for (size_t y = 0; y < rows.size(); ++y)
            for (size_t x = 0; x < rows[y].size(); ++x) {
                const char c = rows[y][x];
                Tile& t = *lv.tile(static_cast<int>(x), static_cast<int>(y));
                // '#' and a space both make walls, but only the space is left undrawn. '@' and
                // letters stand on ground.
                t.kind = (c == '#' || c == ' ') ? TileType::WALL : c == '>' ? TileType::STAIRS : TileType::GROUND;
                t.drawn = c != ' ';
                TileRef ref = lv.tile_ref(static_cast<int>(x), static_cast<int>(y));
                if (c == '@') plan.player_start = ref;
                if (c == '>') plan.stairs = ref;
                if (c >= 'A' && c <= 'Z') {
                    UnitType k;
                    k.title = k.name = std::string(1, c);
                    k.hp = 10;
                    k.speed = 5;
                    plan.units.push_back(UnitSpawn{k, ref, SpawnKind::Regular});
                }
            }
        // Linking, tile creation and the path grid wait until the kinds are set, as they work from
        // the finished board.
        lv.link_neighbours();
        for (TileRef r : lv.Tile_All)
            if (lv.get(r)->is_wall()) lv.create_tile(r, "Trod", rng);
        for (int y = 0; y < kLevelHeight; ++y)
            for (int x = 0; x < kLevelWidth; ++x)
                if (lv.tile(x, y)->is_ground()) lv.create_tile(lv.tile_ref(x, y), "Trod", rng);
        lv.astar.build_for_play(lv);
        plan.enemy_placed = true;
        return plan;
    };
}

}  // namespace quelm::testlevel
