// The generator, its seeding, and the numeric conventions of stored values.
#include <gtest/gtest.h>

#include <cstdint>

#include "hosts/virtual/virtual_host.h"
#include "platform/internal/core.h"
#include "platform/numbers.h"
#include "platform/platform.h"

namespace {

using platform::core;

// Checks the 24-bit state behind rnd(), how randomize() reseeds it, and the rounding, floor and
// saturation rules for numbers. The generator tests share the global core(), so SetUp gives each
// of them a fresh one; they then read or overwrite core().random.x to tie a draw to an exact
// state. The number tests are pure function tables and need no fixture.
class RandomNumbers : public testing::Test {
protected:
    void SetUp() override { test::freshCore(); }
};

TEST_F(RandomNumbers, EveryRunStartsWithTheSameThreeDraws) {
    const std::uint32_t expected[] = {11837123, 8949370, 9722709};
    for (std::uint32_t x : expected) {
        // A 24-bit integer fits a float's significand, so dividing by 2^24 loses nothing and exact
        // equality is a fair check.
        EXPECT_EQ(platform::rnd(), static_cast<float>(x) / 16777216.0f);
        EXPECT_EQ(core().random.x, x);
    }
}

TEST_F(RandomNumbers, DrawsAreExactMultiplesOfTwoToTheMinus24) {
    for (int i = 0; i < 1000; ++i) {
        const float r = platform::rnd();
        ASSERT_LT(r, 1.0f);
        ASSERT_GE(r, 0.0f);
        EXPECT_EQ(static_cast<double>(r) * 16777216.0, core().random.x);
    }
}

TEST_F(RandomNumbers, RandomizeSetsTheUpperBitsFromTheSeedAndKeepsTheLowByte) {
    // 43200.0 is 0x40E5180000000000: the two upper words XOR to 0x58E5.
    platform::randomize(43200.0);
    // The low byte is 00 here because a fresh core's state ends in 00 and randomize() leaves that
    // byte alone.
    EXPECT_EQ(core().random.x, 0x58E500u);

    core().random.x = 0xABCDEF;
    platform::randomize(43200.0);
    EXPECT_EQ(core().random.x, 0x58E5EFu);
}

TEST_F(RandomNumbers, SameSeedWithDifferentHistoriesDrawsDifferently) {
    // Only the low byte of the old state survives reseeding, so 0x11 and 0x22 are what make the
    // two sequences differ.
    core().random.x = 0x000011;
    platform::randomize(51234.56);
    const float first = platform::rnd();
    core().random.x = 0x777722;
    platform::randomize(51234.56);
    const float second = platform::rnd();
    EXPECT_NE(first, second);

    core().random.x = 0x123411;  // same low byte as the first: same sequence
    platform::randomize(51234.56);
    EXPECT_EQ(platform::rnd(), first);
}

// States whose next draw is 0xFFFFFF, 0xFFFFFE and 0xFFFF00: rnd() just below 1.
constexpr std::uint32_t beforeHighest[] = {0xC4C4EC, 0xBB9397, 0x9CA141};
// Paired by index with beforeHighest: entry i is the state reached by one draw from
// beforeHighest[i].
constexpr std::uint32_t highest[] = {0xFFFFFF, 0xFFFFFE, 0xFFFF00};

TEST_F(RandomNumbers, RandomBelowStaysInRangeWhenRndIsNearlyOne) {
    const int ranges[] = {2, 5, 6, 7, 10, 13, 15, 19, 75, 150, 271, 320, 1000};
    for (int k : ranges) {
        for (int i = 0; i < 3; ++i) {
            core().random.x = beforeHighest[i];
            const int got = platform::randomBelow(k);
            // Proves that exactly one draw was used and that the state table is right before the
            // result is judged.
            ASSERT_EQ(core().random.x, highest[i]);
            // INT(x / 2^24 * k) worked out in integers.
            const int expected = static_cast<int>((std::uint64_t{highest[i]} * k) >> 24);
            // For k = 13 and 0xFFFFFF the product is 13 * 2^24 - 13, which shifts down to 12. The
            // 64-bit product matters from k = 271 on, where 32 bits would overflow.
            EXPECT_EQ(got, expected) << "k = " << k;
            EXPECT_LT(got, k);
        }
    }
}

TEST_F(RandomNumbers, RandomBelowCoversItsWholeRange) {
    int seen[13] = {};
    for (int i = 0; i < 5000; ++i) {
        const int v = platform::randomBelow(13);
        // The bounds are asserted before v is used as an index, so a bad draw ends the test
        // instead of writing outside seen.
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 13);
        ++seen[v];
    }
    for (int v = 0; v < 13; ++v) EXPECT_GT(seen[v], 0) << v;
}

TEST(Numbers, StoredFractionsRoundHalvesToEven) {
    struct Case {
        double value;
        long long rounded;
    };
    // Only exact ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, but 0.5000001 gives
    // 1. 32767.5 gives 32768, so rounding itself does not clamp to 16 bits.
    const Case cases[] = {
        {17.5, 18}, {4.5, 4},  {3.5, 4},         {2.5, 2},           {-1.5, -2}, {-2.5, -2},
        {0.5, 0},   {-0.5, 0}, {2.4, 2},         {2.6, 3},           {-2.6, -3}, {-2.4, -2},
        {5.5, 6},   {6.0, 6},  {32767.5, 32768}, {-32768.5, -32768}, {1e-9, 0},  {0.5000001, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::roundHalfEven(c.value), c.rounded) << c.value;
}

TEST(Numbers, IntIsTheFloor) {
    struct Case {
        double value;
        long long floor;
    };
    // Negative fractions tell floor from truncation: -0.1 must give -1, where a cast would give 0.
    const Case cases[] = {{2.7, 2}, {-2.5, -3}, {-0.1, -1}, {3.0, 3}, {-3.0, -3}, {0.0, 0}};
    for (const Case& c : cases) EXPECT_EQ(platform::intFloor(c.value), c.floor) << c.value;
}

TEST(Numbers, StoringSaturatesAtBothEndsInsteadOfWrapping) {
    struct Case {
        long long value;
        std::int16_t stored;
    };
    // 65536 has sixteen zero low bits, so wrapping would store 0 where 32767 is expected.
    const Case cases[] = {{0, 0},           {32767, 32767},   {32768, 32767},
                          {40000, 32767},   {-32768, -32768}, {-32769, -32768},
                          {-70000, -32768}, {65536, 32767},   {-1, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(platform::saturate16(c.value), c.stored) << c.value;
        // 5 is not an expected result in the table, so a store() that wrote nothing would fail.
        std::int16_t field = 5;
        platform::store(field, c.value);
        EXPECT_EQ(field, c.stored);
    }
}

}  // namespace
