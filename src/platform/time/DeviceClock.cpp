/*
 * Serves the current clock through one process-wide pointer, falling back to the system clock
 * while it is null, and turns system time and zone rules into ticks.
 */
#include "platform/time/DeviceClock.h"

#include <chrono>
#include <ctime>

#include "platform/core/Statics.h"

namespace platform {

namespace {
SystemClock gSystemClock;
DeviceClock* gCurrent = nullptr;
const bool kStatics = Statics::Register([] { gCurrent = nullptr; });

std::int64_t ZoneOffsetTicks(std::int64_t utcTicks) {
    // Whole seconds since 1970 are enough for the zone lookup; the division drops the sub-second
    // ticks.
    std::time_t t = static_cast<std::time_t>((utcTicks - kUnixEpochTicks) / kTicksPerSecond);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<std::int64_t>(local.tm_gmtoff) * kTicksPerSecond;
}
}  // namespace

DeviceClock& DeviceClock::Current() { return gCurrent ? *gCurrent : gSystemClock; }
void DeviceClock::SetCurrent(DeviceClock* clock) { gCurrent = clock; }

std::int64_t SystemClock::UtcNowTicks() const {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    // A tick is 100 ns, so 1 s past the epoch adds 1,000,000,000 / 100 = 10,000,000 ticks.
    return kUnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

std::int64_t SystemClock::LocalOffsetTicks(std::int64_t utcTicks) const { return ZoneOffsetTicks(utcTicks); }

std::int64_t ManualClock::LocalOffsetTicks(std::int64_t utcTicks) const {
    return _fixedOffset ? _offset : ZoneOffsetTicks(utcTicks);
}

}  // namespace platform
