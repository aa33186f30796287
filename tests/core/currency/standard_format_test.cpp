#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/currency/CurrencyFormat.h"
#include "core/currency/StandardFormat.h"
#include "platform/core/Statics.h"
#include "platform/log/Log.h"
#include "CultureCases.h"

namespace {

struct Row {
    double amount;
    std::string shortText;
    std::string longText;
};

class StandardFormatCultures : public testing::TestWithParam<CultureCase> {
protected:
    void SetUp() override {
        platform::Statics::ResetAll();
        platform::Culture::SetOverride(GetParam().culture);
    }
    void TearDown() override { platform::Statics::ResetAll(); }

    void ExpectRows(const std::vector<Row>& rows) {
        StandardFormat format;
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << "amount " << row.amount);
            EXPECT_EQ(format.GetShortNotation(row.amount), Expected(GetParam(), row.shortText));
            EXPECT_EQ(format.GetLongNotation(row.amount), Expected(GetParam(), row.longText));
        }
    }
};

TEST_P(StandardFormatCultures, WorkedExamples) {
    ExpectRows({
        {0, "0", "0"},
        {0.5, "0", "0"},
        {7.24, "7.2", "7.2"},
        {12.345, "12.3", "12.3"},
        {998.96, "999", "999"},
        {999.5, "999.5", "999.5"},
        {999.99, "1000", "1000"},
        {1000, "1K", "1llion"},
        {1234, "1.2K", "1.2llion"},
        {12345, "12.3K", "12.3llion"},
        {99999, "100K", "100llion"},
        {123456, "123K", "123llion"},
        {999999.5, "1000K", "1000llion"},
        {1e6, "1M", "1million"},
        {2.5e9, "2.5B", "2.5billion"},
        {1e15, "1q", "1quadrillion"},
        {4.2e17, "420q", "420quadrillion"},
        {9.99e30, "10N", "10nonillion"},
        {2e31, "20N", "20nonillion"},
        {1e33, "1D", "1decillion"},
        {1.5e36, "1.5uD", "1.5undecillion"},
        {1.234e37, "12uD", "12undecillion"},
        {7.7e93, "7.7T", "7.7tigintallion"},
        {1e303, "1ce", "1centillion"},
        {1.23e306, "1uce", "1uncentillion"},
        {1.7e308, "170uce", "170uncentillion"},
        {-1234.5, "-1234.5", "-1234.5"},
    });
}

// Rounding may carry a value to 1000 inside its group, never into the next one; the length
// test then decides between "0.#" and the grouped integer.
TEST_P(StandardFormatCultures, RoundingAtGroupEdges) {
    ExpectRows({
        {998.99, "999", "999"},
        {999, "999", "999"},
        {999.94, "999.9", "999.9"},
        {999.995, "1000", "1000"},
        {999490, "999K", "999llion"},  // 999.49K is 7 long: written as an integer
        {999500, "999.5K", "999.5llion"},
        {999949, "1,000K", "1,000llion"},  // 999.95K: the integer carries to 1,000
        {999995, "1000K", "1000llion"},    // 999.995 carries already in "0.##": 1000K is short
        {999999999, "1000M", "1000million"},
        {1e31, "10N", "10nonillion"},
        {9.995e32, "999.5N", "999.5nonillion"},
        {9.9999e32, "1,000N", "1,000nonillion"},
        // A few ulps below a power of ten: the 15 digits read 1000 and 1000000 and the amounts
        // belong to the groups those digits name.
        {std::nextafter(1000.0, 0.0), "1K", "1llion"},
        {std::nextafter(1e6, 0.0), "1M", "1million"},
    });
}

// Past the nonillions the names are composed from the group index's units, tens and hundreds;
// T comes back for the tigintillions.
TEST_P(StandardFormatCultures, ComposedNames) {
    ExpectRows({
        {1e12, "1T", "1trillion"},
        {1e93, "1T", "1tigintallion"},
        {1e36, "1uD", "1undecillion"},
        {1e60, "1nD", "1novedecillion"},
        {1e66, "1uV", "1unvigintillion"},
        {2.5e72, "2.5tV", "2.5trevigintillion"},
        {4.5e156, "4.5uQ", "4.5unquinquagintallion"},
        {1e300, "1nN", "1novenongagintallion"},
        {1e303, "1ce", "1centillion"},
    });
}

TEST_P(StandardFormatCultures, LargestDoubles) {
    const double largest = std::numeric_limits<double>::max();
    ExpectRows({
        {1e308, "100uce", "100uncentillion"},
        {largest, "180uce", "180uncentillion"},
        {std::nextafter(largest, 0.0), "180uce", "180uncentillion"},
    });
}

// Negative amounts are never scaled: they are written whole with at most one decimal.
TEST_P(StandardFormatCultures, NegativeAmounts) {
    ExpectRows({
        {-0.5, "0", "0"},
        {-1, "-1", "-1"},
        {-12.345, "-12.3", "-12.3"},
        {-999.99, "-1000", "-1000"},
        {-5e9, "-5000000000", "-5000000000"},
        {-1e300, "-1" + std::string(300, '0'), "-1" + std::string(300, '0')},
        // The hundredfold of the amount overflows to infinity.
        {-1e308, "-\u221E", "-\u221E"},
    });
}

TEST_P(StandardFormatCultures, NonFiniteAmounts) {
    const double inf = std::numeric_limits<double>::infinity();
    ExpectRows({
        {inf, "\u221E", "\u221E"},
        {-inf, "-\u221E", "-\u221E"},
        {std::nan(""), "NaN", "NaN"},
    });
    EXPECT_EQ(StandardFormat().GetShortNotationWithEmoji(CurrencyType::Money, inf, false, true), "<sprite=0> \u221E");
}

// Half away from zero on the double's 15 significant digits, where printf would round half
// to even or round the binary value.
TEST_P(StandardFormatCultures, NumberPatterns) {
    struct Case {
        double value;
        NumberPattern pattern;
        const char* text;
    };
    const std::vector<Case> cases{
        {0.125, NumberPattern::UpToTwoDecimals, "0.13"},
        {2.675, NumberPattern::UpToTwoDecimals, "2.68"},  // 2.67499999999999982… in binary
        {1.005, NumberPattern::UpToTwoDecimals, "1.01"},
        {0.1 + 0.2, NumberPattern::UpToTwoDecimals, "0.3"},
        {9.995, NumberPattern::UpToTwoDecimals, "10"},
        {1.10, NumberPattern::UpToTwoDecimals, "1.1"},
        {0.004, NumberPattern::UpToTwoDecimals, "0"},
        {-0.004, NumberPattern::UpToTwoDecimals, "0"},
        {0.005, NumberPattern::UpToTwoDecimals, "0.01"},
        {0.05, NumberPattern::UpToOneDecimal, "0.1"},
        {0.25, NumberPattern::UpToOneDecimal, "0.3"},
        {2.5, NumberPattern::Integer, "3"},
        {-2.5, NumberPattern::Integer, "-3"},
        {0.5, NumberPattern::Integer, "1"},
        {0.49, NumberPattern::Integer, "0"},
        {1234567.5, NumberPattern::GroupedInteger, "1,234,568"},
        {-1234.5, NumberPattern::GroupedInteger, "-1,235"},
        {999.5, NumberPattern::GroupedInteger, "1,000"},
        {1e20, NumberPattern::GroupedInteger, "100,000,000,000,000,000,000"},
        // An exact tie in the 16th digit goes up.
        {100000000000000.5, NumberPattern::Integer, "100000000000001"},
        // 10025093646397.3496…: its 17-digit text ends in …350, but the 16th digit is a 4.
        {10025093646397.35, NumberPattern::UpToOneDecimal, "10025093646397.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value);
        EXPECT_EQ(StandardFormat::FormatNumber(c.value, c.pattern, GetParam().culture), Expected(GetParam(), c.text));
    }
}

INSTANTIATE_TEST_SUITE_P(Cultures, StandardFormatCultures, testing::Values(kPointCulture, kCommaCulture), CultureName);

class StandardFormatTest : public testing::Test {
protected:
    void SetUp() override {
        platform::Statics::ResetAll();
        platform::Culture::SetOverride(kPointCulture.culture);
    }
    void TearDown() override { platform::Statics::ResetAll(); }

    StandardFormat format;
};

TEST_F(StandardFormatTest, SpriteTags) {
    struct Case {
        CurrencyType id;
        double amount;
        bool isDisabled;
        bool isAppended;
        const char* text;
    };
    const std::vector<Case> cases{
        {CurrencyType::Money, 1234, false, true, "<sprite=0> 1.2K"},
        {CurrencyType::Money, 1234, false, false, "1.2K <sprite=0>"},
        {CurrencyType::Money, 1234, true, true, "<sprite=3> 1.2K"},
        {CurrencyType::Diamond, 50, false, true, "<sprite=1> 50"},
        {CurrencyType::Diamond, 50, true, true, "<sprite=4> 50"},
        {CurrencyType::Diamond, 2.5e9, true, false, "2.5B <sprite=4>"},
        {CurrencyType::Time, 12.5, false, true, "<sprite=2> 12.5"},
        {CurrencyType::Time, 12.5, true, true, "<sprite=2> 12.5"},  // no greyed clock
        {CurrencyType::Time, 90, true, false, "90 <sprite=2>"},
    };
    platform::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(format.GetShortNotationWithEmoji(c.id, c.amount, c.isDisabled, c.isAppended), c.text);
    }
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(StandardFormatTest, LongSpriteTagsAreNeverGreyed) {
    EXPECT_EQ(format.GetLongNotationWithEmoji(CurrencyType::Money, 1e6), "<sprite=0> 1million");
    EXPECT_EQ(format.GetLongNotationWithEmoji(CurrencyType::Diamond, 2e31), "<sprite=1> 20nonillion");
    EXPECT_EQ(format.GetLongNotationWithEmoji(CurrencyType::Time, 5), "<sprite=2> 5");
}

TEST_F(StandardFormatTest, UnknownCurrencyLogsAndDropsTheTag) {
    const auto unknown = static_cast<CurrencyType>(7);
    platform::LogCapture log;
    EXPECT_EQ(format.GetShortNotationWithEmoji(unknown, 1234, false, true), "1.2K");
    EXPECT_EQ(format.GetLongNotationWithEmoji(unknown, 1e6), "1million");
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].level, platform::LogLevel::Error);
    EXPECT_EQ(log.lines[0].text, "Currency ID 7 not found.");
    EXPECT_EQ(log.lines[1].text, "Currency ID 7 not found.");
}

// Every power of ten up to the largest double gets a group name, one that the next power of a
// thousand changes.
TEST_F(StandardFormatTest, EveryMagnitudeIsNamed) {
    std::string previousLong;
    for (int e = 3; e <= 308; ++e) {
        SCOPED_TRACE(testing::Message() << "1e" << e);
        const CurrencyDetail detail = StandardFormat::GetNumberDetails(std::pow(10.0, e));
        EXPECT_FALSE(detail.ShortScale().empty());
        ASSERT_GE(detail.LongScale().size(), 5u);
        EXPECT_EQ(detail.LongScale().substr(detail.LongScale().size() - 5), "llion");
        if (e % 3 == 0) {
            EXPECT_NE(detail.LongScale(), previousLong);
            EXPECT_EQ(detail.FormattedNumber(), "1");
        }
        previousLong = detail.LongScale();
    }
}

TEST_F(StandardFormatTest, InvariantTextAndDigitCount) {
    struct Case {
        double value;
        const char* text;
        int digits;
    };
    const std::vector<Case> cases{
        {0, "0", 1},
        {999.5, "999.5", 3},
        {1000, "1000", 4},
        {-1234.5, "-1234.5", 5},
        {0.1 + 0.2, "0.3", 1},
        {0.0001, "0.0001", 1},
        {999999999999999, "999999999999999", 15},
        {1e15, "1E+15", 16},
        {4.2e17, "4.2E+17", 18},
        {1.7e308, "1.7E+308", 309},
        {std::numeric_limits<double>::max(), "1.79769313486232E+308", 309},
        {1e-5, "1E-05", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StandardFormat::InvariantText(c.value), c.text);
        EXPECT_EQ(StandardFormat::DigitCount(c.text), c.digits);
    }
    // The general form a plain amount shows: the same digits with the culture's separator.
    const platform::NumberCulture comma{",", "."};
    EXPECT_EQ(StandardFormat::GeneralText(2.5, comma), "2,5");
    EXPECT_EQ(StandardFormat::GeneralText(4.2e17, comma), "4,2E+17");
    EXPECT_EQ(StandardFormat::GeneralText(1e15, comma), "1E+15");
}

// The culture only changes separators: a multi-byte group separator does not count as more
// than one character in the length test.
TEST_F(StandardFormatTest, MultiByteSeparatorsCountAsOneCharacter) {
    platform::Culture::SetOverride(platform::NumberCulture{"\u066B", "\u00A0"});
    EXPECT_EQ(format.GetShortNotation(1234), "1\u066B2K");
    EXPECT_EQ(format.GetShortNotation(12345), "12\u066B3K");  // "12.35K" has 6 characters
    EXPECT_EQ(format.GetShortNotation(999950), "1\u00A0000K");
}

}  // namespace
