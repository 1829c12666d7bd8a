#pragma once
// The board's places in the keyboard and gamepad grid: one cell over each tile the grid
// offers (a unit's cell stands for the unit on it). The mouse passes through them to the
// board; the grid presses them and shows their descriptions as the pointer would.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/handles.h"
#include "platform/widgets.h"

namespace quelm {

struct Services;
class ButtonGrid;

class BoardCell : public Button {
public:
    // Named "Tile_X_Y", or "Unit_X_Y" for the unit standing on X, Y.
    BoardCell(Services& s, const ButtonGrid& grid, std::string name, TileRef tile, UnitRef unit, Vec2 at);
    TileRef tile;
    UnitRef unit;  // none for a tile's own cell
    // The message area describes the unit, or the tile.
    void show_hover() const;
    bool focusable() const override { return false; }  // the grid's, not the free pointer's
    void draw(Canvas& canvas) override;

private:
    Services& s_;
    const ButtonGrid& grid_;
};

// One place of the grid on the board: a position and its tile, and the unit its cell
// stands for (none for the tile's own cell).
struct BoardPlace {
    int x = 0, y = 0;  // the board position the cell stands at
    TileRef tile;
    UnitRef unit;
    bool operator==(const BoardPlace&) const = default;
};
using BoardPlaces = std::vector<std::vector<BoardPlace>>;

// The board's columns of the grid, left to right, each from top to bottom: the player's
// tile, the tiles in view that hold a unit or are the stairs, and every tile next to the
// player's; empty columns are dropped.
BoardPlaces board_places(Services& s);
// Cells of the last build, out of the tree, with their places in the grid's order (by
// column, then row). A cell keeps nothing but what its place gave it.
using SpareCells = std::vector<std::pair<BoardPlace, std::unique_ptr<Node>>>;
// The cells of those places, made under `parent`, column by column; a place's cell among
// `spare` is taken instead of a new one.
std::vector<std::vector<NodeRef>> board_cells(Services& s, const ButtonGrid& grid, Node& parent, const BoardPlaces& places,
                                              SpareCells* spare = nullptr);

}  // namespace quelm
