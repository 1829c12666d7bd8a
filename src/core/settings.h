#pragma once
// The settings profile: filled from the defaults, applied, saved on every change.
//
// Read with the typed getters (get_bool("vsync"), get_int("auto_level")): they always
// give a value in range. Change with set(key, value) and then save_settings() or
// apply_settings(); every change is written whole and atomically to settings-data.json.
#include <cstdint>
#include <string>
#include <vector>

#include "core/setting_flags.h"
#include "platform/json_util.h"

namespace quelm {

struct Services;

// The window and sound buses the profile drives; the app installs the real one.
class ISettingsTarget {
public:
    virtual ~ISettingsTarget() = default;
    // bus 1: sound effects, bus 2: music. `db` is meaningful only when not muted.
    virtual void set_bus_volume(int bus, double db, bool mute) = 0;
    virtual void set_fps_cap(int fps) = 0;  // 0: no cap
    virtual void set_vsync(bool on) = 0;
    virtual void set_fullscreen(bool on) = 0;
};

enum class SettingKind { Bool, Whole, Real, Text, TextList };

// One key of the profile with its type, range and built-in default (used when the
// defaults file itself lacks the key or is unreadable).
struct SettingRule {
    const char* key;
    SettingKind kind;
    double min = 0, max = 0;  // Whole and Real; ignored when min > max
    Json fallback;
};
const std::vector<SettingRule>& settings_schema();
const SettingRule* find_setting(const std::string& key);

class SettingsProfile {
public:
    static constexpr int volume_min = 0;
    static constexpr int volume_max = 5;

    explicit SettingsProfile(Services& s) : s_(s) {}

    // Start-up: read or create the profile, fill missing keys, apply and save.
    // Call after the data tables are loaded (the defaults come from them).
    void start();
    void set_target(ISettingsTarget* t) { target_ = t; }

    Json settings_data = Json::object();

    Json load_settings();
    void create_from_default(const Json& data);
    Json get_default() const;
    void fill_in_new_settings();
    void apply_settings();
    bool save_settings();
    bool check_and_turn_off_first_play();
    void restore_defaults();
    void clear_unlocks();
    void save_loadout(const std::string& race, const std::string& cls, const std::string& god);
    static Json create_empty_file() { return Json{{"EXISTS", false}}; }

    // Typed reads, always in range; a key the profile lacks gives its default.
    bool get_bool(const std::string& key) const;
    // The same read for a flag of play: the key's place in the profile is remembered and
    // checked again at each read, so writes of any kind, direct ones too, are seen.
    bool get_bool(SettingFlag flag) const;
    int64_t get_int(const std::string& key) const;
    double get_real(const std::string& key) const;
    std::string get_text(const std::string& key) const;
    std::vector<std::string> get_list(const std::string& key) const;
    bool list_has(const std::string& key, const std::string& value) const;
    // Sets a key (no save). A value of a schema key is brought into range first.
    void set(const std::string& key, Json value);

    std::string path() const;

    // The fps cap of a code (0 none, 1 30, 2 60, 3 90, 4 120, 5 180, other none) and the
    // bus gain of a volume setting (mute at 0).
    static int fps_cap(int64_t code);
    static double bus_db(double setting);
    static bool bus_muted(double setting);

    // Brings one stored value into its key's type and range; false when it cannot be
    // read at all (the caller then takes the default).
    static bool sanitize(const SettingRule& rule, Json& value);

private:
    // Keeps every sound key of a stored profile, defaults the rest with a console line.
    // Keys the game owns only; `progress_repaired` tells whether a progress value (glory,
    // cycles, unlocks, feats) had to be changed or dropped.
    Json sanitize_profile(const Json& stored, bool& progress_repaired) const;
    void clamp_cycles(Json& profile) const;

    Services& s_;
    ISettingsTarget* target_ = nullptr;
    Json defaults_ = Json::object();  // the defaults as of the last start-up
    mutable std::array<size_t, kSettingFlagKeys.size()> flag_at_{};  // a flag's index in settings_data
};

}  // namespace quelm
