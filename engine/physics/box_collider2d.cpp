#include "engine/physics/box_collider2d.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/field_reader.h"

namespace engine {

void BoxCollider2D::SetSize(Vec2 size) {
    size_ = {std::fabs(size.x), std::fabs(size.y)};
    MarkShapeDirty();
}

void BoxCollider2D::SetEdgeRadius(float radius) {
    edgeRadius_ = std::max(0.0f, radius);
    MarkShapeDirty();
}

void BoxCollider2D::BuildShapes(ShapeSink& sink) const {
    const Vec2 c = offset(), h = size_ * 0.5f;
    const std::array<Vec2, 4> corners{Vec2{c.x - h.x, c.y - h.y}, Vec2{c.x + h.x, c.y - h.y},
                                      Vec2{c.x + h.x, c.y + h.y}, Vec2{c.x - h.x, c.y + h.y}};
    sink.AddConvex(corners, edgeRadius_);
}

void BoxCollider2D::Deserialize(FieldReader& f) {
    Collider2D::Deserialize(f);
    if (f.Read("size", size_) && (size_.x < 0 || size_.y < 0))
        f.Fail("size", "a box cannot have a negative size");
    if (f.Read("edgeRadius", edgeRadius_) && edgeRadius_ < 0)
        f.Fail("edgeRadius", "the edge radius cannot be negative");
}

}  // namespace engine
