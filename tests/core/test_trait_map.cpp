// A unit's trait set answers by title number as it does by title, after any change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/records.h"
#include "core/title_ids.h"

namespace quelm {
namespace {

// The title goes into the record as well as into the map's key, so callers pass the same string
// twice. The default level of 1 is what later tests expect of a record made without one.
Trait trait(const std::string& title, double level = 1) {
    Trait t;
    t.title = title;
    t.Level = level;
    return t;
}

// Every title the set holds is found by number with its own record, and a title it does
// not hold is not.
void expect_index_true(const TraitMap& m, const std::vector<std::string>& absent) {
    // The binding names the element itself, so `&t` is the address of the record in the map.
    // Comparing addresses rather than fields catches an index that still points at an equal record
    // in another set. A failed ASSERT leaves only this helper; the caller's loop goes on.
    for (const auto& [title, t] : m) {
        const Trait* by_id = m.find(TitleId::of(title));
        ASSERT_NE(by_id, nullptr) << title;
        EXPECT_EQ(by_id, &t) << title << ": the index points at another record";
    }
    // The numbers it lists are those of the titles it holds, each once.
    std::vector<uint32_t> listed, held;
    // The loop above asks only about titles still held, so a number left behind by an erased
    // title, or listed twice, would pass it. Both lists are sorted because the map walks in title
    // order, which need not be number order.
    m.each_number([&](uint32_t n) { listed.push_back(n); });
    for (const auto& [title, t] : m) held.push_back(TitleId::of(title).number());
    std::sort(listed.begin(), listed.end());
    std::sort(held.begin(), held.end());
    EXPECT_EQ(listed, held);
    // `of` yields a valid number even for a title the set lacks, so the null has to come from the
    // index and not from an invalid id.
    for (const std::string& title : absent) {
        EXPECT_EQ(m.find(TitleId::of(title)), nullptr) << title;
        EXPECT_FALSE(m.contains(std::string_view(title))) << title;
    }
}

// `of` gives a title its number, while `known` only looks for one already given. The last title
// must therefore never be passed to `of` in the same run, or `known` would find it and the test
// would fail.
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

// `apply` may alter the set it is given, hand back another one, or both; only the returned set is
// checked, against the titles in `absent`.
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
    // Cases that change the set in place return `std::move(m)`, since a plain `return m` would
    // copy from the reference and check the copy's index instead. The copying cases clear or alter
    // the source before returning, so an index still tied to the source's records shows up.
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

// The source is changed and then emptied after the copy is made. A copy whose index led back to
// the source would find level 7 or a record that is gone, not its own level 2.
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

// Order is by character code, so capitals come before small letters: B (66), C (67), a (97), b
// (98), whatever the order of insertion.
TEST(TraitMap, IteratesInTitleOrder) {
    TraitMap m;
    for (const char* t : {"b", "C", "a", "B"}) m[t] = trait(t);
    std::vector<std::string> seen;
    for (const auto& [title, t] : m) seen.push_back(title);
    EXPECT_EQ(seen, (std::vector<std::string>{"B", "C", "a", "b"}));
}

// A cache built from a set holds while the set's stamp does: every way of changing it,
// in place through a reference as well, gives a stamp no set has had; reads do not.
TEST(TraitMap, StampMovesOnEveryChangeAndOnlyThen) {
    auto filled = [] {
        TraitMap m;
        m["Kendo"] = trait("Kendo");
        m["Might"] = trait("Might");
        return m;
    };
    // Several cases write straight into a record, which is no call on the set, so getting
    // non-const access has to count as a change in itself.
    const std::vector<std::pair<const char*, std::function<void(TraitMap&)>>> changes = {
        {"insert", [](TraitMap& m) { m["Bash"] = trait("Bash"); }},
        {"record changed through []", [](TraitMap& m) { m["Kendo"].Level = 3; }},
        {"record changed through find", [](TraitMap& m) { m.find("Kendo")->second.Level = 3; }},
        {"record changed through at", [](TraitMap& m) { m.at("Might").Name = "Great Might"; }},
        {"record changed while walking", [](TraitMap& m) { m.begin()->second.base = 9; }},
        {"erase", [](TraitMap& m) { m.erase("Kendo"); }},
        {"clear", [](TraitMap& m) { m.clear(); }},
        {"assigned a copy", [](TraitMap& m) { m = TraitMap{{"Bash", trait("Bash")}}; }},
        {"assigned its own copy", [](TraitMap& m) {
             // Contents end up equal, yet a new stamp is expected: it marks the change and does
             // not sum up what the set holds.
             const TraitMap same = m;
             m = same;
         }},
        {"swapped", [](TraitMap& m) {
             TraitMap other;
             m.swap(other);
         }},
        {"moved from", [](TraitMap& m) { TraitMap taken = std::move(m); }},
    };
    std::vector<uint64_t> seen;
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        TraitMap m = filled();
        const uint64_t before = m.stamp();
        // The const reference picks the const `find`, `begin` and `end`. The same calls on `m`
        // would take the overloads that count as changes, and the check that reads leave the stamp
        // alone would fail.
        const TraitMap& read = m;
        EXPECT_TRUE(read.contains(TitleId::of("Kendo")));
        EXPECT_NE(read.find("Might"), read.end());
        for (const auto& kv : read) EXPECT_FALSE(kv.first.empty());
        EXPECT_EQ(m.stamp(), before) << "a read moved the stamp";
        change(m);
        EXPECT_NE(m.stamp(), before);
        // Compared before being stored, or the stamp would match itself. By the third case `seen`
        // holds four stamps, two from each earlier set.
        for (uint64_t s : seen) EXPECT_NE(m.stamp(), s) << "a stamp given twice";
        seen.push_back(before);
        seen.push_back(m.stamp());
    }
    const TraitMap a = filled();
    const TraitMap b = a;
    EXPECT_NE(a.stamp(), b.stamp()) << "a copy is a set of its own";
}

std::vector<std::pair<std::string, double>> contents(const TraitMap& m) {
    std::vector<std::pair<std::string, double>> out;
    for (const auto& [title, t] : m) out.emplace_back(title, t.Level);
    return out;
}

// A reader of the set as it is now sees it so whatever happens to the set afterwards, and
// costs a copy only when the set changes or ends while it reads.
TEST(TraitsAsNow, SeesTheSetAsItWasThroughEveryChange) {
    // Listed in title order, because `contents` walks the map and the vectors are compared element
    // by element.
    const std::vector<std::pair<std::string, double>> was = {{"Kendo", 1}, {"Might", 2}};
    // Held by pointer so that the "ended" case can destroy the set while its reader is still
    // alive.
    auto filled = [] {
        auto m = std::make_unique<TraitMap>();
        (*m)["Kendo"] = trait("Kendo");
        (*m)["Might"] = trait("Might", 2);
        return m;
    };
    const std::vector<std::pair<const char*, std::function<void(std::unique_ptr<TraitMap>&)>>> changes = {
        {"insert", [](auto& m) { (*m)["Bash"] = trait("Bash"); }},
        {"record changed through find", [](auto& m) { m->find("Kendo")->second.Level = 3; }},
        {"record changed through at", [](auto& m) { m->at("Might").Level = 5; }},
        {"record changed while walking", [](auto& m) { m->begin()->second.Level = 9; }},
        {"erase", [](auto& m) { m->erase("Kendo"); }},
        {"clear", [](auto& m) { m->clear(); }},
        {"assigned a copy", [](auto& m) {
             const TraitMap other{{"Bash", trait("Bash")}};
             *m = other;
         }},
        {"assigned by move", [](auto& m) { *m = TraitMap{{"Bash", trait("Bash")}}; }},
        {"swapped", [](auto& m) {
             // The old records pass to `other`, which dies when the lambda returns, so the reader
             // needs its copy before then.
             TraitMap other{{"Bash", trait("Bash")}};
             m->swap(other);
         }},
        {"moved from", [](auto& m) { TraitMap taken = std::move(*m); }},
        {"ended", [](auto& m) { m.reset(); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        auto m = filled();
        // The reader must exist before the change, and the in-place checks must precede it too,
        // since `m` is null after the "ended" case.
        const TraitsAsNow now(*m);
        EXPECT_FALSE(now.copied());
        EXPECT_EQ(&now.get(), m.get()) << "read in place while nothing changed";
        change(m);
        EXPECT_TRUE(now.copied());
        EXPECT_EQ(contents(now.get()), was);
        // `contents` only walks the records; this lookup goes by number and so tests the copy's
        // index as well.
        EXPECT_TRUE(now.get().contains(TitleId::of("Kendo"))) << "the copy's index is its own";
    }

    // Reads leave it in place; once the reader is gone a change copies nothing for it, and
    // a second reader while one waits takes a copy of its own at once.
    auto m = filled();
    {
        const TraitsAsNow first(*m);
        const TraitMap& read = *m;
        EXPECT_NE(read.find("Kendo"), read.end());
        EXPECT_FALSE(first.copied());
        // `first` still reads in place here, which is why `second` starts out with a copy. The
        // insert below then forces `first` to take its own.
        const TraitsAsNow second(*m);
        EXPECT_TRUE(second.copied());
        (*m)["Bash"] = trait("Bash");
        EXPECT_EQ(contents(first.get()), was);
        EXPECT_EQ(contents(second.get()), was);
    }
    // Both readers ended with the block. Had either kept its place on the set, `later` would start
    // as a copy, just as `second` did.
    const TraitsAsNow later(*m);
    EXPECT_FALSE(later.copied()) << "an earlier reader still waited on the set";
    EXPECT_EQ(later.get().size(), 3u);
}

}  // namespace
}  // namespace quelm
