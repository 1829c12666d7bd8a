// The older inventory panel: what each press does to the hands, the slots, the bag and the
// player's tile, when the engine starts, the spending of attribute points and the texts.
#include <gtest/gtest.h>

#include "board/player.h"
#include "board/unit_test_world.h"
#include "core/current_level.h"
#include "core/text.h"
#include "core/tile.h"
#include "platform/console.h"
#include "platform/rich_text.h"
#include "platform/widgets.h"
#include "windows/older_inventory.h"

namespace quelm::test {
namespace {

// Drives the older inventory panel through its public calls and checks what they do to a player. A
// Rig holds the player, a tile and an open panel whose dependencies are lambdas that hand out
// these objects or record calls. A press moves items between the hands, the armour slots, the bag
// and the tile's pile, may start the engine with a count and may leave a refusal text. Items are
// told apart by title, so named gives an item its title, name and sprite path together, and the
// helpers below turn slots, bag and pile into short strings.
Item named(Item it, const std::string& title) {
    it.title = title;
    it.name = title;
    it.sprite = "Pev_Sprite/Items/" + title + ".png";
    return it;
}

// An empty slot reads as a dash, which no test item uses as its title, so it cannot be mistaken
// for an item.
std::string title_or_dash(const std::optional<Item>& slot) { return slot ? slot->title : "-"; }

// Joins the titles with commas in bag order, for example axe,mail. An entry without a title is
// written as none, so an empty entry left in the bag shows up in the comparison.
std::string bag_titles(const Player& p) {
    std::string out;
    for (const Item& i : p.bag) out += (out.empty() ? "" : ",") + (i.title.empty() ? std::string("none") : i.title);
    return out;
}

std::string pile_titles(const Tile& t) {
    std::string out;
    for (const Item& i : t.pile) out += (out.empty() ? "" : ",") + i.title;
    return out;
}

// A player and an open panel over it; the tile is ground unless a case says otherwise.
struct Rig {
    FakeWorld w;
    // The player refers to the world, so the world is declared first. The panel is declared last
    // and is destroyed first, while the player, tile and console it was given still exist.
    Player p{w};
    Tile tile;
    // The lambda for the tile reads this flag at each call, so a test can take the tile away after
    // the panel has been built.
    bool has_tile = true;
    // Every start of the engine is appended with its count. Comparing the whole list also catches
    // a second start, which keeping just the last number would miss.
    std::vector<int> engine;
    int games = 0;
    Console console;
    std::unique_ptr<OlderInventoryPanel> panel;

    Rig() {
        tile.kind = TileType::GROUND;
        p.HP = p.HP_max = 100;
        p.SPEED = 8;
        OlderPanelDeps d;
        // The lambdas hold this, so a Rig has to stay where it was built; a moved Rig would leave
        // the panel with the address of the old one.
        d.player = [this] { return &p; };
        d.player_tile = [this] { return has_tile ? &tile : nullptr; };
        d.start_engine = [this](int n) { engine.push_back(n); };
        d.update_game = [this] { ++games; };
        d.console = &console;
        panel = std::make_unique<OlderInventoryPanel>(std::move(d));
        panel->initiate();
        // The tests begin with the panel open and drop mode off, so a single toggle_drop turns the
        // mode on.
        panel->open();
    }
};

// What the player has before the press. Every value but Bare puts a sword in the main hand,
// SwordAndDagger fills the off hand as well, and Dressed adds a robe and a helm and leaves the off
// hand empty.
enum class Setup { Bare, Sword, SwordAndDagger, Dressed };

// One press with the state before and after it. The rows are filled by position, so a new or moved
// field has to be carried through the whole table.
struct PressCase {
    const char* what;
    Setup setup;
    const char* bag;         // titles, "none" for an empty entry
    bool drop;
    TileType tile;
    bool no_tile;
    const char* button;      // a button type; "bag_item" uses `index`
    size_t index;
    // Expected afterwards.
    const char* main, *off, *chest, *legs, *head, *hands;
    const char* bag_after;
    const char* pile;
    int engine;              // 0: the engine did not start
    bool refused;
};

// Builds an item from a title in the tables. Unlisted titles fall through to chest armour, so a
// misspelt one is not reported here but turns up as a chest piece.
Item bag_item(const std::string& t) {
    // The default item has no title and no sprite; it stands for an empty entry that still takes a
    // place in the bag.
    if (t == "none") return Item{};
    if (t == "axe" || t == "bow") return named(weapon(t, "heavy"), t);
    if (t == "mail") return named(armour("chest", 4), t);
    if (t == "greaves") return named(armour("leg", 2), t);
    if (t == "cap") return named(armour("head", 1), t);
    if (t == "gloves") return named(armour("arm", 1), t);
    if (t == "ring") return named(armour("finger", 1), t);  // armour of no slot
    return named(armour("chest", 1), t);
}

TEST(OlderInventory, EveryPress) {
    const TileType G = TileType::GROUND, S = TileType::STAIRS;
    // Putting something on from the bag starts the engine with 3, or 6 when a chest piece replaces
    // a worn one; dropping and taking off do not start it. A replaced item goes into the bag place
    // of the new one, so cap,mail,bow becomes cap,robe,bow, while an item taken off goes to the
    // end. An empty place, an empty slot or armour without a slot changes nothing and gives no
    // refusal text.
    const PressCase cases[] = {
        {"weapon, no main: to the main hand", Setup::Bare, "axe,mail", false, G, false, "bag_item", 0,
         "axe", "-", "-", "-", "-", "-", "mail", "", 3, false},
        {"weapon, off hand free: to the off hand", Setup::Sword, "axe", false, G, false, "bag_item", 0,
         "sword", "axe", "-", "-", "-", "-", "", "", 3, false},
        {"weapon, both hands full: swaps with the main weapon", Setup::SwordAndDagger, "mail,axe", false, G, false,
         "bag_item", 1, "axe", "dagger", "-", "-", "-", "-", "mail,sword", "", 3, false},
        {"chest piece over a worn one: count 6, the old one takes its place", Setup::Dressed, "cap,mail,bow", false, G,
         false, "bag_item", 1, "sword", "-", "mail", "-", "helm", "-", "cap,robe,bow", "", 6, false},
        {"legs, none worn", Setup::Bare, "greaves", false, G, false, "bag_item", 0,
         "-", "-", "-", "greaves", "-", "-", "", "", 3, false},
        {"gloves to the hands", Setup::Bare, "gloves", false, G, false, "bag_item", 0,
         "-", "-", "-", "-", "-", "gloves", "", "", 3, false},
        {"head over the helm", Setup::Dressed, "cap", false, G, false, "bag_item", 0,
         "sword", "-", "robe", "-", "cap", "-", "helm", "", 3, false},
        {"drop onto ground: to the pile", Setup::Sword, "axe,mail", true, G, false, "bag_item", 0,
         "sword", "-", "-", "-", "-", "-", "mail", "axe", 0, false},
        {"drop onto the stairs: refused, kept", Setup::Sword, "axe", true, S, false, "bag_item", 0,
         "sword", "-", "-", "-", "-", "-", "axe", "", 0, true},
        {"drop with no tile under the player: refused, kept", Setup::Sword, "axe", true, G, true, "bag_item", 0,
         "sword", "-", "-", "-", "-", "-", "axe", "", 0, true},
        {"drop mode never equips", Setup::Bare, "mail", true, G, false, "bag_item", 0,
         "-", "-", "-", "-", "-", "-", "", "mail", 0, false},
        {"an empty bag place", Setup::Sword, "axe", false, G, false, "bag_item", 5,
         "sword", "-", "-", "-", "-", "-", "axe", "", 0, false},
        {"a bag entry that is none", Setup::Bare, "none,axe", false, G, false, "bag_item", 0,
         "-", "-", "-", "-", "-", "-", "axe", "", 0, false},
        {"armour of no known place stays", Setup::Bare, "ring", false, G, false, "bag_item", 0,
         "-", "-", "-", "-", "-", "-", "ring", "", 0, false},
        {"main weapon, off hand free: to the off hand", Setup::Sword, "", false, G, false, "inventory_weapon_main", 0,
         "-", "sword", "-", "-", "-", "-", "", "", 0, false},
        {"main weapon, off hand held: to the bag's end", Setup::SwordAndDagger, "axe", false, G, false,
         "inventory_weapon_main", 0, "-", "dagger", "-", "-", "-", "-", "axe,sword", "", 0, false},
        {"off-hand weapon to the bag", Setup::SwordAndDagger, "", false, G, false, "inventory_weapon_off", 0,
         "sword", "-", "-", "-", "-", "-", "dagger", "", 0, false},
        {"chest piece to the bag", Setup::Dressed, "axe", false, G, false, "inventory_chest", 0,
         "sword", "-", "-", "-", "helm", "-", "axe,robe", "", 0, false},
        {"an empty slot", Setup::Sword, "", false, G, false, "inventory_legs", 0,
         "sword", "-", "-", "-", "-", "-", "", "", 0, false},
        {"close moves nothing", Setup::Dressed, "axe", false, G, false, "inventory_close", 0,
         "sword", "-", "robe", "-", "helm", "-", "axe", "", 0, false},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        if (c.setup != Setup::Bare) r.p.weapon_main = named(weapon("sword", "light"), "sword");
        if (c.setup == Setup::SwordAndDagger) r.p.weapon_off = named(weapon("dagger", "light"), "dagger");
        if (c.setup == Setup::Dressed) {
            r.p.armor_chest = named(armour("chest", 2), "robe");
            r.p.armor_head = named(armour("head", 1), "helm");
        }
        std::string list = c.bag;
        // Splits the list at the commas; an empty list gives an empty bag. For cap,mail,bow the
        // commas are at 3 and 8, so the pieces start at 0, 4 and 9, and the last one runs to the
        // end because no comma follows.
        for (size_t at = 0; !list.empty();) {
            const size_t comma = list.find(',', at);
            r.p.bag.push_back(bag_item(list.substr(at, comma == std::string::npos ? std::string::npos : comma - at)));
            if (comma == std::string::npos) break;
            at = comma + 1;
        }
        // The panel is already open. The tile counts as it is at the time of the press, because
        // the panel asks for it through the lambda.
        r.tile.kind = c.tile;
        r.has_tile = !c.no_tile;
        if (c.drop) r.panel->toggle_drop();
        r.panel->press(c.button, c.index);

        EXPECT_EQ(title_or_dash(r.p.weapon_main), c.main);
        EXPECT_EQ(title_or_dash(r.p.weapon_off), c.off);
        EXPECT_EQ(title_or_dash(r.p.armor_chest), c.chest);
        EXPECT_EQ(title_or_dash(r.p.armor_legs), c.legs);
        EXPECT_EQ(title_or_dash(r.p.armor_head), c.head);
        EXPECT_EQ(title_or_dash(r.p.armor_hands), c.hands);
        EXPECT_EQ(bag_titles(r.p), c.bag_after);
        EXPECT_EQ(pile_titles(r.tile), c.pile);
        // An expected 0 becomes an empty list, meaning that no start was recorded at all.
        EXPECT_EQ(r.engine, c.engine ? std::vector<int>{c.engine} : std::vector<int>{});
        EXPECT_EQ(!r.panel->last_press().refusal.empty(), c.refused) << r.panel->last_press().refusal;
        // Every press ends with the level's update, refused or not.
        EXPECT_EQ(r.games, 1);
        // The close button is the only one in the table that hides the panel; a refused press
        // leaves it open.
        EXPECT_EQ(r.panel->shown(), std::string(c.button) != "inventory_close");
        // The buttons show the bag as it is after the press (its gaps closed).
        for (size_t i = 0; r.panel->shown() && i < r.panel->buttons_bag.size(); ++i) {
            const auto* s = r.panel->buttons_bag[i]->find_as<Sprite>("Sprite");
            // Places beyond the end of the bag must show no picture. An invisible sprite counts as
            // empty below, whatever texture it still holds.
            const std::string want = i < r.p.bag.size() ? r.p.bag[i].sprite : "";
            EXPECT_EQ(s->visible ? s->texture : "", want) << "bag button " << i;
        }
    }
}

// Taking off the helm needs a free bag place. With none left the helm stays worn, the bag keeps
// its size and a refusal is given, so no item is lost.
TEST(OlderInventory, AFullBagRefusesWhatASlotWouldPutIntoIt) {
    Rig r;
    r.p.armor_head = named(armour("head", 1), "helm");
    // Fills the bag to exactly kBagSize, the smallest state in which nothing more fits.
    for (int i = 0; i < kBagSize; ++i) r.p.bag.push_back(named(armour("chest", 1), "rag" + std::to_string(i)));
    r.panel->press("inventory_head");
    EXPECT_EQ(title_or_dash(r.p.armor_head), "helm");
    EXPECT_EQ(r.p.bag.size(), static_cast<size_t>(kBagSize));
    EXPECT_NE(r.panel->last_press().refusal.find("bag is full"), std::string::npos);
}

TEST(OlderInventory, DropModeTintsTheBagRedAndOpeningOrClosingEndsIt) {
    Rig r;
    r.p.bag.push_back(bag_item("axe"));
    r.panel->toggle_drop();
    EXPECT_TRUE(r.panel->drop_mode);
    // The mode has to be visible on the bag and on its own button, since the same press on a bag
    // item equips it in one mode and drops it in the other.
    EXPECT_EQ(r.panel->buttons_bag[0]->modulate, (Color{255, 0, 0, 255}));
    EXPECT_EQ(r.panel->find_child("Drop_Button")->modulate, (Color{255, 0, 0, 255}));
    r.panel->toggle_drop();
    EXPECT_EQ(r.panel->buttons_bag[0]->modulate, kWhite);
    // Drop mode is turned on again so that close has something to end.
    r.panel->toggle_drop();
    r.panel->close();
    EXPECT_FALSE(r.panel->drop_mode);
    EXPECT_EQ(r.panel->opacity, 0);
    // A closed panel is only transparent and its buttons still exist, so they must ignore the
    // mouse. Opening sets the filter back to Stop.
    EXPECT_EQ(r.panel->buttons_bag[3]->mouse_filter, MouseFilter::Ignore);
    r.panel->open();
    EXPECT_FALSE(r.panel->drop_mode);
    EXPECT_EQ(r.panel->opacity, 1);
    EXPECT_EQ(r.panel->buttons[0]->mouse_filter, MouseFilter::Stop);
    // Twelve bag buttons in 3 rows of 4; the close button first, then the six slots.
    ASSERT_EQ(r.panel->buttons_bag.size(), 12u);
    // 1 close button, 6 slots and 12 bag places make 19; the list of all buttons includes the
    // bag's.
    EXPECT_EQ(r.panel->buttons.size(), 19u);
    EXPECT_EQ(r.panel->buttons[0]->label, "X");
    // Buttons stand 48 apart in rows of four. Number 4 is the first of the second row, at 0, 48,
    // and number 11 is the last of the third, at 3 x 48 = 144 and 2 x 48 = 96.
    EXPECT_EQ(r.panel->buttons_bag[4]->position, (Vec2{0, 48}));
    EXPECT_EQ(r.panel->buttons_bag[11]->position, (Vec2{144, 96}));
}

TEST(OlderInventory, SpendingPoints) {
    struct Case {
        double points;
        const char* stat;
        double str, dex, wil, left;
    };
    // A known attribute rises by 1 for exactly one whole point: 2 points on dex leave 1. With less
    // than a whole point, or with an unknown name, both the attributes and the points stay as they
    // were.
    const Case cases[] = {
        {1, "str", 6, 5, 5, 0}, {2, "dex", 5, 6, 5, 1}, {1, "wil", 5, 5, 6, 0},
        {0, "str", 5, 5, 5, 0},      // no point: nothing, but a redraw
        {0.5, "str", 5, 5, 5, 0.5},  // part of a point never goes below 0
        {3, "luck", 5, 5, 5, 3},     // no such attribute: no point lost
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stat) + " with " + std::to_string(c.points));
        Rig r;
        r.p.STR = r.p.DEX = r.p.WIL = 5;
        r.p.POINTS = c.points;
        // The panel opened while the hands were still empty, so a description that is not rebuilt
        // would still speak of bare fists. This lets the last check prove a redraw, also in the
        // rows where no point is spent.
        r.p.weapon_main = named(weapon("sword", "light"), "sword");
        r.panel->use_points(c.stat);
        EXPECT_EQ(r.p.STR, c.str);
        EXPECT_EQ(r.p.DEX, c.dex);
        EXPECT_EQ(r.p.WIL, c.wil);
        EXPECT_EQ(r.p.POINTS, c.left);
        EXPECT_EQ(r.panel->description(), older_description(r.p));
    }
}

TEST(OlderInventory, TheTextPanel) {
    FakeWorld w;
    Player p{w};
    // The three parts are joined with the word the, in grey, between the name and the race. The
    // race and class bring their own colour tags, which are passed through unchanged.
    p.title_name = "Ardo";
    p.title_race = "[color=#609f30]Orc[/color]";
    p.title_class = "[color=#df4f4f]Survivor[/color]";
    EXPECT_EQ(older_title(p), "Ardo[color=#bfbfbf] the[/color] [color=#609f30]Orc[/color] [color=#df4f4f]Survivor[/color]");

    // No weapon, no armour: two bare fists and the naked line.
    const std::string bare = older_description(p);
    EXPECT_EQ(bare.rfind("\nBare fist\n[color=#af8f50]Blunt[/color]\nAccuracy: ", 0), 0u) << bare;
    EXPECT_NE(bare.find("\n\nBare fist\n"), std::string::npos) << bare;  // the off hand too
    EXPECT_NE(bare.find("\n\nYou fight [color=#ff4040]naked[/color]\nWeight: "), std::string::npos) << bare;

    // One hand used: the weapon's own block, its area line; the worn pieces head first.
    Item axe = named(weapon("axe", "heavy", 2, 3, 1, 2), "axe");
    // The name differs from the title here, and the text must begin with Great Axe, which shows
    // that the weapon block prints the name. The rumor follows as its second line.
    axe.name = "Great Axe";
    axe.rumor = "Heavy and wide";
    p.weapon_main = axe;
    p.armor_legs = named(armour("leg", 1, 3), "greaves");
    p.armor_head = named(armour("head", 1, 2, 1), "cap");
    const std::string one = older_description(p);
    // The expected numbers come from the player's own getters, so the test fixes the layout and
    // not the formulas. The range runs from the value to the value times its sides: 2 with 3 sides
    // would read 2-6.
    const std::string acc = whole_text(p.get_ACC(&axe)) + "-" + whole_text(p.get_ACC(&axe) * p.get_ACC_sides(&axe));
    EXPECT_EQ(one.rfind("\nGreat Axe\nHeavy and wide\nAccuracy: [color=#ffff30]" + acc + "[/color]", 0), 0u) << one;
    EXPECT_NE(one.find("\n[color=#ff9090]Attacks an area[/color]"), std::string::npos);
    // With one weapon held, the empty off hand gets no block of its own. The bare fists appear
    // only when both hands are empty.
    EXPECT_EQ(one.find("Bare fist"), std::string::npos);
    EXPECT_NE(one.find("\n\nYou wear:   cap   greaves\nWeight: [color=#ff5050]" + whole_text(p.get_total_weight()) +
                       "[/color]   Inflexibility: [color=#ff5050]" + whole_text(p.get_total_inflex()) + "[/color]"),
              std::string::npos) << one;
    // Block uses the same form as accuracy, count to count times sides, followed by the strength
    // in braces.
    const double bs = p.get_block_sides();
    EXPECT_NE(one.find("   Block: [color=#ffff30]" + whole_text(bs) + "-" + whole_text(p.get_block() * bs) +
                       "[/color] {[color=#ffff30]" + whole_text(p.get_block_strength()) + "[/color]}"),
              std::string::npos) << one;
    EXPECT_NE(one.find("\n\nArmor: [color=#ffff30]"), std::string::npos);
    EXPECT_NE(one.find("   Speed: [color=#ffff30]" + whole_text(p.get_SPEED()) + "[/color]"), std::string::npos);

    // Both hands: main, a blank line, then the off hand.
    Item dagger = named(weapon("dagger", "light"), "dagger");
    dagger.name = "Dagger";
    p.weapon_off = dagger;
    const std::string two = older_description(p);
    EXPECT_NE(two.find("Heavy and wide\nAccuracy:"), std::string::npos);
    EXPECT_NE(two.find("\n\nDagger\n"), std::string::npos) << two;
}

}  // namespace
}  // namespace quelm::test
