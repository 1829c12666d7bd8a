#pragma once
// The data tables, loaded once at start-up and read-only afterwards.
//
// Lookups:   s.tables->buff("Plague")            guarded: null plus one console line
//            s.tables->buff_table.buff_data.find(k)   silent: null when absent
// Iteration: for (const Buff& b : s.tables->buff_table.buff_data) ... (file order)
// A record leaving a table (onto a unit, into a bag) is copied: `Buff b = *ptr;`.
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/records.h"
#include "platform/json_util.h"

namespace quelm {

struct Services;
class Console;

// One table file: records keyed by their key, kept in the file's order.
template <class R>
class Table {
public:
    const R* find(const std::string& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &records_[it->second];
    }
    bool has(const std::string& key) const { return index_.count(key) > 0; }
    size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }
    const std::vector<R>& records() const { return records_; }
    const std::vector<std::string>& keys() const { return keys_; }
    typename std::vector<R>::const_iterator begin() const { return records_.begin(); }
    typename std::vector<R>::const_iterator end() const { return records_.end(); }
    const std::string& file() const { return file_; }  // "Table_Buffs.json"
    bool loaded() const { return loaded_; }            // the file was read and was an object

    // Used by the loader.
    void reset(const std::string& file) {
        file_ = file;
        records_.clear();
        keys_.clear();
        index_.clear();
        loaded_ = false;
    }
    void add(const std::string& key, R r) {
        if (index_.count(key)) return;
        index_[key] = records_.size();
        keys_.push_back(key);
        records_.push_back(std::move(r));
    }
    void set_loaded() { loaded_ = true; }

private:
    std::string file_;
    std::vector<R> records_;
    std::vector<std::string> keys_;
    std::unordered_map<std::string, size_t> index_;
    bool loaded_ = false;
};

struct PowerTraitTable {
    Table<Trait> trait_data;
    std::vector<const Trait*> list_all, list_health, list_fire, list_death, list_life, list_lightning, list_poison,
        list_astral, list_psychic, list_ice, list_blood;
    // The list of an element ("Body" -> list_health); list_all for any other.
    const std::vector<const Trait*>& list_for(const std::string& element) const;
};

struct GenericTraitTable {
    Table<Trait> trait_data;
    std::vector<const Trait*> prestige_list;  // organize "prestige", in table order
};

struct BuffTable {
    Table<Buff> buff_data;
};

struct WeaponTable {
    Table<Item> weapon_data;
    std::vector<const Item*> weapons;
};

struct ArmorTable {
    Table<Item> armor_data;
    std::vector<const Item*> armors;
};

struct EnemyTable {
    Table<UnitType> enemy_data;
    // Copies (map_hidden false) of non-summoned kinds whose boss flag equals is_boss and
    // whose tier or tier_special equals tier.
    std::vector<UnitType> get_enemies_of_tier(double tier, bool is_boss) const;
    // Copies of non-summoned kinds with 0 < tier <= the given tier, bosses included.
    std::vector<UnitType> get_enemies_for_dust(double tier) const;
};

struct AllyTable {
    Table<UnitType> ally_data;
};

struct InfoButtonTable {
    Json info_data = Json::object();  // read whole, never changed
};

// Record copies. Our records are values, so a copy never shares nested data with the
// table; units and tiles inside records are handles and stay shared by design.
Json clone_dict(const Json& d);                       // null gives null
Json clone_array(const Json& a);
Json clone_and_merge(const std::vector<Json>& dicts);  // later keys win

class DataTables {
public:
    explicit DataTables(Services& s) : s_(s) {}
    DataTables(const DataTables&) = delete;
    DataTables& operator=(const DataTables&) = delete;

    // Loads and validates every table of `data_dir`; returns every problem found
    // ("FILE: KEY: FIELD: what is wrong"), empty when the data is sound.
    std::vector<std::string> load(const std::string& data_dir);
    const std::vector<std::string>& problems() const { return problems_; }

    PowerTraitTable power_table;
    GenericTraitTable generic_table;
    BuffTable buff_table;
    WeaponTable weapon_table;
    ArmorTable armor_table;
    EnemyTable enemy_table;
    AllyTable ally_table;
    InfoButtonTable info_table;
    Table<Choice> races, classes, gods;
    Table<Invoke> invokes;
    Table<Tileset> tilesets;
    Table<Feat> feats;
    Table<Lore> lore;
    Table<Verse> verses;
    Json default_settings = Json::object();  // Default_Settings.json as read
    bool default_settings_loaded = false;

    // The built-in placeholder race (name, sprite, hp, speed, str, dex, wil, description).
    static Json human_record();

    // Guarded lookups: null and one console line naming the table and key when absent.
    const Trait* trait(const std::string& title) const;          // powers (Table_Traits)
    const Trait* generic_trait(const std::string& title) const;  // Table_TraitsGeneric
    const Trait* any_trait(const std::string& title) const;      // generic first, then powers
    const Buff* buff(const std::string& key) const;
    const Item* weapon(const std::string& key) const;
    const Item* armor(const std::string& key) const;
    const Item* item(const std::string& key) const;  // weapons, then armour
    const UnitType* enemy(const std::string& key) const;
    const UnitType* ally(const std::string& key) const;
    const UnitType* unit_type(const std::string& key) const;  // enemies, then allies
    const Invoke* invoke(const std::string& key) const;
    const Tileset* tileset(const std::string& key) const;

private:
    void missing(const char* file, const std::string& key) const;
    void build_lists();

    Services& s_;
    std::vector<std::string> problems_;
    mutable std::unordered_set<std::string> reported_;  // one console line per missing key
};

}  // namespace quelm
