#pragma once
// The score record of a run: the end keys written when the run ends, the glory it earns,
// and the texts of the score screen. Everything here is a pure function of its inputs;
// the record's keys are a file format (they travel in the saved run and the graveyard).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/json_util.h"

namespace quelm {

struct Services;
class Unit;
class DataTables;

namespace score {

// "1,234,567": a comma before every third digit from the right, never at the front.
// Reals (counters read back from a file) are cut to their whole part first.
std::string add_commas(int64_t n);
std::string add_commas(double v);
// A number of the record as shown: its whole part ("12", never "12.0").
std::string field_text(const Json& rec, const char* key, double def = 0);  // a number field, whole

// Glory a run earns: the glory level up to 15, twice it from 16; on the Path of Dust 1
// below floor 6, else half the level (whole) and at least 1.
int64_t glory_award(double glory_level, bool path_of_dust, int64_t floor_current);

// What the end keys are made of: the player unit, the sheet and the run state.
struct ScoreSource {
    std::string name;        // the character's name (outside text: escaped here)
    std::string race, cls;   // culture and class display names
    std::string god_name;    // "name" of the sheet's god record
    Json tileset = Json::object();  // the current Tileset record
    double day = 0, cycle = 1;
    std::string body;        // sprite_skin
    // Worn items by slot label ("main", "off", "head", "hand", "leg", "chest"): the Item
    // record, or null / absent for an empty slot.
    Json slots = Json::object();
    // The unit's traits in its dictionary order: title -> Trait record.
    Json traits = Json::object();
    double str = 0, dex = 0, wil = 0, life = 0;
};

// Writes the end keys ("name" ... "life") into the score record.
void build_score_elements(Json& score_data, const ScoreSource& src);
// The source of the live run: the player unit's traits and totals, the sheet (updated
// from the player first when it is an ISheetSource) and the run state.
ScoreSource score_source(Services& s, const Unit& player);
// build_score_elements on the sheet's score record; false (nothing written) without a
// player unit.
bool build_score_elements(Services& s);

// A killed or summoned kind as the right column shows it; none when the tables lack it.
struct KindPicture {
    std::string sprite;
    bool boss = false;
};
using KindLookup = std::function<std::optional<KindPicture>(const std::string& title)>;
using CycleName = std::function<std::string(double cycle)>;

// The enemy and ally tables as the right column reads them.
KindLookup enemy_lookup(const DataTables& t);
KindLookup ally_lookup(const DataTables& t);

// The score screen's left column (grey, starting with "name").
std::string left_column(const Json& rec, const CycleName& cycle_name);
// The statistics shown while the pointer rests on the more-information button.
std::string statistics(const Json& rec);
// The right column: boss kinds, a break, the other kinds and the pretas, then the
// summoned allies on a line of their own. Unknown kinds and unsafe paths are left out.
std::string right_column(const Json& rec, const KindLookup& enemy, const KindLookup& ally);

}  // namespace score
}  // namespace quelm
