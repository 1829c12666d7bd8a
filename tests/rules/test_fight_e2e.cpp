// A whole fight through the engine's fight and the real routers: from the first blow to
// the corpse, read back from the log and the level lists.
#include "core/fight.h"
#include "rules/routers.h"
#include "rules_fixture.h"

namespace quelm::rules_test {
namespace {

class Fight : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        draw({"#####", "#@E.#", "#####"});
        u('@').WIL = 0;
        u('E').kind = UnitType{};
        u('E').kind->title = "rat";
        u('E').kind->lvl = 2;
        // Every roll at its top, except the armour roll (it holds) and the block roll (it fails).
        services().fight->set_roller([](int64_t, int64_t hi) { return hi == 10 ? 1 : hi; });
    }
};

TEST_F(Fight, FromTheFirstBlowToTheCorpse) {
    auto& p = u('@');
    auto& e = u('E');
    int blows = 0;
    while (!e.is_dead() && blows < 10) {
        services().fight->fight(p, e, nullptr, "Initial");
        ++blows;
    }
    ASSERT_EQ(blows, 3);  // 40 a blow against 100 life
    const std::string attack =
        "[color=#c0c0c0]You [color=#ffa050]attack[/color] the [color=#ff0000]E[/color] [color=#707070] <- Initial[/color]";
    const std::string hit =
        "[color=#c0c0c0]You [color=#ff8030]hit[/color] the [color=#ff0000]E[/color] [color=#707070] <- Attack[/color]";
    const std::string damage = "[color=#c0c0c0]You [color=#af8f50]cut[/color] the [color=#ff0000]E[/color] for "
                               "[color=#ffff50]40[/color][color=#707070] <- Hit[/color]";
    auto at = [&](const std::string& line) { return std::find(log().begin(), log().end(), line) - log().begin(); };
    ASSERT_LT(at(attack), at(hit));
    ASSERT_LT(at(hit), at(damage));
    const auto kill = at("[color=#ffb030]You kill the [color=#ff0000]E[/color]!");
    ASSERT_LT(kill, static_cast<long>(log().size()));
    EXPECT_GT(kill, at(damage));

    EXPECT_TRUE(level->Enemies.empty());
    EXPECT_EQ(level->Enemies_Dead, (std::vector<UnitRef>{e.self}));
    EXPECT_TRUE(level->tile(2, 1)->resident.is_none());
    EXPECT_EQ(e.event_killer, p.self);
    EXPECT_EQ(e.HP, -20);
    EXPECT_NE(std::find(pictures.begin(), pictures.end(), "CorpseRed@2,1"), pictures.end());
    EXPECT_EQ(xp, (std::vector<double>{2}));
    EXPECT_EQ(score("enemies_killed"), 1);
    EXPECT_EQ(score("damage_dealt"), 120);
    EXPECT_EQ(score("times_attack"), 3);
    EXPECT_EQ(std::count(invokes.calls.begin(), invokes.calls.end(), "+adjacent attack"), 3);

    // An extra attack queued on the corpse is dropped by the engine; a strike at a live
    // foe runs a whole fight again.
    auto& b = add("B", "enemy", 2, 1);  // steps onto the freed tile
    b.WIL = 0;
    kit().push(kit().strike(p, e, "Vigil"));
    kit().push(kit().strike(b, p, "Vigil"));
    drain();
    EXPECT_TRUE(std::any_of(log().begin(), log().end(), [](const std::string& l) {
        return l.find("you [color=#707070] <- Extra <- Vigil[/color]") != std::string::npos;
    }));
    EXPECT_EQ(p.HP, 60);
}

}  // namespace
}  // namespace quelm::rules_test
