/*
 * Tests volume conversion and two sound players behind one interface. The null player records
 * requests and lets a test end a track by hand; the SDL player runs with a driver chosen through
 * SDL_AUDIODRIVER, so no sound hardware is needed. In both, a finished track reaches the callback
 * only through poll, and a stopped or replaced track is not reported. The driver variable must be
 * set before the player is created.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <thread>

#include <unistd.h>

#include "platform/console.h"
#include "platform/headless/null_sound.h"
#include "platform/sdl/sdl_sound.h"
#include "platform/sound.h"

using quelm::Bus;
using quelm::db_to_volume;

TEST(Sound, DecibelsToVolume) {
    const double inf = std::numeric_limits<double>::infinity();
    // The expected volume is 128 * 10^(db/20), rounded and held between 0 and 128. For -10 dB that
    // is 40.48, so 40; for -20 dB it is 12.8, so 13. Gains above 0 dB stay at 128, NaN gives
    // silence, and mute wins over any level.
    struct Case {
        double db;
        bool muted;
        int want;
    } cases[] = {
        {0.0, false, 128},   {6.0, false, 128},  {inf, false, 128},     {-6.0, false, 64},
        {-10.0, false, 40},  {-20.0, false, 13}, {-3.0103, false, 91},  {-60.0, false, 0},
        {-inf, false, 0},    {std::nan(""), false, 0},
        {0.0, true, 0},      {-10.0, true, 0},   {12.0, true, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(db_to_volume(c.db, c.muted), c.want) << c.db << " muted=" << c.muted;
    // The settings' five steps (20 log10(s/5) - 10 dB) get louder with every step.
    int last = 0;
    for (int s = 1; s <= 5; ++s) {
        int v = db_to_volume(20.0 * std::log10(s / 5.0) - 10.0);
        EXPECT_GT(v, last) << s;
        last = v;
    }
}

TEST(Sound, NullPlayerRecordsAndDeliversTheFinishedTrackOnPoll) {
    quelm::NullSoundPlayer p;
    // Calls go through the interface as the game would make them, while p gives access to the
    // recorded state.
    quelm::SoundPlayer& sp = p;
    sp.play_sound("Hover");
    sp.play_sound("Hover");
    sp.play_sound("Click");
    EXPECT_EQ(p.sounds_played(), (std::vector<std::string>{"Hover", "Hover", "Click"}));

    int finished = 0;
    sp.set_on_music_finished([&] {
        ++finished;
        // Starting a track from inside poll must neither lose the new track nor report the old one
        // twice, which the second poll below checks.
        sp.play_music("Track_1");  // the game starts the next track from the callback
    });
    sp.play_music("Track_5");
    EXPECT_EQ(p.current_music(), "Track_5");
    p.simulate_music_finished();
    EXPECT_EQ(finished, 0);  // only on the game thread's poll
    sp.poll();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(p.current_music(), "Track_1");
    sp.poll();
    EXPECT_EQ(finished, 1);

    // A track cut short, by a new one or by stopping, never counts as finished.
    p.simulate_music_finished();
    sp.play_music("Track_2");
    sp.poll();
    EXPECT_EQ(finished, 1);
    sp.stop_music();
    EXPECT_EQ(p.current_music(), "");
    // Nothing is playing now, so there is no track whose end could be reported.
    p.simulate_music_finished();
    sp.poll();
    EXPECT_EQ(finished, 1);
    // Starts are listed in order, including the one made by the callback; stopping adds no entry.
    EXPECT_EQ(p.music_played(), (std::vector<std::string>{"Track_5", "Track_1", "Track_2"}));

    sp.set_bus_volume_db(Bus::Music, -10.0);
    sp.set_bus_volume_db(Bus::Sounds, -6.0);
    EXPECT_EQ(sp.bus_volume_0_128(Bus::Music), 40);
    EXPECT_EQ(sp.bus_volume_0_128(Bus::Sounds), 64);
    // Muting hides the level without forgetting it: the music bus reads 0, then 40 again once
    // unmuted, and the other bus is untouched.
    sp.set_bus_mute(Bus::Music, true);
    EXPECT_EQ(sp.bus_volume_0_128(Bus::Music), 0);
    EXPECT_EQ(sp.bus_volume_0_128(Bus::Sounds), 64);
    sp.set_bus_mute(Bus::Music, false);
    EXPECT_EQ(sp.bus_volume_0_128(Bus::Music), 40);
    p.clear_played();
    EXPECT_TRUE(p.sounds_played().empty());
}

namespace {
int count_lines_with(const quelm::Console& con, const std::string& part) {
    int n = 0;
    // Counts matching lines, not matches, so a line that holds the text twice adds one.
    for (const auto& l : con.lines()) n += l.find(part) != std::string::npos;
    return n;
}
}  // namespace

// Runs in its own process (one test per process under ctest), so the driver choice sticks.
TEST(Sound, SdlPlayerWithoutADeviceIsSilentAfterOneLine) {
    // No driver has this name, so opening the audio device fails even on a machine that has one.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    quelm::Console con;
    con.set_echo(false);
    {
        quelm::SdlSoundPlayer p("/nonexistent", con);
        p.set_bus_volume_db(Bus::Sounds, -6.0);
        p.play_sound("Hover");
        p.play_sound("Click");
        p.play_music("Track_5");
        p.poll();
        EXPECT_FALSE(p.device_open());
        // Bus volume is kept by the player and does not depend on an open device.
        EXPECT_EQ(p.bus_volume_0_128(Bus::Sounds), 64);
    }
    // Two sounds and a track were requested, yet they share one warning. The player is already
    // destroyed here, so a warning from its shutdown would count too.
    EXPECT_EQ(con.warn_count(), 1);
    EXPECT_EQ(count_lines_with(con, "No audio device"), 1);
    unsetenv("SDL_AUDIODRIVER");
}

TEST(Sound, SdlPlayerMissingFilesAreSilenceLoggedOnce) {
    // SDL's dummy driver opens without hardware and discards the sound, so the only failures left
    // are the missing files.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    quelm::Console con;
    con.set_echo(false);
    const auto dir = std::filesystem::temp_directory_path() / ("quelm-sound-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Sounds");
    {
        quelm::SdlSoundPlayer p(dir.string(), con);
        int finished = 0;
        p.set_on_music_finished([&] { ++finished; });
        // Repeats of the same missing name must add no further log lines; the counts below expect
        // one for each name.
        for (int i = 0; i < 3; ++i) p.play_sound("Hover");
        p.play_sound("../secret");
        p.play_music("Track_5");
        p.play_music("Track_5");
        p.poll();
        EXPECT_TRUE(p.device_open());
        EXPECT_EQ(finished, 0);  // a track that never started does not finish
    }
    EXPECT_EQ(count_lines_with(con, "Sounds/Hover.wav"), 1);
    EXPECT_EQ(count_lines_with(con, "Sounds/Track_5.ogg"), 1);
    EXPECT_EQ(count_lines_with(con, "secret"), 1);
    EXPECT_EQ(con.error_count(), 0);
    std::filesystem::remove_all(dir);
    unsetenv("SDL_AUDIODRIVER");
}

namespace {
// A short silent 16-bit mono WAV.
void write_wav(const std::filesystem::path& p, int samples) {
    std::string d;
    // WAV numbers are little-endian, so the lowest byte goes first whatever the byte order of the
    // machine.
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) d += static_cast<char>((v >> (8 * i)) & 0xff); };
    auto u16 = [&](uint16_t v) { d += static_cast<char>(v & 0xff); d += static_cast<char>(v >> 8); };
    // Each sample takes two bytes. The RIFF size adds 36 for what follows that field before the
    // samples: 4 for "WAVE", 24 for the format chunk and 8 for the data header. At 22050 samples a
    // second, 2205 samples last 0.1 s.
    const uint32_t bytes = static_cast<uint32_t>(samples) * 2;
    d += "RIFF"; u32(36 + bytes); d += "WAVEfmt "; u32(16); u16(1); u16(1); u32(22050); u32(44100); u16(2); u16(16);
    d += "data"; u32(bytes); d.append(bytes, '\0');
    std::FILE* f = std::fopen(p.c_str(), "wb");
    // A fatal assertion leaves only this helper, and GoogleTest allows it only in functions that
    // return void.
    ASSERT_NE(f, nullptr);
    std::fwrite(d.data(), 1, d.size(), f);
    std::fclose(f);
}
}  // namespace

TEST(Sound, SdlPlayerReportsAFinishedTrackOnPollButNotAStoppedOne) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    quelm::Console con;
    con.set_echo(false);
    const auto dir = std::filesystem::temp_directory_path() / ("quelm-music-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Sounds");
    // Tracks are written as .wav only, so the player has to find music under that extension; a
    // warning about a missing file would fail the final check.
    write_wav(dir / "Sounds" / "Click.wav", 2205);       // 0.1 s
    write_wav(dir / "Sounds" / "Short.wav", 6615);       // 0.3 s
    write_wav(dir / "Sounds" / "Long.wav", 22050 * 5);   // 5 s
    {
        quelm::SdlSoundPlayer p(dir.string(), con);
        int finished = 0;
        p.set_on_music_finished([&] { ++finished; });
        p.play_sound("Click");
        ASSERT_TRUE(p.device_open());

        // Stopping a track or cutting it with another is not the track finishing.
        p.play_music("Long");
        p.stop_music();
        // Gives the audio thread time to report the stop, so that a false finish would show up in
        // the next poll.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        p.poll();
        EXPECT_EQ(finished, 0);
        p.play_music("Long");
        p.play_music("Short");  // cuts the long track at once
        p.poll();
        EXPECT_EQ(finished, 0);
        // Waits up to about 3 s for a 0.3 s track and leaves as soon as it is reported. The limit
        // is shorter than the 5 s track, so a long track still playing would fail the test.
        for (int i = 0; i < 300 && finished == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            p.poll();
        }
        EXPECT_EQ(finished, 1);
        // A finish is delivered once; polling again must not repeat it.
        p.poll();
        EXPECT_EQ(finished, 1);
    }
    EXPECT_EQ(con.warn_count(), 0);
    std::filesystem::remove_all(dir);
    unsetenv("SDL_AUDIODRIVER");
}
