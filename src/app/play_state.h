#pragma once
// What scripted play's `state` shows beyond the screens' own keys: the run's score
// counters, the sheet in short, each unit's derived figures and buffs, the status bars'
// texts, the world map's date, the music and each tile's tileset.
#include "platform/json_util.h"

namespace quelm {

struct GameContext;

// Adds the keys to `out`, whose "units" (if any) the level screen has written already.
void add_play_state(const GameContext& ctx, Json& out);

}  // namespace quelm
