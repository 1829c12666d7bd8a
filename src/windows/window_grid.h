#pragma once
// The pad's grid over a window: columns of cells from top to bottom, each the name of a
// button ("" for an empty place). The window rebuilds the columns at every highlight and
// keeps the cursor; a move wraps and skips empty places and the button already selected.
//
//   grid.set_columns({{"Button_Close", "Button_Magi"}, {"Slot_main", "Slot_off"}});
//   std::string next = grid.move(+1, 0);  // "Slot_main" ("" when nothing else to go to)
#include <string>
#include <vector>

namespace quelm {

class WindowGrid {
public:
    using Column = std::vector<std::string>;

    void set_columns(std::vector<Column> columns) { columns_ = std::move(columns); }
    const std::vector<Column>& columns() const { return columns_; }
    // Cursor back to the first place of the first column.
    void reset() { index_x = index_y = 0; }
    // Cursor onto the cell holding `name`; false (cursor kept) when no cell does.
    bool select(const std::string& name);
    // The name under the cursor, "" when the cursor stands on nothing.
    std::string selected() const;
    // One step left/right (dx) or up/down (dy); the new name, or "" when it found none
    // within 20 tries (the cursor then stays).
    std::string move(int dx, int dy);

    int index_x = 0, index_y = 0;

private:
    std::vector<Column> columns_;
};

}  // namespace quelm
