/*
 * Checks that Rng keeps draws within inclusive bounds, repeats its sequence for equal seeds and
 * returns no value when picking from an empty list.
 */
#include <gtest/gtest.h>

#include "platform/rng.h"

using quelm::Rng;

TEST(Rng, RangeIsInclusiveAndCoversBothEnds) {
    Rng rng(42);
    bool low = false, high = false;
    // With six possible values, 2000 draws are ample to hit both ends, and the fixed seed makes
    // the outcome repeatable.
    for (int i = 0; i < 2000; ++i) {
        auto v = rng.randi_range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 3);
        low |= v == -2;
        high |= v == 3;
    }
    EXPECT_TRUE(low && high);
    EXPECT_EQ(rng.randi_range(5, 5), 5);
    // Bounds given high first still yield a value between them.
    auto swapped = rng.randi_range(4, 1);
    EXPECT_TRUE(swapped >= 1 && swapped <= 4);
}

TEST(Rng, SameSeedSameSequenceAndPickFromEmptyIsNone) {
    Rng a(7), b(7);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(a.next_u64(), b.next_u64());
    std::vector<int> none;
    EXPECT_FALSE(a.pick(none).has_value());
    std::vector<int> one{9};
    EXPECT_EQ(a.pick(one).value(), 9);
    double f = a.randf();
    EXPECT_TRUE(f >= 0.0 && f < 1.0);
}
