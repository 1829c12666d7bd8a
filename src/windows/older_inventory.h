#pragma once
// The older inventory panel: six slots, twelve bag buttons in 3 rows of 4, a drop mode
// that lays bag items on the player's tile, a text panel of weapons, armour and defence,
// and the spending of attribute points. No screen of the play flow opens it; scripted
// play does (`open older_inventory`).
//
// Node names: the buttons are named by their type ("inventory_close", "inventory_head",
// "inventory_hands", "inventory_chest", "inventory_legs", "inventory_weapon_main",
// "inventory_weapon_off"; the bag "Bag_0" .. "Bag_11"), each with its picture "Sprite";
// the drop button "Drop_Button", the text panel "decription", the heading "Title".
//
// The rules are the free functions below, so they are tested without a panel.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/records.h"
#include "platform/node.h"

namespace quelm {

class Player;
class Button;
class Console;
class RichLabel;
struct Tile;

inline constexpr int kOlderBagButtons = 12;

// What one press did. `engine_count` is 0 when the engine does not start.
struct OlderPress {
    bool moved = false;
    int engine_count = 0;
    std::string refusal;  // a console line when the press was refused ("" otherwise)
};

// The bag rule for the bag button at `index`. A tile that cannot take a pile (none, a wall
// or the stairs) refuses a drop; the item stays in the bag.
OlderPress older_bag_press(Player& p, size_t index, bool drop_mode, Tile* tile);
// The slot rule for a slot button type ("inventory_head" ...). A full bag refuses.
OlderPress older_slot_press(Player& p, const std::string& button_type);
// "str", "dex" or "wil" raises that attribute for a whole point; false (nothing spent) for
// fewer than one point or another word.
bool older_use_points(Player& p, const std::string& stat);
// The picture a bag button at `index` shows: the entry's sprite when it is a weapon or an
// armour piece, "" otherwise.
std::string older_bag_icon(const Player& p, size_t index);
// The slot an older button type names (null for the close button, a bag button or another word).
const std::optional<Item>* older_slot(const Player& p, const std::string& button_type);
// The text panel and the heading.
std::string older_description(const Player& p);
std::string older_title(const Player& p);

struct OlderPanelDeps {
    std::function<Player*()> player;      // null once the player unit is gone
    std::function<Tile*()> player_tile;   // the player's tile, null when none
    std::function<void(int count)> start_engine;
    std::function<void()> update_game;    // the level redraws
    Console* console = nullptr;
};

class OlderInventoryPanel : public Node {
public:
    explicit OlderInventoryPanel(OlderPanelDeps deps);

    bool drop_mode = false;
    std::vector<Button*> buttons;      // close, slots, bag
    std::vector<Button*> buttons_bag;  // the twelve bag buttons

    void initiate();
    void open();
    void close();
    bool shown() const { return shown_; }
    // Icons, tints and texts.
    void redraw();
    void use_points(const std::string& stat);
    void toggle_drop();
    // A press of a button by its type; `index` is the place of a bag button.
    void press(const std::string& button_type, size_t index = 0);

    const std::string& description() const { return description_; }
    const std::string& title() const { return title_; }
    const OlderPress& last_press() const { return last_; }
    void state(Json& out) const;

private:
    Player* player() const { return deps_.player ? deps_.player() : nullptr; }
    Button& add_button(Node& parent, const std::string& button_type, const std::string& name, Rect r, size_t index);
    void set_pointer(bool take);

    OlderPanelDeps deps_;
    bool shown_ = false;
    std::string description_, title_;
    OlderPress last_;
    Node* body_ = nullptr;
    Node* bag_ = nullptr;
    RichLabel* text_ = nullptr;
    RichLabel* heading_ = nullptr;
};

}  // namespace quelm
