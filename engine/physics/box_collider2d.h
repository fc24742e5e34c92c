#pragma once

#include "engine/physics/collider2d.h"

namespace engine {

/// The shape of a box collider. A negative size or edge radius is refused.
struct BoxSettings {
    Vec2 size{1, 1};       ///< width and height (m)
    float edgeRadius = 0;  ///< rounds the corners and grows the box by that much (m)
};

/// A rectangle centred on the offset. Fields: "size" [w, h] (m, default [1, 1]),
/// "edgeRadius" (m, default 0), plus the collider fields.
class BoxCollider2D : public Collider2D {
public:
    ENGINE_COMPONENT(BoxCollider2D)

    const BoxSettings& box() const { return box_; }
    /// Checks every field, then takes them all; a refused value changes nothing.
    void SetBox(const BoxSettings& box);
    Vec2 size() const { return box_.size; }
    void SetSize(Vec2 size);
    float edgeRadius() const { return box_.edgeRadius; }
    void SetEdgeRadius(float radius);

    void Deserialize(FieldReader& fields) override;

private:
    void BuildShapes(physics_detail::ShapeSink& sink) const override;

    BoxSettings box_;
};

}  // namespace engine
