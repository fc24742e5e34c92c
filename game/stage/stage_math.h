#pragma once

#include <cmath>

#include "engine/core/vec2.h"

namespace Gravewick {

/// `v` turned counter-clockwise by `degrees` (a body's rotation applied to a point in its space).
inline engine::Vec2 RotateDegrees(engine::Vec2 v, float degrees) {
    const float r = degrees * 0.017453292f;
    const float c = std::cos(r), s = std::sin(r);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

}  // namespace Gravewick
