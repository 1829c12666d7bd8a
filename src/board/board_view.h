#pragma once
// Draws the level: tiles in their tileset's pictures (or tinted squares when the art is
// missing), dimming and glitter, piles, graves, delayed events, and every unit as a
// tinted figure with its kind's initial and a life bar. Slides take 0.3 s; a wobble is a
// short shake. A left click picks the unit or tile under the pointer; the pointer resting
// on one shows its description in the message area.
#include <string>
#include <unordered_map>

#include "core/handles.h"
#include "platform/node.h"

namespace quelm {

class LevelScreen;
class Unit;
struct Tile;

// The square colour of a tileset when its picture is missing: stable per name and kind.
Color tileset_color(const std::string& tileset, bool wall, int variant);

class BoardView : public Node {
public:
    static constexpr double kWobbleTime = 0.2;
    explicit BoardView(LevelScreen& screen);

    void update(double dt) override;
    void draw(Canvas& canvas) override;
    void input(InputEvent& ev) override;
    bool is_animating() const override { return animating_; }

    // Where a unit is drawn now (board pixels), the slide applied.
    static Vec2 unit_position(const Unit& u);

private:
    void draw_tile(Canvas& c, const Tile& t);
    void draw_unit(Canvas& c, const Unit& u, const Tile& t);
    void hover_at(Vec2 pos);

    LevelScreen& screen_;
    struct Shake {
        int seen = 0;
        double left = 0;
    };
    std::unordered_map<UnitRef, Shake> shakes_;
    bool animating_ = false;
    bool hovering_ = false;  // the board set the hover description
};

}  // namespace quelm
