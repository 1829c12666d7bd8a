#pragma once
// Small helpers both kinds of unit share.
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>

#include "core/records.h"
#include "platform/json_util.h"

namespace quelm {

// The whole part, cut toward zero.
inline double whole_part(double v) { return std::isfinite(v) ? std::trunc(v) : 0.0; }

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
