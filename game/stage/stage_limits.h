#pragma once

namespace Gravewick {

/// The largest size of any number a stage map gives as a place, size, distance, angle or
/// speed, in world units (a stage is about 20 units wide). Far larger values are broken
/// content: they would reach float-to-int conversions in drawing and building. The map check
/// refuses them naming the entry, and the builders hold to the same bound.
inline constexpr float kStageValueLimit = 10000.0f;

}  // namespace Gravewick
