/*
 * Builds a headless game in its own temporary user folder, records its console errors and tears it
 * down again. TestGameHarness does this without gtest assertions; TestGame wraps one harness per
 * test and turns load problems and unannounced errors into failures. The harness must outlive its
 * Services, because the console listener writes into the harness's error list.
 */
#include "support/test_game.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "core/data_tables.h"
#include "core/settings.h"

namespace quelm {

std::string test_data_dir() { return QUELM_TEST_DATA_DIR; }

std::string first_different_line(const std::string& a, const std::string& b) {
    if (a == b) return "";
    std::istringstream ia(a), ib(b);
    std::string la, lb;
    for (int n = 1;; ++n) {
        const bool more_a = static_cast<bool>(std::getline(ia, la)), more_b = static_cast<bool>(std::getline(ib, lb));
        if (!more_a) la = "(the end)";
        if (!more_b) lb = "(the end)";
        // Texts that differ just in a final newline give equal lines up to the end; the second
        // condition stops the loop there and reports "(the end)" on both sides.
        if (la != lb || (!more_a && !more_b)) return "line " + std::to_string(n) + ": \"" + la + "\" against \"" + lb + "\"";
    }
}

std::string make_temp_dir(const std::string& tag) {
    std::string pattern = (std::filesystem::temp_directory_path() / ("quelm-" + tag + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so it needs the writable buffer; on failure the result is
    // "".
    char* made = ::mkdtemp(pattern.data());
    return made ? std::string(made) : std::string();
}

TestGameHarness::TestGameHarness(const TestGameOptions& opt) {
    user_dir_ = make_temp_dir("user");
    ServicesConfig cfg;
    cfg.data_dir = opt.data_dir.empty() ? test_data_dir() : opt.data_dir;
    cfg.user_dir = user_dir_;
    cfg.res_dir = "";
    cfg.seed = opt.seed;
    cfg.headless = true;
    services_ = std::make_unique<Services>(cfg);
    services_->console.set_echo(false);
    // Added before the tables load, so errors logged while loading are caught too.
    services_->console.add_listener([this](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error || level == LogLevel::Fault) errors_.push_back(line);
    });
    if (opt.load_tables) problems_ = services_->tables->load(cfg.data_dir);
    if (opt.start_settings) services_->settings->start();
}

TestGameHarness::~TestGameHarness() {
    // Services go first: members die in reverse order, so errors_ would otherwise be gone while
    // the listener could still be called.
    services_.reset();
    std::error_code ec;
    if (!user_dir_.empty()) std::filesystem::remove_all(user_dir_, ec);
}

std::vector<std::string> TestGameHarness::unexpected_errors() const {
    std::vector<std::string> out;
    for (const auto& e : errors_) {
        bool ok = false;
        // Plain substring match: one announced part excuses every line that holds it, and a part
        // that never turns up is not reported.
        for (const auto& part : expected_) ok = ok || e.find(part) != std::string::npos;
        if (!ok) out.push_back(e);
    }
    return out;
}

bool TestGameHarness::console_has(const std::string& part) const {
    for (const auto& l : services_->console.lines())
        if (l.find(part) != std::string::npos) return true;
    return false;
}

void TestGame::SetUp() {
    game_ = std::make_unique<TestGameHarness>(options());
    for (const auto& p : game_->load_problems()) ADD_FAILURE() << "test data: " << p;
}

void TestGame::TearDown() {
    // Read before the reset, which destroys the list; errors logged during shutdown are therefore
    // not checked.
    for (const auto& e : game_->unexpected_errors()) ADD_FAILURE() << "unexpected console error: " << e;
    game_.reset();
}

}  // namespace quelm
