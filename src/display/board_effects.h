#pragma once
// The pictures and words that play on top of the board: one-shot and persistent
// animations, static sprites that last some game turns, projectiles, floating text and
// speech. One BoardEffects per level screen; it owns a layer node over the board and
// shows what the game's outbox tells it.
//
//   BoardEffects fx(services, level_root);   // adds its layer at the board's offset
//   fx.play_sound = ...;                     // where an animation's sound goes
//   ... once a frame, for each board event drained from the outbox: fx.show(event);
//
// Every element frees itself (or is freed by the game turn) through one path, so the
// number of live nodes stays flat however long a level runs.
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/outbox.h"
#include "core/handles.h"
#include "platform/node.h"
#include "platform/widgets.h"

namespace quelm {

struct Services;

// The sound an animation of that name plays when made ("" for none).
const std::string& effect_sound(const std::string& animation);
// The sprite sheet an animation is read from (a missing file draws a coloured burst).
std::string effect_sheet(const std::string& animation);

// One named animation. Temporary: plays once and frees itself, whatever its name.
// Persistent (`temp` false): repeats until released, then frees at its next finish.
class EffectAnimated : public Node {
public:
    static constexpr int kFrames = 8;
    static constexpr double kFps = 16;  // 0.5 s; twice as fast with short animations

    EffectAnimated(const std::string& animation, double fps);
    std::string chosen_sprite;         // the animation shown; "" when the name names none
    bool temp = true;
    std::string effect_name = "none";  // the animation name of a persistent effect
    UnitRef unit;                      // the unit a persistent effect sits on
    Vec2 jitter{};                     // its offset from the unit's tile

    // Shows and plays the chosen animation; a temporary effect with none is freed at once.
    void initiate();
    // Frees the element when temporary; otherwise nothing.
    void expire();
    AnimatedSprite* sprite() const { return sprite_; }

private:
    void finished();
    AnimatedSprite* sprite_ = nullptr;
};

// A sprite that lasts `duration` game turns; also the body of a projectile.
class Effect : public Sprite {
public:
    Effect(const std::string& texture, int duration);
    int duration = 1;
    bool flying = false;
    // The one way a static effect goes: the game turn and the end of its flight both call it.
    void release();
    bool released() const { return released_; }

private:
    bool released_ = false;
};

// A floating number or word, or a unit's speech, fading away frame by frame.
class TextPopup : public RichLabel {
public:
    static constexpr int kLife = 75;
    static constexpr int kSpeechLife = 300;
    static constexpr int kSpeechLayers = 100;

    TextPopup(std::string markup);
    int count = 1;
    int count_max = kLife;
    bool speech = false;
    // Longer life, drawn above the plain pop-ups, at full size.
    void make_speech();
    void update(double dt) override;
};

// A short white flash over a tile whose look changed.
class TileFlash : public Node {
public:
    static constexpr double kSecs = 0.25;
    TileFlash();
    void update(double dt) override;
    void draw(Canvas& canvas) override;
    bool is_animating() const override { return true; }

private:
    double t_ = 0;
};

class BoardEffects {
public:
    // Where the board's top-left tile is drawn: level pixel (x, y) shows at (x + 88, y + 102).
    static constexpr float kOffsetX = 88, kOffsetY = 102;
    static constexpr int kLayerZ = 50;       // over the board's tiles and units
    static constexpr int kJitter = 5;        // pixels each way, one-shot and persistent
    static constexpr int kSpreadJitter = 50;
    static constexpr int kDrift = 20;        // floating text: +-20 across, -60..0 up
    static constexpr double kProjectileSecs = 0.2;
    static constexpr size_t kFloatingKept = 200;  // floating texts kept between queries

    // Adds the effects layer to `parent` (the level screen's root, in logical pixels).
    BoardEffects(Services& s, Node& parent);
    ~BoardEffects();
    BoardEffects(const BoardEffects&) = delete;
    BoardEffects& operator=(const BoardEffects&) = delete;

    // Where the sound of each animation made goes; unset: silence.
    std::function<void(const std::string&)> play_sound;

    // One event of the outbox: the pictures it names (other kinds are not the layer's).
    void show(const OutboxEvent& e);

    // A one-shot animation (plays its sound; frees itself when it ends).
    void create_effect_animated(EffectPos pos, const std::string& animation);
    // A persistent animation on a unit, shown while the unit's Effects list names it.
    void create_effect_animated_persist(UnitRef unit, EffectPos pos, const std::string& animation);
    // The unit's element of that animation ends with its animation (`temp`) and frees itself.
    void release_persistent(UnitRef unit, const std::string& animation);
    // A projectile from one point to another, turned by `rotation` degrees; the layer owns
    // it until its flight or its game turn ends, whichever comes first.
    void effect_proj(const std::string& sprite, EffectPos start, EffectPos end, double rotation);
    // Floating text (shown only with the floating-text setting on).
    void spawn_text_popup(EffectPos at, const std::string& text, const std::string& color);
    // A tile flashes after its look changed.
    void flash_tile(TileRef tile);

    // The other makers of the board.
    Effect* create_effect(EffectPos pos, int duration, const std::string& sprite);
    // Up to 50 pixels of jitter each way (the god's animation on divine intervention).
    EffectAnimated* create_effect_animated_spread(EffectPos pos, const std::string& animation);
    // Speech: shown whatever the floating-text setting, longer and above the plain text.
    TextPopup* spawn_speech_popup(EffectPos at, const std::string& text, const std::string& color);

    // The game turn: a static effect below 1 turn is freed, any other loses one.
    void age_effects();
    // Once a frame (the layer calls it): persistent effects follow their unit, and one whose
    // unit is gone or no longer lists it in its Effects is released.
    void sync_persistent();

    // The floating texts (with their markup) made since the last call.
    std::vector<std::string> take_floating();
    // Live nodes under the layer (the layer itself not counted).
    int live_nodes() const;
    int live_persistent() const;
    Node* layer() const { return layer_.get(); }

private:
    EffectAnimated* make_animated(Node& into, Vec2 at, const std::string& animation);
    EffectAnimated* find_persistent(UnitRef unit, const std::string& animation) const;
    TextPopup* make_popup(EffectPos at, const std::string& text, const std::string& color);
    Vec2 jittered(EffectPos p, int spread);
    double animation_fps() const;
    bool floating_text_on() const;
    void prune();

    Services& s_;
    NodeRef layer_;
    std::vector<NodeRef> statics_;     // static effects and projectiles, for the game turn
    std::vector<NodeRef> persistent_;  // persistent animations, one per unit and name
    std::deque<std::string> floating_;
};

// For windows and screens outside the board: an animation in `context` at `pos` moved by
// +16 on both axes, above the window's contents, no jitter; it frees itself when it ends.
EffectAnimated* create_effect_animated_ui_context(Services& s, Node& context, Vec2 pos, const std::string& animation);
// A plain pop-up in `context`, shown whatever the floating-text setting.
TextPopup* spawn_text_popup_context(Services& s, Node& context, Vec2 pos, const std::string& text,
                                    const std::string& color);

}  // namespace quelm
