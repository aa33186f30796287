/*
 * Exercises Curve evaluation: cubic Hermite spans between keys, end values held outside them, and
 * a step where a tangent is infinite. The tests build curves from keys written as time, value, in
 * tangent and out tangent, or through AddKey and the static helpers, then sample Evaluate at
 * chosen times.
 */
#include "platform/math/Curve.h"

#include <gtest/gtest.h>

#include <limits>

namespace platform {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(Curve, EmptyAndSingleKey) {
    Curve empty;
    EXPECT_EQ(empty.Evaluate(0.0f), 0.0f);
    EXPECT_EQ(empty.Evaluate(3.0f), 0.0f);

    // The tangents are steep so that running on along them would show: at 100 a slope of -5 would
    // give 7 - 5 * 98 = -483 instead of 7.
    Curve one{CurveKey{2.0f, 7.0f, 5.0f, -5.0f}};
    for (float t : {-10.0f, 2.0f, 2.5f, 100.0f}) EXPECT_EQ(one.Evaluate(t), 7.0f) << t;
}

TEST(Curve, KeysStaySortedAndOneKeyPerTime) {
    Curve c;
    // AddKey returns the index at which the key lands, so time 0 added after time 2 also gets 0,
    // and time 1 then goes between them.
    EXPECT_EQ(c.AddKey(2.0f, 20.0f), 0);
    EXPECT_EQ(c.AddKey(0.0f, 0.0f), 0);
    EXPECT_EQ(c.AddKey(1.0f, 10.0f), 1);
    // A second key at a taken time is turned down with -1 and the first keeps its value, 10 and
    // not 99.
    EXPECT_EQ(c.AddKey(1.0f, 99.0f), -1);
    ASSERT_EQ(c.keys().size(), 3u);
    EXPECT_EQ(c.keys()[0].time, 0.0f);
    EXPECT_EQ(c.keys()[1].value, 10.0f);
    EXPECT_EQ(c.keys()[2].time, 2.0f);
}

// Tangents that are not used by the spans (the in of the first key, the out of the last) are
// wild so that using the wrong side shows.
Curve HermitePair() { return Curve{CurveKey{2.0f, 1.0f, 100.0f, 3.0f}, CurveKey{4.0f, 5.0f, -1.0f, -100.0f}}; }

TEST(Curve, HermiteBetweenKeys) {
    // dt = 2, so the tangents scale to m0 = 6, m1 = -2.
    // u = 0.5:  0.5*1 + 0.125*6 + 0.5*5 + (-0.125)*(-2)                 = 4.0
    // u = 0.25: 0.84375*1 + 0.140625*6 + 0.15625*5 + (-0.046875)*(-2)   = 2.5625
    struct Case {
        float t, expected;
    };
    // Here u = (t - 2) / 2, so 2.5 is u = 0.25 and 3 is u = 0.5.
    const Case cases[] = {{2.0f, 1.0f}, {2.5f, 2.5625f}, {3.0f, 4.0f}, {4.0f, 5.0f}};
    Curve c = HermitePair();
    for (const Case& k : cases) EXPECT_NEAR(c.Evaluate(k.t), k.expected, 1e-5f) << k.t;
}

TEST(Curve, ValuesAtKeysAndHeldEnds) {
    Curve c{CurveKey{-1.0f, 3.0f, 4.0f, 4.0f}, CurveKey{0.5f, -2.0f, 1.0f, -6.0f}, CurveKey{3.0f, 8.0f, 2.0f, 2.0f}};
    for (const CurveKey& k : c.keys()) EXPECT_FLOAT_EQ(c.Evaluate(k.time), k.value) << k.time;
    // The outer tangents are not zero: following the slope of 4 back to -1.5 would give 3 - 4 *
    // 0.5 = 1.
    EXPECT_EQ(c.Evaluate(-1.5f), 3.0f);
    EXPECT_EQ(c.Evaluate(-1000.0f), 3.0f);
    EXPECT_EQ(c.Evaluate(3.5f), 8.0f);
    EXPECT_EQ(c.Evaluate(1e9f), 8.0f);
}

TEST(Curve, InfiniteTangentHoldsTheLeftValue) {
    // One infinite tangent facing the span is enough, on either key and of either sign. The right
    // key's value starts exactly at its own time.
    Curve outInf{CurveKey{0.0f, 1.0f, 0.0f, kInf}, CurveKey{1.0f, 9.0f, 0.0f, 0.0f}};
    Curve inInf{CurveKey{0.0f, 1.0f, 0.0f, 0.0f}, CurveKey{1.0f, 9.0f, -kInf, 0.0f}};
    for (const Curve* c : {&outInf, &inInf}) {
        EXPECT_EQ(c->Evaluate(0.0f), 1.0f);
        EXPECT_EQ(c->Evaluate(0.5f), 1.0f);
        EXPECT_EQ(c->Evaluate(0.999f), 1.0f);
        EXPECT_EQ(c->Evaluate(1.0f), 9.0f);
    }
}

TEST(Curve, LinearAndConstantHelpers) {
    Curve up = Curve::Linear(0.0f, 0.0f, 10.0f, 20.0f);
    EXPECT_NEAR(up.Evaluate(2.5f), 5.0f, 1e-5f);
    EXPECT_NEAR(up.Evaluate(7.0f), 14.0f, 1e-5f);
    EXPECT_EQ(up.Evaluate(12.0f), 20.0f);

    Curve down = Curve::Linear(1.0f, 4.0f, 3.0f, 0.0f);
    EXPECT_NEAR(down.Evaluate(1.5f), 3.0f, 1e-5f);

    // Both points share one time, so only the first becomes a key: the value is 6, not 8.
    Curve point = Curve::Linear(2.0f, 6.0f, 2.0f, 8.0f);
    ASSERT_EQ(point.keys().size(), 1u);
    EXPECT_EQ(point.Evaluate(5.0f), 6.0f);

    Curve flat = Curve::Constant(1.0f, 3.0f, 7.0f);
    for (float t : {0.0f, 1.0f, 2.2f, 3.0f, 9.0f}) EXPECT_EQ(flat.Evaluate(t), 7.0f) << t;
}

}  // namespace
}  // namespace platform
