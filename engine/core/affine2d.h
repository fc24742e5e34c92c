#pragma once

#include "engine/core/vec2.h"

namespace engine {

/// A 2D affine transform: [a c tx; b d ty; 0 0 1]. Columns are the images of the x and y axes.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    /// Translate * Rotate(degrees) * Scale, the order every scene graph uses.
    static Affine2D FromTRS(Vec2 t, float degrees, Vec2 s);

    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    constexpr Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine2D Inverse() const;
    constexpr Vec2 translation() const { return {tx, ty}; }
};

}  // namespace engine
