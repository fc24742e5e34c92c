#pragma once

#include <span>
#include <vector>

#include "engine/core/vec2.h"

namespace engine {

/// Splits a simple outline (either winding, concave allowed) into convex pieces of at most
/// `maxVertices` points each, counter-clockwise, covering the same area. Repeated and
/// collinear points are dropped; an outline without area gives no pieces. A self-crossing
/// outline still gives pieces, but they only approximate it.
std::vector<std::vector<Vec2>> DecomposeConvex(std::span<const Vec2> outline, int maxVertices);

/// Twice the signed area (positive when counter-clockwise).
float SignedArea2(std::span<const Vec2> outline);

}  // namespace engine
