/*
 * Stamps times from the current Runtime's clock, as UTC or as local time; only the local one is
 * built with an offset in minutes.
 */
#include "game/save/save_clock.h"

#include "engine/core/runtime.h"

namespace Gravewick::Save {

engine::DateTime UtcNow() {
    const engine::Clock& clock = engine::Runtime::Current().clock();
    return engine::DateTime::FromTicks(clock.UtcTicks(), engine::DateTimeKind::Utc);
}

engine::DateTime LocalNow() {
    const engine::Clock& clock = engine::Runtime::Current().clock();
    return engine::DateTime::FromTicks(clock.LocalTicks(), engine::DateTimeKind::Local,
                                       clock.localOffsetMinutes());
}

}  // namespace Gravewick::Save
