#pragma once
// The records of the data tables. Each is a value type filled from its JSON record;
// `raw` keeps the record as read, so keys no field names survive a copy and a save.
// A record attached to a unit or a pile is always its own copy; the JSON it read is shared
// between copies until one of them writes to it.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/handles.h"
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

// Title -> copy. The comparator finds a title given as text without building a string.
using TraitMap = std::map<std::string, Trait, std::less<>>;

struct Buff {
    std::string title, name, color, description, icon, formsprite = "none", animation = "none";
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
