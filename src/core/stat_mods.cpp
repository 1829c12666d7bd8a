/*
 * Works out one statistic's figure for one unit: a sum starts at 0 and adds each modifier row's
 * amount, while a step passes a value through the rows in turn. Rows enter through add, which
 * groups neighbours of the same kind into buff runs and trait runs, and run walks those groups
 * with one StatCtx as scratch space for the row functions. The trait rows that a unit holds are
 * remembered on the unit, keyed by table serial and trait set stamp. StatMods stands in front:
 * env_for gathers the surroundings, and check and step hand them to the table they name.
 */
#include "core/stat_mods.h"

#include <atomic>

#include "core/current_level.h"
#include "core/level.h"
#include "core/services.h"
#include "core/sheet.h"
#include "core/text.h"
#include "core/unit.h"
#include "core/world_state.h"

namespace quelm {

namespace {

// Indexed by the number of the Stat, so the order must follow the enum exactly. The assert below
// notices a list that is too short, because the last name would be empty, but not two names that
// changed places.
constexpr std::array<std::string_view, kStatCount> kNames = {
    "speed", "dodge", "attack", "damage", "block", "armor", "encumbrance", "inflex", "weight_carried",
    "inflex_steps", "summon_limit", "attack_range", "accuracy_more", "accuracy_steps", "damage_might",
    "damage_impetus", "damage_more", "damage_add", "damage_steps", "dodge_more", "dodge_steps", "dodge_cap",
    "armor_more", "armor_cut", "armor_cap", "block_chance", "block_more", "block_steps", "block_cap",
    "resist", "resist_buffs", "speed_held", "speed_scaled", "speed_capped",
};
static_assert(!kNames.back().empty(), "every statistic has its name");

}  // namespace

std::optional<Stat> stat_named(std::string_view label) {
    // The getters ask once per figure: look at the first letter before comparing names.
    if (label.empty()) return std::nullopt;
    // Only the sums are searched. "dodge" is found, while "dodge_cap" gives none although it has a
    // name in the list.
    for (size_t i = 0; i < kSumCount; ++i)
        if (kNames[i].front() == label.front() && kNames[i] == label) return static_cast<Stat>(i);
    return std::nullopt;
}

std::string_view stat_name(Stat s) { return kNames[static_cast<size_t>(s)]; }

double StatCtx::A4() const {
    // A negative a4_ means not counted yet. Three armour pieces give 1, which is then kept for as
    // long as this context lives.
    if (a4_ < 0) a4_ = 4.0 - static_cast<double>(u.armor_count());
    return a4_;
}
double StatCtx::weight() const { return u.get_total_weight(); }
double StatCtx::str() const { return u.get_total_STR(); }
// An empty hand is passed as null, which is_bare_fist counts as a bare fist.
bool StatCtx::main_bare() const { return translate::is_bare_fist(u.weapon_main ? &*u.weapon_main : nullptr); }
bool StatCtx::off_bare() const { return translate::is_bare_fist(u.weapon_off ? &*u.weapon_off : nullptr); }
double StatCtx::buff_durations() const {
    double sum = 0;
    for (const auto& b : u.Buffs) sum += static_cast<double>(b.duration);
    return sum;
}
size_t StatCtx::allies() const { return env.level ? env.level->Allies.size() : 0; }
// With 10 items at level 4 this gives 40, and on dust 132 whatever the bag holds. A unit whose
// level is left at 0 gets 0 either way.
double StatCtx::skeleton() const { return env.dust ? 33.0 * env.unit_level : env.bag_items * env.unit_level; }

namespace stat_when {
bool player(const StatCtx& c) { return c.u.is_player(); }
bool main_bare_fist(const StatCtx& c) { return c.main_bare(); }
bool weapon_size_below_5(const StatCtx& c) { return c.u.get_total_weapon_size() < 5; }
bool one_hand(const StatCtx& c) { return c.u.get_hands_used() == 1; }
bool main_held(const StatCtx& c) { return c.u.weapon_main.has_value(); }
bool two_hands_off_bare(const StatCtx& c) { return c.u.get_hands_used() == 2 && c.off_bare(); }
bool many_allies(const StatCtx& c) { return c.allies() > 1; }
bool player_without_chest(const StatCtx& c) { return c.u.is_player() && !c.u.wears_armor_at("chest"); }
}  // namespace stat_when

// The new serial makes every list remembered under the old one stale, so the next walk looks the
// rows up again.
void StatTable::add(Stat s, StatRow row) {
    serial_ = next_serial();
    Rows& t = stats_[static_cast<size_t>(s)];
    if (!row.trait.empty()) row.trait_id = TitleId::of(row.trait);
    const auto index = static_cast<uint16_t>(t.rows.size());
    const bool buff = !row.buff.empty();
    // A run ends where the kind of row changes: buff, buff, trait, buff gives [0,2), [2,3) and
    // [3,4). A row naming both a buff and a trait belongs to a buff run.
    if (t.runs.empty() || t.runs.back().buffs != buff) t.runs.push_back(Run{index, index, buff, {}});
    Run& r = t.runs.back();
    r.end = static_cast<uint16_t>(index + 1);
    if (buff) {
        const uint32_t n = TitleId::of(row.buff).number();
        if (n >= slot_of_.size()) slot_of_.resize(n + 1, 0);
        // Slots are small numbers handed out in order of first use and shared by all statistics,
        // so by_slot grows with the buffs that have rows and not with the title numbers. Slot 0
        // means no rows, hence the -1 when indexing.
        if (slot_of_[n] == 0) slot_of_[n] = ++slots_;
        if (r.by_slot.size() < slot_of_[n]) r.by_slot.resize(slot_of_[n]);
        r.by_slot[slot_of_[n] - 1].push_back(index);
    }
    // Copied before the row is moved away below. Both vectors grow together, so one index serves
    // for both.
    t.hot.push_back({row.trait_id, row.when, row.amount, row.step});
    t.rows.push_back(std::move(row));
}

uint64_t StatTable::next_serial() {
    // One counter serves all tables, and is atomic so that two threads cannot draw the same
    // number. The first number given is 1.
    static std::atomic<uint64_t> given{0};
    return ++given;
}

void StatTable::find_held(const Rows& t, const TraitMap& traits, std::vector<StatRowsMemo::Found>& out) {
    out.clear();
    for (const Run& run : t.runs) {
        if (run.buffs) continue;
        for (uint16_t i = run.begin; i < run.end; ++i) {
            const Hot& r = t.hot[i];
            // A row that needs no trait is listed with a null trait, so it applies to every unit.
            // Entries come out in row order, which the walk in run relies on.
            if (!r.trait_id.valid()) out.push_back({i, nullptr});
            else if (const Trait* held = traits.find(r.trait_id)) out.push_back({i, held});
        }
    }
}

// A trait run walks only the rows the unit's set holds, found once for the set as it
// stands: a set's stamp names one set in one state (any change, any write access, gives
// it a new one), so while the stamp and the table's serial are the ones the list was
// found with, each row's probe would answer what the list says. A modifier that changed
// the set under the walk (none does) makes the rest of the walk probe again.
double StatTable::run(const Unit& unit, Stat s, StatCtx& c, double v, bool adds) const {
    const Rows& t = stats_[static_cast<size_t>(s)];
    const TraitMap& traits = unit.get_traits();
    const uint64_t stamp = traits.stamp();
    // The caller sets c.d, or c.trait and c.L, before this, because the condition and the modifier
    // both read them. A sum's row must have an amount and a step's row a step, as neither pointer
    // is tested.
    auto apply = [&](const Hot& r) {
        if (r.when && !r.when(c)) return;
        v = adds ? v + r.amount(c) : r.step(c, v);
    };
    auto probe = [&](uint16_t i) {
        const Hot& r = t.hot[i];
        if (r.trait_id.valid()) {
            const Trait* held = traits.find(r.trait_id);
            if (!held) return;
            c.trait = held;
            c.L = held->Level;
        } else {
            c.trait = nullptr;
            c.L = 0;
        }
        apply(r);
    };

    std::vector<StatRowsMemo::List>& lists = unit.stat_rows.by_stat;
    // Sized for every statistic before the reference below is taken, so a nested walk for another
    // statistic cannot move the list in use.
    if (lists.size() != kStatCount) lists.resize(kStatCount);
    StatRowsMemo::List& memo = lists[static_cast<size_t>(s)];
    // A walk inside a walk of the same list (a modifier asking the same figure) probes.
    bool live = memo.busy;
    // Skipped when the list is busy: refilling it here would change the entries under the outer
    // walk.
    if (!live && (memo.table != serial_ || memo.traits != stamp)) {
        find_held(t, traits, memo.found);
        memo.table = serial_;
        memo.traits = stamp;
    }
    // Clears the flag on every way out, exceptions included. A nested walk holds null, so it
    // leaves the outer walk's flag set.
    struct Busy {
        StatRowsMemo::List* m;
        ~Busy() {
            if (m) m->busy = false;
        }
    } busy{live ? nullptr : &memo};
    if (!live) memo.busy = true;

    size_t next = 0;  // the list's next entry; entries are in row order
    for (const Run& run : t.runs) {
        if (run.buffs) {
            for (const Buff& b : unit.Buffs) {
                const std::vector<uint16_t>* rows = buff_rows(run, b.name.id());
                if (!rows) continue;
                for (uint16_t i : *rows) {
                    const Hot& r = t.hot[i];
                    // The trait is only a condition here: c.trait and c.L are not set for a buff's
                    // row.
                    if (r.trait_id.valid() && !traits.contains(r.trait_id)) continue;
                    c.d = static_cast<double>(b.duration);
                    apply(r);
                }
            }
            continue;
        }
        // Marks where probing takes over if the set changes partway. In a run [4,9), if row 6
        // changes the set, from is 7 and only rows 7 and 8 are probed, so nothing counts twice.
        uint16_t from = run.begin;  // rows before it are done
        live = live || traits.stamp() != stamp;
        while (!live && next < memo.found.size() && memo.found[next].row < run.end) {
            const StatRowsMemo::Found f = memo.found[next++];
            c.trait = f.trait;
            c.L = f.trait ? f.trait->Level : 0;
            apply(t.hot[f.row]);
            from = static_cast<uint16_t>(f.row + 1);
            live = traits.stamp() != stamp;
        }
        // The list was good to the end of the run, so the rows it left out are ones whose trait
        // the unit lacks.
        if (!live) continue;
        for (uint16_t i = from; i < run.end; ++i) probe(i);
    }
    return v;
}

double StatTable::sum(const Unit& unit, Stat s, const StatEnv& env) const {
    const Rows& t = stats_[static_cast<size_t>(s)];
    // A step has no amounts to add, so asking for its sum gives 0. The method below likewise
    // returns the value untouched for a sum.
    if (!is_sum(s) || t.rows.empty()) return 0.0;
    StatCtx c(unit, env);
    return run(unit, s, c, 0.0, true);
}

double StatTable::step(const Unit& unit, Stat s, const StatEnv& env, double value, double t,
                       std::string_view label) const {
    const Rows& rows = stats_[static_cast<size_t>(s)];
    if (is_sum(s) || rows.rows.empty()) return value;
    StatCtx c(unit, env);
    c.t = t;
    c.label = label;
    return run(unit, s, c, value, false);
}

// The result borrows pointers to the level, the table and the sheet's invocation, so use it while
// those stand. For units other than the player the level and bag count stay 0, which makes
// skeleton 0 for them.
StatEnv StatMods::env_for(Services& s, const Unit& unit) {
    StatEnv env;
    env.table = s.stat_table;
    if (s.current) env.level = s.current->level();
    if (s.world) env.dust = s.world->land == "dust";
    if (unit.is_player() && s.sheet) {
        env.unit_level = s.sheet->level;
        env.bag_items = static_cast<int>(s.sheet->bag.size());
        env.contemplation = s.sheet->find_invoke("contemplation");
    }
    return env;
}

double StatMods::check(const Unit& unit, Stat s, const StatEnv& env) {
    return env.table ? env.table->sum(unit, s, env) : 0.0;
}

double StatMods::step(const Unit& unit, Stat s, const StatEnv& env, double value, double t, std::string_view label) {
    return env.table ? env.table->step(unit, s, env, value, t, label) : value;
}

double StatMods::check(const Unit& unit, std::string_view label, const StatEnv& env) {
    const std::optional<Stat> s = stat_named(label);
    // A step's name gives 0 as well, since stat_named knows only the sums.
    return s ? check(unit, *s, env) : 0.0;
}

}  // namespace quelm
