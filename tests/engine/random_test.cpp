/*
 * Checks a seeded random generator in two ways: the raw 64-bit sequence against fixed reference
 * values, and the derived draws (ranges, chances, points, rotations) against their limits and
 * averages. Each test builds its own generator from a fixed seed, so the statistical checks see
 * the same samples on every run and do not fail by chance. A change to how many raw numbers a draw
 * consumes shifts the samples that follow it.
 */
#include "engine/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

namespace engine {
namespace {

TEST(Random, SameSeedSameSequence) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const uint64_t x = a.next_u64();
        EXPECT_EQ(x, b.next_u64());
        // One difference in a hundred draws is enough. Once it is found, || stops evaluating its
        // right side and c is no longer advanced.
        differs = differs || x != c.next_u64();
    }
    EXPECT_TRUE(differs);
    // seed() restarts the sequence.
    Random d(7);
    const float first = d.value();
    // Moves the generator further on, so that seeding has to discard real progress.
    d.value();
    d.seed(7);
    EXPECT_EQ(d.value(), first);
}

TEST(Random, FixedAlgorithm) {
    // xoshiro256** seeded by splitmix64 (reference values computed independently):
    // the same on every compiler and standard library.
    struct Case {
        uint64_t seed;
        uint64_t first[3];
    };
    const Case cases[] = {
        {0, {0x99ec5f36cb75f2b4ull, 0xbf6e1f784956452aull, 0x1a5f849d4933e6e0ull}},
        {12345, {0xbe6a36374160d49bull, 0x214aaa0637a688c6ull, 0xf69d16de9954d388ull}}};
    // Three outputs per seed cover both the seeding and the step from one state to the next.
    for (const auto& c : cases) {
        Random r(c.seed);
        for (uint64_t v : c.first) EXPECT_EQ(r.next_u64(), v) << "seed " << c.seed;
    }
    // A default-constructed generator uses seed 0.
    Random def;
    EXPECT_EQ(def.next_u64(), 0x99ec5f36cb75f2b4ull);
}

TEST(Random, ValueInClosedUnitRange) {
    Random r(1);
    double sum = 0;
    constexpr int kN = 100000;
    for (int i = 0; i < kN; ++i) {
        const float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        // Summed in double, since a float total near 50000 would round away part of each addition.
        sum += v;
    }
    // The average of this many uniform draws strays by about 0.001, so 0.01 leaves ample room.
    EXPECT_NEAR(sum / kN, 0.5, 0.01);
}

TEST(Random, IntRangeRules) {
    Random r(2);
    struct Case {
        int a, b;
    };
    // With b at or below a there is nothing to choose from, and the call returns a.
    const Case empty[] = {{5, 5}, {5, 4}, {INT_MAX, INT_MIN}, {0, -1}, {INT_MIN, INT_MIN}};
    for (const auto& c : empty)
        for (int i = 0; i < 10; ++i) EXPECT_EQ(r.range(c.a, c.b), c.a);

    for (int i = 0; i < 1000; ++i) EXPECT_EQ(r.range(3, 4), 3);  // one value only

    // The upper end is excluded. INT_MIN to INT_MAX spans more than an int can hold, so the width
    // cannot be computed as b - a in int.
    const Case ranges[] = {{0, 10},
                           {-5, 5},
                           {INT_MIN, INT_MAX},
                           {INT_MAX - 3, INT_MAX},
                           {INT_MIN, INT_MIN + 2},
                           {-1000000, 1000000}};
    for (const auto& c : ranges) {
        for (int i = 0; i < 10000; ++i) {
            const int v = r.range(c.a, c.b);
            ASSERT_GE(v, c.a);
            ASSERT_LT(v, c.b);
        }
    }
}

TEST(Random, IntRangeCoversEveryValueRoughlyEvenly) {
    Random r(3);
    std::array<int, 6> counts{};
    constexpr int kN = 60000;
    // Draws from -2 to 3, shifted by 2 to index the six counters 0 to 5.
    for (int i = 0; i < kN; ++i) ++counts[static_cast<std::size_t>(r.range(-2, 4) + 2)];
    for (int c : counts) EXPECT_NEAR(c, kN / 6, kN / 60);  // within 10 %
}

// Unlike the integer form, the float form may return either end and accepts them in either order.
TEST(Random, FloatRangeInclusiveBothWays) {
    Random r(4);
    struct Case {
        float a, b;
    };
    const Case cases[] = {{0, 1}, {-3, 7}, {7, -3}, {2.5f, 2.5f}, {30, 150}, {0.1f, 0.7f}};
    for (const auto& c : cases) {
        const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        double sum = 0;
        for (int i = 0; i < 20000; ++i) {
            const float v = r.range(c.a, c.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            sum += v;
        }
        // The tolerance is 2 % of the width: 0.2 around a mean of 2 for {7, -3}. The small
        // constant keeps it above zero for {2.5, 2.5}.
        EXPECT_NEAR(sum / 20000, (lo + hi) / 2.0, (hi - lo) * 0.02 + 1e-6);
    }
    // The width of this range overflows float to infinity, so a plain a + (b - a) * t would not
    // stay finite.
    const float big = std::numeric_limits<float>::max();
    for (int i = 0; i < 100; ++i) {
        const float v = r.range(-big, big);
        ASSERT_TRUE(std::isfinite(v));
    }
}

TEST(Random, MixedArgumentsTakeTheFloatRange) {
    Random r(8);
    // decltype does not evaluate the calls, so these lines draw nothing from r.
    static_assert(std::is_same_v<decltype(r.range(0, 10)), int>);
    static_assert(std::is_same_v<decltype(r.range(0.0f, 1.0f)), float>);
    static_assert(std::is_same_v<decltype(r.range(0, 1.5f)), float>);
    static_assert(std::is_same_v<decltype(r.range(0.5, 2.0)), float>);
    // Had 1.5 been cut to an integer, the range 0 to 1 would give only 0 and this would stay
    // false.
    bool fraction = false;
    for (int i = 0; i < 100; ++i) {
        const float v = r.range(0, 1.5f);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.5f);
        fraction = fraction || v != std::floor(v);
    }
    EXPECT_TRUE(fraction);
    // Doubles beyond the float range saturate instead of converting out of range.
    const float huge = r.range(1e300, 2e300);
    EXPECT_EQ(huge, std::numeric_limits<float>::max());
}

TEST(Random, Chance) {
    Random r(5);
    int hits = 0;
    for (int i = 0; i < 10000; ++i) {
        // The unit draw may be exactly 0 or exactly 1, so the two certain cases must hold at those
        // ends too.
        EXPECT_FALSE(r.chance(0));
        EXPECT_TRUE(r.chance(1));
        hits += r.chance(0.25f) ? 1 : 0;
    }
    EXPECT_NEAR(hits, 2500, 250);
}

TEST(Random, SpheresCirclesRotations) {
    Random r(6);
    Vec3 sum_in(0), sum_on(0);
    Vec2 sum_circle(0);
    double sum_len = 0;
    constexpr int kN = 20000;
    for (int i = 0; i < kN; ++i) {
        const Vec3 in = r.inside_unit_sphere();
        // Exact, without tolerance: no point may fall outside the ball. The points on the sphere
        // get a little room for rounding.
        ASSERT_LE(glm::dot(in, in), 1.0f);
        sum_in += in;
        sum_len += glm::length(in);
        const Vec3 on = r.on_unit_sphere();
        ASSERT_NEAR(glm::length(on), 1.0f, 1e-5f);
        sum_on += on;
        const Vec2 c = r.inside_unit_circle();
        ASSERT_LE(glm::dot(c, c), 1.0f);
        sum_circle += c;
        const Quat q = r.rotation();
        ASSERT_NEAR(glm::dot(q, q), 1.0f, 1e-5f);
    }
    // Centred, and filling the ball rather than bunching at its centre (mean radius 3/4).
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(sum_in[i] / kN, 0.0f, 0.02f);
        EXPECT_NEAR(sum_on[i] / kN, 0.0f, 0.02f);
    }
    EXPECT_NEAR(sum_circle.x / kN, 0.0f, 0.02f);
    EXPECT_NEAR(sum_circle.y / kN, 0.0f, 0.02f);
    // In an evenly filled ball the share of points at radius r grows with r squared, which gives a
    // mean of 3/4. Picking the radius evenly would give 1/2.
    EXPECT_NEAR(sum_len / kN, 0.75, 0.02);
    // Rotations: the forward directions they give are spread over the sphere.
    Vec3 sum_fwd(0);
    // Unit length alone does not show that rotations are spread out, so the directions they
    // produce are averaged as well.
    for (int i = 0; i < kN; ++i) sum_fwd += r.rotation() * Vec3(0, 0, 1);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(sum_fwd[i] / kN, 0.0f, 0.02f);
}

}  // namespace
}  // namespace engine
