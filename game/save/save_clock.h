#pragma once

#include "engine/util/date_time.h"

namespace Gravewick::Save {

/// Now on the current Runtime's clock (which tests pin), as a UTC time.
engine::DateTime UtcNow();
/// Now on the same clock as the device's local time, carrying its offset.
engine::DateTime LocalNow();

}  // namespace Gravewick::Save
