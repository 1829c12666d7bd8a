#include "app/level_decor.h"

#include "app/game_app.h"
#include "display/level_screen.h"
#include "board/player.h"
#include "board/services_unit_world.h"
#include "board/unit_world.h"
#include "core/level_play.h"
#include "core/data_tables.h"
#include "core/current_level.h"
#include "core/level.h"
#include "core/effect_primitives.h"
#include "core/outbox.h"
#include "core/services.h"
#include "display/hover.h"
#include "display/hud.h"
#include "display/level_up_window.h"
#include "display/options_menu.h"
#include "menus/run_end_flow.h"
#include "menus/run_end_panel.h"
#include "rules/event_routers.h"
#include "core/ui_state.h"

#include <memory>

namespace quelm {

namespace {

// auto_level 0: the player picks the gain on the level-up window of the current HUD.
class LevelUpChoice final : public ILevelUpChoice {
public:
    explicit LevelUpChoice(GameApp& app) : app_(app) {}
    void open() override {
        Services& s = app_.services();
        Hud* hud = app_.display().hud();
        auto* player = as_player(s.current->player());
        if (!hud || !player) return;
        UnitRef who = player->self;
        Services* sp = &s;
        LevelUpDeps deps;
        InGameDisplay* shared = &app_.display();
        deps.facts = [sp, who, shared] {
            LevelUpFacts f;
            if (Unit* u = sp->current->get(who)) {
                f.STR = u->get_total_STR();
                f.DEX = u->get_total_DEX();
                f.WIL = u->get_total_WIL();
                f.SPEED = u->SPEED;
                f.HP_max = u->HP_max;
                if (auto* pl = as_player(u)) {
                    f.level = pl->level;
                    f.POINTS_TRAITS = pl->POINTS_TRAITS;
                    f.ELEMENTS = pl->ELEMENTS;
                    f.invokes = pl->invokes;
                }
                f.unit_text = write_unit(*sp, shared->hover, *u);
            }
            return f;
        };
        deps.info = s.tables->info_table.info_data;
        // The choice holds the level it was opened on while a screen shows that level.
        std::weak_ptr<LevelPlay> level_play = sp->current->play_handle();
        deps.set_leveling_up = [level_play](bool on) {
            auto play = level_play.lock();
            if (!play || !play->view) return;
            play->leveling_up = on;
            if (!on) play->update_units();
        };
        deps.set_trait_glow = [sp] { sp->ui->trait_glow = true; };

        for (const Trait& t : s.tables->power_table.trait_data) deps.powers.push_back(&t);
        deps.choose = [sp, who](int gain) {
            auto* p = as_player(sp->current->get(who));
            if (!p) return;
            if (gain >= 1 && gain <= 5) p->choose_level_gain(static_cast<LevelGain>(gain));
        };
        deps.play_sound = [sp](const std::string& n) { sp->outbox->sound(n); };
        // Its Powers control opens the powers window over it (no idle gate: the screen holds it).
        deps.open_traits = [shared] {
            Hud* h = shared->hud();
            if (!h || !shared->windows) return;
            if (shared->s.current) shared->s.ui->trait_glow = false;
            if (shared->play_sound) shared->play_sound("Hover");
            shared->windows->open("traits", *h);
        };
        hud->open_level_up(std::move(deps));
    }

private:
    GameApp& app_;
};

class QuitFlow final : public IRunEndFlow {
public:
    explicit QuitFlow(RunEndFlow& f) : f_(f) {}
    void build_score(const std::string& condition) override { f_.build_score(condition); }
    void graveyard_add_player() override { f_.graveyard_add_player(); }
    void dust_key(const std::string& name, int64_t floor) override { f_.dust_key(name, floor); }

private:
    RunEndFlow& f_;
};

}  // namespace

std::unique_ptr<IRunEndFlow> make_quit_flow(RunEndFlow& flow) { return std::make_unique<QuitFlow>(flow); }

void install_level_decor(GameApp& app) {
    GameApp* ap = &app;
    // The player unit redraws the invocation bar when a Glory level reaches further
    // invocations; the title line and counters follow its revision once a frame.
    app.unit_world().on_update_invokes = [ap] {
        if (Hud* h = ap->display().hud()) h->update_invokes();
    };
    // While a level is up its player unit holds the live figures; the sheet has them back
    // only when the level is left.
    Services* sp = &app.services();
    app.display().hover.player_facts = [sp]() -> std::optional<PlayerFacts> {
        auto* p = as_player(sp->current ? sp->current->player() : nullptr);
        if (!p) return std::nullopt;
        PlayerFacts f = player_facts(*sp, HoverHooks{});
        f.title_name = p->title_name;
        f.title_race = p->title_race;
        f.title_class = p->title_class;
        f.level = p->level;
        f.xp = p->xp;
        f.xp_needed = p->xp_needed;
        f.POINTS_TRAITS = p->POINTS_TRAITS;
        f.SPEED = p->SPEED;
        f.ELEMENTS = p->ELEMENTS;
        f.invokes = p->invokes;
        f.tint_items.clear();
        for (const Item& it : p->bag)
            if (it.tint) f.tint_items.push_back(it);
        for (const Item& it : p->get_tint_items()) f.tint_items.push_back(it);
        return f;
    };
    app.display().hover.summon_limit = [sp] {
        auto* p = as_player(sp->current ? sp->current->player() : nullptr);
        return p ? p->get_summon_limit() : 0.0;
    };
    // Every change of the player's buffs redraws the drawer of the HUD on screen.
    auto write_buffs = [ap] {
        if (Hud* h = ap->display().hud()) h->write_buffs();
    };
    if (auto* events = dynamic_cast<EventRouters*>(sp->events)) events->ports.write_buffs = write_buffs;
    if (sp->magic) sp->magic->ports.write_buffs = write_buffs;
    app.context().decorate_level = [ap](LevelScreen& level) {
        LevelScreen* screen = &level;
        HudHooks hooks;
        if (screen) {
            NodeRef ref = screen->ref();
            // Once the run is over the board's pause never lifts: the menu and the log
            // must still open over the ended run.
            hooks.level_paused = [ref, ap] {
                auto* l = ref.as<LevelScreen>();
                return !l || (l->play().paused && !ap->unit_world().game_over());
            };
            hooks.leveling_up = [ref] {
                auto* l = ref.as<LevelScreen>();
                return l && l->play().leveling_up;
            };
            hooks.board_revision = [ref]() -> uint64_t {
                auto* l = ref.as<LevelScreen>();
                return l ? l->board_revision() : 0;
            };
            hooks.unit_types = [ref](bool ally) -> const std::vector<UnitType>* {
                auto* l = ref.as<LevelScreen>();
                if (!l) return nullptr;
                return &l->play().unit_kinds(ally);
            };
            hooks.quit_button = [ref]() -> Node* {
                auto* l = ref.as<LevelScreen>();
                return l ? l->find_path(std::string(RunEndPanel::kNodeName) + "/Button_QuitGame") : nullptr;
            };
        }
        hooks.summon_limit = ap->display().hover.summon_limit;
        HudHooks panel_gate = hooks;
        Hud& hud = level.add<Hud>(ap->display(), std::move(hooks));
        hud.z = 10;
        hud.initiate();

        // Hidden until the run ends; the player's death or victory plays it.
        RunEndHooks rh;
        // After the player's death no turn of its own ever unpauses the board, so the
        // board's pause does not hold the panel once the run is over; the engine's own
        // flags still do.
        rh.level_paused = panel_gate.level_paused;
        NodeRef hud_ref = hud.ref();
        rh.window_open = [hud_ref] {
            auto* h = hud_ref.as<Hud>();
            if (!h) return false;
            const IdleFacts f = h->idle_facts();
            return f.window_open || f.modal_open;
        };
        rh.update_deckbuttons = [hud_ref] {
            if (auto* h = hud_ref.as<Hud>()) h->update_deckbuttons();
        };
        rh.unit_list_open = [hud_ref] {
            auto* h = hud_ref.as<Hud>();
            return h && h->unit_list_open();
        };
        rh.clear_hover = [hud_ref] {
            if (auto* h = hud_ref.as<Hud>()) h->clear_hover();
        };
        rh.play_sound = [ap](const std::string& n) {
            if (ap->display().play_sound) ap->display().play_sound(n);
        };
        rh.world = &ap->unit_world();
        rh.on_board = [](Vec2 at) {
            const Rect board{float(kBoardOffsetX), float(kBoardOffsetY), float(kLevelWidth * kTileSize), float(kLevelHeight * kTileSize)};
            return board.contains(at);
        };
        auto& panel = level.add<RunEndPanel>(ap->services(), ap->run_end_flow(), std::move(rh));
        panel.z = 20;
        ap->unit_world().run_end = &panel;
        return true;
    };
}

std::unique_ptr<ILevelUpChoice> make_level_up_choice(GameApp& app) { return std::make_unique<LevelUpChoice>(app); }

}  // namespace quelm
