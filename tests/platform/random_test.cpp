/*
 * Exercises the random generator through its public draws: equal seeds must give equal sequences,
 * raw bits must match fixed values, float ranges must reach close to both ends, and disc points
 * must spread evenly by area. Draws mixes the kinds of draw into one flat list, so two generators
 * can be compared with a single vector equality. The seeds are fixed, which makes the statistical
 * tolerances repeatable instead of a matter of luck. The last test works on the shared current
 * instance and therefore resets the statics before and after itself.
 */
#include "platform/random/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <vector>

#include "platform/core/Statics.h"

namespace platform {
namespace {

// Appends five floats a round, so n = 200 gives 1000. Two results compare only if both sides make
// the same calls in the same order. Ints up to 999 convert to float exactly, so no difference is
// lost there.
std::vector<float> Draws(Random& r, int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(r.Value());
        out.push_back(r.Range(-5.0f, 5.0f));
        out.push_back(static_cast<float>(r.Range(0, 1000)));
        glm::vec2 p = r.InsideUnitCircle();
        out.push_back(p.x);
        out.push_back(p.y);
    }
    return out;
}

TEST(Random, SameSeedGivesSameSequence) {
    Random a(1234), b(1234), c(1235);
    std::vector<float> first = Draws(a, 200);
    EXPECT_EQ(first, Draws(b, 200));
    EXPECT_NE(first, Draws(c, 200));

    // Seeding again must forget the 200 rounds already drawn: the sequence starts over from its
    // first value.
    a.InitState(1234);
    EXPECT_EQ(first, Draws(a, 200));
}

// Pins the generator itself: these are the outputs of reference xoshiro256** seeded through
// splitmix64, so saved seeds replay the same on every machine and after any refactoring.
TEST(Random, RawSequenceMatchesReferenceGenerator) {
    Random r(42);
    EXPECT_EQ(r.NextBits(), 0x15780b2e0c2ec716ull);
    EXPECT_EQ(r.NextBits(), 0x6104d9866d113a7eull);
    EXPECT_EQ(r.NextBits(), 0xae17533239e499a1ull);
}

TEST(Random, ValueCoversZeroToOne) {
    Random r(7);
    // Each starts at the opposite end, so the draws pull them apart.
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
}

TEST(Random, FloatRangeStaysWithinBothEnds) {
    struct Case {
        float min, max;
    };
    // Besides plain ranges: a very narrow one, where rounding could step past an end, swapped
    // ends, the whole float span and a tiny one near zero.
    const Case cases[] = {{0.0f, 1.0f},  {-3.5f, 2.25f},      {10.0f, 10.001f},
                          {5.0f, -5.0f}, {-FLT_MAX, FLT_MAX}, {1e-8f, 3e-8f}};
    Random r(99);
    for (const Case& c : cases) {
        const float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
        float seenLo = hi, seenHi = lo;
        for (int i = 0; i < 10000; ++i) {
            float v = r.Range(c.min, c.max);
            ASSERT_GE(v, lo) << c.min << ".." << c.max;
            ASSERT_LE(v, hi) << c.min << ".." << c.max;
            seenLo = std::min(seenLo, v);
            seenHi = std::max(seenHi, v);
        }
        // Spread over the span, not stuck at one end.
        const double span = static_cast<double>(hi) - lo;
        // Worked out in double, since FLT_MAX minus -FLT_MAX is infinite in float. For 5 to -5 the
        // span is 10, so the smallest draw must lie below -4.9 and the largest above 4.9.
        EXPECT_LT(seenLo - static_cast<double>(lo), span * 0.01) << c.min << ".." << c.max;
        EXPECT_GT(seenHi - static_cast<double>(lo), span * 0.99) << c.min << ".." << c.max;
    }
}

TEST(Random, FloatRangeOfOnePointAndSwappedEnds) {
    Random r(3);
    for (float a : {0.0f, -2.5f, 1e30f}) EXPECT_EQ(r.Range(a, a), a);

    Random ordered(11), swapped(11);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(ordered.Range(-1.0f, 4.0f), swapped.Range(4.0f, -1.0f));
}

TEST(Random, IntRangeExcludesMaxAndIsRoughlyUniform) {
    Random r(5);
    std::array<int, 4> counts{};
    const int draws = 40000;
    for (int i = 0; i < draws; ++i) {
        int v = r.Range(0, 4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);
        ++counts[v];
    }
    // 10000 draws are expected for each value, give or take 500.
    for (int c : counts) EXPECT_NEAR(c, draws / 4.0, draws / 4.0 * 0.05);

    bool sawMin = false;
    for (int i = 0; i < 1000; ++i) {
        int v = r.Range(-3, -1);
        ASSERT_TRUE(v == -3 || v == -2) << v;
        sawMin |= v == -3;
    }
    EXPECT_TRUE(sawMin);
}

TEST(Random, IntRangeEdgeSpans) {
    Random r(8);
    EXPECT_EQ(r.Range(3, 3), 3);
    // An int range without room returns its min; unlike the float range it does not swap the ends.
    EXPECT_EQ(r.Range(5, 2), 5);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(r.Range(7, 8), 7);

    // The full int span must neither overflow nor return the excluded max.
    bool sawNegative = false, sawPositive = false;
    for (int i = 0; i < 1000; ++i) {
        // This span is 4294967295, more than an int can hold.
        int v = r.Range(INT_MIN, INT_MAX);
        ASSERT_NE(v, INT_MAX);
        sawNegative |= v < 0;
        sawPositive |= v > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(Random, InsideUnitCircleIsUniformOverTheDisc) {
    Random r(21);
    const int draws = 40000;
    int inner = 0;
    std::array<int, 4> quadrants{};
    for (int i = 0; i < draws; ++i) {
        glm::vec2 p = r.InsideUnitCircle();
        ASSERT_LE(std::sqrt(p.x * p.x + p.y * p.y), 1.0f);
        if (p.x * p.x + p.y * p.y <= 0.25f) ++inner;
        // Negative x adds 1 and negative y adds 2, so (-0.2, 0.3) counts in slot 1.
        ++quadrants[(p.x < 0 ? 1 : 0) + (p.y < 0 ? 2 : 0)];
    }
    // Uniform over the area: the inner half radius holds a quarter of the points (a uniform
    // radius would put half of them there).
    EXPECT_NEAR(static_cast<double>(inner) / draws, 0.25, 0.015);
    for (int q : quadrants) EXPECT_NEAR(q, draws / 4.0, draws / 4.0 * 0.06);
}

TEST(Random, CurrentIsTheSetInstanceUntilStaticsReset) {
    Statics::ResetAll();
    Random mine(77);
    Random::SetCurrent(&mine);
    EXPECT_EQ(&Random::Current(), &mine);

    Random::SetCurrent(nullptr);
    Random& shared = Random::Current();
    EXPECT_NE(&shared, &mine);

    // Moves the shared instance off its start, so only a reseed by the reset can make it match a
    // fresh one.
    for (int i = 0; i < 10; ++i) shared.Value();
    Random::SetCurrent(&mine);
    Statics::ResetAll();
    EXPECT_EQ(&Random::Current(), &shared);
    Random fresh(Random::kDefaultSeed);
    EXPECT_EQ(Draws(Random::Current(), 20), Draws(fresh, 20));
    Statics::ResetAll();
}

}  // namespace
}  // namespace platform
