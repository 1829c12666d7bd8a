// The powers window: unlocking under the power and element limits, learning and levelling,
// the random choice, the texts, the selection across rebuilds, the popup and keys, and the
// window opened through the HUD.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/message_log.h"
#include "core/turn_engine.h"
#include "core/settings.h"
#include "display/display_fixture.h"
#include "display/hud.h"
#include "platform/widgets.h"
#include "windows/character_windows.h"
#include "windows/powers.h"
#include "windows/powers_window.h"
#include "windows_fixture.h"
#include "core/ui_state.h"

namespace quelm {
namespace {

// Tests the rules behind the powers window first and then the window itself. The rules are plain
// functions on a player and the shipped tables: which titles are unlocked, what can be learned at
// what cost, and what the texts say. The window tests build a PowersWindow whose dependencies
// record sounds, opened windows and learned titles, then drive it with presses and keys; the last
// one goes through the HUD. Learned powers are kept on the player, with their elements in a
// separate list, and the limits of three elements and seven powers depend on both.
bool has(const std::vector<std::string>& v, const std::string& x) { return std::find(v.begin(), v.end(), x) != v.end(); }

class PowersRulesTest : public ShippedPlayerTest {
protected:
    const PowerTraitTable& powers() { return services().tables->power_table; }
    // Counts entries and not different titles, so a title listed twice adds 2. Titles that are not
    // in the power table, such as the generic Stran, add nothing.
    int unlocked_powers() {
        int n = 0;
        for (const std::string& u : player->TRAITS_UNLOCKED) n += powers().trait_data.has(u);
        return n;
    }
};

TEST_F(PowersRulesTest, UnlockingFollowsTheLimits) {
    struct Case {
        const char* what;
        std::vector<std::string> known;
        // Titles that must or must not come out unlocked.
        std::vector<std::string> unlocked, locked;
    };
    // Two limits are tried. Up to two elements leave everything open, the third closes the powers
    // of all other elements, and the seventh known power closes everything that is not already
    // known, even within the three elements.
    const std::vector<Case> cases = {
        {"nothing known: every power", {}, {"Aim", "Batform", "ArcingHeat", "Frostpulse"}, {}},
        {"two elements: still every power", {"Aim", "Batform"}, {"ArcingHeat", "Frostpulse"}, {}},
        {"three elements: only theirs", {"Aim", "Batform", "ArcingHeat"}, {"Bash", "FlameCult"}, {"Frostpulse"}},
        {"seven known: only the known ones",
         {"Aim", "Arjuta", "Assassin", "AttackTwice", "Aurostasis", "Bash", "Batform"},
         {"Aim", "Batform"},
         {"ArcingHeat", "Frostpulse"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->abilities.clear();
        // The elements are stored apart from the abilities, so clearing only the abilities would
        // let the elements of the row before count towards the limit.
        player->ELEMENTS.clear();
        for (const auto& k : c.known) know(k);
        player->TRAITS_UNLOCKED = {"Stran", "Aim", "Aim"};  // a generic title stays; power titles are recomputed
        unlock_powers(*player, powers());
        for (const auto& t : c.unlocked) EXPECT_TRUE(is_unlocked(*player, t)) << t;
        for (const auto& t : c.locked) EXPECT_FALSE(is_unlocked(*player, t)) << t;
        EXPECT_TRUE(is_unlocked(*player, "Stran"));
        // Only this row has an exact count, because at seven known powers the unlocked ones are
        // just those seven. The other rows depend on how many powers the tables hold.
        if (c.known.size() == 7) {
            EXPECT_EQ(unlocked_powers(), 7 + (has(c.known, "Aim") ? 1 : 0)) << "one stale Aim stays besides the fresh one";
        }
    }
}

TEST_F(PowersRulesTest, LearnConditions) {
    struct Case {
        const char* what;
        std::vector<std::string> known;
        double points;
        bool dead;
        std::string power;
        bool ok;
    };
    // Aim costs 3, so 3 points are enough and 2 are not. The rows about death, elements and the
    // limit give 9 points, so a refusal there cannot come from the price. FlameCult passes with
    // three elements known because its element is one of them, while Frostpulse would bring in a
    // fourth.
    const std::vector<Case> cases = {
        {"affordable, nothing known", {}, 3, false, "Aim", true},
        {"one point short", {}, 2, false, "Aim", false},
        {"dead", {}, 9, true, "Aim", false},
        {"fourth element", {"Aim", "Batform", "ArcingHeat"}, 9, false, "Frostpulse", false},
        {"third element's power", {"Aim", "Batform", "ArcingHeat"}, 9, false, "FlameCult", true},
        {"limit: a new one", {"Aim", "Arjuta", "Assassin", "AttackTwice", "Aurostasis", "Bash", "Batform"}, 9, false,
         "Frostpulse", false},
        {"limit: level a known one", {"Aim", "Arjuta", "Assassin", "AttackTwice", "Aurostasis", "Bash", "Batform"}, 9,
         false, "Aim", true},
    };
    for (const Case& c : cases) {
        player->abilities.clear();
        player->ELEMENTS.clear();
        for (const auto& k : c.known) know(k);
        player->POINTS_TRAITS = c.points;
        // Set in every row, since the player is shared and would otherwise stay dead after the
        // third one.
        player->really_dead = c.dead;
        EXPECT_EQ(can_learn(*player, power(c.power)), c.ok) << c.what;
    }
    EXPECT_FALSE(can_learn(*player, generic("Stran"))) << "generic traits are never learned";
}

// Every level costs 3 again and the price does not rise: 10 points become 7, and two more levels
// leave 1.
TEST_F(PowersRulesTest, LearnAndLevelCostTheSameEachTime) {
    player->POINTS_TRAITS = 10;
    add_power(*player, power("Aim"));
    EXPECT_EQ(player->POINTS_TRAITS, 7);
    EXPECT_EQ(player->abilities.at("Aim").Level, 1);
    // The stored key of Aim's element is Body, although the elements line shows it as Martial.
    // Further levels must not add the element a second time, as a repeated entry could distort the
    // count of elements.
    EXPECT_EQ(player->ELEMENTS, std::vector<std::string>{"Body"});
    add_power(*player, power("Aim"));
    add_power(*player, power("Aim"));
    EXPECT_EQ(player->POINTS_TRAITS, 1);
    EXPECT_EQ(player->abilities.at("Aim").Level, 3);
    EXPECT_EQ(player->ELEMENTS, std::vector<std::string>{"Body"});
    EXPECT_EQ(power("Aim").Level, 1) << "the table keeps its level";
}

TEST_F(PowersRulesTest, RandomPoolFallsBackToKnownPowers) {
    // The flag in a candidate says whether the player already knows the power. Both candidates
    // cost no more than the 3 points given here, so price does not decide between them.
    const Trait aim = power("Aim"), bat = power("Batform");
    player->POINTS_TRAITS = 3;
    player->TRAITS_UNLOCKED = {"Batform"};
    std::vector<PowerCandidate> stalk{{bat, false}}, known{{aim, true}};
    auto pool = random_pool(stalk, known, *player);
    // The known Aim could be paid for as well, yet only Batform is in the pool: known powers are
    // used only when no new one is available.
    ASSERT_EQ(pool.size(), 1u);
    EXPECT_EQ(pool[0].trait.title, "Batform");
    player->TRAITS_UNLOCKED.clear();  // the stalk power is locked
    pool = random_pool(stalk, known, *player);
    ASSERT_EQ(pool.size(), 1u);
    // Aim gets in although the unlocked list is empty, so that list restricts new powers and not
    // levels of known ones.
    EXPECT_TRUE(pool[0].known);
    // 2 points are below the cost of either candidate, so the pool is empty and the random choice
    // has nothing to pick from.
    player->POINTS_TRAITS = 2;
    EXPECT_TRUE(random_pool(stalk, known, *player).empty());
}

TEST_F(PowersRulesTest, Texts) {
    // Without any power the hint that was passed in is shown; with powers known it gives way to
    // the points spent in each element.
    EXPECT_EQ(elements_line(*player, "Acquire powers from 3 elements..."),
              "[color=#c0c0c0][color=#707070]Acquire powers from 3 elements...[/color]");
    know("Aim", 2);
    know("Batform");
    know("ArcingHeat");
    // The figures are level times cost: Aim at level 2 gives 2 x 3 = 6 for Martial and Batform at
    // level 1 gives 3 for Death. The figure for Fire is read from the table, so a new price there
    // does not break the line.
    EXPECT_EQ(elements_line(*player, ""),
              "[color=#c0c0c0][color=#af8f50]Martial[/color] 6 / [color=#a0a000]Death[/color] 3 / "
              "[color=#ff8000]Fire[/color] " +
                  fmt_num(power("ArcingHeat").cost));
    player->POINTS_TRAITS = 4;
    EXPECT_EQ(points_line(*player), "[color=#ffff30]4[/color] [color=#c0c0c0]points available");
    // A known power is offered as Level Up and an unknown one as Learn. The end of the line sets
    // the cost against the points at hand, here -3 / 4.
    EXPECT_EQ(learn_button_text(power("Aim"), *player),
              "[color=#a0a0a0][[color=#ffff50]1[/color]][/color] [color=#c0c0c0]Level Up[/color]  [color=#ff0000]-3"
              "[/color][color=#ffff00] / 4[/color]");
    EXPECT_NE(learn_button_text(power("Frostpulse"), *player).find("Learn[/color]"), std::string::npos);
    EXPECT_EQ(learn_button_text(generic("Stran"), *player), "[color=#c0c0c0]A prestige class");

    const BuffTable& buffs = services().tables->buff_table;
    const std::string known = power_description(power("Aim"), *player, buffs);
    EXPECT_NE(known.find("[color=#808080]Level [/color]2"), std::string::npos);
    EXPECT_NE(known.find("to level up[/color]"), std::string::npos);
    // Frostpulse is not among the three known powers, so its text says Unknown in place of a
    // level, while the advice on spending points is still given.
    const std::string bat = power_description(power("Frostpulse"), *player, buffs);
    EXPECT_NE(bat.find("[color=#808080]Unknown[/color]"), std::string::npos);
    EXPECT_NE(bat.find("Each point spent in"), std::string::npos);
    const std::string culture = power_description(generic("Stran"), *player, buffs);
    EXPECT_NE(culture.find("\n\n\n[color=#c0c0c0]Culture\n"), std::string::npos);
    // The advice on spending points belongs to powers only; a generic trait shows its kind
    // instead.
    EXPECT_EQ(culture.find("Each point spent"), std::string::npos);
    EXPECT_NE(power_description(power("Batform"), *player, buffs).find("[color=#707070]Effect[/color]\n"),
              std::string::npos);
}

TEST_F(PowersRulesTest, SearchLooksAtNameDescriptionAndBuff) {
    const BuffTable& buffs = services().tables->buff_table;
    EXPECT_FALSE(search_active(""));
    // The field's placeholder counts as no search. Otherwise an untouched field would dim the
    // powers that do not contain it.
    EXPECT_FALSE(search_active("search..."));
    EXPECT_TRUE(search_active("bat"));
    // The words occur only in the text of the buff that Batform refers to, so the search has to
    // follow that reference through the buff table.
    EXPECT_TRUE(search_matches(power("Batform"), "leathery wings", buffs)) << "only the buff says it";
    EXPECT_TRUE(search_matches(power("Batform"), "batform", buffs));
    EXPECT_FALSE(search_matches(power("Aim"), "leathery wings", buffs));
    EXPECT_FALSE(search_matches(power("Aim"), "color", buffs)) << "markup is not text";
}

// The window itself, over a level with the HUD.
class PowersWindowTest : public ShippedHudTest {
protected:
    void SetUp() override {
        ShippedHudTest::SetUp();
        services().settings->set("gamepad_mode", "full");
        // Stran gives the window a generic button to show, and 9 points are enough for three
        // levels of Aim at 3 each.
        player->abilities["Stran"] = generic("Stran");
        player->POINTS_TRAITS = 9;
        // The ability was written straight into the map, so the traits are updated before a window
        // reads them.
        player->update_traits();
    }
    // A window of our own, with the learning rules and the openers recorded.
    PowersWindow& own() {
        PowersDeps d;
        Services* s = &services();
        // The player is looked up at each call and not once. The cast gives null if the current
        // player is not a Player.
        d.player = [s]() { return dynamic_cast<Player*>(s->current->player()); };
        d.tables = s->tables.get();
        d.rng = &s->current->rng();
        d.play_sound = [this](const std::string& n) { sounds.push_back(n); };
        // Only the name is recorded and no other window opens, so the window under test stays the
        // one that receives the keys.
        d.open_window = [this](const std::string& k) { opened.push_back(k); };
        // This only notes the title. The points and levels still change in the tests below, so the
        // window applies the rules itself and the callback just reports what was learned.
        d.learn = [this](const std::string& t, const std::string&) { learned.push_back(t); };
        d.gamepad_mode = [] { return std::string("full"); };
        // The pause layer takes the window in and own returns a reference to it. Tests that need a
        // second window close the first one before they call own again.
        auto& w = hud->pause_layer().add<PowersWindow>(std::move(d));
        w.initiate();
        return w;
    }
    PowersWindow* hud_window() { return find<PowersWindow>(); }

    std::vector<std::string> opened, learned;
};

TEST_F(PowersWindowTest, OpensOnTheFirstUnlockedPowerAndLearnsIt) {
    PowersWindow& w = own();
    // The rows give their buttons a prefix: S_ for a stalk, K_ for known, G_ for generic and P_
    // for prestige. The same power changes from S_Aim to K_Aim once it is learned.
    EXPECT_TRUE(w.names_in(PowersWindow::Row::Known).empty());
    EXPECT_EQ(w.names_in(PowersWindow::Row::Generic), std::vector<std::string>{"G_Stran"});
    ASSERT_FALSE(w.buttons_tab().empty());
    EXPECT_EQ(w.button_selected, w.buttons_tab().front());
    EXPECT_EQ(w.button_selected, "S_Aim") << "Martial's stalk comes first";
    EXPECT_FALSE(w.popup_visible);
    EXPECT_EQ(w.elements_text(), "[color=#c0c0c0][color=#707070]Acquire powers from 3 elements...[/color]");

    // The press only selects the power and opens the popup. The key 1 then does the learning, and
    // 9 points become 6.
    w.press("S_Aim");
    EXPECT_TRUE(w.popup_visible);
    send("1");
    EXPECT_EQ(player->POINTS_TRAITS, 6);
    EXPECT_EQ(learned, std::vector<std::string>{"Aim"});
    EXPECT_EQ(w.names_in(PowersWindow::Row::Known), std::vector<std::string>{"K_Aim"});
    EXPECT_EQ(w.button_selected, "K_Aim");
    EXPECT_EQ(w.button_hovered, "K_Aim");
    EXPECT_EQ(w.entry("S_Aim"), nullptr) << "a known power leaves its stalk";
    EXPECT_TRUE(w.popup_visible) << "points are left for another level";
    EXPECT_NE(w.learn_text().find("Level Up"), std::string::npos);

    // Two more levels use up the 6 points left, from 6 to 3 to 0. The popup stays open while
    // another level can be paid for and closes at 0.
    send("1");
    send("1");
    EXPECT_EQ(player->POINTS_TRAITS, 0);
    EXPECT_EQ(player->abilities.at("Aim").Level, 3);
    EXPECT_EQ(learned, (std::vector<std::string>{"Aim", "Aim", "Aim"}));
    EXPECT_FALSE(w.popup_visible) << "fewer points than the cost close the popup";
    send("1");
    EXPECT_EQ(player->abilities.at("Aim").Level, 3) << "no points, no level";
    EXPECT_TRUE(w.learn_dimmed());
    EXPECT_FALSE(w.random_shown());
    // With 0 points the random pool is empty, so nothing is reported as learned.
    send("0");
    EXPECT_EQ(learned.size(), 3u);
    const PowersWindow::Entry* e = w.entry("S_Batform");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->tint, (Color{153, 51, 51, 255})) << "too expensive";
}

TEST_F(PowersWindowTest, LockedAndGenericButtonsCannotBeLearned) {
    // Seven known powers reach the limit, so every other power is locked even though the 9 points
    // would pay for it.
    for (const char* k : {"Aim", "Arjuta", "Assassin", "AttackTwice", "Aurostasis", "Bash", "Batform"}) know(k);
    PowersWindow& w = own();
    EXPECT_EQ(w.names_in(PowersWindow::Row::Known).size(), 7u);
    const PowersWindow::Entry* frost = w.entry("S_Frostpulse");
    ASSERT_NE(frost, nullptr);
    EXPECT_TRUE(frost->locked);
    EXPECT_EQ(frost->tint, (Color{26, 26, 26, 255}));
    // A locked power can still be selected to read its text, as the later check on the selection
    // shows, but it opens no popup and cannot be learned.
    w.press("S_Frostpulse");
    EXPECT_FALSE(w.popup_visible) << "a locked power opens no popup";
    EXPECT_TRUE(w.learn_dimmed());
    send("1");
    EXPECT_TRUE(learned.empty());
    w.press("G_Stran");
    EXPECT_EQ(w.button_selected, "S_Frostpulse") << "a press on a generic trait does nothing";
    // The random choice levels a known power at the limit.
    send("0");
    ASSERT_EQ(learned.size(), 1u);
    // The choice is random, so the title is taken from what was reported. Whichever power it was,
    // it went from level 1 to 2, and the count below stays at 7.
    EXPECT_EQ(player->abilities.at(learned[0]).Level, 2);
    EXPECT_EQ(w.names_in(PowersWindow::Row::Known).size(), 7u);
}

// The three keys react differently once the player is dead: 1 learns nothing, r opens no prestige
// window, but 0 still learns one power.
TEST_F(PowersWindowTest, DeathStopsTheLearnButNotTheRandomChoice) {
    player->really_dead = true;
    PowersWindow& w = own();
    w.press("S_Aim");
    send("1");
    EXPECT_TRUE(learned.empty());
    send("r");
    EXPECT_TRUE(opened.empty()) << "no prestige window after death";
    send("0");
    EXPECT_EQ(learned.size(), 1u);
}

TEST_F(PowersWindowTest, CyclingOpensThePopupThenWalksTheTabOrder) {
    know("Aim");
    PowersWindow& w = own();
    const auto tab = w.buttons_tab();
    ASSERT_GE(tab.size(), 3u);
    EXPECT_EQ(tab.back(), "K_Aim") << "stalks first, then the known row";
    EXPECT_EQ(w.button_selected, "K_Aim") << "the window opens on the first known power";
    // The first step only opens the popup and keeps the selection; from then on each step moves
    // it. A test that wants to reach the next button therefore has to step twice.
    send("tab");
    EXPECT_TRUE(w.popup_visible);
    EXPECT_EQ(w.button_selected, "K_Aim");
    send("tab");
    EXPECT_EQ(w.button_selected, tab.front()) << "wraps from the last to the first";
    // Going back wraps as well, from the first button to the last, and the hovered button follows
    // the selection.
    send("left");
    EXPECT_EQ(w.button_selected, "K_Aim");
    EXPECT_EQ(w.button_hovered, "K_Aim");
    EXPECT_EQ(w.grid_columns().size(), 2u) << "with the popup: Quit/Inventory and Learn";
    // Closing the popup brings back the full set of columns, in which Learn is replaced by the
    // powers and the random button.
    send("pass");
    EXPECT_FALSE(w.popup_visible);
    const auto cols = w.grid_columns();
    EXPECT_EQ(cols[0], (WindowGrid::Column{"Button_Quit", "Button_Inventory"}));
    EXPECT_EQ(cols[2], WindowGrid::Column{"Powers/K_Aim"});
    EXPECT_EQ(cols[3], WindowGrid::Column{"ButtonRandom"});
    EXPECT_TRUE(cols.back().empty());
}

TEST_F(PowersWindowTest, SearchDimsWhatDoesNotMatch) {
    PowersWindow& w = own();
    w.set_search("leathery wings");
    // Batform keeps its normal tint because the search matches its buff's text. The 9 points
    // matter here, since a power that is too expensive would have a tint of its own.
    EXPECT_EQ(w.entry("S_Batform")->tint, kWhite);
    EXPECT_EQ(w.entry("S_Aim")->tint, (Color{77, 77, 77, 255}));
    w.set_search("search...");
    EXPECT_EQ(w.entry("S_Aim")->tint, kWhite);
}

TEST_F(PowersWindowTest, InfoButtonsAndPrestigeMarker) {
    PowersWindow& w = own();
    EXPECT_TRUE(w.plus_shown());
    EXPECT_FALSE(w.prestige_alarm());
    // While an info button is hovered the description belongs to it, so no power counts as hovered
    // and the learn button is hidden. Leaving it goes back to the selected power.
    w.enter_info("STR");
    EXPECT_EQ(w.button_hovered, "");
    EXPECT_FALSE(w.learn_shown());
    EXPECT_EQ(w.description(),
              "[color=#c0c0c0]" + json_str(services().tables->info_table.info_data["STR"], "description", "?"));
    w.leave_info("STR");
    EXPECT_EQ(w.button_hovered, w.button_selected);
    w.enter_info("random");
    EXPECT_NE(w.description().find("Learn a new random power"), std::string::npos);
    w.close();

    // Nine levels at 3 points each make the 27. The first window is already closed, so the marker
    // is checked on a window built after the change.
    know("Aim", 9);  // 27 points of Martial
    PowersWindow& w2 = own();
    EXPECT_TRUE(w2.prestige_alarm());
    EXPECT_TRUE(w2.plus_lit());
    send("r");
    EXPECT_EQ(opened, std::vector<std::string>{"prestige"});
    w2.close();

    // Holding a prestige class removes the plus and the alarm, although the 27 points of Martial
    // are still there.
    player->abilities["Champion"] = generic("Champion");
    player->update_traits();
    PowersWindow& w3 = own();
    EXPECT_FALSE(w3.plus_shown());
    EXPECT_FALSE(w3.prestige_alarm());
    EXPECT_EQ(w3.names_in(PowersWindow::Row::Prestige), std::vector<std::string>{"P_Champion"});
    send("r");
    EXPECT_EQ(opened.size(), 1u) << "a class is held";
    // The window opens on K_Aim. The first step shows the popup and the second moves on, so the
    // prestige row follows the known row in the tab order.
    w3.cycle_buttons_tab(1);
    w3.cycle_buttons_tab(1);
    EXPECT_EQ(w3.button_selected, "P_Champion") << "the prestige class is reached by cycling";
    EXPECT_EQ(w3.learn_text(), "[color=#c0c0c0]A prestige class");
}

TEST_F(PowersWindowTest, TheHudOpensItAndItHoldsTheBoard) {
    // The glow is switched on beforehand, so that the check below proves that opening the window
    // turns it off.
    services().ui->trait_glow = true;
    send("p");
    PowersWindow* w = hud_window();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(services().ui->trait_glow);
    EXPECT_EQ(hud->get_open_windows(), std::vector<std::string>{"traits"});
    EXPECT_TRUE(services().engine->PAUSED());
    // board->seen collects the keys that reach the board. It must stay empty for a key the window
    // has no need to pass on and also for the p that closes it.
    send("right");
    EXPECT_TRUE(board->seen.empty()) << "the board takes no key while the window is open";
    send("p");
    EXPECT_EQ(hud_window(), nullptr);
    EXPECT_TRUE(hud->get_open_windows().empty());
    EXPECT_FALSE(services().engine->PAUSED());
    EXPECT_TRUE(board->seen.empty()) << "the closing key stays in the window";

    // Inventory from the powers window: one window at a time.
    ASSERT_TRUE(hud->open_traits());
    hud_window()->find_as<Button>("Button_Inventory")->press();
    // The button is pressed directly and not through a key, so the pending frees are carried out
    // here before the old window is looked up. Only the inventory may be left open.
    tree.flush_frees();
    EXPECT_EQ(hud_window(), nullptr);
    EXPECT_EQ(hud->get_open_windows(), std::vector<std::string>{"inventory"});
}

}  // namespace
}  // namespace quelm
