#include "app/level_decor.h"

#include "app/game_app.h"
#include "board/level_screen.h"
#include "board/player.h"
#include "board/unit_world.h"
#include "core/data_tables.h"
#include "core/global.h"
#include "core/services.h"
#include "display/hud.h"
#include "display/level_up_window.h"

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
        auto* player = dynamic_cast<Player*>(s.global->player());
        if (!hud || !player) return;
        UnitRef who = player->self;
        Services* sp = &s;
        LevelUpDeps deps;
        deps.facts = [sp, who] {
            LevelUpFacts f;
            if (Unit* u = sp->global->get(who)) {
                f.STR = u->get_total_STR();
                f.DEX = u->get_total_DEX();
                f.WIL = u->get_total_WIL();
                f.SPEED = u->SPEED;
            }
            return f;
        };
        for (const Trait& t : s.tables->LTraits.trait_data) deps.powers.push_back(&t);
        deps.choose = [sp, who](int gain) {
            auto* p = dynamic_cast<Player*>(sp->global->get(who));
            if (!p) return;
            if (gain >= 1 && gain <= 4) p->choose_level_gain(static_cast<LevelGain>(gain));
            else p->choose_level_gain(LevelGain::Vigor);
        };
        deps.play_sound = [sp](const std::string& n) {
            if (sp->global->play_sound) sp->global->play_sound(n);
        };
        hud->open_level_up(std::move(deps));
    }

private:
    GameApp& app_;
};

}  // namespace

void install_level_decor(GameApp& app) {
    GameApp* ap = &app;
    app.context().decorate_level = [ap](Screen& level) {
        auto* screen = dynamic_cast<LevelScreen*>(&level);
        HudHooks hooks;
        if (screen) {
            NodeRef ref = screen->ref();
            hooks.level_paused = [ref] {
                auto* l = ref.as<LevelScreen>();
                return !l || l->paused;
            };
        }
        Hud& hud = level.add<Hud>(ap->display(), std::move(hooks));
        hud.z = 10;
        hud.initiate();
        return true;
    };
}

std::unique_ptr<ILevelUpChoice> make_level_up_choice(GameApp& app) { return std::make_unique<LevelUpChoice>(app); }

}  // namespace quelm
