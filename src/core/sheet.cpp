/*
 * Resets the character sheet between runs, keeps the score counters, and limits what a sheet read
 * from a user file may hold. During play the live unit writes itself in through update, and the
 * score methods work on one JSON object that ensure_score_counters prepares. clear ends a run by
 * moving that object aside. The bound functions are a separate path that corrects a loaded sheet
 * in place, and they must run before its numbers drive any loop.
 */
#include "core/sheet.h"

#include <algorithm>
#include <cmath>

#include "core/data_tables.h"
#include "core/services.h"
#include "platform/rich_text.h"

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

// Level, xp, points, SPEED, the names, God and sprite_skin keep their values here, so a new run
// has to set them itself.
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
    // Copied before score_data is emptied. A second clear in a row would replace the finished
    // score with the empty one.
    last_score_data = score_data;
    score_data = Json::object();
}

// The pointers themselves are never null, but the slot behind one may be empty, so test both
// levels as get_tint_number does. They point into this sheet and must not outlive it.
std::vector<const std::optional<Item>*> PlayerSheet::slots() const {
    return {&weapon_main, &weapon_off, &armor_head, &armor_chest, &armor_hands, &armor_legs};
}

int PlayerSheet::get_tint_number() const {
    int n = 0;
    for (const auto* slot : slots()) n += (*slot && (*slot)->tint) ? 1 : 0;
    return n;
}

// Matches the title, not the shown name, and gives null when there is none. Adding to or resizing
// invokes can make the pointer invalid.
Invoke* PlayerSheet::find_invoke(const std::string& title) {
    for (Invoke& v : invokes)
        if (v.title == title) return &v;
    return nullptr;
}

// Adds only what is missing, so a resumed run keeps its counts and a second call changes nothing.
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
    // Adds as doubles because two large 64-bit counts could overflow as integers; the sum is
    // brought back into range afterwards. A missing counter counts as 0.
    const double sum = static_cast<double>(score_int(key)) + static_cast<double>(saturate_i64(amount));
    score_data[key] = saturate_i64(sum);
}

void PlayerSheet::score_max(const std::string& key, double value) {
    const int64_t v = saturate_i64(value);
    // The contains test lets a first value in even when it is 0 or negative, which would not beat
    // the 0 that a missing key reads as.
    if (!score_data.contains(key) || v > score_int(key)) score_data[key] = v;
}

void PlayerSheet::score_add_unique(const std::string& list_key, const std::string& value) {
    // Indexing creates a missing key as null, and the next line turns that, or any other non-list,
    // into an empty list.
    Json& l = score_data[list_key];
    if (!l.is_array()) l = Json::array();
    if (std::find(l.begin(), l.end(), Json(value)) == l.end()) l.push_back(value);
}


namespace {
// NaN and both infinities give the lower bound, so an infinite level becomes 1, not the maximum.
double bounded(double v, double lo, double hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : lo; }
// Cuts before escaping, so the limit counts the bytes of the stored text.
std::string title_text(const std::string& s) { return escape_markup_keep_colors(cut_text(s, kMaxTitleBytes)); }

void bound_json_title(Json& rec, const char* key) {
    if (auto it = rec.find(key); it != rec.end() && it->is_string()) *it = title_text(it->get<std::string>());
}

// Score counters are shown and added to; their lists are shown whole.
void bound_score(Json& score) {
    if (!score.is_object()) {
        score = Json::object();
        return;
    }
    for (auto& [key, v] : score.items()) {
        if (v.is_number()) v = bounded(v.get<double>(), -1e15, 1e15);
        else if (v.is_string()) v = title_text(v.get<std::string>());
        else if (v.is_array()) {
            // New entries are appended, so cutting the tail keeps the earliest ones.
            if (v.size() > kMaxScoreList) v.erase(v.begin() + static_cast<std::ptrdiff_t>(kMaxScoreList), v.end());
            for (Json& e : v)
                if (e.is_string()) e = cut_text(e.get<std::string>(), kMaxTitleBytes);
        }
    }
}
}  // namespace

void bound_outside_item(Item& it) {
    it.name = title_text(it.name);
    it.rarity = bounded(it.rarity, 0, 100);
    // The range is open below zero, so items that lower a value keep their penalty.
    for (double* v : {&it.dmg, &it.acc, &it.arm, &it.weight, &it.size, &it.def, &it.inflex}) *v = bounded(*v, -1e6, 1e6);
    // Range and area are walked tile by tile: no more than a board holds.
    it.range = bounded(it.range, 0, 32);
    it.aoe = bounded(it.aoe, 0, 32);
    if (it.abilities.size() > 8) it.abilities.resize(8);
}

void bound_outside_trait(Trait& t) {
    t.Name = title_text(t.Name);
    t.Level = bounded(t.Level, 0, kMaxTraitLevel);
    t.cost = bounded(t.cost, -1e6, 1e6);
    t.base = bounded(t.base, -1e6, 1e6);
}

void bound_outside_sheet(PlayerSheet& sh) {
    sh.title_name = cut_text(sh.title_name, kMaxNameBytes);
    sh.title_race = title_text(sh.title_race);
    sh.title_class = title_text(sh.title_class);
    if (sh.God.is_object()) bound_json_title(sh.God, "name");
    if (sh.RACE.is_object()) bound_json_title(sh.RACE, "name");
    sh.HP_max = bounded(sh.HP_max, 1, 1e9);
    sh.HP = bounded(sh.HP, 0, 1e9);
    // Attribute gains are counted out one by one.
    for (double* v : {&sh.STR, &sh.DEX, &sh.WIL, &sh.SPEED}) *v = bounded(*v, -1e4, 1e4);
    sh.POINTS = bounded(sh.POINTS, 0, 1e6);
    sh.POINTS_TRAITS = bounded(sh.POINTS_TRAITS, 0, 1e6);
    sh.level = bounded(sh.level, 1, 1e6);
    sh.xp = bounded(sh.xp, 0, 1e12);
    sh.xp_needed = bounded(sh.xp_needed, 1, 1e12);  // a level-up takes xp_needed away
    // ELEMENTS is in learning order, so the powers learned first survive the cut.
    if (sh.ELEMENTS.size() > kMaxSheetTraits) sh.ELEMENTS.resize(kMaxSheetTraits);
    for (std::string& e : sh.ELEMENTS) e = cut_text(e, kMaxTitleBytes);
    while (sh.abilities.size() > kMaxSheetTraits) sh.abilities.erase(std::prev(sh.abilities.end()));
    for (auto& [title, t] : sh.abilities) bound_outside_trait(t);
    if (sh.invokes.size() > kMaxSheetInvokes) sh.invokes.resize(kMaxSheetInvokes);
    for (Invoke& v : sh.invokes) {
        v.name = title_text(v.name);
        // use_max must be bounded before use, whose upper limit it is: a use of 9 with use_max 3
        // becomes 3.
        v.use_max = bounded(v.use_max, 0, 1e3);
        v.use = bounded(v.use, 0, v.use_max);
        v.use_gain = bounded(v.use_gain, 0, 1e3);
        v.level_required = bounded(v.level_required, 0, 1e6);
    }
    if (sh.bag.size() > kMaxSheetBag) sh.bag.resize(kMaxSheetBag);
    for (Item& it : sh.bag) bound_outside_item(it);
    // slots() gives read-only pointers, so the six fields are named again here. A new slot has to
    // be added to clear, slots and this list.
    for (std::optional<Item>* slot :
         {&sh.weapon_main, &sh.weapon_off, &sh.armor_head, &sh.armor_chest, &sh.armor_hands, &sh.armor_legs})
        if (*slot) bound_outside_item(**slot);
    bound_score(sh.score_data);
}

}  // namespace quelm
