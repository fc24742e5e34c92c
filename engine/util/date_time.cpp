/*
 * Converts between calendar dates and a count of 100-nanosecond ticks from 0001-01-01, and parses,
 * prints, shifts and compares times on that count. ticks_ holds the clock reading as written; a
 * Local value keeps its UTC offset beside it. Calendar getters and ToString use ticks_ directly,
 * while comparison, differences and conversions go through UtcTicks(). DaysFromCivil and
 * CivilFromDays are inverses and carry the calendar rules. Range checks sit where values enter, so
 * the getters do without them.
 */
#include "engine/util/date_time.h"

#include <cmath>
#include <ctime>
#include <limits>
#include <stdexcept>

namespace engine {
namespace {

constexpr std::int64_t kDaysTo1970 = 719'162;  // 0001-01-01 to 1970-01-01
constexpr std::int64_t kUnixEpochTicks = kDaysTo1970 * DateTime::kTicksPerDay;

// Days since 0001-01-01 of a proleptic Gregorian date (after H. Hinnant's civil algorithms).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the previous year. The leap day then comes last in
    // the year and the month formula needs no leap case.
    y -= m <= 2 ? 1 : 0;
    // An era is 400 years, after which the calendar repeats. The -399 makes the truncating
    // division round down for negative years.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Months count from March as 0, and (153 * m + 2) / 5 is the number of days before a month: 31
    // for April, 61 for May.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era has 146,097 days. The last two terms move day 0 from 0000-03-01 to 0001-01-01: for
    // that date doe is 306, and 306 - 719,468 + 719,162 = 0.
    return era * 146'097 + static_cast<std::int64_t>(doe) - 719'468 + kDaysTo1970;
}

struct Civil {
    int year;
    int month;
    int day;
};

Civil CivilFromDays(std::int64_t days) {
    // Undoes DaysFromCivil step by step, starting again from 0000-03-01.
    const std::int64_t z = days - kDaysTo1970 + 719'468;
    const std::int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
    const auto doe = static_cast<unsigned>(z - era * 146'097);
    // Takes out the leap days before dividing by 365. Day 1460 is the leap day closing year 3:
    // (1460 - 1) / 365 gives 3, where a plain division would give 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36'524 - doe / 146'096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Inverts the month formula: day 30 gives 152 / 153 = 0, March 31, and day 31 gives 157 / 153
    // = 1, April 1.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // Gives January and February back to the following calendar year.
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0);
    return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

// Negative ticks must not get in, because the getters divide and take remainders as if the count
// were never below zero.
void CheckTicks(std::int64_t ticks) {
    if (ticks < 0 || ticks > DateTime::kMaxTicks) {
        throw std::out_of_range("date-time outside the years 1 to 9999 (ticks " +
                                std::to_string(ticks) + ")");
    }
}

// An offset given with Utc or Unspecified is dropped, not rejected, so those kinds carry 0 and
// compare equal on it.
std::int16_t CheckedOffset(DateTimeKind kind, int offsetMinutes) {
    if (kind != DateTimeKind::Local) {
        return 0;
    }
    if (offsetMinutes < -DateTime::kMaxOffsetMinutes ||
        offsetMinutes > DateTime::kMaxOffsetMinutes) {
        throw std::out_of_range("UTC offset of " + std::to_string(offsetMinutes) +
                                " minutes is beyond ±14:00");
    }
    return static_cast<std::int16_t>(offsetMinutes);
}

// Fills from the right with leading zeros, so 7 in width 2 is "07". The value must not be
// negative, the width must be at most 8, and higher digits that do not fit are lost.
void AppendDigits(std::string& out, int value, int width) {
    char buffer[8];
    for (int i = width - 1; i >= 0; --i) {
        buffer[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    out.append(buffer, static_cast<std::size_t>(width));
}

// Reads exactly `width` digits at `pos`; false when they are not all digits.
bool ReadDigits(std::string_view text, std::size_t pos, int width, int& value) {
    // The bounds check lets Parse call this before it knows the text is long enough. On failure
    // `value` may hold part of a number.
    if (pos + static_cast<std::size_t>(width) > text.size()) {
        return false;
    }
    value = 0;
    for (int i = 0; i < width; ++i) {
        const char c = text[pos + static_cast<std::size_t>(i)];
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    return true;
}

Failure ParseFailure(std::string_view text, std::string_view why) {
    return Failure{"invalid date-time \"" + std::string(text) + "\": " + std::string(why)};
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second,
                   DateTimeKind kind, int utcOffsetMinutes) {
    if (month < 1 || month > 12) {
        throw std::out_of_range("month " + std::to_string(month) + " is outside 1 to 12");
    }
    // DaysInMonth throws for a year outside 1 to 9999, so this line is the year check as well.
    if (day < 1 || day > DaysInMonth(year, month)) {
        throw std::out_of_range("day " + std::to_string(day) + " does not exist in " +
                                std::to_string(year) + "-" + std::to_string(month));
    }
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        throw std::out_of_range("time of day " + std::to_string(hour) + ":" +
                                std::to_string(minute) + ":" + std::to_string(second) +
                                " does not exist");
    }
    // The fields go in as the clock shows them; a Local offset is stored beside them and not
    // subtracted.
    ticks_ = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) *
                 kTicksPerDay +
             (hour * 3600LL + minute * 60LL + second) * kTicksPerSecond;
    kind_ = kind;
    offsetMinutes_ = CheckedOffset(kind, utcOffsetMinutes);
}

// `ticks` is the reading in the given kind, so for Local it already includes the offset.
DateTime DateTime::FromTicks(std::int64_t ticks, DateTimeKind kind, int utcOffsetMinutes) {
    CheckTicks(ticks);
    return DateTime(ticks, kind, CheckedOffset(kind, utcOffsetMinutes));
}

DateTime DateTime::Utc(int year, int month, int day, int hour, int minute, int second) {
    return DateTime(year, month, day, hour, minute, second, DateTimeKind::Utc);
}

DateTime DateTime::FromSystemClock(std::chrono::system_clock::time_point time) {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>;
    // Rounds down, not toward zero, so times before 1970 behave like later ones: -150 ns becomes
    // -2 ticks, not -1.
    const auto since = std::chrono::floor<Ticks>(time.time_since_epoch()).count();
    return FromTicks(kUnixEpochTicks + since, DateTimeKind::Utc);
}

std::chrono::system_clock::time_point DateTime::ToSystemClock() const {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>;
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            Ticks(UtcTicks() - kUnixEpochTicks)));
}

int DateTime::SystemUtcOffsetMinutes(const DateTime& time) {
    // Asks for the zone rules at the moment of `time`, not now, so daylight saving follows the
    // date given.
    const std::time_t seconds =
        static_cast<std::time_t>((time.UtcTicks() - kUnixEpochTicks) / kTicksPerSecond);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        return 0;  // beyond what the C library can convert: no zone rules to apply
    }
    // tm_gmtoff is in seconds east of UTC: 7200 gives 120.
    return static_cast<int>(local.tm_gmtoff / 60);
}

Result<DateTime> DateTime::Parse(std::string_view text) {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    // The size test comes right after the first read and before text[4]; short-circuiting keeps
    // the later indexes in bounds.
    if (!ReadDigits(text, 0, 4, year) || text.size() < 19 || text[4] != '-' ||
        !ReadDigits(text, 5, 2, month) || text[7] != '-' || !ReadDigits(text, 8, 2, day) ||
        text[10] != 'T' || !ReadDigits(text, 11, 2, hour) || text[13] != ':' ||
        !ReadDigits(text, 14, 2, minute) || text[16] != ':' || !ReadDigits(text, 17, 2, second)) {
        return ParseFailure(text, "expected yyyy-MM-ddTHH:mm:ss");
    }
    // The constructor and DaysInMonth throw on bad fields, so ranges are tested here first and
    // malformed text comes back as a Failure. Four digits cannot exceed 9999, which leaves only
    // year 0 to refuse.
    if (year < 1) {
        return ParseFailure(text, "year 0000 does not exist");
    }
    if (month < 1 || month > 12) {
        return ParseFailure(text, "month out of range");
    }
    if (day < 1 || day > DaysInMonth(year, month)) {
        return ParseFailure(text, "day out of range for the month");
    }
    // No lower bounds are needed, since ReadDigits accepts no sign.
    if (hour > 23 || minute > 59 || second > 59) {
        return ParseFailure(text, "time of day out of range");
    }
    std::size_t pos = 19;
    std::int64_t fraction = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        int digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // Seven digits reach down to one tick; an eighth is refused rather than rounded away.
            if (++digits > 7) {
                return ParseFailure(text, "more than seven fraction digits");
            }
            fraction = fraction * 10 + (text[pos] - '0');
            ++pos;
        }
        if (digits == 0) {
            return ParseFailure(text, "no digits after the decimal point");
        }
        // Scales the fraction to ticks: ".25" reads as 25 and five more factors of ten make it
        // 2,500,000, a quarter of a second.
        for (; digits < 7; ++digits) {
            fraction *= 10;
        }
    }
    // Text that ends after the time names no zone and stays Unspecified.
    DateTimeKind kind = DateTimeKind::Unspecified;
    int offset = 0;
    if (pos < text.size()) {
        const char sign = text[pos];
        if (sign == 'Z' && pos + 1 == text.size()) {
            kind = DateTimeKind::Utc;
        } else if (sign == '+' || sign == '-') {
            int offsetHours = 0;
            int offsetMinutes = 0;
            // The exact length test makes the offset the end of the text and keeps text[pos + 3]
            // in range.
            if (pos + 6 != text.size() || !ReadDigits(text, pos + 1, 2, offsetHours) ||
                text[pos + 3] != ':' || !ReadDigits(text, pos + 4, 2, offsetMinutes)) {
                return ParseFailure(text, "expected an offset of the form +hh:mm");
            }
            offset = offsetHours * 60 + offsetMinutes;
            // Minutes need their own test, or "+01:75" would pass as 135. The sign is applied
            // afterwards, so one upper limit serves both directions.
            if (offsetMinutes > 59 || offset > kMaxOffsetMinutes) {
                return ParseFailure(text, "offset beyond ±14:00");
            }
            // A numeric offset gives Local even for "+00:00"; 'Z' alone gives Utc.
            kind = DateTimeKind::Local;
            offset = sign == '-' ? -offset : offset;
        } else {
            return ParseFailure(text, "unexpected text after the time");
        }
    }
    DateTime result(year, month, day, hour, minute, second, kind, offset);
    // The constructor takes whole seconds. The fraction is below one second, so adding it cannot
    // carry into the next.
    result.ticks_ += fraction;
    return result;
}

// Writes a form that Parse reads back with the same ticks, kind and offset.
std::string DateTime::ToString() const {
    const Civil civil = CivilFromDays(ticks_ / kTicksPerDay);
    const std::int64_t timeOfDay = ticks_ % kTicksPerDay;
    const auto seconds = static_cast<int>(timeOfDay / kTicksPerSecond);
    auto fraction = static_cast<int>(timeOfDay % kTicksPerSecond);

    std::string out;
    // The longest result has 33 characters: 19 for date and time, 8 for the fraction, 6 for the
    // offset.
    out.reserve(34);
    AppendDigits(out, civil.year, 4);
    out += '-';
    AppendDigits(out, civil.month, 2);
    out += '-';
    AppendDigits(out, civil.day, 2);
    out += 'T';
    AppendDigits(out, seconds / 3600, 2);
    out += ':';
    AppendDigits(out, seconds / 60 % 60, 2);
    out += ':';
    AppendDigits(out, seconds % 60, 2);
    // The zero test also protects the loop, which would never end on 0. Width shrinks with the
    // stripped zeros, so leading ones survive: 500,000 ticks become 5 in width 2, ".05".
    if (fraction != 0) {
        int width = 7;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --width;
        }
        out += '.';
        AppendDigits(out, fraction, width);
    }
    if (kind_ == DateTimeKind::Utc) {
        out += 'Z';
    } else if (kind_ == DateTimeKind::Local) {
        // The sign comes from the whole offset, because its hours may be 0: -30 prints as
        // "-00:30".
        const int offset = offsetMinutes_ < 0 ? -offsetMinutes_ : offsetMinutes_;
        out += offsetMinutes_ < 0 ? '-' : '+';
        AppendDigits(out, offset / 60, 2);
        out += ':';
        AppendDigits(out, offset % 60, 2);
    }
    return out;
}

// Taken from ticks_, so a Local value answers with its own calendar date, not the UTC one.
int DateTime::Year() const {
    return CivilFromDays(ticks_ / kTicksPerDay).year;
}
int DateTime::Month() const {
    return CivilFromDays(ticks_ / kTicksPerDay).month;
}
int DateTime::Day() const {
    return CivilFromDays(ticks_ / kTicksPerDay).day;
}
int DateTime::Hour() const {
    return static_cast<int>(TimeOfDayTicks() / (3600 * kTicksPerSecond));
}
int DateTime::Minute() const {
    return static_cast<int>(TimeOfDayTicks() / kTicksPerMinute % 60);
}
int DateTime::Second() const {
    return static_cast<int>(TimeOfDayTicks() / kTicksPerSecond % 60);
}
int DateTime::Millisecond() const {
    // Cuts off the rest of the millisecond rather than rounding; one millisecond is 10,000 ticks.
    return static_cast<int>(TimeOfDayTicks() % kTicksPerSecond / 10'000);
}

// Day 0 gives 1 and day 6 gives 0, so the enumeration must start with Sunday at 0. Inside the
// class the plain name means this method, hence engine:: in the cast.
DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<engine::DayOfWeek>((ticks_ / kTicksPerDay + 1) % 7);
}

int DateTime::DayOfYear() const {
    const std::int64_t days = ticks_ / kTicksPerDay;
    const int year = CivilFromDays(days).year;
    // Both day counts share the same origin, and the 1 makes January 1 day 1.
    return static_cast<int>(days - DaysFromCivil(year, 1, 1)) + 1;
}

// Midnight by the value's own clock, with kind and offset kept.
DateTime DateTime::Date() const {
    return DateTime(ticks_ - ticks_ % kTicksPerDay, kind_, offsetMinutes_);
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    // Compares against the room left instead of adding first, so a large positive step cannot
    // overflow before it is refused.
    if ((ticks > 0 && ticks_ > kMaxTicks - ticks) || (ticks < 0 && ticks_ < -ticks)) {
        throw std::out_of_range("adding " + std::to_string(ticks) + " ticks to " + ToString() +
                                " leaves the years 1 to 9999");
    }
    return DateTime(ticks_ + ticks, kind_, offsetMinutes_);
}

DateTime DateTime::AddSeconds(double seconds) const {
    const double ticks = std::round(seconds * static_cast<double>(kTicksPerSecond));
    // Converting NaN or an oversized double to an integer is undefined, so those are stopped
    // before the cast. AddTicks then makes the exact range check.
    if (!std::isfinite(ticks) || std::fabs(ticks) > static_cast<double>(kMaxTicks)) {
        throw std::out_of_range("adding " + std::to_string(seconds) + " s to " + ToString() +
                                " leaves the years 1 to 9999");
    }
    return AddTicks(static_cast<std::int64_t>(ticks));
}

// A day here is 86,400 seconds and the stored offset does not change, so no daylight saving is
// applied.
DateTime DateTime::AddDays(double days) const {
    return AddSeconds(days * 86'400.0);
}

// Measures between instants, so 12:00+02:00 and 10:00Z are 0 apart. The result is negative when
// `earlier` is in fact later.
double DateTime::SecondsSince(const DateTime& earlier) const {
    return static_cast<double>(UtcTicks() - earlier.UtcTicks()) /
           static_cast<double>(kTicksPerSecond);
}

DateTime DateTime::ToUtc() const {
    // Removing the offset can leave the valid range, as with 0001-01-01T00:00:00+01:00, and
    // FromTicks throws then.
    return FromTicks(UtcTicks(), DateTimeKind::Utc);
}

DateTime DateTime::ToLocal(int utcOffsetMinutes) const {
    const std::int16_t offset = CheckedOffset(DateTimeKind::Local, utcOffsetMinutes);
    return FromTicks(UtcTicks() + offset * kTicksPerMinute, DateTimeKind::Local, offset);
}

// Relabels the same reading, where ToLocal keeps the instant: 10:00Z becomes 10:00+02:00 here with
// 120, but 12:00+02:00 through ToLocal(120).
DateTime DateTime::WithKind(DateTimeKind kind, int utcOffsetMinutes) const {
    return DateTime(ticks_, kind, CheckedOffset(kind, utcOffsetMinutes));
}

bool DateTime::IsLeapYear(int year) {
    // Century years need divisibility by 400: 2000 is a leap year, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
    if (year < 1 || year > 9999) {
        throw std::out_of_range("year " + std::to_string(year) + " is outside 1 to 9999");
    }
    if (month < 1 || month > 12) {
        throw std::out_of_range("month " + std::to_string(month) + " is outside 1 to 12");
    }
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::strong_ordering operator<=>(const DateTime& a, const DateTime& b) {
    // The instant decides first. Kind and offset break ties, so 12:00+02:00 and 10:00Z are
    // ordered, not equal.
    if (const auto c = a.UtcTicks() <=> b.UtcTicks(); c != 0) {
        return c;
    }
    if (const auto c = a.kind_ <=> b.kind_; c != 0) {
        return c;
    }
    return a.offsetMinutes_ <=> b.offsetMinutes_;
}

}  // namespace engine
