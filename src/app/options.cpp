/*
 * Reads the command line through one table whose rows hold a name, an argument shape, a help line
 * and a function that stores the value. parse_options looks each argument up, works out where its
 * value comes from and calls the row's function; usage_line and help_text walk the same table, so
 * the printed help follows the rows and their order. Parsing stops at the first error, whose text
 * is what marks the result as bad.
 */
#include "app/options.h"

#include <charconv>
#include <functional>

namespace quelm {

namespace {

// A null arg is a flag, a plain word is a required value, and a word that opens with '[' is an
// optional one; parse_options tests that first character, so the bracket is more than help text.
struct OptionSpec {
    const char* name;
    const char* arg;  // nullptr: a flag
    const char* help;
    std::function<bool(Options&, const std::string&)> apply;  // false: a bad value
};

// The whole text must be consumed, so "12x" fails although from_chars reads 12 from it; "+5" and "
// 5" fail too, and "-1" fails for an unsigned T.
template <class T>
bool parse_number(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

const std::vector<OptionSpec>& option_table() {
    // Flag rows return the assignment itself, whose value is true, so a flag cannot be refused.
    static const std::vector<OptionSpec> kTable = {
        {"--headless", nullptr, "run without a window; nothing is drawn except screenshots",
         [](Options& o, const std::string&) { return o.headless = true; }},
        {"--seed", "N", "seed the run (a whole number); else from the clock",
         [](Options& o, const std::string& v) {
             uint64_t n = 0;
             if (!parse_number(v, n)) return false;
             o.seed = n;
             return true;
         }},
        {"--user-dir", "DIR", "keep settings and saves in DIR",
         [](Options& o, const std::string& v) {
             o.user_dir = v;
             return !v.empty();
         }},
        {"--frames", "N", "quit after N frames",
         [](Options& o, const std::string& v) {
             int64_t n = 0;
             if (!parse_number(v, n) || n < 0) return false;
             o.frames = n;
             return true;
         }},
        {"--script", "FILE", "play the commands of FILE (- for standard input)",
         [](Options& o, const std::string& v) {
             o.script = v;
             return !v.empty();
         }},
        {"--scenario", "FILE", "start on the level the JSON fixture FILE describes (test tooling)",
         [](Options& o, const std::string& v) {
             o.scenario = v;
             return !v.empty();
         }},
        {"--autoplay", "T", "let the built-in player play T game turns from a new profile (unless --user-dir), then print a summary line",
         [](Options& o, const std::string& v) {
             int64_t n = 0;
             if (!parse_number(v, n) || n < 0) return false;
             o.autoplay = n;
             return true;
         }},
        {"--check-data", "[DIR]", "check the data tables (of DIR) and print every problem",
         [](Options& o, const std::string& v) {
             o.check_data = v;
             return true;
         }},
        {"--version", nullptr, "print the version and quit", [](Options& o, const std::string&) { return o.version = true; }},
        {"--help", nullptr, "print this help and quit", [](Options& o, const std::string&) { return o.help = true; }},
    };
    return kTable;
}

}  // namespace

OptionParse parse_options(const std::vector<std::string>& args) {
    OptionParse res;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool inline_value = false;
        // Only the first '=' splits, so "--user-dir=a=b" keeps "a=b" as the value.
        if (size_t eq = name.find('='); name.starts_with("--") && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inline_value = true;
        }
        const OptionSpec* entry = nullptr;
        for (const OptionSpec& s : option_table())
            if (name == s.name) entry = &s;
        if (!entry) {
            res.error = "unknown argument \"" + args[i] + "\"";
            return res;
        }
        const bool optional_arg = entry->arg && entry->arg[0] == '[';
        if (optional_arg && !inline_value) {
            // An optional value is taken from the next argument unless that begins with "--":
            // "--check-data --headless" leaves the value empty and parses --headless on the next
            // round.
            if (i + 1 < args.size() && !args[i + 1].starts_with("--")) value = args[++i];
        } else if (entry->arg && !inline_value) {
            if (i + 1 >= args.size()) {
                res.error = name + " needs " + entry->arg;
                return res;
            }
            value = args[++i];
        } else if (!entry->arg && inline_value) {
            res.error = name + " takes no value";
            return res;
        }
        if (!entry->apply(res.options, value)) {
            res.error = "bad value \"" + value + "\" for " + name;
            return res;
        }
    }
    return res;
}

std::string usage_line() {
    std::string u = "usage: quelm";
    for (const OptionSpec& s : option_table()) {
        u += " [";
        u += s.name;
        if (s.arg) {
            u += ' ';
            u += s.arg;
        }
        u += ']';
    }
    return u;
}

std::string help_text() {
    std::string h = usage_line() + "\n\n";
    for (const OptionSpec& s : option_table()) {
        std::string left = std::string("  ") + s.name + (s.arg ? std::string(" ") + s.arg : "");
        // A left part of 21 characters gets one space; at 22 padding would add none, so those from
        // 22 up get two spaces instead.
        if (left.size() < 22) left.resize(22, ' ');
        else left += "  ";
        h += left + s.help + "\n";
    }
    return h;
}

}  // namespace quelm
