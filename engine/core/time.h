#pragma once

#include <cstdint>

namespace engine {

/// The frame clock of the running Runtime. Game time is scaled by the time scale (0 pauses);
/// unscaled time is not. Inside FixedUpdate, deltaTime() is the fixed step.
struct TimeState {
    double time = 0;               ///< game seconds at the start of this frame
    double unscaledTime = 0;       ///< unscaled seconds at the start of this frame
    double deltaTime = 0;          ///< scaled seconds of this frame
    double unscaledDeltaTime = 0;  ///< seconds of this frame
    double fixedDeltaTime = 0.02;  ///< seconds per physics step
    double fixedTime = 0;          ///< game seconds of the last fixed step
    double timeScale = 1;
    double maximumDeltaTime = 1.0 / 3.0;  ///< longer frames are cut to this before scaling
    int maxFixedStepsPerFrame = 10;       ///< catch-up bound after a stall
    int64_t frameCount = 0;
    bool inFixedStep = false;
    double fixedAccumulator = 0;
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

}  // namespace engine
