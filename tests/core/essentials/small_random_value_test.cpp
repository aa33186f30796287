/*
 * Checks that RandomValue returns its fixed number when the flag is off and a new draw from its
 * range when it is on.
 */
#include <gtest/gtest.h>

#include <set>

#include "EngineTest.h"
#include "core/essentials/RandomValue.h"

namespace {

class RandomValueTest : public pellmora::test::EngineTest {};

TEST_F(RandomValueTest, GivesTheFixedValueOrADrawFromTheRangeWithBothEnds) {
    RandomValue fixed{false, 0.75f, {5.0f, 9.0f}};
    EXPECT_EQ(fixed.GetValue(), 0.75f);

    // A range whose ends are equal can give just that number, and the fixed 0.75 must not show
    // through.
    RandomValue point{true, 0.75f, {2.0f, 2.0f}};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(point.GetValue(), 2.0f);

    RandomValue range{true, 0.0f, {1.0f, 3.0f}};
    std::set<float> seen;
    for (int i = 0; i < 50; ++i) {
        const float v = range.GetValue();
        EXPECT_GE(v, 1.0f);
        EXPECT_LE(v, 3.0f);
        seen.insert(v);
    }
    EXPECT_GT(seen.size(), 40u);  // drawn anew at every read
}

}  // namespace
