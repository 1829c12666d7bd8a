#include "core/message_log.h"

#include <algorithm>

namespace quelm {

namespace {
// The player-turn marker is stored as its colour and "*"; a closed form counts too.
bool is_turn_marker(const std::string& line) {
    return line == MessageLog::kTurnMarker || line == "[color=#702070]*[/color]";
}
}  // namespace

void LogLines::pop_front() {
    if (empty()) return;
    lines_[head_++] = std::string();
    if (head_ >= 64 && head_ > size()) {
        lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(head_));
        head_ = 0;
    }
}

void MessageLog::cap() {
    // Tested before adding, so the log holds at most max_size + 1 lines.
    if (static_cast<int>(message_array.size()) > max_size) message_array.pop_front();
}

void MessageLog::add_message(const std::string& color, const std::string& text) {
    std::string line = color + text;
    cap();
    if (line == recent_message && !is_turn_marker(line) && !message_array.empty()) {
        ++recent_message_count;
        message_array.back() =
            recent_message + " [color=#505050]x" + std::to_string(recent_message_count) + "[/color]";
    } else {
        // After clear() a repeat has no line to fold into: it starts afresh.
        recent_message = line;
        recent_message_count = 1;
        message_array.push_back(line);
    }
    mark_changed();
}

void MessageLog::add_if_unique(const std::string& color, const std::string& text) {
    std::string line = color + text;
    cap();
    size_t n = message_array.size();
    size_t from = n > 5 ? n - 5 : 0;
    for (size_t i = from; i < n; ++i)
        if (message_array[i] == line) return;
    // A last line folded as "line xN" is still that line.
    if (n > 0 && line == recent_message && recent_message_count > 1) return;
    message_array.push_back(line);
    // The unique line is now the last one: a following repeat must fold into it, not
    // overwrite it as if the line before were still the last.
    recent_message = line;
    recent_message_count = 1;
    mark_changed();
}

void MessageLog::clear() {
    message_array.clear();
    mark_changed();
}

}  // namespace quelm
