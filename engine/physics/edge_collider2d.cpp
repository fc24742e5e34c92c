/*
 * Turns a list of points into a chain of thick segments. The setters only store values and mark
 * the shape dirty; the geometry is produced later, when BuildShapes is called with a sink.
 */
#include "engine/physics/edge_collider2d.h"

#include "engine/core/field_reader.h"
#include "engine/physics/detail/settings_check.h"
#include "engine/physics/detail/shape_sink.h"

namespace engine {

namespace {

physics_detail::SettingsCheck CheckEdge(float edgeRadius) {
    physics_detail::SettingsCheck c;
    c.NotNegative("edgeRadius", edgeRadius);
    return c;
}

}  // namespace

void EdgeCollider2D::SetPoints(std::span<const Vec2> points) {
    points_.assign(points.begin(), points.end());
    MarkShapeDirty();
}

void EdgeCollider2D::SetEdgeRadius(float radius) {
    physics_detail::Enforce(CheckEdge(radius), *this);
    edgeRadius_ = radius;
    MarkShapeDirty();
}

void EdgeCollider2D::BuildShapes(physics_detail::ShapeSink& sink) const {
    const Vec2 o = offset();
    // Joins each point to the one before it, so n points give n - 1 segments: the default two give
    // one. Starting at 1 also makes zero or one point give none.
    for (size_t i = 1; i < points_.size(); ++i)
        sink.AddSegment(points_[i - 1] + o, points_[i] + o, edgeRadius_);
}

void EdgeCollider2D::Deserialize(FieldReader& f) {
    Collider2D::Deserialize(f);
    if (f.Read("points", points_) && points_.size() < 2)
        f.Fail("points", "an edge needs at least two points");
    float radius = edgeRadius_;
    f.Read("edgeRadius", radius);
    physics_detail::Enforce(CheckEdge(radius), *this, f);
    edgeRadius_ = radius;
}

}  // namespace engine
