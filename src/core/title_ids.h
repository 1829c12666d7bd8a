#pragma once
// Trait titles and buff names by number: each title met is given a number once, for the
// life of the process, so that a unit's trait set answers "holds T?" and the stat table
// finds a buff's modifiers without comparing strings.
// The game runs on one thread; the numbering is not guarded for others.
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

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

// A name that carries its title number: the number is given whenever the name is set, so
// a copy, a rename or a record loaded from a file never holds a stale one. Reads see the
// plain text.
class NumberedName {
public:
    NumberedName() = default;
    NumberedName(std::string text) : text_(std::move(text)), id_(number_of(text_)) {}
    NumberedName(const char* text) : NumberedName(std::string(text)) {}
    NumberedName& operator=(std::string text) {
        text_ = std::move(text);
        id_ = number_of(text_);
        return *this;
    }
    NumberedName& operator=(const char* text) { return *this = std::string(text); }

    const std::string& str() const { return text_; }
    operator const std::string&() const { return text_; }
    operator std::string_view() const { return text_; }
    TitleId id() const { return id_; }  // none for an empty name
    bool empty() const { return text_.empty(); }
    const char* c_str() const { return text_.c_str(); }

    friend bool operator==(const NumberedName& a, const NumberedName& b) { return a.id_ == b.id_; }
    friend bool operator==(const NumberedName& a, const std::string& b) { return a.text_ == b; }
    friend bool operator==(const NumberedName& a, std::string_view b) { return a.text_ == b; }
    friend bool operator==(const NumberedName& a, const char* b) { return a.text_ == b; }
    friend std::string operator+(const NumberedName& a, std::string_view b) { return a.text_ + std::string(b); }
    friend std::string operator+(std::string_view a, const NumberedName& b) { return std::string(a) + b.text_; }
    friend std::ostream& operator<<(std::ostream& os, const NumberedName& n) { return os << n.text_; }

private:
    static TitleId number_of(std::string_view text) { return text.empty() ? TitleId() : TitleId::of(text); }
    std::string text_;
    TitleId id_;
};

// Saved and shown as the plain text.
template <class JsonT>
void to_json(JsonT& j, const NumberedName& n) {
    j = n.str();
}

}  // namespace quelm
