/*
 * Checks the static CurrencyFormat functions: the notation they use, where the icon tag goes,
 * which icon ids they give and how a toggle reaches its listeners. Listeners and the culture
 * override are shared static state, so the fixture resets the statics before and after each test.
 */
#include <gtest/gtest.h>

#include "core/currency/CurrencyFormat.h"
#include "platform/core/Statics.h"
#include "platform/device/Culture.h"

namespace {

class CurrencyFormatTest : public testing::Test {
protected:
    void SetUp() override {
        platform::Statics::ResetAll();
        // Must follow the reset, which would clear it. It keeps the expected texts independent of
        // the machine's locale.
        platform::Culture::SetOverride(platform::NumberCulture{".", ","});
    }
    void TearDown() override { platform::Statics::ResetAll(); }
};

TEST_F(CurrencyFormatTest, UsesTheStandardFormat) {
    // The "q" tells this format from SimpleFormat, which writes the same amount as "1aa".
    EXPECT_EQ(CurrencyFormat::GetShortNotation(1e15), "1q");
    EXPECT_EQ(CurrencyFormat::GetShortNotation(12.345), "12.3");
}

TEST_F(CurrencyFormatTest, EmojiDefaultsToAnEnabledIconInFront) {
    EXPECT_EQ(CurrencyFormat::GetShortNotationWithEmoji(CurrencyType::Money, 1234), "<sprite=0> 1.2K");
    // The third argument asks for the disabled icon, which turns 0 into 3 for money. A false
    // fourth argument, as in the next line, puts the icon behind the amount.
    EXPECT_EQ(CurrencyFormat::GetShortNotationWithEmoji(CurrencyType::Money, 1234, true), "<sprite=3> 1.2K");
    EXPECT_EQ(CurrencyFormat::GetShortNotationWithEmoji(CurrencyType::Diamond, 50, true, false), "50 <sprite=4>");
    // Time has no disabled icon, so its ordinary icon 2 is used even when the disabled one is
    // asked for.
    EXPECT_EQ(CurrencyFormat::GetShortNotationWithEmoji(CurrencyType::Time, 12.5, true), "<sprite=2> 12.5");
}

TEST_F(CurrencyFormatTest, EmojiIds) {
    const auto outside = static_cast<CurrencyType>(3);
    EXPECT_EQ(CurrencyFormat::GetEmojiId(CurrencyType::Money), 0);
    EXPECT_EQ(CurrencyFormat::GetEmojiId(CurrencyType::Diamond), 1);
    EXPECT_EQ(CurrencyFormat::GetEmojiId(CurrencyType::Time), 2);
    EXPECT_EQ(CurrencyFormat::GetEmojiId(outside), -1);
    EXPECT_EQ(CurrencyFormat::GetDisabledEmojiId(CurrencyType::Money), 3);
    EXPECT_EQ(CurrencyFormat::GetDisabledEmojiId(CurrencyType::Diamond), 4);
    EXPECT_EQ(CurrencyFormat::GetDisabledEmojiId(CurrencyType::Time), -1);
    EXPECT_EQ(CurrencyFormat::GetDisabledEmojiId(outside), -1);
}

TEST_F(CurrencyFormatTest, ToggleRaisesFormatChangedAndKeepsTheStandardFormat) {
    int raised = 0;
    // The lambda refers to a local variable, so it must be removed before the test's scope is left
    // behind; the reset below does that.
    CurrencyFormat::OnFormatChanged.Add([&raised] { ++raised; });
    CurrencyFormat::ToggleCurrencyUnits();
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(CurrencyFormat::GetShortNotation(1e15), "1q");

    platform::Statics::ResetAll();
    // With the listener gone, this second toggle must leave the count at 1.
    CurrencyFormat::ToggleCurrencyUnits();
    EXPECT_EQ(raised, 1);
}

}  // namespace
