#pragma once
// What the game tells its views: pictures and sounds to play, units sliding and shaking,
// a game turn gone by. The game pushes events in the order they happen and never calls a
// view; the views drain the outbox once a frame and read the model by handle.
//
// Events are kept only while a reader is open (a level screen, the app): with no view at
// all (bare tests, tools) they are dropped as they come, so nothing grows unseen.
//
// Positions are level pixels: a tile's position is its column and row times 32
// (tile_position); the board adds its own offset when it draws.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/handles.h"
#include "core/tile.h"

namespace quelm {

struct EffectPos {
    double x = 0, y = 0;
    bool operator==(const EffectPos&) const = default;
};

inline EffectPos tile_position(TileRef t) {
    return {static_cast<double>(t.x * kTilePixels), static_cast<double>(t.y * kTilePixels)};
}

struct OutboxEvent {
    enum class Kind {
        animation,          // a one-shot animation `name` at `at` (it plays its sound)
        unit_animation,     // a one-shot animation `name` on `unit`, where it stands when shown;
                            // `spread` scatters it wider (the god's answer to a prayer)
        persistent,         // an animation `name` on `unit`, shown while its Effects list names it
        release,            // `unit`'s persistent `name` ends with its current round
        projectile,         // sprite `name` flying from `at` to `to`, turned by `rotation` degrees
        floating_text,      // `name` in `color`, rising from `at`
        speech,             // a unit's words `name` in `color` at `at`: longer-lived, and shown
                            // even with floating text off
        flash_tile,         // `tile` flashes after its look changed
        sound,              // the named sound
        slide,              // `unit` slides from `at` to `to`
        snap,               // `unit` stands where it is, any slide stopped
        wobble,             // `unit` shakes (it acted or was struck)
        game_turn,          // a game turn went by: short-lived pictures age
    };
    Kind kind = Kind::sound;
    std::string name;
    std::string color;
    EffectPos at, to;
    UnitRef unit;
    TileRef tile;
    double rotation = 0;
    bool spread = false;
};

struct OutboxState {
    std::vector<OutboxEvent> events;
    std::vector<OutboxEvent> spare;  // the room of a drained list, given back for the next one
    int readers = 0;
};

class Outbox {
public:
    static constexpr size_t kMaxKept = 20000;  // a runaway chain between two frames

    // Keeps events while alive; the owner drains them (a view, or a test reading them).
    // A reader may outlive its outbox: it then lets go of nothing.
    class Reader {
    public:
        explicit Reader(Outbox& box) : state_(box.state_) { ++box.state_->readers; }
        ~Reader() {
            if (auto st = state_.lock(); st && --st->readers == 0) st->events.clear();
        }
        Reader(const Reader&) = delete;
        Reader& operator=(const Reader&) = delete;

    private:
        std::weak_ptr<OutboxState> state_;
    };

    void animation(EffectPos at, const std::string& name);
    // The same on a tile (a unit's own animation); nothing for no tile.
    void animation_on(TileRef tile, const std::string& name) {
        if (tile) animation(tile_position(tile), name);
    }
    void unit_animation(UnitRef unit, const std::string& name, bool spread = false);
    void persistent(UnitRef unit, EffectPos at, const std::string& name);
    void release(UnitRef unit, const std::string& name);
    void projectile(const std::string& sprite, EffectPos from, EffectPos to, double rotation = 0);
    void floating_text(EffectPos at, const std::string& text, const std::string& color);
    void speech(EffectPos at, const std::string& text, const std::string& color);
    void flash_tile(TileRef tile);
    void sound(const std::string& name);
    void slide(UnitRef unit, EffectPos from, EffectPos to);
    void snap(UnitRef unit);
    void wobble(UnitRef unit);
    void game_turn();

    bool watched() const { return state_->readers > 0; }
    // Everything pushed since the last call, oldest first.
    std::vector<OutboxEvent> take();
    // A list taken and read: its room holds the events of a later frame.
    void give_back(std::vector<OutboxEvent>&& read);
    const std::vector<OutboxEvent>& pending() const { return state_->events; }
    // Events dropped because too many waited unread (the drain says so once).
    size_t dropped() const { return dropped_; }

private:
    void push(OutboxEvent e);
    std::shared_ptr<OutboxState> state_ = std::make_shared<OutboxState>();
    size_t dropped_ = 0;
};

}  // namespace quelm
