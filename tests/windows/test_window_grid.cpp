// The pad's grid: moves within and across columns, wrapping, skipping empty places and
// the button already selected.
#include <gtest/gtest.h>

#include "windows/window_grid.h"

namespace quelm {
namespace {

TEST(WindowGrid, MovesWrapAndSkip) {
    // Close/Powers, a column of three, one with a hole, and a lone button standing twice.
    const std::vector<WindowGrid::Column> cols = {{"close", "powers"}, {"a", "b", "c"}, {"x", "", "z"}, {"t"}, {"t"}};
    struct Case {
        int x, y, dx, dy;
        const char* to;
        int x_after, y_after;
    };
    const Case cases[] = {
        {0, 0, 0, 1, "powers", 0, 1},
        {0, 1, 0, 1, "close", 0, 0},    // wraps within the column
        {1, 0, 0, -1, "c", 1, 2},
        {2, 0, 0, 1, "z", 2, 2},        // the hole is skipped
        {1, 2, 1, 0, "z", 2, 2},
        {2, 2, 1, 0, "t", 3, 0},        // a shorter column: its last place
        {3, 0, 1, 0, "close", 0, 0},    // the selected button again is skipped; wraps to the first
        {0, 1, -1, 0, "t", 4, 0},
        {3, 0, 0, 1, "", 3, 0},         // a lone button has nowhere to go
    };
    for (const Case& c : cases) {
        WindowGrid g;
        g.set_columns(cols);
        g.index_x = c.x;
        g.index_y = c.y;
        EXPECT_EQ(g.move(c.dx, c.dy), c.to) << c.x << "," << c.y << " by " << c.dx << "," << c.dy;
        EXPECT_EQ(g.index_x, c.x_after) << c.x << "," << c.y;
        EXPECT_EQ(g.index_y, c.y_after) << c.x << "," << c.y;
    }
}

TEST(WindowGrid, SelectResetAndEmptyGrid) {
    WindowGrid g;
    EXPECT_EQ(g.move(1, 0), "");
    EXPECT_EQ(g.selected(), "");
    g.set_columns({{"close", "powers"}, {"a", "b"}});
    EXPECT_TRUE(g.select("b"));
    EXPECT_EQ(g.selected(), "b");
    EXPECT_FALSE(g.select("nothing"));
    EXPECT_EQ(g.selected(), "b");
    g.set_columns({{"close"}});  // rebuilt shorter: the old cursor stands on nothing
    EXPECT_EQ(g.selected(), "");
    g.reset();
    EXPECT_EQ(g.selected(), "close");
}

}  // namespace
}  // namespace quelm
