/*
 * Pins down the decimal helpers: clamping, interpolation, minimum, maximum, absolute value, roots
 * and powers. Where the number of decimals matters the tests compare text, elsewhere values.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

#include "core/essentials/DecimalMath.h"

namespace platform {
// GoogleTest finds this by argument-dependent lookup, so it has to sit in the namespace of
// Decimal.
inline void PrintTo(const Decimal& d, std::ostream* os) { *os << d.ToString(); }
}  // namespace platform

namespace {

using platform::Decimal;

// Parsing text keeps a fraction exact, where a double literal would bring in binary rounding.
Decimal D(const char* text) { return Decimal::Parse(text); }

TEST(DecimalMath, ClampAcceptsBoundsEitherWayRound) {
    struct Case {
        int value, min, max, expected;
    };
    for (Case c : {Case{5, 0, 10, 5}, Case{5, 10, 0, 5}, Case{-1, 10, 0, 0}, Case{11, 10, 0, 10}, Case{-1, 0, 10, 0},
                   Case{11, 0, 10, 10}, Case{3, 3, 3, 3}})
        EXPECT_EQ(DecimalMath::Clamp(c.value, c.min, c.max), c.expected)
            << "Clamp(" << c.value << ", " << c.min << ", " << c.max << ")";
    EXPECT_EQ(DecimalMath::Clamp01(D("1.0001")), 1);
    EXPECT_EQ(DecimalMath::Clamp01(D("-0.5")), 0);
    EXPECT_EQ(DecimalMath::Clamp01(D("0.25")).ToString(), "0.25");
}

TEST(DecimalMath, LerpClampsItsFactor) {
    // 10 + (20 - 10) * 0.25 keeps the factor's two decimals, hence the trailing zero.
    EXPECT_EQ(DecimalMath::Lerp(10, 20, D("0.25")).ToString(), "12.50");
    EXPECT_EQ(DecimalMath::Lerp(10, 20, D("1.5")), 20);
    EXPECT_EQ(DecimalMath::Lerp(10, 20, -1), 10);
    EXPECT_EQ(DecimalMath::Lerp(20, 10, D("0.1")), 19);
}

TEST(DecimalMath, MinMaxAbs) {
    EXPECT_EQ(DecimalMath::Min(D("-1.5"), 1), D("-1.5"));
    EXPECT_EQ(DecimalMath::Max(D("-1.5"), 1), 1);
    EXPECT_EQ(DecimalMath::Abs(D("-1.50")).ToString(), "1.50");
    EXPECT_EQ(DecimalMath::Abs(D("2")), 2);
}

TEST(DecimalMath, RootsAndPowersGoThroughDoubles) {
    // The double 1.4142135623730951 rounded to 15 significant digits ends in 310, and the final
    // zero is dropped.
    EXPECT_EQ(DecimalMath::Sqrt(2).ToString(), "1.4142135623731");
    EXPECT_EQ(DecimalMath::Sqrt(D("6.25")).ToString(), "2.5");
    EXPECT_EQ(DecimalMath::Pow(2, 10), 1024);
    EXPECT_EQ(DecimalMath::Pow(D("1.1"), 2).ToString(), "1.21");
    EXPECT_EQ(DecimalMath::Pow(4, D("0.5")), 2);
    // The double root is NaN, which no decimal can hold.
    EXPECT_THROW(DecimalMath::Sqrt(-1), std::overflow_error);
}

}  // namespace
