#pragma once
// The game's sound rules over a SoundPlayer: one music track at a time moving through a
// fixed playlist, and each named effect started at most once per short period so a burst
// of identical events sounds once.
#include <set>
#include <string>
#include <vector>

#include "platform/sound.h"

namespace quelm {

// Settings volume step (0..5) to a bus gain: 20*log10(step/5) - 10 dB; muted below 0.01.
struct BusSetting {
    double db = 0.0;
    bool muted = false;
};
BusSetting volume_step_to_db(double step);

class SoundDirector {
public:
    static constexpr double kPeriod = 0.1;  // seconds a played effect name stays blocked

    // `player` may be null: every request is then silence.
    explicit SoundDirector(SoundPlayer* player);
    ~SoundDirector();
    SoundDirector(const SoundDirector&) = delete;
    SoundDirector& operator=(const SoundDirector&) = delete;

    // Plays the effect unless it already started in the current period.
    void new_sound(const std::string& label);
    // Cuts the current track and plays `label`.
    void new_music(const std::string& label);
    // The next playlist entry (wrapping after the last).
    void next_track();
    // The root's start: the playlist's first entry.
    void start_music();

    // Steps the period timer; each timeout empties the list of played names.
    void update(double dt);
    void end_period() { current_sounds_.clear(); }

    // Applies the settings profile's two volume steps to the buses.
    void apply_volumes(double volume_sounds, double volume_music);

    static const std::vector<std::string>& playlist();
    size_t current_track() const { return current_track_; }
    const std::string& current_music() const { return current_music_; }
    const std::set<std::string>& current_sounds() const { return current_sounds_; }
    // The effect names played since the last call, in order (scripted play's `state`).
    std::vector<std::string> take_played();

private:
    SoundPlayer* player_;
    std::set<std::string> current_sounds_;
    std::vector<std::string> played_;
    size_t current_track_ = 0;
    std::string current_music_;
    double timer_ = 0.0;
};

}  // namespace quelm
