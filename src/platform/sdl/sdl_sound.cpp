/*
 * Plays effects and music through SDL_mixer, opening the audio device only when a sound or a track
 * is first asked for. Both play methods go through ensure_open and then find_file; effects stay
 * loaded in a cache, while one music track is held at a time. Volume settings are stored whether
 * or not the device is open and are applied once it is. The caller must run poll regularly, since
 * that is where the end of a track is noticed and reported.
 */
#include "platform/sdl/sdl_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/files.h"

namespace quelm {

SdlSoundPlayer::SdlSoundPlayer(std::string resource_dir, Console& console)
    : resource_dir_(std::move(resource_dir)), con_(console) {}

SdlSoundPlayer::~SdlSoundPlayer() {
    // In the other two states nothing is held: ensure_open undoes its own partial work when it
    // fails.
    if (state_ != State::Open) return;
    // Playback stops before the chunks and the track are freed, and both are freed before the
    // mixer closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [name, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlSoundPlayer::ensure_open() {
    if (state_ == State::Open) return true;
    // A failure is final, so later requests neither retry the device nor repeat the warning.
    if (state_ == State::Failed) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        con_.warn(std::string("No audio device (") + SDL_GetError() + "); the game runs silent");
        state_ = State::Failed;
        return false;
    }
    Mix_Init(MIX_INIT_OGG);  // a missing codec only makes .ogg files fail to load
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        con_.warn(std::string("No audio device (") + Mix_GetError() + "); the game runs silent");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        state_ = State::Failed;
        return false;
    }
    // This must come before apply_volumes: Mix_Volume with -1 sets just the channels that exist at
    // that moment. The state must be Open by then too, or apply_volumes returns early.
    Mix_AllocateChannels(32);
    state_ = State::Open;
    apply_volumes();
    return true;
}

void SdlSoundPlayer::apply_volumes() {
    if (state_ != State::Open) return;
    Mix_Volume(-1, sound_level_.volume());
    Mix_VolumeMusic(music_level_.volume());
}

std::string SdlSoundPlayer::find_file(const std::string& name, const char* const* exts, int n_ext, const char* what) {
    // A name is a plain file name: it never reaches outside the Sounds folder.
    if (name.empty() || name.find('/') != std::string::npos || !is_safe_relative_path(name)) {
        con_.warn_once(std::string("sound-name:") + name, std::string("Bad ") + what + " name \"" + name + "\"");
        return {};
    }
    // The order of exts decides: with .wav before .ogg, "hit" gives Sounds/hit.wav even if
    // Sounds/hit.ogg exists as well.
    for (int i = 0; i < n_ext; ++i) {
        std::string path = join_path(resource_dir_, "Sounds/" + name + exts[i]);
        if (file_exists(path)) return path;
    }
    con_.warn_once(std::string("sound-missing:") + name,
                   std::string("Missing ") + what + " file Sounds/" + name + exts[0] + "; playing silence");
    return {};
}

void SdlSoundPlayer::play_sound(const std::string& name) {
    if (!ensure_open()) return;
    auto it = chunks_.find(name);
    if (it == chunks_.end()) {
        static constexpr const char* kExts[] = {".wav", ".ogg"};
        Mix_Chunk* chunk = nullptr;
        std::string path = find_file(name, kExts, 2, "sound");
        if (!path.empty()) {
            chunk = Mix_LoadWAV(path.c_str());
            if (!chunk) con_.warn_once("sound-bad:" + name, "Cannot play " + path + ": " + Mix_GetError());
        }
        // A failure is stored as null, so a missing or bad file is looked for on disk once and not
        // at every play.
        it = chunks_.emplace(name, chunk).first;
    }
    // No free channel is silence too: a burst of effects just drops the surplus.
    if (it->second) Mix_PlayChannel(-1, it->second, 0);
}

void SdlSoundPlayer::play_music(const std::string& name) {
    if (!ensure_open()) return;
    // The old track stops before the new file is looked up, so a bad name leaves silence and not
    // the previous music.
    stop_music();
    static constexpr const char* kExts[] = {".ogg", ".wav"};
    std::string path = find_file(name, kExts, 2, "music");
    if (path.empty()) return;
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
        con_.warn_once("music-bad:" + name, "Cannot play " + path + ": " + Mix_GetError());
        return;
    }
    if (Mix_PlayMusic(music_, 0) != 0) {
        con_.warn_once("music-bad:" + name, "Cannot play " + path + ": " + Mix_GetError());
        Mix_FreeMusic(music_);
        music_ = nullptr;
        return;
    }
    music_playing_ = true;
}

void SdlSoundPlayer::stop_music() {
    // Forget the track first so the halt is never taken for its natural end.
    music_playing_ = false;
    if (state_ != State::Open) return;
    Mix_HaltMusic();
    if (music_) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
}

void SdlSoundPlayer::set_bus_volume_db(Bus bus, double db) {
    (bus == Bus::Music ? music_level_ : sound_level_).db = db;
    apply_volumes();
}

void SdlSoundPlayer::set_bus_mute(Bus bus, bool muted) {
    (bus == Bus::Music ? music_level_ : sound_level_).muted = muted;
    apply_volumes();
}

int SdlSoundPlayer::bus_volume_0_128(Bus bus) const {
    return (bus == Bus::Music ? music_level_ : sound_level_).volume();
}

void SdlSoundPlayer::poll() {
    // The mixer's own finished hook runs on the audio thread and takes no context, so
    // the end of a track is noticed here, on the game thread, once per frame.
    if (!music_playing_ || state_ != State::Open || Mix_PlayingMusic()) return;
    // Cleared before the callback, which may call play_music and set it again; clearing it
    // afterwards would lose the end of that new track.
    music_playing_ = false;
    if (on_finished_) on_finished_();
}

}  // namespace quelm
