#pragma once

#include <span>

#include "engine/core/vec2.h"
#include "engine/render/drawn_bounds.h"
#include "engine/render/render_device.h"

namespace Gravewick {

/// Where the stage camera looks and how much it sees.
struct StageView {
    engine::Vec2 center;     ///< world point at the screen's centre
    float orthographicSize;  ///< half the visible height, world units
};

/// The view that shows all of `content` (a world box) as large as it can be drawn inside
/// one free rectangle of a screen of `screen` pixels, where free means clear of every
/// rectangle of `keepClear` (screen pixels from the bottom-left: the interface). The content
/// stands centred across that rectangle and on its lower edge, so the ground stays low and
/// any room left over is sky. The view never comes closer than `leastHalfHeight` (half
/// height in world units, the stage's own framing): a small stage is not blown up. Where
/// the free rectangle leaves room, the view is moved to stay inside `stageArea` (world; an
/// empty box leaves it where it is), or centred on it when the view is the larger. Empty
/// content, or an interface that leaves no room, gives the plain view of half height
/// `leastHalfHeight` around the world's origin.
StageView FitStageView(const engine::WorldBox& content, engine::Vec2 screen,
                       std::span<const engine::ScreenRect> keepClear, float leastHalfHeight,
                       const engine::WorldBox& stageArea = {});

}  // namespace Gravewick
