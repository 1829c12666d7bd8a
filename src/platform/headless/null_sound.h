#pragma once
// A silent player for headless runs and tests: it records what the game asked to
// play, and a test can make the current track end.
#include <string>
#include <vector>

#include "platform/sound.h"

namespace quelm {

class NullSoundPlayer final : public SoundPlayer {
public:
    void play_sound(const std::string& name) override { sounds_.push_back(name); }
    void play_music(const std::string& name) override;
    void stop_music() override;

    void set_bus_volume_db(Bus bus, double db) override { level(bus).db = db; }
    void set_bus_mute(Bus bus, bool muted) override { level(bus).muted = muted; }
    int bus_volume_0_128(Bus bus) const override { return level(bus).volume(); }

    void set_on_music_finished(std::function<void()> on_finished) override { on_finished_ = std::move(on_finished); }
    void poll() override;

    // The current track ends as if it had played out; the callback comes at the next poll().
    // Nothing happens when no track is playing.
    void simulate_music_finished();

    // Effect names in the order played (every request, repeats included).
    const std::vector<std::string>& sounds_played() const { return sounds_; }
    // Music tracks in the order started.
    const std::vector<std::string>& music_played() const { return music_; }
    // The track playing now, empty when none.
    const std::string& current_music() const { return current_; }
    void clear_played() { sounds_.clear(); music_.clear(); }

private:
    BusLevel& level(Bus bus) { return bus == Bus::Music ? music_level_ : sound_level_; }
    const BusLevel& level(Bus bus) const { return bus == Bus::Music ? music_level_ : sound_level_; }

    std::vector<std::string> sounds_;
    std::vector<std::string> music_;
    std::string current_;
    bool finished_pending_ = false;
    std::function<void()> on_finished_;
    BusLevel sound_level_, music_level_;
};

}  // namespace quelm
