/*
 * Sends console lines through one emit, which counts, stores, echoes and passes them to listeners,
 * with a key list that silences repeats.
 */
#include "platform/console.h"

#include <algorithm>
#include <cstdio>

namespace quelm {

void Console::warn_once(const std::string& key, const std::string& line) {
    // The list is shared with fault, so a key used by either one silences the other.
    if (std::find(once_keys_.begin(), once_keys_.end(), key) != once_keys_.end()) return;
    once_keys_.push_back(key);
    warn(line);
}

void Console::fault(const std::string& key, const std::string& line) {
    if (std::find(once_keys_.begin(), once_keys_.end(), key) != once_keys_.end()) return;
    once_keys_.push_back(key);
    emit(LogLevel::Fault, line);
}

void Console::emit(LogLevel level, const std::string& line) {
    if (level == LogLevel::Error) ++errors_;
    if (level == LogLevel::Warn || level == LogLevel::Fault) ++warns_;
    // Keep a bounded tail so a long soak run does not grow without end.
    if (lines_.size() >= 2000) lines_.erase(lines_.begin(), lines_.begin() + 1000);
    // A trim at 2000 leaves 1001 lines after this, so positions in lines() shift.
    lines_.push_back(line);
    if (echo_) std::fprintf(stderr, "%s\n", line.c_str());
    for (auto& l : listeners_) l(level, line);
}

}  // namespace quelm
