/*
 * Turns queued action records into calls on the magic, events, display and fight services, and
 * prunes the queue of records that have lost their point. A record's name is looked up in one
 * static table, and its handler resolves the unit handles afresh, so a record may wait in the
 * queue while units die. The filter walks the queue from the newest record to the oldest and
 * compacts it in place. It drops some records outright and, under the short animation setting,
 * runs others on the spot. Handlers repeat many of the filter's tests, because a record can also
 * be run without passing through it.
 */
#include "core/level_play.h"
#include "core/action_dispatch.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "core/fight.h"
#include "core/current_level.h"
#include "core/interfaces.h"
#include "core/message_log.h"
#include "core/turn_engine.h"
#include "core/outbox.h"
#include "core/services.h"
#include "core/unit.h"
#include "core/ui_state.h"

namespace quelm {

namespace {

using Handler = void (*)(Services&, Action&);

Unit* unit(Services& s, UnitRef r) { return s.current->get(r); }
// Gives null both for a handle that resolves to nothing and for a dead unit, so one test covers
// the two cases.
Unit* alive(Services& s, UnitRef r) {
    Unit* u = unit(s, r);
    return u && !u->is_dead() ? u : nullptr;
}
// A handle that resolves to nothing counts as dead too. Code that has seen false here may
// therefore dereference unit() of the same handle, as the Protection test in sift does.
bool dead(Services& s, UnitRef r) { return alive(s, r) == nullptr; }

// A service that is not installed is reported to the engine and null still comes back, so each
// caller has to test the result. The same goes for events() and display().
IMagic* magic(Services& s) {
    if (!s.engine->hooks.magic) s.engine->missing("magic");
    return s.engine->hooks.magic;
}
IEvents* events(Services& s) {
    if (!s.events) s.engine->missing("events");
    return s.events;
}
IDisplay* display(Services& s) {
    if (!s.display) s.engine->missing("display");
    return s.display;
}
// The pointer leads into the record's own box, so it is good only as long as the record lives and
// keeps its weapon.
const Item* weapon_of(const Action& a) { return a.weapon ? &*a.weapon : nullptr; }

// Both id and name must match; a buff with the same name but another id is a different one.
bool carries(const Unit& u, const Buff& b) {
    return std::ranges::any_of(u.Buffs, [&](const Buff& x) { return x.id == b.id && x.name == b.name; });
}

// The origin may resolve to null and is handed on as a pointer, while the target must exist.
// Whether the target is alive is for the caller to settle.
void give_bonus(Services& s, Action& a, Unit& target) {
    if (IEvents* ev = events(s)) ev->apply_bonus(unit(s, a.origin), target, a.bonus_type, a.amount, a.msg);
}

// Allies of the level whose object_type is "ally" and that pass `keep`.
template <class F>
std::vector<Unit*> level_allies(Services& s, F keep) {
    std::vector<Unit*> out;
    if (Level* l = s.current->level())
        for (UnitRef r : l->Allies)
            if (Unit* u = unit(s, r); u && u->object_type == "ally" && keep(*u)) out.push_back(u);
    return out;
}

// Shared by the path handlers and by sift, so the filter asks about targets with the same count
// and range that a handler would use.
std::vector<UnitRef> path_targets(IMagic& m, Unit& caster, const Action& a) {
    return m.get_number_of_enemy_targets_in_range(caster, m.get_enemies(caster), a.number_of_targets, a.effect_range);
}

void summon_at(Services& s, Action& a, Unit& summoner, TileRef tile) {
    // The box is tested before it is dereferenced; an empty one costs one console warning and the
    // summon is skipped.
    if (!a.summon_type) {
        s.console.warn_once("actions-summon-no-type", "actions: a summon record without a unit kind; skipped");
        return;
    }
    UnitType kind = *a.summon_type;  // our own copy: the rules change it by the summoner's traits
    if (IEvents* ev = events(s)) ev->summon(a.alliance, kind, tile, summoner, a.msg);
}

// Built on the first call and kept for the rest of the run. The handlers capture nothing, which is
// what lets them be stored as plain function pointers; whatever they need must come through the
// services or the record.
const std::map<std::string, Handler>& table() {
    static const std::map<std::string, Handler> t = {
        {"add_message", [](Services& s, Action& a) { s.messages->add_message(a.color, a.message); }},
        {"level_up",
         [](Services& s, Action&) {
             if (Unit* p = s.current->player()) p->level_up();
         }},
        {"display_generic",
         [](Services& s, Action& a) {
             IDisplay* d = display(s);
             if (!d) return;
             // A unit kind in the record takes precedence, and the data payload is then ignored.
             if (a.summon_type) d->spawn_display_unit(*a.summon_type, a.display_type);
             else d->spawn_display(a.data, a.display_type);
         }},
        {"display_intro",
         [](Services& s, Action& a) {
             // The display type is fixed to "intro" here; the record's own display_type is not
             // read.
             if (IDisplay* d = display(s); d && a.summon_type) d->spawn_display_unit(*a.summon_type, "intro");
         }},
        {"display_item",
         [](Services& s, Action& a) {
             if (IDisplay* d = display(s); d && a.item) d->spawn_display_item(*a.item);
             s.ui->inv_glow = true;
         }},
        {"create_effect",
         [](Services& s, Action& a) {
             // The effect is placed by the record's x and y; its tile matters only to the filter
             // in sift.
             if (IMagic* m = magic(s)) m->create_effect_animated(a.position_x, a.position_y, a.effect_sprite);
         }},
        {"attack_extra",
         [](Services& s, Action& a) {
             Unit* att = alive(s, a.attacker);
             Unit* def = alive(s, a.defender);
             if (!att || !def) return;
             // Range is measured from where the two units stand now, not from where they stood
             // when the record was queued, so a move in between can cancel the attack.
             if (!s.engine->hooks.tile_is_in_range_unblocked(att->residence, def->residence, a.tile_range)) return;
             s.outbox->wobble(att->self);
             s.fight->fight(*att, *def, weapon_of(a), a.msg);
         }},
        {"apply_bonus",
         [](Services& s, Action& a) {
             Unit* t = alive(s, a.target);
             // The player is excluded: a bonus record aimed at the player does nothing here.
             if (t && !t->is_player()) give_bonus(s, a, *t);
         }},
        {"apply_bonus_random_ally",
         [](Services& s, Action& a) {
             // The record's target is not read; the pool is gathered at this moment, so allies
             // that joined after the record was queued can be picked.
             auto pool = level_allies(s, [](Unit&) { return true; });
             if (auto u = s.rng.pick(pool)) give_bonus(s, a, **u);
         }},
        {"apply_bonus_ally_random_of_tag",
         [](Services& s, Action& a) {
             auto pool = level_allies(s, [&](Unit& u) {
                 // The type is tested first because type() may be null; a unit without one matches
                 // no tag.
                 return u.type() && std::ranges::find(u.type()->tags, a.tag) != u.type()->tags.end();
             });
             if (auto u = s.rng.pick(pool)) give_bonus(s, a, **u);
         }},
        {"add_buff",
         [](Services& s, Action& a) {
             // The receiver is the target named inside the buff, not the record's own target
             // field.
             if (!a.buff || dead(s, a.buff->target)) return;
             // A cause already set on the buff wins, and the record's cause only fills a gap. The
             // two area handlers below overwrite it instead.
             if (!a.buff->msg) a.buff->msg = a.msg;
             if (IMagic* m = magic(s)) m->add_buff(*a.buff);
         }},
        {"buff_tiles_in_range",
         [](Services& s, Action& a) {
             if (!a.buff) return;
             a.buff->msg = a.msg;
             if (IMagic* m = magic(s))
                 m->buff_tiles_in_range(unit(s, a.caster), a.effect_sprite, a.effect_range, *a.buff, a.alliance);
         }},
        {"buff_targets_in_range",
         [](Services& s, Action& a) {
             Unit* c = alive(s, a.caster);
             if (!c || !a.buff) return;
             // Writes into the buff held by the record, so the change is visible to a caller that
             // used run with its own record.
             a.buff->msg = a.msg;
             if (IMagic* m = magic(s))
                 m->buff_targets_range_is_allied(*c, a.effect_sprite, a.number_of_targets, a.effect_range, *a.buff,
                                                 a.is_allied);
         }},
        {"remove_random_buff",
         [](Services& s, Action& a) {
             Unit* t = alive(s, a.target);
             if (!t) return;
             // Holds copies, so the chosen buff does not point into the unit's list, from which it
             // is about to be removed.
             std::vector<Buff> pool;
             // With external true this gathers buffs whose source is another unit, with false
             // those the unit gave itself. For a unit with two of its own and one from a foe, true
             // leaves a pool of one and false a pool of two.
             for (const Buff& b : t->Buffs)
                 if ((b.source != t->self) == a.external) pool.push_back(b);
             auto b = s.rng.pick(pool);
             if (!b) return;
             if (IMagic* m = magic(s)) m->remove_buff(*t, *b, a.msg);
         }},
        {"remove_buff",
         [](Services& s, Action& a) {
             Unit* t = alive(s, a.target);
             // The buff may have gone since the record was queued, so it is looked up again before
             // the service is asked to remove it.
             if (!t || !a.buff || !carries(*t, *a.buff)) return;
             if (IMagic* m = magic(s)) m->remove_buff(*t, *a.buff, a.msg);
         }},
        {"reduce_buff",
         [](Services& s, Action& a) {
             Unit* t = alive(s, a.target);
             if (!t || !a.buff || !carries(*t, *a.buff)) return;
             if (IMagic* m = magic(s)) m->reduce_buff(*t, *a.buff, a.duration, a.msg);
         }},
        {"teleport",
         [](Services& s, Action& a) {
             Unit* u = alive(s, a.unit);
             // An empty destination is refused here as well as in sift, since check and run can be
             // called directly.
             if (!u || !a.tile_target) return;
             if (IMagic* m = magic(s)) m->teleport(*u, a.tile_target, a.msg);
         }},
        {"teleport_random",
         [](Services& s, Action& a) {
             if (Unit* u = alive(s, a.unit))
                 if (IMagic* m = magic(s)) m->teleport_random(*u, a.msg);
         }},
        {"heal",
         [](Services& s, Action& a) {
             Unit* healer = alive(s, a.healer_unit);
             Unit* healed = alive(s, a.healed_unit);
             // Both ends must be alive: a heal is lost when its healer dies before the record
             // runs.
             if (!healer || !healed) return;
             if (IEvents* ev = events(s)) ev->heal(a.amount, *healer, *healed, a.msg);
         }},
        {"heal_allies_in_range",
         [](Services& s, Action& a) {
             if (Unit* c = alive(s, a.caster))
                 if (IMagic* m = magic(s)) m->heal_allies_in_range(*c, a.amount, a.effect_range, a.msg);
         }},
        {"delayed_damage_tile",
         [](Services& s, Action& a) {
             // The caster is resolved without a life test and may be null, so a blast already
             // under way still lands after its caster's death.
             if (IMagic* m = magic(s))
                 m->delayed_damage_tile(unit(s, a.caster), a.damage, a.damage_type, a.effect_sprite, a.target_tile,
                                        a.delayed_node, a.msg);
         }},
        {"attack_targets",
         [](Services& s, Action& a) {
             if (Unit* att = alive(s, a.attacker))
                 if (IMagic* m = magic(s)) m->attack_targets(*att, a.number_of_targets, a.msg);
         }},
        {"hit_target",
         [](Services& s, Action& a) {
             Unit* att = alive(s, a.attacker);
             Unit* def = alive(s, a.defender);
             if (!att || !def) return;
             if (IMagic* m = magic(s)) m->hit_target(*att, *def, a.hit, weapon_of(a), a.msg);
         }},
        {"hit_targets_range",
         [](Services& s, Action& a) {
             if (Unit* att = alive(s, a.attacker))
                 if (IMagic* m = magic(s))
                     m->hit_targets_range(*att, a.hit, weapon_of(a), a.number_of_targets, a.effect_range, a.msg);
         }},
        {"magic_damage_targets_range",
         [](Services& s, Action& a) {
             if (Unit* c = alive(s, a.caster))
                 if (IMagic* m = magic(s))
                     m->magic_damage_targets_range(*c, a.damage, a.damage_type, a.effect_sprite, a.number_of_targets,
                                                   a.effect_range, a.msg);
         }},
        {"magic_damage_tiles_in_range",
         [](Services& s, Action& a) {
             if (Unit* c = alive(s, a.caster))
                 if (IMagic* m = magic(s))
                     m->magic_damage_tiles_in_range(*c, a.damage, a.damage_type, a.effect_sprite, a.effect_range, a.msg);
         }},
        {"magic_damage_tiles_in_area",
         [](Services& s, Action& a) {
             if (Unit* c = alive(s, a.caster))
                 if (IMagic* m = magic(s))
                     m->magic_damage_tiles_in_area(*c, a.damage, a.damage_type, a.effect_sprite, a.effect_range,
                                                   a.target_tile, a.msg);
         }},
        {"magic_damage_tiles_in_line",
         [](Services& s, Action& a) {
             if (Unit* c = alive(s, a.caster))
                 if (IMagic* m = magic(s))
                     m->magic_damage_tiles_in_line(unit(s, a.target), *c, a.damage, a.damage_type, a.effect_sprite,
                                                   a.msg);
         }},
        {"magic_damage_tiles_in_path",
         [](Services& s, Action& a) {
             if (Unit* c = alive(s, a.caster))
                 if (IMagic* m = magic(s))
                     m->magic_damage_tiles_in_path(unit(s, a.target), *c, a.damage, a.damage_type, a.effect_sprite,
                                                   a.msg);
         }},
        {"magic_damage_tiles_in_path_to_targets_in_range",
         [](Services& s, Action& a) {
             Unit* c = alive(s, a.caster);
             // A dead caster leaves this null without asking for the service, so no missing
             // service is reported for a record that would do nothing anyway.
             IMagic* m = c ? magic(s) : nullptr;
             if (!m) return;
             // The targets are chosen once, as handles, and each is resolved only when its path is
             // due, so no unit pointer is held across the damage of an earlier path.
             for (UnitRef r : path_targets(*m, *c, a))
                 m->magic_damage_tiles_in_path(unit(s, r), *c, a.damage, a.damage_type, a.effect_sprite, a.msg);
         }},
        {"magic_damage_tiles_in_path_to_furthest",
         [](Services& s, Action& a) {
             if (Unit* c = alive(s, a.caster))
                 if (IMagic* m = magic(s))
                     m->magic_damage_tiles_in_path_to_furthest(*c, a.damage, a.damage_type, a.effect_sprite, a.msg);
         }},
        {"delayed_magic_damage_tiles_in_path_to_targets_in_range",
         [](Services& s, Action& a) {
             Unit* c = alive(s, a.caster);
             IMagic* m = c ? magic(s) : nullptr;
             if (!m) return;
             for (UnitRef r : path_targets(*m, *c, a))
                 if (Unit* t = unit(s, r))
                     m->delayed_magic_damage_tiles_in_path(*t, *c, a.damage, a.damage_type, a.effect_sprite, 1, a.msg);
         }},
        {"delayed_magic_damage_tiles_in_range",
         [](Services& s, Action& a) {
             if (Unit* c = alive(s, a.caster))
                 if (IMagic* m = magic(s))
                     m->delayed_magic_damage_tiles_in_range(*c, a.damage, a.damage_type, a.effect_sprite,
                                                            a.effect_range, 1, a.msg);
         }},
        {"delayed_damage_target",
         [](Services& s, Action& a) {
             // The target must be alive, but the caster may be dead or null; magic_damage_target
             // below follows the same rule.
             if (Unit* t = alive(s, a.target))
                 if (IMagic* m = magic(s))
                     m->delayed_damage_target(*t, unit(s, a.caster), a.damage, a.damage_type, a.effect_sprite, 1,
                                              a.msg);
         }},
        {"magic_damage_target_closest",
         [](Services& s, Action& a) {
             if (Unit* c = alive(s, a.caster))
                 if (IMagic* m = magic(s)) m->damage_target_closest(*c, a.damage, a.damage_type, a.effect_sprite, a.msg);
         }},
        {"magic_damage_target",
         [](Services& s, Action& a) {
             if (Unit* t = alive(s, a.target))
                 if (IMagic* m = magic(s))
                     m->damage_target(*t, unit(s, a.caster), a.damage, a.damage_type, a.effect_sprite, a.msg);
         }},
        {"summon",
         [](Services& s, Action& a) {
             // The open tile is sought from where the summoner stands when the record runs.
             if (Unit* su = alive(s, a.summoner)) summon_at(s, a, *su, s.engine->hooks.closest_open_tile(su->residence));
         }},
        {"summon_random",
         [](Services& s, Action& a) {
             if (Unit* su = alive(s, a.summoner)) summon_at(s, a, *su, s.engine->hooks.get_random_open_tile());
         }},
        {"change_tileset_in_area",
         [](Services& s, Action& a) {
             // No unit is involved, so nothing is tested for life; the tile change goes ahead even
             // if whoever caused it is dead.
             if (IMagic* m = magic(s)) m->change_tileset_in_area(a.tile_target, a.tileset, a.effect_range, a.effect_sprite);
         }},
        {"change_tileset_in_path",
         [](Services& s, Action& a) {
             if (IMagic* m = magic(s)) m->change_tileset_in_path(a.tile_start, a.tile_end, a.tileset, a.effect_sprite);
         }},
    };
    return t;
}

}  // namespace

std::vector<std::string> ActionDispatch::names() {
    std::vector<std::string> out;
    // The table is an ordered map, so the names come out sorted, not in the order they are written
    // above.
    for (const auto& [name, h] : table()) out.push_back(name);
    return out;
}

// Takes the record by value, so handlers that write into it touch only this copy, or the record
// the caller moved in.
void ActionDispatch::check(Services& s, Action action) { run(s, action); }

void ActionDispatch::run(Services& s, Action& action) {
    auto it = table().find(action.name);
    if (it == table().end()) {
        // The key contains the action name, which keeps the reports of different unknown names
        // apart.
        s.console.fault("actions-unknown-" + action.name, "actions: no handler for action '" + action.name + "'");
        return;
    }
    it->second(s, action);
}

// The by-value parameter is a separate queue, which meets sift's demand that it not work on the
// engine's own.
std::deque<Action> ActionDispatch::clean(Services& s, std::deque<Action> queue) {
    sift(s, queue);
    return queue;
}

void ActionDispatch::sift(Services& s, std::deque<Action>& queue) {
    TurnEngine& engine = *s.engine;
    EngineHooks& h = engine.hooks;
    // This flag and the next are read once, so every record in the pass is judged by the same
    // answers even if a record dispatched below changes something.
    const bool short_anim = h.setting(SettingFlag::short_animation);
    const bool cleared = s.current->play() && s.current->play()->floor_cleared();
    bool teleport_pending = false;
    // The length before any dispatch; whatever exceeds it at the end was pushed by records run
    // from this loop.
    const size_t waiting = engine.queue_effects.size();
    // Kept records slide forward over the dropped ones; nothing moves while none is dropped.
    size_t kept = 0;
    const auto keep = [&queue, &kept](size_t i) {
        // The test avoids moving a record onto itself. With four records and the second dropped,
        // the first stays, the third moves to slot 1, the fourth to slot 2, and kept ends at 3.
        if (i != kept) queue[kept] = std::move(queue[i]);
        ++kept;
    };

    for (size_t i = 0; i < queue.size(); ++i) {
        Action& a = queue[i];
        // A view into the record's name, so it must not be read once the record has been moved
        // away. That is why each branch that hands the record to check leaves the iteration at
        // once.
        const std::string_view n = a.name;  // compared by length first
        if (short_anim) {
            if (n == "apply_bonus") {
                // Run now rather than queued, so under short animation bonuses land during the
                // filter pass, ahead of the records that stay.
                check(s, std::move(a));
                continue;
            }
            if (n == "create_effect" && a.tile) {
                // The effect leaves the queue either way: it is shown at once if someone stands on
                // the tile and discarded if the tile is empty.
                if (s.current->resident(a.tile)) check(s, std::move(a));
                continue;
            }
        }
        if (n == "magic_damage_target") {
            Unit* t = unit(s, a.target);
            Unit* c = unit(s, a.caster);
            // Immunity is only asked about when both units resolve; without a caster the record
            // goes on to the later tests.
            if (t && c && h.check_immune(*t, *c)) continue;
        }
        if (n == "teleport") {
            if (!a.tile_target) continue;
            // The flag affects only records at higher indices, which are older. Their range tests
            // are skipped because the unit may stand elsewhere by the time they run.
            teleport_pending = true;  // for the records further back
        }
        if (n == "create_effect" && a.effect_sprite == "none") continue;
        if (n == "delayed_damage_tile") {
            Unit* c = unit(s, a.caster);
            // A caster standing on the target tile is spared its own blast. The board's delayed
            // event is removed together with the record, or it would stay behind with nothing left
            // to resolve it.
            if (c && s.current->resident(a.target_tile) == c) {
                if (LevelPlay* play = s.current->play()) play->delayed_events.remove(a.delayed_node);
                continue;
            }
        }
        if (n == "attack_extra" && dead(s, a.defender)) continue;
        // The attack is dropped when no enemy is adjacent. With a teleport ahead it is kept
        // unchecked, and the handler tests the attacker's life itself.
        if (n == "attack_targets" && !teleport_pending) {
            Unit* att = unit(s, a.attacker);
            if (!att) continue;
            // The magic service's enemy list is preferred; the engine hook stands in when no such
            // service is installed.
            std::vector<UnitRef> foes = h.magic ? h.magic->get_enemies(*att) : h.get_enemy_alliance(*att);
            if (!h.is_adjacent_enemy(*att, foes)) continue;
        }
        // Without a magic service the targets cannot be counted, so the record stays and its
        // handler reports the missing service.
        if (n == "hit_targets_range" && !teleport_pending && h.magic) {
            Unit* att = unit(s, a.attacker);
            if (!att || path_targets(*h.magic, *att, a).empty()) continue;
        }
        if (n == "magic_damage_target" && dead(s, a.target)) continue;
        if (n == "hit_target" && dead(s, a.defender)) continue;
        if (n == "add_buff") {
            if (!a.buff || dead(s, a.buff->target)) continue;
            // The unit already has Protection, so a second one is dropped. The dereference relies
            // on the dead() test just above, which also rejects handles that resolve to nothing.
            if (a.buff->name == "Protection" && unit(s, a.buff->target)->has_buff("Protection")) continue;
        }
        if ((n == "remove_buff" || n == "reduce_buff") && dead(s, a.target)) continue;
        if (n == "level_up" && dead(s, s.current->player_ref)) continue;
        if (n == "heal") {
            Unit* u = unit(s, a.healed_unit);
            // Drops heals on a unit that is full or below 1 HP. With a maximum of 10, a unit at 10
            // or at 0.5 loses the record and one at 9 keeps it.
            if (!u || u->HP >= u->HP_max || u->HP < 1.0) continue;
        }
        // Each dropped summon logs its own message, so two of them log it twice.
        if (cleared && (n == "summon" || n == "summon_random")) {
            s.messages->add_message("[color=#707070]", "Summoning failed, enemies vanquished...");
            continue;
        }
        keep(i);
    }
    // Cuts the tail, which holds only dropped or moved-from records once the kept ones have slid
    // forward.
    queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(kept), queue.end());
    // Records dispatched above should push nothing; if one did, it is the newest.
    for (size_t i = engine.queue_effects.size(); i > waiting; --i) {
        // Walks the new records from the oldest to the newest, so the newest ends up in front.
        // With 5 waiting and 7 now, index 1 is pushed first and index 0 after it.
        queue.push_front(std::move(engine.queue_effects[i - waiting - 1]));
    }
    // Removes the entries just moved from, which brings the engine's queue back to the records
    // that were waiting before the pass.
    engine.queue_effects.erase(engine.queue_effects.begin(),
                           engine.queue_effects.begin() + static_cast<std::ptrdiff_t>(engine.queue_effects.size() - waiting));
}

}  // namespace quelm
