#pragma once

// Private to engine/physics: makes Box2D fixtures from a collider's geometry.

#include "engine/physics/collider2d.h"
#include "engine/physics/detail/records.h"
#include "engine/physics/detail/shape_sink.h"

namespace engine::physics_detail {

/// Places each shape with `frame` (collider space → body space) and adds it to `body` as a
/// fixture of `record`. Pieces too small for the solver are left out.
class FixtureBuilder : public ShapeSink {
public:
    FixtureBuilder(b2Body& body, const Affine2D& frame, const ColliderSettings& settings,
                   ColliderRecord& record)
        : body_(body), frame_(frame), settings_(settings), record_(record) {}

    void AddCircle(Vec2 centre, float radius) override;
    void AddConvex(std::span<const Vec2> points, float radius) override;
    void AddSegment(Vec2 a, Vec2 b, float radius) override;

private:
    void Add(const b2Shape& shape);

    b2Body& body_;
    const Affine2D& frame_;
    const ColliderSettings& settings_;
    ColliderRecord& record_;
};

}  // namespace engine::physics_detail
