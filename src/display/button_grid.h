#pragma once
// The keyboard and gamepad cursor over the current screen's buttons. The screen (or an
// open window) lays its buttons out in columns; the four pad directions move the cursor,
// wrapping at every edge, passing over gaps and over cells that hold the button already
// under it; "gamepad_a" presses it. The pointer follows the cursor so hover texts and
// highlights behave as for a mouse.
//
//   grid.deckbuttons = {{inventory, powers}, {invoke1}, ...};  // a null ref is a gap
//   grid.set_first_button();
//   if (grid.input_handler(ev)) ev.consume();                  // every input event
//   grid.tick();                                               // every frame
#include <functional>
#include <string>
#include <vector>

#include "platform/geom.h"
#include "platform/input.h"
#include "platform/json_util.h"
#include "platform/node.h"

namespace quelm {

class ButtonGrid {
public:
    using Column = std::vector<NodeRef>;

    std::vector<Column> deckbuttons;
    NodeRef deckbutton_selected;
    int index_x = 0, index_y = 0;
    int cooldown = 1, cooldown_max = 1;
    bool gamepad_active = false;
    bool cursor_on_player = false;
    bool allowed = true;

    // The setting "gamepad_mode" ("full", "none" or another); unset: "none".
    std::function<std::string()> gamepad_mode;
    // Puts the pointer at a global position over `target`; unset: the pointer stays.
    std::function<void(Node& target, Vec2 at)> move_pointer;
    // Whether an info button stands in a window (its pointer offset differs).
    std::function<bool(const Node&)> in_inventory;
    // The current screen's setup_deckbuttons(); unset: nothing to set up.
    std::function<void()> setup_current_screen_hook;

    void setup_current_screen();
    // The usual move_pointer: the tree's pointer to `at`, the hover refreshed, the virtual
    // pointer's focus on `target`.
    static void warp_pointer(Node& target, Vec2 at);
    void reset_buttons();
    void reset_selected();
    void reset_current_selected();
    void set_first_button();

    // Handles a pad event when the slot is free; true when the event was the grid's.
    bool input_handler(const InputEvent& ev);
    // A pad move or press while the grid is in use, handled now or not: no other
    // navigation may act on it (a second one in a frame is dropped, not passed on).
    bool owns(const InputEvent& ev) const;
    void cycle_deckbutton(int x, int y);
    void move_mouse();
    // One frame: the slot frees again.
    void tick();
    // A mouse button: the mouse has the pointer again.
    void mouse_button();
    bool pointer_hidden() const { return cursor_on_player; }

    // The element at a cell; null for a gap, a cell off the grid or an element gone.
    Node* at(int column, int row) const;
    Node* selected() const;
    // Where the pointer goes for an element: its global position plus its group's offset.
    Vec2 pointer_target(const Node& n) const;

    // "deck": the columns by element name, the cursor, the selection and the modes.
    Json state() const;

private:
    void step(int& column, int& row, int x, int y) const;
    int column_size(int column) const;
    void set_cursor_mode(const Node* n);
    void press_selected();
};

}  // namespace quelm
