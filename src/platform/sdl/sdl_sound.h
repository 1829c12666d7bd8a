#pragma once
// The SDL_mixer sound player. The audio device opens on the first request; when it
// cannot open (no sound card, a build machine) the player stays silent after one
// console line. Effects are cached by name; a missing file is silence, logged once.
#include <string>
#include <unordered_map>

#include "platform/console.h"
#include "platform/sound.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace quelm {

class SdlSoundPlayer final : public SoundPlayer {
public:
    // `resource_dir` holds the Sounds/ folder.
    SdlSoundPlayer(std::string resource_dir, Console& console);
    ~SdlSoundPlayer() override;
    SdlSoundPlayer(const SdlSoundPlayer&) = delete;
    SdlSoundPlayer& operator=(const SdlSoundPlayer&) = delete;

    void play_sound(const std::string& name) override;
    void play_music(const std::string& name) override;
    void stop_music() override;

    void set_bus_volume_db(Bus bus, double db) override;
    void set_bus_mute(Bus bus, bool muted) override;
    int bus_volume_0_128(Bus bus) const override;

    void set_on_music_finished(std::function<void()> on_finished) override { on_finished_ = std::move(on_finished); }
    void poll() override;

    // True once the device is open; false before the first request or when it failed.
    bool device_open() const { return state_ == State::Open; }

private:
    enum class State { Closed, Open, Failed };
    bool ensure_open();
    void apply_volumes();
    // The first existing file among Sounds/<name><ext>, or empty (logged once).
    std::string find_file(const std::string& name, const char* const* exts, int n_ext, const char* what);

    std::string resource_dir_;
    Console& con_;
    State state_ = State::Closed;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // null for a missing or bad file
    Mix_Music* music_ = nullptr;
    bool music_playing_ = false;  // we started a track that has not yet been seen to end
    std::function<void()> on_finished_;
    BusLevel sound_level_, music_level_;
};

}  // namespace quelm
