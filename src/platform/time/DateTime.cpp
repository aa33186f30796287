/*
 * Keeps a date and time as a count of 100-nanosecond ticks since 0001-01-01, together with a kind
 * that says whether it is UTC, local or unspecified. Calendar parts are turned into ticks on the
 * way in and worked out again from the day number on the way out. Conversions between local time
 * and UTC ask the DeviceClock for the zone's offset, and so do the binary code for local values
 * and the parsing of text with an offset.
 */
#include "platform/time/DateTime.h"

#include <cctype>
#include <cstdio>
#include <stdexcept>

namespace platform {

namespace {
// In the binary code the low 62 bits hold the ticks and the top two the kind: 01 is UTC, 00
// unspecified, and a set top bit means local. kTicksCeiling is 2^62, one more than the largest
// value the ticks can take there.
constexpr std::uint64_t kLocalMask = 0x8000000000000000ULL;
constexpr std::uint64_t kKindMask = 0xC000000000000000ULL;
constexpr std::int64_t kTicksMask = 0x3FFFFFFFFFFFFFFFLL;
constexpr std::int64_t kTicksCeiling = 0x4000000000000000LL;

// Days since 0001-01-01 for a proleptic Gregorian date.
std::int64_t DaysFromCivil(int y, int m, int d) {
    // Days before the first of each month in a common year. `m` indexes the table unchecked, so it
    // must be 1 to 12.
    static const int before[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    std::int64_t yy = y - 1;
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // For 1970-01-01, yy is 1969 and the sum is 718685 + 492 - 19 + 4 + 0 + 1 - 1 = 719162.
    return yy * 365 + yy / 4 - yy / 100 + yy / 400 + before[m - 1] + (leap && m > 2 ? 1 : 0) + d - 1;
}

int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

std::int64_t OffsetAtUtc(std::int64_t utcTicks) {
    // Subtracting a guessed offset near either end of the range can leave it, so the clock is
    // asked about the nearest valid moment.
    if (utcTicks < 0) utcTicks = 0;
    if (utcTicks > DateTime::kMaxTicks) utcTicks = DateTime::kMaxTicks;
    return DeviceClock::Current().LocalOffsetTicks(utcTicks);
}

// The zone's offset for a local wall time: the offset at the UTC moment it most likely is.
std::int64_t OffsetAtLocal(std::int64_t localTicks) {
    // The first lookup reads the wall time as if it were UTC; the second corrects it near a clock
    // change. If a zone goes from -5 h to -4 h at 07:00 UTC, wall time 03:30 first gives -5 h,
    // hence 08:30 UTC, where the offset is -4 h.
    std::int64_t guess = OffsetAtUtc(localTicks);
    return OffsetAtUtc(localTicks - guess);
}
}  // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : _ticks(ticks), _kind(kind) {
    // Every value built from ticks passes here, so AddTicks throws as well when its result leaves
    // the range.
    if (ticks < 0 || ticks > kMaxTicks) throw std::out_of_range("date-time ticks out of range");
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) {
    // The month is tested before DaysInMonth uses it as an index. A leap second, written as 60, is
    // refused.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        throw std::out_of_range("date-time part out of range");
    std::int64_t days = DaysFromCivil(year, month, day);
    return DateTime(days * kTicksPerDay + (hour * 3600LL + minute * 60LL + second) * kTicksPerSecond, kind);
}

DateTime DateTime::UtcNow() { return DateTime(DeviceClock::Current().UtcNowTicks(), DateTimeKind::Utc); }

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

DateTime DateTime::ToLocalTime() const {
    // Anything not local is read as UTC here, while ToUniversalTime reads anything not UTC as
    // local; an unspecified value therefore converts either way.
    if (_kind == DateTimeKind::Local) return *this;
    std::int64_t t = _ticks + OffsetAtUtc(_ticks);
    // Near the ends of the range the result is held at the limit, where the constructor would
    // otherwise throw.
    if (t < 0) t = 0;
    if (t > kMaxTicks) t = kMaxTicks;
    return DateTime(t, DateTimeKind::Local);
}

DateTime DateTime::ToUniversalTime() const {
    if (_kind == DateTimeKind::Utc) return *this;
    std::int64_t t = _ticks - OffsetAtLocal(_ticks);
    if (t < 0) t = 0;
    if (t > kMaxTicks) t = kMaxTicks;
    return DateTime(t, DateTimeKind::Utc);
}

std::int64_t DateTime::ToBinary() const {
    if (_kind == DateTimeKind::Local) {
        // A local value is stored as its UTC moment, so reading the code in another zone gives
        // that zone's wall time.
        std::int64_t ticks = _ticks - OffsetAtLocal(_ticks);
        // Midnight of 0001-01-01 at +2 h lies two hours before tick 0. Adding 2^62 makes it
        // positive and leaves the two top bits free.
        if (ticks < 0) ticks += kTicksCeiling;
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) | kLocalMask);
    }
    std::uint64_t kindBits = _kind == DateTimeKind::Utc ? 0x4000000000000000ULL : 0;
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(_ticks) | kindBits);
}

DateTime DateTime::FromBinary(std::int64_t code) {
    auto bits = static_cast<std::uint64_t>(code);
    if (bits & kLocalMask) {
        std::int64_t ticks = code & kTicksMask;
        // Undoes the wrap of ToBinary: dates up to the year 9999 stay far below 2^62, so a value
        // within a day of it was negative.
        if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
        ticks += OffsetAtUtc(ticks);
        // Still negative when the offset here is smaller than the one it was written with: -2 h
        // read at offset 0 becomes 22:00 on the first day.
        if (ticks < 0) ticks += kTicksPerDay;
        if (ticks < 0 || ticks > kMaxTicks) throw std::out_of_range("date code out of range");
        return DateTime(ticks, DateTimeKind::Local);
    }
    std::int64_t ticks = code & kTicksMask;
    // 62 bits can hold more than the last valid date, so the range is checked here too.
    if (ticks > kMaxTicks) throw std::out_of_range("date code out of range");
    DateTimeKind kind = (bits & kKindMask) == 0x4000000000000000ULL ? DateTimeKind::Utc : DateTimeKind::Unspecified;
    return DateTime(ticks, kind);
}

DateTime DateTime::AddTicks(std::int64_t ticks) const { return DateTime(_ticks + ticks, _kind); }

void DateTime::Civil(int& year, int& month, int& day) const {
    // Howard Hinnant's days-to-civil, shifted from the Unix epoch to year 1.
    std::int64_t z = _ticks / kTicksPerDay - DaysFromCivil(1970, 1, 1) + 719468;
    // Years are counted from March, which puts the leap day last, in eras of 400 years or 146097
    // days. Day 0 gives z = 306, era 0, yoe 0, doy 306 and mp 10, which comes out as 1 January of
    // year 1.
    std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    std::int64_t doe = z - era * 146097;
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t y = yoe + era * 400;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Five months from March on have 153 days, which gives the month, with 0 for March, without a
    // table.
    std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the year that began the March before, so they need one more.
    year = static_cast<int>(y + (month <= 2));
}

int DateTime::Year() const {
    int y, m, d;
    Civil(y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    Civil(y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    Civil(y, m, d);
    return d;
}

// Fractions of a second and the kind are left out, so parsing the text again does not bring them
// back.
std::string DateTime::ToIsoString() const {
    int y, m, d;
    Civil(y, m, d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", y, m, d, Hour(), Minute(), Second());
    return buf;
}

// Reads a date, optionally followed by a time, seconds, a fraction and then Z or an offset. The
// helpers share the position `i`, and whatever cannot be read ends in std::invalid_argument.
DateTime DateTime::Parse(const std::string& text) {
    std::size_t i = 0;
    auto fail = [&]() -> DateTime { throw std::invalid_argument("cannot read date-time '" + text + "'"); };
    auto digits = [&](int count) -> int {
        int v = 0;
        for (int k = 0; k < count; ++k) {
            if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) fail();
            v = v * 10 + (text[i++] - '0');
        }
        return v;
    };
    auto expect = [&](char c) {
        if (i >= text.size() || text[i] != c) fail();
        ++i;
    };
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    int year = digits(4);
    expect('-');
    int month = digits(2);
    expect('-');
    int day = digits(2);
    int hour = 0, minute = 0, second = 0;
    std::int64_t fraction = 0;
    if (i < text.size() && (text[i] == 'T' || text[i] == ' ')) {
        ++i;
        hour = digits(2);
        expect(':');
        minute = digits(2);
        if (i < text.size() && text[i] == ':') {
            ++i;
            second = digits(2);
            if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
                ++i;
                std::int64_t scale = 1'000'000;  // ticks per tenth of a second
                bool any = false;
                while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
                    // ".25" gives 2 * 1,000,000 + 5 * 100,000 = 2,500,000 ticks. After seven
                    // digits the scale is 0, and further digits are read but add nothing.
                    if (scale > 0) fraction += (text[i] - '0') * scale;
                    scale /= 10;
                    ++i;
                    any = true;
                }
                if (!any) fail();
            }
        }
    }
    bool hasOffset = false;
    std::int64_t offset = 0;
    if (i < text.size() && (text[i] == 'Z' || text[i] == 'z')) {
        hasOffset = true;
        ++i;
    } else if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        int sign = text[i++] == '-' ? -1 : 1;
        int oh = digits(2);
        int om = 0;
        // The colon and the minutes are optional: +02, +0200 and +02:00 mean the same.
        if (i < text.size() && text[i] == ':') ++i;
        if (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) om = digits(2);
        if (oh > 14 || om > 59) fail();
        hasOffset = true;
        offset = sign * (oh * 3600LL + om * 60LL) * kTicksPerSecond;
    }
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i != text.size()) fail();
    DateTime wall;
    try {
        // FromParts rejects parts such as month 13 with out_of_range, which is turned into the
        // same error as unreadable text.
        wall = FromParts(year, month, day, hour, minute, second).AddTicks(fraction);
    } catch (const std::out_of_range&) {
        fail();
    }
    if (!hasOffset) return wall;
    // The offset is how far the wall time is ahead of UTC: 12:00+02:00 is 10:00 UTC, returned in
    // the device's local time.
    std::int64_t utc = wall._ticks - offset;
    if (utc < 0 || utc > kMaxTicks) fail();
    return DateTime(utc, DateTimeKind::Utc).ToLocalTime();
}

}  // namespace platform
