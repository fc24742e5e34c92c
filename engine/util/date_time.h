#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/util/enum_names.h"
#include "engine/util/result.h"

namespace engine {

enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

constexpr auto EnumNames(DateTimeKind) {
    return std::to_array<EnumName<DateTimeKind>>({{DateTimeKind::Unspecified, "Unspecified"},
                                                  {DateTimeKind::Utc, "Utc"},
                                                  {DateTimeKind::Local, "Local"}});
}

enum class DayOfWeek : std::uint8_t {
    Sunday = 0,
    Monday,
    Tuesday,
    Wednesday,
    Thursday,
    Friday,
    Saturday
};

// A calendar date and time of day in ticks of 100 ns since 0001-01-01T00:00:00, with a kind.
// A local time carries the offset from UTC it was taken at (fixed: no time-zone rules), so it
// always names one instant. An unspecified time is taken as UTC wherever an instant is needed.
//
// Equality is exact (ticks, kind and offset); ordering is by instant, then kind, then offset,
// so times of one kind compare as expected and the order agrees with equality.
// Out-of-range values (before year 1, after year 9999) throw std::out_of_range.
class DateTime {
public:
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
    static constexpr std::int64_t kMaxTicks = 3'652'059 * kTicksPerDay - 1;  // 9999-12-31 end
    static constexpr int kMaxOffsetMinutes = 14 * 60;

    constexpr DateTime() = default;

    // Throws std::out_of_range for an impossible date or time, or an offset beyond ±14:00.
    // The offset is kept only for local times.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateTimeKind kind = DateTimeKind::Unspecified, int utcOffsetMinutes = 0);

    static DateTime FromTicks(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified,
                              int utcOffsetMinutes = 0);
    static DateTime Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    // The clock's instant as a UTC time (sub-tick precision is dropped).
    static DateTime FromSystemClock(std::chrono::system_clock::time_point time);
    std::chrono::system_clock::time_point ToSystemClock() const;
    // The machine's current offset from UTC at the instant `time`, in minutes.
    static int SystemUtcOffsetMinutes(const DateTime& time);

    // ISO 8601: yyyy-MM-ddTHH:mm:ss, optional fraction of 1 to 7 digits, then "Z" (UTC),
    // "+hh:mm"/"-hh:mm" (local with that offset) or nothing (unspecified).
    static Result<DateTime> Parse(std::string_view text);
    // The same form; fraction only when non-zero, trailing zeros dropped.
    std::string ToString() const;

    std::int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    int UtcOffsetMinutes() const { return offsetMinutes_; }
    // Ticks of the instant in UTC (an unspecified time is taken as UTC).
    std::int64_t UtcTicks() const { return ticks_ - offsetMinutes_ * kTicksPerMinute; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    std::int64_t TimeOfDayTicks() const { return ticks_ % kTicksPerDay; }
    engine::DayOfWeek DayOfWeek() const;
    int DayOfYear() const;
    // Midnight of the same day, same kind and offset.
    DateTime Date() const;

    DateTime AddTicks(std::int64_t ticks) const;
    // Rounded to the nearest tick.
    DateTime AddSeconds(double seconds) const;
    DateTime AddDays(double days) const;
    // Seconds from `earlier` to this time, between instants.
    double SecondsSince(const DateTime& earlier) const;

    // The same instant as UTC; an unspecified time is relabelled as UTC.
    DateTime ToUtc() const;
    // The same instant as local time at `utcOffsetMinutes`.
    DateTime ToLocal(int utcOffsetMinutes) const;
    // Same clock reading, other kind (the offset applies to Local only).
    DateTime WithKind(DateTimeKind kind, int utcOffsetMinutes = 0) const;

    static bool IsLeapYear(int year);
    // Throws std::out_of_range for a month outside 1..12 or a year outside 1..9999.
    static int DaysInMonth(int year, int month);

    friend bool operator==(const DateTime&, const DateTime&) = default;
    friend std::strong_ordering operator<=>(const DateTime& a, const DateTime& b);

private:
    constexpr DateTime(std::int64_t ticks, DateTimeKind kind, std::int16_t offset)
        : ticks_(ticks), kind_(kind), offsetMinutes_(offset) {}

    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
    std::int16_t offsetMinutes_ = 0;
};

}  // namespace engine
