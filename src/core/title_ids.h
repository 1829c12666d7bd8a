#pragma once
// Trait titles by number: each title met is given a number once, for the life of the
// process, so that a unit's trait set answers "holds T?" without comparing strings.
// The game runs on one thread; the numbering is not guarded for others.
#include <cstdint>
#include <string_view>

namespace quelm {

class TitleId {
public:
    constexpr TitleId() = default;
    // The title's number, given now if the title is new.
    static TitleId of(std::string_view title);
    // The title's number if one was given; none otherwise (no trait set holds such a title).
    static TitleId known(std::string_view title);

    constexpr bool valid() const { return n_ != 0; }
    constexpr uint32_t number() const { return n_; }
    constexpr bool operator==(const TitleId&) const = default;

private:
    constexpr explicit TitleId(uint32_t n) : n_(n) {}
    uint32_t n_ = 0;
};

}  // namespace quelm
