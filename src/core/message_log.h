#pragma once
// The message log: coloured lines every subsystem writes and the collapse of repeats. The
// log never calls a view: each change raises `revision()`, which the message area
// compares once a frame. (What the pointer rests on is the screens' own: UiState::hover.)
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "core/handles.h"
#include "core/records.h"
#include "platform/json_util.h"

namespace quelm {

struct Services;

// The log's lines, oldest first, side by side in memory. Dropping the oldest line moves none
// of the others: the dropped places are given back in one go once they outnumber the kept lines.
class LogLines {
    using Store = std::vector<std::string>;

public:
    using value_type = std::string;
    using iterator = Store::iterator;
    using const_iterator = Store::const_iterator;

    size_t size() const { return lines_.size() - head_; }
    bool empty() const { return size() == 0; }
    iterator begin() { return lines_.begin() + static_cast<std::ptrdiff_t>(head_); }
    iterator end() { return lines_.end(); }
    const_iterator begin() const { return lines_.begin() + static_cast<std::ptrdiff_t>(head_); }
    const_iterator end() const { return lines_.end(); }
    std::string& operator[](size_t i) { return lines_[head_ + i]; }
    const std::string& operator[](size_t i) const { return lines_[head_ + i]; }
    std::string& front() { return lines_[head_]; }
    const std::string& front() const { return lines_[head_]; }
    std::string& back() { return lines_.back(); }
    const std::string& back() const { return lines_.back(); }
    operator std::span<const std::string>() const { return {lines_.data() + head_, size()}; }
    friend bool operator==(const LogLines& a, const std::vector<std::string>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

    void push_back(std::string line) { lines_.push_back(std::move(line)); }
    void pop_front();
    void clear() {
        lines_.clear();
        head_ = 0;
    }

private:
    Store lines_;
    size_t head_ = 0;  // lines_[0, head_) were dropped
};

class MessageLog {
public:
    explicit MessageLog(Services& s) : s_(s) {}

    static constexpr const char* kTurnMarker = "[color=#702070]*";  // never collapses

    LogLines message_array;  // oldest first
    int max_size = 500;
    std::string recent_message;
    int recent_message_count = 1;

    // Adds color + text; a line equal to the one just added is shown once with its count.
    void add_message(const std::string& color, const std::string& text);
    // Adds the line only when it differs from each of the last five lines.
    void add_if_unique(const std::string& color, const std::string& text);
    void clear();
    // Marks the log as changed: the message area redraws at its next frame.
    void mark_changed() { ++revision_; }
    uint64_t revision() const { return revision_; }

private:
    void cap();
    [[maybe_unused]] Services& s_;
    uint64_t revision_ = 0;
};

}  // namespace quelm
