/*
 * Loads the game's JSON tables into typed records and answers lookups by key. load reads the
 * files, has build_lists fill the pointer lists from the loaded records, then validates the whole;
 * a bad file or record adds a line to the problem list and loading goes on. The guarded lookups
 * return a pointer to the stored record or null, and report a missing key on the console once per
 * load. The enemy selections hand out copies instead, so callers may change them.
 */
#include "core/data_tables.h"

#include "core/services.h"
#include "core/validate.h"
#include "platform/files.h"

namespace quelm {

// Returns the member list itself, not a copy, and element_list depends on that identity. An
// unrecognised element gives list_all.
const std::vector<const Trait*>& PowerTraitTable::list_for(const std::string& element) const {
    if (element == "Body") return list_health;
    if (element == "Fire") return list_fire;
    if (element == "Death") return list_death;
    if (element == "Life") return list_life;
    if (element == "Lightning") return list_lightning;
    if (element == "Poison") return list_poison;
    if (element == "Astral") return list_astral;
    if (element == "Psychic") return list_psychic;
    if (element == "Ice") return list_ice;
    if (element == "Blood") return list_blood;
    return list_all;
}

std::vector<UnitType> EnemyTable::get_enemies_of_tier(double tier, bool is_boss) const {
    std::vector<UnitType> out;
    for (const UnitType& u : enemy_data) {
        if (u.summoned || u.boss != is_boss) continue;
        if (u.tier != tier && u.tier_special != tier) continue;
        out.push_back(u);
        out.back().map_hidden = false;
    }
    return out;
}

std::vector<UnitType> EnemyTable::get_enemies_for_dust(double tier) const {
    std::vector<UnitType> out;
    for (const UnitType& u : enemy_data) {
        // Unlike get_enemies_of_tier, this takes bosses too and every tier up to the limit;
        // records with tier 0 or below are left out.
        if (u.summoned || !(u.tier > 0 && u.tier <= tier)) continue;
        out.push_back(u);
        out.back().map_hidden = false;
    }
    return out;
}

Json clone_dict(const Json& d) { return d; }
Json clone_array(const Json& a) { return a; }

Json clone_and_merge(const std::vector<Json>& dicts) {
    Json out = Json::object();
    for (const Json& d : dicts) {
        if (!d.is_object()) continue;
        // Merges the top level only, and later objects win: a 1, b 2 followed by b 3 gives a 1, b
        // 3. A nested object is replaced whole.
        for (auto it = d.begin(); it != d.end(); ++it) out[it.key()] = *it;
    }
    return out;
}

Json DataTables::human_record() {
    return Json{{"title", "Human"},
                {"name", "[color=#bf9f40]Human[/color]"},
                {"sprite", "Pev_Sprite/Player/Player_Human.png"},
                {"hp", 100.0},
                {"speed", 10.0},
                {"str", 5.0},
                {"dex", 5.0},
                {"wil", 5.0},
                {"description", "[color=#a0a0a0]An ordinary person of the home land, with no gift and no curse.[/color]"}};
}

namespace {

// Reads one table file into `t`; file-level problems go to `problems`.
template <class R>
void load_table(Table<R>& t, const std::string& dir, const std::string& file, std::vector<std::string>& problems) {
    t.reset(file);
    JsonParse p = load_json_file(join_path(dir, file));
    if (!p.value) {
        // An absent file is told from a broken one by the loader's error text, so this test and
        // its twin in load_object depend on that wording.
        problems.push_back(file + ": (file): " + (p.error.find(": missing") != std::string::npos
                                                      ? std::string("missing")
                                                      : "does not parse: " + p.error));
        return;
    }
    if (!p.value->is_object()) {
        problems.push_back(file + ": (file): the top level is not an object of records");
        return;
    }
    for (auto it = p.value->begin(); it != p.value->end(); ++it) {
        if (!it->is_object()) {
            // One bad record is reported and skipped; the others still load, and the table still
            // counts as loaded.
            problems.push_back(file + ": " + it.key() + ": (record): is not an object");
            continue;
        }
        t.add(it.key(), R::from_json(it.key(), *it));
    }
    t.set_loaded();
}

Json load_object(const std::string& dir, const std::string& file, bool& ok, std::vector<std::string>& problems) {
    // ok turns true only at the end, so the early returns report failure while the caller still
    // gets an empty object to look keys up in.
    ok = false;
    JsonParse p = load_json_file(join_path(dir, file));
    if (!p.value) {
        problems.push_back(file + ": (file): " + (p.error.find(": missing") != std::string::npos
                                                      ? std::string("missing")
                                                      : "does not parse: " + p.error));
        return Json::object();
    }
    if (!p.value->is_object()) {
        problems.push_back(file + ": (file): the top level is not an object");
        return Json::object();
    }
    ok = true;
    return std::move(*p.value);
}

std::vector<const Trait*>* element_list(PowerTraitTable& t, const std::string& element) {
    // Comparing addresses turns the const list from list_for into the same member in writable
    // form, which keeps the mapping from element name to list in one place. list_all is not a
    // candidate, so an unknown element gives null.
    const auto& l = t.list_for(element);
    for (auto* cand : {&t.list_health, &t.list_fire, &t.list_death, &t.list_life, &t.list_lightning, &t.list_poison,
                       &t.list_astral, &t.list_psychic, &t.list_ice, &t.list_blood})
        if (cand == &l) return cand;
    return nullptr;  // another element: only in list_all
}

}  // namespace

std::vector<std::string> DataTables::load(const std::string& data_dir) {
    problems_.clear();
    // Forgetting the reported keys lets a key that is still missing after a reload be logged
    // again.
    reported_.clear();
    auto& P = problems_;
    load_table(power_table.trait_data, data_dir, "Table_Traits.json", P);
    load_table(generic_table.trait_data, data_dir, "Table_TraitsGeneric.json", P);
    load_table(buff_table.buff_data, data_dir, "Table_Buffs.json", P);
    load_table(weapon_table.weapon_data, data_dir, "Table_Weapons.json", P);
    load_table(armor_table.armor_data, data_dir, "Table_Armor.json", P);
    load_table(enemy_table.enemy_data, data_dir, "Table_Enemies.json", P);
    load_table(ally_table.ally_data, data_dir, "Table_Allies.json", P);
    bool info_ok = false;
    info_table.info_data = load_object(data_dir, "Table_InfoButtons.json", info_ok, P);
    load_table(races, data_dir, "Table_Races.json", P);
    load_table(classes, data_dir, "Table_Classes.json", P);
    load_table(gods, data_dir, "Table_Gods.json", P);
    load_table(invokes, data_dir, "Table_Invokes.json", P);
    load_table(tilesets, data_dir, "Table_Tilesets.json", P);
    load_table(feats, data_dir, "Table_Feats.json", P);
    load_table(lore, data_dir, "Table_Lore.json", P);
    load_table(verses, data_dir, "Table_Verses.json", P);
    default_settings = load_object(data_dir, "Default_Settings.json", default_settings_loaded, P);
    // Has to follow the loading: the lists hold pointers to records inside the tables, so each
    // reload needs them built anew.
    build_lists();
    validate_tables(*this, P);
    return P;
}

void DataTables::build_lists() {
    power_table.list_all.clear();
    for (auto* l : {&power_table.list_health, &power_table.list_fire, &power_table.list_death, &power_table.list_life,
                    &power_table.list_lightning, &power_table.list_poison, &power_table.list_astral, &power_table.list_psychic,
                    &power_table.list_ice, &power_table.list_blood})
        l->clear();
    for (const Trait& t : power_table.trait_data) {
        power_table.list_all.push_back(&t);
        // A Fire trait ends up in both list_all and list_fire, one with an unknown element in
        // list_all alone.
        if (auto* l = element_list(power_table, t.Element)) l->push_back(&t);
    }
    generic_table.prestige_list.clear();
    for (const Trait& t : generic_table.trait_data)
        if (t.organize == "prestige") generic_table.prestige_list.push_back(&t);
    weapon_table.weapons.clear();
    for (const Item& i : weapon_table.weapon_data) weapon_table.weapons.push_back(&i);
    armor_table.armors.clear();
    for (const Item& i : armor_table.armor_data) armor_table.armors.push_back(&i);
}

void DataTables::missing(const char* file, const std::string& key) const {
    // insert tells whether this pair of file and key is new, so a rule that asks every turn logs
    // one error, not one a turn.
    if (!reported_.insert(std::string(file) + "/" + key).second) return;
    s_.console.error(std::string(file) + " has no record '" + key + "'; the rule is skipped");
}

// Ends a lookup: returns the record when found, else reports the key and returns null. It expands
// to several statements, so it must close a function body and cannot stand as the body of an
// unbraced if.
#define QUELM_GUARDED(expr, file, key)      \
    if (const auto* r = (expr)) return r;   \
    missing(file, key);                     \
    return nullptr

const Trait* DataTables::trait(const std::string& t) const {
    QUELM_GUARDED(power_table.trait_data.find(t), "Table_Traits.json", t);
}
const Trait* DataTables::generic_trait(const std::string& t) const {
    QUELM_GUARDED(generic_table.trait_data.find(t), "Table_TraitsGeneric.json", t);
}
// A key in both tables gives the generic trait. The report after a double miss names only
// Table_Traits.json, though both were searched.
const Trait* DataTables::any_trait(const std::string& t) const {
    if (const auto* r = generic_table.trait_data.find(t)) return r;
    QUELM_GUARDED(power_table.trait_data.find(t), "Table_Traits.json", t);
}
const Buff* DataTables::buff(const std::string& k) const {
    QUELM_GUARDED(buff_table.buff_data.find(k), "Table_Buffs.json", k);
}
const Item* DataTables::weapon(const std::string& k) const {
    QUELM_GUARDED(weapon_table.weapon_data.find(k), "Table_Weapons.json", k);
}
const Item* DataTables::armor(const std::string& k) const {
    QUELM_GUARDED(armor_table.armor_data.find(k), "Table_Armor.json", k);
}
const Item* DataTables::item(const std::string& k) const {
    if (const auto* r = weapon_table.weapon_data.find(k)) return r;
    QUELM_GUARDED(armor_table.armor_data.find(k), "Table_Armor.json", k);
}
const UnitType* DataTables::enemy(const std::string& k) const {
    QUELM_GUARDED(enemy_table.enemy_data.find(k), "Table_Enemies.json", k);
}
const UnitType* DataTables::ally(const std::string& k) const {
    QUELM_GUARDED(ally_table.ally_data.find(k), "Table_Allies.json", k);
}
const UnitType* DataTables::unit_type(const std::string& k) const {
    // Enemies win when both tables hold the key, and a miss here stays silent because the ally
    // table is still to be asked.
    if (const auto* r = enemy_table.enemy_data.find(k)) return r;
    QUELM_GUARDED(ally_table.ally_data.find(k), "Table_Allies.json", k);
}
const Invoke* DataTables::invoke(const std::string& k) const {
    QUELM_GUARDED(invokes.find(k), "Table_Invokes.json", k);
}
const Tileset* DataTables::tileset(const std::string& k) const {
    QUELM_GUARDED(tilesets.find(k), "Table_Tilesets.json", k);
}

#undef QUELM_GUARDED

}  // namespace quelm
