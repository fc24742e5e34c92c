#pragma once

#include <algorithm>

#include "engine/core/vec2.h"

namespace engine {

/// An axis-aligned rectangle in interface units (reference pixels).
struct UiRect {
    Vec2 min;
    Vec2 max;

    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    /// The point at `normalised` (0..1 each way from the bottom-left).
    Vec2 PointAt(Vec2 normalised) const {
        return {min.x + (max.x - min.x) * normalised.x, min.y + (max.y - min.y) * normalised.y};
    }
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y;
    }
    UiRect Offset(Vec2 d) const { return {min + d, max + d}; }
    bool operator==(const UiRect&) const = default;
};

}  // namespace engine
