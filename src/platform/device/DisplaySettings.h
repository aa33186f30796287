#pragma once
#include <cstdint>

namespace platform {

// Whether the screen may dim and sleep while the game runs.
enum class ScreenSleep { KeepAwake, SystemDefault };

// The display settings the game chooses at run time. The real-time loop paces itself on the
// target frame rate (see RealTimePacer) and the front-end draws only the frames
// `ShouldDrawFrame` lets through; the headless loop runs as fast as it can whatever is set.
class DisplaySettings {
public:
    // A target frame rate of this value (or any value below 1) means the platform's own rate.
    static constexpr int kPlatformDefault = -1;

    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    // 0: do not wait for the vertical blank; n: wait for every n-th one.
    static int VSyncCount();
    static void SetVSyncCount(int count);
    // Draw every n-th frame; values below 1 are taken as 1, as a frame that is never drawn
    // would leave the screen frozen.
    static int RenderFrameInterval();
    static void SetRenderFrameInterval(int interval);
    static ScreenSleep SleepTimeout();
    static void SetSleepTimeout(ScreenSleep sleep);

    // Whether the frame of this number is drawn: every frame whose number is a multiple of
    // the interval, so with an interval of 2 the first frame (number 1) is skipped.
    static bool ShouldDrawFrame(std::int64_t frameCount);

    static void ResetStatics();
};

}  // namespace platform
