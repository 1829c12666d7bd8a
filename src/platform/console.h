#pragma once
// Console lines for the developer and the player's terminal. Everything the game
// reports on the console goes through one Console, so tests can listen for errors.
#include <functional>
#include <string>
#include <vector>

namespace quelm {

// Fault: a wire the game expects is missing (a service, port or handler left unset).
enum class LogLevel { Info, Warn, Error, Fault };

class Console {
public:
    using Listener = std::function<void(LogLevel, const std::string&)>;

    void info(const std::string& line) { emit(LogLevel::Info, line); }
    void warn(const std::string& line) { emit(LogLevel::Warn, line); }
    void error(const std::string& line) { emit(LogLevel::Error, line); }
    // A console line the rules give verbatim ("Corrupted data!"): printed as it stands.
    void line(const std::string& text) { emit(LogLevel::Warn, text); }

    // Warns once per key for the life of this console (missing files, unknown keys).
    void warn_once(const std::string& key, const std::string& line);
    // A missing wire, once per key: the game warns and goes on; the test harness fails the
    // test that reaches it.
    void fault(const std::string& key, const std::string& line);

    void add_listener(Listener l) { listeners_.push_back(std::move(l)); }
    void set_echo(bool on) { echo_ = on; }  // print to stderr (on by default)

    int error_count() const { return errors_; }
    int warn_count() const { return warns_; }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    void emit(LogLevel level, const std::string& line);

    std::vector<Listener> listeners_;
    std::vector<std::string> lines_;
    std::vector<std::string> once_keys_;
    bool echo_ = true;
    int errors_ = 0;
    int warns_ = 0;
};

}  // namespace quelm
