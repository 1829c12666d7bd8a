/*
 * Turns a script text into a list of commands and plays that list against a Runtime. parse_script
 * splits each line into words, checks the argument count and values, and stores them in a
 * ScriptCommand with its line number; run_script later uses that number in its error messages.
 * Input commands are posted at once, without a frame in between, so time passes only in the frames
 * and idle commands. Both halves stop at the first failure, but commands that already ran keep
 * their effect.
 */
#include "platform/script.h"

#include <charconv>

#include "platform/input.h"
#include "platform/runtime.h"

namespace quelm {

namespace {

// The words are views into s, not copies, so they are valid only as long as the script text. Runs
// of blanks count as one separator, and a blank line gives no words.
std::vector<std::string_view> split_words(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// The whole word must be a number: "12x" stops at the x and fails, and an empty word fails too.
// from_chars ignores the locale and takes no leading plus sign.
bool parse_int(std::string_view s, int64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// As parse_int, and out == out is false for NaN, which from_chars would accept as a number.
bool parse_float(std::string_view s, float& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && out == out;
}

}  // namespace

ScriptParse parse_script(std::string_view text, const std::string& origin) {
    using Op = ScriptCommand::Op;
    ScriptParse res;
    int line_no = 0;
    size_t pos = 0;
    // A text ending in a newline gets one more pass with an empty line, which is skipped. Without
    // a final newline pos becomes size + 1, which ends the loop.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++line_no;
        // Lines ending in CR LF leave the CR here; it would otherwise become part of the last
        // word, such as a path.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        auto words = split_words(line);
        if (words.empty() || words[0].starts_with("#")) continue;

        // Drops the commands gathered so far, so a caller never gets half a script. A fault in the
        // third line of origin "a.txt" begins with "a.txt:3: ".
        auto fail = [&](const std::string& why) {
            res.error = origin + ":" + std::to_string(line_no) + ": " + why;
            res.error_line = line_no;
            res.commands.clear();
            return res;
        };
        std::string_view cmd = words[0];
        ScriptCommand c;
        c.line = line_no;
        size_t nargs = words.size() - 1;
        auto want = [&](size_t lo, size_t hi) { return nargs >= lo && nargs <= hi; };
        std::string usage;

        if (cmd == "action" || cmd == "press" || cmd == "release") {
            c.op = cmd == "action" ? Op::Action : cmd == "press" ? Op::Press : Op::Release;
            if (!want(1, 1)) return fail(std::string(cmd) + " needs one action name");
            c.arg = std::string(words[1]);
            // Names are checked while parsing, so a misspelt action is reported before the first
            // command runs.
            if (!is_known_action(c.arg)) return fail("unknown action \"" + c.arg + "\"");
        } else if (cmd == "click" || cmd == "move") {
            c.op = cmd == "click" ? Op::Click : Op::Move;
            if (!want(2, 2) || !parse_float(words[1], c.x) || !parse_float(words[2], c.y))
                return fail(std::string(cmd) + " needs two numbers X Y");
        } else if (cmd == "text") {
            c.op = Op::Text;
            // Taken from the line and not from the words, so inner blanks survive. Just one blank
            // after the command is dropped: with two blanks before "hi" the argument is " hi".
            // Only blanks can precede the command, so the first find is the command itself.
            size_t at = line.find("text") + 4;
            if (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
            c.arg = std::string(line.substr(std::min(at, line.size())));
            if (c.arg.empty()) return fail("text needs a string");
        } else if (cmd == "frames") {
            c.op = Op::Frames;
            if (!want(1, 1) || !parse_int(words[1], c.n) || c.n < 0 || c.n > kMaxScriptFrames)
                return fail("frames needs a whole number N from 0 to " + std::to_string(kMaxScriptFrames));
        } else if (cmd == "idle") {
            c.op = Op::Idle;
            // The default stands when no number is given; parse_int overwrites it otherwise.
            c.n = kDefaultIdleFrames;
            if (!want(0, 1) || (nargs == 1 && (!parse_int(words[1], c.n) || c.n < 0 || c.n > kMaxScriptFrames)))
                return fail("idle takes at most one whole number MAX from 0 to " + std::to_string(kMaxScriptFrames));
        } else if (cmd == "screenshot" || cmd == "state" || cmd == "layout") {
            c.op = cmd == "screenshot" ? Op::Screenshot : cmd == "layout" ? Op::Layout : Op::State;
            if (!want(1, 1)) return fail(std::string(cmd) + " needs one PATH");
            c.arg = std::string(words[1]);
        } else if (cmd == "log") {
            c.op = Op::Log;
            if (!want(1, 2) || (nargs == 2 && words[2] != "raw")) return fail("log needs PATH and optionally raw");
            c.arg = std::string(words[1]);
            c.raw = nargs == 2;
        } else if (cmd == "effect") {
            c.op = Op::Effect;
            // The rest of the line is one JSON text, blanks included, so the number of words is
            // not checked. Anything but an object, such as a list or a number, is refused.
            const size_t at = line.find("effect") + 6;
            const std::string body(line.substr(std::min(at, line.size())));
            JsonParse p = parse_json(body, origin);
            if (!p.value || !p.value->is_object()) return fail("effect needs an action record as a JSON object");
            c.record = std::move(*p.value);
            c.arg = "effect";
        } else if (cmd == "open") {
            c.op = Op::Open;
            if (!want(1, 1)) return fail("open needs one screen or panel name");
            c.arg = std::string(words[1]);
        } else if (cmd == "quit") {
            c.op = Op::Quit;
            if (!want(0, 0)) return fail("quit takes no arguments");
        } else {
            return fail("unknown command \"" + std::string(cmd) + "\"");
        }
        res.commands.push_back(std::move(c));
    }
    return res;
}

ScriptEnd run_script(Runtime& rt, const std::vector<ScriptCommand>& commands) {
    using Op = ScriptCommand::Op;
    for (const ScriptCommand& c : commands) {
        // An earlier command may have led to a quit, through an event or during its frames; the
        // remaining commands are then skipped.
        if (rt.quit_requested()) return ScriptEnd::Quit;
        bool ok = true;
        switch (c.op) {
            case Op::Action:
                // Press and release reach the tree in the same instant, with no update in between.
                // To hold an action over some frames, a script uses press, frames and release.
                rt.post(InputEvent::make_action(c.arg, true));
                rt.post(InputEvent::make_action(c.arg, false));
                break;
            case Op::Press: rt.post(InputEvent::make_action(c.arg, true)); break;
            case Op::Release: rt.post(InputEvent::make_action(c.arg, false)); break;
            case Op::Move: rt.post(InputEvent::make_mouse_move({c.x, c.y})); break;
            case Op::Click:
                // The move goes first, so the pointer is already at the point when the button goes
                // down.
                rt.post(InputEvent::make_mouse_move({c.x, c.y}));
                rt.post(InputEvent::make_mouse_button(MouseButton::Left, true, {c.x, c.y}));
                rt.post(InputEvent::make_mouse_button(MouseButton::Left, false, {c.x, c.y}));
                break;
            case Op::Text: rt.post(InputEvent::make_text(c.arg)); break;
            case Op::Frames: rt.run_frames(c.n); break;
            // The frame count is not looked at: a game still busy at the cap leaves a warning and
            // the script goes on.
            case Op::Idle: rt.idle(c.n); break;
            case Op::Screenshot: ok = rt.screenshot(c.arg); break;
            case Op::Layout: ok = rt.write_layout(c.arg); break;
            case Op::Log: ok = rt.write_log(c.arg, c.raw); break;
            case Op::State: ok = rt.write_state(c.arg); break;
            case Op::Effect: {
                // A hook that is not set counts as a failure, so a script cannot pass while its
                // effects go nowhere.
                const std::string problem =
                    rt.hooks.queue_effect ? rt.hooks.queue_effect(c.record) : std::string("nothing takes action records here");
                if (!problem.empty()) {
                    rt.console().error("script line " + std::to_string(c.line) + ": effect not queued: " + problem);
                    return ScriptEnd::Failed;
                }
                break;
            }
            case Op::Open: {
                const std::string problem = rt.hooks.open ? rt.hooks.open(c.arg) : std::string("nothing opens screens here");
                if (!problem.empty()) {
                    rt.console().error("script line " + std::to_string(c.line) + ": " + c.arg + " not opened: " + problem);
                    return ScriptEnd::Failed;
                }
                break;
            }
            // Returns without stepping another frame.
            case Op::Quit: rt.request_quit(0); return ScriptEnd::Quit;
        }
        // Only the four commands that write a file can clear ok, so arg is a path here.
        if (!ok) {
            rt.console().error("script line " + std::to_string(c.line) + ": could not write " + c.arg);
            return ScriptEnd::Failed;
        }
    }
    // The last command may itself have led to a quit, which the test at the top of the loop would
    // not see.
    return rt.quit_requested() ? ScriptEnd::Quit : ScriptEnd::Finished;
}

}  // namespace quelm
