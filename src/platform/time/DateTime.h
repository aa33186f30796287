#pragma once
#include <cstdint>
#include <string>

#include "platform/time/DeviceClock.h"

namespace platform {

// A length of time in 100-ns ticks.
struct TimeSpan {
    std::int64_t ticks = 0;

    static TimeSpan FromSeconds(double s) { return {static_cast<std::int64_t>(s * kTicksPerSecond)}; }
    static TimeSpan FromMinutes(double m) { return FromSeconds(m * 60.0); }
    static TimeSpan FromHours(double h) { return FromSeconds(h * 3600.0); }
    double TotalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }
    double TotalMinutes() const { return TotalSeconds() / 60.0; }
    double TotalHours() const { return TotalSeconds() / 3600.0; }
    double TotalDays() const { return TotalSeconds() / 86400.0; }
    // The parts of the span, truncated towards zero like a clock shows them.
    int Days() const { return static_cast<int>(ticks / kTicksPerDay); }
    int Hours() const { return static_cast<int>(ticks / (3600 * kTicksPerSecond) % 24); }
    int Minutes() const { return static_cast<int>(ticks / (60 * kTicksPerSecond) % 60); }
    int Seconds() const { return static_cast<int>(ticks / kTicksPerSecond % 60); }

    friend TimeSpan operator+(TimeSpan a, TimeSpan b) { return {a.ticks + b.ticks}; }
    friend TimeSpan operator-(TimeSpan a, TimeSpan b) { return {a.ticks - b.ticks}; }
    friend auto operator<=>(TimeSpan a, TimeSpan b) = default;
};

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

// A moment: ticks since 0001-01-01 00:00 with a kind. Differences and comparisons use the
// ticks alone, whatever the kinds.
class DateTime {
public:
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

    DateTime() = default;
    DateTime(std::int64_t ticks, DateTimeKind kind);
    static DateTime FromParts(int year, int month, int day, int hour, int minute, int second,
                              DateTimeKind kind = DateTimeKind::Unspecified);

    // The device's clock (DeviceClock::Current).
    static DateTime UtcNow();
    static DateTime Now();

    std::int64_t Ticks() const { return _ticks; }
    DateTimeKind Kind() const { return _kind; }
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    // The 64-bit date code of stored moments: ticks in bits 0-61, kind in bits 62-63; a local
    // moment keeps its UTC equivalent and reads back in the device's zone at reading time.
    std::int64_t ToBinary() const;
    // Throws std::out_of_range for a code outside the representable moments.
    static DateTime FromBinary(std::int64_t code);

    // ISO 8601 ("2026-12-26T08:30:00.123456+01:00", "...Z", or without an offset). A text with
    // an offset gives the same instant as local time; without one, the wall time as written,
    // of unspecified kind. Throws std::invalid_argument on text it cannot read.
    static DateTime Parse(const std::string& text);

    DateTime AddTicks(std::int64_t ticks) const;
    DateTime AddSeconds(double seconds) const { return AddTicks(TimeSpan::FromSeconds(seconds).ticks); }
    DateTime Add(TimeSpan span) const { return AddTicks(span.ticks); }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(_ticks / (3600 * kTicksPerSecond) % 24); }
    int Minute() const { return static_cast<int>(_ticks / (60 * kTicksPerSecond) % 60); }
    int Second() const { return static_cast<int>(_ticks / kTicksPerSecond % 60); }
    // "yyyy-MM-ddTHH:mm:ss", for logs.
    std::string ToIsoString() const;

    friend TimeSpan operator-(const DateTime& a, const DateTime& b) { return {a._ticks - b._ticks}; }
    friend DateTime operator+(const DateTime& a, TimeSpan b) { return a.AddTicks(b.ticks); }
    friend bool operator==(const DateTime& a, const DateTime& b) { return a._ticks == b._ticks; }
    friend auto operator<=>(const DateTime& a, const DateTime& b) { return a._ticks <=> b._ticks; }

private:
    void Civil(int& year, int& month, int& day) const;

    std::int64_t _ticks = 0;
    DateTimeKind _kind = DateTimeKind::Unspecified;
};

}  // namespace platform
