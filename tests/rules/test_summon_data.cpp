// The shipped enemies and the summon rules together: no kind can bring its own kind onto
// the floor, however many steps of summoning lie between, so every summoning fight ends
// once its summoners fall.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/json_util.h"

namespace quelm {
namespace {

// What each summoning trait brings, by enemy key: on every game turn, on every exchange,
// when its holder is struck, or once when its holder arrives (its retinue).
const std::map<std::string, std::vector<std::string>>& summon_edges() {
    static const std::map<std::string, std::vector<std::string>> k = {
        {"VariLapsi", {"lapsi"}}, {"VariGore", {"gore_nymph"}}, {"VariOkopod", {"okopod"}},
        {"VariOkopodBeast", {"okopod"}}, {"VariOkokorpus", {"okokorpus"}}, {"VariTaggla", {"taggla"}},
        {"VariAstropede", {"astropede"}}, {"SummonBuds", {"GlimmeringBud"}},
        {"KingSummon", {"demongreen", "demonred", "demonwhite", "demongold", "demonviolet", "arbiter"}},
        {"DisgorgeWretch", {"golden_wretch"}}, {"DisgorgeFireSnake", {"fire_snake"}},
        {"SummonDancingFlesh", {"dancing_flesh"}}, {"RatKing", {"ratman_phalangite"}},
        {"SummonRatArchers", {"ratman_archer"}}, {"SummonSebekPriest", {"sebek_priest"}},
        {"SummonGranga", {"GrangaGutSpiller", "GrangaRadiant"}}, {"SummonZealots", {"moroidzealot"}},
        {"SummonAstropedes", {"astropede"}}, {"SummonGoldDemons", {"demongold"}}, {"SummonMindPalms", {"MindPalm"}},
        {"SummonSurtmirs", {"surtmir"}}, {"SummonBloodGuard", {"BloodWretch"}},
        {"SummonCrestGuard", {"FeyBlueCrest", "FeyRedCrest"}}, {"SummonScouts", {"fey_scout"}},
        {"SummonMouth", {"gibbousmouth"}}, {"SummonBrungles", {"Brungle"}}, {"SummonGiliot", {"gore_idol", "giliot"}},
        {"SummonAgarites", {"agarite"}}, {"SummonIcePriests", {"icepriest"}}, {"SummonBurningBody", {"BurningBody"}},
        {"SummonBramble", {"Bramble"}}, {"SummonEldite", {"Eldite"}}, {"SummonKiggak", {"Kiggak"}},
        {"SummonThunderPriest", {"thunder_priest"}}, {"SummonOrchidWretch", {"orchidwretch"}},
        {"SummonSkinPriest", {"skin_priest"}}, {"SummonMaskedZealot", {"MaskedZealot"}}, {"SummonGehen", {"Gehen"}},
        {"SummonZahrat", {"Zahrat"}}, {"SummonFerod", {"Fera"}}, {"SummonAcroserpents", {"acroserpent"}},
        {"SummonRukThralls", {"RukThrall"}}, {"SummonImps", {"impred"}}, {"Hobgang", {"hobgoblin"}},
        {"Packmaster", {"hound"}}, {"SummonIrga", {"irga_guard"}}, {"FleshRetinue", {"dancing_flesh"}},
        {"SummonSebek", {"sebek_warrior"}}};
    return k;
}

TEST(SummonData, NoEnemyKindCanBringItsOwnKindBack) {
    const JsonParse parsed = load_json_file(std::string(QUELM_SOURCE_DIR) + "/data/Table_Enemies.json");
    ASSERT_TRUE(parsed.value) << parsed.error;
    const Json& enemies = *parsed.value;
    std::map<std::string, std::set<std::string>> brings;
    for (const auto& [key, rec] : enemies.items())
        for (const Json& a : rec.value("abilities", Json::array()))
            if (a.is_string())
                if (auto it = summon_edges().find(a.get<std::string>()); it != summon_edges().end())
                    for (const std::string& kind : it->second) {
                        EXPECT_TRUE(enemies.contains(kind)) << a << " summons the missing kind " << kind;
                        brings[key].insert(kind);
                    }
    ASSERT_FALSE(brings.empty()) << "no summoner found: the trait names above are stale";
    // A depth-first walk from each summoner; meeting the start again is a loop.
    for (const auto& [start, _] : brings) {
        std::set<std::string> seen;
        std::vector<std::string> path{start};
        std::function<void(const std::string&)> walk = [&](const std::string& k) {
            for (const std::string& next : brings[k]) {
                path.push_back(next);
                if (next == start) ADD_FAILURE() << "summons loop back: " << ::testing::PrintToString(path);
                else if (seen.insert(next).second) walk(next);
                path.pop_back();
            }
        };
        walk(start);
    }
}

}  // namespace
}  // namespace quelm
