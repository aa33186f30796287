/*
 * Checks the parsing, arithmetic, comparison and conversions of Decimal, a base-ten number that
 * remembers how many decimal places it has. Results are mostly compared as text, because equality
 * ignores the scale: 1.10 equals 1.1, and ToString tells them apart. Digits that do not fit are
 * rounded half to even, and a value too large even then throws std::overflow_error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>

#include "platform/math/Decimal.h"

namespace platform {
// Lives in Decimal's own namespace so that GoogleTest finds it by argument-dependent lookup and
// prints values readably in failures.
inline void PrintTo(const Decimal& d, std::ostream* os) { *os << d.ToString(); }
}  // namespace platform

namespace {

using platform::Decimal;

Decimal D(const char* text) { return Decimal::Parse(text); }

// kMax is 2^96 - 1, the largest mantissa, and kTiny is one unit in the 28th decimal place, the
// last there is.
constexpr const char* kMax = "79228162514264337593543950335";
constexpr const char* kTiny = "0.0000000000000000000000000001";

TEST(Decimal, TextRoundTripsKeepTheScale) {
    for (const char* text : {"0", "7", "-7", "1.50", "-12.345", "0.000", kMax, "-79228162514264337593543950335", kTiny})
        EXPECT_EQ(D(text).ToString(), text);
    // Parsing accepts a plus sign, leading zeros, outer spaces and a missing digit before the
    // point, but keeps trailing zeros, which carry the scale.
    EXPECT_EQ(D("+0012.30").ToString(), "12.30");
    EXPECT_EQ(D("  .5 ").ToString(), "0.5");
    EXPECT_EQ(D("-0").ToString(), "0") << "zero has no sign";
}

TEST(Decimal, ParseRefusesWhatItDoesNotWrite) {
    for (const char* text : {"", " ", "-", ".", "abc", "1,5", "1e5", "--1", "1.2.3", "1 2", "0x10", "1-"})
        EXPECT_THROW(D(text), std::invalid_argument) << '"' << text << '"';
    // One more than kMax. Text that is well formed but too large gets a different exception from
    // malformed text.
    EXPECT_THROW(D("79228162514264337593543950336"), std::overflow_error);
    EXPECT_THROW(D("100000000000000000000000000000"), std::overflow_error);
}

TEST(Decimal, ParseRoundsSurplusPlacesHalfToEven) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // In units of the 28th place, 1.5 and 2.5 are ties and both go to the even 2, while 2.50001 is
    // past the tie and becomes 3. The digits far behind the cut must therefore still count.
    const Case cases[] = {
        {"0.00000000000000000000000000015", "0.0000000000000000000000000002"},
        {"0.00000000000000000000000000025", "0.0000000000000000000000000002"},
        {"0.000000000000000000000000000250001", "0.0000000000000000000000000003"},
        {"0.00000000000000000000000000001", "0.0000000000000000000000000000"},
        // 29 significant digits that do not fit the mantissa lose their last place.
        {"9.2345678901234567890123456789", "9.234567890123456789012345679"},
        {"79228162514264337593543950334.5", "79228162514264337593543950334"},
        {"79228162514264337593543950335.4999999999999999999999", kMax},
    };
    for (const Case& c : cases) EXPECT_EQ(D(c.text).ToString(), c.expected) << c.text;
    // kMax is odd, so this tie rounds up to 2^96, which no longer fits; the .4999 case above
    // rounds down and is accepted.
    EXPECT_THROW(D("79228162514264337593543950335.5"), std::overflow_error);
}

TEST(Decimal, SumsAreExact) {
    EXPECT_EQ(D("0.1") + D("0.2"), D("0.3"));
    EXPECT_EQ((D("0.1") + D("0.2")).ToString(), "0.3");
    // A sum takes the larger scale of its operands, here two places, and keeps the zeros.
    EXPECT_EQ((D("1.5") + D("1.50")).ToString(), "3.00");
    EXPECT_EQ((D("1") - D("1.25")).ToString(), "-0.25");
    EXPECT_EQ((D("-2.5") + D("2.5")).ToString(), "0.0");
    // At 28 places this is a mantissa of 10^28 + 1, which is below kMax. The same sum with 9 would
    // need 9 * 10^28 + 1, so it has to give up a place.
    EXPECT_EQ((D("1") + D(kTiny)).ToString(), "1.0000000000000000000000000001");
    // Past the mantissa the last place goes, rounded half to even.
    EXPECT_EQ((D("9") + D(kTiny)).ToString(), "9.000000000000000000000000000");
    // The exact result ends in 334.5; the mantissa has no room for the place, and the tie goes to
    // the even 334.
    EXPECT_EQ((D(kMax) - D("0.5")).ToString(), "79228162514264337593543950334");
    EXPECT_EQ(D(kMax) + D("0.4"), D(kMax));
    EXPECT_THROW(D(kMax) + D("0.5"), std::overflow_error);
    EXPECT_THROW(D(kMax) + 1, std::overflow_error);
    EXPECT_THROW(Decimal::MinValue() - 1, std::overflow_error);
}

TEST(Decimal, ProductsRoundOnlyWhenTheyMust) {
    struct Case {
        const char* a;
        const char* b;
        const char* expected;
    };
    // The scales of the factors add up, so 1.5 * 2.0 has two places. Past 28 places the product is
    // rounded: 0.5, 1.5 and 2.5 units of the last place become 0, 2 and 2.
    const Case cases[] = {
        {"1.5", "2.0", "3.00"},
        {"-1.1", "1.1", "-1.21"},
        {"1234567.891", "9876543.21", "12193263121140.07011"},
        {"0.3333333333333333333333333333", "3", "0.9999999999999999999999999999"},
        {"12345678901234.5678901234567", "1000000", "12345678901234567890.123456700"},
        {"0.5", kTiny, "0.0000000000000000000000000000"},
        {"1.5", kTiny, "0.0000000000000000000000000002"},
        {"2.5", kTiny, "0.0000000000000000000000000002"},
        {kMax, "0.1", "7922816251426433759354395033.5"},
    };
    for (const Case& c : cases) EXPECT_EQ((D(c.a) * D(c.b)).ToString(), c.expected) << c.a << " * " << c.b;
    EXPECT_THROW(D(kMax) * 2, std::overflow_error);
    // The product is 10^32 and has no decimal places to give up, so rounding cannot make it fit.
    EXPECT_THROW(D("10000000000000000") * D("10000000000000000"), std::overflow_error);
}

TEST(Decimal, QuotientsCarryAsManyPlacesAsFit) {
    struct Case {
        const char* a;
        const char* b;
        const char* expected;
    };
    // Exact quotients stop as soon as they come out even, though 10.00 / 2 keeps the dividend's
    // two places. Others fill the mantissa: 100 / 3 has fewer places than 1 / 3, because the
    // digits before the point use up room.
    const Case cases[] = {
        {"1", "4", "0.25"},
        {"10", "4", "2.5"},
        {"10.00", "2", "5.00"},
        {"1", "0.5", "2"},
        {"-7", "2", "-3.5"},
        {"7", "-0.25", "-28"},
        {"1", "3", "0.3333333333333333333333333333"},
        {"2", "3", "0.6666666666666666666666666667"},
        {"1", "7", "0.1428571428571428571428571429"},
        {"100", "3", "33.333333333333333333333333333"},
        {kMax, "3", "26409387504754779197847983445"},
        {kMax, "10", "7922816251426433759354395033.5"},
        {"1", kTiny, "10000000000000000000000000000"},
        {kTiny, "2", "0.0000000000000000000000000000"},
    };
    for (const Case& c : cases) EXPECT_EQ((D(c.a) / D(c.b)).ToString(), c.expected) << c.a << " / " << c.b;
    EXPECT_THROW(D(kMax) / D("0.1"), std::overflow_error);
    // A zero divisor is recognised whatever its scale.
    EXPECT_THROW(D("1") / D("0.00"), std::domain_error);
}

TEST(Decimal, ComparesByValue) {
    EXPECT_EQ(D("1.10"), D("1.1"));
    EXPECT_EQ(D("-0.00"), 0);
    EXPECT_LT(D("-2"), D("-1.5"));
    EXPECT_LT(D("-0.1"), 0);
    // Operands of different scales must be aligned first: 0.3333 becomes 0.33330, which is less
    // than 0.33331.
    EXPECT_LT(D("0.3333"), D("0.33331"));
    EXPECT_GT(D("10"), D("9.999999999999999999999999999"));
    EXPECT_LT(Decimal::MinValue(), Decimal::MaxValue());
    // The range is symmetric, so negating either end does not overflow.
    EXPECT_EQ(-Decimal::MaxValue(), Decimal::MinValue());
}

TEST(Decimal, ConvertsFromAndToNumbers) {
    EXPECT_EQ(Decimal(0.1).ToString(), "0.1");
    // The double sum is slightly more than 0.3. Conversion keeps 15 significant digits, which
    // drops that error and also cuts 123456789.123456789 to six places.
    EXPECT_EQ(Decimal(0.1 + 0.2).ToString(), "0.3");
    EXPECT_EQ(Decimal(-2.5).ToString(), "-2.5");
    EXPECT_EQ(Decimal(123456789.123456789).ToString(), "123456789.123457");
    EXPECT_EQ(Decimal(1e28).ToString(), "10000000000000000000000000000");
    // Too small for the 28th place, so it becomes zero rather than an error; values too large, NaN
    // and infinity throw.
    EXPECT_EQ(Decimal(1e-30), 0);
    EXPECT_EQ(Decimal(-0.0).ToString(), "0");
    EXPECT_THROW(Decimal(1e29), std::overflow_error);
    EXPECT_THROW(Decimal(std::nan("")), std::overflow_error);
    EXPECT_THROW(Decimal(-std::numeric_limits<double>::infinity()), std::overflow_error);

    EXPECT_EQ(D("0.1").ToDouble(), 0.1);
    EXPECT_EQ(D(kMax).ToDouble(), 79228162514264337593543950335.0);
    // Conversion to int cuts the fraction off towards zero in both directions; it does not round.
    EXPECT_EQ(D("-2.9").ToInt(), -2);
    EXPECT_EQ(D("2.9").ToInt(), 2);
    EXPECT_THROW(D("2147483648").ToInt(), std::overflow_error);
    // The magnitude of this minimum is one more than the largest int64, so both directions must
    // cope with a value whose plain negation would overflow.
    EXPECT_EQ(Decimal(std::numeric_limits<std::int64_t>::min()).ToInt64(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(Decimal(std::numeric_limits<int>::min()).ToString(), "-2147483648");
    EXPECT_EQ(Decimal(std::numeric_limits<std::uint64_t>::max()).ToString(), "18446744073709551615");
}

}  // namespace
