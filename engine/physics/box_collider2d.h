#pragma once

#include "engine/physics/collider2d.h"

namespace engine {

/// A rectangle centred on the offset. Fields: "size" [w, h] (m, default [1, 1]),
/// "edgeRadius" (m, rounds the corners and grows the box by that much, default 0),
/// plus the collider fields.
class BoxCollider2D : public Collider2D {
public:
    ENGINE_COMPONENT(BoxCollider2D)

    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);
    float edgeRadius() const { return edgeRadius_; }
    void SetEdgeRadius(float radius);

    void BuildShapes(ShapeSink& sink) const override;
    void Deserialize(FieldReader& fields) override;

private:
    Vec2 size_{1, 1};
    float edgeRadius_ = 0;
};

}  // namespace engine
