/*
 * Gathers what a powers, god or prestige window needs into its deps struct, then mounts the window
 * on the HUD's pause layer with the engine paused under that window's own holder name.
 * open_extra_window is the way in: it checks the kind and the player, closes the character windows
 * already open, and hands over to one opener. The way out is on_close, which clears the HUD's
 * entry for the kind and lifts the pause. Callbacks keep plain pointers to Services and the shared
 * display and look up settings, level and rules when called, so both objects must outlive the
 * windows.
 */
#include "windows/window_wiring.h"

#include "board/player.h"
#include "core/data_tables.h"
#include "core/current_level.h"
#include "core/turn_engine.h"
#include "core/services.h"
#include "core/settings.h"
#include "display/hud.h"
#include "core/sheet.h"
#include "platform/json_util.h"
#include "rules/event_routers.h"
#include "rules/routers.h"
#include "windows/god_window.h"
#include "windows/inventory_window.h"
#include "windows/powers_window.h"
#include "windows/prestige_window.h"
#include "core/ui_state.h"
#include "core/build_info.h"

namespace quelm {

namespace {

// A pause and its unpause must name the same holder. These are literals with static storage, so
// on_close can keep the bare pointer for as long as the window lives.
constexpr const char* kPowersHolder = "traits_window";
constexpr const char* kGodHolder = "god_window";
constexpr const char* kPrestigeHolder = "prestige_window";

template <class W>
void close_all(Node& layer) {
    // A window can be closed and still be a child of the layer; the closed() test keeps it from
    // being closed twice.
    for (const auto& c : layer.children())
        if (auto* w = dynamic_cast<W*>(c.get()); w && !w->closed()) w->close();
}

// Puts the window on the HUD's pause layer, registered under `kind`, holding the engine
// under `holder` until it closes.
template <class W, class D>
W& place(Services& s, Hud& hud, const std::string& kind, const char* holder, D deps) {
    Services* sp = &s;
    NodeRef hud_ref = hud.ref();
    const std::string k = kind;
    // Must be set before deps is moved into the window. The HUD is held by reference handle
    // because it may be gone by then; the unpause does not depend on it and still runs.
    deps.on_close = [sp, hud_ref, k, holder] {
        if (auto* h = hud_ref.as<Hud>()) h->set_window(k, {});
        if (sp->engine) sp->engine->unpause(holder);
    };
    auto& w = hud.pause_layer().add<W>(std::move(deps));
    // Pause and registration are what on_close undoes, so both are in place before initiate()
    // runs.
    if (s.engine) s.engine->pause(holder);
    hud.set_window(kind, w.ref());
    w.initiate();
    return w;
}

std::function<std::string()> gamepad_mode_of(Services& s) {
    Services* sp = &s;
    return [sp] { return sp->settings ? sp->settings->get_text("gamepad_mode") : std::string("none"); };
}

// A window's way to another: no idle gate, since the open window is what holds it.
std::function<void(const std::string&)> opener(Services& s, InGameDisplay& shared, Hud& hud) {
    NodeRef hud_ref = hud.ref();
    Services* sp = &s;
    InGameDisplay* sh = &shared;
    // Does nothing once the HUD is gone or while no window opener is installed. Going to the
    // powers or inventory window also puts out that window's glow, as its content is about to be
    // seen.
    return [sp, sh, hud_ref](const std::string& kind) {
        auto* h = hud_ref.as<Hud>();
        if (!h || !sh->windows) return;
        if (kind == "traits" && sp->current) sp->ui->trait_glow = false;
        if (kind == "inventory" && sp->current) sp->ui->inv_glow = false;
        if (sh->play_sound) sh->play_sound("Hover");
        sh->windows->open(kind, *h);
    };
}

// The learning rules run on the installed rule kit; without one a learn has no one-off effects.
std::function<void(const std::string&, const std::string&)> learn_rules(Services& s) {
    Services* sp = &s;
    // The cast is made at each learn, so a router installed after the window opened is the one
    // used.
    return [sp](const std::string& title, const std::string& name) {
        if (auto* ev = dynamic_cast<EventRouters*>(sp->events)) EventLearn::check(ev->kit, title, name);
    };
}

std::function<Player*()> player_of(Services& s) {
    Services* sp = &s;
    // The unit is fixed at opening but resolved through the current level at each call, so the
    // window gets null instead of a stale pointer when no level is in play.
    const UnitRef who = sp->current && sp->current->player() ? sp->current->player()->self : UnitRef{};
    return [sp, who]() -> Player* { return sp->current ? as_player(sp->current->get(who)) : nullptr; };
}

bool open_powers(Services& s, InGameDisplay& shared, Hud& hud) {
    PowersDeps d;
    d.console = &s.console;
    d.player = player_of(s);
    d.tables = s.tables.get();
    d.rng = s.current ? &s.current->rng() : nullptr;
    d.testmode = s.current && s.build_info->test_mode;
    d.play_sound = shared.play_sound;
    d.open_window = opener(s, shared, hud);
    d.gamepad_mode = gamepad_mode_of(s);
    d.learn = learn_rules(s);
    place<PowersWindow>(s, hud, "traits", kPowersHolder, std::move(d));
    return true;
}

// The invocation table as the file says now (it is read at every opening); the loaded
// table when the file cannot be read.
std::array<std::optional<Invoke>, 3> god_invokes(Services& s, const Json& god) {
    std::array<std::optional<Invoke>, 3> out;
    const std::string path = s.config.data_dir + "/Table_Invokes.json";
    JsonParse file = load_json_file(path);
    // A file that parses to something other than an object counts as unreadable too; its error is
    // empty then, so the warning names the path. Clearing the value sends the loop below to the
    // loaded table.
    if (!file.value || !file.value->is_object()) {
        s.console.warn_once("god_window_invokes", "windows: " + (file.error.empty() ? path : file.error) +
                                                      "; the god window shows the loaded invocations");
        file.value.reset();
    }
    const char* slots[] = {"invoke_1", "invoke_2", "invoke_3"};
    // Results keep their slot: a god with "none" in invoke_1 and a known key in invoke_2 leaves
    // out[0] empty and fills out[1].
    for (size_t i = 0; i < 3; ++i) {
        const std::string key = json_str(god, slots[i], "none");
        if (key == "none") continue;
        // The two sources are not mixed: a key missing from a readable file leaves its slot empty,
        // even if the loaded table has it.
        if (file.value) {
            if (auto it = file.value->find(key); it != file.value->end() && it->is_object())
                out[i] = Invoke::from_json(key, *it);
        } else if (s.tables) {
            if (const Invoke* inv = s.tables->invokes.find(key)) out[i] = *inv;
        }
    }
    return out;
}

bool open_god(Services& s, InGameDisplay& shared, Hud& hud) {
    Player* p = as_player(s.current->player());
    GodDeps d;
    // The sheet's god wins over the unit's own whenever it is an object.
    d.god = s.sheet && s.sheet->God.is_object() ? s.sheet->God : p->god;
    if (s.tables) d.trait = s.tables->generic_table.trait_data.find(json_str(d.god, "trait", "none"));
    d.invokes = god_invokes(s, d.god);
    auto who = player_of(s);
    d.glory = [who] {
        Player* pl = who();
        return pl ? pl->level : 1;
    };
    d.play_sound = shared.play_sound;
    // The HUD's god button skips the idle gate, so the god window's ways on to the powers and
    // inventory windows keep it: no learning or equipping while the engine runs.
    auto open = opener(s, shared, hud);
    // Read before place() pauses the engine and fixed for this window's life: one opened while the
    // engine was busy keeps refusing until it is opened anew.
    const bool idle = hud.is_idle();
    d.open_window = [open, idle](const std::string& kind) {
        if (idle) open(kind);
    };
    place<GodWindow>(s, hud, "god", kGodHolder, std::move(d));
    return true;
}

bool open_prestige(Services& s, InGameDisplay& shared, Hud& hud) {
    PrestigeDeps d;
    d.console = &s.console;
    d.player = player_of(s);
    d.tables = s.tables.get();
    d.sheet = s.sheet.get();
    d.testmode = s.current && s.build_info->test_mode;
    Services* sp = &s;
    d.feats = [sp] { return sp->settings ? sp->settings->get_list("feats") : std::vector<std::string>{}; };
    d.victory_markers = [sp] { return sp->settings && sp->settings->get_bool("victory_markers"); };
    d.gamepad_mode = gamepad_mode_of(s);
    d.play_sound = shared.play_sound;
    d.open_window = opener(s, shared, hud);
    d.learn = learn_rules(s);
    place<PrestigeWindow>(s, hud, "prestige", kPrestigeHolder, std::move(d));
    return true;
}

}  // namespace

void close_character_windows(Hud& hud) {
    Node& layer = hud.pause_layer();
    close_all<InventoryWindow>(layer);
    close_all<PowersWindow>(layer);
    close_all<GodWindow>(layer);
    close_all<PrestigeWindow>(layer);
}

bool open_extra_window(const std::string& kind, Services& s, InGameDisplay& shared, Hud& hud) {
    // Tested first, so a foreign kind returns false without a warning and without closing
    // anything.
    if (kind != "traits" && kind != "god" && kind != "prestige") return false;
    if (!s.current || !as_player(s.current->player())) {
        s.console.warn("windows: no player unit; the " + kind + " window stays closed");
        return false;
    }
    // Comes after the checks, so a refused opening leaves the open windows alone, and before the
    // new window is placed. When "traits" is reopened, the old window's on_close would otherwise
    // wipe the new registration and lift the pause held under the same name.
    close_character_windows(hud);
    if (kind == "god") return open_god(s, shared, hud);
    if (kind == "prestige") return open_prestige(s, shared, hud);
    return open_powers(s, shared, hud);
}

}  // namespace quelm
