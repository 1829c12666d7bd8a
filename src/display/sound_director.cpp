/*
 * Passes sounds and music to the player, limits repeated sounds and turns volume steps into bus
 * levels. A label is played once until it leaves the current set, while update() adds up frame
 * time and ends a period each time kPeriod is reached. Without a player the played list and track
 * position are still kept.
 */
#include "display/sound_director.h"

#include <cmath>

namespace quelm {

BusSetting volume_step_to_db(double step) {
    // Step 5 gives a factor of 1 and -10 dB, step 10 gives 2 and about -4 dB, and step 0 mutes.
    const double v = step / 5.0;
    if (!(v >= 0.01)) return {-80.0, true};  // NaN and negative steps mute too
    return {20.0 * std::log10(v) - 10.0, false};
}

SoundDirector::SoundDirector(SoundPlayer* player) : player_(player) {
    // A finished track moves the playlist on; a replaced or stopped one does not.
    if (player_) player_->set_on_music_finished([this] { next_track(); });
}

SoundDirector::~SoundDirector() {
    // The callback captures `this`, so it must be removed before the object goes.
    if (player_) player_->set_on_music_finished(nullptr);
}

const std::vector<std::string>& SoundDirector::playlist() {
    static const std::vector<std::string> k = {"Track_5", "Track_1", "Track_2", "Track_3", "Track_4",
                                               "Track_6", "Track_7", "Track_8", "Track_9", "Track_10"};
    return k;
}

void SoundDirector::new_sound(const std::string& label) {
    if (!current_sounds_.insert(label).second) return;
    // Bounded: a long unread stretch keeps only the latest names.
    if (played_.size() >= 500) played_.erase(played_.begin(), played_.begin() + 250);
    played_.push_back(label);
    if (player_) player_->play_sound(label);
}

std::vector<std::string> SoundDirector::take_played() {
    std::vector<std::string> out;
    out.swap(played_);
    return out;
}

void SoundDirector::new_music(const std::string& label) {
    current_music_ = label;
    if (player_) player_->play_music(label);
}

void SoundDirector::next_track() {
    // Wraps from the last track to the first.
    current_track_ = (current_track_ + 1) % playlist().size();
    new_music(playlist()[current_track_]);
}

void SoundDirector::start_music() {
    current_track_ = 0;
    new_music(playlist()[0]);
}

void SoundDirector::update(double dt) {
    if (!(dt > 0)) return;
    timer_ += dt;
    if (timer_ >= kPeriod) {
        // Keeps the remainder, so periods do not drift; a frame spanning several periods ends just
        // one.
        timer_ = std::fmod(timer_, kPeriod);
        end_period();
    }
}

void SoundDirector::apply_volumes(double volume_sounds, double volume_music) {
    if (!player_) return;
    const BusSetting s = volume_step_to_db(volume_sounds);
    const BusSetting m = volume_step_to_db(volume_music);
    player_->set_bus_volume_db(Bus::Sounds, s.db);
    player_->set_bus_mute(Bus::Sounds, s.muted);
    player_->set_bus_volume_db(Bus::Music, m.db);
    player_->set_bus_mute(Bus::Music, m.muted);
}

}  // namespace quelm
