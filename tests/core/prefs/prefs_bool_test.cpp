/*
 * Checks the bool helpers of PrefsBool against the preference store, where a bool is kept as an
 * int. Raw ints are put into the store to test reading, and PrefsUtility reads and writes the same
 * keys to show that both share one encoding.
 */
#include <gtest/gtest.h>

#include "core/essentials/ExtensionMethods.h"
#include "core/prefs/PrefsUtility.h"
#include "platform/core/Statics.h"
#include "platform/prefs/Preferences.h"

namespace {

using PrefsBool = ExtensionMethods::PrefsBool;

class PrefsBoolTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Statics::ResetAll(); }
    void TearDown() override { platform::Statics::ResetAll(); }
};

TEST_F(PrefsBoolTest, AMissingKeyGivesTheDefault) {
    EXPECT_TRUE(PrefsBool::GetBool("Flag", true));
    EXPECT_FALSE(PrefsBool::GetBool("Flag", false));
}

TEST_F(PrefsBoolTest, AStoredIntIsTrueOnlyWhenItIsOne) {
    struct Case {
        int stored;
        bool expected;
    };
    // Each value is read with both defaults, so the answer has to come from the store; 2 gives
    // false even when the default is true.
    for (Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        platform::Preferences::Store().SetInt("Flag", c.stored);
        EXPECT_EQ(PrefsBool::GetBool("Flag", true), c.expected) << "stored " << c.stored;
        EXPECT_EQ(PrefsBool::GetBool("Flag", false), c.expected) << "stored " << c.stored;
    }
}

TEST_F(PrefsBoolTest, SharesItsEncodingWithThePreferenceLayer) {
    PrefsBool::SetBool("Flag", false);
    // The default of -1 would give away a key that was not written.
    EXPECT_EQ(platform::Preferences::Store().GetInt("Flag", -1), 0);
    EXPECT_FALSE(PrefsUtility::GetBool("Flag", true));
    PrefsUtility::SetBool("Other", true);
    EXPECT_TRUE(PrefsBool::GetBool("Other", false));
}

}  // namespace
