// The god window: the entry texts (trait, invocations with their Glory requirement and
// maximum charge), hover and selection, the inflexibility icon, and the window opened
// through the HUD reading the invocation table.
#include <gtest/gtest.h>

#include "core/turn_engine.h"
#include "display/display_fixture.h"
#include "display/hud.h"
#include "platform/widgets.h"
#include "windows/character_windows.h"
#include "windows/god_window.h"
#include "windows_fixture.h"

namespace quelm {
namespace {

// Makes an entry with 0 of 3 charges used and a picture named after it, so "Spark" gives
// "Spark.png" and the charge line reads 3.
Invoke invoke(const std::string& name, double level_required, bool infpen) {
    Invoke i;
    i.name = name;
    i.level_required = level_required;
    i.use = 0;
    i.use_max = 3;
    i.description = "Burns.";
    i.sprite = name + ".png";
    i.infpen = infpen;
    return i;
}

TEST(GodTexts, InvocationTextByGlory) {
    const Invoke inv = invoke("Spark", 5, false);
    // The two cases sit on either side of the requirement of 5: at Glory 4 the red line appears,
    // at exactly 5 it is gone, so meeting the number is enough.
    const struct {
        int glory;
        std::string text;
    } cases[] = {
        {4, "Spark\n\n[color=#ff6c64]Requires Glory 5[/color]\n\n[color=#78bca4]3[/color] maximum "
            "[color=#78bca4]charge[/color]\n\nBurns."},
        {5, "Spark\n\n[color=#78bca4]3[/color] maximum [color=#78bca4]charge[/color]\n\nBurns."},
    };
    for (const auto& c : cases) {
        const GodEntryText t = god_invoke_text(&inv, c.glory);
        EXPECT_EQ(t.text, c.text) << c.glory;
        EXPECT_EQ(t.picture, "Spark.png");
        // The field is an optional, so this passes for a stored false but not for an empty one;
        // the difference decides whether the icon is cleared or left alone.
        EXPECT_EQ(t.inflex, false);
    }
    const GodEntryText empty = god_invoke_text(nullptr, 9);
    EXPECT_EQ(empty.text, "");
    EXPECT_EQ(empty.picture, "");
    EXPECT_FALSE(empty.inflex.has_value()) << "an empty slot leaves the icon as it was";
    EXPECT_EQ(god_trait_text(nullptr).text, "") << "a god without a trait shows an empty entry";
    EXPECT_EQ(god_description(Json{{"prayer", "O"}, {"description", "D"}}), "O\n\n--\n\nD");
}

class GodWindowTest : public ShippedPlayerTest {
protected:
    // The window belongs to the tree root, and the callbacks read the fixture's fields when
    // called, so a test sees each close counted in closes.
    GodWindow& make(std::array<std::optional<Invoke>, 3> invokes) {
        GodDeps d;
        d.god = Json{{"name", "Ashem"}, {"prayer", "O"}, {"description", "D"}, {"sprite", "g.png"}};
        d.trait = services().tables->generic_table.trait_data.find("Ashem");
        d.invokes = std::move(invokes);
        d.glory = [this] { return glory; };
        d.on_close = [this] { ++closes; };
        return tree.root().add<GodWindow>(std::move(d));
    }
    SceneTree tree;
    int glory = 1, closes = 0;
};

TEST_F(GodWindowTest, HoverShowsAnEntryAndLeavingReturnsToTheSelection) {
    // Entry 0 is the trait and entries 1 to 3 are the invocations, one above their array index. At
    // Glory 1 Spark's requirement is met and Flood's 3 is not.
    GodWindow& w = make({invoke("Spark", 1, true), std::nullopt, invoke("Flood", 3, false)});
    w.initiate();
    EXPECT_NE(w.focus_text().find("\n\n[color=#c0c0c0]Trait[/color]\n\n"), std::string::npos);
    w.enter(1);
    EXPECT_EQ(w.focus_text().substr(0, 5), "Spark");
    EXPECT_EQ(w.inflex_icon(), "Pev_Sprite/UI/Info/inflex.png");
    // The empty slot blanks text and picture, but its text carries no icon value, so Spark's icon
    // remains.
    w.enter(2);
    EXPECT_EQ(w.focus_text(), "");
    EXPECT_EQ(w.focus_picture(), "");
    EXPECT_EQ(w.inflex_icon(), "Pev_Sprite/UI/Info/inflex.png") << "kept from before";
    w.leave();
    EXPECT_EQ(w.hovered_invoke, 0);
    // Flood is not inflexible, so unlike the empty slot it holds a definite false and the icon is
    // cleared below.
    w.press(3);
    w.leave();
    EXPECT_EQ(w.focus_text().substr(0, 5), "Flood") << "the pressed entry stays after the pointer leaves";
    EXPECT_NE(w.focus_text().find("Requires Glory 3"), std::string::npos);
    EXPECT_EQ(w.inflex_icon(), "");
    InputEvent esc = InputEvent::make_action("escape", true);
    tree.dispatch(esc);
    EXPECT_TRUE(w.closed());
    EXPECT_EQ(closes, 1);
}

class GodThroughHudTest : public ShippedHudTest {};

TEST_F(GodThroughHudTest, ShowsTheTablesMaximumChargeAndLeadsOnOnlyWhenOpenedIdle) {
    const Choice* god = services().tables->gods.find("Agara");
    ASSERT_NE(god, nullptr);
    // The god goes on the sheet before the HUD opens the window, and the same record's invoke_1
    // names the table row from which the expected charge is read.
    services().sheet->God = god->raw;
    const Invoke* table = services().tables->invokes.find(god->raw.value("invoke_1", ""));
    ASSERT_NE(table, nullptr);
    for (bool active : {true, false}) {
        services().engine->ACTIVE = active;  // the god button has no idle gate
        ASSERT_TRUE(hud->open_god());
        GodWindow* w = find<GodWindow>();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(hud->get_open_windows(), std::vector<std::string>{"god"});
        w->enter(1);
        EXPECT_NE(w->focus_text().find("[color=#78bca4]" + fmt_num(table->use_max) + "[/color] maximum"),
                  std::string::npos);
        // The engine is idle at the press in both passes, so a different outcome can only come
        // from the state at opening.
        services().engine->ACTIVE = false;
        w->find_as<Button>("Button_Powers")->press();
        tree.flush_frees();
        // Opened while enemies acted, it leads nowhere; opened idle, on to the powers window.
        EXPECT_EQ(hud->get_open_windows(), std::vector<std::string>{active ? "god" : "traits"}) << active;
        // Closes whichever window the pass ended on, so the next pass starts with none open.
        send("escape");
        EXPECT_TRUE(hud->get_open_windows().empty());
    }
}

}  // namespace
}  // namespace quelm
