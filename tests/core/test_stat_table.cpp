// The stat table walks a unit's trait rows from a list it found once for the unit's set:
// whatever changes the set, the unit, the table or the buffs shows in the very next answer.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/stat_mods.h"
#include "core/test_stat_mods_unit.h"

namespace quelm {
namespace {

using testing::ModsUnit;

// What a modifier of the walk below does to the set while it counts (none: nothing).
std::function<void()> g_while_counting;
int g_depth = 0;

double level_of(const StatCtx& c) { return c.L; }
double ten_levels(const StatCtx& c) { return 10 * c.L; }
double hundred(const StatCtx&) { return 100; }
double thousand_a_turn(const StatCtx& c) { return 1000 * c.d; }
double changes_the_set(const StatCtx&) {
    if (g_while_counting) g_while_counting();
    return 10000;
}
// Asks the same figure of the same unit once more, inside the walk.
double asks_again(const StatCtx& c) {
    if (g_depth > 0) return 0;
    ++g_depth;
    const double inner = StatMods::check(c.u, Stat::speed, c.env);
    --g_depth;
    return inner;
}
double twice(const StatCtx&, double v) { return 2 * v; }
double plus_level(const StatCtx& c, double v) { return v + c.L; }

StatRow row(const char* trait, StatAmount amount, const char* buff = "") {
    StatRow r;
    r.trait = trait;
    r.buff = buff;
    r.amount = amount;
    return r;
}
StatRow step_row(const char* trait, StatStep step) {
    StatRow r;
    r.trait = trait;
    r.step = step;
    return r;
}

// speed: Alpha's level, 100, Gamma's 10000, then each Haste's 1000 a turn, then ten of
// Beta's levels, then Delta asking speed again. dodge_steps: Alpha doubles, Beta adds its level.
StatTable table() {
    StatTable t;
    t.add(Stat::speed, row("Alpha", level_of));
    t.add(Stat::speed, row("", hundred));
    t.add(Stat::speed, row("Gamma", changes_the_set));
    t.add(Stat::speed, row("", thousand_a_turn, "Haste"));
    t.add(Stat::speed, row("Beta", ten_levels));
    t.add(Stat::speed, row("Delta", asks_again));
    t.add(Stat::dodge_steps, step_row("Alpha", twice));
    t.add(Stat::dodge_steps, step_row("Beta", plus_level));
    return t;
}

void hold(Unit& u, const std::string& title, double level) {
    Trait t;
    t.title = title;
    t.Level = level;
    u.trait_memory[title] = t;
}

// A unit reading `t`, holding the traits at those levels.
void set_up(ModsUnit& u, const StatTable& t, std::initializer_list<std::pair<const char*, double>> held) {
    u.env.table = &t;
    for (const auto& [title, level] : held) hold(u, title, level);
}

double speed(const ModsUnit& u) { return StatMods::check(u, Stat::speed, u.env); }

struct Change {
    const char* what;
    std::function<void(ModsUnit&, StatTable&)> apply;
    double speed, dodge_steps;  // the answers after it (dodge_steps from 5)
};

TEST(StatTable, EveryChangeShowsInTheNextAnswer) {
    // Before every change: Alpha 2 and Beta 3, one Haste of 4 turns: 2 + 100 + 4000 + 30.
    const double before_speed = 4132, before_dodge = 13;
    Trait* kept = nullptr;  // a reference taken before the first answer, written after it
    const std::vector<Change> changes = {
        {"nothing", [](ModsUnit&, StatTable&) {}, before_speed, before_dodge},
        {"a trait added", [](ModsUnit& u, StatTable&) { hold(u, "Gamma", 1); }, 14132, 13},
        {"a trait taken away", [](ModsUnit& u, StatTable&) { u.trait_memory.erase("Alpha"); }, 4130, 8},
        {"a level written through at", [](ModsUnit& u, StatTable&) { u.trait_memory.at("Beta").Level = 5; }, 4152,
         15},
        {"a level written through a reference kept from before",
         [&kept](ModsUnit&, StatTable&) { kept->Level = 7; }, 4172, 17},
        {"the set replaced", [](ModsUnit& u, StatTable&) {
             TraitMap other;
             other["Beta"] = u.trait_memory.at("Beta");
             u.trait_memory = other;
         }, 4130, 8},
        {"the set cleared", [](ModsUnit& u, StatTable&) { u.trait_memory.clear(); }, 4100, 5},
        {"a buff added", [](ModsUnit& u, StatTable&) { u.add_buff("Haste", 1); }, 5132, 13},
        {"a buff's turns changed", [](ModsUnit& u, StatTable&) { u.Buffs[0].duration = 1; }, 1132, 13},
        {"a row added to the table", [](ModsUnit&, StatTable& t) { t.add(Stat::speed, row("Alpha", hundred)); }, 4232,
         13},
    };
    for (const Change& ch : changes) {
        SCOPED_TRACE(ch.what);
        StatTable t = table();
        ModsUnit u;
        set_up(u, t, {{"Alpha", 2}, {"Beta", 3}});
        u.add_buff("Haste", 4);
        kept = &u.trait_memory.at("Beta");
        EXPECT_DOUBLE_EQ(StatMods::check(u, Stat::speed, u.env), before_speed);
        EXPECT_DOUBLE_EQ(StatMods::step(u, Stat::dodge_steps, u.env, 5), before_dodge);
        ch.apply(u, t);
        EXPECT_DOUBLE_EQ(StatMods::check(u, Stat::speed, u.env), ch.speed);
        EXPECT_DOUBLE_EQ(StatMods::step(u, Stat::dodge_steps, u.env, 5), ch.dodge_steps);
        // A copy of the unit answers for its own set, changed apart from the first.
        ModsUnit copy = u;
        hold(copy, "Alpha", 50);
        EXPECT_DOUBLE_EQ(StatMods::check(copy, Stat::speed, copy.env),
                         ch.speed - (u.trait_memory.contains("Alpha") ? u.trait_memory.at("Alpha").Level : 0) + 50);
        EXPECT_DOUBLE_EQ(StatMods::check(u, Stat::speed, u.env), ch.speed);
    }
}

TEST(StatTable, ChangesUnderTheWalkCountAsTheyHappen) {
    StatTable t = table();
    ModsUnit u;
    set_up(u, t, {{"Alpha", 2}, {"Gamma", 1}, {"Beta", 3}});
    EXPECT_DOUBLE_EQ(speed(u), 10132);
    // Gamma's modifier takes Beta away and gives Alpha 9 as it counts: Beta's row, later
    // in the walk, no longer counts; Alpha's, already counted, stays as it was.
    g_while_counting = [&u] {
        u.trait_memory.erase("Beta");
        u.trait_memory.at("Alpha").Level = 9;
    };
    EXPECT_DOUBLE_EQ(speed(u), 10102);
    g_while_counting = [&u] { hold(u, "Beta", 4); };
    EXPECT_DOUBLE_EQ(speed(u), 10149);
    g_while_counting = nullptr;
    EXPECT_DOUBLE_EQ(speed(u), 10149);
}

TEST(StatTable, AFigureAskedInsideItsOwnWalkCountsWhole) {
    StatTable t = table();
    ModsUnit u;
    set_up(u, t, {{"Alpha", 2}, {"Beta", 3}, {"Delta", 1}});
    // Delta adds the figure once more as asked inside the walk, where Delta adds nothing.
    EXPECT_DOUBLE_EQ(speed(u), 2 * 132);
    EXPECT_DOUBLE_EQ(speed(u), 2 * 132);
    u.trait_memory.erase("Alpha");
    EXPECT_DOUBLE_EQ(speed(u), 2 * 130);
}

}  // namespace
}  // namespace quelm
