/*
 * Checks the text that sets the time away against its cap: parts that are zero are left out and
 * spare seconds are cut, so 59 s leaves just "/6h".
 */
#include <gtest/gtest.h>

#include "ui/screens/OfflineRewardPopup.h"

namespace {

TEST(OfflineAwayText, HoursAndMinutesOverTheCap) {
    struct Case {
        int seconds;
        int cap;
        const char* text;
    };
    for (const Case& c :
         {Case{3 * 3600 + 5 * 60 + 20, 21600, "03h05m/6h"}, Case{2 * 3600, 21600, "02h/6h"}, Case{150, 21600, "02m/6h"},
          Case{59, 21600, "/6h"}, Case{21600, 21600, "06h/6h"}, Case{3600, 5400, "01h/1.5h"}}) {
        EXPECT_EQ(OfflineRewardPopup::AwayText(c.seconds, c.cap), c.text) << c.seconds;
    }
}

}  // namespace
