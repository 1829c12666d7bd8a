/*
 * Turns spell, attack and buff effects into changes on the board, in two ways. The add_ and area
 * methods pick units or tiles and queue Action records through push(), so nothing is hurt or
 * healed until the queue reaches them. The direct ones, such as damage_target, add_buff and
 * teleport, call a port at once. Ports are replaceable functions that the constructor binds to the
 * services, and most methods do nothing when there is no level. Delayed damage takes a third path:
 * a marker holds the record, and delayed_damage_tile later queues the blast and removes the
 * marker.
 */
#include "core/level_play.h"
#include "core/effect_primitives.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/range_queries.h"
#include "core/data_tables.h"
#include "core/current_level.h"
#include "core/message_log.h"
#include "core/outbox.h"
#include "core/turn_engine.h"
#include "core/level.h"
#include "core/services.h"
#include "core/text.h"
#include "core/unit.h"

namespace quelm {

const char* const kDamageTypes[11] = {"slash", "pierce", "blunt", "fire",  "lightning", "ice",
                                      "astral", "poison", "death", "blood", "psychic"};

namespace {

std::vector<TileRef> tiles_in_range(const Level& level, TileRef t, int r) { return range_queries::get_tiles_in_range(level, t, r); }
std::vector<TileRef> open_tiles(const Level& level) { return range_queries::get_open_tiles(level); }
TileRef pick_tile(TileRef t, const std::vector<TileRef>& list, bool furthest) {
    return furthest ? range_queries::get_furthest_tile(t, list) : range_queries::get_closest_tile(t, list);
}

bool contains(const std::vector<UnitRef>& list, UnitRef u) { return std::find(list.begin(), list.end(), u) != list.end(); }

// Without a level the unit counts as not allied, and without a source the check gets null for both
// the source and its traits.
bool immune(const Unit& unit, const Unit* source, const Level* level) {
    const bool ally = level && contains(level->Allies, unit.self);
    return translate::check_immune(unit, unit.get_traits(), source, source ? &source->get_traits() : nullptr, ally);
}

// Both an empty string and "none" mean that there is nothing to draw.
bool has_sprite(const std::string& s) { return !s.empty() && s != "none"; }

}  // namespace

// The lambdas keep a reference to the services, which must therefore outlive this object.
// write_buffs and retile are not bound here, so their callers test them before use.
EffectPrimitives::EffectPrimitives(Services& s) : s_(s) {
    // Each port resolves its service when called, so the order of construction is free.
    ports.level = [&s]() -> Level* { return s.current ? s.current->level() : nullptr; };
    ports.push = [&s](Action a) {
        if (s.engine) s.engine->add_effect(std::move(a));
    };
    ports.log = [&s](const std::string& color, const std::string& text) {
        if (s.messages) s.messages->add_message(color, text);
    };
    ports.on_damage = [&s](double d, const std::string& type, Unit* caster, Unit& target, const std::string& msg) {
        if (s.events) s.events->on_damage(d, type, caster, target, msg);
    };
    ports.on_hit = [&s](Unit& att, Unit& def, const Item* w, double hit, const std::string& msg) {
        if (s.events) s.events->on_hit(att, def, w, hit, msg);
    };
    ports.apply_buff = [&s](const Buff& b) {
        if (s.events) s.events->apply_buff(b);
    };
    ports.remove_buff = [&s](Unit& u, const Buff& b, const std::string& msg) {
        if (s.events) s.events->remove_buff(u, b, msg);
    };
    ports.teleport = [&s](Unit& u, TileRef t, const std::string& msg) {
        if (s.events) s.events->teleport(u, t, msg);
    };
    // Marker ids start at 1, so the 0 returned without a play state can never name a marker.
    ports.create_delayed = [&s](TileRef tile, UnitRef source, int duration, Action stored) {
        LevelPlay* play = s.current->play();
        return play ? play->delayed_events.add(tile, source, duration, std::move(stored)) : 0;
    };
    ports.remove_delayed = [&s](int node) {
        if (LevelPlay* play = s.current->play()) play->delayed_events.remove(node);
    };
    // Without loaded tables no tileset exists, and retile() then leaves the tile's tileset as it
    // is.
    ports.tileset_exists = [&s](const std::string& key) { return s.tables && s.tables->tilesets.find(key) != nullptr; };
}

// Shorthand for a plain attack: it runs from the attacker's tile to the defender's, with the range
// that the main weapon gives.
void EffectPrimitives::add_attack(Unit& attacker, Unit& defender, const std::string& msg) {
    add_attack(attacker, attacker.residence, defender.residence, attacker.get_range_attack(main_weapon(attacker)),
               defender, msg);
}

// Goes straight to the outbox, while add_effect_event queues its animation behind the records
// already waiting.
void EffectPrimitives::create_effect_animated(double x, double y, const std::string& effect_sprite) {
    if (has_sprite(effect_sprite)) s_.outbox->animation({x, y}, effect_sprite);
}

Level* EffectPrimitives::level() const { return ports.level ? ports.level() : nullptr; }

// The one way into the queue for every record built here. The fault is raised only when the port
// itself is empty.
void EffectPrimitives::push(Action a) {
    if (ports.push) ports.push(std::move(a));
    else s_.console.fault("magic:push", "Effect primitives: no effect queue installed; records dropped");
}

// Returns a pointer into the unit's own weapon slot, or null when it is empty. Don't hold on to it
// across a change of weapon; the queue records take a copy instead.
const Item* EffectPrimitives::main_weapon(const Unit& u) const { return u.weapon_main ? &*u.weapon_main : nullptr; }

// ---- Queue builders ----

void EffectPrimitives::add_attack(Unit& attacker, TileRef tile_start, TileRef tile_end, int tile_range, Unit& defender,
                                const std::string& msg) {
    add_ANYHAND_attack(attacker, tile_start, tile_end, tile_range, defender, main_weapon(attacker), msg);
}

void EffectPrimitives::add_ANYHAND_attack(Unit& attacker, TileRef tile_start, TileRef tile_end, int tile_range,
                                        Unit& defender, const Item* weapon, const std::string& msg) {
    // Units go into the record as handles, not pointers, so a record that waits in the queue does
    // not hold an address that could go stale.
    Action a;
    a.name = "attack_extra";
    a.attacker = attacker.self;
    a.defender = defender.self;
    // The weapon is copied, so the record keeps it as it was when the attack was queued, whatever
    // the attacker holds later. Without a weapon the field keeps its default.
    if (weapon) a.weapon = *weapon;
    a.tile_start = tile_start;
    a.tile_end = tile_end;
    a.tile_range = tile_range;
    a.msg = msg;
    push(std::move(a));
}

void EffectPrimitives::add_damage_event(Unit& target, Unit* caster, double damage, const std::string& damage_type,
                                      const std::string& effect_sprite, const std::string& msg) {
    Action a;
    a.name = "magic_damage_target";
    a.target = target.self;
    // Damage may have no caster; the handle then stays at its default.
    if (caster) a.caster = caster->self;
    a.damage = damage;
    a.damage_type = damage_type;
    a.effect_sprite = effect_sprite;
    a.msg = msg;
    push(std::move(a));
}

void EffectPrimitives::add_hit_event(Unit& defender, Unit& attacker, double hit, const Item* weapon,
                                   const std::string& msg) {
    Action a;
    a.name = "hit_target";
    a.defender = defender.self;
    a.attacker = attacker.self;
    a.hit = hit;
    // Copied for the same reason as in an attack record: the caller's pointer need not outlive
    // this call.
    if (weapon) a.weapon = *weapon;
    a.msg = msg;
    push(std::move(a));
}

void EffectPrimitives::add_heal_event(double amount, Unit& healer, Unit& healed, const std::string& msg) {
    Action a;
    a.name = "heal";
    a.amount = amount;
    a.healer_unit = healer.self;
    a.healed_unit = healed.self;
    a.msg = msg;
    push(std::move(a));
}

// The record has no target field of its own set here: the target travels inside the buff, so
// buff.target must be filled in before this call.
void EffectPrimitives::add_buff_event(const Buff& buff) {
    Action a;
    a.name = "add_buff";
    a.buff = buff;
    push(std::move(a));
}

// Carries both the drawing position and the tile. The name "none" queues nothing, which lets area
// methods call this for each tile without testing the sprite first.
void EffectPrimitives::add_effect_event(EffectPos position, const std::string& effect_sprite, TileRef tile) {
    if (effect_sprite == "none") return;
    Action a;
    a.name = "create_effect";
    a.tile = tile;
    a.position_x = position.x;
    a.position_y = position.y;
    a.effect_sprite = effect_sprite;
    push(std::move(a));
}

// ---- Selection ----

std::vector<UnitRef> EffectPrimitives::get_enemies(const Unit& caster) {
    const Level* lv = level();
    if (!lv) return {};
    // Sides follow from object_type alone. A unit that is neither enemy, player nor ally has no
    // enemies, so methods that draw their targets from this list do nothing for it.
    if (caster.object_type == "enemy") return lv->Allies;
    if (caster.object_type == "player" || caster.object_type == "ally") return lv->Enemies;
    return {};
}

std::vector<UnitRef> EffectPrimitives::get_targets_of_alliance(const Unit& unit, bool is_allied) {
    const Level* lv = level();
    if (!lv) return {};
    const bool enemy_side = unit.object_type == "enemy";
    // An enemy asking for its allies gives true == true and gets Enemies; a player asking for its
    // foes gives false == false and gets Enemies too. The two mixed cases give Allies. Here,
    // unlike in get_enemies, any type other than "enemy" counts as being on the Allies side.
    std::vector<UnitRef> out = (enemy_side == is_allied) ? lv->Enemies : lv->Allies;
    // A unit is never its own target. The list is a copy, so the erase leaves the level's list
    // alone.
    std::erase(out, unit.self);
    return out;
}

// Keeps the listed units within range, shuffles them and cuts the list to size. With five in range
// and number_of_targets 2 it returns two of the five at random; with one in range it returns just
// that one.
std::vector<UnitRef> EffectPrimitives::get_number_of_enemy_targets_in_range(const Unit& caster,
                                                                          const std::vector<UnitRef>& enemies,
                                                                          int number_of_targets, int effect_range) {
    const Level* lv = level();
    // Turning away zero and negative counts here also protects the cast to size_t below, where -1
    // would become a huge number and lift the limit.
    if (!lv || number_of_targets <= 0) return {};
    std::vector<UnitRef> in;
    for (UnitRef r : enemies) {
        const Unit* u = lv->get(r);
        if (u && u != &caster && range_queries::tile_is_in_range(caster.residence, u->residence, effect_range)) in.push_back(r);
    }
    // The shuffle must come before the cut, or the units at the front of the list would be chosen
    // every time. It runs even when all of them fit, so skipping it would change the order of the
    // result and the later draws from s_.rng.
    s_.rng.shuffle(in);
    if (in.size() > static_cast<size_t>(number_of_targets)) in.resize(static_cast<size_t>(number_of_targets));
    return in;
}

std::vector<UnitRef> EffectPrimitives::get_number_of_targets_in_range_is_allied(const Unit& caster, bool is_allied,
                                                                              int number_of_targets, int effect_range) {
    return get_number_of_enemy_targets_in_range(caster, get_targets_of_alliance(caster, is_allied), number_of_targets,
                                                effect_range);
}

// Works by tile, not by unit: it gathers the tiles of the listed units, picks the nearest and
// returns whoever is resident there. Handles that no longer resolve and units without a tile are
// left out.
UnitRef EffectPrimitives::get_closest_enemy(const Unit& actor, const std::vector<UnitRef>& enemy_array) {
    const Level* lv = level();
    if (!lv) return {};
    std::vector<TileRef> tiles;
    for (UnitRef r : enemy_array)
        if (const Unit* u = lv->get(r); u && u->residence) tiles.push_back(u->residence);
    const TileRef t = pick_tile(actor.residence, tiles, false);
    const Tile* tile = lv->get(t);
    // When the pick gives no valid tile, the result is an empty handle, which callers resolve
    // through lv->get() and test for null.
    return tile ? tile->resident : UnitRef{};
}

// Same steps as get_closest_enemy, with the flag set so that pick_tile takes the furthest tile.
UnitRef EffectPrimitives::get_furthest_enemy(const Unit& actor, const std::vector<UnitRef>& enemy_array) {
    const Level* lv = level();
    if (!lv) return {};
    std::vector<TileRef> tiles;
    for (UnitRef r : enemy_array)
        if (const Unit* u = lv->get(r); u && u->residence) tiles.push_back(u->residence);
    const TileRef t = pick_tile(actor.residence, tiles, true);
    const Tile* tile = lv->get(t);
    return tile ? tile->resident : UnitRef{};
}

// ---- Area, line and path damage ----

// For each tile: its resident's damage record first, then the tile's animation record.
void EffectPrimitives::damage_and_animate(Unit* caster, const std::vector<TileRef>& tiles, bool spare_caster,
                                        double damage, const std::string& damage_type,
                                        const std::string& effect_sprite, const std::string& msg) {
    // Shared by the area, line and path methods, which differ in the tiles they pass and in
    // whether the caster is spared. The resident is read now, so the unit standing there when the
    // record is queued is the one hit, even if it moves before the record runs.
    Level* lv = level();
    if (!lv) return;
    for (TileRef t : tiles) {
        Unit* resident = lv->resident(t);
        // An empty tile, or a spared caster's, still gets its animation record; only the damage is
        // skipped.
        if (resident && !(spare_caster && resident == caster))
            add_damage_event(*resident, caster, damage, damage_type, effect_sprite, msg);
        add_effect_event(tile_position(t), effect_sprite, t);
    }
}

// A burst around the caster, who is spared. The tiles are measured from its residence at the time
// of the call.
void EffectPrimitives::magic_damage_tiles_in_range(Unit& caster, double damage, const std::string& damage_type,
                                                 const std::string& effect_sprite, int effect_range,
                                                 const std::string& msg) {
    Level* lv = level();
    if (!lv) return;
    damage_and_animate(&caster, tiles_in_range(*lv, caster.residence, effect_range), true, damage, damage_type,
                       effect_sprite, msg);
}

void EffectPrimitives::magic_damage_tiles_in_area(Unit& caster, double damage, const std::string& damage_type,
                                                const std::string& effect_sprite, int effect_range,
                                                TileRef tile_target, const std::string& msg) {
    Level* lv = level();
    // A centre that is not on the board cancels the whole area, animations included.
    if (!lv || !lv->get(tile_target)) return;
    std::vector<TileRef> tiles = tiles_in_range(*lv, tile_target, effect_range);
    // The centre is added last, so its records are queued after those of the tiles around it. The
    // caster is not spared here and takes damage when standing in the area.
    tiles.push_back(tile_target);
    damage_and_animate(&caster, tiles, false, damage, damage_type, effect_sprite, msg);
}

void EffectPrimitives::magic_damage_tiles_in_line(Unit* target, Unit& caster, double damage,
                                                const std::string& damage_type, const std::string& effect_sprite,
                                                const std::string& msg) {
    Level* lv = level();
    if (!lv || !target) return;
    std::vector<TileRef> tiles = range_queries::get_tiles_in_line(*lv, caster.residence, target->residence);
    // The queue runs in list order, so reversing the list decides which tiles are hit and animated
    // first.
    std::reverse(tiles.begin(), tiles.end());
    damage_and_animate(&caster, tiles, false, damage, damage_type, effect_sprite, msg);
}

void EffectPrimitives::magic_damage_tiles_in_path(Unit* target, Unit& caster, double damage,
                                                const std::string& damage_type, const std::string& effect_sprite,
                                                const std::string& msg) {
    Level* lv = level();
    if (!lv || !target) return;
    // Follows a ground path where magic_damage_tiles_in_line takes the straight line; the rest of
    // the handling is the same, the reversal included.
    std::vector<TileRef> tiles = range_queries::get_tiles_in_ground_path_to_target(*lv, caster.residence, target->residence);
    std::reverse(tiles.begin(), tiles.end());
    damage_and_animate(&caster, tiles, false, damage, damage_type, effect_sprite, msg);
}

void EffectPrimitives::magic_damage_tiles_in_path_to_furthest(Unit& caster, double damage,
                                                            const std::string& damage_type,
                                                            const std::string& effect_sprite,
                                                            const std::string& msg) {
    Level* lv = level();
    if (!lv) return;
    // Chains three lookups: the caster's enemies, the furthest of them, then its unit. With no
    // enemies the handle is empty, lv->get() gives null and nothing is queued.
    Unit* far = lv->get(get_furthest_enemy(caster, get_enemies(caster)));
    if (far) magic_damage_tiles_in_path(far, caster, damage, damage_type, effect_sprite, msg);
}

void EffectPrimitives::magic_damage_targets_range(Unit& caster, double damage, const std::string& damage_type,
                                                const std::string& effect_sprite, int number_of_targets,
                                                int effect_range, const std::string& msg) {
    Level* lv = level();
    if (!lv) return;
    // Hits chosen units, not tiles, so no separate animation records are queued; the sprite
    // travels in each damage record.
    for (UnitRef r : get_number_of_enemy_targets_in_range(caster, get_enemies(caster), number_of_targets, effect_range))
        if (Unit* u = lv->get(r)) add_damage_event(*u, &caster, damage, damage_type, effect_sprite, msg);
}

// ---- Delayed damage ----

void EffectPrimitives::create_delayed_damage_effect(Unit* source, TileRef target_tile, double damage,
                                                  const std::string& damage_type, const std::string& effect_sprite,
                                                  int duration, const std::string& msg) {
    // A board without delayed events is allowed: the effect is dropped with a single console line,
    // however often it is cast.
    if (!ports.create_delayed) {
        s_.console.warn_once("magic:delayed", "Effect primitives: no delayed events on this board");
        return;
    }
    // The record stores the tile and no target unit. Who gets hit is settled only when
    // delayed_damage_tile runs, so a unit can step off the tile in time, or walk onto it.
    Action a;
    a.name = "delayed_damage_tile";
    if (source) a.caster = source->self;
    a.damage = damage;
    a.damage_type = damage_type;
    a.effect_sprite = effect_sprite;
    a.target_tile = target_tile;
    a.msg = msg;
    // The board gives the event its id and stores it in the record as delayed_node.
    ports.create_delayed(target_tile, source ? source->self : UnitRef{}, duration, std::move(a));
}

// Second half of a delayed blast, run once the marker has released its record. It finds the tile's
// resident at this moment and queues ordinary damage, then the animation.
void EffectPrimitives::delayed_damage_tile(Unit* caster, double damage, const std::string& damage_type,
                                         const std::string& effect_sprite, TileRef target_tile, int delayed_node,
                                         const std::string& msg) {
    Level* lv = level();
    if (lv) {
        if (Unit* resident = lv->resident(target_tile))
            add_damage_event(*resident, caster, damage, damage_type, effect_sprite, msg);
        add_effect_event(tile_position(target_tile), effect_sprite, target_tile);
    }
    // Done even without a level or a resident: a released marker stays in the list as spent until
    // it is removed by this id.
    if (ports.remove_delayed) ports.remove_delayed(delayed_node);
}

void EffectPrimitives::delayed_magic_damage_tiles_in_range(Unit& caster, double damage, const std::string& damage_type,
                                                         const std::string& effect_sprite, int effect_range,
                                                         int duration, const std::string& msg) {
    Level* lv = level();
    if (!lv) return;
    // Lays one marker for each tile, all with the same duration, so they count down together.
    for (TileRef t : tiles_in_range(*lv, caster.residence, effect_range))
        create_delayed_damage_effect(&caster, t, damage, damage_type, effect_sprite, duration, msg);
}

void EffectPrimitives::delayed_magic_damage_tiles_in_path(Unit& target, Unit& caster, double damage,
                                                        const std::string& damage_type,
                                                        const std::string& effect_sprite, int duration,
                                                        const std::string& msg) {
    Level* lv = level();
    if (!lv) return;
    // Builds one list from two shapes: the ground path to the target, and the tiles within 2 of
    // the target together with its own tile.
    std::vector<TileRef> tiles = range_queries::get_tiles_in_ground_path_to_target(*lv, caster.residence, target.residence);
    std::reverse(tiles.begin(), tiles.end());
    std::vector<TileRef> around = tiles_in_range(*lv, target.residence, 2);
    if (target.residence) around.push_back(target.residence);
    // Tiles already on the path are left out. A tile listed twice would get two draws and could
    // bear two markers. From 18 different tiles about 3 markers remain on average.
    for (TileRef t : around)
        if (std::find(tiles.begin(), tiles.end(), t) == tiles.end()) tiles.push_back(t);
    // Each tile survives with a chance of 1 in 6, each drawn on its own.
    for (TileRef t : tiles)
        if (s_.rng.randi_range(1, 6) == 1)
            create_delayed_damage_effect(&caster, t, damage, damage_type, effect_sprite, duration, msg);
}

void EffectPrimitives::delayed_damage_target(Unit& target, Unit* caster, double damage, const std::string& damage_type,
                                           const std::string& effect_sprite, int duration, const std::string& msg) {
    // Aims at the tile where the target stands now, not at the target itself, which may have moved
    // by the time of the blast. A target without a tile gets no marker.
    if (target.residence)
        create_delayed_damage_effect(caster, target.residence, damage, damage_type, effect_sprite, duration, msg);
}

// ---- Direct damage ----

void EffectPrimitives::damage_target(Unit& target, Unit* caster, double damage, const std::string& damage_type,
                                   const std::string& effect_sprite, const std::string& msg) {
    // Working copies, because the type passed in may not be the one dealt. When dealt_type returns
    // true the sprite is chosen afresh from type, so that picture and damage agree; on_damage gets
    // the same type.
    std::string type = damage_type, sprite = effect_sprite;
    if (caster && s_.events && s_.events->dealt_type(*caster, type)) sprite = translate::dmgtype_to_animation(type);
    // An immune target shows no animation, yet on_damage is still called below. Immunity here
    // decides only what is drawn; the outcome is left to the port.
    if (!immune(target, caster, level()) && has_sprite(sprite) && target.residence)
        s_.outbox->animation(tile_position(target.residence), sprite);
    if (ports.on_damage) ports.on_damage(damage, type, caster, target, msg);
}

// Resolves at once through damage_target instead of queueing. Without an enemy to find, nothing
// happens.
void EffectPrimitives::damage_target_closest(Unit& caster, double damage, const std::string& damage_type,
                                           const std::string& effect_sprite, const std::string& msg) {
    Level* lv = level();
    if (!lv) return;
    if (Unit* u = lv->get(get_closest_enemy(caster, get_enemies(caster))))
        damage_target(*u, &caster, damage, damage_type, effect_sprite, msg);
}

// As damage_target_closest, but for the furthest enemy.
void EffectPrimitives::damage_target_furthest(Unit& caster, double damage, const std::string& damage_type,
                                            const std::string& effect_sprite, const std::string& msg) {
    Level* lv = level();
    if (!lv) return;
    if (Unit* u = lv->get(get_furthest_enemy(caster, get_enemies(caster))))
        damage_target(*u, &caster, damage, damage_type, effect_sprite, msg);
}

// ---- Attacks and hits ----

void EffectPrimitives::attack_targets(Unit& attacker, int number_of_targets, const std::string& msg) {
    Level* lv = level();
    if (!lv) return;
    const Item* weapon = main_weapon(attacker);
    // Targets are chosen among enemies within 1 of the attacker, whatever the weapon. The weapon's
    // own range only goes into the record as tile_range.
    for (UnitRef r : get_number_of_enemy_targets_in_range(attacker, get_enemies(attacker), number_of_targets, 1))
        if (Unit* u = lv->get(r))
            add_attack(attacker, attacker.residence, u->residence, attacker.get_range_attack(weapon), *u, msg);
}

void EffectPrimitives::hit_targets_range(Unit& attacker, double hit, const Item* weapon, int number_of_targets,
                                       int effect_range, const std::string& msg) {
    Level* lv = level();
    if (!lv) return;
    // Queues hits, not attacks: the hit value is given by the caller and is the same for each
    // chosen target.
    for (UnitRef r :
         get_number_of_enemy_targets_in_range(attacker, get_enemies(attacker), number_of_targets, effect_range))
        if (Unit* u = lv->get(r)) add_hit_event(*u, attacker, hit, weapon, msg);
}

void EffectPrimitives::hit_target(Unit& attacker, Unit& defender, double hit, const Item*, const std::string& msg) {
    if (ports.on_hit) ports.on_hit(attacker, defender, main_weapon(attacker), hit, msg);
}

// ---- Buffs ----

void EffectPrimitives::add_buff(const Buff& buff) {
    if (ports.apply_buff) ports.apply_buff(buff);
}

void EffectPrimitives::remove_buff(Unit& unit, const Buff& buff, const std::string& msg) {
    if (ports.remove_buff) ports.remove_buff(unit, buff, msg);
}

// Takes duration turns off a buff; a negative value adds them. A buff with 5 left goes to 3 for 2
// and to 7 for -2, while one with 2 left drops to 0 for 2 and is removed.
void EffectPrimitives::reduce_buff(Unit& unit, const Buff& buff, int64_t duration, const std::string& msg) {
    // This coloured tail is for the log line only. An empty msg leaves it out altogether.
    const std::string cause = msg.empty() ? "" : "[color=#707070] <- " + msg + "[/color]";
    if (unit.is_player() && ports.log) {
        const std::string head = "Your " + buff.color + buff.name + "[/color]";
        // Only the player's own buffs are logged. A change of 0 fits neither branch and prints
        // nothing.
        if (duration > 0) ports.log("[color=#c0c0c0]", head + " is reduced by " + std::to_string(duration) + cause);
        else if (duration <= -1)
            ports.log("[color=#c0c0c0]", head + " is increased by " + std::to_string(-duration) + cause);
    }
    // The very buff on the unit: by instance id, else the first of its name.
    auto it = std::find_if(unit.Buffs.begin(), unit.Buffs.end(),
                           [&](const Buff& b) { return buff.id ? b.id == buff.id : b.name == buff.name; });
    // When no buff matches, the unit's list stays unchanged.
    if (it != unit.Buffs.end()) {
        it->duration -= duration;
        // The removal rule words its own cause: hand it the raw one.
        if (it->duration < 1) remove_buff(unit, *it, msg);
    }
    // Comes last so that the port sees the list after the new duration or the removal.
    if (unit.is_player() && ports.write_buffs) ports.write_buffs();
}

void EffectPrimitives::buff_tiles_in_range(Unit* caster, const std::string& effect_sprite, int effect_range,
                                         const Buff& buff, const std::string& alliance) {
    Level* lv = level();
    if (!lv || !caster) return;
    // The side is absolute, not relative to the caster: these three words choose Allies and any
    // other text chooses Enemies.
    const bool allies = alliance == "Allies" || alliance == "ally" || alliance == "player";
    const std::vector<UnitRef>& side = allies ? lv->Allies : lv->Enemies;
    for (TileRef t : tiles_in_range(*lv, caster->residence, effect_range)) {
        Unit* u = lv->resident(t);
        // Residents of the other side, and the caster itself, are passed over without an
        // animation.
        if (!u || u == caster || !contains(side, u->self)) continue;
        if (has_sprite(effect_sprite)) s_.outbox->animation(tile_position(t), effect_sprite);
        // Each target needs its own copy, since the target is written into the buff; the caller's
        // buff stays as it was. The animation above is sent at once, but the buff waits in the
        // queue.
        Buff copy = buff;
        copy.target = u->self;
        add_buff_event(copy);
    }
}

void EffectPrimitives::buff_targets_range_is_allied(Unit& caster, const std::string& effect_sprite,
                                                  int number_of_targets, int effect_range, const Buff& buff,
                                                  bool is_allied) {
    Level* lv = level();
    if (!lv) return;
    // Here the side is relative to the caster, and at most number_of_targets units are drawn at
    // random, where buff_tiles_in_range takes everyone in range on the named side.
    for (UnitRef r : get_number_of_targets_in_range_is_allied(caster, is_allied, number_of_targets, effect_range)) {
        Unit* u = lv->get(r);
        if (!u) continue;
        if (has_sprite(effect_sprite) && u->residence) s_.outbox->animation(tile_position(u->residence), effect_sprite);
        Buff copy = buff;
        copy.target = u->self;
        add_buff_event(copy);
    }
}

// ---- Heals ----

void EffectPrimitives::heal_allies_in_range(Unit& caster, double amount, int effect_range, const std::string& msg) {
    Level* lv = level();
    if (!lv) return;
    const std::vector<UnitRef> enemies = get_enemies(caster);
    for (TileRef t : tiles_in_range(*lv, caster.residence, effect_range)) {
        Unit* u = lv->resident(t);
        // Heals whoever is not an enemy, so a unit in neither list is healed too. For a caster
        // whose type has no enemies, that means every other unit in range.
        if (u && u != &caster && !contains(enemies, u->self)) add_heal_event(amount, caster, *u, msg);
    }
}

void EffectPrimitives::heal_targets_range_is_allied(Unit& caster, double amount, int number_of_targets,
                                                  int effect_range, bool is_allied, const std::string& msg) {
    Level* lv = level();
    if (!lv) return;
    // With is_allied false this heals the opposing side. The caster is never among the targets, so
    // it can't heal itself this way.
    for (UnitRef r : get_number_of_targets_in_range_is_allied(caster, is_allied, number_of_targets, effect_range))
        if (Unit* u = lv->get(r)) add_heal_event(amount, caster, *u, msg);
}

// ---- Teleports ----

void EffectPrimitives::teleport(Unit& unit, TileRef tile_target, const std::string& msg) {
    Level* lv = level();
    if (!lv) return;
    // An occupied target tile is replaced by the open tile closest to it, so that two units don't
    // share a tile. The moving unit counts as an occupant too: sent to its own tile, it is moved
    // to the nearest open one.
    if (lv->resident(tile_target)) tile_target = pick_tile(tile_target, open_tiles(*lv), false);
    if (ports.teleport) ports.teleport(unit, tile_target, msg);
}

void EffectPrimitives::teleport_random(Unit& unit, const std::string& msg) {
    Level* lv = level();
    if (!lv) return;
    // The pick is empty when the board has no open tile; the port then gets an empty handle as its
    // destination.
    const auto tile = s_.rng.pick(open_tiles(*lv));
    if (ports.teleport) ports.teleport(unit, tile.value_or(TileRef{}), msg);
}

// ---- Retiling ----

void EffectPrimitives::retile(TileRef t, const std::string& tileset, const std::string& effect_sprite) {
    Level* lv = level();
    Tile* tile = lv ? lv->get(t) : nullptr;
    if (!tile) return;
    // Queued before the tileset is checked, so the effect is shown even when the name turns out to
    // be unknown.
    add_effect_event(tile_position(t), effect_sprite, t);
    // Without the port any name is accepted. The warning is keyed by name, so each unknown tileset
    // is reported once and not for every tile of an area.
    if (ports.tileset_exists && !ports.tileset_exists(tileset)) {
        s_.console.warn_once("magic:tileset:" + tileset, "No tileset \"" + tileset + "\": the tile keeps its look");
        return;
    }
    // Must be set before the update below, which derives the tile's kind and look from it.
    tile->tileset = tileset;
    s_.outbox->flash_tile(t);
    // Its kind and look follow the new tileset; joining the level lists is idempotent.
    if (ports.retile) ports.retile(t);
    else lv->update_type(t, s_.cosmetic);
}

void EffectPrimitives::change_tileset_in_area(TileRef tile_target, const std::string& tileset, int effect_range,
                                            const std::string& effect_sprite) {
    Level* lv = level();
    if (!lv || !lv->get(tile_target)) return;
    std::vector<TileRef> tiles = tiles_in_range(*lv, tile_target, effect_range);
    // The centre is retiled last, after the tiles around it.
    tiles.push_back(tile_target);
    for (TileRef t : tiles) retile(t, tileset, effect_sprite);
}

void EffectPrimitives::change_tileset_in_path(TileRef tile_start, TileRef tile_end, const std::string& tileset,
                                            const std::string& effect_sprite) {
    Level* lv = level();
    if (!lv) return;
    // The whole path is worked out before the first tile changes. Retiling can change a tile's
    // kind, and searching again on the way could lead to a different route.
    for (TileRef t : range_queries::get_tiles_in_walkable_path_to_target(*lv, tile_start, tile_end))
        retile(t, tileset, effect_sprite);
}

}  // namespace quelm
