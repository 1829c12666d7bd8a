/*
 * Binds stat modifiers to named places in each statistic's order and reports where that binding
 * does not fit. Entries hand their rows to add_stat, which ranks and files them; stat_table()
 * turns them into the table the getters read, rebuilding it only after a change. A misplaced or
 * duplicate entry does not stop the set-up: it becomes a text in problems_, and problems() adds
 * the gaps it finds across all orders. The rest are small helpers for event records and two
 * per-turn caps, whose counts reset inside take().
 */
#include "rules/traits/registry.h"

#include <set>

#include "rules/traits/families.h"

namespace quelm {

// Spends one of the unit's counters for this turn, or returns false once it has used
// kCounterAttacksPerTurn. A new turn is recognised by the running count dropping: calls with 3, 5
// and then 1 clear the tallies at the third.
bool CounterCap::take(int64_t effects_this_turn, UnitRef u) {
    if (effects_this_turn < seen_) {
        used_.clear();
        said_ = false;
    }
    seen_ = effects_this_turn;
    auto it = std::find_if(used_.begin(), used_.end(), [&](const auto& p) { return p.first == u; });
    // insert returns an iterator to the new pair; the old end iterator may be invalid once the
    // vector grows.
    if (it == used_.end()) it = used_.insert(used_.end(), {u, 0});
    if (it->second >= kCounterAttacksPerTurn) return false;
    ++it->second;
    return true;
}

// True once until take() sees a new turn, so a caller can report the cap a single time.
bool CounterCap::say_once() {
    if (said_) return false;
    said_ = true;
    return true;
}

// Any change of turn number, up or down, starts a fresh count. With limit_ 2, three calls in one
// turn give true, true, false; a refused call is not counted.
bool ChainCap::take(int64_t turn) {
    if (turn != turn_) {
        used_ = 0;
        said_ = false;
    }
    turn_ = turn;
    if (used_ >= limit_) return false;
    ++used_;
    return true;
}

bool ChainCap::say_once() {
    if (said_) return false;
    said_ = true;
    return true;
}

// The key pairs the buff flag with the title, so a trait and a buff may share a name. A repeated
// title is noted yet still returns the first entry, and whatever is chained on it is added there.
TraitEntry& TraitRegistry::entry(const std::string& title, bool buff) {
    auto key = std::make_pair(buff, title);
    if (auto it = by_title_.find(key); it != by_title_.end()) {
        note(std::string(buff ? "buff" : "trait") + " '" + title + "' is entered twice; each has one home");
        return *it->second;
    }
    // A deque keeps its elements in place when it grows at the end, so the pointers in by_title_
    // and the references handed out stay valid.
    entries_.emplace_back(*this, title, buff);
    by_title_[key] = &entries_.back();
    return entries_.back();
}

TraitEntry& TraitEntry::step(Stat s, std::string_view place, StatStep fn, StatWhen when) {
    return stat_row(s, place, StatRow{.when = when, .step = fn});
}

TraitEntry& TraitEntry::stat(Stat s, std::string_view place, StatAmount amount, StatWhen when) {
    return stat_row(s, place, StatRow{.when = when, .amount = amount});
}

// Fills just one of row.buff and row.trait, which marks whose modifier this is; buff_stat fills
// both.
TraitEntry& TraitEntry::stat_row(Stat s, std::string_view place, StatRow row) {
    (buff_ ? row.buff : row.trait) = title_;
    r_->add_stat(s, place, std::move(row));
    return *this;
}

TraitEntry& TraitEntry::buff_stat(Stat s, std::string_view place, std::string buff, StatAmount amount, StatWhen when) {
    if (buff_) {
        r_->note("stat " + std::string(stat_name(s)) + ": the buff '" + title_ + "' asks for another buff at '" +
                 std::string(place) + "'; only a trait's modifier may");
        return *this;
    }
    StatRow row;
    row.trait = title_;
    row.buff = std::move(buff);
    row.when = when;
    row.amount = amount;
    r_->add_stat(s, place, std::move(row));
    return *this;
}

void TraitRegistry::stat_step(Stat s, std::string_view place, StatAmount amount, StatWhen when) {
    StatRow row;
    row.when = when;
    row.amount = amount;
    add_stat(s, place, std::move(row));
}

// Rejects a row whose place is not in the statistic's order, or whose kind does not match: a sum
// must carry an amount, any other statistic must not. A rejected row is noted and dropped.
void TraitRegistry::add_stat(Stat s, std::string_view place, StatRow row) {
    const std::vector<std::string_view>& order = stat_order(s);
    auto at = std::find(order.begin(), order.end(), place);
    if (at == order.end()) {
        note("stat " + std::string(stat_name(s)) + ": '" + (row.trait.empty() ? row.buff : row.trait) +
             "' has no place '" + std::string(place) + "' in the order");
        return;
    }
    if (is_sum(s) != (row.amount != nullptr)) {
        note("stat " + std::string(stat_name(s)) + ": '" + std::string(place) + "' is " +
             (is_sum(s) ? "a sum, which takes an amount" : "a step, which takes a step"));
        return;
    }
    row.place = std::string(place);
    auto& rows = stat_rows_[static_cast<size_t>(s)];
    const size_t rank = static_cast<size_t>(at - order.begin());
    // upper_bound puts a row after those of equal rank, so rows sharing a place keep the order
    // they were entered in: 2 added to ranks 0, 2, 5 lands just before the 5.
    auto pos = std::upper_bound(rows.begin(), rows.end(), rank, [](size_t r, const auto& e) { return r < e.first; });
    rows.insert(pos, {rank, std::move(row)});
    stat_table_stale_ = true;
}

// The returned reference stays valid, but its contents are replaced by the first call after
// another add_stat.
const StatTable& TraitRegistry::stat_table() const {
    if (stat_table_stale_) {
        stat_table_ = StatTable{};
        for (size_t i = 0; i < kStatCount; ++i)
            for (const auto& [rank, row] : stat_rows_[i]) stat_table_.add(static_cast<Stat>(i), row);
        stat_table_stale_ = false;
    }
    return stat_table_;
}

namespace {

void unfilled_stats(const std::array<std::vector<std::pair<size_t, StatRow>>, kStatCount>& rows,
                    std::vector<std::string>& out) {
    for (size_t i = 0; i < kStatCount; ++i) {
        const std::string stat(stat_name(static_cast<Stat>(i)));
        std::set<std::string_view> filled;
        for (const auto& [rank, row] : rows[i]) filled.insert(row.place);
        std::set<std::string_view> seen;
        for (std::string_view p : stat_order(static_cast<Stat>(i))) {
            // A place listed twice is also checked twice for a modifier, so if it is unfilled the
            // second message appears twice as well.
            if (!seen.insert(p).second) out.push_back("stat " + stat + ": place '" + std::string(p) + "' is listed twice");
            if (!filled.count(p)) out.push_back("stat " + stat + ": place '" + std::string(p) + "' has no modifier");
        }
    }
}

template <class E>
void unfilled(const EventHooks<E>& t, std::vector<std::string>& out) {
    const EventOrder& order = order_of<E>();
    std::set<std::string_view> filled;
    for (const auto& h : t.hooks) filled.insert(h.place);
    // worn() stores its hook without checking the place, unlike add_hook, so an unknown place is
    // caught here.
    for (const auto& w : t.worn) {
        filled.insert(w.place);
        if (std::find(order.places.begin(), order.places.end(), w.place) == order.places.end())
            out.push_back(std::string(order.event) + ": worn buff '" + w.buff + "' has no place '" + w.place +
                          "' in the order");
    }
    // A spare takes effect only through a worn hook with the same buff and the same place, so one
    // without such a match is reported.
    for (const auto& sp : t.spared)
        if (std::none_of(t.worn.begin(), t.worn.end(),
                         [&](const auto& w) { return w.buff == sp.buff && w.place == sp.place; }))
            out.push_back(std::string(order.event) + ": '" + sp.title + "' spares buff '" + sp.buff + "' at '" +
                          sp.place + "', where that buff has no hook");
    std::set<std::string_view> seen;
    for (std::string_view p : order.places) {
        if (!seen.insert(p).second) out.push_back(std::string(order.event) + ": place '" + std::string(p) + "' is listed twice");
        if (!filled.count(p)) out.push_back(std::string(order.event) + ": place '" + std::string(p) + "' has no hook");
    }
}

}  // namespace

std::vector<std::string> TraitRegistry::problems() const {
    // Works on a copy, so repeated calls do not pile up the computed problems in problems_.
    std::vector<std::string> out = problems_;
    std::apply([&](const auto&... t) { (unfilled(t, out), ...); }, events_);
    unfilled_stats(stat_rows_, out);
    return out;
}

std::vector<std::string> TraitRegistry::trait_titles() const {
    std::vector<std::string> out;
    // The map is sorted by flag and then title, so the titles come out in alphabetical order.
    for (const auto& [key, e] : by_title_)
        if (!key.first) out.push_back(key.second);
    return out;
}

std::vector<std::string> TraitRegistry::buff_titles() const {
    std::vector<std::string> out;
    for (const auto& [key, e] : by_title_)
        if (key.first) out.push_back(key.second);
    return out;
}

bool TraitRegistry::has_trait(const std::string& title) const { return by_title_.count({false, title}) > 0; }

// Hooks and rows that share a place run in the order they were entered, so moving a call here can
// change results within such a place; different places are unaffected.
void add_all_traits(TraitRegistry& r) {
    add_fixed_steps(r);
    add_forms(r);
    add_powers(r);
    add_items(r);
    add_unit_traits(r);
    add_prestige(r);
    add_gods(r);
    add_cultures_and_classes(r);
}

void BuffEvent::lengthen(const std::string& name, double amount) {
    incoming.duration = whole(static_cast<double>(incoming.duration) + amount);
    detail.push_back(name + " +" + whole_text(amount));
}

// The static map lives until the program ends, so callers may keep the reference.
const TraitMap& no_traits() {
    static const TraitMap none;
    return none;
}

bool ResistEvent::one_of(std::initializer_list<const char*> types) const {
    for (const char* t : types)
        if (type == t) return true;
    return false;
}

void ResistEvent::add(double amount, const std::string& label) {
    sum += amount;
    mods.push_back(label + " +" + whole_text(amount));
}

// Adds the whole() value rather than the raw amount, and leaves neither sum nor label when that
// value is zero or less.
void ResistEvent::add_positive(double amount, const std::string& label) {
    const int64_t w = whole(amount);
    if (w > 0) add(static_cast<double>(w), label);
}

void HealEvent::add(double v, const std::string& label) {
    sum += v;
    mods.push_back(label + " +" + whole_text(v));
}

bool RecoveryEvent::keeps(const std::string& name) const {
    return std::find(kept.begin(), kept.end(), name) != kept.end();
}

}  // namespace quelm
