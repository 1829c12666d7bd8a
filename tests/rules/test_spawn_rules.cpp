// Units entering a level: the cycle's amplification of enemies, the boss and preta
// pop-ups, the "gilded" charges and the retinues.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <span>

#include "board/names.h"
#include "core/text.h"
#include "spawn_fixture.h"

namespace quelm::rules_test {
namespace {

// The board, kinds, queue and log come from the fixture. Its tests let units in with enter, which
// leaves the consequences queued, then either read the queue as it stands or call drain so that
// the queued effects run.
class SpawnRules : public BoardUnitsTest {};

// Counts lines, not occurrences: a line holding the text twice still adds one.
size_t lines_with(std::span<const std::string> log, const std::string& part) {
    return static_cast<size_t>(std::count_if(log.begin(), log.end(), [&](const std::string& l) {
        return l.find(part) != std::string::npos;
    }));
}

// Every amount one roll r from m_min to m (a zero roll pushes nothing) can give.
std::set<int64_t> possible(int64_t m, const std::function<double(int64_t)>& amount) {
    // The lowest roll is half of m rounded down, so m = 12 gives the rolls 6 to 12, m = 55 gives
    // 27 to 55, and m = 1 gives 0 and 1, of which only 1 is kept. Amounts pass through whole, as
    // the set is compared with integers.
    std::set<int64_t> out;
    for (int64_t r = m / 2; r <= m; ++r)
        if (r > 0) out.insert(whole(amount(r)));
    return out;
}

// Rolls are random, so no exact bonus can be expected. Each case instead lists every bonus its m
// allows and checks that each of 25 enemies lands in that set, then that the rolls differ between
// enemies.
TEST_F(SpawnRules, AmplificationStaysWithinTheBoundsOfTheCycle) {
    struct Case {
        std::string what;
        int cycle;
        int64_t day;
        std::string land;
        int64_t floor;
        bool boss;
        int64_t m;  // 0: no amplification at all
    };
    const std::vector<Case> cases = {
        {"cycle 8, day 1, a common enemy", 8, 1, "quelm", 1, false, 12},
        {"cycle 8, day 1, a boss", 8, 1, "quelm", 1, true, 12},
        {"cycle 17, day 3, a common enemy", 17, 3, "quelm", 2, false, 55},
        {"cycle 8 on the first day", 8, 0, "quelm", 1, false, 0},
        {"cycle 1, day 5", 1, 5, "quelm", 1, true, 0},
        {"Path of Dust, floor 1, day 0", 1, 0, "dust", 1, false, 1},
        {"Path of Dust, floor 3, a boss", 1, 0, "dust", 3, true, 9},
    };
    for (const Case& c : cases) {
        in_cycle(c.cycle, c.day, c.land, c.floor);
        UnitType k = kind("hobgoblin");  // life and hits are what its cycle raises
        k.hp = 1000;
        k.boss = c.boss;
        // Replacing the list keeps the kind's own abilities from adding to the figures measured
        // below.
        k.abilities = {"none"};
        const double base_damage = k.damage[0];
        std::set<int64_t> lives, damages;
        for (int i = 0; i < 25; ++i) {
            // The log is emptied for each enemy, so the line count further down belongs to this
            // one alone.
            services().messages->clear();
            // Fourteen enemies fill row 1 and the other eleven go to row 2, so no two share a
            // square.
            Enemy& e = enter(k, 1 + i % 14, 1 + i / 14);
            // These must be read between enter and drain: the bonuses are still queued here, and
            // after the drain the starting figures are gone.
            const double hp0 = e.HP_max, dmg0 = e.damage;
            drain();
            // Bonuses are whole numbers added to real-valued figures: round the difference.
            const int64_t life = std::llround(e.HP_max - hp0), hit = std::llround(e.damage - dmg0);
            // The bonus has to lift current life together with its maximum, or an amplified enemy
            // would arrive wounded.
            EXPECT_EQ(e.HP, e.HP_max) << c.what;
            if (c.m == 0) {
                EXPECT_EQ(life, 0) << c.what;
                EXPECT_EQ(hit, 0) << c.what;
                EXPECT_EQ(lines_with(log(), "<- Amplification"), 0u) << c.what;
                continue;
            }
            // Above this cap a common enemy gains 200 per point of the roll instead of its full
            // life. In cycle 8 with 1000 life, a roll of 8 gives 8000, still at the cap, while a
            // roll of 9 gives 8000 + 1800 = 9800. A boss skips the cap and gets 9000 for that 9.
            const double cap = c.cycle * 1000.0;
            const auto life_ok = possible(c.m, [&](int64_t r) {
                const double a = k.hp * static_cast<double>(r);
                return !c.boss && a > cap ? cap + 200.0 * static_cast<double>(r) : a;
            });
            // The hit has a fixed bend at 100 that holds for bosses too. Once base damage times
            // the roll passes 100, a roll of 12 gives 100 + 60 = 160.
            const auto hit_ok = possible(c.m, [&](int64_t r) {
                const double a = base_damage * static_cast<double>(r);
                return a > 100 ? 100 + 5.0 * static_cast<double>(r) : a;
            });
            // A zero roll (m = 1 on the dust) raises nothing and logs nothing.
            if (life != 0) {
                EXPECT_TRUE(life_ok.count(life)) << c.what << ": life +" << life;
            }
            if (hit != 0) {
                EXPECT_TRUE(hit_ok.count(hit)) << c.what << ": hit +" << hit;
            }
            // From m = 2 on the lowest roll is at least 1, so both figures must rise.
            if (c.m > 1) {
                EXPECT_TRUE(life != 0 && hit != 0) << c.what;
            }
            // One line is due for each figure that rose, so the total is 0, 1 or 2. Adding the two
            // conditions also covers m = 1, where one may rise without the other.
            EXPECT_EQ(lines_with(log(), "<- Amplification"), size_t(life != 0) + size_t(hit != 0)) << c.what;
            lives.insert(life);
            damages.insert(hit);
        }
        if (c.m > 1) {
            EXPECT_GT(lives.size(), 1u) << c.what << ": every enemy rolled the same";
        }
        new_board();
    }
}

// The size of the bonus is random, so the match stops at the plus sign and compares only the
// beginning of the line. Exactly one line may name the life bonus.
TEST_F(SpawnRules, TheLogNamesTheAmplification) {
    in_cycle(8, 1);
    Enemy& e = enter(kind("hobgoblin"), 3, 3);
    drain();
    const std::string life = "[color=#707070]" + e.get_name_color() +
                             " [color=#ff8080]Life[/color] rises![color=#707070] <- Amplification +";
    EXPECT_EQ(std::count_if(log().begin(), log().end(), [&](const std::string& l) { return l.starts_with(life); }), 1)
        << testing::PrintToString(log());
}

// The pop-ups are only read from the queue and never drained. New effects go to the front, so for
// the boss that is also a preta, the intro pushed first stands last in the expected list.
TEST_F(SpawnRules, BossesAndPretasAnnounceThemselvesOutsideThePathOfDust) {
    PretaMaker maker(services().rng, translate::damage_type_to_projectile_art);
    UnitType preta = maker.compose_preta(kind("mud_golem"), 1);
    UnitType boss_preta = preta;
    boss_preta.boss = true;
    struct Case {
        std::string what;
        UnitType kind;
        std::string side, land;
        std::vector<std::string> shown;  // the pop-up records, front of the queue first
    };
    const std::vector<Case> cases = {
        {"a boss", kind("rat_king"), "enemy", "quelm", {"display_intro rat_king intro"}},
        {"a preta", preta, "enemy", "quelm", {"display_generic " + preta.title + " preta"}},
        {"a boss that is a preta: intro first, then the preta", boss_preta, "enemy", "void",
         {"display_generic " + preta.title + " preta", "display_intro " + preta.title + " intro"}},
        {"a boss on the Path of Dust", kind("rat_king"), "enemy", "dust", {}},
        {"a preta on the Path of Dust", preta, "enemy", "dust", {}},
        {"an allied boss", kind("rat_king"), "ally", "quelm", {}},
        {"a common enemy", kind("hobgoblin"), "enemy", "quelm", {}},
    };
    int x = 1;
    for (const Case& c : cases) {
        in_cycle(1, 0, c.land);
        // Nothing drains the previous case's effects, so they are dropped here or they would count
        // for this one.
        services().engine->queue_effects.clear();
        enter(c.kind, x++, 2, c.side);
        std::vector<std::string> shown;
        for (const std::string& q : queued())
            if (q.starts_with("display_")) shown.push_back(q);
        EXPECT_EQ(shown, c.shown) << c.what;
    }
}

// The side makes no difference: four allies and one enemy give five refills, and the hobgoblin
// adds none.
TEST_F(SpawnRules, EveryGildedDeadRefillsTheGildedCharges) {
    const UnitType gilded = kind("gilded_dead");
    ASSERT_EQ(gilded.name, "Gilded Dead");
    for (int i = 0; i < 4; ++i) enter(gilded, 2 + i, 4, "ally");
    enter(gilded, 8, 4, "enemy");
    enter(kind("hobgoblin"), 9, 4, "enemy");
    EXPECT_EQ(std::count(invokes.calls.begin(), invokes.calls.end(), "+gilded"), 5);
}

TEST_F(SpawnRules, RetinuesJoinTheirCallersSide) {
    in_cycle(1, 0);
    enter(kind("rat_king"), 7, 5, "ally");
    drain();
    // The summons run during the drain, so the rats can be counted only after it.
    EXPECT_EQ(count_units(level->Allies, "ratman_phalangite"), 5u);
    EXPECT_EQ(count_units(level->Enemies, "ratman_phalangite"), 0u);
    EXPECT_GE(lines_with(log(), "summons a "), 5u);

    // Two hobgoblins for the gang, then the trait's base in hounds; the newcomers are
    // enemies amplified like any other once the cycle calls for it.
    in_cycle(8, 2);
    Enemy& chief = enter(kind("hob_chieftain"), 12, 7);
    drain();
    EXPECT_EQ(count_units(level->Enemies, "hobgoblin"), 2u);
    // The hound count is compared with the trait table, so changing the base there needs no change
    // here.
    const Trait* pack = services().tables->generic_table.trait_data.find("Packmaster");
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(count_units(level->Enemies, "hound"), static_cast<size_t>(pack->base));
    for (UnitRef r : level->Enemies) {
        // The chief is left out because only the newcomers are under test.
        const Unit* u = level->get(r);
        if (u != &chief) {
            EXPECT_TRUE(u->type()->has_ability("Amplification")) << u->type()->title;
        }
    }
}

// Every kind's retinue, as the spawn event calls it; none leads back to its caller, or a
// floor would fill with callers calling callers.
TEST_F(SpawnRules, NoRetinueCallsItsCallerBack) {
    const DataTables& t = *services().tables;
    std::map<std::string, std::set<std::string>> calls;  // kind -> kinds it calls
    for (const std::string& key : t.enemy_table.enemy_data.keys()) {
        services().engine->queue_effects.clear();
        // The probe never joins a level. It carries just the kind's abilities that have a trait
        // entry, which is enough for the spawn event to queue the summons read below.
        RuleUnit probe;
        probe.object_type = "enemy";
        probe.services = &services();
        for (const std::string& a : t.enemy(key)->abilities)
            if (const Trait* tr = t.generic_table.trait_data.find(a)) probe.trait_memory[a] = *tr;
        events->spawn(probe, "enemy");
        for (const Action& a : services().engine->queue_effects)
            if (a.name == "summon" && a.summon_type) calls[key].insert(a.summon_type->title);
    }
    // Without this floor, a probe that triggered nothing would leave an empty graph and the walk
    // would pass without checking anything.
    EXPECT_GE(calls.size(), 20u) << "the retinues of the bosses and their courts";
    std::map<std::string, int> state;  // 1 on the current path, 2 done
    std::vector<std::string> path;
    // Depth-first walk in which meeting a kind still marked 1 means a loop. If A calls B and B
    // calls A, visiting A, then B, then A again finds state 1 and fails with the path A, B. A
    // failed assertion leaves only the current call, and the callers carry on.
    std::function<void(const std::string&)> visit = [&](const std::string& key) {
        if (state[key] == 2) return;
        ASSERT_NE(state[key], 1) << "retinue cycle through " << testing::PrintToString(path) << " back to " << key;
        state[key] = 1;
        path.push_back(key);
        for (const std::string& next : calls[key]) visit(next);
        path.pop_back();
        state[key] = 2;
    };
    // visit may add empty entries through calls[key] while this loop runs. That works because
    // inserting into a std::map leaves iterators and references valid.
    for (const auto& [key, called] : calls) visit(key);
}

// The rows of the retinue table on a bare unit: counts, order, the trait's base.
class RetinueRows : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        draw({"@...", "..E.", "...."});
    }
    // Writes each queued summon as side, title and message, so that a whole retinue compares as
    // one list.
    std::vector<std::string> summons() {
        std::vector<std::string> out;
        for (const Action& a : services().engine->queue_effects)
            if (a.name == "summon") out.push_back(a.alliance + " " + a.summon_type->title + " <- " + a.msg);
        std::reverse(out.begin(), out.end());  // in the order they were pushed
        return out;
    }
};

TEST_F(RetinueRows, EachTraitQueuesItsKindsInOrder) {
    struct Case {
        std::string trait;
        double base;
        std::string side;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"SummonGranga", 0, "enemy", {"enemy GrangaGutSpiller <- G", "enemy GrangaRadiant <- G"}},
        {"SummonCrestGuard", 0, "ally", {"ally FeyBlueCrest <- G", "ally FeyRedCrest <- G"}},
        {"VariOkopod", 0, "enemy", {"enemy okopod <- G", "enemy okopod <- G", "enemy okopod <- G"}},
        {"Packmaster", 2, "enemy", {"enemy hound <- G", "enemy hound <- G"}},
        {"Packmaster", 0, "enemy", {}},
        {"Slaghmaster", 1, "ally", {"ally slagh_skirmisher <- G"}},
        {"Trample", 0, "enemy", {}},
    };
    for (const Case& c : cases) {
        RuleUnit& e = u('E');
        // One unit serves all the cases, so the previous trait has to go before the next is added.
        e.trait_memory.clear();
        e.add_trait(c.trait, 1, "G");
        // The base is set after add_trait, which creates the entry. For Packmaster it is the
        // number of hounds: 2 queues two and 0 queues none, while VariOkopod calls three with a
        // base of 0.
        e.trait_memory[c.trait].base = c.base;
        e.object_type = c.side;
        services().engine->queue_effects.clear();
        events->spawn(e, c.side);
        EXPECT_EQ(summons(), c.expected) << c.trait << " base " << c.base;
    }
}

}  // namespace
}  // namespace quelm::rules_test
