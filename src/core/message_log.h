#pragma once
// The message log: coloured lines every subsystem writes and the collapse of repeats. The
// log never calls a view: each change raises `revision()`, which the message area
// compares once a frame. (What the pointer rests on is the screens' own: UiState::hover.)
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "core/handles.h"
#include "core/records.h"
#include "platform/json_util.h"

namespace quelm {

struct Services;

class MessageLog {
public:
    explicit MessageLog(Services& s) : s_(s) {}

    static constexpr const char* kTurnMarker = "[color=#702070]*";  // never collapses

    std::vector<std::string> message_array;  // oldest first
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
