/*
 * Opens the HUD's character windows by kind and connects them to the running game.
 * CharacterWindows::open sends traits, god and prestige to open_extra_window, and inventory to a
 * new InventoryWindow whose callbacks look the player, level and HUD up again when they are
 * called. While the inventory is open the turn engine is held under kHolder, and the window's
 * on_close gives that hold back. open_older_inventory shows a separate panel, for which no hold is
 * taken here.
 */
#include "windows/character_windows.h"

#include "board/player.h"
#include "core/level_play.h"
#include "core/data_tables.h"
#include "core/current_level.h"
#include "core/interfaces.h"
#include "core/level.h"
#include "core/tile.h"
#include "core/message_log.h"
#include "core/turn_engine.h"
#include "core/services.h"
#include "core/settings.h"
#include "core/sheet.h"
#include "core/stat_mods.h"
#include "windows/inventory_window.h"
#include "windows/older_inventory.h"
#include "windows/window_wiring.h"
#include "core/ui_state.h"

namespace quelm {

void CharacterWindows::open(const std::string& kind, Hud& hud) {
    if (kind == "traits" || kind == "god" || kind == "prestige") {
        // A false result falls through to the log line below, so a kind that could not be opened
        // is reported like an unknown one.
        if (open_extra_window(kind, s_, shared_, hud)) return;
    } else if (kind == "inventory") {
        close_character_windows(hud);
        return open_inventory(hud);
    }
    // The other windows are not built: refused without a word to the player.
    if (warned_.insert(kind).second) s_.console.info("windows: no '" + kind + "' window in this build");
}

void CharacterWindows::open_inventory(Hud& hud) {
    Player* p = s_.current ? as_player(s_.current->player()) : nullptr;
    if (!p) {
        s_.console.warn("windows: no player unit; the inventory stays closed");
        return;
    }
    // One character window at a time: an open inventory closes before the new one starts.
    for (const auto& c : hud.pause_layer().children())
        if (auto* w = dynamic_cast<InventoryWindow*>(c.get()); w && !w->closed()) w->close();

    Services* s = &s_;
    // The callbacks keep this reference instead of the Player pointer and resolve it through the
    // current level at each call, so they hold no pointer to a unit that may be gone by then.
    const UnitRef who = p->self;
    NodeRef hud_ref = hud.ref();
    InventoryDeps d;
    d.player = [s, who]() -> Player* {
        return s->current ? as_player(s->current->get(who)) : nullptr;
    };
    // Copied now, so a floor_cleared hook set after the window opens does not reach it.
    auto cleared = floor_cleared;
    d.floor_cleared = [s, cleared] {
        if (cleared) return cleared();
        const LevelPlay* play = s->current ? s->current->play() : nullptr;
        return play && play->floor_cleared();
    };
    d.update_game = update_game;
    d.play_sound = shared_.play_sound;
    // The window's own Powers and God buttons skip the idle gate: this window is what closes it.
    d.open_window = [this, hud_ref](const std::string& kind) {
        auto* h = hud_ref.as<Hud>();
        if (!h) return;
        if (kind == "traits" && s_.current) s_.ui->trait_glow = false;
        if (shared_.play_sound) shared_.play_sound("Hover");
        open(kind, *h);
    };
    d.gamepad_mode = [s] { return s->settings ? s->settings->get_text("gamepad_mode") : std::string("none"); };
    d.add_message = [s](const std::string& color, const std::string& text) {
        if (s->messages) s->messages->add_message(color, text);
    };
    d.lowered = [s, who](const std::string& stat) {
        const Unit* u = s->current ? s->current->get(who) : nullptr;
        return u && StatMods::check(*u, stat, StatMods::env_for(*s, *u)) <= -1;
    };
    if (s_.tables) {
        d.look = lookups_from(*s_.tables);
        d.info_table = s_.tables->info_table.info_data;
    }
    d.skin_sprite = s_.sheet ? s_.sheet->sprite_skin : std::string();
    // The HUD may be gone when the window is destroyed with its level, so its entry is cleared if
    // the reference still resolves; the engine is released either way.
    d.on_close = [s, hud_ref] {
        if (auto* h = hud_ref.as<Hud>()) h->set_window("inventory", {});
        if (s->engine) s->engine->unpause(kHolder);
    };

    auto& w = hud.pause_layer().add<InventoryWindow>(std::move(d));
    // An earlier inventory ran its on_close inside close() above, so its unpause and its emptied
    // HUD entry come before this hold and entry and cannot undo them.
    if (s_.engine) s_.engine->pause(kHolder);
    hud.set_window("inventory", w.ref());
    w.initiate();
}

bool CharacterWindows::open_older_inventory(Hud& hud) {
    Player* p = s_.current ? as_player(s_.current->player()) : nullptr;
    if (!p) {
        s_.console.warn("windows: no player unit; the older inventory stays closed");
        return false;
    }
    // A panel still on the layer is shown again instead of adding a second one; a panel already on
    // its way out is passed over.
    for (const auto& c : hud.pause_layer().children())
        if (auto* panel = dynamic_cast<OlderInventoryPanel*>(c.get()); panel && !c->is_going()) {
            panel->open();
            return true;
        }
    Services* s = &s_;
    const UnitRef who = p->self;
    OlderPanelDeps d;
    d.player = [s, who]() -> Player* { return s->current ? as_player(s->current->get(who)) : nullptr; };
    d.player_tile = [s, who]() -> Tile* {
        Level* lv = s->current ? s->current->level() : nullptr;
        return lv ? lv->tile_of(who) : nullptr;
    };
    d.start_engine = [s](int /*count: the engine takes one step whatever it is*/) {
        if (s->engine) s->engine->run_queue();
    };
    d.update_game = update_game;
    d.console = &s_.console;
    auto& panel = hud.pause_layer().add<OlderInventoryPanel>(std::move(d));
    panel.initiate();
    panel.open();
    return true;
}

std::unique_ptr<CharacterWindows> install_character_windows(Services& s, InGameDisplay& shared) {
    auto w = std::make_unique<CharacterWindows>(s, shared);
    shared.windows = w.get();
    return w;
}

}  // namespace quelm
