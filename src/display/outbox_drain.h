#pragma once
// Where the game's outbox goes each frame: sounds to the sound director, the board's
// events to the level screen on show (if any; without one they are dropped). The level
// screen drains after its engine step, the app at the start of its frame hook and before
// every scripted `state`, always in the order the game pushed them.
#include "core/outbox.h"

namespace quelm {

struct GameContext;

// The board's side: pictures, slides, shakes, the game turn's ageing of pictures.
class BoardCues {
public:
    virtual ~BoardCues() = default;
    virtual void show(const OutboxEvent& e) = 0;
};

void drain_outbox(GameContext& ctx);

}  // namespace quelm
