#pragma once
// TestGame: a headless game for tests.
//
//   class MyTest : public quelm::TestGame {};
//   TEST_F(MyTest, Something) { services().tables->buff("Bleed"); ... }
//
// SetUp builds a fresh Services with the test data pack (tests/data), seed 12345, a
// new temporary user folder (removed afterwards) and no platform. It loads the tables
// (failing the test on any data problem) and starts the settings profile.
// Any console error during the test fails it, unless the test announced it first with
// expect_console_error("part of the line"). Warnings and info lines never fail a test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/services.h"

namespace quelm {

struct TestGameOptions {
    std::string data_dir;      // default: the test data pack
    uint64_t seed = 12345;
    bool load_tables = true;
    bool start_settings = true;
};

// The game without gtest fixture plumbing (for helpers and benchmarks).
class TestGameHarness {
public:
    explicit TestGameHarness(const TestGameOptions& opt = {});
    ~TestGameHarness();
    TestGameHarness(const TestGameHarness&) = delete;
    TestGameHarness& operator=(const TestGameHarness&) = delete;

    Services& services() { return *services_; }
    const std::string& user_dir() const { return user_dir_; }
    const std::vector<std::string>& load_problems() const { return problems_; }
    // Console errors seen so far that no expect_console_error matched.
    std::vector<std::string> unexpected_errors() const;
    void expect_console_error(const std::string& part) { expected_.push_back(part); }
    std::vector<std::string> console_lines() const { return services_->console.lines(); }
    bool console_has(const std::string& part) const;

private:
    std::string user_dir_;
    std::unique_ptr<Services> services_;
    std::vector<std::string> problems_;
    std::vector<std::string> errors_;
    std::vector<std::string> expected_;
};

class TestGame : public ::testing::Test {
protected:
    // Override to change the options before SetUp builds the game.
    virtual TestGameOptions options() const { return {}; }
    void SetUp() override;
    void TearDown() override;

    Services& services() { return game_->services(); }
    TestGameHarness& game() { return *game_; }
    const std::string& user_dir() const { return game_->user_dir(); }
    void expect_console_error(const std::string& part) { game_->expect_console_error(part); }
    bool console_has(const std::string& part) const { return game_->console_has(part); }

private:
    std::unique_ptr<TestGameHarness> game_;
};

// A fresh empty temporary folder (removed by the caller).
std::string make_temp_dir(const std::string& tag);
// The test data pack's folder.
std::string test_data_dir();
// Where two texts of many lines first part: the line's number and both lines; "" when equal.
std::string first_different_line(const std::string& a, const std::string& b);

}  // namespace quelm
