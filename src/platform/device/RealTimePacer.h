#pragma once

namespace platform {

// The pacing of the real-time loop on the target frame rate, kept apart from the clock so it can
// be checked without waiting. Frames start one period apart on a steady grid, so a sleep that
// ends a little late now and then does not slow the rate down; a loop that has fallen more than
// a period behind (a long frame, a stall) starts a new grid from now rather than running frames
// back to back to catch up. Times are seconds on any one clock.
class RealTimePacer {
public:
    // The rate used when the game leaves the target at the platform default.
    static constexpr int kDefaultFrameRate = 60;

    // The length of one frame at the target rate; a target below 1 is the platform default.
    static double FramePeriod(int targetFrameRate);
    // When the next frame starts, asked once after each frame with the time now.
    double NextFrameStart(double now, int targetFrameRate);

private:
    double _due = 0.0;  // when the frame just run was due to start
};

}  // namespace platform
