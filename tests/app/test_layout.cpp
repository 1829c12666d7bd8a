// Every screen the walk of scripts/screens reaches, read as a player reads it: each
// visible text stays on screen, clear of the other texts and of the pictures and boxes
// drawn after it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/json_util.h"
#include "support/game_binary.h"
#include "support/test_game.h"

namespace quelm {
namespace {

namespace fs = std::filesystem;

TEST(Layout, EveryScreenOfTheWalkKeepsItsTextsOnScreenAndApart) {
    const std::string dir = make_temp_dir("layout");
    ASSERT_FALSE(dir.empty());
    std::ifstream in(std::string(QUELM_SOURCE_DIR) + "/scripts/screens.walk");
    ASSERT_TRUE(in) << "scripts/screens.walk is missing";
    std::string script, line;
    std::vector<std::string> stops;
    while (std::getline(in, line)) {
        if (line.rfind("stop ", 0) == 0) {
            stops.push_back(line.substr(5));
            script += "layout " + dir + "/" + stops.back() + ".json\n";
        } else {
            script += line + "\n";
        }
    }
    script += "quit\n";
    ASSERT_GE(stops.size(), 10u);
    std::ofstream(dir + "/walk.txt") << script;
    GameRun r = run_game("--headless --seed 5 --user-dir " + dir + "/user --script " + dir + "/walk.txt");
    ASSERT_EQ(r.code, 0) << r.out.substr(0, 2000);
    for (const std::string& stop : stops) {
        JsonParse j = load_json_file(dir + "/" + stop + ".json");
        ASSERT_TRUE(j.value) << stop << ": " << j.error;
        const Json& rep = *j.value;
        EXPECT_FALSE(rep["texts"].empty()) << stop << " shows no text";
        for (const char* problem : {"offscreen", "overlaps", "covered"})
            for (const Json& p : rep[problem]) ADD_FAILURE() << stop << ": " << problem << ": " << p.get<std::string>();
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace quelm
