// The score screen: what it shows of the last finished run, the poem and statistics swap,
// the figure, the way back to creation, and the shipped poem words it speaks with.
#include "menus/score_screen.h"
#include "platform/widgets.h"
#include "run_end_fixture.h"
#include "core/ui_state.h"

namespace quelm::testing_run_end {
namespace {

// The path starts from the QUELM_SOURCE_DIR build macro, so the tests read the poem table in the
// source tree whatever directory they run from.
std::string shipped_poems() { return std::string(QUELM_SOURCE_DIR) + "/data/Table_Poems.json"; }

// The title is stored under both "title" and "Name", as a record's powers carry both keys. The
// level is a double here, yet the screen prints it without decimals: Ember at 2.0 must appear as
// "Ember 2".
Json power(const std::string& title, const std::string& element, double level) {
    return Json{{"title", title}, {"Name", title}, {"Element", element}, {"Level", level}, {"generic", false}};
}

// Each test describes a finished run as a Json record, builds the screen from it through show(),
// and then reads the texts back. The screen gets the words by pointer, so words_ has to be loaded
// in SetUp before a screen is made.
class ScoreScreenTest : public RunEndTest {
protected:
    void SetUp() override {
        RunEndTest::SetUp();
        std::vector<std::string> problems;
        words_ = PoemWords::load(shipped_poems(), problems);
        // The streamed message is evaluated only when the expectation fails, so front() is never
        // called on an empty list.
        EXPECT_TRUE(problems.empty()) << problems.front();
    }
    // The record has to be in the UI state before the screen is made, since nothing else hands it
    // over. The cast is to a reference, so a node of another type throws instead of giving null.
    ScoreScreen& show(const Json& record) {
        services().ui->last_score_data = record;
        ScoreScreenDeps deps;
        deps.words = &words_;
        auto& sc = dynamic_cast<ScoreScreen&>(tree_.root().add_child(make_score_screen(*ctx_, deps)));
        return sc;
    }
    // Gives null both when no descendant has this name and when the node is not a Button, so
    // callers assert on the result before using it.
    Button* button(Node& n, const std::string& name) { return dynamic_cast<Button*>(n.find_descendant(name)); }

    PoemWords words_;
};

TEST_F(ScoreScreenTest, ShippedPoemWordsHaveEveryListAtItsSize) {
    std::vector<std::string> problems;
    const PoemWords w = PoemWords::load(shipped_poems(), problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    // The sizes come from PoemWords itself, so a list that grows or shrinks in the data file fails
    // here until the two agree again. A role absent from the table makes at() throw, which also
    // fails the test.
    for (const auto& [role, size] : PoemWords::list_sizes()) {
        ASSERT_EQ(w.lists.at(role).size(), size) << role;
        for (const auto& word : w.lists.at(role)) EXPECT_FALSE(word.empty()) << role;
    }
    EXPECT_EQ(w.home_lines.size(), PoemWords::kHomeLines);
    EXPECT_EQ(w.void_lines.size(), PoemWords::kVoidLines);
    // Walks the elements that have a poem colour and asks for words for each, so adding a colour
    // without its noun, phrase and adjective is caught here. The ASSERT comes first because at()
    // would throw on a missing element.
    for (const auto& [element, color] : poem_elements()) {
        (void)color;
        ASSERT_TRUE(w.elements.count(element)) << element;
        const ElementWords& e = w.elements.at(element);
        EXPECT_FALSE(e.noun.empty() || e.phrase.empty() || e.adjective.empty()) << element;
    }
}

TEST_F(ScoreScreenTest, VictoryPoemSpeaksTheElementsOfThePowers) {
    Json rec = Json{{"condition", "victory"}, {"name", "Orlo"}, {"cycle", 1}, {"day", 9}};
    // The three lines checked below come out Fire, Ice, Fire, matching the sequence Ember, Rime,
    // Blaze. The markup is part of the expected text: #ff8000 goes with the Fire words and #5080ff
    // with the Ice ones.
    rec["powers"] = Json::array({power("Ember", "Fire", 2), power("Rime", "Ice", 1), power("Blaze", "Fire", 1)});
    rec["traits"] = Json::array({Json{{"title", "Ashem"}, {"generic", true}, {"organize", "god"}}});
    ScoreScreen& sc = show(rec);
    const std::string& poem = sc.poem();
    EXPECT_NE(poem.find("Thou didst carry [color=#ff8000]the four flames[/color]"), std::string::npos) << poem;
    EXPECT_NE(poem.find("Thou didst walk [color=#5080ff]the path of frost[/color]"), std::string::npos) << poem;
    EXPECT_NE(poem.find("Thou art become [color=#ff8000]flame-crowned[/color]"), std::string::npos) << poem;
    EXPECT_NE(sc.left_text().find("[color=#ff3000]Victory![/color]"), std::string::npos);
    EXPECT_NE(sc.left_text().find("\nEmber 2"), std::string::npos);
    EXPECT_EQ(sc.middle_text(), poem);
}

TEST_F(ScoreScreenTest, AbandonShowsTheRedLineAndTheShortPoem) {
    // The record names a killer picture on purpose: an abandoned run must not put it in the poem,
    // nor any of the "Thou" lines that a victory gets.
    Json rec = Json{{"condition", "abandon"}, {"name", "Orlo"}, {"cycle", 2}, {"day", 3},
                    {"killer_sprite", "Pev_Sprite/Enemies/rat.png"}};
    ScoreScreen& sc = show(rec);
    EXPECT_NE(sc.left_text().find("[color=#ff5050]Abandoned the path...[/color]"), std::string::npos);
    EXPECT_EQ(sc.poem().find("rat.png"), std::string::npos);
    EXPECT_EQ(sc.poem().find("Thou"), std::string::npos);
    Json st = Json::object();
    // state() adds its report to the object it is given, under the key "score". It lists the
    // buttons by node name.
    sc.state(st);
    EXPECT_EQ(st["score"]["condition"], "abandon");
    EXPECT_EQ(st["score"]["buttons"], Json::array({"Button2", "Button3"}));
}

TEST_F(ScoreScreenTest, MoreInformationSwapsPoemAndStatistics) {
    // The figures cover both ways of writing numbers. The turn count stays plain, 12345, while the
    // counters get a comma from a thousand up: 1000 becomes "1,000" and 999 stays as it is.
    Json rec = Json{{"condition", "death"}, {"name", "Orlo"}, {"killer_name", "Rat"}, {"game_turns", 12345},
                    {"times_attack", 1000}, {"enemies_killed", 999}};
    ScoreScreen& sc = show(rec);
    Button* more = button(sc, "Button3");
    ASSERT_NE(more, nullptr);
    // The swap hangs on hovering, not pressing: entering the button shows the statistics and
    // leaving it brings the poem back, so no click is sent here.
    more->mouse_entered();
    EXPECT_TRUE(sc.showing_statistics());
    const std::string stats = sc.middle_text();
    EXPECT_NE(stats.find("[color=#ff5050]12345[/color] game turns passed"), std::string::npos) << stats;
    EXPECT_NE(stats.find("Performed [color=#ffff00]1,000[/color] attacks"), std::string::npos);
    EXPECT_NE(stats.find("Killed [color=#ffff00]999[/color] enemies"), std::string::npos);
    Json st = Json::object();
    sc.state(st);
    EXPECT_EQ(st["score"]["showing"], "statistics");
    EXPECT_EQ(st["score"]["middle"], stats);
    more->mouse_exited();
    EXPECT_FALSE(sc.showing_statistics());
    EXPECT_EQ(sc.middle_text(), sc.poem());
}

TEST_F(ScoreScreenTest, FigureWearsOnlySafePictures) {
    // Several ways for a slot to stay empty: the word "none", a path that climbs with "..", an
    // absolute path, and "hand", which the record does not mention at all.
    Json rec = Json{{"condition", "death"}, {"body", "Pev_Sprite/Player/Stran1.png"},
                    {"main", "Pev_Sprite/Items/Sword.png"}, {"off", "none"}, {"head", "../../etc/passwd"},
                    {"chest", "/abs/chest.png"}, {"leg", "Pev_Sprite/Items/Greaves.png"}};
    ScoreScreen& sc = show(rec);
    auto sprite = [&](const char* n) { return dynamic_cast<Sprite*>(sc.find_path(std::string("Figure/") + n)); };
    ASSERT_NE(sprite("Body"), nullptr);
    EXPECT_TRUE(sprite("Body")->visible);
    EXPECT_EQ(sprite("Body")->texture, "Pev_Sprite/Player/Stran1.png");
    EXPECT_TRUE(sprite("main")->visible);
    EXPECT_TRUE(sprite("leg")->visible);
    // An unworn slot still has its node, only hidden, so the lookup must succeed before visibility
    // is checked.
    for (const char* hidden : {"off", "head", "chest", "hand"}) {
        ASSERT_NE(sprite(hidden), nullptr) << hidden;
        EXPECT_FALSE(sprite(hidden)->visible) << hidden;
    }
}

TEST_F(ScoreScreenTest, LeavesForCreationOnce) {
    ScoreScreen& sc = show(Json{{"condition", "victory"}});
    Button* back = button(sc, "Button2");
    ASSERT_NE(back, nullptr);
    back->press();
    EXPECT_TRUE(sc.scene_disabled());
    // The press has already disabled the scene, so both keys and the direct leave() must be
    // ignored. Otherwise "start" would be asked for more than once.
    send("enter");
    send("escape");
    EXPECT_FALSE(sc.leave());
    EXPECT_EQ(screens_.asked, std::vector<std::string>{"start"});
}

TEST_F(ScoreScreenTest, FallsBackToTheSheetsLastScore) {
    // This builds the screen by hand because show() would fill the UI state's record, and the
    // sheet's record is used only as the fallback.
    services().sheet->last_score_data = Json{{"condition", "abandon"}, {"name", "Sheeted"}};
    ScoreScreenDeps deps;
    deps.words = &words_;
    auto& sc = dynamic_cast<ScoreScreen&>(tree_.root().add_child(make_score_screen(*ctx_, deps)));
    EXPECT_EQ(json_str(sc.record(), "name", ""), "Sheeted");
}

}  // namespace
}  // namespace quelm::testing_run_end
