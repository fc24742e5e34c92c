#include "engine/physics/circle_collider2d.h"

#include <cmath>

#include "engine/core/field_reader.h"

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
    radius_ = std::fabs(radius);
    MarkShapeDirty();
}

void CircleCollider2D::BuildShapes(ShapeSink& sink) const {
    sink.AddCircle(offset(), radius_);
}

void CircleCollider2D::Deserialize(FieldReader& f) {
    Collider2D::Deserialize(f);
    if (f.Read("radius", radius_) && radius_ < 0)
        f.Fail("radius", "a circle cannot have a negative radius");
}

}  // namespace engine
