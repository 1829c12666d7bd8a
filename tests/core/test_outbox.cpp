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
