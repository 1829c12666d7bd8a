/*
 * Fills the turn engine's hooks with lambdas that forward to the board queries, the decision memo,
 * the run state, the sheet and the settings. Hooks that need a level look up the current one each
 * time they are called, so they keep working after it changes. Outside a level the board queries
 * answer with an empty or false value. The engine must exist before the call, and the services
 * must outlive the hooks, which hold a plain pointer to them.
 */
#include "core/engine_wiring.h"

#include "core/range_queries.h"
#include "core/current_level.h"
#include "core/level.h"
#include "core/turn_engine.h"
#include "core/services.h"
#include "core/settings.h"
#include "core/sheet.h"
#include "core/text.h"
#include "core/unit_decisions.h"
#include "core/world_state.h"
#include "core/ui_state.h"

namespace quelm {

void install_engine_hooks(Services& s) {
    EngineHooks& h = s.engine->hooks;
    Services* sp = &s;
    auto level = [sp]() -> Level* { return sp->current->level(); };

    h.tile_is_in_range = [](TileRef a, TileRef b, int r) { return range_queries::tile_is_in_range(a, b, r); };
    h.tile_is_in_range_unblocked = [level](TileRef a, TileRef b, int r) {
        Level* l = level();
        return l && range_queries::tile_is_in_range_unblocked(*l, a, b, r);
    };
    // The decision that lets a turn pass is the one the unit acts on (TurnEngine::decide).
    h.is_turn_passed = [sp](Unit& u) { return sp->engine->decide_passes(u); };
    // Static storage lets the two alliance lambdas name this empty list without capturing it.
    static const std::vector<UnitRef> kNone;
    h.get_enemy_alliance = [level](const Unit& u) {
        Level* l = level();
        return l ? range_queries::get_enemy_alliance(*l, u.self) : kNone;
    };
    h.get_allied_alliance = [level](const Unit& u) {
        Level* l = level();
        return l ? range_queries::get_allied_alliance(*l, u.self) : kNone;
    };
    h.get_border_tiles_occupied_in_range = [level](TileRef t, int r) {
        Level* l = level();
        return l ? range_queries::get_border_tiles_occupied_in_range(*l, t, r) : std::vector<TileRef>{};
    };
    h.closest_open_tile = [level](TileRef near) {
        Level* l = level();
        return l ? range_queries::get_closest_tile(near, range_queries::get_open_tiles(*l)) : TileRef{};
    };
    h.get_random_open_tile = [level, sp]() {
        Level* l = level();
        return l ? range_queries::get_random_open_tile(*l, sp->rng) : TileRef{};
    };
    h.is_adjacent_enemy = [level](Unit& u, const std::vector<UnitRef>& list) {
        Level* l = level();
        return l && range_queries::is_adjacent_enemy(*l, u.self, list);
    };
    h.determine_action = [level, sp](Unit& u) {
        Level* l = level();
        if (!l) return QueueEntry{.kind = "none"};
        return sp->engine->decision_memo.decide(*l, u.self, sp->ui->summon_order);
    };
    // Still runs the check without a level: the target then simply counts as no ally.
    h.check_immune = [level](Unit& target, Unit& caster) {
        Level* l = level();
        bool is_ally = l && l->in_allies(target.self);
        return translate::check_immune(target, target.get_traits(), &caster, &caster.get_traits(), is_ally);
    };
    h.floor_up = [sp] { sp->world->floor_up(); };
    // The cast gives null for a missing player as well as for one that is no ISheetSource, and the
    // sheet is then left as it was.
    h.sheet_update = [sp] {
        if (auto* src = dynamic_cast<const ISheetSource*>(sp->current->player())) sp->sheet->update(src);
    };
    h.setting = [sp](SettingFlag flag) { return sp->settings->get_bool(flag); };
}

}  // namespace quelm
