/*
 * Checks the easing curves of EaseValue by sampling them: their ends, the symmetry within each In,
 * Out and InOut family, known points, and how far they overshoot. The two tables at the top feed
 * the loops, so a curve missing from a table is not covered by the test that walks it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/tween/Ease.h"

using namespace platform;

namespace {

const std::vector<Ease> kAllEases = {
    Ease::Default,   Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,
    Ease::OutQuad,   Ease::InOutQuad,   Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,
    Ease::OutQuart,  Ease::InOutQuart,  Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,
    Ease::OutExpo,   Ease::InOutExpo,   Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,
    Ease::OutBack,   Ease::InOutBack,   Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce,
    Ease::OutBounce, Ease::InOutBounce,
};

// In, Out and InOut of each family. Back and Elastic use a stronger overshoot and a shorter
// period in their InOut form, so its halves are not In and Out squeezed.
struct Family {
    Ease in, out, inOut;
    // When false, only the check of the halves is skipped; the mirror and symmetry checks still
    // run.
    bool halvesAreInAndOut = true;
};
const std::vector<Family> kFamilies = {
    {Ease::InSine, Ease::OutSine, Ease::InOutSine},
    {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
    {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
    {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
    {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
    {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
    {Ease::InBack, Ease::OutBack, Ease::InOutBack, false},
    {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, false},
    {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
};

// Returns n + 1 evenly spaced points with both 0 and 1 included; the last is n / n, exactly 1.
std::vector<float> Samples(int n = 1000) {
    std::vector<float> t;
    for (int i = 0; i <= n; ++i) t.push_back(static_cast<float>(i) / n);
    return t;
}

TEST(Ease, EveryCurveRunsFromZeroToOneWithoutAJumpAtTheEnds) {
    for (Ease e : kAllEases) {
        SCOPED_TRACE(static_cast<int>(e));
        // The ends are compared exactly, and times outside 0 to 1 are held to the nearer end.
        EXPECT_EQ(EaseValue(e, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(e, 1.0f), 1.0f);
        EXPECT_EQ(EaseValue(e, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(e, 1.5f), 1.0f);
        // The formulas themselves must meet the ends: the clamp would hide a wrong constant.
        // (Circ is vertical at one end, hence points this close.)
        EXPECT_NEAR(EaseValue(e, 1e-6f), 0.0f, 0.01f);
        // The tolerance leaves room for InCirc, which is still about 0.0014 short of 1 at this
        // point, and for the exponential curves, whose formula starts near 2^-10, about 0.001.
        EXPECT_NEAR(EaseValue(e, 1.0f - 1e-6f), 1.0f, 0.01f);
    }
}

TEST(Ease, OutMirrorsInAndInOutIsSymmetric) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(static_cast<int>(f.in));
        for (float t : Samples(100)) {
            // For the quadratic pair at t = 0.5, In gives 0.25 and Out gives 0.75, and 1 - 0.75 is
            // 0.25 again.
            EXPECT_NEAR(EaseValue(f.in, t), 1.0f - EaseValue(f.out, 1.0f - t), 1e-4f) << t;
            EXPECT_NEAR(EaseValue(f.inOut, t), 1.0f - EaseValue(f.inOut, 1.0f - t), 1e-4f) << t;
        }
        EXPECT_NEAR(EaseValue(f.inOut, 0.5f), 0.5f, 1e-5f);
        if (f.halvesAreInAndOut) {
            // The first half is In at double speed and half height: for InOutQuad at 0.2, In(0.4)
            // = 0.16 gives 0.08. In the second half 0.7 maps to (0.7 - 0.5) * 2 = 0.4, and
            // Out(0.4) = 0.64 gives 0.5 + 0.32 = 0.82.
            EXPECT_NEAR(EaseValue(f.inOut, 0.2f), EaseValue(f.in, 0.4f) / 2.0f, 1e-4f);
            EXPECT_NEAR(EaseValue(f.inOut, 0.7f), 0.5f + EaseValue(f.out, 0.4f) / 2.0f, 1e-4f);
        }
    }
}

TEST(Ease, KnownValues) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // Worked from the formulas: InOutQuart at 0.25 is 0.5^4 / 2 = 0.03125, and InExpo at 0.5 is
    // 2^-5. InBack is negative at 0.5 because it first pulls back below its start.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},         {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutQuart, 0.25f, 0.03125f}, {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutSine, 0.5f, 0.70710678f}, {Ease::InExpo, 0.5f, 0.03125f},      {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::InBack, 0.5f, -0.0876975f},
    };
    for (const Case& c : cases) EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease);
    // Default must be the very same curve as OutQuad, so the comparison is exact.
    for (float t : Samples(50)) EXPECT_EQ(EaseValue(Ease::Default, t), EaseValue(Ease::OutQuad, t));
}

TEST(Ease, BackOvershootsByAboutATenthAndBounceStaysInside) {
    float backMax = 0.0f, backInMin = 0.0f, elasticMax = 0.0f;
    // A thousand steps are fine enough for the sampled extremes to land within 0.002 of the true
    // ones.
    for (float t : Samples()) {
        backMax = std::max(backMax, EaseValue(Ease::OutBack, t));
        backInMin = std::min(backInMin, EaseValue(Ease::InBack, t));
        elasticMax = std::max(elasticMax, EaseValue(Ease::OutElastic, t));
        for (Ease e : {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce}) {
            EXPECT_GE(EaseValue(e, t), 0.0f);
            EXPECT_LE(EaseValue(e, t), 1.0f + 1e-6f);
        }
    }
    EXPECT_NEAR(backMax, 1.1f, 0.002f);
    EXPECT_NEAR(backInMin, -0.1f, 0.002f);
    // For the elastic curve just a lower bound is checked: it swings past the end by more than
    // 0.3.
    EXPECT_GT(elasticMax, 1.3f);
}

}  // namespace
