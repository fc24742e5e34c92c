/*
 * Converts the clock's local tick count into hours since local midnight.
 */
#include "game/play/contexts/local_hours.h"

#include <cstdint>

#include "engine/core/clock.h"
#include "engine/core/runtime.h"

namespace Gravewick::Contexts {

float LocalHoursNow() {
    constexpr int64_t kTicksPerHour = engine::Clock::kTicksPerSecond * 3600;
    constexpr int64_t kTicksPerDay = kTicksPerHour * 24;
    const int64_t local = engine::Runtime::Current().clock().LocalTicks();
    // The second remainder folds negative counts into the day: minus one hour becomes 23, not -1.
    const int64_t sinceMidnight = ((local % kTicksPerDay) + kTicksPerDay) % kTicksPerDay;
    return static_cast<float>(static_cast<double>(sinceMidnight) / kTicksPerHour);
}

}  // namespace Gravewick::Contexts
