/*
 * Wires the game together: the constructor builds the parts, lends pointers to them to the
 * services and fills the runtime's hooks. prepare must follow before a screen is built, since it
 * registers the screens; show_first then puts up the first one. After that the frame hook drives
 * frame, which drains the outbox, updates the sound and carries out a pending screen change. A
 * request for a screen enters through start_transition and comes back, from the veil or from the
 * next frame, as a call of new_screen on the root. The screen shown is held through the handle
 * current_, while the node layer owns it.
 */
#include "app/game_app.h"

#include <algorithm>
#include <cstdlib>

#include "board/continent.h"
#include "display/outbox_drain.h"
#include "board/services_unit_world.h"
#include "display/sound_director.h"
#include "board/tile_world.h"
#include "display/transition.h"
#include "board/world_catalog.h"
#include "display/world_map_view.h"
#include "core/data_tables.h"
#include "core/effect_primitives.h"
#include "core/current_level.h"
#include "core/level_play.h"
#include "core/message_log.h"
#include "core/outbox.h"
#include "core/world_state.h"
#include "app/level_decor.h"
#include "app/play_state.h"
#include "display/world_map_view.h"
#include "menus/poems.h"
#include "menus/run_end_flow.h"
#include "menus/run_end_panel.h"
#include "display/auto_level_button.h"
#include "display/options_menu.h"
#include "display/hud.h"
#include "board/invokes.h"
#include "platform/files.h"
#include "platform/rich_text.h"
#include "menus/graveyard.h"
#include "menus/save_run.h"
#include "platform/sound.h"
#include "rules/board_ports.h"
#include "rules/event_routers.h"
#include "windows/character_windows.h"
#include "windows/older_inventory.h"
#include "menus/older_creation_screen.h"
#include "core/turn_scheduler.h"
#include "core/ui_state.h"

namespace quelm {

std::string default_data_dir() {
    // A variable that is set but empty counts as unset, so the fallback below applies to it too.
    if (const char* d = std::getenv("QUELM_DATA_DIR"); d && *d) return d;
    return join_path(QUELM_SOURCE_DIR, "data");
}

namespace {

// Nothing in the subtree still fades, plays or counts down.
bool settled(const Node& n) {
    // One moving node or pending deadline anywhere in the subtree makes the whole answer false.
    if (n.is_animating() || n.next_deadline()) return false;
    for (const auto& c : n.children())
        if (!settled(*c)) return false;
    return true;
}

// A pop-up, the level-up window or a menu over the board holds the engine until the player
// answers it: once it takes keys (its opening delay and fade are over) the game waits for
// the player.
bool modal_awaits_answer(const Hud& hud) {
    // The topmost thing decides alone: while a pop-up is still fading in, the answer is false even
    // if a window under it has settled. A pop-up on its way out is passed over.
    if (const Node* p = hud.popup_view(); p && !p->is_going()) return settled(*p);
    // A character window (inventory, powers, god, prestige) waits for the player too.
    const std::vector<const Node*> windows = hud.open_window_nodes();
    // all_of is true for an empty list, so without the empty test a board with no window open
    // would count as waiting.
    if (!windows.empty()) return std::all_of(windows.begin(), windows.end(), [](const Node* w) { return settled(*w); });
    const auto& modals = hud.modals();
    // Searched from the back of the list; entries whose node is gone, going or not modal are
    // skipped, and the first one left decides.
    for (auto it = modals.rbegin(); it != modals.rend(); ++it)
        if (const Node* n = it->node.get(); n && !n->is_going() && n->modal) return settled(*n);
    return false;
}

}  // namespace

// The order of the body matters, because parts take references to ones made earlier: live_run_
// needs continent_, store_ needs save_ and live_run_, and quit_flow_ needs run_end_flow_. Moving a
// line up can dereference a pointer that is still empty.
GameApp::GameApp(const Options& opts, Services& services, Runtime& rt, SoundPlayer* player)
    : opts_(opts), s_(services), rt_(rt), player_(player) {
    continent_ = std::make_unique<Continent>(s_.console, make_world_catalog(*s_.tables));
    {
        std::vector<std::string> problems;
        poem_words_ = PoemWords::load(s_.config.data_dir + "/Table_Poems.json", problems);
        // Trouble in the poem table is only a warning here; the game starts all the same.
        for (const std::string& p : problems) s_.console.warn(p);
    }
    ContinentHooks map_hooks;
    map_hooks.poem_line = [this](const std::string& land) {
        // Gets the cosmetic stream and not s_.rng, which the change to the Void below uses for the
        // map itself.
        return proem::get_continent_line(poem_words_, land, s_.cosmetic);
    };
    map_hooks.log = [this](const std::string& color, const std::string& text) { s_.messages->add_message(color, text); };
    continent_->set_hooks(std::move(map_hooks));
    continent_->set_outbox(s_.outbox.get());  // the map's own sounds: entering a tile, picking one
    director_ = std::make_unique<SoundDirector>(player_);
    s_.sound = player_;
    watching_ = std::make_unique<Outbox::Reader>(*s_.outbox);
    root_ = std::make_unique<Root>(s_, *this);
    s_.screens = root_.get();
    unit_world_ = std::make_unique<ServicesUnitWorld>(s_);
    events_ = std::make_unique<EventRouters>(s_);
    install_board_ports(*events_, s_, *unit_world_);
    s_.events = events_.get();
    save_ = std::make_unique<SaveLoad>(s_.console, s_.config.user_dir);
    live_run_ = std::make_unique<LiveRun>(s_, *continent_);
    store_ = std::make_unique<SaveRunStore>(*save_, *live_run_);
    s_.world->store = store_.get();
    graveyard_ = std::make_unique<Graveyard>(s_.console, s_.config.user_dir);
    run_end_flow_ = std::make_unique<RunEndFlow>(s_, *live_run_);
    // Set only once run_end_flow_ exists. The lambda keeps a bare pointer to it, so the destructor
    // clears the port.
    events_->ports.victory_feats = [f = run_end_flow_.get()] { f->victory_feats(); };
    // Back on the path after the obelisk: the home land becomes the Void around the player.
    events_->ports.change_to_void = [this] {
        const TileWorld* ob = continent_->change_to_void(s_.rng);
        // Without a tile nothing has been touched yet: land, player and marker stay as they are.
        if (!ob) return;
        s_.world->land = "void";
        if (Unit* p = s_.current->player()) {
            // The tile's position is relative to the map, so the map's offset is added: a tile at
            // 320 on a map at -40 puts the player at 280. Both points given to slide are that same
            // spot.
            const double x = ob->px + continent_->map_x(), y = ob->py + continent_->map_y();
            s_.outbox->slide(p->self, {x, y}, {x, y});
        }
        // ctx_ is still empty when this lambda is made and is read only when the port is called,
        // so the port must not fire before the constructor is done.
        sync_map_run(*ctx_);
        continent_->update_marker();
    };
    level_setup_.units = game_level_units(*unit_world_);
    display_ = std::make_unique<InGameDisplay>(s_);
    display_->play_sound = [d = director_.get()](const std::string& name) { d->new_sound(name); };
    s_.display = display_.get();
    invokes_ = install_invokes(s_);
    display_->invokes = invokes_.get();
    quit_flow_ = make_quit_flow(*run_end_flow_);
    display_->run_end = quit_flow_.get();
    windows_ = install_character_windows(s_, *display_);
    windows_->update_game = [sp = &s_] {
        // With no level in play there is nothing to update and the call does nothing.
        if (LevelPlay* play = sp->current->play()) play->update_units();
    };

    s_.world->continent = continent_.get();
    Node& top = rt_.tree().root();
    auto& backdrop = top.add<Backdrop>([sp = &s_] { return sp->settings->get_text("background_color"); });
    backdrop.name = "Backdrop";
    // The z values set the stack: -100 for the backdrop, 50 for the automatic-attribute button,
    // 100 for the overlay that carries the veils. The screen layer keeps its default.
    backdrop.z = -100;
    screen_layer_ = &top.add<Node>();
    screen_layer_->name = "Screens";
    // The root's automatic-attribute button: above every screen, below the veils.
    auto& auto_level = top.add<AutoLevelButton>(s_, [d = director_.get()](const std::string& n) { d->new_sound(n); });
    auto_level.z = 50;
    display_->auto_level_button = auto_level.ref();
    // Holds a node handle instead of a pointer, so a settings change after the button is gone
    // finds null and does nothing.
    display_->on_settings_changed = [ref = auto_level.ref()] {
        if (auto* b = ref.as<AutoLevelButton>()) b->update_text();
    };
    overlay_ = &top.add<Node>();
    overlay_->name = "Overlay";
    overlay_->z = 100;
    // The values match GameContext by position; a member added or moved there has to be followed
    // here.
    ctx_ = std::unique_ptr<GameContext>(new GameContext{s_, rt_.tree(), *continent_, *director_, *overlay_,
                                                        *unit_world_, default_data_dir(), opts_.headless,
                                                        save_.get(), live_run_.get(), graveyard_.get(), {}});

    // The extras run in the order they are pushed and write into one shared object, so their key
    // names must not clash.
    ctx_->state_extras.push_back([this](Json& j) { display_->state(j); });
    ctx_->state_extras.push_back([this](Json& j) { run_end_state(rt_.tree().root(), j); });
    ctx_->state_extras.push_back([this](Json& j) { world_state_json(*ctx_, j); });
    ctx_->state_extras.push_back([this](Json& j) { add_play_state(*ctx_, j); });
    ctx_->state_extras.push_back([this](Json& j) {
        if (Hud* hud = display_->hud())
            for (const auto& c : hud->pause_layer().children())
                if (auto* panel = dynamic_cast<OlderInventoryPanel*>(c.get()); panel && !c->is_going()) panel->state(j);
    });

    rt_.hooks.on_frame = [this](double dt) { frame(dt); };
    rt_.hooks.screen_label = [this] { return root_->current_screen_label; };
    rt_.hooks.is_waiting_for_player = [this] {
        // A screen change is tested first: the old screen may well be waiting for the player while
        // its successor is already on the way.
        if (pending_label_ || running_transition(*overlay_)) return false;
        Screen* sc = current_screen();
        // No screen at all counts as waiting. A screen that is busy itself can still be held by a
        // pop-up, window or menu, which the HUD test below finds out.
        if (!sc || sc->waiting_for_player()) return true;
        const Hud* hud = display_->hud();
        return hud && modal_awaits_answer(*hud);
    };
    rt_.hooks.state_json = [this] { return state_json(); };
    rt_.hooks.open = [this](const std::string& name) { return open_unlisted(name); };
    rt_.hooks.on_quit = [this] { record_ended_run(); };
    rt_.hooks.log_lines = [this](bool raw) {
        std::vector<std::string> out;
        for (const auto& line : s_.messages->message_array) out.push_back(raw ? line : strip_bbcode(line));
        return out;
    };
    rt_.hooks.on_unhandled_input = [this](InputEvent& ev) {
        if (ev.is_action_pressed("fullscreen")) {
            s_.settings->set("fullscreen", !s_.settings->get_bool("fullscreen"));
            s_.settings->apply_settings();
        }
    };
}

void GameApp::record_ended_run() {
    // A run that ended (death or victory) but was not left through a quit: its end goes
    // into the files all the same, so closing the game loses neither entry nor depth.
    RunEndPanel* panel = RunEndPanel::find(rt_.tree().root());
    // Reached from on_quit and again from the destructor. It does nothing without an active,
    // enabled panel or without a player on the level.
    if (panel && panel->active() && !panel->scene_disabled() && s_.current && s_.current->player()) panel->record_end();
}

GameApp::~GameApp() {
    // Has to come before the screen is freed, because it looks for the panel in the node tree.
    record_ended_run();
    // The screens go first: they hold handles into services this object owns.
    if (Node* n = current_.get()) n->queue_free();
    // queue_free only queues the screen. The flush destroys it now, while the parts it refers to
    // still exist; left to the runtime, it would die after them.
    rt_.tree().flush_frees();
    if (unit_world_) unit_world_->level_up_choice = nullptr;
    if (unit_world_) unit_world_->run_end = nullptr;
    if (display_) display_->run_end = nullptr;
    if (display_) display_->windows = nullptr;
    // The ports and services pointers below are cleared because the services live on after this
    // object, and what they point to goes with its members.
    events_->ports.victory_feats = nullptr;
    events_->ports.change_to_void = nullptr;
    s_.magic->ports.create_delayed = nullptr;
    s_.magic->ports.remove_delayed = nullptr;
    s_.events = nullptr;
    s_.stat_table = nullptr;  // the routers' table goes with them
    s_.display = nullptr;
    s_.invokes = nullptr;
    s_.world->store = nullptr;
    s_.world->continent = nullptr;
    s_.screens = nullptr;
    s_.sound = nullptr;
}

void GameApp::start(const std::string& first_label) {
    prepare();
    show_first(first_label);
}

void GameApp::prepare() {
    // Has to precede the first build, which finds a screen only by its registered label.
    register_screens(*this);
    install_level_decor(*this);
    level_up_choice_ = make_level_up_choice(*this);
    unit_world_->level_up_choice = level_up_choice_.get();
    // The target is set before the settings start, so that volumes, frame cap, vsync and
    // fullscreen have a receiver when they are applied.
    s_.settings->set_target(this);
    s_.settings->start();
}

void GameApp::show_first(const std::string& label) {
    build(label);
    // The first screen is built directly, without new_screen, so the root's label is set by hand.
    root_->current_screen_label = label;
    director_->start_music();
}

Screen* GameApp::current_screen() const { return current_.as<Screen>(); }

void GameApp::frame(double dt) {
    // What the frame's later nodes and handlers set off, in the period it happened in.
    drain_outbox(*ctx_);
    director_->update(dt);
    if (player_) player_->poll();
    if (pending_label_) {
        std::string label = *pending_label_;
        // Cleared before new_screen runs: start_transition drops requests while a label is
        // pending, so one made during the change would otherwise be lost. The label is copied
        // first because the reset destroys it.
        pending_label_.reset();
        root_->new_screen(label);
    }
}

Json GameApp::state_json() const {
    Json out = Json::object();
    // Drained first, so that the state and the sounds below include what was set off since the
    // last frame.
    drain_outbox(*ctx_);
    if (Screen* sc = current_screen()) sc->state(out);
    for (const auto& extra : ctx_->state_extras) extra(out);
    // Every effect name played since the last query, whatever the screen.
    Json so = Json::array();
    for (const std::string& n : director_->take_played()) so.push_back(n);
    out["sounds"] = so;
    return out;
}

// The veil runs new_screen at its end, outside every handler, so no screen is freed while
// its own callback runs; a second request while one runs is ignored.
void GameApp::start_transition(const std::string& label) {
    // The first request wins: with "a" pending, a request for "b" before the next frame is dropped
    // and draws no seed.
    if (pending_label_) return;
    // The veil's seed is drawn either way: the cosmetic stream stays the same.
    const uint64_t seed = s_.cosmetic.next_u64();
    if (quick_screen_changes_) {
        // Left for the next frame, so the old screen is not freed inside the handler that asked
        // for the change.
        pending_label_ = label;
        return;
    }
    Services* sp = &s_;
    Root* root = root_.get();
    start_screen_transition(
        *overlay_, label, [sp] { return sp->settings->get_bool(SettingFlag::short_animation); }, seed,
        [root](const std::string& l) { root->new_screen(l); });
}

void GameApp::reset_buttons() { rt_.tree().focus(nullptr); }

void GameApp::free_current() {
    if (Node* n = current_.get()) n->queue_free();
    // Dropping the handle makes current_screen() null at once, although the node itself lives
    // until the queue is flushed.
    current_ = NodeRef{};
}

void GameApp::build(const std::string& label) {
    std::unique_ptr<Screen> sc = registry_.build(label, *ctx_);
    if (!sc) {
        // An unknown label leaves current_ as it was, which is empty if the old screen was freed
        // just before.
        s_.console.error("No screen is registered for \"" + label + "\"");
        return;
    }
    // Taken before the move, which hands ownership to the layer and leaves sc empty.
    Screen* raw = sc.get();
    screen_layer_->add_child(std::move(sc));
    current_ = raw->ref();
}

void GameApp::quit() { rt_.request_quit(0); }

std::string GameApp::open_unlisted(const std::string& name) {
    if (name == "older_inventory") {
        Hud* hud = display_->hud();
        if (!hud || !s_.current->play()) return "no level is in play";
        return windows_->open_older_inventory(*hud) ? "" : "no player unit on the level";
    }
    if (name != "older_start") return "no screen or panel \"" + name + "\" opens this way";
    if (pending_label_ || running_transition(*overlay_)) return "a screen change is running";
    // What the root does for a new screen, for one that has no label of the root.
    s_.scheduler->clear();
    s_.ui->hover.clear();
    reset_buttons();
    // Must be read before the label is overwritten further down.
    root_->last_scene_label = root_->current_screen_label;
    free_current();
    s_.game = nullptr;
    s_.current->end_play();
    s_.ui->start_menu = nullptr;
    root_->current_screen_label = name;
    // This screen is not built by label, so the steps of build are repeated here without the
    // registry.
    std::unique_ptr<Screen> sc = make_older_creation_screen(*ctx_);
    Screen* raw = sc.get();
    screen_layer_->add_child(std::move(sc));
    current_ = raw->ref();
    return "";
}

void GameApp::set_bus_volume(int bus, double db, bool mute) {
    if (!player_) return;
    // Only bus 2 is music; any other number, 0 or 1 for instance, lands on the sounds bus.
    Bus b = bus == 2 ? Bus::Music : Bus::Sounds;
    player_->set_bus_volume_db(b, db);
    player_->set_bus_mute(b, mute);
}
void GameApp::set_fps_cap(int fps) { rt_.backend().set_fps_cap(fps); }
void GameApp::set_vsync(bool on) { rt_.backend().set_vsync(on); }
void GameApp::set_fullscreen(bool on) {
    // Asked first, so that applying unrelated settings does not switch a window already in the
    // right mode.
    if (rt_.backend().fullscreen() != on) rt_.backend().set_fullscreen(on);
}

}  // namespace quelm
