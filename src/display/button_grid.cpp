/*
 * Keeps a cursor over columns of button references and turns pad actions into moves and presses.
 * input_handler() checks the mode and the cooldown slot, then calls press_selected() or
 * cycle_deckbutton(), which searches with step() and ends in move_mouse(). The selection is held
 * both as a reference and as index_x and index_y, and the methods that move the cursor set them
 * together. The grid does not own the buttons, so reads go through alive() and a button on its way
 * out counts as a gap. tick() has to run every frame, or the slot stays taken after the first
 * action.
 */
#include "display/button_grid.h"

namespace quelm {

namespace {
bool alive(const Node* n) { return n && !n->is_going(); }

// The order matters: owns() takes the first five as the grid's own, so an action meant for the
// screen belongs after them.
constexpr const char* kGridActions[] = {"gamepad_up", "gamepad_down", "gamepad_left", "gamepad_right",
                                        "gamepad_a",  "gamepad_b",    "gamepad_x",    "gamepad_y"};
}  // namespace

// A column off the grid, -1 included, has size 0, so at() and the wrapping code can test a row
// without checking the column first.
int ButtonGrid::column_size(int column) const {
    if (column < 0 || column >= static_cast<int>(deckbuttons.size())) return 0;
    return static_cast<int>(deckbuttons[static_cast<size_t>(column)].size());
}

Node* ButtonGrid::at(int column, int row) const {
    if (row < 0 || row >= column_size(column)) return nullptr;
    Node* n = deckbuttons[static_cast<size_t>(column)][static_cast<size_t>(row)].get();
    return alive(n) ? n : nullptr;
}

Node* ButtonGrid::selected() const {
    Node* n = deckbutton_selected.get();
    return alive(n) ? n : nullptr;
}

// The pointer moves before the hover is refreshed, so the refresh works from the new place. A
// target outside a tree changes nothing.
void ButtonGrid::warp_pointer(Node& target, Vec2 at) {
    SceneTree* t = target.tree();
    if (!t) return;
    t->input().set_pointer(at);
    t->refresh_hover();
    t->pointer().focus = target.ref();
}

void ButtonGrid::setup_current_screen() {
    if (setup_current_screen_hook) setup_current_screen_hook();
}

void ButtonGrid::reset_buttons() {
    deckbutton_selected = {};
    deckbuttons.clear();
    index_x = index_y = 0;
}

void ButtonGrid::reset_selected() {
    index_x = index_y = 0;
    Node* n = at(0, 0);
    deckbutton_selected = n ? n->ref() : NodeRef{};
}

void ButtonGrid::reset_current_selected() {
    if (index_x >= static_cast<int>(deckbuttons.size())) index_x = 0;
    if (index_y >= column_size(index_x)) index_y = 0;
    Node* n = at(index_x, index_y);
    deckbutton_selected = n ? n->ref() : NodeRef{};
}

// Keeps the cursor's cell if the new layout still has it; an index off the layout goes back to 0.
// The pointer follows only while the pad is in use, so a mouse user's pointer is left alone.
void ButtonGrid::set_first_button() {
    if (index_x >= static_cast<int>(deckbuttons.size()) || index_x < 0) index_x = 0;
    if (index_y >= column_size(index_x) || index_y < 0) index_y = 0;
    if (column_size(index_x) == 0) index_x = index_y = 0;
    Node* n = at(index_x, index_y);
    deckbutton_selected = n ? n->ref() : NodeRef{};
    if (gamepad_active) move_mouse();
}

// Moves one cell and wraps. With columns of 3 and 1 buttons, going right from column 0, row 2
// reaches column 1, which has no row 2, so the row becomes 0. Going up from row 0 in a column of 3
// gives -1 and then row 2. In an empty column, going up leaves the row at -1, which the caller has
// to correct.
void ButtonGrid::step(int& column, int& row, int x, int y) const {
    const int last = static_cast<int>(deckbuttons.size()) - 1;
    if (x != 0) {
        column += x;
        if (column > last) column = 0;
        if (column < 0) column = last;
        // Sideways into a shorter column lands on its first row, not its last.
        if (row >= column_size(column)) row = 0;
        if (row < 0) row = column_size(column) - 1;
    }
    if (y != 0) {
        row += y;
        if (column > last) column = 0;
        if (row >= column_size(column)) row = 0;
        if (row < 0) row = column_size(column) - 1;
    }
}

// A node that is in "LevelUp" but not a tile or an enemy leaves the mode as it was.
void ButtonGrid::set_cursor_mode(const Node* n) {
    if (n && (n->is_in_group("tile") || n->is_in_group("enemies"))) cursor_on_player = true;
    else if (!n || !n->is_in_group("LevelUp")) cursor_on_player = false;
}

// With nothing selected, a press only shows the cursor at its present cell. Otherwise it steps on
// until the button changes: in a column {A, A, B} with the cursor on the first A, down passes the
// second A and stops at B after two steps.
void ButtonGrid::cycle_deckbutton(int x, int y) {
    gamepad_active = true;
    if (deckbuttons.empty()) return;
    int column = index_x, row = index_y;
    Node* before = selected();
    Node* candidate = nullptr;
    if (!before) {
        candidate = at(column, row);
    } else {
        // One counter for both searches; each gives up once it passes 20.
        int count = 0;
        candidate = before;
        auto advance = [&] {
            step(column, row, x, y);
            ++count;
            // An empty column leaves the candidate as it is, so the search goes on past that
            // column.
            if (column_size(column) > 0) candidate = at(column, row);
        };
        while (candidate == before && count <= 20) advance();
        while (!candidate && count <= 20) advance();
    }
    if (column >= static_cast<int>(deckbuttons.size()) || column < 0) column = 0;
    if (row >= column_size(column) || row < 0) row = 0;
    index_x = column;
    index_y = row;
    Node* chosen = at(column, row);
    // The search can end on a gap; the cursor then goes to the first cell.
    if (!chosen) {
        index_x = index_y = 0;
        chosen = at(0, 0);
    }
    deckbutton_selected = chosen ? chosen->ref() : NodeRef{};
    set_cursor_mode(chosen);
    move_mouse();
}

// The first matching group decides the offset, so the order of the tests matters for a node in
// several groups.
Vec2 ButtonGrid::pointer_target(const Node& n) const {
    Vec2 off{5, 5};
    if (n.is_in_group("MiddleMouse")) off = {500, 500};
    else if (n.is_in_group("Colors")) off = {5, -20};
    else if (n.is_in_group("logbuttondown")) off = {5, -5};
    else if (n.is_in_group("ButtonInfoInv")) off = in_inventory && in_inventory(n) ? Vec2{5, 10} : Vec2{5, 5};
    return n.global_position() + off;
}

void ButtonGrid::move_mouse() {
    // A selected button that is being freed sends the cursor to the first cell; with no selection
    // at all the pointer stays put.
    if (deckbutton_selected && !selected()) {
        index_x = index_y = 0;
        Node* n = at(0, 0);
        deckbutton_selected = n ? n->ref() : NodeRef{};
    } else if (!deckbutton_selected) {
        return;
    }
    Node* n = selected();
    if (n && move_pointer) move_pointer(*n, pointer_target(*n));
}

void ButtonGrid::press_selected() {
    Node* n = selected();
    if (!n) return;
    set_cursor_mode(n);
    Node* target = n;
    // For these two groups a named child takes the press; if that child is missing, nothing is
    // pressed.
    if (n->is_in_group("startmenu")) target = n->find_child("Button_Open");
    else if (n->is_in_group("ButtonButton")) target = n->find_child("Button");
    if (alive(target)) target->activate();
}

bool ButtonGrid::input_handler(const InputEvent& ev) {
    // Only a pressed pad action takes the slot: a pointer move or a release in the same
    // frame must not swallow a real press.
    if (!ev.pressed || ev.echo) return false;
    bool ours = false;
    for (const char* a : kGridActions) ours = ours || ev.action == a;
    if (!ours) return false;
    const std::string mode = gamepad_mode ? gamepad_mode() : std::string("none");
    if (cooldown < cooldown_max || !allowed || mode == "none") return false;
    // The slot is taken before the action is told apart, so B, X and Y use it up too, although
    // they return false. With cooldown_max at 1, a second press in the same frame finds cooldown 0
    // and is refused; the next tick() raises it to 1 again.
    cooldown = 0;
    if (ev.action == "gamepad_up") cycle_deckbutton(0, -1);
    else if (ev.action == "gamepad_down") cycle_deckbutton(0, 1);
    else if (ev.action == "gamepad_left") cycle_deckbutton(-1, 0);
    else if (ev.action == "gamepad_right") cycle_deckbutton(1, 0);
    else if (ev.action == "gamepad_a") {
        // Outside "full" the pad only moves the cursor; the press is still the grid's.
        if (mode == "full") {
            gamepad_active = true;
            press_selected();
        }
    } else {
        // B, X and Y mean what the screen makes of them.
        if (mode == "full") gamepad_active = true;
        return false;
    }
    return true;
}

// Echoes of a held direction are claimed here too, although input_handler() refuses them.
bool ButtonGrid::owns(const InputEvent& ev) const {
    if (!ev.pressed || !allowed || deckbuttons.empty()) return false;
    if (!gamepad_mode || gamepad_mode() == "none") return false;
    // The first five are the grid's own; B, X and Y stay the screen's.
    for (size_t i = 0; i < 5; ++i)
        if (ev.action == kGridActions[i]) return true;
    return false;
}

void ButtonGrid::tick() {
    if (cooldown < cooldown_max) ++cooldown;
}

// The selection and its indices stay, so the next pad move goes on from the same cell.
void ButtonGrid::mouse_button() {
    gamepad_active = false;
    cursor_on_player = false;
}

Json ButtonGrid::state() const {
    Json cols = Json::array();
    for (const Column& c : deckbuttons) {
        Json col = Json::array();
        // A gap is written as null, so row numbers in the output match those of the grid.
        for (const NodeRef& r : c) {
            const Node* n = r.get();
            col.push_back(alive(n) ? Json(n->name) : Json(nullptr));
        }
        cols.push_back(col);
    }
    const Node* sel = selected();
    return {{"columns", cols},
            {"index", {index_x, index_y}},
            {"selected", sel ? Json(sel->name) : Json(nullptr)},
            {"gamepad_active", gamepad_active},
            {"cursor_on_player", cursor_on_player}};
}

}  // namespace quelm
