/*
 * Registers the builder of each screen under the label the registry knows it by, and makes the
 * links that menu screens share. The builders run later, when a screen is wanted, and hold a plain
 * pointer to the app, so the app must outlive the registry's use of them. The links let a screen
 * ask whether a label exists and open the options menu as a child of one of its layers.
 */
#include "app/game_app.h"
#include "core/current_level.h"
#include "core/turn_engine.h"
#include "core/outbox.h"
#include "core/services.h"
#include "display/hud.h"
#include "display/options_menu.h"
#include "menus/ability_book_screen.h"
#include "menus/armory_screen.h"
#include "menus/bestiary_screen.h"
#include "menus/creation_screen.h"
#include "menus/credits_screen.h"
#include "menus/feats_screen.h"
#include "menus/graveyard_screen.h"
#include "menus/score_screen.h"
#include "menus/title_screen.h"
#include "menus/verse_screen.h"
#include "core/ui_state.h"

namespace quelm {

namespace {

MenuLinks menu_links(GameApp& app) {
    MenuLinks links;
    GameApp* ap = &app;
    links.has_screen = [ap](const std::string& label) { return ap->registry().has(label); };
    links.open_options_menu = [ap](Node& layer) {
        Services& s = ap->services();
        OptionsMenuDeps deps{s};
        deps.play_sound = [&s](const std::string& name) { s.outbox->sound(name); };
        // A pointer taken by value, since the release callback runs after this function has
        // returned.
        Services* sp = &s;
        deps.on_settings_changed = ap->display().on_settings_changed;
        auto& menu = layer.add<OptionsMenu>(deps);
        // Set while the menu is open; the release callback below clears it and lifts the engine's
        // "options_menu" pause, so the two must stay paired.
        s.ui->options_menu_open = true;
        menu.set_release([sp] {
            sp->ui->options_menu_open = false;
            sp->engine->unpause("options_menu");
        });
        menu.write_menu("start");
    };
    return links;
}

}  // namespace

void register_screens(GameApp& app) {
    ScreenRegistry& r = app.registry();
    GameApp* ap = &app;
    r.add("first", [ap](GameContext& ctx) { return make_title_screen(ctx, menu_links(*ap)); });
    r.add("credits", [ap](GameContext& ctx) { return make_credits_screen(ctx, menu_links(*ap)); });
    r.add("start", [ap](GameContext& ctx) { return make_creation_screen(ctx, menu_links(*ap)); });
    // Unlike the other builders, this one takes level_setup() now, at registration, not when the
    // screen is built.
    r.add("game", level_screen_builder(app.level_setup()));
    r.add("score", [ap](GameContext& ctx) { return make_score_screen(ctx, ScoreScreenDeps{&ap->poem_words()}); });
    r.add("graveyard", [ap](GameContext& ctx) { return make_graveyard_screen(ctx, menu_links(*ap)); });
    r.add("feats", [ap](GameContext& ctx) { return make_feats_screen(ctx, menu_links(*ap)); });
    // last_scene_label is read when the screen is built, so it names the scene of that moment.
    r.add("bestiary", [ap](GameContext& ctx) { return make_bestiary_screen(ctx, menu_links(*ap), ap->root().last_scene_label); });
    r.add("ability_book", [ap](GameContext& ctx) { return make_ability_book_screen(ctx, menu_links(*ap)); });
    r.add("armory", [ap](GameContext& ctx) { return make_armory_screen(ctx, menu_links(*ap), ap->root().last_scene_label); });
    r.add("verse", [ap](GameContext& ctx) { return make_verse_screen(ctx, menu_links(*ap)); });
}

}  // namespace quelm
