#pragma once
// What the effect primitives and the buff ticks ask of the board's effects and floating
// text. Core declares it; the board installs the implementation. The pointer may be null
// (headless tests, no level): then nothing is shown and the game plays the same.
//
// Positions are level pixels: a tile's position is its column and row times 32
// (tile_position); the board adds its own offset when it draws.
#include <string>

#include "core/handles.h"
#include "core/tile.h"

namespace quelm {

struct EffectPos {
    double x = 0, y = 0;
};

inline EffectPos tile_position(TileRef t) { return {static_cast<double>(t.x * kTilePixels), static_cast<double>(t.y * kTilePixels)}; }

class IEffects {
public:
    virtual ~IEffects() = default;
    // A one-shot animation (plays its sound; frees itself when it ends).
    virtual void create_effect_animated(EffectPos pos, const std::string& animation) = 0;
    // A persistent animation on a unit, shown while the unit's Effects list names it.
    virtual void create_effect_animated_persist(UnitRef unit, EffectPos pos, const std::string& animation) = 0;
    // The unit's element of that animation ends with its animation (`temp`) and frees itself.
    virtual void release_persistent(UnitRef unit, const std::string& animation) = 0;
    // A projectile from one point to another, turned by `rotation` degrees; the board owns
    // it until its flight or its game turn ends, whichever comes first.
    virtual void effect_proj(const std::string& sprite, EffectPos start, EffectPos end, double rotation) = 0;
    // Floating text (shown only with the floating-text setting on).
    virtual void spawn_text_popup(EffectPos at, const std::string& text, const std::string& color) = 0;
    // A tile flashes after its look changed.
    virtual void flash_tile(TileRef tile) = 0;
};

}  // namespace quelm
