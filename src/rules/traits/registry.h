#pragma once
// The trait registry: one entry per trait title (or per worn buff), each holding its hooks
// per event, every hook at a named place of that event's order (traits/order.cpp).
//
//   r.trait("Aslan").on<AttackEvent>("Aslan", by::defender, [](RuleKit& k, AttackEvent& e, const Held& h) {
//       if (&e.attacker != &e.defender) k.push(k.hit_on(e.defender, e.attacker, 50, h.name()));
//   });
//
// A router builds the event's record and calls run(): the hooks of the traits its units
// hold run in the event's order, around the fixed steps that sit at their own places.
#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "core/stat_mods.h"
#include "rules/rule_kit.h"
#include "rules/traits/events.h"
#include "rules/traits/order.h"

namespace quelm {

class TraitRegistry;

template <class E>
using TraitHook = std::function<void(RuleKit&, E&, const Held&)>;
template <class E>
using StepHook = std::function<void(RuleKit&, E&)>;
template <class E>
using BuffHook = std::function<void(RuleKit&, E&, const Buff&)>;

// The hooks of one event, kept in the order of its places.
template <class E>
struct EventHooks {
    struct Hook {
        std::string title;  // empty for a fixed step
        TitleId id;         // the title's number
        std::string place;
        Who who = Who::first;
        size_t rank = 0;  // index of the place in the event's order
        TraitHook<E> fn;
    };
    struct Worn {
        std::string buff;
        std::string place;
        BuffHook<E> fn;
    };
    // A trait that keeps a worn buff's hook at a place from acting on the unit that holds it.
    struct Spare {
        std::string title;
        std::string buff;
        std::string place;
    };
    std::vector<Hook> hooks;
    std::vector<Worn> worn;
    std::vector<Spare> spared;
    // The worn hooks at `place`, as indices into `worn` in its order.
    const std::vector<size_t>& worn_at(std::string_view place) const {
        if (worn_indexed != worn.size()) {
            worn_places.clear();
            for (size_t i = 0; i < worn.size(); ++i) {
                auto at = std::ranges::find_if(worn_places, [&](const auto& p) { return p.first == worn[i].place; });
                if (at == worn_places.end()) at = worn_places.insert(worn_places.end(), {worn[i].place, {}});
                at->second.push_back(i);
            }
            worn_indexed = worn.size();
        }
        for (const auto& [p, list] : worn_places)
            if (p == place) return list;
        static const std::vector<size_t> none;
        return none;
    }
    mutable std::vector<std::pair<std::string, std::vector<size_t>>> worn_places;  // filled on first use
    mutable size_t worn_indexed = 0;  // how many of `worn` it holds
    // The hooks of each title number: by_title[hook_from[n], hook_from[n + 1]).
    std::vector<uint32_t> hook_from;
    std::vector<size_t> by_title;
    std::vector<size_t> steps;                                      // fixed steps
};

// One trait's home: its title and the events it acts in.
class TraitEntry {
public:
    TraitEntry(TraitRegistry& r, std::string title, bool buff) : r_(&r), title_(std::move(title)), buff_(buff) {}
    const std::string& title() const { return title_; }
    bool is_buff() const { return buff_; }

    // A hook of a trait the event's first unit holds (the attacker, the dying unit ...).
    template <class E>
    TraitEntry& on(std::string_view place, TraitHook<E> fn) {
        return on<E>(place, Who::first, std::move(fn));
    }
    template <class E>
    TraitEntry& on(std::string_view place, Who who, TraitHook<E> fn);
    // A hook of a worn buff, run by the event's fixed step at `place` for each such buff.
    template <class E>
    TraitEntry& worn(std::string_view place, BuffHook<E> fn);
    // Keeps the worn buff `buff`'s hook at `place` from acting on a unit holding this trait
    // (Tamasa keeps Charge from halving as the unit stands still).
    template <class E>
    TraitEntry& spares(std::string buff, std::string_view place);
    // A modifier of a statistic, at its place in the statistic's order (traits/order.cpp):
    // a trait's counts while the unit holds the trait (L is its Level), a worn buff's once
    // per such buff (d is its duration). Without `when` it always counts.
    TraitEntry& stat(Stat s, std::string_view place, StatAmount amount, StatWhen when = nullptr);
    // A trait's modifier that counts once per buff `buff` the unit wears, while it holds
    // the trait (Charge adds speed to a unit with Ikami).
    TraitEntry& buff_stat(Stat s, std::string_view place, std::string buff, StatAmount amount,
                          StatWhen when = nullptr);
    // A place of one of the player's getters' steps (a Stat after the sums): `fn` takes the
    // value there and gives it back changed, while the trait is held (once per such buff).
    TraitEntry& step(Stat s, std::string_view place, StatStep fn, StatWhen when = nullptr);

private:
    TraitEntry& stat_row(Stat s, std::string_view place, StatRow row);
    TraitRegistry* r_;
    std::string title_;
    bool buff_;
};

class TraitRegistry {
public:
    TraitRegistry() = default;
    TraitRegistry(const TraitRegistry&) = delete;
    TraitRegistry& operator=(const TraitRegistry&) = delete;

    TraitEntry& trait(const std::string& title) { return entry(title, false); }
    TraitEntry& buff(const std::string& title) { return entry(title, true); }
    // A fixed step of the router, at its place in the event's order.
    template <class E>
    void step(std::string_view place, StepHook<E> fn);
    // A modifier no trait or buff carries (an invocation's), at its place.
    void stat_step(Stat s, std::string_view place, StatAmount amount, StatWhen when = nullptr);
    void add_stat(Stat s, std::string_view place, StatRow row);
    // Every entry's modifiers in their statistics' order: the table the getters read.
    const StatTable& stat_table() const;

    // Runs the hooks for the event in its order.
    template <class E>
    void run(RuleKit& k, E& e) const;
    // Runs the worn-buff hooks at `place` for each buff of `u` in its list order (a copy:
    // the hooks only queue, yet the loop must not see the list change under it).
    template <class E>
    void run_worn(RuleKit& k, E& e, std::string_view place, const Unit& u) const;

    // Problems of the binding between hooks and places: a hook at a place its event does
    // not list, a place no hook fills, a title entered twice.
    std::vector<std::string> problems() const;
    // Every title the registry names, traits and buffs apart.
    std::vector<std::string> trait_titles() const;
    std::vector<std::string> buff_titles() const;
    bool has_trait(const std::string& title) const;

    template <class E>
    EventHooks<E>& hooks() {
        return std::get<EventHooks<E>>(events_);
    }
    template <class E>
    const EventHooks<E>& hooks() const {
        return std::get<EventHooks<E>>(events_);
    }
    void note(std::string problem) { problems_.push_back(std::move(problem)); }
    template <class E>
    void add_hook(std::string title, std::string_view place, Who who, TraitHook<E> fn);

private:
    TraitEntry& entry(const std::string& title, bool buff);
    std::deque<TraitEntry> entries_;
    std::map<std::pair<bool, std::string>, TraitEntry*> by_title_;
    std::vector<std::string> problems_;
    AllEventHooks events_;
    std::array<std::vector<std::pair<size_t, StatRow>>, kStatCount> stat_rows_;  // by rank
    mutable StatTable stat_table_;  // built from stat_rows_ when first read after a change
    mutable bool stat_table_stale_ = false;
    mutable std::deque<std::vector<size_t>> due_lists_;  // by depth of runs in progress
    mutable size_t running_ = 0;
};

// Enters every family of traits: the registry the game runs.
void add_all_traits(TraitRegistry& r);

// ---- templates ----

// The traits a hook bound to `w` reads: the unit's own, or the ones the event fixed.
template <class E>
const TraitMap* traits_of(const RuleKit& k, const E& e, Who w) {
    if (w == Who::anyone) return nullptr;
    if constexpr (requires { e.traits_of(w); })
        if (const TraitMap* t = e.traits_of(w)) return t;
    const Unit* u = w == Who::player ? k.player() : w == Who::first ? e.first() : e.second();
    return u ? &u->get_traits() : nullptr;
}

template <class E>
void TraitRegistry::add_hook(std::string title, std::string_view place, Who who, TraitHook<E> fn) {
    const EventOrder& order = order_of<E>();
    auto at = std::find(order.places.begin(), order.places.end(), place);
    if (at == order.places.end()) {
        note(std::string(order.event) + ": '" + (title.empty() ? "(fixed step)" : title) + "' has no place '" +
             std::string(place) + "' in the order");
        return;
    }
    EventHooks<E>& t = hooks<E>();
    const size_t rank = static_cast<size_t>(at - order.places.begin());
    auto pos = std::upper_bound(t.hooks.begin(), t.hooks.end(), rank,
                                [](size_t r, const auto& h) { return r < h.rank; });
    const TitleId id = who == Who::anyone ? TitleId() : TitleId::of(title);
    t.hooks.insert(pos, {std::move(title), id, std::string(place), who, rank, std::move(fn)});
    t.steps.clear();
    uint32_t top = 0;
    for (size_t i = 0; i < t.hooks.size(); ++i) {
        if (t.hooks[i].who == Who::anyone) t.steps.push_back(i);
        else top = std::max(top, t.hooks[i].id.number());
    }
    t.hook_from.assign(top + 2, 0);
    for (const auto& h : t.hooks)
        if (h.who != Who::anyone) ++t.hook_from[h.id.number() + 1];
    for (size_t n = 1; n < t.hook_from.size(); ++n) t.hook_from[n] += t.hook_from[n - 1];
    t.by_title.assign(t.hook_from.back(), 0);
    std::vector<uint32_t> next(t.hook_from.begin(), t.hook_from.end() - 1);
    for (size_t i = 0; i < t.hooks.size(); ++i)
        if (t.hooks[i].who != Who::anyone) t.by_title[next[t.hooks[i].id.number()]++] = i;
}

template <class E>
TraitEntry& TraitEntry::on(std::string_view place, Who who, TraitHook<E> fn) {
    r_->template add_hook<E>(title_, place, who, std::move(fn));
    return *this;
}

template <class E>
TraitEntry& TraitEntry::worn(std::string_view place, BuffHook<E> fn) {
    auto& h = r_->template hooks<E>();
    h.worn.push_back({title_, std::string(place), std::move(fn)});
    return *this;
}

template <class E>
TraitEntry& TraitEntry::spares(std::string buff, std::string_view place) {
    r_->template hooks<E>().spared.push_back({title_, std::move(buff), std::string(place)});
    return *this;
}

template <class E>
void TraitRegistry::step(std::string_view place, StepHook<E> fn) {
    add_hook<E>("", place, Who::anyone, [fn = std::move(fn)](RuleKit& k, E& e, const Held&) { fn(k, e); });
}

template <class E>
void TraitRegistry::run(RuleKit& k, E& e) const {
    const EventHooks<E>& t = hooks<E>();
    // A list of its own for each run in progress: hooks run events of their own.
    if (running_ == due_lists_.size()) due_lists_.emplace_back();
    std::vector<size_t>& due = due_lists_[running_];
    ++running_;
    struct Leave {
        size_t& n;
        ~Leave() { --n; }
    } leave{running_};
    due.assign(t.steps.begin(), t.steps.end());
    if (!t.by_title.empty())
        for (Who w : {Who::first, Who::second, Who::player}) {
            const TraitMap* traits = traits_of(k, e, w);
            if (!traits) continue;
            traits->each_number([&](uint32_t number) {
                if (number + 1 >= t.hook_from.size()) return;  // numbered after every hooked title
                for (uint32_t j = t.hook_from[number]; j < t.hook_from[number + 1]; ++j)
                    if (t.hooks[t.by_title[j]].who == w) due.push_back(t.by_title[j]);
            });
        }
    std::sort(due.begin(), due.end());
    due.erase(std::unique(due.begin(), due.end()), due.end());
    for (size_t n = 0; n < due.size(); ++n) {
        const size_t i = due[n];
        const auto& hook = t.hooks[i];
        if (hook.who == Who::anyone) {
            hook.fn(k, e, Held{});
            continue;
        }
        // Judged again now: an earlier hook may have taken the trait away.
        const TraitMap* traits = traits_of(k, e, hook.who);
        const Trait* held = traits ? traits->find(hook.id) : nullptr;
        if (held) hook.fn(k, e, Held{held});
    }
}

template <class E>
void TraitRegistry::run_worn(RuleKit& k, E& e, std::string_view place, const Unit& u) const {
    const EventHooks<E>& t = hooks<E>();
    // The buffs are read as they were when the place began; most places meet none of them.
    if (u.Buffs.empty()) return;
    const std::vector<size_t>& at = t.worn_at(place);
    if (at.empty()) return;
    // Only the buffs some hook here stands for are kept: the others call nothing.
    std::vector<Buff> worn;
    for (const Buff& b : u.Buffs)
        if (std::ranges::any_of(at, [&](size_t i) { return t.worn[i].buff == b.name || t.worn[i].buff == b.title; }))
            worn.push_back(b);
    auto spared = [&](const std::string& buff) {
        for (const auto& sp : t.spared)
            if (sp.buff == buff && sp.place == place && k.has(u, sp.title)) return true;
        return false;
    };
    for (const Buff& b : worn)
        for (size_t i : at)
            if (const auto& w = t.worn[i]; (w.buff == b.name || w.buff == b.title) && !spared(w.buff)) w.fn(k, e, b);
}

}  // namespace quelm
