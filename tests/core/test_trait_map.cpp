// A unit's trait set answers by title number as it does by title, after any change.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/records.h"
#include "core/title_ids.h"

namespace quelm {
namespace {

Trait trait(const std::string& title, double level = 1) {
    Trait t;
    t.title = title;
    t.Level = level;
    return t;
}

// Every title the set holds is found by number with its own record, and a title it does
// not hold is not.
void expect_index_true(const TraitMap& m, const std::vector<std::string>& absent) {
    for (const auto& [title, t] : m) {
        const Trait* by_id = m.find(TitleId::of(title));
        ASSERT_NE(by_id, nullptr) << title;
        EXPECT_EQ(by_id, &t) << title << ": the index points at another record";
    }
    for (const std::string& title : absent) {
        EXPECT_EQ(m.find(TitleId::of(title)), nullptr) << title;
        EXPECT_FALSE(m.contains(std::string_view(title))) << title;
    }
}

TEST(TraitMap, TitleNumbersAreStableAndUnknownTitlesHaveNone) {
    const TitleId a = TitleId::of("StatsTestAlpha");
    EXPECT_TRUE(a.valid());
    EXPECT_EQ(TitleId::of("StatsTestAlpha"), a);
    EXPECT_EQ(TitleId::known("StatsTestAlpha"), a);
    EXPECT_NE(TitleId::of("StatsTestBeta"), a);
    EXPECT_FALSE(TitleId::known("StatsTestNeverNamed").valid());
    TraitMap m;
    m["StatsTestAlpha"] = trait("StatsTestAlpha");
    EXPECT_EQ(m.find(TitleId::known("StatsTestNeverNamed")), nullptr);
}

struct Change {
    const char* what;
    std::function<TraitMap(TraitMap&)> apply;  // returns the set to check
    std::vector<std::string> absent;
};

TEST(TraitMap, IndexFollowsEveryChange) {
    auto filled = [] {
        TraitMap m;
        for (int i = 0; i < 40; ++i) m["T" + std::to_string(i)] = trait("T" + std::to_string(i), i);
        return m;
    };
    const std::vector<Change> changes = {
        {"grown one by one past several rehashes", [](TraitMap& m) { return std::move(m); }, {"T40", "none"}},
        {"copied", [](TraitMap& m) { TraitMap c(m); m.clear(); return c; }, {"T40"}},
        {"copy-assigned", [](TraitMap& m) { TraitMap c; c["X"] = trait("X"); c = m; m["T0"].Level = 99; return c; }, {"X"}},
        {"moved", [](TraitMap& m) { TraitMap c(std::move(m)); return c; }, {}},
        {"one erased by title", [](TraitMap& m) { m.erase("T7"); return std::move(m); }, {"T7"}},
        {"one erased by position", [](TraitMap& m) { m.erase(m.find("T8")); return std::move(m); }, {"T8"}},
        {"cleared and refilled", [](TraitMap& m) { m.clear(); m.emplace("Y", trait("Y")); return std::move(m); }, {"T0", "T39"}},
        {"assigned over an existing title", [](TraitMap& m) { m.insert_or_assign("T3", trait("T3", 5)); return std::move(m); }, {}},
        {"swapped", [](TraitMap& m) { TraitMap c; c["Z"] = trait("Z"); c.swap(m); return c; }, {"Z"}},
    };
    for (const Change& ch : changes) {
        SCOPED_TRACE(ch.what);
        TraitMap m = filled();
        const TraitMap out = ch.apply(m);
        expect_index_true(out, ch.absent);
    }
}

TEST(TraitMap, CopyKeepsItsOwnRecords) {
    TraitMap a;
    a["Kendo"] = trait("Kendo", 2);
    TraitMap b = a;
    a["Kendo"].Level = 7;
    a.erase("Kendo");
    const Trait* t = b.find(TitleId::of("Kendo"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Level, 2);
    EXPECT_EQ(a.find(TitleId::of("Kendo")), nullptr);
}

TEST(TraitMap, IteratesInTitleOrder) {
    TraitMap m;
    for (const char* t : {"b", "C", "a", "B"}) m[t] = trait(t);
    std::vector<std::string> seen;
    for (const auto& [title, t] : m) seen.push_back(title);
    EXPECT_EQ(seen, (std::vector<std::string>{"B", "C", "a", "b"}));
}

}  // namespace
}  // namespace quelm
