/*
 * Pins the random source in two ways: a seed gives a fixed sequence, and a script of raw 32-bit
 * draws puts exact values into the range functions, so their results can be checked at the edges.
 */
#include <gtest/gtest.h>

#include "engine/platform/random.h"

TEST(Random, SeedOneGivesThePinnedSequence) {
    eng::Random r(1);
    // The standard Mersenne twister seeded with 1.
    EXPECT_EQ(r.next32(), 1791095845u);
    EXPECT_EQ(r.next32(), 4282876139u);
    EXPECT_EQ(r.next32(), 3093770124u);
    r.seed(1);
    EXPECT_EQ(r.next32(), 1791095845u);
}

TEST(Random, IntInRejectsTheTopPartialBucket) {
    eng::Random r(1);
    // For 1..100 the bucket is 42949672 and draws from 4294967200 up are drawn again.
    r.setScript({4294967200u, 36u * 42949672u});
    EXPECT_EQ(r.intIn(1, 100), 37);
    EXPECT_EQ(r.scriptLeft(), 0u);
    // The first two draws lie in bucket 0, 42949672 opens bucket 1, and 4294967199 is the last
    // draw accepted: it falls in bucket 99, which gives 100.
    r.setScript({0u, 42949671u, 42949672u, 4294967199u});
    EXPECT_EQ(r.intIn(1, 100), 1);
    EXPECT_EQ(r.intIn(1, 100), 1);
    EXPECT_EQ(r.intIn(1, 100), 2);
    EXPECT_EQ(r.intIn(1, 100), 100);
    EXPECT_EQ(r.intIn(5, 5), 5);
    // With the bounds reversed the first argument comes back.
    EXPECT_EQ(r.intIn(9, 3), 9);
}

TEST(Random, RealsStayInTheirRange) {
    eng::Random r(7);
    r.setScript({0u, 0xFFFFFFFFu, 0x80000000u});
    EXPECT_EQ(r.real01(), 0.0);
    EXPECT_LT(r.real01(), 1.0);
    // 0x80000000 is half of the 32-bit range, so the result is 2 + 0.5 * 2 = 3.
    EXPECT_DOUBLE_EQ(r.realIn(2.0, 4.0), 3.0);
    for (int i = 0; i < 1000; ++i) {
        double v = r.realIn(-1.0, 1.0);
        ASSERT_GE(v, -1.0);
        ASSERT_LT(v, 1.0);
        int64_t k = r.intIn(-3, 3);
        ASSERT_GE(k, -3);
        ASSERT_LE(k, 3);
    }
}
