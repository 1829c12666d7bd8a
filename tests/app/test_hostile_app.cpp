// The whole game against hostile files: it starts, keeps what it cannot read, and its data
// check reads every table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/files.h"
#include "support/game_binary.h"
#include "support/test_game.h"

namespace fs = std::filesystem;

namespace quelm {
namespace {

// The shipped tables in a scratch folder, the sounds left out.
std::string data_copy(const std::string& tag) {
    // The caller owns this folder and removes it at the end of the test.
    const std::string dir = make_temp_dir(tag);
    for (const auto& e : fs::directory_iterator(std::string(QUELM_SOURCE_DIR) + "/data"))
        if (e.is_regular_file()) fs::copy_file(e.path(), fs::path(dir) / e.path().filename());
    return dir;
}

TEST(HostileGame, CheckDataReadsThePoemsToo) {
    const std::string dir = data_copy("check-poems");
    const std::string poems = join_path(dir, "Table_Poems.json");
    // The untouched copy has to pass first; that ties the two later failures to the poems file,
    // the one thing changed between runs.
    GameRun sound = test::run_game_binary("--check-data " + dir);
    EXPECT_EQ(sound.code, 0) << sound.out;

    // Read in full before the rewrite, because opening with trunc empties the file. Half of the
    // JSON text is then written back, and the inner braces close the stream before the game reads
    // it.
    const std::string text = *read_text_file(poems);
    { std::ofstream(poems, std::ios::trunc) << text.substr(0, text.size() / 2); }
    GameRun cut = test::run_game_binary("--check-data " + dir);
    EXPECT_EQ(cut.code, 1) << cut.out;
    EXPECT_NE(cut.out.find("Table_Poems.json"), std::string::npos) << cut.out;

    fs::remove(poems);
    GameRun missing = test::run_game_binary("--check-data " + dir);
    EXPECT_EQ(missing.code, 1) << missing.out;
    EXPECT_NE(missing.out.find("Table_Poems.json"), std::string::npos) << missing.out;
    fs::remove_all(dir);
}

TEST(HostileGame, DeepUserFilesAreSetAsideAndTheGameStartsEveryTime) {
    const std::string dir = make_temp_dir("deep-start");
    // Well-formed JSON of 200000 bytes, nested 100000 deep, so the depth is what the reader has to
    // cope with.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    for (const char* name : {"settings-data.json", "game-data.json", "graveyard.json"})
        std::ofstream(join_path(dir, name)) << deep;
    const std::string script = join_path(dir, "quit.txt");
    { std::ofstream(script) << "idle 200\nquit\n"; }
    // The second start runs on what the first one left behind.
    for (int start = 0; start < 2; ++start) {
        GameRun r = test::run_game_binary("--headless --user-dir " + dir + " --script " + script);
        EXPECT_EQ(r.code, 0) << r.out;
    }
    // The file set aside must hold the original bytes, uncut.
    EXPECT_EQ(read_text_file(join_path(dir, "settings-data.json.corrupt-1")), deep);
    EXPECT_FALSE(fs::exists(join_path(dir, "settings-data.json.corrupt-2"))) << "the second start reads sound files";
    // The deep text is 200000 bytes long, so a size under 8192 shows that the settings file was
    // replaced.
    EXPECT_LT(fs::file_size(join_path(dir, "settings-data.json")), 8192u);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace quelm
