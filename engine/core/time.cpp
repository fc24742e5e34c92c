#include "engine/core/time.h"

#include "engine/core/runtime.h"

namespace engine {

static TimeState& T() {
    return Runtime::Current().time();
}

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
void Time::SetTimeScale(double scale) {
    T().timeScale = scale < 0 ? 0 : scale;
}
int64_t Time::frameCount() {
    return T().frameCount;
}

}  // namespace engine
