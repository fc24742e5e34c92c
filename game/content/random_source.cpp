#include "game/content/random_source.h"

#include <algorithm>

float SeededRandom::Range(float min, float max) {
    // A 32-bit draw over its whole range, both ends included.
    const double unit = static_cast<double>(engine_()) / static_cast<double>(std::mt19937::max());
    const float value = static_cast<float>(min + (static_cast<double>(max) - min) * unit);
    return std::clamp(value, min, max);
}

RandomSource& GameRandom() {
    static SeededRandom source{std::random_device{}()};
    return source;
}
