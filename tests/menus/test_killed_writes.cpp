// The game killed (SIGKILL) at random moments while it writes its three user files: each
// file is afterwards one whole version, no other file appears, and the next start leaves
// no temporary file behind.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include <sys/wait.h>
#include <unistd.h>

#include "core/settings.h"
#include "menus/graveyard.h"
#include "menus/save_run.h"
#include "platform/files.h"
#include "support/game_binary.h"
#include "support/test_game.h"

namespace fs = std::filesystem;

namespace quelm {
namespace {

class KilledWrites : public TestGame {};

TEST_F(KilledWrites, EveryFileIsAWholeVersionAndTheNextStartSweepsTheRest) {
    Services& s = services();
    const std::string dir = user_dir();
    SaveLoad save(s.console, dir);
    Graveyard grave(s.console, dir);
    // Two versions of each file, large enough that a write takes a while.
    std::vector<Json> runs, graves, profiles;
    // Version 0 fills the run with 'a' and version 1 with 'b', so a file mixed from both matches
    // neither. The graves have only 100 names for 300 passes, so the last write wins: in version 1
    // "hero 5" ends at level 1205, from i = 205.
    for (int v = 0; v < 2; ++v) {
        Json run = Json{{"EXISTS", true}, {"version", v}};
        Json g = Json{{"EXISTS", true}};
        for (int i = 0; i < 300; ++i) {
            run["filler" + std::to_string(i)] = std::string(100, static_cast<char>('a' + v));
            g["hero " + std::to_string(i % 100)] = Json{{"level", v * 1000 + i}};
        }
        runs.push_back(run);
        graves.push_back(g);
        Json p = s.settings->settings_data;
        p["glory"] = 10 * v;
        profiles.push_back(p);
    }
    // One full set is on disk before the first fork. A child killed before its first write would
    // otherwise leave no file to read, and round 0 would fail.
    ASSERT_TRUE(save.saveData(runs[0]));
    ASSERT_TRUE(grave.saveData(graves[0]));
    s.settings->settings_data = profiles[0];
    ASSERT_TRUE(s.settings->save_settings());

    // The sets are indexed like files[] below: 0 settings, 1 run, 2 graveyard. Keep both orders in
    // step.
    std::set<std::string> whole[3];
    for (int v = 0; v < 2; ++v) {
        whole[0].insert(dump_json(profiles[v]));
        whole[1].insert(dump_json(runs[v]));
        whole[2].insert(dump_json(graves[v]));
    }
    const std::string files[3] = {"settings-data.json", "game-data.json", "graveyard.json"};

    // The fixed seed repeats the same pauses of 0 to 4 ms, but where a kill lands still depends on
    // scheduling.
    std::mt19937 pick(20261231);
    int kills = 0, leftovers = 0;
    for (int round = 0; round < 300; ++round) {
        // The child works on its own copy of memory, so its changes to settings_data never reach
        // the parent; only the files are shared.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            s.console.set_echo(false);
            // This loop has no exit, so the child never runs on into the test framework's code. It
            // starts with version 1, the one not put on disk before the loop.
            for (int n = 1;; ++n) {
                s.settings->settings_data = profiles[n % 2];
                s.settings->save_settings();
                save.saveData(runs[n % 2]);
                grave.saveData(graves[n % 2]);
            }
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 4000)(pick));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Shows that the child died by the signal and did not end by itself. Since waitpid has
        // returned, nothing writes while the files are read below.
        ASSERT_TRUE(WIFSIGNALED(status));
        ++kills;
        for (int f = 0; f < 3; ++f) {
            auto text = read_text_file(join_path(dir, files[f]));
            ASSERT_TRUE(text) << files[f] << " round " << round;
            ASSERT_TRUE(whole[f].count(*text)) << files[f] << " is not a whole version, round " << round;
        }
        // What the start-up does before anything reads these files.
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename().string();
            if (name.find(".tmp-") != std::string::npos) ++leftovers;
            else ASSERT_TRUE(name == files[0] || name == files[1] || name == files[2]) << "another file: " << name;
        }
        // Sweeping in each round means that a leftover is counted once, in the round that made it.
        sweep_stale_temp_files(dir, s.console);
        for (const auto& e : fs::directory_iterator(dir))
            ASSERT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << "left after the sweep";
    }
    EXPECT_EQ(kills, 300);
    // Most kills land inside a write: the sweep had work to do.
    EXPECT_GT(leftovers, 0);
}

TEST(KilledWritesGame, TheGameSweepsTheLeftoversOfAKilledWriteAtStartUp) {
    const std::string dir = make_temp_dir("kill-sweep");
    // The child ends at once and is reaped, which yields the process number of a writer that no
    // longer runs.
    const pid_t gone = fork();
    // _exit skips the exit handlers and stream flushing that the child inherited from the test
    // process.
    if (gone == 0) _exit(0);
    waitpid(gone, nullptr, 0);
    const std::string stale = join_path(dir, "settings-data.json.tmp-" + std::to_string(gone));
    { std::ofstream(stale) << "{\"EXISTS\": tr"; }
    const std::string script = join_path(dir, "quit.txt");
    { std::ofstream(script) << "quit\n"; }
    GameRun r = test::run_game_binary("--headless --user-dir " + dir + " --script " + script);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_FALSE(fs::exists(stale)) << r.out;
    // The test wrote only the half-finished temporary file, so this settings file comes from the
    // game itself.
    EXPECT_TRUE(fs::exists(join_path(dir, "settings-data.json")));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace quelm
