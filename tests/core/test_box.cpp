// The box that carries a record's buff, weapon, item or summoned kind: it must behave as an
// optional value, each copy its own.
#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "core/action.h"

namespace quelm::testing {
namespace {

Buff named(const std::string& name) {
    Buff b;
    b.title = b.name = name;
    b.duration = 3;
    return b;
}

TEST(Box, CopiesOwnTheirRecord) {
    Action a{.name = "add_buff", .buff = named("Weakness")};
    Action copy = a;
    copy.buff->msg = "Zap";
    copy.buff->duration = 9;
    EXPECT_FALSE(a.buff->msg.has_value()) << "a handler filling in its copy's cause changed the original";
    EXPECT_EQ(a.buff->duration, 3);

    // Assigned over a record that has one, and over one that has none.
    Action full{.name = "add_buff", .buff = named("Haste")};
    Action empty{.name = "add_buff"};
    full = a;
    empty = a;
    for (Action* target : {&full, &empty}) {
        ASSERT_TRUE(target->buff);
        EXPECT_EQ(target->buff->name, "Weakness");
        target->buff->name = "Changed";
        EXPECT_EQ(a.buff->name, "Weakness");
    }
    full = Action{.name = "heal"};
    EXPECT_FALSE(full.buff) << "assigning a record without a buff empties the box";
}

TEST(Box, FillsAndEmptiesLikeAnOptional) {
    Box<Item> w;
    EXPECT_FALSE(w.has_value());
    EXPECT_TRUE(w == std::nullopt);
    EXPECT_THROW((void)w.value(), std::bad_optional_access);

    Item sword;
    sword.name = "Short Sword";
    w = sword;
    ASSERT_TRUE(w);
    EXPECT_EQ(w->name, "Short Sword");
    EXPECT_EQ(w.get(), &*w);
    w = std::nullopt;
    EXPECT_FALSE(w);

    w.emplace().name = "Club";
    EXPECT_EQ(w.value().name, "Club");
    w.reset();
    EXPECT_EQ(w.get(), nullptr);

    std::optional<Item> maybe = sword;
    w = maybe;
    EXPECT_EQ(w->name, "Short Sword");
    maybe.reset();
    w = maybe;
    EXPECT_FALSE(w);
}

TEST(Box, MovesHandTheRecordOverAndSurviveSelfAssignment) {
    Box<UnitType> kind = UnitType{};
    kind->title = "Serpent";
    const UnitType* held = kind.get();
    Box<UnitType> moved = std::move(kind);
    EXPECT_EQ(moved.get(), held) << "a move hands the record over without copying it";
    EXPECT_EQ(moved->title, "Serpent");

    Box<UnitType>& same = moved;
    moved = same;
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->title, "Serpent");

    Box<UnitType> other;
    other = std::move(moved);
    EXPECT_EQ(other->title, "Serpent");
}

TEST(Box, RecordsWithoutTheirRecordsStaySmall) {
    // What a queue moves for every record: the boxes cost a pointer each, whatever they hold.
    EXPECT_EQ(sizeof(Box<Buff>), sizeof(void*));
    EXPECT_LT(sizeof(Action), 1024u);
    EXPECT_LT(sizeof(QueueEntry), 128u);
}

}  // namespace
}  // namespace quelm::testing
