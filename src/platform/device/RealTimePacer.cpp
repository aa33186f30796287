/*
 * Works out when each frame should start, from the previous due time and the current time.
 */
#include "platform/device/RealTimePacer.h"

namespace platform {

double RealTimePacer::FramePeriod(int targetFrameRate) {
    return 1.0 / (targetFrameRate >= 1 ? targetFrameRate : kDefaultFrameRate);
}

double RealTimePacer::NextFrameStart(double now, int targetFrameRate) {
    const double period = FramePeriod(targetFrameRate);
    _due += period;
    // At 10 frames a second, 0.05 s late keeps the grid; 0.15 s late restarts it.
    if (now - _due > period) _due = now;
    return _due;
}

}  // namespace platform
