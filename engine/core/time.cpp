/*
 * Converts between seconds and ticks and answers game code's time queries from the current
 * Runtime's TimeState.
 */
#include "engine/core/time.h"

#include <cmath>

#include "engine/core/runtime.h"

namespace engine {

int64_t SecondsToTimeTicks(double seconds) {
    return static_cast<int64_t>(std::llround(seconds * static_cast<double>(kTimeTicksPerSecond)));
}

// Must run after the tick counts change, or the getters below return old seconds.
void TimeState::Derive() {
    time = TimeTicksToSeconds(timeTicks);
    unscaledTime = TimeTicksToSeconds(unscaledTimeTicks);
    deltaTime = TimeTicksToSeconds(deltaTicks);
    unscaledDeltaTime = TimeTicksToSeconds(unscaledDeltaTicks);
    fixedDeltaTime = TimeTicksToSeconds(fixedDeltaTicks);
    fixedTime = TimeTicksToSeconds(fixedTimeTicks);
}

static TimeState& T() {
    return Runtime::Current().time();
}

// During a fixed step this follows the physics clock, as deltaTime does; unscaledTime does not
// switch.
double Time::time() {
    return T().inFixedStep ? T().fixedTime : T().time;
}
double Time::unscaledTime() {
    return T().unscaledTime;
}
double Time::deltaTime() {
    return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime;
}
double Time::unscaledDeltaTime() {
    return T().unscaledDeltaTime;
}
double Time::fixedDeltaTime() {
    return T().fixedDeltaTime;
}
double Time::timeScale() {
    return T().timeScale;
}
// Negative scales become 0, a pause. Only the scale is stored, so this frame's deltaTime stays as
// it was.
void Time::SetTimeScale(double scale) {
    T().timeScale = scale < 0 ? 0 : scale;
}
int64_t Time::frameCount() {
    return T().frameCount;
}

}  // namespace engine
