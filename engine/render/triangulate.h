#pragma once

#include <span>
#include <vector>

#include "engine/core/vec2.h"

namespace engine {

/// Twice the signed area of a closed outline: positive when it runs counter-clockwise.
float SignedDoubleArea(std::span<const Vec2> outline);

/// Splits a simple closed outline (either winding, concave allowed, no self-crossing) into
/// triangles by ear clipping. Appends three indices into `outline` per triangle, each
/// counter-clockwise. Points in a straight line with their neighbours give no triangle.
/// Returns false, appending nothing, when the outline has fewer than three points, no area,
/// or crosses itself so that no ear remains.
bool TriangulatePolygon(std::span<const Vec2> outline, std::vector<int>& indices);

}  // namespace engine
