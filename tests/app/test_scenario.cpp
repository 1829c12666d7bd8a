// The --scenario fixtures of tests/scenarios, played by the built game with their scripts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/json_util.h"
#include "support/game_binary.h"

namespace quelm {
namespace {

namespace fs = std::filesystem;

// The path leads into the source tree, not the build or the scratch directory, so the tests need
// the checkout in place when they run and must not write there.
std::string fixture(const std::string& file) { return join_path(QUELM_SOURCE_DIR, "tests/scenarios/" + file); }

// A file that cannot be read and a text that does not parse both give a default Json, with no
// message here. The failure then surfaces in the caller's own checks, which is why many of them
// print the game's output or the whole dump beside the value.
Json read_json(const std::string& path) {
    auto text = read_text_file(path);
    if (!text) return Json();
    JsonParse p = parse_json(*text, path);
    return p.value ? *p.value : Json();
}

// The line must match from end to end: "Vanquished" does not find "Vanquished!". Where only a part
// of the line is known, lines_with below counts by substring instead.
bool has_line(const std::vector<std::string>& log, const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
}

// Each test drives the real binary in a process of its own and sees nothing but what that process
// leaves behind: the exit code and output in GameRun, and the files its script wrote under dir.
// The usual order is therefore play, then a check of the exit code, then state and log, since the
// files only exist once the game has run its script.
struct Scenario : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        // A directory left under the same name by a run that did not reach TearDown is emptied
        // first. Otherwise its old state files could be read as if this run had written them.
        dir = fs::temp_directory_path() / test::test_dir_name("quelm_scenario_");
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    // The profiles the games wrote go too, because play keeps them under dir/RUN/user.
    void TearDown() override { fs::remove_all(dir); }

    // Plays tests/scenarios/NAME.json with NAME.txt; the script writes into dir/RUN.
    test::GameRun play(const std::string& name, const std::string& run = "run", const std::string& more = "") const {
        // RUN chooses the profile as well as the output place, since "--user-dir user" is relative
        // to it. Two plays under different names start apart from each other, while a second game
        // in the same directory goes on with the profile the first one left.
        fs::create_directories(dir / run);
        // MORE comes last on the command line and can carry further options, such as "--seed 1".
        return test::run_game_binary("--headless --user-dir user --scenario " + fixture(name + ".json") + " --script " +
                                         fixture(name + ".txt") + " " + more,
                                     (dir / run).string());
    }
    // FILE is the name the script gave to its "state" command. When the script stopped before that
    // command, the result is the default Json of read_json, so the exit code is worth checking
    // before any state.
    Json state(const std::string& file, const std::string& run = "run") const {
        return read_json((dir / run / file).string());
    }
    // The script has to write log.txt itself with its "log" command, and the lines end where that
    // command stood: what the game says later is not in it. Without the file the result is an
    // empty list, not an error.
    std::vector<std::string> log(const std::string& run = "run") const {
        std::vector<std::string> lines;
        std::ifstream in(dir / run / "log.txt");
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before its path is handed to a game process. The returned path includes dir, so it also
    // holds for a game that runs in another working directory.
    std::string write(const std::string& file, const std::string& text) const {
        std::ofstream(dir / file) << text;
        return (dir / file).string();
    }
};

// The board as the fixture writes it, in the same form as "tiles" in a state dump, so the two can
// be compared directly to tell a board from the fixture from a generated one.
Json fixture_rows(const std::string& name) { return read_json(fixture(name + ".json"))["board"]["rows"]; }

// The script dumps the state before and after the fight. The first dump shows that the fixture's
// values arrived, the second what the fight made of them.
TEST_F(Scenario, AFightEndsInTheDeathOfTheEnemy) {
    test::GameRun r = play("fight");
    ASSERT_EQ(r.code, 0) << r.out;
    const Json start = state("start.json"), end = state("end.json");
    EXPECT_EQ(start["screen"], "game");
    // All ten rows have to match, which shows that the game played the fixture's board and did not
    // generate one of its own.
    EXPECT_EQ(start["tiles"], fixture_rows("fight"));
    EXPECT_EQ(start["player"]["x"], 1);
    EXPECT_EQ(start["player"]["hp_max"], 400.0);
    // The sheet's keys over the new character: level, god, invocations with charges, gear.
    EXPECT_EQ(start["player"]["level"], 6);
    EXPECT_EQ(start["player"]["charged_invokes"], 1);  // vendi, charged by the fixture only
    EXPECT_NE(start["hud"]["title"].get<std::string>().find("Dorok"), std::string::npos) << start["hud"].dump();
    // The size is asserted, not just expected, because the next lines read the first unit. The
    // dump in the message shows what stood on the floor instead.
    ASSERT_EQ(start["units"].size(), 1u) << start.dump();
    EXPECT_EQ(start["units"][0]["id"], "e1");
    EXPECT_EQ(start["units"][0]["kind"], "hobgoblin");
    EXPECT_EQ(start["units"][0]["side"], "enemy");
    EXPECT_EQ(start["units"][0]["hp"], 30.0);
    EXPECT_EQ(start["cleared"], false);

    // The dead enemy is gone from the list, not kept with zero life, and an empty list goes
    // together with "cleared".
    EXPECT_TRUE(end["units"].empty()) << end.dump();
    EXPECT_EQ(end["cleared"], true);
    EXPECT_GT(end["player"]["hp"].get<double>(), 0.0);
    const auto lines = log();
    // These are whole log lines, so the weapon names and the shown name of the kind are part of
    // what is checked. A change to either in the data tables has to be followed here.
    EXPECT_TRUE(has_line(lines, "Attack with Club & Buckler...")) << r.out;
    EXPECT_TRUE(has_line(lines, "You kill the Hobgoblin!"));
    EXPECT_TRUE(has_line(lines, "Vanquished!"));
    // The entry rules are off unless the fixture asks for them.
    for (const std::string& l : lines) EXPECT_EQ(l.find("You enter the"), std::string::npos) << l;
}

// One buff sits on the player and a longer one on an ally, so the test covers both kinds of owner.
// Both must be there at the start, or their absence at the end would prove nothing.
TEST_F(Scenario, BuffsPutOnByTheFixtureRunOut) {
    test::GameRun r = play("buff");
    ASSERT_EQ(r.code, 0) << r.out;
    const Json start = state("start.json"), end = state("end.json");
    ASSERT_EQ(start["player"]["buffs"].size(), 1u) << start.dump();
    EXPECT_EQ(start["player"]["buffs"][0]["name"], "Stasis");
    // Only a lower bound is set on the duration here, while the comparison with the ally's buff
    // below fixes their order.
    EXPECT_GE(start["player"]["buffs"][0]["duration"].get<int>(), 1);
    ASSERT_EQ(start["units"].size(), 1u);
    EXPECT_EQ(start["units"][0]["id"], "a1");
    EXPECT_EQ(start["units"][0]["side"], "ally");
    EXPECT_EQ(start["units"][0]["hp"], 120.0);  // the kind's life replaced by "type"
    ASSERT_EQ(start["units"][0]["buffs"].size(), 1u);
    EXPECT_EQ(start["units"][0]["buffs"][0]["name"], "Protection");
    EXPECT_GT(start["units"][0]["buffs"][0]["duration"], start["player"]["buffs"][0]["duration"]);

    // At least three turns have to pass: from turn 1 the end must be turn 4 or later. This ties
    // the empty buff lists below to the passing of turns.
    EXPECT_GT(end["turn"].get<int>(), start["turn"].get<int>() + 2);
    EXPECT_TRUE(end["player"]["buffs"].empty()) << end.dump();
    ASSERT_EQ(end["units"].size(), 1u);
    EXPECT_TRUE(end["units"][0]["buffs"].empty()) << end.dump();
}

// One script walks through the panels and dumps a state after each step, and the checks follow
// that order. Each state is compared with the one before it where the point is that something did
// or did not change.
TEST_F(Scenario, TheHudsSidePanelsOnAFloor) {
    test::GameRun r = play("panels");
    ASSERT_EQ(r.code, 0) << r.out;
    const Json start = state("start.json")["hud"];
    ASSERT_EQ(start["buffs"].size(), 3u) << start.dump();
    EXPECT_EQ(start["buffs"][2]["name"], "Poise");
    EXPECT_EQ(start["buffs"][2]["pos"], Json::parse("[80.0, 0.0]"));  // in a row under the board
    ASSERT_TRUE(start["order"].is_object());
    EXPECT_EQ(start["order"]["order"], "attack");
    // The label is compared with its colour markup, so the count 1 must stand in exactly this
    // colour. Only this part of the label is fixed, and the text around it may change.
    EXPECT_NE(start["order"]["label"].get<std::string>().find("[color=#b050b0]1[/color]"), std::string::npos);
    ASSERT_EQ(start["unit_list"]["rows"].size(), 2u);
    EXPECT_EQ(start["unit_list"]["rows"][0]["title"], "boar");
    EXPECT_EQ(start["unit_list"]["rows"][1]["side"], "enemy");

    const Json hover = state("hover.json")["hud"];
    EXPECT_EQ(hover["hover_type"], "buff");
    EXPECT_NE(hover["messages"].get<std::string>().find("Grace"), std::string::npos);
    // The order was "attack" in the first dump, so this shows the switch to "hold" and not a
    // default.
    EXPECT_EQ(state("order.json")["hud"]["order"]["order"], "hold");

    // The open panel holds the board's keys: the pass changes nothing until escape.
    const Json open = state("open.json")["hud"], blocked = state("blocked.json")["hud"];
    EXPECT_TRUE(open["unit_list"]["open"]);
    EXPECT_NE(open["unit_list"]["description"].get<std::string>().find("Boar"), std::string::npos);
    // Had the pass reached the board, it would have added a message. Equal message texts in the
    // two dumps show that the open panel took the key.
    EXPECT_EQ(blocked["messages"], open["messages"]);
    EXPECT_TRUE(blocked["unit_list"]["open"]);
    const Json closed = state("closed.json");
    EXPECT_FALSE(closed["hud"]["unit_list"]["open"]);
    // Escape has two uses, closing a panel and opening a menu. The empty list of modals shows that
    // one press did only the first.
    EXPECT_TRUE(closed["modals"].empty()) << "escape closed the panel and opened no menu";
    // The same pass that was held back above now gives its message. Without this step the blocked
    // check could also hold for a pass key that does nothing at all.
    EXPECT_NE(state("passed.json")["hud"]["messages"].get<std::string>().find("You stand still"), std::string::npos);

    const Json pad = state("pad.json")["hud"];
    EXPECT_EQ(pad["deck"]["selected"], "Button_Invoke_1");
    EXPECT_EQ(pad["hover_type"], "invoke");
}

// The deck is a list of columns of button names, and the pad moves a cursor over it given as
// [column, place in the column]. The test checks the layout first and then follows the cursor
// through it.
TEST_F(Scenario, OnThePathThePadWalksTheWorldMap) {
    test::GameRun r = play("path_pad");
    ASSERT_EQ(r.code, 0) << r.out;
    const Json start = state("start.json")["hud"]["deck"];
    // Six columns are the least the following reads need: column 4 is read by number, and the step
    // to the right lands in column 5.
    ASSERT_GE(start["columns"].size(), 6u) << start.dump();
    EXPECT_EQ(start["columns"][4], Json::parse(R"(["Swap", "Enter"])"));
    // The enter button alone, then the root's automatic-attribute button last.
    EXPECT_EQ(start["columns"][start["columns"].size() - 2], Json::parse(R"(["Enter"])"));
    EXPECT_EQ(start["columns"].back(), Json::parse(R"(["ButtonAutoLevel"])"));
    // Index [4, 0] is the first entry of column 4, which the check above fixed as "Swap", so the
    // cursor and the name below must agree.
    EXPECT_EQ(start["index"], Json::parse("[4, 0]"));
    EXPECT_EQ(start["selected"], "Swap");
    // Right: the first preview, its description in the pop-up; down: the enter button below it.
    const Json preview = state("preview.json")["hud"];
    EXPECT_EQ(preview["deck"]["index"], Json::parse("[5, 0]"));
    // Which kind of preview comes first is left open, as a tile on the map may show an item or an
    // enemy. The pop-up has to belong to one of the two.
    const std::string kind = preview["hover_type"];
    EXPECT_TRUE(kind == "item_cont" || kind == "enemy_cont") << kind;
    EXPECT_EQ(state("enter.json")["hud"]["deck"]["selected"], "Enter");
}

TEST_F(Scenario, AnEnemyPreviewOnTheMapOpensTheBestiaryAtItAndBackLeadsToTheRun) {
    test::GameRun r = play("sighting");
    ASSERT_EQ(r.code, 0) << r.out;
    // The state before the press shows that the run was on its own screen, so the bestiary below
    // was opened by the press and the return leads back to where it began.
    EXPECT_EQ(state("map.json")["screen"], "game");
    const Json st = state("sighting.json");
    ASSERT_EQ(st["screen"], "bestiary") << r.out;
    // This is a reference into st, so st has to stay alive and unchanged as long as b is read.
    const Json& b = st["bestiary"];
    EXPECT_TRUE(b["sighting"].get<bool>());
    EXPECT_EQ(b["header"], "Visible enemies...");
    EXPECT_EQ(b["back"], "game");
    // The pressed kind is selected among the few on the next tiles.
    ASSERT_FALSE(b["selected"].is_null());
    // The bound tells the short list of a sighting from a full bestiary. It is loose on purpose of
    // the check: the number of kinds on the next tiles is not fixed here.
    EXPECT_LT(b["entries"].size(), 12u);
    // The selection is given by title, so the entries are searched for the same title. A selection
    // that is not among the shown entries would leave found false.
    bool found = false;
    for (const Json& e : b["entries"]) found = found || e["title"] == b["selected"];
    EXPECT_TRUE(found);
    const Json back = state("back.json");
    // The screen name alone would also fit a run that had moved onto a floor. The world's type
    // shows that the player is still on the path.
    EXPECT_EQ(back["screen"], "game");
    EXPECT_EQ(back["world"]["type"], "path");
}

// One step from column 2 to column 3 has to pick up the whole pile: both items are named in the
// log, though no key for picking up is part of what is checked.
TEST_F(Scenario, AStepOntoAPilePicksItUp) {
    test::GameRun r = play("pickup");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(state("start.json")["player"]["x"], 2);
    EXPECT_EQ(state("end.json")["player"]["x"], 3);
    const auto lines = log();
    EXPECT_TRUE(has_line(lines, "You pick up a Dagger")) << r.out;
    EXPECT_TRUE(has_line(lines, "You pick up a Fixture Bow"));  // the record with a field replaced
}

// The fixture's floor has no enemies, so it counts as cleared from the start and the stairs can be
// taken at once. What follows must come from the game's own floor building.
TEST_F(Scenario, TheStairsLeadToAGeneratedNextFloor) {
    test::GameRun r = play("stairs");
    ASSERT_EQ(r.code, 0) << r.out;
    const Json start = state("start.json"), end = state("end.json");
    EXPECT_EQ(start["floor"], 1);
    EXPECT_EQ(start["cleared"], true);  // no enemies
    EXPECT_EQ(end["screen"], "game");
    EXPECT_EQ(end["floor"], 2);
    // The fixture's rows belong to the first floor only. Had the second floor reused them, this
    // would be equal.
    EXPECT_NE(end["tiles"], fixture_rows("stairs"));
    ASSERT_TRUE(end["player"].is_object()) << end.dump();
    EXPECT_FALSE(end["units"].empty());
    // Ids come from the fixture, and units the game places itself carry none. A unit with an id on
    // this floor would be one from the fixture.
    for (const Json& u : end["units"]) EXPECT_FALSE(u.contains("id")) << u.dump();
}

// Four dumps follow two items: a Bronze Helm that is put on from the bag and a Bow that stays in
// it. Each dump is read through the description of the selected item and the list of bag buttons,
// as the player sees them.
TEST_F(Scenario, TheInventoryEquipsAndTheGearGoesDownTheStairs) {
    test::GameRun r = play("inventory");
    ASSERT_EQ(r.code, 0) << r.out;
    // The window's description (the only text in the grey of the area) and its bag buttons.
    auto window = [](const Json& s) {
        for (const Json& m : s["modals"])
            if (m["kind"] == "inventory") return m;
        // Without an open inventory the result is an empty object, so the helpers below find no
        // texts and no buttons and return empty values instead of failing on a lookup.
        return Json::object();
    };
    // Takes the first text that opens with the grey tag. The item's own name carries a second
    // colour tag right after it, which is why the expected strings below begin with two tags.
    auto described = [&](const Json& s) {
        const Json w = window(s);
        for (const Json& t : w.value("texts", Json::array()))
            if (t.get<std::string>().starts_with("[color=#c0c0c0]")) return t.get<std::string>();
        return std::string();
    };
    // Collects the names in the order the window lists them, so the comparisons below fix both how
    // many items the bag shows and how they are numbered.
    auto bag = [&](const Json& s) {
        std::vector<std::string> out;
        const Json w = window(s);
        for (const Json& b : w.value("buttons", Json::array()))
            if (b["name"].get<std::string>().starts_with("Bag_")) out.push_back(b["name"]);
        return out;
    };
    const Json open = state("open.json"), equipped = state("equipped.json"), next = state("next.json"),
               head = state("next_head.json");
    // The helpers turn a missing window into empty values, so the window itself is asserted first.
    // The later messages would otherwise speak of a wrong description.
    ASSERT_FALSE(window(open).empty()) << open.dump();
    EXPECT_EQ(open["cleared"], true);
    EXPECT_TRUE(described(open).starts_with("[color=#c0c0c0][color=#c0c0c0]Dagger[/color]")) << described(open);
    EXPECT_EQ(bag(open), (std::vector<std::string>{"Bag_0", "Bag_1"}));
    EXPECT_TRUE(described(equipped).starts_with("[color=#c0c0c0][color=#d09050]Bronze Helm[/color]")) << described(equipped);
    // Two bag buttons before and one now: the item put on has left the bag, and the one that
    // remains is numbered from 0 again.
    EXPECT_EQ(bag(equipped), std::vector<std::string>{"Bag_0"});
    EXPECT_EQ(equipped["player"]["x"], open["player"]["x"]) << "the window's keys moved the player";
    EXPECT_EQ(next["floor"], 2);
    EXPECT_TRUE(described(next).starts_with("[color=#c0c0c0][color=#c0a070]Bow[/color]")) << described(next);
    // The bag is read again on floor 2 with the same single item, and the dump after it selects
    // the head to show that the helm is still worn.
    EXPECT_EQ(bag(next), std::vector<std::string>{"Bag_0"});
    EXPECT_TRUE(described(head).starts_with("[color=#c0c0c0][color=#d09050]Bronze Helm[/color]")) << described(head);
}

// The fixture asks for the entry rules here, so the units on the floor are a mix of those it
// placed itself and those the rules added. The test sorts them by side before it compares.
TEST_F(Scenario, EffectsDelayedBlastsAndTheEntryRules) {
    test::GameRun r = play("effects");
    ASSERT_EQ(r.code, 0) << r.out;
    const Json start = state("start.json"), end = state("end.json");
    // The default Stran culture and Amir class bring their allies onto the floor beside the
    // player; e2 fell to the first effect.
    std::vector<std::string> allies, foes;
    for (const Json& u : start["units"]) {
        // Allies are noted by kind and foes by id, since the allies brought by the rules have no
        // id from the fixture. A foe without an id is noted as an empty string and so breaks the
        // comparison with "e1" below.
        if (u["side"] == "ally") allies.push_back(u["kind"]);
        else foes.push_back(u.value("id", std::string()));
        if (u["side"] == "ally") {
            // The player stands at 2,2, and the larger of the two offsets is the distance,
            // diagonals included. An ally at 3,1 gives max(1, 1) = 1 and passes, and one at 4,2
            // gives 2 and fails.
            EXPECT_LE(std::max(std::abs(u["x"].get<int>() - 2), std::abs(u["y"].get<int>() - 2)), 1) << u.dump();
        }
    }
    EXPECT_EQ(allies, (std::vector<std::string>{"tugar", "pilgrim"})) << start.dump();
    EXPECT_EQ(foes, std::vector<std::string>{"e1"}) << start.dump();
    // The list holds exactly one sound, although two allies came onto the floor.
    EXPECT_EQ(start["sounds"], Json::array({"Summon"}));
    const auto lines = log();
    // The size is asserted because the next line reads the first log line by number: the greeting
    // of the floor has to come before anything the effects write.
    ASSERT_GE(lines.size(), 4u) << r.out;
    EXPECT_TRUE(lines[0].starts_with("You enter the ")) << lines[0];
    EXPECT_TRUE(has_line(lines, "You burn the Marked Hobgoblin for 750 <- fixture strike"));
    EXPECT_TRUE(has_line(lines, "Fixture effects ran."));
    // The blast's damage is not fixed by the test, so only the end of the line is compared, which
    // names the source the fixture gave it.
    bool blast = false;
    for (const std::string& l : lines) blast = blast || l.ends_with("<- fixture blast");
    EXPECT_TRUE(blast) << r.out;
    EXPECT_LT(end["player"]["hp"].get<double>(), end["player"]["hp_max"].get<double>());
}

// The player leaves one land and the map is rebuilt around him, so the land and the position in
// the new map are checked together.
TEST_F(Scenario, ThePathPastTheObeliskTurnsTheLandIntoTheVoid) {
    test::GameRun r = play("void");
    ASSERT_EQ(r.code, 0) << r.out;
    const Json end = state("end.json");
    // The key is asserted first because the lookups below need it to be there.
    ASSERT_TRUE(end.contains("world")) << end.dump();
    EXPECT_EQ(end["world"]["land"], "void");
    EXPECT_EQ(end["world"]["type"], "path");
    // The obelisk is now the first column's tile, where the player stands.
    EXPECT_EQ(end["world"]["column"], 1);
    EXPECT_EQ(end["world"]["row"], 3);
    EXPECT_TRUE(has_line(log(), "You walk the path...")) << r.out;
}

// Three screens have to come in turn: the panel over the run, the score, and the title. The
// graveyard file is read last, after the game has ended.
TEST_F(Scenario, TheAstrolithWinsTheRunThroughThePanelAndTheScore) {
    test::GameRun r = play("victory");
    ASSERT_EQ(r.code, 0) << r.out;
    const Json panel = state("panel.json");
    ASSERT_TRUE(panel.contains("run_end")) << panel.dump();
    // The panel must be up at the moment of the dump and name the outcome, not merely exist as a
    // part of the state.
    EXPECT_TRUE(panel["run_end"]["active"].get<bool>());
    EXPECT_EQ(panel["run_end"]["condition"], "victory");
    EXPECT_EQ(state("score.json")["screen"], "score");
    EXPECT_EQ(state("end.json")["screen"], "start");
    const Json grave = read_json((dir / "run" / "user" / "graveyard.json").string());
    ASSERT_TRUE(grave.is_object()) << r.out;
    // The file holds a member besides its characters, as the size of 2 for a single victor in the
    // next test shows. Only the object entries are counted.
    size_t characters = 0;
    for (const auto& [key, entry] : grave.items())
        if (entry.is_object()) ++characters;
    EXPECT_EQ(characters, 1u) << grave.dump();
}

// The victor of the Void lies in the graveyard; from the title its entry is shown and it
// walks the Path of Dust.
TEST_F(Scenario, TheGraveyardListsTheVictorAndItWalksThePathOfDust) {
    // This run is needed for the profile it leaves in dir/run/user. The game started below runs in
    // the same directory and finds the victor there.
    ASSERT_EQ(play("victory").code, 0);
    // Then it wanders the first floor of the dust until it falls, and the panel leads back.
    std::string walk;
    // Even steps go down and odd steps left, 500 of each, with an idle after each so that the game
    // can finish the turn before the next key.
    for (int i = 0; i < 1000; ++i) walk += std::string("action ") + (i % 2 ? "left" : "down") + "\nidle\n";
    // The log is written right after the entry and before the walk, so it holds the greeting
    // checked below and none of the thousand steps. The frames after the walk give the end panel
    // time before enter is pressed.
    const std::string script =
        write("grave.txt", "frames 2\nclick 512 482\nidle\nstate grave.json\naction enter\nidle\nstate dust.json\nlog log.txt\n" +
                               walk + "frames 120\nidle\naction enter\nidle\nstate back.json\nquit\n");
    // The game is started without a scenario, as it has to begin at the title with the stored
    // profile. That is why play is not used, and why the seed comes from the command line.
    test::GameRun r = test::run_game_binary("--headless --seed 5 --user-dir user --script " + script, (dir / "run").string());
    ASSERT_EQ(r.code, 0) << r.out;
    const Json g = state("grave.json");
    ASSERT_EQ(g["screen"], "graveyard") << g.dump();
    const Json& yard = g["graveyard"];
    ASSERT_EQ(yard["entries"].size(), 1u) << g.dump();
    const Json& victor = yard["entries"][0];
    EXPECT_EQ(victor["condition"], "victory");
    // Entries are known by key, and the same key finds the victor in the graveyard file further
    // down.
    EXPECT_EQ(yard["selected"], victor["key"]);
    EXPECT_TRUE(yard["start_enabled"].get<bool>());
    EXPECT_EQ(yard["start_label"], "Walk the Path of Dust...");
    EXPECT_NE(yard["description"].get<std::string>().find("Victorious!"), std::string::npos) << yard.dump();
    EXPECT_EQ(yard["title"], "O Pilgrim, recline in thy Glory...  1 /100");
    const Json d = state("dust.json");
    // The screen is asserted because the floor, world and player read below belong to a game in
    // play.
    ASSERT_EQ(d["screen"], "game") << d.dump();
    EXPECT_EQ(d["floor"], 1);
    EXPECT_EQ(d["world"]["land"], "dust") << d.dump();
    EXPECT_EQ(d["world"]["tileset"], "dust");
    EXPECT_EQ(d["world"]["day"], 0);
    // The walker keeps its Glory (the first floor's exploring may raise it).
    EXPECT_GE(d["player"]["level"].get<double>(), victor["level"].get<double>());
    // The victor starts the walk with full life, whatever the fight for the victory had left it.
    EXPECT_EQ(d["player"]["hp"], d["player"]["hp_max"]);
    // The walk leaves the saved run as it was: empty since the victory.
    const Json save = read_json((dir / "run" / "user" / "game-data.json").string());
    EXPECT_EQ(save["EXISTS"], false);
    EXPECT_TRUE(has_line(log(), "You enter the Path of Dust...")) << r.out;

    const Json back = state("back.json");
    ASSERT_EQ(back["screen"], "graveyard") << back.dump();
    const Json grave = read_json((dir / "run" / "user" / "graveyard.json").string());
    // The key is copied into a string so that it can serve for the lookups in the file and for the
    // comparison with the state after the walk.
    const std::string key = victor["key"];
    ASSERT_TRUE(grave.contains(key)) << grave.dump();
    EXPECT_EQ(grave.size(), 2u) << "the walk adds nobody";
    // The depth is stored as a number in the entry. It is at least 1, since the first floor of the
    // dust was reached.
    const double depth = grave[key]["dust"].get<double>();
    EXPECT_GE(depth, 1);
    EXPECT_EQ(back["graveyard"]["selected"], key);
    // The cast to int keeps the decimals out of the expected label: a depth of 2 gives "Has
    // reached Dust 2", while to_string on the double would give "2.000000". The start label has
    // also changed from the offer to walk to this result.
    EXPECT_EQ(back["graveyard"]["start_label"], "Has reached Dust " + std::to_string(static_cast<int>(depth)));
    EXPECT_EQ(grave[key]["score_data"]["condition"], "victory") << "the entry keeps its own end";
}

TEST_F(Scenario, TheSameFixtureAndScriptGiveTheSameLog) {
    // The fixture's seed wins over the command line's.
    ASSERT_EQ(play("fight", "a", "--seed 1").code, 0);
    // The second run has its own name, so it starts with a profile of its own and nothing from the
    // first can influence it.
    ASSERT_EQ(play("fight", "b", "--seed 2").code, 0);
    // Two missing logs would be equal as well, so the first must hold lines before the comparison
    // means anything.
    EXPECT_FALSE(log("a").empty());
    EXPECT_EQ(log("a"), log("b"));
    // The log tells only what was written out. The final states are compared too, which also
    // covers positions, life and turns that no line mentions.
    EXPECT_EQ(state("end.json", "a"), state("end.json", "b"));
}

// The amplification lines of a log: kind name, attribute, amount (hits, accuracy and dodge
// on the tenfold scale the line shows).
struct Raised {
    // The name is the one shown in the log, such as "King of Rats", not the key of the kind in the
    // table.
    std::string name, attribute;
    double amount;
};
// Lines of another form are passed over, and the order and repeats of the log are kept, so one
// unit can appear once for each attribute it gained.
std::vector<Raised> amplified(const std::vector<std::string>& log) {
    // The whole line has to match, and the name may contain spaces. "King of Rats Life rises! <-
    // Amplification +9200" gives the name "King of Rats", the attribute "Life" and the amount
    // 9200.
    static const std::regex line(R"(^(.+) (Hit|Life|Armor|Block|Accuracy|Dodge|Speed) rises! <- Amplification \+(\d+)$)");
    std::vector<Raised> out;
    std::smatch m;
    for (const std::string& l : log)
        if (std::regex_match(l, m, line)) out.push_back({m[1], m[2], std::stod(m[3])});
    return out;
}

// Read from the source tree, so that the bounds in the tests follow the data when a kind's values
// are changed.
Json enemy_table() { return read_json(join_path(QUELM_SOURCE_DIR, "data/Table_Enemies.json")); }

// A modal without a type counts as an empty type, so other windows on the screen do not disturb
// the search.
bool shows_popup(const Json& st, const std::string& type) {
    return std::any_of(st["modals"].begin(), st["modals"].end(),
                       [&](const Json& m) { return m.value("type", "") == type; });
}

// Cycle 8 on day 1 (m 12, rolls 6 to 12): every bonus a roll of its kind's base value,
// a common enemy's life capped at 8000 + 200 r, a boss's not; the boss introduces itself.
TEST_F(Scenario, EnemiesEnteringInCycleEightAreAmplifiedWithinTheirBounds) {
    // The rolls themselves are not in the log, so the test works backwards: for each bonus it
    // computes the amount for every possible roll and asks whether one of them fits.
    test::GameRun r = play("amplified");
    ASSERT_EQ(r.code, 0) << r.out;
    const Json kinds = enemy_table();
    // The log has shown names and the table has keys, so the names are turned round once. If two
    // kinds shared a name, the later one would replace the earlier in this map.
    std::map<std::string, std::string> key_of;  // shown name -> kind key
    for (const auto& [key, k] : kinds.items()) key_of[k["name"].get<std::string>()] = key;
    const std::vector<Raised> raised = amplified(log());
    std::set<std::string> names;
    for (const Raised& b : raised) {
        // An unknown name stops the test here, before the lookup below would add an empty key to
        // the map.
        ASSERT_TRUE(key_of.count(b.name)) << b.name;
        const Json& k = kinds[key_of[b.name]];
        names.insert(b.name);
        bool legal = false;
        // One fitting roll is enough. The rolls are tried separately for each bonus, so nothing is
        // said about two bonuses of one unit coming from the same roll.
        for (int rr = 6; rr <= 12; ++rr) {
            // An attribute without a branch below keeps the amount at 0, so a bonus to Accuracy,
            // Dodge or Speed would be legal only as +0.
            double a = 0;
            if (b.attribute == "Life") {
                a = k["hp"].get<double>() * rr;
                // The cap replaces the product once it passes 8000. A base life of 2000 with roll
                // 6 gives 12000 and becomes 8000 + 200 x 6 = 9200, while a boss keeps the 12000.
                if (!k.value("boss", false) && a > 8000) a = 8000 + 200.0 * rr;
            } else if (b.attribute == "Hit") {
                // A kind whose cycle list lacks "hit" still gains hits, from half a roll.
                const Json& list = k["cycle"];
                // The halving is in whole numbers, so a roll of 7 counts as 3 for a kind without
                // "hit" in its list.
                const int rh = std::find(list.begin(), list.end(), "hit") != list.end() ? rr : std::max(1, rr / 2);
                a = k["damage"][0].get<double>() * rh;
                // The cap works on the hits before the tenfold scale. A base of 20 with roll 6
                // gives 120, which becomes 100 + 5 x 6 = 130 and is shown as 1300.
                if (a > 100) a = 100 + 5.0 * rh;
                // The fraction is dropped before the scaling, so 4.5 hits are shown as 40 and not
                // as 45.
                a = std::floor(a) * 10;
            } else if (b.attribute == "Armor") {
                a = k["arm"].get<double>() * rr;
            } else if (b.attribute == "Block") {
                a = k["deflect"][2].get<double>() * rr;
            }
            // The log shows whole numbers, so the computed amount is rounded down in the same way
            // before it is compared.
            legal = legal || std::floor(a) == b.amount;
        }
        EXPECT_TRUE(legal) << b.name << " " << b.attribute << " +" << b.amount;
    }
    // The loop above would also pass on an empty log. Both a common kind and the boss must have
    // been amplified for the bounds to have been tested.
    EXPECT_TRUE(names.count("Hobgoblin") && names.count("King of Rats")) << testing::PrintToString(log());
    const Json start = state("start.json");
    EXPECT_TRUE(shows_popup(start, "intro")) << start["modals"].dump();
    // The fixture's own enemy was placed as written; the one it called was amplified.
    std::vector<double> hobgoblins;
    for (const Json& u : start["units"])
        if (u["kind"] == "hobgoblin") hobgoblins.push_back(u["hp"].get<double>());
    // The units are listed in the order they came, with the fixture's own hobgoblin first. The two
    // are told apart by that order alone.
    ASSERT_EQ(hobgoblins.size(), 2u) << start["units"].dump();
    // The King of Rats came with its retinue of five.
    EXPECT_EQ(std::count_if(start["units"].begin(), start["units"].end(),
                            [](const Json& u) { return u["kind"] == "ratman_phalangite"; }),
              5);
    EXPECT_EQ(hobgoblins[0], 80);
    // The lowest roll is 6, so the bonus alone is at least 80 x 6 = 480. Anything above 479
    // therefore shows an amplified life, against the plain 80 of the first.
    EXPECT_GT(hobgoblins[1], 80 * 6 - 1);
}

// Pretas are the units whose kind no table holds.
std::vector<Json> pretas_in(const Json& st) {
    // The table is read once for the call and the matching units are copied out, so the result
    // does not depend on the state passed in.
    const Json kinds = enemy_table();
    std::vector<Json> out;
    for (const Json& u : st["units"])
        if (!kinds.contains(u["kind"].get<std::string>())) out.push_back(u);
    return out;
}

TEST_F(Scenario, TintedGearOnDayTwentyBringsAPretaWithItsPopUp) {
    ASSERT_EQ(play("pretas").code, 0);
    const Json start = state("start.json");
    const std::vector<Json> pretas = pretas_in(start);
    // At least one is asserted because the checks on life below would pass unnoticed over an empty
    // list.
    ASSERT_GE(pretas.size(), 1u) << start["units"].dump();
    EXPECT_LE(pretas.size(), 2u);
    // Day 20 gives m = 21: at least 21 x 300 life.
    for (const Json& p : pretas) EXPECT_GE(p["hp"].get<double>(), 21 * 300) << p.dump();
    EXPECT_TRUE(shows_popup(start, "preta")) << start["modals"].dump();
}

TEST_F(Scenario, ThePathOfDustBringsAmplifiedPretasWithoutPopUps) {
    test::GameRun r = play("dust_pretas");
    ASSERT_EQ(r.code, 0) << r.out;
    const Json start = state("start.json");
    const std::vector<Json> pretas = pretas_in(start);
    EXPECT_GE(pretas.size(), 1u) << start["units"].dump();
    // The dust allows up to three pretas, one more than the test for day 20 above.
    EXPECT_LE(pretas.size(), 3u);
    EXPECT_FALSE(shows_popup(start, "preta") || shows_popup(start, "intro")) << start["modals"].dump();
    // The dust amplifies in the first cycle too: every enemy kind on the floor shows a bonus.
    std::set<std::string> raised;
    // The set keeps each name once, however many attributes rose, so its size counts different
    // kinds and not log lines.
    for (const Raised& b : amplified(log())) raised.insert(b.name);
    // The pretas and at least one ordinary kind must show a bonus: with two pretas on the floor,
    // three different names are needed.
    EXPECT_GE(raised.size(), pretas.size() + 1) << testing::PrintToString(log());
}

TEST_F(Scenario, AnEmptyFixtureIsTheFirstFloorOfANewRun) {
    const std::string f = write("empty.json", "{}");
    // The game is started without a working directory of its own here, so the script names its
    // output by the full path. The user directory is given in full for the same reason.
    const std::string s = write("s.txt", "state " + (dir / "s.json").string() + "\nquit\n");
    // An empty fixture brings no seed, so the one on the command line decides the floor.
    test::GameRun r = test::run_game_binary("--headless --seed 7 --user-dir " + (dir / "user").string() + " --scenario " + f +
                                            " --script " + s);
    ASSERT_EQ(r.code, 0) << r.out;
    const Json st = read_json((dir / "s.json").string());
    EXPECT_EQ(st["screen"], "game");
    EXPECT_EQ(st["floor"], 1);
    EXPECT_EQ(st["player"]["level"], 1);
    // Ten is the number of rows of a board, the same that the refused fixtures below are held to.
    EXPECT_EQ(st["tiles"].size(), 10u);
    EXPECT_FALSE(st["units"].empty());
}

// The current cycle is held within the unlocked ones whichever key the fixture writes first.
TEST_F(Scenario, FixtureSettingsDoNotDependOnKeyOrder) {
    const std::string s = write("s.txt", "quit\n");
    // Both orders describe the same settings and must end in the same profile. If the current
    // cycle were limited before the unlocked ones were set, only the first order would show it.
    for (const std::string order : {R"("cycle_current": 3, "cycle_unlocked": 3)", R"("cycle_unlocked": 3, "cycle_current": 3)"}) {
        const std::string user = (dir / "user").string();
        // The profile is removed between the two, or the second game would find cycle 3 already
        // unlocked by the first and would pass without reading the order at all.
        fs::remove_all(user);
        const std::string f = write("cycles.json", "{\"settings\": {" + order + "}}");
        test::GameRun r = test::run_game_binary("--headless --seed 3 --user-dir " + user + " --scenario " + f + " --script " + s);
        ASSERT_EQ(r.code, 0) << r.out;
        const Json profile = read_json(user + "/settings-data.json");
        EXPECT_EQ(profile["cycle_current"], 3) << order << "\n" << profile.dump();
        EXPECT_EQ(profile["cycle_unlocked"], 3) << order;
    }
}

// A fixture the game cannot build as written stops it, naming the problem.
TEST_F(Scenario, BrokenFixturesAreRefusedByName) {
    // An open room of 16 columns and 10 rows, with the stairs at 14,8. The line breaks stand
    // between the strings of the array, where JSON allows them.
    const std::string rows =
        R"("rows": ["################", "#..............#", "#..............#", "#..............#",
           "#..............#", "#..............#", "#..............#", "#..............#", "#.............>#",
           "################"])";
    // A fixture on an open room: REST beside the board, BOARD inside it.
    auto with_room = [&rows](const std::string& rest, const std::string& board = "") {
        // Each part brings its comma only when it is not empty, so with_room("") is a valid
        // fixture by itself and an added error is the only thing wrong with it.
        return "{\"board\": {" + rows + (board.empty() ? "" : ", " + board) + "}" + (rest.empty() ? "" : ", " + rest) + "}";
    };
    // One valid enemy at 3,3, used where the error lies in something else: a second unit with the
    // same id, or another unit on the same tile.
    const std::string e1 = R"({"id": "e1", "side": "enemy", "kind": "hobgoblin", "x": 3, "y": 3})";
    struct Case {
        std::string fixture, message;
    };
    // The two cases with a damaged row replace the 16 characters of row 8, found by its stairs.
    // The first puts in 15 characters, the second keeps 16 with an x at column 7. The messages
    // need only be the beginning of what the game writes, so "not JSON: " leaves the parser's own
    // words open.
    const std::vector<Case> cases = {
        {R"({"seed": 1,)", "not JSON: "},
        {R"({"seed": 1, "seed": 2})", "the key \"seed\" is given twice"},
        {"[]", "wants an object"},
        {R"({"colour": 1})", "colour: unknown key"},
        {R"({"format": 2})", "format: wants 1"},
        {R"({"board": {"rows": ["#"]}})", "board.rows: wants 10 rows, has 1"},
        {with_room("").replace(with_room("").find("#.............>#"), 16, "#............>#"),
         "board.rows[8]: wants 16 columns, has 15"},
        {with_room("").replace(with_room("").find("#.............>#"), 16, "#......x......>#"),
         "board.rows[8]: unknown tile 'x' at column 7"},
        {R"({"settings": {"volume": 3}})", "settings.volume: unknown setting"},
        {R"({"settings": {"auto_level": 9}})", "settings.auto_level: wants a whole number from 0 to 5"},
        {R"({"settings": {"race": "Martian"}})", "settings.race: no culture \"Martian\""},
        {R"({"settings": {"auto_level": 3}, "world": {"tileset": "moon"}})", "world.tileset: no tileset \"moon\""},
        {R"({"world": {"land": "sea"}})", "world.land: wants \"quelm\", \"void\" or \"dust\""},
        {R"({"player": {"sheet": {"lvl": 3}}})", "player.sheet.lvl: unknown key"},
        {R"({"player": {"sheet": {"God": "Zeus"}}})", "player.sheet.God: no god \"Zeus\""},
        {R"({"player": {"sheet": {"bag": [{"key": "bow", "dmgg": 9}]}}})",
         "player.sheet.bag[0].dmgg: unknown field of item \"bow\""},
        {R"({"player": {"buffs": [{"name": "Glee"}]}})", "player.buffs[0].name: no buff \"Glee\""},
        {R"({"player": {"buffs": [{"name": "Stasis", "source": "e7"}]}})", "player.buffs[0].source: no unit \"e7\""},
        {R"({"units": [{"id": "e1", "side": "enemy", "kind": "nope", "x": 3, "y": 3}]})",
         "units[0].kind: no enemy kind \"nope\""},
        {R"({"units": [{"id": "e1", "side": "enemy", "kind": "hobgoblin", "x": 3, "y": 3,
                        "type": {"abilities": ["none", "NoSuchTrait"]}}]})",
         "units[0].type.abilities[1]: no trait \"NoSuchTrait\""},
        {R"({"units": [{"id": "e1", "side": "foe", "kind": "hobgoblin", "x": 3, "y": 3}]})",
         "units[0].side: wants \"enemy\" or \"ally\""},
        {R"({"units": [{"id": "e1", "side": "enemy", "kind": "hobgoblin", "x": 16, "y": 3}]})",
         "units[0].x: wants a whole number from 0 to 15"},
        {"{\"units\": [" + e1 + ", " + e1 + "]}", "units[1].id: the id \"e1\" is taken"},
        {with_room(R"("units": [{"id": "e1", "side": "enemy", "kind": "hobgoblin", "x": 0, "y": 3}])"),
         "units[0]: tile 0,3 is a wall"},
        {with_room(R"("player": {"x": 3, "y": 3}, "units": [)" + e1 + "]"), "units[0]: tile 3,3 is taken by the player"},
        {with_room(R"("units": [)" + e1 + R"(, {"id": "a1", "side": "ally", "kind": "boar", "x": 3, "y": 3}])"),
         "units[1]: tile 3,3 is taken by unit \"e1\""},
        {with_room(R"("player": {"x": 15, "y": 9})"), "player: tile 15,9 is a wall"},
        {with_room("", R"("piles": [{"x": 0, "y": 0, "items": ["dagger"]}])"), "board.piles[0]: tile 0,0 is a wall"},
        {with_room("", R"("piles": [{"x": 1, "y": 1, "items": ["pebble"]}])"), "board.piles[0].items[0]: no item \"pebble\""},
        {with_room("", R"("delayed": [{"x": 1, "y": 1, "source": "e5", "damage": 5, "damage_type": "fire", "duration": 1}])"),
         "board.delayed[0].source: no unit \"e5\""},
        {R"({"effects": [{"name": "smite"}]})", "effects[0].name: no action \"smite\""},
        {R"({"effects": [{"name": "magic_damage_target", "target": "e9"}]})", "effects[0].target: no unit \"e9\""},
        {R"({"effects": [{"name": "heal", "amout": 3}]})", "effects[0].amout: unknown field of an action record"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const std::string f = write("broken" + std::to_string(i) + ".json", c.fixture);
        // Each case has its own output name, so a file found there can only come from the case at
        // hand.
        const std::string out = (dir / ("played" + std::to_string(i) + ".json")).string();
        const std::string s = write("s.txt", "state " + out + "\nquit\n");
        test::GameRun r = test::run_game_binary("--headless --seed 3 --user-dir " + (dir / "user").string() +
                                                " --scenario " + f + " --script " + s);
        EXPECT_EQ(r.code, 2) << c.fixture << "\n" << r.out;
        // The message repeats the path as it was given on the command line, followed by the place
        // of the error in the fixture, so each case is tied to its own file.
        EXPECT_NE(r.out.find("quelm: scenario " + f + ": " + c.message), std::string::npos) << c.fixture << "\n" << r.out;
        // The script's first command would write this file. Its absence shows that the game
        // stopped before the script began.
        EXPECT_FALSE(fs::exists(out)) << "a broken fixture was played: " << c.fixture;
    }
    // Nothing of a refused fixture reaches the profile.
    const Json profile = read_json((dir / "user" / "settings-data.json").string());
    // One of the cases sets a valid auto_level of 3 beside an unknown tileset, and all cases share
    // this user directory. A 3 here would mean that settings were stored before the rest of the
    // fixture had been checked.
    EXPECT_EQ(profile["auto_level"], 0) << profile.dump();
    test::GameRun missing = test::run_game_binary("--headless --scenario " + (dir / "none.json").string());
    // A fixture that cannot be read ends with the same code as one that is wrong in its content.
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.out.find("none.json: cannot be read"), std::string::npos) << missing.out;
}

// Counts the log lines that hold `part`.
long lines_with(const std::vector<std::string>& log, const std::string& part) {
    // A line counts once even if it holds the part twice, so the results are numbers of lines and
    // can be compared with each other.
    return std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

TEST_F(Scenario, OneAttackBringsTheExtraAttacksOfItsTraits) {
    test::GameRun r = play("extra_attacks");
    ASSERT_EQ(r.code, 0) << r.out;
    const auto lines = log();
    // Each initial attack of the action (the club's and the buckler's) brings one more from
    // Attack Twice and two from Kashra.
    const long initial = lines_with(lines, "You attack the Hobgoblin  <- Initial");
    // With no initial attack, both counts below would be compared with 0 and could pass without
    // any extra attack having been made.
    ASSERT_GE(initial, 1) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines_with(lines, "You attack the Hobgoblin  <- Extra <- Attack Twice"), initial);
    // The expected numbers grow with the initial attacks: two of them need two lines from Attack
    // Twice and four from Kashra. The extra attacks must not bring extra attacks themselves, or
    // the counts would be higher.
    EXPECT_EQ(lines_with(lines, "You attack the Hobgoblin  <- Extra <- Kashra"), 2 * initial);
    const Json end = state("end.json");
    ASSERT_EQ(end["units"].size(), 1u);
    EXPECT_LT(end["units"][0]["hp"].get<double>(), 5000.0);
}

TEST_F(Scenario, TheAttackRulesStrikeAndCurseOnTheBoard) {
    test::GameRun r = play("attack_rules");
    ASSERT_EQ(r.code, 0) << r.out;
    const auto lines = log();
    // Every attack, hit or dodged, adds Shantih's lightning and takes the Doom Skin's curse.
    const long attacks = lines_with(lines, "You attack the Hobgoblin  <- Initial");
    // The number of attacks depends on the weapons and the script, so it is counted from the log,
    // and the rules below are measured against it. It must not be 0, or they would hold for an
    // empty fight.
    ASSERT_GE(attacks, 1) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines_with(lines, "You shock the Hobgoblin for "), attacks);
    EXPECT_EQ(lines_with(lines, " <- Shantih"), attacks);
    EXPECT_EQ(lines_with(lines, "Hobgoblin applies 2 Doom to you <- Doom Skin"), attacks);
    const Json end = state("end.json");
    // The curse has to be on the player at the end as well as in the log, so the buffs are
    // searched by name and the order they stand in does not matter.
    bool doomed = false;
    for (const Json& b : end["player"]["buffs"]) doomed = doomed || b["name"] == "Doom";
    EXPECT_TRUE(doomed) << end["player"].dump();
}

// Only the appearance of each source is asked for, not a count: how often a rule applies in this
// fight is left open.
TEST_F(Scenario, DamageTurnsIntoOtherDamageAndComesBack) {
    test::GameRun r = play("damage_rules");
    ASSERT_EQ(r.code, 0) << r.out;
    const auto lines = log();
    EXPECT_GE(lines_with(lines, " <- Mindcrush"), 1) << ::testing::PrintToString(lines);
    EXPECT_GE(lines_with(lines, " <- Mindblade"), 1);
    // The name before "psyblasts you" is not part of the search, so the line may come from
    // whichever unit struck.
    EXPECT_GE(lines_with(lines, "psyblasts you for ") , 1);
    EXPECT_GE(lines_with(lines, " <- Koszmar Mask"), 1);
}

TEST_F(Scenario, AShrugOffBringsTheStrikesOfItsTraits) {
    test::GameRun r = play("shrug_off");
    ASSERT_EQ(r.code, 0) << r.out;
    const auto lines = log();
    // Each attack the armour shrugs off is answered by one Bully strike, and only those.
    const long shrugged = lines_with(lines, "You shrug off the Hobgoblin's attack");
    // The equality below would also hold for 0 and 0, so at least one attack must have been
    // shrugged off.
    ASSERT_GE(shrugged, 1) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines_with(lines, "You attack the Hobgoblin  <- Extra <- Bully"), shrugged);
    EXPECT_LT(state("end.json")["units"][0]["hp"].get<double>(), 5000.0);
}

TEST_F(Scenario, ARecitalByItsKeyIsAnsweredByTheTraitsThatAnswerRecitals) {
    test::GameRun r = play("recital");
    ASSERT_EQ(r.code, 0) << r.out;
    const auto lines = log();
    // Gives the place of the first line equal to l, or the number of lines when there is none.
    const auto at = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) - lines.begin(); };
    const auto recited = at("You recite the Med Vohu");
    // A place equal to the number of lines means that the recital is missing, and the places of
    // the answers would then have nothing to be measured from.
    ASSERT_LT(recited, static_cast<long>(lines.size())) << ::testing::PrintToString(lines);
    // The answers follow the recital, in the order the recital's rules run.
    EXPECT_EQ(at("You apply 2 Anoint to yourself <- Templar"), recited + 1) << ::testing::PrintToString(lines);
    EXPECT_EQ(at("You apply 3 Gust to yourself <- Baghatar"), recited + 2) << ::testing::PrintToString(lines);
    // Reads the charges of the first invocation on the HUD, so the two checks show the recital
    // spending the single charge the player started with.
    const auto charges = [](const Json& s) { return s["hud"]["invokes"][0]["use"].get<double>(); };
    EXPECT_EQ(charges(state("start.json")), 1.0);
    EXPECT_EQ(charges(state("end.json")), 0.0);
    const Json end = state("end.json");
    std::map<std::string, int> buffs;
    for (const Json& b : end["player"]["buffs"]) buffs[b["name"].get<std::string>()] = b["duration"].get<int>();
    // The whole map is compared, so a further buff would fail the test as surely as a missing one.
    // The durations are the amounts from the log, 2 and 3, not yet reduced when the state was
    // written.
    EXPECT_EQ(buffs, (std::map<std::string, int>{{"Anoint", 2}, {"Gust", 3}}));
}

}  // namespace
}  // namespace quelm
