#pragma once
// Sound effects and music through two buses. The game plays effects by name
// ("Sounds/<name>.wav", or .ogg, in the resource folder) and one music track at a
// time; the playlist and the once-per-period rule live in the game, not here.
#include <functional>
#include <string>

namespace quelm {

enum class Bus { Sounds, Music };

// Bus gain in decibels to a mixer volume 0..128: 0 dB is 128, louder clamps to 128,
// minus infinity (or NaN) is 0, and a muted bus is 0 whatever its gain.
int db_to_volume(double db, bool muted = false);

// One bus's gain and mute, shared by the players.
struct BusLevel {
    double db = 0.0;
    bool muted = false;
    int volume() const { return db_to_volume(db, muted); }
};

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;

    // Plays a one-shot effect on the sounds bus; a missing file is silence.
    virtual void play_sound(const std::string& name) = 0;
    // Replaces the music at once with the track `name` (played once, on the music bus).
    virtual void play_music(const std::string& name) = 0;
    // Stops the music; stopping it never counts as the track finishing.
    virtual void stop_music() = 0;

    virtual void set_bus_volume_db(Bus bus, double db) = 0;
    virtual void set_bus_mute(Bus bus, bool muted) = 0;
    virtual int bus_volume_0_128(Bus bus) const = 0;

    // Called from poll() when a music track has played to its end.
    virtual void set_on_music_finished(std::function<void()> on_finished) = 0;
    // Once per frame on the game thread: delivers the finished callback.
    virtual void poll() = 0;
};

}  // namespace quelm
