#pragma once
// The records of the data tables. Each is a value type filled from its JSON record;
// `raw` keeps the record as read, so keys no field names survive a copy and a save.
// A record attached to a unit or a pile is always its own copy; the JSON it read is shared
// between copies until one of them writes to it.
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/handles.h"
#include "core/title_ids.h"
#include "platform/json_util.h"

namespace quelm {

// A record's JSON, shared by the copies of the record: a copy costs a count, and a copy
// that writes gets its own JSON first. Reads see an empty object until one is set.
class SharedJson {
public:
    SharedJson() = default;
    SharedJson(const Json& j) : p_(std::make_shared<Json>(j)) {}
    SharedJson(Json&& j) : p_(std::make_shared<Json>(std::move(j))) {}
    SharedJson& operator=(const Json& j) {
        p_ = std::make_shared<Json>(j);
        return *this;
    }
    SharedJson& operator=(Json&& j) {
        p_ = std::make_shared<Json>(std::move(j));
        return *this;
    }

    const Json& get() const { return p_ ? *p_ : empty(); }
    operator const Json&() const { return get(); }
    // This copy's own JSON, to write to.
    Json& edit() {
        if (!p_) p_ = std::make_shared<Json>(Json::object());
        else if (p_.use_count() > 1) p_ = std::make_shared<Json>(*p_);
        return *p_;
    }

    // Which JSON this copy reads; the same while no copy that shares it wrote to it.
    const Json* identity() const { return p_.get(); }

    bool is_object() const { return get().is_object(); }
    template <class K>
    bool contains(const K& key) const { return get().contains(key); }
    template <class K>
    Json::const_iterator find(const K& key) const { return get().find(key); }
    Json::const_iterator begin() const { return get().begin(); }
    Json::const_iterator end() const { return get().end(); }
    template <class K>
    const Json& operator[](const K& key) const { return get()[key]; }
    template <class K>
    Json& operator[](const K& key) { return edit()[key]; }
    bool operator==(const SharedJson& o) const { return get() == o.get(); }

private:
    static const Json& empty() {
        static const Json kEmpty = Json::object();
        return kEmpty;
    }
    std::shared_ptr<Json> p_;
};

using Resists = std::map<std::string, double>;  // damage type -> percent, from resist_<type> keys

// A trait's level counts repeats of its effect; no record, saved or shipped, goes past it.
inline constexpr double kMaxTraitLevel = 100;
// A buff's duration is counted down a turn at a time and stacked; a record holds no more.
inline constexpr int64_t kMaxBuffDuration = 10000;

struct Trait {
    std::string title, Name, Description, Description_Unit;
    double Level = 1, cost = 1, base = 0;
    std::string Element, organize, reference = "none", sprite;
    bool generic = false, ready = false, levelable = false;
    Resists resist;
    SharedJson raw;

    static Trait from_json(const std::string& key, const Json& j);
    Json to_json() const;
};

// A set of traits by title, in title order (as a save and a list show them). Beside the
// ordered storage it keeps an index by title number, so that "holds title T?" and "T's
// record" cost one probe, not a walk of string comparisons. Every change goes through
// the members below, which keep the index true; a copy builds its own.
// `stamp()` names the map's state: every change, and every non-const access (which may
// change a record in place), gives it a number no map ever had, so whatever was built from
// the map is known to be current while the stamp it was built from still holds.
class TraitMap {
    using Map = std::map<std::string, Trait, std::less<>>;

public:
    using key_type = Map::key_type;
    using mapped_type = Map::mapped_type;
    using value_type = Map::value_type;
    using size_type = Map::size_type;
    using iterator = Map::iterator;
    using const_iterator = Map::const_iterator;

    TraitMap() = default;
    TraitMap(std::initializer_list<value_type> init) : map_(init) { reindex(); }
    TraitMap(const TraitMap& o) : map_(o.map_) { reindex(); }
    TraitMap(TraitMap&& o) noexcept {
        o.before_change();
        map_ = std::move(o.map_);
        slots_ = std::move(o.slots_);
        held_ = o.held_;
        o.forget();
    }
    ~TraitMap() { before_change(); }
    TraitMap& operator=(const TraitMap& o) {
        before_change();
        if (this != &o) {
            map_ = o.map_;
            reindex();
        }
        touch();
        return *this;
    }
    TraitMap& operator=(TraitMap&& o) noexcept {
        before_change();
        if (this != &o) {
            o.before_change();
            map_ = std::move(o.map_);
            slots_ = std::move(o.slots_);
            held_ = o.held_;
            o.forget();
        }
        touch();
        return *this;
    }

    uint64_t stamp() const { return stamp_; }

    // A reader that wants the set as it is now without copying it: `*to` is filled with a
    // copy the moment before the set's first change or its end. One reader waits at a time:
    // false when another one already does.
    bool keep_before_change(std::optional<TraitMap>* to) const {
        if (keeper_) return false;
        keeper_ = to;
        return true;
    }
    void drop_keeper() const { keeper_ = nullptr; }

    iterator begin() {
        touch();
        return map_.begin();
    }
    iterator end() {
        touch();
        return map_.end();
    }
    const_iterator begin() const { return map_.begin(); }
    const_iterator end() const { return map_.end(); }
    const_iterator cbegin() const { return map_.cbegin(); }
    const_iterator cend() const { return map_.cend(); }
    size_type size() const { return map_.size(); }
    bool empty() const { return map_.empty(); }

    // By number: one probe.
    const Trait* find(TitleId id) const {
        if (slots_.empty() || !id.valid()) return nullptr;
        const size_t mask = slots_.size() - 1;
        for (size_t i = spread(id.number()) & mask;; i = (i + 1) & mask) {
            const Slot& s = slots_[i];
            if (s.id == id.number()) return s.trait;
            if (s.id == 0) return nullptr;
        }
    }
    bool contains(TitleId id) const { return find(id) != nullptr; }
    // Calls f with the number of each held title, in no set order.
    template <class F>
    void each_number(F&& f) const {
        for (const Slot& s : slots_)
            if (s.id != 0) f(s.id);
    }

    // By title.
    iterator find(std::string_view title) {
        touch();
        return map_.find(title);
    }
    const_iterator find(std::string_view title) const { return map_.find(title); }
    size_type count(std::string_view title) const { return map_.count(title); }
    bool contains(std::string_view title) const { return map_.find(title) != map_.end(); }
    Trait& at(std::string_view title) {
        touch();
        auto it = map_.find(title);
        if (it == map_.end()) throw std::out_of_range("trait " + std::string(title) + " not held");
        return it->second;
    }
    const Trait& at(std::string_view title) const {
        auto it = map_.find(title);
        if (it == map_.end()) throw std::out_of_range("trait " + std::string(title) + " not held");
        return it->second;
    }

    Trait& operator[](const std::string& title) { return try_emplace(title).first->second; }
    Trait& operator[](std::string&& title) { return try_emplace(std::move(title)).first->second; }
    template <class K, class... Args>
    std::pair<iterator, bool> try_emplace(K&& title, Args&&... args) {
        touch();
        auto r = map_.try_emplace(std::forward<K>(title), std::forward<Args>(args)...);
        if (r.second) add_to_index(*r.first);
        return r;
    }
    template <class... Args>
    std::pair<iterator, bool> emplace(Args&&... args) {
        touch();
        auto r = map_.emplace(std::forward<Args>(args)...);
        if (r.second) add_to_index(*r.first);
        return r;
    }
    std::pair<iterator, bool> insert(const value_type& v) { return emplace(v); }
    std::pair<iterator, bool> insert(value_type&& v) { return emplace(std::move(v)); }
    template <class M>
    std::pair<iterator, bool> insert_or_assign(const std::string& title, M&& value) {
        touch();
        auto r = map_.insert_or_assign(title, std::forward<M>(value));
        if (r.second) add_to_index(*r.first);
        return r;
    }
    size_type erase(std::string_view title) {
        auto it = map_.find(title);
        if (it == map_.end()) return 0;
        erase(it);
        return 1;
    }
    iterator erase(const_iterator it) {
        touch();
        auto next = map_.erase(it);
        reindex();
        return next;
    }
    iterator erase(iterator it) { return erase(const_iterator(it)); }
    void clear() {
        before_change();
        map_.clear();
        forget();
    }
    void swap(TraitMap& o) noexcept {
        before_change();
        o.before_change();
        map_.swap(o.map_);
        slots_.swap(o.slots_);
        std::swap(held_, o.held_);
        touch();
        o.touch();
    }

private:
    struct Slot {
        uint32_t id = 0;  // 0: empty
        const Trait* trait = nullptr;
    };
    static size_t spread(uint32_t n) { return static_cast<size_t>(n * 0x9E3779B1u) >> 7; }
    void forget() {
        before_change();
        map_.clear();
        slots_.clear();
        held_ = 0;
        touch();
    }
    // Every change and every non-const access passes here before it writes.
    void touch() {
        before_change();
        stamp_ = ++stamps_given_;
    }
    void before_change() {
        if (!keeper_) return;
        std::optional<TraitMap>* to = keeper_;
        keeper_ = nullptr;
        to->emplace(*this);
    }
    void place(uint32_t id, const Trait* t) {
        const size_t mask = slots_.size() - 1;
        size_t i = spread(id) & mask;
        while (slots_[i].id != 0) i = (i + 1) & mask;
        slots_[i] = {id, t};
    }
    void add_to_index(const value_type& v) {
        if ((held_ + 1) * 2 > slots_.size()) {
            reindex();  // the map already holds the new node
            return;
        }
        place(TitleId::of(v.first).number(), &v.second);
        ++held_;
    }
    void reindex() {
        held_ = map_.size();
        size_t cap = 16;
        while (cap < held_ * 2) cap *= 2;
        slots_.assign(map_.empty() ? 0 : cap, Slot{});
        for (const auto& [title, trait] : map_) place(TitleId::of(title).number(), &trait);
    }

    Map map_;
    std::vector<Slot> slots_;  // open addressing, a power of two at most half full
    size_t held_ = 0;
    mutable std::optional<TraitMap>* keeper_ = nullptr;  // see keep_before_change
    inline static std::atomic<uint64_t> stamps_given_{0};
    uint64_t stamp_ = ++stamps_given_;
};

// A trait set read where it stands while it stays as it was: its first change, or its end,
// copies it first, so the reader always sees the set as it was when the read began.
class TraitsAsNow {
public:
    explicit TraitsAsNow(const TraitMap& live) : live_(&live) {
        if (!live.keep_before_change(&kept_)) kept_.emplace(live);
    }
    ~TraitsAsNow() {
        if (!kept_) live_->drop_keeper();
    }
    TraitsAsNow(const TraitsAsNow&) = delete;
    TraitsAsNow& operator=(const TraitsAsNow&) = delete;
    const TraitMap& get() const { return kept_ ? *kept_ : *live_; }
    bool copied() const { return kept_.has_value(); }

private:
    const TraitMap* live_;
    std::optional<TraitMap> kept_;
};

struct Buff {
    std::string title;
    NumberedName name;  // what the stat modifiers know the buff by
    std::string color, description, icon, formsprite = "none", animation = "none";
    int64_t duration = 0;
    bool harmful = false, unique = false, form = false;
    UnitRef target, source;
    std::optional<std::string> msg;  // the cause shown in the log; none until someone sets it
    uint64_t id = 0;                 // instance identity ("that very buff"), set when applied
    SharedJson raw;

    static Buff from_json(const std::string& key, const Json& j);
    Json to_json() const;  // units are not saved
};

struct Item {
    std::string title, name, sprite, rumor, type, position, item_class;  // item_class: key "class"
    double rarity = 1;
    std::vector<std::string> abilities;  // generic-trait titles; "none" for an empty place
    bool tint = false;
    Resists resist;
    // weapons
    double dmg = 0, acc = 0, arm = 0, range = 1, aoe = 1, weight = 0, size = 0, def = 0;
    std::string use;  // "light", "heavy", "magic" or another word
    std::string dmgtype = "blunt", proj_art = "none";
    bool shield = false;
    // armour
    double inflex = 0;
    uint64_t uid = 0;  // instance identity of a carried copy
    SharedJson raw;

    bool is_weapon() const { return type == "weapon"; }
    static Item from_json(const std::string& key, const Json& j);
    Json to_json() const;
};

struct UnitType {
    std::string title, name, name_color, description, rumor;
    double tier = 0, tier_special = -1, lvl = 1, hp = 10, speed = 10, arm = 0, size = 0, range_attack = 1;
    std::optional<double> speedmin;
    bool boss = false, summoned = false, speech = false, map_hidden = false;
    std::string dmgtype = "blunt", proj_art = "none", sprite, sprite_corpse = "CorpseRed", taunt, speechtype;
    std::vector<double> dodge{1, 1}, deflect{0, 1, 0}, accuracy{1, 1}, damage{1, 1}, quant{1, 1};
    std::vector<std::string> abilities, tags, cycle, phrase;
    std::string intro;  // boss introduction text of the pop-up; "" when none
    Resists resist;
    SharedJson raw;

    bool has_ability(const std::string& t) const;
    bool has_tag(const std::string& t) const;
    static UnitType from_json(const std::string& key, const Json& j);
    Json to_json() const;
};

struct Invoke {
    std::string title, name, use_recharge_type, use_lose, recharge_message, description, description_short,
        reference = "none", sprite;
    int hotkey = 1;
    double use = 0, use_max = 1, use_gain = 1, level_required = 1;
    bool infpen = false;
    SharedJson raw;

    static Invoke from_json(const std::string& key, const Json& j);
    Json to_json() const;
};

struct Tileset {
    std::string title, description, description_suffix, world_icon, ground_a, ground_b, wall_a, wall_b, stairs;
    bool altpool = false, special = false;
    Json raw = Json::object();

    static Tileset from_json(const std::string& key, const Json& j);
    Json to_json() const;
};

// A culture, class or god of the creation screen (Table_Races/Classes/Gods). The three
// tables share most keys; the creation screen merges them, so `raw` is what it reads.
struct Choice {
    std::string title, name, icon, brief, trait = "none", sprite, description;
    double life = 0, speed = 0, str = 0, dex = 0, wil = 0;
    // gods
    std::string invoke_1 = "none", invoke_2 = "none", invoke_3 = "none";
    // classes: starting gear keys, "none" for an empty slot
    std::string weapon_main, weapon_off, armor_head, armor_chest, armor_hand, armor_leg;
    Resists resist;
    Json raw = Json::object();

    static Choice from_json(const std::string& key, const Json& j);
    Json to_json() const { return raw; }
};

struct Feat {
    std::string title, name, sprite, description;
    Json raw = Json::object();
    static Feat from_json(const std::string& key, const Json& j);
};

struct Verse {
    std::string title, text, book;
    Json raw = Json::object();
    static Verse from_json(const std::string& key, const Json& j);
};

// Lore pages keyed by feat or prestige title; `text` may be null in the file.
struct Lore {
    std::string title;
    std::optional<std::string> text;
    Json raw = Json::object();
    static Lore from_json(const std::string& key, const Json& j);
};

// The resistances of a record: every "resist_<type>" key holding a number.
Resists read_resists(const Json& j);

}  // namespace quelm
