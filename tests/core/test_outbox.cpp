// The outbox: what the game tells its views, kept in order while a view reads and never
// kept when none does.
#include <gtest/gtest.h>

#include <memory>

#include "core/outbox.h"

namespace quelm {
namespace {

using K = OutboxEvent::Kind;

TEST(Outbox, KeepsEventsInOrderOnlyWhileAReaderIsOpen) {
    Outbox box;
    box.sound("Move");  // nobody watches: dropped, nothing grows
    EXPECT_TRUE(box.pending().empty());
    {
        Outbox::Reader a(box), b(box);
        box.animation({32, 64}, "Slash");
        box.wobble(UnitRef{3, 1, 1});
        box.animation_on(TileRef{}, "Heal");  // no tile: nothing to show
        box.animation_on(TileRef{1, 2, 5}, "Heal");
        const std::vector<OutboxEvent> got = box.take();
        ASSERT_EQ(got.size(), 3u);
        EXPECT_EQ(got[0].kind, K::animation);
        EXPECT_EQ(got[0].at, (EffectPos{32, 64}));
        EXPECT_EQ(got[1].kind, K::wobble);
        EXPECT_EQ(got[2].at, (EffectPos{64, 160}));
        EXPECT_TRUE(box.take().empty());  // taken once
        box.sound("Click");
    }
    // The last reader gone, what it left unread goes with it.
    EXPECT_TRUE(box.pending().empty());
    box.sound("Click");
    EXPECT_TRUE(box.pending().empty());
}

// A drained list given back lends its room to later frames: what it held never comes
// again, and a list taken while another is out holds only its own events.
TEST(Outbox, AListGivenBackKeepsNoneOfItsEvents) {
    Outbox box;
    Outbox::Reader r(box);
    for (int i = 0; i < 40; ++i) box.sound("Old");
    std::vector<OutboxEvent> first = box.take();
    ASSERT_EQ(first.size(), 40u);
    box.give_back(std::move(first));
    box.sound("New");
    std::vector<OutboxEvent> second = box.take();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].name, "New");
    EXPECT_GE(second.capacity(), 40u) << "the room of the first list";
    box.flash_tile(TileRef{1, 0, 0});
    const std::vector<OutboxEvent> third = box.take();  // the second is still out
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(third[0].kind, K::flash_tile);
    EXPECT_EQ(second.size(), 1u);
    box.give_back(std::move(second));
    EXPECT_TRUE(box.take().empty());
}

TEST(Outbox, AReaderMayOutliveItsOutboxAndARunawayChainIsCapped) {
    auto reader = [] {
        Outbox box;
        auto r = std::make_unique<Outbox::Reader>(box);
        for (size_t i = 0; i < Outbox::kMaxKept + 5; ++i) box.flash_tile(TileRef{1, 0, 0});
        EXPECT_EQ(box.pending().size(), Outbox::kMaxKept);
        EXPECT_EQ(box.dropped(), 5u);
        return r;
    }();
    reader.reset();  // its outbox is gone: no touch of freed memory (the sanitizer run checks)
}

}  // namespace
}  // namespace quelm
