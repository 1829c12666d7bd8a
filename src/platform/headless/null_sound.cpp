#include "platform/headless/null_sound.h"

namespace quelm {

void NullSoundPlayer::play_music(const std::string& name) {
    music_.push_back(name);
    current_ = name;
    finished_pending_ = false;  // a replaced track does not count as finished
}

void NullSoundPlayer::stop_music() {
    current_.clear();
    finished_pending_ = false;
}

void NullSoundPlayer::simulate_music_finished() {
    if (current_.empty()) return;
    current_.clear();
    finished_pending_ = true;
}

void NullSoundPlayer::poll() {
    if (!finished_pending_) return;
    finished_pending_ = false;
    // The callback may start the next track; it sees a clean state.
    if (on_finished_) on_finished_();
}

}  // namespace quelm
