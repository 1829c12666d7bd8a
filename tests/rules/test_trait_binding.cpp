// The binding of the trait registry to the data: titles the entries name must exist, and a
// trait the data hands out that promises an effect needs an entry or a "rule": "none" mark.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/data_tables.h"
#include "core/services.h"
#include "platform/files.h"
#include "platform/json_util.h"
#include "rules/traits/binding.h"
#include "rules/traits/registry.h"
#include "support/test_game.h"

namespace quelm {
namespace {

// Checks that trait and buff entries in a registry agree with the JSON tables, in both directions.
// Two tests load the small test tables through Loaded and pass them with a hand-built registry to
// bind_traits. The other two give run_check_bindings a directory and judge its return value and
// printed text. Tests that need altered data copy a directory to a temporary one and edit the copy
// there, before anything loads it.
bool mentions(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

struct Loaded {
    explicit Loaded(const std::string& dir) : s(config(dir)) {
        s.console.set_echo(false);
        problems = s.tables->load(dir);
    }
    // Static because it runs in the initializer of s, before any member of Loaded exists.
    static ServicesConfig config(const std::string& dir) {
        ServicesConfig cfg;
        cfg.data_dir = dir;
        cfg.user_dir = (std::filesystem::temp_directory_path() / "quelm-binding-test-unused").string();
        cfg.seed = 1;
        cfg.headless = true;
        return cfg;
    }
    Services s;
    std::vector<std::string> problems;
};

// The binding tests look at which titles have entries, not at what a hook does, so an empty body
// is enough.
void noop(RuleKit&, AttackEvent&, const Held&) {}

TEST(TraitBinding, NamesMissingTitlesAndTraitsThatPromiseWhatNoEntryDoes) {
    Loaded data(test_data_dir());
    // A clean load comes first, so that the problems checked below come from the binding and not
    // from the tables.
    ASSERT_TRUE(data.problems.empty());
    TraitRegistry r;
    r.trait("ThornGuard").on<AttackEvent>("Gladius", by::attacker, noop);
    r.trait("NoSuchTitle").on<AttackEvent>("Aslan", by::defender, noop);
    r.buff("NoSuchBuff").worn<AttackEvent>("attacker's buffs", [](RuleKit&, AttackEvent&, const Buff&) {});
    const TraitBinding b = bind_traits(r, *data.s.tables);
    EXPECT_TRUE(mentions(b.problems, "Table_TraitsGeneric.json: NoSuchTitle: (record) missing; a trait entry names it"));
    EXPECT_TRUE(mentions(b.problems, "Table_Buffs.json: NoSuchBuff: (record) missing"));
    EXPECT_TRUE(mentions(b.problems, "Table_TraitsGeneric.json: Warden: rule: handed out by class Warden"));
    EXPECT_FALSE(mentions(b.problems, "ThornGuard"));  // the greataxe's trait has its entry
    EXPECT_TRUE(b.unruled.empty());
}

TEST(TraitBinding, AMarkedTraitIsAWarningWithItsCount) {
    const std::string dir = make_temp_dir("binding");
    // The iterator does not descend, so just the files directly in the directory are copied.
    for (const auto& e : std::filesystem::directory_iterator(test_data_dir()))
        if (e.is_regular_file()) std::filesystem::copy_file(e.path(), std::filesystem::path(dir) / e.path().filename());
    const std::string file = join_path(dir, "Table_TraitsGeneric.json");
    Json generic = *load_json_file(file).value;
    generic["Tugar"]["rule"] = "none";
    generic["Warden"]["rule"] = "none";
    // The temporary stream is closed at the end of this statement, so the whole file is on disk
    // before Loaded reads it.
    std::ofstream(file) << generic.dump(1);
    Loaded data(dir);
    ASSERT_TRUE(data.problems.empty()) << data.problems.front();
    // With an empty registry the marks alone decide: Warden, a problem in the test above, now
    // moves to the unruled list.
    TraitRegistry r;
    const TraitBinding b = bind_traits(r, *data.s.tables);
    EXPECT_FALSE(mentions(b.problems, "Warden"));
    EXPECT_EQ(b.unruled, (std::vector<std::string>{"Tugar", "Warden"}));
    std::ostringstream out;
    print_binding(b, out);
    EXPECT_NE(out.str().find("warning: 2 traits have no rule yet (\"rule\": \"none\"): Tugar Warden\n"), std::string::npos)
        << out.str();
}

TEST(TraitBinding, ShippedDataIsBoundToTheShippedRegistry) {
    const std::string dir = std::string(QUELM_SOURCE_DIR) + "/data";
    std::ostringstream out;
    // The warning for marked traits contains the words searched for below, so a mark in the
    // shipped data fails the test whatever the return value is.
    EXPECT_EQ(run_check_bindings(dir, out), 0) << out.str();
    // Every trait the game hands out that promises an effect has its rule.
    EXPECT_EQ(out.str().find("no rule yet"), std::string::npos) << out.str();
}

// A mark left on a trait that has since gained its entry is a problem: it would hide the rule
// from the count.
TEST(TraitBinding, AStaleMarkIsAProblem) {
    const std::string dir = make_temp_dir("binding-stale");
    for (const auto& e : std::filesystem::directory_iterator(std::string(QUELM_SOURCE_DIR) + "/data"))
        if (e.is_regular_file()) std::filesystem::copy_file(e.path(), std::filesystem::path(dir) / e.path().filename());
    const std::string file = join_path(dir, "Table_TraitsGeneric.json");
    Json generic = *load_json_file(file).value;
    // This mark is the one change to a copy of the shipped data, which the test above requires to
    // pass, so a nonzero result comes from the mark.
    generic["Dastaana"]["rule"] = "none";
    std::ofstream(file) << generic.dump(1);
    std::ostringstream out;
    EXPECT_NE(run_check_bindings(dir, out), 0);
    EXPECT_NE(out.str().find("Table_TraitsGeneric.json: Dastaana: rule: marked \"rule\": \"none\", but an entry carries it "
                             "out; drop the mark"),
              std::string::npos)
        << out.str();
    // The checks above are EXPECTs, which do not leave the test on failure, so the directory is
    // removed either way.
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace quelm
