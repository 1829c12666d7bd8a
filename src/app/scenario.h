#pragma once
// Test tooling: `--scenario FILE` builds one level straight from a JSON fixture and skips
// the title screens, so a test sets up a board, a character and a few units and then drives
// the game by script. The keys (every one optional; an empty object is the first floor of
// a new run):
//   format 1, seed N, settings {...}, world {land, day, type, tileset, floor, floor_max,
//   tile [column, row] from 1, entry_rules}, board {rows, piles, tiles, delayed}, player {x, y, tick,
//   sheet, buffs}, units [{id, side, kind, x, y, hp, type, buffs, tick}], effects [...].
// Wherever a record is expected a table key stands for a copy of it, and {"key": K, ...}
// for that copy with fields replaced. A fixture that cannot be built as written is refused
// with a message naming the problem; it never plays on silently.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/json_util.h"

namespace quelm {

class GameApp;

struct ScenarioFile {
    Json doc = Json::object();
    std::optional<uint64_t> seed;  // the fixture's own seed, over --seed
    std::string error;             // "" when the file is a fixture at its top level
    bool ok() const { return error.empty(); }
};

// Reads and parses FILE and checks its top level: an object of known keys without
// repeated keys, format 1, a whole seed.
ScenarioFile read_scenario(const std::string& path);
ScenarioFile parse_scenario(const std::string& text, const std::string& origin);

// Builds the fixture's level on an app that is prepared (GameApp::prepare) and shows it,
// with the effects queued and the engine started. "" when done, else the problem
// ("units[0].kind: no enemy kind \"x\""); the app is then only fit to be closed.
std::string start_scenario(GameApp& app, const Json& doc);

// Scripted play's `effect`: one action record, in a fixture's effects form (units by the
// fixture's ids or "player"), queued on the level in play now. "" when queued, else why not.
std::string queue_scripted_effect(GameApp& app, const Json& record);

}  // namespace quelm
