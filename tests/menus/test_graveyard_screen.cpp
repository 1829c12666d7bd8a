// The graveyard screen: the list and its tints, the shown character, deleting, the search,
// and the start of the Path of Dust.
#include "core/current_level.h"
#include "menus/graveyard.h"
#include "menus/graveyard_screen.h"
#include "records_fixture.h"
#include "test_creation_fixture.h"
#include "core/ui_state.h"

namespace quelm::testing_menus {
namespace {

using testing_records::item;
using testing_records::sheet_record;
using testing_records::trait;
using grave_view::Tint;

// Handed to description() to word the cycle, so the expected text can hold a fixed "CYCLE3". The
// cast drops the decimals std::to_string would print for a double.
std::string cycle_tag(double c) { return "CYCLE" + std::to_string(static_cast<int>(c)); }

// A graveyard entry as the run-end panel files it.
Json dead(const std::string& name, double level, const std::string& condition = "death") {
    Json s = sheet_record(name, level);
    s["score_data"]["condition"] = condition;
    // The colour markup is there on purpose: the description is expected to say plain "Rat".
    s["score_data"]["killer_name"] = "[color=#a0a0a0]Rat[/color]";
    s["score_data"]["killer_sprite"] = "Pev_Sprite/Enemies/rat.png";
    // Dead at 0 of 120. The description shows the maximum as Life, and the start test expects HP
    // to be back at 120.
    s["HP"] = 0;
    s["HP_max"] = 120;
    return Graveyard::make_entry(s, 3);
}

class GraveyardScreenTest : public MenuTest {
protected:
    // Call this before open(), since the screen takes its list from the file. Entries are keyed by
    // title_name, so two with the same name would end up as one. A failed ASSERT here leaves only
    // this function, not the test that called it.
    void lay(const std::vector<Json>& entries) {
        Json g = Json::object();
        g["EXISTS"] = !entries.empty();
        for (const Json& e : entries) g[json_str(e, "title_name", "")] = e;
        ASSERT_TRUE(Graveyard(services().console, user_dir()).saveData(g));
    }
    GraveyardScreen& open() { return show<GraveyardScreen>(make_graveyard_screen(*ctx_)); }
    Json file() {
        auto g = Graveyard(services().console, user_dir()).loadData();
        // A graveyard that cannot be loaded gives a null value, so the comparisons that follow
        // fail instead of reading an empty optional.
        return g ? *g : Json();
    }
    // One tint per entry in list order, so a test can compare the whole list at once.
    std::vector<Tint> tints(const GraveyardScreen& g) {
        std::vector<Tint> out;
        for (size_t i = 0; i < g.keys().size(); ++i) out.push_back(g.tint_of(i));
        return out;
    }
};

TEST(GraveView, DescriptionTellsWhoTheCharacterWasAndHowItEnded) {
    Json e = dead("Orlo", 7);
    // Ember belongs in the list of traits with its level, as "Ember 2". The prestige trait Anroth
    // goes beside the class in the title line instead, and is missing from that list.
    e["abilities"]["Ember"] = trait("Ember", false, "", "Fire", 2);
    e["abilities"]["Anroth"] = trait("Anroth", true, "prestige", "");
    e["weapon_main"] = item("Sword", "weapon");
    e["armor_legs"] = item("Greaves", "leg");
    // DEX differs from STR and WIL, which are both 5, so a DEX value shown under another label
    // would be noticed.
    e["DEX"] = 6;
    e["score_data"]["cycle"] = 3;
    EXPECT_EQ(grave_view::description(e, cycle_tag),
              "[color=#c0c0c0][color=#ffff50]Orlo[/color] the Stran\nAmir Anroth of Ashem\n\n"
              "[color=#ffa000]Glory 7[/color]\n\n"
              "[color=#ff8080]Life[/color] [color=#ffff50]120[/color]  [color=#20ff20]Speed[/color] "
              "[color=#ffff50]20[/color]\n\n"
              "[color=#ff7050]STR[/color] [color=#ffff50]5[/color]  [color=#50ff70]DEX[/color] "
              "[color=#ffff50]6[/color]  [color=#c050ff]WIL[/color] [color=#ffff50]5[/color]\n\n"
              "Sword\nGreaves\n\nEmber 2\n\nCYCLE3\n\n"
              "Killed by a Rat...\n\n[img]Pev_Sprite/Enemies/rat.png[/img]");

    struct Case {
        const char* condition;
        const char* ending;
    } cases[] = {
        {"victory", "CYCLE1\n\n[color=#ff3000]Victorious![/color]\n\n[img]Pev_Sprite/Environment/AstrolithExit.png[/img]"},
        {"abandon", "CYCLE1\n\n"},
    };
    for (const Case& c : cases) {
        Json v = dead("Vel", 2, c.condition);
        // Only the tail of the text is compared, because the part before it is covered above. An
        // abandoned run ends right after the cycle, with no killer named although dead() recorded
        // one.
        const std::string d = grave_view::description(v, cycle_tag);
        EXPECT_EQ(d.substr(d.size() - std::string(c.ending).size()), c.ending) << c.condition;
    }

    // Outside text shows as text and an unsafe picture is left out.
    Json odd = dead("[b]Mal[/b]", 1);
    // Without the class trait the second line falls back to "nomad of" and the god.
    odd["abilities"].erase("Amir");
    odd["God"]["name"] = "[b]Ur[/b]";
    // The path climbs out of its folder, so the picture tag must be missing altogether.
    odd["score_data"]["killer_sprite"] = "../../secret.png";
    const std::string d = grave_view::description(odd, cycle_tag);
    EXPECT_NE(d.find("[color=#ffff50]Mal[/color] the Stran\nnomad of Ur\n"), std::string::npos) << d;
    EXPECT_EQ(d.find("[img]"), std::string::npos) << d;
}

TEST(GraveView, TintAndStartLabelFollowTheEntry) {
    Json fresh = dead("A", 1);
    Json seen = fresh;
    seen["viewed"] = true;
    Json ancient = fresh;
    // The missing "loadable" key is what makes an entry ancient.
    ancient.erase("loadable");
    Json deep = seen;
    // Stored as a real number, yet the label has to read 12 without decimals.
    deep["dust"] = 12.0;
    struct Case {
        const Json* entry;
        bool active, miss;
        Tint tint;
    } cases[] = {
        {&fresh, false, false, Tint::Teal},   {&fresh, true, false, Tint::Full},   {&seen, false, false, Tint::Grey},
        {&ancient, false, false, Tint::DarkRed}, {&ancient, true, false, Tint::Full}, {&seen, true, true, Tint::SearchMiss},
    };
    // The cases fix the order of precedence: a search miss beats being active, and being active
    // beats both ancient and viewed. So the active ancient entry is Full, while the active entry
    // the search misses is SearchMiss.
    for (const Case& c : cases)
        EXPECT_EQ(grave_view::tint(*c.entry, c.active, c.miss), c.tint) << c.entry->dump() << c.active << c.miss;
    EXPECT_EQ(grave_view::start_label(&deep), "[color=#a0a0a0]Has reached [color=#a08060]Dust[/color] [color=#ffff50]12[/color]");
    EXPECT_EQ(grave_view::start_label(&fresh), "[color=#a0a0a0]Walk the [color=#a08060]Path of Dust[/color]...");
    EXPECT_EQ(grave_view::start_label(&ancient), "[color=#a08080]O ancient dead...");
    // With no entry to show, the label is the one the ancient dead get.
    EXPECT_EQ(grave_view::start_label(nullptr), "[color=#a08080]O ancient dead...");
}

TEST_F(GraveyardScreenTest, EmptyGraveyardOffersNothingButTheWayBack) {
    GraveyardScreen& g = open();
    EXPECT_EQ(g.title(), "[color=#c0c0c0]None have yet walked the path...[/color]");
    EXPECT_FALSE(g.delete_shown());
    EXPECT_FALSE(g.start_enabled());
    EXPECT_FALSE(g.figure_shown());
    // The label stays in place but is dimmed while there is nobody to send.
    EXPECT_FLOAT_EQ(g.find_as<Node>("Start/StartLabel")->opacity, 0.2f);
    // The key and the direct calls are both tried, as neither may start or delete anything when no
    // entry is selected.
    send("enter");
    EXPECT_FALSE(g.start());
    EXPECT_FALSE(g.erase());
    EXPECT_TRUE(root_.asked.empty());
    // A fresh Path of Dust waits all the same.
    ASSERT_EQ(continent_->tile_list().size(), 25u);
    const TileWorld* first = continent_->current_tile();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->data.type, "dust");
    // The path is one long tile of 1000 floors, current and selected before the player does
    // anything.
    EXPECT_EQ(first->data.floors, 1000);
    EXPECT_FALSE(first->explored);
    EXPECT_EQ(continent_->selected_tile(), first);
    // Opening the screen only prepares the map; the world's type changes to "land" when a walk
    // starts.
    EXPECT_EQ(services().world->type, "none");
}

TEST_F(GraveyardScreenTest, ViewingTurnsTealToFullThenGreyAndWritesTheFile) {
    lay({dead("Ada", 3), dead("Bel", 4), dead("Cyr", 5)});
    GraveyardScreen& g = open();
    EXPECT_EQ(g.title(), "[color=#c0c0c0]O Pilgrim, recline in thy Glory...[/color]  [color=#a0a000]3[/color] "
                         "[color=#707070]/100");
    EXPECT_EQ(g.selected(), 0u);
    // The first entry is selected on opening and counts as viewed in the file at once, but it
    // stays Full while it is active. Grey shows only after the selection has moved on.
    EXPECT_EQ(tints(g), (std::vector<Tint>{Tint::Full, Tint::Teal, Tint::Teal}));
    EXPECT_EQ(file()["Ada"]["viewed"], true);
    EXPECT_EQ(file()["Bel"]["viewed"], false);
    EXPECT_TRUE(g.figure_shown());
    EXPECT_NE(g.description().find("Ada[/color] the Stran"), std::string::npos);

    send("tab");
    EXPECT_EQ(g.selected(), 1u);
    EXPECT_EQ(tints(g), (std::vector<Tint>{Tint::Grey, Tint::Full, Tint::Teal}));
    EXPECT_EQ(file()["Bel"]["viewed"], true);
    // Pointing at an entry shows it; leaving shows the selected one again.
    auto* cyr = dynamic_cast<Button*>(g.find_descendant("Entry2"));
    ASSERT_NE(cyr, nullptr);
    // The button's handler is called directly, so the test does not depend on where the entry is
    // drawn.
    cyr->mouse_entered();
    EXPECT_EQ(g.hovered(), 2u);
    EXPECT_NE(g.description().find("Cyr[/color]"), std::string::npos);
    // The shared sheet follows the entry on show, not the selected one, and goes back to Bel when
    // the pointer leaves.
    EXPECT_EQ(services().sheet->title_name, "Cyr");
    cyr->mouse_exited();
    EXPECT_FALSE(g.hovered());
    EXPECT_NE(g.description().find("Bel[/color]"), std::string::npos);
    EXPECT_EQ(services().sheet->title_name, "Bel");
    // Cyr was only pointed at, never selected, yet it is Grey now: pointing counts as viewing.
    EXPECT_EQ(tints(g), (std::vector<Tint>{Tint::Grey, Tint::Full, Tint::Grey}));
    // Tab on the last comes round to the first.
    g.select(2);
    send("tab");
    EXPECT_EQ(g.selected(), 0u);
}

TEST_F(GraveyardScreenTest, AncientDeadCannotWalk) {
    Json old = dead("Old", 9);
    old.erase("loadable");
    // A bare record of some older game is listed all the same.
    Json husk = Json{{"title_name", "Husk"}, {"level", "high"}, {"abilities", 3}};
    lay({old, husk});
    GraveyardScreen& g = open();
    EXPECT_EQ(g.start_label(), "[color=#a08080]O ancient dead...");
    EXPECT_FALSE(g.start_enabled());
    EXPECT_EQ(tints(g), (std::vector<Tint>{Tint::Full, Tint::DarkRed}));
    g.select(1);
    // The level is text, so it reads as 1. The missing race and god leave blanks, and abilities
    // that are not an object give no class, hence "nomad".
    EXPECT_NE(g.description().find("Husk[/color] the \nnomad of \n\n[color=#ffa000]Glory 1[/color]"), std::string::npos)
        << g.description();
    EXPECT_FALSE(g.start_enabled());
    g.select(0);
    send("enter");
    EXPECT_TRUE(root_.asked.empty());
    // A walk would have set the land to "dust", so the old value shows that Enter did nothing.
    EXPECT_EQ(services().world->land, "quelm");
    g.select(0);
    g.hover(std::nullopt);
    Json st = Json::object();
    g.state(st);
    EXPECT_EQ(st["graveyard"]["start_enabled"], false);
    // The reported state carries the label without its colour tags.
    EXPECT_EQ(st["graveyard"]["start_label"], "O ancient dead...");
}

TEST_F(GraveyardScreenTest, DeleteTakesTheTargetAndSelectsTheNext) {
    lay({dead("Ada", 3), dead("Bel", 4), dead("Cyr", 5)});
    GraveyardScreen& g = open();
    g.select(2);
    ASSERT_TRUE(g.erase());
    EXPECT_EQ(Graveyard::keys(file()), (std::vector<std::string>{"Ada", "Bel"}));
    EXPECT_EQ(g.keys(), (std::vector<std::string>{"Ada", "Bel"}));
    EXPECT_EQ(g.selected(), 0u);  // the last went: the first is next
    EXPECT_TRUE(console_has("Cyr erased from choices"));
    EXPECT_NE(g.title().find("[color=#a0a000]2[/color]"), std::string::npos);
    // The grid is redone: one entry a column, then Start, Delete and Quit.
    EXPECT_EQ(g.grid()[0].size(), 1u);
    // Two entries are left, so two columns hold one button each and the third is empty.
    EXPECT_EQ(g.grid()[1].size(), 1u);
    EXPECT_TRUE(g.grid()[2].empty());
    EXPECT_EQ(g.grid().back().size(), 3u);

    // The pointed-at entry goes before the selected one.
    g.hover(1);
    // Ada at 0 is selected and Bel at 1 is pointed at, so Bel goes. The selection stays at 0, and
    // the pointer's index is cleared because nothing stands at 1 any more.
    ASSERT_TRUE(g.erase());
    EXPECT_EQ(g.keys(), std::vector<std::string>{"Ada"});
    EXPECT_EQ(g.selected(), 0u);
    EXPECT_FALSE(g.hovered());

    ASSERT_TRUE(g.erase());
    EXPECT_TRUE(g.keys().empty());
    EXPECT_FALSE(g.selected());
    EXPECT_EQ(g.title(), "[color=#c0c0c0]None have yet walked the path...[/color]");
    EXPECT_FALSE(g.delete_shown());
    EXPECT_FALSE(g.figure_shown());
    // The file has to agree with the emptied screen, otherwise the entries would return the next
    // time it opens.
    EXPECT_EQ(file()["EXISTS"], false);
    EXPECT_FALSE(g.erase());
}

TEST_F(GraveyardScreenTest, SearchDarkensTheEntriesItMisses) {
    Json other = dead("Bel", 4);
    // Only this race holds the searched letters. The colour tags around it must not keep it from
    // being found.
    other["title_race"] = "[color=#80ff80]Vashti[/color]";
    lay({dead("Ada", 3), other, dead("Cyr", 5)});
    GraveyardScreen& g = open();
    // Typed into the box, in any case.
    auto* box = dynamic_cast<TextInput*>(g.find_descendant("Search"));
    ASSERT_NE(box, nullptr);
    // Typed text reaches the box only while it has the focus.
    box->set_focused(true);
    InputEvent typed = InputEvent::make_text("VaSh");
    tree_.dispatch(typed);
    EXPECT_EQ(box->text(), "vash");
    // Ada is the selected entry and is still darkened, since a miss outranks being active. Bel
    // matches and keeps the tint of an entry not yet viewed.
    EXPECT_EQ(tints(g), (std::vector<Tint>{Tint::SearchMiss, Tint::Teal, Tint::SearchMiss}));
    // Keys typed into the box are not the screen's.
    send("escape");
    EXPECT_TRUE(root_.asked.empty());
    box->set_focused(false);
    box->set_focused(true);  // entering the box empties it
    EXPECT_EQ(box->text(), "");
    EXPECT_EQ(tints(g), (std::vector<Tint>{Tint::Full, Tint::Teal, Tint::Teal}));
    // This text is treated as no search at all. Taken literally it would match nobody and darken
    // the whole list.
    g.set_search("search...");
    EXPECT_EQ(tints(g)[2], Tint::Teal);
}

TEST_F(GraveyardScreenTest, StartWalksTheSelectedCharacterDownThePathOfDust) {
    Json bel = dead("Bel", 4);
    bel["abilities"]["Ember"] = trait("Ember", false, "", "Fire", 2);
    bel["weapon_main"] = item("Sword", "weapon");
    lay({dead("Ada", 3), bel});
    services().world->cycle = 2;
    GraveyardScreen& g = open();
    g.select(1);
    // The pointer resting on another entry does not change who walks.
    g.hover(0);
    // The sheet holds Ada at this moment, so starting has to load Bel into it again rather than
    // use what is there.
    EXPECT_EQ(services().sheet->title_name, "Ada");
    send("enter");
    EXPECT_EQ(root_.asked, std::vector<std::string>{"game"});
    // The screen is shut off once the walk is asked for, which is why start() and quit() are
    // refused at the end of the test.
    EXPECT_TRUE(g.scene_disabled());
    const PlayerSheet& sh = *services().sheet;
    EXPECT_EQ(sh.title_name, "Bel");
    EXPECT_EQ(sh.level, 4);
    EXPECT_EQ(sh.HP, 120);  // full life again
    EXPECT_TRUE(sh.bag.empty());
    ASSERT_TRUE(sh.weapon_main);
    EXPECT_EQ(sh.weapon_main->title, "Sword");
    EXPECT_TRUE(sh.abilities.count("Ember"));
    EXPECT_EQ(json_str(sh.score_data, "condition", ""), "death");  // the run goes on with its record
    // Remembers who walks, so that the screen can select the same character on the way back, as
    // the next test expects.
    EXPECT_EQ(services().ui->selected_maqbara, "Bel");
    const WorldState& w = *services().world;
    EXPECT_EQ(w.land, "dust");
    EXPECT_EQ(w.day, 0);
    EXPECT_EQ(w.type, "land");
    EXPECT_EQ(w.Floor_Current, 1);
    EXPECT_EQ(w.tileset.title, "dust");
    // The saved run is not touched.
    EXPECT_FALSE(file_exists(save_path()));
    EXPECT_FALSE(g.start());
    EXPECT_FALSE(g.quit());
    // Three tries to leave, one request: a second would ask for another scene while the first
    // change is under way.
    EXPECT_EQ(root_.asked.size(), 1u);
}

TEST_F(GraveyardScreenTest, BackFromTheDustTheWalkerIsSelectedWithItsDepth) {
    lay({dead("Ada", 3), dead("Bel", 4)});
    Graveyard gy(services().console, user_dir());
    ASSERT_TRUE(gy.dust_key("Bel", 9));
    // The shallower second walk must not lower the 9, which the label shows below.
    ASSERT_TRUE(gy.dust_key("Bel", 4));
    // The name is set before the screen opens, and it takes the place of the usual first entry as
    // the selection.
    services().ui->selected_maqbara = "Bel";
    GraveyardScreen& g = open();
    EXPECT_EQ(g.selected(), 1u);
    EXPECT_EQ(g.start_label(), "[color=#a0a0a0]Has reached [color=#a08060]Dust[/color] [color=#ffff50]9[/color]");
    EXPECT_TRUE(g.start_enabled());
}

TEST_F(GraveyardScreenTest, QuitEmptiesTheMapAndLeavesOnce) {
    lay({dead("Ada", 3)});
    GraveyardScreen& g = open();
    // Escape is sent twice, but only the first may ask for the next scene.
    send("escape");
    send("escape");
    EXPECT_EQ(root_.asked, std::vector<std::string>{"first"});
    // The path laid out on opening is taken away again, so the next screen finds no tiles left
    // from it.
    EXPECT_TRUE(continent_->tile_list().empty());
    EXPECT_EQ(services().world->type, "none");
    EXPECT_FALSE(g.start());
}

}  // namespace
}  // namespace quelm::testing_menus
