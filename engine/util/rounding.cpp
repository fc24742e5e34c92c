#include "engine/util/rounding.h"

#include <cmath>

namespace engine {

float RoundHalfToEven(float value) {
    // value - trunc(value) is exact for every float, so a tie is seen only when there is one.
    if (std::fabs(value - std::trunc(value)) == 0.5f) {
        return 2.0f * std::round(value / 2.0f);
    }
    return std::round(value);
}

float RoundToTwoDecimals(float value) {
    const float scaled = value * 100.0f;
    return RoundHalfToEven(scaled) / 100.0f;
}

}  // namespace engine
