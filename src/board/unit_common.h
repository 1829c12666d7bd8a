#pragma once
// Small helpers both kinds of unit share.
#include <cstdint>
#include <string>
#include <type_traits>

#include "core/records.h"
#include "platform/json_util.h"

namespace quelm {

// The whole part, cut toward zero.
inline double whole_part(double v) { return static_cast<double>(static_cast<int64_t>(v)); }

// A weapon's `use` ("light", "heavy", "magic" or another word). Read from the record's
// own field once it is a word, else from the record as read.
template <class I>
std::string weapon_use(const I& w) {
    if constexpr (std::is_same_v<std::decay_t<decltype(w.use)>, std::string>) {
        return w.use;
    } else {
        if (w.raw.is_object() && w.raw.contains("use") && w.raw["use"].is_string())
            return w.raw["use"].template get<std::string>();
        return "";
    }
}

template <class I>
void set_weapon_use(I& w, const std::string& use) {
    if constexpr (std::is_same_v<std::decay_t<decltype(w.use)>, std::string>) w.use = use;
    if (!w.raw.is_object()) w.raw = Json::object();
    w.raw["use"] = use;
}

}  // namespace quelm

namespace quelm {

// No main weapon, a "Shimmering Orb" or one of the claw and eye weapons.
inline bool counts_as_bare_fist(const Item* w) {
    if (!w) return true;
    return w->name.find("Shimmering Orb") != std::string::npos || w->title == "mindeye" || w->title == "EmeraldEye" ||
           w->title == "zclaw";
}

}  // namespace quelm

namespace quelm {

// The marked-up name of a bonus label; "" for labels without one (defense, resistances).
inline std::string attribute_text(const std::string& key) {
    if (key == "speed") return "[color=#20ff20]Speed[/color]";
    if (key == "life") return "[color=#ff8080]Life[/color]";
    if (key == "armor") return "[color=#5050ff]Armor[/color]";
    if (key == "accuracy") return "[color=#ffa050]Accuracy[/color]";
    if (key == "damage") return "[color=#ff8030]Hit[/color]";
    if (key == "block") return "[color=#5050ff]Block[/color]";
    if (key == "dodge") return "[color=#50ffff]Dodge[/color]";
    return "";
}

// Drops every bracketed tag (each shortest "[...]" with something inside).
inline std::string strip_markup(const std::string& text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '[') {
            const size_t close = text.find(']', i + 1);
            if (close != std::string::npos && close > i + 1) {
                i = close + 1;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

inline std::string weapon_name(const Item* w) { return w ? w->name : "[color=#ffff50]Bare fist[/color]"; }

}  // namespace quelm
