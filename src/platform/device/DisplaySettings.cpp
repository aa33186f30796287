/*
 * Holds the display choices in file-level variables and answers whether a given frame is drawn.
 * The setters for the vertical blank count and the frame interval clamp their input, and
 * ShouldDrawFrame relies on the clamped interval.
 */
#include "platform/device/DisplaySettings.h"

#include <algorithm>

#include "platform/core/Statics.h"

namespace platform {

namespace {
// These starting values are repeated in ResetStatics; change both together.
int gTargetFrameRate = DisplaySettings::kPlatformDefault;
int gVSyncCount = 0;
int gRenderFrameInterval = 1;
ScreenSleep gSleepTimeout = ScreenSleep::SystemDefault;
}  // namespace

static const bool kStatics = Statics::Register(&DisplaySettings::ResetStatics);

int DisplaySettings::TargetFrameRate() { return gTargetFrameRate; }
void DisplaySettings::SetTargetFrameRate(int framesPerSecond) { gTargetFrameRate = framesPerSecond; }

int DisplaySettings::VSyncCount() { return gVSyncCount; }
void DisplaySettings::SetVSyncCount(int count) { gVSyncCount = std::max(count, 0); }

int DisplaySettings::RenderFrameInterval() { return gRenderFrameInterval; }
// The lower bound of 1 also keeps the remainder in ShouldDrawFrame from dividing by zero.
void DisplaySettings::SetRenderFrameInterval(int interval) { gRenderFrameInterval = std::max(interval, 1); }

ScreenSleep DisplaySettings::SleepTimeout() { return gSleepTimeout; }
void DisplaySettings::SetSleepTimeout(ScreenSleep sleep) { gSleepTimeout = sleep; }

// With an interval of 3, frames 3 and 6 leave no remainder and are drawn, while 4 and 5 are not.
bool DisplaySettings::ShouldDrawFrame(std::int64_t frameCount) { return frameCount % gRenderFrameInterval == 0; }

void DisplaySettings::ResetStatics() {
    gTargetFrameRate = kPlatformDefault;
    gVSyncCount = 0;
    gRenderFrameInterval = 1;
    gSleepTimeout = ScreenSleep::SystemDefault;
}

}  // namespace platform
