/*
 * Runs one floor as a screen: it opens a fresh level, feeds the generator from the run state, then
 * turns frames, keys and clicks into play. Clicks and key commands pass the idle check before they
 * reach the play or the controller; update() then steps the engine once per frame, while
 * run_engine() steps it in a loop. What the play reports back marks the tile looks stale, and they
 * are worked out again at the next look(). The services' game pointer tells which screen is the
 * live one, so code that may run on after a level change checks it first.
 */
#include "display/level_screen.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/text.h"
#include "display/board_view.h"
#include "board/continent.h"
#include "board/enemy.h"
#include "board/player.h"
#include "core/sheet.h"
#include "display/log_panel.h"
#include "board/names.h"
#include "board/spawner.h"
#include "display/sound_director.h"
#include "display/status_bars.h"
#include "core/range_queries.h"
#include "core/data_tables.h"
#include "core/current_level.h"
#include "core/message_log.h"
#include "core/outbox.h"
#include "display/board_effects.h"
#include "display/world_map_view.h"
#include "core/paths.h"
#include "core/turn_engine.h"
#include "core/turn_scheduler.h"
#include "core/services.h"
#include "core/ui_state.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/unit.h"
#include "core/world_state.h"

namespace quelm {

namespace {

constexpr const char* kAutoLabels[] = {"tab", "gamepad_b", "gamepad_x", "mouse_right"};

bool is_auto_label(const std::string& l) {
    return std::ranges::any_of(kAutoLabels, [&](const char* a) { return l == a; });
}

}  // namespace

LevelGenInput default_level_input(GameContext& ctx) {
    Services& s = ctx.s;
    LevelGenInput in;
    if (s.tables) in.altpool = altpool_titles(s.tables->tilesets.records());
    if (s.world) {
        in.tileset = s.world->tileset.title;
        in.on_path = s.world->type == "path";
        in.is_tower = s.world->type == "tower";
        in.floor_current = static_cast<int>(std::max<int64_t>(1, s.world->Floor_Current));
        // Floors count from 1 and the top floor is never below the current one: a stored pair of 0
        // and 0 becomes 1 and 1, and floor 3 with a maximum of 2 becomes 3 and 3.
        in.floor_max = static_cast<int>(std::max<int64_t>(in.floor_current, s.world->Floor_Max));
        in.land = s.world->land;
        in.day = static_cast<int>(s.world->day);
    }
    // The map tile supplies the enemies, boss and items. Its type becomes the tileset only where
    // the run state named none, while either source alone is enough to make the floor a tower.
    if (const TileWorld* t = ctx.continent.current_tile()) {
        in.enemies = t->enemies;
        in.boss = t->boss;
        in.items = t->items;
        in.is_tower = in.is_tower || t->is_tower;
        if (in.tileset.empty()) in.tileset = t->data.type;
    }
    // Enemy kinds take the cycle's mark as they are placed; pretas follow tinted gear.
    const std::string land = in.land.empty() ? "quelm" : in.land;
    const int64_t day = in.day;
    const double cycle = s.settings ? s.settings->get_real("cycle_current") : 1.0;
    // The lambda leaves with the returned input, so land, cycle and day are held by value. The
    // kind arrives const, so the amplification is given a copy of it.
    in.amplify = [land, cycle, day](const UnitType& kind) {
        UnitType copy = kind;
        return compose_amplification(copy, land, cycle, day);
    };
    if (s.sheet) in.tint_number = s.sheet->get_tint_number();
    Services* sp = &s;
    const int64_t m = preta_multiplier(land, day, in.floor_current);
    in.make_preta = [sp, m]() -> std::optional<UnitType> {
        const UnitType* base = sp->tables ? sp->tables->enemy_table.enemy_data.find("mud_golem") : nullptr;
        if (!base) {
            sp->console.warn_once("levelgen.preta-base", "level generator: no enemy kind mud_golem to shape pretas from; pretas skipped");
            return std::nullopt;
        }
        PretaMaker maker(sp->rng, translate::damage_type_to_projectile_art);
        return maker.compose_preta(*base, m);
    };
    // A debug start without a world map: the first tier's kinds, the first tileset.
    if (in.enemies.empty() && s.tables) in.enemies = s.tables->enemy_table.get_enemies_of_tier(1, false);
    if (in.tileset.empty() && s.tables && !s.tables->tilesets.empty()) in.tileset = s.tables->tilesets.keys().front();
    return in;
}

namespace {

// A fresh level made the current one, and its play state.
std::shared_ptr<LevelPlay> open_level(Services& s) {
    s.current->new_level();
    return s.current->begin_play();
}

}  // namespace

// The delegated constructor binds setup_ by reference, so the setup has to exist before it runs;
// own_setup_ can take ownership only afterwards, once the members exist.
LevelScreen::LevelScreen(GameContext& ctx) : LevelScreen(ctx, *(new LevelSetup)) { own_setup_.reset(&setup_); }

LevelScreen::LevelScreen(GameContext& ctx, LevelSetup& setup)
    : ctx_(ctx), setup_(setup), s_(ctx.s), play_(open_level(ctx.s)), floor_(ctx.s, *play_, setup),
      controller_(ctx.s, *this, setup.controller), watching_(*ctx.s.outbox) {
    name = "Game";
    size = {static_cast<float>(kLogicalWidth), static_cast<float>(kLogicalHeight)};
    mouse_filter = MouseFilter::Pass;
    controller_.continent = &ctx.continent;

    play_->run_stats = &setup_.stats;
    play_->view = this;
    s_.game = this;
    ctx_.units.clear_game_over();
    const bool on_path = s_.world && s_.world->type == "path";
    if (on_path) play_->mark_cleared();

    view_ = &add<BoardView>(*this);
    bars_ = &add<StatusBars>();
    bars_->position = kStatusBarsRect.pos();
    bars_->source = [this] {
        BarSource b;
        Unit* p = player();
        if (!p) return b;
        b.has_player = true;
        b.HP = p->HP;
        b.HP_max = p->HP_max;
        b.tick = p->tick;
        b.speed = p->get_SPEED();
        if (const Player* pl = as_player(p)) {
            b.xp = pl->xp;
            b.xp_needed = pl->xp_needed;
            b.level = pl->level;
            b.charged_invokes = pl->get_charged_invokes();
        }
        b.tick_new = play_->tick_new;
        b.game_turn_running = s_.scheduler->is_game_active;
        b.hide_big_bar = s_.settings && s_.settings->get_bool(SettingFlag::hide_big_bar);
        return b;
    };
    log_ = &add<LogPanel>(s_);
    log_->position = {kStatusBarsRect.x, kStatusBarsRect.y + kStatusBarsRect.h + 12};
    // On the path the world map is drawn over the board (and shows the player on it).
    if (on_path) add<WorldMapView>(ctx_).z = 5;
    // Animations and floating text of this level, told by the outbox.
    effects_ = std::make_unique<BoardEffects>(s_, *this);
    effects_->play_sound = [this](const std::string& name) { ctx_.sound.new_sound(name); };
    ctx_.board = this;
    if (ctx_.decorate_level && ctx_.decorate_level(*this)) log_->visible = false;

    // A board in the setup bypasses the generator, so neither gen_input nor default_level_input is
    // asked.
    if (setup_.board) {
        floor_.build_drawn();
        return;
    }
    floor_.generate(setup_.gen_input ? setup_.gen_input(ctx_) : default_level_input(ctx_), ctx_.headless);
}

// The next level's screen may be constructed before this one goes, and by then the shared pointers
// are its own. Each is therefore cleared only while it still points here, and the current play is
// ended only if it is this screen's.
LevelScreen::~LevelScreen() {
    if (play_->view == this) play_->view = nullptr;
    if (s_.game == this) {
        s_.game = nullptr;
        if (s_.current->play() == play_.get()) s_.current->end_play();
    }
    if (ctx_.board == this) ctx_.board = nullptr;
    if (own_setup_) (void)own_setup_.release(), delete &setup_;
}

// False as soon as a newer level screen has put itself into s_.game, even though this object still
// exists.
bool LevelScreen::alive_here() const { return s_.game == this; }

Level* LevelScreen::level() const { return play_->level(); }

Unit* LevelScreen::player() const {
    Level* lv = level();
    return lv ? lv->get(s_.current->player_ref) : nullptr;
}

// ---- what the play has redrawn ----

void LevelScreen::update_game() { play_->update_units(); }

// The tiles are not worked out here, only marked stale, so several updates with no look() between
// them cost a single pass in ensure_looks(). During run_engine() the bars are likewise only noted
// as pending.
void LevelScreen::units_updated() {
    looks_dirty_ = true;
    ++board_revision_;
    s_.ui->hover.clear();
    s_.messages->mark_changed();
    if (bars_deferred_) bars_pending_ = true;
    else if (bars_) bars_->update_bars();
}

void LevelScreen::bars_changed() {
    if (bars_) {
        bars_->update_bars();
        bars_->draw_speed();
    }
}

// ---- tiles ----

const TileLook& LevelScreen::look(int x, int y) const {
    ensure_looks();
    // The cache is laid out column by column: with a height of 10, tile (2, 3) would sit at 2 * 10
    // + 3 = 23. Coordinates off the board are clamped and get the look of the nearest edge tile.
    return looks_[static_cast<size_t>(std::clamp(x, 0, kLevelWidth - 1) * kLevelHeight + std::clamp(y, 0, kLevelHeight - 1))];
}

const TileLook& LevelScreen::look(TileRef t) const { return look(t.x, t.y); }

void LevelScreen::ensure_looks() const {
    if (!looks_dirty_) return;
    looks_dirty_ = false;
    Level* lv = level();
    if (!lv) return;
    // Has to run before the loop, which reads each tile's visible flag.
    range_queries::update_visibility(*lv);
    const Unit* p = lv->get(s_.current->player_ref);
    const bool enemies_left = !lv->Enemies.empty();
    const TileRef pt = p ? p->residence : TileRef{};
    const int reach = p ? p->get_range_attack(p->weapon_main ? &*p->weapon_main : nullptr) : 0;
    for (TileRef r : lv->Tile_All) {
        const Tile& t = *lv->get(r);
        TileLook L;
        const Unit* res = lv->resident(t);
        // The first match wins, so a tile gets at most one of these marks. A pile glitters only
        // once no enemy is left, but its marker below is set regardless.
        if (t.is_wall()) {
            L.main_active = false;
        } else if (t.is_stairs()) {
            L.glitter = !enemies_left;
        } else if (p && p->is_dead() && p->residence == r) {
            L.grave = true;
        } else if (!t.pile.empty() && !enemies_left) {
            L.glitter = true;
            L.glitter_color = {255, 255, 153, 255};
        }
        L.pile_marker = !t.pile.empty();
        // With the last enemy gone the whole board counts as in sight; before that, the player's
        // own tile does even if its visible flag is off.
        const bool in_sight = !enemies_left || t.visible || r == pt;
        if (!in_sight) {
            L.dimmed = true;
            L.main_active = L.interact_active = false;
            if (res && !res->is_player()) {
                if (res->object_type == "enemy") L.resident_hidden = true;
                else L.resident_dimmed = true;
            }
        } else if (res && !res->is_player() && p) {
            L.resident_takes_mouse = true;
            if (res->object_type == "enemy") {
                // Bright red needs the main weapon's reach and an unblocked way to the enemy. An
                // ally's bright yellow goes by range_move alone; that check is not given the
                // level, so obstacles play no part.
                const bool hit = range_queries::tile_is_in_range_unblocked(*lv, pt, r, reach);
                L.resident_tint = hit ? Color{255, 0, 0, 255} : Color{204, 128, 128, 255};
            } else {
                const bool near = range_queries::tile_is_in_range(pt, r, p->range_move);
                L.resident_tint = near ? Color{255, 255, 0, 255} : Color{204, 204, 128, 255};
            }
        }
        looks_[static_cast<size_t>(t.x * kLevelHeight + t.y)] = L;
    }
}

bool LevelScreen::takes_mouse(TileRef tile, bool interact) const {
    // This cannot be left to look(), which clamps: a tile off the board would get the answer of an
    // edge tile.
    if (!level() || !level()->get(tile)) return false;
    const TileLook& L = look(tile);
    return interact ? L.interact_active : L.main_active;
}

// Clicks, key commands and the weapon key all ask this first. One failed condition drops the
// input; nothing is queued for later.
bool LevelScreen::board_idle() const {
    const Unit* p = player();
    const bool won = s_.world && s_.world->victorious;
    const LevelPlay& play = *play_;
    return alive_here() && floor_.finished() && p && !p->is_dead() && !won && !play.paused && !s_.engine->PAUSED() &&
           !s_.engine->ACTIVE && !play.leveling_up;
}

void LevelScreen::tile_clicked(TileRef tile, bool interact) {
    s_.console.info(interact ? "Button INTERACT pressed" : "Button pressed");
    if (!board_idle() || !takes_mouse(tile, interact)) return;
    Unit* p = player();
    const Tile* t = level()->get(tile);
    if (p->residence == tile && t->is_stairs()) tile_enter(tile);
    else tile_pressed(tile, interact);
}

void LevelScreen::unit_clicked(UnitRef unit) {
    Level* lv = level();
    Unit* u = lv ? lv->get(unit) : nullptr;
    if (!u || !board_idle()) return;
    if (u->is_player()) return tile_clicked(u->residence, false);
    if (!look(u->residence).resident_takes_mouse) return;
    controller_.press_unit(*u);
}

// Does not ask board_idle() itself; the key handler does so before calling. The player is updated
// before update_game(), so what is redrawn already follows the new main weapon.
void LevelScreen::swap_weapons() {
    Unit* p = player();
    if (!p) return;
    play("Click");
    std::swap(p->weapon_main, p->weapon_off);
    p->update();
    update_game();
}

// The text is kept twice: floating_ holds what is on show and ages by frame, floating_log_ holds
// what state() has yet to report.
void LevelScreen::add_floating(TileRef tile, const std::string& color, const std::string& text) {
    floating_.push_back({color + text, tile, 75});
    floating_log_.push_back(color + text);
}

void LevelScreen::play(const std::string& sound) {
    sounds_.push_back(sound);
    ctx_.sound.new_sound(sound);
}

// ---- commands ----

void LevelScreen::command(const std::string& label) {
    if (!board_idle()) return;
    // On the path the keys drive the world map like its own Enter button: the map reads the
    // run first (the player may have been placed since its last frame), and an entered tile
    // starts its place.
    if (!is_auto_label(label) && s_.world && s_.world->type == "path") {
        map_command(ctx_, label);
        return;
    }
    if (is_auto_label(label)) controller_.autoattack();
    else controller_.move(label);
}

void LevelScreen::repeat_tick(const std::function<bool(const std::string&)>& held) {
    std::string label;
    for (const char* a : kAutoLabels)
        if (label.empty() && held(a)) label = a;
    if (label.empty() && virt_mouse_right) label = "mouse_right";
    if (label.empty() && held("pass")) {
        Level* lv = level();
        if (!lv || lv->Enemies.empty()) return;  // neither grows nor resets
        label = "pass";
    }
    if (label.empty()) {
        auto_buffer = 0;
        return;
    }
    // The count stops at kHoldTicks, 15. At the default interval of 0.05 s a key is held about
    // 0.75 s before its first repeat; from then on the command goes out on every timeout, about 20
    // a second.
    auto_buffer = std::min(auto_buffer + 1, kHoldTicks);
    if (auto_buffer < kHoldTicks) return;
    Unit* p = player();
    // Auto-play holds back below a fifth of full life: with HP_max 50 it still acts at 10 but not
    // at 9. The count is kept, so a key still held resumes at once when life returns.
    if (p && p->HP >= kAutoLifeShare * p->HP_max) command(label);
}

void LevelScreen::input(InputEvent& ev) {
    if (ev.kind == InputEvent::Kind::MouseButton || ev.action.empty() || !ev.pressed) return;
    static constexpr const char* kBoardActions[] = {"up",   "down",  "left", "right",  "upleft",     "upright",
                                                    "downleft", "downright", "pass", "enter", "tab", "mouse_right",
                                                    "gamepad_b", "gamepad_x"};
    for (const char* a : kBoardActions) {
        if (ev.action != a) continue;
        // Consumed before command() asks whether the board is idle, so a board key pressed at a
        // busy moment is swallowed and not passed on.
        ev.consume();
        command(ev.action);
        return;
    }
    if (ev.action == "5") {
        ev.consume();
        if (board_idle()) swap_weapons();
    }
}

void LevelScreen::update(double dt) {
    if (floor_.stepping()) {
        gen_clock_ += dt;
        // A long frame catches up on missed timeouts: 0.035 s at an interval of 0.01 gives three
        // steps, and the remainder stays in the clock for the next frame.
        while (gen_clock_ >= setup_.generate_interval && !floor_.finished()) {
            gen_clock_ -= setup_.generate_interval;
            floor_.step();
        }
    }
    for (FloatingText& f : floating_) --f.frames_left;
    std::erase_if(floating_, [](const FloatingText& f) { return f.frames_left <= 0; });
    if (!floor_.finished() || !alive_here()) return;
    repeat_clock_ += dt;
    while (repeat_clock_ >= setup_.repeat_interval) {
        repeat_clock_ -= setup_.repeat_interval;
        SceneTree* t = tree();
        repeat_tick([t](const std::string& a) { return t && t->input().is_action_pressed(a); });
        // The repeated command may have led to another level, and the timeouts still due must not
        // act on this one.
        if (!alive_here()) return;
    }
    // A command repeated above can start the engine, whose first step is then taken in this same
    // frame.
    if (s_.engine->ACTIVE && !s_.engine->PAUSED()) s_.engine->step_once();
    if (alive_here()) drain_outbox(ctx_);
}

int64_t LevelScreen::run_engine(const std::function<bool()>& stop) {
    // Enough for one drain to stay far below what the outbox keeps between two reads.
    constexpr int64_t kStepsPerDrain = 256;
    int64_t steps = 0;
    bars_deferred_ = true;
    // Every condition is asked again before each step, because a step can pause the engine, end
    // its activity or leave the level. The stop function is asked only after a step, so an active,
    // unpaused engine takes at least one.
    while (floor_.finished() && alive_here() && s_.engine->ACTIVE && !s_.engine->PAUSED()) {
        s_.engine->step_once();
        ++steps;
        if (steps % kStepsPerDrain == 0 && alive_here()) drain_outbox(ctx_);
        if (stop && stop()) break;
    }
    bars_deferred_ = false;
    if (std::exchange(bars_pending_, false) && bars_) bars_->update_bars();
    if (alive_here()) drain_outbox(ctx_);
    return steps;
}

void LevelScreen::show(const OutboxEvent& e) {
    using K = OutboxEvent::Kind;
    if (e.kind == K::slide || e.kind == K::snap || e.kind == K::wobble) {
        if (view_) view_->follow(e);
    } else if (effects_) {
        effects_->show(e);
    }
}

// ---- scripted play ----

bool LevelScreen::waiting_for_player() const {
    if (!alive_here()) return false;
    if (!floor_.finished()) return false;
    const Unit* p = player();
    // A missing or dead player counts as waiting whatever the engine does, so a script that waits
    // for this answer is not left waiting for a turn that cannot come.
    if (!p || p->is_dead()) return true;
    return !s_.engine->ACTIVE && !s_.engine->PAUSED() && !play_->paused;
}

namespace {
Json buffs_json(const Unit& u) {
    Json out = Json::array();
    for (const Buff& b : u.Buffs) out.push_back(Json{{"name", b.name}, {"duration", b.duration}});
    return out;
}
}  // namespace

// Although const, this reading empties what it reports: floating texts and sounds are cleared at
// the end, so a second call gives only what came since.
void LevelScreen::state(Json& out) const {
    out["turn"] = play_->turn_number();
    out["floor"] = s_.world ? s_.world->Floor_Current : 0;
    out["cleared"] = play_->floor_cleared();
    Level* lv = level();
    if (const Unit* p = player()) {
        Json pj = Json::object();
        pj["hp"] = p->HP;
        pj["hp_max"] = p->HP_max;
        pj["x"] = p->residence.x;
        pj["y"] = p->residence.y;
        const Player* pl = as_player(p);
        pj["level"] = pl ? pl->level : 1;
        pj["xp"] = pl ? pl->xp : 0.0;
        pj["charged_invokes"] = pl ? pl->get_charged_invokes() : 0;
        pj["buffs"] = buffs_json(*p);
        out["player"] = pj;
    } else {
        out["player"] = nullptr;
    }
    Json units = Json::array();
    if (lv) {
        auto add = [&](UnitRef r) {
            const Unit* u = lv->get(r);
            if (!u || u->is_player() || u->is_dead()) return;
            Json j = Json::object();
            j["kind"] = u->type() ? u->type()->title : u->get_name();
            j["side"] = u->object_type;
            j["hp"] = u->HP;
            j["x"] = u->residence.x;
            j["y"] = u->residence.y;
            j["buffs"] = buffs_json(*u);
            units.push_back(j);
        };
        for (UnitRef r : lv->Allies) add(r);
        for (UnitRef r : lv->Enemies) add(r);
        Json rows = Json::array();
        for (const std::string& row : level_rows(*lv)) rows.push_back(row);
        out["tiles"] = rows;
    }
    out["units"] = units;
    // Has to come before the lists are gathered: draining passes pending events to the effects,
    // whose texts take_floating() then hands over.
    drain_outbox(ctx_);  // what the last commands showed, before the frame does
    Json fl = Json::array(), so = Json::array();
    for (const std::string& f : floating_log_) fl.push_back(f);
    if (effects_)
        for (const std::string& f : effects_->take_floating()) fl.push_back(f);
    for (const std::string& n : sounds_) so.push_back(n);
    out["floating"] = fl;
    out["sounds"] = so;
    floating_log_.clear();
    sounds_.clear();
}

std::unique_ptr<Screen> make_level_screen(GameContext& ctx) { return std::make_unique<LevelScreen>(ctx); }

std::unique_ptr<Screen> make_level_screen(GameContext& ctx, LevelSetup& setup) {
    return std::make_unique<LevelScreen>(ctx, setup);
}

ScreenBuilder level_screen_builder(LevelSetup& setup) {
    // Each screen made here refers to the same setup, so its hooks and its stats object serve one
    // level after another.
    return [&setup](GameContext& ctx) { return make_level_screen(ctx, setup); };
}

}  // namespace quelm
