#pragma once
// Feats and winning tags: the lasting marks a victory leaves in the settings profile, and
// the feats a run wins in its own score record. The achievement hook records nothing.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/json_util.h"

namespace quelm {

class Graveyard;
struct Services;

// What the feat giver reads and writes; the app binds these to the settings profile and
// the data tables.
struct FeatServices {
    Json* settings = nullptr;            // settings_data of the profile
    std::function<bool()> save_settings;  // apply and save the profile; false when not written
    // "name" of a Table_Feats record, and `Name` of a generic trait; none when absent.
    std::function<std::optional<std::string>(const std::string& label)> feat_name;
    std::function<std::optional<std::string>(const std::string& title)> prestige_name;
    Graveyard* graveyard = nullptr;      // for the one-time back-fill
};

// The feat giver's view of the game: the settings profile (applied and saved on every
// change), the feats table and the generic trait table.
FeatServices feat_services(Services& s, Graveyard* graveyard);

// The element feat of a victory: "martial" for Body alone, "death2" for Death alone,
// the lower-case element for any other alone, "powerless" for none, "" for two or more.
std::string element_feat(const std::vector<std::string>& elements);

namespace cheevo {
// Where feats would reach an outside achievement service; this game has none.
inline void give_achievement(const std::string& /*label*/) {}
}  // namespace cheevo

class FeatAwarder {
public:
    FeatAwarder(Console& con, FeatServices services) : con_(con), s_(std::move(services)) {}

    // The feats and tags of the current victory. `traits` are the player unit's traits in
    // its dictionary order (title -> Trait record), `elements` the sheet's ELEMENTS, and
    // `score_data` the run's score record.
    void victory_feats(const Json& traits, const std::vector<std::string>& elements, Json& score_data);

    // Each adds its label once and saves the profile when it did; true when the label is
    // in the profile afterwards (false when the profile could not be saved).
    bool add_feat(const std::string& label);
    bool add_victory_tag(const std::string& label);
    // Appends the feat's display name to the score's "feats" once.
    void score_feat(Json& score_data, const std::string& label, const std::string& type);
    // "feat": the feats table's name; "prestige": the generic trait's Name.
    std::string convert_label_from_feats(const std::string& label, const std::string& type) const;

    // The one-time graveyard back-fill, while the profile's "feats_updated2" is false.
    void update_from_graveyard();

private:
    bool add_to_list(const char* key, const std::string& label, const char* added, const char* already);

    Console& con_;
    FeatServices s_;
};

}  // namespace quelm
