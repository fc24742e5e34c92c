#pragma once

#include <cstdint>

namespace engine {

/// The wall clock: universal time plus the device's offset for local time. Tests pin it.
/// Times are ticks of 100 ns since 0001-01-01T00:00:00 (the date-time type's own unit).
class Clock {
public:
    static constexpr int64_t kTicksPerSecond = 10'000'000;

    /// Universal time now, in ticks.
    int64_t UtcTicks() const;
    /// Local time now (universal plus the offset), in ticks.
    int64_t LocalTicks() const { return UtcTicks() + localOffsetMinutes() * 60 * kTicksPerSecond; }
    /// Minutes east of UTC of the local clock.
    int localOffsetMinutes() const;

    /// Pins the clock to `utcTicks` (and an offset); it then moves only through Advance and,
    /// with `followFrames`, with the unscaled length of every frame the Runtime runs.
    void Pin(int64_t utcTicks, int offsetMinutes, bool followFrames = false);
    void Advance(double seconds);
    /// Called by the Runtime with each frame's unscaled length in time ticks.
    void FrameAdvance(int64_t timeTicks);
    /// Back to the system clock.
    void Unpin() { pinned_ = false; }
    bool pinned() const { return pinned_; }

    /// Ticks from a calendar date and time (proleptic Gregorian).
    static int64_t TicksFromDate(int year, int month, int day, int hour = 0, int minute = 0,
                                 int second = 0);

private:
    bool pinned_ = false;
    bool followFrames_ = false;
    int64_t pinnedTicks_ = 0;
    int64_t frameTimeTicks_ = 0;  ///< frames run since pinning, kept whole to avoid drift
    int pinnedOffset_ = 0;
};

}  // namespace engine
