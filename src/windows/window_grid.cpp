/*
 * Keeps a cursor over columns of button names, found by name or moved step by step. The indices
 * outlive set_columns and may then point past the new columns, so selected checks them and move
 * clamps them.
 */
#include "windows/window_grid.h"

#include <algorithm>

namespace quelm {

namespace {
// A negative remainder stays negative in C++: with n = 5, -1 gives -1, and adding n makes it 4.
int wrap(int i, int n) { return ((i % n) + n) % n; }
}  // namespace

bool WindowGrid::select(const std::string& name) {
    if (name.empty()) return false;
    for (size_t x = 0; x < columns_.size(); ++x)
        for (size_t y = 0; y < columns_[x].size(); ++y)
            if (columns_[x][y] == name) {
                index_x = static_cast<int>(x);
                index_y = static_cast<int>(y);
                return true;
            }
    return false;
}

std::string WindowGrid::selected() const {
    if (index_x < 0 || index_x >= static_cast<int>(columns_.size())) return "";
    const Column& c = columns_[static_cast<size_t>(index_x)];
    if (index_y < 0 || index_y >= static_cast<int>(c.size())) return "";
    return c[static_cast<size_t>(index_y)];
}

std::string WindowGrid::move(int dx, int dy) {
    const int ncols = static_cast<int>(columns_.size());
    if (ncols == 0 || (dx == 0 && dy == 0)) return "";
    const std::string current = selected();
    int x = std::clamp(index_x, 0, ncols - 1);
    int y = std::max(index_y, 0);
    // The limit ends the search when the cells it meets are all empty or the current one.
    for (int tries = 0; tries < 20; ++tries) {
        if (dx != 0) {
            // y is kept while columns are skipped: row 3 means row 1 in a column of two, yet row 3
            // again in a longer one.
            x = wrap(x + dx, ncols);
        } else {
            const int n = static_cast<int>(columns_[static_cast<size_t>(x)].size());
            if (n == 0) return "";
            y = wrap(y + dy, n);
        }
        const Column& c = columns_[static_cast<size_t>(x)];
        if (c.empty()) continue;
        // Across columns of other lengths the cursor lands on the nearest place.
        const int at = std::min(y, static_cast<int>(c.size()) - 1);
        const std::string& cell = c[static_cast<size_t>(at)];
        if (cell.empty() || cell == current) continue;
        index_x = x;
        index_y = at;
        return cell;
    }
    return "";
}

}  // namespace quelm
