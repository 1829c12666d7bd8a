#pragma once
// Scripted play: one command a line, run between frames. It is how tests, benchmarks and
// people reproduce a game.
//   action NAME | press NAME | release NAME | click X Y | move X Y | text STRING
//   frames N | idle [MAX] | screenshot PATH | layout PATH | log PATH [raw] | state PATH | effect {JSON} | open NAME | quit
// Blank lines and lines starting with # are skipped.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json_util.h"

namespace quelm {

class Runtime;

struct ScriptCommand {
    enum class Op { Action, Press, Release, Click, Move, Text, Frames, Idle, Screenshot, Layout, Log, State, Effect, Open, Quit };
    Op op = Op::Quit;
    std::string arg;  // action name, text or path
    Json record;      // effect: the action record
    float x = 0, y = 0;
    int64_t n = 0;    // frames, or idle's most frames
    bool raw = false;
    int line = 0;
};

struct ScriptParse {
    std::vector<ScriptCommand> commands;
    std::string error;  // "ORIGIN:LINE: what is wrong" when not ok
    int error_line = 0;
    bool ok() const { return error.empty(); }
};

inline constexpr int64_t kDefaultIdleFrames = 10000;
// The most frames one frames or idle line may ask for (half an hour at 60 a second), so a
// script cannot keep the game running for ever.
inline constexpr int64_t kMaxScriptFrames = 108000;

// Checks every line before anything runs, so a bad line changes nothing.
ScriptParse parse_script(std::string_view text, const std::string& origin);

enum class ScriptEnd { Finished, Quit, Failed };
// Runs the commands; Failed when a command could not do its work (a file not written).
ScriptEnd run_script(Runtime& rt, const std::vector<ScriptCommand>& commands);

}  // namespace quelm
