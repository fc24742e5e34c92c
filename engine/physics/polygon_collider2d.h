#pragma once

#include <span>
#include <vector>

#include "engine/physics/collider2d.h"

namespace engine {

/// Solid areas bounded by simple outlines (any winding, concave allowed), split into convex
/// pieces for the solver. Each path is one outline; outlines do not make holes. An outline of
/// fewer than three distinct points adds nothing.
///
/// Fields: "points" [[x, y], …] (one outline, m) or "paths" [[[x, y], …], …] (several), plus
/// the collider fields. Code that bakes outlines (a spline shape) hands them over with
/// SetPoints or SetPath.
class PolygonCollider2D : public Collider2D {
public:
    ENGINE_COMPONENT(PolygonCollider2D)

    size_t pathCount() const { return paths_.size(); }
    /// Grows with empty paths or drops the last ones.
    void SetPathCount(size_t count);
    const std::vector<Vec2>& GetPath(size_t index) const { return paths_.at(index); }
    /// Replaces outline `index`, adding paths up to it when needed.
    void SetPath(size_t index, std::span<const Vec2> points);
    /// Makes `points` the only outline.
    void SetPoints(std::span<const Vec2> points);
    /// The first outline (empty when there is none).
    const std::vector<Vec2>& points() const;

    void Deserialize(FieldReader& fields) override;

private:
    void BuildShapes(physics_detail::ShapeSink& sink) const override;
    void Changed();

    std::vector<std::vector<Vec2>> paths_;
    /// Convex pieces of every path, worked out when the world next needs them, so a
    /// baker may replace the outline many times in a frame at the cost of a copy.
    mutable std::vector<std::vector<Vec2>> pieces_;
    mutable bool piecesStale_ = false;
};

}  // namespace engine
