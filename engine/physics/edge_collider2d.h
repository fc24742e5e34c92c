#pragma once

#include <span>
#include <vector>

#include "engine/physics/collider2d.h"

namespace engine {

/// An open polyline that collides from both sides, thickened by an edge radius (a belt or a
/// rail). The radius is in world units and does not follow the object's scale.
///
/// Fields: "points" [[x, y], …] (m, at least two, default [[-0.5, 0], [0.5, 0]]),
/// "edgeRadius" (m, default 0; a negative one is refused), plus the collider fields.
class EdgeCollider2D : public Collider2D {
public:
    ENGINE_COMPONENT(EdgeCollider2D)

    const std::vector<Vec2>& points() const { return points_; }
    /// Fewer than two points leave the collider without geometry.
    void SetPoints(std::span<const Vec2> points);
    float edgeRadius() const { return edgeRadius_; }
    void SetEdgeRadius(float radius);

    void Deserialize(FieldReader& fields) override;

private:
    void BuildShapes(physics_detail::ShapeSink& sink) const override;

    std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
    float edgeRadius_ = 0;
};

}  // namespace engine
