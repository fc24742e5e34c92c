#pragma once

#include <algorithm>
#include <limits>

#include "engine/core/vec2.h"

namespace engine {

class Camera;
class GameObject;
class Renderer;

/// An axis-aligned box in world units; a default one is empty and takes the first point.
struct WorldBox {
    Vec2 min{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 max{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};

    bool empty() const { return !(min.x <= max.x && min.y <= max.y); }
    Vec2 size() const { return empty() ? Vec2{} : max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    void Grow(Vec2 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    void Grow(const WorldBox& b) {
        if (!b.empty()) {
            Grow(b.min);
            Grow(b.max);
        }
    }
    /// The box pushed out by `d` on every side (in by a negative `d`).
    WorldBox Expanded(float d) const {
        return empty() ? *this : WorldBox{{min.x - d, min.y - d}, {max.x + d, max.y + d}};
    }
    /// The common part of two boxes (empty when they do not meet).
    static WorldBox Intersect(const WorldBox& a, const WorldBox& b) {
        WorldBox r{{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)},
                   {std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y)}};
        return r.empty() ? WorldBox{} : r;
    }
};

/// The world box around the triangles `renderer` would draw now, as the cameras see them
/// (nothing is drawn; pictures' transparent margins count). Empty when it draws nothing.
WorldBox DrawnBounds(Renderer& renderer, const Camera& camera);

/// The same for every enabled renderer drawn by cameras on `object` and its active
/// descendants (particles on interface canvases do not count).
WorldBox DrawnBounds(const GameObject& object, const Camera& camera);

}  // namespace engine
