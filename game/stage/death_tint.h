#pragma once

#include "engine/core/color.h"

namespace Gravewick {

/// The colour a dead entity's first sprite is tinted with (red 249, green 148, blue 255).
inline constexpr engine::Color kDeathTint{249 / 255.f, 148 / 255.f, 255 / 255.f, 1};

}  // namespace Gravewick
