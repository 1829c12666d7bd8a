/*
 * Turns stored JSON into a settings profile that fits one schema table, hands the sound,
 * frame-rate and window values to the target, and writes the profile back to disk. At start-up
 * load_settings feeds create_from_default, which repairs the stored object, fills its gaps, caps
 * the cycle and ends in apply_settings, so the file is rewritten each time. The one sanitize
 * function serves loading, the defaults, set and the typed getters, so a change to it shows in all
 * of them. settings_data is public and can be written directly, so the getters check a value again
 * at each read.
 */
#include "core/settings.h"

#include <algorithm>
#include <cmath>

#include "core/data_tables.h"
#include "core/services.h"
#include "platform/files.h"

namespace quelm {

namespace {
// Stands for "no real upper limit". Whole numbers up to 1e15 are still exact in a double, so
// adding 1 to such a value is not lost in rounding.
constexpr double kNoMax = 1e15;
// A list entry longer than 200 bytes is left out, not cut, and nothing is added once 2000 entries
// have been kept.
constexpr size_t kMaxListLength = 2000, kMaxListText = 200;
using K = SettingKind;
}  // namespace

const std::vector<SettingRule>& settings_schema() {
    // Columns: key, kind, min, max, fallback. The range is read for Whole and Real only; the zeros
    // in other rows are filler. A fallback must itself satisfy its rule, because get_default and
    // read_key hand it out without a check.
    static const std::vector<SettingRule> kSchema = {
        {"EXISTS", K::Bool, 0, 0, true},
        {"first_play", K::Bool, 0, 0, true},
        {"fullscreen", K::Bool, 0, 0, false},
        {"vsync", K::Bool, 0, 0, true},
        {"fps", K::Whole, 0, 5, 2},
        {"volume_sounds", K::Whole, 0, 5, 3},
        {"volume_music", K::Whole, 0, 5, 3},
        {"gamepad_mode", K::Text, 0, 0, "none"},
        {"log_detail", K::Bool, 0, 0, false},
        {"long_log", K::Bool, 0, 0, false},
        {"floating_text", K::Bool, 0, 0, true},
        {"short_animation", K::Bool, 0, 0, false},
        {"show_range", K::Bool, 0, 0, true},
        {"speed_bar", K::Bool, 0, 0, true},
        {"hide_big_bar", K::Bool, 0, 0, false},
        {"show_charges", K::Bool, 0, 0, true},
        {"background_color", K::Text, 0, 0, "black"},
        {"auto_level", K::Whole, 0, 5, 0},
        {"winners_only", K::Bool, 0, 0, false},
        {"victory_markers", K::Bool, 0, 0, true},
        {"cycle_current", K::Whole, 1, 32, 1},
        {"cycle_unlocked", K::Whole, 1, 32, 1},
        {"glory", K::Real, 0, kNoMax, 0},
        {"glory_needed", K::Real, 1e-9, kNoMax, 100},
        {"glory_added", K::Real, 0, kNoMax, 0},
        {"locked_keys", K::TextList, 0, 0, Json::array()},
        {"unlocked_keys", K::TextList, 0, 0, Json::array({"Stran", "Amir", "Ashem"})},
        {"race", K::Text, 0, 0, "Stran"},
        {"class", K::Text, 0, 0, "Amir"},
        {"god", K::Text, 0, 0, "Ashem"},
        {"feats", K::TextList, 0, 0, Json::array()},
        {"feats_updated2", K::Bool, 0, 0, false},
        {"winning_tags", K::TextList, 0, 0, Json::array()},
    };
    return kSchema;
}

const SettingRule* find_setting(const std::string& key) {
    // The result points into the static table, so it stays valid for the whole run. Null means the
    // schema has no such key, and callers then skip the checks.
    for (const auto& s : settings_schema())
        if (key == s.key) return &s;
    return nullptr;
}

// Changes v in place and leaves it untouched when it returns false, so a caller can still show the
// refused value. Nothing is converted between types: a Bool key refuses 1 and "true".
bool SettingsProfile::sanitize(const SettingRule& rule, Json& v) {
    const std::string key = rule.key;
    switch (rule.kind) {
        case K::Bool:
            return v.is_boolean();
        case K::Whole: {
            // Older profiles wrote "none" for "open the choice screen".
            if (key == "auto_level" && v.is_string() && v.get<std::string>() == "none") {
                v = 0;
                return true;
            }
            if (!v.is_number()) return false;
            double d = v.get<double>();
            // A NaN cannot be brought into range by the clamp below, so it has to be refused here.
            if (!std::isfinite(d)) return false;
            // Rounds down before the range check: 2.9 becomes 2, and -0.5 becomes -1, which then
            // counts as below a minimum of 0.
            d = std::floor(d);
            // An unknown frame-rate code means no cap, as the apply step reads it.
            if (key == "fps" && (d < rule.min || d > rule.max)) d = 0;
            // An fps of 7 is already 0 here. Without the special case above, the clamp would make
            // it 5, which fps_cap reads as 180.
            d = std::clamp(d, rule.min, rule.max);
            v = saturate_i64(d);
            return true;
        }
        case K::Real: {
            if (!v.is_number()) return false;
            double d = v.get<double>();
            if (!std::isfinite(d)) return false;
            // A value that is too low is raised when the minimum is 0, so glory -5 becomes 0. With
            // a positive minimum it is refused instead: glory_needed 0 goes back to the default
            // rather than to a tiny 1e-9.
            if (d < rule.min) {
                if (rule.min > 0) return false;  // glory_needed: a bar divides by it
                d = rule.min;
            }
            v = std::min(d, rule.max);
            return true;
        }
        case K::Text: {
            if (!v.is_string()) return false;
            const std::string t = v.get<std::string>();
            // Both checked text keys need an exact match, capitals included, so "Black" is
            // refused. Other text keys, such as race, accept any string; whether the name exists
            // in the data is not checked here.
            if (key == "gamepad_mode") return t == "full" || t == "none";
            if (key == "background_color") {
                static const char* kColors[] = {"black", "brown",     "green",      "blue",     "grey",
                                                "red",   "lightblue", "lightbrown", "lightpurp"};
                return std::any_of(std::begin(kColors), std::end(kColors), [&](const char* c) { return t == c; });
            }
            return true;
        }
        case K::TextList: {
            if (!v.is_array()) return false;
            // Titles of the data, and no more of them than the data could ever give.
            Json kept = Json::array();
            // Bad entries are skipped one by one, so a single one does not cost the player the
            // list: ["Amir", 5, "Ashem"] keeps both names. Order and duplicates stay as they were.
            for (const auto& e : v)
                if (e.is_string() && e.get_ref<const std::string&>().size() <= kMaxListText && kept.size() < kMaxListLength)
                    kept.push_back(e);
            v = std::move(kept);
            return true;
        }
    }
    return false;
}

std::string SettingsProfile::path() const { return join_path(s_.config.user_dir, "settings-data.json"); }

// Builds the defaults in two layers: values from the data tables where they pass their rule, then
// the schema's fallback for each key still missing or refused. Table keys outside the schema pass
// through unchecked. The result therefore holds every schema key, which clear_unlocks depends on.
Json SettingsProfile::get_default() const {
    Json d = s_.tables && s_.tables->default_settings.is_object() ? s_.tables->default_settings : Json::object();
    for (const auto& rule : settings_schema()) {
        auto it = d.find(rule.key);
        if (it != d.end()) {
            Json v = *it;
            if (sanitize(rule, v)) {
                *it = v;
                continue;
            }
        }
        d[rule.key] = rule.fallback;
    }
    // Set after the loop so that it overrides whatever the tables say: the defaults lock nothing
    // by themselves.
    d["locked_keys"] = Json::array();
    return d;
}

void SettingsProfile::start() {
    create_from_default(load_settings());
}

// Returns an object on each path: the stored profile, or the small one with EXISTS false, which
// create_from_default takes to mean "use the defaults". The caller needs no separate error result.
Json SettingsProfile::load_settings() {
    const std::string p = path();
    UserJson r = read_user_json(p, s_.console);
    if (r.status == ReadStatus::Ok && r.value.is_object()) {
        s_.console.info("Settings loaded");
        return r.value;
    }
    if (r.status == ReadStatus::Ok) {
        // Valid JSON but not a profile: keep it for the player, start from the defaults.
        s_.console.error("Corrupted settings data!");
        if (auto dest = set_file_aside(p, "corrupt", s_.console))
            s_.console.warn(p + " is not a settings object; kept as " + *dest);
        return create_empty_file();
    }
    if (r.status == ReadStatus::Corrupt) {
        s_.console.error("Corrupted settings data!");
        return create_empty_file();
    }
    // Reached when the status is neither Ok nor Corrupt. The folder has to exist before the write.
    // This first file holds only the EXISTS marker; the full profile replaces it when
    // create_from_default saves.
    ensure_dir(s_.config.user_dir);
    Json empty = create_empty_file();
    atomic_write(p, dump_json(empty), s_.console);
    s_.console.line("empty settings created");
    return empty;
}

namespace {
// The progress a profile keeps across runs (and across a restore of the defaults).
const char* kProgressKeys[] = {"glory",          "glory_needed",   "locked_keys", "unlocked_keys",
                               "glory_added",    "cycle_current",  "cycle_unlocked", "feats",
                               "feats_updated2", "winning_tags"};
// Decides two things: what restore_defaults leaves alone, and which repairs make
// create_from_default copy the old file first. A new key that records progress belongs in the list
// above. The chosen race, class and god are not in it, so a restore resets them.
bool is_progress(const std::string& key) {
    return std::any_of(std::begin(kProgressKeys), std::end(kProgressKeys), [&](const char* k) { return key == k; });
}
// A value as the console shows it: a line, not a whole file.
std::string shown(const Json& v) {
    std::string d = v.dump();
    // 77 bytes and three dots make exactly the limit of 80.
    return d.size() > 80 ? d.substr(0, 77) + "..." : d;
}
}  // namespace

// Works in two passes: first keep the keys that the schema or the default tables know, then check
// the schema ones. A refused value is erased here, not replaced; its default arrives when
// fill_in_new_settings runs, so that call must follow.
Json SettingsProfile::sanitize_profile(const Json& stored, bool& progress_repaired) const {
    progress_repaired = false;
    Json out = Json::object();
    size_t dropped = 0;
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        // Only what the game owns is kept and written back.
        if (find_setting(it.key()) || (s_.tables && s_.tables->default_settings.contains(it.key())))
            out[it.key()] = *it;
        else
            ++dropped;
    }
    if (dropped > 0) s_.console.warn("settings: " + std::to_string(dropped) + " unknown keys dropped");
    for (const auto& rule : settings_schema()) {
        auto it = out.find(rule.key);
        if (it == out.end()) continue;
        // Sanitizes a copy, so that the warnings below can still show the value the file held.
        Json v = *it;
        if (!sanitize(rule, v)) {
            s_.console.warn(std::string("settings: '") + rule.key + "' holds " + shown(*it) +
                            ", which it cannot; using the default");
            // The warning above still reads through the iterator, so the erase comes after it, and
            // the loop moves on because the iterator is no longer valid.
            out.erase(rule.key);
            progress_repaired = progress_repaired || is_progress(rule.key);
            continue;
        }
        // Numbers compare by value, so a volume stored as 3.0 equals the sanitized 3 and gives no
        // warning. A volume of 9 is reported as now 5; a glory of -5 is reported and also counts
        // as repaired progress.
        if (v != *it) {
            s_.console.warn(std::string("settings: '") + rule.key + "' was " + shown(*it) + ", now " + shown(v));
            progress_repaired = progress_repaired || is_progress(rule.key);
            *it = v;
        }
    }
    return out;
}

// Keeps cycle_current at or below cycle_unlocked, a rule between two keys that sanitize, which
// sees one at a time, cannot enforce. With current 7 and unlocked 4, current becomes 4. A missing
// or non-numeric cycle_unlocked counts as 1; a missing cycle_current is left missing.
void SettingsProfile::clamp_cycles(Json& p) const {
    int64_t unlocked = 1;
    if (auto it = p.find("cycle_unlocked"); it != p.end() && it->is_number()) unlocked = saturate_i64(it->get<double>());
    if (p.contains("cycle_current") && p["cycle_current"].is_number()) {
        const int64_t cur = saturate_i64(p["cycle_current"].get<double>());
        if (cur > unlocked) p["cycle_current"] = unlocked;
    }
}

void SettingsProfile::create_from_default(const Json& data) {
    const Json defaults = get_default();
    const bool is_object = data.is_object();
    const auto exists = is_object ? data.find("EXISTS") : data.end();
    // Only a readable false means "no profile yet". A missing EXISTS, or one holding text, does
    // not discard the stored data.
    const bool marked_false = is_object && exists != data.end() && exists->is_boolean() && !exists->get<bool>();
    // A profile whose EXISTS flag is unreadable still holds the player's progress: keep it.
    const bool keep = is_object && !marked_false && !data.empty();
    if (keep) {
        bool repaired = false;
        settings_data = sanitize_profile(data, repaired);
        // Written as true so that the next start-up recognises the profile even if the stored flag
        // was missing or broken.
        settings_data["EXISTS"] = true;
        // The player's progress as the file held it is kept before the repaired one replaces it.
        if (repaired && file_exists(path()))
            if (auto dest = copy_file_aside(path(), "repaired", s_.console))
                s_.console.warn("settings: progress values were repaired; the file as it was is kept as " + *dest);
    } else {
        settings_data = defaults;
    }
    // The order of these steps matters. Filling in reads defaults_, the cycle cap needs both cycle
    // keys present, and apply_settings saves, so it must come after every correction.
    defaults_ = defaults;
    fill_in_new_settings();
    clamp_cycles(settings_data);
    apply_settings();
    s_.console.info("settings: " + settings_data.dump());
}

// Adds missing keys only and never overwrites a present one. Before start-up defaults_ is still
// empty, so the defaults are then built on the spot.
void SettingsProfile::fill_in_new_settings() {
    const Json defaults = defaults_.empty() ? get_default() : defaults_;
    for (auto it = defaults.begin(); it != defaults.end(); ++it) {
        if (settings_data.contains(it.key())) continue;
        settings_data[it.key()] = *it;
        s_.console.info("fill in " + it.key());
    }
}

int SettingsProfile::fps_cap(int64_t code) {
    switch (code) {
        case 1: return 30;
        case 2: return 60;
        case 3: return 90;
        case 4: return 120;
        case 5: return 180;
        default: return 0;
    }
}

// The negated comparison makes a NaN count as muted too. The limit lies at a setting of about
// 0.05, so 0 is muted and 1, a ratio of 0.2, is heard.
bool SettingsProfile::bus_muted(double setting) { return !(setting / 5.0 >= 0.01); }

double SettingsProfile::bus_db(double setting) {
    if (bus_muted(setting)) return -80.0;  // never log10(0)
    // The loudest setting, 5, gives -10 dB, since log10(1) is 0. Setting 3 gives about -14.4 dB
    // and setting 1 about -24 dB.
    return 20.0 * std::log10(setting / 5.0) - 10.0;
}

// With no target installed this only saves. set_target does not apply anything by itself, so a
// target installed after start-up gets its values at the next call of this method.
void SettingsProfile::apply_settings() {
    if (target_) {
        const double vs = static_cast<double>(get_int("volume_sounds"));
        const double vm = static_cast<double>(get_int("volume_music"));
        target_->set_bus_volume(1, bus_db(vs), bus_muted(vs));
        target_->set_bus_volume(2, bus_db(vm), bus_muted(vm));
        target_->set_fps_cap(fps_cap(get_int("fps")));
        target_->set_vsync(get_bool("vsync"));
        target_->set_fullscreen(get_bool("fullscreen"));
    }
    save_settings();
}

// Returns whether the write succeeded. The callers in this class ignore the result, so after a
// failed write the change lives on in memory only, until a later save.
bool SettingsProfile::save_settings() {
    ensure_dir(s_.config.user_dir);
    return atomic_write(path(), dump_json(settings_data), s_.console);
}

// Answers true once: the flag is cleared and saved before returning, so the next call gives false.
// A missing or non-boolean flag also counts as "not the first play".
bool SettingsProfile::check_and_turn_off_first_play() {
    auto it = settings_data.find("first_play");
    if (it == settings_data.end() || !it->is_boolean() || !it->get<bool>()) return false;
    *it = false;
    save_settings();
    return true;
}

void SettingsProfile::restore_defaults() {
    // Progress survives a restore, as the options menu promises.
    const Json defaults = get_default();
    // Walks the defaults, not the profile, so a profile key without a default keeps its value.
    for (auto it = defaults.begin(); it != defaults.end(); ++it) {
        if (is_progress(it.key())) continue;
        settings_data[it.key()] = *it;
    }
    apply_settings();
}

// Changes memory only; the caller has to save. Cycles, feats and winning tags are kept. The
// loadout goes back to the three names in the schema's built-in unlocked_keys, so it does not
// point at something just locked again.
void SettingsProfile::clear_unlocks() {
    const Json defaults = get_default();
    // Indexing a const object with a missing key is undefined, so these four names must stay in
    // the schema, which get_default fills in completely.
    for (const char* k : {"glory", "glory_needed", "unlocked_keys", "glory_added"}) settings_data[k] = defaults[k];
    settings_data["locked_keys"] = Json::array();
    settings_data["race"] = "Stran";
    settings_data["class"] = "Amir";
    settings_data["god"] = "Ashem";
}

// Writes past sanitize without losing a check, since these three keys accept any string.
void SettingsProfile::save_loadout(const std::string& race, const std::string& cls, const std::string& god) {
    settings_data["race"] = race;
    settings_data["class"] = cls;
    settings_data["god"] = god;
    save_settings();
}

namespace {
// The value of a key as its schema wants it: the profile's when sound, else the default.
Json read_key(const Json& profile, const Json& defaults, const std::string& key) {
    const SettingRule* rule = find_setting(key);
    // The defaults are checked like the profile, and before start-up they are empty, so the
    // schema's fallback comes last. A key outside the schema is returned as found, or as null when
    // neither object has it.
    for (const Json* src : {&profile, &defaults}) {
        auto it = src->find(key);
        if (it == src->end()) continue;
        Json v = *it;
        if (!rule || SettingsProfile::sanitize(*rule, v)) return v;
    }
    return rule ? rule->fallback : Json();
}
}  // namespace

bool SettingsProfile::get_bool(const std::string& key) const {
    Json v = read_key(settings_data, defaults_, key);
    // A key of another kind is not converted: asking for fps here gives false even when it is 1.
    // The other typed getters likewise give 0 or an empty value.
    return v.is_boolean() ? v.get<bool>() : false;
}
// Avoids the copies and key searches of the keyed read by remembering where the flag sits. It
// writes flag_at_ although it is const, so calls from several threads at once would need a lock.
bool SettingsProfile::get_bool(SettingFlag flag) const {
    const size_t f = static_cast<size_t>(flag);
    const std::string_view key = kSettingFlagKeys[f];
    if (settings_data.is_object()) {
        const auto& obj = settings_data.get_ref<const Json::object_t&>();
        size_t& at = flag_at_[f];
        // The remembered index is only a guess and is checked by name, after its bounds. If an
        // erase moves another key into that place, the cost is one new search, not a wrong answer.
        if (at >= obj.size() || obj.begin()[static_cast<std::ptrdiff_t>(at)].first != key) {
            // If the key is absent, the search ends at the object's size; the test below then
            // fails and the keyed read supplies the default.
            at = 0;
            while (at < obj.size() && obj.begin()[static_cast<std::ptrdiff_t>(at)].first != key) ++at;
        }
        // A value the schema refuses (not a boolean) falls back as the keyed read does.
        if (at < obj.size()) {
            const Json& v = obj.begin()[static_cast<std::ptrdiff_t>(at)].second;
            if (v.is_boolean()) return v.get<bool>();
        }
    }
    return get_bool(std::string(key));
}
int64_t SettingsProfile::get_int(const std::string& key) const {
    Json v = read_key(settings_data, defaults_, key);
    return v.is_number() ? saturate_i64(v.get<double>()) : 0;
}
double SettingsProfile::get_real(const std::string& key) const {
    Json v = read_key(settings_data, defaults_, key);
    return v.is_number() ? v.get<double>() : 0.0;
}
std::string SettingsProfile::get_text(const std::string& key) const {
    Json v = read_key(settings_data, defaults_, key);
    return v.is_string() ? v.get<std::string>() : std::string();
}
std::vector<std::string> SettingsProfile::get_list(const std::string& key) const {
    std::vector<std::string> out;
    Json v = read_key(settings_data, defaults_, key);
    if (v.is_array())
        for (const auto& e : v)
            if (e.is_string()) out.push_back(e.get<std::string>());
    return out;
}
bool SettingsProfile::list_has(const std::string& key, const std::string& value) const {
    // Copies the whole list for each question. To test many values, call get_list once and search
    // the result.
    auto l = get_list(key);
    return std::find(l.begin(), l.end(), value) != l.end();
}

// A value out of range is corrected silently, so volume_music 9 is stored as 5; one of the wrong
// type leaves the old value. An unknown key is stored unchecked, but the next start-up drops it
// unless the default tables hold it.
void SettingsProfile::set(const std::string& key, Json value) {
    if (const SettingRule* rule = find_setting(key)) {
        if (!sanitize(*rule, value)) {
            s_.console.warn("settings: '" + key + "' cannot hold " + value.dump() + "; unchanged");
            return;
        }
    }
    settings_data[key] = std::move(value);
    // Raise cycle_unlocked before cycle_current: in the other order the new current cycle is cut
    // to the old limit at once. Lowering cycle_unlocked pulls cycle_current down with it.
    if (key == "cycle_current" || key == "cycle_unlocked") clamp_cycles(settings_data);
}

}  // namespace quelm
