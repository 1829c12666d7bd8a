// The bestiary: which kinds it lists (in full and as a sighting from the map), the realm
// phrase, the stats with their cycle marks, the abilities of the kind shown, the tints
// and the way back.
#include "board/tile_world.h"
#include "core/current_level.h"
#include "core/text.h"
#include "menus/bestiary_screen.h"
#include "compendium_fixture.h"
#include "core/ui_state.h"

namespace quelm::testing_menus {
namespace {

// Opens the bestiary in its two modes and compares lists, texts and selection with the enemy
// table. Opened from "start" it shows the full list; opened from "game" it shows a sighting read
// from the continent, which lay_map() must have prepared beforehand. The kind to select travels
// through services().ui->bestiary_selected, which the sighting reads and the full list resets. The
// phrase and stats builders in beast_view are tested on their own, without a screen.
class BestiaryTest : public CompendiumTest {
protected:
    BestiaryScreen& open(const std::string& from) {
        return show<BestiaryScreen>(make_bestiary_screen(*ctx_, all_screens(), from));
    }
    // Keeps the order of the entries, so a comparison checks the sorting as well as the choice of
    // kinds.
    std::vector<std::string> titles(const BestiaryScreen& b) {
        std::vector<std::string> out;
        for (const CompendiumEntry& e : b.entries()) out.push_back(e.title);
        return out;
    }
    // The title must be in the enemy table: the result of the lookup is dereferenced without a
    // test.
    const UnitType& kind(const std::string& title) { return *services().tables->enemy_table.enemy_data.find(title); }
    // A map with the player on column 1; column 2 holds `next`, column 3 `ahead`, and the
    // explored row 5 of column 2 holds `explored`.
    void lay_map(const std::vector<std::string>& next, const std::string& boss, const std::string& ahead,
                 const std::string& explored) {
        Services& s = services();
        // A failed ASSERT here returns from lay_map() only; the calling test goes on with an
        // unfinished map.
        ASSERT_TRUE(continent_->generate("quelm", s.rng));
        ASSERT_TRUE(continent_->set_current_at(1, 3));
        // Clears whatever the generator placed, so that a sighting can hold nothing but the kinds
        // added below.
        for (int x = 1; x <= 16; ++x)
            for (int y = 1; y <= 5; ++y)
                if (TileWorld* t = continent_->tile_at(x, y)) {
                    t->enemies.clear();
                    t->boss.reset();
                    if (x == 2) {
                        // Row 5 becomes desert and row 4 ocean. Any other ocean tile of the column
                        // turns to desert, so rows 1 to 3 are sure to be land and their kinds
                        // count.
                        t->data.type = y == 5 ? "desert" : y == 4 ? "ocean" : t->data.type == "ocean" ? "desert" : t->data.type;
                        t->explored = y == 5;
                    }
                }
        TileWorld* a = continent_->tile_at(2, 3);
        for (const std::string& n : next) a->enemies.push_back(kind(n));
        // Two rows above the player's row 3, so a listed boss shows that the whole next column is
        // searched and not just the nearest tile.
        if (!boss.empty()) continent_->tile_at(2, 1)->boss = kind(boss);
        continent_->tile_at(2, 4)->enemies.push_back(kind("wisp"));  // ocean: not a next tile
        if (!ahead.empty()) continent_->tile_at(3, 3)->enemies.push_back(kind(ahead));
        if (!explored.empty()) continent_->tile_at(2, 5)->enemies.push_back(kind(explored));
    }
};

TEST_F(BestiaryTest, TheFullListSkipsTierZeroAndForgetsAnEarlierSighting) {
    // Set before opening, because the reset to "none" happens while the full list is built.
    services().ui->bestiary_selected = "lich";
    BestiaryScreen& b = open("start");
    EXPECT_EQ(services().ui->bestiary_selected, "none");
    EXPECT_FALSE(b.sighting());
    EXPECT_EQ(b.header(), beast_view::kHeader);
    const std::vector<std::string> t = titles(b);
    // One less than the table, as dustling is its only kind of tier zero.
    ASSERT_EQ(t.size(), services().tables->enemy_table.enemy_data.size() - 1);
    EXPECT_EQ(std::count(t.begin(), t.end(), "dustling"), 0);
    EXPECT_EQ(t.front(), "rat");
    EXPECT_EQ(b.selected(), 0u);
    // Rows of eleven.
    EXPECT_EQ(b.entries()[10].index_x, 10);
    // Entry i stands in column i % 11 and row i / 11, so entry 11 starts the second row, 32 lower.
    EXPECT_EQ(b.entries()[11].index_x, 0);
    EXPECT_FLOAT_EQ(b.entries()[11].at.y, 32.0f);
    // Eleven entry columns and the one with Quit.
    EXPECT_EQ(b.grid().size(), 12u);
    EXPECT_EQ(b.grid().back().front()->name, "Quit");
    EXPECT_EQ(b.portrait(), kind("rat").sprite);
}

TEST_F(BestiaryTest, TheSightingListsOnlyWhatStandsOnTheNextTiles) {
    // Bandit is placed before jackal, yet jackal must come first in the list: the order is not
    // that of the tile.
    lay_map({"bandit", "dustling", "jackal"}, "banditlord", "lich", "ghoul");
    services().ui->bestiary_selected = "jackal";
    BestiaryScreen& b = open("game");
    EXPECT_TRUE(b.sighting());
    EXPECT_EQ(b.header(), beast_view::kSightingHeader);
    // Table order; the boss counts, tier 0, the tile ahead, the explored one and the sea do not.
    EXPECT_EQ(titles(b), (std::vector<std::string>{"jackal", "bandit", "banditlord"}));
    EXPECT_EQ(b.selected(), 0u);
    EXPECT_EQ(b.grid().size(), 4u);
    EXPECT_EQ(services().ui->bestiary_selected, "jackal");

    // The jackal stands at index 0, where a default selection would land too. The banditlord at
    // index 2 proves that the remembered title is looked up.
    services().ui->bestiary_selected = "banditlord";
    BestiaryScreen& again = open("game");
    ASSERT_TRUE(again.selected());
    EXPECT_EQ(again.entries()[*again.selected()].title, "banditlord");
    EXPECT_EQ(again.marker_at().x, again.entries()[2].at.x);
    EXPECT_TRUE(again.quit());
    EXPECT_EQ(root_.asked, std::vector<std::string>{"game"});
}

TEST_F(BestiaryTest, NothingSightedWritesNoDetail) {
    // The lich stands on column 3, too far ahead to be sighted, so the remembered title matches no
    // entry either.
    lay_map({}, "", "lich", "");
    services().ui->bestiary_selected = "lich";
    BestiaryScreen& b = open("game");
    EXPECT_TRUE(b.entries().empty());
    EXPECT_FALSE(b.selected());
    EXPECT_EQ(b.detail(), "");
    EXPECT_EQ(b.marker_at().x, 0.0f);
    // Quit keeps its column even when there are no entries.
    EXPECT_EQ(b.grid().size(), 1u);
    b.cycle_selection();  // nothing to cycle
    frames(20);
    EXPECT_FALSE(b.selected());
}

TEST_F(BestiaryTest, RealmPhrases) {
    struct Case {
        // A double, since tiers between whole numbers exist: 2.5 has a realm of its own.
        double tier;
        // Chooses the wording and can change the realm too: at tier 5 a boss rules the astrolith,
        // while a common kind wanders the void.
        bool boss;
        const char* plain;
    } cases[] = {
        {3, true, "...inhabits the red tower"},
        {5, true, "...rules the astrolith"},
        {2, false, "...wanders the middle lands"},
        {1, false, "...wanders the early lands"},
        {5, false, "...wanders the void"},
        {4, true, "...inhabits the obelisk"},
        {7, false, "...wanders the blood-void"},
        {11, true, "...rules the hollow bell"},
        {99, true, "hollow bell"},
        {99, false, "hollow bell"},
        {12, false, "...wanders the "},
        {2.5, true, "...inhabits the violet tower"},
    };
    // Compared without markup; the colours are checked once, after the loop. Tier 12 has no realm
    // name, and its phrase simply ends after "the ".
    for (const Case& c : cases)
        EXPECT_EQ(textstrip::strip_bbcode(beast_view::realm_phrase(c.tier, c.boss)), c.plain) << c.tier << c.boss;
    EXPECT_EQ(beast_view::realm_phrase(1, false), "[color=#707070]...wanders the [color=#00ff70]early[/color] lands");
}

TEST_F(BestiaryTest, StatsCarryTheCycleMarkOnTheirOwnLines) {
    // A copy with every shown value set, so the expected text does not depend on the bandit's own
    // numbers.
    UnitType k = kind("bandit");
    k.hp = 80;
    k.speed = 14;
    k.speedmin = 3;
    k.range_attack = 1;
    k.dmgtype = "slash";
    // The first number of the pair is shown times ten: 8.1 gives 81, and likewise 8.4 damage gives
    // 84 and 4 dodge gives 40.
    k.accuracy = {8.1, 10};
    k.damage = {8.4, 10};
    k.dodge = {4, 10};
    // Block is the third number, 7, shown without scaling.
    k.deflect = {2, 10, 7};
    k.arm = 6;
    // "hit" marks the Damage line and "block" the Block line; Accuracy stays unmarked.
    k.cycle = {"hit", "block"};
    k.resist = {{"fire", 25}, {"ice", -10}, {"slash", 0}};
    const std::string mark = " [color=#af40af]+ cycle[/color]";
    const std::string s = beast_view::stats(k);
    EXPECT_EQ(s, "[color=#c0c0c0]     [color=#ff8080]80[/color] Life"
                 "\n     [color=#20ff20]14[/color] Speed, 3 min"
                 "\n     [color=#b0b0b0]1[/color] range, " + translate::damage_type("slash") + " damage"
                 "\n     [color=#ffa050]81[/color] Accuracy"
                 "\n     [color=#ff8030]84[/color] Damage" + mark +
                 "\n     [color=#50ffff]40[/color] Dodge"
                 "\n     [color=#5050ff]7[/color] Block" + mark +
                 "\n     [color=#5050ff]6[/color] Armor"
                 "\n\n[color=#707070]Resists:[/color]\n\n"
                 "     [color=#50ff50]25% [/color]" + translate::damage_type("fire") + "\n"
                 "     [color=#ff5050]-10% [/color]" + translate::damage_type("ice") + "\n");
    // A short block list shows 0 rather than reading past its end.
    k.deflect = {2};
    k.cycle = {};
    // The line break directly after the label also proves that the mark is gone.
    EXPECT_NE(beast_view::stats(k).find("[color=#5050ff]0[/color] Block\n"), std::string::npos);
    EXPECT_EQ(beast_view::stats(k).find("+ cycle"), std::string::npos);
    // No resistance, no empty heading.
    k.resist = {{"fire", 0}};
    EXPECT_EQ(beast_view::stats(k).find("Resists:"), std::string::npos);
}

TEST_F(BestiaryTest, AbilitiesFollowTheKindShownAndAreReadAfterSelectingIt) {
    BestiaryScreen& b = open("start");
    const size_t ghoul = at(b, "ghoul");
    EXPECT_TRUE(b.shown_abilities().empty());  // the rat has none
    EXPECT_EQ(b.grid().back().size(), 1u);
    // Hovering shows the ghoul's abilities while the rat stays selected, which is why they vanish
    // again when the pointer leaves.
    b.hover(ghoul);
    ASSERT_EQ(b.shown_abilities().size(), 1u);
    EXPECT_EQ(b.shown_abilities()[0].title, "stationary");
    EXPECT_EQ(b.grid().back().size(), 2u);  // Quit, then the ability
    EXPECT_EQ(b.detail(), beast_view::description(kind("ghoul")));
    // Off the ghoul onto its ability: the rat's (none) come back.
    b.hover(std::nullopt);
    EXPECT_TRUE(b.shown_abilities().empty());
    EXPECT_EQ(b.selected(), 0u);

    // With the ghoul selected its ability buttons outlast the hover, so the pointer can reach
    // them.
    b.select(ghoul);
    frames(1);
    b.hover_ability(0);
    const Trait& st = *services().tables->generic_table.trait_data.find("stationary");
    // A unit's ability is described by Description_Unit, not by the Description used for items.
    EXPECT_EQ(b.detail(), "[color=#c0c0c0]" + st.Name + "\n\n" + st.Description_Unit);
    EXPECT_EQ(b.stats_text(), "");
    EXPECT_EQ(b.ability_picture(), st.sprite);
    EXPECT_EQ(b.portrait(), kind("ghoul").sprite);
    EXPECT_EQ(b.shown_abilities().size(), 1u);  // the buttons stay
    // Leaving it from its own handler rebuilds the buttons safely.
    Button* ab = button("Ability0");
    ASSERT_TRUE(ab);
    // Called directly, as if the pointer had left. The button is not touched after this, since it
    // may be replaced.
    ab->on_exit();
    frames(1);
    EXPECT_EQ(b.detail(), beast_view::description(kind("ghoul")));
    EXPECT_EQ(b.ability_picture(), "");
    EXPECT_EQ(b.shown_abilities().size(), 1u);
}

TEST_F(BestiaryTest, TintsTabAndALeaveAskedOnce) {
    BestiaryScreen& b = open("start");
    const size_t n = b.entries().size();
    // Both the selected entry 0 and the hovered entry 3 stay bright; the rest go to half.
    b.hover(3);
    EXPECT_EQ(b.tint_of(0), Tint3{});
    EXPECT_EQ(b.tint_of(3), Tint3{});
    EXPECT_EQ(b.tint_of(1), (Tint3{0.5f, 0.5f, 0.5f}));
    b.hover(std::nullopt);
    b.select(n - 1);
    send("tab");
    EXPECT_EQ(b.selected(), 0u);
    send("escape");
    send("escape");
    EXPECT_TRUE(b.scene_disabled());
    EXPECT_EQ(root_.asked, std::vector<std::string>{"start"});
    // Once the screen is disabled a further quit is refused, where the first one returns true.
    EXPECT_FALSE(b.quit());
}

}  // namespace
}  // namespace quelm::testing_menus
