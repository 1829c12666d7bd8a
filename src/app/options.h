#pragma once
// Command-line options. The table in options.cpp is the one place to add an option: its
// row gives the name, the argument, the help line and how it fills Options.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quelm {

struct Options {
    bool headless = false;
    std::optional<uint64_t> seed;
    std::string user_dir;
    std::optional<int64_t> frames;
    std::string script;  // a file, or "-" for standard input
    std::string scenario;  // a level fixture to start on instead of the title
    std::optional<int64_t> autoplay;          // game turns the built-in player plays
    std::optional<std::string> check_data;    // set: validate the data folder (empty: the default one)
    bool version = false;
    bool help = false;
};

struct OptionParse {
    Options options;
    std::string error;  // empty when the arguments were good
    bool ok() const { return error.empty(); }
};

// Accepts "--name VALUE" and "--name=VALUE".
OptionParse parse_options(const std::vector<std::string>& args);
std::string usage_line();
std::string help_text();
inline constexpr const char* kVersionLine = "Version 1.4 the Hollow Bell";

}  // namespace quelm
