#pragma once
// Draws the level: tiles in their tileset's pictures (or, when the art is missing, the
// tileset's palette: flat floor, raised hatched walls, dark blank walls, bright stairs),
// dimming and glitter, piles, graves, delayed events, and every unit as a token (the
// player a gold star, enemies red and allies green discs with their kind's initial) with
// a life bar below full life. Slides take 0.3 s; a wobble is a short shake. How each unit
// moves is this view's own state, fed by the game's outbox and dropped once the motion
// ends, so it never grows with the units that ever lived. A left click picks the unit or tile under the pointer; the pointer resting
// on one shows its description in the message area.
#include <string>
#include <unordered_map>

#include "core/handles.h"
#include "core/outbox.h"
#include "platform/node.h"

namespace quelm {

class LevelScreen;
class Unit;
struct Tile;

// The colours of a tileset when its pictures are missing: one hue per tileset name, a flat
// dark floor, a lighter wall face with a lit and a shaded edge.
struct TilePalette {
    Color floor, floor_alt, wall, wall_light, wall_shade;
};
TilePalette tile_palette(const std::string& tileset);
// The square colour of a tileset's tile when its picture is missing.
Color tileset_color(const std::string& tileset, bool wall, int variant);

// Who a unit token stands for: one colour and shape each, on the board and in the side list.
enum class TokenSide { Player, Enemy, Ally };
Color token_color(TokenSide side);
// A token centred at `centre`: the player's star, or a disc with `glyph`, times `tint`.
void draw_unit_token(Canvas& c, Vec2 centre, float radius, TokenSide side, const std::string& glyph,
                     Color tint = kWhite);

class BoardView : public Node {
public:
    static constexpr double kWobbleTime = 0.2;
    static constexpr double kSlideTime = 0.3;
    explicit BoardView(LevelScreen& screen);

    // A slide, a snap or a wobble from the outbox.
    void follow(const OutboxEvent& e);

    void update(double dt) override;
    void draw(Canvas& canvas) override;
    void input(InputEvent& ev) override;
    bool is_animating() const override { return animating_; }

    // Where a unit is drawn now (board pixels), the slide applied.
    Vec2 unit_position(const Unit& u) const;
    // Units with a motion under way (a slide or a shake).
    size_t moving_units() const { return motion_.size(); }

private:
    void draw_tile(Canvas& c, const Tile& t);
    void draw_unit(Canvas& c, const Unit& u, const Tile& t);
    void hover_at(Vec2 pos);

    LevelScreen& screen_;
    struct Motion {
        EffectPos from, to;
        double slide_left = 0;  // seconds of the slide still to run
        double shake_left = 0;
    };
    std::unordered_map<UnitRef, Motion> motion_;
    bool animating_ = false;
    bool hovering_ = false;  // the board set the hover description
};

}  // namespace quelm
