#include "game/content/random_source.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/runtime.h"

namespace Gravewick {

float SeededRandom::Range(float min, float max) {
    // A 32-bit draw over its whole range, both ends included.
    const double unit = static_cast<double>(engine_()) / static_cast<double>(std::mt19937::max());
    const float value = static_cast<float>(min + (static_cast<double>(max) - min) * unit);
    return std::clamp(value, min, max);
}

namespace {

// Holds no numbers of its own, so nothing outlives the Runtime it draws from.
class RunSource : public RandomSource {
public:
    float Range(float min, float max) override {
        const double unit = static_cast<double>(engine::Runtime::Current().random().NextU32()) /
                            static_cast<double>(UINT32_MAX);
        const float value = static_cast<float>(min + (static_cast<double>(max) - min) * unit);
        return std::clamp(value, min, max);
    }
};

}  // namespace

RandomSource& GameRandom() {
    static RunSource source;
    return source;
}

}  // namespace Gravewick
