/*
 * Records what a victory earns in two places: labels in the settings profile, and display names in
 * the run's score record. victory_feats drives both, with add_feat and add_victory_tag sharing
 * add_to_list for the profile and score_feat writing the score. update_from_graveyard fills the
 * same profile lists from past runs, guarded by a flag in the profile. The awarder reaches
 * settings, tables and saving through the callbacks and pointers of FeatServices, which
 * feat_services binds.
 */
#include "menus/feats.h"

#include <algorithm>
#include <cctype>

#include "core/data_tables.h"
#include "core/services.h"
#include "core/settings.h"
#include "menus/graveyard.h"

namespace quelm {

// The callbacks capture `s` by reference and `settings` points into its settings object, so the
// Services must outlive the returned value. The graveyard pointer is borrowed and may be null.
FeatServices feat_services(Services& s, Graveyard* graveyard) {
    FeatServices f;
    f.settings = &s.settings->settings_data;
    f.save_settings = [&s] {
        s.settings->apply_settings();
        return s.settings->save_settings();
    };
    f.feat_name = [&s](const std::string& label) -> std::optional<std::string> {
        if (const Feat* r = s.tables->feats.find(label)) return r->name;
        return std::nullopt;
    };
    f.prestige_name = [&s](const std::string& title) -> std::optional<std::string> {
        if (const Trait* t = s.tables->generic_table.trait_data.find(title)) return t->Name;
        return std::nullopt;
    };
    f.graveyard = graveyard;
    return f;
}

// The order of the checks matters: an empty list must be caught before front() is read. {"Body"}
// gives "martial", while {"Body", "Death"} gives "", which victory_feats takes as no element feat.
std::string element_feat(const std::vector<std::string>& elements) {
    if (elements.empty()) return "powerless";
    if (elements.size() > 1) return "";
    const std::string& e = elements.front();
    if (e == "Body") return "martial";
    if (e == "Death") return "death2";
    std::string lower = e;
    // The lambda takes unsigned char because std::tolower is undefined for negative char values.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool FeatAwarder::add_to_list(const char* key, const std::string& label, const char* added,
                                const char* already) {
    if (!s_.settings || !s_.settings->is_object()) {
        con_.error("No settings profile: " + label + " not recorded");
        return false;
    }
    // Indexing creates a missing key as null, and the next line turns anything that is not an
    // array into an empty one, so a new profile needs no prepared lists.
    Json& list = (*s_.settings)[key];
    if (!list.is_array()) list = Json::array();
    // A label already in the list counts as success and skips the save, so repeated victories
    // neither grow the list nor write the profile again.
    if (std::find(list.begin(), list.end(), Json(label)) != list.end()) {
        con_.line(std::string(already) + " (" + label + ")");
        return true;
    }
    list.push_back(label);
    con_.line(std::string(added) + " (" + label + ")");
    if (s_.save_settings && !s_.save_settings()) {
        con_.error("The settings profile was not saved after adding " + label);
        return false;
    }
    return true;
}

bool FeatAwarder::add_feat(const std::string& label) {
    return add_to_list("feats", label, "feat added to profile", "feat already in profile");
}

bool FeatAwarder::add_victory_tag(const std::string& label) {
    return add_to_list("winning_tags", label, "added to winning_tags", "ARLEADY IN winning_tags");
}

// A type whose lookup callback is unset ends in the same "NO MATCHING FEAT" as an unknown type.
std::string FeatAwarder::convert_label_from_feats(const std::string& label, const std::string& type) const {
    std::optional<std::string> name;
    if (type == "feat" && s_.feat_name) name = s_.feat_name(label);
    else if (type == "prestige" && s_.prestige_name) name = s_.prestige_name(label);
    else return "NO MATCHING FEAT";
    // A label the tables lack still shows something rather than nothing.
    return name ? *name : label;
}

// The score keeps display names while the profile keeps labels, so the duplicate check has to run
// on the converted name. A score without a "feats" array is left untouched.
void FeatAwarder::score_feat(Json& score_data, const std::string& label, const std::string& type) {
    if (!score_data.is_object() || !score_data.contains("feats") || !score_data["feats"].is_array()) {
        con_.line("Player sheet doesn't have feats");
        return;
    }
    const std::string name = convert_label_from_feats(label, type);
    Json& feats = score_data["feats"];
    if (std::find(feats.begin(), feats.end(), Json(name)) != feats.end()) {
        con_.line("feat already in score (" + name + ")");
        return;
    }
    feats.push_back(name);
    con_.line("feat written in score (" + name + ")");
}

// Traits sort by their "organize" value: prestige ones become feats in both profile and score,
// racial, god and class ones become winning tags in the profile alone, and others leave no mark.
void FeatAwarder::victory_feats(const Json& traits, const std::vector<std::string>& elements, Json& score_data) {
    add_feat("victory");
    score_feat(score_data, "victory", "feat");
    if (traits.is_object()) {
        for (const auto& [title, t] : traits.items()) {
            if (!t.is_object() || !json_bool(t, "generic", false)) continue;
            const std::string organize = json_str(t, "organize", "");
            // The record's own title is preferred, with the dictionary key standing in when it has
            // none.
            const std::string key = json_str(t, "title", title);
            if (organize == "prestige") {
                add_feat(key);
                score_feat(score_data, key, "prestige");
                cheevo::give_achievement(key);
            } else if (organize == "racial" || organize == "god" || organize == "class") {
                add_victory_tag(key);
            }
        }
    }
    const std::string feat = element_feat(elements);
    if (!feat.empty()) {
        add_feat(feat);
        score_feat(score_data, feat, "feat");
        cheevo::give_achievement(feat);
    }
}

void FeatAwarder::update_from_graveyard() {
    if (!s_.settings || !s_.settings->is_object()) return;
    Json& st = *s_.settings;
    // A missing flag counts the same as a finished back-fill; nothing but an explicit false lets
    // it run.
    if (!st.contains("feats_updated2") || st["feats_updated2"] != Json(false)) return;
    con_.line("HAS FEATS_UPDATED = false");
    if (!s_.graveyard) return;
    std::optional<Json> g = s_.graveyard->loadData();
    // An unreadable graveyard leaves the back-fill for a later visit.
    if (!g) return;
    if (json_bool(*g, "EXISTS", false)) {
        con_.line("GRAVEYARD EXISTS");
        for (const auto& key : Graveyard::keys(*g)) {
            const Json& e = (*g)[key];
            // `e` is const, and indexing a const Json by an absent key is undefined, so contains()
            // has to come first here and for "score_data" below.
            if (!e.contains("abilities") || !e["abilities"].is_object()) continue;
            const bool victory = e.contains("score_data") && json_str(e["score_data"], "condition", "") == "victory";
            for (const auto& [title, t] : e["abilities"].items()) {
                if (!t.is_object() || !json_bool(t, "generic", false) || json_str(t, "organize", "") != "prestige")
                    continue;
                con_.line("PRESTIGE CLASS FOUND IN GRAVEYARD");
                if (victory) {
                    add_feat(json_str(t, "title", title));
                    add_feat("victory");
                }
            }
        }
    }
    // The flag is set after the whole walk, and also when the graveyard reports that none exists.
    // If the walk is cut short it runs again later, which does no harm because add_to_list skips
    // labels already there.
    st["feats_updated2"] = true;
    if (s_.save_settings && !s_.save_settings()) {
        con_.error("The settings profile was not saved after the feats back-fill");
        return;
    }
    con_.line("HAS FEATS_UPDATED SET TO TRUE");
}

}  // namespace quelm
