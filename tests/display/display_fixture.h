#pragma once
// A headless game with one level on the global state, for the display's tests.
#include <memory>
#include <string>

#include "core/current_level.h"
#include "core/level.h"
#include "core/services.h"
#include "platform/node.h"
#include "support/board_fixture.h"
#include "support/test_game.h"

namespace quelm {

// Stands for the board under the HUD: records every event that reaches it.
class BoardProbe : public Node {
public:
    BoardProbe() : Node("board") { size = {1024, 600}; }
    std::vector<std::string> seen;
    void input(InputEvent& ev) override {
        if (ev.pressed && !ev.action.empty()) seen.push_back(ev.action);
    }
};

// A board unit with an optional unit-type record.
class TypedUnit : public test::TestUnit {
public:
    std::optional<UnitType> kind;
    const UnitType* type() const override { return kind ? &*kind : nullptr; }
};

class DisplayTest : public TestGame {
protected:
    Level& level() {
        if (!services().current->level()) services().current->new_level();
        return *services().current->level();
    }
    TypedUnit& add_unit(const std::string& side, int x, int y) {
        Level& lv = level();
        auto u = std::make_unique<TypedUnit>();
        u->object_type = side;
        TypedUnit& ref = *u;
        UnitRef r = lv.add_unit(std::move(u));
        lv.tile(x, y)->kind = TileType::GROUND;
        lv.tile(x, y)->ref = lv.tile_ref(x, y);
        lv.place(r, lv.tile_ref(x, y));
        if (side == "enemy") lv.Enemies.push_back(r);
        else lv.Allies.push_back(r);
        if (side == "player") services().current->player_ref = r;
        return ref;
    }
};

}  // namespace quelm
