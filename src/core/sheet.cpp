#include "core/sheet.h"

#include <algorithm>

#include "core/data_tables.h"
#include "core/services.h"

namespace quelm {

namespace {
const char* kCounters[] = {"game_turns",       "damage_dealt",         "highest_damage",     "highest_damage_type",
                           "damage_taken",     "enemies_killed",       "enemies_killed_by_allies",
                           "allies_killed",    "allies_summoned",      "amount_healed",      "times_attack",
                           "times_pray",       "times_stood",          "times_intervention", "highest_stack_effect",
                           "forbidden_places_entered", "towers_entered"};
}  // namespace

PlayerSheet::PlayerSheet(Services& s) : s_(s) {
    sprite_skin = json_str(DataTables::human_record(), "sprite", "");
}

void PlayerSheet::update(const ISheetSource* player) {
    if (!player) {
        s_.console.warn("sheet update without a player; nothing copied");
        return;
    }
    player->write_sheet(*this);
}

void PlayerSheet::clear() {
    HP = HP_max = 100.0;
    STR = DEX = WIL = 5.0;
    RACE = DataTables::human_record();
    bag.clear();
    TRAITS_UNLOCKED.clear();
    ELEMENTS.clear();
    abilities.clear();
    invokes.clear();
    weapon_main.reset();
    weapon_off.reset();
    armor_head.reset();
    armor_chest.reset();
    armor_hands.reset();
    armor_legs.reset();
    last_score_data = score_data;
    score_data = Json::object();
}

std::vector<const std::optional<Item>*> PlayerSheet::slots() const {
    return {&weapon_main, &weapon_off, &armor_head, &armor_chest, &armor_hands, &armor_legs};
}

int PlayerSheet::get_tint_number() const {
    int n = 0;
    for (const auto* slot : slots()) n += (*slot && (*slot)->tint) ? 1 : 0;
    return n;
}

Invoke* PlayerSheet::find_invoke(const std::string& title) {
    for (Invoke& v : invokes)
        if (v.title == title) return &v;
    return nullptr;
}

void PlayerSheet::ensure_score_counters() {
    if (!score_data.is_object()) score_data = Json::object();
    for (const char* k : kCounters)
        if (!score_data.contains(k)) score_data[k] = 0;
    if (!score_data.contains("highest_stack_effect_label")) score_data["highest_stack_effect_label"] = "";
    for (const char* k : {"feats", "enemies", "allies"})
        if (!score_data.contains(k)) score_data[k] = Json::array();
}

int64_t PlayerSheet::score_int(const std::string& key) const {
    return json_int(score_data, key.c_str(), 0);
}

void PlayerSheet::score_add(const std::string& key, double amount) {
    const double sum = static_cast<double>(score_int(key)) + static_cast<double>(saturate_i64(amount));
    score_data[key] = saturate_i64(sum);
}

void PlayerSheet::score_max(const std::string& key, double value) {
    const int64_t v = saturate_i64(value);
    if (!score_data.contains(key) || v > score_int(key)) score_data[key] = v;
}

void PlayerSheet::score_add_unique(const std::string& list_key, const std::string& value) {
    Json& l = score_data[list_key];
    if (!l.is_array()) l = Json::array();
    if (std::find(l.begin(), l.end(), Json(value)) == l.end()) l.push_back(value);
}

}  // namespace quelm
