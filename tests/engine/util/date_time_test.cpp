/*
 * Fixes the behaviour of engine::DateTime, a time made of a tick count, a kind and an offset from
 * UTC in minutes. The tests go from text to value and back, then through calendar parts,
 * arithmetic, conversion between UTC and local time, and the system clock. Parse reports bad text
 * through its result, while the constructor and the arithmetic throw std::out_of_range. Ordering
 * goes by the instant, but equality also looks at the kind.
 */
#include "engine/util/date_time.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using engine::DateTime;
using engine::DateTimeKind;

TEST(DateTime, TextRoundTripsEveryKindAndFractionLength) {
    struct Case {
        const char* text;
        DateTimeKind kind;
        int offset;
    };
    // The suffix selects the kind: none is Unspecified, Z is Utc, and a signed offset is Local,
    // even when it is +00:00. Offsets are in minutes, so -05:30 gives -(5 * 60 + 30) = -330.
    // Fractions in this table must not end in zero, because ToString drops trailing zeros and the
    // text would not come back unchanged.
    const Case cases[] = {
        {"0001-01-01T00:00:00", DateTimeKind::Unspecified, 0},
        {"2024-02-29T23:59:59Z", DateTimeKind::Utc, 0},
        {"2024-02-29T23:59:59.1Z", DateTimeKind::Utc, 0},
        {"2024-02-29T23:59:59.12Z", DateTimeKind::Utc, 0},
        {"2024-02-29T23:59:59.123Z", DateTimeKind::Utc, 0},
        {"2024-02-29T23:59:59.1234Z", DateTimeKind::Utc, 0},
        {"2024-02-29T23:59:59.12345Z", DateTimeKind::Utc, 0},
        {"2024-02-29T23:59:59.123456Z", DateTimeKind::Utc, 0},
        {"2024-02-29T23:59:59.1234567Z", DateTimeKind::Utc, 0},
        {"2024-02-29T23:59:59.0000001", DateTimeKind::Unspecified, 0},
        {"2019-07-04T08:30:00.5+09:00", DateTimeKind::Local, 540},
        {"2019-07-04T08:30:00-05:30", DateTimeKind::Local, -330},
        {"2019-07-04T08:30:00+00:00", DateTimeKind::Local, 0},
        {"9999-12-31T23:59:59.9999999Z", DateTimeKind::Utc, 0},
    };
    for (const Case& c : cases) {
        const auto parsed = DateTime::Parse(c.text);
        ASSERT_TRUE(parsed) << c.text << ": " << parsed.error();
        EXPECT_EQ(parsed->ToString(), c.text);
        EXPECT_EQ(parsed->Kind(), c.kind) << c.text;
        EXPECT_EQ(parsed->UtcOffsetMinutes(), c.offset) << c.text;
    }
    EXPECT_EQ(DateTime().ToString(), "0001-01-01T00:00:00");
    EXPECT_EQ(DateTime::Parse("2020-01-01T00:00:00.1000000Z")->ToString(),
              "2020-01-01T00:00:00.1Z");
    // The remainder strips the whole seconds. Half a second is 5,000,000 ticks, so one tick is 100
    // nanoseconds, which is why seven fraction digits are the limit.
    EXPECT_EQ(DateTime::Parse("2020-01-01T00:00:00.50Z")->Ticks() % DateTime::kTicksPerSecond,
              5'000'000);
}

TEST(DateTime, ParseErrorsQuoteTheText) {
    // Each text breaks one rule, such as 29 February in a year that is not a leap year, an eighth
    // fraction digit, an offset without its colon, or a sign where a digit of the year belongs.
    const char* bad[] = {
        "",
        "2020-01-01",
        "2020-01-01 00:00:00",
        "2020-13-01T00:00:00",
        "2021-02-29T00:00:00",
        "2020-01-01T24:00:00",
        "2020-01-01T00:60:00",
        "0000-01-01T00:00:00",
        "2020-01-01T00:00:00.",
        "2020-01-01T00:00:00.12345678Z",
        "2020-01-01T00:00:00+0900",
        "2020-01-01T00:00:00+15:00",
        "2020-01-01T00:00:00Zjunk",
        "2020-1-01T00:00:00",
        "+020-01-01T00:00:00",
    };
    for (const char* text : bad) {
        const auto parsed = DateTime::Parse(text);
        // Stops here on a wrongly accepted text, since error() may only be read when there is no
        // value.
        ASSERT_FALSE(parsed) << text;
        EXPECT_NE(parsed.error().find(std::string("\"") + text + "\""), std::string::npos)
            << parsed.error();
    }
}

TEST(DateTime, CalendarParts) {
    // The fraction is added afterwards because the parts passed to Utc stop at whole seconds.
    const DateTime leap = DateTime::Utc(2024, 2, 29, 13, 45, 30).AddSeconds(0.123);
    EXPECT_EQ(leap.Year(), 2024);
    EXPECT_EQ(leap.Month(), 2);
    EXPECT_EQ(leap.Day(), 29);
    EXPECT_EQ(leap.Hour(), 13);
    EXPECT_EQ(leap.Minute(), 45);
    EXPECT_EQ(leap.Second(), 30);
    EXPECT_EQ(leap.Millisecond(), 123);
    // 31 days of January plus 29 of February.
    EXPECT_EQ(leap.DayOfYear(), 60);
    EXPECT_EQ(leap.DayOfWeek(), engine::DayOfWeek::Thursday);
    EXPECT_EQ(DateTime().DayOfWeek(), engine::DayOfWeek::Monday);
    EXPECT_EQ(DateTime(1970, 1, 1).DayOfWeek(), engine::DayOfWeek::Thursday);
    EXPECT_EQ(DateTime(9999, 12, 31).DayOfWeek(), engine::DayOfWeek::Friday);
    EXPECT_EQ(leap.Date(), DateTime::Utc(2024, 2, 29));

    // Date() cuts at midnight of the local clock and keeps the offset. Cutting the UTC time
    // (14:00) instead would give 09:00 local.
    const DateTime local(2023, 12, 31, 23, 0, 0, DateTimeKind::Local, 540);
    EXPECT_EQ(local.Date().ToString(), "2023-12-31T00:00:00+09:00");

    struct Month {
        int year;
        int month;
        int days;
    };
    // Century years are leap years only when divisible by 400, hence 28 days for 1900 and 29 for
    // 2000.
    for (const Month m : {Month{2023, 2, 28}, Month{2024, 2, 29}, Month{1900, 2, 28},
                          Month{2000, 2, 29}, Month{2023, 4, 30}, Month{2023, 12, 31}}) {
        EXPECT_EQ(DateTime::DaysInMonth(m.year, m.month), m.days) << m.year << "-" << m.month;
    }
    EXPECT_THROW((void)DateTime::DaysInMonth(2023, 13), std::out_of_range);
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
}

TEST(DateTime, ArithmeticAndDifferences) {
    const DateTime start = DateTime::Utc(2023, 12, 31, 23, 55, 0);
    const DateTime later = start.AddSeconds(600);
    EXPECT_EQ(later.ToString(), "2024-01-01T00:05:00Z");
    EXPECT_DOUBLE_EQ(later.SecondsSince(start), 600.0);
    EXPECT_DOUBLE_EQ(start.SecondsSince(later), -600.0);
    EXPECT_EQ(start.AddSeconds(0.5).AddSeconds(-0.5), start);
    EXPECT_EQ(start.AddDays(-365).ToString(), "2022-12-31T23:55:00Z");
    // 1e-7 seconds is exactly one tick, the smallest step that can be stored.
    EXPECT_EQ(start.AddSeconds(1e-7).Ticks() - start.Ticks(), 1);
    // Results before year 1 or after year 9999 throw. The last case is far beyond a 64-bit tick
    // count, so it must be refused rather than overflow.
    EXPECT_THROW((void)DateTime().AddSeconds(-1), std::out_of_range);
    EXPECT_THROW((void)DateTime(9999, 12, 31, 23, 59, 59).AddSeconds(1), std::out_of_range);
    EXPECT_THROW((void)start.AddSeconds(1e300), std::out_of_range);
}

TEST(DateTime, UtcAndLocalNameTheSameInstant) {
    const DateTime utc = DateTime::Utc(2020, 1, 1);
    const DateTime tokyo = utc.ToLocal(9 * 60);
    EXPECT_EQ(tokyo.ToString(), "2020-01-01T09:00:00+09:00");
    EXPECT_EQ(tokyo.ToUtc(), utc);
    EXPECT_EQ(utc.ToLocal(-5 * 60).ToString(), "2019-12-31T19:00:00-05:00");
    EXPECT_DOUBLE_EQ(tokyo.SecondsSince(utc), 0.0);
    // Same instant but not the same value: the kind is part of a saved time.
    EXPECT_NE(tokyo, utc);
    EXPECT_LT(utc, tokyo.AddSeconds(1));
    EXPECT_GT(utc, tokyo.AddSeconds(-1));
    // 18:00 at +09:00 is 09:00 UTC, one hour after the left side, although the clock readings
    // differ by ten.
    EXPECT_LT(DateTime::Utc(2020, 1, 1, 8),
              DateTime(2020, 1, 1, 18, 0, 0, DateTimeKind::Local, 540));
    // WithKind relabels the same clock reading and shifts nothing.
    EXPECT_EQ(utc.WithKind(DateTimeKind::Unspecified).ToString(), "2020-01-01T00:00:00");
    // ToUtc takes an Unspecified time as already being UTC.
    EXPECT_EQ(DateTime(2020, 1, 1).ToUtc(), utc);
}

TEST(DateTime, SystemClockConversions) {
    const auto epoch = std::chrono::system_clock::time_point{};
    EXPECT_EQ(DateTime::FromSystemClock(epoch).ToString(), "1970-01-01T00:00:00Z");
    // Five microseconds are 50 ticks, so the way back to the system clock loses nothing.
    const auto instant = epoch + std::chrono::seconds(1'700'000'000) + std::chrono::microseconds(5);
    const DateTime time = DateTime::FromSystemClock(instant);
    EXPECT_EQ(time.ToString(), "2023-11-14T22:13:20.000005Z");
    EXPECT_EQ(time.ToSystemClock(), instant);
    EXPECT_EQ(time.ToLocal(120).ToSystemClock(), instant);
}

}  // namespace
