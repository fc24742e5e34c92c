#pragma once

#include <cstdint>

namespace engine {

/// Game time is counted in whole ticks so that thousands of frames add up exactly: 1/30 s,
/// the 0.02 s physics step and the usual display rates (60, 120, 144, 240 Hz) are all whole
/// numbers of ticks.
inline constexpr int64_t kTimeTicksPerSecond = 720'000'000;

/// Seconds to whole ticks (nearest).
int64_t SecondsToTimeTicks(double seconds);
/// Waits and delays end this much early: a length given as a float (0.05f is 0.05 s and
/// 0.5 ticks) still ends on the frame that exact arithmetic gives.
inline constexpr int64_t kTimeTicksTolerance = kTimeTicksPerSecond / 1'000'000;
inline double TimeTicksToSeconds(int64_t ticks) {
    return static_cast<double>(ticks) / static_cast<double>(kTimeTicksPerSecond);
}

/// The frame clock of the running Runtime. Game time is scaled by the time scale (0 pauses);
/// unscaled time is not. Inside FixedUpdate, deltaTime() is the fixed step. The tick counts
/// are the truth; the seconds beside them are derived from them each frame.
struct TimeState {
    int64_t timeTicks = 0;          ///< game time at the start of this frame
    int64_t unscaledTimeTicks = 0;  ///< unscaled time at the start of this frame
    int64_t deltaTicks = 0;         ///< scaled length of this frame
    int64_t unscaledDeltaTicks = 0;
    int64_t fixedDeltaTicks = kTimeTicksPerSecond / 50;   ///< per physics step
    int64_t fixedTimeTicks = 0;                           ///< game time of the last fixed step
    int64_t maximumDeltaTicks = kTimeTicksPerSecond / 3;  ///< longer frames are cut to this
    int64_t fixedAccumulatorTicks = 0;
    double timeScale = 1;
    int maxFixedStepsPerFrame = 10;  ///< catch-up bound after a stall
    int64_t frameCount = 0;
    bool inFixedStep = false;

    double time = 0;               ///< timeTicks in seconds
    double unscaledTime = 0;       ///< unscaledTimeTicks in seconds
    double deltaTime = 0;          ///< deltaTicks in seconds
    double unscaledDeltaTime = 0;  ///< unscaledDeltaTicks in seconds
    double fixedDeltaTime = 0.02;  ///< fixedDeltaTicks in seconds
    double fixedTime = 0;          ///< fixedTimeTicks in seconds

    /// Recomputes the seconds from the ticks.
    void Derive();
};

/// Static access to the current Runtime's time, as game code expects it.
class Time {
public:
    static double time();
    static double unscaledTime();
    static double deltaTime();
    static double unscaledDeltaTime();
    static double fixedDeltaTime();
    static double timeScale();
    static void SetTimeScale(double scale);
    static int64_t frameCount();
};

/// Frames per second the program aims at; headless runs step exactly 1/kTargetFrameRate.
inline constexpr int kTargetFrameRate = 30;
inline constexpr int64_t kTargetFrameTicks = kTimeTicksPerSecond / kTargetFrameRate;

}  // namespace engine
