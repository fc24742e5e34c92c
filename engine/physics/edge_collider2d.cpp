#include "engine/physics/edge_collider2d.h"

#include <algorithm>

#include "engine/core/field_reader.h"

namespace engine {

void EdgeCollider2D::SetPoints(std::span<const Vec2> points) {
    points_.assign(points.begin(), points.end());
    MarkShapeDirty();
}

void EdgeCollider2D::SetEdgeRadius(float radius) {
    edgeRadius_ = std::max(0.0f, radius);
    MarkShapeDirty();
}

void EdgeCollider2D::BuildShapes(ShapeSink& sink) const {
    const Vec2 o = offset();
    for (size_t i = 1; i < points_.size(); ++i)
        sink.AddSegment(points_[i - 1] + o, points_[i] + o, edgeRadius_);
}

void EdgeCollider2D::Deserialize(FieldReader& f) {
    Collider2D::Deserialize(f);
    if (f.Read("points", points_) && points_.size() < 2)
        f.Fail("points", "an edge needs at least two points");
    if (f.Read("edgeRadius", edgeRadius_) && edgeRadius_ < 0)
        f.Fail("edgeRadius", "the edge radius cannot be negative");
}

}  // namespace engine
