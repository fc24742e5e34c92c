#pragma once

#include <span>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/vec2.h"
#include "engine/render/render_device.h"

namespace engine {

/// One point of a thick strip: where it runs (target space), how wide it is there, its colour
/// and its picture coordinate along the strip (in repeats; whole numbers start a repeat).
struct StripPoint {
    Vec2 position;
    float width = 0;
    Color color = Color::White();
    float u = 0;
};

/// Appends a strip through `points` with mitred joins (sharp corners are cut off at twice the
/// width); `loop` joins the last point back to the first, whose u there is `loopEndU`.
/// Along each segment u follows the distance along it, square across the strip, so a picture
/// meets itself mirrored at a mitre as in a picture frame.
/// Across the strip v runs from `vLeft` (left of the direction of travel) to `vRight`.
/// With `wrapped`, picture coordinates beyond 0..1 repeat the part uvMin..uvMax of the picture.
/// Points closer together than a millionth of a unit count as one.
void AppendStrip(std::span<const StripPoint> points, bool loop, float loopEndU, float vLeft,
                 float vRight, bool wrapped, Vec2 uvMin, Vec2 uvMax,
                 std::vector<Vertex2D>& vertices, std::vector<int>& indices);

/// The corners AppendStrip draws: for each point that it keeps, the strip's corner on the
/// left and on the right of the direction of travel (the same index in both). Fewer than two
/// distinct points give none.
void StripSides(std::span<const StripPoint> points, bool loop, std::vector<Vec2>& left,
                std::vector<Vec2>& right);

}  // namespace engine
