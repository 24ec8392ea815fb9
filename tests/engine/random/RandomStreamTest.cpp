/*
 * Checks the random streams in two ways: exact values for given seeds, so that a saved seed
 * replays the same game, and chi-square tests that the draws are spread evenly. Integer ranges
 * leave out their upper end, while float ranges may return it. Random bundles a Gameplay and a
 * Cosmetic stream that are seeded together but advance independently.
 */
#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/random/Random.h"
#include "engine/random/RandomStream.h"

using engine::Random;
using engine::RandomStream;

namespace {

// Pearson's statistic of observed counts against equal expected counts.
double ChiSquare(const std::vector<int>& counts, int draws) {
    // With 100000 draws over 10 cells this is 10000; a cell holding 10100 then adds 100 × 100 /
    // 10000 = 1 to the sum.
    double expected = static_cast<double>(draws) / static_cast<double>(counts.size());
    double sum = 0;
    for (int c : counts) {
        sum += (c - expected) * (c - expected) / expected;
    }
    return sum;
}

} // namespace

// The reference values come from an independent implementation of SplitMix64 + xoshiro256**, so a change
// that would replay saved seeds differently is caught.
TEST(RandomStream, SameSeedSameSequenceOnEveryPlatform) {
    RandomStream raw(42);
    EXPECT_EQ(raw.NextUInt64(), 0x15780b2e0c2ec716ULL);
    EXPECT_EQ(raw.NextUInt64(), 0x6104d9866d113a7eULL);
    EXPECT_EQ(raw.NextUInt64(), 0xae17533239e499a1ULL);

    RandomStream a(42);
    // These follow from the raw values above: the first is about 0.0839 of 2^64, and 0.0839 × 1000
    // gives 83. The high bits decide, not a remainder.
    const int expected[] = {83, 378, 680, 924, 991};
    for (int e : expected) {
        EXPECT_EQ(a.Range(0, 1000), e);
    }
    // Seed 0 has to work as well: SplitMix64 spreads it over the state, which must not be all zero
    // for xoshiro256**.
    RandomStream b(0);
    const int expectedSigned[] = {1, 2, -4, -1, 2};
    for (int e : expectedSigned) {
        EXPECT_EQ(b.Range(-5, 5), e);
    }

    RandomStream c(7);
    RandomStream d(8);
    // Seeding again replaces the whole state, so d goes on as if it had been built with 7.
    d.Seed(7);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(c.Range(0.0f, 1.0f), d.Range(0.0f, 1.0f));
    }
}

TEST(RandomStream, IntegerRangeStaysInsideAndHandlesDegenerateRanges) {
    RandomStream r(1);
    // With the upper end left out, 5 to 5 is empty and the lower bound is returned; reversed
    // bounds do the same.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 3), 5);
    EXPECT_EQ(r.Range(INT_MAX, INT_MIN), INT_MAX);
    EXPECT_EQ(r.Range(-7, -6), -7);
    bool sawMin = false;
    bool sawMax = false;
    for (int i = 0; i < 10000; ++i) {
        int v = r.Range(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 3);
        sawMin |= v == -3;
        sawMax |= v == 2;
        // This span is 2^32 − 1 wide, more than an int holds, so subtracting the bounds as ints
        // would overflow.
        int wide = r.Range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
    }
    EXPECT_TRUE(sawMin);
    EXPECT_TRUE(sawMax);
}

TEST(RandomStream, FloatRangeIsClosedAndSafe) {
    RandomStream r(2);
    EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
    EXPECT_EQ(r.Range(3.0f, 1.0f), 3.0f);
    EXPECT_EQ(r.Range(1.0f, std::numeric_limits<float>::quiet_NaN()), 1.0f);
    for (int i = 0; i < 10000; ++i) {
        float v = r.Range(-1.5f, 2.5f);
        ASSERT_GE(v, -1.5f);
        ASSERT_LE(v, 2.5f);
        float unit = r.Value();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
        // The width overflows a float to infinity, and a zero draw times infinity would be NaN.
        float huge = r.Range(-std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
        ASSERT_FALSE(std::isnan(huge));
        float open = r.Range(0.0f, std::numeric_limits<float>::infinity());
        ASSERT_GE(open, 0.0f);
    }
}

// Fixed seeds: these cannot flake. The bounds are the 0.1 % points of the chi-square distribution.
TEST(RandomStream, DrawsAreRoughlyUniform) {
    RandomStream r(3);
    const int draws = 100000;
    std::vector<int> ints(10);
    std::vector<int> floats(20);
    for (int i = 0; i < draws; ++i) {
        ++ints[static_cast<std::size_t>(r.Range(0, 10))];
        float v = r.Range(0.0f, 20.0f);
        // A draw of exactly 20 is allowed and would index a cell past the end, so it is put into
        // the last one.
        ++floats[std::min(static_cast<std::size_t>(v), std::size_t{19})];
    }
    EXPECT_LT(ChiSquare(ints, draws), 27.88);   // 9 degrees of freedom
    EXPECT_LT(ChiSquare(floats, draws), 43.82); // 19 degrees of freedom

    // A span of 3 × 2^30: reducing 32 random bits modulo it would draw the first third twice as often.
    std::vector<int> thirds(3);
    const int bigDraws = 30000;
    for (int i = 0; i < bigDraws; ++i) {
        // Held in 64 bits so that subtracting INT_MIN cannot overflow. The difference runs from 0
        // to 3 × 2^30 − 1, and the shift turns it into 0, 1 or 2.
        std::int64_t v = r.Range(INT_MIN, 1 << 30);
        ++thirds[static_cast<std::size_t>((v - INT_MIN) >> 30)];
    }
    EXPECT_LT(ChiSquare(thirds, bigDraws), 13.82); // 2 degrees of freedom
}

TEST(RandomStream, InsideUnitSphereIsUniformInTheBall) {
    RandomStream r(4);
    const int draws = 40000;
    std::vector<int> octants(8);
    std::vector<int> shells(4); // equal-volume shells: radius³ in quarters
    for (int i = 0; i < draws; ++i) {
        engine::Vector3 p = r.InsideUnitSphere();
        float r2 = p.X * p.X + p.Y * p.Y + p.Z * p.Z;
        ASSERT_LE(r2, 1.0f);
        // The signs form a three-bit index: negative X and Z with positive Y give 1 + 4 = 5.
        ++octants[(p.X < 0 ? 1 : 0) + (p.Y < 0 ? 2 : 0) + (p.Z < 0 ? 4 : 0)];
        // Volume grows with the cube of the radius. Radius 0.5 gives 0.125, times 4 is 0.5, so
        // shell 0; shell 1 begins near radius 0.63.
        double cube = std::pow(static_cast<double>(r2), 1.5);
        ++shells[std::min(static_cast<std::size_t>(cube * 4), std::size_t{3})];
    }
    EXPECT_LT(ChiSquare(octants, draws), 24.32); // 7 degrees of freedom
    EXPECT_LT(ChiSquare(shells, draws), 16.27);  // 3 degrees of freedom
}

TEST(Random, StreamsAreSeparateAndSeededTogether) {
    Random a(9);
    Random b(9);
    // Effects drawing from the cosmetic stream leave the gameplay sequence untouched.
    for (int i = 0; i < 50; ++i) {
        b.Cosmetic.Range(0, 100);
        b.Cosmetic.InsideUnitSphere();
    }
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(a.Gameplay.Range(0, 1 << 30), b.Gameplay.Range(0, 1 << 30));
    }

    Random c(9);
    int same = 0;
    for (int i = 0; i < 100; ++i) {
        same += c.Gameplay.Range(0, 1 << 30) == c.Cosmetic.Range(0, 1 << 30) ? 1 : 0;
    }
    // Two unrelated streams with 2^30 possible values should hardly ever agree in 100 pairs.
    EXPECT_LT(same, 3);

    Random d(1);
    // Moves the gameplay stream off its start, so Seed has to reset its position too.
    d.Gameplay.Range(0, 10);
    d.Seed(9);
    Random e(9);
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(d.Gameplay.NextUInt64(), e.Gameplay.NextUInt64());
        ASSERT_EQ(d.Cosmetic.NextUInt64(), e.Cosmetic.NextUInt64());
    }
    EXPECT_NE(Random(1).Gameplay.NextUInt64(), Random(2).Gameplay.NextUInt64());
}
