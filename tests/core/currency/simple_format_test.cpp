/*
 * Checks the texts SimpleFormat gives for ordinary, huge and non-finite amounts, and the sprite
 * tags placed around them. The table runs once per culture: its texts are written with a decimal
 * point, and Expected swaps the separators for the comma culture. The remaining tests use a second
 * fixture that is fixed to the point culture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/currency/SimpleFormat.h"
#include "platform/core/Statics.h"
#include "platform/log/Log.h"
#include "CultureCases.h"

namespace {

class SimpleFormatCultures : public testing::TestWithParam<CultureCase> {
protected:
    void SetUp() override {
        platform::Statics::ResetAll();
        // Set after the reset, which would otherwise clear the override.
        platform::Culture::SetOverride(GetParam().culture);
    }
    void TearDown() override { platform::Statics::ResetAll(); }
};

// The length rule explains two rows that look alike. 999999.5 is 999.9995K, which two decimals
// already round to "1000K", five characters, so it stays. 999950 gives "999.95K", seven
// characters, so it is written without decimals and gains a group separator.
TEST_P(SimpleFormatCultures, ShortNotation) {
    struct Row {
        double amount;
        const char* text;
    };
    // From 1e15 on, each factor of 1000 moves the code one letter further, and after "az" comes
    // "ba". 1.7e308 is 170e306, which is (306 - 15) / 3 = 97 steps past "aa". Since 97 = 3 * 26 +
    // 19, the code is "dt".
    const std::vector<Row> rows{
        // worked examples
        {0, "0"},
        {0.5, "0"},
        {7.24, "7.24"},
        {12.345, "12.34"},
        {999.999, "999.99"},
        {1000, "1K"},
        {1234, "1.23K"},
        {12345, "12.3K"},
        {123456, "123K"},
        {999999.5, "1000K"},
        {2.5e9, "2.5B"},
        {1.5e12, "1.5T"},
        {1e15, "1aa"},
        {4.2e17, "420aa"},
        {1e18, "1ab"},
        {1e93, "1ba"},
        {1.7e308, "170dt"},
        // where the two-letter codes turn over
        {1e90, "1az"},
        {1e168, "1bz"},
        {1e171, "1ca"},
        {1e246, "1cz"},
        {1e249, "1da"},
        {std::numeric_limits<double>::max(), "180dt"},
        // two decimals up to 5 characters, one at 6, none from 7
        {99999, "100K"},
        {999950, "1,000K"},
        {1.25e12, "1.25T"},
        {1.25e15, "1.3aa"},
        {12.5e15, "12.5aa"},
        {123.45e15, "123aa"},
        {-2, "-2"},
        {std::numeric_limits<double>::infinity(), "\u221E"},
        {std::nan(""), "NaN"},
    };
    SimpleFormat format;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "amount " << row.amount);
        EXPECT_EQ(format.GetShortNotation(row.amount), Expected(GetParam(), row.text));
        // The plain long notation is empty for all these amounts, while the tagged one below does
        // write a number.
        EXPECT_EQ(format.GetLongNotation(row.amount), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Cultures, SimpleFormatCultures, testing::Values(kPointCulture, kCommaCulture), CultureName);

class SimpleFormatTest : public testing::Test {
protected:
    void SetUp() override {
        platform::Statics::ResetAll();
        platform::Culture::SetOverride(kPointCulture.culture);
    }
    void TearDown() override { platform::Statics::ResetAll(); }

    SimpleFormat format;
};

TEST_F(SimpleFormatTest, MinusOneIsNoAmount) {
    // -1 stands for no amount and gives an empty text, while its neighbours -2 and 0 are written
    // as numbers.
    EXPECT_EQ(format.GetShortNotation(-1), "");
    EXPECT_EQ(format.GetShortNotation(-2), "-2");
    EXPECT_EQ(format.GetShortNotation(0), "0");
}

TEST_F(SimpleFormatTest, SpriteTags) {
    EXPECT_EQ(format.GetShortNotationWithEmoji(CurrencyType::Money, 1234, false, true), "<sprite=0> 1.23K");
    EXPECT_EQ(format.GetShortNotationWithEmoji(CurrencyType::Money, 1234, true, true), "<sprite=3> 1.23K");
    EXPECT_EQ(format.GetShortNotationWithEmoji(CurrencyType::Diamond, 50, false, true), "<sprite=1> 50");
    // Behind the amount the tag is set off by two spaces; in front of it, by one.
    EXPECT_EQ(format.GetShortNotationWithEmoji(CurrencyType::Diamond, 50, true, false), "50  <sprite=4>");
    EXPECT_EQ(format.GetLongNotationWithEmoji(CurrencyType::Diamond, 1e15), "<sprite=1> 1");
}

TEST_F(SimpleFormatTest, TimeHasNoSprite) {
    platform::LogCapture log;
    // Without a sprite the amount comes back alone, with no tag and no leading space.
    EXPECT_EQ(format.GetShortNotationWithEmoji(CurrencyType::Time, 1e15, false, true), "1aa");
    EXPECT_EQ(format.GetLongNotationWithEmoji(CurrencyType::Time, 1e15), "1");
    // Each of the two calls logs the error once. The next line confirms the level and that no
    // differently worded error was added.
    EXPECT_EQ(log.Count("Currency ID Time not found."), 2);
    EXPECT_EQ(log.CountContaining("not found", platform::LogLevel::Error), 2);
}

}  // namespace
