/*
 * Builds the effect records that trait rules queue, and answers the questions rules ask about
 * units, sides, weapons, buffs and invocations. A rule usually looks up a trait with held, takes
 * numbers from it, has a builder fill an Action, and hands that to push, which passes it to the
 * turn engine. Builders change no unit themselves: they fix numbers, weapon copies and unit
 * handles at the moment of the call. Several start from a more general builder and then overwrite
 * the name or a few fields. Shared state is reached through the Services and RulePorts references
 * and looked up again at each call, so a missing level, engine or port mostly yields an empty
 * result or does nothing.
 */
#include "rules/rule_kit.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/data_tables.h"
#include "core/current_level.h"
#include "core/range_queries.h"
#include "core/world_state.h"
#include "board/player.h"
#include "board/invokes.h"
#include "core/interfaces.h"
#include "core/level.h"
#include "core/message_log.h"
#include "core/turn_engine.h"
#include "core/outbox.h"
#include "core/services.h"
#include "core/settings.h"
#include "core/sheet.h"
#include "core/text.h"

namespace quelm {


// Turns a number into log text: 3.0 gives "3", 2.5 gives "2.5", and 1234567.5 gives "1.23457e+06"
// because %g keeps six significant digits.
std::string number_text(double v) {
    // The magnitude limit sits just under the largest 64-bit integer, about 9.223e18, so the
    // conversion to an integer stays in range. Infinity and NaN fail the first test and reach the
    // %g branch.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 9.2e18) return std::to_string(whole(v));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Only references are stored, so the services and ports must outlive the kit. Ports and service
// pointers filled in after construction are still picked up, because the methods read them when
// called.
RuleKit::RuleKit(Services& s_, RulePorts& p) : s(s_), ports(p) {}

// The returned Held points at the entry inside the given map, so it must not be kept after that
// entry is erased or the map is gone. An unknown title gives an empty Held, whose level reads as 0
// and whose name is empty.
Held RuleKit::held_in(const TraitMap& traits, const std::string& title) {
    auto it = traits.find(title);
    return it == traits.end() ? Held{} : Held{&it->second};
}

Held RuleKit::held(const Unit& u, const std::string& title) const { return held_in(u.get_traits(), title); }

Level* RuleKit::level() const { return s.current ? s.current->level() : nullptr; }
// The pointer is for use at once; records store the UnitRef instead, so that a unit can be looked
// up again later. Callers must check for null, as the loops in this kit do.
Unit* RuleKit::get(UnitRef r) const { return s.current ? s.current->get(r) : nullptr; }
Unit* RuleKit::player() const { return s.current ? s.current->player() : nullptr; }

// While a run names a player handle, that handle decides alone, even over the unit's own
// is_player(). The unit's own answer counts only when there is no current state or its player
// handle is none.
bool RuleKit::is_player(const Unit& u) const {
    if (s.current && !s.current->player_ref.is_none()) return u.self == s.current->player_ref;
    return u.is_player();
}

bool RuleKit::in_enemies(const Unit& u) const {
    Level* l = level();
    return l && l->in_enemies(u.self);
}
bool RuleKit::in_allies(const Unit& u) const {
    Level* l = level();
    return l && l->in_allies(u.self);
}
std::vector<UnitRef> RuleKit::enemies() const {
    Level* l = level();
    return l ? l->Enemies : std::vector<UnitRef>{};
}
std::vector<UnitRef> RuleKit::allies() const {
    Level* l = level();
    return l ? l->Allies : std::vector<UnitRef>{};
}
// A unit in neither list is treated as opposing the enemies, since only membership in Enemies
// selects the allies. For such a unit own_side also returns the enemies, so the two results are
// then the same list.
std::vector<UnitRef> RuleKit::opposing(const Unit& u) const { return in_enemies(u) ? allies() : enemies(); }
// The static empty vector gives the reference something to bind to when there is no level. The
// reference is to the level's own list, so adding or removing units while looping over it can
// invalidate the iteration; use enemies() for that.
const std::vector<UnitRef>& RuleKit::enemies_in_place() const {
    static const std::vector<UnitRef> none;
    const Level* l = level();
    return l ? l->Enemies : none;
}
// Chooses the side by the same test as opposing(), but without copying the list.
const std::vector<UnitRef>& RuleKit::opposing_in_place(const Unit& u) const {
    static const std::vector<UnitRef> none;
    const Level* l = level();
    if (!l) return none;
    return l->in_enemies(u.self) ? l->Allies : l->Enemies;
}
std::vector<UnitRef> RuleKit::own_side(const Unit& u) const { return in_allies(u) ? allies() : enemies(); }

// Diagonal neighbours count: (3,4) and (4,5) are adjacent, (3,4) and (5,4) are not. The level is
// compared first because equal coordinates on two levels say nothing about closeness.
bool RuleKit::adjacent(const Unit& a, const Unit& b) const {
    if (a.residence.is_none() || b.residence.is_none() || a.residence.level != b.residence.level) return false;
    if (a.residence == b.residence) return false;
    return std::abs(a.residence.x - b.residence.x) <= 1 && std::abs(a.residence.y - b.residence.y) <= 1;
}

// Handles that no longer resolve to a unit are skipped, and so is u itself, which lets a caller
// pass the list that u belongs to.
bool RuleKit::adjacent_to_any(const Unit& u, const std::vector<UnitRef>& list) const {
    for (UnitRef r : list)
        if (Unit* o = get(r); o && o != &u && adjacent(u, *o)) return true;
    return false;
}

const Item* RuleKit::main_weapon(const Unit& u) { return u.weapon_main ? &*u.weapon_main : nullptr; }
bool RuleKit::bare_fist(const Item* weapon) { return translate::is_bare_fist(weapon); }

// Gives 0, 1 or 2. The main hand is tested in every case, the off hand only when the unit uses at
// least two hands, so an empty off hand on a one-handed unit adds nothing.
int RuleKit::bare_fists(const Unit& u) const {
    int n = bare_fist(main_weapon(u)) ? 1 : 0;
    if (u.get_hands_used() >= 2 && bare_fist(u.weapon_off ? &*u.weapon_off : nullptr)) ++n;
    return n;
}

int RuleKit::armour_pieces(const Unit& u) const { return static_cast<int>(u.get_armor_list().size()); }

// Works on a copy of the table record, so setting the target, source and duration leaves the
// table's entry unchanged for the next use. A missing table and an unknown title both give none.
std::optional<Buff> RuleKit::buff_copy(const std::string& title, const Unit& target, const Unit& source,
                                       double duration) const {
    const Buff* rec = s.tables ? s.tables->buff(title) : nullptr;
    if (!rec) return std::nullopt;
    Buff b = *rec;
    b.target = target.self;
    b.source = source.self;
    b.duration = whole(duration);
    return b;
}

// Passes on the none from buff_copy, and the push overload for optionals ignores it, so a rule can
// push the result directly without testing whether the title exists.
std::optional<Action> RuleKit::buff_on(const std::string& title, const Unit& target, const Unit& source,
                                       double duration, const std::string& msg) const {
    auto b = buff_copy(title, target, source, duration);
    if (!b) return std::nullopt;
    return [&] {
        Action a;
        a.name = "add_buff";
        a.msg = msg;
        a.target = target.self;
        a.buff = std::move(b);
        return a;
    }();
}

Action RuleKit::damage_on(const Unit& target, const Unit* caster, double damage, const std::string& type,
                          const std::string& sprite, const std::string& msg) const {
    return [&] {
        Action a;
        a.name = "magic_damage_target";
        a.msg = msg;
        a.target = target.self;
        // A null caster becomes an empty handle, which is how damage without a known source is
        // recorded.
        a.caster = caster ? caster->self : UnitRef{};
        a.damage = damage;
        a.damage_type = type;
        a.effect_sprite = sprite;
        return a;
    }();
}

Action RuleKit::damage_range(const Unit& caster, double damage, const std::string& type, const std::string& sprite,
                             int targets, int range, const std::string& msg) const {
    return [&] {
        Action a;
        a.name = "magic_damage_targets_range";
        a.msg = msg;
        a.caster = caster.self;
        a.damage = damage;
        a.effect_range = range;
        a.number_of_targets = targets;
        a.damage_type = type;
        a.effect_sprite = sprite;
        return a;
    }();
}

// Has the same fields as damage_range; the name alone sets the two records apart.
Action RuleKit::damage_path_range(const Unit& caster, double damage, const std::string& type, const std::string& sprite,
                                  int targets, int range, const std::string& msg) const {
    Action a = damage_range(caster, damage, type, sprite, targets, range, msg);
    a.name = "magic_damage_tiles_in_path_to_targets_in_range";
    return a;
}

Action RuleKit::damage_tiles(const Unit& caster, double damage, const std::string& type, const std::string& sprite,
                             int range, const std::string& msg) const {
    return [&] {
        Action a;
        a.name = "magic_damage_tiles_in_range";
        a.msg = msg;
        a.caster = caster.self;
        a.damage = damage;
        a.effect_range = range;
        a.damage_type = type;
        a.effect_sprite = sprite;
        return a;
    }();
}

Action RuleKit::damage_closest(const Unit& caster, double damage, const std::string& type, const std::string& sprite,
                               const std::string& msg) const {
    return [&] {
        Action a;
        a.name = "magic_damage_target_closest";
        a.msg = msg;
        a.caster = caster.self;
        a.damage = damage;
        a.damage_type = type;
        a.effect_sprite = sprite;
        return a;
    }();
}

Action RuleKit::buff_targets(const Unit& caster, const Buff& buff, const std::string& sprite, int targets, int range,
                             bool is_allied, const std::string& msg) const {
    return [&] {
        Action a;
        a.name = "buff_targets_in_range";
        a.msg = msg;
        a.caster = caster.self;
        a.effect_range = range;
        a.number_of_targets = targets;
        a.effect_sprite = sprite;
        a.is_allied = is_allied;
        a.buff = buff;
        return a;
    }();
}

// Both tiles and the reach are read now, so the record keeps the positions from the time of the
// call even if either unit moves before it runs. The weapon is copied for the same reason, and
// stays unset when the main hand is empty.
Action RuleKit::strike(const Unit& attacker, const Unit& defender, const std::string& msg) const {
    const Item* w = main_weapon(attacker);
    Action a;
    a.name = "attack_extra";
    a.msg = msg;
    a.attacker = attacker.self;
    a.defender = defender.self;
    a.tile_start = attacker.residence;
    a.tile_end = defender.residence;
    a.tile_range = attacker.get_range_attack(w);
    if (w) a.weapon = *w;
    return a;
}

Action RuleKit::attack_adjacent(const Unit& attacker, int targets, const std::string& msg) const {
    return [&] {
        Action a;
        a.name = "attack_targets";
        a.msg = msg;
        a.attacker = attacker.self;
        a.number_of_targets = targets;
        return a;
    }();
}

// Carries a hit value fixed by the caller and, unlike strike, no tiles or reach. The main weapon
// is attached if there is one; hit_with replaces it.
Action RuleKit::hit_on(const Unit& attacker, const Unit& defender, double hit, const std::string& msg) const {
    Action a;
    a.name = "hit_target";
    a.msg = msg;
    a.attacker = attacker.self;
    a.defender = defender.self;
    a.hit = hit;
    if (const Item* w = main_weapon(attacker)) a.weapon = *w;
    return a;
}

// Looks the key up in the ally table and gives none if it is absent; summon_enemy does the same
// with the enemy table. Both leave the record itself to summon_kind.
std::optional<Action> RuleKit::summon(const std::string& ally_key, const Unit& summoner, const std::string& msg,
                                      bool random_tile) const {
    const UnitType* kind = s.tables ? s.tables->ally(ally_key) : nullptr;
    if (!kind) return std::nullopt;
    return summon_kind(*kind, "ally", summoner, msg, random_tile);
}

// Takes the kind directly, so it cannot fail on a lookup. Kind and alliance are independent here:
// the caller must pass the alliance that the summoned unit should join.
Action RuleKit::summon_kind(const UnitType& kind, const std::string& alliance, const Unit& summoner,
                            const std::string& msg, bool random_tile) const {
    Action a;
    a.name = random_tile ? "summon_random" : "summon";
    a.msg = msg;
    a.summoner = summoner.self;
    a.alliance = alliance;
    a.summon_type = kind;
    return a;
}

Action RuleKit::heal(double amount, const Unit& healer, const Unit& healed, const std::string& msg) const {
    return [&] {
        Action a;
        a.name = "heal";
        a.msg = msg;
        a.healer_unit = healer.self;
        a.healed_unit = healed.self;
        a.amount = amount;
        return a;
    }();
}

Action RuleKit::remove(const Unit& target, const Buff& buff, const std::string& msg) const {
    return [&] {
        Action a;
        a.name = "remove_buff";
        a.msg = msg;
        a.target = target.self;
        a.buff = buff;
        return a;
    }();
}

Action RuleKit::reduce(const Unit& target, const Buff& buff, double by, const std::string& msg) const {
    return [&] {
        Action a;
        a.name = "reduce_buff";
        a.msg = msg;
        a.target = target.self;
        // The duration field holds the size of the cut, not the duration that should remain.
        a.duration = whole(by);
        a.buff = buff;
        return a;
    }();
}

Action RuleKit::teleport_random(const Unit& u, const std::string& msg) const {
    return [&] {
        Action a;
        a.name = "teleport_random";
        a.msg = msg;
        a.unit = u.self;
        return a;
    }();
}

// Matches the buff's name, whereas for_buffs matches its title, so the two are not interchangeable
// where those texts differ. The results are copies, and changing them does not affect the unit.
std::vector<Buff> RuleKit::buffs_named(const Unit& u, const std::string& name) {
    std::vector<Buff> out;
    for (const Buff& b : u.Buffs)
        if (b.name == name) out.push_back(b);
    return out;
}

std::vector<int64_t> RuleKit::durations(const Unit& u, const std::string& name) {
    std::vector<int64_t> out;
    for (const Buff& b : u.Buffs)
        if (b.name == name) out.push_back(b.duration);
    return out;
}

// A buff is added once however many of the names it matches. With matching buffs of 3 and 4 turns
// the result is 7, and with no match it is 0.
double RuleKit::total_duration(const Unit& u, std::initializer_list<const char*> names) {
    double sum = 0;
    for (const Buff& b : u.Buffs)
        if (std::any_of(names.begin(), names.end(), [&](const char* n) { return b.name == n; }))
            sum += static_cast<double>(b.duration);
    return sum;
}

double RuleKit::damage_total(const Unit& u) { return u.get_DMG_total(main_weapon(u)); }

// The first buff is the starting mark even when it is harmless, and a harmful one replaces it only
// if strictly shorter. With a harmless 6 first, then harmful 5 and 3, the result is the 3; with a
// harmless 2 first and a harmful 5, it is none. On equal durations the earlier buff stays.
std::optional<Buff> RuleKit::shortest_affliction(const Unit& u) {
    if (u.Buffs.empty()) return std::nullopt;
    const Buff* pick = &u.Buffs.front();
    for (const Buff& b : u.Buffs)
        if (b.harmful && b.duration < pick->duration) pick = &b;
    if (!pick->harmful) return std::nullopt;
    return *pick;
}

// Markup is removed before lowering, so tags do not end up in texts that rules compare. The lambda
// takes an unsigned char because std::tolower is undefined for negative values other than EOF.
std::string RuleKit::plain_lower(const std::string& text) {
    std::string out = textstrip::strip_bbcode(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool RuleKit::holds_any(const Unit& u, std::initializer_list<const char*> titles) const {
    return std::any_of(titles.begin(), titles.end(), [&](const char* t) { return has(u, t); });
}

// Full means use has reached use_max: at level 5, an entry needing level 5 with 3 of 3 counts, one
// with 2 of 3 does not, and a full one needing level 6 does not either. Units without an
// invocation list give 0.
int RuleKit::charged_invokes(Unit& u) const {
    std::vector<Invoke>* list = invokes(u);
    if (!list) return 0;
    const double lv = player_level(u);
    return static_cast<int>(std::count_if(list->begin(), list->end(), [lv](const Invoke& i) {
        return i.level_required <= lv && i.use >= i.use_max;
    }));
}

// Must be asked before a counter-attack is queued, and a false answer means the caller should
// leave it out. The engine's effects_this_turn and the unit's handle go to the cap, which keeps
// the tally; say_once keeps the warning from repeating for every refusal.
bool RuleKit::take_counter(CounterCap& cap, const Unit& u) const {
    if (cap.take(s.engine ? s.engine->effects_this_turn : 0, u.self)) return true;
    if (cap.say_once())
        s.console.warn("rules: counter-attacks reached " + std::to_string(kCounterAttacksPerTurn) +
                       " for one unit this turn; the chain stops here");
    return false;
}

Action RuleKit::hit_with(const Unit& attacker, const Unit& defender, double hit, const Item* weapon,
                         const std::string& msg) const {
    Action a = hit_on(attacker, defender, hit, msg);
    if (weapon) a.weapon = *weapon;
    else a.weapon.reset();
    return a;
}

// hit_on requires a defender, so the attacker is passed for both and the handle is cleared
// afterwards. Without that step the record would name the attacker as its own defender.
Action RuleKit::hits_in_range(const Unit& attacker, double hit, int range, int targets, const std::string& msg) const {
    Action a = hit_on(attacker, attacker, hit, msg);
    a.name = "hit_targets_range";
    a.defender = UnitRef{};
    a.effect_range = range;
    a.number_of_targets = targets;
    return a;
}

Action RuleKit::hits_in_range_with(const Unit& attacker, const std::optional<Item>& weapon, double hit, int range,
                                   int targets, const std::string& msg) const {
    Action a = hits_in_range(attacker, hit, range, targets, msg);
    // Assigning the whole optional also covers the empty case: no weapon given clears the main
    // weapon that hit_on attached.
    a.weapon = weapon;
    return a;
}

// For rules that hold only the handle of the source, for example when that unit may no longer
// resolve. The null caster passed on is replaced by the handle on the next step.
Action RuleKit::damage_from(const Unit& target, UnitRef caster, double damage, const std::string& type,
                            const std::string& sprite, const std::string& msg) const {
    Action a = damage_on(target, nullptr, damage, type, sprite, msg);
    a.caster = caster;
    return a;
}

Action RuleKit::damage_self(const Unit& u, double damage, const std::string& type, const std::string& sprite,
                            const std::string& msg) const {
    return damage_on(u, &u, damage, type, sprite, msg);
}

Action RuleKit::damage_path_furthest(const Unit& caster, double damage, const std::string& type,
                                     const std::string& sprite, const std::string& msg) const {
    Action a = damage_closest(caster, damage, type, sprite, msg);
    a.name = "magic_damage_tiles_in_path_to_furthest";
    return a;
}

// Starts as damage around the caster, then gets its own centre tile; the caster remains in the
// record as the source.
Action RuleKit::damage_tiles_at(const Unit& caster, double damage, const std::string& type, const std::string& sprite,
                                int range, TileRef at, const std::string& msg) const {
    Action a = damage_tiles(caster, damage, type, sprite, range, msg);
    a.name = "magic_damage_tiles_in_area";
    a.target_tile = at;
    return a;
}

Action RuleKit::damage_toward(const char* how, const Unit& caster, const Unit& target, double damage,
                              const std::string& type, const std::string& sprite, const std::string& msg) const {
    Action a = damage_on(target, &caster, damage, type, sprite, msg);
    a.name = how;
    return a;
}

// The target count of 0 and the false is_allied only fill buff_targets' parameters. This record
// selects its units by the alliance text and the range.
Action RuleKit::buff_area(const Unit& caster, const Buff& buff, const std::string& sprite, int range,
                          const std::string& alliance, const std::string& msg) const {
    Action a = buff_targets(caster, buff, sprite, 0, range, false, msg);
    a.name = "buff_tiles_in_range";
    a.alliance = alliance;
    return a;
}

std::optional<Action> RuleKit::buff_area(const Unit& caster, const std::string& title, double duration,
                                         const std::string& sprite, int range, const std::string& alliance,
                                         const std::string& msg) const {
    // The caster stands as both target and source in the copy, because the units that will receive
    // the buff are not known at this point.
    auto b = buff_copy(title, caster, caster, duration);
    if (!b) return std::nullopt;
    return buff_area(caster, *b, sprite, range, alliance, msg);
}

std::optional<Action> RuleKit::buff_some(const Unit& caster, const std::string& title, double duration,
                                         const std::string& sprite, int targets, int range, const std::string& msg,
                                         bool is_allied) const {
    auto b = buff_copy(title, caster, caster, duration);
    if (!b) return std::nullopt;
    return buff_targets(caster, *b, sprite, targets, range, is_allied, msg);
}

// Leaves the target empty, for bonuses whose name implies who receives them. bonus_on is the
// variant that fills it in.
Action RuleKit::bonus(const char* name, const Unit& origin, const std::string& type, double amount,
                      const std::string& msg) const {
    Action a;
    a.name = name;
    a.msg = msg;
    a.origin = origin.self;
    a.bonus_type = type;
    a.amount = amount;
    return a;
}

Action RuleKit::bonus_on(const Unit& target, const Unit& origin, const std::string& type, double amount,
                         const std::string& msg) const {
    Action a = bonus("apply_bonus", origin, type, amount, msg);
    a.target = target.self;
    return a;
}

std::optional<Action> RuleKit::summon_enemy(const std::string& enemy_key, const Unit& summoner,
                                            const std::string& msg, bool random_tile) const {
    const UnitType* kind = s.tables ? s.tables->enemy(enemy_key) : nullptr;
    if (!kind) return std::nullopt;
    return summon_kind(*kind, "enemy", summoner, msg, random_tile);
}

Action RuleKit::teleport_to(const Unit& u, TileRef tile, const std::string& msg) const {
    Action a;
    a.name = "teleport";
    a.msg = msg;
    a.unit = u.self;
    a.tile_target = tile;
    return a;
}

std::vector<Unit*> RuleKit::allies_named(const std::string& name) const {
    std::vector<Unit*> out;
    for (UnitRef r : allies())
        if (Unit* a = get(r); a && a->get_name() == name) out.push_back(a);
    return out;
}

// The count must be exactly one before the head slot is looked at: with one piece in total, a
// filled head slot means that this piece is the one on the head. A null unit, a non-player or a
// missing sheet gives false.
bool RuleKit::head_piece_only(const Unit* u) const {
    if (!u || !is_player(*u) || armour_pieces(*u) != 1) return false;
    return s.sheet && s.sheet->armor_head.has_value();
}

bool RuleKit::on_dust() const { return s.world && s.world->land == "dust"; }

// A player also counts as having no chest piece when the wears_chest port is not set, as the
// negation turns a missing answer into true.
bool RuleKit::no_chest(const Unit& u) const {
    if (!is_player(u)) return true;
    return !(ports.wears_chest && ports.wears_chest(u));
}

// A diagonal step costs the same as a straight one: (2,3) to (5,4) is 3. Only x and y are
// compared, not the level as in adjacent(), so pass units of the same level. The 1000 keeps units
// without a tile out of ordinary range checks.
int RuleKit::distance(const Unit& a, const Unit& b) {
    if (a.residence.is_none() || b.residence.is_none()) return 1000;
    return std::max(std::abs(a.residence.x - b.residence.x), std::abs(a.residence.y - b.residence.y));
}

bool RuleKit::within(const Unit& a, const Unit& b, int range) {
    return !a.residence.is_none() && !b.residence.is_none() &&
           range_queries::tile_is_in_range(a.residence, b.residence, range);
}

// Measures in pixels rather than with distance(), so two foes the same number of tiles away can
// still differ. The strict comparison keeps the one earlier in the list on a tie. If u itself has
// no tile, nothing qualifies and the result is null.
Unit* RuleKit::closest_opposing(const Unit& u) const {
    Unit* best = nullptr;
    double best_d = 0;
    for (UnitRef r : opposing(u)) {
        Unit* e = get(r);
        if (!e || e == &u || e->is_dead() || e->residence.is_none() || u.residence.is_none()) continue;
        const double d = range_queries::pixel_distance(u.residence, e->residence);
        if (!best || d < best_d) best = e, best_d = d;
    }
    return best;
}

const Tile* RuleKit::tile_of(const Unit& u) const {
    Level* l = level();
    if (!l || u.residence.is_none()) return nullptr;
    return l->tile(u.residence.x, u.residence.y);
}

// The pointers lead into the player's own list, so use them before anything adds to or removes
// from it.
std::vector<const Invoke*> RuleKit::reached_invokes(Unit& u) const {
    std::vector<const Invoke*> out;
    const double lvl = player_level(u);
    if (auto* list = invokes(u))
        for (const Invoke& i : *list)
            if (i.level_required <= lvl) out.push_back(&i);
    return out;
}

// Null both when no service is set and when the service is of another type, since dynamic_cast
// accepts a null pointer.
Invocations* RuleKit::invocations() const { return dynamic_cast<Invocations*>(s.invokes); }

int RuleKit::charged_invokes_of(const Unit& u) {
    const auto* pl = as_player(&u);
    return pl ? pl->get_charged_invokes() : 0;
}

int64_t RuleKit::turns_of(const Unit& u, const std::string& name) {
    int64_t n = 0;
    for (const Buff& b : u.Buffs)
        if (b.name == name) n += b.duration;
    return n;
}

double RuleKit::sum(const std::vector<int64_t>& v) {
    double total = 0;
    for (int64_t d : v) total += static_cast<double>(d);
    return total;
}

// Clamps while the value is still 64-bit, so the narrowing to int cannot overflow: -3 gives 0, 4
// stays 4 and 5000 gives 1000.
int RuleKit::range_of(double v) { return static_cast<int>(std::clamp<int64_t>(whole(v), 0, 1000)); }

// Accepts a null target so that the result of closest_opposing can be passed in unchecked; push
// then ignores the none.
std::optional<Action> RuleKit::damage_in_path(const Unit& caster, const Unit* target, double damage,
                                              const std::string& type, const std::string& sprite,
                                              const std::string& msg) const {
    if (!target) return std::nullopt;
    return damage_toward("magic_damage_tiles_in_path", caster, *target, damage, type, sprite, msg);
}

Action RuleKit::heal_around(const Unit& caster, double amount, int range, const std::string& msg) const {
    Action a;
    a.name = "heal_allies_in_range";
    a.msg = msg;
    a.caster = caster.self;
    a.amount = amount;
    a.effect_range = range;
    return a;
}

Action RuleKit::delayed_tiles(const Unit& caster, double damage, const std::string& type, const std::string& sprite,
                              int range, const std::string& msg) const {
    Action a = damage_tiles(caster, damage, type, sprite, range, msg);
    a.name = "delayed_magic_damage_tiles_in_range";
    return a;
}

Action RuleKit::delayed_on(const Unit& target, const Unit& caster, double damage, const std::string& type,
                           const std::string& sprite, const std::string& msg) const {
    Action a = damage_on(target, &caster, damage, type, sprite, msg);
    a.name = "delayed_damage_target";
    return a;
}

// strike first sets the weapon's own reach, which is replaced here, so the given range applies
// even if the weapon reaches further.
Action RuleKit::strike_within(const Unit& attacker, const Unit& defender, int range, const std::string& msg) const {
    Action a = strike(attacker, defender, msg);
    a.tile_range = range;
    return a;
}

// Draws from the shared random generator at the time of the call, even if the record is then not
// pushed.
std::optional<Action> RuleKit::teleport_anywhere(const Unit& u, const std::string& msg) const {
    const Level* l = level();
    if (!l) return std::nullopt;
    const TileRef t = range_queries::get_random_open_tile(*l, s.rng);
    if (t.is_none()) return std::nullopt;
    return teleport_to(u, t, msg);
}

// Loops over a copy, so the iteration does not depend on the unit's list staying unchanged while
// removals are pushed. List a name only once: a repeated name would queue a second removal for the
// same buff.
void RuleKit::cleanse(const Unit& u, std::initializer_list<const char*> names, const std::string& msg) const {
    const std::vector<Buff> buffs = u.Buffs;
    for (const Buff& b : buffs)
        for (const char* n : names)
            if (b.name == n) push(remove(u, b, msg));
}

bool RuleKit::tagged(const Unit& u, const std::string& tag) {
    const UnitType* t = u.type();
    return t && std::find(t->tags.begin(), t->tags.end(), tag) != t->tags.end();
}

// Like take_counter but not per unit: the cap is given the number of game turns begun, and `what`
// names the chain in the warning.
bool RuleKit::take_chain(ChainCap& cap, const std::string& what) const {
    if (cap.take(s.engine ? s.engine->game_turns_begun : 0)) return true;
    if (cap.say_once())
        s.console.warn("rules: " + what + " reached " + std::to_string(cap.limit()) +
                       " this turn; the chain stops here");
    return false;
}

// Without an engine the record is dropped silently, so rules need no check of their own.
void RuleKit::push(Action a) const {
    if (s.engine) s.engine->add_effect(std::move(a));
}

void RuleKit::log(const std::string& color, const std::string& text) const {
    if (s.messages) s.messages->add_message(color, text);
}

// Inner markup is stripped so that a colour tag in the cause cannot end the grey section early. An
// empty cause gives an empty text instead of a lone arrow.
std::string RuleKit::cause(const std::string& msg) {
    if (msg.empty()) return "";
    return "[color=#707070] <- " + textstrip::strip_bbcode(msg) + "[/color]";
}

// Joins the parts after the message: "Hit" with "a" and "b" gives "Hit a, b". With no parts the
// message comes back unchanged.
std::string RuleKit::detail(const std::string& msg, const std::vector<std::string>& texts) {
    std::string out = msg;
    for (size_t i = 0; i < texts.size(); ++i) out += (i == 0 ? " " : ", ") + texts[i];
    return out;
}

// Detail is off when there are no settings, while popup shows its text in that case.
bool RuleKit::log_detail() const { return s.settings && s.settings->get_bool(SettingFlag::log_detail); }

void RuleKit::recharge(const std::string& label) const {
    if (s.invokes) s.invokes->recharge(label);
}
void RuleKit::lose_charge(const std::string& label) const {
    if (s.invokes) s.invokes->lose_charge(label);
}

// Both an empty name and "none" mean no picture. s.outbox must be set before animate, popup or
// sound is used.
void RuleKit::animate(TileRef at, const std::string& animation) const {
    if (!animation.empty() && animation != "none") s.outbox->animation_on(at, animation);
}
void RuleKit::animate(const Unit& at, const std::string& animation) const { animate(at.residence, animation); }

void RuleKit::popup(const Unit& at, const std::string& text, const std::string& color) const {
    // A unit without a tile has no position to draw at, so this has to come before tile_position.
    if (at.residence.is_none()) return;
    if (s.settings && !s.settings->get_bool(SettingFlag::floating_text)) return;
    s.outbox->floating_text(tile_position(at.residence), text, color);
}

void RuleKit::sound(const std::string& name) const {
    s.outbox->sound(name);
}

double RuleKit::player_level(const Unit& u) const {
    if (!is_player(u)) return 0;
    return ports.player_level ? ports.player_level(u) : 0;
}

// Null means a non-player unit or an unset port, and callers must test for it. The pointer gives
// access to the actual list, not a copy.
std::vector<Invoke>* RuleKit::invokes(Unit& u) const {
    if (!is_player(u) || !ports.invokes) return nullptr;
    return ports.invokes(u);
}

// An inverted range returns lo without drawing, so it does not advance the random sequence:
// roll(1, 0) is 1.
int64_t RuleKit::roll(int64_t lo, int64_t hi) const { return hi < lo ? lo : s.rng.randi_range(lo, hi); }

}  // namespace quelm
