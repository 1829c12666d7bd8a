#pragma once
// The shared ASCII board with the effect primitives installed on it: records pushed and
// log lines are kept for the test to read.
#include <string>
#include <vector>

#include "core/level.h"
#include "core/effect_primitives.h"
#include "core/services.h"
#include "support/board_fixture.h"

namespace quelm::testing {

struct MagicBoard {
    test::BoardFixture f;
    Level& level;
    std::vector<Action> pushed;
    std::vector<std::string> log;  // colour + text
    std::string letters;

    explicit MagicBoard(const std::vector<std::string>& rows) : f(rows), level(f.level) {
        for (const std::string& row : rows)
            for (char c : row)
                if (c == '@' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) letters += c;
    }
    test::TestUnit& unit(char c) { return f.unit(c); }
    TileRef at(int x, int y) const { return f.at(x, y); }

    void install(EffectPrimitives& m) {
        m.ports.level = [this] { return &level; };
        m.ports.push = [this](Action a) { pushed.push_back(std::move(a)); };
        m.ports.log = [this](const std::string& c, const std::string& t) { log.push_back(c + t); };
    }
    char who(UnitRef r) const {
        for (char c : letters)
            if (f.ref(c) == r) return c;
        return '-';
    }
    // "D:x" for a damage record on unit x, "E:x,y" for an animation record at tile (x, y).
    std::vector<std::string> trace() const {
        std::vector<std::string> out;
        for (const Action& a : pushed) {
            if (a.name == "magic_damage_target") out.push_back(std::string("D:") + who(a.target));
            else if (a.name == "create_effect")
                out.push_back("E:" + std::to_string(a.tile.x) + "," + std::to_string(a.tile.y));
            else out.push_back(a.name);
        }
        return out;
    }
};

inline ServicesConfig quiet_config(uint64_t seed = 99) {
    ServicesConfig c;
    c.seed = seed;
    c.headless = true;
    return c;
}

}  // namespace quelm::testing
