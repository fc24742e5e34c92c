/*
 * Tells the time in 100 ns ticks, from the system clock or from a pinned start. A pinned time is
 * the sum of pinnedTicks_, which Advance moves, and the frame time that FrameAdvance gathers; Pin
 * resets both.
 */
#include "engine/core/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/core/time.h"

namespace engine {

// Days from 0001-01-01 to 1970-01-01.
static constexpr int64_t kUnixEpochDays = 719162;

static int64_t DaysFromCivil(int y, unsigned m, unsigned d) {
    // Howard Hinnant's days_from_civil, shifted to start at 0001-01-01.
    y -= m <= 2;
    // Subtracting 399 makes the division round down for negative years: -1 gives era -1, not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days are counted from 1 March, so a leap day falls at the year's end: 1 March gives 0, 1
    // January 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468 + kUnixEpochDays;
}

int64_t Clock::TicksFromDate(int year, int month, int day, int hour, int minute, int second) {
    const int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return ((days * 24 + hour) * 60 + minute) * 60 * kTicksPerSecond + second * kTicksPerSecond;
}

int64_t Clock::UtcTicks() const {
    // The gathered frame total is divided, not each frame, so fractions of a tick add up instead
    // of being lost.
    if (pinned_)
        return pinnedTicks_ + frameTimeTicks_ / (kTimeTicksPerSecond / kTicksPerSecond);
    using namespace std::chrono;
    const auto since = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    return kUnixEpochDays * 86400 * kTicksPerSecond + since / 100;
}

int Clock::localOffsetMinutes() const {
    if (pinned_)
        return pinnedOffset_;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<int>(local.tm_gmtoff / 60);
}

void Clock::Pin(int64_t utcTicks, int offsetMinutes, bool followFrames) {
    pinned_ = true;
    followFrames_ = followFrames;
    pinnedTicks_ = utcTicks;
    frameTimeTicks_ = 0;
    pinnedOffset_ = offsetMinutes;
}

void Clock::FrameAdvance(int64_t timeTicks) {
    if (pinned_ && followFrames_)
        frameTimeTicks_ += timeTicks;
}

void Clock::Advance(double seconds) {
    // An unpinned clock is first pinned at the current time, so it stops following the system
    // clock until Unpin.
    if (!pinned_)
        Pin(UtcTicks(), localOffsetMinutes(), followFrames_);
    pinnedTicks_ += static_cast<int64_t>(std::llround(seconds * kTicksPerSecond));
}

}  // namespace engine
