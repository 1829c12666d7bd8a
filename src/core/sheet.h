#pragma once
// The character sheet of the run and its score record. The player unit is rebuilt from
// the sheet on every level and writes its state back when the level is left.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/records.h"
#include "platform/json_util.h"

namespace quelm {

struct Services;
class PlayerSheet;

// The live player unit, as the sheet sees it: it writes its values into the sheet.
class ISheetSource {
public:
    virtual ~ISheetSource() = default;
    virtual void write_sheet(PlayerSheet& sheet) const = 0;
};

class PlayerSheet {
public:
    explicit PlayerSheet(Services& s);

    double HP = 100.0, HP_max = 100.0, STR = 5.0, DEX = 5.0, WIL = 5.0;
    double SPEED = 8, POINTS = 3, POINTS_TRAITS = 1, level = 1, xp = 0, xp_needed = 5;
    std::vector<std::string> ELEMENTS;         // elements of the learned powers, in learning order
    std::vector<std::string> TRAITS_UNLOCKED;  // powers offered for learning
    TraitMap abilities;    // title -> copy: every trait of the character
    std::vector<Invoke> invokes;               // the god's invocations, in the god's order
    std::string title_name = "Telemachus", title_race = "Human", title_class = "Phalangite";
    Json RACE;  // the race record (null until set)
    Json God;   // the god record (null until set)
    std::string sprite_skin;
    std::vector<Item> bag;
    std::optional<Item> weapon_main, weapon_off, armor_head, armor_chest, armor_hands, armor_legs;
    Json score_data = Json::object();
    Json last_score_data = Json::object();  // the finished run's counters, for the score screen

    // Copies the live player's state into the sheet. Null (no player) changes nothing.
    void update(const ISheetSource* player);
    // Leaves the run: resets the fields a new character does not choose, keeps the
    // finished score in last_score_data and empties score_data.
    void clear();
    int get_tint_number() const;

    // The six slots in a fixed order (main, off, head, chest, hands, legs).
    std::vector<const std::optional<Item>*> slots() const;
    Invoke* find_invoke(const std::string& title);

    // score_data counters. The player unit calls ensure_score_counters when it is made;
    // the rules add with saturating whole numbers.
    void ensure_score_counters();
    void score_add(const std::string& key, double amount);
    void score_max(const std::string& key, double value);  // keeps the larger
    void score_add_unique(const std::string& list_key, const std::string& value);
    int64_t score_int(const std::string& key) const;

private:
    Services& s_;
};

// What a sheet read from a user file (a saved run, a graveyard entry) may hold before the
// game counts, loops or draws with it: numbers within the ranges their uses allow, lists no
// longer than the game makes them, names of a sane length whose markup is colours at most.
inline constexpr size_t kMaxNameBytes = 120;    // a character's own name
inline constexpr size_t kMaxTitleBytes = 240;   // race, class, god, item and power names with their colours
inline constexpr size_t kMaxSheetTraits = 400;  // every trait of a character, generic ones included
inline constexpr size_t kMaxSheetInvokes = 8;
inline constexpr size_t kMaxSheetBag = 33;
inline constexpr size_t kMaxScoreList = 400;
void bound_outside_sheet(PlayerSheet& sheet);
// The numbers and names of one item or trait from a user file, bounded the same way.
void bound_outside_item(Item& item);
void bound_outside_trait(Trait& trait);

}  // namespace quelm
