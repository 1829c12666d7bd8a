#pragma once
// A table row of the player's statistics: a setup on a plain player, the figure read and
// the figure expected; shared by the board's own rows and the trait rules' rows.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "board/player.h"
#include "board/unit_test_world.h"

namespace quelm::test {

struct StatCase {
    const char* name;
    std::function<void(Player&, FakeWorld&)> setup;
    std::function<double(const Player&)> stat;
    double expected;
};

// Strength, dexterity and willpower 10, speed 8, life 100 of 100.
inline void base(Player& p) {
    p.STR = 10;
    p.DEX = 10;
    p.WIL = 10;
    p.SPEED = 8;
    p.HP = p.HP_max = 100;
}

inline void expect_stat_case(const StatCase& c, FakeWorld& w) {
    Player p(w);
    base(p);
    if (c.setup) c.setup(p, w);
    p.update_traits();
    EXPECT_DOUBLE_EQ(c.stat(p), c.expected) << c.name;
}

inline std::string stat_case_name(const ::testing::TestParamInfo<StatCase>& info) {
    std::string n;
    for (const char* s = info.param.name; *s; ++s) n += std::isalnum(static_cast<unsigned char>(*s)) ? *s : '_';
    return n;
}

}  // namespace quelm::test
