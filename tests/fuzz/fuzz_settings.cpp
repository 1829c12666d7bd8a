// The settings profile as the game reads it at start-up: whatever the file holds, the
// profile ends as an object with every setting the game reads.
#include "core/settings.h"
#include "fuzz_support.h"

using namespace quelm;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Services& s = fuzz::services();
    fuzz::clear_user_dir();
    fuzz::put_file("settings-data.json", data, size);
    s.settings->start();
    const Json& sd = s.settings->settings_data;
    if (!sd.is_object()) fuzz::fail("the profile is not an object");
    for (const SettingRule& rule : settings_schema()) {
        auto it = sd.find(rule.key);
        if (it == sd.end()) fuzz::fail(std::string("the profile lacks ") + rule.key);
        Json v = *it;
        if (!SettingsProfile::sanitize(rule, v) || v != *it) fuzz::fail(std::string("unsound value for ") + rule.key);
    }
    return 0;
}
