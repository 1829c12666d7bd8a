// The golden catalogue: text dumps of the levels of a few seeds, checked in under
// tests/board/golden/. Run with QUELM_UPDATE_GOLDEN=1 to rewrite them after an
// intended change, then read the diff before committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "board/level_gen_fixture.h"

using namespace quelm;
using namespace quelm::testgen;

namespace {

// Turns five fixed levels into text and compares each with its stored file, then carves the same
// levels again with reused generators and reused graphs and expects the same text. Both tests take
// their cases from catalogue(): the name picks the file, the seed starts the random stream and the
// input describes the floor. A changed seed or input, or one draw more or fewer in the generator,
// can therefore alter a dump.
struct GoldenCase {
    std::string name;
    uint64_t seed;
    LevelGenInput input;
};

std::vector<GoldenCase> catalogue() {
    std::vector<GoldenCase> out;
    {
        LevelGenInput in = floor_input("Trod");
        in.floor_current = in.floor_max;
        in.boss = kind("king", 1, 1);
        in.items = {item("sword"), item("ring"), item("helm")};
        out.push_back({"trod_last_floor", 1, in});
    }
    {
        LevelGenInput in = floor_input("MindWarren");
        out.push_back({"mindwarren_floor", 2, in});
    }
    {
        LevelGenInput in = floor_input("obelisk");
        in.is_tower = true;
        in.enemies = {kind("guard", 1, 2), kind("mage", 1, 1), kind("hound", 2, 3)};
        out.push_back({"obelisk_tower", 3, in});
    }
    {
        LevelGenInput in = floor_input("lapis_gate");
        in.land = "void";
        in.day = 20;
        in.tint_number = 2;
        // The maker keeps no state, so a case carved many times over gets the same preta on each
        // call.
        in.make_preta = [] { return std::optional<UnitType>(kind("preta")); };
        out.push_back({"lapis_gate_day20", 4, in});
    }
    {
        LevelGenInput in = floor_input("dust");
        in.land = "dust";
        in.floor_current = 3;
        in.floor_max = 4;
        in.make_preta = [] { return std::optional<UnitType>(kind("preta")); };
        out.push_back({"dust_floor3", 5, in});
    }
    return out;
}

std::string golden_path(const std::string& name) {
    return std::string(QUELM_SOURCE_DIR) + "/tests/board/golden/level_" + name + ".txt";
}

}  // namespace

TEST(LevelGenGolden, CatalogueMatches) {
    const char* env = std::getenv("QUELM_UPDATE_GOLDEN");
    // The null test comes first because a std::string may not be built from a null pointer; any
    // value but 1 leaves the files alone.
    const bool update = env && std::string(env) == "1";
    for (const GoldenCase& c : catalogue()) {
        Console console;
        console.set_echo(false);
        Level lv(1);
        LevelGenerator gen(console);
        Rng rng(c.seed);
        gen.generate_now(lv, c.input, rng);
        const std::string got = "seed " + std::to_string(c.seed) + " " + c.input.tileset +
                                (c.input.is_tower ? " tower" : "") + "\n" + dump_level(lv, gen.plan(), gen);
        const std::string path = golden_path(c.name);
        if (update) {
            std::ofstream(path) << got;
            // Nothing is compared in this mode, so it takes a second run without the variable to
            // check the files.
            continue;
        }
        std::ifstream f(path);
        ASSERT_TRUE(f.good()) << "missing " << path << " (regenerate with QUELM_UPDATE_GOLDEN=1)";
        std::stringstream want;
        want << f.rdbuf();
        EXPECT_EQ(got, want.str()) << c.name << ": the level changed; if intended, regenerate with QUELM_UPDATE_GOLDEN=1";
    }
}

// A generator that carves floor after floor, or one handed the last one's carving graph,
// gives each floor the very level a fresh generator gives it: through towers and landings
// (other blank walls, no graph), in either order.
TEST(LevelGenGolden, FloorsCarvedAlongAnEarlierGraphAreTheSame) {
    std::vector<GoldenCase> cases = catalogue();
    {
        GoldenCase landing = cases.front();
        landing.name = "";
        landing.input.on_path = true;
        // Index 2 puts the landing between the MindWarren floor and the obelisk tower, so a
        // generator goes from floor to landing to tower, or back.
        cases.insert(cases.begin() + 2, landing);
    }
    auto dump = [](LevelGenerator& gen, const GoldenCase& c) {
        // Level and random stream are new for each dump, so the generator is the sole thing that
        // can carry anything over.
        Level lv(1);
        Rng rng(c.seed);
        gen.generate_now(lv, c.input, rng);
        return dump_level(lv, gen.plan(), gen);
    };
    Console console;
    console.set_echo(false);
    std::vector<std::string> fresh;
    for (const GoldenCase& c : cases) {
        LevelGenerator gen(console);
        fresh.push_back(dump(gen, c));
    }
    for (bool backwards : {false, true}) {
        SCOPED_TRACE(backwards ? "backwards" : "forwards");
        LevelGenerator kept(console);
        std::shared_ptr<CarvingGraph> lent;
        for (size_t k = 0; k < cases.size(); ++k) {
            // With six cases, backwards maps k = 0 to 5 and k = 5 to 0; k stays below the size, so
            // the unsigned subtraction cannot wrap.
            const size_t i = backwards ? cases.size() - 1 - k : k;
            SCOPED_TRACE(cases[i].name);
            EXPECT_EQ(dump(kept, cases[i]), fresh[i]) << "the same generator again";
            LevelGenerator next(console);
            // In the first round lent is still null, so take_carving() has to accept that; later
            // it moves on the graph that outlived the previous generator.
            next.take_carving(std::move(lent));
            EXPECT_EQ(dump(next, cases[i]), fresh[i]) << "a generator with the last one's graph";
            lent = next.give_carving();
            ASSERT_NE(lent, nullptr);
        }
    }
}
