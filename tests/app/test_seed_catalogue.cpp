// The seed catalogue: how the built-in player's whole runs of seeds 1-20 end, checked in
// under tests/app/seed_catalogue.txt, so that any change of the game's behaviour shows as a
// reviewed diff of that file. Run with QUELM_UPDATE_GOLDEN=1 to rewrite it after an
// intended change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/game_binary.h"
#include "support/test_game.h"

namespace quelm {
namespace {

constexpr int kFirstSeed = 1, kLastSeed = 20;
constexpr int kAtOnce = 4;  // runs in flight at a time

std::string catalogue_path() { return std::string(QUELM_SOURCE_DIR) + "/tests/app/seed_catalogue.txt"; }

// One whole run on a fresh user folder (progress in a folder changes the game), summed up
// without its wall-clock time.
std::string whole_run(int seed, const std::string& root) {
    const std::string user = root + "/seed" + std::to_string(seed);
    std::filesystem::create_directories(user);
    const GameRun r = run_game("--headless --seed " + std::to_string(seed) + " --autoplay 100000 --user-dir " + user);
    static const std::regex summary(R"(autoplay (seed=\d+ turns=\d+ floors=\d+ kills=\d+ outcome=\S+) time=)");
    std::smatch m;
    if (r.code != 0 || !std::regex_search(r.out, m, summary))
        return "seed=" + std::to_string(seed) + " failed (exit " + std::to_string(r.code) + ")";
    return m[1];
}

TEST(SeedCatalogue, WholeRunsOfTheFirstSeedsEndAsCatalogued) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "twenty whole runs take many minutes under the sanitizers; the plain pass checks them";
#endif
    const std::string root = make_temp_dir("seed-catalogue");
    std::vector<std::string> lines;
    for (int first = kFirstSeed; first <= kLastSeed; first += kAtOnce) {
        std::vector<std::future<std::string>> runs;
        for (int seed = first; seed < first + kAtOnce && seed <= kLastSeed; ++seed)
            runs.push_back(std::async(std::launch::async, whole_run, seed, root));
        for (auto& r : runs) lines.push_back(r.get());
    }
    std::filesystem::remove_all(root);
    std::string got;
    for (const std::string& l : lines) got += l + "\n";

    for (const std::string& l : lines) {
        EXPECT_EQ(l.find("failed"), std::string::npos) << l;
        EXPECT_TRUE(l.find("outcome=death") != std::string::npos || l.find("outcome=victory") != std::string::npos)
            << "every run ends: " << l;
    }
    const char* update = std::getenv("QUELM_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::ofstream(catalogue_path()) << got;
        GTEST_SKIP() << "rewrote " << catalogue_path();
    }
    std::ifstream f(catalogue_path());
    ASSERT_TRUE(f.good()) << "missing " << catalogue_path() << " (write it with QUELM_UPDATE_GOLDEN=1)";
    std::stringstream want;
    want << f.rdbuf();
    EXPECT_EQ(got, want.str()) << "the game's behaviour changed; if intended, rewrite the catalogue with "
                                  "QUELM_UPDATE_GOLDEN=1 and review its diff";
}

}  // namespace
}  // namespace quelm
