#pragma once
#include <cstdint>

namespace platform {

// Ticks are 100 ns since 0001-01-01 00:00 in the proleptic Gregorian calendar.
constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
// Ticks at 1970-01-01 00:00 UTC.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

// The device's clock: UTC now and the local zone's offset. The system clock is the default;
// tests and the headless engine put a manual one in its place.
class DeviceClock {
public:
    virtual ~DeviceClock() = default;
    virtual std::int64_t UtcNowTicks() const = 0;
    // The local zone's UTC offset, in ticks, at the given UTC moment.
    virtual std::int64_t LocalOffsetTicks(std::int64_t utcTicks) const = 0;

    // The clock that the runtime asks; never null.
    static DeviceClock& Current();
    // Puts a clock in place (not owned); null restores the system clock.
    static void SetCurrent(DeviceClock* clock);
};

// The real clock; the zone comes from the process's TZ rules (so a test can set TZ).
class SystemClock : public DeviceClock {
public:
    std::int64_t UtcNowTicks() const override;
    std::int64_t LocalOffsetTicks(std::int64_t utcTicks) const override;
};

// Stands still until told otherwise. The zone is the TZ rules unless a fixed offset is set.
class ManualClock : public DeviceClock {
public:
    explicit ManualClock(std::int64_t utcTicks = kUnixEpochTicks + 1'767'225'600LL * kTicksPerSecond)
        : _now(utcTicks) {}
    std::int64_t UtcNowTicks() const override { return _now; }
    std::int64_t LocalOffsetTicks(std::int64_t utcTicks) const override;

    void SetUtcNowTicks(std::int64_t ticks) { _now = ticks; }
    void AdvanceSeconds(double seconds) { _now += static_cast<std::int64_t>(seconds * kTicksPerSecond); }
    void SetFixedOffsetSeconds(std::int64_t seconds) {
        _fixedOffset = true;
        _offset = seconds * kTicksPerSecond;
    }
    void UseZoneRules() { _fixedOffset = false; }

private:
    std::int64_t _now;
    bool _fixedOffset = false;
    std::int64_t _offset = 0;
};

}  // namespace platform
