// Level entry: experience and charges on a floor, the start-of-run gifts, the Void at the
// obelisk and victory at the astrolith on the path, the arrival line, then the engine.
#include "core/current_level.h"
#include "core/turn_engine.h"
#include "core/services.h"
#include "core/settings.h"
#include "core/world_state.h"
#include "rules/routers.h"
#include "rules/traits/registry.h"
#include "rules/rule_kit.h"
#include "core/build_info.h"

namespace quelm {

// Splits on whether the world is a path. A missing world counts as an ordinary floor on day 0, so
// it still gives charges and experience; the obelisk and astrolith cases need a world.
void EventEnterLevel::check(RuleKit& k, Unit& unit) {
    WorldState* w = k.s.world.get();
    const bool path = w && w->type == "path";
    if (!path) {
        k.recharge("new area");
        const double day = w ? static_cast<double>(w->day) : 0.0;
        // Experience grows with the day: 5 on day 0, 8 on day 1, 17 on day 4.
        if (k.ports.gain_xp) k.ports.gain_xp(unit, 5.0 + 3.0 * day);
        // Exactly 75% life counts as injured and gives a charge; anything above takes one from the
        // "uninjured" label instead.
        if (unit.hp_percent() <= 0.75)
            k.recharge("new area injured");
        else
            k.lose_charge("new area uninjured");
        check_effects(k, unit);
    } else if (w) {
        // Test mode opens the Void from any path entry in this land, without the obelisk, provided
        // there is a current level.
        const bool test_void = k.s.current && k.s.build_info->test_mode && w->land == "quelm";
        if (test_void || (w->tileset.title == "obelisk" && w->land == "quelm")) {
            if (k.ports.change_to_void)
                k.ports.change_to_void();
            else
                k.s.console.warn_once("rules-void", "rules: no world generator to turn the map into the Void");
        }
        if (w->tileset.title == "astrolith" && w->land == "void") {
            if (k.ports.fade_in) k.ports.fade_in();
            // Set before the feats and the popup are called, so both run with the victory already
            // recorded.
            w->victorious = true;
            if (k.ports.victory_feats) k.ports.victory_feats();
            if (k.ports.death_popup) k.ports.death_popup(unit, "victory");
        }
    }
    if (path)
        k.log("[color=#c0c0c0]", "You walk the path...");
    else if (!w || w->Floor_Current <= 1)
        k.log("[color=#c0c0c0]", "You enter the " + (w ? w->tileset.description : std::string()) + "...");
    // Kept last so that records queued by the gifts and the entry hooks above are run after the
    // arrival line is logged.
    if (k.s.engine) k.s.engine->run_queue();
}

// Reached only off the path. The start-of-run gifts come before the trait hooks, which therefore
// see the raised life.
void EventEnterLevel::check_effects(RuleKit& k, Unit& unit) {
    WorldState* w = k.s.world.get();
    if (w && w->day == 0 && w->Floor_Current == 1 && w->land != "dust") {
        const int64_t cycle = k.s.settings ? k.s.settings->get_int("cycle_current") : 1;
        if (cycle > 1) {
            // A quarter of maximum life per cycle: at cycle 3 with 100 life the bonus is 75, for a
            // new maximum of 175. HP rises by the same number, so missing life stays the same.
            // Cycle 1 gives nothing.
            const int64_t bonus = whole(unit.HP_max * 0.25 * static_cast<double>(cycle));
            unit.HP_max += static_cast<double>(bonus);
            unit.HP += static_cast<double>(bonus);
            k.log("[color=#ff5050]",
                  "You are invigorated by the cycle...[color=#707070] +" + std::to_string(bonus) + " life[/color]");
        }
        // Outside the cycle test, so the gear is handed out on a first cycle too.
        if (k.ports.starting_gear) k.ports.starting_gear(unit);
    }
    if (k.s.settings && k.s.settings->check_and_turn_off_first_play()) {
        k.push([&] {
            Action a;
            a.name = "display_generic";
            a.display_type = "tab";
            a.data = Json{{"icon", "Pev_Sprite/Enemies/PriestYellow.png"}, {"dummy", "dummy entry"}};
            return a;
        }());
    }
    if (k.traits) {
        LevelEntryEvent e{unit};
        k.traits->run(k, e);
    }
}

}  // namespace quelm
