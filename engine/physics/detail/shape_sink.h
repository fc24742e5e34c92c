#pragma once

// Private to engine/physics: how a collider hands its geometry to the world.

#include <span>

#include "engine/core/vec2.h"

namespace engine::physics_detail {

/// Receives a collider's geometry in the collider object's own space (before its transform,
/// offset already applied). The physics world turns each piece into part of the body.
class ShapeSink {
public:
    virtual ~ShapeSink() = default;
    virtual void AddCircle(Vec2 centre, float radius) = 0;
    /// A convex outline of 3 to 8 points in either winding; `radius` rounds its corners.
    virtual void AddConvex(std::span<const Vec2> points, float radius) = 0;
    /// A two-sided segment thickened by `radius`.
    virtual void AddSegment(Vec2 a, Vec2 b, float radius) = 0;
};

}  // namespace engine::physics_detail
