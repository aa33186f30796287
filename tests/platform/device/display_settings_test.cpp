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
    EXPECT_EQ(DrawnFrames(7), (std::vector<std::int64_t>{2, 4, 6}));
    DisplaySettings::SetRenderFrameInterval(1);
    EXPECT_EQ(DrawnFrames(3), (std::vector<std::int64_t>{1, 2, 3}));
}

TEST_F(DisplaySettingsTest, IntervalBelowOneStillDrawsEveryFrame) {
    for (int interval : {0, -3}) {
        DisplaySettings::SetRenderFrameInterval(interval);
        EXPECT_EQ(DisplaySettings::RenderFrameInterval(), 1) << interval;
        EXPECT_EQ(DrawnFrames(3), (std::vector<std::int64_t>{1, 2, 3})) << interval;
    }
}

TEST_F(DisplaySettingsTest, ResetGivesBackThePlatformDefaults) {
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

TEST(RealTimePacerTest, FramesStartOnAGridOfTheTargetPeriod) {
    RealTimePacer pacer;
    // Asked after each frame with the time now; at 40 frames a second the period is 25 ms.
    EXPECT_NEAR(pacer.NextFrameStart(0.010, 40), 0.025, 1e-12);
    // A sleep that ended 1 ms late does not push the grid on.
    EXPECT_NEAR(pacer.NextFrameStart(0.030, 40), 0.050, 1e-12);
    // A frame that overran its period a little is followed at once, on the grid.
    EXPECT_NEAR(pacer.NextFrameStart(0.080, 40), 0.075, 1e-12);
    // Fallen more than a period behind: a new grid from now, not a burst of frames.
    EXPECT_NEAR(pacer.NextFrameStart(0.200, 40), 0.200, 1e-12);
    EXPECT_NEAR(pacer.NextFrameStart(0.205, 40), 0.225, 1e-12);
    // A new target takes its own period from the next frame on.
    EXPECT_NEAR(pacer.NextFrameStart(0.230, 60), 0.225 + 1.0 / 60.0, 1e-12);
}

// Sleeps end late and frames take time: the frames of ten seconds still number ten times the
// target, as a loop that slept for the rest of each period from the frame's start did not.
TEST(RealTimePacerTest, TheRateHoldsAtTheTargetWhenSleepsEndLate) {
    for (const int target : {30, 40, 60}) {
        RealTimePacer pacer;
        double start = 0.0;
        int frames = 0;
        while (start < 10.0) {
            ++frames;
            start = pacer.NextFrameStart(start + 0.004, target) + 0.0008;
        }
        EXPECT_NEAR(frames, target * 10, 1) << target;
    }
}

TEST(RealTimePacerTest, PeriodOfSixtyFramesIsAboutSeventeenMilliseconds) {
    EXPECT_NEAR(RealTimePacer::FramePeriod(60), 0.0166667, 1e-7);
    EXPECT_DOUBLE_EQ(RealTimePacer::FramePeriod(DisplaySettings::kPlatformDefault), RealTimePacer::FramePeriod(60));
    EXPECT_DOUBLE_EQ(RealTimePacer::FramePeriod(40), 0.025);
}

}  // namespace
