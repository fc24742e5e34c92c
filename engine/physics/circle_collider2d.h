#pragma once

#include "engine/physics/collider2d.h"

namespace engine {

/// A circle centred on the offset. Fields: "radius" (m, default 0.5; a negative one is
/// refused) plus the collider fields. Under a non-uniform scale the larger axis scale sets the
/// radius.
class CircleCollider2D : public Collider2D {
public:
    ENGINE_COMPONENT(CircleCollider2D)

    float radius() const { return radius_; }
    void SetRadius(float radius);

    void Deserialize(FieldReader& fields) override;

private:
    void BuildShapes(physics_detail::ShapeSink& sink) const override;

    float radius_ = 0.5f;
};

}  // namespace engine
