/*
 * Chooses the board tiles that the button grid can reach and builds a pressable cell over each.
 * board_places reads the level and returns plain positions by column; board_cells turns these into
 * nodes, taking matching cells from the previous build where it can. A press goes to the level
 * screen, and show_hover writes to the shared hover record that the message area reads.
 */
#include "display/board_cells.h"

#include <array>
#include <optional>

#include "display/level_screen.h"
#include "core/current_level.h"
#include "core/level.h"
#include "core/message_log.h"
#include "core/services.h"
#include "core/ui_state.h"
#include "display/button_grid.h"

namespace quelm {

BoardCell::BoardCell(Services& s, const ButtonGrid& grid, std::string name, TileRef tile, UnitRef unit, Vec2 at)
    : Button(std::move(name), "", Rect{at.x, at.y, float(kTilePixels), float(kTilePixels)}),
      tile(tile),
      unit(unit),
      s_(s),
      grid_(grid) {
    mouse_filter = MouseFilter::Ignore;
    add_to_group(unit ? "enemies" : "tile");
    Services* sp = &s;
    // Captures the constructor's arguments rather than the cell itself. The screen is looked up at
    // press time, since s.game may hold another kind of screen by then, and the press then does
    // nothing.
    on_pressed = [sp, tile, unit] {
        auto* screen = dynamic_cast<LevelScreen*>(sp->game);
        if (!screen) return;
        if (unit) screen->unit_clicked(unit);
        else screen->tile_clicked(tile, false);
    };
}

void BoardCell::show_hover() const {
    MessageLog* log = s_.messages.get();
    if (!log) return;
    if (unit) s_.ui->hover.set(unit, "unit");
    else s_.ui->hover.set(tile, "feature");
    log->mark_changed();
}

void BoardCell::draw(Canvas& canvas) {
    if (grid_.selected() == this) canvas.rect_outline(rect(), {255, 255, 80, 255}, 2);
}

BoardPlaces board_places(Services& s) {
    BoardPlaces out;
    Level* lv = s.current ? s.current->level() : nullptr;
    const Unit* p = s.current ? s.current->player() : nullptr;
    const Tile* home = lv && p ? lv->get(p->residence) : nullptr;
    if (!home) return out;
    // Board column -> rows, each tile once (every tile stands on the board).
    std::array<std::optional<TileRef>, kLevelWidth * kLevelHeight> picked;
    auto pick = [&](const Tile& t) {
        // One slot per tile, column by column, so a tile picked twice (a neighbor that also holds
        // an enemy) fills the same slot and yields one cell.
        if (lv->in_bounds(t.x, t.y)) picked[static_cast<size_t>(t.x * kLevelHeight + t.y)] = t.ref;
    };
    pick(*home);
    for (int y = 0; y < kLevelHeight; ++y)
        for (int x = 0; x < kLevelWidth; ++x) {
            const Tile& t = *lv->tile(x, y);
            if (!t.is_ground() || !t.visible) continue;
            const Unit* u = lv->get(t.resident);
            // Stairs count even when empty; a dead unit or the player does not make a tile worth
            // offering.
            if ((u && !u->is_player() && !u->is_dead()) || t.is_stairs()) pick(t);
        }
    // Neighbors are taken without the ground and visibility tests above.
    for (TileRef n : home->neighbors)
        if (const Tile* t = lv->get(n)) pick(*t);
    for (int x = 0; x < kLevelWidth; ++x) {
        std::vector<BoardPlace> col;
        for (int y = 0; y < kLevelHeight; ++y) {
            const std::optional<TileRef>& ref = picked[static_cast<size_t>(x * kLevelHeight + y)];
            if (!ref) continue;
            const Tile& t = *lv->get(*ref);
            const Unit* u = lv->get(t.resident);
            col.push_back({x, y, *ref, u && !u->is_player() && !u->is_dead() ? u->self : UnitRef{}});
        }
        if (!col.empty()) out.push_back(std::move(col));
    }
    return out;
}

std::vector<std::vector<NodeRef>> board_cells(Services& s, const ButtonGrid& grid, Node& parent, const BoardPlaces& places,
                                              SpareCells* spare) {
    std::vector<std::vector<NodeRef>> out;
    // With spares at (1,2) and (3,0) and a place at (3,0), the walk passes over (1,2) and reuses
    // the second. This needs both lists in the same order.
    size_t next_spare = 0;  // both lists run by column, then row: one walk matches them
    auto before = [](const BoardPlace& a, const BoardPlace& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); };
    for (const std::vector<BoardPlace>& places_in_column : places) {
        std::vector<NodeRef> col;
        for (const BoardPlace& p : places_in_column) {
            if (spare) {
                while (next_spare < spare->size() && before((*spare)[next_spare].first, p)) ++next_spare;
                // The whole place must match, tile and unit included: a cell made for a unit
                // cannot serve the bare tile after the unit has left, because its name and press
                // action are fixed.
                if (next_spare < spare->size() && (*spare)[next_spare].first == p && (*spare)[next_spare].second) {
                    col.push_back(parent.add_child(std::move((*spare)[next_spare].second)).ref());
                    ++next_spare;
                    continue;
                }
            }
            const Vec2 at{float(kBoardOffsetX + p.x * kTilePixels), float(kBoardOffsetY + p.y * kTilePixels)};
            const std::string name = std::string(p.unit ? "Unit_" : "Tile_") + std::to_string(p.x) + "_" + std::to_string(p.y);
            col.push_back(parent.add<BoardCell>(s, grid, name, p.tile, p.unit, at).ref());
        }
        out.push_back(std::move(col));
    }
    return out;
}

}  // namespace quelm
