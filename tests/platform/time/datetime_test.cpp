/*
 * Checks two ways a DateTime is turned into and out of another form: the 64-bit code of ToBinary
 * and FromBinary, and the text read by Parse. The code keeps the ticks in its low 62 bits and the
 * kind in the top two. Local moments are stored as UTC, so tests write a code in one time zone and
 * read it in another by changing TZ. The fixture puts the old TZ back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::kTicksPerSecond;

constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
constexpr std::uint64_t kUtcBit = 1ULL << 62;
// This is the sign bit of the signed code, which is why codes of local moments come out negative.
// With neither kind bit set the moment is Unspecified.
constexpr std::uint64_t kLocalBit = 1ULL << 63;

// The device's zone for the length of a test (the system clock follows TZ).
class DateCodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied into a string because later setenv calls may invalidate the pointer from getenv.
        // The optional stays empty if TZ was unset, so TearDown unsets it again and does not set
        // it to an empty text.
        if (const char* tz = std::getenv("TZ")) saved = tz;
        platform::DeviceClock::SetCurrent(nullptr);
    }
    void TearDown() override {
        if (saved) {
            setenv("TZ", saved->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    // In POSIX zone texts such as those used below the sign is reversed: "UTC-1" lies one hour
    // east of UTC and "UTC+5" five hours west. tzset makes the C library take up the new value.
    static void Zone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }

    std::optional<std::string> saved;
};

TEST_F(DateCodeTest, UtcAndUnspecifiedMomentsKeepTheirTicksAndKind) {
    Zone("Europe/Berlin");
    // Moments that any zone conversion would spoil: the first and last tick, where an offset
    // leaves the range, and 02:30 on 29 March 2026, which Berlin's clocks skip when summer time
    // starts.
    const DateTime moments[] = {
        DateTime(0, DateTimeKind::Utc),
        DateTime::FromParts(2026, 12, 26, 7, 30, 0, DateTimeKind::Utc).AddTicks(1234567),
        DateTime(DateTime::kMaxTicks, DateTimeKind::Utc),
        DateTime::FromParts(2026, 3, 29, 2, 30, 0, DateTimeKind::Unspecified),
    };
    for (const DateTime& m : moments) {
        const std::int64_t code = m.ToBinary();
        const std::uint64_t kindBits = m.Kind() == DateTimeKind::Utc ? kUtcBit : 0;
        EXPECT_EQ(static_cast<std::uint64_t>(code), static_cast<std::uint64_t>(m.Ticks()) | kindBits);
        // Decoding in another zone would show up as shifted ticks if the offset were applied to
        // these kinds.
        Zone("America/New_York");
        const DateTime back = DateTime::FromBinary(code);
        Zone("Europe/Berlin");
        EXPECT_EQ(back.Ticks(), m.Ticks());
        EXPECT_EQ(back.Kind(), m.Kind());
    }
}

TEST_F(DateCodeTest, ALocalMomentReadsBackAsTheSameInstantInTheReadersZone) {
    struct Case {
        DateTime berlin;
        DateTime utc;
        DateTime newYork;
    };
    const Case cases[] = {
        // Summer: +2 and -4.
        {DateTime::FromParts(2026, 7, 1, 12, 0, 0, DateTimeKind::Local),
         DateTime::FromParts(2026, 7, 1, 10, 0, 0, DateTimeKind::Utc),
         DateTime::FromParts(2026, 7, 1, 6, 0, 0, DateTimeKind::Local)},
        // Winter: +1 and -5, across midnight.
        {DateTime::FromParts(2026, 1, 15, 3, 0, 0, DateTimeKind::Local),
         DateTime::FromParts(2026, 1, 15, 2, 0, 0, DateTimeKind::Utc),
         DateTime::FromParts(2026, 1, 14, 21, 0, 0, DateTimeKind::Local)},
    };
    // In the summer case 12:00 in Berlin is stored as 10:00 UTC and read in New York as 06:00.
    for (const Case& c : cases) {
        Zone("Europe/Berlin");
        const std::int64_t code = c.berlin.ToBinary();
        EXPECT_LT(code, 0);
        EXPECT_EQ(static_cast<std::uint64_t>(code), static_cast<std::uint64_t>(c.utc.Ticks()) | kLocalBit)
            << "the tick field holds the UTC equivalent";
        EXPECT_EQ(DateTime::FromBinary(code).Ticks(), c.berlin.Ticks()) << "same zone: unchanged";

        Zone("America/New_York");
        const DateTime read = DateTime::FromBinary(code);
        EXPECT_EQ(read.Kind(), DateTimeKind::Local);
        EXPECT_EQ(read.ToIsoString(), c.newYork.ToIsoString());
        EXPECT_EQ(read.ToUniversalTime().Ticks(), c.utc.Ticks());
    }
}

TEST_F(DateCodeTest, ALocalMomentBeforeItsZonesOffsetWrapsTheTickField) {
    // Half past midnight on the first day of year 1, one hour east of UTC: its UTC equivalent
    // is before the first tick, so 2^62 is added to it.
    Zone("UTC-1");
    const DateTime early(30 * kTicksPerMinute, DateTimeKind::Local);
    const std::int64_t code = early.ToBinary();
    const std::uint64_t field = (1ULL << 62) - 30 * kTicksPerMinute;
    EXPECT_EQ(static_cast<std::uint64_t>(code), field | kLocalBit);
    // Undoing the wrap gives minus 30 minutes, and the zone's one hour brings it back to 00:30.
    EXPECT_EQ(DateTime::FromBinary(code).Ticks(), early.Ticks());

    // Read five hours west of UTC the sum is negative again, and a day is added.
    Zone("UTC+5");
    const DateTime west = DateTime::FromBinary(code);
    EXPECT_EQ(west.Kind(), DateTimeKind::Local);
    // Minus 30 minutes and minus 5 hours make -5:30, and the added day turns that into 18:30.
    EXPECT_EQ(west.Ticks(), 24 * kTicksPerHour - 5 * kTicksPerHour - 30 * kTicksPerMinute);
}

TEST_F(DateCodeTest, ACodeOutsideTheRepresentableMomentsThrows) {
    Zone("UTC");
    // One tick past the last moment is refused with the Utc bit and, below, with no kind bit.
    EXPECT_THROW(DateTime::FromBinary(static_cast<std::int64_t>(kUtcBit | (DateTime::kMaxTicks + 1))),
                 std::out_of_range);
    EXPECT_THROW(DateTime::FromBinary(DateTime::kMaxTicks + 1), std::out_of_range);
    Zone("UTC-14");
    // The tick field itself is in range here; adding the zone's fourteen hours carries the local
    // time past the end.
    const std::int64_t lastLocal =
        static_cast<std::int64_t>(kLocalBit | static_cast<std::uint64_t>(DateTime::kMaxTicks));
    EXPECT_THROW(DateTime::FromBinary(lastLocal), std::out_of_range) << "pushed past the last moment";
}

TEST_F(DateCodeTest, ParseGivesTheInstantOfAnOffsetTextAsLocalTime) {
    Zone("America/New_York");
    // 08:30 at +01:00 is 07:30 UTC, which is 02:30 in New York in December. Six fraction digits
    // are read as .1234560, that is 1,234,560 ticks of 100 ns.
    const DateTime parsed = DateTime::Parse("2026-12-26T08:30:00.123456+01:00");
    EXPECT_EQ(parsed.Kind(), DateTimeKind::Local);
    const DateTime utc = DateTime::FromParts(2026, 12, 26, 7, 30, 0, DateTimeKind::Utc).AddTicks(1'234'560);
    EXPECT_EQ(parsed.ToUniversalTime().Ticks(), utc.Ticks());
    EXPECT_EQ(parsed.ToIsoString(), "2026-12-26T02:30:00");

    EXPECT_EQ(DateTime::Parse("2026-12-26T07:30:00.1234560Z").ToUniversalTime().Ticks(), utc.Ticks());
    // Without an offset or Z there is no instant to convert, so the clock time stays as written.
    const DateTime wall = DateTime::Parse("2026-12-26T08:30:00");
    EXPECT_EQ(wall.Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(wall.ToIsoString(), "2026-12-26T08:30:00");
}

TEST_F(DateCodeTest, ParseRefusesTextItCannotRead) {
    // Covers missing and misordered parts, month 13, hour 25, a 15-hour offset, a fraction without
    // digits, trailing characters, days the month lacks and year 0. 29 February fails for 2025 and
    // passes for the leap year 2024.
    for (const char* text : {"", "2026", "26-12-2026", "2026-12-26X", "2026-13-01T00:00:00Z", "2026-12-26T25:00:00Z",
                             "2026-12-26T08:30:00+15:00", "2026-12-26T08:30:00.Z", "2026-12-26T08:30:00Zjunk",
                             "2026-02-30T00:00:00Z", "2025-02-29", "0000-01-01"})
        EXPECT_THROW(DateTime::Parse(text), std::invalid_argument) << '"' << text << '"';
    EXPECT_NO_THROW(DateTime::Parse("2024-02-29T23:59:59Z"));
}

}  // namespace
