/*
 * Runs a SoundDirector on a NullSoundPlayer, which keeps the names it was told to play, so the
 * tests compare lists instead of hearing anything. A finished track takes two calls:
 * simulate_music_finished() marks the end and poll() lets the director start the next. Repeated
 * sounds are held back by time that passes only through update().
 */
#include <gtest/gtest.h>

#include <cmath>

#include "display/sound_director.h"
#include "platform/headless/null_sound.h"

namespace quelm {
namespace {

// One start and ten finishes make eleven entries, so the list wraps to Track_5 and the index to 0.
// The cut to Track_9 is the twelfth.
TEST(SoundDirector, PlaylistStartsAtTrack5AndWrapsOnFinish) {
    NullSoundPlayer player;
    SoundDirector d(&player);
    d.start_music();
    for (int i = 0; i < 10; ++i) {
        player.simulate_music_finished();
        player.poll();
    }
    EXPECT_EQ(player.music_played(),
              (std::vector<std::string>{"Track_5", "Track_1", "Track_2", "Track_3", "Track_4", "Track_6", "Track_7",
                                        "Track_8", "Track_9", "Track_10", "Track_5"}));
    // new_music cuts the track at once and does not move the playlist.
    d.new_music("Track_9");
    EXPECT_EQ(player.current_music(), "Track_9");
    EXPECT_EQ(d.current_track(), 0u);
    player.poll();
    EXPECT_EQ(player.music_played().size(), 12u);
}

TEST(SoundDirector, ASoundPlaysOncePerPeriod) {
    NullSoundPlayer player;
    SoundDirector d(&player);
    d.new_sound("Hover");
    d.new_sound("Hover");
    d.new_sound("Click");
    d.update(SoundDirector::kPeriod / 2);
    d.new_sound("Hover");
    EXPECT_EQ(player.sounds_played(), (std::vector<std::string>{"Hover", "Click"}));
    d.update(SoundDirector::kPeriod / 2);  // the period ends
    d.new_sound("Hover");
    EXPECT_EQ(player.sounds_played(), (std::vector<std::string>{"Hover", "Click", "Hover"}));
    // Zero and negative steps do not end the period, so the next "Hover" is still held back.
    d.update(0);
    d.update(-1);
    d.new_sound("Hover");
    EXPECT_EQ(player.sounds_played().size(), 3u);
}

TEST(SoundDirector, VolumeStepsToBuses) {
    struct Row {
        double step, db;
        bool muted;
    };
    // The dB value is compared only for steps that are not muted. Step 5 fits the formula below,
    // 20 * log10(5 / 5) - 10 = -10; step 1 gives about -24.
    for (const Row& r : {Row{5, -10.0, false}, Row{0, -80.0, true}, Row{-1, -80.0, true}}) {
        const BusSetting b = volume_step_to_db(r.step);
        EXPECT_EQ(b.muted, r.muted) << r.step;
        if (!r.muted) {
            EXPECT_NEAR(b.db, r.db, 1e-9);
        }
    }
    EXPECT_NEAR(volume_step_to_db(1).db, 20 * std::log10(0.2) - 10, 1e-9);
    NullSoundPlayer player;
    SoundDirector d(&player);
    d.apply_volumes(0, 5);
    EXPECT_EQ(player.bus_volume_0_128(Bus::Sounds), 0);
    EXPECT_EQ(player.bus_volume_0_128(Bus::Music), db_to_volume(-10.0));
    EXPECT_GT(player.bus_volume_0_128(Bus::Music), 0);
}

TEST(SoundDirector, NoPlayerIsSilenceAndAGoneDirectorIsUnhooked) {
    SoundDirector silent(nullptr);
    silent.new_sound("Hover");
    silent.start_music();
    EXPECT_EQ(silent.current_music(), "Track_5");
    NullSoundPlayer player;
    {
        // The inner scope destroys the director while the player lives on; the one track counted
        // at the end is that of start_music().
        SoundDirector d(&player);
        d.start_music();
    }
    player.simulate_music_finished();
    player.poll();  // must not call into the destroyed director
    EXPECT_EQ(player.music_played().size(), 1u);
}

}  // namespace
}  // namespace quelm
