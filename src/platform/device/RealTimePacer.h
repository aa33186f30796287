#pragma once

namespace platform {

// The arithmetic of the real-time loop's pacing, kept apart from the clock so it can be
// checked without waiting. Times are in seconds.
class RealTimePacer {
public:
    // The rate used when the game leaves the target at the platform default.
    static constexpr int kDefaultFrameRate = 60;

    // The length of one frame at the target rate; a target below 1 is the platform default.
    static double FramePeriod(int targetFrameRate);
    // How long to sleep after a frame that took `frameSeconds` to run, so that frames start
    // one period apart; a frame that overran its period is followed at once.
    static double SleepAfter(int targetFrameRate, double frameSeconds);
};

}  // namespace platform
