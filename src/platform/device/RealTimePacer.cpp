#include "platform/device/RealTimePacer.h"

#include <algorithm>

namespace platform {

double RealTimePacer::FramePeriod(int targetFrameRate) {
    return 1.0 / (targetFrameRate >= 1 ? targetFrameRate : kDefaultFrameRate);
}

double RealTimePacer::SleepAfter(int targetFrameRate, double frameSeconds) {
    return std::max(FramePeriod(targetFrameRate) - frameSeconds, 0.0);
}

}  // namespace platform
