#pragma once
// Checked references to units and tiles. A handle names the level it belongs to, so a
// handle kept past the end of its level (or to a unit that is gone) resolves to null.
#include <cstdint>
#include <functional>

namespace quelm {

struct UnitRef {
    uint32_t level = 0;  // 0: none
    uint32_t index = 0;
    uint32_t gen = 0;
    bool is_none() const { return level == 0; }
    explicit operator bool() const { return level != 0; }
    friend bool operator==(const UnitRef&, const UnitRef&) = default;
};

struct TileRef {
    uint32_t level = 0;  // 0: none
    int x = -1;
    int y = -1;
    bool is_none() const { return level == 0; }
    explicit operator bool() const { return level != 0; }
    friend bool operator==(const TileRef&, const TileRef&) = default;
};

}  // namespace quelm

template <>
struct std::hash<quelm::UnitRef> {
    size_t operator()(const quelm::UnitRef& r) const noexcept {
        return (static_cast<size_t>(r.level) << 40) ^ (static_cast<size_t>(r.index) << 20) ^ r.gen;
    }
};
