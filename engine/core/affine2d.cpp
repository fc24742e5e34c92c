#include "engine/core/affine2d.h"

#include <cmath>
#include <numbers>

namespace engine {

Affine2D Affine2D::FromTRS(Vec2 t, float degrees, Vec2 s) {
    const double rad = degrees * std::numbers::pi / 180.0;
    const float cs = static_cast<float>(std::cos(rad));
    const float sn = static_cast<float>(std::sin(rad));
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

Affine2D Affine2D::Inverse() const {
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) {
        // A zero scale collapses the space; map everything to the origin rather than divide by 0.
        return {0, 0, 0, 0, -tx, -ty};
    }
    const float inv = 1.0f / det;
    const float ia = d * inv, ib = -b * inv, ic = -c * inv, id = a * inv;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

}  // namespace engine
