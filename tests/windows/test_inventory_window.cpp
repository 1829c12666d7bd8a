// The inventory window in a headless level: opened through the HUD's gate, its keyboard
// order, hover and focus, the held-key repeat, the search box, the pad's grid, the keys
// that close it, and its commands reaching the player unit and the character sheet.
#include <gtest/gtest.h>

#include <memory>

#include "board/player.h"
#include "board/services_unit_world.h"
#include "core/data_tables.h"
#include "core/current_level.h"
#include "core/level.h"
#include "core/message_log.h"
#include "core/turn_engine.h"
#include "core/services.h"
#include "core/settings.h"
#include "core/sheet.h"
#include "display/display_fixture.h"
#include "display/hud.h"
#include "platform/rich_text.h"
#include "platform/widgets.h"
#include "support/player_on_level.h"
#include "support/test_game.h"
#include "windows/character_windows.h"
#include "windows/inventory_window.h"
#include "core/ui_state.h"

namespace quelm {
namespace {

// Fixture with a player on a new level, a HUD over a shared display and a probe standing in for
// the board. The tests drive it with input events through the tree and read the results from the
// window, the player, the sheet and the engine.
class InventoryWindowTest : public TestGame {
protected:
    void SetUp() override {
        TestGame::SetUp();
        Services& s = services();
        world_ = std::make_unique<ServicesUnitWorld>(s);
        player = &test::player_on_new_level(s, *world_);
        player->weapon_main = item("shortsword");
        const Trait* culture = s.tables->generic_table.trait_data.find("Stran");
        ASSERT_NE(culture, nullptr);
        // Gives the player a trait that tests can name as a focused or hovered element which is
        // neither a slot nor a bag item.
        player->abilities["Stran"] = *culture;

        shared_ = std::make_unique<InGameDisplay>(s);
        // The callbacks capture the fixture, so a test can flip cleared halfway through and the
        // next command sees the new value.
        shared_->play_sound = [this](const std::string& n) { sounds.push_back(n); };
        windows_ = install_character_windows(s, *shared_);
        windows_->floor_cleared = [this] { return cleared; };
        windows_->update_game = [this] { ++game_updates; };
        // The probe lies under the HUD and records the input that gets through to it; an empty
        // seen list means the HUD or its window consumed the key.
        board = &tree.root().add<BoardProbe>();
        hud = &tree.root().add<Hud>(*shared_);
        hud->z = 10;
        s.settings->set("gamepad_mode", "full");
    }
    void TearDown() override {
        // The HUD goes while the display and windows it uses still exist. The tree is declared
        // first and therefore destroyed last, so leaving the HUD in it would let it outlive them.
        tree.root().remove_child(hud);
        // windows_ is declared after shared_ and dies before it, so the display's pointer is
        // cleared first.
        shared_->windows = nullptr;
        TestGame::TearDown();
    }

    // Looks in the weapon table, then the armor table, and returns a copy that a test may change
    // without touching the table. An unknown key fails the expectation and yields a default item.
    Item item(const std::string& key) {
        const Item* w = services().tables->weapon_table.weapon_data.find(key);
        const Item* a = services().tables->armor_table.armor_data.find(key);
        EXPECT_TRUE(w || a) << key;
        return w ? *w : a ? *a : Item{};
    }
    // A window that is closed or on its way out does not count, so null means no usable inventory
    // even if its node has yet to be freed.
    InventoryWindow* win() {
        for (const auto& c : hud->pause_layer().children())
            if (auto* w = dynamic_cast<InventoryWindow*>(c.get()); w && !w->closed() && !w->is_going()) return w;
        return nullptr;
    }
    // Goes through the HUD's own gate, so the engine must be idle and no other window open. The
    // reference must not be used once the window has closed and the tree has freed it.
    InventoryWindow& open() {
        EXPECT_TRUE(hud->open_inventory());
        InventoryWindow* w = win();
        EXPECT_NE(w, nullptr);
        return *w;
    }
    // Sends one edge of a key and then frees closed windows, so the caller sees the settled state.
    // A press without a later call with pressed false leaves the key held.
    void send(const std::string& action, bool pressed = true) {
        InputEvent ev = InputEvent::make_action(action, pressed);
        tree.dispatch(ev);
        tree.flush_frees();
    }
    void send_all(const std::vector<std::string>& actions) {
        for (const std::string& a : actions) send(a);
    }
    // A failed ASSERT in here leaves this helper only, not the calling test.
    void pointer_to(const std::string& path) {
        Node* n = win()->node_at(path);
        ASSERT_NE(n, nullptr) << path;
        InputEvent ev = InputEvent::make_mouse_move(n->global_rect().center());
        tree.dispatch(ev);
    }
    void click(const std::string& path) {
        Node* n = win()->node_at(path);
        ASSERT_NE(n, nullptr) << path;
        // The point is taken once, before the press, so the release lands on the same spot even if
        // the press changes the window.
        const Vec2 at = n->global_rect().center();
        for (bool down : {true, false}) {
            InputEvent ev = InputEvent::make_mouse_button(MouseButton::Left, down, at);
            tree.dispatch(ev);
        }
        tree.flush_frees();
    }
    void ticks(int n) {
        // One tick is a fifteenth of a second of tree time, the unit in which the key repeat is
        // counted below.
        for (int i = 0; i < n; ++i) tree.update(1.0 / 15);
    }
    // Replaces the bag, so the count is exactly n whatever a previous case left there.
    void fill_bag(size_t n) {
        player->bag.clear();
        for (size_t i = 0; i < n; ++i) player->bag.push_back(item("leather_chest"));
    }

    SceneTree tree;
    std::unique_ptr<ServicesUnitWorld> world_;
    std::unique_ptr<InGameDisplay> shared_;
    std::unique_ptr<CharacterWindows> windows_;
    Player* player = nullptr;
    BoardProbe* board = nullptr;
    Hud* hud = nullptr;
    bool cleared = true;
    int game_updates = 0;
    std::vector<std::string> sounds;
};

TEST_F(InventoryWindowTest, OpensOnlyWhenIdleAndHoldsTheEngineWhileOpen) {
    services().ui->inv_glow = true;
    services().engine->ACTIVE = true;
    EXPECT_FALSE(hud->open_inventory()) << "an enemy is acting";
    services().engine->ACTIVE = false;
    InventoryWindow& w = open();
    EXPECT_FALSE(services().ui->inv_glow);
    EXPECT_EQ(hud->get_open_windows(), std::vector<std::string>{"inventory"});
    EXPECT_TRUE(services().engine->PAUSED());
    EXPECT_FALSE(hud->is_idle());
    // The open window itself makes the HUD not idle, which is what refuses the second one.
    EXPECT_FALSE(hud->open_inventory()) << "a second one over the first";
    EXPECT_EQ(w.focused_button, "main");
    EXPECT_EQ(w.hovered_button, "none");
    EXPECT_FALSE(w.popup_visible);
    EXPECT_FALSE(w.MODE_DROP);
    EXPECT_EQ(sounds.front(), "Hover");
    // Closing alone does not remove the node; after the flush the engine hold must be gone too,
    // and w may no longer be used.
    w.close();
    tree.flush_frees();
    EXPECT_TRUE(hud->get_open_windows().empty());
    EXPECT_FALSE(services().engine->PAUSED());
    EXPECT_TRUE(hud->is_idle());
}

TEST_F(InventoryWindowTest, TheKeyThatClosesItGoesNoFurther) {
    // Each of these keys could do something else once the window is gone, such as reopening it or
    // opening a menu, so the window has to consume the very press that closes it. The next pass's
    // open also needs the previous one to have released the engine.
    for (const char* key : {"escape", "i", "mouse_right", "gamepad_y"}) {
        open();
        send(key);
        EXPECT_EQ(win(), nullptr) << key;
        EXPECT_TRUE(hud->get_open_windows().empty()) << key << " reopened it";
        EXPECT_TRUE(hud->modals().empty()) << key << " opened a menu";
        EXPECT_TRUE(board->seen.empty()) << key << " reached the board";
        EXPECT_FALSE(services().engine->PAUSED()) << key;
    }
    // With the popup open, the pad's Y closes only the popup; other keys never reach the board.
    InventoryWindow& w = open();
    // The first key opens the popup. Comparing the address afterwards shows that this is the same
    // window and not a reopened one.
    send_all({"pass", "gamepad_y"});
    ASSERT_EQ(win(), &w);
    EXPECT_FALSE(w.popup_visible);
    send_all({"5", "up", "g", "p"});
    EXPECT_TRUE(board->seen.empty());
    EXPECT_TRUE(hud->modals().empty());
}

TEST_F(InventoryWindowTest, TheOtherWindowsReplaceTheInventory) {
    for (const char* b : {"Button_Magi", "Button_God"}) {
        // The replacement has to take over the hold on the engine as the inventory gives it up,
        // and a single escape must then release it.
        open().find_as<Button>(b)->press();
        tree.flush_frees();
        EXPECT_EQ(win(), nullptr) << b;
        EXPECT_EQ(hud->get_open_windows().size(), 1u) << b;
        EXPECT_NE(hud->get_open_windows().front(), "inventory") << b;
        EXPECT_TRUE(services().engine->PAUSED()) << b << ": the new window holds the engine";
        // Clears what the probe recorded up to here.
        board->seen.clear();
        InputEvent esc = InputEvent::make_action("escape", true);
        tree.dispatch(esc);
        tree.flush_frees();
        EXPECT_TRUE(hud->get_open_windows().empty()) << b;
    }
    EXPECT_FALSE(services().engine->PAUSED());
    EXPECT_TRUE(game().unexpected_errors().empty());
}

TEST_F(InventoryWindowTest, KeyboardOrder) {
    struct Case {
        size_t bag;
        std::vector<std::string> keys;
        const char* focus;
        bool popup;
    };
    // The order is the six slots from "main" to "leg", then the bag, and it wraps at both ends.
    // With two items it has 8 entries: of nine "down" keys the first opens the popup and eight go
    // once round to "main". Two "left" keys open it and step back from "main" to "1bag", or to
    // "leg" with an empty bag.
    const Case cases[] = {
        {0, {"right"}, "main", true},  // the first move opens the popup where it stands
        {0, {"right", "right"}, "off", true},
        {0, {"left", "left"}, "leg", true},
        {2, {"left", "left"}, "1bag", true},
        {2, {"down", "down", "down", "down", "down", "down", "down", "down", "down"}, "main", true},
        {0, {"tab", "tab", "target", "upleft"}, "leg", true},
        {0, {"pass"}, "main", true},
        {0, {"pass", "pass"}, "main", false},
        {0, {"gamepad_b", "gamepad_b", "gamepad_x"}, "off", false},
    };
    for (const Case& c : cases) {
        fill_bag(c.bag);
        InventoryWindow& w = open();
        send_all(c.keys);
        EXPECT_EQ(w.focused_button, c.focus) << c.keys.size() << " keys, bag " << c.bag;
        EXPECT_EQ(w.popup_visible, c.popup) << c.keys.size() << " keys, bag " << c.bag;
        // Moving by key takes the hover along, so the description and commands refer to the newly
        // focused element.
        EXPECT_EQ(w.hovered_button, c.focus);
        w.close();
        tree.flush_frees();
    }
    fill_bag(33);
    InventoryWindow& w = open();
    // Six slots and 33 bag items make 39 entries, so the bag starts at index 6 and ends with
    // "32bag".
    EXPECT_EQ(w.buttons_tab().size(), 39u);
    EXPECT_EQ(w.buttons_tab()[6], "0bag");
    EXPECT_EQ(w.buttons_tab().back(), "32bag");
    int shown = 0;
    // The flag counts as 0 or 1, so the sum is the number of visible bag buttons.
    for (int i = 0; i < 33; ++i) shown += w.node_at("BagButtons/Bag_" + std::to_string(i))->visible;
    EXPECT_EQ(shown, 33);

    // A focused trait is not in the order: the next move starts again at "main", popup open.
    w.focused_button = "Stran";
    send("right");
    EXPECT_EQ(w.focused_button, "main");
    EXPECT_TRUE(w.popup_visible);
}

TEST_F(InventoryWindowTest, TheHoveredElementWinsOverTheFocus) {
    player->armor_head = item("cloth_head");
    player->bag = {item("bow")};
    InventoryWindow& w = open();
    // The first key only opens the popup; the other six step from "main" past the remaining five
    // slots to the first bag entry.
    send_all({"right", "right", "right", "right", "right", "right", "right"});  // popup open on "0bag"
    ASSERT_EQ(w.focused_button, "0bag");
    // Closes the popup while the focus stays on the bow, so that the pointer can then name a
    // different element.
    send("pass");
    pointer_to("Slot_head");
    EXPECT_EQ(w.hovered_button, "head");
    EXPECT_NE(w.description().find("Cloth Hood"), std::string::npos);
    send("1");
    EXPECT_FALSE(player->armor_head.has_value()) << "the hovered helm went to the bag";
    ASSERT_EQ(player->bag.size(), 2u);
    // An item taken off goes to the front of the bag and pushes the bow to index 1. The focus is a
    // position and not an item, so "0bag" now stands for the hood.
    EXPECT_EQ(player->bag[0].title, "cloth_head");
    EXPECT_EQ(player->weapon_main->title, "shortsword") << "the focused bow stayed in the bag";
    EXPECT_EQ(w.focused_button, "0bag");
}

TEST_F(InventoryWindowTest, HeldMoveKeyRepeatsAfterSixTicks) {
    fill_bag(10);
    InventoryWindow& w = open();
    // Opens the popup first, since otherwise the next key would be spent on opening it instead of
    // moving.
    send("pass");
    send("down");  // held from here
    EXPECT_EQ(w.focused_button, "off");
    // The press itself moved once, from "main" to "off". Six ticks only fill the counter, the
    // seventh takes the first repeated step, and two more ticks add just one further step.
    ticks(6);
    EXPECT_EQ(w.focused_button, "off");
    EXPECT_EQ(w.auto_buffer, 6);
    ticks(1);
    EXPECT_EQ(w.focused_button, "head");
    ticks(2);
    EXPECT_EQ(w.focused_button, "chest");
    send("down", false);
    ticks(1);
    EXPECT_EQ(w.auto_buffer, 0);
    // Eight ticks are more than the seven a held key needs for its first repeat, so an unchanged
    // focus shows that the release was noticed.
    ticks(8);
    EXPECT_EQ(w.focused_button, "chest");
}

TEST_F(InventoryWindowTest, SearchOnlyDarkensAndTypingKeepsTheKeys) {
    // Each item is found through a different part of its text, so a failing case points to the
    // source that is no longer searched.
    player->bag = {item("greataxe"), item("buckler"), item("orb"), item("leather_chest")};
    InventoryWindow& w = open();
    struct Case {
        const char* text;
        std::vector<bool> lit;
    };
    const Case cases[] = {
        {"thorn", {true, false, false, false}},   // the ability's description
        {"blunt", {false, true, false, false}},   // the damage type
        {"block chance", {false, true, false, false}},  // the shield text
        {"bare fist", {false, false, true, false}},     // counts as a bare fist
        {"vest", {false, false, false, true}},          // the name
        {"armor", {false, false, false, true}},         // the type
        {"", {true, true, true, true}},
        {"search bag...", {true, true, true, true}},
    };
    // The last two cases, the empty text and "search bag...", count as no search and leave every
    // item lit.
    for (const Case& c : cases) {
        w.set_search(c.text);
        for (size_t i = 0; i < c.lit.size(); ++i) EXPECT_EQ(w.bag_lit(i), c.lit[i]) << c.text << " item " << i;
    }

    // Typing: the box takes the keys; escape and "i" do not close the window.
    click("Search");
    EXPECT_TRUE(w.is_typing);
    // Typed capitals are stored in lower case, so a player's "VEST" finds what "vest" does.
    InputEvent t = InputEvent::make_text("VEST");
    tree.dispatch(t);
    EXPECT_EQ(w.find_as<TextInput>("Search")->text(), "vest");
    send("escape");
    send("i");
    // While the box has the focus this is a character and not command 1, so the bag keeps its four
    // items.
    send("1");
    EXPECT_EQ(win(), &w);
    EXPECT_EQ(player->bag.size(), 4u);
    EXPECT_FALSE(w.bag_lit(0));

    // A darkened item can still be used.
    click("Slot_main");  // the box loses the focus
    EXPECT_FALSE(w.is_typing);
    w.focused_button = "0bag";
    // The click left the pointer on the main slot, and a hovered element wins over the focus, so
    // the hover is cleared to make the command act on "0bag".
    w.hovered_button = "none";
    send("1");
    EXPECT_EQ(player->weapon_main->title, "greataxe");
}

TEST_F(InventoryWindowTest, CommandsChangeThePlayerAndTheSheetKeepsIt) {
    player->bag = {item("greataxe"), item("iron_leg")};
    InventoryWindow& w = open();
    w.focused_button = "0bag";

    // With enemies about, the command gives a notice and changes neither the weapon nor the game,
    // so the update count stays at 0.
    cleared = false;
    send("1");
    EXPECT_EQ(w.last_notice(), "Enemies are at hand!");
    EXPECT_EQ(player->weapon_main->title, "shortsword");
    EXPECT_EQ(game_updates, 0);

    cleared = true;
    // The axe and the sword change places: the sword goes to the front of the bag, leaving the leg
    // armor at index 1, and the focus follows the axe to "main".
    send("1");
    EXPECT_EQ(player->weapon_main->title, "greataxe");
    EXPECT_TRUE(player->has_trait("ThornGuard")) << "the axe's trait reaches the player";
    // The stored accuracy must equal a fresh calculation with the new weapon; a value left over
    // from the sword would show here.
    EXPECT_DOUBLE_EQ(player->ACC, player->get_ACC(player->main()));
    EXPECT_EQ(player->bag.front().title, "shortsword");
    EXPECT_GT(game_updates, 0);
    EXPECT_EQ(w.focused_button, "main");
    EXPECT_FALSE(w.popup_visible);
    EXPECT_NE(w.node_at("TraitButtons/Trait_ThornGuard"), nullptr);

    // The leg slot is empty, so nothing comes back and the bag shrinks to the sword alone, which
    // is therefore "0bag" in the next step.
    w.focused_button = "1bag";
    w.hovered_button = "none";  // the hover followed the focus to "main"
    send("1");
    ASSERT_TRUE(player->armor_legs.has_value());
    EXPECT_EQ(player->armor_legs->title, "iron_leg");
    EXPECT_EQ(w.focused_button, "leg");

    // Sacrifice the sword: logged, life raised, the focus back on "main".
    const double hp_max = player->HP_max;
    w.focused_button = "0bag";
    w.hovered_button = "none";
    send("3");
    EXPECT_DOUBLE_EQ(player->HP_max, hp_max + 20);
    EXPECT_TRUE(player->bag.empty());
    EXPECT_EQ(w.focused_button, "main");
    ASSERT_FALSE(services().messages->message_array.empty());
    // The logged line carries color tags, which are stripped so that the search sees the plain
    // words.
    EXPECT_NE(strip_bbcode(services().messages->message_array.back()).find("Sacrifice! You upgrade"), std::string::npos);

    // The next level's player is made from the sheet.
    services().sheet->update(player);
    ASSERT_TRUE(services().sheet->weapon_main && services().sheet->armor_legs);
    EXPECT_EQ(services().sheet->weapon_main->title, "greataxe");
    EXPECT_EQ(services().sheet->armor_legs->title, "iron_leg");
    EXPECT_DOUBLE_EQ(services().sheet->HP_max, hp_max + 20);
    Player next(*world_);
    next.load_from(*services().sheet);
    EXPECT_EQ(next.weapon_main->title, "greataxe");
    // Compared with a fresh copy from the table, so the higher accuracy shows that the changed
    // item was carried over rather than looked up again by its title.
    EXPECT_GT(next.weapon_main->acc, item("greataxe").acc) << "the sacrifice's gain stays with the axe";
}

TEST_F(InventoryWindowTest, DiscardModeAndTheSwapButton) {
    player->bag = {item("bow"), item("cloth_hand")};
    InventoryWindow& w = open();
    // Stays false for the whole test, so discarding and swapping are both shown to work during a
    // fight, unlike equipping.
    cleared = false;
    click("Button_Drop");
    EXPECT_TRUE(w.MODE_DROP);
    w.focused_button = "1bag";
    // In discard mode the key that otherwise equips throws the item away: the bag goes from two to
    // one, and the focus returns to "main" because "1bag" no longer exists.
    send("1");
    ASSERT_EQ(player->bag.size(), 1u) << "discarded during a fight";
    EXPECT_EQ(w.focused_button, "main");
    // The off hand is empty, so the swap moves the sword across and leaves the main hand bare. The
    // focus follows the weapon.
    click("Button_SWAP");
    EXPECT_FALSE(player->weapon_main.has_value());
    EXPECT_EQ(player->weapon_off->title, "shortsword");
    EXPECT_EQ(w.focused_button, "off");
    click("Button_Drop");
    EXPECT_FALSE(w.MODE_DROP);
}

TEST_F(InventoryWindowTest, PopupCommandsFollowTheHoveredElement) {
    player->bag = {item("bow"), item("cloth_head")};
    player->armor_head = item("cloth_head");
    const std::string k1 = "[color=#a0a0a0][[color=#ffff50]1[/color]] ", k2 = "[color=#a0a0a0][[color=#ffff50]2[/color]] ";
    const std::string sacrifice = "[color=#a0a0a0][[color=#ffff50]3[/color]] [color=#ff4000]Sacrifice[/color]";
    struct Case {
        const char* hovered;
        bool visible;
        std::vector<bool> lit;
        std::string first, second;
    };
    // Visible and lit are separate: an empty slot still shows its commands, but dark. "off" holds
    // nothing to put away, yet can swap because the main hand is full. Armor has no second
    // command, and only bag items can be sacrificed. A trait or "life" shows no commands.
    const Case cases[] = {
        {"0bag", true, {true, true, true}, k1 + "Wield in Main hand[/color]", k2 + "[color=#c0c0c0]Wield in Off hand[/color]"},
        {"1bag", true, {true, false, true}, k1 + "Wear as armor[/color]", ""},
        {"main", true, {true, true, false}, k1 + "Put in bag[/color]", k2 + "Swap hands"},
        {"off", true, {false, true, false}, k1 + "Put in bag", k2 + "Swap hands"},
        {"head", true, {true, false, false}, k1 + "Put in bag[/color]", ""},
        {"leg", true, {false, false, false}, k1 + "[color=#c0c0c0]Put in bag[/color]", ""},
        {"Stran", false, {false, false, false}, "", ""},
        {"life", false, {false, false, false}, "", ""},
    };
    for (const Case& c : cases) {
        // Asked directly with the player and an element name, so no window has to be open.
        const auto cmds = popup_commands(*player, c.hovered);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(cmds[i].visible, c.visible) << c.hovered << " " << i;
            EXPECT_EQ(cmds[i].lit, c.lit[i]) << c.hovered << " " << i;
        }
        if (!c.visible) continue;
        EXPECT_EQ(cmds[0].label, c.first) << c.hovered;
        // An empty second text in a case means that the label is not checked there.
        if (!c.second.empty()) {
            EXPECT_EQ(cmds[1].label, c.second) << c.hovered;
        }
        EXPECT_EQ(cmds[2].label, sacrifice) << c.hovered;
    }
}

TEST_F(InventoryWindowTest, ThePadWalksTheGridColumns) {
    // Twelve items are one more than a bag row of eleven, so the last one starts a second row
    // below the first.
    fill_bag(12);
    player->Buffs = {Buff{}, Buff{}};
    for (size_t i = 0; i < 2; ++i) {
        player->Buffs[i].title = player->Buffs[i].name = i ? "Poise" : "Grace";
        player->Buffs[i].duration = 3;
    }
    InventoryWindow& w = open();
    const auto cols = w.grid_columns();
    const size_t traits = player->get_traits().size();
    // One column of window buttons, one of slots, one for each of the two buffs, eleven for the
    // bag and one for each trait.
    ASSERT_EQ(cols.size(), 2 + 2 + 11 + traits);
    EXPECT_EQ(cols[0], (WindowGrid::Column{"Button_Close", "Button_Magi"}));
    EXPECT_EQ(cols[1].front(), "Slot_main");
    EXPECT_EQ(cols[1].back(), "Slot_leg");
    EXPECT_EQ(cols[2], WindowGrid::Column{"BuffButtons/Buff_0"});
    // The bag starts at column 4, after the buttons, the slots and two buffs. Items 0 and 11 share
    // it, while column 14 holds item 10 alone.
    EXPECT_EQ(cols[4], (WindowGrid::Column{"BagButtons/Bag_0", "BagButtons/Bag_11"}));
    EXPECT_EQ(cols[14], WindowGrid::Column{"BagButtons/Bag_10"});
    EXPECT_EQ(cols.back().front().rfind("TraitButtons/Trait_", 0), 0u);
    EXPECT_EQ(w.grid().selected(), "Button_Close") << "a refresh starts at Close";

    // From "Button_Close", right enters the slot column at "Slot_main" and down reaches
    // "Slot_off".
    send_all({"gamepad_right", "gamepad_down"});
    EXPECT_EQ(w.grid().selected(), "Slot_off");
    EXPECT_EQ(w.hovered_button, "off") << "the pointer follows the pad";
    send("gamepad_a");  // presses the slot: it holds nothing, so the popup stays closed
    EXPECT_FALSE(w.popup_visible);
    EXPECT_EQ(w.focused_button, "off");
    // The main hand holds the sword, so the press opens the popup. The grid is then rebuilt with
    // two columns, which keeps the pad among the popup's commands instead of the slots and the
    // bag.
    send_all({"gamepad_up", "gamepad_a"});
    EXPECT_TRUE(w.popup_visible);
    EXPECT_EQ(w.grid_columns().size(), 2u);
    EXPECT_EQ(w.grid_columns()[1], (WindowGrid::Column{"Popup/Equip", "Popup/Equip2", "Popup/Destroy"}));
    EXPECT_EQ(w.grid().selected(), "Popup/Equip") << "after a press on a slot: command 1";

    // With the pad turned off the same key must leave the selection where it was, although the
    // popup offers a next entry below.
    services().settings->set("gamepad_mode", "none");
    const std::string before = w.grid().selected();
    send("gamepad_down");
    EXPECT_EQ(w.grid().selected(), before);
}

}  // namespace
}  // namespace quelm
