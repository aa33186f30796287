/*
 * Checks the static frame settings in DisplaySettings and the timing arithmetic of RealTimePacer.
 * The settings are shared by the whole process, so their fixture resets them before and after each
 * test. The pacer functions get the target rate and the elapsed seconds as arguments, so their
 * tests need neither a fixture nor a clock.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/core/Statics.h"
#include "platform/device/DisplaySettings.h"
#include "platform/device/RealTimePacer.h"

namespace {

using platform::DisplaySettings;
using platform::RealTimePacer;
using platform::ScreenSleep;

class DisplaySettingsTest : public ::testing::Test {
protected:
    void SetUp() override { platform::Statics::ResetAll(); }
    void TearDown() override { platform::Statics::ResetAll(); }

    // Asks about each frame from 1 up to and including upTo, and returns the numbers of those to
    // be drawn.
    static std::vector<std::int64_t> DrawnFrames(std::int64_t upTo) {
        std::vector<std::int64_t> drawn;
        for (std::int64_t frame = 1; frame <= upTo; ++frame)
            if (DisplaySettings::ShouldDrawFrame(frame)) drawn.push_back(frame);
        return drawn;
    }
};

TEST_F(DisplaySettingsTest, EveryFrameIsDrawnUntilAnIntervalIsSet) {
    EXPECT_EQ(DrawnFrames(5), (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
}

TEST_F(DisplaySettingsTest, IntervalOfTwoDrawsEveryOtherFrame) {
    DisplaySettings::SetRenderFrameInterval(2);
    // The drawn frames are the multiples of the interval, so with 2 the first frame is skipped.
    EXPECT_EQ(DrawnFrames(7), (std::vector<std::int64_t>{2, 4, 6}));
    DisplaySettings::SetRenderFrameInterval(1);
    EXPECT_EQ(DrawnFrames(3), (std::vector<std::int64_t>{1, 2, 3}));
}

TEST_F(DisplaySettingsTest, IntervalBelowOneStillDrawsEveryFrame) {
    // The interval is raised to 1 when it is too small, and the getter reports the corrected
    // value, not the one passed in.
    for (int interval : {0, -3}) {
        DisplaySettings::SetRenderFrameInterval(interval);
        EXPECT_EQ(DisplaySettings::RenderFrameInterval(), 1) << interval;
        EXPECT_EQ(DrawnFrames(3), (std::vector<std::int64_t>{1, 2, 3})) << interval;
    }
}

TEST_F(DisplaySettingsTest, ResetGivesBackThePlatformDefaults) {
    // Each value differs from its default, so a setting that the reset missed would show below.
    DisplaySettings::SetTargetFrameRate(40);
    DisplaySettings::SetVSyncCount(1);
    DisplaySettings::SetRenderFrameInterval(2);
    DisplaySettings::SetSleepTimeout(ScreenSleep::KeepAwake);
    platform::Statics::ResetAll();
    EXPECT_EQ(DisplaySettings::TargetFrameRate(), DisplaySettings::kPlatformDefault);
    EXPECT_EQ(DisplaySettings::VSyncCount(), 0);
    EXPECT_EQ(DisplaySettings::RenderFrameInterval(), 1);
    EXPECT_EQ(DisplaySettings::SleepTimeout(), ScreenSleep::SystemDefault);
}

TEST(RealTimePacerTest, SleepFillsTheRestOfTheFramePeriod) {
    struct Case {
        int target;
        double frameSeconds;
        double sleep;
    };
    // The sleep is the period less the time already used, and never below zero: at 40 frames per
    // second 0.025 - 0.010 leaves 0.015, while at 60 a frame of 0.050 would leave about -0.033 and
    // gives 0.
    const Case cases[] = {
        {60, 0.0, 1.0 / 60.0},
        {60, 0.005, 1.0 / 60.0 - 0.005},
        {40, 0.010, 0.015},
        {30, 0.020, 1.0 / 30.0 - 0.020},
        {120, 0.001, 1.0 / 120.0 - 0.001},
        // The platform default, and rates that mean nothing, run at 60 frames per second.
        {-1, 0.0, 1.0 / 60.0},
        {-1, 0.010, 1.0 / 60.0 - 0.010},
        {0, 0.0, 1.0 / 60.0},
        // A frame that used its whole period, or more, is followed at once.
        {40, 0.025, 0.0},
        {60, 0.050, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(RealTimePacer::SleepAfter(c.target, c.frameSeconds), c.sleep, 1e-12)
            << c.target << " fps after " << c.frameSeconds << " s";
}

TEST(RealTimePacerTest, PeriodOfSixtyFramesIsAboutSeventeenMilliseconds) {
    // The expected value is rounded to seven decimals, about 3e-8 away from 1/60, so the tolerance
    // is wider than in the test above.
    EXPECT_NEAR(RealTimePacer::FramePeriod(60), 0.0166667, 1e-7);
    // The platform default is a marker, not a rate, and must not be used as a divisor: it gets the
    // period of 60.
    EXPECT_DOUBLE_EQ(RealTimePacer::FramePeriod(DisplaySettings::kPlatformDefault), RealTimePacer::FramePeriod(60));
    EXPECT_DOUBLE_EQ(RealTimePacer::FramePeriod(40), 0.025);
}

}  // namespace
