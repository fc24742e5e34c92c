/*
 * Checks and stores a radius and hands it to the physics world as a circle around the collider's
 * offset. SetRadius marks the shape dirty only after the new value is stored.
 */
#include "engine/physics/circle_collider2d.h"

#include "engine/core/field_reader.h"
#include "engine/physics/detail/settings_check.h"
#include "engine/physics/detail/shape_sink.h"

namespace engine {

namespace {

physics_detail::SettingsCheck CheckCircle(float radius) {
    physics_detail::SettingsCheck c;
    c.NotNegative("radius", radius);
    return c;
}

}  // namespace

void CircleCollider2D::SetRadius(float radius) {
    physics_detail::Enforce(CheckCircle(radius), *this);
    radius_ = radius;
    MarkShapeDirty();
}

void CircleCollider2D::BuildShapes(physics_detail::ShapeSink& sink) const {
    sink.AddCircle(offset(), radius_);
}

void CircleCollider2D::Deserialize(FieldReader& f) {
    Collider2D::Deserialize(f);
    // Reads into a local, so radius_ keeps its old value until the check has passed.
    float radius = radius_;
    f.Read("radius", radius);
    physics_detail::Enforce(CheckCircle(radius), *this, f);
    radius_ = radius;
}

}  // namespace engine
