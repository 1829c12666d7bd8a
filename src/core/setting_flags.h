#pragma once
// The on/off settings read during play, by number instead of by key.
#include <array>
#include <cstdint>
#include <string_view>

namespace quelm {

enum class SettingFlag : uint8_t { log_detail, short_animation, floating_text, long_log, hide_big_bar };

// Each flag's key in the settings file, in the order of the enum.
inline constexpr std::array<std::string_view, 5> kSettingFlagKeys = {"log_detail", "short_animation", "floating_text",
                                                                     "long_log", "hide_big_bar"};

}  // namespace quelm
